#pragma once

#include "model/game.h"

#include <QList>
#include <QString>

#include <optional>

namespace brelu {

// Each named player of the turns, best first: most letters found, then fewest
// turns, then the one who played first. A turn without a player counts for no one.
QList<PlayerTally> Tally(const QList<Turn> &turns);

// The index of the turn that left no letter to place, the first such one:
// its player won. Nothing while letters are left.
std::optional<qsizetype> WinningTurn(const QList<Turn> &turns);

} // namespace brelu
