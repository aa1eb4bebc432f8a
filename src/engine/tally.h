#pragma once

#include "model/bareme.h"
#include "model/game.h"

#include <QList>
#include <QString>

namespace brelu {

// Each named player of the turns, best first: most points under bareme,
// then most letters found, then fewest turns, then the one who played
// first. A turn without a player counts for no one.
QList<PlayerTally> Tally(const QList<Turn> &turns, const Bareme &bareme);

} // namespace brelu
