#include "results/historylist.h"

#include "core/module1.h"
#include "platform/textfile.h"
#include "results/resultfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace History {

namespace {

QDir folderOf(const QString& folder)
{
    return QDir(folder.isEmpty() ? QDir::currentPath() : folder);
}

// The list's file as it is spelled in the folder ("ぽろなみ.ini" or "ぽろなみ.INI"), or the
// lower-case name when neither exists.
QString listPath(const QDir& dir)
{
    const QString lower = dir.filePath(Module1::HistoryListName);
    if (QFile::exists(lower))
        return lower;
    const QString upper = dir.filePath(QStringLiteral("ぽろなみ.INI"));
    if (QFile::exists(upper))
        return upper;
    const QStringList found =
        dir.entryList({Module1::HistoryListName}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : found)
        if (name.compare(Module1::HistoryListName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return lower;
}

ListResult write(const QDir& dir, const QStringList& names)
{
    // A name that would not read back as itself (a comma, a leading quote or blank) is
    // quoted so that it reads back as one entry.
    QStringList lines;
    for (const QString& n : names)
        lines << Platform::FieldLine(n);
    const Platform::WriteResult w = Platform::WriteLinesAtomic(listPath(dir), lines);
    return {w.ok, w.error};
}

} // namespace

QStringList ReadHistoryList(const QString& folder, ListResult* result)
{
    if (result)
        *result = {};
    QFile file(listPath(folderOf(folder)));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        if (result)
            *result = {false, file.errorString()};
        return {};
    }
    Platform::FieldReader reader(&file);
    QStringList names;
    QString field;
    Platform::FieldReader::Status status;
    while ((status = reader.next(&field)) == Platform::FieldReader::Status::Field) {
        if (!field.isEmpty()) // a blank line (edited by hand) names no file
            names << field;
    }
    if (status == Platform::FieldReader::Status::Error && result)
        *result = {false, reader.errorString()};
    return names;
}

ListResult AppendToHistoryList(const QString& name, const QString& folder)
{
    const QDir dir = folderOf(folder);
    ListResult read;
    QStringList names = ReadHistoryList(dir.path(), &read);
    if (!read.ok)
        return read; // never replace a list we could not read with a shorter one
    names << name;
    while (names.size() > MaxEntries)
        names.removeFirst();
    return write(dir, names);
}

ListResult PruneHistoryList(const QString& folder)
{
    const QDir dir = folderOf(folder);
    ListResult read;
    const QStringList names = ReadHistoryList(dir.path(), &read);
    if (!read.ok)
        return read;
    if (!QFile::exists(listPath(dir)))
        return {};
    QStringList kept;
    for (const QString& n : names)
        if (QFileInfo(dir.filePath(n)).isFile())
            kept << n;
    if (kept == names)
        return {};
    return write(dir, kept);
}

} // namespace History
