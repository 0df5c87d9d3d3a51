#include "platform/windowplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Platform {

void EnterWholeScreen(QWidget* window)
{
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Where no window manager acts on the full-screen state, the geometry does it. The
    // geometry comes first: setting it would clear the state of a hidden window.
    if (const QScreen* shown = window->screen())
        window->setGeometry(shown->geometry());
    if (window->isVisible())
        window->showFullScreen();
    else
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
}

void LeaveWholeScreen(QWidget* window)
{
    if (window->isVisible())
        window->showNormal();
    else
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
}

void CentreOnPrimaryScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace Platform
