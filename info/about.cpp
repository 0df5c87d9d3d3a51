/*
 * Shows the About form modally and turns Windows version numbers into a product name, the overload
 * without arguments passing on the running system's numbers.
 */
#include "info/about.h"

#include "info/info_ver.h"
#include "platform/forms.h"
#include "platform/modal.h"

#include <QApplication>
#include <QOperatingSystemVersion>

void ShowAbout()
{
    // The form is fetched here and unloaded below, after ShowModal has returned, so the pointer
    // must not be used past that point.
    INFO_VER* about = Forms::Get<INFO_VER>();
    // Belonging to the screen that asked for it keeps it out of the task bar.
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != about)
        about->setParent(owner, about->windowFlags());
    Platform::ShowModal(about);
    Forms::Unload<INFO_VER>();
}

QString OsProductName(int platform, int major, int minor)
{
    if (platform == VER_PLATFORM_WIN32_WINDOWS) {
        if (minor == 0)
            return QStringLiteral("Windows 95");
        if (minor == 10)
            return QStringLiteral("Windows 98");
        return QStringLiteral("Windows Me");
    }
    if (platform == VER_PLATFORM_WIN32_NT) {
        if (major == 4)
            return QStringLiteral("Windows NT");
        // 6.0 gives Vista; 6.1 gives the empty text.
        if (major == 6)
            return minor == 0 ? QStringLiteral("Windows Vista") : QString();
        return minor == 0 ? QStringLiteral("Windows 2000") : QStringLiteral("Windows XP");
    }
    return QString();
}

QString OsProductName()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    // Platform 0 matches neither identifier, so another system gets the empty text whatever its
    // version numbers are.
    if (os.type() != QOperatingSystemVersion::Windows)
        return OsProductName(0, os.majorVersion(), os.minorVersion());
    return OsProductName(VER_PLATFORM_WIN32_NT, os.majorVersion(), os.minorVersion());
}
