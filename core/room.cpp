/*
 * Checks room sizes, finds the seats around a seat, keeps the room's shape in the settings, and
 * computes where the boxes, captions, desk and member list stand. A RoomLayout starts from the
 * drawing of the default room on one screen and works out once how much wider and taller the given
 * room makes it; the position methods then add that growth to the default figures. Row 1 is drawn
 * lowest, next to the desk, and position 1 at the right.
 */
#include "core/room.h"

#include "core/module1.h"

#include <QPoint>
#include <algorithm>
#include <array>

std::optional<Room> Room::Sized(int columns, int rows)
{
    if (columns < MinColumns || columns > MaxColumns || rows < MinRows || rows > MaxRows)
        return std::nullopt;
    return Room(columns, rows);
}

namespace {

// Each step is (positions, rows) away from the seat. A step for which SeatAt gives 0 leads to no
// seat and is dropped, so seats at the edge get fewer entries; a seat the room does not have gets
// none. The result is in ascending seat order, whatever the order of the steps. In the default
// room seat 6 is row 2, position 2, and its eight neighbours are 1, 2, 3, 5, 7, 9, 10 and 11.
std::vector<int> seatsAround(const Room& room, int seat, std::initializer_list<QPoint> steps)
{
    std::vector<int> found;
    if (!room.HasSeat(seat))
        return found;
    const int row = room.RowOf(seat);
    const int position = room.PositionOf(seat);
    for (const QPoint& step : steps) {
        if (const int other = room.SeatAt(row + step.y(), position + step.x()))
            found.push_back(other);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

std::vector<int> Room::SideBySide(int seat) const
{
    return seatsAround(*this, seat, {{-1, 0}, {1, 0}});
}

std::vector<int> Room::FrontAndBack(int seat) const
{
    return seatsAround(*this, seat, {{0, -1}, {0, 1}});
}

std::vector<int> Room::Diagonal(int seat) const
{
    return seatsAround(*this, seat, {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}});
}

std::vector<int> Room::Neighbours(int seat) const
{
    return seatsAround(*this, seat,
                       {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}});
}

// A seat is not its own neighbour, since no step is (0, 0).
bool Room::AreNeighbours(int first, int second) const
{
    const std::vector<int> around = Neighbours(first);
    return std::find(around.begin(), around.end(), second) != around.end();
}

namespace {

// A side read from the settings: whole digits within the range, otherwise the fallback.
int sideSetting(const QString& key, int minimum, int maximum, int fallback)
{
    bool ok = false;
    const int value = Module1::GetSetting(key).trimmed().toInt(&ok);
    // A missing or non-numeric text leaves ok false and so takes the fallback, just as a number
    // out of range does.
    return ok && value >= minimum && value <= maximum ? value : fallback;
}

} // namespace

Room LoadRoomSetting()
{
    const int columns = sideSetting(QStringLiteral("OptColumns"), Room::MinColumns,
                                    Room::MaxColumns, Room::DefaultColumns);
    const int rows =
        sideSetting(QStringLiteral("OptRows"), Room::MinRows, Room::MaxRows, Room::DefaultRows);
    // Each side has fallen back by itself, so an unusable column count still keeps a good row
    // count.
    return Room::Sized(columns, rows).value_or(Room());
}

// True when either key holds any text, even one that LoadRoomSetting would replace with the
// default.
bool RoomSettingStored()
{
    return !Module1::GetSetting(QStringLiteral("OptColumns")).isEmpty() ||
           !Module1::GetSetting(QStringLiteral("OptRows")).isEmpty();
}

void SaveRoomSetting(const Room& room)
{
    Module1::SaveSetting(QStringLiteral("OptColumns"), QString::number(room.Columns()));
    Module1::SaveSetting(QStringLiteral("OptRows"), QString::number(room.Rows()));
}

namespace {

// One screen's drawing of the default room, in twips.
struct ScreenGeometry {
    // Tops fall as the row number rises, because the desk is at the bottom. They are a table
    // because the spacing is uneven: on the result screen 3690 to 3000 is 690, but 3000 to 2250 is
    // 750.
    std::array<int, Room::DefaultRows> rowTop; // row 1..7 of the default room
    int rowPitch;                              // for rows beyond the seventh
    int columnPitch;
    int boxWidth;
    int boxHeight;
    int leftMargin;  // seat area's left edge to the leftmost box
    int rightMargin; // rightmost box to the seat area's right edge
    int areaWidth;   // the seat area: the client area, or the classroom frame on COND
    QRect desk;
};

// The tables are static, so the returned reference stays valid after the call.
const ScreenGeometry& geometryOf(SeatScreenKind kind)
{
    static const ScreenGeometry result{{5130, 4410, 3690, 3000, 2250, 1530, 810},
                                       720,
                                       2160,
                                       1575,
                                       345,
                                       735,
                                       735,
                                       9525,
                                       QRect(4215, 5670, 1095, 315)};
    static const ScreenGeometry roster{{5160, 4440, 3720, 3000, 2280, 1560, 840},
                                       720,
                                       2160,
                                       1575,
                                       360,
                                       735,
                                       735,
                                       9525,
                                       QRect(4215, 5700, 1095, 315)};
    static const ScreenGeometry conditions{{4620, 3960, 3300, 2640, 1980, 1320, 690},
                                           660,
                                           1650,
                                           1275,
                                           285,
                                           420,
                                           180,
                                           6825,
                                           QRect(3030, 5100, 975, 285)};
    switch (kind) {
    case SeatScreenKind::Result:
        return result;
    case SeatScreenKind::RosterEditor:
        return roster;
    case SeatScreenKind::Conditions:
        break;
    }
    return conditions;
}

int blockWidth(const ScreenGeometry& g, int columns)
{
    return (columns - 1) * g.columnPitch + g.boxWidth;
}

// The default screens' client area.
constexpr int DefaultClientWidth = 9525;
constexpr int DefaultClientHeight = 6555;

// The conditions screen's member list: two columns of fourteen names in the default room.
constexpr int NameColumnPitch = 1230;
constexpr int DefaultNameColumns = 2;
constexpr int DefaultNamesPerColumn = 14;

} // namespace

RoomLayout::RoomLayout(const Room& room, SeatScreenKind kind) : m_room(room), m_kind(kind)
{
    const ScreenGeometry& g = geometryOf(kind);
    const int needed = blockWidth(g, room.Columns()) + g.leftMargin + g.rightMargin;
    // The default four columns fill the area exactly (on the result screen 8055 + 735 + 735 =
    // 9525), so they add nothing. A smaller room also adds 0: the screen grows but never shrinks.
    m_extraWidth = std::max(0, needed - g.areaWidth);
    m_extraHeight = std::max(0, room.Rows() - Room::DefaultRows) * g.rowPitch;
}

int RoomLayout::seatLeft(int position) const
{
    const ScreenGeometry& g = geometryOf(m_kind);
    // Twice the centre line of the boxes, which the default room puts (almost) on the desk.
    const int centreTwice = 2 * g.leftMargin + blockWidth(g, Room::DefaultColumns) + m_extraWidth;
    // Centring the block keeps a narrower room in line with the desk. For the default room on the
    // result screen this is (9525 - 8055) / 2 = 735; position 1, the rightmost, is then at 735 + 3
    // * 2160 = 7215.
    const int leftmost = (centreTwice - blockWidth(g, m_room.Columns())) / 2;
    return leftmost + (m_room.Columns() - position) * g.columnPitch;
}

int RoomLayout::seatTop(int row) const
{
    const ScreenGeometry& g = geometryOf(m_kind);
    if (row <= Room::DefaultRows)
        return g.rowTop[std::size_t(row - 1)] + m_extraHeight;
    // Rows beyond the seventh go upwards, and the extra height pushes everything down to make
    // room. With eight rows on the result screen, row 8 is at 810 - 720 + 720 = 810, where row 7
    // stands in the default room, and row 1 moves from 5130 to 5850.
    return g.rowTop.back() - (row - Room::DefaultRows) * g.rowPitch + m_extraHeight;
}

// On the conditions screen the box is relative to the classroom frame, so the growth of the member
// list is not added here.
QRect RoomLayout::SeatBox(int seat) const
{
    const ScreenGeometry& g = geometryOf(m_kind);
    return QRect(seatLeft(m_room.PositionOf(seat)), seatTop(m_room.RowOf(seat)), g.boxWidth,
                 g.boxHeight);
}

QRect RoomLayout::NumberCaption(int seat) const
{
    const QRect box = SeatBox(seat);
    const bool oneDigit = seat < 10;
    switch (m_kind) {
    case SeatScreenKind::Result: {
        QRect caption(box.left() + (oneDigit ? 555 : 495), box.top() - 240, oneDigit ? 495 : 615,
                      255);
        // The default room's captions were placed by hand: three differ from the rule.
        if (m_room.IsDefault()) {
            if (seat == 4 || seat == 8)
                caption.setWidth(615);
            else if (seat == 25)
                caption.moveLeft(box.left() + 465);
        }
        return caption;
    }
    case SeatScreenKind::RosterEditor:
        return QRect(box.left(), box.top() - 270, box.width(), 255);
    case SeatScreenKind::Conditions:
        break;
    }
    // From seat 10 on the caption starts 360 into the box and ends at its right edge; a one-digit
    // caption has the same width but starts 60 further right.
    return QRect(box.left() + (oneDigit ? 420 : 360), box.top() - 240, box.width() - 360, 255);
}

QRect RoomLayout::Desk() const
{
    // Half the extra width keeps the desk under the centre of the seats, and the whole extra
    // height keeps it below row 1.
    return geometryOf(m_kind).desk.translated(m_extraWidth / 2, m_extraHeight);
}

int RoomLayout::memberListExtraWidth() const
{
    // Only the conditions screen has a member list, so the other screens widen for the seats
    // alone.
    return m_kind == SeatScreenKind::Conditions
               ? (NameColumns() - DefaultNameColumns) * NameColumnPitch
               : 0;
}

int RoomLayout::ExtraWidth() const
{
    return m_extraWidth + memberListExtraWidth();
}

QSize RoomLayout::ClientSize() const
{
    return QSize(DefaultClientWidth + ExtraWidth(), DefaultClientHeight + m_extraHeight);
}

QRect RoomLayout::KeepEmptyCheck(int seat) const
{
    const QRect box = SeatBox(seat);
    return QRect(box.left() - 240, box.top() - 120, 255, 495);
}

int RoomLayout::NamesPerColumn() const
{
    // Each further row of seats makes room for two more names.
    return DefaultNamesPerColumn + 2 * std::max(0, m_room.Rows() - Room::DefaultRows);
}

int RoomLayout::NameColumns() const
{
    const int perColumn = NamesPerColumn();
    // Rounds up, so that a partly filled last column is counted: 28 names at 14 a column need 2,
    // while 35 would need (35 + 13) / 14 = 3.
    return std::max(DefaultNameColumns, (m_room.SeatCount() + perColumn - 1) / perColumn);
}

QRect RoomLayout::MemberListFrame() const
{
    return QRect(60, 390, 2565 + memberListExtraWidth(), 5775 + m_extraHeight);
}

QRect RoomLayout::ClassroomFrame() const
{
    // Moves right by as much as the member list widens, so the two frames keep their places side
    // by side.
    return QRect(2610 + memberListExtraWidth(), 390, 6825 + m_extraWidth, 5775 + m_extraHeight);
}

QRect RoomLayout::MemberListTitle() const
{
    return QRect(630 + memberListExtraWidth() / 2, 360, 1335, 285);
}

// The index counts from 0, down each column in turn. In the default room index 13 is the last line
// of the first column, at 780 + 6 * 690 + 330 = 5250, and index 14 starts the second column at
// left 1320, top 780.
QRect RoomLayout::MemberName(int index) const
{
    const int perColumn = NamesPerColumn();
    const int column = index / perColumn;
    const int line = index % perColumn;
    // Names stand in pairs: 330 between the two of a pair, 690 from pair to pair.
    const int top = 780 + (line / 2) * 690 + (line % 2) * 330;
    return QRect(90 + column * NameColumnPitch, top, 1155, 255);
}
