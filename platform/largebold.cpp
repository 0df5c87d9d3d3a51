/*
 * Paints a label's bold text from widened glyph outlines when NeedsWidenedOutlines says its font
 * calls for it. KeepBoldInLargeType puts one shared event filter on the label. The test is made
 * again at each paint event, so a label whose font grows or shrinks across the limit changes its
 * way of painting without being registered again.
 */
#include "platform/largebold.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace Platform {

namespace {

// The size from which Qt draws glyphs from their outlines rather than from its cache.
constexpr int kOutlineFromPixels = 64;

// Asking the font database is too costly for each paint, so the answer is cached per family until
// the program ends. DemiBold already counts as bold.
bool hasBoldFace(const QString& family)
{
    static QHash<QString, bool> known;
    const auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    bool bold = false;
    for (const QString& style : QFontDatabase::styles(family))
        bold = bold || QFontDatabase::weight(family, style) >= QFont::DemiBold;
    known.insert(family, bold);
    return bold;
}

class LargeBoldPainter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        // Returning false hands the event on, and the label then paints itself.
        if (!label || event->type() != QEvent::Paint || !NeedsWidenedOutlines(label->font()))
            return false;
        QPainter painter(label);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = label->font();
        const QFontMetricsF metrics(font);
        const QRectF area = label->contentsRect();
        const QColor color = label->palette().color(label->foregroundRole());
        // One line, placed as the label places it.
        const QString text = label->text();
        const double width = metrics.horizontalAdvance(text);
        double x = area.left();
        if (label->alignment() & Qt::AlignHCenter)
            x = area.left() + (area.width() - width) / 2;
        else if (label->alignment() & Qt::AlignRight)
            x = area.right() - width;
        // A text 80 high in an area 100 high starts 10 below the area's top when centred.
        double top = area.top();
        if (label->alignment() & Qt::AlignVCenter)
            top = area.top() + (area.height() - metrics.height()) / 2;
        else if (label->alignment() & Qt::AlignBottom)
            top = area.bottom() - metrics.height();
        QPainterPath outline;
        // addText takes the baseline, not the top of the line, hence the added ascent.
        outline.addText(QPointF(x, top + metrics.ascent()), font, text);
        // Widened by a 24th of the size, as the emboldening of the cached glyphs does.
        painter.fillPath(outline, color);
        // The pen is centred on the outline: at 72 pixels it is 3 wide, adding 1.5 on either side
        // of a stroke.
        painter.strokePath(outline, QPen(color, font.pixelSize() / 24.0, Qt::SolidLine,
                                         Qt::RoundCap, Qt::RoundJoin));
        // True stops the event here; otherwise the label would draw its thin text over this.
        return true;
    }
};

} // namespace

bool NeedsWidenedOutlines(const QFont& font)
{
    // QFontInfo gives the family really used, not the one asked for. pixelSize() is -1 for a font
    // sized in points, so such a font is never widened.
    return font.bold() && font.pixelSize() >= kOutlineFromPixels &&
           !hasBoldFace(QFontInfo(font).family());
}

void KeepBoldInLargeType(QLabel* label)
{
    static LargeBoldPainter painter;
    label->installEventFilter(&painter);
}

} // namespace Platform
