// Where a screen's window stands: on the whole of its display, or centred on the primary one.
#pragma once

class QWidget;

namespace Platform {

// Lifts the window's size limits and puts it on the whole of the screen it stands on (a
// projector beside the desk's display), shown or not yet shown.
void EnterWholeScreen(QWidget* window);

// Takes the window off the whole screen; its size is then the caller's to set again.
void LeaveWholeScreen(QWidget* window);

// Moves the window to the middle of the primary screen's free area.
void CentreOnPrimaryScreen(QWidget* window);

} // namespace Platform
