/*
 * Turns the bytes of a CSV or tab-separated text, or a pasted clipboard text, into a list of
 * pupils, and writes a roster back out as CSV. Bytes are first decoded by guessing their encoding,
 * then split into rows that remember their line in the text. The column search reads captions near
 * the top and falls back on the content of the cells when it recognises none. The pupils are then
 * taken row by row with the columns found, so parsing, column search and taking must run in that
 * order. A column of -1 means "not found" throughout, and reading such a cell gives an empty
 * string.
 */
#include "core/rosters/rostertable.h"

#include "core/results/result_export.h"
#include "platform/textfile.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace RosterTable {

namespace {

// How far down a header row is looked for (a title line or two may stand above it).
constexpr int kHeaderSearchRows = 10;

// An empty reason falls back on the standard text of the problem; a caller passes its own when it
// can tell the user more, such as a line number.
TableRead failed(Platform::FileProblem problem, const QString& reason = QString())
{
    TableRead read;
    read.problem = problem;
    read.reason = reason.isEmpty() ? Platform::ReasonText(problem) : reason;
    return read;
}

// Shared by the two tests of ParseTable: bytes that decode to nothing, and text that decodes but
// holds control characters.
QString notTextReason()
{
    return QStringLiteral("表のﾌｧｲﾙ（CSV またはタブ区切りのテキスト）ではありません。") +
           QLatin1Char('\r') +
           QStringLiteral("表計算ソフトの表は「CSV」の形で保存してから読み込んで下さい。");
}

// The text of the file in its encoding; nullopt for bytes that are no text.
std::optional<QString> decodeTable(QByteArray bytes)
{
    const auto fromUtf16 = [](QStringDecoder::Encoding encoding, const QByteArray& data) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        return QString(decoder.decode(data));
    };
    // The UTF-16 marks are looked for before the zero byte test, because plain letters in UTF-16
    // have a zero byte each and would be refused there.
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16(QStringDecoder::Utf16LE, bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return fromUtf16(QStringDecoder::Utf16BE, bytes.mid(2));
    // Without a UTF-16 mark, a zero byte means a binary file; none of the encodings tried below
    // uses it in text.
    if (bytes.contains('\0'))
        return std::nullopt;
    // Old editors end a text with Ctrl-Z (some pad with more of them, or line ends); taken
    // off as bytes, since the code page 932 converter maps the byte to another control code.
    qsizetype tail = bytes.size();
    // Walks back over the closing run of Ctrl-Z and line ends, so that the search below sees this
    // run alone. For "A", CR, LF, Ctrl-Z, Ctrl-Z the tail stops at 1, the first Ctrl-Z is found at
    // 3, and "A", CR, LF remain. A Ctrl-Z with text after it is not cut.
    while (tail > 0 && QByteArrayView("\x1A\r\n").contains(bytes.at(tail - 1)))
        --tail;
    if (const qsizetype ctrlZ = bytes.indexOf('\x1A', tail); ctrlZ >= 0)
        bytes.truncate(ctrlZ);
    // The mark settles the encoding: bad bytes after it become replacement characters, and code
    // page 932 is not tried.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Pure ASCII reads the same in UTF-8 and needs no guess, so it goes straight to the last line;
    // only higher bytes leave a choice between UTF-8 and code page 932.
    const bool beyondAscii = std::any_of(
        bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (beyondAscii) {
        // UTF-8 is tried first because its strict byte patterns seldom fit Japanese text in code
        // page 932, while the reverse test would prove little. Stateless makes a sequence cut off
        // at the end count as an error too.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        // The decoder works lazily; storing the result in a QString makes it run, so hasError()
        // has an answer only after this line.
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
        return Platform::DecodeCp932(bytes);
    }
    return QString::fromLatin1(bytes);
}

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0x7F || u == 0;
}

// The caption as compared: compatibility forms folded (full-width letters, half-width kana),
// blanks and middle dots taken out, letters in one case.
QString normalCaption(const QString& caption)
{
    // For example "Ｎｏ．" becomes "no." and "ﾌﾘｶﾞﾅ" becomes "フリガナ". Full-width round brackets turn
    // into ASCII ones as well, which the bracket pattern of HeaderKind and the captions with
    // brackets in exactKind count on.
    QString folded = caption.normalized(QString::NormalizationForm_KC).toCaseFolded();
    folded.removeIf([](QChar c) { return c.isSpace() || c == QChar(0x30FB); });
    return folded;
}

// Expects a caption already passed through normalCaption. Entries of the sets must be in that same
// form (lower case, no blanks, no middle dots, ASCII round brackets), or they can never match.
ColumnKind exactKind(const QString& normal)
{
    static const QSet<QString> numbers = {
        QStringLiteral("出席番号"), QStringLiteral("番号"),       QStringLiteral("no"),
        QStringLiteral("no."),      QStringLiteral("出席no"),     QStringLiteral("出席no."),
        QStringLiteral("名簿番号"), QStringLiteral("出席簿番号"), QStringLiteral("番"),
        QStringLiteral("#"),        QStringLiteral("生徒番号"),   QStringLiteral("児童番号"),
        QStringLiteral("学籍番号"), QStringLiteral("整理番号"),   QStringLiteral("number")};
    static const QSet<QString> names = {
        QStringLiteral("氏名"),     QStringLiteral("名前"),     QStringLiteral("生徒名"),
        QStringLiteral("児童名"),   QStringLiteral("生徒氏名"), QStringLiteral("児童氏名"),
        QStringLiteral("姓名"),     QStringLiteral("なまえ"),   QStringLiteral("おなまえ"),
        QStringLiteral("漢字氏名"), QStringLiteral("氏名漢字"), QStringLiteral("名前漢字"),
        QStringLiteral("生徒"),     QStringLiteral("児童"),     QStringLiteral("name")};
    static const QSet<QString> readings = {
        QStringLiteral("ふりがな"),     QStringLiteral("フリガナ"),
        QStringLiteral("よみ"),         QStringLiteral("ヨミ"),
        QStringLiteral("よみがな"),     QStringLiteral("ヨミガナ"),
        QStringLiteral("読み"),         QStringLiteral("読み仮名"),
        QStringLiteral("読みがな"),     QStringLiteral("よみかた"),
        QStringLiteral("かな"),         QStringLiteral("カナ"),
        QStringLiteral("かな氏名"),     QStringLiteral("カナ氏名"),
        QStringLiteral("氏名かな"),     QStringLiteral("氏名カナ"),
        QStringLiteral("氏名ふりがな"), QStringLiteral("氏名フリガナ"),
        QStringLiteral("ふりがな氏名"), QStringLiteral("フリガナ氏名"),
        QStringLiteral("氏名よみ"),     QStringLiteral("名前ふりがな"),
        QStringLiteral("名前フリガナ"), QStringLiteral("名前よみ")};
    static const QSet<QString> sexes = {
        QStringLiteral("性別"),     QStringLiteral("男女"),  QStringLiteral("性"),
        QStringLiteral("男女別"),   QStringLiteral("男/女"), QStringLiteral("男女区分"),
        QStringLiteral("性別区分"), QStringLiteral("sex"),   QStringLiteral("gender")};
    if (numbers.contains(normal))
        return ColumnKind::Number;
    if (names.contains(normal))
        return ColumnKind::Name;
    if (readings.contains(normal))
        return ColumnKind::Reading;
    if (sexes.contains(normal))
        return ColumnKind::Sex;
    // "氏名(姓)" stands here whole because HeaderKind tries the full caption before it splits off the
    // bracket; split, its base "氏名" would make it a full name column.
    static const QSet<QString> families = {QStringLiteral("姓"), QStringLiteral("苗字"),
                                           QStringLiteral("名字"), QStringLiteral("氏名(姓)")};
    static const QSet<QString> givens = {QStringLiteral("名"), QStringLiteral("氏名(名)")};
    if (families.contains(normal))
        return ColumnKind::FamilyName;
    if (givens.contains(normal))
        return ColumnKind::GivenName;
    return ColumnKind::Other;
}

// Full-width digits are folded first, so "１２", "12." and "3番" all count, while "2-3" does not.
// GuessNameColumn uses this to pass over such cells, LooksLikeTable to recognise a numbering
// column.
bool looksLikeNumber(const QString& cell)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+(年|組|番|号|\\.)?$"));
    return number.match(cell.normalized(QString::NormalizationForm_KC).trimmed()).hasMatch();
}

