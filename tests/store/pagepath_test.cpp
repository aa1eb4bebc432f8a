#include "filebytes.h"
#include "pagefile.h"
#include "store/pagepath.h"
#include "store/pagestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using brelu::locatePage;
using brelu::PageLocation;
using brelu::PageState;
using brelu::PageStore;
using brelu::setAsideName;

namespace {

bool makeReadOnly(const QString &path, bool folder)
{
    QFile::Permissions read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    if (folder)
        read |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    return QFile::setPermissions(path, read);
}

// Saves a page whose reference is ref into the file at path.
QString saveReference(const QString &path, const QString &ref)
{
    PageState page;
    page.ref = ref;
    return savePageFile(path, page);
}

// Every file and folder under root, with the bytes of each file.
QMap<QString, QByteArray> treeOf(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(path, QFileInfo(path).isDir() ? QByteArray("(folder)") : contents(path));
    }
    return tree;
}

QString loadReference(const QString &path)
{
    PageStore store;
    if (!store.OpenStore(path).isEmpty())
        return u"(unopened)"_s;
    PageState page;
    store.LoadPage(page);
    return page.ref;
}

// A folder on a disk of 64 KiB, for a copy that fills it; "" where the test
// could not make one (not started as root).
QString g_smallDisk;

} // namespace

class PagePathTest : public QObject
{
    Q_OBJECT

private:
    // A program folder holding an empty page, and a user's data folder.
    struct Install
    {
        QTemporaryDir root;
        QString program = root.filePath(u"lib/brelu"_s);
        QString data = root.filePath(u"share/brelu"_s);
        QString programPage = program + u"/brelu.mdb"_s;
        QString userPage = data + u"/brelu.mdb"_s;
        bool make()
        {
            return QDir().mkpath(program) && PageStore::createDatabase(programPage).isEmpty();
        }
        ~Install()
        {
            // Writable again, so the temporary folder can be removed.
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    };

    // An install under a prefix: the program in bin/ with no page beside it,
    // the seed in share/brelu, and a user's data folder outside the prefix.
    struct Installed
    {
        QTemporaryDir root;
        QString prefix = root.filePath(u"usr"_s);
        QString program = prefix + u"/bin"_s;
        QString seed = prefix + u"/share/brelu/seed.mdb"_s;
        QString data = root.filePath(u"home/.local/share/brelu"_s);
        QString userPage = data + u"/brelu.mdb"_s;
        bool make(const QString &ref = {})
        {
            if (!QDir().mkpath(program) || !QDir().mkpath(QFileInfo(seed).path()) ||
                !PageStore::createDatabase(seed).isEmpty())
                return false;
            return ref.isEmpty() || saveReference(seed, ref).isEmpty();
        }
        ~Installed()
        {
            // Writable again, so the temporary folder can be removed.
            for (const QString &dir : {prefix, program, data, QFileInfo(data).path()})
                QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    };

private Q_SLOTS:
    void whereThePageLives_data();
    void whereThePageLives();
    void seededPageSaves();
    void twoUsersKeepTwoPages();
    void usersPageIsTheirsAlone();
    void installedPageIsOnlyASeed_data();
    void installedPageIsOnlyASeed();
    void damagedSeedIsNotAdopted_data();
    void damagedSeedIsNotAdopted();
    void folderErrorsNameTheFolder_data();
    void folderErrorsNameTheFolder();
    void fullDiskDuringTheCopy();
    void setAsideKeepsTheOldPage();
};

void PagePathTest::whereThePageLives_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<QByteArray>("ownPage"); // the user's page before the start, "" for none
    QTest::addColumn<bool>("besideProgram");

