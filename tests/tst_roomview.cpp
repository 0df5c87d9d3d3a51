// The room's geometry without windows: the turn for the pupils' view and the even
// scaling to a larger area, over any list of seat rectangles.
#include "results/room_view.h"

#include <QTest>

using RoomView::Fit;
using RoomView::FitInto;
using RoomView::RoomRects;
using RoomView::TurnAround;
using RoomView::TurnForPupils;

class tst_roomview : public QObject {
    Q_OBJECT
private slots:
    void turnAroundMirrorsAboutTheFrameCentre_data();
    void turnAroundMirrorsAboutTheFrameCentre();
    void pupilsViewPutsNumberOneAtTheTopLeftWithTheDeskAbove_data();
    void pupilsViewPutsNumberOneAtTheTopLeftWithTheDeskAbove();
    void fitScalesEvenlyAndCentres_data();
    void fitScalesEvenlyAndCentres();
    void fitOfTheSameAreaChangesNothing();
    void scaledFontGrowsWithTheScale();
};

namespace {

// A room of columns x rows seats as the screens draw it: seat n in row (n - 1) / columns + 1
// from the desk at the bottom, at position (n - 1) % columns + 1 from the right; each number
// caption 16 pixels above its box.
RoomRects gridRoom(int columns, int rows, QRect* frame)
{
    const int boxWidth = 100, boxHeight = 20, pitchX = 140, pitchY = 45, margin = 30;
    const int width = 2 * margin + (columns - 1) * pitchX + boxWidth;
    const int height = 2 * margin + rows * pitchY + 40; // the desk's strip at the bottom
    *frame = QRect(0, 24, width, height);
    RoomRects room;
    for (int n = 1; n <= columns * rows; ++n) {
        const int row = (n - 1) / columns + 1;
        const int position = (n - 1) % columns + 1;
        const int left = margin + (columns - position) * pitchX;
        const int top = frame->top() + margin + (rows - row) * pitchY + 16;
        room.seats.push_back(
            {QRect(left, top, boxWidth, boxHeight), QRect(left + 30, top - 16, 41, 17)});
    }
    room.desk = QRect(width / 2 - 36, frame->bottom() - 40, 73, 21);
    return room;
}

} // namespace

void tst_roomview::turnAroundMirrorsAboutTheFrameCentre_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("turned");
    QTest::newRow("bottom right to top left")
        << QRect(90, 80, 10, 20) << QRect(0, 0, 100, 100) << QRect(0, 0, 10, 20);
    QTest::newRow("centre stays") << QRect(40, 45, 20, 10) << QRect(0, 0, 100, 100)
                                  << QRect(40, 45, 20, 10);
    QTest::newRow("frame off the origin")
        << QRect(0, 24, 10, 10) << QRect(0, 24, 635, 393) << QRect(625, 407, 10, 10);
    // The result screen's No.1 box within the strip between toolbar and status bar.
    QTest::newRow("result No.1") << QRect(481, 342, 105, 23) << QRect(0, 24, 635, 393)
                                 << QRect(49, 76, 105, 23);
}

void tst_roomview::turnAroundMirrorsAboutTheFrameCentre()
{
    QFETCH(QRect, rect);
    QFETCH(QRect, frame);
    QFETCH(QRect, turned);
    QCOMPARE(TurnAround(rect, frame), turned);
    QCOMPARE(TurnAround(turned, frame), rect);
}

void tst_roomview::pupilsViewPutsNumberOneAtTheTopLeftWithTheDeskAbove_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("4 x 7") << 4 << 7;
    QTest::newRow("6 x 6") << 6 << 6;
    QTest::newRow("5 x 8") << 5 << 8;
    QTest::newRow("1 x 1") << 1 << 1;
}

void tst_roomview::pupilsViewPutsNumberOneAtTheTopLeftWithTheDeskAbove()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QRect frame;
    const RoomRects room = gridRoom(columns, rows, &frame);
    const RoomRects turned = TurnForPupils(room, frame);
    QCOMPARE(turned.seats.size(), room.seats.size());

    // The desk is above every seat; No.1 is in the top row at the left, the last seat at
    // the bottom right.
    for (const auto& seat : turned.seats) {
        QVERIFY(turned.desk.bottom() < seat.box.top());
        QVERIFY(frame.contains(seat.box));
        QVERIFY(frame.contains(seat.number));
    }
    const QRect first = turned.seats.front().box;
    const QRect last = turned.seats.back().box;
    for (const auto& seat : turned.seats) {
        QVERIFY(first.top() <= seat.box.top());
        QVERIFY(first.left() <= seat.box.left());
        QVERIFY(last.bottom() >= seat.box.bottom());
        QVERIFY(last.right() >= seat.box.right());
    }
    // Each number stays where it was against its own box: above it, readable.
    for (std::size_t i = 0; i < room.seats.size(); ++i) {
        const QPoint before = room.seats[i].number.topLeft() - room.seats[i].box.topLeft();
        const QPoint after = turned.seats[i].number.topLeft() - turned.seats[i].box.topLeft();
        QCOMPARE(after, before);
        QCOMPARE(turned.seats[i].number.size(), room.seats[i].number.size());
        QCOMPARE(turned.seats[i].box.size(), room.seats[i].box.size());
    }
    // Turning twice gives the class's view back.
    const RoomRects back = TurnForPupils(turned, frame);
    for (std::size_t i = 0; i < room.seats.size(); ++i) {
        QCOMPARE(back.seats[i].box, room.seats[i].box);
        QCOMPARE(back.seats[i].number, room.seats[i].number);
    }
    QCOMPARE(back.desk, room.desk);
}

