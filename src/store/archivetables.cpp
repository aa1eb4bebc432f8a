#include "archivetables.h"

#include "turncolumns.h"

#include <array>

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

// Each column put in pattern's %1, joined by ", ".
template <std::size_t N>
QString eachColumn(const std::array<TableColumn, N> &columns, QStringView pattern)
{
    QStringList parts;
    for (const TableColumn &column : columns)
        parts << pattern.toString().arg(column.name);
    return parts.join(u", ");
}

// Whether the row query stands on holds in each column a value of its type
// and length.
template <std::size_t N>
bool readable(const Statement &query, const std::array<TableColumn, N> &columns)
{
    for (int i = 0; i < int(N); ++i) {
        if (!UnreadableValue(query, i, columns[i]).isEmpty())
            return false;
    }
    return true;
}

qsizetype rowCount(const sqlite::Connection &db, QStringView table)
{
    Statement count(db, u"SELECT count(*) FROM \"%1\""_s.arg(table));
    return count.isValid() && count.step() == Statement::Step::Row ? count.integer(0) : 0;
}

// Whether the file has table with every one of its columns.
template <std::size_t N>
bool whole(const sqlite::Connection &db, QStringView table,
           const std::array<TableColumn, N> &columns)
{
    for (const TableColumn &column : columns) {
        if (db.lookUp(table, column.name) != sqlite::Lookup::Found)
            return false;
    }
    return true;
}

// Runs sql with its values bound in order to its end.
bool run(sqlite::Connection &db, const QString &sql, const QStringList &values = {})
{
    Statement query(db, sql);
    bool ok = query.isValid();
    for (const QString &value : values)
        ok = ok && query.bind(value);
    return ok && query.step() == Statement::Step::Done;
}

template <std::size_t N>
QString createTable(QStringView table, const std::array<TableColumn, N> &columns, QStringView key)
{
    QStringList parts;
    for (const TableColumn &column : columns)
        parts << u"\"%1\" %2"_s.arg(column.name, column.text ? u"TEXT" : u"INTEGER");
    return u"CREATE TABLE IF NOT EXISTS \"%1\" (%2, PRIMARY KEY (%3)) WITHOUT ROWID"_s.arg(
        table, parts.join(u", "), key);
}

// The turns of the puzzle id, in rows of as many turns as one statement
// binds (the engine takes 32,766 values).
bool insertTurns(sqlite::Connection &db, qint64 id, const QList<Turn> &turns)
{
    constexpr qsizetype Batch = 32'766 / qsizetype(TurnColumns.size());
    const QString row = u"("_s + QStringList(TurnColumns.size(), u"?"_s).join(u", ") + u")"_s;
    for (qsizetype first = 0; first < turns.size(); first += Batch) {
        const qsizetype count = std::min(Batch, turns.size() - first);
        Statement insert(db, u"INSERT INTO \"%1\" (%2) VALUES %3"_s.arg(
                                 TurnTable, eachColumn(TurnColumns, u"\"%1\""),
                                 QStringList(count, row).join(u", ")));
        bool bound = insert.isValid();
        for (qsizetype i = first; bound && i < first + count; ++i)
            bound = insert.bindInteger(id) && insert.bindInteger(i) &&
                    BindTurnValues(insert, turns.at(i));
        if (!bound || insert.step() != Statement::Step::Done)
            return false;
    }
    return true;
}

} // namespace

