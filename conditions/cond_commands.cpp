#include "core/commands.h"

// Opens the conditions screen from the main window.
namespace Commands {

void ShowConditions() {}

} // namespace Commands
