#pragma once

#include <QFont>
#include <QRect>

class QLabel;
class QWidget;

namespace brelu {

// 1440 twips to the inch, 15 to the pixel at 96 dpi; Qt's high-DPI scaling
// takes device-independent pixels the rest of the way.
constexpr int TwipsPerPixel = 15;
constexpr int fromTwips(int twips)
{
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height)};
}

// The layout's "MS Sans Serif": the desktop's sans font at the given size.
QFont sansFont(qreal pointSize, bool bold = false);
// The layout's "Courier New", or a metric-compatible monospace (Liberation Mono).
QFont monoFont(qreal pointSize);

// A label at its place that sizes itself to its text, as the layout's labels do.
void placeAutoSized(QWidget *label, int left, int top);

// The desktop's sans font can be wider than the one the layout was drawn
// with: lowers the label's point size until its text fits in room (wrapped
// when the label wraps), so no word runs out of its window.
void shrinkToFit(QLabel *label, const QSize &room);

} // namespace brelu
