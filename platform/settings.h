// The per-user settings store: texts addressed by application name, section and key.
// A per-user INI file on Linux and macOS, the registry on Windows (under "VB and VBA Program
// Settings", where Windows programs keep settings saved by application, section and key).
// Every save reaches the disk at once.
#pragma once

#include <QString>

namespace Platform {

// Empty text when the key does not exist.
QString GetSetting(const QString& app, const QString& section, const QString& key);
// Returns false when the store could not be written.
bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value);
// Removes every key of the application (used by tests and by nothing else in the program).
void ClearSettings(const QString& app);

} // namespace Platform
