// The history list "ぽろなみ.ini": the bare names of saved result files, oldest first, one per
// line, in code page 932 with CR LF line ends, at most 15 entries.
#pragma once

#include <QString>
#include <QStringList>

namespace History {

inline constexpr int MaxEntries = 15;

struct ListResult {
    bool ok = true;
    QString error; // why the list could not be read or written, for the user's message
};

// The entries of the list in the given folder (the working folder by default), read by the
// field rules; a blank line (left by editing the list by hand) names no entry. A missing list
// is an empty list; so is one that cannot be read (ok false).
QStringList ReadHistoryList(const QString& folder = QString(), ListResult* result = nullptr);

// Appends a name as the last entry (even when it is listed already) and keeps the last 15.
// A missing list is created. The list is replaced atomically.
ListResult AppendToHistoryList(const QString& name, const QString& folder = QString());

// Rewrites the list keeping, in order, only the entries whose file exists in the folder.
ListResult PruneHistoryList(const QString& folder = QString());

} // namespace History
