/*
 * Runs PageStore on SQLite files built in a temporary folder and checks what it reads, writes and
 * refuses. A test makes its file from SQL statements or through a store, opens it, then checks the
 * outcome through a fresh load, a separate SqlFile connection or the file's raw bytes, so a wrong
 * write cannot hide behind the store's own reading. An open store holds its file, with a ".lock"
 * beside it, until CloseStore or its destructor, which is why many stores here live in inner
 * blocks that end before the next open. The crash and hold tests also start the helper
 * store_crash_writer, expected in the test program's own folder.
 */
#include "crashpage.h"
#include "filebytes.h"
#include "model/bounds.h"
#include "model/texts.h"
#include "pagefields.h"
#include "pagefile.h"
#include "store/pagestore.h"
#include "storefixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <unistd.h>

#include <functional>

using namespace Qt::StringLiterals;
using brelu::PageState;
using brelu::PageStore;

namespace {

// A page whose every field differs from what any test stores, so a field the
// load keeps is told apart from one it writes.
PageState startPage()
{
    // These values also differ from what a load puts in for a missing record, "Vide" for a text
    // and "0" for the count. A field that still reads "R0" or "7" after a load was therefore left
    // alone, not filled with a default.
    PageState page;
    page.ref = u"R0"_s;
    page.soluce = u"S0"_s;
    page.setPropal(u"P0"_s);
    page.lettres = u"L0"_s;
    page.lettres_restantes = u"7"_s;
    return page;
}

// Makes what stands at path before a store opens it; false when it cannot.
using MakeFile = std::function<bool(const QString &path)>;

// Fills 4096 bytes at random. SQLite recognises a database by a fixed 16-byte header, which random
// bytes have practically no chance of forming, so the open fails on the header itself.
bool writeNoise(const QString &path)
{
    QFile bytes(path);
    if (!bytes.open(QIODevice::WriteOnly))
        return false;
    QByteArray noise(4096, Qt::Uninitialized);
    // fillRange counts 32-bit numbers, not bytes: 4096 / 4 = 1024 of them cover the whole array,
    // which was left uninitialized until here.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(noise.data()),
                                          noise.size() / 4);
    return bytes.write(noise) == noise.size();
}

// A saved page whose texts table is overwritten with noise: a damaged file
// whose first page, the schema, still reads.
bool writeDamaged(const QString &path)
{
    if (!buildSavedFile(path))
        return false;
    QFile bytes(path);
    // The damage begins at offset 4096, the start of the second page when pages are 4096 bytes. A
    // file shorter than two pages is turned down, because the write would then lengthen it instead
    // of overwriting a table.
    if (!bytes.open(QIODevice::ReadWrite) || bytes.size() < 2 * 4096 || !bytes.seek(4096))
        return false;
    // 0xff is not one of the types a b-tree page may begin with, so SQLite reports the page as
    // malformed when it reads it.
    return bytes.write(QByteArray(4096, '\xff')) == 4096;
}

// The saved page with a texts' column set to what sql computes.
QStringList withLongField(const QString &column, const QString &sql)
{
    // The record goes in with short texts first and the UPDATE then lets SQLite compute the long
    // value, so the statement itself stays a few words long. The sql argument is spliced in as an
    // expression: a literal must bring its own quotes.
    return withRecords(u"'A B', '* B', 'A C', 'A '"_s, u"'2'"_s)
           << u"UPDATE \"données\" SET %1 = %2"_s.arg(column, sql);
}

// The page's tables as every file made before they declared a version holds
// them, each with its record.
const QStringList PageTablesOfVersion0{
    u"CREATE TABLE \"données\" (\"base\" TEXT, \"result\" TEXT, \"propal\" TEXT, \"lettres\" TEXT)"_s,
    u"INSERT INTO \"données\" VALUES ('LE CHAT', '** ****', 'LA CHAT', 'C E H L T ')"_s,
    u"CREATE TABLE \"compteurs\" (\"nb_lettres\" TEXT)"_s,
    u"INSERT INTO \"compteurs\" VALUES ('5')"_s,
};
// The journal's tables, as the first save of a run with a journal made them.
const QStringList JournalTablesOfVersion0{
    u"CREATE TABLE \"tours\" (\"rang\" INTEGER PRIMARY KEY, \"tour\" INTEGER, \"heure\" INTEGER, "
    u"\"proposition\" TEXT, \"trouvées\" INTEGER, \"restantes\" INTEGER, \"mot_différent\" "
    u"INTEGER, \"joueur\" TEXT)"_s,
    u"INSERT INTO \"tours\" VALUES (0, 1, 1797944709000, 'LA CHAT', 2, 5, 0, 'Zoé')"_s,
    u"CREATE TABLE \"partie\" (\"phrase\" TEXT, \"joueur_suivant\" TEXT)"_s,
    u"INSERT INTO \"partie\" VALUES ('LE CHAT', 'Léo')"_s,
};
// The archive's tables, as the first save that held a puzzle made them.
const QStringList ArchiveTablesOfVersion0{
    u"CREATE TABLE \"parties_précédentes\" (\"id\" INTEGER, \"phrase\" TEXT, PRIMARY KEY (id)) "
    u"WITHOUT ROWID"_s,
    u"INSERT INTO \"parties_précédentes\" VALUES (1, 'ÇA VA ?')"_s,
    u"CREATE TABLE \"tours_précédents\" (\"partie\" INTEGER, \"rang\" INTEGER, \"tour\" INTEGER, "
    u"\"heure\" INTEGER, \"proposition\" TEXT, \"trouvées\" INTEGER, \"restantes\" INTEGER, "
    u"\"mot_différent\" INTEGER, \"joueur\" TEXT, PRIMARY KEY (partie, rang)) WITHOUT ROWID"_s,
    u"INSERT INTO \"tours_précédents\" VALUES (1, 0, 1, 1797944709000, 'ÇA VA ?', 5, 0, 0, NULL)"_s,
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data is not a test: it runs before the slot of the same name, which is then called once for
// each row it added. Renaming one of a pair without the other cuts the test off from its rows.
class PageStoreTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void load_data();
    void load();
    void saveRoundTrip_data();
    void saveRoundTrip();
    void saveRewritesTheFirstRecord();
    void openErrors_data();
    void openErrors();
    void fieldBound_data();
    void fieldBound();
    void fullPageAtTheBound();
    void storedCodeNeverRuns();
    void lockInTheWay_data();
    void lockInTheWay();
    void pathNeedingEncoding();
    void storesAreIndependent();
    void oneStorePerFile_data();
    void oneStorePerFile();
    void fileHeldByAnotherProcess();
    void leftoverLock_data();
    void leftoverLock();
    void crashLeavesOneWholeSave();
    void earlierVersions_data();
    void earlierVersions();
    void earlierVersionNotWritable();
    void newerVersion_data();
    void newerVersion();
    void baremeRecord_data();
    void baremeRecord();
    void baremeTableRefused_data();
    void baremeTableRefused();
};

