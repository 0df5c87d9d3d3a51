#include "core/seatrules/ruledraw.h"

#include "core/seatrules/keptseats.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Rules {

bool SideBySide(const Room& room, int seatA, int seatB)
{
    return room.RowOf(seatA) == room.RowOf(seatB) &&
           std::abs(room.PositionOf(seatA) - room.PositionOf(seatB)) == 1;
}

namespace {

constexpr int kMaxSeats = 128;
using SeatSet = std::bitset<kMaxSeats>; // bit = seat number - 1
using Clock = std::chrono::steady_clock;
constexpr double kNoArrangement = -std::numeric_limits<double>::infinity();

const QString kEmptyMark = QStringLiteral("-");
const QString kKeptEmpty = QStringLiteral(" ");

// Exact uniform choices from the 24 random bits of each draw of the generator.
class Bits {
public:
    explicit Bits(Platform::RandomSource& random) : m_random(random) {}

    std::uint32_t next24()
    {
        return static_cast<std::uint32_t>(m_random.next() * 16777216.0f) & 0xFFFFFFu;
    }
    // Uniform in 0 .. n - 1 (1 <= n <= 2^24): one draw of 24 bits, scaled by multiplying, and
    // another only for the few values that would make the scaling uneven (a generator stuck
    // on one of those is given up on after 64).
    std::uint32_t below(std::uint32_t n)
    {
        constexpr std::uint64_t range = std::uint64_t(1) << 24;
        std::uint64_t scaled = std::uint64_t(next24()) * n;
        std::uint64_t low = scaled & (range - 1);
        if (low < n) {
            const std::uint64_t uneven = (range - n) % n;
            for (int redraw = 0; low < uneven && redraw < 64; ++redraw) {
                scaled = std::uint64_t(next24()) * n;
                low = scaled & (range - 1);
            }
        }
        return std::uint32_t(scaled >> 24);
    }
    // Uniform in [0, 1) with 53 bits.
    double unit()
    {
        const std::uint64_t a = next24(), b = next24(), c = next24();
        const std::uint64_t bits53 = (a << 29) | (b << 5) | (c >> 19);
        return double(bits53) * (1.0 / 9007199254740992.0);
    }
    // Fisher-Yates; two places from one draw where their product fits in its 24 bits.
    template <typename T> void shuffle(std::vector<T>& items)
    {
        T* const item = items.data();
        std::size_t i = items.size();
        for (; i > 2 && i * (i - 1) <= (std::size_t(1) << 24); i -= 2) {
            const std::uint32_t both = below(std::uint32_t(i * (i - 1)));
            std::swap(item[i - 1], item[both / (i - 1)]);
            std::swap(item[i - 2], item[both % (i - 1)]);
        }
        for (; i > 1; --i)
            std::swap(item[i - 1], item[below(std::uint32_t(i))]);
    }

private:
    Platform::RandomSource& m_random;
};

enum class SeatLabel { Any, Boy, Girl };

// The seat labels of each way the sex pattern can be laid (one list per way, seat No.1 first).
std::vector<std::vector<SeatLabel>> PatternLabels(const DrawRequest& request)
{
    const Room& room = request.room;
    const int seats = room.SeatCount();
    std::vector<std::vector<SeatLabel>> ways;
    auto alternating = [&](auto parity) {
        for (int way = 0; way < 2; ++way) {
            std::vector<SeatLabel> labels(std::size_t(seats), SeatLabel::Any);
            for (int s = 1; s <= seats; ++s)
                labels[std::size_t(s - 1)] =
                    (parity(s) % 2 == way) ? SeatLabel::Boy : SeatLabel::Girl;
            ways.push_back(std::move(labels));
        }
    };
    switch (request.rules.sexPattern) {
    case SexPattern::Checker:
        alternating([&](int s) { return room.RowOf(s) + room.PositionOf(s); });
        break;
    case SexPattern::Columns:
        alternating([&](int s) { return room.PositionOf(s); });
        break;
    case SexPattern::SameAsPrevious: {
        std::vector<SeatLabel> labels(std::size_t(seats), SeatLabel::Any);
        if (request.previous && request.previous->columns > 0) {
            const PreviousSeating& previous = *request.previous;
            for (int i = 0; i < previous.seats.size(); ++i) {
                const int row = i / previous.columns + 1;
                const int position = i % previous.columns + 1;
                const int seat = room.SeatAt(row, position);
                if (seat == 0)
                    continue;
                const Sex sex = request.rules.sexOf(previous.seats.at(i));
                if (sex != Sex::None)
                    labels[std::size_t(seat - 1)] =
                        sex == Sex::Boy ? SeatLabel::Boy : SeatLabel::Girl;
            }
        }
        ways.push_back(std::move(labels));
        break;
    }
    case SexPattern::None:
        ways.push_back(std::vector<SeatLabel>(std::size_t(seats), SeatLabel::Any));
        break;
    }
    return ways;
}

// The pattern "as far as the numbers allow": when there are no more boys than boys' seats,
// boys sit only on boys' seats; when there are at least as many boys as boys' seats, nobody
// else sits on one. The same for girls.
struct SexQuota {
    bool boysConfined = true;
    bool boySeatsReserved = false;
    bool girlsConfined = true;
    bool girlSeatsReserved = false;

