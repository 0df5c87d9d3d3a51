// The seat rule file X.RUL: reading (with or without a byte-order mark, quoting, the errors
// with their line numbers), writing and the lookup of the previous result of a class.
#include "core/results/historylist.h"
#include "core/results/resultfile.h"
#include "core/seatrules/previousseating.h"
#include "core/seatrules/seatrules.h"
#include "platform/textfile.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Rules;

// Exercises the seat rule code from both ends: text is turned into bytes and parsed with a roster,
// rules are turned back into bytes, and the two are joined by round trips in memory and through
// files in the test work folder. Qt Test calls the private slots one by one; a slot ending in
// _data fills a table, and the slot of the same name runs once per row. Parsed results carry the
// rules, the faults and an ok flag together, so a test can check the good lines of a faulty file.
// The last two slots look up an earlier seating, first in the results of the current run, then in
// the history kept in a folder.
class tst_rulefile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before each data row. The tests
    // count on it: X.RUL is expected to be absent in one test and is created in another, and
    // mkfifo fails if the path already exists.
    void init() { TestEnv::resetState(); }
    void readsEveryKindOfRule_data();
    void readsEveryKindOfRule();
    void readsQuotedNamesAndSpreadsheetPadding();
    void readsTheAnsiCodePageOfAPlainSpreadsheetFile();
    void reportsFaultsWithTheirLineNumbers_data();
    void reportsFaultsWithTheirLineNumbers();
    void keepsTheGoodLinesOfAFileWithFaults();
    void writesUtf8WithAByteOrderMarkAndReadsItBack();
    void fixedAndEmptySeatsAreReadAndWrittenOnlyWhenPresent();
    void backRowsAndPairsSideBySideAreWrittenOnlyWhenSet();
    void writingIntoAMissingFolderFailsAndLeavesNothing();
    void missingFileIsNoRules();
    void ruleFileThatIsNoSmallPlainFileIsRefused_data();
    void ruleFileThatIsNoSmallPlainFileIsRefused();
    void manyFaultsShowTheFirstFewAndHowManyMore();
    void ruleFileLiesBesideTheRoster_data();
    void ruleFileLiesBesideTheRoster();
    void previousSeatingIsThisRunsLastOfTheRoster();
    void previousSeatingFallsBackToTheNewestMatchingHistoryEntry();
};

namespace {

// The order matters, because names are written in roster order and the expected bytes below follow
// it: 髙橋 before 山﨑, 佐藤 before 鈴木 before 田中. 髙 and 﨑 are code points of their own, distinct from
// the common 高 and 崎, so a name must come through reading and writing exactly as it is.
const QStringList kRoster = {QStringLiteral("髙橋"), QStringLiteral("山﨑"), QStringLiteral("佐藤"),
                             QStringLiteral("鈴木"), QStringLiteral("田中")};

QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

// One line for each of seven kinds of rule, none with its default value where a default exists, so
// that a line silently skipped shows up in the checks.
const QString kExample = QStringLiteral("男,髙橋\r\n女,山﨑\r\n前,佐藤\r\n離す,鈴木,田中\r\n"
                                        "前の行数,3\r\n全員移動,する\r\n男女の並び,市松\r\n");

} // namespace

// The rows differ only in encoding mark, line ends and blanks. They must all mean the same rules,
// since the test has a single set of expectations.
void tst_rulefile::readsEveryKindOfRule_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + Utf8(kExample);
    QTest::newRow("without one") << Utf8(kExample);
    // Removing works in place, so it is done on a copy of the constant.
    QTest::newRow("LF line ends") << Utf8(QString(kExample).remove(QLatin1Char('\r')));
    // Covers an empty first line, an empty line in the middle, a blank before and after a name, a
    // blank before a keyword, and a last line without a line end.
    QTest::newRow("blank lines and blanks") << Utf8(QStringLiteral(
        "\r\n男, 髙橋\r\n\r\n女,山﨑 \r\n前,佐藤\r\n 離す,鈴木,田中\r\n前の行数,3\r\n"
        "全員移動,する\r\n男女の並び,市松"));
}

