// The seat rules of the open roster and the shared state: the rules read for the seat change,
// the request drawn from the state, and the seat changes of this run that 全員移動 and
// 男女の並び,前回と同じ compare with.
#pragma once

#include "core/seatrules/ruledraw.h"
#include "core/seatrules/seatrules.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Rules {

// The open roster's members, MemberName[1..MemberCount].
QStringList MembersInUse();

struct RulesInUse {
    bool ok = true;                 // false: the file has faults (message says which)
    QString message;                // in Japanese, for a message box
    std::optional<SeatRules> rules; // nullopt: no rule file
};
// The rules of the open roster, read afresh from its file.
RulesInUse ReadRulesInUse();

// A draw request from the shared state: the room in use, the members, the conditions, the
// rules and the previous seating of this class.
DrawRequest RequestFromState(const SeatRules& rules);

// Puts a drawn seating into the state: SeatResult, and MemberName in the order of the seats.
void PutIntoState(const DrawResult& drawn);

// Remembers the seat change now in SeatResult as one of this run.
void RecordSeatChange();

// The title of every message about the seat rules.
QString RulesTitle();

} // namespace Rules
