/*
 * Turns a list of seat change entries into one row of counts per member. YearOf gives the roster
 * its rows first, then walks the entries, adding a row for a name it has not met and raising that
 * row's counters. Pairs in adjacent seats are counted by row number and become sorted name lists
 * only at the end. BesideText renders one such list.
 */
#include "core/seatchangeyear.h"

#include <QHash>
#include <algorithm>

namespace SeatChangeYear {

namespace {

bool isMember(const QString& seatText)
{
    return !seatText.isEmpty() && seatText != QLatin1String(" ");
}

} // namespace

int WindowPosition(const Room& room, WindowSide side)
{
    return side == WindowSide::Right ? 1 : room.Columns();
}

int CorridorPosition(const Room& room, WindowSide side)
{
    return side == WindowSide::Right ? room.Columns() : 1;
}

QList<MemberYear> YearOf(const QList<SeatChangeRecord::Entry>& entries, const QStringList& roster,
                         const Bounds& bounds)
{
    QList<MemberYear> table;
    QHash<QString, qsizetype> rowOf;
    // Hands out row numbers rather than references, because appending to the table can move its
    // rows. A name already known keeps its row and its inRoster value, so a name repeated in the
    // roster gets one row.
    auto rowFor = [&](const QString& name, bool inRoster) {
        const auto found = rowOf.constFind(name);
        if (found != rowOf.cend())
            return *found;
        MemberYear member;
        member.name = name;
        member.inRoster = inRoster;
        table << member;
        rowOf.insert(name, table.size() - 1);
        return table.size() - 1;
    };
    for (const QString& name : roster)
        rowFor(name, true);

    // Neighbour counts by row, then by the neighbour's row.
    QList<QHash<qsizetype, int>> besideCounts;
    for (const SeatChangeRecord::Entry& entry : entries) {
        const Room& room = entry.room;
        // An entry may hold fewer or more texts than its room has seats; only seats that have both
        // are counted.
        const int seats = std::min<int>(room.SeatCount(), int(entry.seats.size()));
        const int window = WindowPosition(room, bounds.window);
        const int corridor = CorridorPosition(room, bounds.window);
        for (int seat = 1; seat <= seats; ++seat) {
            const QString& name = entry.seats.at(seat - 1);
            if (!isMember(name))
                continue;
            MemberYear& member = table[rowFor(name, false)];
            ++member.seatChanges;
            const int row = room.RowOf(seat);
            const int position = room.PositionOf(seat);
            if (row <= bounds.frontRows)
                ++member.front;
            // With 7 rows and backRows 2 this takes rows 6 and 7.
            if (row > room.Rows() - bounds.backRows)
                ++member.back;
            if (position == window)
                ++member.window;
            if (position == corridor)
                ++member.corridor;
        }
        // The loop above gave every name of this entry a row, so the indexes used below are in
        // range.
        besideCounts.resize(table.size());
        for (int seat = 1; seat <= seats; ++seat) {
            const QString& name = entry.seats.at(seat - 1);
            if (!isMember(name))
                continue;
            for (int next : room.SideBySide(seat)) {
                // Each pair turns up from both of its seats; skipping the lower number counts it
                // once, and both directions are then raised together.
                if (next > seats || next < seat || !isMember(entry.seats.at(next - 1)))
                    continue;
                const qsizetype a = rowOf.value(name);
                const qsizetype b = rowOf.value(entry.seats.at(next - 1));
                ++besideCounts[a][b];
                ++besideCounts[b][a];
            }
        }
    }
    besideCounts.resize(table.size());
    for (qsizetype row = 0; row < table.size(); ++row) {
        QList<std::pair<qsizetype, int>> counts;
        for (auto it = besideCounts[row].cbegin(); it != besideCounts[row].cend(); ++it)
            counts.append({it.key(), it.value()});
        // Hash order is arbitrary, so equal counts fall back to the row number to keep the result
        // stable.
        std::sort(counts.begin(), counts.end(), [](const auto& x, const auto& y) {
            return x.second != y.second ? x.second > y.second : x.first < y.first;
        });
        for (const auto& [other, times] : counts)
            table[row].beside << Neighbour{table.at(other).name, times};
    }
    return table;
}

QString BesideText(const MemberYear& member)
{
    QStringList parts;
    for (const Neighbour& neighbour : member.beside)
        parts << QStringLiteral("%1（%2回）").arg(neighbour.name).arg(neighbour.times);
    return parts.join(QStringLiteral("、"));
}

} // namespace SeatChangeYear