void tst_rulefile::readsEveryKindOfRule()
{
    QFETCH(QByteArray, bytes);
    const ReadOutcome read = ParseRules(bytes, kRoster);
    QVERIFY2(read.ok, qPrintable(read.errorText()));
    QCOMPARE(read.rules.sexOf(QStringLiteral("髙橋")), Sex::Boy);
    QCOMPARE(read.rules.sexOf(QStringLiteral("山﨑")), Sex::Girl);
    // 佐藤 is in the roster but on no 男 or 女 line; the lookup answers None for such a pupil.
    QCOMPARE(read.rules.sexOf(QStringLiteral("佐藤")), Sex::None);
    QCOMPARE(read.rules.front, QStringList{QStringLiteral("佐藤")});
    QCOMPARE(read.rules.keepApart.size(), 1);
    QCOMPARE(read.rules.keepApart.first().first, QStringLiteral("鈴木"));
    QCOMPARE(read.rules.keepApart.first().second, QStringLiteral("田中"));
    QCOMPARE(read.rules.frontRows, 3);
    QCOMPARE(read.rules.everyoneMoves, EveryoneMoves::Seat);
    QCOMPARE(read.rules.sexPattern, SexPattern::Checker);
}

// A comma inside quotes belongs to the name, while empty fields at the end of a line are padding.
// The first line splits into five fields, 離す, 山田,太郎, 鈴木 and two empty ones, yet must count as two
// names. The last line, all commas, must pass as a blank line and not as an unknown rule.
void tst_rulefile::readsQuotedNamesAndSpreadsheetPadding()
{
    const QStringList roster = {QStringLiteral("山田,太郎"), QStringLiteral("鈴木")};
    const ReadOutcome read = ParseRules(
        Utf8(QStringLiteral("離す,\"山田,太郎\",鈴木,,\r\n前,鈴木,,,\r\n全員移動,隣も,\r\n"
                            "男女の並び,前回と同じ\r\n,,,\r\n")),
        roster);
    QVERIFY2(read.ok, qPrintable(read.errorText()));
    QCOMPARE(read.rules.keepApart.first().first, QStringLiteral("山田,太郎"));
    QCOMPARE(read.rules.front, QStringList{QStringLiteral("鈴木")});
    QCOMPARE(read.rules.everyoneMoves, EveryoneMoves::SeatAndNeighbours);
    QCOMPARE(read.rules.sexPattern, SexPattern::SameAsPrevious);
    // No line sets the front rows here, so the default has to remain.
    QCOMPARE(read.rules.frontRows, DefaultFrontRows);
}

// These bytes carry no mark, and they are not valid UTF-8: 前 is 91 4F in code page 932, and 91
// cannot start a UTF-8 character. The parser gets no hint from the caller and has to tell the
// encoding from the bytes alone.
void tst_rulefile::readsTheAnsiCodePageOfAPlainSpreadsheetFile()
{
    const auto bytes = Platform::EncodeCp932(QStringLiteral("前,佐藤\r\n男女の並び,列\r\n"));
    QVERIFY(bytes);
    const ReadOutcome read = ParseRules(*bytes, kRoster);
    QVERIFY2(read.ok, qPrintable(read.errorText()));
    QCOMPARE(read.rules.front, QStringList{QStringLiteral("佐藤")});
    QCOMPARE(read.rules.sexPattern, SexPattern::Columns);
}

