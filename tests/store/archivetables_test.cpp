#include "store/archivetables.h"

#include "storefixture.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

// A puzzle of turns turns, its texts those that a page file may trip on.
Puzzle puzzle(const QString &sentence, int turns)
{
    Puzzle made{sentence, {}};
    // The times need more than 32 bits. Every third turn has no player, so of the three puzzles
    // below only C has a turn without a name, its last.
    for (int i = 1; i <= turns; ++i)
        made.turns.append({i, 1797944709000 + i, u"LE \"CHAT\",\r\nDORT ?"_s, i, 10 - i, i % 2,
                           i % 3 == 0 ? QString() : u"Zoé [b] 😀 שלום"_s});
    return made;
}

// The three turn counts differ, so a number of rows written or skipped points to the puzzle it
// came from.
const Puzzle A = puzzle(u"LE CHAT DORT."_s, 2);
const Puzzle B = puzzle(u"ÇA VA ?"_s, 1);
const Puzzle C = puzzle(u"ŒUF À L'ÂTRE"_s, 3);

// Each puzzle as «sentence:turns», joined by " | ".
QString written(const QList<Puzzle> &puzzles)
{
    QStringList parts;
    for (const Puzzle &p : puzzles)
        parts << u"%1:%2"_s.arg(p.sentence).arg(p.turns.size());
    return parts.join(u" | ");
}

} // namespace

class ArchiveTablesTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void noTablesUntilAPuzzleIsKept();
    void roundTrip();
    void writesOnlyWhatChanged();
    void rolledBackWriteIsWrittenAgain();
    void deletionUndoneAfterASave();
    void unreadableRows_data();
    void unreadableRows();
    void pastTheBounds();
    void sharedIds();

private:
    // Reads the file's archive into the window's puzzles, as a load does.
    ArchiveReading read();
    // Writes puzzles in a transaction of its own, committed; "" or the engine's words.
    QString save(const QList<Puzzle> &puzzles);
    // What a new reader finds in the file.
    ArchiveReading reread();

    QString m_path;
    sqlite::Connection m_db;
    ArchiveState m_archive;
};

void ArchiveTablesTest::init()
{
    m_path = rowFile(m_dir);
    QVERIFY(buildFile(m_path, schema()));
    QVERIFY(m_db.open(m_path, sqlite::Connection::OpenMode::Existing));
    m_archive = ArchiveState();
}

void ArchiveTablesTest::cleanup()
{
    m_db.close();
}

ArchiveReading ArchiveTablesTest::read()
{
    ArchiveReading reading = ReadArchive(m_db);
    m_archive.load(reading.puzzles, reading.differs());
    return reading;
}

QString ArchiveTablesTest::save(const QList<Puzzle> &puzzles)
{
    m_archive.set(puzzles);
    if (!m_db.exec(u"BEGIN IMMEDIATE"))
        return m_db.failure().text;
    if (!WriteArchive(m_db, m_archive) || !m_db.exec(u"COMMIT")) {
        const QString error = m_db.failure().text;
        m_db.exec(u"ROLLBACK");
        return error;
    }
    m_archive.markInFile();
    return {};
}

ArchiveReading ArchiveTablesTest::reread()
{
    sqlite::Connection db;
    if (!db.open(m_path, sqlite::Connection::OpenMode::Existing))
        return {};
    return ReadArchive(db);
}

// A file of today's tool keeps its bytes while nothing is archived.
void ArchiveTablesTest::noTablesUntilAPuzzleIsKept()
{
    const ArchiveReading reading = read();
    QCOMPARE(reading.puzzles.size(), 0);
    QCOMPARE(reading.skipped, 0);
    QCOMPARE(save({}), QString());
    SqlFile file(m_path);
    QCOMPARE(file.value(u"SELECT count(*) FROM sqlite_schema"_s), u"2"_s);
    QCOMPARE(save({A}), QString());
    QCOMPARE(
        file.value(u"SELECT group_concat(name, ' ') FROM sqlite_schema WHERE name LIKE '%pr%'"_s),
        u"parties_précédentes tours_précédents"_s);
}

void ArchiveTablesTest::roundTrip()
{
    read();
    Puzzle empty{QString(), {}}; // a null sentence reads as an empty one
    QCOMPARE(save({A, B, C, empty}), QString());
    const ArchiveReading reading = reread();
    QCOMPARE(reading.skipped, 0);
    empty.sentence = u""_s;
    QCOMPARE(reading.puzzles, (QList<Puzzle>{A, B, C, empty}));
    // Every value as its column's type: the integers are no texts.
    SqlFile file(m_path);
    QCOMPARE(file.value(u"SELECT count(*) FROM tours_précédents WHERE typeof(heure) != 'integer' "
                        u"OR typeof(trouvées) != 'integer' OR typeof(proposition) != 'text'"_s),
             u"0"_s);
}

