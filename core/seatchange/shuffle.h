// The seat change itself: a random new order of the members and their placement into the seats of
// the room under the conditions. Works on the shared state alone.
#pragma once

#include <QString>
#include <span>
#include <vector>

namespace Platform {
class RandomSource;
}

// Re-seeds the generator, draws a key 1..999 for every member (members with equal keys draw
// again until they part), sorts and places (MemberName in the new order, SeatResult filled)
// under SeatCondition.
void ShuffleSeats();
// The same under the given conditions, indexed by seat number (conditionBySeat[n] for seat
// n; a seat beyond its end reads as free).
void ShuffleSeats(std::span<const QString> conditionBySeat);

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

// Sorts MemberName[1..MemberCount] by the given keys (keys[i - 1] for member i) with the
// exchange sort that never exchanges equal keys, then places the members into SeatResult.
void SortAndPlace(std::vector<float> keys);

// Places MemberName[1..MemberCount], in its present order, into SeatResult under
// SeatCondition: the walk of seats + F steps, F being the number of fixed seats.
void PlaceMembers();
void PlaceMembers(std::span<const QString> conditionBySeat);