    SexQuota(int boys, int boySeats, int girls, int girlSeats)
        : boysConfined(boys <= boySeats), boySeatsReserved(boys >= boySeats && boys > 0),
          girlsConfined(girls <= girlSeats), girlSeatsReserved(girls >= girlSeats && girls > 0)
    {
    }
    bool allows(Sex sex, SeatLabel label) const
    {
        if (sex == Sex::Boy && boysConfined && label != SeatLabel::Boy)
            return false;
        if (sex == Sex::Girl && girlsConfined && label != SeatLabel::Girl)
            return false;
        if (sex != Sex::Boy && boySeatsReserved && label == SeatLabel::Boy)
            return false;
        if (sex != Sex::Girl && girlSeatsReserved && label == SeatLabel::Girl)
            return false;
        return true;
    }
};

struct Together;

// One way of the pattern: the seats allowed to each member and the class-count tables.
struct Way {
    std::vector<SeatSet> allowed; // per member
    bool fixedKept = true;        // every fixed member is on a seat allowed to them
    int offPattern = 0;           // pupils the numbers push off the pattern this way round
    std::vector<std::vector<int>> classMembers;
    std::vector<std::vector<int>> typeSeats; // seat numbers
    std::vector<std::vector<int>> classTypes;
    std::vector<std::vector<std::uint8_t>> tables; // [table][class * types + type]
    std::vector<double> cumulative;
    double logCount = kNoArrangement;
    // 隣にする in this way (none without the rule, or when its blocks are too varied to count;
    // the rule is then kept by rejection like the other pair rules).
    std::shared_ptr<const Together> together;
    // The way's weight in the draw: its number of arrangements, or with 隣にする the number
    // of proposals the draw makes in it (each arrangement is one of them).
    double weight() const;
};

// 隣にする in one way. The members kept side by side form chains (A-B and B-C: A B C or C B A
// on consecutive seats of one row); each chain is a block with its options, the seats it may
// take in order (both directions) where every member of it may sit, none on a seat 全員移動
// keeps them from, and no pair rule among its own members (離す, 全員移動,隣も) is broken
// (what is left out would be refused by the rejection anyway, so the draw stays uniform).
// The members in no chain are the singles. An arrangement keeping the
// rules of the way and 隣にする is one option per block, no two overlapping, and the singles
// on the seats left, keeping the way's unary rules. How many ways the singles fill those
// seats, W, depends only on how many seats of each of their types the blocks take (the
// remainder), so it is counted once for every remainder the blocks can take.
//
// The draw of the way: an option for every block, uniform and independent; given up when two
// overlap; kept with probability W / Wmost (Wmost the largest W over the remainders); then the
// singles uniform among their W ways (a class-count table in proportion to its arrangements,
// then uniform within it, as for a way without 隣にする). Each arrangement is reached by
// exactly one choice of options, so it comes out with probability
//   1 / prod(options) * W / Wmost * 1 / W = 1 / (prod(options) * Wmost) = exp(-logBound),
// the same for every arrangement of the way. The ways are chosen in proportion to exp(logBound):
// every arrangement of every way has the same chance in every attempt, and the rejection of
// the other pair rules leaves the draw uniform on the arrangements that keep all of them.
struct Together {
    struct Block {
        std::vector<int> members;            // in the order of the chain
        std::vector<std::vector<int>> seats; // per option: the seat of each member
        std::vector<SeatSet> taken;          // per option: its seats
        std::vector<std::uint64_t> uses;     // per option: the seats it takes of each type, a key
    };
    std::vector<Block> blocks;
    Way singles; // the singles' classes and the types of the free seats for them
    // Per remainder (the key of the seats taken of each type): the singles' tables on the seats
    // left, their count W, and W / Wmost.
    std::unordered_map<std::uint64_t, std::size_t> remainderOf;
    std::vector<Way> remainders;
    std::vector<double> acceptance;
    double logBound = kNoArrangement; // log(prod(options) * Wmost)
};

double Way::weight() const
{
    return together ? together->logBound : logCount;
}

struct Problem {
    Room room;
    int seats = 0;
    int members = 0;
    QStringList names;
    std::vector<int> fixedSeat;    // per member: seat number, or 0
    std::vector<int> freeSeats;    // the free seats the members fill, lowest first
    std::vector<QString> baseSeat; // per seat: the text of a seat no member reaches
    SeatSet filledFree;
    bool enoughSeats = true;
    std::vector<SeatSet> formerSeats;        // per member, for 全員移動: seats not to take
    std::vector<std::pair<int, int>> movers; // (member, former seat), one per seat not to take
    std::vector<std::pair<int, int>> apart;
    std::vector<std::pair<int, int>> formerNeighbours;
    std::vector<std::vector<int>> apartOf;
    std::vector<std::vector<int>> formerNeighboursOf;
    std::vector<SeatSet> touchMask;            // per seat number - 1
    std::vector<SeatSet> besideMask;           // per seat number - 1
    std::vector<std::pair<int, int>> together; // 隣にする
    std::vector<std::vector<int>> togetherOf;
    std::vector<Way> ways;
    bool hasPairRules() const
    {
        return !apart.empty() || !formerNeighbours.empty() || !movers.empty() || !together.empty();
    }
    double logCount() const
    {
        double best = kNoArrangement;
        for (const Way& way : ways)
            best = std::max(best, way.weight());
        if (best == kNoArrangement)
            return best;
        double sum = 0;
        for (const Way& way : ways)
            sum += std::exp(way.weight() - best);
        return best + std::log(sum);
    }
};

// Where each member sat in an earlier seating, as a seat of this room (0: nowhere).
std::vector<int> PreviousSeats(const DrawRequest& request, const PreviousSeating& previous,
                               const QHash<QString, int>& index, int members)
{
    std::vector<int> seats(std::size_t(members), 0);
    if (previous.columns <= 0)
        return seats;
    for (int i = 0; i < previous.seats.size(); ++i) {
        const auto it = index.constFind(previous.seats.at(i));
        if (it == index.constEnd())
            continue;
        seats[std::size_t(*it)] =
            request.room.SeatAt(i / previous.columns + 1, i % previous.columns + 1);
    }
    return seats;
}

// Enumerates the class-count tables of a way.
void EnumerateTables(Way& way, const std::vector<int>& classSize, const std::vector<int>& typeSize)
{
    const int classes = int(classSize.size());
    const int types = int(typeSize.size());
    std::vector<int> remaining = typeSize;
    std::vector<std::uint8_t> table(std::size_t(classes * types), 0);
    std::vector<double> logWeights;
    constexpr std::size_t kMaxTables = 4000000;

    auto restCanFit = [&](int from) {
        for (int c = from; c < classes; ++c) {
            int room = 0;
            for (int t : way.classTypes[std::size_t(c)])
                room += remaining[std::size_t(t)];
            if (room < classSize[std::size_t(c)])
                return false;
        }
        return true;
    };
    std::function<void(int, std::size_t, int, double)> place = [&](int c, std::size_t k, int left,
                                                                   double logWeight) {
        if (way.tables.size() >= kMaxTables)
            return;
        if (c == classes) {
            way.tables.push_back(table);
            logWeights.push_back(logWeight);
            return;
        }
        const std::vector<int>& compatible = way.classTypes[std::size_t(c)];
        if (k == compatible.size()) {
            if (left == 0 && restCanFit(c + 1))
                place(c + 1, 0, c + 1 < classes ? classSize[std::size_t(c + 1)] : 0, logWeight);
            return;
        }
        const int t = compatible[k];
        const int most = std::min(left, remaining[std::size_t(t)]);
        const bool last = k + 1 == compatible.size();
        for (int n = last ? left : 0; n <= most; ++n) {
            table[std::size_t(c * types + t)] = std::uint8_t(n);
            remaining[std::size_t(t)] -= n;
            place(c, k + 1, left - n, logWeight - std::lgamma(n + 1.0));
            remaining[std::size_t(t)] += n;
        }
        table[std::size_t(c * types + t)] = 0;
    };
    if (classes == 0) {
        way.tables.push_back(table);
        logWeights.push_back(0.0);
    } else if (restCanFit(0)) {
        place(0, 0, classSize[0], 0.0);
    }
    if (way.tables.empty())
        return;
    const double best = *std::max_element(logWeights.begin(), logWeights.end());
    double total = 0;
    way.cumulative.reserve(logWeights.size());
    for (double lw : logWeights) {
        total += std::exp(lw - best);
        way.cumulative.push_back(total);
    }
    double constant = 0;
    for (int a : classSize)
        constant += std::lgamma(a + 1.0);
    for (int s : typeSize)
        constant += std::lgamma(s + 1.0);
    way.logCount = constant + best + std::log(total);
}

// The classes and types of a way, and its tables; with `leaveOut`, the classes of the other
// members and the types of every free seat for them, without tables.
void BuildClasses(Way& way, const Problem& problem, const std::vector<char>* leaveOut = nullptr)
{
    // Members with the same allowed seats share a class; the seats as two words are the key.
    static_assert(kMaxSeats == 128);
    const SeatSet lowWord = ~SeatSet() >> 64;
    std::map<std::pair<unsigned long long, unsigned long long>, int> classOf;
    std::vector<int> classSize;
    for (int m = 0; m < problem.members; ++m) {
        if (problem.fixedSeat[std::size_t(m)] > 0 || (leaveOut && (*leaveOut)[std::size_t(m)]))
            continue;
        const SeatSet& allowed = way.allowed[std::size_t(m)];
        const std::pair key((allowed & lowWord).to_ullong(), (allowed >> 64).to_ullong());
        auto [it, added] = classOf.emplace(key, int(way.classMembers.size()));
        if (added) {
            way.classMembers.emplace_back();
            classSize.push_back(0);
        }
        way.classMembers[std::size_t(it->second)].push_back(m);
        ++classSize[std::size_t(it->second)];
    }
    const int classes = int(way.classMembers.size());
    std::map<std::vector<bool>, int> typeOf;
    std::vector<int> typeSize;
    std::vector<std::vector<bool>> typeSignature;
    for (int seat : problem.freeSeats) {
        std::vector<bool> signature(std::size_t(classes), false);
        for (int c = 0; c < classes; ++c) {
            const int someone = way.classMembers[std::size_t(c)].front();
            signature[std::size_t(c)] =
                way.allowed[std::size_t(someone)].test(std::size_t(seat - 1));
        }
        auto [it, added] = typeOf.emplace(signature, int(way.typeSeats.size()));
        if (added) {
            way.typeSeats.emplace_back();
            typeSize.push_back(0);
            typeSignature.push_back(signature);
        }
        way.typeSeats[std::size_t(it->second)].push_back(seat);
        ++typeSize[std::size_t(it->second)];
    }
    way.classTypes.assign(std::size_t(classes), {});
    for (int c = 0; c < classes; ++c) {
        for (int t = 0; t < int(typeSize.size()); ++t) {
            if (typeSignature[std::size_t(t)][std::size_t(c)])
                way.classTypes[std::size_t(c)].push_back(t);
        }
    }
    if (!leaveOut)
        EnumerateTables(way, classSize, typeSize);
}

// The chains of 隣にする, each in its order along a row; false when a member has more than two
// to sit beside or the pairs close a ring (no row holds them).
bool TogetherChains(const Problem& p, std::vector<std::vector<int>>& chains)
{
    std::vector<char> seen(std::size_t(p.members), 0);
    for (int start = 0; start < p.members; ++start) {
        const std::vector<int>& first = p.togetherOf[std::size_t(start)];
        if (seen[std::size_t(start)] || first.empty())
            continue;
        // The whole group, then its end.
        std::vector<int> group{start};
        seen[std::size_t(start)] = 1;
        std::size_t degrees = 0;
        for (std::size_t i = 0; i < group.size(); ++i) {
            const std::vector<int>& next = p.togetherOf[std::size_t(group[i])];
            if (next.size() > 2)
                return false;
            degrees += next.size();
            for (int m : next) {
                if (!seen[std::size_t(m)]) {
                    seen[std::size_t(m)] = 1;
                    group.push_back(m);
                }
            }
        }
        if (degrees / 2 != group.size() - 1)
            return false; // a ring
        int end = start;
        for (int m : group) {
            if (p.togetherOf[std::size_t(m)].size() == 1)
                end = m;
        }
        std::vector<int> chain{end};
        for (int before = -1, at = end; chain.size() < group.size();) {
            const std::vector<int>& next = p.togetherOf[std::size_t(at)];
            const int to = next[0] != before ? next[0] : next[1];
            before = at;
            at = to;
            chain.push_back(to);
        }
        chains.push_back(std::move(chain));
    }
    return true;
}

// The most remainders counted for 隣にする; beyond it the rule is kept by rejection.
constexpr std::size_t kMostRemainders = 20000;

// 隣にする in a way (see Together).
void BuildTogether(Way& way, const Problem& p, const std::vector<std::vector<int>>& chains,
                   bool chainsHold)
{
    auto together = std::make_shared<Together>();
    way.together = together; // nothing is drawn until it is built
    if (!chainsHold)
        return;
    std::vector<char> inChain(std::size_t(p.members), 0);
    for (const std::vector<int>& chain : chains)
        for (int m : chain)
            inChain[std::size_t(m)] = 1;
    Way& singles = together->singles;
    singles.allowed = way.allowed;
    BuildClasses(singles, p, &inChain);
    const std::size_t types = singles.typeSeats.size();
    std::vector<int> typeOfSeat(std::size_t(p.seats), -1);
    std::vector<int> typeSize(types);
    std::vector<std::uint64_t> radix(types);
    std::uint64_t place = 1;
    for (std::size_t t = 0; t < types; ++t) {
        typeSize[t] = int(singles.typeSeats[t].size());
        radix[t] = place;
        if (place > (std::uint64_t(1) << 50) / std::uint64_t(typeSize[t] + 1)) {
            way.together.reset(); // too many kinds of seat: by rejection
            return;
        }
        place *= std::uint64_t(typeSize[t] + 1);
        for (int seat : singles.typeSeats[t])
            typeOfSeat[std::size_t(seat - 1)] = int(t);
    }

    // The options of every block, and what each takes of every type.
    const Room& room = p.room;
    double logOptions = 0;
    std::vector<std::map<std::uint64_t, std::vector<int>>> usesOf; // per block: key -> counts
    for (const std::vector<int>& chain : chains) {
        Together::Block block;
        block.members = chain;
        std::map<std::uint64_t, std::vector<int>> uses;
        const int length = int(chain.size());
        for (int row = 1; row <= room.Rows(); ++row) {
            for (int start = 1; start + length - 1 <= room.Columns(); ++start) {
                for (bool reversed : {false, true}) {
                    std::vector<int> seats(static_cast<std::size_t>(length));
                    std::vector<int> counts(types, 0);
                    SeatSet taken;
                    std::uint64_t key = 0;
                    bool holds = true;
                    for (int i = 0; i < length && holds; ++i) {
                        const int m = chain[std::size_t(i)];
                        const int seat = room.SeatAt(row, start + (reversed ? length - 1 - i : i));
                        seats[std::size_t(i)] = seat;
                        taken.set(std::size_t(seat - 1));
                        holds = seat <= p.seats &&
                                way.allowed[std::size_t(m)].test(std::size_t(seat - 1)) &&
                                !p.formerSeats[std::size_t(m)].test(std::size_t(seat - 1));
                        if (holds && p.fixedSeat[std::size_t(m)] == 0) {
                            const int type = typeOfSeat[std::size_t(seat - 1)];
                            holds = type >= 0;
                            if (holds) {
                                key += radix[std::size_t(type)];
                                ++counts[std::size_t(type)];
                            }
                        }
                    }
                    // The pair rules among the block's own members.
                    const auto seatOfInChain = [&](int member) {
                        const auto at = std::find(chain.begin(), chain.end(), member);
                        return at == chain.end() ? 0 : seats[std::size_t(at - chain.begin())];
                    };
                    const auto near = [&](const std::vector<std::pair<int, int>>& pairs,
                                          const std::vector<SeatSet>& masks) {
                        for (const auto& [a, b] : pairs) {
                            const int sa = seatOfInChain(a), sb = seatOfInChain(b);
                            if (sa > 0 && sb > 0 &&
                                masks[std::size_t(sa - 1)].test(std::size_t(sb - 1)))
                                return true;
                        }
                        return false;
                    };
                    holds = holds && !near(p.apart, p.touchMask) &&
                            !near(p.formerNeighbours, p.besideMask);
                    if (!holds)
                        continue;
                    block.seats.push_back(std::move(seats));
                    block.taken.push_back(taken);
                    block.uses.push_back(key);
                    uses.emplace(key, std::move(counts));
                }
            }
        }
        if (block.seats.empty())
            return; // the block fits nowhere
        logOptions += std::log(double(block.seats.size()));
        together->blocks.push_back(std::move(block));
        usesOf.push_back(std::move(uses));
    }

    // Every remainder the blocks can take together (overlaps aside), and its count.
    std::map<std::uint64_t, std::vector<int>> reach{{0, std::vector<int>(types, 0)}};
    for (const auto& uses : usesOf) {
        std::map<std::uint64_t, std::vector<int>> next;
        for (const auto& [key, counts] : reach) {
            for (const auto& [more, added] : uses) {
                std::vector<int> sum = counts;
                bool fits = true;
                for (std::size_t t = 0; t < types && fits; ++t) {
                    sum[t] += added[t];
                    fits = sum[t] <= typeSize[t];
                }
                if (fits)
                    next.emplace(key + more, std::move(sum));
            }
        }
        reach = std::move(next);
        if (reach.size() > kMostRemainders) {
            way.together.reset();
            return;
        }
    }
    std::vector<int> classSize;
    for (const std::vector<int>& members : singles.classMembers)
        classSize.push_back(int(members.size()));
    double most = kNoArrangement;
    for (const auto& [key, counts] : reach) {
        Way remainder;
        remainder.classTypes = singles.classTypes;
        std::vector<int> left(types);
        for (std::size_t t = 0; t < types; ++t)
            left[t] = typeSize[t] - counts[t];
        EnumerateTables(remainder, classSize, left);
        if (remainder.logCount == kNoArrangement)
            continue;
        most = std::max(most, remainder.logCount);
        together->remainderOf.emplace(key, together->remainders.size());
        together->remainders.push_back(std::move(remainder));
    }
    for (const Way& remainder : together->remainders)
        together->acceptance.push_back(std::exp(remainder.logCount - most));
    if (most != kNoArrangement)
        together->logBound = logOptions + most;
}

Problem BuildProblem(const DrawRequest& request)
{
    Problem p;
    p.room = request.room;
    p.seats = std::min(request.room.SeatCount(), kMaxSeats);
    p.names = request.members;
    p.members = int(request.members.size());
    QHash<QString, int> index;
    for (int m = 0; m < p.members; ++m) {
        if (!index.contains(request.members.at(m)))
            index.insert(request.members.at(m), m);
    }

    p.fixedSeat.assign(std::size_t(p.members), 0);
    p.baseSeat.assign(std::size_t(p.seats), QString());
    std::vector<int> free;
    for (int s = 1; s <= p.seats; ++s) {
        const QString condition =
            s <= request.conditions.size() ? request.conditions.at(s - 1) : QString();
        if (condition == kEmptyMark) {
            p.baseSeat[std::size_t(s - 1)] = kKeptEmpty;
            continue;
        }
        const auto it = index.constFind(condition);
        if (!condition.isEmpty() && it != index.constEnd() && p.fixedSeat[std::size_t(*it)] == 0) {
            p.fixedSeat[std::size_t(*it)] = s;
            continue;
        }
        free.push_back(s);
    }
    const int toSeat = int(std::count(p.fixedSeat.begin(), p.fixedSeat.end(), 0));
    p.enoughSeats = toSeat <= int(free.size());
    p.freeSeats.assign(free.begin(), free.begin() + std::min<std::ptrdiff_t>(toSeat, free.size()));
    for (int s : p.freeSeats)
        p.filledFree.set(std::size_t(s - 1));

    p.touchMask.assign(std::size_t(p.seats), SeatSet());
    p.besideMask.assign(std::size_t(p.seats), SeatSet());
    for (int a = 1; a <= p.seats; ++a) {
        for (int b : p.room.Neighbours(a)) {
            if (b <= p.seats)
                p.touchMask[std::size_t(a - 1)].set(std::size_t(b - 1));
        }
        for (int b : p.room.SideBySide(a)) {
            if (b <= p.seats)
                p.besideMask[std::size_t(a - 1)].set(std::size_t(b - 1));
        }
    }

    const SeatRules& rules = request.rules;
    p.formerNeighboursOf.assign(std::size_t(p.members), {});
    // The pairs of 離す and of 隣にする, each once, with every member's partners.
    const auto readPairs = [&](const QList<QPair<QString, QString>>& named,
                               std::vector<std::pair<int, int>>& pairs,
                               std::vector<std::vector<int>>& partners) {
        partners.assign(std::size_t(p.members), {});
        for (const auto& pair : named) {
            const int a = index.value(pair.first, -1);
            const int b = index.value(pair.second, -1);
            if (a < 0 || b < 0 || a == b)
                continue;
            std::vector<int>& of = partners[std::size_t(a)];
            if (std::find(of.begin(), of.end(), b) != of.end())
                continue;
            pairs.emplace_back(a, b);
            of.push_back(b);
            partners[std::size_t(b)].push_back(a);
        }
    };
    readPairs(rules.keepApart, p.apart, p.apartOf);
    readPairs(rules.keepTogether, p.together, p.togetherOf);

    p.formerSeats.assign(std::size_t(p.members), SeatSet());
    for (const PreviousSeating& earlier : SeatingsToMoveFrom(request)) {
        const std::vector<int> before = PreviousSeats(request, earlier, index, p.members);
        // A fixed member stays where the conditions put them.
        for (int m = 0; m < p.members; ++m) {
            const int seat = before[std::size_t(m)];
            if (p.fixedSeat[std::size_t(m)] > 0 || seat == 0 ||
                p.formerSeats[std::size_t(m)].test(std::size_t(seat - 1)))
                continue;
            p.formerSeats[std::size_t(m)].set(std::size_t(seat - 1));
            p.movers.emplace_back(m, seat);
        }
        if (rules.everyoneMoves == EveryoneMoves::SeatAndNeighbours) {
            for (int a = 0; a < p.members; ++a) {
                for (int b = a + 1; b < p.members; ++b) {
                    const int sa = before[std::size_t(a)], sb = before[std::size_t(b)];
                    if (sa == 0 || sb == 0 || !SideBySide(p.room, sa, sb))
                        continue;
                    if (p.fixedSeat[std::size_t(a)] > 0 && p.fixedSeat[std::size_t(b)] > 0)
                        continue;
                    std::vector<int>& of = p.formerNeighboursOf[std::size_t(a)];
                    if (std::find(of.begin(), of.end(), b) != of.end())
                        continue; // side by side in more than one of them
                    p.formerNeighbours.emplace_back(a, b);
                    of.push_back(b);
                    p.formerNeighboursOf[std::size_t(b)].push_back(a);
                }
            }
        }
    }

    SeatSet everySeat;
    SeatSet frontSeats;
    SeatSet backSeats;
    for (int s = 1; s <= p.seats; ++s) {
        everySeat.set(std::size_t(s - 1));
        if (p.room.RowOf(s) <= rules.frontRows)
            frontSeats.set(std::size_t(s - 1));
        if (p.room.RowOf(s) > p.room.Rows() - rules.backRows)
            backSeats.set(std::size_t(s - 1));
    }
    std::vector<std::vector<int>> chains;
    const bool chainsHold = TogetherChains(p, chains);
    SeatSet filled = p.filledFree;
    for (int s : p.fixedSeat) {
        if (s > 0)
            filled.set(std::size_t(s - 1));
    }
    int boys = 0, girls = 0;
    for (int m = 0; m < p.members; ++m) {
        const Sex sex = rules.sexOf(p.names.at(m));
        boys += sex == Sex::Boy;
        girls += sex == Sex::Girl;
    }
    for (const std::vector<SeatLabel>& labels : PatternLabels(request)) {
        int boySeats = 0, girlSeats = 0;
        SeatSet boyLabelled, girlLabelled;
        for (int s = 1; s <= p.seats; ++s) {
            if (labels[std::size_t(s - 1)] == SeatLabel::Boy)
                boyLabelled.set(std::size_t(s - 1));
            if (labels[std::size_t(s - 1)] == SeatLabel::Girl)
                girlLabelled.set(std::size_t(s - 1));
        }
        boySeats = int((boyLabelled & filled).count());
        girlSeats = int((girlLabelled & filled).count());
        const SexQuota quota(boys, boySeats, girls, girlSeats);
        Way way;
        way.offPattern = std::max(0, boys - boySeats) + std::max(0, girls - girlSeats);
        way.allowed.assign(std::size_t(p.members), everySeat);
        for (int m = 0; m < p.members; ++m) {
            SeatSet& allowed = way.allowed[std::size_t(m)];
            if (rules.front.contains(p.names.at(m)))
                allowed &= frontSeats;
            if (rules.back.contains(p.names.at(m)))
                allowed &= backSeats;
            const Sex sex = rules.sexOf(p.names.at(m));
            for (int s = 1; s <= p.seats; ++s) {
                if (!quota.allows(sex, labels[std::size_t(s - 1)]))
                    allowed.reset(std::size_t(s - 1));
            }
            const int fixed = p.fixedSeat[std::size_t(m)];
            if (fixed > 0) {
                if (!allowed.test(std::size_t(fixed - 1)))
                    way.fixedKept = false;
                allowed.reset();
                allowed.set(std::size_t(fixed - 1));
            } else {
                allowed &= p.filledFree;
            }
        }
        const auto same = std::find_if(p.ways.begin(), p.ways.end(), [&](const Way& other) {
            return other.allowed == way.allowed && other.fixedKept == way.fixedKept;
        });
        if (same != p.ways.end()) {
            same->offPattern = std::min(same->offPattern, way.offPattern);
            continue;
        }
        if (way.fixedKept && p.enoughSeats) {
            BuildClasses(way, p);
            if (!p.together.empty())
                BuildTogether(way, p, chains, chainsHold);
        }
        p.ways.push_back(std::move(way));
    }
    return p;
}

// --- drawing -------------------------------------------------------------------------------

bool KeepsPairRules(const Problem& p, const std::vector<int>& seatOf)
{
    const int* const seat = seatOf.data();
    for (const auto& [m, previous] : p.movers) {
        if (seat[m] == previous)
            return false;
    }
    const SeatSet* const touch = p.touchMask.data();
    for (const auto& [a, b] : p.apart) {
        if (touch[seat[a] - 1].test(std::size_t(seat[b] - 1)))
            return false;
    }
    const SeatSet* const beside = p.besideMask.data();
    for (const auto& [a, b] : p.formerNeighbours) {
        if (beside[seat[a] - 1].test(std::size_t(seat[b] - 1)))
            return false;
    }
    for (const auto& [a, b] : p.together) {
        if (!beside[seat[a] - 1].test(std::size_t(seat[b] - 1)))
            return false;
    }
    return true;
}

bool WayHolds(const Way& way, const std::vector<int>& seatOf)
{
    if (!way.fixedKept || way.weight() == kNoArrangement)
        return false;
    for (std::size_t m = 0; m < seatOf.size(); ++m) {
        if (!way.allowed[m].test(std::size_t(seatOf[m] - 1)))
            return false;
    }
    return true;
}

// What the attempts work in, kept from one attempt to the next: each way's seats of every
// type and members of every class, in the order the last attempt left them (a shuffle is
// uniform whatever order it starts from).
struct Scratch {
    explicit Scratch(const Problem& p)
    {
        const double total = p.logCount();
        for (const Way& way : p.ways) {
            shareOfWay.push_back(way.weight() == kNoArrangement ? 0.0
                                                                : std::exp(way.weight() - total));
            typeSeats.push_back(way.together ? way.together->singles.typeSeats : way.typeSeats);
            classMembers.push_back(way.together ? way.together->singles.classMembers
                                                : way.classMembers);
        }
    }
    std::vector<double> shareOfWay;                       // each way's part of all the arrangements
    std::vector<std::vector<std::vector<int>>> typeSeats; // [way][type]
    std::vector<std::vector<std::vector<int>>> classMembers; // [way][class]
    std::vector<const int*> nextMember;      // per class: the next member to seat, this attempt
    std::vector<std::vector<int>> seatsLeft; // 隣にする: per type, the seats no block took
};

// Seats the members of each class by a table: the members of each class in a uniform order;
// each type's seats then go to the classes by the table, a uniform choice of seats for every
// class but the largest, which takes the rest.
void SeatClasses(Bits& bits, const std::vector<std::uint8_t>& table,
                 std::vector<std::vector<int>>& members, std::vector<std::vector<int>>& typeSeats,
                 std::vector<int>& seatOf, std::vector<const int*>& nextMember)
{
    const std::size_t classes = members.size();
    nextMember.resize(classes);
    for (std::size_t c = 0; c < classes; ++c) {
        bits.shuffle(members[c]);
        nextMember[c] = members[c].data();
    }
    int* const seatOfMember = seatOf.data();
    const std::size_t types = typeSeats.size();
    for (std::size_t type = 0; type < types; ++type) {
        int* const seats = typeSeats[type].data();
        const std::size_t n = typeSeats[type].size();
        const std::uint8_t* const inType = table.data() + type;
        std::size_t largest = classes;
        for (std::size_t c = 0; c < classes; ++c) {
            if (inType[c * types] > 0 &&
                (largest == classes || inType[c * types] > inType[largest * types]))
                largest = c;
        }
        std::size_t next = 0;
        for (std::size_t c = 0; c < classes; ++c) {
            if (c == largest)
                continue;
            for (int k = inType[c * types]; k > 0; --k, ++next) {
                const std::size_t pick = next + bits.below(std::uint32_t(n - next));
                std::swap(seats[next], seats[pick]);
                seatOfMember[*nextMember[c]++] = seats[next];
            }
        }
        if (largest < classes) {
            const int* member = nextMember[largest];
            for (; next < n; ++next)
                seatOfMember[*member++] = seats[next];
            nextMember[largest] = member;
        }
    }
}

// A table of a way in proportion to its arrangements.
const std::vector<std::uint8_t>& PickTable(const Way& way, Bits& bits)
{
    std::size_t t = 0;
    if (way.tables.size() > 1) {
        const double target = bits.unit() * way.cumulative.back();
        t = std::size_t(std::upper_bound(way.cumulative.begin(), way.cumulative.end(), target) -
                        way.cumulative.begin());
    }
    return way.tables[std::min(t, way.tables.size() - 1)];
}

// One attempt in a way with 隣にする (see Together): the blocks, then the singles; false when
// the attempt is given up.
bool DrawTogether(const Together& together, Bits& bits, std::vector<int>& seatOf,
                  std::vector<std::vector<int>>& singles, std::vector<std::vector<int>>& typeSeats,
                  Scratch& scratch)
{
    SeatSet taken;
    std::uint64_t key = 0;
    for (const Together::Block& block : together.blocks) {
        const std::size_t options = block.seats.size();
        const std::size_t option = options > 1 ? bits.below(std::uint32_t(options)) : 0;
        if ((taken & block.taken[option]).any())
            return false;
        taken |= block.taken[option];
        key += block.uses[option];
        for (std::size_t i = 0; i < block.members.size(); ++i)
            seatOf[std::size_t(block.members[i])] = block.seats[option][i];
    }
    const auto found = together.remainderOf.find(key);
    if (found == together.remainderOf.end())
        return false;
    const double acceptance = together.acceptance[found->second];
    if (acceptance < 1.0 && bits.unit() >= acceptance)
        return false;
    std::vector<std::vector<int>>& left = scratch.seatsLeft;
    left.resize(typeSeats.size());
    for (std::size_t t = 0; t < typeSeats.size(); ++t) {
        left[t].clear();
        for (int seat : typeSeats[t]) {
            if (!taken.test(std::size_t(seat - 1)))
                left[t].push_back(seat);
        }
    }
    SeatClasses(bits, PickTable(together.remainders[found->second], bits), singles, left, seatOf,
                scratch.nextMember);
    return true;
}

// One arrangement uniform among those that keep the unary rules of some way (the ways
// weighted by their numbers of arrangements, each arrangement counted once). Writes the seat
// of every member who is not fixed (a fixed member's entry is left as it is).
bool DrawUnary(const Problem& p, Bits& bits, std::vector<int>& seatOf, Scratch& scratch)
{
    std::size_t chosen = 0;
    if (p.ways.size() > 1) {
        double u = bits.unit();
        for (chosen = 0; chosen + 1 < p.ways.size(); ++chosen) {
            if (u < scratch.shareOfWay[chosen])
                break;
            u -= scratch.shareOfWay[chosen];
        }
        while (p.ways[chosen].weight() == kNoArrangement)
            chosen = chosen == 0 ? p.ways.size() - 1 : chosen - 1;
    }
    const Way& way = p.ways[chosen];
    if (way.together) {
        if (!DrawTogether(*way.together, bits, seatOf, scratch.classMembers[chosen],
                          scratch.typeSeats[chosen], scratch))
            return false;
    } else {
        SeatClasses(bits, PickTable(way, bits), scratch.classMembers[chosen],
                    scratch.typeSeats[chosen], seatOf, scratch.nextMember);
    }
    // Each arrangement once: keep it only for the first way that holds it.
    for (std::size_t earlier = 0; earlier < chosen; ++earlier) {
        if (WayHolds(p.ways[earlier], seatOf))
            return false;
    }
    return true;
}

enum class Drawn { Found, Nothing, OutOfTime };

Drawn DrawByRejection(const Problem& p, Bits& bits, Clock::time_point deadline,
                      std::vector<int>& seatOf, long* tries = nullptr,
                      const std::atomic<bool>* stop = nullptr)
{
    if (p.logCount() == kNoArrangement)
        return Drawn::Nothing;
    Scratch scratch(p);
    seatOf.assign(p.fixedSeat.begin(), p.fixedSeat.end());
    for (long attempt = 1;; ++attempt) {
        if (DrawUnary(p, bits, seatOf, scratch) && KeepsPairRules(p, seatOf)) {
            if (tries)
                *tries = attempt;
            return Drawn::Found;
        }
        if (attempt % 128 == 0 &&
            ((stop && stop->load(std::memory_order_relaxed)) || Clock::now() >= deadline)) {
            if (tries)
                *tries = attempt;
            return Drawn::OutOfTime;
        }
    }
}

// --- the search for any arrangement ---------------------------------------------------------

struct Search {
    const Problem& p;
    const Way& way;
    Clock::time_point deadline;
    std::vector<int> seatOf;
    SeatSet vacant;
    long nodes = 0;
    bool outOfTime = false;
    const std::atomic<bool>* stop = nullptr;

