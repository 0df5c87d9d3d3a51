// The classroom model: numbering, rows and positions, neighbours, the screens' seat
// rectangles for every size, and the room setting.
#include "core/module1.h"
#include "core/room.h"
#include "platform/twips.h"
#include "support/testenv.h"

#include <QSet>
#include <QTest>

// Checks how a classroom of columns by rows is numbered, laid out and stored as a setting. Room
// holds the arithmetic between seat number, row and position, and RoomLayout turns a Room plus a
// SeatScreenKind into rectangles in twips. The default 4 x 7 room is compared with fixed
// coordinates, while other sizes are held to general rules such as no overlaps, a centred desk and
// a screen that fits. Tables made by the _data slots feed the test slots of the same name, and
// several share one set of sample rooms. The setting tests go through the Module1 store, whose
// state is reset before each run.
Q_DECLARE_METATYPE(SeatScreenKind)

class tst_room : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each data row as well as before each plain test, so a setting
    // saved by one row cannot reach the next.
    void init() { TestEnv::resetState(); }
    // Qt Test finds these by name through the meta-object: a slot X_data fills the table and X
    // then runs once per row. Renaming one of a pair without the other breaks the link, and a
    // function outside the private slots is not run as a test.
    void defaultRoomDrawsTheSeatsWhereTheScreensAlwaysHad_data();
    void defaultRoomDrawsTheSeatsWhereTheScreensAlwaysHad();
    void defaultRoomDrawsTheDeskAndClientArea_data();
    void defaultRoomDrawsTheDeskAndClientArea();
    void defaultResultCaptionsKeepTheirHandPlacedPositions();
    void defaultConditionsMemberListIsTwoColumnsOfFourteen();
    void sizesOutsideTheRangeAreRefused_data();
    void sizesOutsideTheRangeAreRefused();
    void numberingStartsAtTheDeskOnTheRightAndRunsLeftwards_data();
    void numberingStartsAtTheDeskOnTheRightAndRunsLeftwards();
    void rowAndPositionAreTheInverseOfTheSeatNumber_data();
    void rowAndPositionAreTheInverseOfTheSeatNumber();
    void neighbours_data();
    void neighbours();
    void everyLayoutKeepsSeatsApartInsideTheScreen_data();
    void everyLayoutKeepsSeatsApartInsideTheScreen();
    void seatsAreCentredOnTheDesk_data();
    void seatsAreCentredOnTheDesk();
    void largestRoomFitsASchoolLaptopScreen_data();
    void largestRoomFitsASchoolLaptopScreen();
    void memberListHoldsOneLabelPerSeatInsideItsFrame_data();
    void memberListHoldsOneLabelPerSeatInsideItsFrame();
    void roomSettingIsReadWithDefaultsForMissingOrInvalidValues_data();
    void roomSettingIsReadWithDefaultsForMissingOrInvalidValues();
    void roomSettingIsSavedAndReadBack();
};

namespace {

// Shorthand for tests that need a size known to be valid. A refused size ends the whole program
// through qFatal, so the empty optional is never dereferenced and a bad sample cannot pass
// unnoticed.
Room room(int columns, int rows)
{
    const std::optional<Room> sized = Room::Sized(columns, rows);
    if (!sized)
        qFatal("room %d x %d refused", columns, rows);
    return *sized;
}

// The samples include both ends of the accepted range, 1 x 1 and 8 x 10, and the default 4 x 7. 4
// x 10 grows only in depth and 8 x 7 only in width, which separates faults in one direction from
// faults in the other.
QList<Room> sampleRooms()
{
    return {room(1, 1), room(3, 7), room(4, 7), room(4, 10), room(5, 6),
            room(6, 6), room(8, 5), room(8, 7), room(7, 9),  room(8, 10)};
}

// Crosses the 10 sample rooms with the 3 screens into 30 rows. It must be called from a _data
// slot, because addColumn and addRow act on the table Qt Test is filling at that moment.
void addRoomRows()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // QFETCH looks a column up by this exact name and type, so every test using this table must
    // fetch "columns", "rows" and "kind" as int, int and SeatScreenKind.
    QTest::addColumn<SeatScreenKind>("kind");
    const QList<std::pair<SeatScreenKind, const char*>> kinds = {
        {SeatScreenKind::Result, "RESULT"},
        {SeatScreenKind::RosterEditor, "TOUROKU"},
        {SeatScreenKind::Conditions, "COND"}};
    for (const Room& r : sampleRooms())
        for (const auto& [kind, name] : kinds)
            QTest::addRow("%s %dx%d", name, r.Columns(), r.Rows())
                << r.Columns() << r.Rows() << kind;
}

} // namespace

