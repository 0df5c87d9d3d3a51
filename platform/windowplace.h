// Where a screen's window stands: on the whole of its display, or centred on the primary one.
#pragma once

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

// Takes the window off the whole screen; its size is then the caller's to set again.
void LeaveWholeScreen(QWidget* window);

// Moves the window to the middle of the primary screen's free area.
void CentreOnPrimaryScreen(QWidget* window);

} // namespace Platform
