#include "core/commands.h"

// The main window's previous-result command.
namespace Commands {

void PreviousResult() {}

} // namespace Commands
