// The seat rules on the screens: the rules screen of the open roster (saved, reopened,
// cancelled, used by keyboard), and the seat-change command under the rules (kept by a
// hundred seat changes in a row, impossible or faulty rules stopped before the countdown, a
// roster without rules drawn as always, boys' and girls' seats marked).
#include "conditions/cond.h"
#include "conditions/seatrules_screen.h"
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/conditions/commit.h"
#include "core/module1.h"
#include "core/seatchange/shuffle.h"
#include "core/seatrules/previousseating.h"
#include "core/seatrules/ruledraw.h"
#include "core/seatrules/rulesinuse.h"
#include "core/seatrules/seatrules.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "results/result.h"
#include "results/seatmarks.h"
#include "seatchange/wait.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

using Module1::state;
using namespace Rules;

// Qt Test runs the private slots in the order declared, with init() before and cleanup() after
// each test or data row; a slot ending in _data supplies the rows for the test of the same name.
// The tests give real commands and then look at the open forms, the class model and the rule file
// on disk. Commands that show a modal window block, so whatever must happen inside them is queued
// first: answers in TestEnv::dialogs(), and work on a window in a zero timer.
class tst_seatrulesscreen : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rulesMadeOnTheScreenAreSavedReopenedAndKeptByAHundredSeatChanges();
    void cancelAndEscapeChangeNothing();
    void everyControlIsNamedAndReachedByTheKeyboard();
    void backRowsAndPairsSideBySideAreSetByKeyboardAndSaved();
    void accessKeysOfTheScreenAreAllDifferent();
    void everyChoiceIsHeardWithItsLabelAndTheChoiceShown_data();
    void everyChoiceIsHeardWithItsLabelAndTheChoiceShown();
    void sexesAreSetByOneKeyEachAndCounted();
    void screenGrowsToShowTheMembersThatFit();
    void unsetSexesAreFilledFromTheImportedList();
    void faultsOfTheFileAreToldWhenTheScreenOpens();
    void commandWaitsForASavedOrOpenedRoster();
    void openingARosterTellsTheFaultsOfItsRules();
    void rosterWithoutRulesIsDrawnAsAlways();
    void pupilsSideBySideAndAtTheBackAreSeatedSoBySeatChanges();
    void seatsAreMarkedOnlyWhenSexesAreSet();
    void rulesLookingBackWithNothingToLookBackToAsk_data();
    void rulesLookingBackWithNothingToLookBackToAsk();
    void seatingUnderRulesIsDrawnOffTheWindowThreadDuringTheCountdown();
    void noSeatingByTheCountdownsEndIsToldAndChangesNothing();
    void windowsKeepAnsweringWhileTheRulesAreChecked();
    void impossibleRulesStopBeforeTheCountdown_data();
    void impossibleRulesStopBeforeTheCountdown();
    void fixedAndEmptySeatsOfTheRulesHoldAtEverySeatChange();
    void fixedAndEmptySeatsAreAddedAndRemovedOnTheScreen();
    void whatTheButtonsDoToTheListsIsSaid();
};

