// The class's year from its record: per member the seat changes, the front and back rows,
// the window and corridor columns (as the teacher sees the room from the desk) and whom they
// sat beside, each entry counted in its own room.
#include "core/seatchangeyear.h"

#include <QTest>

using namespace SeatChangeYear;
using SeatChangeRecord::Entry;

class tst_seatchangeyear : public QObject {
    Q_OBJECT
private slots:
    void yearCountsRowsColumnsAndNeighboursPerMember_data();
    void yearCountsRowsColumnsAndNeighboursPerMember();
};

namespace {

Entry EntryOf(int columns, int rows, const QStringList& seats)
{
    return {QDateTime(QDate(2027, 4, 8), QTime(8, 45)), *Room::Sized(columns, rows), false, seats};
}

// "name:changes,front,back,window,corridor:beside" per member, in the table's order.
QStringList Lines(const QList<MemberYear>& year)
{
    QStringList lines;
    for (const MemberYear& m : year)
        lines << QStringLiteral("%1%2:%3,%4,%5,%6,%7:%8")
                     .arg(m.name, m.inRoster ? QString() : QStringLiteral("*"))
                     .arg(m.seatChanges)
                     .arg(m.front)
                     .arg(m.back)
                     .arg(m.window)
                     .arg(m.corridor)
                     .arg(BesideText(m));
    return lines;
}

} // namespace

void tst_seatchangeyear::yearCountsRowsColumnsAndNeighboursPerMember_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<int>("frontRows");
    QTest::addColumn<int>("backRows");
    QTest::addColumn<bool>("windowLeft");
    QTest::addColumn<QStringList>("expected");

    // 3 × 3, then 2 × 3. No.1 is the teacher's right end of the row nearest the desk:
    //   3 × 3:  row 3  か ''  き      2 × 3:  row 3  う さ
    //           row 2  え お ' '              row 2  き か
    //           row 1  う い あ  (No.1)       row 1  あ い  (No.1)
    // さ sits only in the second: no longer in the roster; え and お miss the second.
    const QList<Entry> year = {
        EntryOf(3, 3,
                {QStringLiteral("あ"), QStringLiteral("い"), QStringLiteral("う"),
                 QStringLiteral("え"), QStringLiteral("お"), QStringLiteral(" "),
                 QStringLiteral("か"), QString(), QStringLiteral("き")}),
        EntryOf(2, 3,
                {QStringLiteral("い"), QStringLiteral("あ"), QStringLiteral("か"),
                 QStringLiteral("き"), QStringLiteral("さ"), QStringLiteral("う")}),
    };
    const QStringList roster = {QStringLiteral("あ"), QStringLiteral("い"), QStringLiteral("う"),
                                QStringLiteral("え"), QStringLiteral("お"), QStringLiteral("か"),
                                QStringLiteral("き")};
    QTest::newRow("front 2, back 2, windows on the teacher's right")
        << year << roster << 2 << 2 << false
        << QStringList{QStringLiteral("あ:2,2,0,1,1:い（2回）"),
                       QStringLiteral("い:2,2,0,1,0:あ（2回）、う（1回）"),
                       QStringLiteral("う:2,1,1,0,2:い（1回）、さ（1回）"),
                       QStringLiteral("え:1,1,1,1,0:お（1回）"),
                       QStringLiteral("お:1,1,1,0,0:え（1回）"),
                       QStringLiteral("か:2,1,2,2,0:き（1回）"),
                       QStringLiteral("き:2,1,2,0,2:か（1回）"),
                       QStringLiteral("さ*:1,0,1,1,0:う（1回）")};
    QTest::newRow("windows on the teacher's left swap the two columns")
        << year << roster << 2 << 2 << true
        << QStringList{QStringLiteral("あ:2,2,0,1,1:い（2回）"),
                       QStringLiteral("い:2,2,0,0,1:あ（2回）、う（1回）"),
                       QStringLiteral("う:2,1,1,2,0:い（1回）、さ（1回）"),
                       QStringLiteral("え:1,1,1,0,1:お（1回）"),
                       QStringLiteral("お:1,1,1,0,0:え（1回）"),
                       QStringLiteral("か:2,1,2,0,2:き（1回）"),
                       QStringLiteral("き:2,1,2,2,0:か（1回）"),
                       QStringLiteral("さ*:1,0,1,0,1:う（1回）")};
    QTest::newRow("one front row and one back row")
        << year << roster << 1 << 1 << false
        << QStringList{QStringLiteral("あ:2,2,0,1,1:い（2回）"),
                       QStringLiteral("い:2,2,0,1,0:あ（2回）、う（1回）"),
                       QStringLiteral("う:2,1,1,0,2:い（1回）、さ（1回）"),
                       QStringLiteral("え:1,0,0,1,0:お（1回）"),
                       QStringLiteral("お:1,0,0,0,0:え（1回）"),
                       QStringLiteral("か:2,0,1,2,0:き（1回）"),
                       QStringLiteral("き:2,0,1,0,2:か（1回）"),
                       QStringLiteral("さ*:1,0,1,1,0:う（1回）")};
    // One column is both outer columns; two rows are front and back rows at once.
    QTest::newRow("a room of one column")
        << QList<Entry>{EntryOf(1, 2, {QStringLiteral("あ"), QStringLiteral("い")})}
        << QStringList{QStringLiteral("い"), QStringLiteral("あ"), QStringLiteral("う")} << 2 << 2
        << false
        << QStringList{QStringLiteral("い:1,1,1,1,1:"), QStringLiteral("あ:1,1,1,1,1:"),
                       QStringLiteral("う:0,0,0,0,0:")};
}

void tst_seatchangeyear::yearCountsRowsColumnsAndNeighboursPerMember()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QStringList, roster);
    QFETCH(int, frontRows);
    QFETCH(int, backRows);
    QFETCH(bool, windowLeft);
    QFETCH(QStringList, expected);
    const Bounds bounds{frontRows, backRows, windowLeft ? WindowSide::Left : WindowSide::Right};
    QCOMPARE(Lines(YearOf(entries, roster, bounds)), expected);
    // The order of the entries does not matter.
    QList<Entry> reversed(entries.crbegin(), entries.crend());
    QCOMPARE(Lines(YearOf(reversed, roster, bounds)), expected);
}

QTEST_MAIN(tst_seatchangeyear)
#include "tst_seatchangeyear.moc"
