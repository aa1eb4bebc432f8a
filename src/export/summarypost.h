#pragma once

#include "model/game.h"

#include <QList>
#include <QString>

#include <optional>

namespace brelu {

// The post of "Copier le bilan", each line ended by a single CR: the found
// text as "Copier" writes it, an empty line, the title, one row a player of
// the tally in its order with its points, and, once the puzzle is won, an empty line and the
// winner's line (Copier's own for a winner without a
// name). A name is shown as typed but read as no tag (HarmlessInBBCode).
QString SummaryPost(const QString &soluce, const QList<PlayerTally> &tally,
                    const std::optional<QString> &winner);

} // namespace brelu