namespace {

// The name has the same stem as the roster file set in OpenRoster, and
// openingARosterTellsTheFaultsOfItsRules compares the model's own rules path with this one. Change
// the two names together, or WriteRules would write a file that the open roster does not read.
QString RuleFile()
{
    return QDir(TestEnv::workFolder()).filePath(QStringLiteral("3年2組.RUL"));
}

// A roster of `count` members in a room, as opening a roster file leaves it.
void OpenRoster(int count, const Room& room = Room())
{
    // The default Room has 28 seats, which is why tests that pass no room count up to seat 28. No
    // rule file is written here: a test that wants rules calls WriteRules after this, and the
    // commands read the file when they are given.
    ClassModel& model = TheClass();
    model.useRoom(room);
    for (int i = 1; i <= count; ++i)
        model.addMember(QStringLiteral("生徒%1").arg(i, 2, 10, QChar('0')));
    model.setRosterFile(QDir(TestEnv::workFolder()).filePath(QStringLiteral("3年2組.MEM")));
    model.rulesFollowRosterFile();
}

// Padded to two digits, so 7 gives 生徒07 and 30 gives 生徒30. OpenRoster builds the names with the
// same pattern and the rule texts in the tests spell them out, so a change to the format has to be
// made in all three places.
QString Member(int i)
{
    return QStringLiteral("生徒%1").arg(i, 2, 10, QChar('0'));
}

// Conditions confirmed as on the conditions screen: "-" keeps a seat empty, a name fixes it.
void PutConditionsInForce(const std::vector<std::pair<int, QString>>& bySeat)
{
    // Seats are numbered from 1 in the arguments and from 0 in the arrays, so {40, "-"} ticks
    // index 39 and {6, name} fills index 5. A seat number must therefore be at least 1.
    SeatTexts texts;
    SeatTicks ticks;
    for (const auto& [seat, condition] : bySeat) {
        if (condition == QStringLiteral("-"))
            ticks[std::size_t(seat - 1)] = true;
        else
            texts[std::size_t(seat - 1)] = condition;
    }
    // QVERIFY in a helper returns from the helper alone: a refused commit is recorded as a
    // failure, but the calling test goes on with its next line. The same holds in WriteRules and
    // WithRulesScreen.
    QVERIFY(CommitConditions(texts, ticks).ok);
}

void WriteRules(const QString& text)
{
    // Opening for writing empties an earlier file, so a second call replaces the rules instead of
    // adding to them. The text goes out as UTF-8 without a byte order mark, while a save from the
    // screen puts one in front. The file is closed when it leaves scope, so the text is on disk
    // before the caller gives a command.
    QFile file(RuleFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Opens the rules screen from the main window and runs `work` on it while it is shown.
void WithRulesScreen(const std::function<void(SEATRULES*)>& work)
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    bool ran = false;
    // Queued before the command, because trigger() below does not return until the modal screen
    // closes; the timer fires in that screen's own event loop. The references it captures stay
    // valid, since this function is still waiting inside trigger() while the work runs.
    QTimer::singleShot(0, [&] {
        SEATRULES* screen = Forms::IfLoaded<SEATRULES>();
        if (!screen)
            return;
        // Noted before the work runs, since the work may close the screen. It also proves that the
        // screen was opened as a modal window; if no screen came up, the timer returns early, ran
        // stays false and the check after trigger() fails.
        ran = QApplication::activeModalWidget() == screen;
        work(screen);
        // A failing QVERIFY or QCOMPARE in the work leaves just the lambda, with the screen still
        // open, and trigger() would then wait for good. Some tests rely on this as their ordinary
        // way out. The test for a loaded form stands first so that a screen already destroyed is
        // not touched.
        if (Forms::IfLoaded<SEATRULES>() && screen->isVisible())
            screen->reject(); // left open by a failing check
    });
    // The menu item's enabled state is brought up to date when its menu is about to open. The test
    // opens no menu, so it sends the signal itself; trigger() on an action that is still disabled
    // would do nothing.
    emit main->mnuOption->aboutToShow();
    QVERIFY(main->mnuSeatRules->isEnabled());
    main->mnuSeatRules->trigger();
    QVERIFY(ran);
    // Objects given to deleteLater() go when an event loop gets round to them, and the test
    // function itself runs none. Sending the deferred deletions by hand lets the next line see
    // whether the form is really gone; the same call follows each closed result screen in the
    // tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::IsLoaded<SEATRULES>());
}

// Steps the countdown to its end once it is shown; the command then goes on by itself.
void StepCountdownWhenShown()
{
    // The ticks are given directly, so no test waits for real seconds. The form is looked up again
    // for each of the eleven ticks because an earlier tick may have closed it. If the command
    // stopped before the countdown, the timer finds no form later on and does nothing.
    QTimer::singleShot(0, [] {
        for (int tick = 1; tick <= 11; ++tick) {
            if (WAIT* wait = Forms::IfLoaded<WAIT>())
                wait->Timer1_Timer();
        }
    });
}

// One seat change from the main window, as the teacher gives it.
void RunSeatChange()
{
    Forms::Get<PORONAMI>()->show();
    // This has to come before the command: the seat change runs the countdown in its own event
    // loop and returns when it is over, so a step queued afterwards would come too late.
    StepCountdownWhenShown();
    Commands::SeatChange();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The seat-change command given from the main window, for one that should stop before the
// countdown: whether the countdown was shown.
bool SeatChangeShowedTheCountdown()
{
    bool shown = false;
    // The timer holds a reference to a local variable, so it must have fired before this function
    // returns. When the command ends without running an event loop, processEvents() below fires
    // it, and it then finds no countdown.
    QTimer::singleShot(0, [&] { shown = Forms::IsLoaded<WAIT>(); });
    Forms::Get<PORONAMI>()->show();
    Commands::SeatChange();
    QCoreApplication::processEvents();
    return shown;
}

// Whether each command of the main window (menu items and toolbar buttons) is enabled.
QStringList MainCommandStates()
{
    QStringList states;
    // IfLoaded is used so that asking for the states does not itself create a main window; with
    // none loaded the list is empty. Each entry joins object name, text and " on" when enabled, so
    // comparing two lists shows a changed caption as well as a changed state.
    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    if (!main)
        return states;
    for (const QAction* action : main->findChildren<QAction*>())
        states << action->objectName() + QLatin1Char(' ') + action->text() +
                      (action->isEnabled() ? QStringLiteral(" on") : QString());
    return states;
}

QStringList SeatResults()
{
    // Entry 0 is seat No.1, so a test reads seat 6 with at(5) and turns indexOf() back into a seat
    // by adding 1. Before a draw the texts are empty; after one, a seat kept empty holds a single
    // space. The list is a copy, so it stays as it was when the next draw changes the model.
    QStringList out;
    for (int s = 1; s <= TheClass().seatCount(); ++s)
        out << TheClass().seatText(s);
    return out;
}

} // namespace

void tst_seatrulesscreen::init()
{
    TestEnv::reset();
}

void tst_seatrulesscreen::cleanup()
{
    // Qt Test calls this after a failed test too, so forms left behind by an early return do not
    // reach the next test, whose IsLoaded checks depend on a clean start.
    TestEnv::destroyAllWindows();
}

void tst_seatrulesscreen::rulesMadeOnTheScreenAreSavedReopenedAndKeptByAHundredSeatChanges()
{
    // 40 seats for 38 members. Seat 40 is kept empty and 生徒30 is fixed on seat 6, which leaves one
    // spare seat among the others.
    const Room room = *Room::Sized(8, 5);
    OpenRoster(38, room);
    PutConditionsInForce({{40, QStringLiteral("-")}, {6, Member(30)}});

    WithRulesScreen([](SEATRULES* screen) {
        QCOMPARE(int(screen->SexCombo.size()), 38);
        // In a sex box index 0 is unset, 1 is a boy and 2 a girl. Members 1 to 19 become boys and
        // 20 to 38 girls; 生徒38 is then unset again, so 19 boys and 18 girls make the 37 sexes
        // looked for in the saved file.
        for (int i = 1; i <= 38; ++i)
            screen->SexCombo[std::size_t(i - 1)]->setCurrentIndex(i <= 19 ? 1 : 2);
        screen->SexCombo[37]->setCurrentIndex(0); // one without a sex
        for (int i : {1, 20, 5})
            screen->FrontCheck[std::size_t(i - 1)]->setChecked(true);
        // setCurrentText picks the member by name, so the test does not depend on the order of the
        // names in the box. The pairs cover two boys, two girls and one of each.
        for (auto [a, b] : {std::pair{2, 3}, std::pair{21, 22}, std::pair{4, 25}}) {
            screen->ApartFirst->setCurrentText(Member(a));
            screen->ApartSecond->setCurrentText(Member(b));
            QTest::mouseClick(screen->AddApart, Qt::LeftButton);
        }
        // A pair added by mistake, then removed.
        screen->ApartFirst->setCurrentText(Member(7));
        screen->ApartSecond->setCurrentText(Member(8));
        QTest::mouseClick(screen->AddApart, Qt::LeftButton);
        QCOMPARE(screen->ApartList->count(), 4);
        // The mistaken pair came fourth, so it is row 3. Choosing the row first makes the removal
        // hit that pair and leave the three wanted ones.
        screen->ApartList->setCurrentRow(3);
        QTest::mouseClick(screen->RemoveApart, Qt::LeftButton);
        screen->FrontRows->setValue(2);
        screen->MovesCombo->setCurrentIndex(2);   // 隣も
        screen->PatternCombo->setCurrentIndex(1); // 市松
        QTest::mouseClick(screen->OkButton, Qt::LeftButton);
    });
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());

    // Saved...
    const ReadOutcome saved = ReadRuleFile(RuleFile(), Rules::MembersInUse());
    // A missing file and a faulty one are reported apart, so both are checked: exists says that OK
    // wrote a file, ok that each of its lines was understood.
    QVERIFY(saved.exists);
    QVERIFY2(saved.ok, qPrintable(saved.errorText()));
    QCOMPARE(saved.rules.sexes.size(), 37);
    // Ticked in the order 1, 20, 5 but expected as 1, 5, 20: the rules list the front members in
    // roster order, not in the order of the clicks.
    QCOMPARE(saved.rules.front, (QStringList{Member(1), Member(5), Member(20)}));
    QCOMPARE(saved.rules.keepApart.size(), 3);
    QCOMPARE(saved.rules.everyoneMoves, EveryoneMoves::SeatAndNeighbours);
    QCOMPARE(saved.rules.sexPattern, SexPattern::Checker);
    QFile file(RuleFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The three bytes are the UTF-8 byte order mark. ReadRuleFile also takes files without it, as
    // those from WriteRules show, so the mark needs this look at the raw bytes.
    QVERIFY(file.readAll().startsWith("\xEF\xBB\xBF"));

    // ... reopened as they were ...
    WithRulesScreen([&](SEATRULES* screen) {
        // Compares the complete rules the controls stand for with those read from disk. Pressing
        // OK with nothing changed must then write rules equal to the old ones, which shows that a
        // pass through the screen loses nothing.
        QVERIFY(screen->RulesShown() == saved.rules);
        QTest::mouseClick(screen->OkButton, Qt::LeftButton);
    });
    QVERIFY(ReadRuleFile(RuleFile(), Rules::MembersInUse()).rules == saved.rules);

    // ... and kept by a hundred seat changes in a row, each moving everyone from the last.
    // The first seat change of a new class has no seat to move from: asked, and drawn without.
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    RunSeatChange();
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
    QCOMPARE(TestEnv::dialogs().messages().first().buttons, Platform::MsgButtons::OkCancel);
    TestEnv::dialogs().clear();
    Forms::IfLoaded<RESULT>()->mnuOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList previous;
    for (int run = 0; run < 100; ++run) {
        // The request must be made before the seat change: it takes the seating now in the class
        // as the previous one. Made afterwards, it would hold the new seating as its own
        // predecessor and the rule that everyone moves could not be judged.
        DrawRequest request = RequestFromClass(TheClass(), saved.rules);
        RunSeatChange();
        QVERIFY2(TestEnv::dialogs().messages().isEmpty(),
                 qPrintable(describe(TestEnv::dialogs().messages().value(0))));
        const QStringList seats = SeatResults();
        QVERIFY2(KeepsRules(request, seats), qPrintable(seats.join(QLatin1Char(','))));
        QCOMPARE(seats.at(5), Member(30));
        QCOMPARE(seats.at(39), QStringLiteral(" "));
        for (const QString& name : {Member(1), Member(5), Member(20)})
            QVERIFY(room.RowOf(int(seats.indexOf(name)) + 1) <= 2);
        QVERIFY(!room.AreNeighbours(int(seats.indexOf(Member(2))) + 1,
                                    int(seats.indexOf(Member(3))) + 1));
        // In the first round the list is still empty, so the direct comparison starts with the
        // second; KeepsRules has judged the first round all the same.
        if (!previous.isEmpty()) {
            QVERIFY(request.previous);
            QCOMPARE(request.previous->seats, previous);
            for (int s = 0; s < 40; ++s) {
                // Index 5 is left out because 生徒30 is fixed there and cannot move, and blank seats
                // because an empty seat may stay empty. Any other pupil found on the same seat as
                // last time is a failure.
                if (s != 5 && !seats.at(s).trimmed().isEmpty())
                    QVERIFY(seats.at(s) != previous.at(s));
            }
        }
        previous = seats;
        // The result screen stands in place of the main window; its OK brings the main window
        // back for the next seat change.
        RESULT* result = Forms::IfLoaded<RESULT>();
        QVERIFY(result && result->isVisible());
        result->mnuOK_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void tst_seatrulesscreen::cancelAndEscapeChangeNothing()
{
    OpenRoster(10);
    WriteRules(QStringLiteral("前,生徒01\r\n離す,生徒02,生徒03\r\n"));
    QFile file(RuleFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are kept rather than the parsed rules. WriteRules puts no byte order mark in
    // front and a save does, so even a save of unchanged rules would show up in the final
    // comparison.
    const QByteArray before = file.readAll();
    file.close();
    WithRulesScreen([](SEATRULES* screen) {
        screen->FrontCheck[0]->setChecked(false);
        screen->PatternCombo->setCurrentIndex(2);
        QTest::mouseClick(screen->CancelButton, Qt::LeftButton);
    });
    WithRulesScreen([](SEATRULES* screen) {
        // Opening the screen again shows that the first cancel left nothing behind in memory
        // either: 生徒01 is still ticked although the tick was taken away before Cancel. The second
        // round then makes another change and leaves with Escape.
        QCOMPARE(screen->RulesShown().front, QStringList{Member(1)});
        screen->SexCombo[3]->setCurrentIndex(1);
        QTest::keyClick(screen, Qt::Key_Escape);
    });
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void tst_seatrulesscreen::everyControlIsNamedAndReachedByTheKeyboard()
{
    OpenRoster(5);
    WithRulesScreen([](SEATRULES* screen) {
        QList<QWidget*> controls;
        for (QComboBox* c : screen->SexCombo)
            controls << c;
        for (QCheckBox* c : screen->FrontCheck)
            controls << c;
        controls << screen->ApartList << screen->ApartFirst << screen->ApartSecond
                 << screen->AddApart << screen->FrontRows << screen->MovesCombo
                 << screen->MovesCount << screen->PatternCombo << screen->OkButton
                 << screen->CancelButton << screen->HelpButton;
        // The 指定席 and 空席 (their 削除 buttons are disabled while the lists are empty).
        controls << screen->FixedSeatList << screen->FixedSeatMember << screen->FixedSeatNumber
                 << screen->AddFixedSeat << screen->EmptySeatList << screen->EmptySeatNumber
                 << screen->AddEmptySeat;
        // std::as_const keeps the range loop from detaching the shared QList and copying it. An
        // empty accessible name would leave a screen reader with the kind of control and nothing
        // about its purpose; the class name is printed because such a control has no better name
        // to show.
        for (QWidget* control : std::as_const(controls)) {
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
            QVERIFY(control->focusPolicy() & Qt::TabFocus);
        }
        // The screen is heard with its roster.
        QCOMPARE(QAccessible::queryAccessibleInterface(screen)->text(QAccessible::Name),
                 QStringLiteral("名簿「3年2組」の席替えのきまり"));
        // A member's box is named for the member and labelled by the name beside it.
        QCOMPARE(screen->SexCombo[2]->accessibleName(), QStringLiteral("生徒03 の男女"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(screen->SexCombo[2]);
        QVERIFY(face);
        // The relation leads from the box to the widget that labels it. Exactly one is expected,
        // the member's name beside the box, so that no second label is read out with it.
        const auto labels = face->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name), Member(3));
        QCOMPARE(
            QAccessible::queryAccessibleInterface(screen->FrontCheck[2])->text(QAccessible::Name),
            QStringLiteral("生徒03 を前の席に"));
        // Tab goes round every control (RemoveApart is disabled while the list is empty).
        QSet<QWidget*> reached;
        // QApplication::focusWidget() is null while no window of the application is active, so the
        // window is made active before focus is set. The loop checks the pointer before sending it
        // a key for the same reason.
        QApplication::setActiveWindow(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen));
        screen->SexCombo[0]->setFocus();
        // The list above holds 28 controls for five members, and Tab also stops at controls that
        // are not in it, such as the 後 boxes. Sixty presses leave room for a full round, and the
        // set takes care of widgets visited twice.
        for (int step = 0; step < 60; ++step) {
            QVERIFY(QApplication::focusWidget());
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (QWidget* control : std::as_const(controls))
            QVERIFY2(reached.contains(control), qPrintable(control->accessibleName()));
        // The keyboard alone adds a pair.
        screen->ApartFirst->setFocus();
        // The two boxes start on different members, 生徒01 and 生徒02, so one Down in each gives 生徒02
        // and 生徒03 and the pair can be added at once.
        QTest::keyClick(screen->ApartFirst, Qt::Key_Down); // 生徒02
        screen->ApartSecond->setFocus();
        QTest::keyClick(screen->ApartSecond, Qt::Key_Down); // 生徒03
        screen->AddApart->setFocus();
        QTest::keyClick(screen->AddApart, Qt::Key_Space);
        QCOMPARE(screen->ApartList->count(), 1);
        QCOMPARE(screen->RulesShown().keepApart.first(),
                 (QPair<QString, QString>(Member(2), Member(3))));
        QTest::keyClick(screen, Qt::Key_Escape);
    });
}

void tst_seatrulesscreen::backRowsAndPairsSideBySideAreSetByKeyboardAndSaved()
{
    OpenRoster(6);
    // This pair kept apart is there for the refusals further down: 生徒05 and 生徒06 may then not be
    // put side by side.
    WriteRules(QStringLiteral("離す,生徒05,生徒06\r\n"));
    WithRulesScreen([](SEATRULES* screen) {
        QApplication::setActiveWindow(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen));
        // Every new control is named and reached with Tab.
        QList<QWidget*> controls(screen->BackCheck.begin(), screen->BackCheck.end());
        controls << screen->TogetherList << screen->TogetherFirst << screen->TogetherSecond
                 << screen->AddTogether << screen->BackRows;
        QSet<QWidget*> reached;
        screen->SexCombo[0]->setFocus();
        for (int step = 0; step < 80; ++step) {
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (QWidget* control : std::as_const(controls)) {
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
            QVERIFY2(reached.contains(control), qPrintable(control->accessibleName()));
        }
        QCOMPARE(screen->BackCheck[1]->accessibleName(), QStringLiteral("生徒02 を後ろの席に"));

        // 後 by the keyboard: from the member's 前 with the right arrow, Space ticks it.
        screen->FrontCheck[1]->setFocus();
        // The arrow keys lead between the two boxes of one member, 前 and 後, and must not tick
        // anything on the way; Space does that.
        QTest::keyClick(screen->FrontCheck[1], Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), screen->BackCheck[1]);
        QTest::keyClick(screen->BackCheck[1], Qt::Key_Space);
        QVERIFY(screen->BackCheck[1]->isChecked());
        QTest::keyClick(screen->BackCheck[1], Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), screen->FrontCheck[1]);
        screen->BackCheck[2]->setChecked(true);
        // The 後 part appears in the line once someone is ticked for the back; with nobody there
        // the text ends after 前, as sexesAreSetByOneKeyEachAndCounted shows. The two are 生徒02,
        // ticked by Space, and 生徒03, ticked just above.
        QCOMPARE(screen->CountsLabel->text(), QStringLiteral("男 0 ・ 女 0 ・ 前 0 ・ 後 2"));
        // Front and back rows exclude each other.
        screen->FrontCheck[2]->setChecked(true);
        QVERIFY(!screen->BackCheck[2]->isChecked());
        screen->BackCheck[2]->setChecked(true);
        QVERIFY(!screen->FrontCheck[2]->isChecked());

        // The rows by their access key.
        QTest::keyClick(screen, Qt::Key_B, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), screen->BackRows);
        // One step up gives 3, so the number of back rows starts at 2. The changed value is what
        // brings the line 後ろの行数 into the saved file.
        QTest::keyClick(screen->BackRows, Qt::Key_Up);
        QCOMPARE(screen->BackRows->value(), 3);

        // A pair side by side with the keyboard alone.
        QTest::keyClick(screen, Qt::Key_3, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), screen->TogetherFirst);
        QTest::keyClick(screen->TogetherFirst, Qt::Key_Down); // 生徒02
        QTest::keyClick(screen, Qt::Key_4, Qt::AltModifier);
        QTest::keyClick(screen->TogetherSecond, Qt::Key_Down); // 生徒03
        QTest::keyClick(screen, Qt::Key_E, Qt::AltModifier);
        // An access key presses a push button and lets it go a moment later, so the click arrives
        // after keyClick has returned. QTRY_COMPARE runs the event loop until the pair is there;
        // the removal by access key below needs the same.
        QTRY_COMPARE(screen->TogetherList->count(), 1); // the button is pressed, then let go
        QCOMPARE(screen->TogetherList->item(0)->text(), QStringLiteral("生徒02 と 生徒03"));

        // Refused, and said why: the same pair again (either way round), one member twice, a
        // pair kept apart; and a pair side by side is not kept apart either.
        const struct {
            // The flag chooses which pair of boxes and which button are used. {3, 2} turns round
            // the pair just added, {6, 5} turns round the pair kept apart in the file, and the
            // last row tries to keep apart the pair that sits side by side.
            int first, second;
            bool together;
            const char* why;
        } refused[] = {
            {3, 2, true, "この二人はもう隣にする組に入っています。"},
            {4, 4, true, "違う二人を選んで下さい。"},
            {6, 5, true, "この二人は離す組に入っています。隣にはできません。"},
            {2, 3, false, "この二人は隣にする組に入っています。離せません。"},
        };
        for (const auto& r : refused) {
            // Cleared for each case so that exactly one message is counted, and the answer is
            // queued again because each refusal uses one up.
            TestEnv::dialogs().clear();
            TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
            (r.together ? screen->TogetherFirst : screen->ApartFirst)
                ->setCurrentText(Member(r.first));
            (r.together ? screen->TogetherSecond : screen->ApartSecond)
                ->setCurrentText(Member(r.second));
            QTest::mouseClick(r.together ? screen->AddTogether : screen->AddApart, Qt::LeftButton);
            QCOMPARE(TestEnv::dialogs().messages().size(), 1);
            QCOMPARE(TestEnv::dialogs().messages().first().text, QString::fromUtf8(r.why));
            QCOMPARE(TestEnv::dialogs().messages().first().title, QStringLiteral("席替えのきまり"));
        }
        QCOMPARE(screen->TogetherList->count(), 1);
        QCOMPARE(screen->ApartList->count(), 1);
        // A second pair, then removed again with its access key.
        screen->TogetherFirst->setCurrentText(Member(4));
        screen->TogetherSecond->setCurrentText(Member(1));
        QTest::mouseClick(screen->AddTogether, Qt::LeftButton);
        QCOMPARE(screen->TogetherList->count(), 2);
        // No row is chosen here. The file compared below still holds 生徒02 and 生徒03, so the pair
        // removed is the one added last.
        QTest::keyClick(screen, Qt::Key_Z, Qt::AltModifier);
        QTRY_COMPARE(screen->TogetherList->count(), 1);
        QTest::mouseClick(screen->OkButton, Qt::LeftButton);
    });
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
    QFile file(RuleFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is compared, which fixes the order of the lines as well: back members, pairs
    // apart, pairs side by side, then the number of rows. Settings left as they were, such as the
    // number of front rows, get no line.
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF") +
                                 QStringLiteral("後,生徒02\r\n後,生徒03\r\n離す,生徒05,生徒06\r\n"
                                                "隣にする,生徒02,生徒03\r\n後ろの行数,3\r\n")
                                     .toUtf8());
    // Reopened as saved.
    WithRulesScreen([](SEATRULES* screen) {
        QVERIFY(screen->BackCheck[1]->isChecked());
        QVERIFY(!screen->BackCheck[0]->isChecked());
        QCOMPARE(screen->BackRows->value(), 3);
        QCOMPARE(screen->TogetherList->count(), 1);
        QCOMPARE(screen->RulesShown().keepTogether.first(),
                 (QPair<QString, QString>(Member(2), Member(3))));
        screen->reject();
    });
}

void tst_seatrulesscreen::accessKeysOfTheScreenAreAllDifferent()
{
    OpenRoster(5);
    WithRulesScreen([](SEATRULES* screen) {
        // Maps each access key to the texts that use it. Keys are put in upper case first, because
        // Alt with a letter does not tell &a from &A.
        QMap<QChar, QStringList> used;
        const auto note = [&](const QString& text) {
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            // The letter after the first ampersand is the access key. A text without one, or with
            // the ampersand as its last character, gives none and is passed over instead of being
            // read beyond its end.
            if (at >= 0 && at + 1 < text.size())
                used[text.at(at + 1).toUpper()] << text;
        };
        // Labels and buttons go into the same map because they share the Alt keys of one window: a
        // label's key moves the focus to its partner, and a button with the same letter would make
        // the key ambiguous.
        for (const QLabel* label : screen->findChildren<QLabel*>())
            note(label->text());
        for (const QAbstractButton* button : screen->findChildren<QAbstractButton*>())
            note(button->text());
        // Without this the loop would pass on an empty map, for instance if no texts were found.
        QVERIFY(used.size() > 10);
        for (auto it = used.constBegin(); it != used.constEnd(); ++it)
            QVERIFY2(it->size() == 1, qPrintable(it->join(QStringLiteral(", "))));
        screen->reject();
    });
}

void tst_seatrulesscreen::everyChoiceIsHeardWithItsLabelAndTheChoiceShown_data()
{
    // The box is given as a word because rows are made before any screen exists; the test turns it
    // into a widget. The label is the text shown, ampersand included, the name is what assistive
    // technology reads, and the last column is the choice one step below the one the box opens
    // with.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("after");
    QTest::newRow("a member's sex") << "sex" << Member(1) << "生徒01 の男女"
                                    << "男";
    QTest::newRow("first of a pair") << "first"
                                     << "一人目(&1)"
                                     << "離す一人目" << Member(2);
    QTest::newRow("everyone moves") << "moves"
                                    << "全員移動(&M)"
                                    << "全員移動"
                                    << "する（前回と同じ席にしない）";
    QTest::newRow("sex pattern") << "pattern"
                                 << "男女の並び(&P)"
                                 << "男女の並び"
                                 << "市松（前後左右で男女が交互）";
}

void tst_seatrulesscreen::everyChoiceIsHeardWithItsLabelAndTheChoiceShown()
{
    // Orca speaks a combo box's label, then its text: the choice shown. A choice made with the
    // arrow keys comes as that text put in, selected as a whole, which Orca speaks.
    QFETCH(QString, box);
    QFETCH(QString, label);
    QFETCH(QString, name);
    QFETCH(QString, after);
    OpenRoster(3);
    WithRulesScreen([&](SEATRULES* screen) {
        const QHash<QString, QComboBox*> boxes = {{"sex", screen->SexCombo[0]},
                                                  {"first", screen->ApartFirst},
                                                  {"moves", screen->MovesCombo},
                                                  {"pattern", screen->PatternCombo}};
        QComboBox* combo = boxes.value(box);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::ComboBox);
        QCOMPARE(face->text(QAccessible::Name), name);
        // The label beside it comes first (a group box's title may follow).
        const auto labels = face->relations(QAccessible::Label);
        QVERIFY(!labels.isEmpty());
        // An accessible object need not have a QObject behind it, and the labelling one could be
        // another kind of widget. In both cases the cast gives null and the next line stops the
        // test before the pointer is used.
        auto* shownLabel = qobject_cast<QLabel*>(labels.first().first->object());
        QVERIFY(shownLabel);
        QCOMPARE(shownLabel->text(), label);

        QTest::keyClick(combo, Qt::Key_Down);
        QAccessibleTextInterface* text = face->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), after);
        QCOMPARE(face->text(QAccessible::Value), after);
        // Both ends start at -1, a value that no selection has, so a call that left them untouched
        // would fail. For 生徒02 the selection must run from 0 to 4, the whole text.
        int start = -1;
        int end = -1;
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, int(after.size()));
        screen->reject();
    });
}

