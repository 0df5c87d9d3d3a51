// The seat change under seat rules: a draw that is uniform among all arrangements that keep
// every rule together with the fixed and empty seats, and the search for rules that cannot be
// kept together. Window-free.
//
// What an arrangement is: the fixed members at their seats, " " at the seats kept empty, and
// the other members in the lowest-numbered free seats, one each (as the plain seat change
// places them); the free seats beyond the last member stay without a member.
//
// Method. The rules split into two kinds. 前, 後, 男女の並び and the fixed seats give each member
// a set of seats allowed to them ("unary" rules); members with the same set form a class and
// seats allowed to the same classes a type, and there are only a few of each. An arrangement
// that keeps the unary rules is a table of how many members of each class sit in each type,
// times the ways to seat them within it: a table n(c, t) is reached by
// prod(a_c!) prod(s_t!) / prod(n(c, t)!) arrangements. The draw picks a table in exact
// proportion to that number, then a uniform labelling of the seats of each type and a uniform
// order of the members of each class: every arrangement that keeps the unary rules is equally
// likely. The pair rules (離す, 全員移動) are then kept by rejection, which leaves the draw
// uniform on the arrangements that keep everything. A pattern that may be laid either way
// round (市松, 列) is a union of two such sets: one is picked in proportion to its number of
// arrangements and an arrangement is kept only when no earlier way round also holds it. With
// uneven numbers of boys and girls, only the ways round with the fewest pupils off the
// pattern are drawn from (of those that leave an arrangement keeping every rule).
// 隣にする, far too rare by chance, is kept by construction instead: the members side by side
// are placed as blocks of consecutive seats, each block's place uniform, and kept in exact
// proportion to the number of ways the others can fill the seats left (ruledraw.cpp shows why
// this is uniform); the other pair rules are then kept by rejection as above.
#pragma once

#include "core/room.h"
#include "core/seatrules/seatrules.h"
#include "platform/random.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

namespace Rules {

// Side by side in one row (the neighbours 全員移動,隣も keeps apart).
bool SideBySide(const Room& room, int seatA, int seatB);

// A seat change the rules 全員移動 and 男女の並び,前回と同じ refer to.
struct PreviousSeating {
    int columns = 4;
    QStringList seats; // seat texts, No.1 first
};

struct DrawRequest {
    Room room;
    QStringList members;    // the roster in its present order
    QStringList conditions; // per seat, No.1 first: "" free, "-" kept empty, else a fixed name
    SeatRules rules;
    std::optional<PreviousSeating> previous;
    // The seat changes before the previous one, newest first, for 全員移動 with a count of
    // more than 1 (only the first count - 1 of them are looked at).
    QList<PreviousSeating> earlier;
};

// The seatings 全員移動 keeps away from: the previous one and, for a count N, the N - 1
// before it that the request holds; none without a previous seating.
QList<PreviousSeating> SeatingsToMoveFrom(const DrawRequest& request);

struct DrawResult {
    bool ok = false;
    QString message;   // why nothing was drawn (Japanese), when not ok
    QStringList seats; // per seat, No.1 first: a name, " " (kept empty) or "" (no member)
    QStringList order; // every member in the order of their seats: the roster's new order
    long attempts = 0; // arrangements drawn before one kept every rule
};

// The rules that look back to the previous seating (全員移動, 男女の並び,前回と同じ) when the
// request has none to look back to, named as a clash names them; empty otherwise.
QStringList RulesWithoutAPreviousSeating(const DrawRequest& request);
// The request with those rules taken away.
DrawRequest WithoutRulesNeedingAPreviousSeating(DrawRequest request);
// The question asked before the countdown when such rules cannot be kept: OK draws without
// them, キャンセル stops the seat change.
QString NoPreviousSeatingQuestion(const QStringList& rules);

// Whether the rules can be kept together; the clash, naming the rules, otherwise. Decided
// within about the given time.
std::optional<QString> FindClash(const DrawRequest& request, int budgetMs = 1900);

// One seat change under the rules, uniform among the arrangements that keep them. Gives up
// (ok false, with a message) after the time given, or soon after `stop` is set. Runs on any
// thread; the random source is used by this call alone while it runs.
DrawResult DrawSeating(const DrawRequest& request, Platform::RandomSource& random,
                       int budgetMs = 5000, const std::atomic<bool>* stop = nullptr);

// Whether the seats keep every rule and condition of the request (written straight from the
// rules, for tests and the benchmark, sharing nothing with the draw's reading of them). The
// sex pattern: kept as far as the numbers allow in a way round with the fewest pupils off it
// among those the fixed pupils leave open (a way round that only the other rules close is
// not known here; the enumeration below knows it).
bool KeepsRules(const DrawRequest& request, const QStringList& seats);

// How seated pupils stand to one way round of the sex pattern (市松 and 列 have two, 前回と同じ
// one; each makes every seat a boy's, a girl's or, under 前回と同じ, neither).
struct PatternWayStanding {
    int pushedOff = 0;   // pupils the numbers push off it: more boys than boys' seats among the
                         // seats taken, more girls than girls' seats
    QList<int> offSeats; // the seats of pupils with a sex on a seat not for it, ascending
    bool open = true;    // the fixed pupils on their seats leave the pupils off it no more
                         // than the numbers push off
};
// Per way round of the request's sex pattern, for the pupils on the seats given (seatOfName)
// of whom fixedNames are fixed; none without a pattern or without sexes. A way round is kept as
// far as the numbers allow when offSeats holds no more than pushedOff.
std::vector<PatternWayStanding> StandingToSexPattern(const DrawRequest& request,
                                                     const QHash<QString, int>& seatOfName,
                                                     const QSet<QString>& fixedNames);

// Every arrangement that keeps the rules and conditions of the request, found by trying every
// order of the members over the seats (for tests and the benchmark, small rooms only); of
// those that keep the sex pattern in some way round, the ones with the fewest pupils off it;
// in ascending order of the seat texts.
std::vector<QStringList> EveryArrangementKeepingRules(const DrawRequest& request);

// The number of arrangements that keep the rules of 前, 後, 男女の並び and the fixed seats (the
// pair rules left aside), as a natural logarithm; -infinity when there is none. With 隣にする,
// the number of the draw's proposals instead (at least the arrangements that keep it too).
double LogUnaryArrangements(const DrawRequest& request);

// The time of one attempt of the draw (an arrangement drawn for the unary rules and the pair
// rules looked at), in microseconds, over the number of attempts given (for the benchmark).
double MicrosecondsPerAttempt(const DrawRequest& request, Platform::RandomSource& random,
                              long attempts);

} // namespace Rules
