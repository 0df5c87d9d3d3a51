// The result screen: its layout in pixels from twips, menus, toolbar and status bar, the
// load step and the OK command that brings the main window back.
#include "core/classmodel.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/settings.h"
#include "results/result.h"
#include "support/road.h"
#include "support/testenv.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using Module1::state;

// Loads the result screen and checks what it looks like and what it does to the rest of the
// program. Places are written in twips and turned into pixels by the helpers, painted output is
// examined pixel by pixel, and commands run through their actions or handlers. Forms::Get loads a
// form without showing it, so the effects of loading on the shared state and on the main window
// can be checked apart from those of showing. Values that the load reads must therefore be set
// before the screen is first fetched in a test.
class tst_resultscreen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void seatsAndNumbersAtTheirPlaces_data();
    void seatsAndNumbersAtTheirPlaces();
    void clientAreaHoldsToolbarDeskAndStatusBar();
    void deskCaptionIsNotCut_data();
    void deskCaptionIsNotCut();
    void menus();
    void toolbar();
    void loadStepTicksStatusBarPrinting_data();
    void loadStepTicksStatusBarPrinting();
    void loadEnablesPreviousResult_data();
    void loadEnablesPreviousResult();
    void okBringsBackTheMainWindow_data();
    void okBringsBackTheMainWindow();
    void clockRefreshesTheDateAndTime();
    void userCloseAndSeparatorsDoNothing();
};

using Road::seatTexts;

namespace {

// A twip is 1/1440 inch, so at 96 dots per inch a pixel is 1440 / 96 = 15 twips. Results are
// rounded to the nearest pixel: 7285 / 15 = 485.67 gives 486.
int px(int twips)
{
    return qRound(twips / 15.0);
}

// Width and height are rounded on their own and not taken from a rounded right or bottom edge, so
// boxes of equal twips get equal pixels wherever they stand.
QRect twips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// Captions of a menu, separators as "-".
QStringList captions(const QMenu* menu)
{
    QStringList list;
    // The text keeps its & marks, so the expected captions must contain them too.
    for (const QAction* action : menu->actions())
        list << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

// The rows of a picture that hold dark ink inside `area`.
QList<int> inkRows(const QImage& image, const QRect& area)
{
    QList<int> rows;
    // QRect's right() and bottom() are the last column and row inside the rectangle, hence <= in
    // both loops. The area must lie within the picture, because pixel() is not valid outside it.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        bool ink = false;
        // The scan of a row stops at its first dark pixel. The limit of 96 leaves out the paler
        // edge pixels that smoothing puts around letters.
        for (int x = area.left(); x <= area.right() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 96;
        if (ink)
            rows << y;
    }
    return rows;
}

// The caption's ink rows when nothing cuts it: drawn alone on a tall white picture.
int uncutInkRows(const QString& text, const QFont& font, double scale)
{
    // At scale 3 the picture is 1800 x 900 pixels, far larger than the caption, so nothing can cut
    // the text used as the measure.
    QImage free(QSize(600, 300) * scale, QImage::Format_RGB32);
    free.fill(Qt::white);
    QPainter painter(&free);
    // The painter is scaled, not the font, so the text is laid out in the same units at each scale
    // and the row counts stay comparable.
    painter.scale(scale, scale);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 600, 300), Qt::AlignCenter, text);
    painter.end();
    return int(inkRows(free, free.rect()).size());
}

} // namespace

// Runs before every data row. The option is set after the reset so that each test begins with
// status bar printing on, unless it sets another value itself.
void tst_resultscreen::init()
{
    TestEnv::reset();
    state.OptPsbar = QStringLiteral("1");
}