// Blanks, the middle dot and the long vowel mark decide nothing by themselves: "やまだ はな" is kana
// only, but a text made of these marks alone, or an empty one, is not.
bool isKanaOnly(const QString& text)
{
    bool any = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.isSpace() || u == 0x30FB || u == 0x30FC)
            continue;
        const bool kana = (u >= 0x3041 && u <= 0x309F) || (u >= 0x30A0 && u <= 0x30FF) ||
                          (u >= 0xFF66 && u <= 0xFF9F);
        if (!kana)
            return false;
        any = true;
    }
    return any;
}

// A name as the roster takes it: line breaks inside the cell become blanks, the ends are
// trimmed, and the apostrophe a spreadsheet export puts before a name that begins like a
// formula is taken away.
QString nameFromCell(QString cell)
{
    cell.replace(QLatin1Char('\r'), QLatin1Char(' '));
    cell.replace(QLatin1Char('\n'), QLatin1Char(' '));
    cell = cell.trimmed();
    // Only an apostrophe directly before one of these four signs goes: "'=A" becomes "=A", while
    // "'A" and a lone apostrophe stay as they are.
    if (cell.size() > 1 && cell.front() == QLatin1Char('\'') &&
        QStringLiteral("=+-@").contains(cell.at(1)))
        cell.remove(0, 1);
    return cell;
}

} // namespace

