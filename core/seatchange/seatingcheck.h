// The seat change's own guard: whether the roster and the conditions let the placement seat
// every member exactly once. Window-free, for any number of seats.
#pragma once

#include "core/conditionsinforce.h"
#include "core/roster.h"

#include <QString>
#include <QStringList>
#include <span>

struct SeatingCheck {
    bool ok = true;
    QString reason; // why not, in Japanese, for the teacher; empty when ok
};

// roster: the members' names in roster order. conditionBySeat[n] for seat n = 1..seatCount:
// "" free, "-" left empty, otherwise the name of the member fixed to the seat.
// Refused: a fixed name that no member has, or that two members share; a name fixed to two
// seats; more members than seats not left empty.
SeatingCheck CanSeatEveryone(const QStringList& roster, std::span<const QString> conditionBySeat,
                             int seatCount);
// The same for a class: its roster under the conditions in force.
SeatingCheck CanSeatEveryone(const Roster& roster, const ConditionsInForce& conditions);

// The message of a seat change that the guard refused: the reason between the two lines of a
// refusal (lines joined by a carriage return).
QString SeatingRefusedText(const QString& reason);
QString SeatingRefusedTitle();
