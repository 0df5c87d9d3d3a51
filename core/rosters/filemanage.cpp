#include "core/rosters/filemanage.h"

#include "core/module1.h"
#include "core/seatchangerecord.h"
#include "core/seatrules/seatrules.h"
#include "platform/filereason.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace FileManage {

namespace {

Outcome fail(const QString& reason)
{
    return {false, reason};
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

bool existsAtAll(const QFileInfo& info)
{
    return info.exists() || info.isSymLink(); // a dangling link is still in the way
}

// True when both paths name one file: the same path after resolving links, or (for hard
// links and case-insensitive file systems) the same file on the same device.
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && ca == cb)
        return true;
#ifdef Q_OS_UNIX
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
    return false;
}

// A name that cannot name a file: nothing after the last folder separator, "." or "..",
// only blanks, or a NUL character.
bool invalidName(const QString& typed)
{
    if (typed.contains(QChar(0)))
        return true;
    QString last = typed;
    last.replace(QLatin1Char('\\'), QLatin1Char('/'));
    last = last.section(QLatin1Char('/'), -1);
    return last.trimmed().isEmpty() || last == QLatin1String(".") || last == QLatin1String("..");
}

bool writableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

} // namespace

QString ResolvePath(const QString& name)
{
    const QFileInfo info(QDir::current(), name);
    return QDir::cleanPath(info.absoluteFilePath());
}

namespace {

// The checks of a copy from `from` to `to` (both resolved) before anything is written.
Outcome checkCopy(const QString& from, const QString& to)
{
    const QFileInfo fromInfo(from);
    if (!fromInfo.exists())
        return fail(QStringLiteral("コピー元のファイル「%1」が見つかりません。").arg(shown(from)));
    if (fromInfo.isDir())
        return fail(QStringLiteral("コピー元の「%1」はフォルダです。").arg(shown(from)));
    const QFileInfo toInfo(to);
    if (existsAtAll(toInfo) && sameFile(from, to))
        return fail(QStringLiteral("コピー元とコピー先が同じファイル「%1」です。").arg(shown(to)));
    if (toInfo.isDir())
        return fail(
            QStringLiteral("コピー先に同じ名前のフォルダ「%1」があります。").arg(shown(to)));
    if (!QFileInfo(toInfo.absolutePath()).isDir())
        return fail(QStringLiteral("コピー先のフォルダ「%1」が見つかりません。")
                        .arg(shown(toInfo.absolutePath())));

    // Only an ordinary file is copied: a pipe would never end and a device such as
    // /dev/zero would either never end or give nothing.
    if (!fromInfo.isFile())
        return fail(
            QStringLiteral("コピー元の「%1」はコピーできません。%2")
                .arg(shown(from), Platform::ReasonText(Platform::FileProblem::NotRegularFile)));
    if (toInfo.exists() && !toInfo.isFile())
        return fail(
            QStringLiteral("コピー先の「%1」には書き込めません。%2")
                .arg(shown(to), Platform::ReasonText(Platform::FileProblem::NotRegularFile)));
    return {};
}

// Writes the copy of `from` beside `to` (not yet in its place); `what` names the target in
// a message.
Outcome prepareCopy(const QString& from, const QString& to, Platform::PreparedWrite& write,
                    const QString& what = QStringLiteral("コピー先のファイル"))
{
    QFile in(from);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly) || in.isSequential())
        return fail(QStringLiteral("コピー元のファイル「%1」を読み込めません。%2")
                        .arg(shown(from), in.isOpen() ? Platform::ReasonText(
                                                            Platform::FileProblem::NotRegularFile)
                                                      : Platform::ReasonOf(in, errno)));
    const Platform::WriteResult written = write.prepare(in);
    if (written.readFailed)
        return fail(QStringLiteral("コピー元のファイル「%1」を読み込めません。%2")
                        .arg(shown(from), written.error));
    if (!written.ok)
        return fail(
            QStringLiteral("%1「%2」に書き込めません。%3").arg(what, shown(to), written.error));
    return {};
}

