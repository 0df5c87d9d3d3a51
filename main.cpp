#include "core/module1.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    Platform::KeepRunningPastFileSizeLimit();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("poronami"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/poronami.svg")));
    Module1::Main();
    return app.exec();
}
