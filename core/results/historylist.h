// The history list "ぽろなみ.ini": the bare names of saved result files, oldest first, one per
// line, in code page 932 with CR LF line ends, at most 15 entries.
#pragma once

#include <QString>
#include <QStringList>

namespace History {

inline constexpr int MaxEntries = 15;

// The list holds no more than this; a longer file is damaged (the program writes 15 names).
inline constexpr qint64 MaxListBytes = 1 << 20;

struct ListResult {
    bool ok = true;
    QString error;        // why the list could not be read or written, for the user's message
    bool damaged = false; // the list could not be read by its rules (see below)
    QString setAside;     // where a damaged list was put aside before a new one was started
};

// The entries of the list in the given folder (the working folder by default), read by the
// field rules; a blank line (left by editing the list by hand) names no entry. A missing list
// is an empty list. Only a regular file of at most MaxListBytes is read (a pipe or a huge file
// is never opened). A list that cannot be read, or is damaged (a line over 4,096 bytes, a
// byte that is no character, a control character, a pipe or a file over MaxListBytes), gives
// the entries read before the fault and ok false (damaged true for a damaged list).
QStringList ReadHistoryList(const QString& folder = QString(), ListResult* result = nullptr);

// Appends a name as the last entry (even when it is listed already) and keeps the last 15.
// A missing list is created. A damaged list is renamed aside (".damaged-" and the date, so
// nothing is deleted; setAside names it) and a new list is started. The read, change and
// write are one step under a lock beside the list ("ぽろなみ.ini.lock"), so that two windows
// saving at once lose no entry; the list is replaced atomically.
ListResult AppendToHistoryList(const QString& name, const QString& folder = QString());

// Rewrites the list keeping, in order, only the entries whose file exists in the folder; locked
// and with a damaged list set aside, as the append.
ListResult PruneHistoryList(const QString& folder = QString());

// The message that tells the teacher a damaged list was set aside (shown once, when it is).
QString SetAsideMessage(const QString& list, const QString& setAside);

} // namespace History
