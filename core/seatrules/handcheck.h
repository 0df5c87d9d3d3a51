// The checks after a hand change of a seating: which seats now break a seat rule or a
// condition, and a short line naming each rule; and the request that draws the seats not kept
// again under the same rules. Window-free.
#pragma once

#include "core/seatrules/ruledraw.h"

#include <QList>
#include <QString>
#include <QStringList>

class ClassModel;

namespace Rules {

struct BrokenRule {
    QList<int> seats; // the seats that break it, in ascending order
    QString text; // e.g. 「離す：大野　陸 と 藤田　隼 が隣です」 without the brackets
};

// Every rule and condition of the request the seats break, in the order of the rules (fixed
// and empty seats, the rules' 指定席 and 空席 among them, 前, 離す, 全員移動). The sex pattern is
// not looked at: a hand change that breaks it is not named.
QList<BrokenRule> BrokenRules(const DrawRequest& request, const QStringList& seats);

// The request the class's seating is checked against: its room, members, conditions in force
// and rules, and the seat change before the last one for the rules that look back to the
// previous seating (the last one is the seating being changed).
DrawRequest RequestForHandCheck(const ClassModel& model, const SeatRules& rules);

// The request that draws every member not kept again: the kept seats (numbers) fixed to what
// they hold, the conditions in force elsewhere, except that a member kept somewhere else or a
// seat kept for someone else is no longer fixed by them.
DrawRequest KeepingSeats(DrawRequest request, const QStringList& seats, const QList<int>& kept);

} // namespace Rules
