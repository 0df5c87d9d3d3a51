/*
 * Passes a help request either to a replacement viewer, when one is set, or to the help window,
 * for which it first turns the help file name into the path of a collection. ScreenHelp goes
 * through HtmlHelp too, so a replacement sees its requests as well.
 */
#include "info/htmlhelp.h"

#include "core/module1.h"
#include "info/helpwindow.h"
#include "platform/process.h"

#include <QFileInfo>

namespace Help {

namespace {

std::function<void(const Request&)>& viewer()
{
    static std::function<void(const Request&)> replacement;
    return replacement;
}

} // namespace

QString CollectionFor(const QString& helpFile)
{
    // "a.b.chm" gives "a.b.qhc": the folder and the last suffix are dropped.
    return Platform::ProgramFile(QFileInfo(helpFile).completeBaseName() + QStringLiteral(".qhc"));
}

void SetViewer(std::function<void(const Request&)> replacement)
{
    viewer() = std::move(replacement);
}

} // namespace Help

void HtmlHelp(QWidget* owner, const QString& helpFile, int command, const QVariant& data)
{
    const Help::Request request{owner, helpFile, command, data};
    if (Help::viewer()) {
        Help::viewer()(request);
        return;
    }
    HelpWindow::Carry(owner, Help::CollectionFor(helpFile), command, data);
}

void ScreenHelp(QWidget* owner, int item, int contextNumber)
{
    if (item == 0)
        HtmlHelp(owner, Module1::HelpFileName, HH_DISPLAY_INDEX, QString());
    else
        HtmlHelp(owner, Module1::HelpFileName, HH_HELP_CONTEXT, contextNumber);
}
