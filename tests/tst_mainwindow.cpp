// The main window: its load (enabled commands, history menu), the background gradient, the
// clock panels and the quit question on each of its triggers.
#include "core/classmodel.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "platform/textfile.h"
#include "support/testenv.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using Module1::state;

// Checks the main window against a test environment that answers message boxes and counts requests
// to end the process. The tests prepare what the window depends on (the history list file, the
// saved colour scheme, the clock, the shared state), then open it through loadMain and compare its
// menus, geometry, colours and texts. The gradient is checked twice: as the list of bands
// GradientBands computes, and as pixels grabbed from the window. The last tests cover how the
// window goes away: the quit question for user triggers, no question for closes made by the
// program, and the table of screens during destruction.
class tst_mainwindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row too. The history counter lives in the shared state and outlasts a
    // window, so historyMenuFromList can expect numbers from 1 only after this reset.
    void init() { TestEnv::reset(); }
    void loadSetsEnabledStates_data();
    void loadSetsEnabledStates();
    void historyMenuFromList_data();
    void historyMenuFromList();
    void recreatedWindowListsEachEntryOnceNumberedOn();
    void historyNumbersStayValidPastTheByteLimit();
    void gradientBandsFor420Pixels_data();
    void gradientBandsFor420Pixels();
    void gradientBandsForLowAreas_data();
    void gradientBandsForLowAreas();
    void gradientPaintedOnWindow_data();
    void gradientPaintedOnWindow();
    void logoAtItsPositionsInSchemeColours();
    void timerRefreshesClockPanels();
    void activationAppliesLogoColoursAndClockTexts();
    void quitQuestion_data();
    void quitQuestion();
    void programClosesAreNotAsked();
    void screenBeingDestroyedIsNoLongerLoaded();
};

namespace {

const QString kQuitText = QStringLiteral("「ぽろなみ君 for Windows」 を 終了しますか？");
const QString kQuitTitle = QStringLiteral("終了確認");

// Writes one CP932 line with CR LF per name, into the current directory. Call it before loadMain,
// as the tests expect the menu to be filled once the window is loaded. An empty list still creates
// the file, which is a different case from having no file.
void writeHistoryList(const QStringList& names)
{
    QFile file(QStringLiteral("ぽろなみ.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QString text;
    for (const QString& name : names)
        text += name + QStringLiteral("\r\n");
    file.write(Platform::EncodeCp932(text).value());
}

// Settings, history list and counter have to be in place before this call, because the tests look
// at what the load made of them.
PORONAMI* loadMain()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    return main;
}

// Notes what the table of screens says of the main window each time the window hides.
class HideWatcher : public QObject {
public:
    // One entry per hide, true if the table still gave out the window in either way of asking.
    QList<bool> loaded;

protected:
    // Returning false lets the window handle its events as usual, so that watching does not change
    // the hide.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            loaded << (Forms::IsLoaded<PORONAMI>() || Forms::IfLoaded<PORONAMI>());
        return false;
    }
};

// The history entries of the window in menu order: (number, caption).
QList<QPair<int, QString>> historyEntries(PORONAMI* main)
{
    // The menu gives the order and mnuFileArray the numbers, so an action counts only if it is in
    // both. The separator is dropped for its number 0, and mnuResult for not being in the array.
    QList<QPair<int, QString>> entries;
    for (QAction* action : main->mnuLog->actions()) {
        for (const auto& [number, item] : main->mnuFileArray)
            if (item == action && number != 0)
                entries << qMakePair(number, action->text());
    }
    return entries;
}

} // namespace

void tst_mainwindow::loadSetsEnabledStates_data()
{
    QTest::addColumn<int>("resultReady");
    QTest::newRow("before any result") << 0;
    QTest::newRow("after a result this run") << 1;
}