void tst_room::defaultRoomDrawsTheSeatsWhereTheScreensAlwaysHad_data()
{
    QTest::addColumn<SeatScreenKind>("kind");
    // Index 0 is position 1, the rightmost seat, so the values fall from right to left.
    QTest::addColumn<QList<int>>("lefts"); // position 1..4
    // Index 0 is row 1, nearest the desk at the bottom, so it has the largest y.
    QTest::addColumn<QList<int>>("tops");  // row 1..7
    QTest::addColumn<QSize>("boxSize");
    // The row spacing is not even: it is 720 twips except around row 4, where 3690 to 3000 is 690
    // and 3000 to 2250 is 750. A single fixed pitch would put row 4 at 2970 and fail.
    QTest::newRow("RESULT Label3")
        << SeatScreenKind::Result << QList<int>{7215, 5055, 2895, 735}
        << QList<int>{5130, 4410, 3690, 3000, 2250, 1530, 810} << QSize(1575, 345);
    QTest::newRow("TOUROKU Text1")
        << SeatScreenKind::RosterEditor << QList<int>{7215, 5055, 2895, 735}
        << QList<int>{5160, 4440, 3720, 3000, 2280, 1560, 840} << QSize(1575, 360);
    // Rows are 660 twips apart except the last step, 1320 to 690, which is 630. The back row
    // therefore needs its own offset in the default room.
    QTest::newRow("COND Text1") << SeatScreenKind::Conditions << QList<int>{5370, 3720, 2070, 420}
                                << QList<int>{4620, 3960, 3300, 2640, 1980, 1320, 690}
                                << QSize(1275, 285);
}

void tst_room::defaultRoomDrawsTheSeatsWhereTheScreensAlwaysHad()
{
    QFETCH(SeatScreenKind, kind);
    QFETCH(QList<int>, lefts);
    QFETCH(QList<int>, tops);
    QFETCH(QSize, boxSize);
    // A default-constructed Room has to be the 4 x 7 one, since the expected lists hold exactly 4
    // lefts and 7 tops.
    const Room standard;
    QCOMPARE(standard.SeatCount(), 28);
    const RoomLayout layout(standard, kind);
    for (int n = 1; n <= 28; ++n) {
        // Seat numbers start at 1 and the lists at 0, hence n - 1. For No.6, 5 % 4 = 1 and 5 / 4 =
        // 1, so the result screen expects left 5055 and top 4410.
        const QRect expected(lefts[(n - 1) % 4], tops[(n - 1) / 4], boxSize.width(),
                             boxSize.height());
        QVERIFY2(layout.SeatBox(n) == expected, qPrintable(QStringLiteral("No.%1").arg(n)));
        // The result screen gets no caption check here because its captions follow no fixed offset
        // from the box; they have a table of their own further down.
        if (kind == SeatScreenKind::RosterEditor)
            QCOMPARE(layout.NumberCaption(n),
                     QRect(expected.left(), expected.top() - 270, 1575, 255));
        if (kind == SeatScreenKind::Conditions) {
            // A one-digit caption starts 60 twips further right than a two-digit one. No.9 has its
            // box at 5370 and its caption at 5790, while No.10 has them at 3720 and 4080.
            const int shift = n < 10 ? 420 : 360;
            QCOMPARE(layout.NumberCaption(n),
                     QRect(expected.left() + shift, expected.top() - 240, 915, 255));
            // The check box is 255 wide but starts only 240 left of the seat box, so the two
            // overlap by 15 twips. That overlap is expected, not a rounding slip.
            QCOMPARE(layout.KeepEmptyCheck(n),
                     QRect(expected.left() - 240, expected.top() - 120, 255, 495));
        }
    }
}

