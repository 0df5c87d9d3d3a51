/*
 * Takes the time from a pointer kept here, so an installed clock must outlive its use.
 */
#include "platform/clock.h"

namespace Platform {

Clock::~Clock() = default;

namespace {
Clock* g_clock = nullptr;
}

QDateTime Now()
{
    return g_clock ? g_clock->now() : QDateTime::currentDateTime();
}

void SetClock(Clock* clock)
{
    g_clock = clock;
}

} // namespace Platform
