#include "info/initdisp.h"

INITDISP::INITDISP() = default;

void INITDISP::ShowSplash() {}
