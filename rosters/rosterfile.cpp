#include "rosters/rosterfile.h"

#include "core/module1.h"
#include "core/roster.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>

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

bool ReadRosterFile(const QString& path, const RosterReadReports& reports, QString* error)
{
    auto& s = Module1::state;

    // Only a regular file of a roster's size is opened at all; anything else fails the
    // same way as a missing file, before the caller is told of an open file.
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(error, QStringLiteral("the file does not exist"));
        return false;
    }
    if (!info.isFile()) {
        setError(error, QStringLiteral("not a regular file"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return false;
    }
    if (file.isSequential() || file.size() > kMaxRosterBytes) {
        setError(error, QStringLiteral("too large for a roster"));
        return false;
    }

    if (reports.opened)
        reports.opened();
    s.MemberCount = 0;

    Platform::FieldReader::Limits limits;
    limits.maxFieldBytes = kMaxNameBytes;
    limits.maxTotalBytes = kMaxRosterBytes;
    Platform::FieldReader reader(&file, limits);
    QString name;
    for (;;) {
        const auto status = reader.next(&name);
        if (status == Platform::FieldReader::Status::End)
            return true;
        if (status == Platform::FieldReader::Status::Error) {
            setError(error, reader.errorString());
            return false;
        }
        if (s.MemberCount >= Roster::Capacity()) {
            setError(error, QStringLiteral("more than %1 names").arg(Module1::SeatsInUse()));
            if (reports.tooManyNames)
                reports.tooManyNames();
            return false;
        }
        if (looksBinary(name)) {
            setError(error, QStringLiteral("not a text file"));
            return false;
        }
        Roster::Add(name);
        if (reports.name)
            reports.name(s.MemberCount, name);
    }
}

RosterWriteResult WriteRosterFile(const QString& path)
{
    // Written as they stand, but a name that would not read back as itself (a comma, a
    // leading double quote or blank) goes in double quotes.
    const QStringList names = Roster::Names();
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
