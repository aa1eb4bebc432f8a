#pragma once

#include "mainwindow.h"
#include "desktop/sessionclient.h"
#include "desktop/terminationwatcher.h"

#include <QByteArray>

namespace brelu {

struct PageLocation;

// The program's run around its window, made once the application is: the
// signals' watcher first, so that no signal finds the default action once
// the page file is held, then the window, then the session's client, every
// request to end the run wired to the window before its start.
class ProgramRun
{
public:
    // sessionAddress: what SessionClient::takeAddress() took before the
    // application was made.
    explicit ProgramRun(const QByteArray &sessionAddress);

    Form1 &window() { return m_window; }

    // The window's start on the page at where, then the window shown; false
    // when it must not be shown (Form1::StartUp).
    bool start(const PageLocation &where);

    // The event loop; its exit code, or 128 plus the signal that ended the run.
    int exec();

private:
    TerminationWatcher m_termination;
    Form1 m_window;
    SessionClient m_session;
};

} // namespace brelu
