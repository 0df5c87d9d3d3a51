// Roster files: reading with its reports and limits, writing with atomic replace, and files
// that are not rosters.
#include "core/module1.h"
#include "core/rosters/rosterfile.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

using TestFiles::readBytes;
using TestFiles::writeBytes;

namespace {

// The number is padded to two digits, giving 生徒01 to 生徒28. The list has to match the fixture
// 28lines.MEM name for name, because that file serves both as reader input and as the byte-exact
// expectation for the writer.
QStringList names28()
{
    QStringList names;
    for (int i = 1; i <= 28; ++i)
        names << QStringLiteral("生徒%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// The roster the reader reads into and the writer writes, for the default room of 28 seats.
Roster g_held(28);

QStringList heldNames()
{
    return g_held.names();
}

// Starts from a fresh roster instead of adding to the held one, so no name from an earlier call
// stays behind, and an empty list simply empties the roster.
void holdRoster(const QStringList& names)
{
    g_held = Roster(28);
    for (const QString& name : names)
        g_held.add(name);
}

// What the reader reported, in order: "open", then "k:name".
struct Recorder {
    QStringList events;
    // The callbacks capture this Recorder by pointer, so it has to outlive the read they are
    // passed to.
    RosterReadReports reports()
    {
        return {[this] { events << QStringLiteral("open"); },
                [this](int k, const QString& name) {
                    // Each name is reported as soon as it is held, before the next is read.
                    const bool held = g_held.count() == k && g_held.name(k) == name;
                    // A name that is not yet in the roster gets a suffix, such as "1:山田 (not
                    // held)", so the later comparison with the expected events fails and shows
                    // which name was reported too early. Name and suffix go in through one arg
                    // call, so a percent sign in a name is not taken for a place marker.
                    events << QStringLiteral("%1:%2%3").arg(k).arg(name, held ? "" : " (not held)");
                }};
    }
};

// For 山田 and 佐藤 this gives "open", "1:山田", "2:佐藤". Numbers start at 1 as in the reports, and an
// empty name still has its event, such as "2:".
QStringList expectedEvents(const QStringList& names)
{
    QStringList events{QStringLiteral("open")};
    for (int k = 1; k <= names.size(); ++k)
        events << QStringLiteral("%1:%2").arg(k).arg(names.at(k - 1));
    return events;
}

// The first four kinds are refused before an open file is reported; the last three open and then
// fail on their content. The data rows keep this split in their "opened" column.
enum class NotRoster { Missing, Folder, Sparse2GB, Device, Binary, NoLineEnds, LongLine };

enum class WriteFailure { Unencodable, DiskFull, TargetIsFolder, MissingFolder };

} // namespace

// QTest stores column values by meta type, so both enums are declared to it. The macro has to
// stand at global scope, hence after the unnamed namespace has closed.
Q_DECLARE_METATYPE(NotRoster)
Q_DECLARE_METATYPE(WriteFailure)

class tst_rosterfile : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each data row too. The roster is a global shared by the tests, so it
    // is emptied here and no row can pass on names left by the one before.
    void init()
    {
        TestEnv::resetState();
        holdRoster({});
    }
    void readsRosterFiles_data();
    void readsRosterFiles();
    void notARosterFailsLikeAMissingFile_data();
    void notARosterFailsLikeAMissingFile();
    void writtenRosterReadsBack_data();
    void writtenRosterReadsBack();
    void savingReplacesAnExistingFile();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
};

void tst_rosterfile::readsRosterFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("names");

