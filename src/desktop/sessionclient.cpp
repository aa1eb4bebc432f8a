#include "sessionclient.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <utility>

namespace brelu {

namespace {

SmcConn smc(void *connection)
{
    return static_cast<SmcConn>(connection);
}

// libICE's own handler ends the process when the session manager goes away;
// this one lets IceProcessMessages report it, and the client lets go.
void ignoreIoError(IceConn) {}

void setSessionProperty(SmcConn connection, const char *name, const char *type,
                        const QList<QByteArray> &values)
{
    QList<SmPropValue> parts;
    for (const QByteArray &value : values)
        parts.append({int(value.size()), const_cast<char *>(value.constData())});
    SmProp property{const_cast<char *>(name), const_cast<char *>(type), int(parts.size()),
                    parts.data()};
    SmProp *properties[] = {&property};
    SmcSetProperties(connection, 1, properties);
}

QByteArray userName()
{
    const struct passwd *entry = ::getpwuid(::geteuid());
    return entry ? QByteArray(entry->pw_name) : QByteArray::number(::geteuid());
}

} // namespace

// libSM calls these while it reads a message; each hands its message to the
// event loop, which handles it once libSM is done.
struct SessionClient::Callbacks
{
    static SessionClient *of(SmPointer data) { return static_cast<SessionClient *>(data); }
    template <typename Handle> static void later(SmPointer data, Handle handle)
    {
        QMetaObject::invokeMethod(of(data), handle, Qt::QueuedConnection);
    }

    static void saveYourself(SmcConn, SmPointer data, int, Bool shutdown, int interactStyle, Bool)
    {
        later(data, [client = of(data), shutdown, interactStyle] {
            client->saveYourself(shutdown, interactStyle);
        });
    }
    static void interact(SmcConn, SmPointer data)
    {
        later(data, [client = of(data)] { client->interact(); });
    }
    static void die(SmcConn, SmPointer data)
    {
        later(data, [client = of(data)] { client->die(); });
    }
    static void shutdownCancelled(SmcConn, SmPointer data)
    {
        later(data, [client = of(data)] { client->shutdownCancelled(); });
    }
    static void saveComplete(SmcConn, SmPointer) {}
};

QByteArray SessionClient::takeAddress()
{
    const QByteArray address = qgetenv("SESSION_MANAGER");
    qunsetenv("SESSION_MANAGER");
    return address;
}

SessionClient::SessionClient(const QByteArray &address, const QString &previousId,
                             std::function<bool()> wouldLoseWork, QObject *parent)
    : QObject(parent), m_wouldLoseWork(std::move(wouldLoseWork))
{
    if (address.isEmpty())
        return;
    IceSetIOErrorHandler(ignoreIoError);
    SmcCallbacks callbacks = {};
    callbacks.save_yourself = {Callbacks::saveYourself, this};
    callbacks.die = {Callbacks::die, this};
    callbacks.save_complete = {Callbacks::saveComplete, this};
    callbacks.shutdown_cancelled = {Callbacks::shutdownCancelled, this};
    const QByteArray previous = previousId.toLatin1();
    QByteArray list = address;
    char *id = nullptr;
    char error[256] = {};
    SmcConn connection = SmcOpenConnection(
        list.data(), nullptr, SmProtoMajor, SmProtoMinor,
        SmcSaveYourselfProcMask | SmcDieProcMask | SmcSaveCompleteProcMask |
            SmcShutdownCancelledProcMask,
        &callbacks, previous.isEmpty() ? nullptr : const_cast<char *>(previous.constData()), &id,
        sizeof error, error);
    if (!connection) {
        // A session that cannot be joined is no reason not to start.
        qWarning("brelu: no session manager: %s", error);
        return;
    }
    m_connection = connection;
    m_clientId = QString::fromLatin1(id);
    std::free(id);
    setProperties();
    m_notifier = new QSocketNotifier(IceConnectionNumber(SmcGetIceConnection(connection)),
                                     QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionClient::readMessages);
}

SessionClient::~SessionClient()
{
    closeConnection();
}

void SessionClient::setProperties()
{
    // The session starts the program again at the next login, under the
    // same name, as Qt's own client would have it.
    const QByteArray program = QCoreApplication::applicationFilePath().toLocal8Bit();
    const char restartIfRunning = SmRestartIfRunning;
    SmcConn connection = smc(m_connection);
    setSessionProperty(connection, SmProgram, SmARRAY8, {program});
    setSessionProperty(connection, SmUserID, SmARRAY8, {userName()});
    setSessionProperty(connection, SmRestartCommand, SmLISTofARRAY8,
                       {program, QByteArrayLiteral("-session"), m_clientId.toLatin1()});
    setSessionProperty(connection, SmCloneCommand, SmLISTofARRAY8, {program});
    setSessionProperty(connection, SmRestartStyleHint, SmCARD8, {QByteArray(1, restartIfRunning)});
}

bool SessionClient::answerQuestion(bool goOn)
{
    if (!m_questionOpen)
        return false;
    m_questionOpen = false;
    m_asking = false;
    SmcInteractDone(smc(m_connection), goOn ? False : True);
    saveDone(goOn);
    return true;
}

void SessionClient::saveYourself(bool shutdown, int interactStyle)
{
    if (!m_connection)
        return;
    m_saving = true;
    // Whatever comes next, the unsaved page is kept now: a logout may end
    // the run by a kill that gives no time for it.
    Q_EMIT checkpointed();
    if (shutdown && interactStyle == SmInteractStyleAny && m_wouldLoseWork() &&
        SmcInteractRequest(smc(m_connection), SmDialogNormal, Callbacks::interact, this)) {
        m_asking = true;
        return; // the answer ends the save
    }
    saveDone(true);
}

void SessionClient::interact()
{
    if (!m_asking)
        return;
    m_questionOpen = true;
    Q_EMIT questionDue();
}

void SessionClient::shutdownCancelled()
{
    m_questionOpen = false;
    // Cancelled while asking: the save still ends, and ends well.
    if (std::exchange(m_asking, false))
        saveDone(true);
    Q_EMIT logoutCancelled();
}

void SessionClient::die()
{
    m_asking = false;
    m_questionOpen = false;
    Q_EMIT sessionEnded();
}

void SessionClient::saveDone(bool success)
{
    if (!m_saving || !m_connection)
        return;
    m_saving = false;
    SmcSaveYourselfDone(smc(m_connection), success ? True : False);
}

void SessionClient::readMessages()
{
    if (!m_connection)
        return;
    if (IceProcessMessages(SmcGetIceConnection(smc(m_connection)), nullptr, nullptr) ==
        IceProcessMessagesIOError)
        closeConnection(); // the session manager is gone; the run goes on
}

void SessionClient::closeConnection()
{
    if (!m_connection)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    SmcCloseConnection(smc(m_connection), 0, nullptr);
    m_connection = nullptr;
    m_saving = m_asking = m_questionOpen = false;
}

} // namespace brelu