void tst_roomview::fitScalesEvenlyAndCentres_data()
{
    QTest::addColumn<QRectF>("content");
    QTest::addColumn<QRectF>("available");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRectF>("fitted");

    // The result screen's room strip (635 x 393 from y 24) on whole screens, below a menu
    // bar of 21 and between a toolbar of 24 and a status bar of 20 pixels.
    const QRectF room(0, 24, 635, 393);
    QTest::newRow("1024 x 768") << room << QRectF(0, 24, 1024, 768 - 21 - 44) << 1024.0 / 635
                                << QRectF(0, 24 + (703 - 393 * 1024.0 / 635) / 2, 1024,
                                          393 * 1024.0 / 635);
    QTest::newRow("1366 x 768") << room << QRectF(0, 24, 1366, 703) << 703.0 / 393
                                << QRectF((1366 - 635 * 703.0 / 393) / 2, 24, 635 * 703.0 / 393,
                                          703);
    QTest::newRow("1920 x 1080") << room << QRectF(0, 24, 1920, 1015) << 1015.0 / 393
                                 << QRectF((1920 - 635 * 1015.0 / 393) / 2, 24, 635 * 1015.0 / 393,
                                           1015);
    // The countdown (392 x 302) on the whole screen.
    QTest::newRow("countdown 1920 x 1080")
        << QRectF(0, 0, 392, 302) << QRectF(0, 0, 1920, 1080) << 1080.0 / 302
        << QRectF((1920 - 392 * 1080.0 / 302) / 2, 0, 392 * 1080.0 / 302, 1080);
    QTest::newRow("smaller area") << QRectF(0, 0, 200, 100) << QRectF(10, 10, 50, 50) << 0.25
                                  << QRectF(10, 22.5, 50, 25);
}

void tst_roomview::fitScalesEvenlyAndCentres()
{
    QFETCH(QRectF, content);
    QFETCH(QRectF, available);
    QFETCH(double, scale);
    QFETCH(QRectF, fitted);
    const Fit fit = FitInto(content, available);
    QCOMPARE(fit.scale, scale);
    const QRectF mapped = fit.map(content);
    QCOMPARE(mapped, fitted);
    // Nothing stretched: the shape is kept, and the content stays inside the area.
    QCOMPARE(mapped.width() / mapped.height(), content.width() / content.height());
    QVERIFY(mapped.left() >= available.left() - 1e-9);
    QVERIFY(mapped.top() >= available.top() - 1e-9);
    QVERIFY(mapped.right() <= available.right() + 1e-9);
    QVERIFY(mapped.bottom() <= available.bottom() + 1e-9);
    // One side touches, the other has equal space on both ends.
    QVERIFY(qFuzzyCompare(mapped.width(), available.width()) ||
            qFuzzyCompare(mapped.height(), available.height()));
    QCOMPARE(mapped.left() - available.left(), available.right() - mapped.right());
    QCOMPARE(mapped.top() - available.top(), available.bottom() - mapped.bottom());

    // Whole-pixel rectangles: edges of neighbours stay neighbours (no gaps from rounding).
    const QRect a(100, 100, 50, 20);
    const QRect b(150, 100, 50, 20);
    QCOMPARE(fit.map(a).right() + 1, fit.map(b).left());
}

void tst_roomview::fitOfTheSameAreaChangesNothing()
{
    const Fit fit = FitInto(QRectF(0, 24, 635, 393), QRectF(0, 24, 635, 393));
    QCOMPARE(fit.scale, 1.0);
    QVERIFY(fit.isIdentity());
    const QRect box(481, 342, 105, 23);
    QCOMPARE(fit.map(box), box);
    QVERIFY(Fit{}.isIdentity());
    QCOMPARE(Fit{}.map(box), box);
    // An empty area or content leaves the room as it is.
    QVERIFY(FitInto(QRectF(), QRectF(0, 0, 100, 100)).isIdentity());
    QVERIFY(FitInto(QRectF(0, 0, 100, 100), QRectF()).isIdentity());
}

void tst_roomview::scaledFontGrowsWithTheScale()
{
    QFont pixels;
    pixels.setPixelSize(16);
    QCOMPARE(RoomView::ScaledFont(pixels, 2.5).pixelSize(), 40);
    QCOMPARE(RoomView::ScaledFont(pixels, 1.0), pixels);
    QFont points;
    points.setPointSizeF(12);
    QCOMPARE(RoomView::ScaledFont(points, 2.0).pointSizeF(), 24.0);
}

QTEST_GUILESS_MAIN(tst_roomview)
#include "tst_roomview.moc"
