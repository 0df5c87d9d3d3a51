/*
 * Turns seat texts into file lines and back. WriteResultFile brings the list to SeatLines entries,
 * passes each through LineFor and hands them to one atomic write; ReadResultFile pulls fields from
 * a FieldReader until it stops.
 */
#include "results/resultfile.h"

#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>

namespace ResultFile {

QString LineFor(const QString& text)
{
    if (text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

Outcome WriteResultFile(const QString& path, const QStringList& seats)
{
    QStringList lines;
    for (int k = 0; k < SeatLines; ++k)
        lines << LineFor(k < seats.size() ? seats.at(k) : QString());
    const Platform::WriteResult w = Platform::WriteLinesAtomic(path, lines);
    return {w.ok, w.error};
}

QStringList ReadResultFile(const QString& path, Outcome* outcome)
{
    auto fail = [&](const QString& why) {
        if (outcome)
            *outcome = {false, why};
        return QStringList();
    };
    // Cleared first, so that an Outcome used for an earlier failed call does not keep its old
    // error after a success.
    if (outcome)
        *outcome = {};
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("ファイルがありません。"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    Platform::FieldReader reader(&file);
    QStringList fields;
    QString field;
    Platform::FieldReader::Status status;
    while ((status = reader.next(&field)) == Platform::FieldReader::Status::Field) {
        // Tested before the append: the 28th field is still taken, a 29th fails and the caller
        // gets an empty list.
        if (fields.size() == SeatLines)
            return fail(QStringLiteral("座席の数が28を超えています。"));
        fields << field;
    }
    if (status == Platform::FieldReader::Status::Error)
        return fail(reader.errorString());
    return fields;
}

} // namespace ResultFile
