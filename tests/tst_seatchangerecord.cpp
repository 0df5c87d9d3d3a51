// The roster's own record of seat changes (X.LOG beside X.MEM): what it holds and how it reads
// back, a damaged record set aside and told once, a full disk or two windows losing nothing,
// only a seat change adding an entry, and the rules looking back to its last entry.
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/seatchangerecord.h"
#include "core/seatrules/rulesinuse.h"
#include "mainwindow/poronami.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "results/result.h"
#include "seatchange/wait.h"
#include "support/filesizelimit.h"
#include "support/road.h"
#include "support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <thread>

using namespace SeatChangeRecord;

// Checks the seat change record in two ways: by calling AppendEntry, ReadRecord and
// ReplaceLastSeats straight on a file, and by running whole seat changes through the main window,
// the countdown and the result screen. Both ways meet at the one path RecordFile() gives, beside
// the roster path OpenSavedRoster sets, so what the program writes is what the tests read. The
// window tests share the model behind TheClass() and follow one order: open a roster, queue the
// dialog answers, run the seat change, read the seats, then close the result. Reset before and
// cleanup after each test keep files, windows and clock from leaking into the next.
class tst_seatchangerecord : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup()
    {
        // Two tests hand over a pointer to a FixedClock on their own stack, which is gone once the
        // test function returns. The pointer is dropped first, before tearing down the windows
        // could ask for the time.
        Platform::SetClock(nullptr);
        TestEnv::destroyAllWindows();
    }
    void recordReadsBackEverySeatAsWritten();
    void damagedRecordIsSetAsideAndANewOneBegun_data();
    void damagedRecordIsSetAsideAndANewOneBegun();
    void fullDiskLeavesTheRecordAsItWas();
    void twoWindowsAddingAtOnceLoseNothing();
    void lastEntryCanBeReplacedByHand();
    void onlyASeatChangeAddsAnEntry();
    void handEditsReplaceTheirOwnEntry();
    void damagedRecordIsToldOnceAtTheSeatChange();
    void rulesLookBackToTheLastEntryOfTheRecord_data();
    void rulesLookBackToTheLastEntryOfTheRecord();
};

