// The recovery copy through the program: a run killed or ended by a signal
// leaves its unsaved page beside the page file, and the next start offers it
// back. The runs that die are child processes (the program itself, and
// ui_recovery_typist, its window with keys typed into it); the next start
// runs here, offscreen, where its question can be answered.

#include "boxanswerer.h"
#include "filebytes.h"
#include "pagefields.h"
#include "pagefile.h"
#include "store/recoverycopy.h"
#include "windowdriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;
using brelu::PageFields;
using brelu::RecoveryCopy;

namespace {

brelu::PageState savedPage()
{
    brelu::PageState page;
    page.ref = u"LE CHAT DORT"_s;
    page.soluce = u"** **** ****"_s;
    page.setPropal(u"LE CHIEN DORT"_s);
    page.lettres_restantes = u"10"_s;
    return page;
}

// The saved page once ui_recovery_typist has typed into it.
PageFields typedFields()
{
    return pageFields(
        {u"LE CHAT DORT"_s, u"** **** ****"_s, u"LE RAT DORT"_s, u"Z "_s, u"10"_s, u"0"_s});
}

// What the recovery question showed and how it was answered.
struct Question
{
    int count = 0;
    QString text;
    bool yesIsDefault = false;
    bool yesOnEscape = false;
};

// Answers the next message box with Escape, after noting what it is.
class EscapeAnswerer : public QObject
{
public:
    explicit EscapeAnswerer(Question &question) : m_question(question)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            ++m_question.count;
            m_question.text = box->text();
            m_question.yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
            m_question.yesOnEscape = box->escapeButton() == box->button(QMessageBox::Yes);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        m_timer.start(10);
    }

private:
    Question &m_question;
    QTimer m_timer;
};

} // namespace

class RecoveryTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_page;     // the page file, beside the program's copy
    QByteArray m_saved; // its bytes as saved
    RecoveryCopy m_copy;

    // A child in the test's folder, with a home of its own there; it has
    // started once it holds the page. A session manager's address, when
    // given, is the child's.
    void start(QProcess &process, const QString &program, const QStringList &arguments,
               const QString &sessionManager = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"HOME"_s, m_dir->filePath(u"home"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_dir->filePath(u"home/config"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_dir->filePath(u"home/data"_s));
        env.remove(u"SESSION_MANAGER"_s);
        if (!sessionManager.isEmpty())
            env.insert(u"SESSION_MANAGER"_s, sessionManager);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_page + u".lock"_s), 10000);
    }

    // The program, copied beside the page file so that it runs on it.
    QString copyOfTheProgram() const
    {
        const QString program = m_dir->filePath(u"bin/brelu"_s);
        if (!QFile::copy(QCoreApplication::applicationDirPath() + u"/brelu"_s, program))
            qFatal("cannot copy the program to %s", qPrintable(program));
        return program;
    }

    // The next start, here: the question answered with Escape.
    void restartAndTakeBack(const PageFields &expected)
    {
        const QDateTime written = m_copy.read().content.written.toLocalTime();
        Question question;
        EscapeAnswerer answerer(question);
        Window w(m_page);
        QVERIFY(w.started);
        QCOMPARE(question.count, 1);
        QCOMPARE(question.text,
                 u"Une page non enregistrée du %1 à %2 a été retrouvée.\n"
                 u"Voulez-vous la reprendre ?"_s.arg(written.toString(u"dd/MM/yyyy"_s),
                                                     written.toString(u"HH:mm"_s)));
        QVERIFY(question.yesIsDefault && question.yesOnEscape);
        QCOMPARE(PageFields(w.form.page()), expected);
        QCOMPARE(w.propal()->toPlainText(), expected.propal());
        QCOMPARE(w.lettres()->toPlainText(), expected.lettres);
        // Taken back, not saved: quitting would ask.
        QVERIFY(!w.form.page().isInFile());
        QCOMPARE(contents(m_page), m_saved);
        QCOMPARE(m_copy.read().content.fields, expected);
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir(m_dir->path()).mkpath(u"bin"_s));
        QVERIFY(QDir(m_dir->path()).mkpath(u"home"_s));
        m_page = m_dir->filePath(u"bin/brelu.mdb"_s);
        QCOMPARE(makePageFile(m_page, savedPage()), QString());
        m_saved = contents(m_page);
        m_copy = RecoveryCopy(m_page);
    }

    void endedRunIsTakenBack_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("waitForTheCopy");
        // Killed, it can write nothing more: the copy is the one made after typing.
        QTest::newRow("SIGKILL once the copy is written") << SIGKILL << true;
        // Ended at once, before the copy is due: it writes it on its way out.
        QTest::newRow("SIGTERM right after typing") << SIGTERM << false;
    }

    void endedRunIsTakenBack()
    {
        QFETCH(int, signal);
        QFETCH(bool, waitForTheCopy);
        QProcess typist;
        start(typist, QCoreApplication::applicationDirPath() + u"/ui_recovery_typist"_s, {m_page});
        // QTRY runs its test more than once: what is read is kept.
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += typist.readAllStandardOutput()).contains("typed"),
                                 10000);
        if (waitForTheCopy)
            QTRY_COMPARE_WITH_TIMEOUT(m_copy.read().content.fields, typedFields(), 10000);
        QCOMPARE(::kill(pid_t(typist.processId()), signal), 0);
        QVERIFY(typist.waitForFinished(10000));
        if (signal == SIGKILL) {
            QCOMPARE(typist.exitStatus(), QProcess::CrashExit);
        } else {
            QCOMPARE(typist.exitStatus(), QProcess::NormalExit);
            QCOMPARE(typist.exitCode(), 128 + signal);
        }
        QCOMPARE(contents(m_page), m_saved);
        QCOMPARE(m_copy.read().content.fields, typedFields());
        restartAndTakeBack(typedFields());
    }

    // A page in a folder two users write (setgid, group-writable), each run
    // as a user of its own (setpriv): the first one's run is killed with its
    // page unsaved; the second one's start takes the dead lock over, is told
    // of the first one's copy, whose bytes it leaves as they are, and keeps
    // its own copy under a name of its own; the first one's next start is
    // offered its copy, and told of the second one's.
    void sharedFolder()
    {
        if (::geteuid() != 0)
            QSKIP("the two users are made by root (setpriv)");
        if (QStandardPaths::findExecutable(u"setpriv"_s).isEmpty())
            QSKIP("no setpriv to run as another user");
        constexpr uid_t First = 65534; // nobody
        constexpr uid_t Second = 61002;
        constexpr gid_t Group = 61000;
        if (::getpwuid(Second))
            QSKIP("uid 61002 must be no user");
        // Where both users reach the programs and the folder.
        QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ExeOwner | QFile::ReadOther |
                                                         QFile::ExeOther));
        const QString typist = m_dir->filePath(u"bin/ui_recovery_typist"_s);
        QVERIFY(
            QFile::copy(QCoreApplication::applicationDirPath() + u"/ui_recovery_typist"_s, typist));
        const QString folder = m_dir->filePath(u"shared"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString page = folder + u"/brelu.mdb"_s;
        QCOMPARE(makePageFile(page, savedPage()), QString());
        const QByteArray saved = contents(page);
        for (const auto &[path, mode] : {std::pair{folder, 02775}, std::pair{page, 0660}}) {
            const QByteArray name = QFile::encodeName(path);
            QCOMPARE(::chown(name.constData(), First, Group), 0);
            QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
        }
        for (const uid_t user : {First, Second}) {
            const QString home = m_dir->filePath(u"home%1"_s.arg(user));
            QVERIFY(QDir().mkpath(home));
            QCOMPARE(::chown(QFile::encodeName(home).constData(), user, Group), 0);
        }
        const QString firstCopy = page + u".recovery"_s;
        const QString secondCopy = page + u".%1.recovery"_s.arg(Second);

        // Each run's lines, once it has typed; the run goes on.
        const auto run = [&](QProcess &process, uid_t user, const QString &answer) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
            const QString home = m_dir->filePath(u"home%1"_s.arg(user));
            env.insert(u"HOME"_s, home);
            env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
            env.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
            env.insert(u"XDG_CACHE_HOME"_s, home + u"/cache"_s);
            env.remove(u"XDG_RUNTIME_DIR"_s);
            env.remove(u"SESSION_MANAGER"_s);
            process.setProcessEnvironment(env);
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(u"setpriv"_s, {u"--reuid=%1"_s.arg(user), u"--regid=%1"_s.arg(Group),
                                         u"--clear-groups"_s, typist, page, answer});
            QByteArray said;
            [&] {
                QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
                QTRY_VERIFY2_WITH_TIMEOUT(
                    (said += process.readAllStandardOutput()).contains("typed"), said.constData(),
                    10000);
            }();
            return QString::fromUtf8(said).split(u'\n');
        };
        const auto fieldsOf = [](const QString &copy) {
            const auto content = RecoveryCopy::decode(contents(copy));
            return content ? content->fields : PageFields();
        };
        const auto told = [](uid_t user, const QString &copy) {
            const QDateTime when = QFileInfo(copy).lastModified();
            return u"asked Une page non enregistrée de %1 attend depuis le %2 à %3 à côté de "
                   u"cette page.|Elle n'est ni lue ni effacée ici : elle sera proposée à son "
                   u"auteur à sa prochaine ouverture de la page."_s.arg(
                       user == First ? u"l'utilisateur \"nobody\""_s
                                     : u"l'utilisateur n° %1"_s.arg(user),
                       when.toString(u"dd/MM/yyyy"_s), when.toString(u"HH:mm"_s));
        };

        QProcess first;
        QCOMPARE(run(first, First, u"no"_s), QStringList({u"typed"_s, u""_s}));
        QTRY_COMPARE_WITH_TIMEOUT(fieldsOf(firstCopy), typedFields(), 10000);
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        const QByteArray firstBytes = contents(firstCopy);
        QCOMPARE(QFileInfo(firstCopy).ownerId(), First);

        QProcess second;
        const QStringList secondSaid = run(second, Second, u"yes"_s);
        QCOMPARE(secondSaid.first(), told(First, firstCopy));
        QTRY_COMPARE_WITH_TIMEOUT(fieldsOf(secondCopy), typedFields(), 10000);
        QCOMPARE(::kill(pid_t(second.processId()), SIGTERM), 0);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 128 + SIGTERM);
        QCOMPARE(contents(firstCopy), firstBytes);
        QCOMPARE(QFileInfo(secondCopy).ownerId(), Second);
        QVERIFY(!QFileInfo::exists(firstCopy + u".bad"_s));

        QProcess again;
        const QDateTime written = RecoveryCopy::decode(firstBytes)->written.toLocalTime();
        const QStringList againSaid = run(again, First, u"yes"_s);
        QCOMPARE(againSaid.sliced(0, 2),
                 QStringList({u"asked Une page non enregistrée du %1 à %2 a été retrouvée.|"
                              u"Voulez-vous la reprendre ?"_s.arg(written.toString(u"dd/MM/yyyy"_s),
                                                                  written.toString(u"HH:mm"_s)),
                              told(Second, secondCopy)}));
        QCOMPARE(::kill(pid_t(again.processId()), SIGTERM), 0);
        QVERIFY(again.waitForFinished(10000));
        QCOMPARE(again.exitCode(), 128 + SIGTERM);
        // Taken back, then typed into again: still the first user's copy.
        QCOMPARE(QFileInfo(firstCopy).ownerId(), First);
        QCOMPARE(fieldsOf(firstCopy).propal(), typedFields().propal());
        QCOMPARE(fieldsOf(secondCopy), typedFields());
        QCOMPARE(contents(page), saved);
    }

    // "Non": the saved page, and no copy left to ask about again.
    void declined()
    {
        const PageFields later = typedFields();
        QCOMPARE(m_copy.write({QDateTime::currentDateTimeUtc(), later}), QString());
        {
            BoxAnswerer no(QMessageBox::No);
            Window w(m_page);
            QVERIFY(w.started);
            QCOMPARE(no.count, 1);
            QCOMPARE(w.propal()->toPlainText(), savedPage().propal());
            QVERIFY(w.form.page().isInFile());
            QCOMPARE(m_copy.read().state, RecoveryCopy::State::Missing);
        }
        QCOMPARE(contents(m_page), m_saved);
    }

    void badCopySetAside_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // the copy's bytes, when it is a file
        QTest::addColumn<QString>("kind");     // "file", "fifo", or "zero": a link to /dev/zero
        const QByteArray whole =
            RecoveryCopy::encode({QDateTime::currentDateTimeUtc(), typedFields()});
        QTest::newRow("torn") << whole.first(whole.size() / 2) << u"file"_s;
        QTest::newRow("foreign") << QByteArray("SQLite format 3\0", 16) + QByteArray(1000, 'x')
                                 << u"file"_s;
        // Neither is read: a FIFO would block the start, /dev/zero fill the memory.
        QTest::newRow("a FIFO") << QByteArray() << u"fifo"_s;
        QTest::newRow("a link to /dev/zero") << QByteArray() << u"zero"_s;
    }

    // The program itself: the start goes on with the saved page, the bad
    // copy kept under another name, as it was.
    void badCopySetAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        const QByteArray copyPath = QFile::encodeName(m_copy.path());
        if (kind == u"fifo")
            QCOMPARE(::mkfifo(copyPath.constData(), 0600), 0);
        else if (kind == u"zero")
            QVERIFY(QFile::link(u"/dev/zero"_s, m_copy.path()));
        else
            QVERIFY(writeFile(m_copy.path(), bytes));
        QProcess run;
        start(run, copyOfTheProgram(), {});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_copy.path() + u".bad"_s).exists() ||
                                     QFileInfo(m_copy.path() + u".bad"_s).isSymLink(),
                                 10000);
        QCOMPARE(::kill(pid_t(run.processId()), SIGTERM), 0);
        QVERIFY(run.waitForFinished(10000));
        QCOMPARE(run.exitCode(), 128 + SIGTERM);
        const QFileInfo aside(m_copy.path() + u".bad"_s);
        if (kind == u"fifo")
            QVERIFY(!aside.isFile() && aside.exists());
        else if (kind == u"zero")
            QCOMPARE(aside.symLinkTarget(), u"/dev/zero"_s);
        else
            QCOMPARE(contents(m_copy.path() + u".bad"_s), bytes);
        QVERIFY(!QFileInfo(m_copy.path()).exists() && !QFileInfo(m_copy.path()).isSymLink());
        QCOMPARE(contents(m_page), m_saved);
    }

    // The program itself, ended by a signal while its question waits: the
    // copy stays as it was for the next start, and the window never shows.
    void signalWhileAsking()
    {
        const QByteArray copy =
            RecoveryCopy::encode({QDateTime::currentDateTimeUtc(), typedFields()});
        QVERIFY(writeFile(m_copy.path(), copy));
        QProcess run;
        start(run, copyOfTheProgram(), {});
        // The signal waits for the first event loop, which is the question's.
        QCOMPARE(::kill(pid_t(run.processId()), SIGTERM), 0);
        QVERIFY(run.waitForFinished(10000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 1); // a start that did not open its window
        QCOMPARE(contents(m_copy.path()), copy);
        QCOMPARE(contents(m_page), m_saved);
        QVERIFY(!QFile::exists(m_page + u".lock"_s));
    }

    void sessionEnds_data()
    {
        // Each step: "> command" to the session manager, "< event" awaited
        // from it, "typist: line" awaited from the program, "SIGTERM" sent to it.
        QTest::addColumn<QString>("answer"); // to the program's boxes: yes, no, open
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("copyLeft");
        QTest::addColumn<bool>("asked"); // a box opened, and the session was asked for leave

        const QStringList ouiToLogout = {u"> save shutdown any"_s,
                                         u"< interact-request dialog"_s,
                                         u"> interact"_s,
                                         u"typist: asked Vos données"_s,
                                         u"< interact-done cancel=0"_s,
                                         u"< save-done success=1"_s};
        QTest::newRow("Oui to a logout, then the session's end: the copy goes")
            << u"yes"_s << ouiToLogout + QStringList{u"> die"_s} << 0 << false << true;
        QTest::newRow("Oui to a logout that is cancelled, then a signal")
            << u"yes"_s << ouiToLogout + QStringList{u"> cancel"_s, u"SIGTERM"_s} << 128 + SIGTERM
            << true << true;
        QTest::newRow("Oui to a cancelled logout, then a logout without a question and the end")
            << u"yes"_s
            << ouiToLogout + QStringList{u"> cancel"_s, u"> save shutdown none"_s,
                                         u"< save-done success=1"_s, u"> die"_s}
            << 0 << true << true;
        QTest::newRow("Non to a logout cancels it") << u"no"_s
                                                    << QStringList{u"> save shutdown any"_s,
                                                                   u"< interact-request dialog"_s,
                                                                   u"> interact"_s,
                                                                   u"typist: asked Vos données"_s,
                                                                   u"< interact-done cancel=1"_s,
                                                                   u"< save-done success=0"_s,
                                                                   u"SIGTERM"_s}
                                                    << 128 + SIGTERM << true << true;
        QTest::newRow("a question open when the logout is cancelled closes")
            << u"open"_s
            << QStringList{u"> save shutdown any"_s,
                           u"< interact-request dialog"_s,
                           u"> interact"_s,
                           u"typist: asked Vos données"_s,
                           u"> cancel"_s,
                           u"typist: closed"_s,
                           u"< save-done success=1"_s,
                           u"SIGTERM"_s}
            << 128 + SIGTERM << true << true;
        QTest::newRow("a checkpoint asks nothing")
            << u"yes"_s
            << QStringList{u"> save checkpoint any"_s, u"< save-done success=1"_s, u"SIGTERM"_s}
            << 128 + SIGTERM << true << false;
    }

    // The program under a session manager of the test's own: a logout or a
    // checkpoint that does not end the run leaves the copy, and only the
    // session's end after Oui takes it away.
    void sessionEnds()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, steps);
        QFETCH(int, exitCode);
        QFETCH(bool, copyLeft);
        QFETCH(bool, asked);

        QProcess manager;
        manager.start(QCoreApplication::applicationDirPath() + u"/xsmpmanager"_s, {});
        QVERIFY2(manager.waitForStarted(), qPrintable(manager.errorString()));
        QByteArray managerSaid;
        QTRY_VERIFY_WITH_TIMEOUT((managerSaid += manager.readAllStandardOutput()).contains('\n'),
                                 10000);
        const QByteArray address = managerSaid.split('\n').first();
        QVERIFY2(address.startsWith("SESSION_MANAGER="), address.constData());

        QProcess typist;
        start(typist, QCoreApplication::applicationDirPath() + u"/ui_recovery_typist"_s,
              {m_page, answer}, QString::fromLatin1(address.mid(16)));
        QByteArray typistSaid;
        const auto saidBy = [](QProcess &process, QByteArray &said, const QByteArray &line) {
            said += process.readAllStandardOutput();
            return said.contains('\n' + line) || said.startsWith(line);
        };
        QTRY_VERIFY_WITH_TIMEOUT(saidBy(typist, typistSaid, "typed"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(saidBy(manager, managerSaid, "client-connected"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_copy.read().content.fields, typedFields(), 10000);

        for (const QString &step : steps) {
            const QByteArray words = step.toUtf8();
            if (step == u"SIGTERM") {
                QCOMPARE(::kill(pid_t(typist.processId()), SIGTERM), 0);
            } else if (step.startsWith(u"> ")) {
                manager.write(words.mid(2) + '\n');
                QVERIFY(manager.waitForBytesWritten(10000));
            } else if (step.startsWith(u"< ")) {
                QTRY_VERIFY2_WITH_TIMEOUT(saidBy(manager, managerSaid, words.mid(2)),
                                          managerSaid.constData(), 10000);
            } else {
                QTRY_VERIFY2_WITH_TIMEOUT(saidBy(typist, typistSaid, words.mid(8)),
                                          typistSaid.constData(), 10000);
            }
        }
        QVERIFY2(typist.waitForFinished(10000),
                 (managerSaid + manager.readAllStandardOutput()).constData());
        QCOMPARE(typist.exitStatus(), QProcess::NormalExit);
        QCOMPARE(typist.exitCode(), exitCode);
        typistSaid += typist.readAllStandardOutput();
        managerSaid += manager.readAllStandardOutput();
        QCOMPARE(typistSaid.contains("asked"), asked);
        QCOMPARE(managerSaid.contains("interact-request"), asked);
        QCOMPARE(contents(m_page), m_saved);
        if (copyLeft) {
            QCOMPARE(m_copy.read().content.fields, typedFields());
            restartAndTakeBack(typedFields());
        } else {
            QCOMPARE(m_copy.read().state, RecoveryCopy::State::Missing);
        }
        manager.closeWriteChannel();
        QVERIFY(manager.waitForFinished(10000));
    }

    void endsThatRemoveTheCopy_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Enregistrer") << u"record"_s;
        QTest::newRow("Quitter, Oui") << u"quit"_s;
    }

    // Saving, or quitting without saving, leaves no copy behind.
    void endsThatRemoveTheCopy()
    {
        QFETCH(QString, button);
        Window w(m_page);
        QVERIFY(w.started);
        w.type(w.propal(), u"LE RAT "_s);
        QTRY_VERIFY_WITH_TIMEOUT(m_copy.read().state == RecoveryCopy::State::Read, 10000);
        BoxAnswerer yes(QMessageBox::Yes);
        w.click(button);
        QTRY_VERIFY(!w.form.recovery().busy());
        QCOMPARE(m_copy.read().state, RecoveryCopy::State::Missing);
        if (button == u"quit"_s) {
            QCOMPARE(yes.count, 1);
            QCOMPARE(w.ends, 1);
            QCOMPARE(contents(m_page), m_saved);
        } else {
            QVERIFY(!brelu::WouldLoseWork(w.form.page()));
        }
    }
};

QTEST_MAIN(RecoveryTest)
#include "recovery_test.moc"