// The rows fix three outcomes of a load. A NULL keeps the value the page already had; a missing
// record or column gives "Vide" for a text and "0" for the count; anything else stored replaces
// the field. The count has one rule more: a text whose numeric value is zero comes back as plain
// "0".
void PageStoreTest::load_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("afterOpen"); // run beside the open store
    QTest::addColumn<QStringList>("expected");  // ref, soluce, propal, lettres, lettres_restantes

    const QStringList none;
    const QString texts = u"'A B', '* B', 'A C', 'A '"_s;
    QTest::newRow("texts and «12»") << withRecords(texts, u"'12'"_s) << none
                                    << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u"12"_s};
    QTest::newRow("nulls keep every field")
        << withRecords(u"NULL, NULL, NULL, NULL"_s, u"NULL"_s) << none
        << QStringList{u"R0"_s, u"S0"_s, u"P0"_s, u"L0"_s, u"7"_s};
    QTest::newRow("a null base alone")
        << withRecords(u"NULL, '* B', 'A C', 'A '"_s, u"'12'"_s) << none
        << QStringList{u"R0"_s, u"* B"_s, u"A C"_s, u"A "_s, u"12"_s};
    // An empty text is a stored value and replaces "R0" and the others, where the NULLs of the
    // rows above leave them.
    QTest::newRow("empty texts are texts") << withRecords(u"'', '', '', ''"_s, u"'3'"_s) << none
                                           << QStringList{u""_s, u""_s, u""_s, u""_s, u"3"_s};
    // The two tables are read independently: with no record in données the four texts become
    // "Vide", yet the count of 12 still arrives.
    QTest::newRow("no record in données")
        << (schema() << u"INSERT INTO compteurs VALUES ('12')"_s) << none
        << QStringList{u"Vide"_s, u"Vide"_s, u"Vide"_s, u"Vide"_s, u"12"_s};
    QTest::newRow("no record in compteurs")
        << (schema() << u"INSERT INTO \"données\" VALUES (%1)"_s.arg(texts)) << none
        << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u"0"_s};
    // Only the field of the dropped column falls back to "Vide"; its neighbours in the same record
    // are still read.
    QTest::newRow("propal column gone")
        << withRecords(texts, u"'12'"_s) << QStringList{u"ALTER TABLE \"données\" DROP propal"_s}
        << QStringList{u"A B"_s, u"* B"_s, u"Vide"_s, u"A "_s, u"12"_s};
    // The table is dropped beside the open store because a file that lacks compteurs from the
    // start is refused at the open, as the "no compteurs" row of openErrors shows, and would not
    // get as far as a load.
    QTest::newRow("compteurs table gone")
        << withRecords(texts, u"'12'"_s) << QStringList{u"DROP TABLE compteurs"_s}
        << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u"0"_s};
    QTest::newRow("count «0»") << withRecords(texts, u"'0'"_s) << none
                               << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u"0"_s};
    // Text with no leading digits has the numeric value zero, so it ends as "0" like the row
    // before it.
    QTest::newRow("count «abc»") << withRecords(texts, u"'abc'"_s) << none
                                 << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u"0"_s};
    // The value is nonzero, so the text is handed over as stored, spaces included; nothing trims
    // or rewrites it.
    QTest::newRow("count « 12 » unchanged")
        << withRecords(texts, u"' 12 '"_s) << none
        << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u" 12 "_s};
    // Only the first statement of schema(), the one for données, is used here, so that compteurs
    // can be declared with an INTEGER column. The stored number must still reach the page as the
    // text "12".
    QTest::newRow("count stored as the number 12")
        << QStringList{schema().at(0), u"CREATE TABLE compteurs (nb_lettres INTEGER)"_s,
                       u"INSERT INTO \"données\" VALUES (%1)"_s.arg(texts),
                       u"INSERT INTO compteurs VALUES (12)"_s}
        << none << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u"12"_s};
    // Any other non-zero number comes back as the text it was.
    for (const QString &count : {u"1.5"_s, u"1234567890123456789012345678901234567890"_s, u"1e3"_s})
        QTest::addRow("count «%s»", qPrintable(count))
            << withRecords(texts, u"'%1'"_s.arg(count)) << none
            << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, count};
    // Zero is judged by value and not by spelling: "0.0" becomes "0", whereas "1.5" above keeps
    // its own form.
    QTest::newRow("count «0.0»") << withRecords(texts, u"'0.0'"_s) << none
                                 << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u"0"_s};
    QTest::newRow("count stored as the real number 1.5")
        << QStringList{schema().at(0), u"CREATE TABLE compteurs (nb_lettres REAL)"_s,
                       u"INSERT INTO \"données\" VALUES (%1)"_s.arg(texts),
                       u"INSERT INTO compteurs VALUES (1.5)"_s}
        << none << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u"1.5"_s};
    // Extra records are ignored: the first record of each table makes the page, and the second
    // neither replaces it nor is joined to it.
    QTest::newRow("the first of two records")
        << (withRecords(texts, u"'12'"_s) << u"INSERT INTO \"données\" VALUES ('X','X','X','X')"_s
                                          << u"INSERT INTO compteurs VALUES ('99')"_s)
        << none << QStringList{u"A B"_s, u"* B"_s, u"A C"_s, u"A "_s, u"12"_s};
}

void PageStoreTest::load()
{
    QFETCH(QStringList, statements);
    QFETCH(QStringList, afterOpen);
    QFETCH(QStringList, expected);

    const QString path = rowFile(m_dir);
    QVERIFY(buildFile(path, statements));
    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    {
        // The change comes from a second connection while the store is already open, so the load
        // must cope with a schema that changed after the open checked it. The block closes that
        // connection before the load. With an empty list it changes nothing.
        SqlFile other(path);
        QVERIFY(other.execAll(afterOpen));
    }
    PageState page = startPage();
    store.LoadPage(page);
    // The order of this list is ref, soluce, propal, lettres, lettres_restantes, the same as in
    // the rows' expected column.
    QCOMPARE(storedFieldsOf(page), expected);
    // Holds for all the rows, those with NULLs or a missing table included: a load from an open
    // store marks the page as being in the file whatever it found there.
    QVERIFY(page.isInFile());
    // QCOMPARE takes a null QString and an empty one as equal, so the comparison above cannot tell
    // them apart. This line checks that an empty stored text arrives as an empty string, not a
    // null one.
    QVERIFY(!page.ref.isNull() && !page.propal().isNull());
}

void PageStoreTest::saveRoundTrip_data()
{
    QTest::addColumn<QStringList>("page"); // ref, soluce, propal, lettres, lettres_restantes

    QTest::newRow("accents and Œ") << QStringList{u"ÇA ÉTÉ L'ŒUVRE À CÔTÉ"_s, u"** ***"_s,
                                                  u"ÇA ÉTAIT"_s, u"À Ç Œ "_s, u"14"_s};
    // Pasted unescaped into a statement, these texts would close the literal and drop the tables.
    // They come back unchanged only if the save treats them as plain data.
    QTest::newRow("quotes and SQL")
        << QStringList{u"'); DROP TABLE données; --"_s, u"\"'\"'"_s, u"' OR 1=1 --"_s,
                       u"1'); DROP TABLE compteurs; --"_s, u"15"_s};
    QTest::newRow("CR and LF kept")
        << QStringList{u"A\rB"_s, u"*\r*"_s, u"A\r\nB\n"_s, u"A B "_s, u"2"_s};
    QTest::newRow("600 characters") << QStringList{
        QString(600, u'É'), QString(600, u'*'), QString(600, u'Œ'), QString(600, u'A'), u"600"_s};
    QTest::newRow("empty fields") << QStringList{u"A"_s, u""_s, u""_s, u""_s, u"0"_s};
    // "012" is nonzero, so the load returns it as written. Had the save or the column turned it
    // into a number, the leading zero would be lost.
    QTest::newRow("count kept as written") << QStringList{u"A"_s, u"*"_s, u""_s, u"A "_s, u"012"_s};
    QTest::newRow("count with a fraction") << QStringList{u"A"_s, u"*"_s, u""_s, u"A "_s, u"1.5"_s};
    // Forty digits fit neither a 64-bit integer nor the precision of a double, so this count
    // survives only as text from end to end.
    QTest::newRow("count of 40 digits") << QStringList{
        u"A"_s, u"*"_s, u""_s, u"A "_s, u"9999999999999999999999999999999999999999"_s};
}

