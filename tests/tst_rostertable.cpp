// Class lists as tables: reading CSV and tab-separated files in their encodings, finding the
// header and the columns, taking the pupils, telling a table from a roster, and the roster
// written back as a table.
#include "core/rosters/rostertable.h"
#include "platform/textfile.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QStringEncoder>
#include <QTest>

using namespace RosterTable;
using Rules::Sex;

Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// The result is dereferenced without a check, so a text passed here must have a code page 932
// form. 髙 and 﨑 do have one, though plain JIS X 0208 lacks them.
QByteArray cp932(const QString& text)
{
    return *Platform::EncodeCp932(text);
}

// QStringEncoder writes no byte-order mark unless asked to, so the two mark bytes are put in front
// by hand.
QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(text));
}

// Goes straight from text to ParseTable, with no file and always as UTF-8. A failed read only
// warns and still hands back its table, so the caller's own comparison is what fails, with the
// reason in the log above it.
Table tableOf(const QString& text)
{
    const TableRead read = ParseTable(text.toUtf8());
    if (!read.ok)
        qWarning() << "not read:" << read.reason;
    return read.table;
}

// One entry for each pupil taken, in table order. Repeated names stay in, which is what lets the
// tests see that a repeat is reported but not dropped.
QStringList namesOf(const Pupils& taken)
{
    QStringList names;
    for (const Pupil& pupil : taken.pupils)
        names << pupil.name;
    return names;
}

// Parallel to namesOf: index i here belongs to the same pupil as index i there.
QList<Sex> sexesOf(const Pupils& taken)
{
    QList<Sex> sexes;
    for (const Pupil& pupil : taken.pupils)
        sexes << pupil.sex;
    return sexes;
}

} // namespace

// QTest runs each slot once for every row its _data slot adds, and calls init() before each of
// those runs, so no row sees state left by the one before. The names must keep matching: a _data
// slot without its partner would never be used.
class tst_rostertable : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::resetState(); }
    void tablesReadInEveryEncodingAndQuoting_data();
    void tablesReadInEveryEncodingAndQuoting();
    void filesThatAreNoTableAreRefused_data();
    void filesThatAreNoTableAreRefused();
    void headerCaptionsInTheirUsualSpellings_data();
    void headerCaptionsInTheirUsualSpellings();
    void sexCells_data();
    void sexCells();
    void columnsAreFoundWithAndWithoutHeader_data();
    void columnsAreFoundWithAndWithoutHeader();
    void pupilsAreTrimmedSkippedAndRepeatsTold();
    void namesKeptAsFamilyAndGivenAreJoined();
    void tablesAreToldFromRosters_data();
    void tablesAreToldFromRosters();
    void exportedRosterReadsBackTheSame();
    void pastedLinesGiveOneNameEach_data();
    void pastedLinesGiveOneNameEach();
};

