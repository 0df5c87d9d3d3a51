#include "results/historylist.h"

#include "core/module1.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>

namespace History {

QStringList ReadHistoryList(const QString& folder)
{
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    QFile file(dir.filePath(Module1::HistoryListName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Platform::FieldReader reader(&file);
    QStringList names;
    QString field;
    while (reader.next(&field) == Platform::FieldReader::Status::Field)
        names << field;
    return names;
}

} // namespace History
