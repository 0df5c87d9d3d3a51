/*
 * Builds a fixed-size dialog of labels placed by twip coordinates, with lines painted around them,
 * and makes some of the labels act as links. The constructor installs the dialog as event filter
 * on every entry of Label1; eventFilter turns the watched label back into its array index and
 * passes moves and left clicks to Label1_MouseMove and Label1_Click. Those handlers work by index:
 * 10 and 11 form the mail link, 12 to 14 the home-page link. Moves over the background arrive in
 * mouseMoveEvent instead and put the link colours back.
 */
#include "info/info_ver.h"

#include "info/about.h"
#include "info/maker.h"
#include "platform/colors.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/windowplace.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

#ifdef Q_OS_WIN
#include <QFileInfo>
#include <QProcess>
#endif

using Platform::FromBgr;
using Platform::Px;
using Platform::UiFont;

namespace {

// Colours are written blue, green, red from the high byte down: 0x00FFFF has no blue and full
// green and red, which is yellow, and 0xC0FFFF adds blue C0.
constexpr quint32 Yellow = 0x00FFFF;
constexpr quint32 LightYellow = 0xC0FFFF;
constexpr quint32 Black = 0x000000;
constexpr quint32 LinkColor = 0xC0FFC0;  // light green
constexpr quint32 HoverColor = 0x00FF00; // green

bool isMailLabel(int index)
{
    return index == 10 || index == 11;
}
bool isHomePageLabel(int index)
{
    return index >= 12 && index <= 14;
}

void setTextColor(QLabel* label, quint32 bgr)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, FromBgr(bgr));
    label->setPalette(palette);
}

void showMailMissing(QWidget* owner)
{
    Platform::MsgBox(QStringLiteral("「Outlook Express」 が ｲﾝｽﾄｰﾙ されていません。"),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Warning,
                     QStringLiteral("OE ｲﾝｽﾄｰﾙ 確認"), owner);
}

void showBrowserMissing(QWidget* owner)
{
    Platform::MsgBox(QStringLiteral("「Internet Explorer」 が ｲﾝｽﾄｰﾙ されていません。"),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Warning,
                     QStringLiteral("IE ｲﾝｽﾄｰﾙ 確認"), owner);
}

} // namespace

INFO_VER::INFO_VER()
{
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The client area of the 5985 x 3975 window.
    setFixedSize(Platform::TwipsSize(5985 - 90, 3975 - 90));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FromBgr(0x808080));
    setPalette(palette);
    // Without tracking, moves arrive only while a button is held, and a link would keep its hover
    // colour after the mouse has left it.
    setMouseTracking(true);

    Image1 = new QLabel(this);
    Image1->setPixmap(QIcon(QStringLiteral(":/app/poronami.svg")).pixmap(32, 32));
    Image1->setGeometry(Px(690), Px(390), 32, 32);

    Frame1 = new QFrame(this);
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Frame1->setGeometry(Platform::TwipsRect(3630, 2055, 2265, 1800));
    // The picture and the frame are background: the mouse over them counts as over the screen.
    Image1->setMouseTracking(true);
    Frame1->setMouseTracking(true);

    const QFont mincho48 = UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 48, true);
    const QFont mincho12b = UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 12, true);
    const QFont mincho12 = UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 12);
    const QFont times14 = UiFont(QStringLiteral("Times New Roman"), 14.25);
    const QFont link = UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 11.25, false, true);
    const QString forWindows = QStringLiteral("for    Windows 2000/XP/Vista");

    struct Item {
        int index;
        QString text;
        int left, top;
        quint32 color;
        QFont font;
    };
    // Shadows first, so that each yellow copy stands in front of its black one.
    const Item items[] = {
        {0, QStringLiteral("ぽろなみ"), 1650, 390, Black, mincho48},
        {1, QStringLiteral("ぽろなみ"), 1530, 270, Yellow, mincho48},
        {2, QStringLiteral("君"), 5310, 1050, Black, mincho12b},
        {3, QStringLiteral("君"), 5190, 930, Yellow, mincho12b},
        {4, forWindows, 510, 1440, Black, times14},
        {5, forWindows, 420, 1350, Yellow, times14},
        {6, Maker::Copyright(), 510, 1770, Black, times14},
        {7, Maker::Copyright(), 420, 1680, Yellow, times14},
        {8, Maker::Name(), 3450, 1800, Black, mincho12},
        {9, Maker::Name(), 3360, 1710, Yellow, mincho12},
        {19, QStringLiteral("Ver.1.9J"), 510, 990, Black, times14},
        {18, QStringLiteral("Ver.1.9J"), 420, 900, LightYellow, times14},
        {10, QStringLiteral("E-Mail Address："), 420, 2325, LinkColor, link},
        {11, Maker::Mail(), 420, 2550, LinkColor, link},
        {12, QStringLiteral("URL Address："), 420, 2970, LinkColor, link},
        {13, Maker::HomePageHost(), 420, 3195, LinkColor, link},
        {14, Maker::HomePagePath(), 420, 3420, LinkColor, link},
    };
    // The slot in Label1 comes from the item's index, not from its place in the list. That lets
    // 19, a shadow, be created before 18, while the handlers still find both by number.
    for (const Item& item : items) {
        auto* label = new QLabel(item.text, this);
        label->setFont(item.font);
        label->setAttribute(Qt::WA_TranslucentBackground);
        setTextColor(label, item.color);
        label->adjustSize();
        label->move(Px(item.left), Px(item.top));
        Label1[std::size_t(item.index)] = label;
    }
    // Label 15 sits inside the frame; 16 and 17 are unused members of the array.
    Label1[15] = new QLabel(Frame1);
    // Its place is counted from the corner of Frame1, its parent: 60 and 90 twips in, and 2265 -
    // 120 = 2145 twips wide, so 60 stay free on either side.
    Label1[15]->setFont(UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 9));
    setTextColor(Label1[15], 0xFFFFC0);
    Label1[15]->setGeometry(Px(60), Px(90), Px(2265 - 120), Px(1800 - 150));
    Label1[15]->setWordWrap(true);
    // The filter loop below calls methods on every entry of the array, so these two slots need
    // real labels; a null pointer there would crash.
    Label1[16] = new QLabel(this);
    Label1[17] = new QLabel(this);
    Label1[16]->hide();
    Label1[17]->hide();

    const QString mailTip = QLatin1Char(' ') + Maker::Mail() + QLatin1Char(' ');
    const QString pageTip = QLatin1Char(' ') + Maker::DownloadPage() + QLatin1Char(' ');
    for (int index = 10; index <= 14; ++index) {
        QLabel* label = Label1[std::size_t(index)];
        label->setCursor(Qt::PointingHandCursor);
        label->setToolTip(isMailLabel(index) ? mailTip : pageTip);
    }
    for (QLabel* label : Label1) {
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setToolTip(QStringLiteral(" OK "));
    Command1->setFont(UiFont(QStringLiteral("MS UI Gothic"), 9));
    Command1->setGeometry(Platform::TwipsRect(4230, 1530, 1300, 300));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &INFO_VER::Command1_Click);
}

