#include "results/result.h"

#include "core/forms.h"
#include "core/module1.h"
#include "info/about.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "platform/accessibility.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

using Module1::state;
using Platform::TwipsRect;

namespace {

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int kHelpContext = 10023;

// Seat No.k (index k - 1): the box's left and top, and its number's left, top and width.
struct SeatPlace {
    int boxLeft, boxTop, numberLeft, numberTop, numberWidth;
};
constexpr std::array<SeatPlace, 28> kSeats{{
    {7215, 5130, 7770, 4890, 495}, {5055, 5130, 5610, 4890, 495}, {2895, 5130, 3450, 4890, 495},
    {735, 5130, 1290, 4890, 615},  {7215, 4410, 7770, 4170, 495}, {5055, 4410, 5610, 4170, 495},
    {2895, 4410, 3450, 4170, 495}, {735, 4410, 1290, 4170, 615},  {7215, 3690, 7770, 3450, 495},
    {5055, 3690, 5550, 3450, 615}, {2895, 3690, 3390, 3450, 615}, {735, 3690, 1230, 3450, 615},
    {7215, 3000, 7710, 2760, 615}, {5055, 3000, 5550, 2760, 615}, {2895, 3000, 3390, 2760, 615},
    {735, 3000, 1230, 2760, 615},  {7215, 2250, 7710, 2010, 615}, {5055, 2250, 5550, 2010, 615},
    {2895, 2250, 3390, 2010, 615}, {735, 2250, 1230, 2010, 615},  {7215, 1530, 7710, 1290, 615},
    {5055, 1530, 5550, 1290, 615}, {2895, 1530, 3390, 1290, 615}, {735, 1530, 1230, 1290, 615},
    {7215, 810, 7680, 570, 615},   {5055, 810, 5550, 570, 615},   {2895, 810, 3390, 570, 615},
    {735, 810, 1230, 570, 615},
}};

// The platform's own colours with every role set, so that a strip standing on the grey
// client area does not take over its background.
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

// A bordered box with light grey background and black centred text.
QLabel* makeBox(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* box = new QLabel(text, parent);
    box->setTextFormat(Qt::PlainText);
    box->setGeometry(rect);
    box->setFont(Platform::UiFont(kGothic, 12));
    box->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 192));
    palette.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(palette);
    return box;
}

} // namespace

