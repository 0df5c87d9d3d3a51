// Qt's own message boxes and standard dialogs: the default provider of platform/dialogs.h.
#pragma once

#include "platform/dialogs.h"

#include <QStringList>
#include <memory>

class QFileDialog;
class QWidget;

namespace Platform {

// The provider that shows Qt's dialogs.
DialogProvider& QtDialogs();

// Qt's own file dialog for the settings, as the default provider shows it: each caption shown
// once, as written, and "*.*" matching every file (also names without a dot).
std::unique_ptr<QFileDialog> CreateQtFileDialog(QWidget* owner, const FileDialogSpec& spec);
// The name filters handed to it ("caption (patterns)").
QStringList QtNameFilters(const QList<FileFilter>& filters);

} // namespace Platform
