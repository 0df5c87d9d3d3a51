// Showing a window that is not a dialog modally.
#pragma once

class QWidget;

namespace Platform {

// Shows a window modally (application-modal) and returns when it has been hidden or
// destroyed. Used for screens that are not dialogs, such as a main-window-like screen.
void ShowModal(QWidget* window);

} // namespace Platform
