#pragma once

#include "model/turnfields.h"
#include "sqlite.h"

#include <QList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <span>

// The columns of the page file's tables of the game: the journal's turns,
// and the puzzles played before with their turns, which keep a turn's values
// (TurnFieldTable) in the same columns after keys of their own.
namespace brelu {

// A column, as the tables are made and read. The names are the only text
// spliced into SQL; values are always bound.
struct TableColumn
{
    QStringView name;
    bool text = false;        // TEXT, else INTEGER
    qsizetype bound = 0;      // a text's longest, in UTF-16 code units
    bool nullAllowed = false; // a NULL reads as ""
};

// A table of turns' columns: its keys, then a column for each of TurnFieldTable.
template <std::size_t N>
constexpr std::array<TableColumn, N + TurnFieldTable.size()>
WithTurnValues(const std::array<TableColumn, N> &keys)
{
    std::array<TableColumn, N + TurnFieldTable.size()> all{};
    std::copy(keys.begin(), keys.end(), all.begin());
    for (std::size_t i = 0; i < TurnFieldTable.size(); ++i) {
        const TurnField &field = TurnFieldTable[i];
        all[N + i] = {field.column, field.isText(), field.bound, field.nullAllowed};
    }
    return all;
}

// The names of columns, in their order.
QList<QStringView> NamesOf(std::span<const TableColumn> columns);

// Each column with its type, as a CREATE TABLE lists them: «"a" INTEGER, "b" TEXT».
QString TypedColumns(std::span<const TableColumn> columns);

// Why the value in column i of the row query stands on is none of column's:
// texts::JournalWrongType or texts::JournalTooLong; empty when it is one.
QStringView UnreadableValue(const sqlite::Statement &query, int i, const TableColumn &column);

// Whether the row query stands on holds in each column a value of its type and length.
bool Readable(const sqlite::Statement &query, std::span<const TableColumn> columns);

// Why table, or one of columns, is missing from the file, told in words
// (texts::TableMissing, texts::ColumnMissing); "" when all are there;
// nothing when the engine cannot tell, for the caller to word its failure.
std::optional<QString> MissingFault(const sqlite::Connection &db, QStringView table,
                                    std::span<const QStringView> columns = {});

// What stands at name in the file when it is no ordinary table (a view, a
// virtual table, an index), told in words; "" when it is one, or nothing is there.
QString ObjectFault(const sqlite::Connection &db, QStringView name);

// What makes table, when the file has it, a table that a save could not
// write or whose values it would change, told in words (texts::TableShape):
// a column of another type than columns give it, a column of its own that
// needs a value, another key than key (none is no fault), a UNIQUE or CHECK
// constraint. "" when there is none; a column of columns missing is none
// either (its rows are left out at the load, and the save makes the table again).
QString ShapeFault(const sqlite::Connection &db, QStringView table,
                   std::span<const TableColumn> columns, std::span<const QStringView> key);

// A table of the game as a save makes it: its name, its columns, its key.
struct TableShape
{
    QStringView name;
    std::span<const TableColumn> columns;
    std::span<const QStringView> key;
};

// The first fault of tables, told in words: an object that is not a table
// where one goes (ObjectFault), then a table of the wrong shape (ShapeFault).
QString TablesFault(const sqlite::Connection &db, std::initializer_list<TableShape> tables);

// The turn whose values are in the row query stands on, from column first on.
Turn TurnAt(const sqlite::Statement &query, int first);

// Binds turn's values, in order, to the next parameters; false when the
// engine refuses one. Empty texts go in as empty texts, never NULL.
bool BindTurnValues(sqlite::Statement &statement, const Turn &turn);

} // namespace brelu
