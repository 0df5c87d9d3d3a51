// The classroom: how many seats stand side by side (columns) and how many rows there are
// from the teacher's desk to the back, how the seats are numbered, which seats are
// neighbours, and where each screen draws the seats, their numbers and the desk.
//
// Numbering: No.1 is in the row nearest the desk at the right end as seen on the screen;
// the numbers run leftwards along the row, then continue in the next row away from the desk.
// Rows are counted from the desk (row 1 nearest), positions within a row from the right.
//
// The default room of 4 columns and 7 rows is laid out exactly as the screens always were
// (including their few irregular row distances). A larger room keeps the rows nearest the
// desk where they are and adds the further rows above them at the regular distance; columns
// are centred on the desk. Screens never shrink below their default size.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

class Room {
public:
    static constexpr int MinColumns = 1;
    static constexpr int MaxColumns = 8;
    static constexpr int MinRows = 1;
    static constexpr int MaxRows = 10;
    static constexpr int DefaultColumns = 4;
    static constexpr int DefaultRows = 7;
    static constexpr int MaxSeatCount = MaxColumns * MaxRows;

    // The default room, 4 × 7.
    constexpr Room() = default;
    // A room of the given size, or nullopt when a side is out of range.
    static std::optional<Room> Sized(int columns, int rows);

    constexpr int Columns() const { return m_columns; }
    constexpr int Rows() const { return m_rows; }
    constexpr int SeatCount() const { return m_columns * m_rows; }
    constexpr bool IsDefault() const
    {
        return m_columns == DefaultColumns && m_rows == DefaultRows;
    }
    constexpr bool HasSeat(int seat) const { return seat >= 1 && seat <= SeatCount(); }

    // Row of seat No.seat, 1 = nearest the desk.
    constexpr int RowOf(int seat) const { return (seat - 1) / m_columns + 1; }
    // Position of seat No.seat within its row, 1 = rightmost on the screen.
    constexpr int PositionOf(int seat) const { return (seat - 1) % m_columns + 1; }
    // The seat at a row and position, or 0 when there is none.
    constexpr int SeatAt(int row, int position) const
    {
        if (row < 1 || row > m_rows || position < 1 || position > m_columns)
            return 0;
        return (row - 1) * m_columns + position;
    }

    // Seats of one row as read on the screen from left to right ("No. 8  ～ No. 5" for row 2
    // of the default room): the first and the last of that reading.
    constexpr int LeftmostSeatOfRow(int row) const { return SeatAt(row, m_columns); }
    constexpr int RightmostSeatOfRow(int row) const { return SeatAt(row, 1); }

    // Neighbours of a seat, each list in seat order.
    std::vector<int> SideBySide(int seat) const;   // same row, next position
    std::vector<int> FrontAndBack(int seat) const; // same position, next row
    std::vector<int> Diagonal(int seat) const;     // next row and next position
    // All eight kinds together.
    std::vector<int> Neighbours(int seat) const;
    bool AreNeighbours(int first, int second) const;

    friend constexpr bool operator==(const Room&, const Room&) = default;

private:
    constexpr Room(int columns, int rows) : m_columns(columns), m_rows(rows) {}
    int m_columns = DefaultColumns;
    int m_rows = DefaultRows;
};

// The room set by the teacher: settings OptColumns and OptRows; a missing or invalid value
// gives the default side (4 and 7). Nothing is written back.
Room LoadRoomSetting();
void SaveRoomSetting(const Room& room);
// Whether the teacher has ever set the room (either key stored).
bool RoomSettingStored();

// The three screens that show the seats, each with its own sizes and distances.
enum class SeatScreenKind {
    Result,       // RESULT Label3
    RosterEditor, // TOUROKU Text1
    Conditions,   // COND Text1, inside the classroom frame
};

// Where one screen draws a room. Every rectangle is in twips; seat boxes, numbers, the desk
// and the check boxes are relative to the client area (RESULT, TOUROKU) or to the classroom
// frame (COND). Seat numbers are 1..SeatCount.
class RoomLayout {
public:
    RoomLayout(const Room& room, SeatScreenKind kind);

    const Room& room() const { return m_room; }

    QRect SeatBox(int seat) const;
    QRect NumberCaption(int seat) const;
    QRect Desk() const;

    // How much wider and taller than the default the screen's client area is.
    int ExtraWidth() const;
    int ExtraHeight() const { return m_extraHeight; }
    // The client area below the menu bar (toolbar and status bar included).
    QSize ClientSize() const;

    // The conditions screen only. The keep-empty check box of a seat (in the classroom
    // frame); the member list frame and the classroom frame (in the client area); the list's
    // title and its name labels (in the member list frame), member index 0..SeatCount-1.
    QRect KeepEmptyCheck(int seat) const;
    QRect MemberListFrame() const;
    QRect ClassroomFrame() const;
    QRect MemberListTitle() const;
    QRect MemberName(int index) const;
    int NamesPerColumn() const;
    int NameColumns() const;

private:
    int seatLeft(int position) const;
    int seatTop(int row) const;
    int memberListExtraWidth() const;

    Room m_room;
    SeatScreenKind m_kind;
    int m_extraWidth = 0;  // of the seat area
    int m_extraHeight = 0; // of the whole screen
};