    const QStringList all = names28();
    QTest::newRow("0 bytes: no members") << "empty.MEM" << true << QStringList{};
    QTest::newRow("exactly 28 lines") << "28lines.MEM" << true << all;
    // Failure does not empty the roster: the 28 names read before the limit stay held and
    // reported, so this row expects false together with the full list.
    QTest::newRow("29 lines fail, 28 names held") << "29lines.MEM" << false << all;
    // A blank line counts as an empty name, as the next row shows, so here it would be a 29th
    // member.
    QTest::newRow("28 lines and a blank line fail") << "28lines_blankline.MEM" << false << all;
    QTest::newRow("blank line in the middle")
        << "blankline.MEM" << true << QStringList{"山田", "", "佐藤"};
    QTest::newRow("comma gives two names")
        << "comma.MEM" << true << QStringList{"山田", "花子", "佐藤"};
    QTest::newRow("quoted comma gives one name")
        << "quoted.MEM" << true << QStringList{"山田,花子", "佐藤"};
    QTest::newRow("last line without CR LF")
        << "nofinalcrlf.MEM" << true << QStringList{"山田", "佐藤"};
    QTest::newRow("blanks before a field are skipped")
        << "leadingblanks.MEM" << true << QStringList{"山田", "佐藤", "鈴木"};
    // Code page 932 maps 81 60 to the full-width tilde ～, where other Shift_JIS tables give a wave
    // dash, and it has 髙 and 﨑, which plain Shift_JIS lacks. A decoder for the wrong table would
    // change these names.
    QTest::newRow("髙, 﨑, ～ and half-width kana")
        << "unusualnames.MEM" << true << QStringList{"髙橋", "山﨑", "～ミキ～", "ﾔﾏﾀﾞ ﾀﾛｳ"};
    // 髙 and 﨑 have two codes each in code page 932. Both have to read as the same character,
    // although the writer produces just one of them.
    QTest::newRow("NEC-selected codes of 髙 and 﨑")
        << "necselected.MEM" << true << QStringList{"髙橋", "山﨑"};
    // 𠮷 lies outside the basic plane and takes two QChars. Code page 932 has no code for it, so it
    // can be read from a UTF-8 roster but not written to a code page 932 one.
    QTest::newRow("UTF-8 with byte-order mark")
        << "utf8bom.MEM" << true << QStringList{"髙橋", "山﨑", "𠮷田"};
    // Written by another program's encoder (the fixtures were made with python3 and iconv).
    QTest::newRow("UTF-8 without byte-order mark, 25 names")
        << "utf8_nobom_25.MEM" << true
        << QStringList{"青木 葵",   "石川 樹",   "上田 海斗", "江口 恵",   "大野 翔",
                       "加藤 花子", "木村 健",   "工藤 蓮",   "小林 陽菜", "佐藤 悠真",
                       "鈴木 結衣", "高橋 湊",   "田中 美咲", "中村 大翔", "西田 凛",
                       "野口 颯",   "橋本 彩",   "林 蒼",     "藤井 芽依", "松本 陸",
                       "森 心春",   "山口 朝陽", "山本 咲良", "吉田 律",   "渡辺 紬"};
    // Without a mark the encoding has to be told from the bytes alone, and a file this short gives
    // little to go by.
    QTest::newRow("UTF-8 without byte-order mark, 4 names")
        << "utf8_nobom_4.MEM" << true << QStringList{"山田 太郎", "Müller", "髙橋 一", "ｶﾀｶﾅ"};
    QTest::newRow("code page 932 by iconv stays code page 932")
        << "cp932_iconv.MEM" << true << QStringList{"ﾔﾏﾀﾞ ﾀﾛｳ", "髙橋"};
    QTest::newRow("a trailing Ctrl-Z ends the file")
        << "cp932_ctrlz.MEM" << true << QStringList{"山田", "佐藤", "鈴木"};
}

void tst_rosterfile::readsRosterFiles()
{
    QFETCH(QString, fixture);
    QFETCH(bool, ok);
    QFETCH(QStringList, names);

    // Nine names are held before the read, so even the empty file has to clear them to meet its
    // expected empty list.
    QStringList earlier;
    for (int i = 1; i <= 9; ++i)
        earlier << QStringLiteral("前%1").arg(i);
    holdRoster(earlier);
    Recorder recorder;
    QString error;
    QCOMPARE(
        ReadRosterFile(TestEnv::dataPath("rosters/" + fixture), g_held, recorder.reports(), &error),
        ok);
    // An error text is expected exactly when the read fails, so success has to leave it empty.
    QCOMPARE(error.isEmpty(), ok);
    QCOMPARE(heldNames(), names);
    QCOMPARE(recorder.events, expectedEvents(names));
    // Nothing beyond the room's seats.
    QVERIFY(g_held.count() <= 28);
    QCOMPARE(g_held.capacity(), 28);
}