void PageStoreTest::saveRoundTrip()
{
    QFETCH(QStringList, page);
    const QString path = file(u"roundtrip.mdb"_s);
    // The rows share one file name, so the file of the row before is removed and each row saves
    // into a new database.
    QFile::remove(path);
    QCOMPARE(PageStore::createDatabase(path), QString());

    PageState saved;
    saved.ref = page.at(0);
    saved.soluce = page.at(1);
    saved.setPropal(page.at(2));
    saved.lettres = page.at(3);
    saved.lettres_restantes = page.at(4);
    if (saved.soluce.isEmpty())
        saved.soluce = QString(); // the page's own null, stored as an empty text
    {
        // This store must be gone before the next one opens the same path, or that open would be
        // refused as already open. The block's end closes it.
        PageStore store;
        QCOMPARE(store.OpenStore(path), QString());
        QCOMPARE(store.savePage(saved), QString());
    }

    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    // Loading over startPage's values makes a field that the save stored as NULL visible: it would
    // come back as "S0", for example, instead of the empty text expected.
    PageState loaded = startPage();
    store.LoadPage(loaded);
    QCOMPARE(storedFieldsOf(loaded), page);

    SqlFile other(path);
    const QStringList rows = other.rows();
    // Two rows mean one record in données and one in compteurs: the save fills a new database
    // without leaving a spare record in either table.
    QCOMPARE(rows.size(), 2);
    // None of the saved texts contains the word null, so finding it among the rows means that a
    // field was stored as NULL. Such a field would keep the page's old value at the next load
    // instead of becoming empty.
    QVERIFY2(!rows.join(u'|').contains(u"null"_s), qPrintable(rows.join(u'\n')));
    // The count has to stay of the text type in the file; as a number it could not keep "012" or
    // forty digits.
    QVERIFY2(rows.at(1).startsWith(u"compteurs: text:"_s), qPrintable(rows.at(1)));
}

void PageStoreTest::saveRewritesTheFirstRecord()
{
    const QString path = file(u"twosaves.mdb"_s);
    // The extra record in compteurs shows which records a save touches. It must still read
    // "second" at the end, which an UPDATE without a limit to the first record would break.
    QVERIFY(buildFile(path, withRecords(u"'A', '*', '', 'A '"_s, u"'1'"_s)
                                << u"INSERT INTO compteurs VALUES ('second')"_s));
    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    // crashPage(n) gives a page whose count is n, so the count in the file tells which save it
    // holds.
    PageState page = crashPage(1);
    QCOMPARE(store.savePage(page), QString());
    page = crashPage(2);
    QCOMPARE(store.savePage(page), QString());

    SqlFile other(path);
    // After two saves there is still one record in données, holding the second page, and compteurs
    // has its two. A save rewrites the first record; it neither adds a new one nor changes the
    // others.
    QCOMPARE(other.rows(), (QStringList{u"données: text:%1|text:%2|text:%3|text:%4"_s.arg(
                                            page.ref, page.soluce, page.propal(), page.lettres),
                                        u"compteurs: text:2"_s, u"compteurs: text:second"_s}));
}

// Each row builds a file that cannot serve as a page and gives a fragment of the message expected
// for it. The rows differ in one fault each, so the fragment shows that the open found that very
// fault.
void PageStoreTest::openErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<MakeFile>("make");
    QTest::addColumn<QString>("why");

    // Makes nothing and still returns true, because openErrors takes false to mean that the
    // preparation itself failed.
    QTest::newRow("missing file") << u"missing.mdb"_s
                                  << MakeFile([](const QString &) { return true; })
                                  << u"le fichier n'existe pas"_s;
    QTest::newRow("random bytes") << u"random.mdb"_s << MakeFile(writeNoise)
                                  << u"ce fichier n'est pas une base de données (file is not a "
                                     "database)."_s;
    QTest::newRow("damaged") << u"damaged.mdb"_s << MakeFile(writeDamaged)
                             << u"la base de données est endommagée (database disk image is "
                                "malformed)."_s;
    // The view has the four columns of the real table and can be read like it, so checking column
    // names alone would let it through. The compteurs table is a proper one, which leaves the view
    // as the only fault.
    QTest::newRow("données a view") << u"view.mdb"_s << MakeFile([](const QString &path) {
        return buildFile(path, {u"CREATE TABLE t (base TEXT, result TEXT, propal TEXT, "
                                "lettres TEXT)"_s,
                                u"CREATE VIEW \"données\" AS SELECT * FROM t"_s, schema().at(1)});
    }) << u"\"données\" est une vue"_s;
    // Where a table of the game goes, what a save could not write into.
    const auto pageAnd = [](const QStringList &statements) {
        // The inner function runs later, in openErrors, when the list passed here is gone. It
        // therefore captures the statements by value; a reference would dangle.
        return [statements](const QString &path) { return buildFile(path, schema() + statements); };
    };
    // The %1 before the closing bracket takes an extra column or constraint, with its leading
    // comma. A row that adds nothing must still fill it with an empty text, or the marker would
    // stay in the SQL.
    const QString tours = u"CREATE TABLE tours (rang INTEGER PRIMARY KEY, tour INTEGER, heure "
                          u"INTEGER, proposition TEXT, trouvées INTEGER, restantes INTEGER, "
                          u"mot_différent INTEGER, joueur TEXT%1)"_s;
    QTest::newRow("tours a view") << u"toursview.mdb"_s
                                  << MakeFile(pageAnd({u"CREATE VIEW tours AS SELECT 1"_s}))
                                  << u"\"tours\" est une vue"_s;
    QTest::newRow("partie a view")
        << u"partieview.mdb"_s << MakeFile(pageAnd({u"CREATE VIEW partie AS SELECT 1"_s}))
        << u"\"partie\" est une vue"_s;
    QTest::newRow("parties_précédentes a view")
        << u"archiveview.mdb"_s
        << MakeFile(pageAnd({u"CREATE VIEW parties_précédentes AS SELECT 1 AS id"_s}))
        << u"\"parties_précédentes\" est une vue"_s;
    QTest::newRow("tours a virtual table")
        << u"virtual.mdb"_s << MakeFile(pageAnd({u"CREATE VIRTUAL TABLE tours USING fts5(x)"_s}))
        << u"\"tours\" est une table virtuelle"_s;
    QTest::newRow("compteurs a virtual table")
        << u"virtualpage.mdb"_s << MakeFile([](const QString &path) {
               return buildFile(path, {schema().at(0),
                                       u"CREATE VIRTUAL TABLE compteurs USING fts5(nb_lettres)"_s});
           })
        << u"\"compteurs\" est une table virtuelle"_s;
    // SQLite keeps tables and indexes under one set of names, so an index called tours would make
    // a later CREATE TABLE of that name fail. It has to be caught at the open, before the player
    // has anything to save.
    QTest::newRow("tours an index")
        << u"index.mdb"_s << MakeFile(pageAnd({u"CREATE INDEX tours ON compteurs (nb_lettres)"_s}))
        << u"\"tours\" est un index"_s;
    QTest::newRow("a turn's time kept as text")
        << u"texttime.mdb"_s
        << MakeFile(
               pageAnd({QString(tours).replace(u"heure INTEGER"_s, u"heure TEXT"_s).arg(u""_s)}))
        << u"la table \"tours\" n'a pas la forme qu'une page lui donne : sa colonne \"heure\" "
           u"est de type « TEXT »"_s;
    // The added column has no default, so an INSERT that names only the page's own columns would
    // fail on it.
    QTest::newRow("a column a save leaves without a value")
        << u"notnull.mdb"_s << MakeFile(pageAnd({tours.arg(u", note TEXT NOT NULL"_s)}))
        << u"sa colonne \"note\" exige une valeur"_s;
    // With the sentence as key instead of id, two earlier games on the same sentence could not
    // both be stored.
    QTest::newRow("another key")
        << u"key.mdb"_s
        << MakeFile(pageAnd({u"CREATE TABLE parties_précédentes (id INTEGER, phrase TEXT PRIMARY "
                             u"KEY)"_s}))
        << u"la table \"parties_précédentes\" n'a pas la forme qu'une page lui donne : sa clé"_s;
    // A player has many turns in one game, so UNIQUE on joueur would reject the second of them.
    QTest::newRow("a name two turns may not share")
        << u"unique.mdb"_s << MakeFile(pageAnd({tours.arg(u", UNIQUE (joueur)"_s)}))
        << u"contraintes (UNIQUE ou CHECK)"_s;
    // The constraint would make a save fail for one particular value, the empty sentence, so the
    // table is refused for having a constraint at all rather than for the data it holds.
    QTest::newRow("a check on the sentence")
        << u"check.mdb"_s
        << MakeFile(pageAnd({u"CREATE TABLE partie (phrase TEXT CHECK (phrase != ''), "
                             u"joueur_suivant TEXT)"_s}))
        << u"contraintes (UNIQUE ou CHECK)"_s;
    QTest::newRow("a field past the bound")
        << u"long.mdb"_s << MakeFile([](const QString &path) {
               // 20 MB of ordinary words in the proposal.
               return buildFile(
                   path,
                   withLongField(u"propal"_s, u"replace(hex(zeroblob(5000000)), '00', 'mot ')"_s));
           })
        << u"le champ \"propal\" de la table \"données\" contient 20\u202F000\u202F000 "
           "caractères, plus que les 2\u202F000\u202F000"_s;
    QTest::newRow("no compteurs") << u"nocounters.mdb"_s << MakeFile([](const QString &path) {
        return buildFile(path, {schema().at(0)});
    }) << u"\"compteurs\""_s;
    // Both tables are present but the count's column has another name; the message has to name the
    // missing column.
    QTest::newRow("no nb_lettres") << u"nocolumn.mdb"_s << MakeFile([](const QString &path) {
        return buildFile(path, {schema().at(0), u"CREATE TABLE compteurs (nombre TEXT)"_s});
    }) << u"\"nb_lettres\""_s;
    QTest::newRow("a folder") << u"folder.mdb"_s
                              << MakeFile([](const QString &path) { return QDir().mkdir(path); })
                              << u"pas un fichier"_s;
}

