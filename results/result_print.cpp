#include "results/result.h"

// Printing the result and its two options.
void RESULT::mnuPrint_Click() {}
void RESULT::mnuNoPrintLine_Click() {}
void RESULT::mnuPrintStatusBar_Click() {}