// Each text holds exactly one fault. Line numbers count from 1, and the expected message already
// contains the number, so a changed wording must be changed here too.
void tst_rulefile::reportsFaultsWithTheirLineNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("a stranger") << QStringLiteral("前,佐藤\r\n前,山田\r\n") << 2
                                << QStringLiteral("2行目：「山田」は名簿にいない名前です。");
    QTest::newRow("a stranger kept apart")
        << QStringLiteral("離す,佐藤,山田") << 1
        << QStringLiteral("1行目：「山田」は名簿にいない名前です。");
    QTest::newRow("an unknown kind") << QStringLiteral("前,佐藤\r\n\r\n後ろ,鈴木\r\n") << 3
                                     << QStringLiteral("3行目：「後ろ」というきまりはありません。");
    QTest::newRow("no name") << QStringLiteral("男") << 1
                             << QStringLiteral("1行目：「男」の名前がありません。");
    QTest::newRow("rows not a number")
        << QStringLiteral("前の行数,二") << 1
        << QStringLiteral("1行目：「二」は「前の行数」に使えない値です。");
    QTest::newRow("no rows") << QStringLiteral("前の行数,0") << 1
                             << QStringLiteral("1行目：「0」は「前の行数」に使えない値です。");
    QTest::newRow("moves") << QStringLiteral("全員移動,はい") << 1
                           << QStringLiteral("1行目：「はい」は「全員移動」に使えない値です。");
    QTest::newRow("pattern") << QStringLiteral("男女の並び,縦") << 1
                             << QStringLiteral("1行目：「縦」は「男女の並び」に使えない値です。");
    // 10 is the first value above the range of 1 to 9 that the message names.
    QTest::newRow("moves count")
        << QStringLiteral("全員移動,する,10") << 1
        << QStringLiteral("1行目：「10」は「全員移動」の回数に使えない値です（1～9）。");
    QTest::newRow("moves count not a number")
        << QStringLiteral("全員移動,隣も,三") << 1
        << QStringLiteral("1行目：「三」は「全員移動」の回数に使えない値です（1～9）。");
    QTest::newRow("two values") << QStringLiteral("男女の並び,市松,列") << 1
                                << QStringLiteral("1行目：「男女の並び」には値を一つ書きます。");
    QTest::newRow("one name apart") << QStringLiteral("離す,佐藤") << 1
                                    << QStringLiteral("1行目：「離す」には名前を二つ書きます。");
    QTest::newRow("apart from oneself")
        << QStringLiteral("離す,佐藤,佐藤") << 1
        << QStringLiteral("1行目：「佐藤」を自分から離すことはできません。");
    // When two lines contradict each other, the later one is the fault. The same holds for the
    // seat clashes and for 前 against 後 below.
    QTest::newRow("both sexes") << QStringLiteral("男,佐藤\r\n女,佐藤") << 2
                                << QStringLiteral(
                                       "2行目：「佐藤」は前の行で男女が別に決められています。");
    QTest::newRow("fixed seat without a seat")
        << QStringLiteral("指定席,佐藤") << 1
        << QStringLiteral("1行目：「指定席」には名前と席の番号を書きます。");
    // 81 is one above the highest seat number; 80 itself is accepted in the test of fixed and
    // empty seats.
    QTest::newRow("fixed seat beyond the largest room")
        << QStringLiteral("指定席,佐藤,81") << 1
        << QStringLiteral("1行目：「81」は席の番号に使えない値です（1～80）。");
    QTest::newRow("fixed seat for a stranger")
        << QStringLiteral("指定席,山田,3") << 1
        << QStringLiteral("1行目：「山田」は名簿にいない名前です。");
    QTest::newRow("one pupil on two seats")
        << QStringLiteral("指定席,佐藤,3\r\n指定席,佐藤,5") << 2
        << QStringLiteral("2行目：「佐藤」は前の行で No.3 に指定されています。");
    QTest::newRow("two pupils on one seat")
        << QStringLiteral("指定席,佐藤,3\r\n指定席,鈴木,3") << 2
        << QStringLiteral("2行目：No.3 は前の行で「佐藤」の指定席になっています。");
    // A clash between a fixed and an empty seat must be noticed whichever line comes first, so
    // this row and the next try both orders. The message differs, because it describes what the
    // earlier line said.
    QTest::newRow("a fixed seat kept empty")
        << QStringLiteral("空席,3\r\n指定席,佐藤,3") << 2
        << QStringLiteral("2行目：No.3 は前の行で空席になっています。");
    // Only the second number of 空席,5,3 clashes; seat 5 must add no fault of its own.
    QTest::newRow("an empty seat fixed")
        << QStringLiteral("指定席,佐藤,3\r\n空席,5,3") << 2
        << QStringLiteral("2行目：No.3 は前の行で「佐藤」の指定席になっています。");
    QTest::newRow("empty seat without a number")
        << QStringLiteral("空席") << 1 << QStringLiteral("1行目：「空席」には席の番号を書きます。");
    QTest::newRow("empty seat not a number")
        << QStringLiteral("空席,0") << 1
        << QStringLiteral("1行目：「0」は席の番号に使えない値です（1～80）。");
    // 鈴木 stands before the clashing name and is fine, so every name on the line has to be checked,
    // not just the first.
    QTest::newRow("front, then back")
        << QStringLiteral("前,佐藤\r\n後,鈴木,佐藤") << 2
        << QStringLiteral("2行目：「佐藤」は「前」と「後」の両方には入れられません。");
    QTest::newRow("back, then front")
        << QStringLiteral("後,佐藤\r\n前,佐藤") << 2
        << QStringLiteral("2行目：「佐藤」は「前」と「後」の両方には入れられません。");
    QTest::newRow("back, a stranger") << QStringLiteral("後,山田") << 1
                                      << QStringLiteral("1行目：「山田」は名簿にいない名前です。");
    QTest::newRow("no back rows") << QStringLiteral("後ろの行数,0") << 1
                                  << QStringLiteral(
                                         "1行目：「0」は「後ろの行数」に使えない値です。");
    QTest::newRow("back rows beyond the largest room")
        << QStringLiteral("後ろの行数,11") << 1
        << QStringLiteral("1行目：「11」は「後ろの行数」に使えない値です。");
    QTest::newRow("two back rows values")
        << QStringLiteral("後ろの行数,1,2") << 1
        << QStringLiteral("1行目：「後ろの行数」には値を一つ書きます。");
    QTest::newRow("one name together")
        << QStringLiteral("隣にする,佐藤") << 1
        << QStringLiteral("1行目：「隣にする」には名前を二つ書きます。");
    QTest::newRow("together with oneself")
        << QStringLiteral("隣にする,佐藤,佐藤") << 1
        << QStringLiteral("1行目：「佐藤」を自分の隣にすることはできません。");
    // Here the stranger is the first name of the pair; in the row for 離す it is the second. Both
    // places need the roster check.
    QTest::newRow("a stranger together")
        << QStringLiteral("隣にする,山田,佐藤") << 1
        << QStringLiteral("1行目：「山田」は名簿にいない名前です。");
}