void PageStoreTest::openErrors()
{
    QFETCH(QString, name);
    QFETCH(MakeFile, make);
    QFETCH(QString, why);
    const QString path = file(name);
    QVERIFY(make(path));
    // Taken after the file is prepared and before the open: false for the missing file, so the
    // comparison further down catches an open that creates an empty database, as SQLite does by
    // default.
    const bool existed = QFile::exists(path);
    const QByteArray before = contents(path);

    PageStore store;
    const QString error = store.OpenStore(path);
    // The fixed beginning with the full path is common to all the rows; the cause follows it and
    // is checked apart.
    QVERIFY2(error.startsWith(u"Impossible d'ouvrir la base de données \"%1\" : "_s.arg(path)),
             qPrintable(error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QVERIFY(!store.isOpen());
    // A failed open makes no file where there was none, and changes none.
    QCOMPARE(QFile::exists(path), existed);
    QVERIFY(contents(path) == before);
    // The lock goes with the failed open. Left behind, it would be a stray file next to something
    // that is not even a page.
    QVERIFY(!QFileInfo::exists(path + u".lock"_s));
}

void PageStoreTest::fieldBound_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("sql");      // the stored value
    QTest::addColumn<qsizetype>("length"); // in UTF-16 code units
    QTest::addColumn<bool>("opens");

    const qsizetype bound = brelu::FieldBound;
    // hex writes two digits for each byte, so 1,000,000 zero bytes give a text of 2,000,000
    // characters, exactly the bound. The bound itself is allowed.
    QTest::newRow("at the bound") << u"base"_s << u"hex(zeroblob(1000000))"_s << bound << true;
    // The same 2,000,000 characters and one more, the smallest length refused.
    QTest::newRow("one past it") << u"lettres"_s << u"hex(zeroblob(1000000)) || 'x'"_s << bound + 1
                                 << false;
    // Three bytes to a unit: more bytes than the bound, fewer units.
    QTest::newRow("1,500,000 «€»") << u"result"_s << u"replace(hex(zeroblob(750000)), '00', '€€')"_s
                                   << qsizetype(1'500'000) << true;
    // A surrogate pair is two units, stored in four bytes.
    QTest::newRow("1,000,001 «𝄞»")
        << u"propal"_s << u"replace(hex(zeroblob(500000)), '00', '𝄞𝄞') || '𝄞'"_s << bound + 2
        << false;
}

// A page file holding a field longer than the window takes is not opened;
// one at the bound opens whole, whatever its bytes.
void PageStoreTest::fieldBound()
{
    // Both outcomes are tested by one body: a refused file ends at the return below, an accepted
    // one is loaded and measured.
    QFETCH(QString, column);
    QFETCH(QString, sql);
    QFETCH(qsizetype, length);
    QFETCH(bool, opens);
    const QString path = rowFile(m_dir);
    QVERIFY(buildFile(path, withLongField(column, sql)));

    PageStore store;
    const QString error = store.OpenStore(path);
    if (!opens) {
        QVERIFY2(error.contains(u"le champ \"%1\" de la table \"données\" contient "_s.arg(column)),
                 qPrintable(error));
        // The message writes the length in the French manner, with its digits grouped, so the
        // number is formatted the same way before the search. For the row one past the bound it
        // must state the exact length, not merely that the field is too long.
        QVERIFY2(error.contains(QLocale(QLocale::French, QLocale::France).toString(qint64(length))),
                 qPrintable(error.left(200)));
        // The store is not open in this case, so there is nothing to load.
        return;
    }
    QCOMPARE(error, QString());
    PageState page;
    store.LoadPage(page);
    const QStringList loaded = storedFieldsOf(page);
    // The column names stand here in the order storedFieldsOf uses for its first four entries, so
    // the position of the name is also that of the loaded text: "propal" gives 2.
    const int index =
        QStringList{u"base"_s, u"result"_s, u"propal"_s, u"lettres"_s}.indexOf(column);
    // QString::size counts UTF-16 units, the measure the bound uses. For the «€» row it is
    // 1,500,000, though the file holds 4,500,000 bytes for that field.
    QCOMPARE(loaded.at(index).size(), length);
}

// Four texts at the bound, of three UTF-8 bytes each unit: the largest page
// there is saves and comes back whole.
void PageStoreTest::fullPageAtTheBound()
{
    const QString path = file(u"full.mdb"_s);
    QCOMPARE(PageStore::createDatabase(path), QString());
    PageState page;
    // Each text is 2,000,000 units and takes 6,000,000 bytes in UTF-8, so the four come to about
    // 24 MB in one record.
    page.ref = QString(brelu::FieldBound, u'€');
    page.soluce = page.ref;
    page.setPropal(page.ref);
    page.lettres = page.ref;
    page.lettres_restantes = u"1"_s;
    QCOMPARE(savePageFile(path, page), QString());

    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    PageState loaded;
    store.LoadPage(loaded);
    // The lists are compared inside QVERIFY, so a failure reports the expression and not texts of
    // millions of characters.
    QVERIFY(storedFieldsOf(loaded) == storedFieldsOf(page));
}

// A file from elsewhere holds data, not code: its trigger does not run on a
// save, and the save still goes through.
void PageStoreTest::storedCodeNeverRuns()
{
    const QString path = file(u"trigger.mdb"_s);
    // A save updates the record of données, which is just what the trigger waits for: if it ran,
    // the table precious would be emptied.
    QVERIFY(buildFile(path, withRecords(u"'A B', '* B', 'A C', 'A '"_s, u"'2'"_s)
                                << u"CREATE TABLE precious (x TEXT)"_s
                                << u"INSERT INTO precious VALUES ('kept')"_s
                                << u"CREATE TRIGGER wipe AFTER UPDATE ON \"données\" BEGIN "
                                   "DELETE FROM precious; END"_s));
    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    QCOMPARE(store.savePage(crashPage(3)), QString());
    store.CloseStore();

    SqlFile other(path);
    QCOMPARE(other.value(u"SELECT group_concat(x) FROM precious"_s), u"kept"_s);
    // The count of 3 shows that the save really wrote to the file. Without it, the untouched table
    // above would prove nothing, since a save that did nothing would leave it intact too.
    QCOMPARE(other.rows().at(1), u"compteurs: text:3"_s);
}

void PageStoreTest::lockInTheWay_data()
{
    QTest::addColumn<MakeFile>("make"); // makes what stands at the lock's name

    QTest::newRow("a folder") << MakeFile([](const QString &lock) { return QDir().mkdir(lock); });
    // A test that follows links finds nothing at this name, since the target does not exist. The
    // store has to look at the link itself to see that the name is taken.
    QTest::newRow("a dangling link")
        << MakeFile([](const QString &lock) { return QFile::link(lock + u".gone"_s, lock); });
    // The opposite case: followed, the link leads to an ordinary file and would pass for a real
    // lock. Opening the target for writing creates it empty, and the link is made afterwards.
    QTest::newRow("a link to a file") << MakeFile([](const QString &lock) {
        QFile target(lock + u".target"_s);
        return target.open(QIODevice::WriteOnly) && QFile::link(target.fileName(), lock);
    });
}

// Something at the lock's name that no window leaves there is named as the
// cause; no window is said to hold the page, and nothing is removed.
void PageStoreTest::lockInTheWay()
{
    QFETCH(MakeFile, make);
    const QString path = rowFile(m_dir);
    QVERIFY(buildSavedFile(path));
    const QString lock = path + u".lock"_s;
    QVERIFY(make(lock));

    PageStore store;
    const QString error = store.OpenStore(path);
    // The whole message is compared, since it must name both the page and the lock, tell the user
    // what to remove, and not say that the page is already open.
    QCOMPARE(error, u"Impossible d'ouvrir la base de données \"%1\" : son verrou \"%2\" n'est "
                    "pas un fichier ordinaire ; retirez-le pour ouvrir la page."_s.arg(path, lock));
    QVERIFY(!store.isOpen());
    // What stood at the name is still there after the refusal. isSymLink looks at the link itself,
    // so it is true for the dangling one as well.
    QVERIFY(QFileInfo(lock).isSymLink() || QFileInfo(lock).isDir());
}

void PageStoreTest::pathNeedingEncoding()
{
    // These characters have a meaning in an SQLite URI: "?" begins the parameters, "#" the
    // fragment, and "%41" stands for "A". Passed on unencoded in a URI, such a path would lead to
    // another file than the one created here.
    const QString folder = file(u"a b?c#d%41e données"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u"/x %20?#.mdb"_s;
    QCOMPARE(PageStore::createDatabase(path), QString());
    // Listed once the page's folder exists, so that a file made by the open or the save under a
    // wrongly decoded name shows up as an extra entry.
    const QStringList siblings =
        QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    QCOMPARE(store.path(), path);
    QCOMPARE(store.savePage(crashPage(4)), QString());
    PageState loaded;
    store.LoadPage(loaded);
    QCOMPARE(storedFieldsOf(loaded), storedFieldsOf(crashPage(4)));
    // Closing comes before the listings below, which expect the page alone in its folder; the lock
    // is there as long as the store is open.
    store.CloseStore();

    SqlFile other(path);
    QCOMPARE(other.rows().at(1), u"compteurs: text:4"_s);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), siblings);
    QCOMPARE(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{u"x %20?#.mdb"_s});
}

