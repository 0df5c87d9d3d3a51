// How the room is laid out on a screen or a picture, without any window: the turn for the
// pupils' view and the even scaling of the whole room to a larger area.
//
// Rectangles are in pixels of the screen's normal size. Both transforms work on any list of
// seat rectangles, so they hold for every room size.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace RoomView {

// One seat as a screen draws it: its box and the number caption above it.
struct SeatRects {
    QRect box;
    QRect number;
};

// The room: every seat (index = seat number - 1) and the teacher's desk.
struct RoomRects {
    std::vector<SeatRects> seats;
    QRect desk;
};

// The rectangle turned by 180 degrees about the centre of frame: what was at the bottom
// right is at the top left.
QRect TurnAround(const QRect& rect, const QRect& frame);

// The room as the pupils see it, facing the desk: boxes and desk turned about the centre of
// frame, each number caption kept at its place above its own box so that it stays readable.
RoomRects TurnForPupils(const RoomRects& room, const QRect& frame);

// An even scale and a shift: point p goes to p * scale + offset.
struct Fit {
    double scale = 1.0;
    QPointF offset;

    // The rectangle's corners mapped and rounded to whole pixels; scale 1 with no offset
    // gives the rectangle back unchanged.
    QRect map(const QRect& rect) const;
    QRectF map(const QRectF& rect) const;
    bool isIdentity() const { return scale == 1.0 && offset.isNull(); }
};

// The largest even scale at which content fits inside available, and the shift that puts the
// scaled content in the middle of it. Nothing is stretched: width and height scale alike.
Fit FitInto(const QRectF& content, const QRectF& available);

// The font at scale times its size (pixel or point size, whichever it has).
QFont ScaledFont(const QFont& font, double scale);

} // namespace RoomView
