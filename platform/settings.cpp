#include "platform/settings.h"

#include "platform/filereason.h"
#include "platform/textfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

namespace Platform {

namespace {

// A handful of short keys: a file far beyond this is not the program's settings file.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;
// How long a save waits for another window's save, and when a lock left by a program that
// ended without removing it counts as stale.
constexpr int kLockWaitMs = 5000;
constexpr int kStaleLockMs = 10000;

QSettings::Format storeFormat()
{
#ifdef Q_OS_WIN
    return QSettings::NativeFormat;
#else
    return QSettings::IniFormat;
#endif
}

QString organization()
{
#ifdef Q_OS_WIN
    // The registry key under which Windows programs keep settings saved by name and section.
    return QStringLiteral("VB and VBA Program Settings");
#else
    return QStringLiteral("poronami");
#endif
}

// True when the file may be handed to QSettings: missing, or a regular file of a sane size.
bool readableStore(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return info.isFile() && info.size() <= kMaxSettingsBytes;
}

// A scratch file needs no care for a crash (it is thrown away), only a check that it is whole.
bool writeScratch(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    return file.error() == QFileDevice::NoError;
}

} // namespace

QString SettingsFilePath(const QString& app)
{
#ifdef Q_OS_WIN
    Q_UNUSED(app);
    return QString();
#else
    // QSettings reads its file as soon as it is made: ask a settings object of a name that
    // holds no file where the folder is, and name the application's file in it.
    const QSettings probe(storeFormat(), QSettings::UserScope, organization(),
                          QStringLiteral(".poronami-settings-folder"));
    return QFileInfo(probe.fileName()).dir().filePath(app + QStringLiteral(".ini"));
#endif
}

QString GetSetting(const QString& app, const QString& section, const QString& key)
{
    if (!readableStore(SettingsFilePath(app)))
        return QString();
    QSettings store(storeFormat(), QSettings::UserScope, organization(), app);
    return store.value(section + QLatin1Char('/') + key).toString();
}

SettingSaveResult SaveSettingChecked(const QString& app, const QString& section, const QString& key,
                                     const QString& value)
{
    const QString name = section + QLatin1Char('/') + key;
#ifdef Q_OS_WIN
    QSettings store(storeFormat(), QSettings::UserScope, organization(), app);
    store.setValue(name, value);
    store.sync();
    if (store.status() == QSettings::NoError)
        return {};
    return {false, QString(), ReasonText(FileProblem::Other)};
#else
    const QString path = SettingsFilePath(app);
    SettingSaveResult result;
    result.file = path;
    auto fail = [&](FileProblem problem) {
        result.ok = false;
        result.reason = ReasonText(problem);
        return result;
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(FileProblem::NoPermission);

    // One save at a time: read, change and write back under the lock beside the file.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs)) {
        if (lock.error() == QLockFile::PermissionError)
            return fail(FileProblem::NoPermission);
        if (lock.error() == QLockFile::LockFailedError)
            return fail(FileProblem::Other); // another window holds it
        // The lock file itself could not be written: a small write in the folder says why.
        return fail(ProbeWriteProblem(folder));
    }

    QByteArray old;
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        QFile file(path);
        FileProblem problem = FileProblem::Other;
        if (!OpenBoundedFile(file, kMaxSettingsBytes, &problem))
            return fail(problem);
        old = file.readAll();
    }

    // QSettings makes the bytes (its own format) in a scratch copy; the copy is read back to
    // make sure it holds every key, and only then replaces the file by the checked write.
    QTemporaryDir scratchFolder(QDir(folder).filePath(QStringLiteral(".settings-XXXXXX")));
    if (!scratchFolder.isValid())
        return fail(FileProblem::NoPermission);
    const QString scratch = scratchFolder.filePath(QStringLiteral("settings.ini"));
    if (!writeScratch(scratch, old))
        return fail(ProbeWriteProblem(scratchFolder.path()));
    // QSettings does not say why its write failed: a checked write of about the same size in
    // the same place names the reason (a full disk, a size limit), or the write stopped.
    const auto scratchFailed = [&]() {
        const qint64 size = old.size() + name.toUtf8().size() + value.toUtf8().size() * 4 + 64;
        const WriteResult probe = WriteBytesAtomic(scratchFolder.filePath(QStringLiteral("probe")),
                                                   QByteArray(size, ' '));
        return fail(probe.ok ? FileProblem::Interrupted : probe.problem);
    };
    QVariantHash expected;
    {
        QSettings changed(scratch, QSettings::IniFormat);
        for (const QString& k : changed.allKeys())
            expected.insert(k, changed.value(k));
        changed.setValue(name, value);
        expected.insert(name, value);
        changed.sync();
        if (changed.status() != QSettings::NoError)
            return scratchFailed();
    }
    QFile made(scratch);
    if (!made.open(QIODevice::ReadOnly))
        return scratchFailed();
    const QByteArray bytes = made.readAll();
    made.close();
    {
        // Read back from a name QSettings has not seen, so that its cache cannot answer.
        const QString checkPath = scratchFolder.filePath(QStringLiteral("check.ini"));
        if (!writeScratch(checkPath, bytes))
            return scratchFailed();
        const QSettings check(checkPath, QSettings::IniFormat);
        if (check.status() != QSettings::NoError || check.allKeys().size() != expected.size())
            return scratchFailed();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            if (check.value(it.key()) != it.value())
                return scratchFailed();
    }
    const QDateTime oldStamp = info.exists() ? info.lastModified() : QDateTime();
    const WriteResult written = WriteBytesAtomic(path, bytes);
    if (!written.ok)
        return fail(written.problem);
    // QSettings trusts its cached copy of a file whose size and time (to the millisecond) are
    // unchanged; a change within the same millisecond must still be read.
    const QFileInfo now(path);
    if (oldStamp.isValid() && now.size() == old.size() && now.lastModified() == oldStamp) {
        QFile stamp(path);
        if (stamp.open(QIODevice::ReadWrite))
            stamp.setFileTime(oldStamp.addMSecs(1), QFileDevice::FileModificationTime);
    }
    return result;
#endif
}