// Rows may differ in length, so the widest one sets the count; a table without rows has 0 columns.
int Table::columnCount() const
{
    qsizetype count = 0;
    for (const QStringList& row : rows)
        count = std::max(count, row.size());
    return int(count);
}

// Short rows and a column of -1 both give an empty string, so callers can loop up to columnCount()
// and pass a column that was not found without testing first.
QString Table::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows.at(row).size())
        return QString();
    return rows.at(row).at(column);
}

// The row must exist, since unlike cell() this does not check the index. A row of nothing but
// separators counts as blank.
bool Table::rowIsBlank(int row) const
{
    const QStringList& cells = rows.at(row);
    return std::all_of(cells.begin(), cells.end(),
                       [](const QString& c) { return c.trimmed().isEmpty(); });
}

// Splits the text in one pass over its characters, with the open quote as the only state that
// changes what a separator or line end means. Text without any content succeeds with no rows; a
// quote left open fails the whole table.
TableRead ParseTable(const QByteArray& bytes)
{
    const std::optional<QString> decoded = decodeTable(bytes);
    if (!decoded)
        return failed(Platform::FileProblem::Damaged, notTextReason());
    const QString text = *decoded;
    // Tested after decoding, so that it holds for every encoding alike. A Ctrl-Z left in the
    // middle of ASCII or UTF-8 text is refused here.
    if (std::any_of(text.begin(), text.end(), isControl))
        return failed(Platform::FileProblem::Damaged, notTextReason());

    TableRead read;
    Table& table = read.table;
    const qsizetype firstLineEnd = [&] {
        const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        return end < 0 ? text.size() : end;
    }();
    const QStringView firstLine = QStringView(text).left(firstLineEnd);
    // Tabs must outnumber commas in the first line; a tie, including a line with neither, means
    // comma. "番号", tab, "氏名" has 1 tab against 0 commas and so is split at tabs.
    table.separator = firstLine.count(QLatin1Char('\t')) > firstLine.count(QLatin1Char(','))
                          ? QLatin1Char('\t')
                          : QLatin1Char(',');

    QStringList row;
    QString cell;
    bool inQuotes = false;
    int line = 1;
    int rowLine = 1;
    int quoteLine = 0;
    // Stores the line on which the row began, not the current one, because a quoted cell may run
    // over several lines; rows and lines must grow together to stay parallel.
    const auto endRow = [&] {
        row << cell;
        table.rows << row;
        table.lines << rowLine;
        row.clear();
        cell.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool lineEnd = c == QLatin1Char('\r') || c == QLatin1Char('\n');
        // Steps over the LF of a CR LF pair, so that it ends one row and counts as one line,
        // inside quotes as well as outside.
        if (lineEnd && c == QLatin1Char('\r') && i + 1 < text.size() &&
            text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted cell stand for one: the first is kept and the second
                // skipped. A single one closes the quotes, and anything up to the next separator
                // is still added to the cell.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else if (lineEnd) {
                // Any kind of line end within quotes is stored as one LF; the line count goes on
                // while the row stays open, so later rows keep their true line numbers.
                cell += QLatin1Char('\n');
                ++line;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            // Blanks before an opening quote are no part of the cell.
            inQuotes = true;
            // Remembered for the error message: an unclosed quote is noticed only at the end of
            // the text, perhaps far below the line that needs mending.
            quoteLine = line;
            cell.clear();
        } else if (c == table.separator) {
            row << cell;
            cell.clear();
        } else if (lineEnd) {
            endRow();
            ++line;
            rowLine = line;
        } else {
            cell += c;
        }
    }
    if (inQuotes) {
        return failed(Platform::FileProblem::Damaged,
                      QStringLiteral("%1行目の「\"」が閉じられていないため、表として読めません。")
                          .arg(quoteLine));
    }
    // A last line without a line end still makes a row, while a text that ends with one gets no
    // extra empty row.
    if (!cell.isEmpty() || !row.isEmpty())
        endRow();
    read.ok = true;
    return read;
}

