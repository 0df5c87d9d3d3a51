#include "results/result.h"

#include "core/module1.h"
#include "core/results/historylist.h"
#include "core/results/resultfile.h"
#include "platform/textfile.h"

#include <QDir>

// Saving the result: the result file, then its name appended to the history list of the
// folder it was saved in, then back to the main window as OK does.
void RESULT::mnuResultSave_Click()
{
    SaveResult(ShownSeating());
}

void RESULT::SaveResult(const Seating& seating)
{
    CommonDialog1.mode = Platform::FileDialogSpec::Mode::Save;
    CommonDialog1.title = QStringLiteral("ぽろなみ結果の保存");
    CommonDialog1.filters = Platform::ParseFilter(
        QStringLiteral("結果ﾌｧｲﾙ(*.RLT)|*.RLT|旧結果ﾌｧｲﾙ(*.DAT)|*.DAT|すべてのﾌｧｲﾙ(*.*)|*.*"));
    CommonDialog1.filterIndex = 0;
    CommonDialog1.fileName.clear(); // start in the working folder, offering no name
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(CommonDialog1, this);
    if (chosen.cancelled() || chosen.name.isEmpty())
        return;

    auto refuse = [this](const QString& what, const QString& why) {
        Platform::MsgBox(what + QLatin1Char('\r') + why, Platform::MsgButtons::Ok,
                         Platform::MsgIcon::Stop, QStringLiteral("保存エラー"), this);
    };

    // The name goes into the history list; refuse it before anything is written when the
    // list could not hold it.
    if (const auto bad = Platform::FindUnencodable(chosen.name)) {
        refuse(QStringLiteral("「%1」に保存できませんでした。").arg(chosen.path),
               QStringLiteral("ﾌｧｲﾙ名の「%1」は使えない文字です。").arg(*bad));
        return;
    }

    const ResultFile::Outcome written = ResultFile::WriteResultFile(chosen.path, seating);
    if (!written.ok) {
        refuse(QStringLiteral("「%1」に保存できませんでした。").arg(chosen.path), written.error);
        return;
    }

    // The working folder is now the folder of the saved file: its own list is updated.
    const History::ListResult listed = History::AppendToHistoryList(chosen.name);
    if (!listed.setAside.isEmpty())
        Platform::MsgBox(History::SetAsideMessage(
                             QDir::current().filePath(Module1::HistoryListName), listed.setAside),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Warning,
                         QStringLiteral("過去ﾛｸﾞの確認"), this);
    if (!listed.ok) {
        refuse(QStringLiteral("結果は「%1」に保存しましたが、履歴「%2」を更新できませんでした。")
                   .arg(chosen.path, QDir::current().filePath(Module1::HistoryListName)),
               listed.error);
        return;
    }

    Platform::MsgBox(QStringLiteral("ぽろなみ結果を保存しました。"), Platform::MsgButtons::Ok,
                     Platform::MsgIcon::Information, QStringLiteral("保存確認"), this);
    mnuOK_Click();
}
