/*
 * Adds each turn of a puzzle to its player's row, reached through a hash of row indexes, after
 * finding the winning turn so that TurnPoints can give the bonus to that one alone.
 */
#include "tally.h"

#include <QHash>

#include <algorithm>

namespace brelu {

QList<PlayerTally> Tally(const QList<Turn> &turns, const Bareme &bareme)
{
    // -1 equals no index, so without a winning turn no one gets the bonus.
    const qsizetype won = WinningTurn(turns).value_or(-1);
    // In the order each player first played, which breaks the last ties.
    QList<PlayerTally> players;
    QHash<QString, qsizetype> rowOf;
    for (qsizetype i = 0; i < turns.size(); ++i) {
        const Turn &turn = turns.at(i);
        if (turn.player.isEmpty())
            continue;
        auto row = rowOf.constFind(turn.player);
        if (row == rowOf.cend()) {
            row = rowOf.insert(turn.player, players.size());
            players.append({turn.player});
        }
        PlayerTally &tally = players[*row];
        tally.found += turn.found;
        ++tally.turns;
        tally.points += TurnPoints(turn, i == won, bareme);
    }
    // A stable sort keeps rows level on points, letters and turns in order of first play.
    std::stable_sort(players.begin(), players.end(), [](const auto &a, const auto &b) {
        if (a.points != b.points)
            return a.points > b.points;
        return a.found != b.found ? a.found > b.found : a.turns < b.turns;
    });
    return players;
}

} // namespace brelu