void ArchiveTablesTest::writesOnlyWhatChanged()
{
    read();
    QCOMPARE(save({A, B}), QString());
    const auto changes = [this] {
        sqlite::Statement query(m_db, u"SELECT total_changes()");
        return query.step() == sqlite::Statement::Step::Row ? query.integer(0) : -1;
    };
    const qint64 before = changes();
    QCOMPARE(save({B, C}), QString());
    // A gone (1 row and 2 turns) and C added (1 row and 3 turns); B untouched.
    QCOMPARE(changes() - before, 1 + 2 + 1 + 3);
    QCOMPARE(save({B, C}), QString());
    QCOMPARE(changes() - before, 7);
    QCOMPARE(reread().puzzles, (QList<Puzzle>{B, C}));
}

void ArchiveTablesTest::rolledBackWriteIsWrittenAgain()
{
    read();
    QCOMPARE(save({A}), QString());
    QVERIFY(m_db.exec(u"BEGIN IMMEDIATE"));
    m_archive.set({B});
    QVERIFY(WriteArchive(m_db, m_archive));
    QVERIFY(m_db.exec(u"ROLLBACK"));
    QCOMPARE(reread().puzzles, QList<Puzzle>{A});
    QCOMPARE(save({B}), QString());
    QCOMPARE(reread().puzzles, QList<Puzzle>{B});
}

void ArchiveTablesTest::deletionUndoneAfterASave()
{
    read();
    QCOMPARE(save({A, B, C}), QString());
    QCOMPARE(save({A, C}), QString());
    QCOMPARE(save({A, B, C}), QString());
    QCOMPARE(reread().puzzles, (QList<Puzzle>{A, B, C}));
}

void ArchiveTablesTest::unreadableRows_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<qsizetype>("skipped");
    QTest::addColumn<QString>("expected");
    // A (2 turns) is id 1, B (1 turn) id 2.
    const QString turnOfA = u"UPDATE tours_précédents SET %1 WHERE partie = 1 AND rang = 0"_s;
    QTest::newRow("sentence of the wrong type")
        << u"UPDATE parties_précédentes SET phrase = x'41' WHERE id = 1"_s << qsizetype(3)
        << u"ÇA VA ?:1"_s;
    QTest::newRow("sentence too long")
        << u"UPDATE parties_précédentes SET phrase = printf('%.501c', 'A') WHERE id = 1"_s
        << qsizetype(3) << u"ÇA VA ?:1"_s;
    QTest::newRow("count of the wrong type") << turnOfA.arg(u"trouvées = 'beaucoup'")
                                             << qsizetype(1) << u"LE CHAT DORT.:1 | ÇA VA ?:1"_s;
    QTest::newRow("time of the wrong type")
        << turnOfA.arg(u"heure = 1.5") << qsizetype(1) << u"LE CHAT DORT.:1 | ÇA VA ?:1"_s;
    QTest::newRow("proposal too long") << turnOfA.arg(u"proposition = printf('%.501c', 'A')")
                                       << qsizetype(1) << u"LE CHAT DORT.:1 | ÇA VA ?:1"_s;
    QTest::newRow("proposal null")
        << turnOfA.arg(u"proposition = NULL") << qsizetype(1) << u"LE CHAT DORT.:1 | ÇA VA ?:1"_s;
    QTest::newRow("player null is no player")
        << turnOfA.arg(u"joueur = NULL") << qsizetype(0) << u"LE CHAT DORT.:2 | ÇA VA ?:1"_s;
    QTest::newRow("player too long") << turnOfA.arg(u"joueur = printf('%.101c', 'A')")
                                     << qsizetype(1) << u"LE CHAT DORT.:1 | ÇA VA ?:1"_s;
    QTest::newRow("turn of no puzzle")
        << u"INSERT INTO tours_précédents SELECT 7, rang, tour, heure, proposition, trouvées, "
           u"restantes, mot_différent, joueur FROM tours_précédents WHERE partie = 2"_s
        << qsizetype(1) << u"LE CHAT DORT.:2 | ÇA VA ?:1"_s;
    QTest::newRow("turn of a text puzzle")
        << u"INSERT INTO tours_précédents SELECT 'x', rang, tour, heure, proposition, trouvées, "
           u"restantes, mot_différent, joueur FROM tours_précédents WHERE partie = 2"_s
        << qsizetype(1) << u"LE CHAT DORT.:2 | ÇA VA ?:1"_s;
    QTest::newRow("column missing")
        << u"ALTER TABLE tours_précédents DROP COLUMN joueur"_s << qsizetype(5) << u""_s;
    QTest::newRow("table missing") << u"DROP TABLE parties_précédentes"_s << qsizetype(3) << u""_s;
}

