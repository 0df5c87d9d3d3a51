#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/results/revealorder.h"
#include "core/seatchangerecord.h"
#include "core/seatchange/seatingcheck.h"
#include "core/seatchange/shuffle.h"
#include "core/seatrules/rulesinuse.h"
#include "mainwindow/poronami.h"
#include "platform/backgroundwork.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/random.h"
#include "results/result.h"
#include "results/reveal.h"
#include "results/seatmarks.h"
#include "seatchange/wait.h"

#include <QPointer>
#include <QTimer>
#include <atomic>
#include <memory>

// The seat-change command: countdown, shuffle, result screen.
namespace Commands {

namespace {

// The draw under seat rules on a thread of its own, started with the countdown.
class DrawDuringCountdown {
public:
    explicit DrawDuringCountdown(Rules::DrawRequest request)
        : m_work([this, request = std::move(request), &random = SeededRandom()] {
              m_result = Rules::DrawSeating(request, random, kLongestDrawMs, &m_stop);
          })
    {
    }
    ~DrawDuringCountdown() { m_stop = true; }

    // The seating, once the countdown is over: the draw is given a moment more, then told to
    // stop.
    Rules::DrawResult result()
    {
        m_work.wait(kAfterCountdownMs, [this] { m_stop = true; });
        return m_result;
    }

private:
    static Platform::RandomSource& SeededRandom()
    {
        Platform::RandomSource& random = Platform::Random();
        random.seedFromClock();
        return random;
    }
    static constexpr int kAfterCountdownMs = 500;
    static constexpr int kLongestDrawMs = 60000; // should the countdown never end
    std::atomic<bool> m_stop{false};
    Rules::DrawResult m_result;
    Platform::BackgroundWork m_work; // last: started once the rest is made
};

void TellAboutRecord(const QString& text)
{
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Warning,
                     SeatChangeRecord::RecordTitle(), Forms::IfLoaded<PORONAMI>());
}

// The record's entry of this run's last seat change, kept in step with the hand edits of its
// result: the result screen replaces the class's seating (and puts the draw back on undo).
struct RecordedSeatChange {
    QString path; // empty: the last seat change was not recorded
    QDateTime when;
    QStringList drawn;
    QStringList written;
    bool writtenByHand = false;
    bool told = false; // a failed write is told once per seat change
};

RecordedSeatChange& LastRecorded()
{
    static RecordedSeatChange recorded;
    return recorded;
}

void FollowHandEdits(ClassModel& model)
{
    static bool following = false;
    if (following)
        return;
    following = true;
    QObject::connect(&model, &ClassModel::seatingChanged, &model, [&model] {
        RecordedSeatChange& last = LastRecorded();
        if (last.path.isEmpty() || !model.seating() ||
            SeatChangeRecord::RecordPathBeside(model.rulesFile()) != last.path)
            return;
        const QStringList seats = model.seating()->seatTexts();
        const bool byHand = model.seatingChangedByHand();
        if (!byHand && seats != last.drawn)
            return; // another seat change, not an edit of this one
        if (seats == last.written && byHand == last.writtenByHand)
            return;
        const SeatChangeRecord::WriteOutcome written =
            SeatChangeRecord::ReplaceLastSeats(last.path, last.when, seats, byHand);
        if (written.ok) {
            last.written = seats;
            last.writtenByHand = byHand;
        } else if (!last.told) {
            last.told = true;
            TellAboutRecord(SeatChangeRecord::NotWrittenText(written.reason));
        }
    });
}

// A seat change of a roster read from or saved to a file goes into the roster's own record
// (beside its rule file, which stays with the class after the main window lets go of the
// roster file); a record set aside as damaged, or one that could not be written, is told (the
// seating stands either way).
void RecordSeatChange(ClassModel& model, const Seating& seating)
{
    FollowHandEdits(model);
    LastRecorded() = {};
    const QString path = SeatChangeRecord::RecordPathBeside(model.rulesFile());
    if (path.isEmpty())
        return;
    const SeatChangeRecord::Entry entry{Platform::Now(), seating.room(), false,
                                        seating.seatTexts()};
    const SeatChangeRecord::WriteOutcome written = SeatChangeRecord::AppendEntry(path, entry);
    if (!written.setAside.isEmpty())
        TellAboutRecord(SeatChangeRecord::SetAsideText(path, written.setAside));
    if (!written.ok) {
        TellAboutRecord(SeatChangeRecord::NotWrittenText(written.reason));
        return;
    }
    LastRecorded() = {path, entry.when, entry.seats, entry.seats, false, false};
}

} // namespace

