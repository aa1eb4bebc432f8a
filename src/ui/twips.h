#pragma once

#include <QRect>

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

// A label at its place that sizes itself to its text, as the layout's labels do.
void placeAutoSized(QWidget *label, int left, int top);

} // namespace brelu
