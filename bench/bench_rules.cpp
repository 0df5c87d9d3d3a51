// Fairness and speed of the seat change under seat rules.
//
//   bench_rules [draws] [baseline]
//
// 1. Small rooms: every arrangement is enumerated and the ones that keep the rules counted,
//    which gives the exact probability of every member x seat pair. `draws` seat changes
//    (default 1,000,000) are compared with it: the chi-square over the arrangements
//    themselves, and the member x seat chi-square (the quadratic form of the deviations in
//    the exact covariance of the member x seat indicators, its degrees of freedom the rank).
//    One of them has uneven numbers of boys and girls under 市松: the enumeration keeps the
//    arrangements with the fewest pupils off the pattern over both ways round; and how often
//    4 x 7 with 14 boys and 13 girls comes out a true checkerboard. Others hold 後 and
//    隣にする (the pupils side by side drawn as blocks), one with 全員移動 over three seat changes.
// 2. 40 pupils in 8 x 5 with 10 rules: `draws` seat changes against `baseline` (default
//    1,000,000) arrangements of a long rejection run (uniform orders of all 40, kept when every
//    rule holds), compared by the two-sample member x seat chi-square in the pooled covariance.
// 3. Speed: the time of one draw with 40 pupils and 10 rules, median of 1000, one core (also
//    with 後, 隣にする and 全員移動,隣も over three seat changes); the cost of one rejection
//    attempt against a bare uniform permutation of the 40; the time to find impossible rules.
// 4. A hand change: the check of every rule after it (40 pupils, 10 rules, median of 1000),
//    and the seats not kept drawn again (20 kept of 40, 10 rules: its speed, and a small room
//    with kept seats enumerated exactly for its evenness).
#include "bench/stats.h"
#include "core/seatrules/handcheck.h"
#include "core/seatrules/keptseats.h"
#include "core/seatrules/ruledraw.h"
#include "core/seatrules/seatrules.h"
#include "platform/random.h"

#include <QCoreApplication>
#include <QHash>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

using namespace Rules;
using Clock = std::chrono::steady_clock;

