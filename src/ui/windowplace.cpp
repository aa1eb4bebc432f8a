/*
 * Works out where a window first stands, by rectangle arithmetic on the screen's available area.
 * PlaceBeside measures the room on three sides of the owner, takes the first that holds the window
 * whole, else the usable one with the largest area, and passes its choice through OntoScreen,
 * which pulls the frame inside the screen.
 */
#include "windowplace.h"

#include <algorithm>

namespace brelu {

QRect OntoScreen(const QRect &frame, const QRect &screen)
{
    const QSize size = frame.size().boundedTo(screen.size());
    // Bounding the size first keeps the upper limit from falling under the lower one, which
    // std::clamp requires.
    const int x =
        std::clamp(frame.x(), screen.left(), screen.left() + screen.width() - size.width());
    const int y =
        std::clamp(frame.y(), screen.top(), screen.top() + screen.height() - size.height());
    return QRect(QPoint(x, y), size);
}

QRect PlaceBeside(const QRect &owner, QSize size, QSize minimum, const QRect &screen)
{
    // Edges are left plus width because QRect::right() gives one less.
    const int ownerRight = owner.left() + owner.width();
    const int ownerBottom = owner.top() + owner.height();
    // The values index room, so both must keep the same order.
    enum Side { Right, Left, Below };
    // The room each side leaves, in the order they are tried.
    const QSize room[] = {
        QSize(screen.left() + screen.width() - ownerRight, screen.height()),
        QSize(owner.left() - screen.left(), screen.height()),
        QSize(screen.width(), screen.top() + screen.height() - ownerBottom),
    };
    // A frame of fitted size on side, level with the owner.
    const auto frameOn = [&](int side, QSize fitted) {
        const QPoint at = side == Right  ? QPoint(ownerRight, owner.top())
                          : side == Left ? QPoint(owner.left() - fitted.width(), owner.top())
                                         : QPoint(owner.left(), ownerBottom);
        return OntoScreen(QRect(at, fitted), screen);
    };
    for (const int side : {Right, Left, Below}) {
        if (size.width() <= room[side].width() && size.height() <= room[side].height())
            return frameOn(side, size);
    }
    int best = -1;
    qint64 bestArea = 0;
    for (const int side : {Right, Left, Below}) {
        const QSize fitted = size.boundedTo(room[side]);
        // On equal areas the side tried first stays.
        const qint64 area = qint64(fitted.width()) * fitted.height();
        if (fitted.width() >= minimum.width() && fitted.height() >= minimum.height() &&
            area > bestArea) {
            best = side;
            bestArea = area;
        }
    }
    if (best >= 0)
        return frameOn(best, size.boundedTo(room[best]));
    // Reached when each side, once shrunk to, falls under minimum or has no area.
    const QSize fitted = size.boundedTo(screen.size());
    return QRect(QPoint(screen.left() + screen.width() - fitted.width(), screen.top()), fitted);
}

} // namespace brelu
