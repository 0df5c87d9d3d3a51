#include "core/commands.h"

// The data-management commands: copy, rename, backup and delete.
namespace Commands {

void CopyFile() {}
void RenameFile() {}
void Backup() {}
void DeleteFile() {}

} // namespace Commands
