/*
 * Shows a window application-modally and runs a local event loop until the window is hidden or
 * destroyed.
 */
#include "platform/modal.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace Platform {

namespace {

class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop* loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Queued, so that the loop ends after the window has handled its hide event.
        if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(m_loop, "quit", Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop* m_loop;
};

} // namespace

void ShowModal(QWidget* window)
{
    QPointer<QWidget> guard(window);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // A handler run by show() may already have hidden or deleted the window; the loop would then
    // wait for a hide that never comes.
    if (!guard || !guard->isVisible())
        return;
    QEventLoop loop;
    HideWatcher watcher(&loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&watcher);
        guard->setWindowModality(Qt::NonModal);
    }
}

} // namespace Platform
