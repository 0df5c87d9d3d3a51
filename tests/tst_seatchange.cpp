// The seat-change command end to end: countdown, then the draw, then the result screen in
// place of the main window; and the previous-result command.
#include "conditions/cond.h"
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/random.h"
#include "results/result.h"
#include "rosters/seatwidgets.h"
#include "seatchange/wait.h"
#include "support/road.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <random>

using Module1::state;

class tst_seatchange : public QObject {
    Q_OBJECT
private slots:
    void init();
    void countdownThenDrawThenResultInPlaceOfTheMainWindow();
    void wholeRoadFromConditionsToAFreshMainWindow();
    void previousResultFromTheConditionsStepGivesAFreshMainWindowItsStartingCommands();
    void secondSeatChangeShowsTheWholeCountdownAgain();
    void previousResultIsDisabledRightAfterStartUp();
    void previousResultShowsTheLastSeatChangeAgain();
    void seatChangeAfterARefusedConfirmSeatsEveryMemberOnce_data();
    void seatChangeAfterARefusedConfirmSeatsEveryMemberOnce();
    void seatChangeRefusesConditionsThatCannotSeatEveryone_data();
    void seatChangeRefusesConditionsThatCannotSeatEveryone();
};

using Road::seatTexts;

namespace {

// Draws from the real generator, and notes what was on screen when the keys were first
// drawn (the re-seed comes before every draw).
class WatchingRandom final : public Platform::RandomSource {
public:
    bool seeded = false;
    bool countdownLoaded = true;
    bool resultLoaded = true;
    bool mainLoaded = false;
    void seedFromClock() override
    {
        if (!seeded) {
            countdownLoaded = Forms::IsLoaded<WAIT>();
            resultLoaded = Forms::IsLoaded<RESULT>();
            mainLoaded = Forms::IsLoaded<PORONAMI>();
        }
        seeded = true;
    }
    float next() override { return float(m_generator() >> 8) / 16777216.0f; }

private:
    std::mt19937 m_generator{20070304};
};

// Notes the result screen at the moment the main window is hidden (closed).
class HideWatcher final : public QObject {
public:
    bool hidden = false;
    bool resultVisible = true;
    QStringList resultTexts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !hidden) {
            hidden = true;
            if (RESULT* result = Forms::IfLoaded<RESULT>()) {
                resultVisible = result->isVisible();
                for (const QLabel* box : result->Label3)
                    resultTexts << box->text();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The numbers the countdown showed, its opening included, and whether it was modal.
struct Countdown {
    QStringList numbers;
    bool modal = false;
};

// Arms a hook that runs inside the countdown's modal display once it is shown and steps
// its timer to the end, noting each number; the command then goes on by itself.
void stepCountdownWhenShown(Countdown* seen)
{
    QTimer::singleShot(0, [seen] {
        WAIT* wait = Forms::IfLoaded<WAIT>();
        if (!wait)
            return;
        seen->modal = QApplication::activeModalWidget() == wait && wait->isVisible();
        seen->numbers << wait->Label2->text();
        for (int tick = 1; tick <= 11 && Forms::IfLoaded<WAIT>(); ++tick) {
            wait->Timer1_Timer();
            if (Forms::IfLoaded<WAIT>())
                seen->numbers << wait->Label2->text();
        }
    });
}

const QStringList kWholeCountdown = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};

// A roster of `count` members, as opening a roster file leaves it.
void openRoster(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("生徒%1").arg(i, 2, 10, QChar('0'));
    TestEnv::setMembers(names);
    TheClass().setRosterFile(TestEnv::workFolder() + QStringLiteral("/組.MEM"));
}

// An earlier seat change of the class: the members in roster order from No.1.
void takeEarlierSeating()
{
    ClassModel& model = TheClass();
    QStringList seats = model.members();
    while (seats.size() < model.seatCount())
        seats << QString();
    const std::optional<Seating> earlier =
        Seating::place(model.room(), model.roster(), seats, model.members());
    QVERIFY(earlier && model.takeSeating(*earlier, ClassModel::SeatingSource::Shuffle));
}

// Member `position` of the class gets another name, or joins it one past the last.
void setMember(int position, const QString& name)
{
    QStringList names = TheClass().members();
    if (position > names.size())
        names << name;
    else
        names[position - 1] = name;
    TestEnv::setMembers(names);
}

QStringList seatResults()
{
    QStringList texts;
    for (int n = 1; n <= 28; ++n)
        texts << TheClass().seatText(n);
    return texts;
}

} // namespace

void tst_seatchange::init()
{
    TestEnv::reset();
    WAIT::TickCounter = 0;
    state.OptPsbar = QStringLiteral("1");
    state.CountdownBackColor = QStringLiteral("&HFF");
    state.CountdownForeColor = QStringLiteral("&HFFFFFF");
}

void tst_seatchange::countdownThenDrawThenResultInPlaceOfTheMainWindow()
{
    openRoster(20);
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    WatchingRandom random;
    Platform::SetRandomSource(&random);
    HideWatcher watcher;
    main->installEventFilter(&watcher);

    Countdown seen;
    stepCountdownWhenShown(&seen);
    Commands::SeatChange();
    Platform::SetRandomSource(nullptr);

    // 1. The whole countdown, modal.
    QVERIFY(seen.modal);
    QCOMPARE(seen.numbers, kWholeCountdown);
    // 2. The keys were drawn after the countdown had closed, before the result screen.
    QVERIFY(random.seeded);
    QVERIFY(!random.countdownLoaded);
    QVERIFY(!random.resultLoaded);
    QVERIFY(random.mainLoaded);
    // 3, 4. Every seat was written before the main window went, and the result screen was
    // not yet shown.
    QVERIFY(watcher.hidden);
    QCOMPARE(watcher.resultTexts, seatResults());
    QVERIFY(!watcher.resultVisible);
    QVERIFY(!Forms::IsLoaded<PORONAMI>());
    // 5. The result screen shows the seating.
    RESULT* result = Forms::IfLoaded<RESULT>();
    QVERIFY(result);
    QVERIFY(result->isVisible());
    QCOMPARE(seatTexts(result), seatResults());
    // Twenty members, each once, and eight free seats.
    QStringList placed = seatResults();
    placed.removeAll(QString());
    QCOMPARE(placed.size(), 20);
    placed.removeDuplicates();
    QCOMPARE(placed.size(), 20);
    // The program's own close asks nothing.
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
    QCOMPARE(TestEnv::endProcessCalls(), 0);
}

void tst_seatchange::previousResultFromTheConditionsStepGivesAFreshMainWindowItsStartingCommands()
{
    openRoster(20);
    QPointer<PORONAMI> first = Forms::Get<PORONAMI>();
    first->show();
    Commands::ShowConditions();
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    Forms::IfLoaded<COND>()->mnuCond->trigger();
    QVERIFY(first->mnuFilePoronami->isEnabled());
    QVERIFY(!first->mnuFileOpen->isEnabled());

    // The previous result instead of a seat change, then OK: the main window is made afresh
    // and starts as it always does, the roster commands on, the seat change off.
    Commands::PreviousResult();
    RESULT* result = Forms::IfLoaded<RESULT>();
    QVERIFY(result);
    result->mnuOK->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    PORONAMI* fresh = Forms::IfLoaded<PORONAMI>();
    QVERIFY(fresh && fresh->isVisible());
    QVERIFY(fresh->mnuFileOpen->isEnabled());
    QVERIFY(fresh->mnuFileCreate->isEnabled());
    QVERIFY(!fresh->mnuCondition->isEnabled());
    QVERIFY(!fresh->mnuFilePoronami->isEnabled());
    QVERIFY(!fresh->Toolbar1Button[8]->isEnabled());
}

void tst_seatchange::wholeRoadFromConditionsToAFreshMainWindow()
{
    openRoster(20);
    PORONAMI* first = Forms::Get<PORONAMI>();
    first->show();
    QVERIFY(!first->mnuFilePoronami->isEnabled());

    // The conditions: 生徒07 fixed to No.1, No.28 left empty.
    Commands::ShowConditions();
    COND* cond = Forms::IfLoaded<COND>();
    QVERIFY(cond);
    QVERIFY(first->mnuFilePoronami->isEnabled());
    QVERIFY(first->Toolbar1Button[8]->isEnabled());
    cond->Text1[0]->setText(QStringLiteral("生徒07"));
    cond->Check1[27]->setChecked(true);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    cond->mnuCond->trigger();
    QVERIFY(!Forms::IsLoaded<COND>());
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
    TestEnv::dialogs().clear();

    // The seat change from the main window's toolbar.
    Countdown seen;
    stepCountdownWhenShown(&seen);
    first->Toolbar1Button[8]->trigger();
    QCOMPARE(seen.numbers, kWholeCountdown);
    QVERIFY(!Forms::IsLoaded<PORONAMI>());
    RESULT* result = Forms::IfLoaded<RESULT>();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->Label3[0]->text(), QStringLiteral("生徒07"));
    QCOMPARE(result->Label3[27]->text(), QStringLiteral(" "));
    QCOMPARE(seatTexts(result), seatResults());
    QVERIFY(TheClass().resultShownThisRun());

