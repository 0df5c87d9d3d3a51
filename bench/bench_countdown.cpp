// The countdown's real timing: the interval between its ticks and the whole time from show
// to close, over several runs, as median and worst deviation from 1000 ms and 11 s.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_countdown [runs] [full]   (default 5 runs)
//
// With "full" the countdown fills the whole screen, as with 大きく表示 on (best measured on a
// real display: DISPLAY=... QT_QPA_PLATFORM=xcb).
//
// Goal: every tick within 20 ms of its second, the whole run within 50 ms of 11 s.
#include "core/forms.h"
#include "core/module1.h"
#include "seatchange/wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Notes when the screen is shown and hidden.
class ShowHideClock final : public QObject {
public:
    explicit ShowHideClock(const QElapsedTimer& clock) : m_clock(clock) {}
    qint64 shownAt = -1;
    qint64 hiddenAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && shownAt < 0)
            shownAt = m_clock.nsecsElapsed();
        else if (event->type() == QEvent::Hide && hiddenAt < 0)
            hiddenAt = m_clock.nsecsElapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_clock;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double worstDeviation(const std::vector<double>& values, double target)
{
    double worst = 0;
    for (double v : values)
        worst = std::max(worst, std::abs(v - target));
    return worst;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool fullScreen = argc > 2 && std::strcmp(argv[2], "full") == 0;
    Module1::state.OptFullScreen = fullScreen ? QStringLiteral("1") : QStringLiteral("0");
    std::printf("%s\n", fullScreen ? "whole screen" : "normal window");
    Module1::state.CountdownBackColor = QStringLiteral("&HFF");
    Module1::state.CountdownForeColor = QStringLiteral("&HFFFFFF");

    std::vector<double> intervals; // ms between ticks 1..11 (the first from the show)
    std::vector<double> wholes;    // ms from show to close
    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        WAIT* wait = Forms::Get<WAIT>();
        ShowHideClock showHide(clock);
        wait->installEventFilter(&showHide);
        std::vector<qint64> ticks;
        QObject::connect(wait->Timer1, &QTimer::timeout, wait,
                         [&ticks, &clock] { ticks.push_back(clock.nsecsElapsed()); });
        // As the seat change does: start the timer, then show modally.
        wait->Timer1->start();
        wait->exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        qint64 previous = showHide.shownAt;
        double worstTick = 0;
        std::size_t worstIndex = 0;
        for (std::size_t i = 0; i < ticks.size(); ++i) {
            const double ms = double(ticks[i] - previous) / 1e6;
            intervals.push_back(ms);
            if (std::abs(ms - 1000) > worstTick) {
                worstTick = std::abs(ms - 1000);
                worstIndex = i + 1;
            }
            previous = ticks[i];
        }
        const double whole = double(showHide.hiddenAt - showHide.shownAt) / 1e6;
        wholes.push_back(whole);
        std::printf("run %d: %zu ticks, worst tick (no. %zu) %+.3f ms off, show to close %.3f ms\n",
                    run, ticks.size(), worstIndex, worstTick, whole);
    }

    std::printf("\ntick interval: median %.3f ms, worst deviation from 1000 ms %.3f ms "
                "(goal 20)\n",
                median(intervals), worstDeviation(intervals, 1000));
    std::printf("show to close: median %.3f ms, worst deviation from 11000 ms %.3f ms "
                "(goal 50)\n",
                median(wholes), worstDeviation(wholes, 11000));
    const bool met = worstDeviation(intervals, 1000) <= 20 && worstDeviation(wholes, 11000) <= 50;
    std::printf("%s\n", met ? "goal met" : "goal NOT met");
    return met ? 0 : 1;
}
