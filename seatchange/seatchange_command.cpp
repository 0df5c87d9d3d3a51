#include "core/commands.h"

// The seat-change command: countdown, shuffle, result screen.
namespace Commands {

void SeatChange() {}

} // namespace Commands