namespace {

#ifndef Q_OS_WIN
// True when the bytes cannot be a settings file the program wrote: control characters other
// than tab and line ends (binary junk), or text the settings reader finds malformed.
bool damagedStore(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    if (info.isDir())
        return false; // not a file that can be set aside in its place
    FileProblem problem = FileProblem::Other;
    const std::optional<QByteArray> bytes = ReadBoundedFile(path, kMaxSettingsBytes, &problem);
    if (!bytes)
        return problem == FileProblem::NotRegularFile || problem == FileProblem::TooLarge;
    for (const char c : *bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F)
            return true;
    }
    const QSettings read(path, QSettings::IniFormat);
    return read.status() == QSettings::FormatError;
}

// The scratch folder of a save: ".settings-" and six letters or digits (QTemporaryDir's).
const QRegularExpression kScratchFolder(QStringLiteral("^\\.settings-[A-Za-z0-9]{6}$"));
// What a save puts into it: the copy, the check, the probe write, and their temporary files
// and locks.
const QRegularExpression kScratchFile(
    QStringLiteral("^(settings\\.ini|check\\.ini|probe)(\\.lock|\\.[A-Za-z0-9]{6})?$"));
#endif

} // namespace

QString SetAsideDamagedSettings(const QString& app)
{
#ifdef Q_OS_WIN
    Q_UNUSED(app);
    return QString();
#else
    const QString path = SettingsFilePath(app);
    if (!damagedStore(path))
        return QString();
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs) || !damagedStore(path))
        return QString();
    return SetAsideDamaged(path);
#endif
}

void RemoveSettingsLeftovers(const QString& app)
{
#ifdef Q_OS_WIN
    Q_UNUSED(app);
#else
    const QString path = SettingsFilePath(app);
    const QDir folder = QFileInfo(path).dir();
    QStringList leftovers = folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    leftovers.removeIf([](const QString& name) { return !kScratchFolder.match(name).hasMatch(); });
    // The checked write's own temporary copy of the settings file ("<file>.XXXXXX").
    const QRegularExpression ownCopy(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$")
            .arg(QRegularExpression::escape(QFileInfo(path).fileName())));
    QStringList copies = folder.entryList(QDir::Files | QDir::Hidden);
    copies.removeIf([&ownCopy](const QString& name) { return !ownCopy.match(name).hasMatch(); });
    if (leftovers.isEmpty() && copies.isEmpty())
        return; // the usual start: nothing to wait for
    // A save in progress holds the lock for as long as its scratch folder lives.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(0))
        return;
    for (const QString& name : std::as_const(leftovers)) {
        QDir scratch(folder.filePath(name));
        if (QFileInfo(scratch.path()).isSymLink())
            continue;
        const QFileInfoList inside = scratch.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
        const bool ownOnly = std::all_of(inside.begin(), inside.end(), [](const QFileInfo& f) {
            return (f.isFile() || f.isSymLink()) && kScratchFile.match(f.fileName()).hasMatch();
        });
        if (!ownOnly)
            continue;
        for (const QFileInfo& f : inside)
            QFile::remove(f.filePath());
        folder.rmdir(name);
    }
    for (const QString& name : std::as_const(copies))
        QFile::remove(folder.filePath(name));
#endif
}

bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value)
{
    return SaveSettingChecked(app, section, key, value).ok;
}

void ClearSettings(const QString& app)
{
    QSettings store(storeFormat(), QSettings::UserScope, organization(), app);
    store.clear();
    store.sync();
}

} // namespace Platform
