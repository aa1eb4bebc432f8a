#pragma once

#include "model/game.h"
#include "sqlite.h"

#include <QStringView>

#include <algorithm>
#include <array>

// The columns of the page file's tables of the game: the journal's turns,
// and the puzzles played before with their turns, which keep a turn's values
// in the same columns after keys of their own.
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

// A turn's values, in the order of Turn's members.
inline constexpr std::array<TableColumn, 7> TurnValueColumns{
    TableColumn{u"tour"},
    TableColumn{u"heure"}, // milliseconds since 1970 UTC
    TableColumn{u"proposition", true, ProposalBound},
    TableColumn{u"trouvées"},
    TableColumn{u"restantes"},
    TableColumn{u"mot_différent"},
    TableColumn{u"joueur", true, PlayerNameBound, true},
};

// A table of turns' columns: its keys, then TurnValueColumns.
template <std::size_t N>
constexpr std::array<TableColumn, N + TurnValueColumns.size()>
WithTurnValues(const std::array<TableColumn, N> &keys)
{
    std::array<TableColumn, N + TurnValueColumns.size()> all{};
    std::copy(keys.begin(), keys.end(), all.begin());
    std::copy(TurnValueColumns.begin(), TurnValueColumns.end(), all.begin() + N);
    return all;
}

// Why the value in column i of the row query stands on is none of column's:
// texts::JournalWrongType or texts::JournalTooLong; empty when it is one.
QStringView UnreadableValue(const sqlite::Statement &query, int i, const TableColumn &column);

// The turn whose values are in the row query stands on, from column first on.
Turn TurnAt(const sqlite::Statement &query, int first);

// Binds turn's values, in order, to the next parameters; false when the
// engine refuses one. Empty texts go in as empty texts, never NULL.
bool BindTurnValues(sqlite::Statement &statement, const Turn &turn);

} // namespace brelu