void tst_rosterfile::notARosterFailsLikeAMissingFile_data()
{
    QTest::addColumn<NotRoster>("kind");
    QTest::addColumn<bool>("opened");      // the reader got as far as reporting an open file
    QTest::addColumn<QStringList>("held"); // the names read before the failure, when opened

    QTest::newRow("missing file") << NotRoster::Missing << false << QStringList{};
    QTest::newRow("a folder") << NotRoster::Folder << false << QStringList{};
    QTest::newRow("2 GB file") << NotRoster::Sparse2GB << false << QStringList{};
    QTest::newRow("endless device") << NotRoster::Device << false << QStringList{};
    QTest::newRow("binary file") << NotRoster::Binary << true << QStringList{};
    QTest::newRow("8 KiB without line ends") << NotRoster::NoLineEnds << true << QStringList{};
    QTest::newRow("one line far longer than a name")
        << NotRoster::LongLine << true << QStringList{"山田"};
}

void tst_rosterfile::notARosterFailsLikeAMissingFile()
{
    QFETCH(NotRoster, kind);
    QFETCH(bool, opened);
    QFETCH(QStringList, held);

    QString path = QDir::current().filePath("class.MEM");
    switch (kind) {
    case NotRoster::Missing:
        break;
    case NotRoster::Folder:
        QVERIFY(QDir().mkdir(path));
        break;
    // The file begins with a good line, so its size is what makes it unfit. Resizing gives
    // 2,147,483,648 bytes, without writing them where the file system supports sparse files; the
    // qint64 keeps the shift from overflowing an int.
    case NotRoster::Sparse2GB: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("山田\r\n") > 0);
        QVERIFY(file.resize(qint64(2) << 30));
        break;
    }
    // This device never reaches an end, so a reader that went on to the end of the file would not
    // return.
    case NotRoster::Device:
        path = QStringLiteral("/dev/zero");
        if (!QFile::exists(path))
            QSKIP("no endless device on this system");
        break;
    case NotRoster::Binary:
        path = TestEnv::dataPath("rosters/binary.MEM");
        break;
    case NotRoster::NoLineEnds:
        writeBytes(path, QByteArray(8 * 1024, 'x'));
        break;
    // The first four bytes are 山田 in code page 932. That good line is held before the
    // 2000-character line stops the read, so this row expects one name.
    case NotRoster::LongLine:
        writeBytes(path, "\x8e\x52\x93\x63\r\n" + QByteArray(2000, 'y') + "\r\n");
        break;
    }

    // These names appear in none of the files, so the checks below can tell an untouched roster
    // from one that was cleared or partly read.
    holdRoster({"前の名簿1", "前の名簿2"});
    Recorder recorder;
    QString error;
    QVERIFY(!ReadRosterFile(path, g_held, recorder.reports(), &error));
    QVERIFY(!error.isEmpty());
    if (opened) {
        // Stopped at the first field that is not a name.
        QCOMPARE(recorder.events, expectedEvents(held));
        QCOMPARE(heldNames(), held);
    } else {
        // Refused as a missing file is: nothing reported, the earlier roster untouched.
        QVERIFY(recorder.events.isEmpty());
        QCOMPARE(heldNames(), QStringList({"前の名簿1", "前の名簿2"}));
    }
}

void tst_rosterfile::writtenRosterReadsBack_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("readBack");

    QTest::newRow("one name") << QStringList{"山田"} << QByteArray("\x8e\x52\x93\x63\r\n")
                              << QStringList{"山田"};
    // Half-width kana take one byte each and the voicing mark is a byte of its own: ﾔﾏﾀﾞ is d4 cf
    // c0 de.
    QTest::newRow("髙, 﨑, ～, half-width kana, inner blanks")
        << QStringList{"髙橋", "山﨑", "～ミキ～", "ﾔﾏﾀﾞ ﾀﾛｳ", "A b"}
        << QByteArray("\xfb\xfc\x8b\xb4\r\n\x8e\x52\xfa\xb1\r\n\x81\x60\x83\x7e\x83\x4c\x81\x60"
                      "\r\n\xd4\xcf\xc0\xde\x20\xc0\xdb\xb3\r\nA b\r\n")
        << QStringList{"髙橋", "山﨑", "～ミキ～", "ﾔﾏﾀﾞ ﾀﾛｳ", "A b"};
    QTest::newRow("28 names") << names28() << readBytes(TestEnv::dataPath("rosters/28lines.MEM"))
                              << names28();
    // Quoted, so that the reading rules give the one name back instead of splitting it.
    QTest::newRow("name with a comma")
        << QStringList{"山田,花子"} << QByteArray("\"\x8e\x52\x93\x63,\x89\xd4\x8e\x71\"\r\n")
        << QStringList{"山田,花子"};
}

