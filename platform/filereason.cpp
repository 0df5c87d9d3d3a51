/*
 * Turns a failed file operation into a sentence for the user in two steps: ProblemOf finds the
 * FileProblem, ReasonText words it, and ReasonOf chains both. The device's error text is tried
 * before the saved errno, so a caller without an errno can still get a specific reason.
 * ProblemFromErrno serves both routes, which keeps codes and problems paired in one table. Nothing
 * here keeps state.
 */
#include "platform/filereason.h"

#include <QFileDevice>

#include <cerrno>
#include <cstring>

namespace Platform {

// systemText is used for Other alone, the one case that breaks out of the switch. With an empty
// text the brackets are left out too.
QString ReasonText(FileProblem problem, const QString& systemText)
{
    switch (problem) {
    case FileProblem::NotFound:
        return QStringLiteral("ファイルまたはフォルダが見つかりません。");
    case FileProblem::NoPermission:
        return QStringLiteral("このファイルを使う権限がありません。");
    case FileProblem::DiskFull:
        return QStringLiteral("ディスクの空きが足りません。");
    case FileProblem::ReadOnly:
        return QStringLiteral("このドライブは読み取り専用で、書き込めません。");
    case FileProblem::FolderInTheWay:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case FileProblem::InvalidName:
        return QStringLiteral("ファイル名として使えない名前です。");
    case FileProblem::TooLarge:
        return QStringLiteral("ファイルが大きすぎます。");
    case FileProblem::NotARoster:
        return QStringLiteral("名簿ファイルではありません。");
    case FileProblem::NotRegularFile:
        return QStringLiteral("普通のファイルではありません（装置や名前付きパイプなど）。");
    case FileProblem::Damaged:
        return QStringLiteral("ファイルの中身が壊れていて読めません。");
    case FileProblem::Interrupted:
        return QStringLiteral("書き込みが途中で止まりました。ディスクの空きを確かめて下さい。");
    case FileProblem::Other:
        break;
    }
    if (systemText.isEmpty())
        return QStringLiteral("ファイルを読み書きできませんでした。");
    return QStringLiteral("ファイルを読み書きできませんでした。（%1）").arg(systemText);
}

FileProblem ProblemFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return FileProblem::NotFound;
    case EACCES:
    case EPERM:
        return FileProblem::NoPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return FileProblem::DiskFull;
    case EROFS:
        return FileProblem::ReadOnly;
    case EISDIR:
        return FileProblem::FolderInTheWay;
    case ENAMETOOLONG:
    case EINVAL:
#ifdef EILSEQ
    case EILSEQ:
#endif
        return FileProblem::InvalidName;
    case EFBIG:
        return FileProblem::TooLarge;
    default:
        return FileProblem::Other;
    }
}

// The caller must pass errno as it was right after the failed call, since later calls may
// overwrite it.
FileProblem ProblemOf(const QFileDevice& device, int savedErrno)
{
    const QString text = device.errorString();
    // The system's text for each errno the program can name, compared with the device's text
    // (made by the same system from the failed call's errno).
    static const int known[] = {
        ENOENT, ENOTDIR, EACCES, EPERM, ENOSPC, EROFS, EISDIR, EINVAL, EFBIG, ENAMETOOLONG,
#ifdef EDQUOT
        EDQUOT,
#endif
    };
    // This loop has to run before the "directory" test below: "No such file or directory" holds
    // that word too, and would otherwise be reported as FolderInTheWay instead of NotFound.
    for (const int code : known) {
        const QString system = QString::fromLocal8Bit(std::strerror(code));
        // An empty system text is contained in every string, so it must not count as a match.
        if (!system.isEmpty() && text.contains(system, Qt::CaseInsensitive))
            return ProblemFromErrno(code);
    }
    // Texts of Qt's own.
    if (text.contains(QLatin1String("directory"), Qt::CaseInsensitive))
        return FileProblem::FolderInTheWay;
    if (text.contains(QLatin1String("not writable"), Qt::CaseInsensitive))
        return FileProblem::NoPermission;
    if (text.contains(QLatin1String("Partition full"), Qt::CaseInsensitive))
        return FileProblem::DiskFull;
    // With the default savedErrno of 0 this gives Other.
    return ProblemFromErrno(savedErrno);
}

QString ReasonOf(const QFileDevice& device, int savedErrno)
{
    return ReasonText(ProblemOf(device, savedErrno), device.errorString());
}

} // namespace Platform
