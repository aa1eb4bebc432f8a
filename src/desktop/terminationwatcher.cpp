#include "terminationwatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace brelu {

namespace {

constexpr int Watched[] = {SIGTERM, SIGHUP, SIGINT};

// The handler may call almost nothing, so it only writes the signal's number
// into one end of a socket pair; the event loop reads the other end.
int s_sockets[2] = {-1, -1};
struct sigaction s_previous[std::size(Watched)];
struct sigaction s_previousAlarm;

// The first signal, for the exit code of an end that the event loop misses.
volatile std::sig_atomic_t s_first = 0;

void endNow(int)
{
    // Nothing writes the page at the end of a run, so this end loses nothing
    // that the clean one would keep; the lock is taken over at the next start.
    ::_exit(128 + s_first);
}

void writeSignal(int number)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    // Non-blocking: when the socket is full, a signal is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(s_sockets[0], &byte, 1);
    // A window busy or waiting on another program reads no socket: the run
    // ends all the same once EndDeadline has passed. Set once, so that more
    // signals do not put the end off.
    if (s_first == 0) {
        s_first = number;
        ::alarm(TerminationWatcher::EndDeadline);
    }
    errno = savedErrno;
}

} // namespace

TerminationWatcher::TerminationWatcher(QObject *parent) : QObject(parent)
{
    Q_ASSERT(s_sockets[0] == -1);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, s_sockets) != 0)
        qFatal("no socket pair for the signals: %s", std::strerror(errno));
    m_notifier = new QSocketNotifier(s_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationWatcher::readSignals);

    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Watched); ++i)
        ::sigaction(Watched[i], &action, &s_previous[i]);
    struct sigaction alarmAction = {};
    alarmAction.sa_handler = endNow;
    sigemptyset(&alarmAction.sa_mask);
    ::sigaction(SIGALRM, &alarmAction, &s_previousAlarm);

    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TerminationWatcher::~TerminationWatcher()
{
    for (std::size_t i = 0; i < std::size(Watched); ++i)
        ::sigaction(Watched[i], &s_previous[i], nullptr);
    ::alarm(0);
    ::sigaction(SIGALRM, &s_previousAlarm, nullptr);
    s_first = 0;
    delete m_notifier;
    for (int &socket : s_sockets) {
        ::close(socket);
        socket = -1;
    }
}

bool TerminationWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application sees every event of the program: compare
    // the receiver first, it costs least.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        Q_EMIT endRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TerminationWatcher::readSignals()
{
    char bytes[16];
    bool received = false;
    ssize_t count;
    while ((count = ::read(s_sockets[1], bytes, sizeof bytes)) > 0) {
        if (m_signal == 0)
            m_signal = static_cast<unsigned char>(bytes[0]);
        received = true;
    }
    if (received)
        Q_EMIT endRequested();
}

} // namespace brelu
