// The seat rules of the class: the rules read for the seat change, and the draw request made
// from the class (its room, members, conditions in force and the seat changes of this run that
// 全員移動 and 男女の並び,前回と同じ compare with).
#pragma once

#include "core/seatrules/ruledraw.h"
#include "core/seatrules/seatrules.h"

#include <QString>
#include <QStringList>
#include <optional>

class ClassModel;

namespace Rules {

// The members of the class, in roster order.
QStringList MembersInUse();

struct RulesInUse {
    bool ok = true;                 // false: the file has faults (message says which)
    QString message;                // in Japanese, for a message box
    std::optional<SeatRules> rules; // nullopt: no rule file
};
// The rules of the open roster, read afresh from its file.
RulesInUse ReadRulesInUse();

// A draw request from the class: its room, members and conditions in force with the rules'
// 指定席 and 空席 put in, the rules, and the previous seating of these members in this run.
DrawRequest RequestFromClass(const ClassModel& model, const SeatRules& rules);
// How the rules' 指定席 and 空席 clash with the class's room and conditions in force, as the
// message before the countdown; nullopt when they do not.
std::optional<QString> KeptSeatsClashInClass(const ClassModel& model, const SeatRules& rules);

// The title of every message about the seat rules.
QString RulesTitle();

} // namespace Rules