void PageStoreTest::storesAreIndependent()
{
    const QString first = file(u"first.mdb"_s);
    const QString second = file(u"second.mdb"_s);
    QVERIFY(buildSavedFile(first) && buildSavedFile(second));
    {
        PageStore a;
        PageStore b;
        QCOMPARE(a.OpenStore(first), QString());
        QCOMPARE(b.OpenStore(second), QString());
        QCOMPARE(a.savePage(crashPage(1)), QString());
        QCOMPARE(b.savePage(crashPage(2)), QString());
        PageState page;
        a.LoadPage(page);
        // The same page object is loaded from one store and then the other, so the change from "1"
        // to "2" shows that neither store answers with the other's file.
        QCOMPARE(page.lettres_restantes, u"1"_s);
        b.LoadPage(page);
        QCOMPARE(page.lettres_restantes, u"2"_s);

        a.CloseStore();
        QVERIFY(!a.isOpen() && b.isOpen());
        a.CloseStore(); // twice is harmless
        // A closed store reads nothing and writes nothing, quietly.
        PageState closed;
        a.LoadPage(closed);
        QCOMPARE(storedFieldsOf(closed),
                 (QStringList{u"Vide"_s, u"Vide"_s, u"Vide"_s, u"Vide"_s, u"0"_s}));
        QVERIFY(!a.savePage(crashPage(3)).isEmpty());
        // Reopening the same store works.
        QCOMPARE(a.OpenStore(first), QString());
        // The count is still 1: the save refused while the store was closed did not reach the
        // file, neither at once nor at the reopening.
        a.LoadPage(page);
        QCOMPARE(page.lettres_restantes, u"1"_s);
    }
    // Both files let go with their stores.
    PageStore again;
    // The other store was not closed by hand, only destroyed at the end of the block. That must be
    // enough to free its file.
    QCOMPARE(again.OpenStore(second), QString());
}

void PageStoreTest::oneStorePerFile_data()
{
    QTest::addColumn<QString>("alias"); // the other name, under the test's folder
    QTest::addColumn<bool>("hardLink"); // else a symbolic link
    QTest::newRow("a symbolic link beside it") << u"symbolic.mdb"_s << false;
    QTest::newRow("a hard link beside it") << u"hard.mdb"_s << true;
    // Its lock file goes by the other folder's name: the file's own lock refuses it.
    QTest::newRow("a hard link in another folder") << u"other/brelu.mdb"_s << true;
}