    SeatSet candidates(int m) const
    {
        SeatSet seats = way.allowed[std::size_t(m)] & vacant;
        seats &= ~p.formerSeats[std::size_t(m)];
        for (int other : p.apartOf[std::size_t(m)]) {
            if (seatOf[std::size_t(other)] > 0)
                seats &= ~p.touchMask[std::size_t(seatOf[std::size_t(other)] - 1)];
        }
        for (int other : p.formerNeighboursOf[std::size_t(m)]) {
            if (seatOf[std::size_t(other)] > 0)
                seats &= ~p.besideMask[std::size_t(seatOf[std::size_t(other)] - 1)];
        }
        for (int other : p.togetherOf[std::size_t(m)]) {
            if (seatOf[std::size_t(other)] > 0)
                seats &= p.besideMask[std::size_t(seatOf[std::size_t(other)] - 1)];
        }
        return seats;
    }

    bool fixedKeepPairs() const
    {
        for (const auto& [a, b] : p.apart) {
            const int sa = p.fixedSeat[std::size_t(a)], sb = p.fixedSeat[std::size_t(b)];
            if (sa > 0 && sb > 0 && p.room.AreNeighbours(sa, sb))
                return false;
        }
        for (const auto& [a, b] : p.formerNeighbours) {
            const int sa = p.fixedSeat[std::size_t(a)], sb = p.fixedSeat[std::size_t(b)];
            if (sa > 0 && sb > 0 && SideBySide(p.room, sa, sb))
                return false;
        }
        for (const auto& [a, b] : p.together) {
            const int sa = p.fixedSeat[std::size_t(a)], sb = p.fixedSeat[std::size_t(b)];
            if (sa > 0 && sb > 0 && !SideBySide(p.room, sa, sb))
                return false;
        }
        return true;
    }

