#include "seatchange/wait.h"

#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/largebold.h"
#include "platform/twips.h"
#include "platform/windowplace.h"
#include "results/room_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

using Module1::state;
using Platform::TwipsRect;

namespace {

const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& rect, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// The widest number, "10", must stand inside the box with a pixel to spare on each side.
// A stand-in font with wider digits than the original is made smaller until it does.
void fitDigits(QLabel* label)
{
    QFont font = label->font();
    const QRect room = label->contentsRect().adjusted(2, 2, -2, -2);
    while (font.pixelSize() > 8) {
        const QFontMetrics metrics(font);
        const QRect ink = metrics.tightBoundingRect(QStringLiteral("10"));
        const int width = std::max(ink.width(), metrics.horizontalAdvance(QStringLiteral("10")));
        if (width <= room.width() && ink.height() <= room.height())
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    label->setFont(font);
}

// The platform's own colours with every role set, so that a control does not take over
// the window's countdown colours.
QPalette standardPalette()
{
    QPalette palette = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            palette.setColor(g, r, palette.color(g, r));
        }
    return palette;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

WAIT::WAIT() : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint)
{
    // No title bar and no buttons in it; a tool window stays out of the task bar.
    setModal(true);
    setFixedSize(Platform::TwipsSize(5880, 4530));
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);

    const QFont big = Platform::UiFont(kMincho, 27.75, true);
    const QFont small = Platform::UiFont(kMincho, 14.25, true);
    Label4 = makeLabel(this, QStringLiteral("今回は、だれの"), TwipsRect(360, 240, 3855, 555), big);
    Label5 = makeLabel(this, QStringLiteral("隣りかなぁ・・・。(*^_^*)"),
                       TwipsRect(360, 960, 5295, 555), big);
    Label6 = makeLabel(this, QStringLiteral("＼(^_^)／"), TwipsRect(360, 1800, 2205, 555), big);
    Label7 = makeLabel(this, QStringLiteral("わくわく、どきどき・・・。"),
                       TwipsRect(2640, 2070, 2895, 285), small);
    Label1 = makeLabel(this, QStringLiteral("結果が出るまであと・・・"),
                       TwipsRect(360, 2850, 2955, 285), small);
    Label2 = makeLabel(this, QStringLiteral("10"), TwipsRect(3630, 2760, 1590, 1500),
                       Platform::UiFont(QStringLiteral("ＭＳ Ｐゴシック"), 72));
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label2->setAutoFillBackground(true);
    fitDigits(Label2);
    Label3 = makeLabel(this, QStringLiteral("秒"), TwipsRect(5310, 3720, 375, 375), small);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setGeometry(TwipsRect(240, 3540, 3045, 495));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    // The bar keeps the standard look whatever the window's colours.
    ProgressBar1->setPalette(standardPalette());

    // Load: the timer waits for the seat-change command to start it.
    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &WAIT::Timer1_Timer);
    ProgressBar1->setValue(0);

    // Centred on the screen.
    Platform::CentreOnPrimaryScreen(this);

    // The whole screen when the teacher chose it; the bold captions stay bold in large type.
    for (QLabel* caption : {Label1, Label3, Label4, Label5, Label6, Label7})
        Platform::KeepBoldInLargeType(caption);
    for (QWidget* control : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Label5,
                                                            Label6, Label7, ProgressBar1})
        m_design.push_back({control, control->geometry(), control->font()});
    if (state.OptFullScreen == QLatin1String("1"))
        SetFullScreen(true);
}

void WAIT::SetFullScreen(bool on)
{
    if (on == m_fullScreen)
        return;
    m_fullScreen = on;
    if (on) {
        Platform::EnterWholeScreen(this,
                                   Platform::WholeScreenFor(state.OptFullScreenDisplay.toInt(),
                                                            Forms::IfLoaded<PORONAMI>()));
    } else {
        Platform::LeaveWholeScreen(this, [this] {
            setFixedSize(Platform::TwipsSize(5880, 4530));
            Platform::CentreOnPrimaryScreen(this);
            arrange();
        });
    }
    arrange();
}

void WAIT::arrange()
{
    RoomView::Fit fit;
    if (m_fullScreen)
        fit = RoomView::FitInto(QRect(QPoint(), Platform::TwipsSize(5880, 4530)), rect());
    for (const DesignedPlace& place : m_design) {
        place.widget->setGeometry(fit.map(place.rect));
        place.widget->setFont(RoomView::ScaledFont(place.font, fit.scale));
    }
}

void WAIT::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_fullScreen)
        arrange();
}

void WAIT::Form_Activate()
{
    const QColor back = Platform::FromBgr(Module1::ColorFromText(state.CountdownBackColor));
    const QColor fore = Platform::FromBgr(Module1::ColorFromText(state.CountdownForeColor));
    Label2->setText(QStringLiteral("10"));
    for (QLabel* label : {Label1, Label3, Label4, Label5, Label6, Label7})
        setTextColor(label, fore);
    QPalette number = Label2->palette();
    number.setColor(QPalette::Window, fore);
    number.setColor(QPalette::WindowText, back);
    Label2->setPalette(number);
    QPalette window = palette();
    window.setColor(QPalette::Window, back);
    setPalette(window);
}

QString WAIT::FaceFor(int number)
{
    switch (number) {
    case 9:
        return QStringLiteral("　o(^_^)／");
    case 8:
        return QStringLiteral("　o(^_^)o");
    case 7:
        return QStringLiteral("＼(^_^)\\");
    case 6:
        return QStringLiteral("＼(^_^)／");
    case 5:
        return QStringLiteral("　\\(^_^)／");
    case 4:
        return QStringLiteral("　o(^_^)o");
    case 3:
        return QStringLiteral("＼(^_^)o");
    case 2:
        return QStringLiteral("　o(^_^)／");
    case 1:
        return QStringLiteral(" (^_^;)");
    case 0:
        return QStringLiteral(" (;ﾟoﾟ)");
    default:
        return QStringLiteral("＼(^_^)／");
    }
}

void WAIT::Timer1_Timer()
{
    const int number = Label2->text().toInt();
    if (number == 0) {
        Timer1->stop();
        if (Forms::IfLoaded<WAIT>() == this) {
            Forms::Unload<WAIT>();
        } else {
            hide();
            deleteLater();
        }
        return;
    }
    Label2->setText(QString::number(number - 1));
    Label6->setText(FaceFor(number - 1));

    ++TickCounter;
    ProgressBar1->setValue(TickCounter * 10);
    if (TickCounter >= 10)
        TickCounter = 0;
}

void WAIT::reject() {}

void WAIT::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

void WAIT::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // "10" is on the screen once this first paint (the window and every control on it) is
    // done: the seconds are counted from there, not from the start of the timer before the
    // window could be drawn. Should no paint come, the timer runs as started.
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, Timer1, [timer = Timer1] {
            if (timer->isActive())
                timer->start();
        });
    }
}

void WAIT::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void WAIT::keyPressEvent(QKeyEvent* event)
{
    // No key reaches anything: the countdown cannot be stopped or changed once it runs.
    event->accept();
}

void WAIT::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

void WAIT::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void WAIT::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
