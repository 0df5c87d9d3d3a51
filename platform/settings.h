// The per-user settings store: texts addressed by application name, section and key.
// A per-user INI file on Linux and macOS, the registry on Windows (under "VB and VBA Program
// Settings", where Windows programs keep settings saved by application, section and key).
// Every save reaches the disk at once.
#pragma once

#include <QString>

namespace Platform {

// Empty text when the key does not exist. A settings file that is not a regular file of a
// settings file's size is not read at all: every key reads as empty.
QString GetSetting(const QString& app, const QString& section, const QString& key);

struct SettingSaveResult {
    bool ok = true;
    QString file;   // the settings file (empty on Windows, where the registry holds them)
    QString reason; // why the save failed, for the user's message
};

// Saves one key. The file is read, changed and rewritten as one locked step (a second
// window saving at the same moment loses nothing), and replaced through the checked write:
// after a failure the old file is still there byte for byte.
SettingSaveResult SaveSettingChecked(const QString& app, const QString& section, const QString& key,
                                     const QString& value);
// Returns false when the store could not be written.
bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
// Removes every key of the application (used by tests and by nothing else in the program).
void ClearSettings(const QString& app);

// The settings file of the application (empty on Windows).
QString SettingsFilePath(const QString& app);

// A settings file that cannot be the program's own (binary junk the settings reader cannot
// read, a pipe or a file far too large) is renamed aside (".damaged-" and the date, so that
// nothing is deleted) and the program starts from the defaults and can save again. Returns the
// path it now has, or an empty text when the file was sound (or missing) or could not be moved.
QString SetAsideDamagedSettings(const QString& app);

// Removes the scratch folders ".settings-XXXXXX" that a save cut short (a kill) left beside
// the settings file (only folders of that name that hold nothing but the save's own files),
// and the checked write's temporary copy of the settings file; only while no other window is
// saving (its lock is free).
void RemoveSettingsLeftovers(const QString& app);

} // namespace Platform
