// Ending the process at once, from any handler, and the folders the program works in.
#pragma once

#include <QString>
#include <functional>

namespace Platform {

// Ends the process at once: no window runs its own close handling. Settings and files are
// never kept open between commands, so nothing is lost.
void EndProcess();
// Replaces what EndProcess does (tests record the call instead); an empty function restores it.
void SetEndProcessHandler(std::function<void()> handler);

// The folder that holds the program.
QString ProgramFolder();

// The folder for the program's data files (history list, results): the program's folder
// when the program runs from a folder the user can write to (a build or portable folder),
// otherwise (installed system-wide) the per-user data folder, created on first use.
QString DataFolder();

// A file delivered with the program (help collection, drag icons): beside the program, or
// in the installed data folder ../share/poronami. Returns the first that exists, or the
// path beside the program when none does.
QString ProgramFile(const QString& name);

} // namespace Platform
