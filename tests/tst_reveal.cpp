// The result revealed seat by seat after the countdown (発表のしかた 一席ずつ): the order,
// the keys and the click, hiding the last one again, showing all, what a screen reader hears,
// and the commands that wait until every seat is shown; all at once stays as always.
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/results/revealorder.h"
#include "core/room.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/settings.h"
#include "results/result.h"
#include "results/reveal.h"
#include "seatchange/wait.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

using Module1::state;

class tst_reveal : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { TestEnv::destroyAllWindows(); }
    void orderHoldsEveryMemberSeatOnce_data();
    void orderHoldsEveryMemberSeatOnce();
    void allAtOnceShowsEverySeatAsAlways_data();
    void allAtOnceShowsEverySeatAsAlways();
    void seatsAppearOneByOneAndAreHeard_data();
    void seatsAppearOneByOneAndAreHeard();
    void showAllAndTheCommandsComeBack_data();
    void showAllAndTheCommandsComeBack();
    void mainWindowMenuStoresTheWay();
};

namespace {

QString stored(const QString& key)
{
    return Platform::GetSetting(Module1::ProgramTitle, Module1::SettingsSection, key);
}

// A class of `members` in a room of columns x rows, conditions none.
void classOf(int members, const Room& room)
{
    TheClass().useRoom(room);
    for (int i = 1; i <= members; ++i)
        TheClass().addMember(QStringLiteral("生徒　%1").arg(i));
}

// Runs a seat change to its result screen, the countdown ticked through at once.
RESULT* seatChange()
{
    Forms::Get<PORONAMI>()->show();
    QTimer::singleShot(0, [] {
        WAIT* wait = Forms::IfLoaded<WAIT>();
        for (int tick = 1; tick <= 11 && Forms::IfLoaded<WAIT>(); ++tick)
            wait->Timer1_Timer();
    });
    Commands::SeatChange();
    RESULT* r = Forms::IfLoaded<RESULT>();
    if (r) {
        r->activateWindow();
        if (!QTest::qWaitForWindowActive(r))
            qWarning("result screen not active");
    }
    return r;
}

QString heard(QWidget* widget)
{
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(widget);
    return item ? item->text(QAccessible::Name) : QString();
}

// The seats that show a name.
int namesShown(const RESULT* r)
{
    return int(std::count_if(r->Label3.begin(), r->Label3.end(),
                             [](const QLabel* box) { return !box->text().trimmed().isEmpty(); }));
}

std::vector<QAction*> waitingCommands(const RESULT* r)
{
    return {r->mnuResultSave, r->mnuPrint,          r->mnuSavePicture,
            r->mnuSaveTable,  r->Toolbar1Button[2], r->Toolbar1Button[5]};
}

} // namespace

void tst_reveal::init()
{
    TestEnv::reset();
    Module1::LoadSettings();
}

void tst_reveal::orderHoldsEveryMemberSeatOnce_data()
{
    QTest::addColumn<int>("members");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("35 of 35, drawn") << 35 << true;
    QTest::newRow("35 of 35, from No.1") << 35 << false;
    QTest::newRow("20 of 35, drawn") << 20 << true;
    QTest::newRow("one member") << 1 << true;
}

void tst_reveal::orderHoldsEveryMemberSeatOnce()
{
    QFETCH(int, members);
    QFETCH(bool, drawn);
    const Room room = *Room::Sized(5, 7);
    classOf(members, room);
    // The free seats first (No.1 up), to see that they are not revealed.
    QStringList seats;
    while (seats.size() + members < room.SeatCount())
        seats << QString();
    seats << TheClass().members();
    const std::optional<Seating> seating =
        Seating::place(room, TheClass().roster(), seats, TheClass().members());
    QVERIFY(seating);
    ScriptedRandom random;
    for (int i = 0; i < 40; ++i)
        random.values.push_back(float((i * 7) % 10) / 10.0f);
    const std::vector<int> order =
        drawn ? Reveal::DrawnOrder(*seating, random) : Reveal::OrderFromNumberOne(*seating);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, Reveal::OrderFromNumberOne(*seating));
    QCOMPARE(int(order.size()), members);
    for (int seat : order)
        QVERIFY(!seating->at(seat).isEmpty());
    if (drawn && members > 2)
        QVERIFY(order != sorted);
    if (!drawn)
        QCOMPARE(order, sorted);
}

