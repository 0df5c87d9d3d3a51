// 発表のしかた in the main window's option menu: how the result of a seat change appears,
// all at once (as always) or seat by seat, and whether each seat appears with a short
// animation. Stored as OptReveal and OptRevealMotion once the teacher chooses.
#pragma once

class QMenu;

// Appends the submenu to `option`; returns it.
QMenu* AddRevealMenu(QMenu* option);
