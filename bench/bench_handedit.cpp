// A hand change on the result screen: the time from a swap to the screen painted again.
//
//   bench_handedit [swaps]
//
// Shows a drawn class of 80 pupils in a room of 8 x 10 (the largest), then swaps two seats
// `swaps` times (default 500; pairs spread over the room) through the screen's own swap, each
// followed by a paint of the whole client area, and reports the median, the 99th percentile and
// the longest time. Goal: within one frame (16 ms).
#include "core/classmodel.h"
#include "core/module1.h"
#include "platform/forms.h"
#include "results/result.h"
#include "results/seat_editing.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int swaps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    Module1::RefreshClockTexts();
    ClassModel& model = TheClass();
    model.useRoom(*Room::Sized(8, 10));
    QStringList names;
    for (int k = 1; k <= model.seatCount(); ++k)
        names << QStringLiteral("生徒%1").arg(k, 2, 10, QLatin1Char('0'));
    for (const QString& name : names)
        model.addMember(name);
    const std::optional<Seating> drawn = Seating::place(model.room(), model.roster(), names, names);
    if (!drawn || !model.takeSeating(*drawn, ClassModel::SeatingSource::Shuffle))
        qFatal("no seating");
    RESULT* result = Forms::Get<RESULT>();
    result->ShowSeating(*model.seating());
    result->show();
    QApplication::processEvents();

    using Clock = std::chrono::steady_clock;
    QImage frame(result->ClientArea->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    const int seats = model.seatCount();
    for (int i = 0; i < swaps; ++i) {
        const int a = 1 + (i * 7) % seats;
        const int b = 1 + (i * 31 + 13) % seats;
        if (a == b)
            continue;
        const auto start = Clock::now();
        result->Editing->swapSeats(a, b);
        QApplication::processEvents();
        QPainter painter(&frame);
        result->ClientArea->render(&painter);
        painter.end();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("swap on 8 x 10 (80 pupils), swap and a paint of the room, %zu swaps: median %.2f "
                "ms, 99th percentile %.2f ms, longest %.2f ms\n",
                ms.size(), ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
    return 0;
}