void tst_reveal::allAtOnceShowsEverySeatAsAlways_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("missing") << QString();
    QTest::newRow("0") << "0";
    QTest::newRow("junk") << "x";
}

void tst_reveal::allAtOnceShowsEverySeatAsAlways()
{
    QFETCH(QString, setting);
    state.OptReveal = setting;
    classOf(28, Room());
    RESULT* r = seatChange();
    QVERIFY(r);
    QVERIFY(!RevealOn(r));
    QCOMPARE(namesShown(r), 28);
    for (QAction* command : waitingCommands(r))
        QVERIFY(command->isEnabled());
    QVERIFY(!r->ClientArea->findChild<QPushButton*>());
    // A seat change stores nothing of its own.
    QCOMPARE(stored(QStringLiteral("OptReveal")), QString());
}

void tst_reveal::seatsAppearOneByOneAndAreHeard_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("motion");
    QTest::newRow("drawn, still") << "1"
                                  << "0";
    QTest::newRow("drawn, animated") << "1"
                                     << "";
    QTest::newRow("from No.1") << "2"
                               << "0";
}

void tst_reveal::seatsAppearOneByOneAndAreHeard()
{
    QFETCH(QString, way);
    QFETCH(QString, motion);
    state.OptReveal = way;
    state.OptRevealMotion = motion;
    classOf(35, *Room::Sized(5, 7));
    RESULT* r = seatChange();
    QVERIFY(r);
    SeatReveal* reveal = RevealOn(r);
    QVERIFY(reveal);
    const Seating seating = *TheClass().seating();
    // The room, its numbers and the desk; no name yet, and none heard.
    QCOMPARE(namesShown(r), 0);
    QCOMPARE(r->Label1[11]->text(), QStringLiteral("No.12"));
    QVERIFY(r->Label4->isVisible());
    for (QLabel* box : r->Label3)
        QCOMPARE(heard(box), QStringLiteral("まだ発表していません"));
    for (QAction* command : waitingCommands(r))
        QVERIFY(!command->isEnabled());
    QCOMPARE(heard(reveal->Hint), QStringLiteral("あと 35 席"));

    // Space, Enter, the right arrow and a click each reveal the next seat; it takes the
    // focus and is heard with its number and name.
    std::vector<int> order;
    const auto next = [&](int step) {
        switch (step % 4) {
        case 0:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            break;
        case 1:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            break;
        default:
            QTest::mouseClick(r->Label4, Qt::LeftButton);
            break;
        }
    };
    for (int step = 0; step < 34; ++step) {
        next(step);
        QCOMPARE(reveal->ShownCount(), step + 1);
        QCOMPARE(namesShown(r), step + 1);
        auto* focused = qobject_cast<QLabel*>(QApplication::focusWidget());
        QVERIFY(focused);
        const auto at = std::find(r->Label3.begin(), r->Label3.end(), focused);
        QVERIFY(at != r->Label3.end());
        const int seat = int(at - r->Label3.begin()) + 1;
        QCOMPARE(focused->text(), seating.at(seat));
        QCOMPARE(heard(focused), seating.at(seat));
        QCOMPARE(heard(r->Label1[std::size_t(seat - 1)]), QStringLiteral("No.%1").arg(seat));
        QVERIFY(std::find(order.begin(), order.end(), seat) == order.end());
        order.push_back(seat);
    }
    if (way == "2")
        QVERIFY(std::is_sorted(order.begin(), order.end()));
    // ← hides the last one again, Backspace the one before; the next key brings it back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(reveal->ShownCount(), 33);
    QCOMPARE(r->Label3[std::size_t(order[33] - 1)]->text(), QString());
    QCOMPARE(heard(QApplication::focusWidget()), QStringLiteral("まだ発表していません"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QCOMPARE(reveal->ShownCount(), 32);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(r->Label3[std::size_t(order[32] - 1)]->text(), seating.at(order[32]));
    for (QAction* command : waitingCommands(r))
        QVERIFY(!command->isEnabled());
    // The last two: then everything is shown, and the commands are there again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!RevealOn(r));
    for (int seat = 1; seat <= 35; ++seat)
        QCOMPARE(r->Label3[std::size_t(seat - 1)]->text(), seating.at(seat));
    for (QAction* command : waitingCommands(r))
        QVERIFY(command->isEnabled());
    // Every box is grey again once its light has faded.
    QTRY_VERIFY(std::all_of(r->Label3.begin(), r->Label3.end(), [](const QLabel* box) {
        return box->palette().color(QPalette::Window) == QColor(192, 192, 192);
    }));
}

void tst_reveal::showAllAndTheCommandsComeBack_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<bool>("wholeScreen");
    QTest::newRow("A key") << false << false;
    QTest::newRow("button") << true << false;
    QTest::newRow("A key on the whole screen") << false << true;
}

void tst_reveal::showAllAndTheCommandsComeBack()
{
    QFETCH(bool, byButton);
    QFETCH(bool, wholeScreen);
    state.OptReveal = QStringLiteral("1");
    state.OptFullScreen = wholeScreen ? QStringLiteral("1") : QString();
    classOf(20, Room());
    RESULT* r = seatChange();
    QVERIFY(r);
    SeatReveal* reveal = RevealOn(r);
    QVERIFY(reveal);
    // On the window the button and what is left stand in the toolbar strip; the whole screen
    // shows the room alone.
    QCOMPARE(reveal->ShowAllButton->isVisible(), !wholeScreen);
    QCOMPARE(reveal->Hint->isVisible(), !wholeScreen);
    if (!wholeScreen) {
        QVERIFY(reveal->ShowAllButton->geometry().bottom() < r->Label1[27]->geometry().top());
        QVERIFY(!reveal->Hint->geometry().intersects(
            r->Toolbar1->actionGeometry(r->Toolbar1Button[8])));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    if (byButton)
        reveal->ShowAllButton->click();
    else
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : r, Qt::Key_A);
    QVERIFY(!RevealOn(r));
    QCOMPARE(namesShown(r), 20);
    for (int seat = 1; seat <= 28; ++seat)
        QCOMPARE(r->Label3[std::size_t(seat - 1)]->text(), TheClass().seating()->at(seat));
    for (QAction* command : waitingCommands(r))
        QVERIFY(command->isEnabled());
    // The keys are the screen's own again.
    QTest::keyClick(r, Qt::Key_Left);
    QCOMPARE(namesShown(r), 20);
}

void tst_reveal::mainWindowMenuStoresTheWay()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    QMenu* menu = main->mnuReveal;
    QVERIFY(main->mnuOption->actions().contains(menu->menuAction()));
    QCOMPARE(menu->title(), QStringLiteral("発表のしかた(&H)"));
    emit menu->aboutToShow();
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.size(), 5);
    QCOMPARE(items[0]->text(), QStringLiteral("いっせいに(&1)"));
    QVERIFY(items[0]->isChecked());
    QVERIFY(!items[4]->isEnabled()); // the animation belongs to seat by seat
    const struct {
        int item;
        const char* stored;
    } choices[] = {{1, "1"}, {2, "2"}, {0, "0"}};
    for (const auto& choice : choices) {
        items[choice.item]->trigger();
        QCOMPARE(state.OptReveal, QString::fromLatin1(choice.stored));
        QCOMPARE(stored(QStringLiteral("OptReveal")), QString::fromLatin1(choice.stored));
        emit menu->aboutToShow();
        QVERIFY(items[choice.item]->isChecked());
    }
    items[1]->trigger();
    emit menu->aboutToShow();
    QVERIFY(items[4]->isEnabled());
    QVERIFY(items[4]->isChecked());
    items[4]->trigger();
    QCOMPARE(stored(QStringLiteral("OptRevealMotion")), QStringLiteral("0"));
    emit menu->aboutToShow();
    QVERIFY(!items[4]->isChecked());
}

QTEST_MAIN(tst_reveal)
#include "tst_reveal.moc"