namespace {

struct QuadraticForm {
    double value = 0;
    int rank = 0;
};

// d' A^- d for a symmetric positive semi-definite A (n x n, row-major), by Cholesky with
// diagonal pivoting: directions without variance (fixed by the rules) are left out, and the
// rank is the degrees of freedom.
QuadraticForm PivotedForm(std::vector<double> a, std::vector<double> d, int n)
{
    auto at = [&](int i, int j) -> double& { return a[std::size_t(i) * std::size_t(n) + j]; };
    double largest = 0;
    for (int i = 0; i < n; ++i)
        largest = std::max(largest, at(i, i));
    const double tolerance = largest * 1e-9;
    int rank = 0;
    for (int k = 0; k < n; ++k) {
        int pivot = k;
        for (int j = k + 1; j < n; ++j)
            if (at(j, j) > at(pivot, pivot))
                pivot = j;
        if (at(pivot, pivot) <= tolerance)
            break;
        if (pivot != k) {
            for (int j = 0; j < n; ++j)
                std::swap(at(k, j), at(pivot, j));
            for (int j = 0; j < n; ++j)
                std::swap(at(j, k), at(j, pivot));
            std::swap(d[std::size_t(k)], d[std::size_t(pivot)]);
        }
        const double root = std::sqrt(at(k, k));
        at(k, k) = root;
        for (int i = k + 1; i < n; ++i)
            at(i, k) /= root;
        // The rest, kept whole (both triangles), so that a later exchange of rows and columns
        // moves current values.
        for (int j = k + 1; j < n; ++j) {
            const double ljk = at(j, k);
            if (ljk == 0)
                continue;
            for (int i = j; i < n; ++i) {
                at(i, j) -= at(i, k) * ljk;
                at(j, i) = at(i, j);
            }
        }
        ++rank;
    }
    // Forward substitution with the first `rank` columns of L.
    QuadraticForm out;
    out.rank = rank;
    std::vector<double> z(static_cast<std::size_t>(rank));
    for (int i = 0; i < rank; ++i) {
        double sum = d[std::size_t(i)];
        for (int j = 0; j < i; ++j)
            sum -= at(i, j) * z[std::size_t(j)];
        z[std::size_t(i)] = sum / at(i, i);
        out.value += z[std::size_t(i)] * z[std::size_t(i)];
    }
    return out;
}

QStringList Names(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("生徒%1").arg(i);
    return out;
}

DrawRequest Request(int columns, int rows, int members, const QString& conditions,
                    const QString& rules)
{
    DrawRequest request;
    request.room = *Room::Sized(columns, rows);
    request.members = Names(members);
    request.conditions = QStringList(columns * rows);
    for (const QString& pair : conditions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        request.conditions[pair.left(eq).toInt() - 1] = pair.mid(eq + 1);
    }
    QString text = rules;
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    const ReadOutcome read = ParseRules(text.toUtf8(), request.members);
    if (!read.ok)
        qFatal("bad rules: %s", qPrintable(read.errorText()));
    request.rules = read.rules;
    // The rules' 指定席 and 空席 join the conditions, as for the seat change of a class.
    request.conditions = WithKeptSeats(request.conditions, request.rules, request.room);
    return request;
}

PreviousSeating InOrder(const DrawRequest& request)
{
    QStringList seats = request.members;
    while (seats.size() < request.room.SeatCount())
        seats << QString();
    return {request.room.Columns(), seats};
}

// The members from seat No.1 up, starting `shift` places along the roster: earlier seatings
// that differ from InOrder and from each other.
PreviousSeating Shifted(const DrawRequest& request, int shift)
{
    QStringList seats = request.members;
    std::rotate(seats.begin(), seats.begin() + shift % seats.size(), seats.end());
    while (seats.size() < request.room.SeatCount())
        seats << QString();
    return {request.room.Columns(), seats};
}

// The seat of every member in an arrangement given as seat texts.
std::vector<int> SeatsOf(const QStringList& seats, const QHash<QString, int>& index, int members)
{
    std::vector<int> out(std::size_t(members), 0);
    for (int s = 0; s < seats.size(); ++s) {
        const auto it = index.constFind(seats.at(s));
        if (it != index.constEnd())
            out[std::size_t(*it)] = s;
    }
    return out;
}

QHash<QString, int> IndexOf(const DrawRequest& request)
{
    QHash<QString, int> index;
    for (int m = 0; m < request.members.size(); ++m)
        index.insert(request.members.at(m), m);
    return index;
}

void SmallRoom(const char* title, const DrawRequest& request, long draws)
{
    const int seats = request.room.SeatCount();
    const int members = int(request.members.size());
    const QHash<QString, int> index = IndexOf(request);
    const int cells = members * seats;

    // Every arrangement that keeps the rules.
    std::map<QString, long> arrangements;
    std::vector<std::vector<int>> valid;
    for (const QStringList& kept : EveryArrangementKeepingRules(request)) {
        arrangements[kept.join(QLatin1Char('|'))] = 0;
        valid.push_back(SeatsOf(kept, index, members));
    }
    const double v = double(valid.size());

    std::vector<double> p(std::size_t(cells), 0.0);
    std::vector<double> pairs(std::size_t(cells) * std::size_t(cells), 0.0);
    for (const std::vector<int>& a : valid) {
        for (int m = 0; m < members; ++m) {
            const int i = m * seats + a[std::size_t(m)];
            p[std::size_t(i)] += 1.0 / v;
            for (int k = 0; k < members; ++k)
                pairs[std::size_t(i) * std::size_t(cells) +
                      std::size_t(k * seats + a[std::size_t(k)])] += 1.0 / v;
        }
    }
    std::vector<double> covariance(pairs.size());
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            covariance[std::size_t(i) * std::size_t(cells) + j] =
                pairs[std::size_t(i) * std::size_t(cells) + j] -
                p[std::size_t(i)] * p[std::size_t(j)];

    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    std::vector<long> counts(std::size_t(cells), 0);
    const auto start = Clock::now();
    for (long r = 0; r < draws; ++r) {
        const DrawResult drawn = DrawSeating(request, *random);
        if (!drawn.ok)
            qFatal("no draw: %s", qPrintable(drawn.message));
        auto it = arrangements.find(drawn.seats.join(QLatin1Char('|')));
        if (it == arrangements.end())
            qFatal("an arrangement that breaks the rules: %s",
                   qPrintable(drawn.seats.join(QLatin1Char('|'))));
        ++it->second;
        const std::vector<int> a = SeatsOf(drawn.seats, index, members);
        for (int m = 0; m < members; ++m)
            ++counts[std::size_t(m * seats + a[std::size_t(m)])];
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    const double expected = double(draws) / v;
    double chiArrangements = 0;
    for (const auto& [key, count] : arrangements)
        chiArrangements += (count - expected) * (count - expected) / expected;
    std::vector<double> deviation(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i)
        deviation[std::size_t(i)] =
            double(counts[std::size_t(i)]) / double(draws) - p[std::size_t(i)];
    const QuadraticForm form = PivotedForm(covariance, deviation, cells);
    const double chiCells = form.value * double(draws);

    std::printf("%s\n", title);
    std::printf("  %zu arrangements keep the rules; %ld seat changes in %.1f s (%.1f us each)\n",
                valid.size(), draws, seconds, seconds / double(draws) * 1e6);
    std::printf("  over the arrangements: chi-square %.1f, degrees of freedom %zu, p-value %.4f\n",
                chiArrangements, valid.size() - 1,
                Bench::gammaQ((v - 1) / 2.0, chiArrangements / 2.0));
    std::printf("  member x seat: chi-square %.1f, degrees of freedom %d, p-value %.4f\n", chiCells,
                form.rank, Bench::gammaQ(form.rank / 2.0, chiCells / 2.0));
}

// 4 x 7 with 14 boys and 13 girls under 市松: a true checkerboard (no pupil off the pattern)
// exists for every draw; how often the draw gives one.
void TrueCheckerboards(long draws)
{
    QString rules;
    for (int i = 1; i <= 27; ++i)
        rules += (i <= 14 ? QStringLiteral("男,生徒%1|") : QStringLiteral("女,生徒%1|")).arg(i);
    const DrawRequest request = Request(4, 7, 27, "", rules + QStringLiteral("男女の並び,市松"));
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    long whole = 0;
    for (long r = 0; r < draws; ++r) {
        const DrawResult drawn = DrawSeating(request, *random);
        if (!drawn.ok || !KeepsRules(request, drawn.seats))
            qFatal("a draw that breaks the rules");
        int offEitherWay[2] = {0, 0};
        for (int s = 1; s <= 27; ++s) {
            const bool boy = request.rules.sexOf(drawn.seats.at(s - 1)) == Sex::Boy;
            const int colour = (request.room.RowOf(s) + request.room.PositionOf(s)) % 2;
            for (int way : {0, 1})
                offEitherWay[way] += boy != (colour == way);
        }
        whole += std::min(offEitherWay[0], offEitherWay[1]) == 0;
    }
    std::printf(
        "4 x 7, 27 pupils: 14 boys, 13 girls, 男女の並び 市松\n  a true checkerboard in %ld of "
        "%ld seat changes (%.1f%%)\n",
        whole, draws, 100.0 * double(whole) / double(draws));
}

// The 40-pupil room: 8 x 5, 40 pupils, 10 rules.
DrawRequest FortyWithTenRules()
{
    DrawRequest request = Request(8, 5, 40, "",
                                  "前,生徒3|前,生徒17|前,生徒31|前の行数,2|離す,生徒1,生徒2|"
                                  "離す,生徒5,生徒6|離す,生徒9,生徒30|離す,生徒10,生徒11|"
                                  "離す,生徒21,生徒22|全員移動,する");
    request.previous = InOrder(request);
    return request;
}

// Uniform orders of all members, kept when every rule holds (written on its own, from the
// rules of the request above).
class RejectionRun {
public:
    explicit RejectionRun(const DrawRequest& request) : m_room(request.room)
    {
        const QHash<QString, int> index = IndexOf(request);
        m_members = int(request.members.size());
        for (const QString& name : request.rules.front)
            m_front.push_back(index.value(name));
        for (const auto& pair : request.rules.keepApart)
            m_apart.emplace_back(index.value(pair.first), index.value(pair.second));
        m_previous = SeatsOf(request.previous->seats, index, m_members);
        m_frontRows = request.rules.frontRows;
        m_order.resize(std::size_t(m_members));
        for (int m = 0; m < m_members; ++m)
            m_order[std::size_t(m)] = m;
    }
    // The seat (0-based) of every member.
    const std::vector<int>& next(long* tries)
    {
        std::vector<int> seatOf(static_cast<std::size_t>(m_members));
        for (;;) {
            ++*tries;
            std::shuffle(m_order.begin(), m_order.end(), m_engine);
            for (int s = 0; s < m_members; ++s)
                seatOf[std::size_t(m_order[std::size_t(s)])] = s;
            bool kept = true;
            for (int m : m_front)
                kept = kept && m_room.RowOf(seatOf[std::size_t(m)] + 1) <= m_frontRows;
            for (const auto& [a, b] : m_apart)
                kept = kept && !m_room.AreNeighbours(seatOf[std::size_t(a)] + 1,
                                                     seatOf[std::size_t(b)] + 1);
            for (int m = 0; m < m_members && kept; ++m)
                kept = seatOf[std::size_t(m)] != m_previous[std::size_t(m)];
            if (kept) {
                m_seatOf = seatOf;
                return m_seatOf;
            }
        }
    }

private:
    Room m_room;
    int m_members = 0;
    int m_frontRows = 2;
    std::vector<int> m_front;
    std::vector<std::pair<int, int>> m_apart;
    std::vector<int> m_previous;
    std::vector<int> m_order;
    std::vector<int> m_seatOf;
    std::mt19937_64 m_engine{std::random_device{}()};
};

struct Moments {
    explicit Moments(int cells)
        : cells(cells), first(std::size_t(cells), 0),
          second(std::size_t(cells) * std::size_t(cells), 0)
    {
    }
    void add(const std::vector<int>& seatOf, int seats)
    {
        ++count;
        std::vector<int> on;
        for (std::size_t m = 0; m < seatOf.size(); ++m)
            on.push_back(int(m) * seats + seatOf[m]);
        for (int i : on) {
            ++first[std::size_t(i)];
            for (int j : on)
                ++second[std::size_t(i) * std::size_t(cells) + std::size_t(j)];
        }
    }
    int cells;
    long count = 0;
    std::vector<long> first;
    std::vector<std::uint32_t> second;
};

void FortyRoom(long draws, long baseline)
{
    const DrawRequest request = FortyWithTenRules();
    const int seats = request.room.SeatCount();
    const int members = int(request.members.size());
    const int cells = members * seats;
    const QHash<QString, int> index = IndexOf(request);

    Moments drawnMoments(cells), baselineMoments(cells);
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    auto start = Clock::now();
    for (long r = 0; r < draws; ++r) {
        const DrawResult drawn = DrawSeating(request, *random);
        if (!drawn.ok || !KeepsRules(request, drawn.seats))
            qFatal("a draw that breaks the rules");
        drawnMoments.add(SeatsOf(drawn.seats, index, members), seats);
    }
    const double drawSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    RejectionRun run(request);
    long tries = 0;
    start = Clock::now();
    for (long r = 0; r < baseline; ++r)
        baselineMoments.add(run.next(&tries), seats);
    const double baselineSeconds = std::chrono::duration<double>(Clock::now() - start).count();

    const double na = double(draws), nb = double(baseline);
    std::vector<double> deviation(static_cast<std::size_t>(cells));
    std::vector<double> pooled(std::size_t(cells) * std::size_t(cells));
    std::vector<double> meanA(static_cast<std::size_t>(cells)),
        meanB(static_cast<std::size_t>(cells));
    for (int i = 0; i < cells; ++i) {
        meanA[std::size_t(i)] = double(drawnMoments.first[std::size_t(i)]) / na;
        meanB[std::size_t(i)] = double(baselineMoments.first[std::size_t(i)]) / nb;
        deviation[std::size_t(i)] = meanA[std::size_t(i)] - meanB[std::size_t(i)];
    }
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const std::size_t k = std::size_t(i) * std::size_t(cells) + std::size_t(j);
            const double sa =
                double(drawnMoments.second[k]) - na * meanA[std::size_t(i)] * meanA[std::size_t(j)];
            const double sb = double(baselineMoments.second[k]) -
                              nb * meanB[std::size_t(i)] * meanB[std::size_t(j)];
            pooled[k] = (sa + sb) / (na + nb);
        }
    }
    const QuadraticForm form = PivotedForm(pooled, deviation, cells);
    const double chi = form.value / (1.0 / na + 1.0 / nb);
    std::printf("40 pupils in 8 x 5, 10 rules (3 x 前, 前の行数, 5 x 離す, 全員移動)\n");
    std::printf("  %ld seat changes in %.1f s; long rejection run: %ld arrangements from %ld "
                "uniform orders (%.3f%% kept) in %.1f s\n",
                draws, drawSeconds, baseline, tries, 100.0 * nb / double(tries), baselineSeconds);
    std::printf("  member x seat, the draw against the rejection run: chi-square %.1f, degrees of "
                "freedom %d, p-value %.4f\n",
                chi, form.rank, Bench::gammaQ(form.rank / 2.0, chi / 2.0));
}

