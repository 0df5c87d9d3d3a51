// The history list "ぽろなみ.ini": the bare names of saved result files, oldest first, one per
// line, in code page 932 with CR LF line ends.
#pragma once

#include <QString>
#include <QStringList>

namespace History {

// The entries of the list in the given folder (the working folder by default), read by the
// field rules. A missing or unreadable list is an empty list.
QStringList ReadHistoryList(const QString& folder = QString());

} // namespace History
