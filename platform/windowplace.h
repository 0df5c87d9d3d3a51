// Where a screen's window stands: on the whole of its display, or centred on the primary one.
#pragma once

#include <QSize>

#include <functional>

class QScreen;
class QWidget;

namespace Platform {

// Lifts the window's size limits and puts it on the whole of `screen`, or of the screen it
// stands on when none is given (a projector beside the desk's display), shown or not yet shown.
void EnterWholeScreen(QWidget* window, QScreen* screen = nullptr);

// The screen for the whole-screen view: screen number `chosen` (1, 2, ... in the platform's
// order) while it is there; otherwise a screen other than the one `keep` stands on (the
// primary screen when `keep` is none or hidden) when there is one, else that screen.
QScreen* WholeScreenFor(int chosen, const QWidget* keep);

// Takes the window off the whole screen; its size is then the caller's to set again, in
// `setNormalSize`, which runs once the window system has taken the window off: at once where it
// does so on request, after the compositor's answer under Wayland (a size set before that
// answer leaves the window unpainted there).
void LeaveWholeScreen(QWidget* window, std::function<void()> setNormalSize);

// Moves the window to the middle of the primary screen's free area.
void CentreOnPrimaryScreen(QWidget* window);

// How much a window's client area of `clientSize` must be made smaller, evenly, for the window
// with its frame, its title bar and a menu bar `menuHeight` high to stand whole on the free area
// of its screen; `fixedHeight` of the client area's height (toolbar and status bar) keeps its
// size. 1 when the window fits as it is.
double ShrinkToFitScreen(const QWidget* window, const QSize& clientSize, int menuHeight,
                         int fixedHeight);

// The client area at that scale: its width and the scaled part of its height scaled.
QSize ShrunkClientSize(const QSize& clientSize, int fixedHeight, double scale);

// Puts a window made smaller to fit its screen in the middle of the screen's free area with
// its frame and title bar wholly on it.
void PlaceWholeOnScreen(QWidget* window);

} // namespace Platform
