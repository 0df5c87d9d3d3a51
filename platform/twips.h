// Layouts are given in twips (1/1440 inch); at 96 dpi one pixel is 15 twips.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Platform {

inline constexpr int TwipsPerPixel = 15;

// Rounds to the nearest pixel.
constexpr int Px(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

constexpr int ToTwips(int px)
{
    return px * TwipsPerPixel;
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// A rectangle given in twips, in pixels.
inline QRect TwipsRect(const QRect& twips)
{
    return TwipsRect(twips.left(), twips.top(), twips.width(), twips.height());
}

inline QSize TwipsSize(const QSize& twips)
{
    return QSize(Px(twips.width()), Px(twips.height()));
}

inline QPoint TwipsPoint(int left, int top)
{
    return QPoint(Px(left), Px(top));
}
inline QSize TwipsSize(int width, int height)
{
    return QSize(Px(width), Px(height));
}

} // namespace Platform
