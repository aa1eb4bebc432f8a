// The tests' session manager (tests/desktop/xsmpmanager.cpp) driving the Qt client
// of tests/desktop/qtsessionclient.cpp through logouts, cancelled logouts and
// checkpoints on an X server (CTest runs it under xvfb-run): what each side
// says, in order, and that Die ends the client cleanly.

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int Patience = 10000; // ms; no step of either side takes nearly as long

// A program of the tests' own, read line by line. The properties a client
// sets come with every save and are left out.
struct Peer
{
    Peer(const QString &name, const QStringList &arguments,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setProcessEnvironment(environment);
        process.start(QCoreApplication::applicationDirPath() + u'/' + name, arguments);
    }
    ~Peer()
    {
        process.closeWriteChannel(); // the manager ends on it
        if (!process.waitForFinished(Patience))
            process.kill();
        process.waitForFinished();
    }
    // The next line, or "" if none comes in time or the program has ended.
    QByteArray next()
    {
        const QDeadlineTimer deadline(Patience);
        for (;;) {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                if (!line.startsWith("property "))
                    return line;
            }
            if (!process.waitForReadyRead(int(deadline.remainingTime())))
                return {};
        }
    }
    // What is left once the program has ended.
    QByteArrayList rest()
    {
        QByteArrayList lines;
        for (QByteArray line = next(); !line.isEmpty(); line = next())
            lines << line;
        return lines;
    }
    // Written at once: reading the other program's lines runs no event loop.
    void send(const QString &line)
    {
        process.write(line.toUtf8() + '\n');
        process.waitForBytesWritten(Patience);
    }
    QProcess process;
};

// A manager with one client connected to it, on the platform given.
struct Session
{
    explicit Session(const QStringList &clientArguments, const QString &platform = u"xcb"_s)
    {
        const QByteArray announced = manager.next();
        if (!announced.startsWith("SESSION_MANAGER="))
            return;
        // A home of its own: the client needs no ~/.ICEauthority.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"SESSION_MANAGER"_s, QString::fromUtf8(announced.mid(16)));
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        environment.remove(u"ICEAUTHORITY"_s);
        client = std::make_unique<Peer>(u"qtsessionclient"_s, clientArguments, environment);
    }
    ~Session()
    {
        // First: a Qt client exits with 1 when its manager goes.
        if (client) {
            client->process.kill();
            client->process.waitForFinished();
        }
    }
    QTemporaryDir home;
    Peer manager{u"xsmpmanager"_s, {}};
    std::unique_ptr<Peer> client;
};

} // namespace

class SessionManagerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X server");
    }
    void registration_data();
    void registration();
    void saves_data();
    void saves();
    void offscreenMakesNoSessionManager();
};

void SessionManagerTest::registration_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("previous"); // as the manager tells it
    QTest::newRow("new client") << QStringList() << QByteArray("-");
    QTest::newRow("restarted client")
        << QStringList{u"-session"_s, u"brelu7_1"_s} << QByteArray("brelu7");
}

// The client gets the id the manager gave; Die ends it with 0, and closing
// the manager's input ends the manager.
void SessionManagerTest::registration()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, previous);
    Session session(arguments);
    QVERIFY(session.client);
    QCOMPARE(session.manager.next(), "register " + previous);
    const QByteArray connected = session.manager.next();
    QVERIFY(connected.startsWith("client-connected "));
    const QByteArray id = connected.mid(17);
    QVERIFY(!id.isEmpty());
    if (previous != "-")
        QCOMPARE(id, previous);
    QCOMPARE(session.client->next(), "session-id " + id);

    session.manager.send(u"die"_s);
    QCOMPARE(session.manager.next(), "close");
    QVERIFY(session.client->process.waitForFinished(Patience));
    QCOMPARE(session.client->process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(session.client->process.exitCode(), 0);
    session.manager.process.closeWriteChannel();
    QVERIFY(session.manager.process.waitForFinished(Patience));
    QCOMPARE(session.manager.process.exitCode(), 0);
    QCOMPARE(session.manager.rest(), QByteArrayList());
}

