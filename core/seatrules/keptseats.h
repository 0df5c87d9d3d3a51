// The 指定席 and 空席 of a roster's rule file, held at every seat change beside the conditions
// screen's own fixed and empty seats: the clashes between the two and with the room, and the
// conditions of the draw with them put in. Window-free.
#pragma once

#include "core/room.h"
#include "core/seatrules/seatrules.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Rules {

// Every way the rules' 指定席 and 空席 cannot be kept with the room and the conditions
// (per seat, No.1 first: "" free, "-" left empty, else a fixed name), one short line each: a
// seat beyond the room, a 指定席 member the conditions fix elsewhere, a 指定席 the conditions
// give to someone else or leave empty, a 空席 the conditions give to someone.
QStringList KeptSeatClashes(const SeatRules& rules, const Room& room,
                            const QStringList& conditions);
// Those lines as the message shown before the countdown; nullopt when there are none.
std::optional<QString> KeptSeatsClash(const SeatRules& rules, const Room& room,
                                      const QStringList& conditions);

// The conditions with every 指定席 and 空席 of the room put in where the conditions leave the
// seat free and the member nowhere else (the clashes above are left as the conditions say).
QStringList WithKeptSeats(QStringList conditions, const SeatRules& rules, const Room& room);

// Whether the condition of a seat is the rules' own (its 指定席, or "-" on its 空席).
bool IsKeptSeatCondition(const SeatRules& rules, int seat, const QString& condition);

} // namespace Rules