void tst_rostertable::tablesReadInEveryEncodingAndQuoting_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QList<int>>("lines");
    // Both names carry a letter outside plain JIS X 0208, so a reader that took code page 932 for
    // strict Shift_JIS would lose them. The encoding rows share this one expectation: the bytes
    // differ, the table must not.
    const QList<QStringList> school = {
        {"出席番号", "氏名", "性別"}, {"1", "髙橋 一郎", "男"}, {"2", "山﨑 花子", "女"}};
    const QString schoolText =
        QStringLiteral("出席番号,氏名,性別\r\n1,髙橋 一郎,男\r\n2,山﨑 花子,女\r\n");
    QTest::newRow("code page 932, CR LF") << cp932(schoolText) << school << QList<int>{1, 2, 3};
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF") + schoolText.toUtf8() << school << QList<int>{1, 2, 3};
    // Taking out every CR leaves LF alone, and chopped(1) then drops the final LF. The last row
    // must still be read although nothing ends its line.
    QTest::newRow("UTF-8 without a mark, LF, no last line end")
        << QString(schoolText).remove(QLatin1Char('\r')).chopped(1).toUtf8() << school
        << QList<int>{1, 2, 3};
    QTest::newRow("UTF-16 tab-separated (a spreadsheet's Unicode text)")
        << utf16le(QString(schoolText).replace(QLatin1Char(','), QLatin1Char('\t'))) << school
        << QList<int>{1, 2, 3};
    // The final CR ends row 2, and the Ctrl-Z after it must not become a third row with a stray
    // character in it.
    QTest::newRow("lone CR line ends and a trailing Ctrl-Z")
        << cp932(QStringLiteral("1,髙橋\r2,山﨑\r")) + "\x1A"
        << QList<QStringList>{{"1", "髙橋"}, {"2", "山﨑"}} << QList<int>{1, 2};
    QTest::newRow("quoted cells keep separators, line ends and doubled quotes")
        << QByteArray("\"1\",\"a,b\"\r\n2, \"say \"\"hi\"\"\"\r\n3,\"two\r\nlines\"\r\n4,x\r\n")
        << QList<QStringList>{{"1", "a,b"}, {"2", "say \"hi\""}, {"3", "two\nlines"}, {"4", "x"}}
        << QList<int>{1, 2, 3, 5};
    // Splitting at commas as well would give the second row three cells, 1, Smith and John, in
    // place of two.
    QTest::newRow("a tab-separated file keeps its commas")
        << QByteArray("No\tname\r\n1\tSmith, John\r\n")
        << QList<QStringList>{{"No", "name"}, {"1", "Smith, John"}} << QList<int>{1, 2};
    // A blank line becomes a row of one empty cell. Dropping it would shift the row numbers that
    // FindColumns reports, such as the header row below a title and a blank line.
    QTest::newRow("blank rows stay rows")
        << QByteArray("a\r\n\r\nb\r\n") << QList<QStringList>{{"a"}, {""}, {"b"}}
        << QList<int>{1, 2, 3};
}

void tst_rostertable::tablesReadInEveryEncodingAndQuoting()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QList<int>, lines);
    // The same through a file as from the bytes.
    const QString path = TestFiles::inWork(QStringLiteral("class.csv"));
    TestFiles::writeBytes(path, bytes);
    const TableRead read = ReadTableFile(path);
    QVERIFY2(read.ok, qPrintable(read.reason));
    QCOMPARE(read.table.rows, rows);
    // Parallel to the rows: the 1-based file line on which each row starts. It differs from the
    // row index plus one as soon as a quoted cell runs over a line end.
    QCOMPARE(read.table.lines, lines);
}

void tst_rostertable::filesThatAreNoTableAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("reasonPart");
    const QString notText =
        QStringLiteral("表のﾌｧｲﾙ（CSV またはタブ区切りのテキスト）ではありません。");
    // The length is given because the bytes contain zeros. Without it the array would end at the
    // first zero: 8 bytes here in place of 16.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
                               << int(Platform::FileProblem::Damaged) << notText;
    QTest::newRow("a spreadsheet workbook") << QByteArray("PK\x03\x04\x14\0\x06\0", 8)
                                            << int(Platform::FileProblem::Damaged) << notText;
    // Commas and line ends alone do not make a table: this line would split well, but the control
    // characters in it refuse the whole file.
    QTest::newRow("control characters in text")
        << QByteArray("1,abc\x01\x02\r\n") << int(Platform::FileProblem::Damaged) << notText;
    QTest::newRow("a quote never closed names its line")
        << cp932(QStringLiteral("番号,氏名\r\n1,髙橋\r\n2,\"山﨑\r\n3,佐藤\r\n"))
        << int(Platform::FileProblem::Damaged)
        << QStringLiteral("3行目の「\"」が閉じられていないため、表として読めません。");
    // 5,242,880 letters with no separator and no line end. The problem must be TooLarge and not
    // Damaged, so that the user is told about the size.
    QTest::newRow("5 MB") << QByteArray(5 * 1024 * 1024, 'a')
                          << int(Platform::FileProblem::TooLarge)
                          << QStringLiteral("ファイルが大きすぎます。");
}

void tst_rostertable::filesThatAreNoTableAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QFETCH(QString, reasonPart);
    const QString path = TestFiles::inWork(QStringLiteral("bad.csv"));
    TestFiles::writeBytes(path, bytes);
    const TableRead read = ReadTableFile(path);
    QVERIFY(!read.ok);
    QCOMPARE(int(read.problem), problem);
    QVERIFY2(read.reason.contains(reasonPart), qPrintable(read.reason));
    // A refused file leaves no half-read rows behind for a caller to use by mistake.
    QVERIFY(read.table.rows.isEmpty());
}

