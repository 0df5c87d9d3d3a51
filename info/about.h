// The About screen and the operating-system name it relies on.
#pragma once

#include <QString>

// Opens the About screen modally and returns when it has closed.
void ShowAbout();
