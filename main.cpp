#include "core/module1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("poronami"));
    QApplication::setQuitOnLastWindowClosed(false);
    Module1::Main();
    return app.exec();
}
