/*
 * Keeps the seat changes in a CSV file, a header line and then one line per change, and reads it
 * back strictly. Both ways of changing the file, AppendEntry and ReplaceLastSeats, hand a function
 * to changeRecord, which under a lock reads all entries, lets the function alter them and writes
 * the whole file anew. EntryLine and ParseEntryLine mirror each other, so they have to be changed
 * together: one line that does not parse makes the whole record count as damaged, and the next
 * change then sets it aside.
 */
#include "core/seatchangerecord.h"

#include "platform/clock.h"
#include "platform/filereason.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringConverter>

#include <functional>

namespace SeatChangeRecord {

namespace {

// Both the written form and the precision at which ReplaceLastSeats compares times. With another
// format, the lines already in a file would no longer parse.
const QString kDateFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
const QString kByHand = QStringLiteral("あり");
const QString kNotByHand = QStringLiteral("なし");
// The seats start at this index, so another leading column has to be added here, in HeaderLine and
// in EntryLine alike.
constexpr int kLeadingFields = 4; // date, columns, rows, by hand
const QByteArray kBom("\xEF\xBB\xBF");

// How long a change waits for another window's, and when a lock left by a program that ended
// without removing it counts as stale.
constexpr int kLockWaitMs = 10000;
constexpr int kStaleLockMs = 30000;

// A spreadsheet runs a cell that begins like a formula, so such a text (and, to read back
// exactly, one that begins with the apostrophe itself) is written after an apostrophe, which
// spreadsheets take as "this is text" and the reader takes away again.
QString field(const QString& text)
{
    static const QString guarded = QStringLiteral("=+-@\t'");
    QString out = text;
    if (!out.isEmpty() && guarded.contains(out.front()))
        out.prepend(QLatin1Char('\''));
    // Quotes go around the text after the apostrophe is in place, so the apostrophe ends up inside
    // them: =A,B is written as "'=A,B". Blanks at either end are quoted too, which covers the
    // single blank of a seat kept empty.
    const bool quote = out.contains(QLatin1Char(',')) || out.contains(QLatin1Char('"')) ||
                       (!out.isEmpty() && (out.front().isSpace() || out.back().isSpace()));
    if (!quote)
        return out;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The fields of one line; nullopt for a quote left open or text after a closing quote.
std::optional<QStringList> splitLine(const QString& line)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        QString value;
        if (i < n && line.at(i) == QLatin1Char('"')) {
            ++i;
            while (true) {
                if (i >= n)
                    return std::nullopt;
                if (line.at(i) == QLatin1Char('"')) {
                    // Two quotes in a row stand for one quote in the text; a single one closes the
                    // field, and only a comma or the end of the line may follow it.
                    if (i + 1 < n && line.at(i + 1) == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += line.at(i++);
            }
            if (i < n && line.at(i) != QLatin1Char(','))
                return std::nullopt;
        } else {
            const qsizetype comma = line.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            value = line.mid(i, end - i);
            if (value.contains(QLatin1Char('"')))
                return std::nullopt;
            i = end;
        }
        // Taken off after unquoting, the reverse of the order in field(). Only one goes, so a name
        // that itself begins with an apostrophe, written with two, comes back whole.
        if (value.startsWith(QLatin1Char('\'')))
            value.remove(0, 1);
        fields << value;
        // Tested before the comma is stepped over, so a line ending in a comma goes round once
        // more and yields a last empty field. Without that, a room whose last seat is empty would
        // come back one seat short.
        if (i >= n)
            return fields;
        ++i; // the comma
    }
}

QByteArray recordBytes(const QList<Entry>& entries)
{
    QString text = HeaderLine() + QStringLiteral("\r\n");
    for (const Entry& entry : entries)
        text += EntryLine(entry) + QStringLiteral("\r\n");
    return kBom + text.toUtf8();
}

// Holds an entry to what the reader can take back: ParseEntryLine wants exactly one field per
// seat, and ReadRecord splits the text at line ends before it looks at quotes, so a line end
// inside a name could break its row.
bool fitsItsRoom(const Entry& entry)
{
    if (entry.seats.size() != entry.room.SeatCount())
        return false;
    for (const QString& seat : entry.seats)
        if (seat.contains(QLatin1Char('\r')) || seat.contains(QLatin1Char('\n')))
            return false;
    return true;
}

// One locked read-change-write: change() gets the entries read and changes them (false:
// nothing to write, with the reason in *refusal).
WriteOutcome changeRecord(const QString& path,
                          const std::function<bool(QList<Entry>&, QString*)>& change)
{
    // Held until the function returns, so that no other window can write between the read and the
    // write and have its entry lost. The lock is a file of its own beside the record.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs)) {
        const Platform::FileProblem problem =
            lock.error() == QLockFile::PermissionError ? Platform::FileProblem::NoPermission
            : lock.error() == QLockFile::LockFailedError
                ? Platform::FileProblem::Other
                : Platform::ProbeWriteProblem(QFileInfo(path).absolutePath());
        return {false, Platform::ReasonText(problem), QString()};
    }
    ReadOutcome read = ReadRecord(path);
    WriteOutcome outcome;
    if (!read.ok) {
        if (!read.damaged)
            return {false, read.reason, QString()}; // never replace what could not be read
        // The damaged file is renamed before anything is written, and when that fails the change
        // is given up, so its contents are not overwritten.
        outcome.setAside = Platform::SetAsideDamaged(path);
        if (outcome.setAside.isEmpty())
            return {false, read.reason, QString()};
        read.entries.clear();
    }
    QString refusal;
    // The name of the file set aside goes back even with a refusal, since the renaming has already
    // happened and the caller may need to tell of it.
    if (!change(read.entries, &refusal))
        return {false, refusal, outcome.setAside};
    const Platform::WriteResult written =
        Platform::WriteBytesAtomic(path, recordBytes(read.entries));
    if (!written.ok) {
        outcome.ok = false;
        outcome.reason = written.error;
    }
    return outcome;
}

} // namespace

QString RecordPathBeside(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension is replaced, so a.b.txt gives a.b.LOG. A name whose only dot comes
    // first, such as .txt, is kept whole and gives .txt.LOG.
    const QString stem = dot > 0 ? name.left(dot) : name;
    return path.left(path.size() - name.size()) + stem + QStringLiteral(".LOG");
}

// ReadRecord compares the first line with this text as a whole, so a new caption or another
// Room::MaxSeatCount makes existing files count as damaged. The captions run to the largest room,
// while an entry has only the seats of its own.
QString HeaderLine()
{
    QStringList names{QStringLiteral("日時"), QStringLiteral("横の席数"),
                      QStringLiteral("縦の席数"), QStringLiteral("手直し")};
    for (int seat = 1; seat <= Room::MaxSeatCount; ++seat)
        names << QStringLiteral("No.%1").arg(seat);
    return names.join(QLatin1Char(','));
}

QString EntryLine(const Entry& entry)
{
    QStringList fields{entry.when.toString(kDateFormat), QString::number(entry.room.Columns()),
                       QString::number(entry.room.Rows()),
                       entry.changedByHand ? kByHand : kNotByHand};
    for (const QString& seat : entry.seats)
        fields << field(seat);
    return fields.join(QLatin1Char(','));
}

std::optional<Entry> ParseEntryLine(const QString& line)
{
    const std::optional<QStringList> fields = splitLine(line);
    if (!fields || fields->size() < kLeadingFields)
        return std::nullopt;
    Entry entry;
    entry.when = QDateTime::fromString(fields->at(0), kDateFormat);
    bool columnsOk = false;
    bool rowsOk = false;
    const std::optional<Room> room =
        Room::Sized(fields->at(1).toInt(&columnsOk), fields->at(2).toInt(&rowsOk));
    const QString& byHand = fields->at(3);
    // The field count must fit the room the line itself names: a room of 42 seats needs 4 + 42 =
    // 46 fields, no more and no fewer.
    if (!entry.when.isValid() || !columnsOk || !rowsOk || !room ||
        (byHand != kByHand && byHand != kNotByHand) ||
        fields->size() != kLeadingFields + room->SeatCount())
        return std::nullopt;
    entry.room = *room;
    entry.changedByHand = byHand == kByHand;
    entry.seats = fields->mid(kLeadingFields);
    return entry;
}

ReadOutcome ReadRecord(const QString& path)
{
    ReadOutcome out;
    const QFileInfo info(path);
    // No file yet means an empty record and not a failure, which lets the first change create it.
    // A link whose target is gone does not pass for a missing file; it goes on to the read.
    if (!info.exists() && !info.isSymLink())
        return out;
    Platform::FileProblem problem = Platform::FileProblem::Other;
    const std::optional<QByteArray> bytes =
        Platform::ReadBoundedFile(path, MaxRecordBytes, &problem);
    if (!bytes) {
        out.ok = false;
        // Damaged is what permits changeRecord to rename the file and start afresh. Other read
        // failures, such as a lack of permission, leave it where it is.
        out.damaged = problem == Platform::FileProblem::NotRegularFile ||
                      problem == Platform::FileProblem::TooLarge;
        out.reason = Platform::ReasonText(problem);
        return out;
    }
    auto damaged = [&out](const QString& why) {
        out.ok = false;
        out.damaged = true;
        out.reason = why;
        // Drops the entries read before the bad line, so a caller never gets part of a record.
        out.entries.clear();
        return out;
    };
    if (!bytes->startsWith(kBom))
        return damaged(QStringLiteral("UTF-8 の印（BOM）で始まっていません。"));
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder converts only when its result is turned into a QString, so the text has to be
    // formed before hasError() is asked.
    const QString text = decoder.decode(bytes->mid(kBom.size()));
    if (decoder.hasError())
        return damaged(QStringLiteral("UTF-8 として読めない文字があります。"));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The line end after the last entry leaves one empty piece, which is removed. A further blank
    // line stays and fails as an entry.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.first() != HeaderLine())
        return damaged(QStringLiteral("1 行目が見出しの行ではありません。"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const std::optional<Entry> entry = ParseEntryLine(lines.at(i));
        if (!entry)
            return damaged(QStringLiteral("%1 行目が席替えの行として読めません。").arg(i + 1));
        out.entries << *entry;
    }
    return out;
}

WriteOutcome AppendEntry(const QString& path, const Entry& entry)
{
    return changeRecord(path, [&entry](QList<Entry>& entries, QString* refusal) {
        if (!fitsItsRoom(entry)) {
            *refusal = QStringLiteral("座席の数が教室の広さと合いません。");
            return false;
        }
        entries << entry;
        return true;
    });
}

// Only the seats and the by-hand mark change; the time and room of the entry stay. The times are
// compared as text because an entry read back has no milliseconds: 10:15:30.250 in memory would
// not equal the 10:15:30 from the file.
WriteOutcome ReplaceLastSeats(const QString& path, const QDateTime& when, const QStringList& seats,
                              bool byHand)
{
    return changeRecord(path, [&](QList<Entry>& entries, QString* refusal) {
        // As written: to the second.
        if (entries.isEmpty() ||
            entries.last().when.toString(kDateFormat) != when.toString(kDateFormat)) {
            *refusal = QStringLiteral("記録の最後の席替えが、この結果の席替えではありません。");
            return false;
        }
        Entry changed = entries.last();
        changed.seats = seats;
        changed.changedByHand = byHand;
        if (!fitsItsRoom(changed)) {
            *refusal = QStringLiteral("座席の数が教室の広さと合いません。");
            return false;
        }
        entries.last() = changed;
        return true;
    });
}

QString RecordTitle()
{
    return QStringLiteral("席替えの記録");
}

// Gives the record by its path but the renamed file by its name alone.
QString SetAsideText(const QString& recordPath, const QString& asidePath)
{
    return QStringLiteral("席替えの記録のファイル「%1」が壊れていたため、「%2」に名前を変えて残し、"
                          "新しく記録を始めました。")
        .arg(QDir::toNativeSeparators(recordPath), QFileInfo(asidePath).fileName());
}

QString NotWrittenText(const QString& reason)
{
    return QStringLiteral("この席替えを席替えの記録に書き込めませんでした。") + QLatin1Char('\r') +
           reason;
}

} // namespace SeatChangeRecord