// A second store on an open file is refused before it reads or writes a byte
// of it, under any name of the file; the first store goes on.
void PageStoreTest::oneStorePerFile()
{
    QFETCH(QString, alias);
    QFETCH(bool, hardLink);
    const QString path = rowFile(m_dir);
    QVERIFY(buildSavedFile(path));
    const QString other = file(alias);
    // Creates the folder that the last row's alias needs. For the other rows the folder exists
    // already, and mkpath then succeeds without doing anything.
    QVERIFY(QDir().mkpath(QFileInfo(other).absolutePath()));
    // Qt's QFile::link makes symbolic links only, so the hard link is made with the system call,
    // which takes the names in the file system's own encoding.
    if (hardLink)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()),
                 0);
    else
        QVERIFY(QFile::link(path, other));
    const QString refused = brelu::texts::AlreadyOpen.toString();

    PageStore first;
    QCOMPARE(first.OpenStore(path), QString());
    // Read while the first store holds the file, as the state that the two refused opens must
    // leave unchanged.
    const QByteArray bytes = contents(path);
    PageStore second;
    QCOMPARE(second.OpenStore(path), refused.arg(QDir::toNativeSeparators(path)));
    QVERIFY(!second.isOpen());
    // The message gives the name the caller used, not the one the first store opened, so users see
    // the path they chose.
    QCOMPARE(second.OpenStore(other), refused.arg(QDir::toNativeSeparators(other)));
    QVERIFY(!second.isOpen());
    QCOMPARE(contents(path), bytes);
    // The refused store left no lock of its own under the other name.
    QVERIFY(!QFile::exists(other + u".lock"_s));

    QCOMPARE(first.savePage(crashPage(5)), QString());
    first.CloseStore();
    QVERIFY(!QFile::exists(path + u".lock"_s));
    // The store refused twice above opens without being replaced: a refusal leaves it ready for
    // another try.
    QCOMPARE(second.OpenStore(other), QString());
    PageState page;
    second.LoadPage(page);
    // The save made under the first name is seen through the second, hard links included. The save
    // must therefore write into the file itself; putting a new file in its place would leave the
    // hard link with the old page.
    QCOMPARE(page.lettres_restantes, u"5"_s);
    // And the other way round: the first name is refused while the other holds it.
    QCOMPARE(first.OpenStore(path), refused.arg(QDir::toNativeSeparators(path)));
}

// The hold lasts as long as its process: once that is killed, whatever it
// left behind, the file opens again at once.
void PageStoreTest::fileHeldByAnotherProcess()
{
    const QString path = file(u"held-elsewhere.mdb"_s);
    QVERIFY(buildSavedFile(path));
    const QString writer = QCoreApplication::applicationDirPath() + u"/store_crash_writer"_s;
    QProcess holder;
    holder.start(writer, {path, u"hold"_s});
    // Waits for the helper's line "open", which shows that it has the file. Trying earlier could
    // find the file free and open it, and the refusal checked below would not come.
    QVERIFY2(holder.waitForReadyRead(5000), holder.readAllStandardError().constData());
    QCOMPARE(holder.readAllStandardOutput(), QByteArray("open\n"));

    PageStore store;
    QVERIFY(store.OpenStore(path).contains(u"déjà ouverte"_s));
    QVERIFY(!store.isOpen());
    holder.kill();
    // The hold ends with the process, so its end has to be waited for; kill only sends the signal,
    // and an open tried at once might still be refused.
    QVERIFY(holder.waitForFinished(5000));
    QVERIFY(QFile::exists(path + u".lock"_s)); // a killed process cleans nothing
    // The open succeeds with the dead process's lock file still in place, so the mere presence of
    // that file is not taken as a hold.
    QCOMPARE(store.OpenStore(path), QString());
}

void PageStoreTest::leftoverLock_data()
{
    // The bytes left in the lock file: nothing, a text cut off in its second line, and a complete
    // one. The complete one carries this machine's own host name, so its process number can be
    // looked up here and found to be gone.
    QTest::addColumn<QByteArray>("lock");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("torn") << QByteArray("12\nbr");
    // Above any process number Linux gives.
    QTest::newRow("a process that is gone")
        << ("2147483646\nbrelu\n" + QSysInfo::machineHostName().toUtf8() + '\n');
}

// What a run that ended unclean left beside the file never keeps the page shut.
void PageStoreTest::leftoverLock()
{
    QFETCH(QByteArray, lock);
    const QString path = rowFile(m_dir);
    QVERIFY(buildSavedFile(path));
    QVERIFY(writeFile(path + u".lock"_s, lock));

    PageStore store;
    // The open has to succeed at the first try, without the user removing the old file.
    QCOMPARE(store.OpenStore(path), QString());
    PageStore second;
    // The store must not merely pass over the leftover but hold the page properly: a second store
    // is refused as usual.
    QVERIFY(second.OpenStore(path).contains(u"déjà ouverte"_s));
    store.CloseStore();
    // The leftover is now the store's own lock and is removed at the close, like any other.
    QVERIFY(!QFile::exists(path + u".lock"_s));
}

void PageStoreTest::crashLeavesOneWholeSave()
{
    const QString path = file(u"crash.mdb"_s);
    QCOMPARE(PageStore::createDatabase(path), QString());
    const QString writer = QCoreApplication::applicationDirPath() + u"/store_crash_writer"_s;
    QVERIFY2(QFile::exists(writer), qPrintable(writer));

    // The seed is drawn afresh on each run and printed in the context of a failure, so the same
    // series of delays can be tried again. The moment a kill lands still depends on the machine.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int stored = 0;
    // The forty rounds use the same file without mending it between them, so each one also starts
    // from what the last kill left, an unfinished journal included.
    for (int kill = 0; kill < 40; ++kill) {
        QProcess process;
        process.start(writer, {path});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        // Once the first save is in, let it run a random while, then kill it.
        QVERIFY2(process.waitForReadyRead(5000), process.readAllStandardError().constData());
        // The delay is 0 to 29,999 microseconds, so the kills fall at different points of a save.
        QThread::usleep(random.bounded(30000));
        process.kill();
        QVERIFY(process.waitForFinished(5000));
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        // The writer prints a number for each save that has returned, and the last line is the
        // latest one. trimmed drops the final line break, which would otherwise make the last
        // piece empty and read as 0.
        const int lastReported = lines.last().toInt();

        PageStore store;
        QCOMPARE(store.OpenStore(path), QString());
        PageState page;
        store.LoadPage(page);
        // Suppose the last line is 17. The file may hold 17, or 18 when the kill came after save
        // 18 was committed but before its number was printed. Holding 16 would mean a reported
        // save was lost.
        const int n = page.lettres_restantes.toInt();
        const QString context = u"seed %1, kill %2, stored %3, last reported %4"_s.arg(seed)
                                    .arg(kill)
                                    .arg(page.lettres_restantes)
                                    .arg(lastReported);
        // A save that returned is there; the one killed midway is all there or not at all.
        QVERIFY2(n == lastReported || n == lastReported + 1, qPrintable(context));
        // The count must rise in every round: the writer carries on from the page in the file, and
        // a first save is waited for before the kill. A file that fell back to an older page fails
        // here.
        QVERIFY2(n > stored, qPrintable(context));
        // All the fields are compared with those of page n, so a mixture of two saves, such as new
        // texts beside an old count, is caught even when the count itself is plausible.
        QVERIFY2(storedFieldsOf(page) == storedFieldsOf(crashPage(n)), qPrintable(context));
        stored = n;
    }
}

void PageStoreTest::earlierVersions_data()
{
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("puzzles");
    QTest::newRow("version 0, the page alone") << PageTablesOfVersion0 << 0 << 0;
    QTest::newRow("version 0 with a journal")
        << PageTablesOfVersion0 + JournalTablesOfVersion0 << 1 << 0;
    QTest::newRow("version 0 with a journal and puzzles played before")
        << PageTablesOfVersion0 + JournalTablesOfVersion0 + ArchiveTablesOfVersion0 << 1 << 1;
    // The tables are those of the journal row above; only the declared number differs. Both
    // starting points have to reach version 2.
    QTest::newRow("version 1, before the barème")
        << PageTablesOfVersion0 + JournalTablesOfVersion0 +
               QStringList{u"PRAGMA user_version = 1"_s}
        << 1 << 0;
}

