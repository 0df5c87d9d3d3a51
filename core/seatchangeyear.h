// The class's year, read from its record of seat changes: for every member, in how many seat
// changes they sat in the front rows, in the back rows, in the window column and in the
// corridor column, and whom they sat beside how often, so that a teacher sees at a glance
// whether the year was fair.
//
// Each entry is counted in its own room. The front rows are the first rows from the desk, the
// back rows the last ones (in a room of few rows a seat may be both). The window and the
// corridor columns are the two outer columns; which is which is said as the teacher sees the
// room from the desk (the result screen's usual view, No.1 at the right end of the row
// nearest the desk). A room of one column has one column that is both. Two members sat beside
// each other when their seats stand next to each other in a row. Window-free.
#pragma once

#include "core/room.h"
#include "core/seatchangerecord.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace SeatChangeYear {

// The side of the windows, as the teacher sees the room from the desk.
enum class WindowSide { Right, Left };

// The default: the windows on the pupils' left, as in most classrooms, which is the teacher's
// right (the column of No.1).
inline constexpr WindowSide DefaultWindowSide = WindowSide::Right;

// The rows counted as front and back rows: the seat rules' 前の行数 and 後ろの行数 (both 2
// unless the rules say otherwise).
struct Bounds {
    int frontRows = 2;
    int backRows = 2;
    WindowSide window = DefaultWindowSide;
};

// The positions in a row (1 = the teacher's right, the column of No.1) of a room's window
// column and corridor column.
int WindowPosition(const Room& room, WindowSide side);
int CorridorPosition(const Room& room, WindowSide side);

struct Neighbour {
    QString name;
    int times = 0;
    friend bool operator==(const Neighbour&, const Neighbour&) = default;
};

struct MemberYear {
    QString name;
    bool inRoster = true; // false: seated in the record, no longer in the roster
    int seatChanges = 0;  // entries the member is seated in
    int front = 0;
    int back = 0;
    int window = 0;
    int corridor = 0;
    QList<Neighbour> beside; // most often first; equal counts in the order of the table
};

// One line per member: the roster's members in roster order, then anyone else the record
// seats, in the order they first appear in it. Entries are taken in any order.
QList<MemberYear> YearOf(const QList<SeatChangeRecord::Entry>& entries, const QStringList& roster,
                         const Bounds& bounds);

// Whom a member sat beside, for the table and a screen reader: "生徒03（2回）、生徒11（1回）";
// the empty text for nobody.
QString BesideText(const MemberYear& member);

} // namespace SeatChangeYear
