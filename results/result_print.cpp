#include "results/result.h"

#include "core/forms.h"
#include "core/module1.h"
#include "results/nopline.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QToolBar>

// Printing the result and its two options.

namespace {

// The screen's layout is drawn at 96 pixels per inch; the page shows it at the same size.
constexpr double kScreenDpi = 96.0;

// What the paper form changes, kept so that the screen can be put back exactly.
struct ScreenLook {
    QPalette client;
    bool clientFill = false;
    std::array<QPalette, 28> numbers;
    std::array<bool, 28> numberHidden{};
    std::array<bool, 28> boxHidden{};
    bool toolbarHidden = false;
    bool statusHidden = false;
};

ScreenLook takeLook(const RESULT& r)
{
    ScreenLook look;
    look.client = r.ClientArea->palette();
    look.clientFill = r.ClientArea->autoFillBackground();
    for (std::size_t i = 0; i < 28; ++i) {
        look.numbers[i] = r.Label1[i]->palette();
        look.numberHidden[i] = r.Label1[i]->isHidden();
        look.boxHidden[i] = r.Label3[i]->isHidden();
    }
    look.toolbarHidden = r.Toolbar1->isHidden();
    look.statusHidden = r.StatusBar1->isHidden();
    return look;
}

void putLook(RESULT& r, const ScreenLook& look)
{
    r.ClientArea->setPalette(look.client);
    r.ClientArea->setAutoFillBackground(look.clientFill);
    for (std::size_t i = 0; i < 28; ++i) {
        r.Label1[i]->setPalette(look.numbers[i]);
        r.Label1[i]->setHidden(look.numberHidden[i]);
        r.Label3[i]->setHidden(look.boxHidden[i]);
    }
    r.Toolbar1->setHidden(look.toolbarHidden);
    r.StatusBar1->setHidden(look.statusHidden);
}

// White background, black numbers, no toolbar; the status bar and the non-print rows as set.
void paperForm(RESULT& r)
{
    r.Toolbar1->hide();
    if (Module1::state.OptPsbar == QLatin1String("0"))
        r.StatusBar1->hide();
    QPalette white = r.ClientArea->palette();
    white.setColor(QPalette::Window, Qt::white);
    r.ClientArea->setPalette(white);
    r.ClientArea->setAutoFillBackground(true);
    for (QLabel* number : r.Label1) {
        QPalette black = number->palette();
        black.setColor(QPalette::WindowText, Qt::black);
        number->setPalette(black);
    }
    for (int row = 2; row <= 7; ++row) {
        if (Module1::state.OptLine[std::size_t(row)] != QLatin1String("1"))
            continue;
        for (int i = 4 * row - 4; i <= 4 * row - 1; ++i) {
            r.Label1[std::size_t(i)]->hide();
            r.Label3[std::size_t(i)]->hide();
        }
    }
}

// One page per copy, the client area at its on-screen size, centred on the paper.
bool printPages(QWidget* client, QPrinter& printer, int copies)
{
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double scale = printer.resolution() / kScreenDpi;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QSizeF size = QSizeF(client->size()) * scale;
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
        client->render(&painter, QPoint(), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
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

void RESULT::mnuPrint_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!Platform::ShowPrintDialog(&printer, this))
        return; // cancelled: nothing changes
    // The copies are printed here, one page each; a printer that copies on its own as well
    // would multiply them.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);

    const ScreenLook look = takeLook(*this);
    paperForm(*this);
    printPages(ClientArea, printer, copies);
    // Back to the screen's own look, after a failed print as well.
    putLook(*this, look);
}

void RESULT::mnuNoPrintLine_Click()
{
    // A screen of its own: it stays when the result screen closes.
    NOPLINE* dialog = Forms::Get<NOPLINE>();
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
