// Start-up of the program, once the toolkit runs.
#pragma once

namespace ProgramStart {

// The entry routine: working folder, settings, colours, flags, splash, main window.
void Main();

} // namespace ProgramStart