// The rows that can be read come back, the others are counted; the save
// after it writes the archive as it was read, which then reads whole.
void ArchiveTablesTest::unreadableRows()
{
    QFETCH(QString, damage);
    QFETCH(qsizetype, skipped);
    QFETCH(QString, expected);
    read();
    QCOMPARE(save({A, B}), QString());
    QVERIFY(SqlFile(m_path).exec(damage));

    const ArchiveReading reading = read();
    QCOMPARE(reading.skipped, skipped);
    QCOMPARE(written(reading.puzzles), expected);
    QCOMPARE(save(reading.puzzles), QString());
    const ArchiveReading after = reread();
    QCOMPARE(after.skipped, 0);
    QCOMPARE(after.puzzles, reading.puzzles);
}

// Past PuzzleBound puzzles and TurnBound turns a puzzle, the rest is left out.
void ArchiveTablesTest::pastTheBounds()
{
    read();
    QCOMPARE(save({A}), QString());
    SqlFile file(m_path);
    QVERIFY(file.execAll(
        {u"DELETE FROM tours_précédents"_s, u"DELETE FROM parties_précédentes"_s,
         u"INSERT INTO parties_précédentes WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
         u"FROM n WHERE i < %1) SELECT i, 'P' || i FROM n"_s.arg(PuzzleBound + 1),
         u"INSERT INTO tours_précédents WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
         u"FROM n WHERE i < %1) SELECT i, 0, 1, 0, 'A', 1, 0, 0, NULL FROM n"_s.arg(PuzzleBound +
                                                                                    1),
         u"INSERT INTO tours_précédents WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
         u"FROM n WHERE i < %1) SELECT 1, i, i, 0, 'A', 0, 1, 0, NULL FROM n"_s.arg(TurnBound)}));
    const ArchiveReading reading = read();
    QCOMPARE(reading.puzzles.size(), PuzzleBound);
    QCOMPARE(reading.puzzles.first().turns.size(), TurnBound);
    QCOMPARE(reading.puzzles.last().sentence, u"P%1"_s.arg(PuzzleBound));
    // The turn past TurnBound, the puzzle past PuzzleBound and its turn.
    QCOMPARE(reading.skipped, 3);
}

// Puzzles of one id in a table without its key (ids 1, 2, 1): each is shown,
// the box says so, and deleting one deletes it alone, the turns of the
// others kept as they were shown.
void ArchiveTablesTest::sharedIds()
{
    SqlFile file(m_path);
    QVERIFY(file.execAll(
        {u"CREATE TABLE parties_précédentes (id INTEGER, phrase TEXT)"_s,
         u"CREATE TABLE tours_précédents (partie INTEGER, rang INTEGER, tour INTEGER, heure "
         u"INTEGER, proposition TEXT, trouvées INTEGER, restantes INTEGER, mot_différent INTEGER, "
         u"joueur TEXT, PRIMARY KEY (partie, rang)) WITHOUT ROWID"_s,
         u"INSERT INTO parties_précédentes VALUES (1, 'UN'), (2, 'DEUX'), (1, 'UN BIS')"_s,
         u"INSERT INTO tours_précédents VALUES (1, 0, 1, 0, 'A', 1, 0, 0, 'Zoé'), "
         u"(1, 1, 2, 0, 'B', 1, 0, 0, 'Léo'), (2, 0, 1, 0, 'C', 1, 0, 0, '')"_s}));
    const ArchiveReading reading = read();
    QCOMPARE(reading.skipped, 0);
    QVERIFY(reading.renumbered);
    QCOMPARE(reading.puzzles.size(), 3);
    // The first of the two ones takes their turns; the second of them goes.
    const QList<Puzzle> kept{reading.puzzles.at(0), reading.puzzles.at(2)};
    QCOMPARE(kept.at(0).turns.size(), 2);
    QCOMPARE(save(kept), QString());
    const ArchiveReading after = reread();
    QVERIFY(!after.differs());
    QCOMPARE(after.puzzles, kept);
}

// The main function sets up a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(ArchiveTablesTest)
#include "archivetables_test.moc"
