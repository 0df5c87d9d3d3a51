// Class lists kept as tables: the CSV or tab-separated files that school record systems and
// spreadsheets write (出席番号,氏名,ふりがな,性別 ...), read into a roster, and a roster
// written back in the same shape. Window-free.
//
// Reading: code page 932, UTF-8 with or without a byte-order mark, or UTF-16 with one (a
// spreadsheet's "Unicode text"); CR LF, LF or a lone CR end a row; a cell in double quotes may
// hold the separator, line ends and doubled double quotes. The separator is a tab when the
// first row has more tabs than commas, else a comma.
#pragma once

#include "core/seatrules/seatrules.h"
#include "platform/filereason.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace RosterTable {

// A class list of a few hundred rows and many columns stays far below this.
inline constexpr qint64 MaxTableBytes = 1024 * 1024;

struct Table {
    QList<QStringList> rows; // every row as read, cells as written (quotes removed)
    QList<int> lines;        // the file line each row starts on (1-based)
    QChar separator = QLatin1Char(',');

    int columnCount() const;
    // The cell, or an empty text beyond the row's end.
    QString cell(int row, int column) const;
    // True when the row has no cell with anything but blanks.
    bool rowIsBlank(int row) const;
};

struct TableRead {
    bool ok = false;
    Table table;
    Platform::FileProblem problem = Platform::FileProblem::Other; // when !ok
    QString reason; // why it cannot be read, a Japanese sentence for the message
};

// Reads the bytes of a table file. Fails on a file that is not text (control characters
// such as NUL) and on a double quote that is never closed (the reason names its line).
TableRead ParseTable(const QByteArray& bytes);
// Reads a table file: only a regular file of at most maxBytes is read at all.
TableRead ReadTableFile(const QString& path, qint64 maxBytes = MaxTableBytes);

// What a header cell names.
// FamilyName and GivenName: a list that keeps 姓 and 名 apart.
enum class ColumnKind { Other, Number, Name, Reading, Sex, FamilyName, GivenName };
// The kind of a header caption, in the usual spellings of school lists (出席番号, No., 氏名,
// 生徒名, ふりがな, ﾌﾘｶﾞﾅ, 性別, 男女 ...; full- and half-width forms, blanks and bracketed
// notes such as "氏名（漢字）" allowed).
ColumnKind HeaderKind(const QString& caption);

// The sex a cell gives (男, 女, 男子, 女子, 男性, 女性, M, F, おとこ, おんな ..., in any width or
// case); None for anything else.
Rules::Sex SexFromCell(const QString& cell);

// Where the parts of the list are: the header row (-1: none) and the column of each part
// (-1: none).
struct Columns {
    int headerRow = -1;
    int number = -1;
    int name = -1;
    int reading = -1;
    int sex = -1;
    // A name kept in two columns (姓, 名), used when there is no name column: the pupil's name is
    // the two joined by a full-width blank.
    int familyName = -1;
    int givenName = -1;
    bool hasNames() const { return name >= 0 || familyName >= 0; }
    // The first row that holds pupils.
    int firstPupilRow() const { return headerRow + 1; }
};

// Finds a header row among the first rows (a title line may stand above it): a row with a
// name caption (or 姓), or with captions of two other kinds. Without one, headerRow is -1, name is
// the column that looks most like names (see GuessNameColumn) and sex the column whose every
// filled cell is a sex, if any.
Columns FindColumns(const Table& table);

// The column holding names when there is no header: of the columns with text that is not a
// number, a sex or kana alone, the first; failing that the first column with any text that
// is not a number or a sex; -1 when there is none.
int GuessNameColumn(const Table& table, int fromRow);

struct Pupil {
    QString name;
    Rules::Sex sex = Rules::Sex::None;
    int line = 0; // the file line it came from
};

struct Repeated {
    QString name;
    QList<int> lines; // every file line it stands on
};

struct Pupils {
    QList<Pupil> pupils;      // in file order
    QList<Repeated> repeated; // names that occur more than once, in the order they first repeat
    int skippedRows = 0;      // rows below the header with no name
};

// The pupils of the list: the name column's cells (or 姓 and 名 joined) below the header, trimmed,
// empty ones skipped, a spreadsheet's protecting apostrophe before a formula-like name taken away;
// the sex from the sex column.
Pupils TakePupils(const Table& table, const Columns& columns);

// Whether a file opened as a roster is really a table, so that the teacher is offered the
// import instead of a roster with the header and every cell as pupils: its first row is a
// header; or it has several rows of several columns and either a column of numbers or of
// sexes, or more cells than the room has seats (so it could not open as a roster anyway).
// A plain one-name-a-line roster, and a roster written as rows of names that fits the
// room, is no table.
bool LooksLikeTable(const Table& table, int seats);

// The names of a paste of several lines (a spreadsheet column or range copied): one line each,
// trimmed, blank lines and a header line (氏名 ...) left out; of several columns (cells
// separated by tabs) the names' column as FindColumns finds it.
QStringList PastedNames(const QString& clipboardText);

// The roster as a table that spreadsheets open and ReadTableFile reads back: UTF-8 with a
// byte-order mark, CR LF, the header 出席番号,氏名,性別, then one row per member with the
// member's number, name and sex (男 or 女, empty when not set).
QByteArray RosterCsv(const QStringList& names, const QList<Rules::Sex>& sexes);

} // namespace RosterTable
