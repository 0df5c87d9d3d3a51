// The previous result of a class, for the rules 全員移動 and 男女の並び,前回と同じ: the last
// seat change of this roster in this run, or else the newest result in the history list that
// holds exactly this roster's names.
#pragma once

#include "core/seatrules/ruledraw.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Rules {

// Whether the names seated in a seating (the blanks and empty texts left aside) are exactly
// the members, each once.
bool SeatsTheRoster(const QStringList& seats, const QStringList& members);

// The previous seating of the roster. thisRun holds this run's seat changes, oldest first;
// the history list is read in the folder (the working folder when empty). Seatings whose seat
// texts are among `setAside` are passed over.
std::optional<PreviousSeating> FindPreviousSeating(const QStringList& members,
                                                   const QList<PreviousSeating>& thisRun,
                                                   const QString& folder = QString(),
                                                   const QList<QStringList>& setAside = {});

} // namespace Rules
