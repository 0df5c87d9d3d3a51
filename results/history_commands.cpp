#include "results/history_commands.h"

#include "core/commands.h"
#include "core/results/resultfile.h"
#include "mainwindow/poronami.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "results/result.h"

#include <QDir>

// Opening a saved result from the main window's history menu.
namespace Commands {

void OpenHistoryEntry(int index, const QString& caption)
{
    auto fail = [] {
        Platform::MsgBox(QStringLiteral("指定したﾌｧｲﾙがありません。存在を確認して下さい。"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                         QStringLiteral("ﾌｧｲﾙの存在確認"), Forms::IfLoaded<PORONAMI>());
    };
    if (index < 1 || caption.isEmpty()) {
        fail();
        return;
    }
    // The whole file is read before the screen is touched, so a file that fails leaves
    // the result screen as it was (and unloaded when it was not loaded).
    // Seats the file holds no field for keep what the screen shows, when it is open.
    const RESULT* open = Forms::IfLoaded<RESULT>();
    ResultFile::Outcome read;
    const std::optional<Seating> seating = ResultFile::ReadResultFileOver(
        QDir::current().filePath(caption), open ? &open->ShownSeating() : nullptr, &read);
    if (read.damaged) {
        Platform::MsgBox(
            QStringLiteral("結果ﾌｧｲﾙ「%1」は壊れているため、開けません。").arg(caption) +
                QLatin1Char('\r') + read.error,
            Platform::MsgButtons::Ok, Platform::MsgIcon::Stop, QStringLiteral("結果ﾌｧｲﾙの確認"),
            Forms::IfLoaded<PORONAMI>());
        return;
    }
    if (!seating) {
        fail();
        return;
    }
    // The seating shows in the room it was saved for, whatever room is set now.
    ShowSavedResult(*seating, caption);
}

} // namespace Commands

void ShowSavedResult(const Seating& seating, const QString& fileName)
{
    RESULT* screen = Forms::Get<RESULT>();
    screen->ShowSavedSeating(seating);
    screen->FileName = fileName;
    // Over the main window, which stays open behind it.
    screen->show();
    screen->raise();
    screen->activateWindow();
}