// Like a copy made by the system: a new file gets the source's permissions, and the copy
// keeps the source's modification time.
void stampCopy(const QString& from, const QString& to, bool replacing)
{
    const QFileInfo fromInfo(from);
    if (!replacing)
        QFile::setPermissions(to, fromInfo.permissions());
    QFile stamp(to);
    if (stamp.open(QIODevice::ReadWrite))
        stamp.setFileTime(fromInfo.lastModified(), QFileDevice::FileModificationTime);
}

} // namespace

Outcome RenameOneFile(const QString& source, const QString& target)
{
    if (invalidName(target))
        return fail(QStringLiteral("「%1」はファイル名として使えません。").arg(target));
    const QString from = ResolvePath(source);
    const QString to = ResolvePath(target);
    const QFileInfo fromInfo(from);
    if (!existsAtAll(fromInfo))
        return fail(QStringLiteral("元のファイル「%1」が見つかりません。").arg(shown(from)));
    if (fromInfo.isDir() && !fromInfo.isSymLink())
        return fail(QStringLiteral("元の「%1」はフォルダです。").arg(shown(from)));
    if (from == to)
        return fail(QStringLiteral("新しい名前が元の名前「%1」と同じです。").arg(shown(from)));
    const QFileInfo toInfo(to);
    // Only a change of letter case on a file system that ignores it may name the same file.
    const bool caseOnly = from.compare(to, Qt::CaseInsensitive) == 0 && sameFile(from, to);
    if (existsAtAll(toInfo) && !caseOnly)
        return fail(QStringLiteral("新しい名前のファイル「%1」は既にあります。").arg(shown(to)));
    if (!QFileInfo(toInfo.absolutePath()).isDir())
        return fail(QStringLiteral("新しい名前のフォルダ「%1」が見つかりません。")
                        .arg(shown(toInfo.absolutePath())));
    QFile file(from);
    errno = 0;
    if (!file.rename(to))
        return fail(QStringLiteral("ファイル「%1」の名前を変更できません。%2")
                        .arg(shown(from), Platform::ReasonOf(file, errno)));
    return {};
}

Outcome DeleteOneFile(const QString& path)
{
    const QString file = ResolvePath(path);
    const QFileInfo info(file);
    if (!existsAtAll(info))
        return fail(QStringLiteral("ファイル「%1」が見つかりません。").arg(shown(file)));
    if (info.isDir() && !info.isSymLink())
        return fail(QStringLiteral("「%1」はフォルダなので削除できません。").arg(shown(file)));
    QFile f(file);
    errno = 0;
    if (!f.remove())
        return fail(QStringLiteral("ファイル「%1」を削除できません。%2")
                        .arg(shown(file), Platform::ReasonOf(f, errno)));
    return {};
}

namespace {

bool IsRosterFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("mem"), Qt::CaseInsensitive) == 0;
}

// A file beside a roster is small (a rule file is bounded by its reader); a roster file to be
// put back after a failed copy is kept in memory up to this size.
constexpr qint64 kMaxKeptBytes = 16 * 1024 * 1024;

// What stood at a path before a command changed it, to put it back when a later step fails.
struct Kept {
    QString path;
    bool existed = false;
    QByteArray bytes;
};

// Reads what stands at the path; a failure names the file and why.
Outcome keep(const QString& path, const QString& what, Kept* kept)
{
    kept->path = path;
    kept->existed = existsAtAll(QFileInfo(path));
    if (!kept->existed)
        return {};
    Platform::FileProblem problem = Platform::FileProblem::Other;
    const std::optional<QByteArray> bytes =
        Platform::ReadBoundedFile(path, kMaxKeptBytes, &problem);
    if (!bytes)
        return fail(QStringLiteral("%1「%2」を読めないため、元に戻せるように残せません。%3")
                        .arg(what, shown(path), Platform::ReasonText(problem)));
    kept->bytes = *bytes;
    return {};
}

// Puts back what was kept, the last change first. Returns false when something could not be
// put back.
bool putBack(const QList<Kept>& changed)
{
    bool all = true;
    for (qsizetype i = changed.size() - 1; i >= 0; --i) {
        const Kept& k = changed.at(i);
        if (k.existed)
            all = Platform::WriteBytesAtomic(k.path, k.bytes).ok && all;
        else if (existsAtAll(QFileInfo(k.path)))
            all = QFile::remove(k.path) && all;
    }
    return all;
}

