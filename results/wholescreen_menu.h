// The result's commands while it fills the whole screen, where the menu bar, the toolbar and
// the status bar are hidden: a right-click menu on the room (also the menu key), and the
// menus' shortcut keys kept on the window itself.
#pragma once

class RESULT;

void AddWholeScreenMenu(RESULT* screen);