void tst_room::defaultRoomDrawsTheDeskAndClientArea_data()
{
    QTest::addColumn<SeatScreenKind>("kind");
    QTest::addColumn<QRect>("desk");
    QTest::newRow("RESULT Label4") << SeatScreenKind::Result << QRect(4215, 5670, 1095, 315);
    QTest::newRow("TOUROKU Label3") << SeatScreenKind::RosterEditor << QRect(4215, 5700, 1095, 315);
    QTest::newRow("COND Label5") << SeatScreenKind::Conditions << QRect(3030, 5100, 975, 285);
}

void tst_room::defaultRoomDrawsTheDeskAndClientArea()
{
    QFETCH(SeatScreenKind, kind);
    QFETCH(QRect, desk);
    const RoomLayout layout(Room(), kind);
    QCOMPARE(layout.Desk(), desk);
    // All three screens share this client area, which is 635 x 437 pixels at 15 twips to the
    // pixel. The extra width and height count growth beyond it, so both must be 0 here.
    QCOMPARE(layout.ClientSize(), QSize(9525, 6555));
    QCOMPARE(layout.ExtraWidth(), 0);
    QCOMPARE(layout.ExtraHeight(), 0);
}

void tst_room::defaultResultCaptionsKeepTheirHandPlacedPositions()
{
    // Seat: number's left, top, width.
    const int table[28][3] = {
        {7770, 4890, 495}, {5610, 4890, 495}, {3450, 4890, 495}, {1290, 4890, 615},
        {7770, 4170, 495}, {5610, 4170, 495}, {3450, 4170, 495}, {1290, 4170, 615},
        {7770, 3450, 495}, {5550, 3450, 615}, {3390, 3450, 615}, {1230, 3450, 615},
        {7710, 2760, 615}, {5550, 2760, 615}, {3390, 2760, 615}, {1230, 2760, 615},
        {7710, 2010, 615}, {5550, 2010, 615}, {3390, 2010, 615}, {1230, 2010, 615},
        {7710, 1290, 615}, {5550, 1290, 615}, {3390, 1290, 615}, {1230, 1290, 615},
        {7680, 570, 615},  {5550, 570, 615},  {3390, 570, 615},  {1230, 570, 615},
    };
    const RoomLayout layout(Room(), SeatScreenKind::Result);
    for (int n = 1; n <= 28; ++n) {
        const auto& row = table[n - 1];
        QCOMPARE(layout.NumberCaption(n), QRect(row[0], row[1], row[2], 255));
    }
}

void tst_room::defaultConditionsMemberListIsTwoColumnsOfFourteen()
{
    // The steps alternate between 330 and 360 twips, starting with 330, so a constant step of 345
    // would miss every second label.
    const int tops[14] = {780,  1110, 1470, 1800, 2160, 2490, 2850,
                          3180, 3540, 3870, 4230, 4560, 4920, 5250};
    const RoomLayout layout(Room(), SeatScreenKind::Conditions);
    QCOMPARE(layout.NameColumns(), 2);
    QCOMPARE(layout.NamesPerColumn(), 14);
    // Names are indexed from 0, unlike seats. k = 20 lies in the second column, at left 1320 and
    // tops[6] = 2850.
    for (int k = 0; k < 28; ++k)
        QCOMPARE(layout.MemberName(k), QRect(k < 14 ? 90 : 1320, tops[k % 14], 1155, 255));
    // The two frames share 15 twips: this one ends at 60 + 2565 = 2625 and the classroom frame
    // begins at 2610.
    QCOMPARE(layout.MemberListFrame(), QRect(60, 390, 2565, 5775));
    QCOMPARE(layout.ClassroomFrame(), QRect(2610, 390, 6825, 5775));
    QCOMPARE(layout.MemberListTitle(), QRect(630, 360, 1335, 285));
}

void tst_room::sizesOutsideTheRangeAreRefused_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("1x1") << 1 << 1 << true;
    QTest::newRow("8x10") << 8 << 10 << true;
    QTest::newRow("0 columns") << 0 << 7 << false;
    QTest::newRow("9 columns") << 9 << 7 << false;
    QTest::newRow("0 rows") << 4 << 0 << false;
    QTest::newRow("11 rows") << 4 << 11 << false;
    // The product of -4 and -7 is 28, a valid seat count, so columns and rows must each be checked
    // on their own.
    QTest::newRow("negative") << -4 << -7 << false;
}