// The reason of a failed step, and whether the files are as they were.
Outcome failedAndPutBack(const Outcome& step, const QList<Kept>& changed, const QString& asBefore)
{
    if (putBack(changed))
        return asBefore.isEmpty() ? step : fail(step.reason + QLatin1Char('\r') + asBefore);
    QStringList names;
    for (const Kept& k : changed)
        names << QStringLiteral("「%1」").arg(shown(k.path));
    return fail(step.reason + QLatin1Char('\r') +
                QStringLiteral("元に戻せなかったファイルがあります。%1を確かめて下さい。")
                    .arg(names.join(QString())));
}

const QString kTargetsAsBefore = QStringLiteral("コピー先のファイルは元のままです。");

} // namespace

QList<SideFile> SideFilesOf(const QString& rosterPath)
{
    if (!IsRosterFile(rosterPath))
        return {};
    return {{Rules::RuleFilePath(rosterPath), QStringLiteral("席替えのきまりのファイル")},
            {SeatChangeRecord::RecordPathBeside(rosterPath), QStringLiteral("席替えの記録のファイル")}};
}

namespace {

// Side file number `index` of SideFilesOf, beside a target that is no roster file by its name.
QString sideBeside(qsizetype index, const QString& target)
{
    return index == 0 ? Rules::RuleFilePath(target) : SeatChangeRecord::RecordPathBeside(target);
}

// Copies source to target, and each of the source's files beside it to its place beside the
// target (a file the target has and the source has not is removed), as one.
Outcome copyTogether(const QString& source, const QString& target, bool withSides)
{
    if (invalidName(target))
        return fail(QStringLiteral("「%1」はファイル名として使えません。").arg(target));
    const QString from = ResolvePath(source);
    const QString to = ResolvePath(target);
    if (const Outcome checked = checkCopy(from, to); !checked.ok)
        return checked;

    // The roster, then each file beside it: copied when the source has it, removed from the
    // target's side when it has not.
    struct Part {
        QString from; // empty: the target's file is removed
        QString to;
        QString what;
        bool replacing = false;
        Kept old;
        std::unique_ptr<Platform::PreparedWrite> write;
    };
    std::vector<Part> parts;
    parts.push_back({from, to, QStringLiteral("コピー先のファイル"), false, {}, nullptr});
    const QList<SideFile> fromSides = withSides ? SideFilesOf(from) : QList<SideFile>();
    const QList<SideFile> toSides = SideFilesOf(to);
    for (qsizetype i = 0; i < fromSides.size(); ++i) {
        const QString fromSide = ResolvePath(fromSides.at(i).path);
        const QString toSide = i < toSides.size() ? ResolvePath(toSides.at(i).path)
                                                  : ResolvePath(sideBeside(i, to));
        const bool has = existsAtAll(QFileInfo(fromSide));
        if (!has && !existsAtAll(QFileInfo(toSide)))
            continue;
        parts.push_back(
            {has ? fromSide : QString(), toSide, fromSides.at(i).what, false, {}, nullptr});
    }

    // Every step is checked, what stands at each place is kept (when there is more than one
    // file, to put back), and every copy is written beside its place, all before anything is
    // put in place. Through the checked write, one file alone is put in its place only when
    // all of it is on the disk, so an existing target stays as it was until then.
    const bool together = parts.size() > 1;
    const QString asBefore = together ? kTargetsAsBefore : QString();
    for (Part& part : parts) {
        if (!part.from.isEmpty() && part.from != from) {
            if (const Outcome checked = checkCopy(part.from, part.to); !checked.ok)
                return checked;
        } else if (part.from.isEmpty() && QFileInfo(part.to).isDir()) {
            return fail(QStringLiteral("コピー先に同じ名前のフォルダ「%1」があります。")
                            .arg(shown(part.to)));
        }
        part.replacing = existsAtAll(QFileInfo(part.to));
        if (together)
            if (const Outcome kept = keep(part.to, part.what, &part.old); !kept.ok)
                return kept;
        if (part.from.isEmpty())
            continue;
        part.write = std::make_unique<Platform::PreparedWrite>(part.to);
        if (const Outcome prepared = prepareCopy(part.from, part.to, *part.write, part.what);
            !prepared.ok)
            return together ? fail(prepared.reason + QLatin1Char('\r') + asBefore) : prepared;
    }

    // Put in place: first the target's own files beside it go, so that the new roster never
    // sits beside them; then the roster; then the files it brings.
    QList<Kept> changed;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const Part& part = parts.at(i);
        if (!part.replacing)
            continue;
        QFile old(part.to);
        errno = 0;
        if (!old.remove())
            return failedAndPutBack(
                fail(QStringLiteral("%1「%2」を置き換えられません。%3")
                         .arg(part.what, shown(part.to), Platform::ReasonOf(old, errno))),
                changed, asBefore);
        changed << part.old;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts.at(i);
        if (!part.write)
            continue;
        const Platform::WriteResult committed = part.write->commit();
        if (!committed.ok)
            return failedAndPutBack(fail(QStringLiteral("%1「%2」に書き込めません。%3")
                                             .arg(part.what, shown(part.to), committed.error)),
                                    changed, asBefore);
        if (i == 0 || !part.replacing)
            changed << part.old;
    }
    for (const Part& part : parts)
        if (part.write)
            stampCopy(part.from, part.to, part.replacing);
    return {};
}

} // namespace

