/*
 * Computes room geometry from the values passed in and keeps no state. TurnForPupils turns each
 * box and the desk with TurnAround; FitInto yields a Fit, whose map then carries rectangles into
 * the target area.
 */
#include "results/room_view.h"

#include <algorithm>
#include <cmath>

namespace RoomView {

QRect TurnAround(const QRect& rect, const QRect& frame)
{
    // Edges, not QRect's inclusive right and bottom: left' = frame's left + frame's right
    // edge - the rectangle's right edge.
    const int left = 2 * frame.x() + frame.width() - rect.x() - rect.width();
    // In a 100 x 80 frame at the origin, a 20 x 10 box at (10, 5) lands at (70, 65); turned again
    // it is back at (10, 5).
    const int top = 2 * frame.y() + frame.height() - rect.y() - rect.height();
    return QRect(left, top, rect.width(), rect.height());
}

RoomRects TurnForPupils(const RoomRects& room, const QRect& frame)
{
    RoomRects turned;
    turned.seats.reserve(room.seats.size());
    for (const SeatRects& seat : room.seats) {
        const QRect box = TurnAround(seat.box, frame);
        turned.seats.push_back({box, seat.number.translated(box.topLeft() - seat.box.topLeft())});
    }
    turned.desk = TurnAround(room.desk, frame);
    return turned;
}

QRectF Fit::map(const QRectF& rect) const
{
    return QRectF(rect.topLeft() * scale + offset, rect.size() * scale);
}

QRect Fit::map(const QRect& rect) const
{
    if (isIdentity())
        return rect;
    const QRectF mapped = map(QRectF(rect));
    // Edges are rounded, not sizes, so boxes that touch still touch. At scale 1.5 without offset,
    // edges 1 and 4 become 2 and 6: width 4, where rounding 4.5 would give 5.
    const int left = int(std::lround(mapped.left()));
    const int top = int(std::lround(mapped.top()));
    const int right = int(std::lround(mapped.left() + mapped.width()));
    const int bottom = int(std::lround(mapped.top() + mapped.height()));
    return QRect(left, top, right - left, bottom - top);
}

Fit FitInto(const QRectF& content, const QRectF& available)
{
    Fit fit;
    // An empty side would mean a division by zero or a scale of 0; the identity is returned
    // instead.
    if (content.width() <= 0 || content.height() <= 0 || available.width() <= 0 ||
        available.height() <= 0)
        return fit;
    fit.scale =
        std::min(available.width() / content.width(), available.height() / content.height());
    const QSizeF size = content.size() * fit.scale;
    const QPointF corner(available.left() + (available.width() - size.width()) / 2,
                         available.top() + (available.height() - size.height()) / 2);
    fit.offset = corner - content.topLeft() * fit.scale;
    return fit;
}

QFont ScaledFont(const QFont& font, double scale)
{
    QFont scaled = font;
    // Qt reports pixel size -1 for a font sized in points, so this finds the unit in use.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    else if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * scale);
    return scaled;
}

} // namespace RoomView
