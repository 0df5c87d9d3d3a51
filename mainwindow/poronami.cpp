/*
 * Builds the main window, with menus, toolbar, status bar and logo on a fixed client area, and
 * ties its commands to Commands, Forms and the help. Toolbar buttons call the same handlers as the
 * menu items, chosen by position. Signals of the class model, opening menus and windows shown or
 * hidden lead to UpdateCommands and UpdateOptionCommands, which work out the enabled states
 * afresh. Colours, clock texts and options live in Module1::state: handlers write them there, and
 * labels and gradient are drawn from it. Quitting by menu, double click, title bar or session end
 * asks the same question first.
 */
#include "mainwindow/poronami.h"

#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/results/historylist.h"
#include "core/rosters/dialogsettings.h"
#include "core/seatchangerecord.h"
#include "info/about.h"
#include "info/htmlhelp.h"
#include "mainwindow/maker_texts.h"
#include "mainwindow/reveal_option.h"
#include "mainwindow/roomsize.h"
#include "mainwindow/sel_mcl.h"
#include "mainwindow/wholescreen_display.h"
#include "platform/accessibility.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "platform/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <exception>
#include <optional>

using Module1::state;

namespace {

// Client area 9525 x 6555 twips, toolbar strip 360, status bar strip 300.
constexpr int ClientWidthTwips = 9525;
// The toolbar and status bar strips lie inside this height; they are children of the client area.
// The status bar's top is therefore 6555 - 300 = 6255 twips.
constexpr int ClientHeightTwips = 6555;
constexpr int ToolbarHeightTwips = 360;
constexpr int StatusBarHeightTwips = 300;

const QString QuitText = QStringLiteral("「ぽろなみ君 for Windows」 を 終了しますか？");
const QString QuitTitle = QStringLiteral("終了確認");
const QString SameColorText = QStringLiteral("背景と文字に同じ色を設定しようとしました。");
const QString SameColorTitle = QStringLiteral("設定確認");
const QString StatusHint =
    QStringLiteral("ﾌｧｲﾙ(F) から「名簿の新規作成(N)」又は「名簿を開く(O)...」を選択して下さい");

// Brings the main window's option commands up to date whenever a window of the program shows
// or hides.
class WindowChangeWatcher : public QObject {
public:
    explicit WindowChangeWatcher(PORONAMI* main) : m_main(main) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool showOrHide = event->type() == QEvent::Show || event->type() == QEvent::Hide;
        // Not every object that is shown is a widget, so the type is tested before the cast; child
        // widgets are left out, as only whole windows matter here.
        if (showOrHide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            m_main->UpdateOptionCommands();
        // The watcher just looks on; returning true would keep windows from getting their show and
        // hide events.
        return false;
    }

private:
    PORONAMI* m_main;
};

QLabel* logoLabel(QWidget* parent, const QString& text, const QFont& font, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    return label;
}

void setTextColor(QLabel* label, std::uint32_t bgr)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Platform::FromBgr(bgr));
    label->setPalette(pal);
}

// A menu caption shows "&" literally only when doubled.
QString menuCaption(const QString& text)
{
    QString caption = text;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

} // namespace

// Splits the height into steps of a sixteenth and lowers blue from its base value towards 0 on the
// way down, with red and green kept. For a height of 480 the step is 30, i runs from 0 to 480 and
// gives 17 bands; with a blue base of 255 the band at i = 240 gets 255 - 127 = 128 and the last
// one 0.
std::vector<GradientBand> GradientBands(int width, int height,
                                        const std::array<std::int16_t, 3>& base)
{
    std::vector<GradientBand> bands;
    // The blue formula divides by the height, so an empty area must stop here.
    if (height <= 0)
        return bands;
    // Below 16 pixels height div 16 is 0; one band per pixel row ends the loop instead.
    const int step = std::max(1, height / 16);
    // The base values are signed 16-bit numbers, while qRgb keeps the low byte of each: unclamped,
    // 300 would come out as 44.
    const int r = std::clamp<int>(base[0], 0, 255);
    const int g = std::clamp<int>(base[1], 0, 255);
    const int b = std::clamp<int>(base[2], 0, 255);
    for (int i = 0; i <= height; i += step) {
        const int blue = b - (b * i) / height;
        // QRect includes both corner points, so a band at i = 30 with step 30 covers rows 29 to 60
        // and the next begins at row 59. The overlap leaves no gap, but makes the drawing order
        // count: later bands lie on top.
        bands.push_back({QRect(QPoint(-1, i - 1), QPoint(width, i + step)), qRgb(r, g, blue)});
    }
    return bands;
}

