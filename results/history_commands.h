// Showing a saved seating on the result screen over the main window, which stays open behind
// it: a history entry (its result file) and an entry of the roster's record of seat changes.
#pragma once

#include "core/seating.h"

#include <QString>

// The seating is not the class's, so a hand change to it stays on the screen. fileName is the
// result file it was read from (empty for none).
void ShowSavedResult(const Seating& seating, const QString& fileName);
