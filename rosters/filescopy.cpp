/*
 * Builds the copy dialog and acts on its buttons. The constructor makes the controls through
 * NameDialogLook and ties each button to Command1_Click with its index. Source and the text of
 * Label3 have to be set before exec(), as CopyFile does. OK passes Source and the typed name to
 * FileManage and the outcome to Finish, which ends the dialog only on success.
 */
#include "rosters/filescopy.h"

#include "core/module1.h"
#include "core/rosters/filemanage.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <climits>

FILESCOPY::FILESCOPY(QWidget* parent) : NameDialog(parent, QStringLiteral("ファイルのコピー"))
{
    using namespace NameDialogLook;
    using Platform::TwipsRect;
    Label1 = Caption(this, QStringLiteral("ｺﾋﾟｰ先のﾌｧｲﾙ名を入力して、OKﾎﾞﾀﾝを押して下さい。"),
                     0x00FFFF, TwipsRect(120, 210, 5175, 225));
    Label2 = Caption(this, QStringLiteral("コピー元"), 0x80FFFF, TwipsRect(450, 780, 855, 225));
    Label3 = NameBox(this, TwipsRect(1350, 735, 3210, 330));
    Label4 = Caption(this, QStringLiteral("コピー先"), 0x00FFFF, TwipsRect(450, 1155, 855, 225));
    Text1 = NameEdit(this, TwipsRect(1350, 1110, 3210, 330));
    // Text1 has to exist by now, because the tab order of the buttons starts from it.
    Command1 = Buttons(this, Text1);
    for (int i = 0; i < 3; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
}

void FILESCOPY::Command1_Click(int index)
{
    using namespace Platform;
    switch (index) {
    case 0: {
        if (Text1->text().isEmpty()) {
            MsgBox(QStringLiteral("コピー先が入力されていません。"), MsgButtons::Ok,
                   MsgIcon::Information, QStringLiteral("入力確認"), this);
            return;
        }
        Finish(FileManage::CopyRosterFile(Source, Text1->text()), Text1,
               QStringLiteral("ファイルをコピーできませんでした。"), QStringLiteral("複写ｴﾗｰ"),
               QStringLiteral("ファイルをコピーしました。"), QStringLiteral("複写確認"));
        return;
    }
    case 1:
        // done() and not reject(): NameDialog overrides reject() with an empty body, so it would
        // leave the dialog open.
        done(QDialog::Rejected);
        return;
    default:
        HtmlHelp(this, Module1::HelpFileName, HH_HELP_CONTEXT, 10035);
        return;
    }
}
