/*
 * Sets the process up, creates the application object, applies the settings of the whole program
 * and starts the event loop after ProgramStart::Main. Translations, dialogs and icon come after
 * the QApplication they belong to.
 */
#include "mainwindow/programstart.h"
#include "platform/qtdialogs.h"
#include "platform/startup.h"
#include "platform/textfile.h"
#include "platform/translations.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLocale>

int main(int argc, char** argv)
{
    Platform::KeepRunningPastFileSizeLimit();
    Platform::PrepareRuntimeFolder(QDir::tempPath());
    Platform::BeginToolkitStart();
    QApplication app(argc, argv);
    Platform::EndToolkitStart();
    Platform::InstallQtTranslations(QLocale::system());
    Platform::SetDefaultDialogProvider(&Platform::QtDialogs());
    QApplication::setApplicationName(QStringLiteral("poronami"));
    // Without this, closing the last visible window would end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/poronami.svg")));
    ProgramStart::Main();
    return app.exec();
}
