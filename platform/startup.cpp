/*
 * Settles the conditions for Qt's start: a private runtime folder and a readable end when no
 * display opens. BeginToolkitStart and EndToolkitStart share one saved message handler, so they
 * work as a pair that must not be nested.
 */
#include "platform/startup.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QString UserName()
{
    // A user id without a passwd entry, as containers can have, is written as its number instead.
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_name != nullptr)
        return QFile::decodeName(entry->pw_name);
    return QString::number(geteuid());
}

bool IsPrivateFolderOfThisUser(const QByteArray& path)
{
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link is refused even if it leads to a suitable
    // folder.
    if (lstat(path.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 0777) == 0700;
}

QtMessageHandler previousHandler = nullptr;

void ExplainFatalStart(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (previousHandler != nullptr)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "\n%s\n", NoDisplayMessage().toLocal8Bit().constData());
    std::fflush(stderr);
    // Ends here without destructors or exit handlers; returning would let Qt abort the process
    // after its fatal message.
    std::_Exit(NoDisplayExitCode);
}

} // namespace

QString PrepareRuntimeFolder(const QString& tempFolder)
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return {};
    const QString folder = tempFolder + QStringLiteral("/runtime-") + UserName();
    const QByteArray path = QFile::encodeName(folder);
    // A folder that already exists is no failure yet; the check below decides whether its owner
    // and mode fit.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    if (!IsPrivateFolderOfThisUser(path))
        return {};
    qputenv("XDG_RUNTIME_DIR", path);
    return folder;
}

QString NoDisplayMessage()
{
    return QStringLiteral(
        "画面（ディスプレイ）に接続できないため、ぽろなみ君を起動できません。\n"
        "デスクトップの中の端末から起動してください。Wayland のデスクトップでは、"
        "qt6-wayland パッケージを入れると起動できます。\n"
        "No display could be opened: start the program from a terminal inside a desktop; "
        "on a Wayland desktop, install the package qt6-wayland.");
}

void BeginToolkitStart()
{
    previousHandler = qInstallMessageHandler(ExplainFatalStart);
}

void EndToolkitStart()
{
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

} // namespace Platform