void tst_seatrulesscreen::sexesAreSetByOneKeyEachAndCounted()
{
    OpenRoster(35, *Room::Sized(5, 7));
    WithRulesScreen([](SEATRULES* screen) {
        QCOMPARE(screen->CountsLabel->text(), QStringLiteral("男 0 ・ 女 0 ・ 前 0"));
        QApplication::setActiveWindow(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen));
        QCOMPARE(QApplication::focusWidget(), screen->SexCombo[0]);
        // One key a member, in turn: letters, digits, and what the input method commits.
        const QStringList keys = {"m", "F", "1", "2", "男", "女", "ｍ", "Ｆ", "おとこ", "おんな"};
        QList<int> expected;
        for (int m = 0; m < 35; ++m) {
            const QString key = keys.at(m % keys.size());
            QWidget* focused = QApplication::focusWidget();
            QCOMPARE(focused, screen->SexCombo[std::size_t(m)]);
            // Plain ASCII keys are sent as key presses. The others, full-width letters included,
            // cannot come from a single key and reach the box as text committed by an input
            // method, which is a different event and a different path through the box.
            if (key.front().unicode() < 0x80) {
                QTest::keyClick(focused, key.front().toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(key);
                QApplication::sendEvent(focused, &commit);
            }
            expected << (m % 2 == 0 ? 1 : 2);
        }
        QList<int> shown;
        for (const QComboBox* sex : screen->SexCombo)
            shown << sex->currentIndex();
        QCOMPARE(shown, expected);
        // Of the indexes 0 to 34, 18 are even and 17 odd, hence 18 boys and 17 girls. Taking away
        // 生徒35, a boy, and 生徒34, a girl, leaves the 17 and 16 checked further down.
        QCOMPARE(screen->CountsLabel->text(), QStringLiteral("男 18 ・ 女 17 ・ 前 0"));
        // The last member keeps the focus; 0 and Delete take a sex away again.
        QCOMPARE(QApplication::focusWidget(), screen->SexCombo[34]);
        QTest::keyClick(screen->SexCombo[34], Qt::Key_Delete);
        QTest::keyClick(screen->SexCombo[33], '0');
        screen->FrontCheck[4]->setChecked(true);
        screen->FrontCheck[9]->setChecked(true);
        QCOMPARE(screen->CountsLabel->text(), QStringLiteral("男 17 ・ 女 16 ・ 前 2"));
        // Keys that stand for nothing keep their usual meaning.
        QTest::keyClick(screen->SexCombo[0], Qt::Key_Down);
        QCOMPARE(screen->SexCombo[0]->currentIndex(), 2);
        // Enter in a member's box is OK.
        QTest::keyClick(screen->SexCombo[0], Qt::Key_Return);
        QVERIFY(!screen->isVisible());
    });
    const ReadOutcome saved = ReadRuleFile(RuleFile(), MembersInUse());
    QCOMPARE(saved.rules.sexes.size(), 33);
    QCOMPARE(saved.rules.sexOf(Member(1)), Sex::Girl);
    QCOMPARE(saved.rules.sexOf(Member(2)), Sex::Girl);
    QCOMPARE(saved.rules.sexOf(Member(3)), Sex::Boy);
    QCOMPARE(saved.rules.sexOf(Member(35)), Sex::None);
}

