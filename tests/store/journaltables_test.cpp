#include "filebytes.h"
#include "pagefile.h"
#include "storefixture.h"

#include "model/texts.h"
#include "store/pagestore.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

Turn turn(qint32 number, const QString &player, const QString &proposal = u"LE CHAT DORT"_s)
{
    Turn t;
    t.number = number;
    t.when = 1'766'700'000'000 + number * 1000;
    t.proposal = proposal;
    t.found = number;
    t.left = 10 - number;
    t.mismatchWord = number == 2 ? 3 : 0;
    t.player = player;
    return t;
}

// A page with a reference, for a save to take.
PageState pageWith(const QList<Turn> &turns, const QString &next = {})
{
    PageState page;
    page.ref = u"LE CHAT DORT"_s;
    page.journal.replaceTurns(turns, page.ref);
    page.journal.nameNextPlayer(next);
    page.journal.takeEdits();
    return page;
}

// The page file's schema of the two page tables: what a save of the journal
// must leave as it was.
QString pageTablesSql(SqlFile &file)
{
    return file.value(u"SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_schema "
                      u"WHERE name IN ('données', 'compteurs') ORDER BY name)"_s);
}

// A "tours" table as the program makes it, and one row in it; values are SQL.
QStringList toursWith(const QStringList &rows,
                      const QString &columns =
                          u"rang INTEGER PRIMARY KEY, tour INTEGER, heure INTEGER, proposition "
                          u"TEXT, trouvées INTEGER, restantes INTEGER, mot_différent INTEGER, "
                          u"joueur TEXT"_s)
{
    QStringList sql{u"CREATE TABLE tours (%1)"_s.arg(columns)};
    for (const QString &row : rows)
        sql << u"INSERT INTO tours VALUES (%1)"_s.arg(row);
    return sql;
}

} // namespace

class JournalTablesTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    // A file written before the journal: it opens as it did, with an empty
    // journal and no box; its first save adds the journal's tables and
    // leaves the page's two as they were made.
    void olderFileGainsTheTables()
    {
        const QString path = file(u"older.mdb"_s);
        QVERIFY(buildSavedFile(path));
        SqlFile sql(path);
        const QString before = pageTablesSql(sql);

        PageStore store;
        QCOMPARE(store.OpenStore(path), QString());
        PageState page;
        store.LoadPage(page);
        QCOMPARE(store.loadJournal(page), QString());
        QCOMPARE(page.journal.journal(), Journal());
        // The page's two tables and the barème's.
        QCOMPARE(sql.value(u"SELECT count(*) FROM sqlite_schema"_s), u"3"_s);

        page.journal.replaceTurns({turn(1, u"Zoé"_s)}, page.ref);
        QCOMPARE(store.savePage(page), QString());
        QCOMPARE(pageTablesSql(sql), before);
        QCOMPARE(sql.rows(), QStringList({u"données: text:A B|text:* B|text:A C|text:A "_s,
                                          u"compteurs: text:2"_s}));
        QCOMPARE(sql.value(u"SELECT count(*) FROM tours"_s), u"1"_s);
    }

    // What a save writes comes back whole at the next start, names as typed.
    void roundTrip()
    {
        NewPageFile made;
        QCOMPARE(made.error, QString());
        const PageState page = pageWith(
            {turn(1, u"[b]Zoé 🦊"_s), turn(2, u"مريم"_s), turn(3, {}, u"L' HOMME «»"_s)},
            u"x[/color]"_s);
        QCOMPARE(savePageFile(made.path, page), QString());

        PageStore store;
        QCOMPARE(store.OpenStore(made.path), QString());
        PageState loaded;
        store.LoadPage(loaded);
        QCOMPARE(store.loadJournal(loaded), QString());
        QCOMPARE(loaded.journal.journal(), page.journal.journal());
        QVERIFY(loaded.isInFile());
    }

    // A save writes what changed alone: a new turn is added, a renamed one
    // rewritten, the turns taken back dropped; a row that did not change is
    // not written again (a mark put in it behind the store's back stays).
    void writesOnlyWhatChanged()
    {
        NewPageFile made;
        PageStore store;
        QCOMPARE(store.OpenStore(made.path), QString());
        PageState page = pageWith({turn(1, u"Zoé"_s), turn(2, u"Léo"_s), turn(3, u"Ana"_s)});
        QCOMPARE(store.savePage(page), QString());
        page.markInFile();
        SqlFile sql(made.path);
        QVERIFY(sql.exec(u"UPDATE tours SET heure = 42 WHERE rang = 0"_s));

        page.journal.nameTurn(1, u"Léon"_s);
        page.journal.removeLastTurn();
        page.journal.addTurn(turn(3, u"Zoé"_s, u"LE CHAT DORS"_s));
        page.journal.addTurn(turn(4, u"Ana"_s));
        QCOMPARE(page.journal.sameTurns(), 2);
        QCOMPARE(store.savePage(page), QString());
        QCOMPARE(sql.value(u"SELECT group_concat(rang || ':' || tour || ':' || joueur || ':' || "
                           u"proposition, ' / ') FROM (SELECT * FROM tours ORDER BY rang)"_s),
                 u"0:1:Zoé:LE CHAT DORT / 1:2:Léon:LE CHAT DORT / 2:3:Zoé:LE CHAT DORS / "
                 u"3:4:Ana:LE CHAT DORT"_s);
        QCOMPARE(sql.value(u"SELECT heure FROM tours WHERE rang = 0"_s), u"42"_s);

        // A new puzzle leaves no row of the old one.
        page.markInFile();
        page.journal.replaceTurns({}, u"LE CHIEN"_s);
        QCOMPARE(store.savePage(page), QString());
        QCOMPARE(sql.value(u"SELECT count(*) FROM tours"_s), u"0"_s);
        QCOMPARE(sql.value(u"SELECT phrase FROM partie"_s), u"LE CHIEN"_s);
    }

    // A "partie" table another program emptied gets its record back at the save.
    void emptyHeadTableGetsItsRecord()
    {
        const QString path = file(u"emptyhead.mdb"_s);
        QVERIFY(
            buildFile(path, withRecords(u"'LE CHAT', '** ****', '', 'A '"_s, u"'6'"_s)
                                << u"CREATE TABLE partie (phrase TEXT, joueur_suivant TEXT)"_s));
        QCOMPARE(savePageFile(path, pageWith({turn(1, u"Zoé"_s)}, u"Léo"_s)), QString());
        SqlFile sql(path);
        QCOMPARE(
            sql.value(u"SELECT count(*) || ':' || phrase || ':' || joueur_suivant FROM partie"_s),
            u"1:LE CHAT DORT:Léo"_s);
    }

    // A row the program cannot read is left out of the journal, the others
    // shown; one box says so, and the file stays as it was until a save,
    // which writes the journal as shown.
    void unreadableRows_data()
    {
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("why");
        const QString good1 = u"0, 1, 1766700000000, 'LE CHAT', 2, 8, 0, 'Zoé'"_s;
        const QString good3 = u"2, 3, 1766700002000, 'LE CHAT', 1, 6, 0, 'Léo'"_s;
        QTest::newRow("a time that is text")
            << toursWith({good1, u"1, 2, 'midi', 'LE CHAT', 1, 7, 0, 'Ana'"_s, good3}) << 2 << 1
            << texts::JournalRowWhy.arg(u"2"_s, u"heure"_s, texts::JournalWrongType);
        QTest::newRow("a count that is a real")
            << toursWith({good1, u"1, 3, 1766700000000, 'LE CHAT', 1.5, 7, 0, ''"_s, good3}) << 2
            << 1 << texts::JournalRowWhy.arg(u"2"_s, u"trouvées"_s, texts::JournalWrongType);
        QTest::newRow("no proposal")
            << toursWith({u"0, 1, 1766700000000, NULL, 2, 8, 0, 'Zoé'"_s,
                          u"1, 3, 1766700002000, 'LE CHAT', 1, 6, 0, 'Léo'"_s})
            << 1 << 1
            << texts::JournalRowWhy.arg(u"1"_s, u"proposition"_s, texts::JournalWrongType);
        QTest::newRow("a proposal too long")
            << toursWith({good1,
                          u"1, 2, 1766700000000, '%1', 1, 7, 0, 'Ana'"_s.arg(
                              QString(ProposalBound + 1, u'A')),
                          good3})
            << 2 << 1 << texts::JournalRowWhy.arg(u"2"_s, u"proposition"_s, texts::JournalTooLong);
        QTest::newRow("a name too long")
            << toursWith({good1, u"1, 2, 1766700000000, 'LE', 1, 7, 0, '%1'"_s.arg(
                                     QString(PlayerNameBound + 1, u'n'))})
            << 1 << 1 << texts::JournalRowWhy.arg(u"2"_s, u"joueur"_s, texts::JournalTooLong);
        QTest::newRow("a column missing")
            << toursWith({u"0, 1, 1766700000000, 'LE CHAT', 2, 8, 0"_s},
                         u"rang INTEGER PRIMARY KEY, tour INTEGER, heure INTEGER, proposition "
                         u"TEXT, trouvées INTEGER, restantes INTEGER, mot_différent INTEGER"_s)
            << 0 << 1 << texts::JournalRowWhy.arg(u"1"_s, u"joueur"_s, texts::JournalColumnMissing);
        // A save wrote DELETE … WHERE rang >= <turns read>: each of these lost a turn.
        QTest::newRow("a gap: the turn of rang 1 deleted")
            << toursWith({good1, good3}) << 2 << 0 << texts::JournalRenumbered.toString();
        QTest::newRow("rangs -5, 0, 1, 2, 10")
            << toursWith({u"-5, 1, 1766700000000, 'A', 1, 9, 0, ''"_s,
                          u"0, 2, 1766700001000, 'B', 1, 8, 0, ''"_s,
                          u"1, 3, 1766700002000, 'C', 1, 7, 0, ''"_s,
                          u"2, 4, 1766700003000, 'D', 1, 6, 0, ''"_s,
                          u"10, 5, 1766700004000, 'E', 1, 5, 0, ''"_s})
            << 5 << 0 << texts::JournalRenumbered.toString();
        QTest::newRow("one rang twice, in a table without its key")
            << toursWith({good1, u"0, 2, 1766700001000, 'B', 1, 7, 0, 'Ana'"_s, good3},
                         u"rang INTEGER, tour INTEGER, heure INTEGER, proposition TEXT, trouvées "
                         u"INTEGER, restantes INTEGER, mot_différent INTEGER, joueur TEXT"_s)
            << 3 << 0 << texts::JournalRenumbered.toString();
        QTest::newRow("past the turns a journal keeps")
            << toursWith({}) + QStringList{u"INSERT INTO tours WITH RECURSIVE n(i) AS (SELECT 0 "
                                           u"UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT "
                                           u"i, i + 1, 1766700000000 + i, 'A', 0, 1, 0, '' "
                                           u"FROM n"_s.arg(TurnBound)}
            << int(TurnBound) << 1
            << texts::JournalRowPastBound.arg(u"100001"_s, u"100\u202F000"_s);
        const QString partie = u"CREATE TABLE partie (phrase TEXT, joueur_suivant TEXT)"_s;
        QTest::newRow("a sentence too long")
            << toursWith({good1}) +
                   QStringList{partie, u"INSERT INTO partie VALUES ('%1', 'Léo')"_s.arg(
                                           QString(ProposalBound + 1, u'A'))}
            << 1 << 0 << texts::JournalHeadSkipped.arg(u"phrase"_s, texts::JournalTooLong);
        QTest::newRow("a next player too long")
            << toursWith({good1}) +
                   QStringList{partie, u"INSERT INTO partie VALUES ('LE CHAT', '%1')"_s.arg(
                                           QString(PlayerNameBound + 1, u'n'))}
            << 1 << 0 << texts::JournalHeadSkipped.arg(u"joueur_suivant"_s, texts::JournalTooLong);
        QTest::newRow("a next player of the wrong type")
            << toursWith({good1}) +
                   QStringList{partie, u"INSERT INTO partie VALUES ('LE CHAT', x'41')"_s}
            << 1 << 0
            << texts::JournalHeadSkipped.arg(u"joueur_suivant"_s, texts::JournalWrongType);
    }
    // Whatever the file held, the load shows what it could read and one box
    // says what it could not; the save then writes exactly what was shown.
    void unreadableRows()
    {
        QFETCH(QStringList, tables);
        QFETCH(int, read);
        QFETCH(int, skipped);
        QFETCH(QString, why);
        const QString path = rowFile(m_dir);
        QVERIFY(
            buildFile(path, withRecords(u"'LE CHAT', '** ****', '', 'A '"_s, u"'6'"_s) + tables));
        const QByteArray bytes = contents(path);

        PageStore store;
        QCOMPARE(store.OpenStore(path), QString());
        PageState page;
        store.LoadPage(page);
        const QString box = store.loadJournal(page);
        QCOMPARE(page.ref, u"LE CHAT"_s);
        QCOMPARE(page.journal.turns().size(), read);
        QVERIFY2(box.contains(why), qPrintable(box));
        if (skipped > 0)
            QVERIFY2(box.startsWith(u"%1 tour(s)"_s.arg(skipped)), qPrintable(box));
        QVERIFY(box.endsWith(texts::JournalUntilSaved));
        QVERIFY(page.isInFile()); // nothing the master did is lost
        QCOMPARE(contents(path), bytes);

        // The save writes the journal as shown; the next load reads it all.
        QCOMPARE(store.savePage(page), QString());
        store.CloseStore();
        QCOMPARE(store.OpenStore(path), QString());
        PageState again;
        store.LoadPage(again);
        QCOMPARE(store.loadJournal(again), QString());
        QCOMPARE(again.journal.journal(), page.journal.journal());
    }

    // A turn taken back after a load that renumbered is gone from the file,
    // and only it: the save knows the file's rows by what it wrote.
    void renumberedThenTakenBack()
    {
        const QString path = rowFile(m_dir);
        QVERIFY(buildFile(path, withRecords(u"'LE CHAT', '** ****', '', 'A '"_s, u"'6'"_s) +
                                    toursWith({u"0, 1, 1766700000000, 'A', 1, 9, 0, ''"_s,
                                               u"2, 2, 1766700001000, 'B', 1, 8, 0, ''"_s,
                                               u"3, 3, 1766700002000, 'C', 1, 7, 0, ''"_s})));
        PageStore store;
        QCOMPARE(store.OpenStore(path), QString());
        PageState page;
        store.LoadPage(page);
        QVERIFY(!store.loadJournal(page).isEmpty());
        page.journal.removeLastTurn();
        QCOMPARE(store.savePage(page), QString());
        page.markInFile();
        page.journal.removeLastTurn();
        QCOMPARE(store.savePage(page), QString());
        SqlFile file(path);
        QCOMPARE(file.value(u"SELECT group_concat(rang || ':' || proposition, ' ') FROM tours"_s),
                 u"0:A"_s);
    }
};

QTEST_GUILESS_MAIN(JournalTablesTest)
#include "journaltables_test.moc"
