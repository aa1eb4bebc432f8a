#pragma once

#include <QString>
#include <QStringView>

namespace brelu {

// Text that a post shows as written but that no BBCode parser reads as a tag:
// a zero-width space follows each "[" and precedes each "]", so that a
// player's name such as «[b]Zoé» or «x[/color]» neither opens nor closes a
// tag, and a forum shows it as typed. Everything else is kept.
QString HarmlessInBBCode(QStringView text);

} // namespace brelu
