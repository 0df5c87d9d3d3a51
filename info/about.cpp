#include "info/about.h"

void ShowAbout() {}
