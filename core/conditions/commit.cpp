#include "core/conditions/commit.h"

#include "core/classmodel.h"

namespace {

ConditionMessage stopMessage(const QString& text, const QString& title)
{
    return {text, title, Platform::MsgIcon::Stop, Platform::MsgButtons::Ok};
}

bool isMember(const QString& name)
{
    return TheClass().hasMember(name);
}

} // namespace

// The one maker of passed sets: the confirm below calls it only when every check passed.
class ConditionChecks {
public:
    static PassedConditions Passed(const NumberedTexts& candidate, int seats)
    {
        std::vector<QString> bySeat(std::size_t(seats + 2));
        for (int n = 1; n <= seats; ++n)
            bySeat[std::size_t(n)] = candidate[std::size_t(n)];
        return PassedConditions(std::move(bySeat));
    }
};

CommitOutcome CommitConditions(const SeatTexts& texts, const SeatTicks& ticks)
{
    // The checks write into a candidate; the screen's working copy gets it as it stands, the
    // conditions in force only when every check passed.
    ClassModel& model = TheClass();
    NumberedTexts condition = model.conditionDraft();
    const int seats = model.seatCount();
    CommitOutcome outcome;
    bool failed = false;
    bool conflict = false;
    int emptySeats = 0;

    // Every name must belong to a member; the first stranger stops the copying, so the seats
    // from there on keep what they held.
    for (int n = 1; n <= seats; ++n) {
        const QString& text = texts[n - 1];
        if (!text.isEmpty() && !isMember(text)) {
            failed = true;
            outcome.messages << stopMessage(
                QStringLiteral("登録者以外の氏名を条件として設定しようとしました。"),
                QStringLiteral("設定者確認"));
            break;
        }
        condition[n] = text;
    }

    // A member fixed to two seats.
    if (!failed) {
        for (int i = 1; i < seats && !failed; ++i) {
            for (int j = i + 1; j <= seats; ++j) {
                if (!condition[i].isEmpty() && condition[i] == condition[j]) {
                    failed = true;
                    outcome.messages
                        << stopMessage(QStringLiteral("同じ氏名を条件として設定しようとしました。"),
                                       QStringLiteral("設定者重複"));
                    break;
                }
            }
        }
    }

    // Seats to be left empty; a seat with a name keeps it and is a conflict. A "-" left by
    // an earlier confirm that failed before reaching this seat is a mark, not a name.
    for (int n = 1; n <= seats; ++n) {
        if (!ticks[n - 1])
            continue;
        if (!condition[n].isEmpty() && condition[n] != QLatin1String("-")) {
            conflict = true;
        } else {
            condition[n] = QStringLiteral("-");
            ++emptySeats;
        }
    }

    // The members must fit into the seats not left empty.
    if (conflict || emptySeats > seats - model.memberCount()) {
        failed = true;
        outcome.messages << stopMessage(
            QStringLiteral("登録者数と空座席数の関係に矛盾があるか、") + QLatin1Char('\r') +
                QStringLiteral("指定座席に空座席を設定しようとしました。"),
            QStringLiteral("設定確認"));
    }

    outcome.ok = !failed;
    model.setConditionDraft(condition);
    if (outcome.ok) {
        model.putInForce(ConditionChecks::Passed(condition, seats));
        outcome.messages << ConditionMessage{
            QStringLiteral("条件を設定しました。"), QStringLiteral("設定確認"),
            Platform::MsgIcon::Information, Platform::MsgButtons::Ok};
    }
    return outcome;
}

bool ScreenHoldsConditions(const SeatTexts& texts, const SeatTicks& ticks)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i].isEmpty() || ticks[i])
            return true;
    }
    return false;
}

ConditionMessage DiscardQuestion()
{
    return {QStringLiteral("設定中の条件があります。それらを破棄しますか？"),
            QStringLiteral("条件破棄確認"), Platform::MsgIcon::Question,
            Platform::MsgButtons::OkCancel};
}

void DiscardConditions()
{
    TheClass().clearConditions();
}

void RestoreConditionsInForce()
{
    TheClass().draftFromConditionsInForce();
}