Outcome CopyOneFile(const QString& source, const QString& target)
{
    return copyTogether(source, target, false);
}

Outcome CopyRosterFile(const QString& source, const QString& target)
{
    return copyTogether(source, target, true);
}

Outcome RenameRosterFile(const QString& source, const QString& target)
{
    if (!IsRosterFile(source))
        return RenameOneFile(source, target);
    const QList<SideFile> fromSides = SideFilesOf(ResolvePath(source));
    const QList<SideFile> toSides = SideFilesOf(ResolvePath(target));
    QList<QPair<QString, QString>> moves;
    for (qsizetype i = 0; i < fromSides.size(); ++i) {
        const QString fromSide = ResolvePath(fromSides.at(i).path);
        const QString toSide = i < toSides.size()
                                   ? ResolvePath(toSides.at(i).path)
                                   : ResolvePath(sideBeside(i, ResolvePath(target)));
        if (fromSide == toSide)
            continue;
        const bool has = existsAtAll(QFileInfo(fromSide));
        const bool caseOnly =
            has && fromSide.compare(toSide, Qt::CaseInsensitive) == 0 && sameFile(fromSide, toSide);
        // Refused before anything moves: the roster would go without its file, or sit beside
        // a file of another roster that stands at the new name.
        if (existsAtAll(QFileInfo(toSide)) && !caseOnly)
            return fail(QStringLiteral("新しい名前の%1「%2」は既にあります。")
                            .arg(fromSides.at(i).what, shown(toSide)));
        if (has)
            moves.append({fromSide, toSide});
    }
    const Outcome renamed = RenameOneFile(source, target);
    if (!renamed.ok)
        return renamed;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const Outcome moved = RenameOneFile(moves.at(i).first, moves.at(i).second);
        if (moved.ok)
            continue;
        // Everything goes back to its old name, the roster last.
        bool back = true;
        for (qsizetype j = i - 1; j >= 0; --j)
            back = QFile::rename(moves.at(j).second, moves.at(j).first) && back;
        back = QFile::rename(ResolvePath(target), ResolvePath(source)) && back;
        return fail(moved.reason + QLatin1Char('\r') +
                    (back ? QStringLiteral("ファイルは元の名前のままです。")
                          : QStringLiteral("元の名前に戻せなかったファイルがあります。")));
    }
    return {};
}