void SessionManagerTest::saves_data()
{
    // Steps in order: "> LINE" is sent to the manager, "client: LINE" is the
    // client's next line, any other the manager's next line.
    QTest::addColumn<QString>("mode"); // the client's
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("logout, interaction granted")
        << QString()
        << QStringList{u"> save shutdown any"_s, u"interact-request dialog"_s,
                       u"> interact"_s,          u"client: commit-data interaction=1"_s,
                       u"client: save-state"_s,  u"interact-done cancel=0"_s,
                       u"save-done success=1"_s};
    QTest::newRow("logout refused by the client")
        << u"cancel"_s
        << QStringList{u"> save shutdown any"_s,
                       u"interact-request dialog"_s,
                       u"> interact"_s,
                       u"client: commit-data interaction=1"_s,
                       u"interact-done cancel=1"_s,
                       u"save-done success=0"_s,
                       u"> cancel"_s};
    QTest::newRow("logout without interaction")
        << QString()
        << QStringList{u"> save shutdown none"_s, u"client: commit-data interaction=0"_s,
                       u"client: save-state"_s, u"save-done success=1"_s};
    // Qt asks only for a dialog, never for errors alone.
    QTest::newRow("logout with errors only")
        << QString()
        << QStringList{u"> save shutdown errors"_s, u"client: commit-data interaction=0"_s,
                       u"client: save-state"_s, u"save-done success=1"_s};
    QTest::newRow("logout cancelled before the interaction")
        << QString()
        << QStringList{u"> save shutdown any"_s,
                       u"interact-request dialog"_s,
                       u"> cancel"_s,
                       u"client: commit-data interaction=0"_s,
                       u"client: save-state"_s,
                       u"save-done success=1"_s};
    // Qt then forgets the interaction (no InteractDone) and saves the state
    // as for a checkpoint.
    QTest::newRow("logout cancelled during the interaction")
        << u"hold"_s
        << QStringList{u"> save shutdown any"_s, u"interact-request dialog"_s,
                       u"> interact"_s,          u"client: commit-data interaction=1"_s,
                       u"client: holding"_s,     u"> cancel"_s,
                       u"client: released"_s,    u"client: save-state"_s,
                       u"save-done success=1"_s};
    QTest::newRow("checkpoints") << QString()
                                 << QStringList{u"> save checkpoint any"_s,
                                                u"interact-request dialog"_s,
                                                u"> interact"_s,
                                                u"client: commit-data interaction=1"_s,
                                                u"client: save-state"_s,
                                                u"interact-done cancel=0"_s,
                                                u"save-done success=1"_s,
                                                u"> complete"_s,
                                                u"> save checkpoint none"_s,
                                                u"client: commit-data interaction=0"_s,
                                                u"client: save-state"_s,
                                                u"save-done success=1"_s};
}

// Each save as both sides tell it, nothing more, and the client still there
// for Die afterwards.
void SessionManagerTest::saves()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, steps);
    Session session(mode.isEmpty() ? QStringList() : QStringList{mode});
    QVERIFY(session.client);
    QVERIFY(session.manager.next().startsWith("register "));
    QVERIFY(session.manager.next().startsWith("client-connected "));
    QVERIFY(session.client->next().startsWith("session-id "));
    for (const QString &step : steps) {
        if (step.startsWith(u"> "_s))
            session.manager.send(step.mid(2));
        else if (step.startsWith(u"client: "_s))
            QCOMPARE(session.client->next(), step.mid(8).toUtf8());
        else
            QCOMPARE(session.manager.next(), step.toUtf8());
    }

    session.manager.send(u"die"_s);
    QCOMPARE(session.manager.next(), "close");
    QVERIFY(session.client->process.waitForFinished(Patience));
    QCOMPARE(session.client->process.exitCode(), 0);
    QCOMPARE(session.client->rest(), QByteArrayList());
    session.manager.send(u"quit"_s);
    QVERIFY(session.manager.process.waitForFinished(Patience));
    QCOMPARE(session.manager.rest(), QByteArrayList());
}

// Qt's offscreen platform never connects: a test of the session needs xcb.
void SessionManagerTest::offscreenMakesNoSessionManager()
{
    Session session({}, u"offscreen"_s);
    QVERIFY(session.client);
    QCOMPARE(session.client->next(), "session-id");
    session.manager.send(u"die"_s);
    QCOMPARE(session.manager.next(), "error no client for die");
}

QTEST_GUILESS_MAIN(SessionManagerTest)
#include "sessionmanager_test.moc"