// Exactly one error is demanded, so a fault may not set off a second message for the same line.
// With a single fault the whole text equals that message, with no separator or count added.
void tst_rulefile::reportsFaultsWithTheirLineNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    const ReadOutcome read = ParseRules(Utf8(text), kRoster);
    QVERIFY(!read.ok);
    QCOMPARE(read.errors.size(), 1);
    QCOMPARE(read.errors.first().line, line);
    QCOMPARE(read.errors.first().message, message);
    QCOMPARE(read.errorText(), message);
}

void tst_rulefile::keepsTheGoodLinesOfAFileWithFaults()
{
    const ReadOutcome read = ParseRules(
        Utf8(QStringLiteral("前,佐藤\r\n前,山田\r\n前の行数,x\r\n離す,鈴木,田中\r\n")), kRoster);
    QVERIFY(!read.ok);
    QCOMPARE(read.errors.size(), 2);
    // Messages are joined by a bare carriage return, not by a line feed.
    QCOMPARE(read.errorText(), QStringLiteral("2行目：「山田」は名簿にいない名前です。\r"
                                              "3行目：「x」は「前の行数」に使えない値です。"));
    QCOMPARE(read.rules.front, QStringList{QStringLiteral("佐藤")});
    QCOMPARE(read.rules.keepApart.size(), 1);
}

