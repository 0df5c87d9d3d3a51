#include "mainwindow/programstart.h"

#include "core/module1.h"
#include "info/initdisp.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/process.h"

#include <QDir>

namespace ProgramStart {

void Main()
{
    using Module1::state;
    // The program's folder (or, when installed, the per-user data folder) is the working
    // folder, where the history list and results are kept.
    QDir::setCurrent(Platform::DataFolder());
    // Every setting, the colours they give, and the flags back at their start.
    Module1::LoadSettings();
    // The splash, then the main window's load.
    if (state.OptLogo == QLatin1String("1")) {
        INITDISP::ShowSplash();
        Forms::Get<PORONAMI>()->SetLogoTick(true);
    } else {
        Forms::Get<PORONAMI>()->SetLogoTick(false);
    }
    // The date and time texts of the screens' clock panels.
    Module1::RefreshClockTexts();
    Forms::Get<PORONAMI>()->show();
}

} // namespace ProgramStart