void tst_mainwindow::loadSetsEnabledStates()
{
    // Both preconditions are set before the load: a result already shown must enable mnuResult,
    // and a roster path left from earlier must be cleared.
    QFETCH(int, resultReady);
    if (resultReady == 1)
        TheClass().resultShown();
    TheClass().setRosterFile(QStringLiteral("C:/old/roster.MEM"));
    PORONAMI* main = loadMain();

    QVERIFY(main->mnuFileCreate->isEnabled());
    QVERIFY(main->mnuFileOpen->isEnabled());
    QVERIFY(main->Toolbar1Button[2]->isEnabled());
    QVERIFY(main->Toolbar1Button[3]->isEnabled());
    QVERIFY(!main->mnuCondition->isEnabled());
    QVERIFY(!main->mnuFilePoronami->isEnabled());
    QVERIFY(!main->Toolbar1Button[7]->isEnabled());
    QVERIFY(!main->Toolbar1Button[8]->isEnabled());
    QCOMPARE(main->mnuResult->isEnabled(), resultReady == 1);
    // These commands depend neither on a roster nor on a result, so both rows expect them enabled.
    // The failure message joins text and tool tip, as it has to tell which action of the list
    // failed.
    for (QAction* always :
         {main->mnuEnd, main->mnuFileCopy, main->mnuFileRename, main->mnuBackup,
          main->mnuFileDelete, main->mnuLogoMark, main->mnuMainColor, main->mnuBack, main->mnuFore,
          main->mnuHelpContext_KeyWord[0], main->mnuHelpContext_KeyWord[1], main->mnuVersion,
          main->Toolbar1Button[5], main->Toolbar1Button[9], main->Toolbar1Button[11],
          main->Toolbar1Button[12]})
        QVERIFY2(always->isEnabled(), qPrintable(always->text() + always->toolTip()));
    // The path set above the load is gone: a freshly loaded window starts without an open roster.
    QCOMPARE(TheClass().rosterFile(), QString());
    QCOMPARE(main->windowTitle(), QStringLiteral("ぽろなみ君 for Windows"));
    QCOMPARE(main->centralWidget()->size(), QSize(635, 437));
    QVERIFY(!(main->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(main->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    QCOMPARE(main->minimumSize(), main->maximumSize());
    // In milliseconds, so the clock panels are refreshed every 33 seconds.
    QCOMPARE(main->Timer1->interval(), 33000);
    QVERIFY(main->Timer1->isActive());
}

void tst_mainwindow::historyMenuFromList_data()
{
    // A missing file and an empty one are separate rows with the same expected menu: no entries
    // and a hidden separator.
    QTest::addColumn<bool>("listExists");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("no list file") << false << QStringList{};
    QTest::newRow("empty list") << true << QStringList{};
    QTest::newRow("three entries in file order")
        << true << QStringList{"2年1組.RLT", "2年2組.RLT", "席替え4月.RLT"};
}

void tst_mainwindow::historyMenuFromList()
{
    QFETCH(bool, listExists);
    QFETCH(QStringList, names);
    if (listExists)
        writeHistoryList(names);
    PORONAMI* main = loadMain();

    // Numbers start at 1 because 0 belongs to the separator; the three names of the last row
    // become 1, 2 and 3.
    QList<QPair<int, QString>> expected;
    for (int i = 0; i < names.size(); ++i)
        expected << qMakePair(i + 1, names.at(i));
    QCOMPARE(historyEntries(main), expected);
    QCOMPARE(main->mnuFileArray.at(0)->isSeparator(), true);
    // The separator exists even with no entries, so that key 0 can be looked up, but it shows only
    // when something follows it.
    QCOMPARE(main->mnuFileArray.at(0)->isVisible(), !names.isEmpty());
    // The entries follow "先程の結果(&R)" and the separator.
    const QList<QAction*> items = main->mnuLog->actions();
    QCOMPARE(items.value(0), main->mnuResult);
    QCOMPARE(items.value(1), main->mnuFileArray.at(0));
    // mnuResult and the separator count even when the latter is hidden: two actions for an empty
    // list, five for three names.
    QCOMPARE(items.size(), 2 + names.size());
    QCOMPARE(int(state.HistoryMenuCount), names.size());
    QCOMPARE(TheClass().rosterFile(), QString());
}

// The counter is not set back when the window goes. The first window uses up 1 to 3, so the second
// numbers the same three names 4 to 6, and each must appear once.
void tst_mainwindow::recreatedWindowListsEachEntryOnceNumberedOn()
{
    writeHistoryList({"a.RLT", "b.RLT", "c.RLT"});
    loadMain();
    Forms::Unload<PORONAMI>();
    // Carries out a deletion posted with deleteLater at once; no event loop runs here that would
    // do it before the next window is made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::IsLoaded<PORONAMI>());

    PORONAMI* again = loadMain();
    const QList<QPair<int, QString>> expected = {{4, "a.RLT"}, {5, "b.RLT"}, {6, "c.RLT"}};
    QCOMPARE(historyEntries(again), expected);
    QCOMPARE(int(state.HistoryMenuCount), 6);
    QVERIFY(!again->mnuFilePoronami->isEnabled());
    QVERIFY(!again->Toolbar1Button[8]->isEnabled());
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

// The counter is one byte; a long run must not number an entry 0 (the separator) or give two
// entries of one window the same number.
void tst_mainwindow::historyNumbersStayValidPastTheByteLimit()
{
    writeHistoryList({"a.RLT", "b.RLT", "c.RLT"});
    // One below the largest byte value: the first entry gets 255, the next would wrap to 0 and has
    // to skip to 1, the third gets 2.
    state.HistoryMenuCount = 254;
    PORONAMI* main = loadMain();
    const QList<QPair<int, QString>> expected = {{255, "a.RLT"}, {1, "b.RLT"}, {2, "c.RLT"}};
    QCOMPARE(historyEntries(main), expected);
    QVERIFY(main->mnuFileArray.at(0)->isSeparator());
}

void tst_mainwindow::gradientBandsFor420Pixels_data()
{
    // The step is 420 div 16 = 26, so band n starts at i = 26 * n. Blue falls by 110 * i div 420:
    // for band 1 that is 2860 div 420 = 6, which leaves 104. Band 16 at i = 416 is the last, since
    // 442 lies beyond the height.
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("blue");
    QTest::newRow("top") << 0 << 0 << 110;
    QTest::newRow("second") << 1 << 26 << 104; // 110 - 2860 div 420
    QTest::newRow("middle") << 8 << 208 << 56; // 110 - 22880 div 420
    QTest::newRow("last") << 16 << 416 << 2;   // 110 - 45760 div 420
}

void tst_mainwindow::gradientBandsFor420Pixels()
{
    QFETCH(int, band);
    QFETCH(int, i);
    QFETCH(int, blue);
    const std::vector<GradientBand> bands = GradientBands(635, 420, {10, 50, 110});
    QCOMPARE(int(bands.size()), 17);
    const GradientBand& b = bands.at(std::size_t(band));
    // Both corners belong to the rectangle, so neighbouring bands overlap: band 1 covers rows 25
    // to 52 and band 2 starts at row 51. Only blue changes from band to band; red and green stay
    // at the base colour.
    QCOMPARE(b.rect, QRect(QPoint(-1, i - 1), QPoint(635, i + 26)));
    QCOMPARE(QColor(b.color), QColor(10, 50, blue));
}

void tst_mainwindow::gradientBandsForLowAreas_data()
{
    // The rows fit a step of height div 16 but at least 1, with i running up to and including the
    // height. Height 1 gives i = 0 and 1, the last band ending at 1 + 1 = 2. Height 256 gives step
    // 16 and a seventeenth band at i = 256, ending at 272. A height of 0 gives no band at all.
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastBottom");
    QTest::newRow("no area") << 0 << 0 << 0;
    QTest::newRow("one pixel") << 1 << 2 << 2;
    QTest::newRow("fifteen pixels") << 15 << 16 << 16;
    QTest::newRow("sixteen pixels") << 16 << 17 << 17;
    QTest::newRow("256 pixels reach past the bottom") << 256 << 17 << 272;
}

void tst_mainwindow::gradientBandsForLowAreas()
{
    QFETCH(int, height);
    QFETCH(int, count);
    QFETCH(int, lastBottom);
    const std::vector<GradientBand> bands = GradientBands(100, height, {10, 50, 110});
    QCOMPARE(int(bands.size()), count);
    if (count > 0) {
        QCOMPARE(bands.back().rect.bottom(), lastBottom);
        QCOMPARE(QColor(bands.front().color), QColor(10, 50, 110));
        QVERIFY(qBlue(bands.back().color) < 110 || height == 0);
    }
}

// The client area is 437 pixels high: step 27; row 100 lies in the band at i = 81 only.
void tst_mainwindow::gradientPaintedOnWindow_data()
{
    // Blue at row 100 is the base less base * 81 div 437: 110 - 20 = 90, 150 - 27 = 123 and 130 -
    // 24 = 106.
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("row100");
    QTest::newRow("深海") << "1" << QColor(10, 50, 110) << QColor(10, 50, 90);
    QTest::newRow("夕焼け空") << "2" << QColor(200, 100, 150) << QColor(200, 100, 123);
    QTest::newRow("青い空") << "3" << QColor(50, 80, 130) << QColor(50, 80, 106);
    QTest::newRow("edited store: black") << "9" << QColor(0, 0, 0) << QColor(0, 0, 0);
}

void tst_mainwindow::gradientPaintedOnWindow()
{
    QFETCH(QString, scheme);
    QFETCH(QColor, top);
    QFETCH(QColor, row100);
    // Saving alone does not reach the state the colours are read from; LoadSettings has to follow,
    // and both come before the window is painted.
    Module1::SaveSetting(QStringLiteral("OptMColor"), scheme);
    Module1::LoadSettings();
    PORONAMI* main = loadMain();
    // Row 25, just below the toolbar strip, lies in the top band only (rows -1..27; the
    // next band starts at row 26).
    const QImage image = main->ClientArea->grab().toImage();
    // Column 30 is clear of the logo, whose leftmost label starts at 1830 / 15 = 122 pixels.
    QCOMPARE(image.pixelColor(30, 100), row100);
    QCOMPARE(GradientBands(635, 437, state.GradientBase).front().color, top.rgb());
    QCOMPARE(image.pixelColor(30, 25), top);
}

void tst_mainwindow::logoAtItsPositionsInSchemeColours()
{
    Module1::SaveSetting(QStringLiteral("OptMColor"), QStringLiteral("2"));
    Module1::LoadSettings();
    PORONAMI* main = loadMain();
    struct Expect {
        QLabel* label;
        QRect twips;
        quint32 bgr;
    };
    // Colours are kept with red in the lowest byte: 0x0080FF is red 255, green 128, blue 0, and
    // 0x000080 is red 128 alone. The comparison below takes them apart in that order.
    const quint32 logo = 0x0080FF, shadow = 0x000080;
    const QList<Expect> table = {
        {main->Label1, {1830, 1965, 5415, 1335}, logo},
        {main->Label2[0], {1950, 2085, 5535, 1335}, shadow},
        {main->Label5, {7230, 2865, 495, 495}, logo},
        {main->Label3, {7350, 2985, 495, 465}, shadow},
        {main->Label7, {2430, 3555, 4575, 375}, logo},
        {main->Label4, {2550, 3675, 4575, 375}, shadow},
        {main->Label6, {2430, 4020, 3705, 405}, logo},
        {main->Label8, {2550, 4140, 3705, 405}, shadow},
        {main->Label9, {6315, 4050, 735, 375}, logo},
        {main->Label10, {6435, 4170, 735, 375}, shadow},
    };
    // A pixel is 15 twips, so Label1 at 1830, 1965 belongs at 122, 131. In the table each shadow
    // label lies 120 twips, or 8 pixels, right of and below its logo label.
    for (const Expect& e : table) {
        const QRect px(qRound(e.twips.x() / 15.0), qRound(e.twips.y() / 15.0),
                       qRound(e.twips.width() / 15.0), qRound(e.twips.height() / 15.0));
        QCOMPARE(e.label->geometry(), px);
        QCOMPARE(e.label->palette().color(QPalette::WindowText),
                 QColor(int(e.bgr & 0xFF), int((e.bgr >> 8) & 0xFF), int(e.bgr >> 16)));
    }
    // The strips: toolbar along the top (360 twips), status bar along the bottom (300).
    QCOMPARE(main->Toolbar1->geometry(), QRect(0, 0, 635, 24));
    // 417 + 20 = 437, so the status bar ends exactly at the bottom of the client area.
    QCOMPARE(main->StatusBar1->geometry(), QRect(0, 417, 635, 20));
    QCOMPARE(main->Label1->text(), QStringLiteral("ぽろなみ"));
    QCOMPARE(main->Label4->text(), QStringLiteral("for      Windows 2000/XP/Vista"));
    QCOMPARE(main->Label5->text(), QStringLiteral("君"));
}

void tst_mainwindow::timerRefreshesClockPanels()
{
    FixedClock clock;
    // An afternoon time with one-digit month, day and hour shows both the 12-hour form and the
    // leading zeros: 13:07 becomes 01:07 after the word for afternoon.
    clock.time = QDateTime(QDate(2007, 3, 4), QTime(13, 7));
    Platform::SetClock(&clock);
    PORONAMI* main = loadMain();
    // The timer's handler is called directly, which spares the test the wait for the interval.
    main->Timer1_Timer();
    QCOMPARE(main->Panel[2]->text(), QStringLiteral("2007/03/04"));
    QCOMPARE(main->Panel[3]->text(), QStringLiteral("午後 01:07"));
    QCOMPARE(main->Panel[1]->text(),
             QStringLiteral(
                 "ﾌｧｲﾙ(F) から「名簿の新規作成(N)」又は「名簿を開く(O)...」を選択して下さい"));
    Platform::SetClock(nullptr);
}

void tst_mainwindow::activationAppliesLogoColoursAndClockTexts()
{
    Module1::LoadSettings();
    PORONAMI* main = loadMain();
    // The main window is active after loading, and activating it again would change nothing.
    // Another window has to take the activation first, so that coming back is a real change.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    // Changed while another window is active: the texts are not recomputed, only shown.
    state.LogoColor = 0x0000FF;
    state.LogoShadowColor = 0xFF0000;
    // Written by hand instead of taken from the clock: if activation recomputed the texts, the
    // panels would show the current date and time and the comparisons would fail.
    state.TodayText = QStringLiteral("2007/03/04");
    state.NowText = QStringLiteral("午前 12:05");
    main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(main));
    QCOMPARE(main->Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(main->Label10->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(main->Panel[2]->text(), QStringLiteral("2007/03/04"));
    QCOMPARE(main->Panel[3]->text(), QStringLiteral("午前 12:05"));
}

// The user's ways to leave the program. The switch in quitQuestion has no default, so a new value
// needs its own case there; without one no question is asked and the count of questions fails.
enum class Trigger {
    MenuEnd,
    ToolbarButton9,
    Background,
    LogoLabel,
    ShadowLabel,
    ToolbarBackground,
    StatusBar,
    StatusPanel,
    CloseBox
};

void tst_mainwindow::quitQuestion_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<bool>("ok");
    const QList<QPair<const char*, Trigger>> triggers = {
        {"menu command", Trigger::MenuEnd},
        {"toolbar button 9", Trigger::ToolbarButton9},
        {"double click on background", Trigger::Background},
        {"double click on Label1", Trigger::LogoLabel},
        {"double click on Label10", Trigger::ShadowLabel},
        {"double click on toolbar background", Trigger::ToolbarBackground},
        {"double click on status bar", Trigger::StatusBar},
        {"double click on date panel", Trigger::StatusPanel},
        {"close box", Trigger::CloseBox},
    };
    // Each trigger runs once with either answer, which makes 18 rows from the nine triggers.
    for (const auto& [name, trigger] : triggers) {
        QTest::addRow("%s, OK", name) << trigger << true;
        QTest::addRow("%s, Cancel", name) << trigger << false;
    }
}

void tst_mainwindow::quitQuestion()
{
    QFETCH(Trigger, trigger);
    QFETCH(bool, ok);
    PORONAMI* main = loadMain();
    // Members and an enabled mnuCondition differ from the state after loading, so the checks after
    // Cancel can tell an untouched session from one that was reset.
    TestEnv::setMembers({QStringLiteral("青木"), QStringLiteral("井上"), QStringLiteral("上田")});
    main->mnuCondition->setEnabled(true);
    // The answer has to be waiting before the trigger fires, because the question is asked and
    // answered within that call.
    TestEnv::dialogs().answerMessage(ok ? Platform::Answer::Ok : Platform::Answer::Cancel);

    // Set by the close box case alone; for the other triggers it stays false and the check after
    // Cancel holds by itself.
    bool closeAccepted = false;
    switch (trigger) {
    case Trigger::MenuEnd:
        main->mnuEnd->trigger();
        break;
    case Trigger::ToolbarButton9:
        QTest::mouseClick(main->Toolbar1->widgetForAction(main->Toolbar1Button[9]), Qt::LeftButton);
        break;
    case Trigger::Background:
        // The point lies left of the logo labels, so the double click reaches the background
        // itself.
        QTest::mouseDClick(main->ClientArea, Qt::LeftButton, {}, QPoint(30, 100));
        break;
    case Trigger::LogoLabel:
        QTest::mouseDClick(main->Label1, Qt::LeftButton, {}, QPoint(20, 40));
        break;
    case Trigger::ShadowLabel:
        QTest::mouseDClick(main->Label10, Qt::LeftButton, {}, QPoint(5, 5));
        break;
    case Trigger::ToolbarBackground:
        QTest::mouseDClick(main->Toolbar1, Qt::LeftButton, {}, QPoint(600, 12));
        break;
    case Trigger::StatusBar:
        // The last column of the 635 pixel wide bar, near its top edge, to hit the bar and not one
        // of its panels.
        QTest::mouseDClick(main->StatusBar1, Qt::LeftButton, {}, QPoint(634, 1));
        break;
    case Trigger::StatusPanel:
        QTest::mouseDClick(main->Panel[2], Qt::LeftButton, {}, QPoint(10, 8));
        break;
    case Trigger::CloseBox: {
        QCloseEvent close;
        // The spontaneous flag marks a close that comes from the window system. It is what sets
        // this case apart from main->close() in programClosesAreNotAsked, which must not ask.
        QSpontaneKeyEvent::setSpontaneous(&close);
        // Delivered as the window system delivers it (sendEvent would clear the flag).
        QCoreApplication::instance()->notify(main, &close);
        closeAccepted = close.isAccepted();
        break;
    }
    }

    const QList<Asked> asked = TestEnv::dialogs().asked;
    // Exactly one question: neither the separate events of a double click nor a close that follows
    // the answer may ask again.
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).text, kQuitText);
    QCOMPARE(asked.at(0).title, kQuitTitle);
    QCOMPARE(asked.at(0).icon, Platform::MsgIcon::Question);
    QCOMPARE(asked.at(0).buttons, Platform::MsgButtons::OkCancel);
    // The environment counts the request to end the process instead of carrying it out, so the
    // test can go on after OK.
    QCOMPARE(TestEnv::endProcessCalls(), ok ? 1 : 0);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
    if (!ok) {
        // The very same window must still be registered, not one created anew after Cancel.
        QCOMPARE(Forms::IfLoaded<PORONAMI>(), main);
        QVERIFY(main->isVisible());
        QVERIFY(!closeAccepted);
        QCOMPARE(TheClass().memberCount(), 3);
        QCOMPARE(TheClass().member(1), QStringLiteral("青木"));
        QVERIFY(main->mnuCondition->isEnabled());
        QVERIFY(!main->mnuFilePoronami->isEnabled());
    }
}

// Neither close() nor Unload is an act of the user, so both must go through without a question and
// without ending the process. The window is shown again in between so that Unload also meets a
// visible one.
void tst_mainwindow::programClosesAreNotAsked()
{
    PORONAMI* main = loadMain();
    main->close();
    QVERIFY(!main->isVisible());
    main->show();
    Forms::Unload<PORONAMI>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::IsLoaded<PORONAMI>());
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
    QCOMPARE(TestEnv::endProcessCalls(), 0);
}

// A shown window deleted outright (as at the end of the program) hides while it is being
// destroyed: whatever that last hide runs finds no screen, not a half-destroyed one.
void tst_mainwindow::screenBeingDestroyedIsNoLongerLoaded()
{
    PORONAMI* main = loadMain();
    HideWatcher watcher;
    main->installEventFilter(&watcher);
    QVERIFY(Forms::IsLoaded<PORONAMI>());
    // Bypasses Forms::Unload on purpose: the table has to drop the window by itself, and before
    // the hide that its destruction causes.
    delete main;
    // One entry means the window hid exactly once, and false means that neither IsLoaded nor
    // IfLoaded still knew it at that moment.
    QCOMPARE(watcher.loaded, QList<bool>{false});
    QVERIFY(!Forms::IsLoaded<PORONAMI>());
}

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