// A file of each earlier version is brought to today's at the open, in one
// transaction: its tables keep their own statements and rows, the barème's
// table is added with a new page's barème, and today's version is declared.
// It shows what it held, no box said; a save and the next load keep it all.
void PageStoreTest::earlierVersions()
{
    QFETCH(QStringList, statements);
    QFETCH(int, turns);
    QFETCH(int, puzzles);
    const QString path = rowFile(m_dir);
    QVERIFY(buildFile(path, statements));
    // The file's own tables, and the barème's.
    const QString tables = u"SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_schema "
                           u"WHERE name != 'barème' ORDER BY name)"_s;
    // The barème's table is read apart because the open adds it, while the list of the others must
    // come out the same before and after.
    const QString baremeTable = u"SELECT sql FROM sqlite_schema WHERE name = 'barème'"_s;
    // The SqlFile is a temporary, destroyed at the end of this statement, so its connection is
    // closed before the store opens the file.
    const QString before = SqlFile(path).value(tables);
    const QString barème = u"CREATE TABLE \"barème\" (\"par_lettre\" INTEGER, \"gagnant\" "
                           u"INTEGER, \"sans_lettre\" INTEGER)"_s;

    PageState page;
    // Figures that differ from a new page's 1, 0 and 0, so the comparison after loadBareme shows
    // that the load really set them.
    page.bareme = {5, 5, -5};
    {
        PageStore store;
        QCOMPARE(store.OpenStore(path), QString());
        {
            // Hides the fixture's file() inside this block, where only the connection is needed.
            // The connection is closed again before the save further down.
            SqlFile file(path);
            // Version 2 is declared as soon as the file is open, before anything is loaded or
            // saved.
            QCOMPARE(file.value(u"PRAGMA user_version"_s), u"2"_s);
            QCOMPARE(file.value(tables), before);
            QCOMPARE(file.value(baremeTable), barème);
            QCOMPARE(file.value(u"SELECT group_concat(par_lettre || ' ' || gagnant || ' ' || "
                                u"sans_lettre, '|') FROM barème"_s),
                     u"1 0 0"_s);
        }
        store.LoadPage(page);
        // LoadPage fills the page's own fields; the journal, the archive and the barème come
        // through calls of their own. Each returns the words to show the user, empty when there is
        // nothing to say.
        QCOMPARE(store.loadJournal(page), QString());
        QCOMPARE(store.loadArchive(page), QString());
        QCOMPARE(store.loadBareme(page), QString());
        QCOMPARE(page.ref, u"LE CHAT"_s);
        QCOMPARE(page.lettres_restantes, u"5"_s);
        QCOMPARE(page.journal.turns().size(), turns);
        QCOMPARE(page.archive.puzzles().size(), puzzles);
        QCOMPARE(page.bareme, brelu::Bareme());
        QVERIFY(page.isInFile());
        page.ref = u"LE CHIEN"_s;
        page.bareme = {2, 10, -1};
        QCOMPARE(store.savePage(page), QString());
    }
    SqlFile file(path);
    QCOMPARE(file.value(u"PRAGMA user_version"_s), u"2"_s);
    // A file without a journal gets partie and tours at its first save. The query sorts by name,
    // so they follow compteurs and données and can be appended to the earlier text. The archive's
    // tables are not expected, as no earlier puzzle is held.
    if (turns == 0)
        QCOMPARE(file.value(tables), before +
                                         u";CREATE TABLE \"partie\" (\"phrase\" TEXT, "
                                         u"\"joueur_suivant\" TEXT);"_s +
                                         JournalTablesOfVersion0.at(0));
    else
        QCOMPARE(file.value(tables), before);
    QCOMPARE(file.value(baremeTable), barème);

    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    PageState again;
    store.LoadPage(again);
    QCOMPARE(store.loadJournal(again), QString());
    QCOMPARE(store.loadArchive(again), QString());
    QCOMPARE(store.loadBareme(again), QString());
    QCOMPARE(again.ref, u"LE CHIEN"_s);
    // Compared with the page loaded from the old file, not with fixed values: the save must carry
    // over the turns and puzzles it read, including a turn without a player's name.
    QCOMPARE(again.journal.journal(), page.journal.journal());
    QCOMPARE(again.archive.puzzles(), page.archive.puzzles());
    QCOMPARE(again.bareme, (brelu::Bareme{2, 10, -1}));
}

// An older page whose steps cannot be written at open (another program
// writes it; a read-only or full disk is the same to the store) opens as it
// is, the barème a new page's, and the save that can write takes the steps.
void PageStoreTest::earlierVersionNotWritable()
{
    const QString path = m_dir.filePath(u"earlier-locked.mdb"_s);
    QCOMPARE(PageStore::createDatabase(path), QString());
    SqlFile other(path);
    // Turns a file of today into one of version 1: the barème's table goes and the older number is
    // declared, which is all that sets the two versions apart.
    QVERIFY(other.exec(u"DROP TABLE \"barème\""_s) && other.exec(u"PRAGMA user_version = 1"_s));
    QVERIFY(other.exec(u"BEGIN IMMEDIATE"_s)); // holds the file's write lock
    const QString tables = u"SELECT count(*) FROM sqlite_schema WHERE name = 'barème'"_s;

    PageStore store;
    // BEGIN IMMEDIATE keeps other writers out but lets them read, so the open can check the tables
    // and only the upgrade is blocked. That must not fail the open.
    QCOMPARE(store.OpenStore(path), QString());
    PageState page;
    page.bareme = {5, 5, -5};
    store.LoadPage(page);
    // No box either: to the user the page is in order, although its file has no barème yet.
    QCOMPARE(store.loadBareme(page), QString());
    QCOMPARE(page.bareme, brelu::Bareme());
    // Asked through the connection that holds the lock: the number and the tables are still those
    // of version 1, with no half of the upgrade in the file.
    QCOMPARE(other.value(u"PRAGMA user_version"_s), u"1"_s);
    QCOMPARE(other.value(tables), u"0"_s);

    // Ends the transaction and frees the write lock; before this, the save below could not write.
    QVERIFY(other.exec(u"COMMIT"_s));
    page.bareme = {2, 10, -1};
    QCOMPARE(store.savePage(page), QString());
    // One save has done both things: it took the file to version 2 and stored the figures of the
    // page, not the 1, 0 and 0 that an upgrade at the open puts in.
    QCOMPARE(other.value(u"PRAGMA user_version"_s), u"2"_s);
    QCOMPARE(
        other.value(u"SELECT par_lettre || ' ' || gagnant || ' ' || sans_lettre FROM barème"_s),
        u"2 10 -1"_s);
}

void PageStoreTest::newerVersion_data()
{
    QTest::addColumn<int>("version");
    // One above today's version 2, the nearest number that has to be refused.
    QTest::newRow("the next version") << 3;
    QTest::newRow("a far one") << 1000;
    QTest::newRow("a negative one, which no Brelu wrote") << -1;
}

// A file of tables this program does not know is refused in words and left
// as it is, whatever the store is asked next.
void PageStoreTest::newerVersion()
{
    QFETCH(int, version);
    const QString path = rowFile(m_dir);
    // The tables are the plain ones of version 0, which earlierVersions opens without trouble, so
    // the declared number alone causes the refusal.
    QVERIFY(buildFile(path, PageTablesOfVersion0 +
                                QStringList{u"PRAGMA user_version = %1"_s.arg(version)}));
    const QByteArray bytes = contents(path);
    PageStore store;
    const QString error = store.OpenStore(path);
    QVERIFY2(error.startsWith(u"Impossible d'ouvrir la base de données"_s), qPrintable(error));
    QVERIFY2(error.contains(u"version plus récente de Brelu (version %1 de ses tables ; celle-ci "
                            u"lit jusqu'à la version 2)"_s.arg(version)),
             qPrintable(error));
    // Lets the caller tell this refusal from a damaged file without searching the words of the
    // message.
    QVERIFY(store.refusedNewer());
    QVERIFY(!store.isOpen());
    PageState page;
    page.ref = u"A"_s;
    // The page is a valid one, so the save fails because the store is not open, and the comparison
    // below shows that the newer file kept all its bytes.
    QVERIFY(!store.savePage(page).isEmpty());
    QCOMPARE(contents(path), bytes);
    QVERIFY(!QFileInfo::exists(path + u".lock"_s));
}

