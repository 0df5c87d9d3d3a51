// What the program settles around the toolkit's start: a private runtime folder when the
// session has none, and a plain explanation instead of a crash when no display can be opened.
#pragma once

#include <QString>

namespace Platform {

// Without XDG_RUNTIME_DIR (containers, su, CI) Qt falls back to <temp>/runtime-<user> and
// warns at every start, which the user can do nothing about. Prepares that same folder
// (created with mode 0700, or found as a real folder of this user with mode 0700) and points
// XDG_RUNTIME_DIR at it. Returns the folder; returns an empty text and changes nothing when
// the variable is already set or the folder is not safe to use (Qt's own warning then says
// what is wrong with it).
QString PrepareRuntimeFolder(const QString& tempFolder);

// The explanation shown when the toolkit finds no display it can use: no X display and no
// Wayland display, or a Wayland desktop without Qt's Wayland plugin and without X.
QString NoDisplayMessage();

// Exit code of a start that found no display.
inline constexpr int NoDisplayExitCode = 1;

// Call around the construction of the application object. In between, a fatal message of
// the toolkit (it has no display to open) is printed with NoDisplayMessage() after it, and
// the program ends with NoDisplayExitCode instead of aborting. Other messages pass as usual.
void BeginToolkitStart();
void EndToolkitStart();

} // namespace Platform
