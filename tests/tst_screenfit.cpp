// Screens on a screen too small for them: a laptop of 1920 × 1080 at 200 % scaling leaves the
// program 960 × 540. The roster editor, the conditions screen and the result screen of the
// largest room (8 × 10) open whole on the screen, title bar and toolbar included, with the room
// scaled down evenly; the picture and the page keep their normal size; screens that fit are
// left exactly as they are.
#include "conditions/cond.h"
#include "core/classmodel.h"
#include "core/module1.h"
#include "core/room.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "results/result.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"
#include "support/road.h"
#include "support/testenv.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolBar>

namespace {

struct Shown {
    QMainWindow* window = nullptr;
    QWidget* client = nullptr;
    QToolBar* toolbar = nullptr;
    // Seat No.1 and No.2 (side by side) and the desk, in the client area's coordinates.
    std::vector<QWidget*> seats;
    QWidget* desk = nullptr;
    SeatScreenKind kind = SeatScreenKind::Result;
};

Shown open(const QString& screen)
{
    Shown shown;
    if (screen == QLatin1String("roster editor")) {
        TOUROKU* editor = Forms::Get<TOUROKU>();
        shown = {editor,           editor->centralWidget(),
                 editor->Toolbar1, {editor->Text1.begin(), editor->Text1.end()},
                 editor->Label3,   SeatScreenKind::RosterEditor};
    } else if (screen == QLatin1String("conditions screen")) {
        COND* cond = Forms::Get<COND>();
        shown = {cond,           cond->centralWidget(),
                 cond->Toolbar1, {cond->Text1.begin(), cond->Text1.end()},
                 cond->Label5,   SeatScreenKind::Conditions};
    } else {
        RESULT* result = Forms::Get<RESULT>();
        shown = {result,           result->ClientArea,
                 result->Toolbar1, {result->Label3.begin(), result->Label3.end()},
                 result->Label4,   SeatScreenKind::Result};
    }
    shown.window->show();
    if (!QTest::qWaitForWindowExposed(shown.window))
        qWarning("window not shown");
    return shown;
}

QRect inClient(const Shown& shown, const QWidget* w)
{
    return QRect(w->mapTo(shown.client, QPoint(0, 0)), w->size());
}

void addScreens()
{
    QTest::addColumn<QString>("screen");
    for (const char* screen : {"roster editor", "conditions screen", "result screen"})
        QTest::newRow(screen) << QString::fromLatin1(screen);
}

} // namespace

class tst_screenfit : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup() { TestEnv::destroyAllWindows(); }
    void largestRoomOpensWholeOnTheScreen_data() { addScreens(); }
    void largestRoomOpensWholeOnTheScreen();
    void roomThatFitsIsLeftAsItIs_data() { addScreens(); }
    void roomThatFitsIsLeftAsItIs();
    void pictureAndPageKeepTheirNormalSize();
};

void tst_screenfit::largestRoomOpensWholeOnTheScreen()
{
    QFETCH(QString, screen);
    const Room room = *Room::Sized(8, 10);
    TheClass().useRoom(room);
    const Shown shown = open(screen);
    const QRect free = shown.window->screen()->availableGeometry();
    QCOMPARE(free.size(), QSize(960, 540));

    // The window, its title bar and its frame on the screen; the toolbar's buttons and every
    // seat inside the client area.
    QVERIFY2(free.contains(shown.window->frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2")
                            .arg(shown.window->frameGeometry().width())
                            .arg(shown.window->frameGeometry().height())));
    QVERIFY(shown.client->rect().contains(inClient(shown, shown.toolbar)));
    for (QAction* action : shown.toolbar->actions())
        if (QWidget* button = shown.toolbar->widgetForAction(action))
            QVERIFY(shown.toolbar->rect().contains(button->geometry()));
    QCOMPARE(int(shown.seats.size()), room.SeatCount());
    for (const QWidget* seat : shown.seats)
        QVERIFY(shown.client->rect().contains(inClient(shown, seat)));
    QVERIFY(shown.client->rect().contains(inClient(shown, shown.desk)));
    QCOMPARE(shown.toolbar->height(), Platform::Px(360));

    // Scaled evenly: box sizes and the distances between seats by one and the same factor.
    const RoomLayout layout(room, shown.kind);
    const QRect designFirst = Platform::TwipsRect(layout.SeatBox(1));
    const QRect designBack = Platform::TwipsRect(layout.SeatBox(room.SeatCount()));
    const QRect first = inClient(shown, shown.seats.front());
    const QRect back = inClient(shown, shown.seats.back());
    const double scale =
        double(first.left() - back.left()) / (designFirst.left() - designBack.left());
    QVERIFY2(scale < 0.9 && scale > 0.5, qPrintable(QString::number(scale)));
    const auto near = [scale](int shownLength, int designLength) {
        return std::abs(shownLength - designLength * scale) <= 2.0;
    };
    QVERIFY(near(first.width(), designFirst.width()));
    QVERIFY(near(first.height(), designFirst.height()));
    QVERIFY(near(first.top() - back.top(), designFirst.top() - designBack.top()));
    QVERIFY(near(shown.desk->width(), Platform::TwipsRect(layout.Desk()).width()));
}

void tst_screenfit::roomThatFitsIsLeftAsItIs()
{
    QFETCH(QString, screen);
    const Shown shown = open(screen);
    const RoomLayout layout(Room(), shown.kind);
    QCOMPARE(shown.client->size(), Platform::TwipsSize(layout.ClientSize()));
    for (int seat = 1; seat <= 28; ++seat)
        QCOMPARE(shown.seats[std::size_t(seat - 1)]->geometry(),
                 Platform::TwipsRect(layout.SeatBox(seat)));
    QCOMPARE(shown.desk->geometry(), Platform::TwipsRect(layout.Desk()));
    QVERIFY(shown.window->screen()->availableGeometry().contains(shown.window->frameGeometry()));
}

void tst_screenfit::pictureAndPageKeepTheirNormalSize()
{
    const Room room = *Room::Sized(8, 10);
    TheClass().useRoom(room);
    const Shown shown = open(QStringLiteral("result screen"));
    auto* result = static_cast<RESULT*>(shown.window);
    const QSize onScreen = result->ClientArea->size();
    const QRect seatOnScreen = result->Label3[0]->geometry();
    const QSize normal = Platform::TwipsSize(RoomLayout(room, SeatScreenKind::Result).ClientSize());
    QVERIFY(onScreen.width() < normal.width());
    QCOMPARE(result->PaperPicture(1.0).size(), normal);
    // The screen is as it was.
    QCOMPARE(result->ClientArea->size(), onScreen);
    QCOMPARE(result->Label3[0]->geometry(), seatOnScreen);
}

// A screen of 1920 × 1080 pixels at 200 %.
PORONAMI_TEST_MAIN_ON_SCREEN(tst_screenfit, "full-hd-screen.json", "2")

#include "tst_screenfit.moc"
