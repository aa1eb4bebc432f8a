#include "pagefile.h"
#include "store/pagestore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <grp.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using brelu::PageState;
using brelu::PageStore;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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

QString loadReference(const QString &path)
{
    PageStore store;
    if (!store.OpenStore(path).isEmpty())
        return u"(unopened)"_s;
    PageState page;
    store.LoadPage(page);
    return page.ref;
}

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

private Q_SLOTS:
    void whereThePageLives_data();
    void whereThePageLives();
    void seededPageSaves();
    void twoUsersKeepTwoPages();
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

    const QString path = PageStore::pagePath(install.program, install.data);

    QCOMPARE(path, besideProgram ? install.programPage : install.userPage);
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

    const QString path = PageStore::pagePath(install.program, install.data);
    QCOMPARE(saveReference(path, u"LA PHRASE"_s), QString());
    // The next start finds the saved page, and the installed file is as it was.
    QCOMPARE(PageStore::pagePath(install.program, install.data), path);
    QCOMPARE(loadReference(path), u"LA PHRASE"_s);
    QCOMPARE(contents(install.programPage), programBytes);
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
        return PageStore::pagePath(
            install.program, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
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

int main(int argc, char *argv[])
{
    // Root writes through any permission bits, so no folder would be
    // read-only: as root, the test becomes the user nobody before it starts.
    // The program is loaded already, so it need not be reachable by nobody.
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
