/*
 * Shows a frameless window for a fixed time and holds it open against keys and close requests
 * until then. ShowSplash runs it modally; showEvent starts Timer1, whose handler sets m_timeUp
 * before it unloads the form. closeEvent reads that flag, while keyPressEvent and reject swallow
 * what the keyboard would do. The labels are placed once in the constructor, the black shadows
 * before the coloured copies.
 */
#include "info/initdisp.h"

#include "info/maker.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "platform/windowplace.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

using Platform::FromBgr;
using Platform::Px;
using Platform::UiFont;

namespace {

constexpr quint32 Yellow = 0x00FFFF;
constexpr quint32 LightYellow = 0xC0FFFF;
constexpr quint32 Black = 0x000000;

QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top, quint32 color,
                  const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Mouse events go through to the window beneath, so no label takes them.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, FromBgr(color));
    label->setPalette(palette);
    // Measured after the font is set, since the size depends on it.
    label->adjustSize();
    label->move(Px(left), Px(top));
    return label;
}

} // namespace

INITDISP::INITDISP()
{
    // No title bar, no system menu, not in the task bar.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(Platform::TwipsSize(8235, 3555));
    setCursor(Qt::WaitCursor);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FromBgr(0x808080));
    setPalette(palette);

    const QFont mincho72 = UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 72, true);
    const QFont mincho20 = UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 20.25, true);
    const QFont mincho18 = UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 18, true);
    const QFont times20 = UiFont(QStringLiteral("Times New Roman"), 20.25);
    const QFont times18 = UiFont(QStringLiteral("Times New Roman"), 18);
    const QString forWindows = QStringLiteral("for      Windows 2000/XP/Vista");

    // The black copies first, so that the yellow copies stand in front of their shadows.
    Label1 = makeLabel(this, QStringLiteral("ぽろなみ"), 1980, 390, Black, mincho72);
    Label8 = makeLabel(this, QStringLiteral("君"), 7380, 1290, Black, mincho20);
    Label4[0] = makeLabel(this, forWindows, 1650, 1890, Black, times20);
    Label2[0] = makeLabel(this, Maker::Copyright(), 1650, 2400, Black, times20);
    Label9[0] = makeLabel(this, Maker::Name(), 6090, 2430, Black, mincho18);
    Label9[2] = makeLabel(this, QStringLiteral("Ver.1.9J"), 540, 1320, Black, times18);

    // Label7 lies 120 twips left of and above its shadow Label1: 1980 - 1860 and 390 - 270.
    Label7 = makeLabel(this, QStringLiteral("ぽろなみ"), 1860, 270, Yellow, mincho72);
    Label3 = makeLabel(this, QStringLiteral("君"), 7260, 1170, Yellow, mincho20);
    Label4[1] = makeLabel(this, forWindows, 1530, 1770, Yellow, times20);
    Label2[1] = makeLabel(this, Maker::Copyright(), 1530, 2280, Yellow, times20);
    Label9[1] = makeLabel(this, Maker::Name(), 5955, 2310, Yellow, mincho18);
    Label9[3] = makeLabel(this, QStringLiteral("Ver.1.9J"), 450, 1200, LightYellow, times18);

    Label5 = makeLabel(this, QString(), 150, 3105, 0x0080FF,
                       UiFont(QStringLiteral("ＭＳ Ｐゴシック"), 11.25));
    Label5->setAlignment(Qt::AlignCenter);
    // makeLabel sized the label to an empty text. A strip 7935 twips wide replaces that, so
    // centred text has room.
    Label5->setGeometry(Platform::TwipsRect(150, 3105, 7935, 255));

    Picture1 = new QLabel(this);
    Picture1->setPixmap(QIcon(QStringLiteral(":/app/poronami.svg")).pixmap(32, 32));
    Picture1->setGeometry(Px(840), Px(630), 32, 32);
    // Created last, the picture would lie on top; this puts it behind the labels.
    Picture1->lower();

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(6000);
    connect(Timer1, &QTimer::timeout, this, &INITDISP::Timer1_Timer);
}

void INITDISP::ShowSplash()
{
    Platform::ShowModal(Forms::Get<INITDISP>());
    Forms::Unload<INITDISP>();
}

void INITDISP::Timer1_Timer()
{
    Timer1->stop();
    // The flag has to be set first: closeEvent ignores a close request for as long as it is false.
    m_timeUp = true;
    Forms::Unload<INITDISP>();
}

void INITDISP::showEvent(QShowEvent* event)
{
    Platform::CentreOnPrimaryScreen(this);
    // Started here rather than in the constructor, the time runs from the showing; showing the
    // window again starts the count afresh.
    Timer1->start();
    QDialog::showEvent(event);
}

void INITDISP::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(FromBgr(0xE0E0E0));
    painter.drawRect(QRect(QPoint(Px(90), Px(90)), QPoint(Px(8130), Px(3450))));
    // The line at 2970 divides the frame above Label5, which starts at 3105.
    painter.drawLine(Px(210), Px(2970), Px(8010), Px(2970));
}

// The splash goes away only by its timer: Esc and Alt+F4 are ignored.
void INITDISP::closeEvent(QCloseEvent* event)
{
    if (m_timeUp)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void INITDISP::keyPressEvent(QKeyEvent* event)
{
    // Accepted without a call to QDialog, so Esc and Enter do not reach its handling of them.
    event->accept();
}

// QDialog calls this to dismiss itself; with an empty body the window stays.
void INITDISP::reject() {}