void tst_rosterfile::writtenRosterReadsBack()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, readBack);

    const QString path = QDir::current().filePath("class.MEM");
    holdRoster(names);
    const RosterWriteResult written = WriteRosterFile(path, g_held);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(readBytes(path), bytes);

    // Emptied first, so the names compared below can only have come from the file.
    holdRoster({});
    QVERIFY(ReadRosterFile(path, g_held));
    QCOMPARE(heldNames(), readBack);
}

void tst_rosterfile::savingReplacesAnExistingFile()
{
    // A bare name is taken in the working folder; an existing file is replaced, shorter or not.
    writeBytes(QDir::current().filePath("class.MEM"), QByteArray(300, 'z'));
    holdRoster({"佐藤"});
    QVERIFY(WriteRosterFile(QStringLiteral("class.MEM"), g_held).ok);
    // Six bytes remain of the 300, so the old content was replaced and not just overwritten at its
    // start.
    QCOMPARE(readBytes(QDir::current().filePath("class.MEM")), QByteArray("\x8d\xb2\x93\xa1\r\n"));
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{"class.MEM"});
}

void tst_rosterfile::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<WriteFailure>("failure");
    QTest::newRow("name code page 932 cannot hold") << WriteFailure::Unencodable;
    QTest::newRow("disk full part way") << WriteFailure::DiskFull;
    QTest::newRow("target is a folder") << WriteFailure::TargetIsFolder;
    QTest::newRow("folder does not exist") << WriteFailure::MissingFolder;
}

void tst_rosterfile::failedWriteKeepsTheOldFile()
{
    QFETCH(WriteFailure, failure);

    const QByteArray old("\x8e\x52\x93\x63\r\n");
    QString path = QDir::current().filePath("class.MEM");
    writeBytes(path, old);
    QStringList names = names28();
    // Index 2 is the third member, which the writer reports as 3 because it counts from 1. The two
    // names before it can be encoded.
    if (failure == WriteFailure::Unencodable)
        names[2] = QStringLiteral("𠮷田");
    holdRoster(names);

    RosterWriteResult written;
    switch (failure) {
    case WriteFailure::Unencodable:
        written = WriteRosterFile(path, g_held);
        QCOMPARE(written.badMember, 3);
        QCOMPARE(written.badName, QString("𠮷田"));
        // The whole character is reported, not one half of its surrogate pair.
        QCOMPARE(written.badCharacter, QString("𠮷"));
        break;
    case WriteFailure::DiskFull: {
#ifdef Q_OS_UNIX
        // Each of the 28 names takes 8 bytes with its CR LF, 224 in all, so the write runs into
        // the limit part way.
        const FileSizeLimit limit(64); // the new roster is far longer than 64 bytes
        written = WriteRosterFile(path, g_held);
#else
        QSKIP("needs a per-process file size limit");
#endif
        break;
    }
    case WriteFailure::TargetIsFolder:
        path = QDir::current().filePath("folder.MEM");
        QVERIFY(QDir().mkdir(path));
        written = WriteRosterFile(path, g_held);
        QVERIFY(QFileInfo(path).isDir());
        // Back to the old roster, which the checks after the switch read.
        path = QDir::current().filePath("class.MEM");
        break;
    case WriteFailure::MissingFolder:
        written = WriteRosterFile(QDir::current().filePath("nowhere/class.MEM"), g_held);
        QVERIFY(!QDir().exists("nowhere"));
        break;
    }
    QVERIFY(!written.ok);
    QVERIFY(!written.error.isEmpty());
    QCOMPARE(readBytes(path), old);
    // No temporary file is left behind either.
    QStringList left = QDir::current().entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed too, so a leftover with a leading dot would show. The filter takes
    // files only, so folder.MEM from the folder case does not count.
    QCOMPARE(left, QStringList{"class.MEM"});
}

// No widgets are used here, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(tst_rosterfile)
#include "tst_rosterfile.moc"
