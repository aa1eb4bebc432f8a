// The program itself, run as the desktop runs it (offscreen here): what ends
// it from outside, and a second start on the same page.

#include "filebytes.h"
#include "pagefile.h"
#include "store/pagestore.h"
#include "storefixture.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Every file under root with its bytes; the locks are the runs' own business.
QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u".lock"_s))
            continue;
        files.insert(path, contents(path));
    }
    return files;
}

QStringList locksUnder(const QString &root)
{
    QStringList locks;
    QDirIterator it(root, {u"*.lock"_s}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        locks << it.next();
    return locks;
}

// Whether the process has its own handler for the signal yet (Linux's
// /proc/PID/status lists the caught signals as a hexadecimal mask).
bool catches(qint64 pid, int signal)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

} // namespace

class ProgramTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_program;

    // A run of the copy, with a home of its own inside the folder, once it
    // handles the signals and, unless told otherwise, holds its page.
    void start(QProcess &process, bool holdsPage = true, const QString &program = {},
               const QString &display = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, display.isEmpty() ? u"offscreen"_s : u"xcb"_s);
        if (!display.isEmpty())
            env.insert(u"DISPLAY"_s, display);
        env.insert(u"HOME"_s, m_dir.filePath(u"home"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"home/config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"home/data"_s));
        env.insert(u"XDG_STATE_HOME"_s, m_dir.filePath(u"home/state"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_dir.filePath(u"runtime"_s));
        env.remove(u"SESSION_MANAGER"_s);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program.isEmpty() ? m_program : program, {});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(catches(process.processId(), SIGTERM), 10000);
        if (holdsPage)
            QTRY_VERIFY_WITH_TIMEOUT(!locksUnder(m_dir.path()).isEmpty(), 10000);
    }

    // A private X server; its display name, or "" when there is none.
    static QString startXvfb(QProcess &xvfb)
    {
        const QString program = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (program.isEmpty())
            return {};
        // Xvfb picks a free display and writes its number on the descriptor named.
        xvfb.setProcessChannelMode(QProcess::SeparateChannels);
        xvfb.setChildProcessModifier([] { ::dup2(STDOUT_FILENO, 3); });
        xvfb.start(program, {u"-displayfd"_s, u"3"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s,
                             u"-nolisten"_s, u"tcp"_s});
        if (!xvfb.waitForStarted() || !xvfb.waitForReadyRead(10000))
            return {};
        return u":"_s + QString::fromLatin1(xvfb.readLine().trimmed());
    }

    static void endWith(QProcess &process, int signal, int exitCode)
    {
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
    }

private Q_SLOTS:
    // A copy of the program beside a saved page: the desktop's close would ask.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char *folder : {"bin", "home", "runtime"})
            QVERIFY(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(m_dir.filePath(u"runtime"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_program = m_dir.filePath(u"bin/brelu"_s);
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + u"/brelu"_s, m_program));
        const QString page = m_dir.filePath(u"bin/brelu.mdb"_s);
        QCOMPARE(brelu::PageStore::createDatabase(page), QString());
        brelu::PageState saved;
        saved.ref = u"LE CHAT DORT"_s;
        saved.soluce = u"** **** ****"_s;
        saved.setPropal(u"LE CHIEN DORT"_s);
        saved.lettres_restantes = u"10"_s;
        QCOMPARE(savePageFile(page, saved), QString());
    }

    void signalEndsTheRun_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }

    // The page as loaded is unsaved, yet nothing is asked: the run ends with
    // 128 + the signal, the file as it was and its lock gone.
    void signalEndsTheRun()
    {
        QFETCH(int, signal);
        QProcess run;
        start(run);
        const auto files = filesUnder(m_dir.path());
        endWith(run, signal, 128 + signal);
        QCOMPARE(filesUnder(m_dir.path()), files);
        QCOMPARE(locksUnder(m_dir.path()), QStringList());
    }

    // A window that waits on the display (here an X server stopped under it)
    // never reads the signal from its event loop: the run ends all the same
    // within the deadline, with the same code, the file as it was.
    void signalEndsAStalledRun()
    {
        QProcess xvfb;
        const QString display = startXvfb(xvfb);
        if (display.isEmpty())
            QSKIP("no Xvfb to run the window on");
        QProcess run;
        start(run, true, {}, display);
        QTest::qWait(300); // the window shown
        const auto files = filesUnder(m_dir.path());
        QCOMPARE(::kill(pid_t(xvfb.processId()), SIGSTOP), 0);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(::kill(pid_t(run.processId()), SIGTERM), 0);
        const bool ended = run.waitForFinished(10000);
        ::kill(pid_t(xvfb.processId()), SIGCONT);
        QVERIFY(ended);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 128 + SIGTERM);
        QCOMPARE(filesUnder(m_dir.path()), files);
        // The lock it leaves is a dead process's: the next start takes it over.
        QProcess next;
        start(next);
        endWith(next, SIGTERM, 128 + SIGTERM);
        QCOMPARE(locksUnder(m_dir.path()), QStringList());
        xvfb.terminate();
        xvfb.waitForFinished();
    }

    void secondStart_data()
    {
        // The second program's folder, with the page as it finds it there.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("setUp"); // run by sh in it, the first page as $1
        QTest::newRow("the same program") << u"bin"_s << QString();
        // The page file itself is held, whatever its name.
        QTest::newRow("a copy beside a hard link of the page")
            << u"linked"_s << u"ln \"$1\" brelu.mdb"_s;
    }

    // The second start stops at its message, before any window (a signal then
    // ends it with 1, the code of a start that failed), touching nothing; the
    // first one goes on and still answers.
    void secondStart()
    {
        QFETCH(QString, folder);
        QFETCH(QString, setUp);
        const QString program = m_dir.filePath(folder + u"/brelu"_s);
        if (!setUp.isEmpty()) {
            QVERIFY(QDir().mkpath(m_dir.filePath(folder)));
            QVERIFY(QFile::copy(m_program, program));
            QProcess made;
            made.setWorkingDirectory(m_dir.filePath(folder));
            made.start(u"sh"_s, {u"-c"_s, setUp, u"sh"_s, m_dir.filePath(u"bin/brelu.mdb"_s)});
            QVERIFY(made.waitForFinished(10000) && made.exitCode() == 0);
        }
        QProcess first;
        start(first);
        const auto files = filesUnder(m_dir.path());
        QProcess second;
        start(second, false, program);
        QTest::qWait(200);
        QCOMPARE(second.state(), QProcess::Running);
        endWith(second, SIGTERM, 1);
        QCOMPARE(filesUnder(m_dir.path()), files);
        QCOMPARE(first.state(), QProcess::Running);
        endWith(first, SIGTERM, 128 + SIGTERM);
        QCOMPARE(filesUnder(m_dir.path()), files);
        QCOMPARE(locksUnder(m_dir.path()), QStringList());
    }

    // A page file from elsewhere with 20 MB of ordinary words in its proposal
    // stops the start at its box at once, as any page file the store refuses
    // (a signal then ends it with 1), and is left as it was.
    void pageFilePastTheBound()
    {
        const QString folder = m_dir.filePath(u"long"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + u"/brelu"_s;
        QVERIFY(QFile::copy(m_program, program));
        const QString page = folder + u"/brelu.mdb"_s;
        QVERIFY(buildFile(page, withRecords(u"'A B', '* B', '', 'A '"_s, u"'2'"_s)
                                    << u"UPDATE \"données\" SET propal = "
                                       "replace(hex(zeroblob(5000000)), '00', 'mot ')"_s));
        const auto files = filesUnder(folder);

        QProcess run;
        start(run, false, program);
        QTest::qWait(500);
        QCOMPARE(run.state(), QProcess::Running);
        QCOMPARE(locksUnder(folder), QStringList());
        endWith(run, SIGTERM, 1);
        QCOMPARE(filesUnder(folder), files);
        QCOMPARE(locksUnder(folder), QStringList());
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "program_test.moc"