Outcome DeleteRosterFile(const QString& path)
{
    if (!IsRosterFile(path))
        return DeleteOneFile(path);
    const QString roster = ResolvePath(path);
    const QFileInfo info(roster);
    if (!existsAtAll(info))
        return fail(QStringLiteral("ファイル「%1」が見つかりません。").arg(shown(roster)));
    if (info.isDir() && !info.isSymLink())
        return fail(QStringLiteral("「%1」はフォルダなので削除できません。").arg(shown(roster)));
    // The files beside it go first, so that a roster is never left beside nothing but a
    // file of its own that outlived it; when the roster itself cannot go, they are put back.
    QList<Kept> deleted;
    for (const SideFile& side : SideFilesOf(roster)) {
        const QString sidePath = ResolvePath(side.path);
        if (!QFileInfo(sidePath).isFile())
            continue;
        Kept kept;
        if (const Outcome ok = keep(sidePath, side.what, &kept); !ok.ok)
            return ok;
        const Outcome gone = DeleteOneFile(sidePath);
        if (!gone.ok)
            return failedAndPutBack(gone, deleted, QStringLiteral("何も削除していません。"));
        deleted << kept;
    }
    const Outcome gone = DeleteOneFile(roster);
    if (!gone.ok)
        return failedAndPutBack(gone, deleted, QStringLiteral("何も削除していません。"));
    return {};
}

bool IsRosterOfRules(const QString& rosterPath, const QString& rulesPath)
{
    if (rosterPath.isEmpty() || rulesPath.isEmpty() || !IsRosterFile(rosterPath))
        return false;
    // The files need not be there any more; their folders are, and are compared as found on
    // disk so that a link to a folder names the same files.
    const auto where = [](const QString& path) {
        const QFileInfo info(ResolvePath(path));
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') +
               info.fileName();
    };
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity names = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity names = Qt::CaseSensitive;
#endif
    return where(Rules::RuleFilePath(rosterPath)).compare(where(rulesPath), names) == 0;
}

QStringList RosterFilesIn(const QString& folder, bool* ok)
{
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    const bool readable = dir.exists() && dir.isReadable();
    if (ok)
        *ok = readable;
    if (!readable)
        return {};
    // Name filters ignore letter case unless asked otherwise: "*.mem" also finds ".MEM".
    return dir.entryList({QStringLiteral("*.mem")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QStringList DefaultVolumeRoots()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    if (user.isEmpty())
        return {};
    return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
}

QStringList MountedVolumes()
{
    QStringList mounts;
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes)
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly())
            mounts << volume.rootPath();
    return mounts;
}

QString BackupFolder(const QStringList& volumeRoots, const QStringList& mountPoints)
{
    const QString chosen = Module1::GetSetting(BackupFolderKey).trimmed();
    if (!chosen.isEmpty()) {
        // A folder without a leading "/" is taken in the home folder.
        const QString folder = QDir::cleanPath(QDir::home().absoluteFilePath(chosen));
        return writableFolder(folder) ? folder : QString();
    }
    for (const QString& root : volumeRoots) {
        const QString prefix = QDir::cleanPath(root) + QLatin1Char('/');
        for (const QString& mount : mountPoints) {
            const QString m = QDir::cleanPath(mount);
            if (m.startsWith(prefix) && writableFolder(m))
                return m;
        }
    }
    return {};
}

BackupEnd RunBackup(const QString& folder, const std::function<QString()>& target,
                    const std::function<bool(const BackupFailure&)>& retry)
{
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    QStringList files;
    for (;;) {
        bool listed = false;
        files = RosterFilesIn(dir.path(), &listed);
        if (listed)
            break;
        BackupFailure failure;
        failure.reason =
            QStringLiteral("フォルダ「%1」の中を読めません。").arg(shown(dir.absolutePath()));
        if (!retry(failure))
            return BackupEnd::Cancelled;
    }
    for (const QString& name : files) {
        for (;;) {
            BackupFailure failure;
            failure.file = name;
            const QString medium = target();
            if (medium.isEmpty()) {
                failure.noMedium = true;
            } else {
                // The roster with its files; what the medium holds of it from an earlier
                // backup follows the roster as it is now.
                const Outcome copied =
                    CopyRosterFile(dir.absoluteFilePath(name), QDir(medium).absoluteFilePath(name));
                if (copied.ok)
                    break;
                failure.reason = copied.reason;
            }
            if (!retry(failure))
                return BackupEnd::Cancelled;
        }
    }
    return BackupEnd::Finished;
}

} // namespace FileManage
