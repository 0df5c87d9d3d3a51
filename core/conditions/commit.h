// The confirm and cancel of the conditions screen, over the seat texts and ticks of the
// screen and the class's conditions (TheClass()). They return the messages to show, in order; the
// screen shows them through the platform layer and closes or stays open.
#pragma once

#include "platform/dialogs.h"

#include "core/classmodel.h"

#include <QList>
#include <QString>
#include <vector>

struct ConditionMessage {
    QString text;
    QString title;
    Platform::MsgIcon icon = Platform::MsgIcon::Stop;
    Platform::MsgButtons buttons = Platform::MsgButtons::Ok;
    bool operator==(const ConditionMessage&) const = default;
};

// One entry per seat of the class's room, index = seat number - 1.
struct SeatTexts : std::vector<QString> {
    SeatTexts() : std::vector<QString>(std::size_t(TheClass().seatCount())) {}
};
struct SeatTicks : std::vector<bool> {
    SeatTicks() : std::vector<bool>(std::size_t(TheClass().seatCount())) {}
};

struct CommitOutcome {
    bool ok = false;                  // true: close the screen, show the main window
    QList<ConditionMessage> messages; // to show in this order (the success message included)
};

// Checks the entries and writes the class's condition draft as it goes (partly, when a check
// fails). Only a set that passed every check becomes the conditions in force.
CommitOutcome CommitConditions(const SeatTexts& texts, const SeatTicks& ticks);

// The cancel's question, asked only when the screen holds conditions.
bool ScreenHoldsConditions(const SeatTexts& texts, const SeatTicks& ticks);
ConditionMessage DiscardQuestion();
// The cancel after an OK to the question: the draft becomes empty, and no conditions are in
// force.
void DiscardConditions();
// The cancel after a refused confirm: the draft shows the conditions in force again, so
// that the screen opens next time with what a seat change would run on.
void RestoreConditionsInForce();