// Seats count from the right to the left and from the desk to the back: seat 1 is at the lower
// right, seat 4 at the lower left, seat 5 above seat 1. The row distances vary (720, 690 and 750
// twips), so the places are listed and cannot be computed from a fixed step.
void tst_resultscreen::seatsAndNumbersAtTheirPlaces_data()
{
    QTest::addColumn<int>("seat");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QRect>("number");

    // Seat, box left and top, number left, top and width (twips).
    const int table[28][6] = {
        {1, 7215, 5130, 7770, 4890, 495},  {2, 5055, 5130, 5610, 4890, 495},
        {3, 2895, 5130, 3450, 4890, 495},  {4, 735, 5130, 1290, 4890, 615},
        {5, 7215, 4410, 7770, 4170, 495},  {6, 5055, 4410, 5610, 4170, 495},
        {7, 2895, 4410, 3450, 4170, 495},  {8, 735, 4410, 1290, 4170, 615},
        {9, 7215, 3690, 7770, 3450, 495},  {10, 5055, 3690, 5550, 3450, 615},
        {11, 2895, 3690, 3390, 3450, 615}, {12, 735, 3690, 1230, 3450, 615},
        {13, 7215, 3000, 7710, 2760, 615}, {14, 5055, 3000, 5550, 2760, 615},
        {15, 2895, 3000, 3390, 2760, 615}, {16, 735, 3000, 1230, 2760, 615},
        {17, 7215, 2250, 7710, 2010, 615}, {18, 5055, 2250, 5550, 2010, 615},
        {19, 2895, 2250, 3390, 2010, 615}, {20, 735, 2250, 1230, 2010, 615},
        {21, 7215, 1530, 7710, 1290, 615}, {22, 5055, 1530, 5550, 1290, 615},
        {23, 2895, 1530, 3390, 1290, 615}, {24, 735, 1530, 1230, 1290, 615},
        {25, 7215, 810, 7680, 570, 615},   {26, 5055, 810, 5550, 570, 615},
        {27, 2895, 810, 3390, 570, 615},   {28, 735, 810, 1230, 570, 615},
    };
    // Box size and number height are the same for all seats and so not in the table. For seat 1
    // the box becomes 481, 342 with 105 x 23 pixels and the number 518, 326 with 33 x 17.
    for (const auto& row : table)
        QTest::addRow("No.%d", row[0])
            << row[0] << twips(row[1], row[2], 1575, 345) << twips(row[3], row[4], row[5], 255);
}

// Checks one seat's box and number on a freshly loaded screen, then that SetSeatText reaches that
// same box.
void tst_resultscreen::seatsAndNumbersAtTheirPlaces()
{
    QFETCH(int, seat);
    QFETCH(QRect, box);
    QFETCH(QRect, number);

    RESULT* result = Forms::Get<RESULT>();
    // Seats are numbered from 1 and the label arrays from 0, so seat 28 is at index 27.
    // SetSeatText takes the seat number itself.
    QLabel* seatBox = result->Label3[std::size_t(seat - 1)];
    QLabel* seatNumber = result->Label1[std::size_t(seat - 1)];
    QCOMPARE(seatBox->parentWidget(), result->ClientArea);
    QCOMPARE(seatBox->geometry(), box);
    QCOMPARE(seatBox->text(), QString());
    QCOMPARE(seatNumber->parentWidget(), result->ClientArea);
    QCOMPARE(seatNumber->text(), QStringLiteral("No.%1").arg(seat));
    // At its place; wider only where the font needs the room for the whole caption.
    const int needed = seatNumber->fontMetrics().horizontalAdvance(seatNumber->text());
    QCOMPARE(seatNumber->pos(), number.topLeft());
    QCOMPARE(seatNumber->height(), number.height());
    // The width depends on the font of the machine: a caption that needs 40 pixels makes a 33
    // pixel label 40 wide, while a narrower caption leaves it at 33.
    QCOMPARE(seatNumber->width(), std::max(number.width(), needed));

    result->SetSeatText(seat, QStringLiteral("生徒"));
    QCOMPARE(seatBox->text(), QStringLiteral("生徒"));
}

