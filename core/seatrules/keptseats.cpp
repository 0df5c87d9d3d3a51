/*
 * Checks the seats that the rules fix or keep empty against the room and the draw's conditions,
 * and merges them into those conditions. Seat numbers start at 1 and the condition list at index
 * 0, hence the repeated seat - 1. WithKeptSeats fills only what the conditions leave open, so
 * where KeptSeatClashes reports a clash between the two, the conditions win.
 */
#include "core/seatrules/keptseats.h"

namespace Rules {

namespace {

const QString kEmptyMark = QStringLiteral("-");

QString ConditionAt(const QStringList& conditions, int seat)
{
    // A seat past the end of a short list reads as free.
    return seat >= 1 && seat <= conditions.size() ? conditions.at(seat - 1) : QString();
}

// The seat the conditions fix a member to, or 0.
int ConditionSeatOf(const QStringList& conditions, const QString& name)
{
    return int(conditions.indexOf(name)) + 1;
}

} // namespace

QStringList KeptSeatClashes(const SeatRules& rules, const Room& room, const QStringList& conditions)
{
    QStringList clashes;
    const QString beyond = QStringLiteral("は、いまの教室にありません（%1 まで）")
                               .arg(SeatNumberText(room.SeatCount()));
    for (auto it = rules.fixedSeats.constBegin(); it != rules.fixedSeats.constEnd(); ++it) {
        const int seat = it.key();
        const QString& name = *it;
        const QString rule = QStringLiteral("指定席：%1 の %2 ").arg(name, SeatNumberText(seat));
        if (!room.HasSeat(seat)) {
            clashes << rule + beyond;
            continue;
        }
        const QString there = ConditionAt(conditions, seat);
        // Tested apart from the seat's own condition, so one rule can give two lines: with
        // conditions A, B and a rule putting B on seat 1, B is reported as fixed to seat 2 and
        // seat 1 as A's.
        if (const int elsewhere = ConditionSeatOf(conditions, name);
            elsewhere != 0 && elsewhere != seat)
            clashes << QStringLiteral("指定席：%1 は %2 ですが、条件設定では %3 です")
                           .arg(name, SeatNumberText(seat), SeatNumberText(elsewhere));
        if (there == kEmptyMark)
            clashes << rule + QStringLiteral("は、条件設定では空ける席です");
        else if (!there.isEmpty() && there != name)
            clashes << rule + QStringLiteral("は、条件設定では %1 の席です").arg(there);
    }
    for (int seat : rules.emptySeats) {
        const QString rule = QStringLiteral("空席：%1 ").arg(SeatNumberText(seat));
        if (!room.HasSeat(seat)) {
            clashes << rule + beyond;
            continue;
        }
        const QString there = ConditionAt(conditions, seat);
        if (!there.isEmpty() && there != kEmptyMark)
            clashes << rule + QStringLiteral("は、条件設定では %1 の席です").arg(there);
    }
    return clashes;
}

std::optional<QString> KeptSeatsClash(const SeatRules& rules, const Room& room,
                                      const QStringList& conditions)
{
    const QStringList clashes = KeptSeatClashes(rules, room, conditions);
    if (clashes.isEmpty())
        return std::nullopt;
    QStringList lines{
        QStringLiteral("席替えのきまりの指定席・空席が、教室や条件設定と合いません。")};
    for (const QString& clash : clashes)
        lines << QStringLiteral("・") + clash;
    lines << QStringLiteral("席替えのきまりか条件設定を直して下さい。");
    return lines.join(QLatin1Char('\r'));
}

QStringList WithKeptSeats(QStringList conditions, const SeatRules& rules, const Room& room)
{
    // The at() and operator[] calls below need an entry for the seat they touch.
    while (conditions.size() < room.SeatCount())
        conditions << QString();
    for (auto it = rules.fixedSeats.constBegin(); it != rules.fixedSeats.constEnd(); ++it) {
        // Looks at the list as filled so far, so a member the rules name for two seats is put in
        // only once.
        if (room.HasSeat(it.key()) && conditions.at(it.key() - 1).isEmpty() &&
            ConditionSeatOf(conditions, *it) == 0)
            conditions[it.key() - 1] = *it;
    }
    for (int seat : rules.emptySeats) {
        // Coming after the fixed seats, this leaves the member on a seat that the rules list as
        // both.
        if (room.HasSeat(seat) && conditions.at(seat - 1).isEmpty())
            conditions[seat - 1] = kEmptyMark;
    }
    return conditions;
}

bool IsKeptSeatCondition(const SeatRules& rules, int seat, const QString& condition)
{
    // For a seat without a rule, value() below gives an empty text, which an empty condition would
    // wrongly match.
    if (condition.isEmpty())
        return false;
    if (condition == kEmptyMark)
        return rules.emptySeats.contains(seat);
    return rules.fixedSeats.value(seat) == condition;
}

} // namespace Rules