// The names are put in against roster order on purpose, to show that the writer sorts them and
// does not follow the lists it is given.
void tst_rulefile::writesUtf8WithAByteOrderMarkAndReadsItBack()
{
    SeatRules rules;
    rules.sexes.insert(QStringLiteral("山﨑"), Sex::Girl);
    rules.sexes.insert(QStringLiteral("髙橋"), Sex::Boy);
    rules.front = {QStringLiteral("鈴木"), QStringLiteral("佐藤")};
    rules.keepApart = {{QStringLiteral("鈴木"), QStringLiteral("田中")}};
    rules.frontRows = 3;
    rules.everyoneMoves = EveryoneMoves::SeatAndNeighbours;
    rules.sexPattern = SexPattern::Columns;
    const QString path = QDir(TestEnv::workFolder()).filePath(QStringLiteral("1年1組.RUL"));
    QVERIFY(WriteRuleFile(path, rules, kRoster).ok);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is compared byte by byte: the mark, CRLF after every line including the last,
    // and a fixed order of the kinds of rule. The count of 全員移動 was not set, so its line has no
    // third field.
    QCOMPARE(
        file.readAll(),
        QByteArray("\xEF\xBB\xBF") +
            Utf8(QStringLiteral("男,髙橋\r\n女,山﨑\r\n前,佐藤\r\n前,鈴木\r\n離す,鈴木,田中\r\n"
                                "前の行数,3\r\n全員移動,隣も\r\n男女の並び,列\r\n")));
    const ReadOutcome read = ReadRuleFile(path, kRoster);
    QVERIFY(read.exists);
    QVERIFY2(read.ok, qPrintable(read.errorText()));
    // Writing changes the order of the front names, so what is read back equals the original only
    // after the same reordering.
    SeatRules expected = rules;
    expected.front = {QStringLiteral("佐藤"), QStringLiteral("鈴木")}; // roster order
    QVERIFY(read.rules == expected);

    // 全員移動 with a count reads and writes it.
    SeatRules counted;
    counted.everyoneMoves = EveryoneMoves::Seat;
    counted.movesCount = 3;
    QCOMPARE(RuleFileBytes(counted, kRoster),
             QByteArray("\xEF\xBB\xBF") + Utf8(QStringLiteral("全員移動,する,3\r\n")));
    QVERIFY(ParseRules(RuleFileBytes(counted, kRoster), kRoster).rules == counted);

    // The defaults write nothing but the mark; a name with a comma is quoted.
    const QStringList roster = {QStringLiteral("山田,太郎")};
    SeatRules quoted;
    quoted.front = roster;
    // Rules left at their defaults give just the three bytes of the mark.
    QCOMPARE(RuleFileBytes(SeatRules{}, roster), QByteArray("\xEF\xBB\xBF"));
    QCOMPARE(RuleFileBytes(quoted, roster),
             QByteArray("\xEF\xBB\xBF") + Utf8(QStringLiteral("前,\"山田,太郎\"\r\n")));
    QVERIFY(ParseRules(RuleFileBytes(quoted, roster), roster).rules == quoted);
}

void tst_rulefile::fixedAndEmptySeatsAreReadAndWrittenOnlyWhenPresent()
{
    // Read in any order, several empty seats on a line, the same line twice; written by seat
    // number, one a line, after the other rules.
    const ReadOutcome read = ParseRules(
        Utf8(QStringLiteral("空席,28,3\r\n指定席,鈴木,12\r\n前,佐藤\r\n指定席,\"山田,太郎\",80\r\n"
                            "指定席,鈴木,12\r\n空席,3\r\n")),
        QStringList(kRoster) << QStringLiteral("山田,太郎"));
    QVERIFY2(read.ok, qPrintable(read.errorText()));
    // Naming 鈴木 for seat 12 twice is harmless; only a different seat or a different pupil would be
    // a clash. Seat 80 is the upper limit.
    QCOMPARE(read.rules.fixedSeats,
             (QMap<int, QString>{{12, QStringLiteral("鈴木")}, {80, QStringLiteral("山田,太郎")}}));
    // 28, 3 and once more 3 come out as 3, 28: sorted and without the duplicate.
    QCOMPARE(read.rules.emptySeats, (QList<int>{3, 28}));
    QVERIFY(read.rules.restrictsSeats());
    QCOMPARE(RuleFileBytes(read.rules, QStringList(kRoster) << QStringLiteral("山田,太郎")),
             QByteArray("\xEF\xBB\xBF") +
                 Utf8(QStringLiteral("前,佐藤\r\n指定席,鈴木,12\r\n指定席,\"山田,太郎\",80\r\n"
                                     "空席,3\r\n空席,28\r\n")));
    // A pupil no longer in the roster loses the seat in the file; the empty seats stay.
    QCOMPARE(RuleFileBytes(read.rules, kRoster),
             QByteArray("\xEF\xBB\xBF") +
                 Utf8(QStringLiteral("前,佐藤\r\n指定席,鈴木,12\r\n空席,3\r\n空席,28\r\n")));
    // Either alone restricts the seats.
    SeatRules emptyOnly;
    emptyOnly.emptySeats = {5};
    QVERIFY(emptyOnly.restrictsSeats());
    QVERIFY(ParseRules(RuleFileBytes(emptyOnly, kRoster), kRoster).rules == emptyOnly);
}