// Compares the window frame, the bars and the desk with their sizes in twips, then looks at the
// painted colours.
void tst_resultscreen::clientAreaHoldsToolbarDeskAndStatusBar()
{
    RESULT* result = Forms::Get<RESULT>();
    result->show();
    QCOMPARE(result->windowTitle(), QStringLiteral("ぽろなみ結果"));
    const Qt::WindowFlags flags = result->windowFlags();
    // Close button and system menu are missing because the screen is meant to be left through its
    // OK command.
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QCOMPARE(result->centralWidget(), result->ClientArea);
    QCOMPARE(result->ClientArea->size(), QSize(px(9525), px(6555)));
    // Equal minimum and maximum sizes keep the user from resizing the window, which the fixed
    // places of the seats rely on.
    QCOMPARE(result->minimumSize(), result->maximumSize());
    // The menu bar stands above the client area and takes nothing from it, so its height, which
    // varies with the font, is added to the 437 pixels.
    QCOMPARE(result->height(), result->menuBar()->height() + px(6555));
    QCOMPARE(result->width(), px(9525));

    QCOMPARE(result->Toolbar1->parentWidget(), result->ClientArea);
    QCOMPARE(result->Toolbar1->geometry(), twips(0, 0, 9525, 360));
    QCOMPARE(result->StatusBar1->parentWidget(), result->ClientArea);
    // The bar starts at 417 and is 20 high, so it ends exactly at the lower edge of the client
    // area, 437.
    QCOMPARE(result->StatusBar1->geometry(), twips(0, 6255, 9525, 300));

    QCOMPARE(result->Label4->text(), QStringLiteral("教     卓"));
    QCOMPARE(result->Label4->geometry(), twips(4215, 5670, 1095, 315));

    QCOMPARE(result->Panel[1]->text(),
             QStringLiteral("結果に対しては・・・  いつも、(^_^)(^_^)ﾆｺﾆｺ 笑顔で了解"));
    QVERIFY(result->Panel[1]->alignment() & Qt::AlignLeft);
    // Panel is counted from 1 here, unlike the seat labels.
    for (int i : {2, 3})
        QVERIFY(result->Panel[std::size_t(i)]->alignment() & Qt::AlignHCenter);
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(result->Panel[std::size_t(i)]->parentWidget(), result->StatusBar1);
    // Together 486 + 73 + 73 = 632 pixels, which fits into the bar's 635.
    QCOMPARE(result->Panel[1]->width(), px(7285));
    QCOMPARE(result->Panel[2]->width(), px(1100));
    QCOMPARE(result->Panel[3]->width(), px(1100));

    // As painted: grey floor, light grey boxes, white numbers.
    const QImage image = result->ClientArea->grab().toImage();
    // The point 20, 180 lies left of the leftmost seats, which begin at 49, so nothing but the
    // floor is painted there.
    QCOMPARE(image.pixelColor(px(300), px(2700)), QColor(128, 128, 128));
    const QRect box = result->Label3[0]->geometry();
    // Three pixels in from the corner is past the border, and the box has no text yet, so the fill
    // colour is what is read.
    QCOMPARE(image.pixelColor(box.left() + 3, box.top() + 3), QColor(192, 192, 192));
    QCOMPARE(result->Label1[0]->palette().color(QPalette::WindowText), QColor(Qt::white));
}

void tst_resultscreen::deskCaptionIsNotCut_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("window") << "window";
    QTest::newRow("whole screen") << "whole screen";
    QTest::newRow("picture") << "picture";
}

// Compares the rows of ink in the desk's caption, as each view paints it, with the rows of the
// same caption drawn with plenty of room. A label too low for its font would lose rows at the top
// or bottom.
void tst_resultscreen::deskCaptionIsNotCut()
{
    QFETCH(QString, view);
    RESULT* r = Road::resultShowing({});
    if (view == QLatin1String("whole screen"))
        r->SetFullScreen(true);
    QLabel* desk = r->Label4;
    const double scale = view == QLatin1String("picture") ? 3.0 : 1.0;
    const QImage image =
        view == QLatin1String("picture") ? r->PaperPicture(scale) : desk->grab().toImage();
    // The paper picture shows the whole screen, so the desk is looked for at its own place in it.
    // A grab of the label alone starts at 0, 0.
    const QRect place =
        view == QLatin1String("picture") ? desk->geometry() : QRect(QPoint(), desk->size());
    // Inside the frame, clear of its sides: the frame's rows found in the blank middle of
    // the caption ("教     卓").
    const int middle = int((place.left() + place.width() / 2.0) * scale);
    // The limit is higher than the 96 for ink, so a greyer frame line is still found. The column
    // used runs through the blanks of the caption, so no letter is taken for the frame.
    const auto dark = [&](int y) { return qGray(image.pixel(middle, y)) < 160; };
    int top = int(place.top() * scale);
    // Goes down to the frame line and then through it, so top ends on the first light row inside.
    // Both loops need a frame around the label.
    while (!dark(top))
        ++top;
    while (dark(top))
        ++top;
    // Starts at the last painted row, which is not bottom() times the scale. In the picture the
    // desk's rows are 378 to 398, so the last one is 399 * 3 - 1 = 1196, while 398 * 3 = 1194
    // would be two rows short.
    int bottom = int((place.bottom() + 1) * scale) - 1;
    while (!dark(bottom))
        --bottom;
    while (dark(bottom))
        --bottom;
    const QRect inside(QPoint(int((place.left() + 2) * scale), top),
                       QPoint(int((place.right() - 2) * scale), bottom));
    const QList<int> rows = inkRows(image, inside);
    // Without this check a caption not painted at all would reach rows.last() below with an empty
    // list.
    QVERIFY(!rows.isEmpty());
    // Every row of the caption is there, and a blank row keeps it off the frame below.
    QVERIFY(std::abs(int(rows.size()) - uncutInkRows(desk->text(), desk->font(), scale)) <= 1);
    QVERIFY2(rows.last() < inside.bottom(), qPrintable(QString::number(rows.last())));
}