void tst_seatrulesscreen::screenGrowsToShowTheMembersThatFit()
{
    // On the test platform's display (800 x 800) the screen opens as tall as it can.
    OpenRoster(40, *Room::Sized(5, 8));
    WithRulesScreen([](SEATRULES* screen) {
        const QRect available = screen->screen()->availableGeometry();
        QVERIFY(screen->isSizeGripEnabled());
        QVERIFY(screen->height() > 500);
        QVERIFY(screen->frameGeometry().height() <= available.height());
        // Counts the members whose sex box lies wholly inside the scroll area; one cut off at the
        // edge does not count. The box's parent is the scrolled content and the parent of that is
        // the viewport, so another widget put between them would make the count wrong.
        const auto membersInView = [screen] {
            int count = 0;
            for (QComboBox* sex : screen->SexCombo) {
                QWidget* viewport = sex->parentWidget()->parentWidget();
                const QRect at(sex->mapTo(viewport, QPoint()), sex->size());
                count += viewport->rect().contains(at) ? 1 : 0;
            }
            return count;
        };
        const int before = membersInView();
        // More than 14 shows that the height of the display is used, fewer than 40 that the list
        // really has to scroll here. Without the second bound the larger size below would prove
        // nothing.
        QVERIFY(before > 14);
        QVERIFY(before < 40);
        // Made as large as a 1920 x 1080 display, it shows every member, in columns side by
        // side; Tab still goes member by member.
        screen->resize(1900, 1000);
        // The new size reaches the layout through events, so they are run before positions are
        // read. The last member standing further right than the first is the sign of more than one
        // column.
        QApplication::processEvents();
        QCOMPARE(membersInView(), 40);
        QVERIFY(screen->SexCombo[39]->x() > screen->SexCombo[0]->x());
        QApplication::setActiveWindow(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen));
        // Tab goes from a member's sex box to 前 and then to the next member's sex box; 後 is not a
        // stop between them. With several columns, an order taken from the positions on the screen
        // could jump to the member alongside instead.
        screen->SexCombo[19]->setFocus();
        QTest::keyClick(screen->SexCombo[19], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen->FrontCheck[19]);
        QTest::keyClick(screen->FrontCheck[19], Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), screen->SexCombo[20]);
        // Made small again, the members take one column and the scroll bar.
        screen->resize(screen->minimumSizeHint());
        QApplication::processEvents();
        QCOMPARE(screen->SexCombo[39]->x(), screen->SexCombo[0]->x());
    });
}

