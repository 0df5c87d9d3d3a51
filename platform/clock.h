// The time of day, behind an interface so that tests can set it.
#pragma once

#include <QDateTime>

namespace Platform {

class Clock {
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;
};

QDateTime Now();
// Installs a clock (not owned); nullptr restores the system clock.
void SetClock(Clock* clock);

} // namespace Platform
