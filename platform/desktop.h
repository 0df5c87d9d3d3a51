// Opening an address (a web page, a "mailto:" address) with the desktop's registered program.
#pragma once

#include <QUrl>
#include <functional>

namespace Platform {

// Asks the desktop to open the address with its registered program. Returns whether a
// program could be started for it.
bool OpenAddress(const QUrl& address);
// Replaces how addresses are opened (tests record them); an empty function restores the
// desktop's handler.
void SetAddressOpener(std::function<bool(const QUrl&)> opener);

} // namespace Platform
