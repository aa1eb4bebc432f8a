/*
 * Wires the window to the session client and the termination watcher, then turns how the run ended
 * into an exit code.
 */
#include "programrun.h"

#include <QApplication>

namespace brelu {

// The session client is destroyed before the window, whose page its callback reads.
ProgramRun::ProgramRun(const QByteArray &sessionAddress)
    : m_window([] { QCoreApplication::exit(0); }),
      m_session(sessionAddress, qApp->sessionId(),
                [this] { return WouldLoseWork(m_window.page()); })
{
    QObject::connect(&m_termination, &TerminationWatcher::endRequested, &m_window,
                     &Form1::endUnasked);
    m_window.followSession(m_session);
}

bool ProgramRun::start(const PageLocation &where)
{
    if (!m_window.StartUp(where))
        return false;
    m_window.show();
    return true;
}

int ProgramRun::exec()
{
    // Signal 15 gives 143, whatever code the loop returned.
    const int code = QCoreApplication::exec();
    // A run that a signal ended, cleanly, still says which signal it was.
    return m_termination.signalNumber() != 0 ? 128 + m_termination.signalNumber() : code;
}

} // namespace brelu
