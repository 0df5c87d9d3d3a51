/*
 * Runs a function on its own thread and lets the caller wait for it, first by blocking briefly,
 * then in a local event loop.
 */
#include "platform/backgroundwork.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace Platform {

namespace {
// Work done within this time is waited for without turning the event loop.
constexpr int kUnseenMs = 50;
} // namespace

BackgroundWork::BackgroundWork(std::function<void()> work)
    : m_thread(QThread::create(std::move(work)))
{
    m_thread->start();
}

BackgroundWork::~BackgroundWork()
{
    // A QThread must not be destroyed while it runs.
    m_thread->wait();
}

void BackgroundWork::wait(int patienceMs, const std::function<void()>& onImpatience)
{
    // A patience of 200 blocks for 50 ms and leaves 150 for the timer; 20 blocks for 20 and leaves
    // 0.
    const int firstMs = patienceMs >= 0 ? std::min(patienceMs, kUnseenMs) : kUnseenMs;
    if (m_thread->wait(QDeadlineTimer(firstMs)))
        return;
    QEventLoop loop;
    // Connected before the isFinished test, so a finish in between still ends the loop.
    QObject::connect(m_thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    QTimer impatience;
    if (patienceMs >= 0 && onImpatience) {
        impatience.setSingleShot(true);
        QObject::connect(&impatience, &QTimer::timeout, &loop, [&onImpatience] { onImpatience(); });
        impatience.start(std::max(0, patienceMs - firstMs));
    }
    if (!m_thread->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_thread->wait();
}

} // namespace Platform
