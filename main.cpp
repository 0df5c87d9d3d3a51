#include "core/module1.h"
#include "platform/translations.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Platform::InstallQtTranslations(QLocale::system());
    QApplication::setApplicationName(QStringLiteral("poronami"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/poronami.svg")));
    Module1::Main();
    return app.exec();
}
