#include "results/result.h"

// Saving the result (result file and history list).
void RESULT::mnuResultSave_Click() {}