namespace {

QString Work(const QString& name)
{
    return QDir(TestEnv::workFolder()).filePath(name);
}

QString RecordFile()
{
    // The base name must stay the same as that of the .MEM in OpenSavedRoster and the .RUL in the
    // rules test; otherwise the tests would look at a file the program never touches.
    return Work(QStringLiteral("3年2組.LOG"));
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    // A file that is missing or cannot be opened reads as empty, so a comparison with non-empty
    // bytes also proves that the file is there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed QVERIFY here leaves only this helper: the test is marked as failed, but its caller
    // runs on. The file is closed on return, so the bytes are on hand for the next reader.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

Entry SmallEntry(const QString& first, int minute = 0)
{
    const Room room = *Room::Sized(2, 2);
    // The minute tells entries apart: 2 gives 08:02:10. It must stay within 0 to 59 for a valid
    // time. The four texts fill the 2 by 2 room, and a single blank and an empty text sit side by
    // side because the record must not confuse them.
    return {QDateTime(QDate(2027, 4, 8), QTime(8, minute, 10)),
            room,
            false,
            {first, QStringLiteral("山﨑"), QStringLiteral(" "), QString()}};
}

QString Member(int i)
{
    // Padded to two digits, so 3 gives 生徒03 and 21 gives 生徒21.
    return QStringLiteral("生徒%1").arg(i, 2, 10, QChar('0'));
}

// A roster of `count` members saved as 3年2組.MEM in the work folder.
void OpenSavedRoster(int count)
{
    ClassModel& model = TheClass();
    model.useRoom(Room());
    for (int i = 1; i <= count; ++i)
        model.addMember(Member(i));
    model.setRosterFile(Work(QStringLiteral("3年2組.MEM")));
    model.rulesFollowRosterFile();
}

// One seat change from the main window, its countdown stepped to the end.
void RunSeatChange()
{
    Forms::Get<PORONAMI>()->show();
    // Queued before the command because SeatChange does not come back until the countdown is over;
    // the zero timer fires from the event loop that runs meanwhile. Started afterwards, it would
    // come too late to step anything.
    QTimer::singleShot(0, [] {
        for (int tick = 1; tick <= 11; ++tick) {
            // Looked up afresh for each tick, so the ticks left over once the countdown has
            // closed, or when none was opened, do nothing.
            if (WAIT* wait = Forms::IfLoaded<WAIT>())
                wait->Timer1_Timer();
        }
    });
    Commands::SeatChange();
    // Forms closed with a deferred delete would otherwise linger, as the test function does not go
    // back to the main event loop. Flushing here makes the later IsLoaded and IfLoaded checks see
    // the real state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList SeatResults()
{
    // Seats count from 1 and the list from 0, so seat s is at index s - 1. Entry::seats has the
    // same order, which lets the two lists be compared directly.
    QStringList out;
    for (int s = 1; s <= TheClass().seatCount(); ++s)
        out << TheClass().seatText(s);
    return out;
}

// Back to the main window from the result screen.
PORONAMI* CloseResult()
{
    if (RESULT* result = Forms::IfLoaded<RESULT>())
        result->mnuOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Null when the main window is not loaded, so a caller that uses the pointer checks it first.
    return Forms::IfLoaded<PORONAMI>();
}

} // namespace

void tst_seatchangerecord::recordReadsBackEverySeatAsWritten()
{
    // Texts a spreadsheet or the reader could take for something else: commas, quotes, blanks
    // at an end, formula starts, the apostrophe that guards them, half-width kana.
    const Room room = *Room::Sized(5, 2);
    const QStringList seats = {"田中,一郎", "\"愛\"", " ",  "",    "=1+1",
                               "'月",       "-2",     "ﾘｶ", " 前", "髙橋"};
    const Entry first{QDateTime(QDate(2027, 4, 8), QTime(8, 45, 10)), room, false, seats};
    Entry second = first;
    // Thirty days after 8 April is 8 May, the date expected on the third line of the file below.
    second.when = first.when.addDays(30);
    second.changedByHand = true;
    // Reversing puts every text in another column, and 髙橋 first.
    std::reverse(second.seats.begin(), second.seats.end());
    QVERIFY(AppendEntry(RecordFile(), first).ok);
    QVERIFY(AppendEntry(RecordFile(), second).ok);

    const ReadOutcome read = ReadRecord(RecordFile());
    QVERIFY2(read.ok, qPrintable(read.reason));
    QCOMPARE(read.entries.size(), 2);
    for (const Entry& entry : read.entries) {
        // The entry is told by its address, which works only because the loop takes references;
        // with copies, each one would be compared with the second entry.
        const Entry& written = &entry == &read.entries.first() ? first : second;
        QCOMPARE(entry.when, written.when);
        QCOMPARE(entry.room, written.room);
        QCOMPARE(entry.changedByHand, written.changedByHand);
        QCOMPARE(entry.seats, written.seats);
    }
    // What a spreadsheet opens: a BOM, the column names, one line per seat change.
    const QByteArray bytes = Bytes(RecordFile());
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 4); // header, two entries, the end of the last line
    QVERIFY(lines.at(0).startsWith(QStringLiteral("日時,横の席数,縦の席数,手直し,No.1,No.2,")));
    // The header names 80 seats whatever the room, while a line holds just its own: here 4 + 10 =
    // 14 fields under 84 column names.
    QVERIFY(lines.at(0).endsWith(QStringLiteral(",No.80")));
    // Quotes inside a text are doubled and the text wrapped. A lone blank is quoted while an empty
    // seat is left bare, which keeps them apart. =1+1 and -2 gain an apostrophe, and so does '月,
    // which already has one: taking off exactly one on reading gives each text back.
    QCOMPARE(lines.at(1),
             QStringLiteral("2027/04/08 08:45:10,5,2,なし,\"田中,一郎\",\"\"\"愛\"\"\","
                            "\" \",,'=1+1,''月,'-2,ﾘｶ,\" 前\",髙橋"));
    QVERIFY(lines.at(2).startsWith(QStringLiteral("2027/05/08 08:45:10,5,2,あり,髙橋,")));
    QCOMPARE(lines.at(3), QString());
}

void tst_seatchangerecord::damagedRecordIsSetAsideAndANewOneBegun_data()
{
    QTest::addColumn<QByteArray>("damaged");
    // The header and the good line come from the program's own writers, so the rows built on them
    // are damaged only in the way their name says.
    const QByteArray header = "\xEF\xBB\xBF" + HeaderLine().toUtf8() + "\r\n";
    const QByteArray good = EntryLine(SmallEntry(QStringLiteral("佐藤"))).toUtf8() + "\r\n";
    QTest::newRow("saved by a spreadsheet in Shift_JIS") << QByteArray("\x93\xfa\x8e\x9e,\r\n");
    // The length counts three bytes of BOM and four of junk.
    QTest::newRow("binary junk") << QByteArray("\xEF\xBB\xBF\x01\x02\xff\xfe", 7);
    QTest::newRow("no header") << QByteArray("\xEF\xBB\xBF") + good;
    // A 2 by 2 room needs four seat texts and this line has one. The sound line before it does not
    // save the file: the whole of it is set aside.
    QTest::newRow("a line of too few seats")
        << header + good + "2027/04/08 09:00:00,2,2,なし,a\r\n";
    QTest::newRow("a room that cannot be") << header + "2027/04/08 09:00:00,0,2,なし\r\n";
    // One seat for a 1 by 1 room, so the count is right and only the unclosed quote is wrong.
    QTest::newRow("a quote left open") << header + "2027/04/08 09:00:00,1,1,なし,\"a\r\n";
    QTest::newRow("no date") << header + "今日,1,1,なし,a\r\n";
}

void tst_seatchangerecord::damagedRecordIsSetAsideAndANewOneBegun()
{
    QFETCH(QByteArray, damaged);
    WriteFile(RecordFile(), damaged);
    const WriteOutcome added = AppendEntry(RecordFile(), SmallEntry(QStringLiteral("鈴木")));
    QVERIFY2(added.ok, qPrintable(added.reason));
    // Only the start of the name is checked, since the clock is not fixed here. The told-once test
    // below checks the full name.
    QVERIFY(added.setAside.startsWith(RecordFile() + QStringLiteral(".damaged-")));
    QCOMPARE(Bytes(added.setAside), damaged); // kept byte for byte
    const ReadOutcome read = ReadRecord(RecordFile());
    QVERIFY(read.ok);
    // Nothing is carried over from the damaged file, not even the sound line some rows contain.
    QCOMPARE(read.entries.size(), 1);
    QCOMPARE(read.entries.first().seats.first(), QStringLiteral("鈴木"));
}

void tst_seatchangerecord::fullDiskLeavesTheRecordAsItWas()
{
#ifdef Q_OS_UNIX
    for (int i = 0; i < 5; ++i)
        QVERIFY(AppendEntry(RecordFile(), SmallEntry(Member(i), i)).ok);
    const QByteArray before = Bytes(RecordFile());
    WriteOutcome added;
    {
        // No file may grow past the record's present size, so neither a longer record nor a longer
        // copy beside it can be completed. The inner block ends the limit before the checks run.
        const FileSizeLimit limit(rlim_t(before.size()));
        added = AppendEntry(RecordFile(), SmallEntry(QStringLiteral("新しい人"), 30));
    }
    QVERIFY(!added.ok);
    QVERIFY(!added.reason.isEmpty());
    QCOMPARE(Bytes(RecordFile()), before);
    // Hidden files are listed too, so a temporary file left under a dotted name would also fail
    // the test.
    QCOMPARE(QDir(TestEnv::workFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"3年2組.LOG"}); // nothing left behind
#else
    QSKIP("needs a file size limit");
#endif
}

void tst_seatchangerecord::twoWindowsAddingAtOnceLoseNothing()
{
    constexpr int kEach = 20;
    auto addMany = [](const QString& who) {
        // The outcome is not looked at in the thread; an append that was refused or lost shows in
        // the count of 40 below.
        for (int i = 0; i < kEach; ++i)
            AppendEntry(RecordFile(), SmallEntry(who + QString::number(i)));
    };
    std::thread one(addMany, QStringLiteral("一"));
    std::thread two(addMany, QStringLiteral("二"));
    one.join();
    two.join();
    const ReadOutcome read = ReadRecord(RecordFile());
    QVERIFY(read.ok);
    QCOMPARE(read.entries.size(), 2 * kEach);
    // Each window's entries are all there, in the order it added them.
    for (const QString& who : {QStringLiteral("一"), QStringLiteral("二")}) {
        // The two threads may interleave in any way, so the order is checked for each writer by
        // itself: 一0, 一1 and so on up to 一19.
        QStringList seen;
        for (const Entry& entry : read.entries)
            if (entry.seats.first().startsWith(who))
                seen << entry.seats.first();
        QStringList expected;
        for (int i = 0; i < kEach; ++i)
            expected << who + QString::number(i);
        QCOMPARE(seen, expected);
    }
}

void tst_seatchangerecord::lastEntryCanBeReplacedByHand()
{
    // The time serves as the key to an entry: a replacement must name the time of the last one,
    // here 08:02:10.
    const QDateTime last = SmallEntry(QString(), 2).when;
    QVERIFY(!ReplaceLastSeats(RecordFile(), last, {"a", "b", " ", ""}).ok); // nothing to replace
    QVERIFY(AppendEntry(RecordFile(), SmallEntry(QStringLiteral("佐藤"), 1)).ok);
    QVERIFY(AppendEntry(RecordFile(), SmallEntry(QStringLiteral("鈴木"), 2)).ok);
    const QByteArray before = Bytes(RecordFile());
    QVERIFY(!ReplaceLastSeats(RecordFile(), last, {"a", "b"}).ok); // not the room's seats
    QVERIFY(!ReplaceLastSeats(RecordFile(), SmallEntry(QString(), 1).when, {"a", "b", " ", ""})
                 .ok); // another seat change came after it
    QCOMPARE(Bytes(RecordFile()), before);

    // Both kinds of empty seat are used again, in the other order, to show that a replacement
    // keeps them apart as an append does.
    const QStringList edited = {QStringLiteral("山﨑"), QStringLiteral("鈴木"), QString(), " "};
    QVERIFY(ReplaceLastSeats(RecordFile(), last, edited).ok);
    const ReadOutcome read = ReadRecord(RecordFile());
    QCOMPARE(read.entries.size(), 2);
    QCOMPARE(read.entries.at(0).seats.first(), QStringLiteral("佐藤"));
    QVERIFY(!read.entries.at(0).changedByHand);
    QCOMPARE(read.entries.at(1).seats, edited);
    QVERIFY(read.entries.at(1).changedByHand);
    QCOMPARE(read.entries.at(1).when, SmallEntry(QString(), 2).when);
}

void tst_seatchangerecord::onlyASeatChangeAddsAnEntry()
{
    FixedClock fixed;
    fixed.time = QDateTime(QDate(2027, 4, 8), QTime(8, 45, 10));
    Platform::SetClock(&fixed);
    ScriptedDialogs& dialogs = TestEnv::dialogs();

    // A roster not saved to a file has no record.
    TestEnv::setMembers({Member(1), Member(2), Member(3)});
    RunSeatChange();
    QVERIFY(Forms::IsLoaded<RESULT>());
    QVERIFY(QDir(TestEnv::workFolder()).entryList({"*.LOG"}, QDir::Files).isEmpty());
    CloseResult();

    OpenSavedRoster(6);
    RunSeatChange();
    const QStringList first = SeatResults();
    ReadOutcome read = ReadRecord(RecordFile());
    QCOMPARE(read.entries.size(), 1);
    QCOMPARE(read.entries.first().seats, first);
    QCOMPARE(read.entries.first().room, Room());
    QCOMPARE(read.entries.first().when, fixed.time);
    QVERIFY(!read.entries.first().changedByHand);

    // Saved (also under a second name), shown again, reopened from the history: no entry.
    for (const char* name : {"4月.RLT", "4月の控え.RLT"}) {
        // Fetched anew in each round, since the result is opened again from the main window after
        // every save.
        RESULT* result = Forms::IfLoaded<RESULT>();
        QVERIFY(result);
        // The answers are queued before the click, in the order the dialogs come: first the file
        // name, then the message.
        dialogs.answerFile(Work(QString::fromUtf8(name)));
        dialogs.answerMessage(Platform::Answer::Ok); // ぽろなみ結果を保存しました。
        result->mnuResultSave_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PORONAMI* main = Forms::IfLoaded<PORONAMI>();
        QVERIFY(main);
        main->mnuResult->trigger();
    }
    PORONAMI* main = CloseResult();
    QVERIFY(main);
    QAction* entry = Road::historyEntry(main, QStringLiteral("4月.RLT"));
    QVERIFY(entry);
    entry->trigger();
    QVERIFY(Forms::IsLoaded<RESULT>());
    CloseResult();
    QCOMPARE(ReadRecord(RecordFile()).entries.size(), 1);
    QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join('\n')));

    // The next seat change is the second entry.
    fixed.time = fixed.time.addMonths(1);
    RunSeatChange();
    read = ReadRecord(RecordFile());
    QCOMPARE(read.entries.size(), 2);
    QCOMPARE(read.entries.at(0).seats, first);
    QCOMPARE(read.entries.at(1).seats, SeatResults());
    QCOMPARE(read.entries.at(1).when, fixed.time);
    QVERIFY(dialogs.unexpected.isEmpty());
}

