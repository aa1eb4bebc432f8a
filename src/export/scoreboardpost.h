#pragma once

#include "model/score.h"

#include <QList>
#include <QString>

namespace brelu {

// The season's scoreboard as a BBCode post, each line ended by a single CR:
// the title, an empty line, then a line a player in the order given, with
// its rank and its figures, points first, «(ex æquo)» when the line before or after shares it. A
// name goes in as typed, made harmless to the parser (HarmlessInBBCode).
QString ScoreboardPost(const QList<PlayerScore> &scores);

} // namespace brelu
