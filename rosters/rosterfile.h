// Roster files: one member name per line, code page 932, CR LF line ends (".MEM").
#pragma once

#include <QString>
#include <functional>

// What the reader tells its caller while it reads.
struct RosterReadReports {
    std::function<void()> opened;                                // the file is open
    std::function<void(int position, const QString& name)> name; // member `position` was read
};

// Reads the file into MemberName(1..k) and sets MemberCount = k, reporting as it goes.
// Fails (false) on a missing or unreadable file, on a file that is not a roster, and on a
// 29th field; the names read before a failure stay in MemberName and MemberCount counts
// them; when the file cannot be opened at all MemberCount keeps its earlier value.
bool ReadRosterFile(const QString& path, const RosterReadReports& reports = {},
                    QString* error = nullptr);

struct RosterWriteResult {
    bool ok = true;
    QString error;        // why the write failed, for the user's message
    int badMember = 0;    // 1-based member whose name code page 932 cannot hold, or 0
    QString badName;      // that name
    QString badCharacter; // the character it cannot hold
};

// Writes MemberName(1..MemberCount), each followed by CR LF, replacing the file atomically.
// A name that code page 932 cannot hold is refused before anything is written.
RosterWriteResult WriteRosterFile(const QString& path);
