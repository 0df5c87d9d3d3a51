#include "core/commands.h"

// Opening a saved result from the main window's history menu.
namespace Commands {

void OpenHistoryEntry(int index, const QString& caption)
{
    Q_UNUSED(index);
    Q_UNUSED(caption);
}

} // namespace Commands