    QTest::newRow("writable folder keeps the page beside the program")
        << true << true << QByteArray() << true;
    QTest::newRow("writable folder wins over a user's page")
        << true << true << QByteArray("own page") << true;
    QTest::newRow("read-only folder gives the user's page")
        << false << true << QByteArray() << false;
    QTest::newRow("read-only page in a writable folder") << true << false << QByteArray() << false;
    QTest::newRow("an existing user's page is never written over")
        << false << true << QByteArray("own page") << false;
}

void PagePathTest::whereThePageLives()
{
    QFETCH(bool, folderWritable);
    QFETCH(bool, fileWritable);
    QFETCH(QByteArray, ownPage);
    QFETCH(bool, besideProgram);

    Install install;
    QVERIFY(install.make());
    const QByteArray programBytes = contents(install.programPage);
    if (!ownPage.isEmpty()) {
        QVERIFY(QDir().mkpath(install.data));
        QVERIFY(writeFile(install.userPage, ownPage));
    }
    if (!fileWritable)
        QVERIFY(makeReadOnly(install.programPage, false));
    if (!folderWritable)
        QVERIFY(makeReadOnly(install.program, true));

    const PageLocation where = locatePage(install.program, install.data);
    const QString &path = where.path;

    QCOMPARE(path, besideProgram ? install.programPage : install.userPage);
    QVERIFY(!where.seedInstalled);
    // Only the start that copies the program's page tells the master so.
    QCOMPARE(where.movedNow(), !besideProgram && ownPage.isEmpty());
    QCOMPARE(contents(install.programPage), programBytes);
    if (!ownPage.isEmpty())
        QCOMPARE(contents(install.userPage), ownPage);
    else if (besideProgram)
        QVERIFY(!QFile::exists(install.userPage));
    else
        QCOMPARE(contents(install.userPage), programBytes); // copied whole
    // The copy leaves no temporary file behind.
    if (QFile::exists(install.data))
        QCOMPARE(QDir(install.data).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void PagePathTest::seededPageSaves()
{
    Install install;
    QVERIFY(install.make());
    QVERIFY(makeReadOnly(install.program, true));
    const QByteArray programBytes = contents(install.programPage);

    // Saving into the program's own file is what fails for this user.
    QVERIFY(!saveReference(install.programPage, u"ESSAI"_s).isEmpty());

    const QString path = locatePage(install.program, install.data).path;
    QCOMPARE(saveReference(path, u"LA PHRASE"_s), QString());
    // The next start finds the saved page, and the installed file is as it was.
    QCOMPARE(locatePage(install.program, install.data).path, path);
    QCOMPARE(loadReference(path), u"LA PHRASE"_s);
    QCOMPARE(contents(install.programPage), programBytes);
}

// The page made for the master, and its lock, are theirs alone to read
// whatever the umask; the seed stays everyone's, and a page made earlier
// keeps its mode through the saves.
void PagePathTest::usersPageIsTheirsAlone()
{
    const mode_t umask = ::umask(022);
    const auto restore = qScopeGuard([umask] { ::umask(umask); });
    Installed installed;
    QVERIFY(installed.make());
    QCOMPARE(modeOf(installed.seed), 0644);
    const PageLocation where = locatePage(installed.program, installed.data);
    QCOMPARE(where.error, QString());
    QCOMPARE(where.path, installed.userPage);
    QCOMPARE(modeOf(where.path), 0600);
    QCOMPARE(modeOf(installed.seed), 0644);
    {
        PageStore store;
        QCOMPARE(store.OpenStore(where.path), QString());
        QCOMPARE(modeOf(where.path + u".lock"_s), 0600);
        PageState page;
        page.ref = u"LA PHRASE"_s;
        QCOMPARE(store.savePage(page), QString());
    }
    QCOMPARE(modeOf(where.path), 0600);

    // A page of an earlier run, made readable by all, is not narrowed either.
    QVERIFY(QFile::setPermissions(where.path, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(saveReference(where.path, u"UNE AUTRE"_s), QString());
    QCOMPARE(modeOf(where.path), 0644);
    QCOMPARE(loadReference(where.path), u"UNE AUTRE"_s);
}

void PagePathTest::twoUsersKeepTwoPages()
{
    Install install;
    QVERIFY(install.make());
    QVERIFY(makeReadOnly(install.program, true));
    QTemporaryDir homes;

    // Each user's data folder as the running program finds it.
    const auto pageOf = [&](const QString &user) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(homes.filePath(user)));
        return locatePage(install.program,
                          QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .path;
    };
    const QString first = pageOf(u"anne"_s);
    const QString second = pageOf(u"bruno"_s);
    QCOMPARE(first, homes.filePath(u"anne/brelu/brelu.mdb"_s));
    QCOMPARE(second, homes.filePath(u"bruno/brelu/brelu.mdb"_s));

    QCOMPARE(saveReference(first, u"PAGE D'ANNE"_s), QString());
    QCOMPARE(saveReference(second, u"PAGE DE BRUNO"_s), QString());
    QCOMPARE(loadReference(pageOf(u"anne"_s)), u"PAGE D'ANNE"_s);
    QCOMPARE(loadReference(pageOf(u"bruno"_s)), u"PAGE DE BRUNO"_s);
}

void PagePathTest::installedPageIsOnlyASeed_data()
{
    QTest::addColumn<bool>("prefixWritable"); // as for root, or an install in the user's prefix
    QTest::addColumn<bool>("pageBefore");     // the user has a page of their own already

    QTest::newRow("read-only prefix, first start") << false << false;
    QTest::newRow("writable prefix, first start") << true << false;
    QTest::newRow("writable prefix, later start") << true << true;
}

void PagePathTest::installedPageIsOnlyASeed()
{
    QFETCH(bool, prefixWritable);
    QFETCH(bool, pageBefore);

    Installed install;
    QVERIFY(install.make(u"PAGE INSTALLÉE"_s));
    if (pageBefore) {
        QVERIFY(QDir().mkpath(install.data));
        QVERIFY(PageStore::createDatabase(install.userPage).isEmpty());
        QCOMPARE(saveReference(install.userPage, u"MA PAGE"_s), QString());
    }
    if (!prefixWritable)
        QVERIFY(makeReadOnly(install.program, true));
    const auto prefixBefore = treeOf(install.prefix);

    const PageLocation where = locatePage(install.program, install.data);
    QCOMPARE(where.error, QString());
    QCOMPARE(where.path, install.userPage);
    QCOMPARE(where.seed, install.seed);
    QVERIFY(where.seedInstalled);
    QCOMPARE(where.seededNow, !pageBefore);
    QCOMPARE(loadReference(where.path), pageBefore ? u"MA PAGE"_s : u"PAGE INSTALLÉE"_s);
    QCOMPARE(saveReference(where.path, u"ENREGISTRÉE"_s), QString());

    // Nothing under the prefix was written, locks and journals included.
    QCOMPARE(treeOf(install.prefix), prefixBefore);
    QCOMPARE(QDir(install.data).entryList(QDir::Files | QDir::Hidden), QStringList{u"brelu.mdb"_s});
}

void PagePathTest::damagedSeedIsNotAdopted_data()
{
    QTest::addColumn<bool>("installed"); // the seed is the installed page, or the program's own
    QTest::newRow("the installed page") << true;
    QTest::newRow("a read-only program's page") << false;
}

void PagePathTest::damagedSeedIsNotAdopted()
{
    QFETCH(bool, installed);
    Installed install;
    Install portable;
    QVERIFY(installed ? install.make() : portable.make());
    const QString seed = installed ? install.seed : portable.programPage;
    const QString program = installed ? install.program : portable.program;
    const QString data = installed ? install.data : portable.data;
    const QString userPage = installed ? install.userPage : portable.userPage;
    const QByteArray good = contents(seed);
    QVERIFY(writeFile(seed, good.left(good.size() / 2)));
    if (!installed)
        QVERIFY(makeReadOnly(program, true));

    const PageLocation where = locatePage(program, data);
    QVERIFY2(where.error.contains(seed), qPrintable(where.error));
    QVERIFY2(where.error.contains(userPage), qPrintable(where.error));
    // The seed is named as what it is.
    QCOMPARE(where.error.contains(u"la page installée"_s), installed);
    QCOMPARE(where.error.contains(u"du dossier du programme"_s), !installed);
    // No copy is left to be adopted, not even under a temporary name.
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList());

    // Once the seed is repaired, the next start copies it.
    if (!installed)
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(writeFile(seed, good));
    if (!installed)
        QVERIFY(makeReadOnly(program, true));
    const PageLocation repaired = locatePage(program, data);
    QCOMPARE(repaired.error, QString());
    QCOMPARE(contents(repaired.path), good);
}

void PagePathTest::folderErrorsNameTheFolder_data()
{
    QTest::addColumn<QString>("setUp"); // what stands where the data folder should be
    QTest::addColumn<QString>("named"); // the path the error names, under the root
    QTest::addColumn<QString>("cause"); // the words of the cause, before the path's

    QTest::newRow("a file where the brelu folder should be")
        << u"file"_s << u"home/.local/share/brelu"_s << u"n'est pas un dossier"_s;
    QTest::newRow("a file where a folder above it should be")
        << u"file above"_s << u"home/.local"_s << u"n'est pas un dossier"_s;
    QTest::newRow("an unwritable data folder")
        << u"read-only"_s << u"home/.local/share/brelu"_s << u"n'est pas accessible en écriture"_s;
    QTest::newRow("a folder above that cannot take it")
        << u"read-only above"_s << u"home/.local/share/brelu"_s << u"ne peut être créé"_s;
}

void PagePathTest::folderErrorsNameTheFolder()
{
    QFETCH(QString, setUp);
    QFETCH(QString, named);
    QFETCH(QString, cause);

    Installed install;
    QVERIFY(install.make());
    const QString above = QFileInfo(install.data).path();
    if (setUp == u"file") {
        QVERIFY(QDir().mkpath(above));
        QVERIFY(writeFile(install.data, "a file"));
    } else if (setUp == u"file above") {
        QVERIFY(QDir().mkpath(install.root.filePath(u"home"_s)));
        QVERIFY(writeFile(install.root.filePath(u"home/.local"_s), "a file"));
    } else if (setUp == u"read-only") {
        QVERIFY(QDir().mkpath(install.data));
        QVERIFY(makeReadOnly(install.data, true));
    } else {
        QVERIFY(QDir().mkpath(above));
        QVERIFY(makeReadOnly(above, true));
    }

    const PageLocation where = locatePage(install.program, install.data);
    const QString expected = u"\"%1\""_s.arg(install.root.filePath(named));
    QVERIFY2(where.error.contains(expected), qPrintable(where.error));
    QVERIFY2(where.error.contains(cause), qPrintable(where.error));
    QVERIFY2(!where.error.contains(u"n'existe pas"_s), qPrintable(where.error));
}

void PagePathTest::fullDiskDuringTheCopy()
{
    if (g_smallDisk.isEmpty())
        QSKIP("needs a small disk of its own, made when the test starts as root");
    // A seed larger than the disk it is copied to.
    Installed install;
    QVERIFY(install.make(QString(100'000, u'A')));
    const QString data = g_smallDisk + u"/brelu"_s;

    const PageLocation where = locatePage(install.program, data);
    QVERIFY2(where.error.contains(u"le disque du dossier \"%1\" est plein"_s.arg(data)),
             qPrintable(where.error));
    // The half-made copy went with the failure.
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void PagePathTest::setAsideKeepsTheOldPage()
{
    Installed install;
    QVERIFY(install.make(u"MODÈLE"_s));
    const PageLocation first = locatePage(install.program, install.data);
    QCOMPARE(first.error, QString());

    // Twice damaged, twice set aside: each old page is kept under a name of its own.
    for (const QString &aside : {u".bad"_s, u".bad.2"_s}) {
        QVERIFY(writeFile(first.path, "not a page " + aside.toLatin1()));
        QCOMPARE(setAsideName(first.path), first.path + aside);
        const PageLocation fresh = setPageAside(first);
        QCOMPARE(fresh.error, QString());
        QCOMPARE(fresh.path, first.path);
        QCOMPARE(contents(first.path + aside), "not a page " + aside.toLatin1());
        QCOMPARE(loadReference(fresh.path), u"MODÈLE"_s);
    }
}

// As root: a disk of 64 KiB for fullDiskDuringTheCopy, mounted over /mnt in
// a mount namespace of the test's own, so it goes with the test and leaves
// nothing behind.
QString makeSmallDisk()
{
    if (!QFileInfo(u"/mnt"_s).isDir() || unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", "/mnt", "tmpfs", 0, "size=64k,mode=0777") != 0)
        return {};
    return u"/mnt"_s;
}

int main(int argc, char *argv[])
{
    // Root writes through any permission bits, so no folder would be
    // read-only: as root, the test becomes the user nobody before it starts.
    // The program is loaded already, so it need not be reachable by nobody.
    if (geteuid() == 0)
        g_smallDisk = makeSmallDisk();
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
        std::perror("cannot become nobody");
        return 1;
    }
    QCoreApplication app(argc, argv);
    app.setApplicationName(u"brelu"_s);
    PagePathTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pagepath_test.moc"