void tst_seatchangerecord::handEditsReplaceTheirOwnEntry()
{
    OpenSavedRoster(5);
    RunSeatChange();
    CloseResult();
    RunSeatChange();
    ClassModel& model = TheClass();
    // A copy, because the model's own seating is replaced below and the draw is needed again to
    // undo the edit.
    const Seating drawn = *model.seating();
    const std::optional<Seating> edited = drawn.withSeatsSwapped(1, 2);
    QVERIFY(edited);
    QVERIFY(model.replaceSeating(*edited));
    QList<Entry> entries = ReadRecord(RecordFile()).entries;
    QCOMPARE(entries.size(), 2); // replaced, not added
    QCOMPARE(entries.last().seats, edited->seatTexts());
    QVERIFY(entries.last().changedByHand);
    QVERIFY(!entries.first().changedByHand);

    // Undone back to the draw: the entry is the draw again.
    QVERIFY(model.replaceSeating(drawn));
    entries = ReadRecord(RecordFile()).entries;
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.last().seats, drawn.seatTexts());
    // The mark follows the seats, not the fact that an edit took place: back at the draw, it is
    // cleared.
    QVERIFY(!entries.last().changedByHand);

    // Another window added a seat change since: this result no longer owns the last entry,
    // which stays as that window wrote it; the teacher is told once.
    Entry other = entries.last();
    // A minute later, so the time of the last entry no longer matches the one this result was
    // recorded under.
    other.when = other.when.addSecs(60);
    QVERIFY(AppendEntry(RecordFile(), other).ok);
    // One answer for three replacements. Each is still accepted by the model although its entry
    // cannot be written, and only the first may bring up a message.
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    QVERIFY(model.replaceSeating(*edited));
    QVERIFY(model.replaceSeating(drawn));
    QVERIFY(model.replaceSeating(*edited));
    entries = ReadRecord(RecordFile()).entries;
    QCOMPARE(entries.size(), 3);
    // The other entry was copied while it held the draw, so finding the draw here shows that none
    // of the edits reached it.
    QCOMPARE(entries.last().seats, drawn.seatTexts());
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
    QVERIFY(TestEnv::dialogs().messages().first().text.startsWith(
        QStringLiteral("この席替えを席替えの記録に書き込めませんでした。\r")));
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

