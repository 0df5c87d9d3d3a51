#include "core/seatrules/rulesinuse.h"

#include "core/module1.h"
#include "core/seatrules/previousseating.h"

#include <QFile>

namespace Rules {

using Module1::state;

QStringList MembersInUse()
{
    QStringList members;
    for (int i = 1; i <= state.MemberCount; ++i)
        members << state.MemberName[std::size_t(i)];
    return members;
}

QString RulesTitle()
{
    return QStringLiteral("席替えのきまり");
}

RulesInUse ReadRulesInUse()
{
    RulesInUse out;
    if (state.RosterRules.isEmpty() || !QFile::exists(state.RosterRules))
        return out;
    const ReadOutcome read = ReadRuleFile(state.RosterRules, MembersInUse());
    out.rules = read.rules;
    if (!read.ok) {
        out.ok = false;
        out.message = QStringLiteral("席替えのきまりのファイルに誤りがあります。") +
                      QLatin1Char('\r') + read.errorText();
    }
    return out;
}

DrawRequest RequestFromState(const SeatRules& rules)
{
    DrawRequest request;
    request.room = state.RoomInUse;
    request.members = MembersInUse();
    for (int s = 1; s <= Module1::SeatsInUse(); ++s)
        request.conditions << state.SeatConditionInForce.Seat(s);
    request.rules = rules;
    QList<PreviousSeating> thisRun;
    for (const auto& [room, seats] : state.SeatChangesThisRun)
        thisRun.append({room.Columns(), seats});
    request.previous = FindPreviousSeating(request.members, thisRun);
    return request;
}

void PutIntoState(const DrawResult& drawn)
{
    for (int s = 1; s <= Module1::SeatsInUse(); ++s)
        state.SeatResult[std::size_t(s)] =
            s <= drawn.seats.size() ? drawn.seats.at(s - 1) : QString();
    for (int i = 0; i < drawn.order.size() && i < state.MemberCount; ++i)
        state.MemberName[std::size_t(i + 1)] = drawn.order.at(i);
}

void RecordSeatChange()
{
    QStringList seats;
    for (int s = 1; s <= Module1::SeatsInUse(); ++s)
        seats << state.SeatResult[std::size_t(s)];
    state.SeatChangesThisRun.emplace_back(state.RoomInUse, seats);
    // What the rules look back to is the last of each roster; a long run keeps the last few.
    constexpr std::size_t kKept = 50;
    if (state.SeatChangesThisRun.size() > kKept)
        state.SeatChangesThisRun.erase(state.SeatChangesThisRun.begin());
}

} // namespace Rules