void PageStoreTest::baremeRecord_data()
{
    QTest::addColumn<QString>("change"); // SQL run on a page file of today
    QTest::addColumn<brelu::Bareme>("bareme");
    QTest::addColumn<QString>("why"); // "" when the record is read
    // Builds the sentence expected for a refused figure from its label, the value found and the
    // range allowed. A NULL has no text, so its value is empty between the quotation marks.
    const auto bad = [](const char16_t *label, const QString &value, QStringView bounds) {
        return u"« %1 » vaut « %2 », qui n'est pas un nombre entier de %3"_s.arg(label, value,
                                                                                 bounds);
    };
    // Each row runs one statement on the file; this one changes nothing and leaves the record of a
    // new page.
    QTest::newRow("a new page's") << u"SELECT 1"_s << brelu::Bareme() << QString();
    QTest::newRow("figures as saved")
        << u"UPDATE barème SET par_lettre = 2, gagnant = 10, sans_lettre = -1"_s
        << brelu::Bareme{2, 10, -1} << QString();
    // The outermost figures are still valid: the ranges include both their ends.
    QTest::newRow("every bound")
        << u"UPDATE barème SET par_lettre = 1000, gagnant = 100000, sans_lettre = -1000"_s
        << brelu::Bareme{1'000, 100'000, -1'000} << QString();
    // SQLite keeps a whole real as an integer in an INTEGER column.
    QTest::newRow("a whole real") << u"UPDATE barème SET gagnant = 10.0"_s
                                  << brelu::Bareme{1, 10, 0} << QString();
    QTest::newRow("the first of two records")
        << u"INSERT INTO barème VALUES (3, 3, -3)"_s << brelu::Bareme() << QString();
    QTest::newRow("no record") << u"DELETE FROM barème"_s << brelu::Bareme()
                               << u"la table \"barème\" n'a aucun enregistrement"_s;
    QTest::newRow("a letter past its bound")
        << u"UPDATE barème SET par_lettre = 1001"_s << brelu::Bareme()
        << bad(u"Points par lettre trouvée", u"1001"_s, u"0 à 1\u202F000");
    // The range of this figure runs from -1000 to 0: a proposal without a letter may cost points
    // or nothing, but not earn any.
    QTest::newRow("a cost that gives")
        << u"UPDATE barème SET sans_lettre = 1"_s << brelu::Bareme()
        << bad(u"Points par proposition sans lettre", u"1"_s, u"-1\u202F000 à 0");
    // A column declared INTEGER in SQLite does not reject other types: a text that is not a number
    // is stored as text. The type therefore has to be checked at each load, not left to the
    // table's declaration.
    QTest::newRow("a text") << u"UPDATE barème SET gagnant = 'dix'"_s << brelu::Bareme()
                            << bad(u"Points du gagnant", u"dix"_s, u"0 à 100\u202F000");
    // 2.5 cannot become an integer without loss, so SQLite keeps it as a real and the load refuses
    // it, unlike 10.0 above.
    QTest::newRow("a fraction") << u"UPDATE barème SET par_lettre = 2.5"_s << brelu::Bareme()
                                << bad(u"Points par lettre trouvée", u"2.5"_s, u"0 à 1\u202F000");
    QTest::newRow("a null") << u"UPDATE barème SET gagnant = NULL"_s << brelu::Bareme()
                            << bad(u"Points du gagnant", u""_s, u"0 à 100\u202F000");
}

// The barème's record read at the load: figures within their bounds are the
// page's; anything else is left out for a new page's barème, said in the
// box, the file untouched and the page as the file holds it, until a save
// writes the page's barème, which the next load reads without a box.
void PageStoreTest::baremeRecord()
{
    QFETCH(QString, change);
    QFETCH(brelu::Bareme, bareme);
    QFETCH(QString, why);
    const QString path = rowFile(m_dir);
    QVERIFY(buildFile(path, withRecords(u"'LE CHAT', '** ****', '', 'A '"_s, u"'6'"_s) << change));
    const QByteArray bytes = contents(path);
    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    PageState page;
    store.LoadPage(page);
    const QString box = store.loadBareme(page);
    QCOMPARE(page.bareme, bareme);
    // The box wraps the cause in a fixed text; a record in order gives an empty string, so no box
    // is shown.
    QCOMPARE(box, why.isEmpty() ? QString() : brelu::texts::BaremeLeftOut.arg(why));
    QVERIFY(page.isInFile());
    // Neither the open nor the loads wrote anything: a refused figure stays in the file until the
    // user saves.
    QCOMPARE(contents(path), bytes);

    QCOMPARE(store.savePage(page), QString());
    // One record is left whatever the row began with: a missing one is added, and the second of
    // two is removed. compteurs is treated otherwise, as a save there leaves further records
    // alone.
    QCOMPARE(SqlFile(path).value(u"SELECT count(*) FROM barème"_s), u"1"_s);
    PageState again;
    QCOMPARE(store.loadBareme(again), QString());
    QCOMPARE(again.bareme, bareme);
}

void PageStoreTest::baremeTableRefused_data()
{
    QTest::addColumn<QStringList>("change");
    QTest::addColumn<QString>("why");
    // The file declares today's version, so the missing table is a fault. A file that declares an
    // older version is given the table at the open instead, as earlierVersions checks.
    QTest::newRow("no table") << QStringList{u"DROP TABLE barème"_s}
                              << u"la table \"barème\" est introuvable"_s;
    QTest::newRow("a column missing")
        << QStringList{u"ALTER TABLE barème DROP COLUMN gagnant"_s}
        << u"la colonne \"gagnant\" de la table \"barème\" est introuvable"_s;
    // The new view takes the name the dropped table had; a save could read from it but not write
    // into it.
    QTest::newRow("a view") << QStringList{u"DROP TABLE barème"_s,
                                           u"CREATE VIEW barème AS SELECT 1, 0, 0"_s}
                            << u"\"barème\" est une vue"_s;
    // The names and the number of columns are right and only one type is wrong, so the check has
    // to reach the declared types.
    QTest::newRow("a column of text")
        << QStringList{u"DROP TABLE barème"_s,
                       u"CREATE TABLE barème (par_lettre TEXT, gagnant INTEGER, sans_lettre "
                       u"INTEGER)"_s}
        << u"la table \"barème\" n'a pas la forme"_s;
}

// A page file of today whose barème's table is not one a save can write is
// refused at the open, as the page's own tables are, and left as it is.
void PageStoreTest::baremeTableRefused()
{
    QFETCH(QStringList, change);
    QFETCH(QString, why);
    const QString path = rowFile(m_dir);
    QVERIFY(buildFile(path, withRecords(u"'A', '*', '', 'A '"_s, u"'1'"_s) + change));
    const QByteArray bytes = contents(path);
    PageStore store;
    const QString error = store.OpenStore(path);
    QVERIFY2(error.contains(why), qPrintable(error));
    // The refusal comes before any write, so the table is neither repaired nor replaced.
    QCOMPARE(contents(path), bytes);
}

// Gives the test a QCoreApplication and no window system. The application object is needed for
// applicationDirPath, with which two tests find their helper.
QTEST_GUILESS_MAIN(PageStoreTest)
#include "pagestore_test.moc"