void tst_seatchangerecord::damagedRecordIsToldOnceAtTheSeatChange()
{
    FixedClock fixed;
    // The fixed time makes the name of the set-aside file predictable: 08:45:10 on 8 April 2027
    // becomes 20270408-084510.
    fixed.time = QDateTime(QDate(2027, 4, 8), QTime(8, 45, 10));
    Platform::SetClock(&fixed);
    OpenSavedRoster(4);
    WriteFile(RecordFile(), "broken");
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    RunSeatChange();
    QVERIFY(Forms::IsLoaded<RESULT>()); // the seating stands
    const QList<Asked> messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text,
             QStringLiteral("席替えの記録のファイル「%1」が壊れていたため、"
                            "「3年2組.LOG.damaged-20270408-084510」に名前を変えて残し、"
                            "新しく記録を始めました。")
                 .arg(QDir::toNativeSeparators(RecordFile())));
    QCOMPARE(messages.first().title, QStringLiteral("席替えの記録"));
    QCOMPARE(messages.first().icon, Platform::MsgIcon::Warning);
    QCOMPARE(Bytes(RecordFile() + QStringLiteral(".damaged-20270408-084510")),
             QByteArray("broken"));
    QCOMPARE(ReadRecord(RecordFile()).entries.size(), 1);

    CloseResult();
    RunSeatChange();
    QCOMPARE(TestEnv::dialogs().messages().size(), 1); // told once
    // The clock has not moved, so both entries bear the same time; that does not merge them.
    QCOMPARE(ReadRecord(RecordFile()).entries.size(), 2);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

