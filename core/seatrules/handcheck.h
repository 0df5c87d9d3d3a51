// The checks after a hand change of a seating: which seats now break a seat rule or a
// condition, and a short line naming each rule; and the request that draws the seats not kept
// again under the same rules. Window-free.
#pragma once

#include "core/seatrules/ruledraw.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ClassModel;

namespace Rules {

struct BrokenRule {
    QList<int> seats; // the seats that break it, in ascending order
    QString text; // e.g. 「離す：大野　陸 と 藤田　隼 が隣です」 without the brackets
};

// Every rule and condition of the request the seats break, in the order of the rules (fixed
// and empty seats, the rules' 指定席 and 空席 among them, 前, 離す, 後, 隣にする, 全員移動,
// 男女の並び). `asDrawn`: the seating as its seat change drew it, if known (see
// BrokenSexPattern).
QList<BrokenRule> BrokenRules(const DrawRequest& request, const QStringList& seats,
                              const QStringList& asDrawn = {});

// 男女の並び: broken when, in the way round with the fewest pupils off it, more pupils sit off
// the pattern than a seat change would leave off: the fewest the numbers push off in a way
// round that the fixed seats leave open, or as many as `asDrawn` has off it (the other rules
// can leave the draw only a worse way round). The seats of the pupils off it in that way round
// are the seats that break it. Nothing without a pattern, without sexes, or where the fixed
// seats leave no way round open.
std::optional<BrokenRule> BrokenSexPattern(const DrawRequest& request, const QStringList& seats,
                                           const QStringList& asDrawn = {});

// The request the class's seating is checked against: its room, members, conditions in force
// and rules, and for the rules that look back to earlier seatings the seat changes before the
// last one (the last one is the seating being changed), as the seat change found them: from
// the roster's record, else this run's seat changes and the history list; the seating being
// changed, as drawn or as changed, is passed over wherever it was kept (a saved result).
DrawRequest RequestForHandCheck(const ClassModel& model, const SeatRules& rules);

// The request that draws every member not kept again: the kept seats (numbers) fixed to what
// they hold, the conditions in force elsewhere, except that a member kept somewhere else or a
// seat kept for someone else is no longer fixed by them.
DrawRequest KeepingSeats(DrawRequest request, const QStringList& seats, const QList<int>& kept);

} // namespace Rules