void Speed(const char* title, const DrawRequest& request)
{
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    std::vector<double> ms;
    for (int r = 0; r < 1000; ++r) {
        const auto start = Clock::now();
        const DrawResult drawn = DrawSeating(request, *random);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (!drawn.ok)
            qFatal("no draw: %s", qPrintable(drawn.message));
    }
    std::sort(ms.begin(), ms.end());
    const auto start = Clock::now();
    const bool clash = FindClash(request).has_value();
    const double check = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::printf("%s\n  one draw: median %.3f ms, 99th percentile %.3f ms, longest %.3f ms; the "
                "check before the countdown %.1f ms%s\n",
                title, ms[500], ms[990], ms.back(), check, clash ? " (a clash!)" : "");
}

// The cost of one rejection attempt of the draw against a bare uniform permutation of the
// same members (Fisher-Yates, with std::shuffle and with the program's own generator); the
// best of five rounds, the machine being shared.
void AttemptCost(const char* title, const DrawRequest& request)
{
    const int members = int(request.members.size());
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    std::mt19937 engine{std::random_device{}()};
    std::vector<int> order(static_cast<std::size_t>(members));
    for (int m = 0; m < members; ++m)
        order[std::size_t(m)] = m;
    const long rounds = 2000000;
    long checksum = 0;
    double attempt = 1e9, bare = 1e9, own = 1e9;
    for (int round = 0; round < 5; ++round) {
        attempt = std::min(attempt, MicrosecondsPerAttempt(request, *random, rounds));
        auto start = Clock::now();
        for (long r = 0; r < rounds; ++r) {
            std::shuffle(order.begin(), order.end(), engine);
            checksum += order[0];
        }
        bare = std::min(bare, std::chrono::duration<double>(Clock::now() - start).count() /
                                  double(rounds) * 1e6);
        start = Clock::now();
        for (long r = 0; r < rounds; ++r) {
            for (int i = members; i > 1; --i) {
                const auto bits = std::uint64_t(random->next() * 16777216.0f);
                std::swap(order[std::size_t(i - 1)],
                          order[std::size_t((bits * unsigned(i)) >> 24)]);
            }
            checksum += order[0];
        }
        own = std::min(own, std::chrono::duration<double>(Clock::now() - start).count() /
                                double(rounds) * 1e6);
    }
    std::printf("%s\n  one attempt %.2f us; a bare uniform permutation of the %d %.2f us "
                "(std::shuffle), %.2f us (the program's generator): %.1f x and %.1f x%s\n",
                title, attempt, members, bare, own, attempt / bare, attempt / own,
                checksum == 0 ? " " : "");
}