RESULT::RESULT() : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("ぽろなみ結果"));

    // The client area: everything below the menu bar, grey.
    ClientArea = new QWidget(this);
    ClientArea->setFixedSize(Platform::TwipsSize(9525, 6555));
    ClientArea->setAutoFillBackground(true);
    QPalette grey = ClientArea->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    ClientArea->setPalette(grey);
    setCentralWidget(ClientArea);

    // Seats and their numbers. Each number comes before its box, so that a screen reader reads
    // the seats one by one, number then name.
    for (int k = 1; k <= Module1::SeatCount; ++k) {
        const SeatPlace& place = kSeats[std::size_t(k - 1)];
        auto* number = new QLabel(QStringLiteral("No.%1").arg(k), ClientArea);
        number->setTextFormat(Qt::PlainText);
        number->setFont(Platform::UiFont(kGothic, 12));
        // Where the stand-in font is wider than the original, the caption grows to the
        // right rather than losing its last digit.
        QRect numberRect = TwipsRect(place.numberLeft, place.numberTop, place.numberWidth, 255);
        numberRect.setWidth(
            std::max(numberRect.width(), number->fontMetrics().horizontalAdvance(number->text())));
        number->setGeometry(numberRect);
        number->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette white = number->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        number->setPalette(white);
        Label1[std::size_t(k - 1)] = number;

        QLabel* box =
            makeBox(ClientArea, QString(), TwipsRect(place.boxLeft, place.boxTop, 1575, 345));
        // The seats are reached in turn with the Tab key; the box is named by the name it
        // shows and described by its number.
        box->setFocusPolicy(Qt::TabFocus);
        box->setAccessibleDescription(number->text());
        Label3[std::size_t(k - 1)] = box;
    }
    Label4 = makeBox(ClientArea, QStringLiteral("教     卓"), TwipsRect(4215, 5670, 1095, 315));
    // The room as designed, from which every other view is laid out.
    for (std::size_t i = 0; i < Label3.size(); ++i)
        m_designRoom.seats.push_back({Label3[i]->geometry(), Label1[i]->geometry()});
    m_designRoom.desk = Label4->geometry();
    m_designClientSize = ClientArea->size();
    m_roomFont = Label4->font();

    // Menus.
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(F)"));
    mnuResultSave = mnuFile->addAction(QStringLiteral("結果の保存(&S)..."));
    mnuPrint = mnuFile->addAction(QStringLiteral("印刷(&P)..."));
    // "P" is the print command's key already, so the picture has "I" (image).
    mnuSavePicture = mnuFile->addAction(QStringLiteral("画像として保存(&I)..."));
    mnuSaveTable = mnuFile->addAction(QStringLiteral("表として保存(&E)..."));
    mnuFile->addSeparator();
    mnuOK = mnuFile->addAction(QStringLiteral("了解(&X)"));
    QMenu* mnuOption = menuBar()->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    mnuNoPrintLine = mnuOption->addAction(QStringLiteral("非印刷行の設定(&L)..."));
    mnuPrintStatusBar = mnuOption->addAction(QStringLiteral("ｽﾃｰﾀｽﾊﾞｰの印刷(&S)"));
    mnuPrintStatusBar->setCheckable(true);
    mnuOption->addSeparator();
    mnuTeacherView = mnuOption->addAction(QStringLiteral("教卓から見る(&T)"));
    mnuTeacherView->setCheckable(true);
    mnuFullScreen = mnuOption->addAction(QStringLiteral("大きく表示(&B)"));
    mnuFullScreen->setCheckable(true);
    mnuFullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    LeaveFullScreen = new QAction(this);
    LeaveFullScreen->setShortcut(QKeySequence(Qt::Key_Escape));
    LeaveFullScreen->setEnabled(false);
    addAction(LeaveFullScreen);
    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuHelpContext_KeyWord[0] = mnuHelp->addAction(QStringLiteral("ﾄﾋﾟｯｸの検索(&H)"));
    mnuHelpContext_KeyWord[0]->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelpContext_KeyWord[1] = mnuHelp->addAction(QStringLiteral("当該ﾍﾙﾌﾟ(&C)"));
    mnuHelp->addSeparator();
    mnuVersion = mnuHelp->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));

    connect(mnuResultSave, &QAction::triggered, this, [this] { mnuResultSave_Click(); });
    connect(mnuPrint, &QAction::triggered, this, [this] { mnuPrint_Click(); });
    connect(mnuOK, &QAction::triggered, this, [this] { mnuOK_Click(); });
    connect(mnuNoPrintLine, &QAction::triggered, this, [this] { mnuNoPrintLine_Click(); });
    // The tick is the handler's to flip: undo the toggle the menu made on its own.
    connect(mnuPrintStatusBar, &QAction::triggered, this, [this](bool checked) {
        mnuPrintStatusBar->setChecked(!checked);
        mnuPrintStatusBar_Click();
    });
    connect(mnuSavePicture, &QAction::triggered, this, [this] { mnuSavePicture_Click(); });
    connect(mnuSaveTable, &QAction::triggered, this, [this] { mnuSaveTable_Click(); });
    // The ticks follow the settings: the handlers set them.
    connect(mnuTeacherView, &QAction::triggered, this, [this](bool checked) {
        mnuTeacherView->setChecked(!checked);
        mnuTeacherView_Click();
    });
    connect(mnuFullScreen, &QAction::triggered, this, [this](bool checked) {
        mnuFullScreen->setChecked(!checked);
        mnuFullScreen_Click();
    });
    connect(LeaveFullScreen, &QAction::triggered, this, [this] {
        if (m_fullScreen)
            mnuFullScreen_Click();
    });
    connect(mnuHelpContext_KeyWord[0], &QAction::triggered, this,
            [this] { mnuHelpContext_KeyWord_Click(0); });
    connect(mnuHelpContext_KeyWord[1], &QAction::triggered, this,
            [this] { mnuHelpContext_KeyWord_Click(1); });
    connect(mnuVersion, &QAction::triggered, this, [this] { mnuVersion_Click(); });

    // Toolbar along the top of the client area; separators at 1, 4 and 6.
    Toolbar1 = new QToolBar(ClientArea);
    Toolbar1->setGeometry(TwipsRect(0, 0, 9525, 360));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setAutoFillBackground(true);
    Toolbar1->setPalette(standardPalette());
    struct ButtonSpec {
        const char* icon;
        QString tip;
    };
    const std::array<ButtonSpec, 9> buttons{{
        {nullptr, {}},
        {nullptr, {}},
        {"save", QStringLiteral(" 結果の保存 ")},
        {"ok", QStringLiteral(" 了解  ")},
        {nullptr, {}},
        {"print", QStringLiteral(" 印刷 ")},
        {nullptr, {}},
        {"about", QStringLiteral(" ﾊﾞｰｼﾞｮﾝ情報 ")},
        {"help", QStringLiteral(" 当該ﾍﾙﾌﾟ ")},
    }};
    for (int i = 1; i <= 8; ++i) {
        const ButtonSpec& spec = buttons[std::size_t(i)];
        if (!spec.icon) {
            Toolbar1Button[std::size_t(i)] = Toolbar1->addSeparator();
            continue;
        }
        QAction* button =
            Toolbar1->addAction(QIcon(QStringLiteral(":/result/%1.svg").arg(spec.icon)), {});
        button->setToolTip(spec.tip);
        connect(button, &QAction::triggered, this, [this, i] { Toolbar1_ButtonClick(i); });
        Toolbar1Button[std::size_t(i)] = button;
    }
    Platform::NameToolbarButtons(Toolbar1);

    // Status bar along the bottom: the fixed text, the date and the time.
    StatusBar1 = new QWidget(ClientArea);
    StatusBar1->setGeometry(TwipsRect(0, 6255, 9525, 300));
    StatusBar1->setAutoFillBackground(true);
    StatusBar1->setPalette(standardPalette());
    const QFont small = Platform::UiFont(kGothic, 9);
    const int height = Platform::Px(300);
    int x = 0;
    const std::array<int, 4> widths{0, 7285, 1100, 1100};
    for (int i = 1; i <= 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setTextFormat(Qt::PlainText);
        panel->setFont(small);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment((i == 1 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        panel->setGeometry(x, 1, Platform::Px(widths[std::size_t(i)]), height - 2);
        x += panel->width() + 1;
        Panel[std::size_t(i)] = panel;
    }
    Panel[1]->setText(QStringLiteral("結果に対しては・・・  いつも、(^_^)(^_^)ﾆｺﾆｺ 笑顔で了解"));

    // The clock.
    Timer1 = new QTimer(this);
    Timer1->setInterval(33000);
    connect(Timer1, &QTimer::timeout, this, &RESULT::Timer1_Timer);

    // Load step.
    // 1. The window's fixed size: the client area under the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // 2. The status-bar option's tick; anything but "0" counts as on.
    const bool printStatusBar = state.OptPsbar != QLatin1String("0");
    mnuPrintStatusBar->setChecked(printStatusBar);
    state.OptPsbar = printStatusBar ? QStringLiteral("1") : QStringLiteral("0");
    // 3. The previous-result command, on a main window loaded for it when it is closed.
    if (!state.RosterFile.isEmpty())
        Forms::Get<PORONAMI>()->mnuResult->setEnabled(true);
    // 4.
    state.ResultReady = 1;
    // 5.
    Panel[2]->setText(state.TodayText);
    Panel[3]->setText(state.NowText);
    Timer1->start();

    // The views the teacher chose: from the desk, and over the whole screen.
    ClientArea->installEventFilter(this);
    mnuTeacherView->setChecked(state.OptTeacherView == QLatin1String("1"));
    ArrangeRoom();
    if (state.OptFullScreen == QLatin1String("1"))
        SetFullScreen(true);
}

void RESULT::SetSeatText(int seat, const QString& text)
{
    if (seat >= 1 && seat <= 28 && Label3[std::size_t(seat - 1)])
        Platform::ShowName(Label3[std::size_t(seat - 1)], text);
    FileName.clear();
}

void RESULT::Timer1_Timer()
{
    Module1::RefreshClockTexts();
    Panel[2]->setText(state.TodayText);
    Panel[3]->setText(state.NowText);
}

void RESULT::mnuOK_Click()
{
    // 1. Unloaded: the seat texts go with it.
    Timer1->stop();
    if (Forms::IfLoaded<RESULT>() == this) {
        Forms::Unload<RESULT>();
    } else {
        hide();
        deleteLater();
    }
    // 2.
    if (!state.RosterFile.isEmpty())
        Forms::Get<PORONAMI>()->mnuResult->setEnabled(true);
    // 3. The main window, loaded afresh when it had been closed.
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    main->raise();
    main->activateWindow();
}

void RESULT::mnuHelpContext_KeyWord_Click(int index)
{
    ScreenHelp(this, index, kHelpContext);
}

void RESULT::mnuVersion_Click()
{
    ShowAbout();
}

void RESULT::Toolbar1_ButtonClick(int index)
{
    switch (index) {
    case 2:
        mnuResultSave_Click();
        break;
    case 3:
        mnuOK_Click();
        break;
    case 5:
        mnuPrint_Click();
        break;
    case 7:
        mnuVersion_Click();
        break;
    case 8:
        mnuHelpContext_KeyWord_Click(1);
        break;
    default:
        break;
    }
}

void RESULT::closeEvent(QCloseEvent* event)
{
    // No close box: the screen is left through OK or a save.
    event->ignore();
}