PORONAMI::PORONAMI()
{
    setWindowTitle(QStringLiteral("ぽろなみ君 for Windows"));
    // The window icon is the program's own, set for the whole application at start.
    // Fixed single border with a minimise box, no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    CommonDialog1 = RosterDialogs::MainOpenDialog();

    ClientArea = new QWidget(this);
    ClientArea->setFixedSize(Platform::Px(ClientWidthTwips), Platform::Px(ClientHeightTwips));
    ClientArea->installEventFilter(this);
    setCentralWidget(ClientArea);

    // These come before everything that sets states, since UpdateCommands touches menu items and
    // toolbar buttons alike, and ApplyLogoColors the labels.
    buildMenus();
    buildToolbar();
    buildStatusBar();
    buildLogo();

    Timer1 = new QTimer(this);
    // The clock panels are refreshed every 33 seconds, so they can lag behind by up to that time.
    Timer1->setInterval(33000);
    connect(Timer1, &QTimer::timeout, this, &PORONAMI::Timer1_Timer);
    Timer1->start();

    // The session manager may be used only while the signal is being delivered, so the slot has to
    // run inside it and not from the event queue.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &PORONAMI::onCommitDataRequest,
            Qt::DirectConnection);

    // The size: the client area as laid out, the menu bar above it; the frame is the window
    // manager's.
    adjustSize();
    setFixedSize(sizeHint());
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // The enabled states: the conditions and seat-change commands wait for the conditions
    // step of the class, the previous result for a result of this run.
    TheClass().mainWindowOpens();
    UpdateCommands();
    connect(&TheClass(), &ClassModel::stepChanged, this, &PORONAMI::UpdateCommands);
    connect(&TheClass(), &ClassModel::previousResultOfferChanged, this, &PORONAMI::UpdateCommands);
    UpdateOptionCommands();
    connect(&TheClass(), &ClassModel::rosterChanged, this, &PORONAMI::UpdateOptionCommands);
    connect(&TheClass(), &ClassModel::filesChanged, this, &PORONAMI::UpdateOptionCommands);
    // Made after the menus, because its first event may call UpdateOptionCommands, which needs
    // their items.
    m_windowWatcher = std::make_unique<WindowChangeWatcher>(this);

    // The history menu, from the list in the working folder (a missing list is empty). The
    // load leaves no roster file in use.
    for (const QString& name : History::ReadHistoryList())
        UpdateMenu(name);
    TheClass().forgetRosterFile();

    ApplyLogoColors();
    Panel[2]->setText(state.TodayText);
    Panel[3]->setText(state.NowText);
}

PORONAMI::~PORONAMI() = default;

