#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace brelu {

// The program's own client of the X session manager (XSMP, through libSM),
// in place of Qt's, which tells a checkpoint from a logout to no one and
// says nothing of a logout that another program cancels. It asks the window
// only what a logout needs:
// - a checkpoint, or the save before a logout: checkpointed(), and nothing
//   asked (a checkpoint ends nothing);
// - a logout while work would be lost and the session lets the program ask:
//   questionDue(), which the window answers with answerQuestion();
// - a logout that the session then cancels: logoutCancelled(), which also
//   closes a question still open;
// - the session's final word: sessionEnded().
// Every signal is queued: none runs inside libSM's own processing.
class SessionClient : public QObject
{
    Q_OBJECT

public:
    // SESSION_MANAGER, taken out of the environment before the application is
    // made, so that Qt opens no connection of its own; "" when none is set.
    static QByteArray takeAddress();

    // Connects to the session manager at address ("" for none: the client
    // then does nothing), as the client previousId when the session
    // restarted the program. wouldLoseWork tells whether a logout must ask.
    SessionClient(const QByteArray &address, const QString &previousId,
                  std::function<bool()> wouldLoseWork, QObject *parent = nullptr);
    ~SessionClient() override;

    // The window's answer to questionDue(): true lets the logout go on,
    // false cancels it. False when the answer came too late: the session
    // cancelled the logout, or the question was not the session's.
    bool answerQuestion(bool goOn);

Q_SIGNALS:
    void checkpointed();
    void questionDue();
    void logoutCancelled();
    void sessionEnded();

private:
    struct Callbacks;
    friend struct Callbacks;

    void saveYourself(bool shutdown, int interactStyle);
    void interact();
    void shutdownCancelled();
    void die();
    void saveDone(bool success);
    void readMessages();
    void closeConnection();
    void setProperties();

    void *m_connection = nullptr; // SmcConn
    QSocketNotifier *m_notifier = nullptr;
    QString m_clientId; // the session's name for this client, in its restart command
    std::function<bool()> m_wouldLoseWork;
    bool m_saving = false;       // a SaveYourself waits for its SaveYourselfDone
    bool m_asking = false;       // interaction asked for or granted, not yet done
    bool m_questionOpen = false; // questionDue() sent, no answer yet
};

} // namespace brelu
