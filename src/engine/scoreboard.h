#pragma once

#include "model/bareme.h"
#include "model/game.h"
#include "model/score.h"

#include <QList>
#include <QString>

namespace brelu {

// The player of the turn that won the puzzle (WinningTurn): "" while letters
// are left, and when that turn names no player.
QString PuzzleWinner(const QList<Turn> &turns);

// The season's scoreboard over the puzzles played before and the turns of
// the one being played, a line for each player named in a turn. Best first:
// more points under bareme, then more letters found, then more puzzles won,
// then fewer turns played; players level on the four come in the order of
// their names (exact code units), with one rank. A turn without a player
// counts for no one.
QList<PlayerScore> Scoreboard(const QList<Puzzle> &puzzles, const QList<Turn> &current,
                              const Bareme &bareme);

} // namespace brelu