// Two orders are at work: back names are written in roster order, so 田中, 髙橋 becomes 髙橋, 田中, but
// pairs keep the order of their list and the order of the names within each pair. 鈴木 may stand in
// several pairs at once.
void tst_rulefile::backRowsAndPairsSideBySideAreWrittenOnlyWhenSet()
{
    SeatRules rules;
    rules.front = {QStringLiteral("佐藤")};
    rules.back = {QStringLiteral("田中"), QStringLiteral("髙橋")};
    rules.keepApart = {{QStringLiteral("鈴木"), QStringLiteral("田中")}};
    rules.keepTogether = {{QStringLiteral("山﨑"), QStringLiteral("鈴木")},
                          {QStringLiteral("鈴木"), QStringLiteral("佐藤")}};
    rules.backRows = 3;
    const QByteArray bytes = RuleFileBytes(rules, kRoster);
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF") +
                        Utf8(QStringLiteral("前,佐藤\r\n後,髙橋\r\n後,田中\r\n離す,鈴木,田中\r\n"
                                            "隣にする,山﨑,鈴木\r\n隣にする,鈴木,佐藤\r\n"
                                            "後ろの行数,3\r\n")));
    SeatRules expected = rules;
    expected.back = {QStringLiteral("髙橋"), QStringLiteral("田中")}; // roster order
    QVERIFY(ParseRules(bytes, kRoster).rules == expected);

    // Read as written by hand: a pair given twice (either way round) is one pair; a row count
    // of 2 is the default and writes nothing.
    const ReadOutcome read = ParseRules(
        Utf8(QStringLiteral("隣にする,佐藤,鈴木\r\n隣にする,鈴木,佐藤\r\n後,田中,髙橋\r\n"
                            "後ろの行数,2\r\n")),
        kRoster);
    QVERIFY2(read.ok, qPrintable(read.errorText()));
    // The second line is the first pair turned round and is dropped; the bytes checked below show
    // that the first spelling, 佐藤,鈴木, is the one kept.
    QCOMPARE(read.rules.keepTogether.size(), 1);
    // Reading keeps the order of the file; roster order comes in only when writing.
    QCOMPARE(read.rules.back, (QStringList{QStringLiteral("田中"), QStringLiteral("髙橋")}));
    QVERIFY(read.rules.restrictsSeats());
    QCOMPARE(RuleFileBytes(read.rules, kRoster),
             QByteArray("\xEF\xBB\xBF") +
                 Utf8(QStringLiteral("後,髙橋\r\n後,田中\r\n隣にする,佐藤,鈴木\r\n")));
}

