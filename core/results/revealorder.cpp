/*
 * Converts the stored reveal setting to a Way and back, and lists the occupied seats in the order
 * they are to be shown. DrawnOrder shuffles the list that OrderFromNumberOne builds, so both
 * orders hold the same seats.
 */
#include "core/results/revealorder.h"

#include <algorithm>
#include <utility>

namespace Reveal {

Way WayFromSetting(const QString& value)
{
    if (value == QLatin1String("1"))
        return Way::SeatBySeatDrawn;
    if (value == QLatin1String("2"))
        return Way::SeatBySeatFromNumberOne;
    return Way::AllAtOnce;
}

QString SettingOf(Way way)
{
    switch (way) {
    case Way::SeatBySeatDrawn:
        return QStringLiteral("1");
    case Way::SeatBySeatFromNumberOne:
        return QStringLiteral("2");
    case Way::AllAtOnce:
        break;
    }
    return QStringLiteral("0");
}

std::vector<int> OrderFromNumberOne(const Seating& seating)
{
    std::vector<int> seats;
    for (int seat = 1; seat <= seating.seatCount(); ++seat)
        if (!seating.at(seat).trimmed().isEmpty())
            seats.push_back(seat);
    return seats;
}

std::vector<int> DrawnOrder(const Seating& seating, Platform::RandomSource& random)
{
    std::vector<int> seats = OrderFromNumberOne(seating);
    // Fisher-Yates from the back: position i takes one of the seats 0..i still unplaced.
    for (std::size_t i = seats.size(); i > 1; --i) {
        // A product that rounds up to i would pick a seat already placed, or one past the end on
        // the first pass, so the index is capped at i - 1.
        const auto pick = std::min(std::size_t(random.next() * float(i)), i - 1);
        std::swap(seats[i - 1], seats[pick]);
    }
    return seats;
}

} // namespace Reveal
