/*
 * Opens addresses through a replaceable function, kept in a static that is created on first use;
 * while it is empty, the desktop's handler does the work.
 */
#include "platform/desktop.h"

#include <QDesktopServices>

namespace Platform {

namespace {

std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> replacement;
    return replacement;
}

} // namespace

bool OpenAddress(const QUrl& address)
{
    if (opener())
        return opener()(address);
    return QDesktopServices::openUrl(address);
}

void SetAddressOpener(std::function<bool(const QUrl&)> replacement)
{
    opener() = std::move(replacement);
}

} // namespace Platform
