// Shuffle throughput and fairness.
//
//   bench_shuffle [runs]
//
// For the default room of 28 seats and a room of 40 (8 across, 5 rows):
// 1. Throughput: seats - 3 members with two fixed and three empty seats, in shuffles per
//    second.
// 2. Fairness: `runs` seat changes (default 1,000,000), each starting from the roster's own
//    order as a teacher's does (open the roster, run once): as many members as seats without
//    conditions, and seats - 3 members with 2 fixed and 3 empty seats. The counts of member x
//    free seat (fixed members left out) against the uniform expectation, as a chi-square
//    statistic with (members - 1) x (free seats - 1) degrees of freedom and its p-value (the
//    statistic scaled by (n - 1) / n, since each seat change is a whole permutation of n).
#include "bench/stats.h"
#include "core/classmodel.h"
#include "core/seatchange/shuffle.h"

#include <QCoreApplication>
#include <QHash>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// A roster in its own order (as opening the file leaves it) with `members` names, and its
// conditions: none, or two members fixed (No.3 = member 4, No.10 = member 7) and three seats
// left empty (No.1, No.20 and the last).
struct OpenRoster {
    QStringList members;
    NumberedTexts conditions;
};

OpenRoster openRoster(const Room& room, int members, bool withConditions)
{
    OpenRoster open{{}, NumberedTexts(room.SeatCount())};
    for (int i = 1; i <= members; ++i)
        open.members << QStringLiteral("生徒%1").arg(i, 2, 10, QLatin1Char('0'));
    if (!withConditions)
        return open;
    open.conditions[3] = open.members.at(3);
    open.conditions[10] = open.members.at(6);
    open.conditions[1] = open.conditions[20] = open.conditions[std::size_t(room.SeatCount())] =
        QStringLiteral("-");
    return open;
}

// `runs` seat changes, each from the roster's own order, as a teacher makes them (open the
// roster, run once). Counts, for every member that is not fixed, the free seats they get;
// chi-square of member x seat against the uniform expectation.
void fairness(const Room& room, long runs, bool withConditions)
{
    const int seats = room.SeatCount();
    const int members = withConditions ? seats - 3 : seats;
    const OpenRoster open = openRoster(room, members, withConditions);
    QHash<QString, int> memberIndex; // members that are not fixed, 0..
    for (const QString& name : open.members) {
        bool fixed = false;
        for (int s = 1; s <= seats; ++s)
            fixed = fixed || open.conditions[std::size_t(s)] == name;
        if (!fixed)
            memberIndex.insert(name, int(memberIndex.size()));
    }
    QHash<int, int> seatIndex; // free seats, 0..
    for (int s = 1; s <= seats; ++s)
        if (open.conditions[std::size_t(s)].isEmpty())
            seatIndex.insert(s, int(seatIndex.size()));
    const int free = int(seatIndex.size());
    const int placed = int(memberIndex.size());
    std::vector<long> counts(std::size_t(placed) * std::size_t(free), 0);
    for (long r = 0; r < runs; ++r) {
        const ShuffleOutcome shuffled = ShuffleSeats(open.members, open.conditions, seats);
        for (auto seat = seatIndex.cbegin(); seat != seatIndex.cend(); ++seat) {
            const auto member = memberIndex.constFind(shuffled.seats.at(seat.key() - 1));
            if (member != memberIndex.cend())
                ++counts[std::size_t(member.value()) * std::size_t(free) +
                         std::size_t(seat.value())];
        }
    }
    // Every member that is not fixed reaches a free seat (as many of them as free seats).
    const double expected = double(runs) / free;
    double chi2 = 0;
    long minCount = runs, maxCount = 0;
    for (long c : counts) {
        chi2 += (c - expected) * (c - expected) / expected;
        minCount = std::min(minCount, c);
        maxCount = std::max(maxCount, c);
    }
    // Each seat change adds a whole permutation (every member once, every seat once), whose
    // cells vary together: the statistic then runs free / (free - 1) times as large as the
    // chi-square of a table of independent draws, so it is scaled back before the p-value.
    const int df = (placed - 1) * (free - 1);
    if (placed == free && free > 1)
        chi2 *= double(free - 1) / free;
    const double p = Bench::gammaQ(df / 2.0, chi2 / 2.0);
    std::printf("fairness %s: %ld seat changes from the roster's order, %d members x %d free "
                "seats, expected %.1f per cell\n",
                withConditions ? "with 2 fixed and 3 empty seats" : "without conditions", runs,
                placed, free, expected);
    std::printf("  cell counts from %ld to %ld\n", minCount, maxCount);
    std::printf("  chi-square %.1f, degrees of freedom %d, p-value %.3g\n", chi2, df, p);
}

// Throughput and fairness in one room.
void measure(const Room& room, long runs)
{
    const int seats = room.SeatCount();
    std::printf("room of %d seats (%d across, %d rows)\n", seats, room.Columns(), room.Rows());

    // Throughput, with conditions: all but three seats' worth of members, 2 fixed, 3 left
    // empty (seats 1, 20 and the last).
    // Each seat change starts from the order the one before left, as they always have here.
    OpenRoster open = openRoster(room, seats - 3, true);
    const long throughputRuns = 200000;
    auto t0 = std::chrono::steady_clock::now();
    for (long r = 0; r < throughputRuns; ++r)
        open.members = ShuffleSeats(open.members, open.conditions, seats).order;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("throughput: %.0f shuffles/s (%ld shuffles of %d members, 2 fixed, 3 empty, "
                "in %.2f s)\n",
                throughputRuns / seconds, throughputRuns, seats - 3, seconds);

    fairness(room, runs, false);
    fairness(room, runs, true);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long runs = argc > 1 ? std::atol(argv[1]) : 1000000;
    // The default room, then the junior-high room of 40.
    measure(Room(), runs);
    measure(*Room::Sized(8, 5), runs);
    return 0;
}
