#include "platform/windowplace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace Platform {

void EnterWholeScreen(QWidget* window, QScreen* screen)
{
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (screen && window->windowHandle())
        window->windowHandle()->setScreen(screen);
    // Where no window manager acts on the full-screen state, the geometry does it. The
    // geometry comes first: setting it would clear the state of a hidden window.
    if (const QScreen* shown = screen ? screen : window->screen())
        window->setGeometry(shown->geometry());
    if (window->isVisible())
        window->showFullScreen();
    else
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
}

QScreen* WholeScreenFor(int chosen, const QWidget* keep)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (chosen >= 1 && chosen <= screens.size())
        return screens.at(chosen - 1);
    QScreen* kept = keep && keep->isVisible() ? keep->screen() : nullptr;
    if (!kept)
        kept = QGuiApplication::primaryScreen();
    for (QScreen* screen : screens)
        if (screen != kept)
            return screen;
    return kept;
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
