// A hand change on the result screen: the time from a swap to the screen painted again.
//
//   bench_handedit [swaps]
//
// A class of 80 pupils in a room of 8 x 10 (the largest), its roster saved to a file (so each
// hand change is written into the roster's record, as a teacher's is), gets a seat change
// through the seat change command (the countdown stepped), then `swaps` swaps (default 500;
// pairs spread over the room) through the screen's own swap. Two figures, each as the median,
// the 99th percentile and the longest:
// - the answer: from the swap until both seats have been painted with their new names;
// - the whole change: the swap, the events it leaves, and a paint of the whole client area.
// The room is painted once before the swaps, so that the first one does not carry the first
// paint into the benchmark's own picture. Goal: within one frame (16 ms).
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "results/seat_editing.h"
#include "seatchange/wait.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Notes when each of the seats watched has been painted.
class PaintWatch : public QObject {
public:
    std::vector<QObject*> watched;
    std::vector<QObject*> painted;
    Clock::time_point allPainted; // when the last of them was first painted

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Paint ||
            std::find(watched.begin(), watched.end(), object) == watched.end())
            return false;
        object->event(event); // painted here, to take the time once it is done
        if (std::find(painted.begin(), painted.end(), object) == painted.end()) {
            painted.push_back(object);
            if (painted.size() == watched.size())
                allPainted = Clock::now();
        }
        return true;
    }
};

void Report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%s, %zu swaps: median %.2f ms, 99th percentile %.2f ms, longest %.2f ms\n", what,
                ms.size(), ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int swaps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        qFatal("no working folder");
    Module1::RefreshClockTexts();
    ClassModel& model = TheClass();
    model.useRoom(*Room::Sized(8, 10));
    for (int k = 1; k <= model.seatCount(); ++k)
        model.addMember(QStringLiteral("生徒%1").arg(k, 2, 10, QLatin1Char('0')));
    model.setRosterFile(QDir(folder.path()).filePath(QStringLiteral("組.MEM")));
    model.rulesFollowRosterFile();
    Forms::Get<PORONAMI>()->show();
    QTimer::singleShot(0, [] {
        for (int tick = 0; tick < 11; ++tick)
            if (WAIT* wait = Forms::IfLoaded<WAIT>())
                wait->Timer1_Timer();
    });
    Commands::SeatChange();
    RESULT* result = Forms::IfLoaded<RESULT>();
    if (!result || !model.seating())
        qFatal("no seat change");
    QApplication::processEvents();

    QImage frame(result->ClientArea->size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&frame);
        result->ClientArea->render(&painter);
    }
    PaintWatch watch;
    for (QLabel* box : result->Label3)
        box->installEventFilter(&watch);
    std::vector<double> answer, whole;
    const int seats = model.seatCount();
    for (int i = 0; i < swaps; ++i) {
        const int a = 1 + (i * 7) % seats;
        const int b = 1 + (i * 31 + 13) % seats;
        if (a == b)
            continue;
        watch.watched = {result->Label3[std::size_t(a - 1)], result->Label3[std::size_t(b - 1)]};
        watch.painted.clear();
        const auto start = Clock::now();
        result->Editing->swapSeats(a, b);
        QApplication::processEvents();
        if (watch.painted.size() == watch.watched.size())
            answer.push_back(
                std::chrono::duration<double, std::milli>(watch.allPainted - start).count());
        watch.watched.clear();
        QPainter painter(&frame);
        result->ClientArea->render(&painter);
        painter.end();
        whole.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (answer.empty())
        qFatal("the swapped seats were not painted");
    Report("swap on 8 x 10 (80 pupils, the roster's record kept), until both seats are painted",
           answer);
    Report("swap on 8 x 10 (80 pupils, the roster's record kept), swap and a paint of the room",
           whole);
    return 0;
}