void tst_rostertable::headerCaptionsInTheirUsualSpellings_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("kind");
    // Width, spaces and brackets vary on purpose. Where a caption speaks of both a name and its
    // reading, as 氏名(ふりがな) or カナ氏名 does, Reading must win, or the kana would be imported as names.
    // A surname such as 髙橋 gives Other, so a first row of pupils does not pass for captions.
    const struct {
        const char* caption;
        ColumnKind kind;
    } cases[] = {
        {"出席番号", ColumnKind::Number},
        {"番号", ColumnKind::Number},
        {"No", ColumnKind::Number},
        {"No.", ColumnKind::Number},
        {"ＮＯ．", ColumnKind::Number},
        {"№", ColumnKind::Number},
        {"氏名", ColumnKind::Name},
        {"氏　名", ColumnKind::Name},
        {" 名前 ", ColumnKind::Name},
        {"生徒名", ColumnKind::Name},
        {"児童氏名", ColumnKind::Name},
        {"氏名（漢字）", ColumnKind::Name},
        {"ふりがな", ColumnKind::Reading},
        {"フリガナ", ColumnKind::Reading},
        {"ﾌﾘｶﾞﾅ", ColumnKind::Reading},
        {"よみ", ColumnKind::Reading},
        {"氏名(ふりがな)", ColumnKind::Reading},
        {"カナ氏名", ColumnKind::Reading},
        {"性別", ColumnKind::Sex},
        {"男女", ColumnKind::Sex},
        {"性　別", ColumnKind::Sex},
        {"髙橋", ColumnKind::Other},
        {"住所", ColumnKind::Other},
        {"姓", ColumnKind::FamilyName},
        {"名", ColumnKind::GivenName},
        {"姓（ふりがな）", ColumnKind::Reading},
        {"", ColumnKind::Other},
    };
    for (const auto& c : cases)
        QTest::newRow(c.caption) << QString::fromUtf8(c.caption) << int(c.kind);
}

void tst_rostertable::headerCaptionsInTheirUsualSpellings()
{
    QFETCH(QString, caption);
    QFETCH(int, kind);
    QCOMPARE(int(HeaderKind(caption)), kind);
}

void tst_rostertable::sexCells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<int>("sex");
    // A cell must say one sex and nothing else: 男女 names both and gives None, and so do a bare 1
    // and a surname that merely contains a 田.
    const struct {
        const char* cell;
        Sex sex;
    } cases[] = {{"男", Sex::Boy},      {"女", Sex::Girl},   {"男子", Sex::Boy},
                 {"女子", Sex::Girl},   {"M", Sex::Boy},     {"f", Sex::Girl},
                 {"Ｍ", Sex::Boy},      {" 女 ", Sex::Girl}, {"おとこ", Sex::Boy},
                 {"じょし", Sex::Girl}, {"", Sex::None},     {"男女", Sex::None},
                 {"1", Sex::None},      {"山田", Sex::None}};
    for (const auto& c : cases)
        QTest::newRow(c.cell) << QString::fromUtf8(c.cell) << int(c.sex);
}

void tst_rostertable::sexCells()
{
    QFETCH(QString, cell);
    QFETCH(int, sex);
    QCOMPARE(int(SexFromCell(cell)), sex);
}

void tst_rostertable::columnsAreFoundWithAndWithoutHeader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("found"); // headerRow, number, name, reading, sex
    QTest::newRow("school export")
        << QStringLiteral("出席番号,氏名,ふりがな,性別\n1,髙橋,たかはし,男\n2,山﨑,やまさき,女\n")
        << QList<int>{0, 0, 1, 2, 3};
    // The title is row 0 and the blank line row 1, so the header is row 2. The columns follow the
    // captions and not a usual order: name in column 2, sex in column 1.
    QTest::newRow("title lines above the header")
        << QStringLiteral("3年2組 名簿\n\n番号,性別,生徒名\n1,女,佐藤\n")
        << QList<int>{2, 0, 2, -1, 1};
    // With a header found but no name caption, the name stays -1. 学級 is not taken for the names
    // just because it is the column left over.
    QTest::newRow("header without a name caption")
        << QStringLiteral("No,性別,学級\n1,男,2組\n") << QList<int>{0, 0, -1, -1, 1};
    // Number and reading are reported only from captions, so both are -1 here although columns 0
    // and 1 hold them. The kanji column wins over the kana one, and M counts as a sex beside 男 and
    // 女.
    QTest::newRow("no header: names beside numbers, readings and sexes")
        << QStringLiteral("1,たかはし,髙橋,男\n2,やまさき,山﨑,女\n3,さとう,佐藤,M\n")
        << QList<int>{-1, -1, 2, -1, 3};
    QTest::newRow("no header: a class column repeating itself loses to the names")
        << QStringLiteral("2組,髙橋\n2組,山﨑\n2組,佐藤\n") << QList<int>{-1, -1, 1, -1, -1};
    // Kana lose to kanji in the row above this pair, but where nothing better exists they are the
    // names.
    QTest::newRow("no header: names only in kana")
        << QStringLiteral("1,たろう\n2,はなこ\n") << QList<int>{-1, -1, 1, -1, -1};
    QTest::newRow("no header: numbers only")
        << QStringLiteral("1\n2\n3\n") << QList<int>{-1, -1, -1, -1, -1};
}

