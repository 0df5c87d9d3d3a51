#include "results/result.h"

#include "core/module1.h"
#include "core/room.h"
#include "platform/forms.h"
#include "results/nopline.h"
#include "results/paper_heading.h"
#include "results/seatmarks.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <optional>

// Printing the result and its two options.

namespace {

// The screen's layout is drawn at 96 pixels per inch; the page shows it at the same size.
constexpr double kScreenDpi = 96.0;

// Row 1, at the desk, is always printed; the rows behind it (2 to 7 in the default room) are
// left off as set.
bool rowPrinted(int row, const Room& room)
{
    return row < 2 || row > room.Rows() ||
           Module1::state.OptLine[std::size_t(row)] != QLatin1String("1");
}

// Paints a label as it paints itself (background, frame, plain text), at its place in `area`;
// `textColor`, when given, replaces the colour of its text, and `text` its text.
void paintLabel(QPainter& painter, const QLabel* label, const QWidget* area,
                std::optional<QColor> textColor = std::nullopt,
                std::optional<QString> text = std::nullopt)
{
    painter.save();
    painter.translate(label->mapTo(area, QPoint(0, 0)));
    painter.setFont(label->font());
    QPalette palette = label->palette();
    if (textColor)
        palette.setColor(label->foregroundRole(), *textColor);
    if (label->autoFillBackground())
        painter.fillRect(label->rect(), palette.color(label->backgroundRole()));
    if (label->frameShape() != QFrame::NoFrame) {
        QStyleOptionFrame frame;
        frame.initFrom(label);
        frame.palette = palette;
        frame.frameShape = label->frameShape();
        frame.lineWidth = label->lineWidth();
        frame.midLineWidth = label->midLineWidth();
        if (label->frameShadow() == QFrame::Sunken)
            frame.state |= QStyle::State_Sunken;
        else if (label->frameShadow() == QFrame::Raised)
            frame.state |= QStyle::State_Raised;
        label->style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, label);
    }
    // The text's place as the label lays it out: inside frame and margin, and a framed label
    // without an indent of its own keeps half an "x" off the edges it is aligned to.
    const int margin = label->margin();
    QRect place = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment align =
        QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            place.setLeft(place.left() + indent);
        if (align & Qt::AlignRight)
            place.setRight(place.right() - indent);
        if (align & Qt::AlignTop)
            place.setTop(place.top() + indent);
        if (align & Qt::AlignBottom)
            place.setBottom(place.bottom() - indent);
    }
    int flags = int(align);
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    label->style()->drawItemText(&painter, place, flags, palette, label->isEnabled(),
                                 text.value_or(label->text()), label->foregroundRole());
    painter.restore();
}

// The job's name in the print queue.
QString jobName(const RESULT& r)
{
    const QString title = QStringLiteral("ぽろなみ結果");
    return r.FileName.isEmpty() ? title : title + QLatin1Char(' ') + r.FileName;
}

// One page per copy, the client area at its on-screen size, centred on the paper.
bool printPages(const RESULT& r, const Seating& seating, QPrinter& printer, int copies)
{
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;

    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    // A room too wide or too tall for the paper at screen size is made smaller to fit.
    const QSizeF client = r.ClientArea->size();
    const double scale =
        std::min({printer.resolution() / kScreenDpi, 0.95 * paper.width() / client.width(),
                  0.95 * paper.height() / client.height()});
    const QSizeF size = client * scale;
    const QPointF origin(paper.left() + (paper.width() - size.width()) / 2,
                         paper.top() + (paper.height() - size.height()) / 2);
    bool ok = true;
    for (int copy = 0; copy < copies && ok; ++copy) {
        if (copy > 0 && !printer.newPage()) {
            ok = false;
            break;
        }
        painter.save();
        painter.translate(origin);
        painter.scale(scale, scale);
        PaintPaperResult(painter, r, seating);
        if (PrintHeadingOn())
            PaintPaperHeading(painter, r);
        painter.restore();
        ok = printer.printerState() != QPrinter::Error;
    }
    if (!ok) {
        printer.abort(); // discard the document in progress
        painter.end();
        return false;
    }
    painter.end();
    return printer.printerState() != QPrinter::Error;
}

} // namespace

void PaintPaperResult(QPainter& painter, const RESULT& screen, const Seating& seating)
{
    const QWidget* area = screen.ClientArea;
    painter.save();
    painter.fillRect(area->rect(), Qt::white);
    for (std::size_t i = 0; i < screen.Label3.size(); ++i) {
        if (!rowPrinted(screen.SeatRoom().RowOf(int(i) + 1), screen.SeatRoom()))
            continue;
        paintLabel(painter, screen.Label3[i], area, std::nullopt, seating.at(int(i) + 1));
        if (const QLabel* tag = SexTagOf(screen.Label3[i]); tag && !tag->isHidden())
            paintLabel(painter, tag, area);
        paintLabel(painter, screen.Label1[i], area, QColor(Qt::black));
    }
    paintLabel(painter, screen.Label4, area);
    if (Module1::state.OptPsbar != QLatin1String("0")) {
        const QWidget* bar = screen.StatusBar1;
        if (bar->autoFillBackground())
            painter.fillRect(QRect(bar->mapTo(area, QPoint(0, 0)), bar->size()),
                             bar->palette().color(bar->backgroundRole()));
        for (std::size_t i = 1; i < screen.Panel.size(); ++i)
            paintLabel(painter, screen.Panel[i], area);
    }
    painter.restore();
}

void RESULT::mnuPrint_Click()
{
    PrintResult(ShownSeating());
}

void RESULT::PrintResult(const Seating& seating)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName(*this));
    // A room wider than the default is offered on a page across.
    if (RoomLayout(SeatRoom(), SeatScreenKind::Result).ExtraWidth() > 0)
        printer.setPageOrientation(QPageLayout::Landscape);
    if (!Platform::ShowPrintDialog(&printer, this))
        return; // cancelled: nothing changes
    // The copies are printed here, one page each; a printer that copies on its own as well
    // would multiply them.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    // The paper form is painted from the screen's controls; the screen itself keeps its look.
    // From the whole screen the controls are laid out at their normal size meanwhile.
    LayOutForPaper(true);
    printPages(*this, seating, printer, copies);
    LayOutForPaper(false);
}

void RESULT::mnuNoPrintLine_Click()
{
    // A screen of its own, without a parent: it stays when the result screen closes.
    NOPLINE* dialog = Forms::IfLoaded<NOPLINE>();
    // One left open for a result of another room lists other rows: it makes way.
    if (dialog && dialog->ShownRoom() != SeatRoom()) {
        Forms::Unload<NOPLINE>();
        dialog = nullptr;
    }
    if (!dialog) {
        dialog = new NOPLINE(nullptr, SeatRoom());
        Forms::Slot<NOPLINE>::instance = dialog;
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void RESULT::mnuPrintStatusBar_Click()
{
    // The new value follows the setting, so the tick is right whether or not the menu
    // item has flipped its own check mark already.
    const bool print = Module1::state.OptPsbar == QLatin1String("0");
    Module1::state.OptPsbar = print ? QStringLiteral("1") : QStringLiteral("0");
    if (mnuPrintStatusBar)
        mnuPrintStatusBar->setChecked(print);
    Module1::SaveSetting(QStringLiteral("OptPsbar"), Module1::state.OptPsbar);
}