void SeatChange()
{
    ClassModel& model = TheClass();
    // The seat change runs only on the conditions in force, and only when they and the roster
    // seat every member exactly once; otherwise it says why and does nothing.
    const ConditionsInForce& conditions = model.conditionsInForce();
    const SeatingCheck check = CanSeatEveryone(model.roster(), conditions);
    if (!check.ok) {
        Platform::MsgBox(SeatingRefusedText(check.reason), Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Stop, SeatingRefusedTitle(),
                         Forms::IfLoaded<PORONAMI>());
        return;
    }

    // Then the roster's seat rules, if it has any, are checked before the countdown: rules
    // with faults or rules that cannot be kept together stop here and nothing is drawn.
    const Rules::RulesInUse rules = Rules::ReadRulesInUse();
    auto stop = [](const QString& text) {
        Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                         Rules::RulesTitle(), Forms::IfLoaded<PORONAMI>());
    };
    if (!rules.ok) {
        stop(rules.message);
        return;
    }
    std::optional<Rules::DrawRequest> ruled;
    if (rules.rules && rules.rules->restrictsSeats()) {
        // The rules' 指定席 and 空席 must fit the room and the conditions in force.
        if (const std::optional<QString> clash =
                Rules::KeptSeatsClashInClass(model, *rules.rules)) {
            stop(*clash);
            return;
        }
        ruled = Rules::RequestFromClass(model, *rules.rules);
        // Rules that look back to a previous seating nobody can find: draw without them, or
        // stop, as the teacher answers.
        const QStringList unkept = Rules::RulesWithoutAPreviousSeating(*ruled);
        if (!unkept.isEmpty()) {
            if (Platform::MsgBox(Rules::NoPreviousSeatingQuestion(unkept),
                                 Platform::MsgButtons::OkCancel, Platform::MsgIcon::Question,
                                 Rules::RulesTitle(),
                                 Forms::IfLoaded<PORONAMI>()) != Platform::Answer::Ok)
                return;
            ruled = Rules::WithoutRulesNeedingAPreviousSeating(*ruled);
        }
        std::optional<QString> clash;
        Platform::BackgroundWork checking(
            [&clash, &request = *ruled] { clash = Rules::FindClash(request); });
        checking.wait();
        if (clash) {
            stop(*clash);
            return;
        }
    }

    // The countdown, to its end: the screen closes itself after its eleventh tick. Under rules
    // the seating is drawn meanwhile, off the window's thread, evenly among those that keep
    // them; without rules the keys are drawn only once the countdown is over.
    QPointer<WAIT> wait = Forms::Get<WAIT>();
    std::unique_ptr<DrawDuringCountdown> draw;
    if (ruled)
        draw = std::make_unique<DrawDuringCountdown>(*ruled);
    wait->Timer1->start();
    wait->exec();
    std::optional<Seating> seating;
    ClassModel::SeatingSource source = ClassModel::SeatingSource::Shuffle;
    if (draw) {
        const Rules::DrawResult drawn = draw->result();
        if (!drawn.ok) {
            stop(drawn.message);
            return;
        }
        seating = Seating::place(model.room(), model.roster(), drawn.seats, drawn.order);
        source = ClassModel::SeatingSource::RulesDraw;
    } else {
        const ShuffleOutcome shuffled =
            ShuffleSeats(model.members(), conditions.BySeat(), model.seatCount());
        seating = Seating::place(model.room(), model.roster(), shuffled.seats, shuffled.order);
    }
    // The checks above make every draw seat each member once; a seating that did not is
    // never shown.
    if (!seating || !model.takeSeating(*seating, source)) {
        Platform::MsgBox(SeatingRefusedText(QStringLiteral("席に着けない登録者がいます。")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Stop, SeatingRefusedTitle(),
                         Forms::IfLoaded<PORONAMI>());
        return;
    }
    RecordSeatChange(model, *model.seating());
    // Seat by seat, the order of the reveal is drawn with the seating.
    const Reveal::Way revealWay = Reveal::WayFromSetting(Module1::state.OptReveal);
    std::vector<int> revealOrder;
    if (revealWay == Reveal::Way::SeatBySeatDrawn)
        revealOrder = Reveal::DrawnOrder(*model.seating(), Platform::Random());
    else if (revealWay == Reveal::Way::SeatBySeatFromNumberOne)
        revealOrder = Reveal::OrderFromNumberOne(*model.seating());
    // The first seat written loads the result screen.
    RESULT* result = Forms::Get<RESULT>();
    result->ShowSeating(*model.seating());
    if (rules.rules)
        Rules::MarkSeatsBySex(result, *rules.rules, model);
    // The program's own close: no quit question.
    Forms::Unload<PORONAMI>();
    // The result screen in its place.
    result->show();
    result->raise();
    result->activateWindow();
    if (revealWay != Reveal::Way::AllAtOnce)
        new SeatReveal(result, revealOrder, Module1::state.OptRevealMotion != QLatin1String("0"));
}

} // namespace Commands
