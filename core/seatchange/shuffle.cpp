#include "core/seatchange/shuffle.h"

#include "platform/random.h"

#include <QSet>
#include <algorithm>
#include <cmath>

float ShuffleKey(float r)
{
    return static_cast<float>(std::floor(static_cast<double>(r) * 999.0 + 1.0));
}

namespace {

// Sorts the members by the keys with the exchange sort, ascending (equal keys never exchanged).
template <class Key> void sortByKeys(QStringList& members, std::vector<Key>& keys, int seatCount)
{
    const int count = std::min<int>({int(members.size()), seatCount, int(keys.size())});
    for (int i = 0; i < count - 1; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (keys[std::size_t(i)] > keys[std::size_t(j)]) {
                std::swap(keys[std::size_t(i)], keys[std::size_t(j)]);
                members.swapItemsAt(i, j);
            }
        }
    }
}

// More rounds of tie draws than this are never needed with a real generator (each round
// leaves a tie with a chance of 2^-24); the bound only keeps a source that repeats itself
// from holding the draw up.
constexpr int MaxTieRounds = 64;

} // namespace

bool operator>(const DrawKey& a, const DrawKey& b)
{
    if (a.key != b.key)
        return a.key > b.key;
    return std::lexicographical_compare(b.tieBreaks.begin(), b.tieBreaks.end(), a.tieBreaks.begin(),
                                        a.tieBreaks.end());
}

std::vector<DrawKey> DrawKeys(int count, Platform::RandomSource& random)
{
    std::vector<DrawKey> keys(std::size_t(std::max(count, 0)));
    for (DrawKey& k : keys)
        k.key = ShuffleKey(random.next());
    // Members whose keys are equal so far draw once more each, in roster order, until no two
    // are equal: every order of the members is then equally likely.
    for (int round = 0; round < MaxTieRounds; ++round) {
        std::vector<bool> tied(keys.size(), false);
        bool anyTie = false;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            for (std::size_t j = i + 1; j < keys.size(); ++j) {
                if (!(keys[i] > keys[j]) && !(keys[j] > keys[i])) {
                    tied[i] = tied[j] = true;
                    anyTie = true;
                }
            }
        }
        if (!anyTie)
            break;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (tied[i])
                keys[i].tieBreaks.push_back(random.next());
    }
    return keys;
}

ShuffleOutcome ShuffleSeats(const QStringList& members, std::span<const QString> conditionBySeat,
                            int seatCount)
{
    // Seed.
    Platform::RandomSource& random = Platform::Random();
    random.seedFromClock();
    // Keys, with the ties parted.
    std::vector<DrawKey> keys = DrawKeys(std::min<int>(members.size(), seatCount), random);
    // Sort.
    QStringList order = members;
    sortByKeys(order, keys, seatCount);
    // Count the fixed seats and place.
    QStringList seats = PlaceMembers(order, conditionBySeat, seatCount);
    return {order, seats};
}

ShuffleOutcome SortAndPlace(QStringList members, std::vector<float> keys,
                            std::span<const QString> conditionBySeat, int seatCount)
{
    sortByKeys(members, keys, seatCount);
    QStringList seats = PlaceMembers(members, conditionBySeat, seatCount);
    return {members, seats};
}

QStringList PlaceMembers(const QStringList& members, std::span<const QString> conditionBySeat,
                         int seatCount)
{
    const int seats = seatCount;
    const QString emptyMark = QStringLiteral("-");
    auto condition = [&](int k) -> QString {
        // Beyond the last seat (the left-over steps) a seat reads as free.
        return k >= 1 && k <= seats && std::size_t(k) < conditionBySeat.size()
                   ? conditionBySeat[std::size_t(k)]
                   : QString();
    };
    auto member = [&](int j) -> QString {
        return j >= 1 && j <= seats && j <= members.size() ? members.at(j - 1) : QString();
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

    QStringList result(std::max(seats, 0), QString());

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
            result[k - 1] = QStringLiteral(" ");
        } else if (!c.isEmpty()) {
            --j;
            result[k - 1] = c;
        } else {
            const QString name = member(j);
            if (!name.isEmpty() && fixedNames.contains(name)) {
                --k;
            } else if (k >= 1 && k <= seats) {
                result[k - 1] = name;
            }
        }
    }
    return result;
}
