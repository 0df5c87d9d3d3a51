#include "core/module1.h"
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
    QApplication::setApplicationName(QStringLiteral("poronami"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/poronami.svg")));
    Module1::Main();
    return app.exec();
}