    // OK: a main window made afresh, back to its starting commands, with the previous
    // result on offer.
    result->Toolbar1Button[3]->trigger();
    QVERIFY(!Forms::IsLoaded<RESULT>());
    PORONAMI* fresh = Forms::IfLoaded<PORONAMI>();
    QVERIFY(fresh);
    QVERIFY(fresh->isVisible());
    QVERIFY(!fresh->mnuFilePoronami->isEnabled());
    QVERIFY(!fresh->Toolbar1Button[8]->isEnabled());
    QVERIFY(!fresh->mnuCondition->isEnabled());
    QVERIFY(fresh->mnuFileOpen->isEnabled());
    QVERIFY(fresh->mnuResult->isEnabled());
    QCOMPARE(TheClass().rosterFile(), QString());
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

void tst_seatchange::secondSeatChangeShowsTheWholeCountdownAgain()
{
    openRoster(28);
    Forms::Get<PORONAMI>()->show();
    for (int run = 1; run <= 2; ++run) {
        Countdown seen;
        stepCountdownWhenShown(&seen);
        Commands::SeatChange();
        QCOMPARE(seen.numbers, kWholeCountdown);
        RESULT* result = Forms::IfLoaded<RESULT>();
        QVERIFY(result);
        QCOMPARE(seatTexts(result), seatResults());
        QVERIFY(!seatResults().contains(QString()));
        result->mnuOK->trigger();
        QVERIFY(Forms::IsLoaded<PORONAMI>());
    }
    QCOMPARE(int(WAIT::TickCounter), 0);
}

void tst_seatchange::previousResultIsDisabledRightAfterStartUp()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    QVERIFY(!main->mnuResult->isEnabled());
    main->mnuResult->trigger();
    QCOMPARE(Forms::IfLoaded<PORONAMI>(), main);
    QVERIFY(!Forms::IsLoaded<RESULT>());
}