void tst_room::sizesOutsideTheRangeAreRefused()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(bool, accepted);
    const std::optional<Room> sized = Room::Sized(columns, rows);
    QCOMPARE(sized.has_value(), accepted);
    // The contents are read only when there is a value. The comparison above has already ended the
    // test if acceptance was not as expected.
    if (sized) {
        QCOMPARE(sized->Columns(), columns);
        QCOMPARE(sized->Rows(), rows);
        QCOMPARE(sized->SeatCount(), columns * rows);
    }
}

void tst_room::numberingStartsAtTheDeskOnTheRightAndRunsLeftwards_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("seat");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("position");
    // The default room, as the non-print rows dialog reads its rows.
    QTest::newRow("4x7 No.1") << 4 << 7 << 1 << 1 << 1;
    // No.4 and No.5 straddle the end of a row, where an off-by-one in the division or remainder
    // shows. The rule is seat = (row - 1) * columns + position.
    QTest::newRow("4x7 No.4") << 4 << 7 << 4 << 1 << 4;
    QTest::newRow("4x7 No.5") << 4 << 7 << 5 << 2 << 1;
    QTest::newRow("4x7 No.8") << 4 << 7 << 8 << 2 << 4;
    QTest::newRow("4x7 No.25") << 4 << 7 << 25 << 7 << 1;
    QTest::newRow("4x7 No.28") << 4 << 7 << 28 << 7 << 4;
    QTest::newRow("6x6 No.6") << 6 << 6 << 6 << 1 << 6;
    QTest::newRow("6x6 No.7") << 6 << 6 << 7 << 2 << 1;
    // In a square room swapped columns and rows would go unseen, but swapped row and position
    // would not: (6 - 1) * 6 + 5 = 35.
    QTest::newRow("6x6 No.35") << 6 << 6 << 35 << 6 << 5;
    QTest::newRow("6x6 No.36") << 6 << 6 << 36 << 6 << 6;
    QTest::newRow("8x5 No.9") << 8 << 5 << 9 << 2 << 1;
    QTest::newRow("8x5 No.40") << 8 << 5 << 40 << 5 << 8;
    // With one column each seat is a row of its own, so position stays 1 while the row equals the
    // number.
    QTest::newRow("1x10 No.10") << 1 << 10 << 10 << 10 << 1;
    QTest::newRow("8x10 No.80") << 8 << 10 << 80 << 10 << 8;
}

void tst_room::numberingStartsAtTheDeskOnTheRightAndRunsLeftwards()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, seat);
    QFETCH(int, row);
    QFETCH(int, position);
    const Room r = room(columns, rows);
    QCOMPARE(r.RowOf(seat), row);
    QCOMPARE(r.PositionOf(seat), position);
    QCOMPARE(r.SeatAt(row, position), seat);
    // On every screen the seat stands in its row's place: position 1 at the right end, row 1
    // at the bottom next to the desk.
    for (const SeatScreenKind kind :
         {SeatScreenKind::Result, SeatScreenKind::RosterEditor, SeatScreenKind::Conditions}) {
        const RoomLayout layout(r, kind);
        // Position 1 has nobody to its right, so there is nothing to compare. QRect's right() is
        // the last coordinate inside the box, so the strict comparison lets boxes touch but not
        // share a column.
        if (position > 1)
            QVERIFY(layout.SeatBox(seat).right() <
                    layout.SeatBox(r.SeatAt(row, position - 1)).left());
        if (row > 1)
            QVERIFY(layout.SeatBox(seat).bottom() <
                    layout.SeatBox(r.SeatAt(row - 1, position)).top());
        if (row == 1)
            QVERIFY(layout.SeatBox(seat).bottom() < layout.Desk().top());
    }
}

void tst_room::rowAndPositionAreTheInverseOfTheSeatNumber_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    for (const Room& r : sampleRooms())
        QTest::addRow("%dx%d", r.Columns(), r.Rows()) << r.Columns() << r.Rows();
}