void INFO_VER::showEvent(QShowEvent* event)
{
    Platform::CentreOnPrimaryScreen(this);
    QDialog::showEvent(event);
}

bool INFO_VER::eventFilter(QObject* watched, QEvent* event)
{
    // The address of the watched object is looked up in the array; its distance from the start is
    // the label's index. Objects that are not in it keep the dialog's normal handling.
    const auto found = std::find(Label1.begin(), Label1.end(), watched);
    if (found == Label1.end())
        return QDialog::eventFilter(watched, event);
    const int index = int(found - Label1.begin());
    if (event->type() == QEvent::MouseMove) {
        Label1_MouseMove(index);
        // The event ends here. Passed on, it could reach mouseMoveEvent, which would put back the
        // link colour just replaced.
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // A click is a left release inside the label. On a label 60 pixels wide, a press dragged
        // to x = 80 and let go there does nothing, so the user can still back out.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint()))
            Label1_Click(index);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    return QDialog::eventFilter(watched, event);
}

void INFO_VER::mouseMoveEvent(QMouseEvent* event)
{
    Form_MouseMove();
    QDialog::mouseMoveEvent(event);
}

void INFO_VER::Form_MouseMove()
{
    for (int index = 10; index <= 14; ++index)
        setTextColor(Label1[std::size_t(index)], LinkColor);
}

void INFO_VER::Label1_MouseMove(int index)
{
    if (!isMailLabel(index) && !isHomePageLabel(index))
        return;
    // Links light up as a group. For index 13 mail is false, so 12, 13 and 14 match and turn green
    // while 10 and 11 return to the link colour; for index 10 it is the other way round.
    const bool mail = isMailLabel(index);
    for (int k = 10; k <= 14; ++k)
        setTextColor(Label1[std::size_t(k)], isMailLabel(k) == mail ? HoverColor : LinkColor);
}

void INFO_VER::Label1_Click(int index)
{
    if (isMailLabel(index)) {
        const QUrl address(QStringLiteral("mailto:") + Maker::Mail());
#ifdef Q_OS_WIN
        // The first three characters of the Windows folder are its drive: "C:\Windows" gives
        // "C:\". The program file found there decides between opening and the message; the address
        // itself goes to Platform::OpenAddress.
        const QString drive = qEnvironmentVariable("WinDir").left(3);
        if (QFileInfo::exists(drive +
                              QStringLiteral("Program Files\\Outlook Express\\MSIMN.EXE"))) {
            Platform::OpenAddress(address);
            return;
        }
        showMailMissing(this);
#else
        if (!Platform::OpenAddress(address))
            showMailMissing(this);
#endif
        return;
    }
    if (isHomePageLabel(index)) {
#ifdef Q_OS_WIN
        const QString drive = qEnvironmentVariable("WinDir").left(3);
        const QString product = OsProductName();
        QString browser;
        // "Windows NT" looks in a folder of its own, any other name in the usual one. An empty
        // name ends the click without a message.
        if (product == QLatin1String("Windows NT"))
            browser =
                drive + QStringLiteral("Program Files\\Plus!\\Microsoft Internet\\IEXPLORE.EXE");
        else if (!product.isEmpty())
            browser = drive + QStringLiteral("Program Files\\Internet Explorer\\IEXPLORE.EXE");
        else
            return;
        if (QFileInfo::exists(browser)) {
            QProcess::startDetached(browser, {Maker::HomePage()});
            return;
        }
        showBrowserMissing(this);
#else
        if (!Platform::OpenAddress(QUrl(Maker::HomePage())))
            showBrowserMissing(this);
#endif
    }
}

void INFO_VER::Command1_Click()
{
    close();
}

void INFO_VER::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::white);
    const auto line = [&painter](int x1, int y1, int x2, int y2) {
        painter.drawLine(Px(x1), Px(y1), Px(x2), Px(y2));
    };
    // The right line stops at 2220 and the bottom one at 3540 because Frame1 takes that corner,
    // from 3630, 2055 to 5895, 3855.
    line(90, 90, 5880, 90);
    line(90, 90, 90, 3840);
    line(5880, 90, 5880, 2220);
    line(90, 3840, 3540, 3840);
    line(210, 2160, 3540, 2160);
}
