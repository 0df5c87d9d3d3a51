// Shuffle throughput and fairness.
//
//   bench_shuffle [runs]
//
// For the default room of 28 seats and a room of 40 (8 across, 5 rows):
// 1. Throughput: seats - 3 members with two fixed and three empty seats, in shuffles per
//    second.
// 2. Fairness: `runs` seat changes (default 1,000,000) of as many members as seats without
//    conditions; the member x seat counts against the uniform expectation, as a chi-square
//    statistic with (seats - 1)^2 degrees of freedom and its p-value.
#include "core/module1.h"
#include "seatchange/shuffle.h"

#include <QCoreApplication>
#include <QHash>
#include <chrono>
#include <cmath>
#include <cstdio>

using Module1::state;

namespace {

// Regularised upper incomplete gamma Q(a, x), for the chi-square p-value.
double gammaQ(double a, double x)
{
    if (x <= 0)
        return 1.0;
    const double lnA = std::lgamma(a);
    if (x < a + 1) {
        double sum = 1.0 / a, term = sum;
        for (int n = 1; n < 100000; ++n) {
            term *= x / (a + n);
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 1e-15)
                break;
        }
        return 1.0 - sum * std::exp(-x + a * std::log(x) - lnA);
    }
    double b = x + 1 - a, c = 1e300, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < 1e-300)
            d = 1e-300;
        c = b + an / c;
        if (std::fabs(c) < 1e-300)
            c = 1e-300;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-15)
            break;
    }
    return std::exp(-x + a * std::log(x) - lnA) * h;
}

void setRoster(int members)
{
    for (int i = 1; i <= members; ++i)
        state.MemberName[std::size_t(i)] = QStringLiteral("生徒%1").arg(i, 2, 10, QLatin1Char('0'));
    state.MemberCount = std::uint8_t(members);
}

// Throughput and fairness in one room.
void measure(const Room& room, long runs)
{
    const int seats = room.SeatCount();
    std::printf("room of %d seats (%d across, %d rows)\n", seats, room.Columns(), room.Rows());

    // Throughput, with conditions: all but three seats' worth of members, 2 fixed, 3 left
    // empty (seats 1, 20 and the last).
    Module1::ResetState();
    Module1::UseRoom(room);
    setRoster(seats - 3);
    state.SeatCondition[3] = state.MemberName[4];
    state.SeatCondition[10] = state.MemberName[7];
    state.SeatCondition[1] = state.SeatCondition[20] = state.SeatCondition[std::size_t(seats)] =
        QStringLiteral("-");
    const long throughputRuns = 200000;
    auto t0 = std::chrono::steady_clock::now();
    for (long r = 0; r < throughputRuns; ++r)
        ShuffleSeats();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("throughput: %.0f shuffles/s (%ld shuffles of %d members, 2 fixed, 3 empty, "
                "in %.2f s)\n",
                throughputRuns / seconds, throughputRuns, seats - 3, seconds);

    // Fairness, without conditions.
    Module1::ResetState();
    Module1::UseRoom(room);
    setRoster(seats);
    QHash<QString, int> index;
    for (int i = 1; i <= seats; ++i)
        index.insert(state.MemberName[std::size_t(i)], i - 1);
    const auto cells = std::size_t(seats) * std::size_t(seats);
    std::vector<long> counts(cells, 0);
    for (long r = 0; r < runs; ++r) {
        ShuffleSeats();
        for (int s = 1; s <= seats; ++s)
            ++counts[std::size_t(index.value(state.SeatResult[std::size_t(s)]) * seats + s - 1)];
    }
    const double expected = double(runs) / seats;
    double chi2 = 0;
    long minCount = runs, maxCount = 0;
    for (long c : counts) {
        chi2 += (c - expected) * (c - expected) / expected;
        minCount = std::min(minCount, c);
        maxCount = std::max(maxCount, c);
    }
    const int df = (seats - 1) * (seats - 1);
    const double p = gammaQ(df / 2.0, chi2 / 2.0);
    std::printf("fairness: %ld seat changes, %d members x %d seats, expected %.1f per cell\n", runs,
                seats, seats, expected);
    std::printf("  cell counts from %ld to %ld\n", minCount, maxCount);
    std::printf("  chi-square %.1f, degrees of freedom %d, p-value %.4f\n", chi2, df, p);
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