void tst_rostertable::columnsAreFoundWithAndWithoutHeader()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, found);
    const Columns columns = FindColumns(tableOf(text));
    QCOMPARE(
        (QList<int>{columns.headerRow, columns.number, columns.name, columns.reading, columns.sex}),
        found);
}

void tst_rostertable::pupilsAreTrimmedSkippedAndRepeatsTold()
{
    const Table table =
        tableOf(QStringLiteral("番号,氏名,性別\n1,　髙橋 一郎 ,男子\n2,,女\n,,\n3,'=山田,F\n"
                               "4,佐藤,\n5,髙橋 一郎,男\n6,佐藤,女\n7,髙橋 一郎,?\n"));
    const Pupils taken = TakePupils(table, FindColumns(table));
    QList<int> lines;
    for (const Pupil& pupil : taken.pupils)
        lines << pupil.line;
    QCOMPARE(namesOf(taken),
             (QStringList{"髙橋 一郎", "=山田", "佐藤", "髙橋 一郎", "佐藤", "髙橋 一郎"}));
    QCOMPARE(sexesOf(taken),
             (QList<Sex>{Sex::Boy, Sex::Girl, Sex::None, Sex::Boy, Sex::Girl, Sex::None}));
    QCOMPARE(lines, (QList<int>{2, 5, 6, 7, 8, 9}));
    QCOMPARE(taken.skippedRows, 2);
    QCOMPARE(taken.repeated.size(), 2);
    QCOMPARE(taken.repeated.at(0).name, QStringLiteral("髙橋 一郎"));
    // Repeats come in the order of their first line, and each lists all its lines, the first
    // included.
    QCOMPARE(taken.repeated.at(0).lines, (QList<int>{2, 7, 9}));
    QCOMPARE(taken.repeated.at(1).name, QStringLiteral("佐藤"));
    QCOMPARE(taken.repeated.at(1).lines, (QList<int>{6, 8}));
}

void tst_rostertable::namesKeptAsFamilyAndGivenAreJoined()
{
    const Table table = tableOf(QStringLiteral(
        "番号,姓,名,姓（ふりがな）,性別\n1,髙橋,一郎,たかはし,男\n2, 山﨑 ,,やまさき,女\n"));
    const Columns columns = FindColumns(table);
    QCOMPARE(columns.headerRow, 0);
    QCOMPARE(columns.name, -1);
    QCOMPARE(columns.familyName, 1);
    QCOMPARE(columns.givenName, 2);
    QCOMPARE(columns.reading, 3);
    const Pupils taken = TakePupils(table, columns);
    // The join uses an ideographic space. With no given name on the second row the family name
    // stands alone, with no space left hanging after it.
    QCOMPARE(namesOf(taken), (QStringList{"髙橋　一郎", "山﨑"}));
    QCOMPARE(sexesOf(taken), (QList<Sex>{Sex::Boy, Sex::Girl}));
}

