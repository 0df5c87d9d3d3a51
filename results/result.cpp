#include "results/result.h"

#include "core/classmodel.h"
#include "core/module1.h"
#include "core/room.h"
#include "info/about.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "platform/accessibility.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "platform/windowplace.h"
#include "results/paper_heading.h"
#include "results/reveal.h"
#include "results/seat_editing.h"
#include "results/seatmarks.h"
#include "results/wholescreen_menu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

using Module1::state;
using Platform::TwipsRect;

namespace {

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
// What a screen reader hears for a seat that shows no name.
const QString kEmptySeatName = QStringLiteral("空席");
constexpr int kHelpContext = 10023;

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

// The seat boxes are children that Qt hides and deletes after this destructor has freed the
// list of them; the editing's event filter on them must go first, or it would read that list.
RESULT::~RESULT()
{
    // A reveal watches the seats' events; it goes before the seats do, so that the events
    // of a closing window never reach it once this screen is only a QWidget.
    qDeleteAll(findChildren<SeatReveal*>(Qt::FindDirectChildrenOnly));
    if (Editing)
        Editing->seatsGoing();
}

RESULT::RESULT()
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_room(TheClass().room())
{
    setWindowTitle(QStringLiteral("ぽろなみ結果"));

    // The client area: everything below the menu bar, grey.
    ClientArea = new QWidget(this);
    ClientArea->setAutoFillBackground(true);
    QPalette grey = ClientArea->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    ClientArea->setPalette(grey);
    setCentralWidget(ClientArea);

    buildSeats();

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
    mnuPrintHeading = AddPrintHeadingItem(this, mnuOption);
    mnuOption->addSeparator();
    mnuPupilsView = mnuOption->addAction(QStringLiteral("生徒から見た向き(&T)"));
    mnuPupilsView->setCheckable(true);
    mnuFullScreen = mnuOption->addAction(QStringLiteral("大きく表示(&B)"));
    mnuFullScreen->setCheckable(true);
    mnuFullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    LeaveFullScreen = new QAction(this);
    LeaveFullScreen->setShortcut(QKeySequence(Qt::Key_Escape));
    LeaveFullScreen->setEnabled(false);
    addAction(LeaveFullScreen);
    // The teacher's hand on the seating, after the menu's own items.
    Editing = new SeatEditing(this);
    Editing->addCommandsTo(mnuOption);
    Editing->seatsBuilt();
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
    connect(mnuPupilsView, &QAction::triggered, this, [this](bool checked) {
        mnuPupilsView->setChecked(!checked);
        mnuPupilsView_Click();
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
    StatusBar1->setAutoFillBackground(true);
    StatusBar1->setPalette(standardPalette());
    const QFont small = Platform::UiFont(kGothic, 9);
    for (int i = 1; i <= 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setTextFormat(Qt::PlainText);
        panel->setFont(small);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setAlignment((i == 1 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
        Panel[std::size_t(i)] = panel;
    }
    placeStrips();
    Panel[1]->setText(QStringLiteral("結果に対しては・・・  いつも、(^_^)(^_^)ﾆｺﾆｺ 笑顔で了解"));

    // The clock.
    Timer1 = new QTimer(this);
    Timer1->setInterval(33000);
    connect(Timer1, &QTimer::timeout, this, &RESULT::Timer1_Timer);

    // Load step.
    // 1. The window's fixed size: the client area under the menu bar.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    centre();
    // 2. The status-bar option's tick; anything but "0" counts as on.
    const bool printStatusBar = state.OptPsbar != QLatin1String("0");
    mnuPrintStatusBar->setChecked(printStatusBar);
    state.OptPsbar = printStatusBar ? QStringLiteral("1") : QStringLiteral("0");
    // 3. The run now has a result to show again; while a roster file is in use the main
    // window offers the previous result at once, on a main window loaded for it when closed.
    if (TheClass().resultShown())
        Forms::Get<PORONAMI>();
    // 4. The clock panels, refreshed by the timer.
    Panel[2]->setText(state.TodayText);
    Panel[3]->setText(state.NowText);
    Timer1->start();

    // The views the teacher chose: the pupils' view, and over the whole screen.
    ClientArea->installEventFilter(this);
    AddWholeScreenMenu(this);
    mnuPupilsView->setChecked(state.OptPupilsView == QLatin1String("1"));
    ArrangeRoom();
    if (state.OptFullScreen == QLatin1String("1"))
        SetFullScreen(true);
}

void RESULT::buildSeats()
{
    const RoomLayout seatLayout(m_room, SeatScreenKind::Result);
    m_designClientSize = Platform::TwipsSize(seatLayout.ClientSize());
    if (!m_fullScreen)
        ClientArea->setFixedSize(m_designClientSize);
    const int seats = m_room.SeatCount();
    Label3.assign(std::size_t(seats), nullptr);
    Label1.assign(std::size_t(seats), nullptr);
    // Seats and their numbers. Each number comes before its box, so that a screen reader reads
    // the seats one by one, number then name.
    for (int k = 1; k <= seats; ++k) {
        auto* number = new QLabel(QStringLiteral("No.%1").arg(k), ClientArea);
        number->setTextFormat(Qt::PlainText);
        number->setFont(Platform::UiFont(kGothic, 12));
        // Where the stand-in font is wider than the original, the caption grows to the
        // right rather than losing its last digit.
        QRect numberRect = TwipsRect(seatLayout.NumberCaption(k));
        numberRect.setWidth(
            std::max(numberRect.width(), number->fontMetrics().horizontalAdvance(number->text())));
        number->setGeometry(numberRect);
        number->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette white = number->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        number->setPalette(white);
        Label1[std::size_t(k - 1)] = number;

        QLabel* box = makeBox(ClientArea, QString(), TwipsRect(seatLayout.SeatBox(k)));
        // The seats are reached in turn with the Tab key; the box is named by the name it
        // shows (空席 while it shows none), labelled by its number, which Orca speaks before
        // the name ("No.2 伊藤"), and described by its number for readers that read
        // descriptions.
        box->setFocusPolicy(Qt::TabFocus);
        box->setAccessibleDescription(number->text());
        box->setAccessibleName(kEmptySeatName);
        number->setBuddy(box);
        Label3[std::size_t(k - 1)] = box;
    }
    Label4 = makeBox(ClientArea, QStringLiteral("教     卓"), TwipsRect(seatLayout.Desk()));
    // The desk is lower than a seat box: its caption stands in the middle, not cut at the foot.
    Label4->setAlignment(Qt::AlignCenter);
    // The room as designed, from which every other view is laid out.
    m_designRoom = {};
    for (std::size_t i = 0; i < Label3.size(); ++i)
        m_designRoom.seats.push_back({Label3[i]->geometry(), Label1[i]->geometry()});
    m_designRoom.desk = Label4->geometry();
    m_roomFont = Label4->font();
    if (Editing)
        Editing->seatsBuilt();
}

void RESULT::placeStrips()
{
    const RoomLayout seatLayout(m_room, SeatScreenKind::Result);
    const int width = m_designClientSize.width();
    const int height = Platform::Px(300);
    Toolbar1->setGeometry(0, 0, width, Platform::Px(360));
    StatusBar1->setGeometry(0, m_designClientSize.height() - height, width, height);
    // The first panel takes what a wider room adds.
    const std::array<int, 4> widths{0, 7285 + seatLayout.ExtraWidth(), 1100, 1100};
    int x = 0;
    for (int i = 1; i <= 3; ++i) {
        QLabel* panel = Panel[std::size_t(i)];
        panel->setGeometry(x, 1, Platform::Px(widths[std::size_t(i)]), height - 2);
        x += panel->width() + 1;
    }
}

void RESULT::centre()
{
    // A room too large for the screen (the largest room at 200 % scaling) is shown smaller,
    // evenly, with toolbar and status bar at their height; the picture and the page keep the
    // normal size.
    const int strips = Platform::Px(360) + Platform::Px(300);
    m_windowScale = Platform::ShrinkToFitScreen(this, m_designClientSize,
                                                menuBar()->sizeHint().height(), strips);
    ClientArea->setFixedSize(Platform::ShrunkClientSize(m_designClientSize, strips, m_windowScale));
    adjustSize();
    if (m_windowScale < 1.0)
        Platform::PlaceWholeOnScreen(this);
    else
        Platform::CentreOnPrimaryScreen(this);
}

void RESULT::ShowRoom(const Room& room)
{
    // Another seating comes (a seat change, the previous result, a saved one): a reveal of
    // the one shown ends first.
    StopReveal(this);
    if (room == m_room)
        return;
    if (Editing)
        Editing->seatsGoing();
    for (QLabel* label : Label3)
        delete label;
    for (QLabel* label : Label1)
        delete label;
    delete Label4;
    Label4 = nullptr;
    m_room = room;
    m_shown = Seating::asShown(room, {});
    // The new room is laid out at its normal size until centre() fits the window to the screen.
    m_windowScale = 1.0;
    buildSeats();
    for (QLabel* label : Label1)
        label->show();
    for (QLabel* label : Label3)
        label->show();
    Label4->show();
    // The strips stay above the seats.
    Toolbar1->raise();
    StatusBar1->raise();
    placeStrips();
    if (!m_fullScreen)
        centre();
    ArrangeRoom();
}

void RESULT::SetSeatText(int seat, const QString& text)
{
    if (seat >= 1 && seat <= m_room.SeatCount() && Label3[std::size_t(seat - 1)]) {
        QLabel* box = Label3[std::size_t(seat - 1)];
        Platform::ShowName(box, text);
        // In the room's font (the desk's), smaller only when the name would not fit.
        Platform::FitLabelText(box, Label4->font());
        PlaceSexTag(box);
        // A seat left empty (" ") or reached by no member ("") is heard as 空席, not as nothing.
        if (text.trimmed().isEmpty())
            box->setAccessibleName(kEmptySeatName);
        QStringList seats = m_shown.seatTexts();
        seats[seat - 1] = text;
        m_shown = Seating::asShown(m_room, seats);
    }
    FileName.clear();
    if (Editing)
        Editing->seatTextSet();
}

void RESULT::ShowSeating(const Seating& seating)
{
    ShowSavedSeating(seating);
    Editing->seatingShown(seating);
}

void RESULT::ShowSavedSeating(const Seating& seating)
{
    ShowRoom(seating.room());
    // The boys' and girls' marks belong to the seating shown before; the caller marks this one.
    for (int n = 1; n <= seating.seatCount(); ++n) {
        SetSeatMark(n, SeatMark::None);
        SetSeatText(n, seating.at(n));
    }
    m_shown = seating;
}

void RESULT::SetSeatMark(int seat, SeatMark mark)
{
    if (seat < 1 || seat > m_room.SeatCount() || !Label3[std::size_t(seat - 1)])
        return;
    QLabel* box = Label3[std::size_t(seat - 1)];
    QPalette palette = box->palette();
    QColor colour = Label4 ? Label4->palette().color(QPalette::WindowText) : QColor(Qt::black);
    QString description = Label1[std::size_t(seat - 1)]->text();
    if (mark == SeatMark::Boy) {
        colour = QColor(0, 0, 192);
        description += QStringLiteral(" 男子");
    } else if (mark == SeatMark::Girl) {
        // 5 : 1 against the grey box (the brighter red of before reached 3.6 : 1).
        colour = QColor(150, 0, 0);
        description += QStringLiteral(" 女子");
    }
    palette.setColor(QPalette::WindowText, colour);
    box->setPalette(palette);
    ShowSexTag(box,
               mark == SeatMark::Boy    ? QStringLiteral("男")
               : mark == SeatMark::Girl ? QStringLiteral("女")
                                        : QString(),
               colour);
    Platform::FitLabelText(box, Label4->font());
    box->setAccessibleDescription(description);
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
    // 2. The previous-result command can show this result again.
    TheClass().resultShown();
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
