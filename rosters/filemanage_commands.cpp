#include "core/commands.h"

#include "core/classmodel.h"
#include "core/module1.h"
#include "core/results/historylist.h"
#include "core/rosters/dialogsettings.h"
#include "core/rosters/filemanage.h"
#include "mainwindow/poronami.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "rosters/filescopy.h"
#include "rosters/rename.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

// The data-management commands: copy, rename, backup and delete. Each works on one file
// chosen in the main window's file dialog and puts that dialog's settings back when it ends;
// the copy and the delete leave the class without a roster file in use.
namespace Commands {

namespace {

using Module1::state;
using namespace Platform;

void setFilter(FileDialogSpec& dialog, const QString& filter)
{
    dialog.filters = ParseFilter(filter);
    dialog.filterIndex = 0;
}

// Rewrites the history list without the entries whose file is gone from the working folder.
void PruneHistory(QWidget* owner)
{
    const History::ListResult pruned = History::PruneHistoryList();
    if (!pruned.setAside.isEmpty())
        MsgBox(History::SetAsideMessage(QDir::current().filePath(Module1::HistoryListName),
                                        pruned.setAside),
               MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("過去ﾛｸﾞの確認"), owner);
    if (pruned.ok)
        return;
    const QString list =
        QDir::toNativeSeparators(QDir::current().filePath(Module1::HistoryListName));
    MsgBox(QStringLiteral("過去ﾛｸﾞの一覧を更新できませんでした。") + QLatin1Char('\r') +
               QStringLiteral("「%1」").arg(list) +
               (pruned.error.isEmpty() ? QString() : QStringLiteral("（%1）").arg(pruned.error)),
           MsgButtons::Ok, MsgIcon::Stop, QStringLiteral("過去ﾛｸﾞｴﾗｰ"), owner);
}

} // namespace

void CopyFile()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    FileDialogSpec& dialog = main->CommonDialog1;
    dialog.title = RosterDialogs::CopyTitle;
    setFilter(dialog, RosterDialogs::CopyFilter);
    const FileDialogResult chosen = ShowFileDialog(dialog, main);
    if (!chosen.path.isEmpty()) {
        FILESCOPY* copy = Forms::Get<FILESCOPY>();
        copy->Source = chosen.path;
        copy->Label3->setText(chosen.name);
        copy->exec();
        delete copy; // closed dialogs are destroyed; the next copy creates it afresh
    }
    dialog.title = RosterDialogs::AfterCopyTitle;
    setFilter(dialog, RosterDialogs::AfterCopyFilter);
    dialog.fileName.clear();
    TheClass().forgetRosterFile();
}

void RenameFile()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    FileDialogSpec& dialog = main->CommonDialog1;
    dialog.title = RosterDialogs::RenameTitle;
    const FileDialogResult chosen = ShowFileDialog(dialog, main);
    state.RenameSource = chosen.path;
    if (!state.RenameSource.isEmpty()) {
        RENAME* rename = Forms::Get<RENAME>();
        rename->Label2->setText(chosen.name);
        rename->exec();
        delete rename;
    }
    dialog.fileName.clear();
    dialog.title = RosterDialogs::OpenTitle;
    state.RenameSource.clear();
}

void DeleteFile()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    FileDialogSpec& dialog = main->CommonDialog1;
    dialog.title = RosterDialogs::DeleteTitle;
    ClassModel& model = TheClass();
    const QString chosen = ShowFileDialog(dialog, main).path;
    if (!chosen.isEmpty() &&
        MsgBox(QStringLiteral("指定されたﾌｧｲﾙを削除します。よろしいですか？"), MsgButtons::OkCancel,
               MsgIcon::Question, QStringLiteral("削除確認"), main) == Answer::Ok) {
        const FileManage::Outcome deleted = FileManage::DeleteRosterFile(chosen);
        // The open roster deleted: the path of its rules goes, as the roster's path does
        // below, so that the rules screen does not write a rule file without a roster.
        if (FileManage::IsRosterOfRules(chosen, model.rulesFile()) && !QFileInfo(chosen).exists())
            model.forgetRules();
        if (deleted.ok) {
            MsgBox(QStringLiteral("指定されたﾌｧｲﾙを削除しました。"), MsgButtons::Ok,
                   MsgIcon::Information, QStringLiteral("削除情報"), main);
            PruneHistory(main);
        } else {
            MsgBox(QStringLiteral("指定されたﾌｧｲﾙを削除できませんでした。") + QLatin1Char('\r') +
                       deleted.reason,
                   MsgButtons::Ok, MsgIcon::Stop, QStringLiteral("削除ｴﾗｰ"), main);
        }
    }
    dialog.fileName.clear();
    dialog.title = RosterDialogs::OpenTitle;
    model.forgetRosterFile();
}

void Backup()
{
    QWidget* owner = Forms::IfLoaded<PORONAMI>();
    const QString title = QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ準備");
    if (MsgBox(QStringLiteral("データのバックアップをとる場合はドライブＡに") + QLatin1Char('\r') +
                   QStringLiteral("フロッピーディスクをセットして下さい。"),
               MsgButtons::OkCancel, MsgIcon::Question, title, owner) != Answer::Ok)
        return;
    const auto retry = [&](const FileManage::BackupFailure& failure) {
        // With a medium in place the copy failed for another reason: say which file and why
        // before asking, or the question would repeat without a clue.
        if (!failure.noMedium)
            MsgBox(QStringLiteral("バックアップできませんでした。") + QLatin1Char('\r') +
                       failure.reason,
                   MsgButtons::Ok, MsgIcon::Stop, QStringLiteral("ﾊﾞｯｸｱｯﾌﾟｴﾗｰ"), owner);
        return MsgBox(
                   QStringLiteral("ドライブＡにフロッピーディスクがセットされていません。") +
                       QLatin1Char('\r') +
                       QStringLiteral("処理を続ける場合はフロッピーディスクをセットして下さい。"),
                   MsgButtons::OkCancel, MsgIcon::Question, title, owner) == Answer::Ok;
    };
    const FileManage::BackupEnd end = FileManage::RunBackup(
        QDir::currentPath(), [] { return FileManage::BackupFolder(); }, retry);
    if (end == FileManage::BackupEnd::Finished)
        MsgBox(QStringLiteral("バックアップを終了しました。"), MsgButtons::Ok, MsgIcon::Information,
               QStringLiteral("終了確認"), owner);
}

} // namespace Commands
