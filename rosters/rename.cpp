/*
 * Builds the rename dialog and carries out the rename when OK is pressed. The old path comes from
 * the shared Module1::state.RenameSource, which RenameFile fills before exec() and clears
 * afterwards; only the bare name is shown, in Label2. Besides renaming, the OK branch keeps the
 * class model's rules path in step when the open roster is the one renamed. Finish then reports
 * the outcome.
 */
#include "rosters/rename.h"

#include "core/classmodel.h"
#include "core/module1.h"
#include "core/rosters/filemanage.h"
#include "core/seatrules/seatrules.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "rosters/filescopy.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RENAME::RENAME(QWidget* parent) : NameDialog(parent, QStringLiteral("ファイル名の変更"))
{
    using namespace NameDialogLook;
    using Platform::TwipsRect;
    Label1 = Caption(this, QStringLiteral("新しいﾌｧｲﾙ名を入力して、OKﾎﾞﾀﾝを押して下さい。"),
                     0x00FFFF, TwipsRect(240, 210, 4665, 255));
    Label3 = Caption(this, QStringLiteral("元の名前"), 0x80FFFF, TwipsRect(450, 780, 855, 285));
    Label2 = NameBox(this, TwipsRect(1575, 735, 2985, 330));
    Label4 = Caption(this, QStringLiteral("新しい名前"), 0x00FFFF, TwipsRect(450, 1155, 1035, 255));
    Text1 = NameEdit(this, TwipsRect(1575, 1100, 2985, 330));
    Command1 = Buttons(this, Text1);
    for (int i = 0; i < 3; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
}

void RENAME::Command1_Click(int index)
{
    using namespace Platform;
    switch (index) {
    case 0: {
        if (Text1->text().isEmpty()) {
            MsgBox(QStringLiteral("新しい名前が入力されていません。"), MsgButtons::Ok,
                   MsgIcon::Information, QStringLiteral("ﾌｧｲﾙ名入力確認"), this);
            Text1->setFocus();
            return;
        }
        // A reference into the shared state, not a copy: it holds its value through the click
        // because RenameFile clears it only once exec() has returned.
        const QString& source = Module1::state.RenameSource;
        ClassModel& model = TheClass();
        // Asked before the rename, while source still names the file and the model still holds the
        // old rules path.
        const bool openRoster = FileManage::IsRosterOfRules(source, model.rulesFile());
        const FileManage::Outcome renamed = FileManage::RenameRosterFile(source, Text1->text());
        // The open roster's rules moved with its file: the seat change and the rules screen
        // follow them, so the next draw still keeps the roster's rules.
        if (renamed.ok && openRoster)
            model.setRulesFile(Rules::RuleFilePath(FileManage::ResolvePath(Text1->text())));
        // Comes after the model's update, since Finish waits on a message box and on success ends
        // the dialog. After a failed rename the rules path is unchanged and another name can be
        // tried.
        Finish(renamed, Text1, QStringLiteral("ファイル名を変更できませんでした。"),
               QStringLiteral("変更ｴﾗｰ"), QStringLiteral("ファイル名を変更しました。"),
               QStringLiteral("変更確認"));
        return;
    }
    case 1:
        done(QDialog::Rejected);
        return;
    default:
        HtmlHelp(this, Module1::HelpFileName, HH_HELP_CONTEXT, 10036);
        return;
    }
}