void tst_rostertable::tablesAreToldFromRosters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seats");
    QTest::addColumn<bool>("table");
    QTest::newRow("a roster, one name a line")
        << QStringLiteral("髙橋\r\n山﨑\r\n佐藤\r\n") << 28 << false;
    QTest::newRow("an empty file") << QString() << 28 << false;
    QTest::newRow("a header line alone makes a table")
        << QStringLiteral("氏名\r\n髙橋\r\n山﨑\r\n") << 28 << true;
    QTest::newRow("a school list with a header")
        << QStringLiteral("No,氏名\n1,髙橋\n") << 28 << true;
    // Eight names in 28 seats could be a seating typed row by row, so this is a roster. The row
    // after it has the same text with 6 seats, which eight names cannot fit.
    QTest::newRow("rows of names that fit the room are a roster")
        << QStringLiteral("髙橋,山﨑,佐藤,鈴木\n田中,伊藤,渡辺,中村\n") << 28 << false;
    QTest::newRow("the same rows in a smaller room are a table")
        << QStringLiteral("髙橋,山﨑,佐藤,鈴木\n田中,伊藤,渡辺,中村\n") << 6 << true;
    QTest::newRow("numbers beside names") << QStringLiteral("1,髙橋\n2,山﨑\n") << 28 << true;
    QTest::newRow("sexes beside names") << QStringLiteral("髙橋,男\n山﨑,女\n") << 28 << true;
    // Two such lines are a table, as the row for numbers beside names shows; a single line is too
    // little to tell by.
    QTest::newRow("one line of two names") << QStringLiteral("1,髙橋\n") << 28 << false;
}

void tst_rostertable::tablesAreToldFromRosters()
{
    QFETCH(QString, text);
    QFETCH(int, seats);
    QFETCH(bool, table);
    QCOMPARE(LooksLikeTable(tableOf(text), seats), table);
}

void tst_rostertable::exportedRosterReadsBackTheSame()
{
    // Each name tries one danger of the format: the separator, the quote character, a leading = or
    // - that a spreadsheet could take for a formula, and a leading space.
    const QStringList names = {"髙橋 一郎", "Smith, John", "say \"hi\"", "=1+1", "-山﨑", " 佐藤"};
    const QList<Sex> sexes = {Sex::Boy, Sex::Girl, Sex::None, Sex::Boy, Sex::Girl, Sex::None};
    const QByteArray csv = RosterCsv(names, sexes);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF\xE5\x87\xBA\xE5\xB8\xAD\xE7\x95\xAA\xE5\x8F\xB7,"));
    // The export writes the name with its leading space, so the trimming happens on reading. A
    // pupil without a sex gets an empty last cell, and the last line is ended too.
    QVERIFY(csv.endsWith(QStringLiteral("6, 佐藤,\r\n").toUtf8()));
    QVERIFY(QString::fromUtf8(csv).contains(QStringLiteral("\r\n2,\"Smith, John\",女\r\n")));

    const TableRead read = ParseTable(csv);
    QVERIFY(read.ok);
    const Columns columns = FindColumns(read.table);
    QCOMPARE(columns.headerRow, 0);
    const Pupils back = TakePupils(read.table, columns);
    // Names are trimmed as every imported name is; the rest comes back as it was.
    QStringList expected = names;
    expected.last() = QStringLiteral("佐藤");
    QCOMPARE(namesOf(back), expected);
    QCOMPARE(sexesOf(back), sexes);
    QVERIFY(back.repeated.isEmpty());
}

void tst_rostertable::pastedLinesGiveOneNameEach_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("a column, CR LF, a last line end")
        << QStringLiteral("髙橋\r\n 山﨑 \r\n佐藤\r\n") << QStringList{"髙橋", "山﨑", "佐藤"};
    QTest::newRow("blank lines and the header left out")
        << QStringLiteral("氏名\n髙橋\n\n山﨑\n") << QStringList{"髙橋", "山﨑"};
    // Pasted text is not split at commas as a file is. Only a tab parts the columns.
    QTest::newRow("a name with a comma stays whole")
        << QStringLiteral("Smith, John\nDoe, Jane") << QStringList{"Smith, John", "Doe, Jane"};
    QTest::newRow("a range of columns gives its names")
        << QStringLiteral("1\tたかはし\t髙橋\t男\n2\tやまさき\t山﨑\t女\n")
        << QStringList{"髙橋", "山﨑"};
    QTest::newRow("a range with its header row")
        << QStringLiteral("番号\t氏名\n1\t髙橋\n2\t山﨑") << QStringList{"髙橋", "山﨑"};
}

void tst_rostertable::pastedLinesGiveOneNameEach()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, names);
    QCOMPARE(PastedNames(clipboard), names);
}

// Runs under QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_rostertable)
#include "tst_rostertable.moc"