TableRead ReadTableFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    Platform::FileProblem problem = Platform::FileProblem::Other;
    if (!Platform::OpenBoundedFile(file, maxBytes, &problem))
        return failed(problem);
    // Cleared so that a failure of the read is not explained by an error number left over from an
    // earlier call.
    errno = 0;
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before an error, so the file's error state must be asked,
    // or a shortened table would pass as complete.
    if (file.error() != QFileDevice::NoError)
        return failed(Platform::ProblemOf(file, errno), Platform::ReasonOf(file, errno));
    return ParseTable(bytes);
}

ColumnKind HeaderKind(const QString& caption)
{
    const QString normal = normalCaption(caption);
    if (normal.isEmpty())
        return ColumnKind::Other;
    if (const ColumnKind kind = exactKind(normal); kind != ColumnKind::Other)
        return kind;
    // A bracketed note: "氏名(漢字)" is a name, "氏名(ふりがな)" a reading.
    static const QRegularExpression bracketed(
        QStringLiteral("^([^(\\[【〔]*)[(\\[【〔]([^)\\]】〕]*)[)\\]】〕]$"));
    const QRegularExpressionMatch match = bracketed.match(normal);
    if (!match.hasMatch())
        return ColumnKind::Other;
    const ColumnKind base = exactKind(match.captured(1));
    const ColumnKind note = exactKind(match.captured(2));
    // A reading in the brackets overrides a name before them, but a number or sex column keeps its
    // kind whatever the note says.
    if (note == ColumnKind::Reading && base != ColumnKind::Number && base != ColumnKind::Sex)
        return ColumnKind::Reading;
    // The words before the brackets count first; only when they are unknown does the note decide,
    // so "本人(氏名)" is a name column.
    return base != ColumnKind::Other ? base : note;
}

// Cells are folded like captions, so "Ｍ", "M" and "男 子" are understood. A blank or unknown word
// gives None, which callers read as "not a sex" when they judge a column.
Rules::Sex SexFromCell(const QString& cell)
{
    const QString normal = normalCaption(cell);
    static const QSet<QString> boys = {QStringLiteral("男"),    QStringLiteral("男子"),
                                       QStringLiteral("男性"),  QStringLiteral("m"),
                                       QStringLiteral("male"),  QStringLiteral("おとこ"),
                                       QStringLiteral("だんし")};
    static const QSet<QString> girls = {QStringLiteral("女"),     QStringLiteral("女子"),
                                        QStringLiteral("女性"),   QStringLiteral("f"),
                                        QStringLiteral("female"), QStringLiteral("おんな"),
                                        QStringLiteral("じょし")};
    if (boys.contains(normal))
        return Rules::Sex::Boy;
    if (girls.contains(normal))
        return Rules::Sex::Girl;
    return Rules::Sex::None;
}

