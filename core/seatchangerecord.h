// The roster's own record of its seat changes: X.LOG beside the roster file X.MEM, one line
// per seat change, oldest first, so that the rules can look back across the year wherever the
// results were saved.
//
// The file is a table for a spreadsheet: UTF-8 with a byte-order mark, CR LF line ends, comma
// separated, a field in double quotes when it holds a comma, a double quote (doubled inside)
// or a blank at either end. The first line names the columns:
//
//   日時,横の席数,縦の席数,手直し,No.1,No.2,…,No.80
//   2026/04/08 08:45:10,4,7,なし,生徒03,生徒11,…
//
// then each seat change: its date and time (yyyy/MM/dd HH:mm:ss), the room's columns and rows,
// "なし" or "あり" (changed by hand after the draw), and the text of every seat of the room,
// No.1 first (a member's name, " " for a seat kept empty, nothing for a free seat).
//
// Every change of the file is one locked read and one checked write of the whole file (the
// program's atomic write), so two windows never lose each other's entries, and a killed
// process or a full disk leaves the record as it was. A record that cannot be read as above is
// set aside under another name (never deleted) and a new one is begun. Window-free.
#pragma once

#include "core/room.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace SeatChangeRecord {

// Far beyond any year of seat changes (an entry of the largest room is a few kilobytes).
inline constexpr qint64 MaxRecordBytes = 8 * 1024 * 1024;

struct Entry {
    QDateTime when;
    Room room;
    bool changedByHand = false;
    QStringList seats; // one text per seat of the room, No.1 first
};

// The record of a roster file, or of the roster whose seat-rule file is X.RUL: X.LOG beside
// it; empty for an empty path (a roster not saved to a file).
QString RecordPathBeside(const QString& path);

// The first line of the file, and one entry's line (without its line end); nullopt when a
// line is no entry.
QString HeaderLine();
QString EntryLine(const Entry& entry);
std::optional<Entry> ParseEntryLine(const QString& line);

struct ReadOutcome {
    bool ok = true;       // false: nothing could be read (reason says why)
    bool damaged = false; // with ok false: the file is there but is no record
    QString reason;       // a Japanese sentence
    QList<Entry> entries; // oldest first; empty for a missing file
};
ReadOutcome ReadRecord(const QString& path);

struct WriteOutcome {
    bool ok = true;
    QString reason;   // why nothing was written, a Japanese sentence
    QString setAside; // a damaged record renamed to this path before a new one was begun
};

// Adds a seat change at the end.
WriteOutcome AppendEntry(const QString& path, const Entry& entry);

// The seats of the last entry, changed by hand on the result screen (byHand: marked "あり";
// false when the edits were undone back to the draw): the entry keeps its date and time.
// Refused (nothing written) when the last entry is not the seat change of `when` (another
// window added one since), or the seats do not fit its room.
WriteOutcome ReplaceLastSeats(const QString& path, const QDateTime& when, const QStringList& seats,
                              bool byHand = true);

// The message for the teacher about a record set aside, and the title of every message about
// the record.
QString SetAsideText(const QString& recordPath, const QString& asidePath);
QString NotWrittenText(const QString& reason);
QString RecordTitle();

} // namespace SeatChangeRecord
