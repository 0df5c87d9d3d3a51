// The About screen and the operating-system name it relies on.
#pragma once

#include <QString>

// Opens the About screen modally and returns when it has closed.
void ShowAbout();

// Platform identifiers of the OS version query.
inline constexpr int VER_PLATFORM_WIN32_WINDOWS = 1; // the Windows 9x family
inline constexpr int VER_PLATFORM_WIN32_NT = 2;      // the Windows NT family

// The name of a Windows version from its platform identifier and major and minor version;
// the empty text for versions without a name here and for any other platform.
QString OsProductName(int platform, int major, int minor);
// The name of the running operating system (empty when it is not one of the named ones).
QString OsProductName();
