/*
 * Ends the process on request and finds the folders for delivered files and written data. Both
 * folder searches start from the program's own folder and use the share folder next to it, for
 * example /usr/share/poronami for a program in /usr/bin.
 */
#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>
#include <cstdlib>

namespace Platform {

namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

QString installedShareFolder()
{
    return QDir::cleanPath(ProgramFolder() + QStringLiteral("/../share/poronami"));
}

// Creates a real file rather than reading permission flags; QTemporaryFile removes it on return.
bool canWrite(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.poronami-write-test-XXXXXX"));
    return probe.open();
}

} // namespace

void EndProcess()
{
    // With a handler installed, EndProcess returns to its caller.
    if (endHandler()) {
        endHandler()();
        return;
    }
    // _Exit runs no destructors or atexit handlers and need not flush C streams, so they are
    // flushed first.
    std::fflush(nullptr);
    std::_Exit(0);
}

void SetEndProcessHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString DataFolder()
{
    const QString program = ProgramFolder();
    const bool installed = QFileInfo(installedShareFolder()).isDir();
    if (!installed && canWrite(program))
        return program;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return data;
}

QString ProgramFile(const QString& name)
{
    const QString beside = ProgramFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return beside;
    const QString shared = installedShareFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(shared))
        return shared;
    return beside;
}

} // namespace Platform
