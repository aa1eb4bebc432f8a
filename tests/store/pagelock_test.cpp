#include "store/pagelock.h"
#include "store/pagestore.h"
#include "store/sqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using brelu::PageLock;

class PageLockTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_programs;
    QString m_taker;

    // What store_lock_taker prints when it takes path as the user nobody.
    QByteArray takeAsNobody(const QString &path)
    {
        QProcess child;
        child.start(u"setpriv"_s,
                    {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s, m_taker, path});
        if (!child.waitForFinished(10000) || child.exitCode() != 0)
            return "failed: " + child.readAllStandardError();
        return child.readAllStandardOutput().trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("another user's lock is made as root");
        // Where nobody can run it, whatever folders the build lies under.
        QVERIFY(m_programs.isValid());
        m_taker = m_programs.filePath(u"store_lock_taker"_s);
        QVERIFY(
            QFile::copy(QCoreApplication::applicationDirPath() + u"/store_lock_taker"_s, m_taker));
        QVERIFY(::chmod(QFile::encodeName(m_programs.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(m_taker).constData(), 0755) == 0);
    }

    void noPlaceForTheLock_data()
    {
        // Run by sh with $0 an empty folder and $1 a page file made elsewhere:
        // each puts the page in the folder and leaves no room beside it for a
        // lock; the lock taker ($2) then opens it there.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<bool>("mounts");   // in a mount namespace of its own
        QTest::addColumn<bool>("asNobody"); // the page then opened as nobody
        QTest::addColumn<bool>("older");    // a page of version 1, made before the barème
        const QString copy = u"cp \"$1\" \"$0/brelu.mdb\""_s;
        for (const bool older : {false, true}) {
            const char *const made = older ? ", a page of an older version" : "";
            QTest::addRow("a folder this user cannot write%s", made)
                << copy + u" && chmod 755 \"$0\" && chmod 666 \"$0/brelu.mdb\""_s << false << true
                << older;
            QTest::addRow("a disk with no inode left%s", made)
                << u"mount -t tmpfs -o nr_inodes=2 tmpfs \"$0\" && "_s + copy << true << false
                << older;
            QTest::addRow("a read-only file system%s", made)
                << u"mount -t tmpfs tmpfs \"$0\" && "_s + copy + u" && mount -o remount,ro \"$0\""_s
                << true << false << older;
        }
    }

    // Where the lock has no place, no window could save beside the page
    // either: the page opens unguarded, and a second store opens it too. An
    // older page that cannot be written there opens as it is, its steps left
    // for a save.
    void noPlaceForTheLock()
    {
        QFETCH(QString, setUp);
        QFETCH(bool, mounts);
        QFETCH(bool, asNobody);
        QFETCH(bool, older);
        if (mounts && QProcess::execute(u"unshare"_s, {u"-m"_s, u"true"_s}) != 0)
            QSKIP("no mount namespace of the test's own (unshare -m)");

        QTemporaryDir source;
        QTemporaryDir dir;
        QVERIFY(source.isValid() && dir.isValid());
        const QString page = source.filePath(u"brelu.mdb"_s);
        QCOMPARE(brelu::PageStore::createDatabase(page), QString());
        if (older) {
            brelu::sqlite::Connection db;
            QVERIFY(db.open(page, brelu::sqlite::Connection::OpenMode::Existing));
            QVERIFY(db.exec(u"DROP TABLE \"barème\"") && db.exec(u"PRAGMA user_version = 1"));
        }
        const QString script =
            setUp + u" && exec "_s +
            (asNobody ? u"setpriv --reuid=65534 --regid=65534 --clear-groups "_s : QString()) +
            u"\"$2\" --open \"$0/brelu.mdb\""_s;
        const QStringList args{u"-c"_s, script, dir.path(), page, m_taker};
        QProcess child;
        if (mounts)
            child.start(u"unshare"_s, QStringList{u"-m"_s, u"sh"_s} + args);
        else
            child.start(u"sh"_s, args);
        QVERIFY(child.waitForFinished(10000));
        const QByteArray opened = child.readAllStandardOutput();
        QVERIFY2(opened == "Opened\nOpened\n", (opened + child.readAllStandardError()).constData());
    }

    void otherNameOfThePage_data()
    {
        // Run by sh in a mount namespace of its own, with $0 a folder that
        // holds the page in a/ and an empty b/: each makes b/brelu.mdb another
        // name of the page.
        QTest::addColumn<QString>("setUp");
        QTest::newRow("a bind mount of its folder") << u"mount --bind \"$0/a\" \"$0/b\""_s;
        // The two lock files differ: the page file's own lock refuses the second.
        QTest::newRow("a bind mount of the file alone")
            << u"touch \"$0/b/brelu.mdb\" && mount --bind \"$0/a/brelu.mdb\" \"$0/b/brelu.mdb\""_s;
    }

    // A second store on the page under another path that leads to the same
    // file is refused as one on the same path.
    void otherNameOfThePage()
    {
        QFETCH(QString, setUp);
        if (QProcess::execute(u"unshare"_s, {u"-m"_s, u"true"_s}) != 0)
            QSKIP("no mount namespace of the test's own (unshare -m)");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath(u"a"_s) && QDir(dir.path()).mkpath(u"b"_s));
        QCOMPARE(brelu::PageStore::createDatabase(dir.filePath(u"a/brelu.mdb"_s)), QString());
        QProcess child;
        child.start(u"unshare"_s,
                    {u"-m"_s, u"sh"_s, u"-c"_s,
                     setUp + u" && exec \"$1\" --open \"$0/a/brelu.mdb\" \"$0/b/brelu.mdb\""_s,
                     dir.path(), m_taker});
        QVERIFY(child.waitForFinished(10000));
        const QByteArray said = child.readAllStandardOutput();
        QVERIFY2(said.startsWith("Opened\n") && said.contains("est déjà ouverte"),
                 (said + child.readAllStandardError()).constData());
    }

    void anotherUsersLock_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("live");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QByteArray>("result");
        // Replaced by a file of nobody's own: rw------- whatever the old one's mode.
        QTest::newRow("root's rw-r--r--, its run dead")
            << 0644 << false << 0777 << QByteArray("Held 65534 600");
        // Not even readable: the system's table of locks tells.
        QTest::newRow("root's rw-------, its run dead")
            << 0600 << false << 0777 << QByteArray("Held 65534 600");
        QTest::newRow("root's rw-r--r--, its run alive")
            << 0644 << true << 0777 << QByteArray("HeldElsewhere");
        QTest::newRow("root's rw-------, its run alive")
            << 0600 << true << 0777 << QByteArray("HeldElsewhere");
        // A shared folder with the sticky bit lets no one replace another's file.
        // Its cause in French, as the store's.
        QTest::newRow("root's rw-r--r--, its run dead, a sticky folder")
            << 0644 << false << 01777 << QByteArray("Unreadable l'accès en est refusé");
    }

    // A lock file that root's run left in a folder two users share: another
    // user takes it over once its holder is dead, and is still told so while
    // it lives. Nothing else is left in the folder.
    void anotherUsersLock()
    {
        QFETCH(int, mode);
        QFETCH(bool, live);
        QFETCH(int, folderMode);
        QFETCH(QByteArray, result);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), mode_t(folderMode)), 0);
        const QString lock = dir.filePath(u"brelu.mdb.lock"_s);
        const QByteArray name = QFile::encodeName(lock);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::fchmod(fd, mode_t(mode)), 0);
        ::close(fd);
        struct stat before;
        QCOMPARE(::stat(name.constData(), &before), 0);
        std::optional<PageLock> holder;
        if (live)
            QCOMPARE(holder.emplace().take(lock), PageLock::Result::Held);

        const QByteArray taken = takeAsNobody(lock);
        QVERIFY2(taken.startsWith(result), taken.constData());
        const QStringList left =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (result.startsWith("Held ")) {
            // Taken, then let go: the new file went with its holder.
            QCOMPARE(left, QStringList());
        } else {
            QCOMPARE(left, QStringList{u"brelu.mdb.lock"_s});
            struct stat after;
            QCOMPARE(::stat(name.constData(), &after), 0);
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_uid, uid_t(0));
        }
        // The holder still shuts the page to any other taker.
        if (holder)
            QCOMPARE(PageLock().take(lock), PageLock::Result::HeldElsewhere);
    }
};

QTEST_GUILESS_MAIN(PageLockTest)
#include "pagelock_test.moc"
