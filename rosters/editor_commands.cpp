#include "core/commands.h"

// The roster editor's commands of the main window (new roster, open roster).
namespace Commands {

void NewRoster() {}
void OpenRoster() {}

} // namespace Commands
