#include "core/results/historylist.h"

#include "core/module1.h"
#include "core/results/resultfile.h"
#include "platform/filereason.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <functional>
#include <optional>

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
    return {w.ok, w.error, false, QString()};
}

// An entry that no file name of a saved result can be: a control character, or a byte that
// decoded to no character.
bool damagedEntry(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) ||
            c == QChar::ReplacementCharacter)
            return true;
    return false;
}

// How long a save waits for another window's, and when a lock left behind by a program that
// ended without removing it counts as stale.
constexpr int kLockWaitMs = 10000;
constexpr int kStaleLockMs = 30000;

// One locked read-change-write of the list: change() gets the entries read and returns the
// entries to write (nullopt: nothing to write).
ListResult changeList(const QString& folder,
                      const std::function<std::optional<QStringList>(const QStringList&)>& change)
{
    const QDir dir = folderOf(folder);
    QLockFile lock(dir.filePath(Module1::HistoryListName) + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs)) {
        // Held by another window all along, or the lock file could not be made (then a small
        // write in the folder says why).
        const Platform::FileProblem problem =
            lock.error() == QLockFile::PermissionError   ? Platform::FileProblem::NoPermission
            : lock.error() == QLockFile::LockFailedError ? Platform::FileProblem::Other
                                                         : Platform::ProbeWriteProblem(dir.path());
        return {false, Platform::ReasonText(problem), false, QString()};
    }
    ListResult read;
    QStringList names = ReadHistoryList(dir.path(), &read);
    QString asidePath;
    if (!read.ok) {
        if (!read.damaged)
            return read; // never replace a list we could not read with a shorter one
        asidePath = Platform::SetAsideDamaged(listPath(dir));
        if (asidePath.isEmpty())
            return read;
        names.clear(); // a new list
    }
    std::optional<QStringList> changed = change(names);
    if (!changed && !asidePath.isEmpty())
        changed = names; // the new list is started even when the change leaves it empty
    ListResult result;
    if (changed)
        result = write(dir, *changed);
    result.setAside = asidePath;
    return result;
}

} // namespace

QStringList ReadHistoryList(const QString& folder, ListResult* result)
{
    if (result)
        *result = {};
    const QString path = listPath(folderOf(folder));
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    QFile file(path);
    Platform::FileProblem problem = Platform::FileProblem::Other;
    if (!Platform::OpenBoundedFile(file, MaxListBytes, &problem)) {
        // A folder of that name is in the way; a pipe, a device or a huge file is no list.
        const bool damaged = problem == Platform::FileProblem::NotRegularFile ||
                             problem == Platform::FileProblem::TooLarge;
        if (result)
            *result = {false, Platform::ReasonText(problem), damaged, QString()};
        return {};
    }
    Platform::FieldReader::Limits limits;
    limits.maxTotalBytes = MaxListBytes;
    Platform::FieldReader reader(&file, limits);
    reader.readAsCp932Only(); // the program writes it so, whatever its bytes look like
    QStringList names;
    QString field;
    Platform::FieldReader::Status status;
    while ((status = reader.next(&field)) == Platform::FieldReader::Status::Field) {
        if (damagedEntry(field)) {
            if (result)
                *result = {false, Platform::ReasonText(Platform::FileProblem::Damaged), true,
                           QString()};
            return names;
        }
        if (!field.isEmpty()) // a blank line (edited by hand) names no file
            names << field;
    }
    if (status == Platform::FieldReader::Status::Error && result)
        *result = {false, reader.errorString(), reader.problem() != Platform::FileProblem::Other,
                   QString()};
    return names;
}

ListResult AppendToHistoryList(const QString& name, const QString& folder)
{
    return changeList(folder, [&name](const QStringList& read) -> std::optional<QStringList> {
        QStringList names = read;
        names << name;
        while (names.size() > MaxEntries)
            names.removeFirst();
        return names;
    });
}

ListResult PruneHistoryList(const QString& folder)
{
    const QDir dir = folderOf(folder);
    return changeList(folder, [&dir](const QStringList& names) -> std::optional<QStringList> {
        if (!QFile::exists(listPath(dir)))
            return std::nullopt;
        QStringList kept;
        for (const QString& n : names)
            if (QFileInfo(dir.filePath(n)).isFile())
                kept << n;
        if (kept == names)
            return std::nullopt;
        return kept;
    });
}

QString SetAsideMessage(const QString& list, const QString& aside)
{
    return QStringLiteral("過去ﾛｸﾞの一覧「%1」が壊れていたため、「%2」に名前を変えて残し、"
                          "新しい一覧を始めました。")
        .arg(QDir::toNativeSeparators(list), QFileInfo(aside).fileName());
}

} // namespace History