void tst_room::rowAndPositionAreTheInverseOfTheSeatNumber()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    const Room r = room(columns, rows);
    // A set drops duplicates. With every seat also within HasSeat's range, a final size equal to
    // SeatCount shows that each number is produced exactly once.
    QSet<int> seen;
    for (int row = 1; row <= rows; ++row) {
        QCOMPARE(r.RightmostSeatOfRow(row), (row - 1) * columns + 1);
        QCOMPARE(r.LeftmostSeatOfRow(row), row * columns);
        for (int position = 1; position <= columns; ++position) {
            const int seat = r.SeatAt(row, position);
            QVERIFY(r.HasSeat(seat));
            QCOMPARE(r.RowOf(seat), row);
            QCOMPARE(r.PositionOf(seat), position);
            seen.insert(seat);
        }
    }
    QCOMPARE(seen.size(), r.SeatCount());
    // 0 is the answer for a place that does not exist; it can never be a seat because numbering
    // starts at 1.
    QCOMPARE(r.SeatAt(0, 1), 0);
    QCOMPARE(r.SeatAt(rows + 1, 1), 0);
    // The bare formula would give a real seat here: in a 4 x 7 room row 1, position 5 comes out as
    // No.5, which stands in row 2. SeatAt has to check the position before calculating.
    QCOMPARE(r.SeatAt(1, columns + 1), 0);
    QVERIFY(!r.HasSeat(0));
    QVERIFY(!r.HasSeat(r.SeatCount() + 1));
}

void tst_room::neighbours_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("seat");
    // The three lists are compared as vectors, so order counts and the expected numbers are in
    // ascending order.
    QTest::addColumn<std::vector<int>>("sideBySide");
    QTest::addColumn<std::vector<int>>("frontAndBack");
    QTest::addColumn<std::vector<int>>("diagonal");
    QTest::newRow("4x7 corner No.1")
        << 4 << 7 << 1 << std::vector<int>{2} << std::vector<int>{5} << std::vector<int>{6};
    // A seat with all eight neighbours: 6 - 4 and 6 + 4 give front and back, and one to either
    // side of those gives 1, 3, 9 and 11.
    QTest::newRow("4x7 middle No.6") << 4 << 7 << 6 << std::vector<int>{5, 7}
                                     << std::vector<int>{2, 10} << std::vector<int>{1, 3, 9, 11};
    QTest::newRow("4x7 row end No.8")
        << 4 << 7 << 8 << std::vector<int>{7} << std::vector<int>{4, 12} << std::vector<int>{3, 11};
    // No.4 and No.5 follow each other in number but stand at opposite ends of two rows.
    QTest::newRow("4x7 No.4 not beside No.5")
        << 4 << 7 << 4 << std::vector<int>{3} << std::vector<int>{8} << std::vector<int>{7};
    QTest::newRow("4x7 back corner No.28")
        << 4 << 7 << 28 << std::vector<int>{27} << std::vector<int>{24} << std::vector<int>{23};
    QTest::newRow("6x6 No.14") << 6 << 6 << 14 << std::vector<int>{13, 15}
                               << std::vector<int>{8, 20} << std::vector<int>{7, 9, 19, 21};
    // No.36 is in row 5, the last, so 36 + 8 = 44 lies beyond the 40 seats and only the row in
    // front remains.
    QTest::newRow("8x5 back row No.36") << 8 << 5 << 36 << std::vector<int>{35, 37}
                                        << std::vector<int>{28} << std::vector<int>{27, 29};
    QTest::newRow("1x3 single column No.2")
        << 1 << 3 << 2 << std::vector<int>{} << std::vector<int>{1, 3} << std::vector<int>{};
    QTest::newRow("1x1 alone") << 1 << 1 << 1 << std::vector<int>{} << std::vector<int>{}
                               << std::vector<int>{};
}

void tst_room::neighbours()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, seat);
    QFETCH(std::vector<int>, sideBySide);
    QFETCH(std::vector<int>, frontAndBack);
    QFETCH(std::vector<int>, diagonal);
    const Room r = room(columns, rows);
    QCOMPARE(r.SideBySide(seat), sideBySide);
    QCOMPARE(r.FrontAndBack(seat), frontAndBack);
    QCOMPARE(r.Diagonal(seat), diagonal);
    // Neighbours must return the three groups merged and sorted. For No.6 in the 4 x 7 room that
    // is 1, 2, 3, 5, 7, 9, 10, 11.
    std::vector<int> all = sideBySide;
    all.insert(all.end(), frontAndBack.begin(), frontAndBack.end());
    all.insert(all.end(), diagonal.begin(), diagonal.end());
    std::sort(all.begin(), all.end());
    QCOMPARE(r.Neighbours(seat), all);
    for (int other : all) {
        QVERIFY(r.AreNeighbours(seat, other));
        QVERIFY(r.AreNeighbours(other, seat));
    }
    // A seat does not count as its own neighbour, and the "no seat" number 0 yields an empty list.
    QVERIFY(!r.AreNeighbours(seat, seat));
    QVERIFY(r.Neighbours(0).empty());
}