    bool run()
    {
        if ((++nodes & 1023) == 0 &&
            (Clock::now() >= deadline || (stop && stop->load(std::memory_order_relaxed))))
            outOfTime = true;
        if (outOfTime)
            return false;
        // The member with the fewest seats left, and the seat with the fewest members left:
        // whichever has fewer is decided next.
        int bestMember = -1;
        SeatSet bestSeats;
        std::size_t fewestSeats = std::size_t(kMaxSeats) + 1;
        std::vector<int> takers(std::size_t(p.seats), 0);
        std::vector<SeatSet> seatsOf(std::size_t(p.members));
        for (int m = 0; m < p.members; ++m) {
            if (seatOf[std::size_t(m)] > 0)
                continue;
            seatsOf[std::size_t(m)] = candidates(m);
            const std::size_t count = seatsOf[std::size_t(m)].count();
            if (count == 0)
                return false;
            if (count < fewestSeats) {
                fewestSeats = count;
                bestMember = m;
                bestSeats = seatsOf[std::size_t(m)];
            }
            for (int s = 1; s <= p.seats; ++s)
                takers[std::size_t(s - 1)] += seatsOf[std::size_t(m)].test(std::size_t(s - 1));
        }
        if (bestMember < 0)
            return true;
        int bestSeat = 0;
        int fewestTakers = kMaxSeats + 1;
        for (int s = 1; s <= p.seats; ++s) {
            if (!vacant.test(std::size_t(s - 1)))
                continue;
            const int count = takers[std::size_t(s - 1)];
            if (count == 0)
                return false; // a seat that must be filled and nobody can take
            if (count < fewestTakers) {
                fewestTakers = count;
                bestSeat = s;
            }
        }
        auto tryPlace = [&](int m, int s) {
            seatOf[std::size_t(m)] = s;
            vacant.reset(std::size_t(s - 1));
            if (run())
                return true;
            vacant.set(std::size_t(s - 1));
            seatOf[std::size_t(m)] = 0;
            return false;
        };
        if (bestSeat > 0 && std::size_t(fewestTakers) < fewestSeats) {
            for (int m = 0; m < p.members; ++m) {
                if (seatOf[std::size_t(m)] == 0 &&
                    seatsOf[std::size_t(m)].test(std::size_t(bestSeat - 1))) {
                    if (tryPlace(m, bestSeat))
                        return true;
                    if (outOfTime)
                        return false;
                }
            }
            return false;
        }
        for (int s = 1; s <= p.seats; ++s) {
            if (!bestSeats.test(std::size_t(s - 1)))
                continue;
            if (tryPlace(bestMember, s))
                return true;
            if (outOfTime)
                return false;
        }
        return false;
    }
};

// Whether any arrangement keeps every rule: Found, Nothing (proven) or OutOfTime.
Drawn SearchAny(const Problem& p, Clock::time_point deadline,
                const std::atomic<bool>* stop = nullptr)
{
    bool undecided = false;
    for (const Way& way : p.ways) {
        if (way.weight() == kNoArrangement)
            continue;
        Search search{p, way, deadline, p.fixedSeat, p.filledFree};
        search.stop = stop;
        if (!search.fixedKeepPairs())
            continue;
        if (search.run())
            return Drawn::Found;
        if (search.outOfTime)
            undecided = true;
    }
    return undecided ? Drawn::OutOfTime : Drawn::Nothing;
}

// Keeps the ways round (of 市松 and 列) with the fewest pupils off the pattern among those
// that leave an arrangement keeping every rule: Found, Nothing (no way round leaves one) or
// OutOfTime (undecided).
Drawn KeepFewestOffPattern(Problem& p, Bits& bits, Clock::time_point deadline,
                           const std::atomic<bool>* stop)
{
    std::vector<int> levels;
    for (const Way& way : p.ways) {
        if (way.fixedKept && way.weight() != kNoArrangement)
            levels.push_back(way.offPattern);
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    if (levels.size() <= 1)
        return levels.empty() ? Drawn::Nothing : Drawn::Found;
    std::vector<Way> every = std::move(p.ways);
    for (int level : levels) {
        p.ways.clear();
        for (const Way& way : every) {
            if (way.offPattern == level)
                p.ways.push_back(way);
        }
        if (!p.hasPairRules())
            return Drawn::Found;
        // A few draws find most; the search decides the rest.
        std::vector<int> seatOf;
        Drawn found = DrawByRejection(
            p, bits, std::min(deadline, Clock::now() + std::chrono::milliseconds(20)), seatOf,
            nullptr, stop);
        if (found != Drawn::Found)
            found = SearchAny(p, deadline, stop);
        if (found != Drawn::Nothing)
            return found;
    }
    p.ways.clear();
    return Drawn::Nothing;
}

// --- the clash ---------------------------------------------------------------------------

// The rules of a request that can be taken away one by one to find the clash.
struct RuleUnit {
    enum class Kind {
        Fixed,
        Empty,
        KeptFixed,
        KeptEmpty,
        Front,
        Back,
        Pattern,
        Moves,
        Apart,
        Together
    } kind;
    int pair = -1;
};

// Which unit the condition of a seat belongs to: the conditions screen's fixed or empty seats,
// or the rules' 指定席 or 空席; none for a free seat.
std::optional<RuleUnit::Kind> ConditionUnit(const DrawRequest& request, int seat)
{
    const QString& c = request.conditions.at(seat - 1);
    if (c.isEmpty())
        return std::nullopt;
    const bool kept = IsKeptSeatCondition(request.rules, seat, c);
    if (c == kEmptyMark)
        return kept ? RuleUnit::Kind::KeptEmpty : RuleUnit::Kind::Empty;
    return kept ? RuleUnit::Kind::KeptFixed : RuleUnit::Kind::Fixed;
}

std::vector<RuleUnit> UnitsOf(const DrawRequest& request)
{
    std::vector<RuleUnit> units;
    for (const RuleUnit::Kind kind : {RuleUnit::Kind::Fixed, RuleUnit::Kind::Empty,
                                      RuleUnit::Kind::KeptFixed, RuleUnit::Kind::KeptEmpty}) {
        for (int s = 1; s <= request.conditions.size(); ++s) {
            if (ConditionUnit(request, s) == kind) {
                units.push_back({kind});
                break;
            }
        }
    }
    if (!request.rules.front.isEmpty())
        units.push_back({RuleUnit::Kind::Front});
    if (!request.rules.back.isEmpty())
        units.push_back({RuleUnit::Kind::Back});
    if (request.rules.sexPattern != SexPattern::None && request.rules.hasSexes())
        units.push_back({RuleUnit::Kind::Pattern});
    if (request.rules.everyoneMoves != EveryoneMoves::No && request.previous)
        units.push_back({RuleUnit::Kind::Moves});
    for (int i = 0; i < request.rules.keepApart.size(); ++i)
        units.push_back({RuleUnit::Kind::Apart, i});
    for (int i = 0; i < request.rules.keepTogether.size(); ++i)
        units.push_back({RuleUnit::Kind::Together, i});
    return units;
}

DrawRequest WithUnits(const DrawRequest& request, const std::vector<RuleUnit>& units)
{
    DrawRequest out = request;
    auto has = [&](RuleUnit::Kind kind) {
        return std::any_of(units.begin(), units.end(),
                           [&](const RuleUnit& u) { return u.kind == kind; });
    };
    for (int s = 1; s <= out.conditions.size(); ++s) {
        const std::optional<RuleUnit::Kind> kind = ConditionUnit(request, s);
        if (kind && !has(*kind))
            out.conditions[s - 1].clear();
    }
    if (!has(RuleUnit::Kind::Front))
        out.rules.front.clear();
    if (!has(RuleUnit::Kind::Back))
        out.rules.back.clear();
    if (!has(RuleUnit::Kind::Pattern))
        out.rules.sexPattern = SexPattern::None;
    if (!has(RuleUnit::Kind::Moves))
        out.rules.everyoneMoves = EveryoneMoves::No;
    out.rules.keepApart.clear();
    out.rules.keepTogether.clear();
    for (const RuleUnit& u : units) {
        if (u.kind == RuleUnit::Kind::Apart)
            out.rules.keepApart.append(request.rules.keepApart.at(u.pair));
        if (u.kind == RuleUnit::Kind::Together)
            out.rules.keepTogether.append(request.rules.keepTogether.at(u.pair));
    }
    return out;
}

QString DescribeUnit(const DrawRequest& request, const RuleUnit& unit)
{
    const SeatRules& rules = request.rules;
    switch (unit.kind) {
    case RuleUnit::Kind::Fixed:
        return QStringLiteral("条件設定で固定した席");
    case RuleUnit::Kind::Empty:
        return QStringLiteral("条件設定で空けた席");
    case RuleUnit::Kind::KeptFixed: {
        QStringList seats;
        for (auto it = rules.fixedSeats.constBegin(); it != rules.fixedSeats.constEnd(); ++it)
            seats << QStringLiteral("%1（%2）").arg(*it, SeatNumberText(it.key()));
        return QStringLiteral("指定席：") + seats.join(QStringLiteral("・"));
    }
    case RuleUnit::Kind::KeptEmpty: {
        QStringList seats;
        for (int seat : rules.emptySeats)
            seats << SeatNumberText(seat);
        return QStringLiteral("空席：") + seats.join(QStringLiteral("・"));
    }
    case RuleUnit::Kind::Front:
        return QStringLiteral("前：%1（前から%2行）")
            .arg(rules.front.join(QStringLiteral("・")))
            .arg(rules.frontRows);
    case RuleUnit::Kind::Pattern:
        return QStringLiteral("男女の並び：%1").arg(SexPatternWord(rules.sexPattern));
    case RuleUnit::Kind::Moves:
        return EveryoneMovesRuleText(rules);
    case RuleUnit::Kind::Apart: {
        const auto& pair = rules.keepApart.at(unit.pair);
        return QStringLiteral("離す：%1・%2").arg(pair.first, pair.second);
    }
    case RuleUnit::Kind::Back:
        return QStringLiteral("後：%1（後ろから%2行）")
            .arg(rules.back.join(QStringLiteral("・")))
            .arg(rules.backRows);
    case RuleUnit::Kind::Together: {
        const auto& pair = rules.keepTogether.at(unit.pair);
        return QStringLiteral("隣にする：%1・%2").arg(pair.first, pair.second);
    }
    }
    return QString();
}

QString ClashMessage(const DrawRequest& request, const std::vector<RuleUnit>& units)
{
    QStringList lines;
    lines << QStringLiteral("次の席替えのきまりは、いっしょには守れません。");
    for (const RuleUnit& unit : units)
        lines << QStringLiteral("・") + DescribeUnit(request, unit);
    return lines.join(QLatin1Char('\r'));
}

QString TooTightMessage()
{
    return QStringLiteral("席替えのきまりがきびしすぎて、席を決められませんでした。") +
           QLatin1Char('\r') + QStringLiteral("きまりを少しゆるめてください。");
}

QString NoSeatsMessage()
{
    return QStringLiteral("空いている席より人数が多いため、席を決められません。");
}

// Feasibility of a request: Found, Nothing or OutOfTime.
Drawn Feasible(const DrawRequest& request, Clock::time_point deadline)
{
    const Problem p = BuildProblem(request);
    if (!p.enoughSeats || p.logCount() == kNoArrangement)
        return Drawn::Nothing;
    if (!p.hasPairRules())
        return Drawn::Found;
    return SearchAny(p, deadline);
}

} // namespace

QList<PreviousSeating> SeatingsToMoveFrom(const DrawRequest& request)
{
    QList<PreviousSeating> out;
    if (request.rules.everyoneMoves == EveryoneMoves::No || !request.previous)
        return out;
    out << *request.previous;
    out << request.earlier.mid(0, std::max(0, request.rules.movesCount - 1));
    return out;
}

QStringList RulesWithoutAPreviousSeating(const DrawRequest& request)
{
    QStringList rules;
    if (request.previous)
        return rules;
    if (request.rules.everyoneMoves != EveryoneMoves::No)
        rules << EveryoneMovesRuleText(request.rules);
    if (request.rules.sexPattern == SexPattern::SameAsPrevious && request.rules.hasSexes())
        rules << QStringLiteral("男女の並び：%1").arg(SexPatternWord(request.rules.sexPattern));
    return rules;
}

DrawRequest WithoutRulesNeedingAPreviousSeating(DrawRequest request)
{
    if (!request.previous) {
        request.rules.everyoneMoves = EveryoneMoves::No;
        if (request.rules.sexPattern == SexPattern::SameAsPrevious)
            request.rules.sexPattern = SexPattern::None;
    }
    return request;
}

QString NoPreviousSeatingQuestion(const QStringList& rules)
{
    QStringList lines;
    lines << QStringLiteral("この名簿の前回の席替えが見つからないため、次のきまりは守れません。");
    for (const QString& rule : rules)
        lines << QStringLiteral("・") + rule;
    lines << (rules.size() > 1 ? QStringLiteral("これらのきまりなしで席替えしますか？")
                               : QStringLiteral("このきまりなしで席替えしますか？"));
    lines << QStringLiteral("（キャンセルを押すと、席替えをやめます。）");
    return lines.join(QLatin1Char('\r'));
}

std::optional<QString> FindClash(const DrawRequest& request, int budgetMs)
{
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(budgetMs);
    const Problem problem = BuildProblem(request);
    if (!problem.enoughSeats)
        return NoSeatsMessage();
    Drawn state = Drawn::Nothing;
    if (problem.logCount() != kNoArrangement) {
        // Most rules are kept by one of the first few draws.
        std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
        Bits bits(*random);
        std::vector<int> seatOf;
        state =
            DrawByRejection(problem, bits, start + std::chrono::milliseconds(budgetMs / 8), seatOf);
        if (state == Drawn::Found)
            return std::nullopt;
        state = SearchAny(problem, start + std::chrono::milliseconds(budgetMs / 2));
        if (state == Drawn::Found)
            return std::nullopt;
        if (state == Drawn::OutOfTime)
            return TooTightMessage();
    }
    // Take the rules away one by one; what must stay for the clash to remain is the clash.
    std::vector<RuleUnit> clash = UnitsOf(request);
    for (std::size_t i = 0; i < clash.size();) {
        std::vector<RuleUnit> without = clash;
        without.erase(without.begin() + std::ptrdiff_t(i));
        const auto left = deadline - Clock::now();
        const auto share = left / std::max<std::ptrdiff_t>(1, std::ptrdiff_t(clash.size() - i));
        if (Feasible(WithUnits(request, without), Clock::now() + share) == Drawn::Nothing)
            clash = std::move(without);
        else
            ++i;
    }
    return ClashMessage(request, clash);
}

DrawResult DrawSeating(const DrawRequest& request, Platform::RandomSource& random, int budgetMs,
                       const std::atomic<bool>* stop)
{
    DrawResult result;
    Problem p = BuildProblem(request);
    if (!p.enoughSeats) {
        result.message = NoSeatsMessage();
        return result;
    }
    Bits bits(random);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(budgetMs);
    std::vector<int> seatOf;
    Drawn drawn = KeepFewestOffPattern(p, bits, deadline, stop);
    if (drawn == Drawn::Found)
        drawn = DrawByRejection(p, bits, deadline, seatOf, &result.attempts, stop);
    if (drawn != Drawn::Found) {
        result.message =
            drawn == Drawn::Nothing ? ClashMessage(request, UnitsOf(request)) : TooTightMessage();
        return result;
    }
    result.ok = true;
    result.seats.reserve(p.seats);
    for (int s = 1; s <= p.seats; ++s)
        result.seats << p.baseSeat[std::size_t(s - 1)];
    for (int m = 0; m < p.members; ++m)
        result.seats[seatOf[std::size_t(m)] - 1] = p.names.at(m);
    std::vector<int> members(std::size_t(p.members));
    for (int m = 0; m < p.members; ++m)
        members[std::size_t(m)] = m;
    std::stable_sort(members.begin(), members.end(),
                     [&](int a, int b) { return seatOf[std::size_t(a)] < seatOf[std::size_t(b)]; });
    for (int m : members)
        result.order << p.names.at(m);
    return result;
}

double MicrosecondsPerAttempt(const DrawRequest& request, Platform::RandomSource& random,
                              long attempts)
{
    const Problem p = BuildProblem(request);
    if (!p.enoughSeats || p.logCount() == kNoArrangement || attempts <= 0)
        return 0;
    Bits bits(random);
    Scratch scratch(p);
    std::vector<int> seatOf(p.fixedSeat.begin(), p.fixedSeat.end());
    long kept = 0;
    const Clock::time_point start = Clock::now();
    for (long attempt = 0; attempt < attempts; ++attempt)
        kept += DrawUnary(p, bits, seatOf, scratch) && KeepsPairRules(p, seatOf);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return kept >= 0 ? seconds / double(attempts) * 1e6 : 0;
}

double LogUnaryArrangements(const DrawRequest& request)
{
    const Problem p = BuildProblem(request);
    return p.enoughSeats ? p.logCount() : kNoArrangement;
}

namespace {

// The sex pattern as the rule file states it, read here on its own (not with the draw's
// tables). Each way round makes every seat a boy's, a girl's or neither (前回と同じ: a seat
// whose previous pupil had no sex, or no previous seat).
std::vector<std::vector<Sex>> ReadPatternWays(const DrawRequest& request)
{
    const Room& room = request.room;
    const int seatCount = room.SeatCount();
    std::vector<std::vector<Sex>> out;
    auto byParity = [&](auto value) {
        for (int boysParity : {0, 1}) {
            std::vector<Sex> sexes(std::size_t(seatCount), Sex::None);
            for (int s = 1; s <= seatCount; ++s)
                sexes[std::size_t(s - 1)] = value(s) % 2 == boysParity ? Sex::Boy : Sex::Girl;
            out.push_back(std::move(sexes));
        }
    };
    switch (request.rules.sexPattern) {
    case SexPattern::Checker: // alternating along rows and along columns
        byParity([&](int s) { return room.RowOf(s) + room.PositionOf(s); });
        break;
    case SexPattern::Columns: // alternating from one column to the next
        byParity([&](int s) { return room.PositionOf(s); });
        break;
    case SexPattern::SameAsPrevious: {
        std::vector<Sex> sexes(std::size_t(seatCount), Sex::None);
        if (request.previous && request.previous->columns > 0) {
            const int columns = request.previous->columns;
            const QStringList& before = request.previous->seats;
            for (int i = 0; i < before.size(); ++i) {
                const int s = room.SeatAt(i / columns + 1, i % columns + 1);
                if (s > 0)
                    sexes[std::size_t(s - 1)] = request.rules.sexOf(before.at(i));
            }
        }
        out.push_back(std::move(sexes));
        break;
    }
    case SexPattern::None:
        break;
    }
    return out;
}

} // namespace

std::vector<PatternWayStanding> StandingToSexPattern(const DrawRequest& request,
                                                     const QHash<QString, int>& seatOfName,
                                                     const QSet<QString>& fixedNames)
{
    std::vector<PatternWayStanding> standings;
    if (!request.rules.hasSexes())
        return standings;
    const int seatCount = request.room.SeatCount();
    int boys = 0, girls = 0;
    for (auto it = seatOfName.constBegin(); it != seatOfName.constEnd(); ++it) {
        boys += request.rules.sexOf(it.key()) == Sex::Boy;
        girls += request.rules.sexOf(it.key()) == Sex::Girl;
    }
    for (const std::vector<Sex>& seatSex : ReadPatternWays(request)) {
        auto sexOfSeat = [&](int s) {
            return s >= 1 && s <= seatCount ? seatSex[std::size_t(s - 1)] : Sex::None;
        };
        int boySeats = 0, girlSeats = 0;
        for (int s : seatOfName) {
            boySeats += sexOfSeat(s) == Sex::Boy;
            girlSeats += sexOfSeat(s) == Sex::Girl;
        }
        PatternWayStanding way;
        way.pushedOff = std::max(0, boys - boySeats) + std::max(0, girls - girlSeats);
        int fixedBoysOff = 0, fixedGirlsOff = 0;
        int fixedOnBoySeats = 0, fixedOnGirlSeats = 0; // others than boys, girls there
        for (auto it = seatOfName.constBegin(); it != seatOfName.constEnd(); ++it) {
            const Sex pupil = request.rules.sexOf(it.key());
            const Sex seat = sexOfSeat(*it);
            const bool isOff = pupil != Sex::None && pupil != seat;
            if (isOff)
                way.offSeats.append(*it);
            if (!fixedNames.contains(it.key()))
                continue;
            fixedBoysOff += isOff && pupil == Sex::Boy;
            fixedGirlsOff += isOff && pupil == Sex::Girl;
            fixedOnBoySeats += seat == Sex::Boy && pupil != Sex::Boy;
            fixedOnGirlSeats += seat == Sex::Girl && pupil != Sex::Girl;
        }
        std::sort(way.offSeats.begin(), way.offSeats.end());
        way.open = fixedBoysOff <= std::max(0, boys - boySeats) &&
                   fixedGirlsOff <= std::max(0, girls - girlSeats) &&
                   fixedOnBoySeats <= std::max(0, boySeats - boys) &&
                   fixedOnGirlSeats <= std::max(0, girlSeats - girls);
        standings.push_back(std::move(way));
    }
    return standings;
}

namespace {

// How a seating stands to the pattern (every pupil's seat given by seatOfName).
struct PatternStanding {
    bool kept = true;   // some way round is kept as far as the numbers allow
    int offPattern = 0; // the fewest pupils the numbers push off, over the ways round kept
    int fewestOpen = 0; // the same over the ways round that the fixed pupils leave open
};

PatternStanding ReadPatternStanding(const DrawRequest& request,
                                    const QHash<QString, int>& seatOfName,
                                    const QSet<QString>& fixedNames)
{
    const std::vector<PatternWayStanding> ways =
        StandingToSexPattern(request, seatOfName, fixedNames);
    if (ways.empty())
        return {};
    int fewestKept = std::numeric_limits<int>::max();
    int fewestOpen = std::numeric_limits<int>::max();
    for (const PatternWayStanding& way : ways) {
        if (way.offSeats.size() == way.pushedOff)
            fewestKept = std::min(fewestKept, way.pushedOff);
        if (way.open)
            fewestOpen = std::min(fewestOpen, way.pushedOff);
    }
    if (fewestKept == std::numeric_limits<int>::max())
        return {false, 0, fewestOpen};
    return {true, fewestKept, fewestOpen};
}

// Whether the seats keep every rule and condition, the sex pattern kept in some way round as
// far as the numbers allow; how it stands to the pattern in `pattern`.
bool KeepsRulesInSomeWayRound(const DrawRequest& request, const QStringList& seats,
                              PatternStanding& pattern)
{
    const Room& room = request.room;
    const int seatCount = room.SeatCount();
    if (seats.size() != seatCount)
        return false;
    const SeatRules& rules = request.rules;
    QHash<QString, int> seatOfName;
    QSet<QString> roster(request.members.begin(), request.members.end());
    QSet<QString> fixedNames;
    for (int s = 1; s <= seatCount; ++s) {
        const QString condition =
            s <= request.conditions.size() ? request.conditions.at(s - 1) : QString();
        if (!condition.isEmpty() && condition != kEmptyMark)
            fixedNames.insert(condition);
    }
    // Conditions, and the free seats filled from the lowest number up.
    int freeMembers = 0;
    for (const QString& name : request.members)
        freeMembers += fixedNames.contains(name) ? 0 : 1;
    int freeSeen = 0;
    for (int s = 1; s <= seatCount; ++s) {
        const QString condition =
            s <= request.conditions.size() ? request.conditions.at(s - 1) : QString();
        const QString& text = seats.at(s - 1);
        if (condition == kEmptyMark) {
            if (text != kKeptEmpty)
                return false;
            continue;
        }
        if (!condition.isEmpty() && text != condition)
            return false;
        if (condition.isEmpty() && ++freeSeen > freeMembers) {
            if (!text.isEmpty())
                return false;
            continue;
        }
        if (!roster.contains(text) || seatOfName.contains(text))
            return false;
        seatOfName.insert(text, s);
    }
    if (seatOfName.size() != roster.size())
        return false;
    // The rules' 指定席 and 空席 in the room.
    for (auto it = rules.fixedSeats.constBegin(); it != rules.fixedSeats.constEnd(); ++it) {
        if (room.HasSeat(it.key()) && roster.contains(*it) && seats.at(it.key() - 1) != *it)
            return false;
    }
    for (int seat : rules.emptySeats) {
        if (room.HasSeat(seat) && seats.at(seat - 1) != kKeptEmpty)
            return false;
    }

    for (const QString& name : rules.front) {
        if (roster.contains(name) && room.RowOf(seatOfName.value(name)) > rules.frontRows)
            return false;
    }
    for (const auto& pair : rules.keepApart) {
        if (roster.contains(pair.first) && roster.contains(pair.second) &&
            room.AreNeighbours(seatOfName.value(pair.first), seatOfName.value(pair.second)))
            return false;
    }
    for (const QString& name : rules.back) {
        if (roster.contains(name) &&
            room.RowOf(seatOfName.value(name)) <= room.Rows() - rules.backRows)
            return false;
    }
    for (const auto& pair : rules.keepTogether) {
        if (roster.contains(pair.first) && roster.contains(pair.second) &&
            !SideBySide(room, seatOfName.value(pair.first), seatOfName.value(pair.second)))
            return false;
    }

    pattern = ReadPatternStanding(request, seatOfName, fixedNames);
    if (!pattern.kept)
        return false;

    for (const PreviousSeating& previous : SeatingsToMoveFrom(request)) {
        if (previous.columns <= 0)
            continue;
        QHash<QString, int> before;
        for (int i = 0; i < previous.seats.size(); ++i) {
            if (roster.contains(previous.seats.at(i)))
                before.insert(previous.seats.at(i),
                              room.SeatAt(i / previous.columns + 1, i % previous.columns + 1));
        }
        for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
            if (!fixedNames.contains(it.key()) && *it != 0 && seatOfName.value(it.key()) == *it)
                return false;
        }
        if (rules.everyoneMoves == EveryoneMoves::SeatAndNeighbours) {
            for (auto a = before.constBegin(); a != before.constEnd(); ++a) {
                for (auto b = before.constBegin(); b != before.constEnd(); ++b) {
                    if (a.key() == b.key() || *a == 0 || *b == 0 || !SideBySide(room, *a, *b))
                        continue;
                    if (fixedNames.contains(a.key()) && fixedNames.contains(b.key()))
                        continue;
                    if (SideBySide(room, seatOfName.value(a.key()), seatOfName.value(b.key())))
                        return false;
                }
            }
        }
    }
    return true;
}

} // namespace