// First compares the captions in order, then makes sure that the entries are the very actions the
// class holds as members, since other code enables and ticks them through those.
void tst_resultscreen::menus()
{
    RESULT* result = Forms::Get<RESULT>();
    const QList<QAction*> bar = result->menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar.at(0)->text(), QStringLiteral("ﾌｧｲﾙ(F)"));
    QCOMPARE(captions(bar.at(0)->menu()),
             (QStringList{QStringLiteral("結果の保存(&S)..."), QStringLiteral("印刷(&P)..."),
                          QStringLiteral("画像として保存(&I)..."),
                          QStringLiteral("表として保存(&E)..."), "-", QStringLiteral("了解(&X)")}));
    QCOMPARE(bar.at(1)->text(), QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    // The menu's own items come first; the hand-change commands follow them.
    QCOMPARE(
        captions(bar.at(1)->menu()).mid(0, 6),
        (QStringList{QStringLiteral("非印刷行の設定(&L)..."), QStringLiteral("ｽﾃｰﾀｽﾊﾞｰの印刷(&S)"),
                     QStringLiteral("見出しの印刷(&M)"), "-",
                     QStringLiteral("生徒から見た向き(&T)"), QStringLiteral("大きく表示(&B)")}));
    QCOMPARE(bar.at(2)->text(), QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    QCOMPARE(captions(bar.at(2)->menu()),
             (QStringList{QStringLiteral("ﾄﾋﾟｯｸの検索(&H)"), QStringLiteral("当該ﾍﾙﾌﾟ(&C)"), "-",
                          QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)...")}));

    // Separators count as actions, so the indexes skip them: 4 is the line before OK in this menu,
    // 3 in the options menu and 2 in the help menu.
    const QList<QAction*> file = bar.at(0)->menu()->actions();
    QCOMPARE(file.at(0), result->mnuResultSave);
    QCOMPARE(file.at(1), result->mnuPrint);
    QCOMPARE(file.at(2), result->mnuSavePicture);
    QCOMPARE(file.at(3), result->mnuSaveTable);
    QCOMPARE(file.at(5), result->mnuOK);
    const QList<QAction*> option = bar.at(1)->menu()->actions();
    QCOMPARE(option.at(0), result->mnuNoPrintLine);
    QCOMPARE(option.at(1), result->mnuPrintStatusBar);
    QVERIFY(result->mnuPrintStatusBar->isCheckable());
    QCOMPARE(option.at(2), result->mnuPrintHeading);
    QVERIFY(result->mnuPrintHeading->isCheckable());
    QCOMPARE(option.at(4), result->mnuPupilsView);
    QCOMPARE(option.at(5), result->mnuFullScreen);
    QVERIFY(result->mnuPupilsView->isCheckable());
    QVERIFY(result->mnuFullScreen->isCheckable());
    QCOMPARE(result->mnuFullScreen->shortcut(), QKeySequence(Qt::Key_F11));
    const QList<QAction*> help = bar.at(2)->menu()->actions();
    QCOMPARE(help.at(0), result->mnuHelpContext_KeyWord[0]);
    QCOMPARE(help.at(1), result->mnuHelpContext_KeyWord[1]);
    QCOMPARE(help.at(3), result->mnuVersion);
    QCOMPARE(result->mnuHelpContext_KeyWord[0]->shortcut(), QKeySequence(Qt::Key_F1));
}

// Buttons are numbered from 1 with the separators included, while actions() and tips start at 0,
// hence i - 1 in both. Button 3 has the tip of OK, and the test of the OK command triggers it by
// that number.
void tst_resultscreen::toolbar()
{
    RESULT* result = Forms::Get<RESULT>();
    const QList<QAction*> actions = result->Toolbar1->actions();
    QCOMPARE(actions.size(), 8);
    const QStringList tips = {{},
                              QStringLiteral(" 結果の保存 "),
                              QStringLiteral(" 了解  "),
                              {},
                              QStringLiteral(" 印刷 "),
                              {},
                              QStringLiteral(" ﾊﾞｰｼﾞｮﾝ情報 "),
                              QStringLiteral(" 当該ﾍﾙﾌﾟ ")};
    for (int i = 1; i <= 8; ++i) {
        QAction* button = result->Toolbar1Button[std::size_t(i)];
        QCOMPARE(actions.at(i - 1), button);
        const bool separator = i == 1 || i == 4 || i == 6;
        QCOMPARE(button->isSeparator(), separator);
        // Separators have neither tip nor icon to check, so their places in tips stay empty. The
        // blanks around the other tips are part of the compared text.
        if (!separator) {
            QCOMPARE(button->toolTip(), tips.at(i - 1));
            QVERIFY(!button->icon().isNull());
        }
    }
}

// "0" alone means off. The column afterwards is the state after loading, where every other value
// has become "1".
void tst_resultscreen::loadStepTicksStatusBarPrinting_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("afterwards");

    QTest::newRow("on") << "1" << true << "1";
    QTest::newRow("off") << "0" << false << "0";
    QTest::newRow("other value counts as on") << "2" << true << "1";
    QTest::newRow("empty counts as on") << "" << true << "1";
}

void tst_resultscreen::loadStepTicksStatusBarPrinting()
{
    QFETCH(QString, value);
    QFETCH(bool, ticked);
    QFETCH(QString, afterwards);

    // The store and the state start with the same value so that a write by the load would show:
    // with "2" the state turns into "1", while the store must still say "2".
    Platform::SaveSetting(Module1::ProgramTitle, Module1::SettingsSection, "OptPsbar", value);
    state.OptPsbar = value;
    // The panels take their first texts from the shared state and not from the clock, so the two
    // strings can be set to fixed values here.
    state.TodayText = QStringLiteral("2007/03/04");
    state.NowText = QStringLiteral("午後 01:07");

    RESULT* result = Forms::Get<RESULT>();
    QCOMPARE(result->mnuPrintStatusBar->isChecked(), ticked);
    QCOMPARE(state.OptPsbar, afterwards);
    // The store is not written by the load.
    QCOMPARE(Platform::GetSetting(Module1::ProgramTitle, Module1::SettingsSection, "OptPsbar"),
             value);
    // Loading alone sets this mark; the screen has not been shown in this test.
    QVERIFY(TheClass().resultShownThisRun());
    QCOMPARE(result->Panel[2]->text(), QStringLiteral("2007/03/04"));
    QCOMPARE(result->Panel[3]->text(), QStringLiteral("午後 01:07"));
}

// The roster decides two things: whether the main window's item for the previous result is
// enabled, and whether a closed main window is loaded at all. With no roster and no main window,
// nothing is loaded.
void tst_resultscreen::loadEnablesPreviousResult_data()
{
    QTest::addColumn<QString>("rosterFile");
    QTest::addColumn<bool>("mainOpen");
    QTest::addColumn<bool>("mainAfterwards");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("roster open, main window open") << "a.MEM" << true << true << true;
    QTest::newRow("roster open, main window closed: loaded, not shown")
        << "a.MEM" << false << true << true;
    QTest::newRow("no roster, main window open") << "" << true << true << false;
    QTest::newRow("no roster, main window closed") << "" << false << false << false;
}

// Loads the result screen once and looks at the main window afterwards. A main window that was
// open must be the same object as before, not a second one.
void tst_resultscreen::loadEnablesPreviousResult()
{
    QFETCH(QString, rosterFile);
    QFETCH(bool, mainOpen);
    QFETCH(bool, mainAfterwards);
    QFETCH(bool, enabled);

    PORONAMI* before = nullptr;
    if (mainOpen) {
        before = Forms::Get<PORONAMI>();
        before->show();
        // Switched off first, so that an enabled item afterwards must be the work of the load.
        before->mnuResult->setEnabled(false);
    }
    TheClass().setRosterFile(rosterFile);
    Forms::Get<RESULT>();

    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    QCOMPARE(main != nullptr, mainAfterwards);
    // In the row without a main window there is no item to check, so its enabled column is not
    // used.
    if (!main)
        return;
    if (mainOpen)
        QCOMPARE(main, before);
    // A main window brought in by the load stays hidden, and one that was open stays visible.
    QCOMPARE(main->isVisible(), mainOpen);
    QCOMPARE(main->mnuResult->isEnabled(), enabled);
}

// A main window that OK has to load ends up with the item enabled, with or without a roster. One
// that was already open follows the roster: enabled with a.MEM, disabled without.
void tst_resultscreen::okBringsBackTheMainWindow_data()
{
    QTest::addColumn<bool>("viaToolbar");
    QTest::addColumn<bool>("mainOpen");
    QTest::addColumn<QString>("rosterFile");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("menu, main window closed") << false << false << "" << true;
    QTest::newRow("toolbar, main window closed, roster open") << true << false << "a.MEM" << true;
    QTest::newRow("menu, main window behind, no roster") << false << true << "" << false;
    QTest::newRow("toolbar, main window behind, roster open") << true << true << "a.MEM" << true;
}

// Runs OK from the menu or the toolbar and checks the change of windows: the result screen
// unloaded, the main window visible, and no dialog asked on the way.
void tst_resultscreen::okBringsBackTheMainWindow()
{
    QFETCH(bool, viaToolbar);
    QFETCH(bool, mainOpen);
    QFETCH(QString, rosterFile);
    QFETCH(bool, enabled);

    PORONAMI* behind = nullptr;
    if (mainOpen) {
        behind = Forms::Get<PORONAMI>();
        behind->show();
    }
    // The roster file is set further down, after this load. With a roster in place the load would
    // bring in the main window itself, and the rows with a closed one would test something else.
    RESULT* result = Forms::Get<RESULT>();
    for (int k = 1; k <= 28; ++k)
        result->SetSeatText(k, QStringLiteral("名%1").arg(k));
    result->show();
    // As in the load test, the item is switched off beforehand so that its later state shows what
    // OK did.
    if (PORONAMI* main = Forms::IfLoaded<PORONAMI>())
        main->mnuResult->setEnabled(false);
    // A history entry may leave the roster in use; the main window's load empties it.
    TheClass().setRosterFile(rosterFile);

    // A QPointer turns null when its object is destroyed. Deferred deletes are not processed in
    // this test, so the old screen may still exist after OK, but then it must be hidden.
    QPointer<RESULT> old = result;
    if (viaToolbar)
        result->Toolbar1Button[3]->trigger();
    else
        result->mnuOK->trigger();

    QVERIFY(!Forms::IfLoaded<RESULT>());
    QVERIFY(!old || !old->isVisible());
    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    QVERIFY(main);
    QVERIFY(main->isVisible());
    if (mainOpen)
        QCOMPARE(main, behind);
    QCOMPARE(main->mnuResult->isEnabled(), enabled);
    // The seat texts went with the screen: the next use starts empty.
    QCOMPARE(seatTexts(Forms::Get<RESULT>()), QStringList(28, QString()));
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

// Uses a fixed clock and calls the timer's handler directly, so the test neither waits for the
// timer nor depends on the time of day.
void tst_resultscreen::clockRefreshesTheDateAndTime()
{
    FixedClock clock;
    clock.time = QDateTime(QDate(2007, 3, 4), QTime(13, 7));
    Platform::SetClock(&clock);
    RESULT* result = Forms::Get<RESULT>();
    QVERIFY(result->Timer1->isActive());
    // The interval is in milliseconds, 33 seconds, so a panel that shows minutes lags by about
    // half a minute at most.
    QCOMPARE(result->Timer1->interval(), 33000);
    // The load does not ask the clock, so the panel stays empty until the first tick.
    QCOMPARE(result->Panel[2]->text(), QString());

    result->Timer1_Timer();
    QCOMPARE(result->Panel[2]->text(), QStringLiteral("2007/03/04"));
    // The time is in the 12-hour form, 13:07 becoming 01:07. Only the ending is compared, which
    // leaves open what stands before it.
    QVERIFY(result->Panel[3]->text().endsWith(QStringLiteral(" 01:07")));
    QCOMPARE(result->Panel[3]->text(), state.NowText);
    // The clock is a local variable, and the platform was given its address, so it must be taken
    // back before the function ends.
    Platform::SetClock(nullptr);
}

// The user cannot close the window, so close() returns false and the form stays loaded and
// visible.
void tst_resultscreen::userCloseAndSeparatorsDoNothing()
{
    RESULT* result = Forms::Get<RESULT>();
    result->show();
    QVERIFY(!result->close());
    // These are the separators' numbers in the toolbar. The handler is called directly because a
    // separator cannot be clicked, and it must ignore them without closing anything or asking.
    for (int separator : {1, 4, 6})
        result->Toolbar1_ButtonClick(separator);
    QCOMPARE(Forms::IfLoaded<RESULT>(), result);
    QVERIFY(result->isVisible());
    QVERIFY(!Forms::IfLoaded<PORONAMI>());
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

// QTEST_MAIN creates the QApplication that the widgets need before any test slot runs.
QTEST_MAIN(tst_resultscreen)
#include "tst_resultscreen.moc"
