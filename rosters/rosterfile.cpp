#include "rosters/rosterfile.h"

bool ReadRosterFile(const QString& path, const RosterReadReports& reports, QString* error)
{
    Q_UNUSED(path);
    Q_UNUSED(reports);
    Q_UNUSED(error);
    return false;
}

RosterWriteResult WriteRosterFile(const QString& path)
{
    Q_UNUSED(path);
    return {false, QStringLiteral("not built yet"), 0, {}, {}};
}
