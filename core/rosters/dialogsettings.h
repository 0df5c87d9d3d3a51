// Settings of the file dialogs through which roster files are chosen: the main window's
// open dialog (kept between uses, changed and restored by the file-management commands)
// and the roster editor's save dialog.
#pragma once

#include "platform/dialogs.h"

namespace RosterDialogs {

// The main window's dialog as it is when the main window is created.
Platform::FileDialogSpec MainOpenDialog();
// The roster editor's save dialog (no title of its own).
Platform::FileDialogSpec EditorSaveDialog();

inline const QString OpenTitle = QStringLiteral("名簿を開く");
inline const QString OpenFilter =
    QStringLiteral("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|旧名簿ﾌｧｲﾙ(*.DAT)|*.DAT|すべてのﾌｧｲﾙ(*.*)|*.*");
inline const QString SaveFilter = QStringLiteral("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|すべてのﾌｧｲﾙ(*.*)|*.*");

// The copy command, before showing the dialog and when it ends.
inline const QString CopyTitle = QStringLiteral("コピーするﾌｧｲﾙを選択");
inline const QString CopyFilter =
    QStringLiteral("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|ﾚｲｱｳﾄ(*.LAY)|*.LAY|すべてのﾌｧｲﾙ(*.*)|*.*");
inline const QString AfterCopyTitle = QStringLiteral("名簿ﾌｧｲﾙを開く");
inline const QString AfterCopyFilter =
    QStringLiteral("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|すべてのﾌｧｲﾙ(*.*)|*.*");
// The rename and delete commands, before showing the dialog (they end with OpenTitle).
inline const QString RenameTitle = QStringLiteral("名前を変更するﾌｧｲﾙを選択");
inline const QString DeleteTitle = QStringLiteral("削除するﾌｧｲﾙを選択");

} // namespace RosterDialogs
