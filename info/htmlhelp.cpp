#include "info/htmlhelp.h"

void HtmlHelp(QWidget* owner, const QString& helpFile, int command, const QVariant& data)
{
    Q_UNUSED(owner);
    Q_UNUSED(helpFile);
    Q_UNUSED(command);
    Q_UNUSED(data);
}