void tst_seatchangerecord::rulesLookBackToTheLastEntryOfTheRecord_data()
{
    QTest::addColumn<bool>("sameMembers");
    QTest::addColumn<int>("count"); // of 全員移動
    QTest::newRow("record of this class") << true << 1;
    QTest::newRow("the last three seat changes") << true << 3;
    QTest::newRow("record of other members: today's search") << false << 1;
}

void tst_seatchangerecord::rulesLookBackToTheLastEntryOfTheRecord()
{
    QFETCH(bool, sameMembers);
    QFETCH(int, count);
    // 12 pupils in the default room; an older entry, then the last one: the pupils backwards.
    OpenSavedRoster(12);
    // With a count of 3 the line reads 全員移動,隣も,3. For 1 the number is left out, which also covers
    // the rule's short form.
    WriteFile(Work(QStringLiteral("3年2組.RUL")),
              count > 1 ? QStringLiteral("全員移動,隣も,%1\r\n").arg(count).toUtf8()
                        : QByteArray("全員移動,隣も\r\n"));
    auto entryOf = [](const QStringList& names) {
        QStringList seats = names;
        while (seats.size() < Room().SeatCount())
            seats << QString();
        // Both entries get the same time, so the last one is last by its place in the file, not by
        // its date.
        return Entry{QDateTime(QDate(2027, 4, 8), QTime(8, 0)), Room(), false, seats};
    };
    QStringList forwards;
    for (int i = 1; i <= 12; ++i)
        forwards << Member(sameMembers ? i : i + 20);
    QStringList backwards = forwards;
    std::reverse(backwards.begin(), backwards.end());
    QVERIFY(AppendEntry(RecordFile(), entryOf(forwards)).ok);
    QVERIFY(AppendEntry(RecordFile(), entryOf(backwards)).ok);

    if (!sameMembers) {
        // Nothing of these members to look back to: the question, then nothing drawn.
        TestEnv::dialogs().answerMessage(Platform::Answer::Cancel);
        RunSeatChange();
        QCOMPARE(TestEnv::dialogs().messages().size(), 1);
        QVERIFY(TestEnv::dialogs().messages().first().text.startsWith(
            QStringLiteral("この名簿の前回の席替えが見つからないため")));
        QVERIFY(!Forms::IsLoaded<RESULT>());
        // A seat change given up at the question adds no entry.
        QCOMPARE(ReadRecord(RecordFile()).entries.size(), 2);
        return;
    }
    // Across restarts of the program: each seat change keeps away from the record's last
    // `count` entries (their seats and their side-by-side pairs).
    for (int change = 0; change < 5; ++change) {
        // Empties the model as a restart would, so the earlier seats can only come from the
        // record.
        TheClass().reset();
        OpenSavedRoster(12);
        // Read before the seat change, or the new seating would be compared with itself.
        const QList<Entry> entries = ReadRecord(RecordFile()).entries;
        RunSeatChange();
        QVERIFY(TestEnv::dialogs().messages().isEmpty());
        const QStringList now = SeatResults();
        // Takes the last `count` entries, or all while there are fewer. With a count of 3, the
        // first round has 2 entries and starts at 0; the third has 4 and starts at 1.
        for (const Entry& last : entries.mid(std::max<qsizetype>(0, entries.size() - count))) {
            // Only the first twelve seats are compared: those beyond are empty in the entries made
            // above, and two empty seats would count as a pupil who had not moved.
            for (int s = 1; s <= 12; ++s)
                QVERIFY(now.at(s - 1) != last.seats.at(s - 1));
            const QSet<QStringList> before = Road::pairsSideBySide(Room(), last.seats);
            for (const QStringList& pair : Road::pairsSideBySide(Room(), now))
                QVERIFY2(!before.contains(pair), qPrintable(pair.join(' ')));
        }
        // Two entries to begin with and one more per round, so 3 after the first and 7 after the
        // fifth.
        QCOMPARE(ReadRecord(RecordFile()).entries.size(), 3 + change);
        CloseResult();
    }
}

QTEST_MAIN(tst_seatchangerecord)
#include "tst_seatchangerecord.moc"
