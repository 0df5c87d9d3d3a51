// Result files: the seat texts of one seating, seat No.1 first, one per line, in code page
// 932 with CR LF line ends. Window-free, so the save and the history command share it.
//
// The default room's file is its 28 seat lines and nothing else. The file of any other room
// holds its seats' lines (columns x rows of them) and then one line more that gives its shape:
// "教室の広さ,<columns>,<rows>". Read as CSV that is one seat a row and a last row of three
// cells; read back it gives the room, whatever room the program is set to.
#pragma once

#include "core/room.h"
#include "core/seating.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace ResultFile {

inline constexpr int SeatLines = 28; // the default room's
// The first field of the shape line.
inline const QString RoomMark = QStringLiteral("教室の広さ");

struct Outcome {
    bool ok = true;
    QString error;        // why the file could not be read or written, for the user's message
    bool damaged = false; // the file is there but its lines contradict each other
};

// How a seat text is written on its line: as it stands when it reads back so, otherwise in
// double quotes (Platform::FieldLine); the single blank of a seat left empty stays a blank.
QString LineFor(const QString& text);

// Writes one line per seat of the seating's room, and the shape line for a room other than
// the default, replacing the file atomically: after a failure the old file, if any, is still
// there, whole.
Outcome WriteResultFile(const QString& path, const Seating& seating);

// Reads the fields of a result file: field j is the text of seat No.j; `room` gets the room
// the file was saved for (the default room when it has no shape line). A default room's file
// may hold fewer than 28 fields (an empty file holds none); more than 28 without a shape line
// that accounts for them, a missing or unreadable file fail. A shape line that disagrees with
// the seat lines before it (or names no room) fails as damaged: its words are never seats.
QStringList ReadResultFile(const QString& path, Outcome* outcome = nullptr, Room* room = nullptr);

// The seating a result file shows when it is opened over `shown` (what the result screen
// shows; nullptr for a screen not open yet): field j on seat No.j, in the room the file was
// saved for. A seat the file holds no field for keeps its text when `shown` is of that room,
// and is empty otherwise. nullopt when the file cannot be read (`outcome` says why).
std::optional<Seating> ReadResultFileOver(const QString& path, const Seating* shown,
                                          Outcome* outcome = nullptr);

} // namespace ResultFile
