// The choice of the screen that 大きく表示 fills, in the main window's option menu. The
// submenu is there only while the machine has more than one screen; its choice is stored as
// OptFullScreenDisplay (missing: a screen other than the main window's).
#pragma once

class QMenu;
class QAction;

// Appends the submenu to `option` and keeps it to the screens there are; returns its action.
QAction* AddWholeScreenDisplayMenu(QMenu* option);
