/*
 * Runs the built brelu-mkdb program as a child process and checks the page file it makes, its exit
 * code and what it prints on its error stream. Two cases run once with no option and once with
 * --if-missing, since a fresh path must give the same file either way while a taken path gives 1
 * or 0. Results are read back through SQL and through a PageStore, and folders are listed to catch
 * stray files. The child works on real paths, so each case prepares its folder before the run and
 * inspects it after.
 */
#include "filebytes.h"
#include "pagefile.h"
#include "store/pagestore.h"
#include "storefixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    // Stays -1 when the program did not end normally, which no case expects: they compare with 0
    // or 1, so a crash cannot pass for a refusal.
    int exitCode = -1;
    QString errors;
};

// The build's own brelu-mkdb, which lands in bin/ beside this test.
Run mkdb(const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + u"/brelu-mkdb"_s, arguments);
    // A start that fails, a crash and a run of over 10 seconds all give the default Run, with its
    // error text empty.
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

QStringList entries(const QString &folder)
{
    // Hidden brings in dot files, and System brings in links whose target is missing, which the
    // listing would otherwise leave out.
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden |
                                  QDir::System);
}

} // namespace

class MkdbTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void makesALoadableEmptyPage_data();
    void makesALoadableEmptyPage();
    void neverOverwrites_data();
    void neverOverwrites();
    void refusesWhatItCannotMake();
};

void MkdbTest::makesALoadableEmptyPage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("plain") << QStringList();
    QTest::newRow("--if-missing") << QStringList{u"--if-missing"_s};
}

void MkdbTest::makesALoadableEmptyPage()
{
    QFETCH(QStringList, options);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"brelu.mdb"_s);
    // The options go first and the path last; the append changes only this row's fetched copy.
    const Run run = mkdb(options << path);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.errors, QString());
    // Nothing but the file: no temporary or journal left behind.
    QCOMPARE(entries(dir.path()), QStringList{u"brelu.mdb"_s});
    QVERIFY(QFileInfo(path).permissions() & QFile::ReadOther);

    {
        // The block ends this SQL access to the file before the store opens the same path.
        SqlFile file(path);
        QCOMPARE(file.rows(),
                 (QStringList{u"données: text:|text:|text:|text:"_s, u"compteurs: text:0"_s}));
        // The tables, columns and types of every page file made before, and the barème's.
        QCOMPARE(file.value(u"SELECT group_concat(sql, ';') FROM "
                            "(SELECT sql FROM sqlite_schema ORDER BY rowid)"_s),
                 u"CREATE TABLE \"données\" (\"base\" TEXT, \"result\" TEXT, \"propal\" TEXT, "
                 "\"lettres\" TEXT);CREATE TABLE \"compteurs\" (\"nb_lettres\" TEXT);"
                 "CREATE TABLE \"barème\" (\"par_lettre\" INTEGER, \"gagnant\" INTEGER, "
                 "\"sans_lettre\" INTEGER)"_s);
        QCOMPARE(file.value(u"SELECT par_lettre || ' ' || gagnant || ' ' || sans_lettre FROM "
                            "barème"_s),
                 u"1 0 0"_s);
        // The version of its tables, to which a page made before is brought at its open.
        QCOMPARE(file.value(u"PRAGMA user_version"_s), u"2"_s);
    }
    brelu::PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    brelu::PageState page;
    // Filled beforehand so that the checks prove the load replaced them: "R0" must become empty
    // and "7" must become "0".
    page.ref = u"R0"_s;
    page.lettres_restantes = u"7"_s;
    store.LoadPage(page);
    QCOMPARE(page.ref, u""_s);
    QCOMPARE(page.soluce, u""_s);
    QCOMPARE(page.propal(), u""_s);
    QCOMPARE(page.lettres, u""_s);
    QCOMPARE(page.lettres_restantes, u"0"_s);
}

void MkdbTest::neverOverwrites_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("plain: an error") << QStringList() << 1;
    QTest::newRow("--if-missing: nothing to do") << QStringList{u"--if-missing"_s} << 0;
}

void MkdbTest::neverOverwrites()
{
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    const QString path = m_dir.filePath(u"saved.mdb"_s);
    // The page is made only if no earlier row left it there, so each row can also run alone.
    if (!QFile::exists(path)) {
        QCOMPARE(brelu::PageStore::createDatabase(path), QString());
        brelu::PageState page;
        page.ref = u"LA PAGE DU MAÎTRE"_s;
        page.lettres_restantes = u"12"_s;
        QCOMPARE(savePageFile(path, page), QString());
    }
    const QByteArray before = contents(path);

    const Run run = mkdb(options << path);
    QCOMPARE(run.exitCode, exitCode);
    if (exitCode != 0)
        QVERIFY2(run.errors.contains(u"existe déjà"_s) && run.errors.contains(path),
                 qPrintable(run.errors));
    // Equal bytes show that the saved page was left alone, whichever exit code came back.
    QCOMPARE(contents(path), before);
}

void MkdbTest::refusesWhatItCannotMake()
{
    QTemporaryDir dir;
    // A dangling link would otherwise have its target made behind the master's back.
    const QString link = dir.filePath(u"link.mdb"_s);
    QVERIFY(QFile::link(dir.filePath(u"target.mdb"_s), link));
    QCOMPARE(mkdb({link}).exitCode, 1);
    // The dangling link counts as a file already there: exit code 0, yet its target is still not
    // made.
    QCOMPARE(mkdb({u"--if-missing"_s, link}).exitCode, 0);
    QVERIFY(!QFile::exists(dir.filePath(u"target.mdb"_s)));

    const Run noFolder = mkdb({dir.filePath(u"missing/brelu.mdb"_s)});
    QCOMPARE(noFolder.exitCode, 1);
    QVERIFY2(noFolder.errors.contains(u"Impossible de créer"_s), qPrintable(noFolder.errors));
    QCOMPARE(mkdb({}).exitCode, 1);
    // The link alone remains, so the failed run did not create the "missing" folder either.
    QCOMPARE(entries(dir.path()), QStringList{u"link.mdb"_s});
}

QTEST_GUILESS_MAIN(MkdbTest)
#include "mkdb_test.moc"