// Scores each column by its number of different values that are neither numbers, sexes nor kana
// only. With "A組" in three rows beside three different names in kanji the scores are 1 and 3, so
// the names win; on a tie the leftmost column stays. Returns -1 when no cell qualifies even for
// the fallback.
int GuessNameColumn(const Table& table, int fromRow)
{
    const int columns = table.columnCount();
    int best = -1;
    qsizetype bestScore = 0;
    int fallback = -1;
    for (int column = 0; column < columns; ++column) {
        QSet<QString> nameLike;
        for (int row = std::max(0, fromRow); row < table.rows.size(); ++row) {
            const QString value = table.cell(row, column).trimmed();
            if (value.isEmpty() || looksLikeNumber(value) || SexFromCell(value) != Rules::Sex::None)
                continue;
            // The first column with any text at all, used when nothing scores: a class list
            // written wholly in kana still finds its names.
            if (fallback < 0)
                fallback = column;
            if (!isKanaOnly(value))
                nameLike.insert(value);
        }
        // Different values count, so a column repeating the class ("2組") does not win.
        if (nameLike.size() > bestScore) {
            best = column;
            bestScore = nameLike.size();
        }
    }
    return best >= 0 ? best : fallback;
}

Columns FindColumns(const Table& table)
{
    Columns found;
    int looked = 0;
    for (int row = 0; row < table.rows.size() && looked < kHeaderSearchRows; ++row) {
        if (table.rowIsBlank(row))
            continue;
        // Blank rows are passed over above without being counted, so only filled rows use up the
        // search limit.
        ++looked;
        Columns here;
        int kinds = 0;
        const QStringList& cells = table.rows.at(row);
        for (int column = 0; column < cells.size(); ++column) {
            int* slot = nullptr;
            switch (HeaderKind(cells.at(column))) {
            case ColumnKind::Number:
                slot = &here.number;
                break;
            case ColumnKind::Name:
                slot = &here.name;
                break;
            case ColumnKind::Reading:
                slot = &here.reading;
                break;
            case ColumnKind::Sex:
                slot = &here.sex;
                break;
            case ColumnKind::FamilyName:
                slot = &here.familyName;
                break;
            case ColumnKind::GivenName:
                slot = &here.givenName;
                break;
            case ColumnKind::Other:
                break;
            }
            // The first column of a kind keeps its place and a second one is ignored, so kinds
            // counts different kinds, not matching cells.
            if (slot && *slot < 0) {
                *slot = column;
                ++kinds;
            }
        }
        // One caption other than a name could be a chance word in a title, so two different kinds
        // are asked for in that case; "番号" and "性別" together are enough.
        if (here.hasNames() || kinds >= 2) {
            here.headerRow = row;
            return here;
        }
    }
    found.name = GuessNameColumn(table, 0);
    // Without a header, a column is the sexes when every filled cell is one.
    for (int column = 0; column < table.columnCount(); ++column) {
        if (column == found.name)
            continue;
        // Counted so that an empty column, in which no cell contradicts, is not taken for the
        // sexes.
        int filled = 0;
        bool allSexes = true;
        for (int row = 0; row < table.rows.size() && allSexes; ++row) {
            const QString value = table.cell(row, column).trimmed();
            if (value.isEmpty())
                continue;
            ++filled;
            allSexes = SexFromCell(value) != Rules::Sex::None;
        }
        if (allSexes && filled > 0) {
            found.sex = column;
            break;
        }
    }
    return found;
}

// Namesakes all stay in the list of pupils; repeated only records on which lines each such name
// stands, leaving the decision to the caller.
Pupils TakePupils(const Table& table, const Columns& columns)
{
    Pupils taken;
    QHash<QString, qsizetype> seen; // name -> index into taken.repeated, or -1
    QHash<QString, int> firstLine;
    for (int row = columns.firstPupilRow(); row < table.rows.size(); ++row) {
        // A full name column goes before separate family and given names. These are joined by a
        // full-width blank, and the outer nameFromCell trims it off again when one half is
        // missing, so "山田" without a given name stays "山田" and two empty halves make a skipped
        // row.
        const QString name =
            columns.name >= 0 || columns.familyName < 0
                ? nameFromCell(table.cell(row, columns.name))
                : nameFromCell(QStringList{nameFromCell(table.cell(row, columns.familyName)),
                                           nameFromCell(table.cell(row, columns.givenName))}
                                   .join(QChar(0x3000)));
        if (name.isEmpty()) {
            ++taken.skippedRows;
            continue;
        }
        Pupil pupil;
        pupil.name = name;
        pupil.line = table.lines.value(row);
        if (columns.sex >= 0)
            pupil.sex = SexFromCell(table.cell(row, columns.sex));
        taken.pupils << pupil;
        const auto known = seen.constFind(name);
        if (known == seen.cend()) {
            seen.insert(name, -1);
            firstLine.insert(name, pupil.line);
        } else if (*known < 0) {
            seen[name] = taken.repeated.size();
            taken.repeated << Repeated{name, {firstLine.value(name), pupil.line}};
        } else {
            taken.repeated[*known].lines << pupil.line;
        }
    }
    return taken;
}