void PORONAMI::buildMenus()
{
    QMenuBar* bar = menuBar();
    // Adds one item, with its shortcut if there is one, and ties it to a handler of this window.
    // The action is returned so that its state can be changed later.
    auto item = [this](QMenu* menu, const QString& caption, void (PORONAMI::*handler)(),
                       const QKeySequence& shortcut = {}) {
        QAction* action = menu->addAction(caption);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    mnuFile = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuFileCreate = item(mnuFile, QStringLiteral("名簿の新規作成(&N)"),
                         &PORONAMI::mnuFileCreate_Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileOpen = item(mnuFile, QStringLiteral("名簿を開く(&O)..."), &PORONAMI::mnuFileOpen_Click,
                       QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileImport =
        item(mnuFile, QStringLiteral("名簿の読み込み(&I)..."), &PORONAMI::mnuFileImport_Click);
    mnuFileExport =
        item(mnuFile, QStringLiteral("名簿の書き出し(&E)..."), &PORONAMI::mnuFileExport_Click);
    // The number of members is read as the menu opens. That is enough for this item, which has no
    // shortcut and no toolbar button to reach it by.
    connect(mnuFile, &QMenu::aboutToShow, this,
            [this] { mnuFileExport->setEnabled(TheClass().memberCount() > 0); });
    mnuFilePoronami = item(mnuFile, QStringLiteral("ぽろなみ実行(&G)"),
                           &PORONAMI::mnuFilePoronami_Click, QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuFile->addSeparator(); // mnuDummy7
    mnuEnd = item(mnuFile, QStringLiteral("ぽろなみ君 の終了(&X)..."), &PORONAMI::mnuEnd_Click);

    mnuDataManage = bar->addMenu(QStringLiteral("ﾃﾞｰﾀ管理(&M)"));
    mnuFileCopy = item(mnuDataManage, QStringLiteral("ｺﾋﾟｰ(&C)..."), &PORONAMI::mnuFileCopy_Click);
    mnuFileRename =
        item(mnuDataManage, QStringLiteral("名前の変更(&R)..."), &PORONAMI::mnuFileRename_Click);
    mnuBackup = item(mnuDataManage, QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ(&B)..."), &PORONAMI::mnuBackup_Click);
    mnuDataManage->addSeparator(); // mnuDummy8
    mnuFileDelete =
        item(mnuDataManage, QStringLiteral("削除(&D)..."), &PORONAMI::mnuFileDelete_Click);
    mnuDataManage->addSeparator();
    mnuSeatRecord =
        item(mnuDataManage, QStringLiteral("席替えの記録(&H)..."), &PORONAMI::mnuSeatRecord_Click);
    // The record file can appear or vanish without a signal of the model, so its command is
    // checked again each time the menu opens.
    connect(mnuDataManage, &QMenu::aboutToShow, this, &PORONAMI::UpdateOptionCommands);

    mnuLog = bar->addMenu(QStringLiteral("過去ﾛｸﾞ(&L)"));
    mnuResult = item(mnuLog, QStringLiteral("先程の結果(&R)"), &PORONAMI::mnuResult_Click,
                     QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* historySeparator = mnuLog->addSeparator();
    historySeparator->setVisible(false); // until the first history entry
    mnuFileArray[0] = historySeparator;

    mnuOption = bar->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    mnuInitialEdit = mnuOption->addMenu(QStringLiteral("初期設定(&I)"));
    mnuLogoMark =
        item(mnuInitialEdit, QStringLiteral("ﾛｺﾞの表示(&L)"), &PORONAMI::mnuLogoMark_Click);
    mnuLogoMark->setCheckable(true);
    mnuMainColor = item(mnuInitialEdit, QStringLiteral("ﾒｲﾝ画面の背景の選択(&S)..."),
                        &PORONAMI::mnuMainColor_Click);
    mnuCountColor = mnuInitialEdit->addMenu(QStringLiteral("ｶｳﾝﾄﾀﾞｳﾝ画面の配色(&C)"));
    mnuBack = item(mnuCountColor, QStringLiteral("背景色(&B)..."), &PORONAMI::mnuBack_Click);
    mnuFore = item(mnuCountColor, QStringLiteral("文字色(&F)..."), &PORONAMI::mnuFore_Click);
    mnuCondition = item(mnuOption, QStringLiteral("条件設定の変更(&C)"),
                        &PORONAMI::mnuCondition_Click, QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuRoomSize =
        item(mnuOption, QStringLiteral("教室の広さ(&W)..."), &PORONAMI::mnuRoomSize_Click);
    mnuSeatRules =
        item(mnuOption, QStringLiteral("席替えのきまり(&K)..."), &PORONAMI::mnuSeatRules_Click);
    connect(mnuOption, &QMenu::aboutToShow, this, &PORONAMI::UpdateOptionCommands);
    mnuOption->addSeparator();
    mnuFullScreen = item(mnuOption, QStringLiteral("大きく表示(&B)"),
                         &PORONAMI::mnuFullScreen_Click, QKeySequence(Qt::Key_F11));
    mnuFullScreen->setCheckable(true);
    // setChecked does not emit triggered, so showing the stored option here does not run
    // mnuFullScreen_Click and flip it.
    mnuFullScreen->setChecked(Module1::state.OptFullScreen == QLatin1String("1"));
    mnuFullScreenDisplay = AddWholeScreenDisplayMenu(mnuOption);
    mnuReveal = AddRevealMenu(mnuOption);

    mnuHelp = bar->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    const std::array<QString, 2> helpCaptions = {QStringLiteral("ﾄﾋﾟｯｸの検索(&H)"),
                                                 QStringLiteral("目次(&C)")};
    for (int index = 0; index < 2; ++index) {
        QAction* action = mnuHelp->addAction(helpCaptions[std::size_t(index)]);
        connect(action, &QAction::triggered, this,
                [this, index] { mnuHelpContext_KeyWord_Click(index); });
        mnuHelpContext_KeyWord[std::size_t(index)] = action;
    }
    mnuHelpContext_KeyWord[0]->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelp->addSeparator(); // mnudummy5
    mnuVersion = item(mnuHelp, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."), &PORONAMI::mnuVersion_Click);
}

void PORONAMI::buildToolbar()
{
    // A child of the client area, not a tool bar docked in the main window's layout; it therefore
    // needs a place and a size of its own, and a filled background to cover the gradient.
    Toolbar1 = new QToolBar(ClientArea);
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setGeometry(0, 0, Platform::Px(ClientWidthTwips), Platform::Px(ToolbarHeightTwips));
    Toolbar1->setAutoFillBackground(true);
    Toolbar1->installEventFilter(this);

    struct Button {
        const char* picture; // nullptr: a separator
        QString tooltip;
    };
    // The order is fixed. A button's position, counted from 1 with separators included, is the
    // number that Toolbar1_ButtonClick switches on and UpdateCommands uses, so an entry inserted
    // here shifts the numbers in both.
    const std::array<Button, 12> buttons = {{
        {nullptr, {}},
        {"new", QStringLiteral(" 名簿の新規作成 ")},
        {"open", QStringLiteral(" 名簿を開く ")},
        {nullptr, {}},
        {"delete", QStringLiteral(" ﾌｧｲﾙの削除 ")},
        {nullptr, {}},
        {"condition", QStringLiteral(" 設定条件の変更 ")},
        {"run", QStringLiteral(" ぽろなみ実行 ")},
        {"end", QStringLiteral(" 終了 ")},
        {nullptr, {}},
        {"version", QStringLiteral(" ﾊﾞｰｼﾞｮﾝ情報 ")},
        {"help", QStringLiteral(" ﾍﾙﾌﾟ ")},
    }};
    for (int position = 1; position <= 12; ++position) {
        const Button& b = buttons[std::size_t(position - 1)];
        QAction* action = nullptr;
        if (!b.picture) {
            action = Toolbar1->addSeparator();
        } else {
            action = Toolbar1->addAction(
                QIcon(QStringLiteral(":/main/%1.svg").arg(QLatin1String(b.picture))), QString());
            action->setToolTip(b.tooltip);
            connect(action, &QAction::triggered, this,
                    [this, position] { Toolbar1_ButtonClick(position); });
        }
        Toolbar1Button[std::size_t(position)] = action;
    }
    Platform::NameToolbarButtons(Toolbar1);
}

void PORONAMI::buildStatusBar()
{
    const int top = Platform::Px(ClientHeightTwips - StatusBarHeightTwips);
    const int height = Platform::Px(StatusBarHeightTwips);
    StatusBar1 = new QWidget(ClientArea);
    StatusBar1->setGeometry(0, top, Platform::Px(ClientWidthTwips), height);
    StatusBar1->setAutoFillBackground(true);
    StatusBar1->installEventFilter(this);

    // The widths add up to 9480 of the 9525 twips, which leaves room for the one-pixel gaps.
    const std::array<int, 3> widths = {Platform::Px(7290), Platform::Px(1095), Platform::Px(1095)};
    int left = 1;
    for (int n = 1; n <= 3; ++n) {
        auto* panel = new QLabel(StatusBar1);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setFont(Platform::UiFont(QStringLiteral("MS UI Gothic"), 9));
        panel->setIndent(3);
        const int w = widths[std::size_t(n - 1)];
        panel->setGeometry(left, 2, w, height - 3);
        // If Px(7290) is 486, the second panel starts at 1 + 486 + 1 = 488.
        left += w + 1;
        panel->installEventFilter(this);
        Panel[std::size_t(n)] = panel;
    }
    // The date and time fill their narrow panels: no indent, centred.
    for (QLabel* panel : {Panel[2], Panel[3]}) {
        panel->setIndent(0);
        panel->setAlignment(Qt::AlignCenter);
    }
    Panel[1]->setText(StatusHint);
    Panel[1]->setToolTip(StatusHint);
}

void PORONAMI::buildLogo()
{
    using Platform::TwipsRect;
    using Platform::UiFont;
    const QString mincho = QStringLiteral("ＭＳ Ｐ明朝");
    const QString roman = QStringLiteral("Times New Roman");
    const QString title = QStringLiteral("ぽろなみ");
    const QString kun = QStringLiteral("君");
    const QString platforms = QStringLiteral("for      Windows 2000/XP/Vista");
    const QFont titleFont = UiFont(mincho, 72, true);
    const QFont kunFont = UiFont(mincho, 20.25, true);
    const QFont romanFont = UiFont(roman, 18);
    const QFont makerFont = UiFont(mincho, 15.75, true);

    // The second copies first, so that the first copies lie on top of them.
    Label2[0] = logoLabel(ClientArea, title, titleFont, TwipsRect(1950, 2085, 5535, 1335));
    Label3 = logoLabel(ClientArea, kun, kunFont, TwipsRect(7350, 2985, 495, 465));
    Label4 = logoLabel(ClientArea, platforms, romanFont, TwipsRect(2550, 3675, 4575, 375));
    Label8 = logoLabel(ClientArea, MakerTexts::CopyrightLine, romanFont,
                       TwipsRect(2550, 4140, 3705, 405));
    Label10 =
        logoLabel(ClientArea, MakerTexts::MakerName, makerFont, TwipsRect(6435, 4170, 735, 375));

    // Each front copy lies 120 twips left of and above its shadow, here 1950 - 1830 and 2085 -
    // 1965; moving one means moving the other.
    Label1 = logoLabel(ClientArea, title, titleFont, TwipsRect(1830, 1965, 5415, 1335));
    Label5 = logoLabel(ClientArea, kun, kunFont, TwipsRect(7230, 2865, 495, 495));
    Label7 = logoLabel(ClientArea, platforms, romanFont, TwipsRect(2430, 3555, 4575, 375));
    Label6 = logoLabel(ClientArea, MakerTexts::CopyrightLine, romanFont,
                       TwipsRect(2430, 4020, 3705, 405));
    Label9 =
        logoLabel(ClientArea, MakerTexts::MakerName, makerFont, TwipsRect(6315, 4050, 735, 375));

    for (QLabel* label :
         {Label2[0], Label3, Label4, Label8, Label10, Label1, Label5, Label7, Label6, Label9})
        label->installEventFilter(this);
}

// Changes the tick alone. setChecked does not emit triggered, so mnuLogoMark_Click does not run
// and the setting is not saved again.
void PORONAMI::SetLogoTick(bool ticked)
{
    mnuLogoMark->setChecked(ticked);
}

// Derives the states from the model's current step, so it can be called at any time. The roster
// commands and the run commands are never enabled together: while conditions are being set, a
// roster cannot be created, opened or imported from here, and at other steps the conditions and
// the seat change are out of reach. Disabling an action also switches off its shortcut, such as
// Ctrl+N.
void PORONAMI::UpdateCommands()
{
    const bool settingConditions = TheClass().step() == ClassModel::Step::SettingConditions;
    for (QAction* roster :
         {mnuFileCreate, mnuFileOpen, mnuFileImport, Toolbar1Button[2], Toolbar1Button[3]})
        roster->setEnabled(!settingConditions);
    for (QAction* run : {mnuCondition, Toolbar1Button[7], Toolbar1Button[8], mnuFilePoronami})
        run->setEnabled(settingConditions);
    mnuResult->setEnabled(TheClass().previousResultOffered());
}

// Adds one entry at the end of the log menu. It does not look for an entry with the same name, so
// a repeated name is listed twice.
void PORONAMI::UpdateMenu(const QString& caption)
{
    mnuFileArray[0]->setVisible(true);
    // The counter is one byte and is never reset. Past 255 the numbering starts again at
    // 1 (0 is the separator). A list edited by hand can give one window more than 255
    // entries, so a number may name two items: each item opens the file it shows.
    state.HistoryMenuCount =
        state.HistoryMenuCount == 255 ? std::uint8_t(1) : std::uint8_t(state.HistoryMenuCount + 1);
    // Copied for the lambda below, as the shared counter moves on with the next entry.
    const int number = state.HistoryMenuCount;
    QAction* entry = mnuLog->addAction(menuCaption(caption));
    entry->setData(caption); // the name as listed, without the menu's doubled "&"
    entry->setVisible(true);
    connect(entry, &QAction::triggered, this,
            [number, entry] { Commands::OpenHistoryEntry(number, entry->data().toString()); });
    // After the numbering has started again, this replaces the pointer to an older entry; that
    // action stays in the menu and still works, since its lambda holds its own pointer.
    mnuFileArray[number] = entry;
}

void PORONAMI::ApplyLogoColors()
{
    for (QLabel* label : {Label1, Label5, Label6, Label7, Label9})
        setTextColor(label, state.LogoColor);
    for (QLabel* label : {Label2[0], Label3, Label4, Label8, Label10})
        setTextColor(label, state.LogoShadowColor);
}

// Both the colours and the texts are read again from the shared state, so changes made to it while
// another window was in front show up on return.
void PORONAMI::Form_Activate()
{
    ApplyLogoColors();
    Panel[2]->setText(state.TodayText);
    Panel[3]->setText(state.NowText);
}

void PORONAMI::showEvent(QShowEvent* event)
{
    // The first showing counts as an activation even where the window manager does not
    // activate the window.
    Form_Activate();
    QMainWindow::showEvent(event);
}

void PORONAMI::changeEvent(QEvent* event)
{
    // The event comes for losing activation as well as gaining it; the second test keeps the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QMainWindow::changeEvent(event);
}

bool PORONAMI::eventFilter(QObject* watched, QEvent* event)
{
    // A painter may be opened on the client area here because the filter runs during its own paint
    // event. Returning true skips the widget's own painting; toolbar, labels and status bar paint
    // themselves on top afterwards.
    if (watched == ClientArea && event->type() == QEvent::Paint) {
        // Black under the gradient, then the bands, each over the one before.
        QPainter painter(ClientArea);
        painter.fillRect(ClientArea->rect(), Qt::black);
        for (const GradientBand& band :
             GradientBands(ClientArea->width(), ClientArea->height(), state.GradientBase))
            painter.fillRect(band.rect, QColor(band.color));
        return true;
    }
    // A double click on the background, a logo label, the toolbar or the status bar.
    if (event->type() == QEvent::MouseButtonDblClick) {
        AskToQuit();
        // Consumed, so that a double click on a label does not travel on to the client area and
        // ask a second time.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void PORONAMI::AskToQuit()
{
    if (Platform::MsgBox(QuitText, Platform::MsgButtons::OkCancel, Platform::MsgIcon::Question,
                         QuitTitle, this) == Platform::Answer::Ok)
        Platform::EndProcess();
}

// Returns true to refuse the closing, the reverse of what one might expect. After Ok the process
// is ended here, so false counts only if EndProcess returns.
bool PORONAMI::Form_QueryUnload()
{
    if (Platform::MsgBox(QuitText, Platform::MsgButtons::OkCancel, Platform::MsgIcon::Question,
                         QuitTitle, this) != Platform::Answer::Ok)
        return true;
    Platform::EndProcess();
    return false;
}

void PORONAMI::closeEvent(QCloseEvent* event)
{
    // Only the user's close (title bar, system menu) asks; a close by the program does not.
    if (event->spontaneous() && Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
}

void PORONAMI::onCommitDataRequest(QSessionManager& manager)
{
    // The session is ending (logout, shutdown): the same question; Cancel keeps it going.
    if (!manager.allowsInteraction())
        return;
    // allowsInteraction has taken the right to ask the user; it is given back by release as soon
    // as the question is answered, and the shutdown is cancelled only after that.
    const bool refused = Form_QueryUnload();
    manager.release();
    if (refused)
        manager.cancel();
}

void PORONAMI::Timer1_Timer()
{
    // Writes new texts to the shared state, from which the panels then copy; the other way round
    // they would show the old ones.
    Module1::RefreshClockTexts();
    Panel[2]->setText(state.TodayText);
    Panel[3]->setText(state.NowText);
}

void PORONAMI::Toolbar1_ButtonClick(int index)
{
    // The numbers are positions from buildToolbar. Separators hold 1, 4, 6 and 10 and have no
    // click connected. Help passes 1 and so opens the contents, while F1 opens the index.
    switch (index) {
    case 2:
        mnuFileCreate_Click();
        break;
    case 3:
        mnuFileOpen_Click();
        break;
    case 5:
        mnuFileDelete_Click();
        break;
    case 7:
        mnuCondition_Click();
        break;
    case 8:
        mnuFilePoronami_Click();
        break;
    case 9:
        mnuEnd_Click();
        break;
    case 11:
        mnuVersion_Click();
        break;
    case 12:
        mnuHelpContext_KeyWord_Click(1);
        break;
    default:
        break;
    }
}

// The toolbar calls this and other handlers directly, not through the menu actions. A disabled
// menu item alone would not stop its button, which is why UpdateCommands sets both.
void PORONAMI::mnuFileCreate_Click()
{
    Commands::NewRoster();
}

void PORONAMI::mnuFileImport_Click()
{
    Commands::ImportRoster();
}

void PORONAMI::mnuFileExport_Click()
{
    Commands::ExportRoster();
}
void PORONAMI::mnuFileOpen_Click()
{
    Commands::OpenRoster();
}
void PORONAMI::mnuFilePoronami_Click()
{
    Commands::SeatChange();
}
void PORONAMI::mnuEnd_Click()
{
    AskToQuit();
}
void PORONAMI::mnuFileCopy_Click()
{
    Commands::CopyFile();
}
void PORONAMI::mnuFileRename_Click()
{
    Commands::RenameFile();
}
void PORONAMI::mnuBackup_Click()
{
    Commands::Backup();
}
void PORONAMI::mnuFileDelete_Click()
{
    Commands::DeleteFile();
}
void PORONAMI::mnuResult_Click()
{
    Commands::PreviousResult();
}

void PORONAMI::mnuLogoMark_Click()
{
    // The action has ticked or unticked itself already.
    state.OptLogo = mnuLogoMark->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    Module1::SaveSetting(QStringLiteral("OptLogo"), state.OptLogo);
}

void PORONAMI::mnuMainColor_Click()
{
    // Asked before Forms::Get, since a form that Get has just created would count as open too.
    const bool wasOpen = Forms::IsLoaded<SEL_MCL>();
    SEL_MCL* dialog = Forms::Get<SEL_MCL>();
    dialog->show();
    if (wasOpen) {
        // Asked again while open: bring it forward rather than open a second one.
        dialog->raise();
        dialog->activateWindow();
    }
}

namespace {

// Chooses one countdown colour; refuses the colour of the other one. Returns the new colour
// text, or an empty text when nothing changes.
QString chooseCountdownColor(QWidget* owner, const QString& current, const QString& other)
{
    // Empty means cancelled. A plain number could not say so, because 0 is a colour as well,
    // black.
    std::optional<quint32> chosen;
    try {
        chosen = Platform::ChooseColor(Module1::ColorFromText(current), owner);
    } catch (const std::exception&) {
        return QString();
    }
    if (!chosen)
        return QString();
    // Compared as numbers, so two texts that spell the same colour differently still count as
    // equal.
    if (*chosen == Module1::ColorFromText(other)) {
        Platform::MsgBox(SameColorText, Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                         SameColorTitle, owner);
        return QString();
    }
    // Stored in decimal: 0x00FFFF becomes "65535".
    return QString::number(*chosen);
}

} // namespace

void PORONAMI::mnuBack_Click()
{
    // The text colour is passed as the one to avoid; mnuFore_Click swaps the two, so the pair
    // cannot be made equal from either side.
    const QString color =
        chooseCountdownColor(this, state.CountdownBackColor, state.CountdownForeColor);
    if (color.isEmpty())
        return;
    state.CountdownBackColor = color;
    Module1::SaveSetting(QStringLiteral("OptBColor"), color);
}

void PORONAMI::mnuFore_Click()
{
    const QString color =
        chooseCountdownColor(this, state.CountdownForeColor, state.CountdownBackColor);
    if (color.isEmpty())
        return;
    state.CountdownForeColor = color;
    Module1::SaveSetting(QStringLiteral("OptFColor"), color);
}

void PORONAMI::mnuSeatRules_Click()
{
    Commands::SeatRules();
}

void PORONAMI::mnuSeatRecord_Click()
{
    Commands::ShowSeatChangeRecord();
}

void PORONAMI::mnuCondition_Click()
{
    Commands::ShowConditions();
}

void PORONAMI::UpdateRoomSizeCommand()
{
    Platform::EnableCommand(mnuRoomSize,
                            !Commands::RosterEditorShown() && !Commands::ConditionsScreenLoaded());
}

// Runs inside the show and hide events of windows, through WindowChangeWatcher, so it must not
// show or hide a window itself, or it would set itself off again. It may also look up a file each
// time, so work added here is repeated often.
void PORONAMI::UpdateOptionCommands()
{
    UpdateRoomSizeCommand();
    const ClassModel& model = TheClass();
    Platform::EnableCommand(mnuSeatRules, !model.rulesFile().isEmpty() && model.memberCount() > 0);
    const QString record = SeatChangeRecord::RecordPathBeside(model.rulesFile());
    Platform::EnableCommand(mnuSeatRecord, !record.isEmpty() && QFileInfo::exists(record));
}

void PORONAMI::mnuRoomSize_Click()
{
    // The room of an open roster cannot change under it.
    UpdateRoomSizeCommand();
    // The state is worked out just before this test, so a command chosen on an old state ends here
    // without a message.
    if (!mnuRoomSize->isEnabled())
        return;
    ROOMSIZE* dialog = Forms::Get<ROOMSIZE>();
    dialog->exec();
    Forms::Unload<ROOMSIZE>();
}

void PORONAMI::mnuFullScreen_Click()
{
    // The new state follows the setting, so the tick is right whether or not the item has
    // flipped its own check mark already.
    Commands::SetFullScreenOption(Module1::state.OptFullScreen != QLatin1String("1"));
}

void PORONAMI::mnuHelpContext_KeyWord_Click(int index)
{
    if (index == 0)
        HtmlHelp(this, Module1::HelpFileName, HH_DISPLAY_INDEX, QString());
    else
        HtmlHelp(this, Module1::HelpFileName, HH_DISPLAY_TOC);
}

void PORONAMI::mnuVersion_Click()
{
    ShowAbout();
}