void tst_room::everyLayoutKeepsSeatsApartInsideTheScreen_data()
{
    addRoomRows();
}

void tst_room::everyLayoutKeepsSeatsApartInsideTheScreen()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(SeatScreenKind, kind);
    const Room r = room(columns, rows);
    const RoomLayout layout(r, kind);
    // Seats on the conditions screen are measured from the corner of the classroom frame, so the
    // area starts at 0, 0. The other screens lose a strip of 360 twips at the top and 300 at the
    // bottom, leaving y from 360 to 6255 in the default room.
    const QRect area = kind == SeatScreenKind::Conditions
                           ? QRect(QPoint(0, 0), layout.ClassroomFrame().size())
                           : QRect(QPoint(0, 360), layout.ClientSize() - QSize(0, 360 + 300));
    QVERIFY(area.contains(layout.Desk()));
    for (int n = 1; n <= r.SeatCount(); ++n) {
        const QRect box = layout.SeatBox(n);
        QVERIFY2(area.contains(box), qPrintable(QStringLiteral("No.%1").arg(n)));
        QVERIFY(area.contains(layout.NumberCaption(n)));
        QVERIFY(!box.intersects(layout.Desk()));
        // Starting at n + 1 tests each pair once, which is 3160 pairs for the 80 seats of the
        // largest room.
        for (int m = n + 1; m <= r.SeatCount(); ++m)
            QVERIFY(!box.intersects(layout.SeatBox(m)));
    }
    if (kind == SeatScreenKind::Conditions) {
        // The left edge moves 15 twips inwards because the frames share that much by design; any
        // larger overlap fails.
        QVERIFY(
            !layout.MemberListFrame().intersects(layout.ClassroomFrame().adjusted(15, 0, 0, 0)));
        QVERIFY(QRect(QPoint(0, 0), layout.ClientSize()).contains(layout.ClassroomFrame()));
    }
    // A room no wider or taller than the default keeps the default screen.
    if (columns <= 4)
        QCOMPARE(layout.ExtraWidth(),
                 kind == SeatScreenKind::Conditions ? (layout.NameColumns() - 2) * 1230 : 0);
    // This holds for wide rooms too: 8 x 7 has 56 names to list, yet the screen may not become
    // taller for them.
    if (rows <= 7)
        QCOMPARE(layout.ExtraHeight(), 0);
}

void tst_room::seatsAreCentredOnTheDesk_data()
{
    addRoomRows();
}

void tst_room::seatsAreCentredOnTheDesk()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(SeatScreenKind, kind);
    const Room r = room(columns, rows);
    const RoomLayout layout(r, kind);
    // Spans the front row from the left edge of its highest number to the right edge of No.1,
    // since numbers run leftwards.
    const QRect row1(layout.SeatBox(r.LeftmostSeatOfRow(1)).topLeft(),
                     layout.SeatBox(r.RightmostSeatOfRow(1)).bottomRight());
    // Twice the centres; the conditions screen's desk stood 15 twips left of its seats.
    const int seatsCentre = row1.left() + row1.left() + row1.width();
    // Doubling keeps the centres in whole numbers. On the default result screen the seats give 2 *
    // 735 + 8055 = 9525 and the desk 2 * 4215 + 1095 = 9525.
    const int deskCentre = layout.Desk().left() * 2 + layout.Desk().width();
    // The 15 twips appear as 30 because both centres are doubled: 7065 for the seats against 7035
    // for the desk in the default room.
    QCOMPARE(seatsCentre - deskCentre, kind == SeatScreenKind::Conditions ? 30 : 0);
}

void tst_room::largestRoomFitsASchoolLaptopScreen_data()
{
    addRoomRows();
}

void tst_room::largestRoomFitsASchoolLaptopScreen()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(SeatScreenKind, kind);
    const RoomLayout layout(room(columns, rows), kind);
    // Client area plus a generous allowance for title bar, menu bar and window frame.
    const QSize pixels = Platform::TwipsSize(layout.ClientSize());
    // With these allowances the client area may reach at most 1346 x 668 pixels. The default
    // room's 635 x 437 is far below that, so the large samples are the ones at stake.
    QVERIFY2(pixels.width() + 20 <= 1366, qPrintable(QString::number(pixels.width())));
    QVERIFY2(pixels.height() + 100 <= 768, qPrintable(QString::number(pixels.height())));
}