// Tells a table from a plain list of names, from the strongest sign to the weakest: a header in
// the first filled row, more filled cells than there are seats, then a column made up of numbers
// or sexes.
bool LooksLikeTable(const Table& table, int seats)
{
    QList<int> filledRows;
    for (int row = 0; row < table.rows.size(); ++row) {
        if (!table.rowIsBlank(row))
            filledRows << row;
    }
    if (filledRows.isEmpty())
        return false;
    // A header as the first line.
    const Columns columns = FindColumns(table);
    if (columns.headerRow == filledRows.front())
        return true;

    int wideRows = 0;
    int cells = 0;
    for (const int row : std::as_const(filledRows)) {
        const QStringList& values = table.rows.at(row);
        const auto filled = std::count_if(values.begin(), values.end(),
                                          [](const QString& v) { return !v.trimmed().isEmpty(); });
        cells += int(filled);
        if (filled >= 2)
            ++wideRows;
    }
    // Without two rows of at least two filled cells this is one name per line, perhaps with a
    // single stray separator.
    if (wideRows < 2)
        return false;
    // A plain list cannot hold more names than seats, so the cells must be more than names: with
    // 28 seats, 15 rows of 2 cells make 30.
    if (cells > seats)
        return true;
    // A column of attendance numbers or of sexes beside the names.
    for (int column = 0; column < table.columnCount(); ++column) {
        int numbers = 0;
        int sexes = 0;
        int filled = 0;
        for (const int row : std::as_const(filledRows)) {
            const QString value = table.cell(row, column).trimmed();
            if (value.isEmpty())
                continue;
            ++filled;
            numbers += looksLikeNumber(value) ? 1 : 0;
            sexes += SexFromCell(value) != Rules::Sex::None ? 1 : 0;
        }
        // At least two filled cells are needed, since a single number or sex word proves nothing
        // about its column; blanks among them do no harm.
        if (filled >= 2 && (numbers == filled || sexes == filled))
            return true;
    }
    return false;
}

// Splits at tabs and line ends only, so quotes in the clipboard text stay part of the cell. The
// empty row after a closing line end is dropped by TakePupils.
QStringList PastedNames(const QString& clipboardText)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    Table table;
    table.separator = QLatin1Char('\t');
    const QStringList lines = clipboardText.split(lineEnd);
    for (int i = 0; i < lines.size(); ++i) {
        table.rows << lines.at(i).split(QLatin1Char('\t'));
        table.lines << i + 1;
    }
    Columns columns = FindColumns(table);
    // With a single column there is nothing to choose, so it is taken as the names even where the
    // guess gives -1 because every cell looks like a number or a sex.
    if (table.columnCount() == 1)
        columns.name = 0;
    QStringList names;
    if (columns.name < 0)
        return names;
    for (const Pupil& pupil : TakePupils(table, columns).pupils)
        names << pupil.name;
    return names;
}

QByteArray RosterCsv(const QStringList& names, const QList<Rules::Sex>& sexes)
{
    using ResultExport::CsvField;
    // These captions are among those exactKind knows, so FindColumns recognises the exported file
    // when it is read in again.
    QString text = QStringLiteral("出席番号,氏名,性別\r\n");
    for (int i = 0; i < names.size(); ++i) {
        // A list of sexes shorter than the names is allowed; the pupils beyond its end get an
        // empty cell.
        const Rules::Sex sex = sexes.value(i, Rules::Sex::None);
        const QString sexWord = sex == Rules::Sex::Boy    ? QStringLiteral("男")
                                : sex == Rules::Sex::Girl ? QStringLiteral("女")
                                                          : QString();
        text += QString::number(i + 1) + QLatin1Char(',') + CsvField(names.at(i)) +
                QLatin1Char(',') + sexWord + QStringLiteral("\r\n");
    }
    // The byte-order mark lets spreadsheet programs recognise UTF-8, and sends the file down the
    // UTF-8 branch of decodeTable without a guess.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace RosterTable
