// Result files: the 28 seat texts of one seating, seat No.1 first, one per line, in code
// page 932 with CR LF line ends. Window-free, so the save and the history command share it.
#pragma once

#include <QString>
#include <QStringList>

namespace ResultFile {

inline constexpr int SeatLines = 28;

struct Outcome {
    bool ok = true;
    QString error; // why the file could not be read or written, for the user's message
};

// How a text is written on its line: as it stands, or in double quotes when it holds a comma
// (so that reading it back yields one field, not two). Shared with the history list.
QString LineFor(const QString& text);

// Writes exactly 28 lines (missing seats are empty lines, extra ones are dropped), replacing
// the file atomically: after a failure the old file, if any, is still there, whole.
Outcome WriteResultFile(const QString& path, const QStringList& seats);

// Reads the fields of a result file: field j is the text of seat No.j. A file may hold fewer
// than 28 fields (an empty file holds none); more than 28, a missing or unreadable file fail.
QStringList ReadResultFile(const QString& path, Outcome* outcome = nullptr);

} // namespace ResultFile