void tst_seatrulesscreen::unsetSexesAreFilledFromTheImportedList()
{
    OpenRoster(4);
    // 生徒01 is a girl in the rules and a boy in the imported list below. This clash is what shows
    // that a sex already set is not overwritten.
    WriteRules(QStringLiteral("女,生徒01\r\n前,生徒02\r\n"));
    // Without an imported list the button has nothing to do.
    WithRulesScreen([](SEATRULES* screen) {
        QVERIFY(!screen->FillSexesButton->isEnabled());
        QVERIFY(!screen->FillSexesButton->accessibleName().isEmpty());
        QTest::keyClick(screen, Qt::Key_Escape);
    });
    TheClass().setListedSexes(
        {{Member(1), Sex::Boy}, {Member(2), Sex::Boy}, {Member(3), Sex::Girl}});
    WithRulesScreen([](SEATRULES* screen) {
        QVERIFY(screen->FillSexesButton->isEnabled());
        screen->FillSexesButton->setFocus();
        QTest::keyClick(screen->FillSexesButton, Qt::Key_Space);
        // Set sexes stay; the unset take the list's; one the list does not know stays unset.
        QCOMPARE(screen->SexCombo[0]->currentIndex(), 2);
        QCOMPARE(screen->SexCombo[1]->currentIndex(), 1);
        QCOMPARE(screen->SexCombo[2]->currentIndex(), 2);
        QCOMPARE(screen->SexCombo[3]->currentIndex(), 0);
        QVERIFY(screen->FrontCheck[1]->isChecked());
        QCOMPARE(screen->CountsLabel->text(), QStringLiteral("男 1 ・ 女 2 ・ 前 1"));
        // 生徒04 is still unset, yet the button is off: it is enabled while the list has something
        // to give, not while sexes are missing.
        QVERIFY(!screen->FillSexesButton->isEnabled());
        QTest::mouseClick(screen->OkButton, Qt::LeftButton);
    });
    const ReadOutcome saved = ReadRuleFile(RuleFile(), MembersInUse());
    QCOMPARE(saved.rules.sexes.size(), 3);
    QCOMPARE(saved.rules.sexOf(Member(3)), Sex::Girl);
}

void tst_seatrulesscreen::faultsOfTheFileAreToldWhenTheScreenOpens()
{
    OpenRoster(6);
    // One good line and two faulty ones, of different kinds: a name that is not in the roster and
    // a value that the setting does not have. The good line must still reach the screen, and the
    // message counts lines from 1.
    WriteRules(QStringLiteral("前,生徒01\r\n前,山田\r\n男女の並び,縦\r\n"));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    WithRulesScreen([](SEATRULES* screen) {
        QCOMPARE(screen->RulesShown().front, QStringList{Member(1)});
        QTest::mouseClick(screen->OkButton, Qt::LeftButton);
    });
    const QList<Asked> messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text,
             QStringLiteral("席替えのきまりのファイルに誤りがあります。\r"
                            "2行目：「山田」は名簿にいない名前です。\r"
                            "3行目：「縦」は「男女の並び」に使えない値です。\r"
                            "誤りのある行は読み飛ばしました。"));
    QCOMPARE(messages.first().title, QStringLiteral("席替えのきまり"));
    QCOMPARE(messages.first().icon, Platform::MsgIcon::Warning);
    // OK wrote the file anew without the faulty lines.
    QVERIFY(ReadRuleFile(RuleFile(), Rules::MembersInUse()).ok);
}

void tst_seatrulesscreen::commandWaitsForASavedOrOpenedRoster()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    emit main->mnuOption->aboutToShow();
    QVERIFY(!main->mnuSeatRules->isEnabled());
    QCOMPARE(main->mnuSeatRules->text(), QStringLiteral("席替えのきまり(&K)..."));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    // The command is given directly, past the disabled menu item, so that its own guard is tested:
    // it must answer with one message, open no screen and write no file.
    Commands::SeatRules();
    QVERIFY(!Forms::IsLoaded<SEATRULES>());
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
    QVERIFY(!QFile::exists(RuleFile()));
}

void tst_seatrulesscreen::openingARosterTellsTheFaultsOfItsRules()
{
    const QString roster = QDir(TestEnv::workFolder()).filePath(QStringLiteral("3年2組.MEM"));
    // The roster is written as a real file because this test goes through the open command, which
    // reads it from disk; OpenRoster in the other tests fills the model without a file.
    QVERIFY(Platform::WriteLinesAtomic(roster, {Member(1), Member(2), Member(3)}).ok);
    for (bool faulty : {false, true}) {
        TestEnv::dialogs().clear();
        WriteRules(faulty ? QStringLiteral("前,生徒01\r\n離す,生徒02,生徒09\r\n")
                          : QStringLiteral("前,生徒01\r\n"));
        Forms::Get<PORONAMI>()->show();
        TestEnv::dialogs().answerFile(roster);
        if (faulty)
            TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
        Commands::OpenRoster();
        QCOMPARE(TheClass().rulesFile(), RuleFile());
        // The model is not reset between the two passes, so a count of 3 in the second one also
        // shows that opening a roster replaces the members instead of adding three more.
        QCOMPARE(TheClass().memberCount(), 3);
        const QList<Asked> messages = TestEnv::dialogs().messages();
        QCOMPARE(messages.size(), faulty ? 1 : 0);
        if (faulty) {
            QCOMPARE(messages.first().text,
                     QStringLiteral("席替えのきまりのファイルに誤りがあります。\r"
                                    "2行目：「生徒09」は名簿にいない名前です。"));
            QCOMPARE(messages.first().icon, Platform::MsgIcon::Warning);
        }
        QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
        // cleanup() runs after the whole test function and not after each pass, so the windows are
        // removed here to let the second pass start without a main window.
        TestEnv::destroyAllWindows();
    }
}

void tst_seatrulesscreen::rosterWithoutRulesIsDrawnAsAlways()
{
    // The same keys give the same seating with the plain draw, with no rule file and with one
    // that holds sexes only.
    for (bool sexesOnly : {false, true}) {
        TestEnv::reset();
        OpenRoster(12);
        PutConditionsInForce({{3, QStringLiteral("-")}, {7, Member(4)}});
        if (sexesOnly)
            WriteRules(QStringLiteral("男,生徒01\r\n女,生徒02\r\n"));
        ScriptedRandom scripted;
        // 7 and 12 have no common factor, so i * 7 modulo 12 gives each of 0 to 11 once: 0, 7, 2,
        // 9 and so on. Divided by 12 they are twelve different numbers from 0 up to but not
        // including 1, in a mixed order.
        for (int i = 0; i < 12; ++i)
            scripted.values.push_back(float((i * 7) % 12) / 12.0f);
        Platform::SetRandomSource(&scripted);
        RunSeatChange();
        const QStringList drawn = SeatResults();
        // Twelve numbers used for twelve members. A draw that tried again, or that took numbers
        // for the rules, would use another count, so this check can fail even where the seating
        // happens to agree.
        QCOMPARE(scripted.position, std::size_t(12));

        // Roster and conditions are set up again so that the plain shuffle starts from the same
        // member order and conditions as the command did. The copied source is wound back to its
        // first value for the same reason.
        OpenRoster(12);
        PutConditionsInForce({{3, QStringLiteral("-")}, {7, Member(4)}});
        ScriptedRandom again = scripted;
        again.position = 0;
        Platform::SetRandomSource(&again);
        const ClassModel& model = TheClass();
        const QStringList plain =
            ShuffleSeats(model.members(), model.conditionsInForce().BySeat(), model.seatCount())
                .seats;
        QCOMPARE(drawn, plain);
        QCOMPARE(plain.at(2), QStringLiteral(" "));
        QCOMPARE(plain.at(6), Member(4));
        // The random source is set by pointer and the object belongs to this pass of the loop, so
        // it is taken out of use before it goes out of scope.
        Platform::SetRandomSource(nullptr);
        QVERIFY(TestEnv::dialogs().messages().isEmpty());
        TestEnv::destroyAllWindows();
    }
}

