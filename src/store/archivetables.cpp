#include "archivetables.h"

#include "turncolumns.h"

#include <array>
#include <optional>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

using sqlite::Statement;

constexpr QStringView PuzzleTable = u"parties_précédentes";
constexpr QStringView TurnTable = u"tours_précédents";

constexpr std::array PuzzleColumns{
    TableColumn{u"id"},
    TableColumn{u"phrase", true, ProposalBound},
};
// A turn's puzzle and place among its turns, from 0, then the turn's values.
constexpr auto TurnColumns =
    WithTurnValues(std::array{TableColumn{u"partie"}, TableColumn{u"rang"}});

qsizetype rowCount(const sqlite::Connection &db, QStringView table)
{
    Statement count(db, u"SELECT count(*) FROM \"%1\""_s.arg(table));
    return count.isValid() && count.step() == Statement::Step::Row ? count.integer(0) : 0;
}

// Whether the file has table with every one of its columns.
bool whole(const sqlite::Connection &db, QStringView table, std::span<const TableColumn> columns)
{
    for (const TableColumn &column : columns) {
        if (db.lookUp(table, column.name) != sqlite::Lookup::Found)
            return false;
    }
    return true;
}

QString createTable(QStringView table, std::span<const TableColumn> columns, QStringView key)
{
    return u"CREATE TABLE IF NOT EXISTS \"%1\" (%2, PRIMARY KEY (%3)) WITHOUT ROWID"_s.arg(
        table, TypedColumns(columns), key);
}

// The turns of the puzzle id, in rows of as many turns as one statement
// binds (the engine takes 32,766 values).
bool insertTurns(sqlite::Connection &db, qint64 id, const QList<Turn> &turns)
{
    constexpr qsizetype Batch = 32'766 / qsizetype(TurnColumns.size());
    const QString row = u"("_s + sqlite::placeholders(qsizetype(TurnColumns.size())) + u")"_s;
    for (qsizetype first = 0; first < turns.size(); first += Batch) {
        const qsizetype count = std::min(Batch, turns.size() - first);
        Statement insert(db, u"INSERT INTO \"%1\" (%2) VALUES %3"_s.arg(
                                 TurnTable, sqlite::eachName(NamesOf(TurnColumns), u"\"%1\""),
                                 QStringList(count, row).join(u", ")));
        bool bound = insert.isValid();
        for (qsizetype i = first; bound && i < first + count; ++i)
            bound = insert.bindInteger(id) && insert.bindInteger(i) &&
                    BindTurnValues(insert, turns.at(i));
        if (!bound || !insert.run())
            return false;
    }
    return true;
}

// The ids of the file's puzzles, in their order; none when the table cannot be read.
QList<qint64> puzzleIds(const sqlite::Connection &db)
{
    QList<qint64> ids;
    Statement query(db, u"SELECT id FROM \"%1\" ORDER BY id"_s.arg(PuzzleTable));
    while (query.isValid() && query.step() == Statement::Step::Row)
        ids.append(query.integer(0));
    return ids;
}

} // namespace

QString CheckArchiveTables(const sqlite::Connection &db)
{
    constexpr std::array<QStringView, 1> PuzzleKey{u"id"};
    constexpr std::array<QStringView, 2> TurnKey{u"partie", u"rang"};
    return TablesFault(
        db, {{PuzzleTable, PuzzleColumns, PuzzleKey}, {TurnTable, TurnColumns, TurnKey}});
}