void tst_seatchange::previousResultShowsTheLastSeatChangeAgain()
{
    openRoster(20);
    Forms::Get<PORONAMI>()->show();
    Countdown seen;
    stepCountdownWhenShown(&seen);
    Commands::SeatChange();
    const QStringList last = seatResults();
    Forms::IfLoaded<RESULT>()->mnuOK->trigger();

    // Twice: the result is shown again each time, with no new draw.
    for (int again = 1; again <= 2; ++again) {
        PORONAMI* main = Forms::IfLoaded<PORONAMI>();
        QVERIFY(main);
        QVERIFY(main->mnuResult->isEnabled());
        main->mnuResult->trigger();
        QVERIFY(!Forms::IsLoaded<PORONAMI>());
        RESULT* result = Forms::IfLoaded<RESULT>();
        QVERIFY(result);
        QVERIFY(result->isVisible());
        QCOMPARE(seatTexts(result), last);
        QCOMPARE(seatResults(), last);
        result->mnuOK->trigger();
    }
    QVERIFY(Forms::IfLoaded<PORONAMI>()->isVisible());
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

namespace {

// What the teacher does on the conditions screen before the refused confirm.
enum class Refused { TickWithFullRoster, SameNameTwice };
// How the teacher goes on after it.
enum class After { UndoAndCancel, RunWithScreenOpen };
// How the roster changes under conditions that passed for it.
enum class RosterChange { OneMore, FixedMemberRenamed, FixedNameTwice };

} // namespace

Q_DECLARE_METATYPE(Refused)
Q_DECLARE_METATYPE(After)
Q_DECLARE_METATYPE(RosterChange)

void tst_seatchange::seatChangeAfterARefusedConfirmSeatsEveryMemberOnce_data()
{
    QTest::addColumn<bool>("passedBefore"); // 生徒07 fixed to No.1 by an earlier confirm
    QTest::addColumn<Refused>("refused");
    QTest::addColumn<After>("after");
    for (bool passedBefore : {false, true}) {
        const char* earlier = passedBefore ? "after 生徒07 at No.1, " : "";
        QTest::addRow("%stick No.5, refused, untick, 取消", earlier)
            << passedBefore << Refused::TickWithFullRoster << After::UndoAndCancel;
        QTest::addRow("%stick No.5, refused, ぽろなみ実行 with the screen open", earlier)
            << passedBefore << Refused::TickWithFullRoster << After::RunWithScreenOpen;
        QTest::addRow("%ssame name at No.3 and No.17, refused, erased, 取消", earlier)
            << passedBefore << Refused::SameNameTwice << After::UndoAndCancel;
        QTest::addRow("%ssame name at No.3 and No.17, refused, ぽろなみ実行 with the screen open",
                      earlier)
            << passedBefore << Refused::SameNameTwice << After::RunWithScreenOpen;
    }
}

void tst_seatchange::seatChangeAfterARefusedConfirmSeatsEveryMemberOnce()
{
    QFETCH(bool, passedBefore);
    QFETCH(Refused, refused);
    QFETCH(After, after);
    openRoster(28);
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    if (passedBefore) {
        Commands::ShowConditions();
        Forms::IfLoaded<COND>()->Text1[0]->setText(QStringLiteral("生徒07"));
        TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
        Forms::IfLoaded<COND>()->mnuCond->trigger();
        QVERIFY(!Forms::IsLoaded<COND>());
        TestEnv::dialogs().clear();
    }

    Commands::ShowConditions();
    COND* cond = Forms::IfLoaded<COND>();
    QVERIFY(cond);
    if (refused == Refused::TickWithFullRoster) {
        cond->Check1[4]->setChecked(true);
    } else {
        cond->Text1[2]->setText(QStringLiteral("生徒12"));
        cond->Text1[16]->setText(QStringLiteral("生徒12"));
    }
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    cond->mnuCond->trigger();
    QVERIFY(Forms::IsLoaded<COND>()); // refused
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
    QCOMPARE(TestEnv::dialogs().messages().at(0).icon, Platform::MsgIcon::Stop);

    if (after == After::UndoAndCancel) {
        // Everything erased by hand: the screen is empty, so 取消 asks nothing.
        cond->Check1[4]->setChecked(false);
        for (int seat : {1, 3, 17})
            cond->Text1[std::size_t(seat - 1)]->clear();
        cond->mnuNO->trigger();
        QVERIFY(!Forms::IsLoaded<COND>());
    }
    TestEnv::dialogs().clear();

    Countdown seen;
    stepCountdownWhenShown(&seen);
    main->mnuFilePoronami->trigger();
    QCOMPARE(seen.numbers, kWholeCountdown);
    QVERIFY(TestEnv::dialogs().messages().isEmpty());

    // Every member exactly once, and the conditions that passed still hold.
    QStringList placed = seatResults();
    placed.sort();
    QStringList members;
    for (int i = 1; i <= 28; ++i)
        members << QStringLiteral("生徒%1").arg(i, 2, 10, QChar('0'));
    QCOMPARE(placed, members);
    if (passedBefore)
        QCOMPARE(TheClass().seatText(1), QStringLiteral("生徒07"));
    // The conditions screen, opened again, shows the conditions in force.
    if (after == After::UndoAndCancel) {
        Forms::IfLoaded<RESULT>()->mnuOK->trigger();
        Commands::ShowConditions();
        COND* again = Forms::IfLoaded<COND>();
        QVERIFY(again);
        QVERIFY(!again->Check1[4]->isChecked());
        QCOMPARE(again->Text1[2]->text(), QString());
        QCOMPARE(again->Text1[16]->text(), QString());
        QCOMPARE(again->Text1[0]->text(), passedBefore ? QStringLiteral("生徒07") : QString());
    }
}

void tst_seatchange::seatChangeRefusesConditionsThatCannotSeatEveryone_data()
{
    // Conditions that passed for the roster as it was; then the roster changed under them.
    QTest::addColumn<int>("members");
    QTest::addColumn<QStringList>("seatTexts"); // "" / "-" / name for No.1, No.2, ...
    QTest::addColumn<RosterChange>("change");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a member more than the seats not left empty")
        << 20 << QStringList{"-", "-", "-", "-", "-", "-", "-", "-"} << RosterChange::OneMore
        << QStringLiteral("登録者 21 人に対して、空座席を除いた座席が 20 席しかありません。");
    QTest::newRow("the fixed member is no longer in the roster")
        << 20 << QStringList{"生徒07"} << RosterChange::FixedMemberRenamed
        << QStringLiteral("No.1 の「生徒07」は名簿にない氏名です。");
    QTest::newRow("two members share the fixed name")
        << 20 << QStringList{"", "", "生徒07"} << RosterChange::FixedNameTwice
        << QStringLiteral("No.3 の「生徒07」と同じ氏名の登録者が名簿に 2 人います。");
}

void tst_seatchange::seatChangeRefusesConditionsThatCannotSeatEveryone()
{
    QFETCH(int, members);
    QFETCH(QStringList, seatTexts);
    QFETCH(RosterChange, change);
    QFETCH(QString, reason);
    openRoster(members);
    takeEarlierSeating();
    const QString earlierSeat1 = TheClass().seatText(1);
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    Commands::ShowConditions();
    COND* cond = Forms::IfLoaded<COND>();
    for (int i = 0; i < seatTexts.size(); ++i) {
        if (seatTexts.at(i) == QStringLiteral("-"))
            cond->Check1[std::size_t(i)]->setChecked(true);
        else
            cond->Text1[std::size_t(i)]->setText(seatTexts.at(i));
    }
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    cond->mnuCond->trigger();
    QVERIFY(!Forms::IsLoaded<COND>()); // passed
    TestEnv::dialogs().clear();
    switch (change) {
    case RosterChange::OneMore:
        setMember(21, QStringLiteral("転校生"));
        break;
    case RosterChange::FixedMemberRenamed:
        setMember(7, QStringLiteral("生徒77"));
        break;
    case RosterChange::FixedNameTwice:
        setMember(8, QStringLiteral("生徒07"));
        break;
    }
    const QStringList order = TheClass().members();

    Countdown seen;
    stepCountdownWhenShown(&seen);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    main->mnuFilePoronami->trigger();

    const auto asked = TestEnv::dialogs().messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text,
             QStringLiteral("この条件では全員を座席に着けられないため、席替えを行いません。\r") +
                 reason + QStringLiteral("\r条件設定をやり直して下さい。"));
    QCOMPARE(asked[0].title, QStringLiteral("ぽろなみ実行"));
    QCOMPARE(asked[0].icon, Platform::MsgIcon::Stop);
    QCOMPARE(asked[0].buttons, Platform::MsgButtons::Ok);
    QCOMPARE(asked[0].owner, main);
    // No countdown, no draw, no result: the main window stays as it was.
    QVERIFY(seen.numbers.isEmpty());
    QVERIFY(!Forms::IsLoaded<WAIT>());
    QVERIFY(!Forms::IsLoaded<RESULT>());
    QCOMPARE(Forms::IfLoaded<PORONAMI>(), main);
    QVERIFY(main->isVisible());
    QCOMPARE(TheClass().seatText(1), earlierSeat1);
    QCOMPARE(TheClass().members(), order);
}

QTEST_MAIN(tst_seatchange)
#include "tst_seatchange.moc"