void tst_seatrulesscreen::pupilsSideBySideAndAtTheBackAreSeatedSoBySeatChanges()
{
    const Room room = *Room::Sized(6, 6);
    OpenRoster(35, room);
    // 生徒09 cannot move from No.2, while the rules ask everyone to move and 生徒10 to sit beside.
    // That leaves 生徒10 the two places on either side, and the seat of the last time rules out one
    // of them.
    PutConditionsInForce({{2, Member(9)}}); // 生徒10 beside on No.1 or No.3, by turns
    // The first two pairs share 生徒02, which makes a row of three with 生徒02 in the middle. One back
    // row in a room of six rows means row 6 alone, as checked below.
    WriteRules(QStringLiteral("隣にする,生徒01,生徒02\r\n隣にする,生徒02,生徒03\r\n"
                              "隣にする,生徒09,生徒10\r\n後,生徒04,生徒05\r\n後ろの行数,1\r\n"
                              "全員移動,する\r\n"));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok); // no seat change to move from yet
    for (int run = 0; run < 10; ++run) {
        RunSeatChange();
        // The first run asks about the rule that everyone moves, since there is no earlier
        // seating. Its message is removed here so that the check after it holds for all ten runs,
        // with any later question counted as a failure.
        if (run == 0)
            TestEnv::dialogs().clear();
        QVERIFY2(TestEnv::dialogs().messages().isEmpty(),
                 qPrintable(describe(TestEnv::dialogs().messages().value(0))));
        const QStringList seats = SeatResults();
        const auto seatOf = [&](int member) { return int(seats.indexOf(Member(member))) + 1; };
        QCOMPARE(seatOf(9), 2);
        QVERIFY(SideBySide(room, seatOf(9), seatOf(10)));
        QVERIFY(SideBySide(room, seatOf(1), seatOf(2)));
        QVERIFY(SideBySide(room, seatOf(2), seatOf(3)));
        QVERIFY(room.RowOf(seatOf(4)) == 6 && room.RowOf(seatOf(5)) == 6);
        Forms::IfLoaded<RESULT>()->mnuOK_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

void tst_seatrulesscreen::seatsAreMarkedOnlyWhenSexesAreSet()
{
    OpenRoster(8);
    RunSeatChange();
    RESULT* result = Forms::IfLoaded<RESULT>();
    QVERIFY(result);
    // Taken from a seating without rules and used as the reference for the unmarked boxes later
    // on, so the test does not depend on the colours of the style in use.
    const QColor plain = result->Label3[0]->palette().color(QPalette::WindowText);
    for (int s = 0; s < 28; ++s) {
        QCOMPARE(result->Label3[std::size_t(s)]->palette().color(QPalette::WindowText), plain);
        QCOMPARE(result->Label3[std::size_t(s)]->accessibleDescription(),
                 QStringLiteral("No.%1").arg(s + 1));
    }
    result->mnuOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Written between two seat changes without opening the roster again, so the second seat change
    // has to read the rule file anew. 生徒03 has a rule but no sex, and must stay unmarked like
    // those without any rule.
    WriteRules(QStringLiteral("男,生徒01\r\n女,生徒02\r\n前,生徒03\r\n"));
    RunSeatChange();
    // The seat change marks the seats, and the previous-result command shows them so again.
    for (bool again : {false, true}) {
        if (again) {
            Forms::IfLoaded<RESULT>()->mnuOK_Click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            Commands::PreviousResult();
        }
        result = Forms::IfLoaded<RESULT>();
        QVERIFY(result);
        for (int s = 1; s <= 28; ++s) {
            const QLabel* box = result->Label3[std::size_t(s - 1)];
            const QString name = TheClass().seatText(s);
            const QColor colour = box->palette().color(QPalette::WindowText);
            if (name == Member(1)) {
                QCOMPARE(colour, QColor(0, 0, 192));
                QCOMPARE(box->accessibleDescription(), QStringLiteral("No.%1 男子").arg(s));
                // Told apart without colour too: a 男 tag beside the name.
                QVERIFY(SexTagOf(box) && !SexTagOf(box)->isHidden());
                QCOMPARE(SexTagOf(box)->text(), QStringLiteral("男"));
            } else if (name == Member(2)) {
                QCOMPARE(colour, QColor(150, 0, 0));
                QCOMPARE(box->accessibleDescription(), QStringLiteral("No.%1 女子").arg(s));
                QVERIFY(SexTagOf(box) && !SexTagOf(box)->isHidden());
                QCOMPARE(SexTagOf(box)->text(), QStringLiteral("女"));
            } else {
                QCOMPARE(colour, plain);
                QVERIFY(!SexTagOf(box));
            }
        }
    }
}

void tst_seatrulesscreen::rulesLookingBackWithNothingToLookBackToAsk_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("unkept");
    QTest::addColumn<bool>("drawWithout");
    const QString sexes = QStringLiteral("男,生徒01\r\n男,生徒02\r\n女,生徒03\r\n");
    // The rule about 生徒05 does not look back, so it must not be named in the question; the second
    // column lists just the rules that cannot be kept.
    QTest::newRow("everyone moves, drawn without") << "全員移動,する\r\n前,生徒05\r\n"
                                                   << QStringList{"全員移動：する"} << true;
    QTest::newRow("everyone moves, stopped") << "全員移動,隣も\r\n"
                                             << QStringList{"全員移動：隣も"} << false;
    QTest::newRow("the pattern of last time, drawn without")
        << sexes + "男女の並び,前回と同じ\r\n"
        << QStringList{"男女の並び：前回と同じ"} << true;
    // In the rules the pattern stands before the line on moving, but the question is expected to
    // name moving first: its order does not follow the file.
    QTest::newRow("both, stopped")
        << sexes + "男女の並び,前回と同じ\r\n全員移動,する\r\n"
        << QStringList{"全員移動：する", "男女の並び：前回と同じ"} << false;
}

void tst_seatrulesscreen::rulesLookingBackWithNothingToLookBackToAsk()
{
    QFETCH(QString, rules);
    QFETCH(QStringList, unkept);
    QFETCH(bool, drawWithout);
    // A new class: no seat change of this roster in this run, none in the history list.
    OpenRoster(12);
    WriteRules(rules);
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    const QStringList commandsBefore = MainCommandStates();
    TestEnv::dialogs().answerMessage(drawWithout ? Platform::Answer::Ok : Platform::Answer::Cancel);
    bool countdownShown = false;
    // Queued ahead of the steps that RunSeatChange adds, so it looks at the countdown before they
    // can close it. The flag matters in the cancelled rows, where it must stay false.
    QTimer::singleShot(0, [&] { countdownShown = Forms::IsLoaded<WAIT>(); });
    RunSeatChange();
    // A seat change stopped before the countdown ran no event loop: the look at the countdown
    // is made now, while its flag is still there.
    QCoreApplication::processEvents();

    QString question =
        QStringLiteral("この名簿の前回の席替えが見つからないため、次のきまりは守れません。");
    for (const QString& rule : unkept)
        question += QStringLiteral("\r・") + rule;
    // The wording depends on the number of rules: one gives このきまり, two give これらのきまり. The rows with
    // one and with two rules cover both forms.
    question += unkept.size() > 1 ? QStringLiteral("\rこれらのきまりなしで席替えしますか？")
                                  : QStringLiteral("\rこのきまりなしで席替えしますか？");
    question += QStringLiteral("\r（キャンセルを押すと、席替えをやめます。）");
    const QList<Asked> messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, question);
    QCOMPARE(messages.first().title, QStringLiteral("席替えのきまり"));
    QCOMPARE(messages.first().icon, Platform::MsgIcon::Question);
    QCOMPARE(messages.first().buttons, Platform::MsgButtons::OkCancel);
    QVERIFY(messages.first().owner == main);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());

    // Cancel must leave everything as it was: no countdown, no result, no seat text, the members
    // in their old order and the commands of the main window enabled as before.
    if (!drawWithout) {
        QVERIFY(!countdownShown);
        QVERIFY(!Forms::IsLoaded<RESULT>());
        QVERIFY(SeatResults().join(QString()).isEmpty()); // nothing drawn
        QCOMPARE(TheClass().member(1), Member(1));        // the order untouched
        QCOMPARE(MainCommandStates(), commandsBefore);
        return;
    }
    // Drawn without the rule, and the next seat change has this one to look back to.
    RESULT* result = Forms::IfLoaded<RESULT>();
    QVERIFY(result && result->isVisible());
    QVERIFY(SeatsTheRoster(SeatResults(), MembersInUse()));
    result->mnuOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Copied before the second seat change, which replaces the seating in the model. The message
    // count stays at 1 afterwards: the seating just drawn now serves as the previous one, so
    // nothing is asked again.
    const QStringList first = SeatResults();
    RunSeatChange();
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
    QVERIFY(Forms::IsLoaded<RESULT>());
    for (int s = 0; s < 12; ++s) {
        if (rules.contains(QStringLiteral("全員移動")))
            QVERIFY(SeatResults().at(s) != first.at(s));
        // With the pattern of last time the pupils may change but the sex on a seat may not.
        // Members without a sex count as a kind of their own, so such a seat has to be taken by
        // one of them again.
        if (rules.contains(QStringLiteral("前回と同じ")))
            QCOMPARE(ReadRulesInUse().rules->sexOf(SeatResults().at(s)),
                     ReadRulesInUse().rules->sexOf(first.at(s)));
    }
}

