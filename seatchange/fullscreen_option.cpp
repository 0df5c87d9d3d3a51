// The whole-screen option (大きく表示), shared by the countdown and the result screen.

#include "core/commands.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "seatchange/wait.h"

namespace Commands {

void SetFullScreenOption(bool on)
{
    using Module1::state;
    state.OptFullScreen = on ? QStringLiteral("1") : QStringLiteral("0");
    Module1::SaveSetting(QStringLiteral("OptFullScreen"), state.OptFullScreen);
    if (PORONAMI* main = Forms::IfLoaded<PORONAMI>())
        main->mnuFullScreen->setChecked(on);
    if (RESULT* result = Forms::IfLoaded<RESULT>())
        result->SetFullScreen(on);
    if (WAIT* wait = Forms::IfLoaded<WAIT>())
        wait->SetFullScreen(on);
}

} // namespace Commands