// The writer does not create missing folders. It reports the failure through ok and an error text,
// which must not be empty.
void tst_rulefile::writingIntoAMissingFolderFailsAndLeavesNothing()
{
    const QString path = QDir(TestEnv::workFolder()).filePath(QStringLiteral("no/such/X.RUL"));
    const WriteOutcome written = WriteRuleFile(path, SeatRules{}, kRoster);
    QVERIFY(!written.ok);
    QVERIFY(!written.error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

// A missing file is a normal state: ok is true, exists is false and the rules are the defaults. A
// file that is there but refused, as in the next test, gives the opposite on both flags.
void tst_rulefile::missingFileIsNoRules()
{
    const ReadOutcome read =
        ReadRuleFile(QDir(TestEnv::workFolder()).filePath(QStringLiteral("X.RUL")), kRoster);
    QVERIFY(!read.exists);
    QVERIFY(read.ok);
    QVERIFY(read.rules == SeatRules{});
    QVERIFY(!read.rules.restrictsSeats());
}

// The rule file goes through the bounded opener of every file beside a roster: a pipe in its
// place is never opened (it would hold the program for good), a huge file is never read.
void tst_rulefile::ruleFileThatIsNoSmallPlainFileIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a pipe") << "pipe"
                            << "席替えのきまりのファイルを読めません。"
                               "普通のファイルではありません（装置や名前付きパイプなど）。";
    QTest::newRow("too large") << "large"
                               << "席替えのきまりのファイルが大きすぎます。";
}

void tst_rulefile::ruleFileThatIsNoSmallPlainFileIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = QDir(TestEnv::workFolder()).filePath(QStringLiteral("X.RUL"));
    // Declared outside the branches so that it can be joined after the read. Destroying a thread
    // that is still joinable ends the program, and a failing QCOMPARE or QVERIFY returns at once,
    // so no check may stand between starting the thread and joining it.
    std::thread writer;
    // Atomic because the writer thread polls it while this thread sets it. The thread holds a
    // reference to it, so the join must come before the function returns.
    std::atomic<bool> readEnded{false};
    if (kind == "pipe") {
#ifndef Q_OS_UNIX
        QSKIP("needs a named pipe");
#else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Were the pipe opened, a writer that comes after two seconds ends the wait, so that a
        // failing test ends too.
        writer = std::thread([name = QFile::encodeName(path), &readEnded] {
            // At most 100 steps of 20 ms make the two seconds. Once the read has ended the loop
            // stops at the next step, so a passing test loses only about 20 ms.
            for (int waited = 0; waited < 2000 && !readEnded; waited += 20)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // With O_NONBLOCK this open fails at once when nobody has the pipe open for reading,
            // which is the expected case. If a reader is stuck, the open succeeds and releases it,
            // and closing gives it the end of the file.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
#endif
    } else {
        // The file object lives only in this block, so it is flushed and closed before the read
        // below.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray line = Utf8(QStringLiteral("前,佐藤\r\n"));
        // Running on while written equals the limit makes the file end strictly above it, by at
        // most one line. A line is 12 bytes in UTF-8 (3 + 1 + 6 + 2). Every line is a valid rule,
        // so the size is the only ground for refusing.
        for (qint64 written = 0; written <= MaxRuleFileBytes; written += line.size())
            file.write(line);
    }
    const ReadOutcome read = ReadRuleFile(path, kRoster);
    // Set before the join, or the thread would wait out its full two seconds.
    readEnded = true;
    if (writer.joinable())
        writer.join();
    QVERIFY(read.exists);
    QVERIFY(!read.ok);
    QCOMPARE(read.errorText(), message);
}

// A file of thousands of faulty lines: the message shows the first few and how many more.
void tst_rulefile::manyFaultsShowTheFirstFewAndHowManyMore()
{
    QByteArray bytes = Utf8(QStringLiteral("前,佐藤\r\n"));
    for (int i = 0; i < 20000; ++i)
        bytes += "x\r\n";
    const ReadOutcome read = ParseRules(bytes, kRoster);
    // The list keeps every fault; only the text made from it is shortened.
    QCOMPARE(read.errors.size(), 20000);
    QCOMPARE(read.rules.front, QStringList{QStringLiteral("佐藤")});
    QStringList shown;
    for (int line = 2; line <= 6; ++line)
        shown << QStringLiteral("%1行目：「x」というきまりはありません。").arg(line);
    shown << QStringLiteral("ほかに19995件の誤りがあります。");
    QCOMPARE(read.errorText(), shown.join(QLatin1Char('\r')));
}

// The extension of the roster is replaced by RUL in capitals, whatever its own case; folder and
// base name stay as they are.
void tst_rulefile::ruleFileLiesBesideTheRoster_data()
{
    QTest::addColumn<QString>("roster");
    QTest::addColumn<QString>("rules");
    QTest::newRow("MEM") << "C:/data/1年1組.MEM"
                         << "C:/data/1年1組.RUL";
    QTest::newRow("lower case") << "/home/t/a.mem"
                                << "/home/t/a.RUL";
    QTest::newRow("old DAT") << "b.DAT"
                             << "b.RUL";
    // A roster without an extension gets one added. The dot in the folder name must not be taken
    // for the start of an extension, which would give /x.RUL.
    QTest::newRow("dots in the folder") << "/x.y/c"
                                        << "/x.y/c.RUL";
}

void tst_rulefile::ruleFileLiesBesideTheRoster()
{
    QFETCH(QString, roster);
    QFETCH(QString, rules);
    QCOMPARE(RuleFilePath(roster), rules);
}

void tst_rulefile::previousSeatingIsThisRunsLastOfTheRoster()
{
    const QStringList other = {QStringLiteral("A"), QStringLiteral("B")};
    // Contains a blank seat and an empty one. Neither is a pupil, so they must not stop the
    // seating from matching the roster of five.
    QStringList first = {QStringLiteral("髙橋"),
                         QStringLiteral(" "),
                         QStringLiteral("山﨑"),
                         QStringLiteral("佐藤"),
                         QStringLiteral("鈴木"),
                         QStringLiteral("田中"),
                         QString()};
    QStringList second = first;
    std::swap(second[0], second[2]);
    // Oldest first, each with its number of columns. The last entry belongs to other pupils and
    // has to be passed over, and of the two that match the later one wins.
    const QList<PreviousSeating> run = {{4, first}, {4, second}, {4, other}};
    const auto found = FindPreviousSeating(kRoster, run, TestEnv::workFolder());
    QVERIFY(found);
    QCOMPARE(found->seats, second);
    // 髙橋 sits in two of the seatings, but a roster matches only as a whole, not as a part of a
    // larger class.
    QVERIFY(!FindPreviousSeating({QStringLiteral("髙橋")}, run, TestEnv::workFolder()));
}

// Three result files are entered in the history, and the newest of them has 山田 in place of 鈴木. The
// search must skip it and stop at new.RLT, not go on to old.RLT, which would match as well.
void tst_rulefile::previousSeatingFallsBackToTheNewestMatchingHistoryEntry()
{
    const QDir dir(TestEnv::workFolder());
    const QStringList older = {QStringLiteral("田中"), QStringLiteral("鈴木"),
                               QStringLiteral("佐藤"), QStringLiteral("山﨑"),
                               QStringLiteral("髙橋")};
    QStringList newer = older;
    newer.swapItemsAt(0, 1);
    QStringList stranger = newer;
    stranger[0] = QStringLiteral("山田");
    QVERIFY(ResultFile::WriteResultFile(dir.filePath(QStringLiteral("old.RLT")),
                                        Seating::asShown(Room(), older))
                .ok);
    QVERIFY(ResultFile::WriteResultFile(dir.filePath(QStringLiteral("new.RLT")),
                                        Seating::asShown(Room(), newer))
                .ok);
    QVERIFY(ResultFile::WriteResultFile(dir.filePath(QStringLiteral("other.RLT")),
                                        Seating::asShown(Room(), stranger))
                .ok);
    // The order of appending is what makes an entry newer, so this list must stay oldest first.
    // The names are entered without a folder; the folder is passed separately.
    for (const char* name : {"old.RLT", "new.RLT", "other.RLT"})
        QVERIFY(History::AppendToHistoryList(QString::fromLatin1(name), dir.path()).ok);

    // An empty run leaves the history as the only source.
    const auto found = FindPreviousSeating(kRoster, {}, dir.path());
    QVERIFY(found);
    QCOMPARE(found->columns, 4);
    // Only the first five seats are compared, as the seating read back may have further places
    // after the pupils.
    QCOMPARE(found->seats.mid(0, 5), newer);
    // 山田 does occur in other.RLT, but together with four others, so a roster of him alone finds
    // nothing.
    QVERIFY(!FindPreviousSeating({QStringLiteral("山田")}, {}, dir.path()));
}

// Provides a main with a QCoreApplication and no GUI. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_rulefile)
#include "tst_rulefile.moc"
