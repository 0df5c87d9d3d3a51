// The reveal of a seating in front of the class: all seats at once (as always), or seat by
// seat in an order drawn with the seating or from No.1 up. Only seats that hold a member are
// revealed; a seat kept empty or reached by no member shows empty from the start.
//
// Window-free: QtCore only.
#pragma once

#include "core/seating.h"
#include "platform/random.h"

#include <QString>
#include <vector>

namespace Reveal {

enum class Way { AllAtOnce, SeatBySeatDrawn, SeatBySeatFromNumberOne };

// The setting 発表のしかた as stored (OptReveal): "1" seat by seat in a drawn order, "2" seat
// by seat from No.1 up, anything else (missing included) all at once.
Way WayFromSetting(const QString& value);
QString SettingOf(Way way);

// The seats holding a member, No.1 first.
std::vector<int> OrderFromNumberOne(const Seating& seating);
// The same seats in an order drawn from `random`, each order equally likely.
std::vector<int> DrawnOrder(const Seating& seating, Platform::RandomSource& random);

} // namespace Reveal
