#include "results/result.h"

#include "core/commands.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "platform/windowplace.h"
#include "results/paper_heading.h"
#include "results/seatmarks.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <algorithm>
#include <cmath>

// The views of the result: as the pupils see the room, and over the whole screen.

using Module1::state;

namespace {

// The heights of the toolbar strip and the status bar strip.
constexpr int kToolbarTwips = 360;
constexpr int kStatusBarTwips = 300;
// The room's border on the whole screen, at the normal size.
constexpr int kWholeScreenBorderTwips = 240;

QString onOff(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QRect RESULT::roomBand() const
{
    const int top = Platform::Px(kToolbarTwips);
    return QRect(0, top, m_designClientSize.width(),
                 m_designClientSize.height() - top - Platform::Px(kStatusBarTwips));
}

RoomView::RoomRects RESULT::roomAsSeen() const
{
    if (mnuPupilsView && mnuPupilsView->isChecked())
        return RoomView::TurnForPupils(m_designRoom, roomBand());
    return m_designRoom;
}

void RESULT::ArrangeRoom()
{
    const RoomView::RoomRects room = roomAsSeen();
    RoomView::Fit fit;
    if (m_fullScreen && !m_paperLayout) {
        // Nothing but the room, grown evenly into the whole screen with a narrow border.
        QRect content = room.desk;
        for (const RoomView::SeatRects& seat : room.seats)
            content = content.united(seat.box).united(seat.number);
        const int border = Platform::Px(kWholeScreenBorderTwips);
        fit = RoomView::FitInto(content.adjusted(-border, -border, border, border),
                                QRectF(ClientArea->rect()));
    } else if (roomScaled() && !m_paperLayout) {
        // The toolbar and the status bar keep their height across the whole width; the room
        // grows evenly into the rest.
        const int width = ClientArea->width();
        const int height = ClientArea->height();
        const int top = Platform::Px(kToolbarTwips);
        const int bottom = Platform::Px(kStatusBarTwips);
        Toolbar1->setGeometry(0, 0, width, top);
        StatusBar1->setGeometry(0, height - bottom, width, bottom);
        // The date and the time at the right end; the first panel takes the rest.
        const int dateAndTime = Panel[2]->width() + Panel[3]->width() + 2;
        const int first = width - dateAndTime;
        Panel[1]->resize(m_fullScreen ? std::max(Panel[1]->width(), first) : first,
                         Panel[1]->height());
        Panel[2]->move(Panel[1]->geometry().right() + 2, Panel[2]->y());
        Panel[3]->move(Panel[2]->geometry().right() + 2, Panel[3]->y());
        fit = RoomView::FitInto(roomBand(), QRectF(0, top, width, height - top - bottom));
    } else {
        placeStrips();
    }
    const QFont font = RoomView::ScaledFont(m_roomFont, fit.scale);
    const bool newFont = font != Label4->font();
    for (std::size_t i = 0; i < Label3.size() && i < room.seats.size(); ++i) {
        if (newFont)
            Label1[i]->setFont(font);
        Label3[i]->setGeometry(fit.map(room.seats[i].box));
        PlaceSexTag(Label3[i]);
        Platform::FitLabelText(Label3[i], font);
        QRect number = fit.map(room.seats[i].number);
        number.setWidth(
            std::max(number.width(), QFontMetrics(font).horizontalAdvance(Label1[i]->text())));
        Label1[i]->setGeometry(number);
    }
    if (newFont)
        Label4->setFont(font);
    Label4->setGeometry(fit.map(room.desk));
}

QImage RESULT::PaperPicture(const Seating& seating, double scale)
{
    LayOutForPaper(true);
    QImage picture(m_designClientSize * scale, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // At the screen's 96 dots per inch times the scale, the picture prints at screen size.
    const int dotsPerMeter = int(std::lround(96.0 * scale / 0.0254));
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    PaintPaperResult(painter, *this, seating);
    PaintPaperHeading(painter, *this);
    painter.end();
    LayOutForPaper(false);
    return picture;
}

void RESULT::SetFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    mnuFullScreen->setChecked(on);
    LeaveFullScreen->setEnabled(on);
    // The whole screen shows the room alone: the commands stay on their keys and on the
    // right-click menu.
    menuBar()->setVisible(!on);
    Toolbar1->setVisible(!on);
    StatusBar1->setVisible(!on);
    if (on) {
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        ClientArea->setMinimumSize(0, 0);
        ClientArea->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        Platform::EnterWholeScreen(this,
                                   Platform::WholeScreenFor(state.OptFullScreenDisplay.toInt(),
                                                            Forms::IfLoaded<PORONAMI>()));
    } else {
        Platform::LeaveWholeScreen(this, [this] {
            layout()->setSizeConstraint(QLayout::SetFixedSize);
            centre();
            ArrangeRoom();
        });
    }
    ArrangeRoom();
}

void RESULT::LayOutForPaper(bool paper)
{
    if (!roomScaled() || paper == m_paperLayout)
        return;
    m_paperLayout = paper;
    if (paper) {
        m_screenGeometry = ClientArea->geometry();
        ClientArea->setMinimumSize(0, 0);
        ClientArea->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        ClientArea->setGeometry(QRect(m_screenGeometry.topLeft(), m_designClientSize));
    } else {
        ClientArea->setGeometry(m_screenGeometry);
        if (!m_fullScreen)
            ClientArea->setFixedSize(m_screenGeometry.size());
    }
    ArrangeRoom();
}

void RESULT::mnuPupilsView_Click()
{
    const bool on = state.OptPupilsView != QLatin1String("1");
    state.OptPupilsView = onOff(on);
    mnuPupilsView->setChecked(on);
    Module1::SaveSetting(QStringLiteral("OptPupilsView"), state.OptPupilsView);
    ArrangeRoom();
}

void RESULT::mnuFullScreen_Click()
{
    const bool on = !m_fullScreen;
    Commands::SetFullScreenOption(on);
    SetFullScreen(on); // also when this screen is not the one in the table of screens
}

bool RESULT::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ClientArea && event->type() == QEvent::Resize && roomScaled() && !m_paperLayout)
        ArrangeRoom();
    return QMainWindow::eventFilter(watched, event);
}
