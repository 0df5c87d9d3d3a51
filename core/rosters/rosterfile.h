// Roster files: one member name per line, code page 932, CR LF line ends (".MEM").
#pragma once

#include "core/roster.h"
#include "platform/filereason.h"

#include <QString>
#include <functional>

// What the reader tells its caller while it reads.
struct RosterReadReports {
    std::function<void()> opened;                                // the file is open
    std::function<void(int position, const QString& name)> name; // member `position` was read
    std::function<void()> tooManyNames = {}; // one name more than the room in use has seats
};

// Reads the file into `roster`, which it empties once the file is open, reporting as it goes:
// first that the file is open, then each name with its position before the next field is read.
// Fails (false) on a missing or unreadable file, on one field more than the roster's capacity
// (the room's seats: the 29th in the default room), and on a file that is not a roster (not a
// regular file, far larger than any roster, a binary file): the names read before a failure
// stay in `roster`. A file that is missing, cannot be opened or is too large is refused before
// `opened` is reported, and `roster` keeps what it held. A file that starts with a UTF-8
// byte-order mark, or looks like UTF-8 (Platform::LooksLikeUtf8), is read as UTF-8, any other
// as code page 932; a trailing Ctrl-Z ends the file. `error` gets the reason (a Japanese
// sentence), `problem` its kind: NotFound,
// FolderInTheWay, NoPermission and the like for a file that cannot be opened;
// NotRegularFile, TooLarge and NotARoster for a file that is there but is not a roster (the
// names beyond the room's seats are TooLarge too, after tooManyNames is reported).
bool ReadRosterFile(const QString& path, Roster& roster, const RosterReadReports& reports = {},
                    QString* error = nullptr, Platform::FileProblem* problem = nullptr);

struct RosterWriteResult {
    bool ok = true;
    QString error;        // why the write failed, for the user's message
    int badMember = 0;    // 1-based member whose name code page 932 cannot hold, or 0
    QString badName;      // that name
    QString badCharacter; // the character it cannot hold
};

// Writes the roster's names, each followed by CR LF, replacing the file atomically. A name that
// code page 932 cannot hold is refused before anything is written.
RosterWriteResult WriteRosterFile(const QString& path, const Roster& roster);
