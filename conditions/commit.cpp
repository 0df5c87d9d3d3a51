/*
 * Gives the conditions screen fixed answers: the functions ignore what they are given and return
 * default values, or do nothing.
 */
#include "conditions/commit.h"

CommitOutcome CommitConditions(const SeatTexts& texts, const SeatTicks& ticks)
{
    Q_UNUSED(texts);
    Q_UNUSED(ticks);
    return {};
}

bool ScreenHoldsConditions(const SeatTexts& texts, const SeatTicks& ticks)
{
    Q_UNUSED(texts);
    Q_UNUSED(ticks);
    return false;
}

ConditionMessage DiscardQuestion()
{
    return {};
}

void DiscardConditions() {}
