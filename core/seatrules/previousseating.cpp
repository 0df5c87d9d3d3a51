/*
 * Looks for the latest seating that SeatsTheRoster accepts, first among this run's seat changes
 * and only then in the saved result files, each list walked from its end.
 */
#include "core/seatrules/previousseating.h"

#include "core/results/historylist.h"
#include "core/results/resultfile.h"

#include <QDir>
#include <algorithm>

namespace Rules {

bool SeatsTheRoster(const QStringList& seats, const QStringList& members)
{
    QStringList seated;
    for (const QString& text : seats) {
        if (!text.trimmed().isEmpty())
            seated << text;
    }
    QStringList roster = members;
    std::sort(seated.begin(), seated.end());
    std::sort(roster.begin(), roster.end());
    // Sorting drops the seat order but keeps repeats: B, blank, A matches the members A, B, while
    // A, A, B does not. An empty roster matches nothing, not even an empty room.
    return !roster.isEmpty() && seated == roster;
}

std::optional<PreviousSeating> FindPreviousSeating(const QStringList& members,
                                                   const QList<PreviousSeating>& thisRun,
                                                   const QString& folder,
                                                   const QList<QStringList>& setAside)
{
    for (auto it = thisRun.crbegin(); it != thisRun.crend(); ++it) {
        if (SeatsTheRoster(it->seats, members) && !setAside.contains(it->seats))
            return *it;
    }
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    const QStringList names = History::ReadHistoryList(dir.path());
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        ResultFile::Outcome outcome;
        Room room;
        const QStringList seats = ResultFile::ReadResultFile(dir.filePath(*it), &outcome, &room);
        // A file that fails to read or seats another roster is passed over, and the search goes on
        // to the entry before it.
        if (outcome.ok && SeatsTheRoster(seats, members) && !setAside.contains(seats))
            return PreviousSeating{room.Columns(), seats};
    }
    return std::nullopt;
}

} // namespace Rules
