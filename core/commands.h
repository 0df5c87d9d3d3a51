// Commands that a screen starts and another subsystem carries out. Each is declared here
// and defined in the folder of the subsystem that owns it, so that a screen can dispatch a
// command without knowing the screens behind it.
#pragma once

#include <QString>

namespace Commands {

// Roster editor (rosters/): the main window's new-roster and open commands.
void NewRoster();
void OpenRoster();
// Class lists (rosters/): a CSV or tab-separated list read into the editor as a new roster
// (the file chosen in a dialog, or the given one), and the roster written out as such a list.
void ImportRoster();
void ImportRosterFile(const QString& path);
void ExportRoster();

// File management (rosters/): the four commands of the data-management menu.
void CopyFile();
void RenameFile();
void Backup();
void DeleteFile();

// Conditions (conditions/): shows the conditions screen, non-modal.
void ShowConditions();

// Seat change (seatchange/): countdown, shuffle, result screen.
void SeatChange();

// Seat rules (conditions/): the screen of the open roster's rules, modal.
void SeatRules();

// Results (results/): the previous-result command, and a history entry by its item number
// and caption (the result file's name).
void PreviousResult();
void OpenHistoryEntry(int index, const QString& caption);
// The open roster's record of seat changes and each member's year, modal; a seat change chosen
// there is shown as a history entry is.
void ShowSeatChangeRecord();

// Countdown and result (seatchange/): switches their whole-screen view. Saves OptFullScreen at
// once, ticks the main window's item and puts an open result or countdown screen into that view.
void SetFullScreenOption(bool on);

// What the main window asks of the screens above it.
// Roster editor (rosters/): whether it is on the screen.
bool RosterEditorShown();
// Conditions (conditions/): whether the conditions screen exists (shown or hidden).
bool ConditionsScreenLoaded();

} // namespace Commands
