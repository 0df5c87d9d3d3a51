// Steps of a teacher's road through the real screens, shared by the tests that walk it:
// starting the program, typing as the input method does, dragging a name onto a seat, the
// countdown, and reading the result screen and the history menu.
#pragma once

#include "core/room.h"

#include <QSet>
#include <QString>
#include <QStringList>

class COND;
class PORONAMI;
class QAction;
class QWidget;
class RESULT;

namespace Road {

// A start of the program, minus making its own folder the working folder: the test's
// folder stands in for the program's folder.
PORONAMI* startProgram(const QString& programFolder);

// Types a name into a field as the input method would: composition, then commit.
void typeJapanese(QWidget* field, const QString& text);

// Drags the name of the conditions screen's list entry `label` (0-based) onto seat No.`seat`.
void dragName(COND* conditions, int label, int seat);

// Steps the countdown to its end from inside its modal display; counts the steps in `ticks`
// when given.
void runCountdownWhenShown(int* ticks = nullptr);

// The result screen, shown, with these texts on seats No.1 to No.28 (the default room).
RESULT* resultShowing(const QStringList& seats);

// The texts of the result screen's seats, No.1 first.
QStringList seatTexts(const RESULT* result);

// The names on the seats (empty seats left out), sorted.
QStringList sortedNamesOnSeats(const QStringList& seats);

// The seats as a saved result reads back: an empty seat reads back empty.
QStringList seatsAsReadBack(const QStringList& seats);

// Every two members side by side in a row of the room (seats No.1 first), each pair sorted;
// empty seats are nobody's neighbours.
QSet<QStringList> pairsSideBySide(const Room& room, const QStringList& seats);

// The history menu's entry for the file of that name, or null.
QAction* historyEntry(const PORONAMI* main, const QString& fileName);

// Prints the result screen's page with its print command, the print dialog answered with a
// PDF file of that path.
void printToPdf(RESULT* result, const QString& pdf);

// The text of a PDF file as pdftotext reads it (UTF-8); with `layout`, laid out in lines as on
// the page. "pdftotext failed" when it could not be read.
QString pdfText(const QString& pdf, bool layout = false);

} // namespace Road
