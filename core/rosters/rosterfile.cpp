#include "core/rosters/rosterfile.h"

#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <algorithm>

namespace {

// 80 names (the largest room) of 12 characters, at most 4 bytes each in UTF-8, with quotes, a few
// blanks and CR LF, stay far below these; a file beyond them is not a roster and is never read
// whole.
constexpr qint64 kMaxRosterBytes = 16 * 1024;
constexpr int kMaxNameBytes = 1024;

void setError(QString* error, const QString& why)
{
    if (error)
        *error = why;
}

// Control characters other than tab and line ends appear in binary files, never in names.
bool looksBinary(const QString& name)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0x7F)
            return true;
    }
    return false;
}

} // namespace

bool ReadRosterFile(const QString& path, Roster& roster, const RosterReadReports& reports,
                    QString* error, Platform::FileProblem* problem)
{
    using Platform::FileProblem;
    const auto fail = [&](FileProblem why, const QString& reason = QString()) {
        setError(error, reason.isEmpty() ? Platform::ReasonText(why) : reason);
        if (problem)
            *problem = why;
        return false;
    };

    // Only a regular file of a roster's size is opened at all; anything else fails before the
    // caller is told of an open file.
    QFile file(path);
    FileProblem notOpened = FileProblem::Other;
    if (!Platform::OpenBoundedFile(file, kMaxRosterBytes, &notOpened))
        return fail(notOpened);

    if (reports.opened)
        reports.opened();
    roster.clear();

    Platform::FieldReader::Limits limits;
    limits.maxFieldBytes = kMaxNameBytes;
    limits.maxTotalBytes = kMaxRosterBytes;
    Platform::FieldReader reader(&file, limits);
    QString name;
    for (;;) {
        const auto status = reader.next(&name);
        if (status == Platform::FieldReader::Status::End)
            return true;
        if (status == Platform::FieldReader::Status::Error)
            return fail(reader.problem() == FileProblem::Other ? FileProblem::Other
                                                               : FileProblem::NotARoster,
                        reader.errorString());
        if (roster.isFull()) {
            if (reports.tooManyNames)
                reports.tooManyNames();
            return fail(FileProblem::TooLarge,
                        QStringLiteral("名前が%1人分を超えています。").arg(roster.capacity()));
        }
        // Control characters other than tab and line ends appear in binary files, never in
        // names.
        if (looksBinary(name))
            return fail(FileProblem::NotARoster, Platform::ReasonText(FileProblem::Damaged));
        roster.add(name);
        if (reports.name)
            reports.name(roster.count(), name);
    }
}

RosterWriteResult WriteRosterFile(const QString& path, const Roster& roster)
{
    // Written as they stand, but a name that would not read back as itself (a comma, a
    // leading double quote or blank) goes in double quotes.
    const QStringList& names = roster.names();
    QStringList lines;
    for (const QString& name : names)
        lines << Platform::FieldLine(name);

    const Platform::WriteResult written = Platform::WriteLinesAtomic(path, lines);
    RosterWriteResult result;
    result.ok = written.ok;
    result.error = written.error;
    if (written.badLine >= 0) {
        result.badMember = written.badLine + 1;
        result.badName = names.at(written.badLine);
        result.badCharacter = written.badCharacter;
    }
    return result;
}
