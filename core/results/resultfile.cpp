#include "core/results/resultfile.h"

#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace ResultFile {

namespace {
// The largest room's seats, each a name of a few bytes, stay far below this.
constexpr qint64 kMaxResultBytes = 1 << 20;
} // namespace

QString LineFor(const QString& text)
{
    // A seat the draw left empty is one blank, written as it stands (it reads back empty).
    if (text == QLatin1String(" "))
        return text;
    return Platform::FieldLine(text);
}

Outcome WriteResultFile(const QString& path, const Seating& seating)
{
    const Room& room = seating.room();
    QStringList lines;
    for (const QString& text : seating.seatTexts())
        lines << LineFor(text);
    if (!room.IsDefault())
        lines << QStringLiteral("%1,%2,%3").arg(RoomMark).arg(room.Columns()).arg(room.Rows());
    const Platform::WriteResult w = Platform::WriteLinesAtomic(path, lines);
    return {w.ok, w.error};
}

namespace {

// The room of a file of `fields`, when it ends in a shape line that accounts for all the
// seat fields before it.
std::optional<Room> roomOfFields(const QStringList& fields)
{
    if (fields.size() < 4 || fields.at(fields.size() - 3) != RoomMark)
        return std::nullopt;
    bool columnsOk = false;
    bool rowsOk = false;
    const int columns = fields.at(fields.size() - 2).toInt(&columnsOk);
    const int rows = fields.at(fields.size() - 1).toInt(&rowsOk);
    if (!columnsOk || !rowsOk)
        return std::nullopt;
    const std::optional<Room> room = Room::Sized(columns, rows);
    if (!room || room->SeatCount() != fields.size() - 3)
        return std::nullopt;
    return room;
}

} // namespace

QStringList ReadResultFile(const QString& path, Outcome* outcome, Room* room)
{
    if (room)
        *room = Room();
    auto fail = [&](const QString& why) {
        if (outcome)
            *outcome = {false, why};
        return QStringList();
    };
    if (outcome)
        *outcome = {};
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("ファイルがありません。"));
    // Only a regular file of a sane size is read: a pipe would never end.
    QFile file(path);
    Platform::FileProblem problem = Platform::FileProblem::Other;
    if (!Platform::OpenBoundedFile(file, kMaxResultBytes, &problem))
        return fail(Platform::ReasonText(problem));
    Platform::FieldReader reader(&file);
    reader.readAsCp932Only(); // the program writes it so, whatever its bytes look like
    QStringList fields;
    QString field;
    Platform::FieldReader::Status status;
    const auto tooMany = [&] { return fail(QStringLiteral("座席の数が28を超えています。")); };
    while ((status = reader.next(&field)) == Platform::FieldReader::Status::Field) {
        // The largest room's seats and its shape line.
        if (fields.size() == Room::MaxSeatCount + 3)
            return tooMany();
        fields << field;
    }
    if (status == Platform::FieldReader::Status::Error)
        return fail(reader.errorString());
    if (const std::optional<Room> saved = roomOfFields(fields)) {
        if (room)
            *room = *saved;
        return fields.mid(0, saved->SeatCount());
    }
    if (fields.contains(RoomMark)) {
        fail(QStringLiteral("「教室の広さ」の行と座席の行の数が合いません。"));
        if (outcome)
            outcome->damaged = true;
        return {};
    }
    if (fields.size() > SeatLines)
        return tooMany();
    return fields;
}

std::optional<Seating> ReadResultFileOver(const QString& path, const Seating* shown,
                                          Outcome* outcome)
{
    Outcome read;
    Room room;
    const QStringList fields = ReadResultFile(path, &read, &room);
    if (outcome)
        *outcome = read;
    if (!read.ok)
        return std::nullopt;
    QStringList seats = shown && shown->room() == room ? shown->seatTexts() : QStringList();
    for (int j = 0; j < fields.size(); ++j) {
        if (j < seats.size())
            seats[j] = fields.at(j);
        else
            seats << fields.at(j);
    }
    return Seating::asShown(room, seats);
}

} // namespace ResultFile
