// The seat change itself: a random new order of the members and their placement into the seats of
// the room under the conditions. Window-free; works on the lists it is given.
//
// Conditions are indexed by seat number (conditionBySeat[n] for seat n, index 0 unused): ""
// free, "-" kept empty, otherwise the name of the member fixed to the seat; a seat beyond the
// end of the list reads as free.
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace Platform {
class RandomSource;
}

// A shuffle's outcome: the members in their new order, and what each seat holds (No.1 first:
// a member's name, " " for a seat kept empty, "" where no member was left to place).
struct ShuffleOutcome {
    QStringList order;
    QStringList seats;
};

// Re-seeds the generator, draws a key 1..999 for every member (members with equal keys draw
// again until they part), sorts the members by their keys and places them into the
// `seatCount` seats under the conditions.
ShuffleOutcome ShuffleSeats(const QStringList& members, std::span<const QString> conditionBySeat,
                            int seatCount);

// The key of one draw r in [0, 1): floor(r * 999 + 1), formed in double precision.
float ShuffleKey(float r);

// One member's place in the draw: the key 1..999, then the further draws that parted it from
// the members with the same key (compared in turn; values in [0, 1)).
struct DrawKey {
    float key = 0;
    std::vector<float> tieBreaks;
};
// Greater key, or equal keys and the greater tie draws.
bool operator>(const DrawKey& a, const DrawKey& b);

// The keys of `count` members: one draw each, in roster order; then, while some members hold
// equal keys, one more draw for each of them, in roster order.
std::vector<DrawKey> DrawKeys(int count, Platform::RandomSource& random);

// Sorts the members by the given keys (keys[i] for members[i]) with the exchange sort that
// never exchanges equal keys, then places them.
ShuffleOutcome SortAndPlace(QStringList members, std::vector<float> keys,
                            std::span<const QString> conditionBySeat, int seatCount);

// Places the members, in their present order, into the seats under the conditions: the walk
// of seats + F steps, F being the number of fixed seats. Members beyond the seats are left out.
QStringList PlaceMembers(const QStringList& members, std::span<const QString> conditionBySeat,
                         int seatCount);
