/*
 * Adds up one puzzle's turns per player, and finds the turn that ended it.
 */
#include "tally.h"

#include <QHash>

#include <algorithm>

namespace brelu {

QList<PlayerTally> Tally(const QList<Turn> &turns)
{
    // In the order each player first played, which breaks the last ties.
    QList<PlayerTally> players;
    QHash<QString, qsizetype> rowOf;
    for (const Turn &turn : turns) {
        if (turn.player.isEmpty())
            continue;
        auto row = rowOf.constFind(turn.player);
        if (row == rowOf.cend()) {
            // The new player's index is the size before the append, so the two lines must keep
            // this order.
            row = rowOf.insert(turn.player, players.size());
            players.append({turn.player});
        }
        PlayerTally &tally = players[*row];
        tally.found += turn.found;
        ++tally.turns;
    }
    // Must be stable: players equal on letters and turns keep their order of first play.
    std::stable_sort(players.begin(), players.end(), [](const auto &a, const auto &b) {
        return a.found != b.found ? a.found > b.found : a.turns < b.turns;
    });
    return players;
}

std::optional<qsizetype> WinningTurn(const QList<Turn> &turns)
{
    // Stops at the first match, so turns played after the win do not change the winner.
    const auto won =
        std::find_if(turns.cbegin(), turns.cend(), [](const Turn &turn) { return turn.left == 0; });
    if (won == turns.cend())
        return std::nullopt;
    return won - turns.cbegin();
}

} // namespace brelu
