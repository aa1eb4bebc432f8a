#pragma once

#include <QString>

namespace brelu {

// One player's line of the season's scoreboard: what the engine counts over
// the puzzles and what the post and the window show.
struct PlayerScore
{
    QString player;
    qint64 found = 0; // letters found, over all turns
    qint64 turns = 0; // turns played
    qint64 won = 0;   // puzzles won
    // 1 for the best; players level on all four figures share a rank, and
    // the next rank skips as many places (1, 2, 2, 4).
    qint64 rank = 0;
    qint64 points = 0; // under the page's barème, over all turns

    bool operator==(const PlayerScore &) const = default;
};

} // namespace brelu
