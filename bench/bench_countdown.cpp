// The countdown's real timing as the teacher sees it: from the paint of each number to the
// paint of the next, and from the first paint of "10" to the window's close, over several
// runs, as median and worst deviation from 1000 ms and 11 s.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_countdown [runs] [full] [load]
//
// Default 5 runs. With "full" the countdown fills the whole screen, as with 大きく表示 on
// (best measured on a real display: DISPLAY=... QT_QPA_PLATFORM=xcb). With "load" every core
// runs a busy loop meanwhile (keep such runs few on a shared machine).
//
// Goal: every number shown for 1000 ms within 20 ms, the whole run 11 s within 50 ms.
#include "core/module1.h"
#include "platform/forms.h"
#include "seatchange/wait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Notes when each number is first painted, and when the screen is hidden.
class PaintClock final : public QObject {
public:
    PaintClock(const QElapsedTimer& clock, WAIT* wait) : m_clock(clock), m_wait(wait) {}
    std::vector<qint64> paintedAt; // one per number, "10" first
    std::vector<QString> numbers;
    qint64 hiddenAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_wait->Label2 && event->type() == QEvent::Paint) {
            const QString number = m_wait->Label2->text();
            if (numbers.empty() || numbers.back() != number) {
                numbers.push_back(number);
                paintedAt.push_back(m_clock.nsecsElapsed());
            }
        } else if (watched == m_wait && event->type() == QEvent::Hide && hiddenAt < 0) {
            hiddenAt = m_clock.nsecsElapsed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_clock;
    WAIT* m_wait;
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

// A busy loop on every core while it lives.
class Load {
public:
    Load()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long spin = 0;
                while (!m_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
        std::printf("busy loop on %u cores\n", cores);
    }
    ~Load()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int runs = 5;
    bool fullScreen = false;
    bool loaded = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "full") == 0)
            fullScreen = true;
        else if (std::strcmp(argv[i], "load") == 0)
            loaded = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    Module1::state.OptFullScreen = fullScreen ? QStringLiteral("1") : QStringLiteral("0");
    std::printf("%s\n", fullScreen ? "whole screen" : "normal window");
    Module1::state.CountdownBackColor = QStringLiteral("&HFF");
    Module1::state.CountdownForeColor = QStringLiteral("&HFFFFFF");
    std::unique_ptr<Load> load(loaded ? new Load : nullptr);

    std::vector<double> faces;  // ms each number stood, from its paint to the next paint
    std::vector<double> wholes; // ms from the first paint of "10" to the close
    bool everyNumber = true;
    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        WAIT* wait = Forms::Get<WAIT>();
        PaintClock paints(clock, wait);
        wait->installEventFilter(&paints);
        wait->Label2->installEventFilter(&paints);
        // As the seat change does: start the timer, then show modally.
        wait->Timer1->start();
        wait->exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        std::vector<qint64> ends = paints.paintedAt;
        ends.push_back(paints.hiddenAt);
        double worstFace = 0;
        QString worstNumber;
        double first = 0;
        for (std::size_t k = 0; k + 1 < ends.size(); ++k) {
            const double ms = double(ends[k + 1] - ends[k]) / 1e6;
            faces.push_back(ms);
            if (std::abs(ms - 1000) >= worstFace) {
                worstFace = std::abs(ms - 1000);
                worstNumber = paints.numbers[k];
            }
            if (k == 0)
                first = ms;
        }
        const double whole = double(paints.hiddenAt - paints.paintedAt.front()) / 1e6;
        wholes.push_back(whole);
        everyNumber = everyNumber && paints.numbers.size() == 11;
        std::printf(
            "run %d: %zu numbers painted, \"10\" for %.3f ms, worst number (\"%s\") %.3f ms "
            "off, first paint to close %.3f ms\n",
            run, paints.numbers.size(), first, qPrintable(worstNumber), worstFace, whole);
    }

    std::printf("\nnumber shown: median %.3f ms, worst deviation from 1000 ms %.3f ms "
                "(goal 20)\n",
                median(faces), worstDeviation(faces, 1000));
    std::printf("first paint to close: median %.3f ms, worst deviation from 11000 ms %.3f ms "
                "(goal 50)\n",
                median(wholes), worstDeviation(wholes, 11000));
    const bool met =
        everyNumber && worstDeviation(faces, 1000) <= 20 && worstDeviation(wholes, 11000) <= 50;
    std::printf("%s\n", met ? "goal met" : "goal NOT met");
    return met ? 0 : 1;
}