ArchiveReading ReadArchive(const sqlite::Connection &db)
{
    ArchiveReading reading;
    const bool puzzlesThere = db.lookUp(PuzzleTable) == sqlite::Lookup::Found;
    const bool turnsThere = db.lookUp(TurnTable) == sqlite::Lookup::Found;
    if (!puzzlesThere && !turnsThere)
        return reading;
    // The columns unquoted, as the page's own reads leave them.
    Statement puzzles(db, u"SELECT %1 FROM \"%2\" ORDER BY id"_s.arg(
                              sqlite::eachName(NamesOf(PuzzleColumns), u"%1"), PuzzleTable));
    Statement turns(db, u"SELECT %1 FROM \"%2\" ORDER BY partie, rang"_s.arg(
                            sqlite::eachName(NamesOf(TurnColumns), u"%1"), TurnTable));
    const Statement::Step firstPuzzle = puzzles.isValid() ? puzzles.step() : Statement::Step::Error;
    const Statement::Step firstTurn = turns.isValid() ? turns.step() : Statement::Step::Error;
    // A table or a column gone leaves no row whole (the first steps read the
    // schema as it now is): each row is told as left out.
    if (!puzzlesThere || !turnsThere || firstPuzzle == Statement::Step::Error ||
        firstTurn == Statement::Step::Error || !whole(db, PuzzleTable, PuzzleColumns) ||
        !whole(db, TurnTable, TurnColumns)) {
        reading.skipped = (puzzlesThere ? rowCount(db, PuzzleTable) : 0) +
                          (turnsThere ? rowCount(db, TurnTable) : 0);
        return reading;
    }
    // Both in the order of the puzzles' ids: each turn meets its puzzle, or
    // none when its puzzle was left out or never was.
    bool turnWaiting = firstTurn == Statement::Step::Row;
    std::optional<qint64> lastId;
    for (bool puzzleWaiting = firstPuzzle == Statement::Step::Row; puzzleWaiting;
         puzzleWaiting = puzzles.step() == Statement::Step::Row) {
        const bool kept = Readable(puzzles, PuzzleColumns) && reading.puzzles.size() < PuzzleBound;
        const qint64 id = puzzles.integer(0);
        reading.renumbered = reading.renumbered || (kept && lastId == id);
        if (kept)
            lastId = id;
        Puzzle puzzle{kept ? puzzles.text(1) : QString(), {}};
        for (; turnWaiting; turnWaiting = turns.step() == Statement::Step::Row) {
            const bool integerId = turns.type(0) == Statement::Type::Integer;
            if (integerId && turns.integer(0) > id)
                break;
            if (kept && integerId && turns.integer(0) == id && Readable(turns, TurnColumns) &&
                puzzle.turns.size() < TurnBound)
                puzzle.turns.append(TurnAt(turns, 2));
            else
                ++reading.skipped;
        }
        if (kept)
            reading.puzzles.append(std::move(puzzle));
        else
            ++reading.skipped;
    }
    for (; turnWaiting; turnWaiting = turns.step() == Statement::Step::Row)
        ++reading.skipped;
    return reading;
}

bool WriteArchive(sqlite::Connection &db, const ArchiveState &archive)
{
    const QList<Puzzle> &puzzles = archive.puzzles();
    bool rewrite = archive.wholeRewrite();
    // Nothing differs from the file: it is left as it is, and a file without
    // an archive stays so.
    if (!rewrite && puzzles == archive.inFile())
        return true;
    // The file's puzzles are those it was read or last saved with, and their
    // ids are read again in the same order. Rows another program changed
    // since are not guessed at: the tables are made again from the puzzles.
    const QList<qint64> ids = rewrite ? QList<qint64>() : puzzleIds(db);
    rewrite = rewrite || ids.size() != archive.inFile().size();
    const QList<Puzzle> held = rewrite ? QList<Puzzle>() : archive.inFile();
    if (rewrite && !(db.exec(u"DROP TABLE IF EXISTS \"%1\""_s.arg(PuzzleTable)) &&
                     db.exec(u"DROP TABLE IF EXISTS \"%1\""_s.arg(TurnTable))))
        return false;
    if (!db.exec(createTable(PuzzleTable, PuzzleColumns, u"id")) ||
        !db.exec(createTable(TurnTable, TurnColumns, u"partie, rang")))
        return false;

    // The file's puzzles and puzzles walked together, both oldest first: a
    // puzzle of both is kept as it is, one gone from puzzles is deleted, and
    // what is left of puzzles once the file's run out is added. A puzzle put
    // back among older ones (a deletion undone after a save) makes those
    // after it be written again, so the file keeps the puzzles' order.
    Statement dropTurns(db, u"DELETE FROM \"%1\" WHERE partie = ?"_s.arg(TurnTable));
    Statement dropPuzzle(db, u"DELETE FROM \"%1\" WHERE id = ?"_s.arg(PuzzleTable));
    qsizetype next = 0;
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (next < puzzles.size() && puzzles.at(next) == held.at(i)) {
            ++next;
            continue;
        }
        if (!(dropTurns.bindInteger(ids.at(i)) && dropTurns.run() &&
              dropPuzzle.bindInteger(ids.at(i)) && dropPuzzle.run()))
            return false;
    }
    qint64 lastId = held.isEmpty() ? 0 : ids.last();
    Statement insert(db, u"INSERT INTO \"%1\" (id, phrase) VALUES (?, ?)"_s.arg(PuzzleTable));
    for (; next < puzzles.size(); ++next) {
        const Puzzle &puzzle = puzzles.at(next);
        const qint64 id = ++lastId;
        if (!(insert.bindInteger(id) && insert.bindText(puzzle.sentence) && insert.run() &&
              insertTurns(db, id, puzzle.turns)))
            return false;
    }
    return true;
}

} // namespace brelu
