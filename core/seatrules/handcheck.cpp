/*
 * Checks a seating changed by hand against the rules and conditions of a draw request, and
 * prepares the requests around that check. RequestForHandCheck builds the request, leaving out the
 * seating being changed as its own predecessor. BrokenRules maps names to seats once, tests each
 * rule against that map and leaves the sex pattern to BrokenSexPattern, which compares with what a
 * draw could reach. KeepingSeats turns seats into conditions for a further draw.
 */
#include "core/seatrules/handcheck.h"

#include "core/classmodel.h"
#include "core/seatrules/keptseats.h"
#include "core/seatrules/previousseating.h"
#include "core/seatrules/rulesinuse.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>

namespace Rules {

namespace {

const QString kEmptyMark = QStringLiteral("-");
const QString kKeptEmpty = QStringLiteral(" ");

QString SeatName(int seat)
{
    return QStringLiteral("No.%1").arg(seat);
}

// How two seats that are neighbours stand to each other.
QString HowNear(const Room& room, int a, int b)
{
    // Expects two seats already known to be neighbours: the same row alone is taken as side by
    // side, whatever the distance.
    if (room.RowOf(a) == room.RowOf(b))
        return QStringLiteral("隣");
    if (room.PositionOf(a) == room.PositionOf(b))
        return QStringLiteral("前後");
    return QStringLiteral("斜め隣");
}

// 後 and 隣にする: a member for the back rows seated nearer the desk, two members to sit side
// by side who do not.
void BackAndTogether(const DrawRequest& request, const QHash<QString, int>& seatOf,
                     QList<BrokenRule>& broken)
{
    const Room& room = request.room;
    const SeatRules& rules = request.rules;
    for (const QString& name : rules.back) {
        // A name that is not seated gives 0, which is no seat number, so the rule is passed over
        // for that member. The other rules here use 0 in the same way.
        const int seat = seatOf.value(name);
        // With 7 rows and backRows 2, rows 1 to 5 break the rule.
        if (seat != 0 && room.RowOf(seat) <= room.Rows() - rules.backRows)
            broken.append({{seat},
                           QStringLiteral("後：%1 が後ろから%2行の席ではありません")
                               .arg(name)
                               .arg(rules.backRows)});
    }
    for (const auto& pair : rules.keepTogether) {
        const int a = seatOf.value(pair.first);
        const int b = seatOf.value(pair.second);
        if (a != 0 && b != 0 && !SideBySide(room, a, b))
            broken.append({{std::min(a, b), std::max(a, b)},
                           QStringLiteral("隣にする：%1 と %2 が隣ではありません")
                               .arg(pair.first, pair.second)});
    }
}

} // namespace

QList<BrokenRule> BrokenRules(const DrawRequest& request, const QStringList& seats,
                              const QStringList& asDrawn)
{
    QList<BrokenRule> broken;
    const Room& room = request.room;
    // The seats may be fewer than the room's; seats without a text are not checked.
    const int seatCount = std::min<int>(room.SeatCount(), int(seats.size()));
    QHash<QString, int> seatOf;
    for (int s = 1; s <= seatCount; ++s) {
        const QString& text = seats.at(s - 1);
        if (!text.isEmpty() && text != kKeptEmpty)
            seatOf.insert(text, s);
    }

    // The conditions: a fixed member off their seat, a seat to be kept empty taken; the
    // rules' 指定席 and 空席 among them are named as such.
    QSet<QString> fixedNames;
    for (int s = 1; s <= seatCount && s <= request.conditions.size(); ++s) {
        const QString& condition = request.conditions.at(s - 1);
        if (condition.isEmpty())
            continue;
        const bool kept = IsKeptSeatCondition(request.rules, s, condition);
        if (condition == kEmptyMark) {
            const QString& text = seats.at(s - 1);
            if (!text.isEmpty() && text != kKeptEmpty)
                broken.append({{s},
                               (kept ? QStringLiteral("空席：") : QStringLiteral("条件：")) +
                                   QStringLiteral("%1 は空ける席です（%2 が座っています）")
                                       .arg(SeatName(s), text)});
            continue;
        }
        // Remembered for the 全員移動 check below: a member whom a condition ties to a seat is not
        // blamed for staying there.
        fixedNames.insert(condition);
        if (seats.at(s - 1) != condition) {
            // Marks both the seat that waits for the member and the one they sit on now. If No.5
            // is fixed for someone now on No.2, the seats are 2 and 5; if they sit nowhere, only
            // 5. Sorting keeps the ascending order that BrokenRule promises.
            QList<int> where{s};
            if (const int now = seatOf.value(condition); now != 0)
                where.append(now);
            std::sort(where.begin(), where.end());
            broken.append(
                {where, (kept ? QStringLiteral("指定席：") : QStringLiteral("条件：")) +
                            QStringLiteral("%1 の席は %2 です").arg(condition, SeatName(s))});
        }
    }

    const SeatRules& rules = request.rules;
    for (const QString& name : rules.front) {
        const int seat = seatOf.value(name);
        if (seat != 0 && room.RowOf(seat) > rules.frontRows)
            broken.append(
                {{seat},
                 QStringLiteral("前：%1 が前から%2行より後ろです").arg(name).arg(rules.frontRows)});
    }
    for (const auto& pair : rules.keepApart) {
        const int a = seatOf.value(pair.first);
        const int b = seatOf.value(pair.second);
        if (a != 0 && b != 0 && room.AreNeighbours(a, b))
            broken.append({{std::min(a, b), std::max(a, b)},
                           QStringLiteral("離す：%1 と %2 が%3です")
                               .arg(pair.first, pair.second, HowNear(room, a, b))});
    }
    BackAndTogether(request, seatOf, broken);
    // The column count is a divisor below, so a previous seating without columns is skipped.
    if (rules.everyoneMoves != EveryoneMoves::No && request.previous &&
        request.previous->columns > 0) {
        const PreviousSeating& previous = *request.previous;
        for (int i = 0; i < previous.seats.size(); ++i) {
            const QString& name = previous.seats.at(i);
            const int now = seatOf.value(name);
            if (now == 0 || fixedNames.contains(name))
                continue;
            // The old seat is compared by row and position, since the room may have had another
            // width. With 6 columns then, index 8 is row 2, position 3, and that place is looked
            // up in the present room.
            const int before = room.SeatAt(i / previous.columns + 1, i % previous.columns + 1);
            if (before == now)
                broken.append({{now}, QStringLiteral("全員移動：%1 が前回と同じ席です").arg(name)});
        }
    }
    if (std::optional<BrokenRule> pattern = BrokenSexPattern(request, seats, asDrawn))
        broken.append(std::move(*pattern));
    return broken;
}

std::optional<BrokenRule> BrokenSexPattern(const DrawRequest& request, const QStringList& seats,
                                           const QStringList& asDrawn)
{
    if (request.rules.sexPattern == SexPattern::None || !request.rules.hasSexes())
        return std::nullopt;
    const int seatCount = request.room.SeatCount();
    const QSet<QString> members(request.members.begin(), request.members.end());
    // Only members of the request enter the map, so blanks, free seats and unknown names do not
    // count towards the pattern.
    auto seated = [&](const QStringList& texts) {
        QHash<QString, int> seatOf;
        for (int s = 1; s <= std::min<int>(seatCount, int(texts.size())); ++s)
            if (members.contains(texts.at(s - 1)))
                seatOf.insert(texts.at(s - 1), s);
        return seatOf;
    };
    // The result is dereferenced by the callers, so the list must not be empty; both check that
    // first. Of equally good ways the first is taken.
    auto fewestOff = [](const std::vector<PatternWayStanding>& ways) {
        return std::min_element(ways.begin(), ways.end(), [](const auto& a, const auto& b) {
            return a.offSeats.size() < b.offSeats.size();
        });
    };

    // Where a seat change seats them: the fixed members on their seats, the others on the
    // lowest free seats; the fewest off in a way round the fixed members leave open.
    QHash<QString, int> drawnSeatOf;
    QSet<QString> fixedNames;
    QList<int> freeSeats;
    for (int s = 1; s <= seatCount; ++s) {
        const QString condition =
            s <= request.conditions.size() ? request.conditions.at(s - 1) : QString();
        // A seat whose condition is neither a member nor empty, such as the mark for a seat kept
        // empty, goes into neither group, so nobody is placed on it below.
        if (members.contains(condition)) {
            drawnSeatOf.insert(condition, s);
            fixedNames.insert(condition);
        } else if (condition.isEmpty()) {
            freeSeats.append(s);
        }
    }
    // Free seats were collected in ascending order, so taking the first gives the lowest. Members
    // left when the seats run out stay unplaced.
    for (const QString& name : request.members)
        if (!fixedNames.contains(name) && !freeSeats.isEmpty())
            drawnSeatOf.insert(name, freeSeats.takeFirst());
    // The largest int stands for "no open way found"; if it survives the loop there is no measure
    // to judge by and nothing is reported.
    int allowed = std::numeric_limits<int>::max();
    for (const PatternWayStanding& way : StandingToSexPattern(request, drawnSeatOf, fixedNames))
        if (way.open)
            allowed = std::min(allowed, way.pushedOff);
    if (allowed == std::numeric_limits<int>::max())
        return std::nullopt;
    // The draw itself may have left more pupils off than the numbers require, and that must not be
    // held against the teacher. If the numbers push off 1 but the draw left 3, then 3 are allowed
    // and only a fourth is reported.
    if (!asDrawn.isEmpty()) {
        const auto drawn = StandingToSexPattern(request, seated(asDrawn), fixedNames);
        if (!drawn.empty())
            allowed = std::max(allowed, int(fewestOff(drawn)->offSeats.size()));
    }

    const std::vector<PatternWayStanding> now =
        StandingToSexPattern(request, seated(seats), fixedNames);
    if (now.empty())
        return std::nullopt;
    const PatternWayStanding& best = *fewestOff(now);
    if (best.offSeats.size() <= allowed)
        return std::nullopt;
    // 市松の並び, 列の並び, 前回と同じ並び.
    const SexPattern pattern = request.rules.sexPattern;
    QString text =
        QStringLiteral("男女の並び：%1%2並びから %3 人が外れています")
            .arg(SexPatternWord(pattern))
            .arg(pattern == SexPattern::SameAsPrevious ? QString() : QStringLiteral("の"))
            .arg(best.offSeats.size());
    if (allowed > 0)
        text += QStringLiteral("（席替えでは %1 人まで）").arg(allowed);
    return BrokenRule{best.offSeats, text};
}

DrawRequest RequestForHandCheck(const ClassModel& model, const SeatRules& rules)
{
    // The seating being changed is this run's last seat change: as drawn, or as changed so
    // far. Neither is its own previous one, wherever it was kept (the roster's record holds
    // it as its newest entry; a saved result puts it into the history list).
    QList<QStringList> beingChanged;
    if (model.drawnSeating())
        beingChanged << model.drawnSeating()->seatTexts();
    if (model.seating())
        beingChanged << model.seating()->seatTexts();
    auto isBeingChanged = [&](const PreviousSeating& seating) {
        return beingChanged.contains(seating.seats);
    };
    // One seat change more from the record, for the one left aside.
    SeatRules lookingFurther = rules;
    // Leaving the newest seating aside would otherwise leave the rules one short. With movesCount
    // 2, three are asked for, and two remain once the newest is dropped.
    lookingFurther.movesCount = rules.movesCount + 1;
    DrawRequest request = RequestFromClass(model, lookingFurther);
    // The raised count served only the lookup; the check itself must run under the rules as given.
    request.rules = rules;
    // Only the newest seating is compared, by its seat texts; when it is the one being changed,
    // the next older one moves up.
    if (request.previous && isBeingChanged(*request.previous)) {
        request.previous.reset();
        if (!request.earlier.isEmpty())
            request.previous = request.earlier.takeFirst();
    }
    if (request.previous) {
        // The previous seating counts as one of movesCount, hence the 1. When nothing was dropped
        // above, this removes the extra one asked for, oldest end first.
        while (request.earlier.size() + 1 > rules.movesCount)
            request.earlier.removeLast();
        return request;
    }
    // Nothing older was found, so the search falls back on this run's seat changes, without the
    // last one, which is being changed. Writing the loop test as i + 1 < size also holds for an
    // empty list, where size - 1 would wrap around. The seatings being changed are passed along so
    // that the search can leave them out.
    request.earlier.clear();
    QList<PreviousSeating> before;
    const std::vector<Seating>& thisRun = model.seatChangesThisRun();
    for (std::size_t i = 0; i + 1 < thisRun.size(); ++i)
        before.append({thisRun[i].room().Columns(), thisRun[i].seatTexts()});
    request.previous = FindPreviousSeating(request.members, before, QString(), beingChanged);
    return request;
}

DrawRequest KeepingSeats(DrawRequest request, const QStringList& seats, const QList<int>& kept)
{
    const int seatCount = request.room.SeatCount();
    // The conditions may stop short of the room's last seat; padding lets the loop below index
    // every seat.
    while (request.conditions.size() < seatCount)
        request.conditions << QString();
    // Collected before any condition is altered, because a member's old condition may stand on a
    // lower seat number than the seat they are kept on.
    QSet<QString> keptNames;
    for (int seat : kept) {
        if (request.room.HasSeat(seat) && seat <= seats.size())
            keptNames.insert(seats.at(seat - 1));
    }
    for (int s = 1; s <= seatCount; ++s) {
        QString& condition = request.conditions[s - 1];
        // A kept seat takes what it holds now, replacing any condition it had.
        if (kept.contains(s)) {
            const QString& text = s <= seats.size() ? seats.at(s - 1) : QString();
            // A kept empty seat stays empty; a kept free seat (no member) stays free.
            condition = text == kKeptEmpty ? kEmptyMark : text;
        } else if (keptNames.contains(condition)) {
            // Without this a member could be fixed to two seats: kept on No.3 while an older
            // condition still ties them to No.10. No.10 is then open to the draw.
            condition.clear();
        }
    }
    return request;
}

} // namespace Rules