ArchiveReading ArchiveTables::read(const sqlite::Connection &db)
{
    ArchiveReading reading;
    m_held.clear();
    m_rewrite = false;
    const bool puzzlesThere = db.lookUp(PuzzleTable) == sqlite::Lookup::Found;
    const bool turnsThere = db.lookUp(TurnTable) == sqlite::Lookup::Found;
    if (!puzzlesThere && !turnsThere)
        return reading;
    // The columns unquoted, as the page's own reads leave them.
    Statement puzzles(db, u"SELECT %1 FROM \"%2\" ORDER BY id"_s.arg(
                              eachColumn(PuzzleColumns, u"%1"), PuzzleTable));
    Statement turns(db, u"SELECT %1 FROM \"%2\" ORDER BY partie, rang"_s.arg(
                            eachColumn(TurnColumns, u"%1"), TurnTable));
    const Statement::Step firstPuzzle = puzzles.isValid() ? puzzles.step() : Statement::Step::Error;
    const Statement::Step firstTurn = turns.isValid() ? turns.step() : Statement::Step::Error;
    // A table or a column gone leaves no row whole (the first steps read the
    // schema as it now is): each row is told as left out.
    if (!puzzlesThere || !turnsThere || firstPuzzle == Statement::Step::Error ||
        firstTurn == Statement::Step::Error || !whole(db, PuzzleTable, PuzzleColumns) ||
        !whole(db, TurnTable, TurnColumns)) {
        reading.skipped = (puzzlesThere ? rowCount(db, PuzzleTable) : 0) +
                          (turnsThere ? rowCount(db, TurnTable) : 0);
        m_rewrite = true;
        return reading;
    }
    // Both in the order of the puzzles' ids: each turn meets its puzzle, or
    // none when its puzzle was left out or never was.
    bool turnWaiting = firstTurn == Statement::Step::Row;
    for (bool puzzleWaiting = firstPuzzle == Statement::Step::Row; puzzleWaiting;
         puzzleWaiting = puzzles.step() == Statement::Step::Row) {
        const bool kept = readable(puzzles, PuzzleColumns) && m_held.size() < PuzzleBound;
        const qint64 id = puzzles.integer(0);
        Puzzle puzzle{kept ? puzzles.text(1) : QString(), {}};
        for (; turnWaiting; turnWaiting = turns.step() == Statement::Step::Row) {
            const bool integerId = turns.type(0) == Statement::Type::Integer;
            if (integerId && turns.integer(0) > id)
                break;
            if (kept && integerId && turns.integer(0) == id && readable(turns, TurnColumns) &&
                puzzle.turns.size() < TurnBound)
                puzzle.turns.append(TurnAt(turns, 2));
            else
                ++reading.skipped;
        }
        if (kept)
            m_held.append({id, std::move(puzzle)});
        else
            ++reading.skipped;
    }
    for (; turnWaiting; turnWaiting = turns.step() == Statement::Step::Row)
        ++reading.skipped;

    m_rewrite = reading.skipped > 0;
    for (const auto &[id, puzzle] : std::as_const(m_held))
        reading.puzzles.append(puzzle);
    return reading;
}

QString ArchiveTables::write(sqlite::Connection &db, const QList<Puzzle> &puzzles,
                             QString (*engineText)(const sqlite::Connection &))
{
    m_written.clear();
    Held held = m_rewrite ? Held() : m_held;
    const bool tablesThere = db.lookUp(PuzzleTable) == sqlite::Lookup::Found;
    // Nothing to keep and nothing kept: a file without an archive stays so.
    if (puzzles.isEmpty() && held.isEmpty() && !tablesThere && !m_rewrite) {
        m_written = held;
        return {};
    }
    const auto failed = [&] { return engineText(db); };
    if (m_rewrite) {
        if (!run(db, u"DROP TABLE IF EXISTS \"%1\""_s.arg(PuzzleTable)) ||
            !run(db, u"DROP TABLE IF EXISTS \"%1\""_s.arg(TurnTable)))
            return failed();
    }
    if (!run(db, createTable(PuzzleTable, PuzzleColumns, u"id")) ||
        !run(db, createTable(TurnTable, TurnColumns, u"partie, rang")))
        return failed();

    // The file's puzzles and puzzles walked together, both oldest first: a
    // puzzle of both is kept as it is, one gone from puzzles is deleted, and
    // what is left of puzzles once the file's run out is added. A puzzle put
    // back among older ones (a deletion undone after a save) makes those
    // after it be written again, so the file keeps the puzzles' order.
    qsizetype next = 0;
    qint64 lastId = held.isEmpty() ? 0 : held.last().first;
    for (const auto &[id, puzzle] : std::as_const(held)) {
        if (next < puzzles.size() && puzzles.at(next) == puzzle) {
            m_written.append({id, puzzle});
            ++next;
            continue;
        }
        if (!run(db, u"DELETE FROM \"%1\" WHERE partie = ?"_s.arg(TurnTable),
                 {QString::number(id)}) ||
            !run(db, u"DELETE FROM \"%1\" WHERE id = ?"_s.arg(PuzzleTable), {QString::number(id)}))
            return failed();
    }
    for (; next < puzzles.size(); ++next) {
        const Puzzle &puzzle = puzzles.at(next);
        const qint64 id = ++lastId;
        if (!run(db, u"INSERT INTO \"%1\" (id, phrase) VALUES (?, ?)"_s.arg(PuzzleTable),
                 {QString::number(id), puzzle.sentence.isNull() ? u""_s : puzzle.sentence}) ||
            !insertTurns(db, id, puzzle.turns))
            return failed();
        m_written.append({id, puzzle});
    }
    return {};
}

void ArchiveTables::committed()
{
    m_held = std::move(m_written);
    m_written.clear();
    m_rewrite = false;
}

} // namespace brelu
