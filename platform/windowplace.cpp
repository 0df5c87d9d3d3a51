#include "platform/windowplace.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

namespace Platform {

namespace {

// Under Wayland the compositor places and sizes every window, the whole screen included, and
// answers a change of state with a configuration of its own.
bool compositorSizesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Runs a function once: when the compositor reports the window's new state, or after a second
// should no report come.
void whenCompositorAnswers(QWindow* window, std::function<void()> then)
{
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    const auto run = [once] {
        if (*once)
            std::exchange(*once, nullptr)();
    };
    QObject::connect(window, &QWindow::windowStateChanged, window, run, Qt::SingleShotConnection);
    QTimer::singleShot(1000, window, run);
}

} // namespace

void EnterWholeScreen(QWidget* window, QScreen* screen)
{
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const bool visible = window->isVisible();
    if (screen && screen != window->screen()) {
        // On a screen of another X screen (another root window) the window is made anew; it
        // shows there only when shown again after it was hidden.
        const QScreen* now = window->screen();
        if (visible && now && !now->virtualSiblings().contains(screen))
            window->hide();
        window->setScreen(screen);
    }
    // Where no window manager acts on the full-screen state, the geometry does it. The
    // geometry comes first: setting it would clear the state of a hidden window. A compositor
    // sizes the window itself; a size set beforehand would leave the window unpainted.
    const QScreen* shown = screen ? screen : window->screen();
    if (shown && !compositorSizesWindows())
        window->setGeometry(shown->geometry());
    if (visible)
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

void LeaveWholeScreen(QWidget* window, std::function<void()> setNormalSize)
{
    if (!window->isVisible()) {
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
        setNormalSize();
        return;
    }
    window->showNormal();
    if (compositorSizesWindows() && window->windowHandle())
        whenCompositorAnswers(window->windowHandle(), std::move(setNormalSize));
    else
        setNormalSize();
}

namespace {

// The window's frame and title bar: as the window system reports them once the window has
// one, else a title bar and borders as large as the usual window managers draw them.
QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (frame != inner)
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    return QMargins(8, 40, 8, 8);
}

QRect freeArea(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

double ShrinkToFitScreen(const QWidget* window, const QSize& clientSize, int menuHeight,
                         int fixedHeight)
{
    const QRect area = freeArea(window);
    if (area.isEmpty() || clientSize.isEmpty())
        return 1.0;
    const QMargins frame = frameMargins(window);
    const int width = area.width() - frame.left() - frame.right();
    const int height = area.height() - frame.top() - frame.bottom() - menuHeight;
    if (clientSize.width() <= width && clientSize.height() <= height)
        return 1.0;
    const int scaled = clientSize.height() - fixedHeight;
    const double scale =
        std::min(double(width) / clientSize.width(), double(height - fixedHeight) / scaled);
    return std::clamp(scale, 0.1, 1.0);
}

QSize ShrunkClientSize(const QSize& clientSize, int fixedHeight, double scale)
{
    return QSize(int(clientSize.width() * scale),
                 fixedHeight + int((clientSize.height() - fixedHeight) * scale));
}

void PlaceWholeOnScreen(QWidget* window)
{
    const QRect area = freeArea(window);
    const QMargins margins = frameMargins(window);
    QRect frame = window->geometry().marginsAdded(margins);
    frame.moveCenter(area.center());
    frame.moveTop(std::max(frame.top(), area.top()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    window->move(frame.topLeft());
}

void CentreOnPrimaryScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

} // namespace Platform
