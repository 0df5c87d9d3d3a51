#include "seatchange/shuffle.h"

#include "core/module1.h"
#include "platform/random.h"

#include <QSet>
#include <cmath>

using Module1::state;

float ShuffleKey(float r)
{
    return static_cast<float>(std::floor(static_cast<double>(r) * 999.0 + 1.0));
}

void ShuffleSeats()
{
    ShuffleSeats(state.SeatCondition);
}

namespace {

// Sorts MemberName by the keys with the exchange sort, ascending (equal keys never exchanged).
void sortByKeys(std::vector<float>& keys)
{
    const int count =
        std::min<int>({int(state.MemberCount), Module1::SeatsInUse(), int(keys.size())});
    for (int i = 1; i <= count - 1; ++i) {
        for (int j = i + 1; j <= count; ++j) {
            if (keys[std::size_t(i - 1)] > keys[std::size_t(j - 1)]) {
                std::swap(keys[std::size_t(i - 1)], keys[std::size_t(j - 1)]);
                std::swap(state.MemberName[std::size_t(i)], state.MemberName[std::size_t(j)]);
            }
        }
    }
}

} // namespace

void ShuffleSeats(std::span<const QString> conditionBySeat)
{
    Platform::RandomSource& random = Platform::Random();
    random.seedFromClock();
    std::vector<float> keys;
    const int count = std::min<int>(state.MemberCount, Module1::SeatsInUse());
    keys.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i)
        keys.push_back(ShuffleKey(random.next()));
    sortByKeys(keys);
    PlaceMembers(conditionBySeat);
}

void SortAndPlace(std::vector<float> keys)
{
    sortByKeys(keys);
    PlaceMembers();
}

void PlaceMembers()
{
    PlaceMembers(state.SeatCondition);
}

void PlaceMembers(std::span<const QString> conditionBySeat)
{
    const int seats = Module1::SeatsInUse();
    const QString emptyMark = QStringLiteral("-");
    auto condition = [&](int k) -> QString {
        // Beyond the last seat (the left-over steps) a seat reads as free.
        return k >= 1 && k <= seats && std::size_t(k) < conditionBySeat.size()
                   ? conditionBySeat[std::size_t(k)]
                   : QString();
    };
    auto member = [&](int j) -> QString {
        return j >= 1 && j <= seats && j <= state.MemberCount ? state.MemberName[std::size_t(j)]
                                                              : QString();
    };

    QSet<QString> fixedNames;
    int fixedCount = 0;
    for (int s = 1; s <= seats; ++s) {
        const QString c = condition(s);
        if (!c.isEmpty() && c != emptyMark) {
            ++fixedCount;
            fixedNames.insert(c);
        }
    }

    for (int s = 1; s <= seats; ++s)
        state.SeatResult[std::size_t(s)].clear();

    // A member cursor j and a seat cursor k; seats + F steps. A fixed member met at a free seat
    // is passed over (the seat is offered to the next member); a member named "-" is an
    // ordinary member, since "-" in a condition always marks a seat left empty.
    int j = 0;
    int k = 0;
    for (int step = 0; step < seats + fixedCount; ++step) {
        ++j;
        ++k;
        const QString c = condition(k);
        if (c == emptyMark) {
            --j;
            state.SeatResult[std::size_t(k)] = QStringLiteral(" ");
        } else if (!c.isEmpty()) {
            --j;
            state.SeatResult[std::size_t(k)] = c;
        } else {
            const QString name = member(j);
            if (!name.isEmpty() && fixedNames.contains(name)) {
                --k;
            } else if (k >= 1 && k <= seats) {
                state.SeatResult[std::size_t(k)] = name;
            }
        }
    }
}