bool KeepsRules(const DrawRequest& request, const QStringList& seats)
{
    PatternStanding pattern;
    return KeepsRulesInSomeWayRound(request, seats, pattern) &&
           pattern.offPattern == pattern.fewestOpen;
}

std::vector<QStringList> EveryArrangementKeepingRules(const DrawRequest& request)
{
    QStringList texts = request.members;
    for (const QString& condition : request.conditions)
        if (condition == kEmptyMark)
            texts << kKeptEmpty;
    while (texts.size() < request.room.SeatCount())
        texts << QString();
    std::sort(texts.begin(), texts.end());
    // Every arrangement that keeps the rules in some way round, then those of them with the
    // fewest pupils off the pattern.
    std::vector<std::pair<int, QStringList>> kept;
    int fewest = std::numeric_limits<int>::max();
    do {
        PatternStanding pattern;
        if (KeepsRulesInSomeWayRound(request, texts, pattern)) {
            kept.emplace_back(pattern.offPattern, texts);
            fewest = std::min(fewest, pattern.offPattern);
        }
    } while (std::next_permutation(texts.begin(), texts.end()));
    std::vector<QStringList> fewestOff;
    for (auto& [offPattern, seats] : kept) {
        if (offPattern == fewest)
            fewestOff.push_back(std::move(seats));
    }
    return fewestOff;
}

} // namespace Rules