void tst_room::memberListHoldsOneLabelPerSeatInsideItsFrame_data()
{
    addRoomRows();
}

void tst_room::memberListHoldsOneLabelPerSeatInsideItsFrame()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(SeatScreenKind, kind);
    // The shared table carries all three screens. QSKIP leaves the function for this row only, and
    // the conditions rows still run.
    if (kind != SeatScreenKind::Conditions)
        QSKIP("the member list is the conditions screen's");
    const Room r = room(columns, rows);
    const RoomLayout layout(r, kind);
    QVERIFY(layout.NameColumns() * layout.NamesPerColumn() >= r.SeatCount());
    const QRect frame(QPoint(0, 0), layout.MemberListFrame().size());
    QVERIFY(frame.contains(layout.MemberListTitle().adjusted(0, 285 / 2, 0, 0)));
    // At least 28 labels are checked even for smaller rooms, so MemberName must give separate
    // rectangles inside the frame for k up to 27 in a 1 x 1 room as well.
    for (int k = 0; k < std::max(28, r.SeatCount()); ++k) {
        const QRect name = layout.MemberName(k);
        QVERIFY2(frame.contains(name), qPrintable(QString::number(k)));
        for (int j = k + 1; j < std::max(28, r.SeatCount()); ++j)
            QVERIFY(!name.intersects(layout.MemberName(j)));
    }
}

void tst_room::roomSettingIsReadWithDefaultsForMissingOrInvalidValues_data()
{
    // The values are text because the settings are stored as text; a null string stands for a key
    // that is not saved at all.
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("expectedColumns");
    QTest::addColumn<int>("expectedRows");
    QTest::newRow("missing") << QString() << QString() << 4 << 7;
    QTest::newRow("6 x 6") << "6"
                           << "6" << 6 << 6;
    QTest::newRow("8 x 5") << "8"
                           << "5" << 8 << 5;
    QTest::newRow("limits") << "1"
                            << "10" << 1 << 10;
    // Each value falls back on its own: 9 columns becomes 4, while the valid 5 rows is kept.
    QTest::newRow("columns too many") << "9"
                                      << "5" << 4 << 5;
    QTest::newRow("rows zero") << "6"
                               << "0" << 6 << 7;
    // Text that only begins with a digit is refused whole, so "5x" gives the default 7 and not 5.
    QTest::newRow("not digits") << "six"
                                << "5x" << 4 << 7;
    QTest::newRow("fraction") << "5.5"
                              << "6" << 4 << 6;
    QTest::newRow("blanks around") << " 5 "
                                   << "6" << 5 << 6;
}

void tst_room::roomSettingIsReadWithDefaultsForMissingOrInvalidValues()
{
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    QFETCH(int, expectedColumns);
    QFETCH(int, expectedRows);
    Module1::LoadSettings();
    // Tests for null, not for empty, so that the "missing" row leaves the key out of the store
    // instead of saving a blank value.
    if (!columns.isNull())
        Module1::SaveSetting(QStringLiteral("OptColumns"), columns);
    if (!rows.isNull())
        Module1::SaveSetting(QStringLiteral("OptRows"), rows);
    const Room read = LoadRoomSetting();
    QCOMPARE(read.Columns(), expectedColumns);
    QCOMPARE(read.Rows(), expectedRows);
    // Reading writes nothing back.
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptColumns")),
             columns.isNull() ? QString() : columns);
}

void tst_room::roomSettingIsSavedAndReadBack()
{
    Module1::LoadSettings();
    SaveRoomSetting(room(8, 5));
    // Looking at the stored keys catches columns and rows swapped in both saving and loading,
    // which the round trip alone would hide. 8 and 5 differ for that reason.
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptColumns")), QStringLiteral("8"));
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptRows")), QStringLiteral("5"));
    QCOMPARE(LoadRoomSetting(), room(8, 5));
}

// Starts the tests with a QCoreApplication, so no display is needed; code called from here must
// not create widgets.
QTEST_GUILESS_MAIN(tst_room)
#include "tst_room.moc"