void Impossible(const char* title, const DrawRequest& request)
{
    const auto start = Clock::now();
    const std::optional<QString> clash = FindClash(request);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    QString text = clash.value_or(QStringLiteral("(no clash found)"));
    text.replace(QLatin1Char('\r'), QStringLiteral(" / "));
    std::printf("%s: %.1f ms\n  %s\n", title, ms, qPrintable(text));
}

} // namespace

// The check after a hand change, on a seating that keeps the rules and on one that breaks
// several: median and longest of 1000.
void HandCheck(const char* title, const DrawRequest& request)
{
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    const DrawResult drawn = DrawSeating(request, *random);
    if (!drawn.ok)
        qFatal("no draw: %s", qPrintable(drawn.message));
    QStringList broken = drawn.seats;
    std::reverse(broken.begin(), broken.end());
    for (const QStringList& seats : {drawn.seats, broken}) {
        std::vector<double> ms;
        qsizetype found = 0;
        for (int r = 0; r < 1000; ++r) {
            const auto start = Clock::now();
            found = BrokenRules(request, seats).size();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("%s, %lld broken: median %.4f ms, longest %.4f ms\n", title,
                    static_cast<long long>(found), ms[500], ms.back());
    }
}

// Every other seat of a drawn seating kept (`keep` of them), the rest to be drawn again.
DrawRequest KeepingEveryOther(const DrawRequest& request, int keep)
{
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    const DrawResult drawn = DrawSeating(request, *random);
    if (!drawn.ok)
        qFatal("no draw: %s", qPrintable(drawn.message));
    QList<int> kept;
    for (int seat = 1; seat <= request.room.SeatCount() && kept.size() < keep; seat += 2)
        kept << seat;
    return KeepingSeats(request, drawn.seats, kept);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const long draws = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long baseline = argc > 2 ? std::atol(argv[2]) : 1000000;

    SmallRoom("3 x 3, 8 pupils: 5 sexes, 3 x 前, 男女の並び 市松, 離す",
              Request(3, 3, 8, "",
                      "男,生徒1|男,生徒2|男,生徒3|女,生徒4|女,生徒5|前,生徒1|前,生徒4|前,生徒6|"
                      "男女の並び,市松|離す,生徒7,生徒8"),
              draws);
    {
        DrawRequest request =
            Request(3, 3, 8, "5=-;1=生徒8", "前,生徒3|前の行数,1|離す,生徒1,生徒2|全員移動,隣も");
        request.previous = InOrder(request);
        SmallRoom("3 x 3, 8 pupils, No.5 empty, 生徒8 fixed: 前, 前の行数 1, 離す, 全員移動 隣も",
                  request, draws);
    }
    {
        // 全員移動 over the last three seat changes of the record.
        DrawRequest request = Request(3, 3, 8, "", "離す,生徒1,生徒2|全員移動,隣も,3");
        request.previous = InOrder(request);
        request.earlier = {Shifted(request, 3), Shifted(request, 5)};
        SmallRoom("3 x 3, 8 pupils: 離す, 全員移動 隣も over the last 3 seat changes", request,
                  draws);
    }
    // The back rows and pupils side by side: the blocks are placed in proportion to the ways
    // the others fill the seats left.
    SmallRoom("3 x 3, 9 pupils: 隣にする (a chain of three), 前, 2 x 後, 後ろの行数 1, 離す",
              Request(3, 3, 9, "",
                      "隣にする,生徒1,生徒2|隣にする,生徒2,生徒3|前,生徒4|後,生徒5|後,生徒6|"
                      "後ろの行数,1|離す,生徒4,生徒7"),
              draws);
    {
        DrawRequest request = Request(3, 3, 8, "", "隣にする,生徒1,生徒5|後,生徒2|全員移動,隣も,3");
        request.previous = InOrder(request);
        request.earlier = {Shifted(request, 3), Shifted(request, 5)};
        SmallRoom("3 x 3, 8 pupils: 隣にする, 後, 全員移動 隣も over the last 3 seat changes",
                  request, draws);
    }
    SmallRoom("3 x 3, 8 pupils, No.5 empty: 3 boys, 2 girls, 市松, 2 x 隣にする, 後",
              Request(3, 3, 8, "5=-",
                      "男,生徒1|男,生徒2|男,生徒3|女,生徒4|女,生徒5|男女の並び,市松|"
                      "隣にする,生徒1,生徒4|隣にする,生徒6,生徒7|後,生徒6"),
              draws);
    // The door seat of the year: a 指定席 and a 空席 from X.RUL beside a fixed seat of the
    // conditions screen.
    SmallRoom(
        "3 x 3, 8 pupils: X.RUL 指定席 生徒1 No.5, 空席 No.9; 生徒8 fixed on No.7; 前, "
        "前の行数 1, 離す",
        Request(3, 3, 8, "7=生徒8", "指定席,生徒1,5|空席,9|前,生徒4|前の行数,1|離す,生徒2,生徒3"),
        draws);
    SmallRoom("3 x 3, 8 pupils: 4 boys, 1 girl, 男女の並び 列, 2 x 離す",
              Request(3, 3, 8, "",
                      "男,生徒1|男,生徒2|男,生徒3|男,生徒4|女,生徒5|男女の並び,列|"
                      "離す,生徒1,生徒5|離す,生徒6,生徒7"),
              draws);

    // Uneven numbers: only the way round that holds one boy more keeps the pattern whole.
    SmallRoom("3 x 3, 9 pupils: 5 boys, 4 girls, 男女の並び 市松 (uneven), 離す",
              Request(3, 3, 9, "",
                      "男,生徒1|男,生徒2|男,生徒3|男,生徒4|男,生徒5|女,生徒6|女,生徒7|女,生徒8|"
                      "女,生徒9|男女の並び,市松|離す,生徒1,生徒6"),
              draws);
    TrueCheckerboards(draws / 10);

    FortyRoom(draws, baseline);

    Speed("speed, 40 pupils in 8 x 5 with the 10 rules above", FortyWithTenRules());
    AttemptCost("attempt cost, 40 pupils in 8 x 5 with the 10 rules above", FortyWithTenRules());
    {
        // Rarely kept by chance: one pupil apart from 34 of the 39 others (a corner, with three
        // of the five others around it).
        QString rules;
        for (int i = 2; i <= 35; ++i)
            rules += QStringLiteral("離す,生徒1,生徒%1|").arg(i);
        AttemptCost("attempt cost, 40 pupils in 8 x 5, one apart from 34 others",
                    Request(8, 5, 40, "", rules));
    }
    {
        QString rules;
        for (int i = 1; i <= 40; ++i)
            rules += (i <= 20 ? QStringLiteral("男,生徒%1|") : QStringLiteral("女,生徒%1|")).arg(i);
        rules += QStringLiteral("男女の並び,市松|前,生徒3|前,生徒25|前,生徒31|前の行数,2|"
                                "離す,生徒1,生徒2|離す,生徒5,生徒27|離す,生徒9,生徒30|"
                                "離す,生徒21,生徒22|全員移動,隣も");
        DrawRequest request = Request(8, 5, 40, "", rules);
        request.previous = InOrder(request);
        Speed("speed, 40 pupils with sexes, 10 rules (市松, 3 x 前, 前の行数, 4 x 離す, 全員移動 "
              "隣も)",
              request);
    }
    {
        DrawRequest request = Request(8, 5, 36, "1=生徒36;40=-",
                                      "前,生徒3|前,生徒7|前の行数,1|離す,生徒1,生徒2|"
                                      "離す,生徒1,生徒3|離す,生徒2,生徒3|離す,生徒4,生徒5|"
                                      "離す,生徒6,生徒7|離す,生徒8,生徒9|全員移動,隣も");
        request.previous = InOrder(request);
        Speed("speed, 36 pupils with a fixed and an empty seat, 10 rules", request);
    }

    {
        // The year's rule: 全員移動,隣も,3 over a record of three earlier seat changes.
        DrawRequest request = FortyWithTenRules();
        request.rules.everyoneMoves = EveryoneMoves::SeatAndNeighbours;
        request.rules.movesCount = 3;
        request.earlier = {Shifted(request, 7), Shifted(request, 13)};
        Speed("speed, 40 pupils in 8 x 5, 10 rules with 全員移動 隣も over the last 3 seat changes",
              request);
    }
    {
        // The year's rules with the new kinds: 後, 隣にする and 全員移動,隣も,3 over a record of
        // three earlier seat changes.
        DrawRequest request = Request(8, 5, 40, "",
                                      "前,生徒3|前,生徒17|後,生徒10|後,生徒25|離す,生徒1,生徒2|"
                                      "離す,生徒5,生徒6|隣にする,生徒7,生徒19|"
                                      "隣にする,生徒12,生徒30|隣にする,生徒21,生徒36|"
                                      "全員移動,隣も,3");
        request.previous = InOrder(request);
        request.earlier = {Shifted(request, 7), Shifted(request, 13)};
        Speed("speed, 40 pupils in 8 x 5, 10 rules: 2 x 前, 2 x 後, 2 x 離す, 3 x 隣にする, "
              "全員移動 隣も over the last 3 seat changes",
              request);
        request.rules.keepTogether << qMakePair(QStringLiteral("生徒33"), QStringLiteral("生徒14"))
                                   << qMakePair(QStringLiteral("生徒14"), QStringLiteral("生徒27"))
                                   << qMakePair(QStringLiteral("生徒38"), QStringLiteral("生徒16"));
        Speed("speed, the same with 6 x 隣にする (one a chain of three)", request);
    }
    {
        // Many pairs: the blocks' places are drawn independently and kept when none overlap,
        // which gets rarer as the pairs fill the room (16 pairs of 40 take about 2 s).
        QString rules;
        for (int i = 1; i <= 12; ++i)
            rules += QStringLiteral("隣にする,生徒%1,生徒%2|").arg(i).arg(i + 20);
        DrawRequest request = Request(8, 5, 40, "", rules + QStringLiteral("全員移動,隣も,3"));
        request.previous = InOrder(request);
        request.earlier = {Shifted(request, 7), Shifted(request, 13)};
        Speed("speed, 40 pupils in 8 x 5, 12 x 隣にする (24 pupils in pairs), 全員移動 隣も over "
              "the last 3 seat changes",
              request);
    }
    HandCheck("the check after a hand change, 40 pupils, 10 rules", FortyWithTenRules());
    {
        // The same with 男女の並び 市松 over 20 boys and 20 girls.
        DrawRequest request = FortyWithTenRules();
        for (int k = 1; k <= 40; ++k)
            request.rules.sexes.insert(QStringLiteral("生徒%1").arg(k),
                                       k <= 20 ? Sex::Boy : Sex::Girl);
        request.rules.sexPattern = SexPattern::Checker;
        HandCheck("the check after a hand change, 40 pupils, 10 rules and 男女の並び 市松",
                  request);
    }
    Speed("keep and draw the rest, 20 of 40 kept, the 10 rules above",
          KeepingEveryOther(FortyWithTenRules(), 20));
    {
        DrawRequest request =
            Request(3, 3, 8, "", "前,生徒3|前の行数,1|離す,生徒1,生徒2|離す,生徒4,生徒5");
        // 生徒6 on No.2, 生徒7 on No.9 and 生徒8 on No.5 kept.
        QStringList seats = request.members;
        seats << QString();
        seats.swapItemsAt(1, 5);
        seats.swapItemsAt(8, 6);
        seats.swapItemsAt(4, 7);
        SmallRoom("3 x 3, 8 pupils, 3 seats kept, the rest drawn again: 前, 前の行数 1, 2 x 離す",
                  KeepingSeats(request, seats, {2, 5, 9}), draws);
    }

    Impossible("impossible: 3 pupils for the front row of 2",
               Request(2, 5, 10, "", "前,生徒1|前,生徒2|前,生徒3|前の行数,1"));
    Impossible("impossible: 市松 broken by two fixed boys side by side",
               Request(8, 5, 40, "1=生徒1;2=生徒2",
                       "男,生徒1|男,生徒2|男,生徒3|男,生徒4|女,生徒5|女,生徒6|女,生徒7|女,生徒8|"
                       "男女の並び,市松|離す,生徒9,生徒10"));
    Impossible("impossible: the same two 隣にする and 離す, 40 pupils in 8 x 5",
               Request(8, 5, 40, "",
                       "隣にする,生徒1,生徒2|離す,生徒1,生徒2|前,生徒3|後,生徒4|"
                       "隣にする,生徒5,生徒6"));
    Impossible("impossible: one pupil to sit beside three, 40 pupils in 8 x 5",
               Request(8, 5, 40, "",
                       "隣にする,生徒1,生徒2|隣にする,生徒1,生徒3|隣にする,生徒1,生徒4|前,生徒5"));
    Impossible("impossible: one pupil apart from 8 others in 3 x 3",
               Request(3, 3, 9, "",
                       "離す,生徒1,生徒2|離す,生徒1,生徒3|離す,生徒1,生徒4|離す,生徒1,生徒5|"
                       "離す,生徒1,生徒6|離す,生徒1,生徒7|離す,生徒1,生徒8|離す,生徒1,生徒9"));
    {
        QString rules;
        for (int i = 2; i <= 27; ++i)
            rules += QStringLiteral("離す,生徒1,生徒%1|").arg(i);
        Impossible("impossible: one pupil apart from 26 of 27 others in 4 x 7",
                   Request(4, 7, 28, "", rules + QStringLiteral("全員移動,する")));
    }
    return 0;
}