void tst_seatrulesscreen::seatingUnderRulesIsDrawnOffTheWindowThreadDuringTheCountdown()
{
    // The standard generator, noting where it is used.
    class Watching final : public Platform::RandomSource {
    public:
        bool seededWithTheCountdown = false;
        // Atomic because next() can be called from a thread other than the one that reads the
        // counts at the end.
        std::atomic<int> onTheWindowThread{0};
        std::atomic<int> elsewhere{0};
        void seedFromClock() override
        {
            seededWithTheCountdown = Forms::IsLoaded<WAIT>();
            m_standard->seedFromClock();
        }
        float next() override
        {
            // The condition chooses one of the two counters and the increment is applied to that
            // one. The thread of the application object is the window thread, so a draw made there
            // would block the countdown's display.
            ++(QThread::currentThread() == qApp->thread() ? onTheWindowThread : elsewhere);
            return m_standard->next();
        }

    private:
        std::unique_ptr<Platform::RandomSource> m_standard = Platform::MakeStandardRandom();
    } watching;
    Platform::SetRandomSource(&watching);
    OpenRoster(28);
    QString rules;
    for (int i = 2; i <= 24; ++i) // rarely kept by chance: apart from 23 of the 27 others
        rules += QStringLiteral("離す,生徒01,%1\r\n").arg(Member(i));
    WriteRules(rules);
    RunSeatChange();
    QVERIFY(TestEnv::dialogs().messages().isEmpty());
    QVERIFY(Forms::IsLoaded<RESULT>());
    QVERIFY(KeepsRules(RequestFromClass(TheClass(), *ReadRulesInUse().rules), SeatResults()));
    QVERIFY(watching.seededWithTheCountdown);
    // Needed beside the next check: a count of 0 on the window thread would also come out if the
    // generator were not used at all.
    QVERIFY(watching.elsewhere > 0);
    QCOMPARE(int(watching.onTheWindowThread), 0);
    Platform::SetRandomSource(nullptr);
}

void tst_seatrulesscreen::noSeatingByTheCountdownsEndIsToldAndChangesNothing()
{
    // Rules the check finds a seating for, and a generator stuck on one value: the draw never
    // hits them.
    ScriptedRandom stuck;
    Platform::SetRandomSource(&stuck);
    OpenRoster(28);
    QString rules;
    for (int i = 2; i <= 24; ++i)
        rules += QStringLiteral("離す,生徒01,%1\r\n").arg(Member(i));
    WriteRules(rules);
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    // The conditions screen opened and confirmed, as before every seat change.
    Commands::ShowConditions();
    QVERIFY(Forms::IsLoaded<COND>());
    // Confirming the conditions brings up a message, answered in advance. The record is then
    // cleared so that the count of 1 further down covers the seat change alone.
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    Forms::IfLoaded<COND>()->mnuCond->trigger();
    QVERIFY(!Forms::IsLoaded<COND>());
    TestEnv::dialogs().clear();
    // Taken after the conditions are confirmed, so the failed seat change is compared with the
    // state just before it. That state already has opening and creating a roster disabled, and
    // they must stay so.
    const QStringList commandsBefore = MainCommandStates();
    RunSeatChange();
    const QList<Asked> messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text,
             QStringLiteral("席替えのきまりがきびしすぎて、席を決められませんでした。\r"
                            "きまりを少しゆるめてください。"));
    QCOMPARE(messages.first().title, QStringLiteral("席替えのきまり"));
    QCOMPARE(messages.first().icon, Platform::MsgIcon::Stop);
    QVERIFY(!Forms::IsLoaded<WAIT>());
    QVERIFY(!Forms::IsLoaded<RESULT>());
    // The same main window must be there and visible again: the pointer is compared, so a newly
    // created window would not do.
    QVERIFY(Forms::IfLoaded<PORONAMI>() == main && main->isVisible());
    QCOMPARE(MainCommandStates(), commandsBefore);
    QVERIFY(!main->mnuFileOpen->isEnabled());
    QVERIFY(!main->mnuFileCreate->isEnabled());
    QVERIFY(main->mnuFilePoronami->isEnabled());      // the teacher may try again
    QVERIFY(SeatResults().join(QString()).isEmpty()); // nothing drawn
    QCOMPARE(TheClass().member(1), Member(1));        // the order untouched
    Platform::SetRandomSource(nullptr);
}

void tst_seatrulesscreen::windowsKeepAnsweringWhileTheRulesAreChecked()
{
    // One pupil apart from all eight others in 3 x 3: the check looks for a seating for a
    // while (an eighth of its time by chance draws alone) before it names the clash.
    OpenRoster(9, *Room::Sized(3, 3));
    QString rules;
    for (int i = 2; i <= 9; ++i)
        rules += QStringLiteral("離す,生徒01,%1\r\n").arg(Member(i));
    WriteRules(rules);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    // Three outcomes can be told apart: -1 if the timer did not fire before the command returned,
    // 0 if it fired while the rules were still being checked, and 1 if it fired after the message
    // had come up. Just 0 proves that events ran during the check.
    int askedWhenTheTimerRan = -1;
    QTimer::singleShot(20,
                       [&] { askedWhenTheTimerRan = int(TestEnv::dialogs().messages().size()); });
    Forms::Get<PORONAMI>()->show();
    Commands::SeatChange();
    QCOMPARE(askedWhenTheTimerRan, 0); // the window's events ran during the check
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
    // Only the opening sentence is compared, so the test does not fix which of the eight rules the
    // message lists or in what form.
    QVERIFY(TestEnv::dialogs().messages().first().text.startsWith(
        QStringLiteral("次の席替えのきまりは、いっしょには守れません。")));
    QVERIFY(!Forms::IsLoaded<WAIT>());
}

void tst_seatrulesscreen::impossibleRulesStopBeforeTheCountdown_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("message");
    // The default room has four seats in a row, so five pupils do not fit into one front row. The
    // five lines of the file come back as a single entry with the number of rows added.
    QTest::newRow("five in a front row of four")
        << "前,生徒01\r\n前,生徒02\r\n前,生徒03\r\n前,生徒04\r\n前,生徒05\r\n前の行数,1\r\n"
        << "次の席替えのきまりは、いっしょには守れません。\r"
           "・前：生徒01・生徒02・生徒03・生徒04・生徒05（前から1行）";
    // The same kind of fault that brings a warning when a roster is opened stops the seat change
    // here, and the icon checked in the test is Stop instead of Warning.
    QTest::newRow("a stranger") << "離す,生徒01,山田\r\n"
                                << "席替えのきまりのファイルに誤りがあります。\r"
                                   "1行目：「山田」は名簿にいない名前です。";
}

void tst_seatrulesscreen::impossibleRulesStopBeforeTheCountdown()
{
    QFETCH(QString, rules);
    QFETCH(QString, message);
    OpenRoster(20);
    WriteRules(rules);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    QVERIFY(!SeatChangeShowedTheCountdown());
    QVERIFY(!Forms::IsLoaded<WAIT>());
    QVERIFY(!Forms::IsLoaded<RESULT>());
    QVERIFY(Forms::IsLoaded<PORONAMI>());
    QVERIFY(SeatResults().join(QString()).isEmpty()); // nothing drawn
    QCOMPARE(TheClass().member(1), Member(1));        // the order untouched
    const QList<Asked> messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, message);
    QCOMPARE(messages.first().title, QStringLiteral("席替えのきまり"));
    QCOMPARE(messages.first().icon, Platform::MsgIcon::Stop);
}

void tst_seatrulesscreen::fixedAndEmptySeatsOfTheRulesHoldAtEverySeatChange()
{
    OpenRoster(20);
    // Seats are held from two sources at once: 12 and 1 by the rules, 3 and 28 by the conditions.
    // Each source has one pupil and one empty seat, and all four must hold in each of the twelve
    // runs.
    WriteRules(QStringLiteral("指定席,生徒05,12\r\n空席,1\r\n"));
    PutConditionsInForce({{3, Member(7)}, {28, QStringLiteral("-")}});
    QSet<QString> seatings;
    for (int run = 0; run < 12; ++run) {
        RunSeatChange();
        QVERIFY2(TestEnv::dialogs().messages().isEmpty(),
                 qPrintable(describe(TestEnv::dialogs().messages().value(0))));
        const QStringList seats = SeatResults();
        QCOMPARE(seats.at(11), Member(5));
        QCOMPARE(seats.at(0), QStringLiteral(" "));
        QCOMPARE(seats.at(2), Member(7));
        QCOMPARE(seats.at(27), QStringLiteral(" "));
        QStringList seated = seats;
        // Seats without a pupil can show as empty text or as a single space, so both are removed
        // before counting. 20 names must remain, which shows that holding seats pushed nobody out
        // of the seating.
        seated.removeAll(QString());
        seated.removeAll(QStringLiteral(" "));
        QCOMPARE(seated.size(), 20);
        seatings.insert(seats.join(QLatin1Char(',')));
        Forms::IfLoaded<RESULT>()->mnuOK_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(seatings.size() > 1); // the others are drawn afresh

    // Conditions that give the door seat to another pupil stop before the countdown.
    PutConditionsInForce({{12, Member(7)}});
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    const QStringList before = SeatResults();
    QVERIFY(!SeatChangeShowedTheCountdown());
    QVERIFY(!Forms::IsLoaded<RESULT>());
    QCOMPARE(SeatResults(), before);
    const QList<Asked> messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text,
             QStringLiteral("席替えのきまりの指定席・空席が、教室や条件設定と合いません。\r"
                            "・指定席：生徒05 の No.12 は、条件設定では 生徒07 の席です\r"
                            "席替えのきまりか条件設定を直して下さい。"));
    QCOMPARE(messages.first().title, QStringLiteral("席替えのきまり"));
    QCOMPARE(messages.first().icon, Platform::MsgIcon::Stop);
}

