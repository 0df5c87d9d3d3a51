#include "conditions/cond.h"
#include "core/commands.h"
#include "platform/forms.h"

// Opens the conditions screen from the main window and from the roster editor, and tells
// the main window whether it exists.
namespace Commands {

void ShowConditions()
{
    COND* screen = Forms::Get<COND>();
    screen->show();
    screen->raise();
    screen->activateWindow();
}

bool ConditionsScreenLoaded()
{
    return Forms::IsLoaded<COND>();
}

} // namespace Commands
