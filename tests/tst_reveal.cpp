// The result revealed seat by seat after the countdown (発表のしかた 一席ずつ): the order,
// the keys and the click, hiding the last one again, showing all, what a screen reader hears
// (and cannot hear of a seat still hidden), the commands that wait until every seat is shown,
// and another seating shown meanwhile ending the reveal; all at once stays as always.
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/results/resultfile.h"
#include "core/results/revealorder.h"
#include "core/room.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/settings.h"
#include "results/result.h"
#include "results/reveal.h"
#include "results/seatmarks.h"
#include "seatchange/wait.h"
#include "support/road.h"
#include "support/testenv.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>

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
    void hiddenSeatsGiveNothingAwayToAScreenReader();
    void anotherSeatingEndsTheReveal_data();
    void anotherSeatingEndsTheReveal();
    void wholeScreenWhileTheLastLightFades();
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

// Every text a screen reader can read from the widget and everything inside it: names,
// descriptions, values, help and the text of a text interface.
QStringList everythingHeard(QWidget* widget)
{
    QStringList said;
    std::function<void(QAccessibleInterface*)> read = [&](QAccessibleInterface* item) {
        if (!item)
            return;
        for (QAccessible::Text kind :
             {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
            said << item->text(kind);
        if (QAccessibleTextInterface* text = item->textInterface())
            said << text->text(0, text->characterCount());
        for (int i = 0; i < item->childCount(); ++i)
            read(item->child(i));
    };
    read(QAccessible::queryAccessibleInterface(widget));
    said.removeAll(QString());
    return said;
}

// The last words said on the result screen without a change of focus: its notification's.
QString said(const RESULT* r)
{
    for (const QLabel* label : r->ClientArea->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->property("announcer").toBool())
            return heard(const_cast<QLabel*>(label));
    return {};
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
    // Heard as well, the focus on a seat.
    QCOMPARE(said(r), QStringLiteral("全員を表示しました"));
    QVERIFY(std::find(r->Label3.begin(), r->Label3.end(), QApplication::focusWidget()) !=
            r->Label3.end());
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

void tst_reveal::hiddenSeatsGiveNothingAwayToAScreenReader()
{
    // Boys and girls set: the seats carry 男子/女子 and a 男/女 tag once shown.
    state.OptReveal = QStringLiteral("1");
    classOf(6, Room());
    const QString rules = QDir(TestEnv::workFolder()).filePath(QStringLiteral("組.RUL"));
    QFile file(rules);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("男,生徒　1\r\n女,生徒　2\r\n男,生徒　3\r\n女,生徒　4\r\n").toUtf8());
    file.close();
    TheClass().setRulesFile(rules);
    RESULT* r = seatChange();
    QVERIFY(r);
    SeatReveal* reveal = RevealOn(r);
    QVERIFY(reveal);
    const Seating seating = *TheClass().seating();
    const auto seatOf = [&](const QString& name) {
        for (int seat = 1; seat <= seating.seatCount(); ++seat)
            if (seating.at(seat) == name)
                return seat;
        return 0;
    };
    const auto box = [r](int seat) { return r->Label3[std::size_t(seat - 1)]; };
    // Still hidden: the seat says its number and that it is still to come, nothing of who
    // sits there or whether a boy or a girl does.
    const auto verifyHidden = [&](int seat) {
        const QStringList said = everythingHeard(box(seat));
        const QString all = said.join(QLatin1Char('|'));
        QVERIFY2(!all.contains(seating.at(seat)), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("男")) && !all.contains(QStringLiteral("女")),
                 qPrintable(all));
        QCOMPARE(heard(box(seat)), QStringLiteral("まだ発表していません"));
        QCOMPARE(box(seat)->accessibleDescription(), QStringLiteral("No.%1").arg(seat));
    };
    // Shown: as after any seat change.
    const auto verifyShown = [&](int seat, const QString& mark) {
        QCOMPARE(heard(box(seat)), seating.at(seat));
        QCOMPARE(box(seat)->accessibleDescription(),
                 mark.isEmpty() ? QStringLiteral("No.%1").arg(seat)
                                : QStringLiteral("No.%1 %2子").arg(seat).arg(mark));
        QLabel* tag = SexTagOf(box(seat));
        QCOMPARE(bool(tag), !mark.isEmpty());
        if (tag) {
            QCOMPARE(tag->text(), mark);
            QVERIFY(tag->isVisible());
        }
    };
    const QString marks[] = {QStringLiteral("男"),
                             QStringLiteral("女"),
                             QStringLiteral("男"),
                             QStringLiteral("女"),
                             QString(),
                             QString()};
    for (int member = 1; member <= 6; ++member)
        QVERIFY(seatOf(QStringLiteral("生徒　%1").arg(member)) > 0);
    for (int member = 1; member <= 6; ++member)
        verifyHidden(seatOf(QStringLiteral("生徒　%1").arg(member)));
    if (QTest::currentTestFailed())
        return;
    // One by one: the seat shown is as always, those still hidden still give nothing away;
    // hidden again, a seat gives nothing away again.
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        const auto focused = std::find(r->Label3.begin(), r->Label3.end(),
                                       qobject_cast<QLabel*>(QApplication::focusWidget()));
        QVERIFY(focused != r->Label3.end());
        const int seat = int(focused - r->Label3.begin()) + 1;
        const int member = seating.at(seat).mid(3).toInt();
        QVERIFY(member >= 1 && member <= 6);
        verifyShown(seat, marks[member - 1]);
        if (step == 2) {
            // The seat keeps the focus when it is hidden and shown again, so it is not read
            // anew: what happened is said.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
            verifyHidden(seat);
            QCOMPARE(QApplication::focusWidget(), box(seat));
            QCOMPARE(said(r), QStringLiteral("No.%1 まだ発表していません").arg(seat));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            verifyShown(seat, marks[member - 1]);
            QCOMPARE(said(r), QStringLiteral("No.%1 %2").arg(seat).arg(seating.at(seat)));
        }
        if (QTest::currentTestFailed())
            return;
    }
    int hidden = 0;
    for (int member = 1; member <= 6; ++member) {
        const int seat = seatOf(QStringLiteral("生徒　%1").arg(member));
        if (box(seat)->text().isEmpty()) {
            verifyHidden(seat);
            ++hidden;
        }
    }
    QCOMPARE(hidden, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QVERIFY(!RevealOn(r));
    for (int member = 1; member <= 6; ++member)
        verifyShown(seatOf(QStringLiteral("生徒　%1").arg(member)), marks[member - 1]);
}

void tst_reveal::anotherSeatingEndsTheReveal_data()
{
    QTest::addColumn<QString>("comes");
    QTest::newRow("a saved result from the history") << "history";
    QTest::newRow("the previous result") << "previous";
    QTest::newRow("a new seat change, seat by seat") << "seat by seat";
    QTest::newRow("a new seat change, all at once") << "all at once";
}

void tst_reveal::anotherSeatingEndsTheReveal()
{
    QFETCH(QString, comes);
    state.OptReveal = QStringLiteral("1");
    state.OptRevealMotion = QString(); // a seat's light is still fading when the next comes
    classOf(20, Room());
    RESULT* r = seatChange();
    QVERIFY(r);
    QPointer<SeatReveal> first = RevealOn(r);
    QVERIFY(first);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(namesShown(r), 3);

    QStringList expected;
    if (comes == QLatin1String("history")) {
        for (int seat = 1; seat <= 28; ++seat)
            expected << (seat <= 25 ? QStringLiteral("保存　%1").arg(seat) : QString());
        const QString saved = QDir(TestEnv::workFolder()).filePath(QStringLiteral("前回.RLT"));
        QVERIFY(ResultFile::WriteResultFile(saved, Seating::asShown(Room(), expected)).ok);
        Commands::OpenHistoryEntry(1, QStringLiteral("前回.RLT"));
    } else if (comes == QLatin1String("previous")) {
        expected = TheClass().seating()->seatTexts();
        Commands::PreviousResult();
    } else {
        if (comes == QLatin1String("all at once"))
            state.OptReveal = QStringLiteral("0");
        QCOMPARE(seatChange(), r);
        expected = TheClass().seating()->seatTexts();
    }
    QCOMPARE(Forms::IfLoaded<RESULT>(), r);
    // The reveal that ran is gone, with its keys, its button and its light.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    for (const QAbstractAnimation* animation : r->findChildren<QAbstractAnimation*>())
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    for (QLabel* box : r->Label3)
        QCOMPARE(box->palette().color(QPalette::Window), QColor(192, 192, 192));
    if (comes == QLatin1String("seat by seat")) {
        // A reveal of the new seating alone: every seat hidden, one key shows one seat.
        SeatReveal* reveal = RevealOn(r);
        QVERIFY(reveal);
        QCOMPARE(reveal->ShownCount(), 0);
        QCOMPARE(namesShown(r), 0);
        QCOMPARE(r->ClientArea->findChildren<QPushButton*>().size(), 1);
        for (QAction* command : waitingCommands(r))
            QVERIFY(!command->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(namesShown(r), 1);
        reveal->ShowAll();
    } else {
        QVERIFY(!RevealOn(r));
        QVERIFY(!r->ClientArea->findChild<QPushButton*>());
        for (QAction* command : waitingCommands(r))
            QVERIFY(command->isEnabled());
        // The keys are not the reveal's any more.
        QTest::keyClick(r, Qt::Key_Left);
    }
    QCOMPARE(Road::seatTexts(r), expected);
    for (int seat = 1; seat <= 28; ++seat)
        QCOMPARE(r->Label3[std::size_t(seat - 1)]->text(), expected.at(seat - 1));
}

void tst_reveal::wholeScreenWhileTheLastLightFades()
{
    // The last seat shown with its light: the reveal is over, the light fades on; the whole
    // screen taken meanwhile lays out the room without the reveal's button and text.
    state.OptReveal = QStringLiteral("2");
    state.OptRevealMotion = QString();
    classOf(2, Room());
    RESULT* r = seatChange();
    QVERIFY(r);
    QPointer<SeatReveal> reveal = RevealOn(r);
    QVERIFY(reveal);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!RevealOn(r));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(reveal); // still fading
    QVERIFY(!r->ClientArea->findChild<QPushButton*>());
    r->mnuFullScreen->trigger();
    QVERIFY(r->IsFullScreenView());
    r->mnuFullScreen->trigger();
    QTRY_VERIFY(!reveal);
    QCOMPARE(namesShown(r), 2);
}

QTEST_MAIN(tst_reveal)
#include "tst_reveal.moc"