void tst_seatrulesscreen::fixedAndEmptySeatsAreAddedAndRemovedOnTheScreen()
{
    OpenRoster(6);
    // Written for a larger room: shown as a seat the room no longer has.
    WriteRules(QStringLiteral("指定席,生徒02,30\r\n"));
    auto items = [](const QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    };
    WithRulesScreen([&](SEATRULES* screen) {
        QCOMPARE(items(screen->FixedSeatList),
                 QStringList{QStringLiteral("No.30　生徒02（教室にない席）")});
        // The number box ends at the room's 28 seats, so No.30 can appear in the list but cannot
        // be entered. The list keeps it with a note instead of dropping the rule unseen.
        QCOMPARE(screen->FixedSeatNumber->maximum(), 28);
        QVERIFY(!screen->RemoveEmptySeat->isEnabled());
        auto fix = [&](int member, int seat) {
            screen->FixedSeatMember->setCurrentText(Member(member));
            screen->FixedSeatNumber->setValue(seat);
            QTest::mouseClick(screen->AddFixedSeat, Qt::LeftButton);
        };
        auto empty = [&](int seat) {
            screen->EmptySeatNumber->setValue(seat);
            QTest::mouseClick(screen->AddEmptySeat, Qt::LeftButton);
        };
        // A member has one fixed seat at most, so this replaces the entry for No.30. Adding No.7 a
        // second time below changes nothing and brings up no message, and both lists are shown by
        // seat number whatever the order of adding.
        fix(2, 12); // another seat moves the member
        fix(3, 5);
        empty(7);
        empty(3);
        empty(7);
        QVERIFY(TestEnv::dialogs().messages().isEmpty());
        QCOMPARE(items(screen->FixedSeatList),
                 (QStringList{QStringLiteral("No.5　生徒03"), QStringLiteral("No.12　生徒02")}));
        QCOMPARE(items(screen->EmptySeatList), (QStringList{"No.3", "No.7"}));
        // A seat is a 指定席 of one member or a 空席, never both.
        fix(4, 12);
        fix(4, 7);
        empty(5);
        QStringList refused;
        for (const Asked& asked : TestEnv::dialogs().messages())
            refused << asked.text;
        QCOMPARE(refused,
                 (QStringList{QStringLiteral("No.12 はもう「生徒02」の指定席です。"),
                              QStringLiteral("No.7 は空席です。先に空席から削除して下さい。"),
                              QStringLiteral("No.5 は「生徒03」の指定席です。先に指定席から削除"
                                             "して下さい。")}));
        QCOMPARE(items(screen->FixedSeatList).size(), 2);
        QCOMPARE(items(screen->EmptySeatList).size(), 2);
        // The one chosen in a list is removed.
        screen->EmptySeatList->setCurrentRow(1);
        QTest::mouseClick(screen->RemoveEmptySeat, Qt::LeftButton);
        screen->FixedSeatList->setCurrentRow(0);
        QTest::mouseClick(screen->RemoveFixedSeat, Qt::LeftButton);
        fix(5, 7);
        QTest::mouseClick(screen->OkButton, Qt::LeftButton);
    });
    QFile file(RuleFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             QByteArray("\xEF\xBB\xBF") +
                 QStringLiteral("指定席,生徒05,7\r\n指定席,生徒02,12\r\n空席,3\r\n").toUtf8());
}

// The last words said on the rules screen without a change of focus: its notification's, as a
// screen reader reads them.
QString SaidOn(SEATRULES* screen)
{
    // Direct children are enough to find the notification and leave out the many labels deeper in
    // the screen. It is recognised by its accessible role, and a hidden one does not count, so the
    // result is empty when nothing is being said.
    for (QLabel* label : screen->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label);
        if (heard && heard->role() == QAccessible::Notification && label->isVisible())
            return heard->text(QAccessible::Name);
    }
    return {};
}

void tst_seatrulesscreen::whatTheButtonsDoToTheListsIsSaid()
{
    OpenRoster(6);
    WriteRules(QStringLiteral("前,生徒04\r\n"));
    WithRulesScreen([](SEATRULES* screen) {
        auto pair = [](QComboBox* first, QComboBox* second, int a, int b) {
            first->setCurrentText(Member(a));
            second->setCurrentText(Member(b));
        };
        auto click = [](QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); };
        // The steps run in this order on one screen, and later ones build on earlier ones: the
        // seat added again is still in the boxes from the step before, and the moved seat changes
        // just the number. A step put in between or moved can change what the next one says.
        const struct {
            const char* what;
            std::function<void()> doIt;
            QString said;
        } cases[] = {
            {"a pair side by side added",
             [&] {
                 pair(screen->TogetherFirst, screen->TogetherSecond, 1, 2);
                 click(screen->AddTogether);
             },
             QStringLiteral("「生徒01 と 生徒02」を追加しました")},
            {"a pair kept apart added",
             [&] {
                 pair(screen->ApartFirst, screen->ApartSecond, 3, 5);
                 click(screen->AddApart);
             },
             QStringLiteral("「生徒03 と 生徒05」を追加しました")},
            {"the last pair side by side removed", [&] { click(screen->RemoveTogether); },
             QStringLiteral(
                 "「生徒01 と 生徒02」を削除しました。隣にする二人の一覧は空になりました")},
            {"a fixed seat added",
             [&] {
                 screen->FixedSeatMember->setCurrentText(Member(3));
                 screen->FixedSeatNumber->setValue(4);
                 click(screen->AddFixedSeat);
             },
             QStringLiteral("「No.4　生徒03」を追加しました")},
            {"the same fixed seat added again", [&] { click(screen->AddFixedSeat); },
             QStringLiteral("「No.4　生徒03」はもう指定席の一覧にあります")},
            {"a member's fixed seat moved",
             [&] {
                 screen->FixedSeatNumber->setValue(6);
                 click(screen->AddFixedSeat);
             },
             QStringLiteral("「No.4　生徒03」を「No.6　生徒03」に変えました")},
            {"empty seats added, one removed",
             [&] {
                 for (int seat : {2, 9}) {
                     screen->EmptySeatNumber->setValue(seat);
                     click(screen->AddEmptySeat);
                 }
                 // With 2 and 9 added, row 0 is No.2. No.9 stays, is refused as a repeat in the
                 // next step, and is the one entry counted at the end.
                 screen->EmptySeatList->setCurrentRow(0);
                 click(screen->RemoveEmptySeat);
             },
             QStringLiteral("「No.2」を削除しました")},
            {"an empty seat added again",
             [&] {
                 screen->EmptySeatNumber->setValue(9);
                 click(screen->AddEmptySeat);
             },
             QStringLiteral("「No.9」はもう空席の一覧にあります")},
            // The 指定席 chosen before the 空席 changed is still the one removed.
            {"the last fixed seat removed", [&] { click(screen->RemoveFixedSeat); },
             QStringLiteral("「No.6　生徒03」を削除しました。指定席の一覧は空になりました")},
            {"後 ticked for a member in the front rows",
             [&] { QTest::keyClick(screen->BackCheck[3], Qt::Key_Space); },
             QStringLiteral("「前の席」のチェックを外しました")},
            {"前 ticked again", [&] { QTest::keyClick(screen->FrontCheck[3], Qt::Key_Space); },
             QStringLiteral("「後ろの席」のチェックを外しました")},
        };
        // 生徒04 starts in the front rows through the rule file. The last two steps depend on it:
        // ticking 後 has to clear 前 and ticking 前 again has to clear 後, with the box that lost its
        // tick spoken each time.
        QVERIFY(screen->FrontCheck[3]->isChecked());
        for (const auto& step : cases) {
            step.doIt();
            // These results are spoken and must not open a message box, which would take the focus
            // from the button. The step's description is printed on failure because the loop has
            // no data rows to name it.
            QVERIFY2(TestEnv::dialogs().messages().isEmpty(), step.what);
            QCOMPARE(SaidOn(screen), step.said);
        }
        QVERIFY(screen->FrontCheck[3]->isChecked());
        QVERIFY(!screen->BackCheck[3]->isChecked());
        QCOMPARE(screen->EmptySeatList->count(), 1);
    });
}

// The macro supplies main() with the application object that the widgets need. The moc file is
// included after it because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(tst_seatrulesscreen)
#include "tst_seatrulesscreen.moc"
