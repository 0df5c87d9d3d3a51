// The seat-change command end to end: countdown, then the draw, then the result screen in
// place of the main window; and the previous-result command.
#include "conditions/cond.h"
#include "core/commands.h"
#include "core/forms.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/random.h"
#include "results/result.h"
#include "rosters/seatwidgets.h"
#include "seatchange/wait.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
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
    void secondSeatChangeShowsTheWholeCountdownAgain();
    void previousResultIsDisabledRightAfterStartUp();
    void previousResultShowsTheLastSeatChangeAgain();
};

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
    for (int i = 1; i <= count; ++i)
        state.MemberName[std::size_t(i)] = QStringLiteral("生徒%1").arg(i, 2, 10, QChar('0'));
    state.MemberCount = std::uint8_t(count);
    state.RosterFile = TestEnv::workFolder() + QStringLiteral("/組.MEM");
}

QStringList seatTexts(const RESULT* result)
{
    QStringList texts;
    for (const QLabel* box : result->Label3)
        texts << box->text();
    return texts;
}

QStringList seatResults()
{
    QStringList texts;
    for (int n = 1; n <= 28; ++n)
        texts << state.SeatResult[std::size_t(n)];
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
    // 5.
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
    QCOMPARE(int(state.ResultReady), 1);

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
    QCOMPARE(state.RosterFile, QString());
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

QTEST_MAIN(tst_seatchange)
#include "tst_seatchange.moc"
