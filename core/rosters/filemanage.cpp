#include "core/rosters/filemanage.h"

#include "core/module1.h"
#include "core/seatrules/seatrules.h"
#include "platform/filereason.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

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

Outcome CopyOneFile(const QString& source, const QString& target)
{
    if (invalidName(target))
        return fail(QStringLiteral("「%1」はファイル名として使えません。").arg(target));
    const QString from = ResolvePath(source);
    const QString to = ResolvePath(target);
    const QFileInfo fromInfo(from);
    if (!fromInfo.exists())
        return fail(QStringLiteral("コピー元のファイル「%1」が見つかりません。").arg(shown(from)));
    if (fromInfo.isDir())
        return fail(QStringLiteral("コピー元の「%1」はフォルダです。").arg(shown(from)));
    const QFileInfo toInfo(to);
    const bool replacing = existsAtAll(toInfo);
    if (replacing && sameFile(from, to))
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

    QFile in(from);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly) || in.isSequential())
        return fail(QStringLiteral("コピー元のファイル「%1」を読み込めません。%2")
                        .arg(shown(from), in.isOpen() ? Platform::ReasonText(
                                                            Platform::FileProblem::NotRegularFile)
                                                      : Platform::ReasonOf(in, errno)));
    // Through the checked write: written beside the target and put in its place only when
    // all of it is on the disk, so an existing target stays as it was until then.
    const Platform::WriteResult written = Platform::WriteDeviceAtomic(to, in);
    if (written.readFailed)
        return fail(QStringLiteral("コピー元のファイル「%1」を読み込めません。%2")
                        .arg(shown(from), written.error));
    if (!written.ok)
        return fail(QStringLiteral("コピー先のファイル「%1」に書き込めません。%2")
                        .arg(shown(to), written.error));
    // Like a copy made by the system: a new file gets the source's permissions, and the
    // copy keeps the source's modification time.
    if (!replacing)
        QFile::setPermissions(to, fromInfo.permissions());
    QFile stamp(to);
    if (stamp.open(QIODevice::ReadWrite))
        stamp.setFileTime(fromInfo.lastModified(), QFileDevice::FileModificationTime);
    return {};
}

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

} // namespace

Outcome CopyRosterFile(const QString& source, const QString& target)
{
    const Outcome copied = CopyOneFile(source, target);
    if (!copied.ok || !IsRosterFile(source))
        return copied;
    const QString fromRules = ResolvePath(Rules::RuleFilePath(source));
    const QString toRules = ResolvePath(Rules::RuleFilePath(target));
    if (QFileInfo(fromRules).isFile())
        return CopyOneFile(fromRules, toRules);
    if (QFileInfo(toRules).isFile())
        return DeleteOneFile(toRules);
    return {};
}

Outcome RenameRosterFile(const QString& source, const QString& target)
{
    if (!IsRosterFile(source))
        return RenameOneFile(source, target);
    const QString fromRules = ResolvePath(Rules::RuleFilePath(source));
    const QString toRules = ResolvePath(Rules::RuleFilePath(target));
    const bool withRules = QFileInfo(fromRules).isFile() && fromRules != toRules;
    // Refused before anything moves, so that the roster never goes without its rules.
    if (withRules && existsAtAll(QFileInfo(toRules)) &&
        fromRules.compare(toRules, Qt::CaseInsensitive) != 0)
        return fail(QStringLiteral("新しい名前の席替えのきまりのファイル「%1」は既にあります。")
                        .arg(shown(toRules)));
    const Outcome renamed = RenameOneFile(source, target);
    if (!renamed.ok || !withRules)
        return renamed;
    return RenameOneFile(fromRules, toRules);
}

Outcome DeleteRosterFile(const QString& path)
{
    const Outcome deleted = DeleteOneFile(path);
    if (!deleted.ok || !IsRosterFile(path))
        return deleted;
    const QString rules = ResolvePath(Rules::RuleFilePath(path));
    if (QFileInfo(rules).isFile())
        return DeleteOneFile(rules);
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
    // Each roster's seat rules go with it.
    QStringList withRules;
    for (const QString& name : std::as_const(files)) {
        withRules << name;
        const QString rules = QFileInfo(Rules::RuleFilePath(dir.absoluteFilePath(name))).fileName();
        if (dir.exists(rules))
            withRules << rules;
    }
    files = withRules;
    for (const QString& name : files) {
        for (;;) {
            BackupFailure failure;
            failure.file = name;
            const QString medium = target();
            if (medium.isEmpty()) {
                failure.noMedium = true;
            } else {
                const Outcome copied =
                    CopyOneFile(dir.absoluteFilePath(name), QDir(medium).absoluteFilePath(name));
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
