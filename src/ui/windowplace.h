#pragma once

#include <QRect>
#include <QSize>

namespace brelu {

// Where a window whose frame is size first stands beside owner's frame, on
// the available area of a screen: right of it, else left, else below, on
// the first side with room for it whole, level with owner as far as the
// screen allows. When no side has room, the side with the most, the window
// shrunk to it but not below minimum; failing that, the screen's
// top-right corner. The frame returned is always wholly on the screen, as
// far as its size allows.
//   owner 0,0 800×600, size 400×300, screen 0,0 1280×1024 → 800,0 400×300
//   owner 13,13 1036×740, size 720×480, screen 0,0 1280×1024 → 13,753 720×271
QRect PlaceBeside(const QRect &owner, QSize size, QSize minimum, const QRect &screen);

// frame moved onto screen, its size kept where the screen allows.
QRect OntoScreen(const QRect &frame, const QRect &screen);

} // namespace brelu
