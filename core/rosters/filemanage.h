// File operations of the data-management commands, free of windows: copy, rename and delete
// of one file, the backup of every roster file of a folder, and where the backup goes.
//
// A name given without a folder is taken in the working folder. Every failure comes back as
// a reason in the program's words, naming the file, for the command's stop message.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace FileManage {

struct Outcome {
    bool ok = true;
    QString reason; // why it failed, naming the file
};

// The absolute, cleaned path of a name typed by the user (a bare name: working folder).
QString ResolvePath(const QString& name);

// Copies source to target. The same file (also by another path or a hard link) is refused;
// an existing target is replaced atomically, so a failed copy leaves it whole.
Outcome CopyOneFile(const QString& source, const QString& target);

// Renames (or moves) source to target. An existing target is refused, never replaced.
Outcome RenameOneFile(const QString& source, const QString& target);

// Deletes one file (never a folder).
Outcome DeleteOneFile(const QString& path);

// --- a roster and the files beside it ---------------------------------------------------

// A file that belongs to a roster file and goes wherever the roster goes.
struct SideFile {
    QString path; // beside the roster, e.g. X.RUL for X.MEM
    QString what; // what it is, for messages ("席替えのきまりのファイル")
};

// The files of a roster file X.MEM: its seat rules X.RUL and its record of seat changes X.LOG
// (a later file of the roster's own is added here, and every command below takes it along).
// None for a file that is no roster.
QList<SideFile> SideFilesOf(const QString& rosterPath);

// These do what the routines above do for one file, for a roster file and its files as one:
// the target's files follow the source's (a copy without rules leaves the target none
// either), and after any failure what was there is put back, so that a roster never sits
// beside another roster's files. A copy writes every file beside its place before any is put
// in place, and takes the target's old files away before the new roster takes its place, so
// that even a kill part way leaves no roster beside another's rules. A file that is no roster
// file (any other suffix) is handled alone.
Outcome CopyRosterFile(const QString& source, const QString& target);
Outcome RenameRosterFile(const QString& source, const QString& target);
Outcome DeleteRosterFile(const QString& path);

// Whether rosterPath is the roster file whose rule file is rulesPath: a roster file (".mem" in
// any letter case) that names, once resolved, the same X.RUL in the same folder.
bool IsRosterOfRules(const QString& rosterPath, const QString& rulesPath);

// Every file of the folder whose name matches "*.mem" in any letter case, in listing order.
// ok is false when the folder cannot be listed.
QStringList RosterFilesIn(const QString& folder, bool* ok = nullptr);

// --- the backup medium -----------------------------------------------------------------

// The settings key of a backup folder chosen by the teacher (overrides the volume search).
inline const QString BackupFolderKey = QStringLiteral("OptBackupFolder");

// The folders removable volumes are mounted under: /media/$USER and /run/media/$USER.
QStringList DefaultVolumeRoots();
// The mount points of the mounted, ready, writable file systems, in mount order.
QStringList MountedVolumes();

// Where the backup goes: the folder of the setting when it is set, otherwise the first
// writable volume mounted directly under one of the roots. Empty when there is none or the
// folder cannot be written: the medium is missing.
QString BackupFolder(const QStringList& volumeRoots = DefaultVolumeRoots(),
                     const QStringList& mountPoints = MountedVolumes());

// --- the backup walk -------------------------------------------------------------------

struct BackupFailure {
    QString file;          // the roster file being copied (empty: listing the folder)
    bool noMedium = false; // no writable medium was found
    QString reason;        // otherwise why the step failed
};

enum class BackupEnd { Finished, Cancelled };

// Copies every roster file of the folder, each with its files as CopyRosterFile does (a file
// left on the medium by an earlier backup that the roster no longer has is removed), into
// the folder target() names at that moment
// (asked again for every attempt, so a medium set in the meantime is found). When a step
// fails, retry() decides: true performs the failed step again and goes on from there (copies
// already made are not made again), false ends the walk at once.
BackupEnd RunBackup(const QString& folder, const std::function<QString()>& target,
                    const std::function<bool(const BackupFailure&)>& retry);

} // namespace FileManage
