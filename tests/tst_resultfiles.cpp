// Result files and the history list: saving a result, reading a result file back, the list's
// rules (append, 15 entries, hand-edited lists, prune), and opening a history entry.
#include "core/commands.h"
#include "core/module1.h"
#include "core/results/historylist.h"
#include "core/results/resultfile.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "results/result.h"
#include "support/road.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

// Drives saving, listing and reopening of results through the real forms and file functions, with
// the dialogs answered from a queue instead of by a user. A test puts files into the working
// folder, queues its answers, calls a menu handler or command, then compares bytes, list entries,
// messages and loaded windows. The answers must be queued before the click, because the handler
// opens its dialogs and finishes within that one call. A _data slot feeds rows to the slot of the
// same name, and the "missing" marker in a bytes column means that no file is written.
class tst_resultfiles : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init and cleanup around every data row, not once per data-driven test, so a row
    // does not start with the windows of the row before it.
    void init() { TestEnv::reset(); }
    void cleanup() { TestEnv::destroyAllWindows(); }
    void appendFollowsListRules_data();
    void appendFollowsListRules();
    void appendRefusesListItCannotRead();
    void pruneKeepsOnlyExistingFiles_data();
    void pruneKeepsOnlyExistingFiles();
    void resultFileReadsByFieldRules_data();
    void resultFileReadsByFieldRules();
    void resultFileRoundTrips();
    void saveWritesFileListAndReturnsToMainWindow();
    void saveIntoAnotherFolderUpdatesThatFoldersList();
    void saveCancelledWritesNothing();
    void saveFailureShowsStopMessage_data();
    void saveFailureShowsStopMessage();
    void saveRefusedKeepsOldFilesWhole();
    void openHistoryEntry_data();
    void openHistoryEntry();
    void openHistoryEntryFailsForSeparatorAndMissingFile();
    void resultWhoseRoomLineDisagreesIsRefusedAsDamaged();
    void historyMenuOpensSavedResult();
    void halfWidthNamesReadBackFromResultsAndHistory();
};

using TestFiles::cp932Lines;
using TestFiles::inWork;
using TestFiles::readBytes;
using TestFiles::writeBytes;

using Road::resultShowing;
using Road::seatTexts;

namespace {

// Messages are compared with these texts as a whole, so the half-width katakana in the second one
// matter. The failure tests also use kSaved to prove that a failed save does not report success.
const QString kSaved = QStringLiteral("ぽろなみ結果を保存しました。");
const QString kMissing = QStringLiteral("指定したﾌｧｲﾙがありません。存在を確認して下さい。");

// Both ends are included: numbered("r", 7, 20) gives the 14 names r7.RLT to r20.RLT.
QStringList numbered(const QString& stem, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("%1%2.RLT").arg(stem).arg(i);
    return out;
}

// The 28 seat texts of a seating with names, an empty seat (" ") and seats nobody reached.
QStringList sampleSeats()
{
    QStringList seats;
    for (int k = 1; k <= 28; ++k)
        seats << (k <= 20 ? QStringLiteral("生徒%1").arg(k) : QString());
    // Seat 5 is the empty seat with its single blank and seat 7 has a variant kanji that code page
    // 932 can hold. Seats 21 to 28 keep a null string, which is not the same as the blank when
    // written.
    seats[4] = QStringLiteral(" ");
    seats[6] = QStringLiteral("髙橋");
    return seats;
}

} // namespace

// Each row gives the list file's bytes, the name to append and the entries expected afterwards.
// The bytes are given raw so that hand-made layouts can be tested too.
void tst_resultfiles::appendFollowsListRules_data()
{
    QTest::addColumn<QByteArray>("before"); // "<missing>": no list file
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("missing list is created")
        << QByteArray("<missing>") << "A.RLT" << QStringList{"A.RLT"};
    QTest::newRow("empty list") << QByteArray() << "A.RLT" << QStringList{"A.RLT"};
    QTest::newRow("appended last")
        << cp932Lines({"A.RLT", "B.RLT"}) << "C.RLT" << QStringList{"A.RLT", "B.RLT", "C.RLT"};
    QTest::newRow("same name twice is listed twice")
        << cp932Lines({"A.RLT"}) << "A.RLT" << QStringList{"A.RLT", "A.RLT"};
    // The limit counts the new entry: 15 + 1 = 16, so r1 goes and r2 to r15 plus the new name make
    // 15 again.
    QTest::newRow("15 entries and one more drops the oldest")
        << cp932Lines(numbered("r", 1, 15)) << "new.RLT" << (numbered("r", 2, 15) << "new.RLT");
    // The cut is made to the limit and not by one entry: 20 + 1 = 21, the first six go, and r7 to
    // r20 (14 names) plus the new one remain.
    QTest::newRow("hand-edited list of 20 is cut to the last 15")
        << cp932Lines(numbered("r", 1, 20)) << "new.RLT" << (numbered("r", 7, 20) << "new.RLT");
    // The line of three spaces counts as blank as well, so blankness is judged after trimming.
    QTest::newRow("blank lines name no entry") << QByteArray("\r\nA.RLT\r\n   \r\n\r\nB.RLT\r\n")
                                               << "C.RLT" << QStringList{"A.RLT", "B.RLT", "C.RLT"};
    // A line can give more than one entry: the bare comma splits A.RLT and B.RLT, the quoted comma
    // stays inside C,D.RLT, and a quote that is never closed runs to the end of the file.
    QTest::newRow("hand-edited commas and quotes are read as fields")
        << QByteArray("A.RLT,B.RLT\r\n\"C,D.RLT\"\r\n\"unterminated") << "E.RLT"
        << QStringList{"A.RLT", "B.RLT", "C,D.RLT", "unterminated", "E.RLT"};
    QTest::newRow("japanese names") << cp932Lines({"１年１組.RLT"}) << "２学期.DAT"
                                    << QStringList{"１年１組.RLT", "２学期.DAT"};
    // A bare comma would split this name into two entries at the next read, so the append has to
    // write it in a form that reads back as one field.
    QTest::newRow("a name with a comma stays one entry")
        << QByteArray() << "4月,5月.RLT" << QStringList{"4月,5月.RLT"};
}

// Runs one append on a prepared list and checks it twice: through the reader, for the entries and
// their order, and on the raw bytes, for what the reader would hide.
void tst_resultfiles::appendFollowsListRules()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, name);
    QFETCH(QStringList, after);
    // Without this test the marker itself would become the content of a list file, and the case of
    // a list that does not exist yet would not be covered.
    if (before != "<missing>")
        writeBytes(inWork(Module1::HistoryListName), before);

    const History::ListResult r = History::AppendToHistoryList(name);
    QVERIFY2(r.ok, qPrintable(r.error));

    History::ListResult read;
    QCOMPARE(History::ReadHistoryList(QString(), &read), after);
    QVERIFY(read.ok);
    // Written back plainly in code page 932, CR LF, one entry per line.
    const QByteArray bytes = readBytes(inWork(Module1::HistoryListName));
    // Every entry, the last one included, ends its own line, so the number of line ends equals the
    // number of entries: 15 for the full list.
    QCOMPARE(bytes.count("\r\n"), after.size());
    // The reader skips blank lines, so the comparison of entries above cannot notice them. Only
    // the bytes show whether a blank line was written back.
    QVERIFY(!bytes.contains("\r\n\r\n"));
}

void tst_resultfiles::appendRefusesListItCannotRead()
{
    // A folder where the list should be: it cannot be read, so it must not be replaced.
    QVERIFY(QDir(TestEnv::workFolder()).mkdir(Module1::HistoryListName));
    // A missing list is created, but a list that is there and cannot be read is an error. Treating
    // it as empty would replace the user's history with a single entry.
    const History::ListResult r = History::AppendToHistoryList(QStringLiteral("A.RLT"));
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QVERIFY(QFileInfo(inWork(Module1::HistoryListName)).isDir());
}

// Rows give the listed names, the files that exist and the names left after the prune. Pruning
// looks at existence alone: a.RLT is listed twice and both entries stay.
void tst_resultfiles::pruneKeepsOnlyExistingFiles_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("every missing entry goes, order kept")
        << QStringList{"a.RLT", "gone.RLT", "b.RLT", "gone2.RLT", "a.RLT"}
        << QStringList{"a.RLT", "b.RLT"} << QStringList{"a.RLT", "b.RLT", "a.RLT"};
    QTest::newRow("all present is unchanged")
        << QStringList{"a.RLT", "b.RLT"} << QStringList{"a.RLT", "b.RLT"}
        << QStringList{"a.RLT", "b.RLT"};
    QTest::newRow("all gone leaves an empty list")
        << QStringList{"a.RLT"} << QStringList{} << QStringList{};
    QTest::newRow("a folder of that name is no file")
        << QStringList{"a.RLT", "dir.RLT"} << QStringList{"a.RLT"} << QStringList{"a.RLT"};
}

// Builds the list and the files, prunes, and reads the list again.
void tst_resultfiles::pruneKeepsOnlyExistingFiles()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, after);
    writeBytes(inWork(Module1::HistoryListName), cp932Lines(listed));
    // The content is not a real result on purpose: pruning asks whether the file exists and does
    // not read it.
    for (const QString& name : existing)
        writeBytes(inWork(name), "x\r\n");
    // The folder is made for every row, though only the last row lists its name. There it must not
    // pass for a file.
    QDir(TestEnv::workFolder()).mkdir(QStringLiteral("dir.RLT"));

    QVERIFY(History::PruneHistoryList().ok);
    QCOMPARE(History::ReadHistoryList(), after);
    // When all entries are gone the list file stays as an empty file and is not deleted.
    QVERIFY(QFile::exists(inWork(Module1::HistoryListName)));
}

// Rows give a file's bytes, whether reading succeeds and the fields returned. The fields are not
// padded: a file with three lines gives three fields, and the screen decides about the other
// seats.
void tst_resultfiles::resultFileReadsByFieldRules_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "<missing>": no file
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("fields");

    QStringList names28 = numbered("n", 1, 28);
    QTest::newRow("28 lines") << cp932Lines(names28) << true << names28;
    QTest::newRow("fewer than 28 lines")
        << cp932Lines({"山田", "", "鈴木"}) << true << QStringList{"山田", "", "鈴木"};
    QTest::newRow("empty file") << QByteArray() << true << QStringList{};
    QTest::newRow("single blank reads as empty seat")
        << cp932Lines({" ", "佐藤"}) << true << QStringList{"", "佐藤"};
    QTest::newRow("quoted comma is one field")
        << QByteArray("\"A,B\"\r\nC\r\n") << true << QStringList{"A,B", "C"};
    QStringList with29 = names28;
    // Makes the last line "n28.RLT,extra", which is two fields. There are still 28 lines but 29
    // fields, so the row proves that the limit of 28 is on fields and not on lines.
    with29[27] += ",extra";
    QTest::newRow("29 fields on 28 lines") << cp932Lines(with29) << false << QStringList{};
    QTest::newRow("29 lines") << cp932Lines(numbered("n", 1, 29)) << false << QStringList{};
    QTest::newRow("missing file") << QByteArray("<missing>") << false << QStringList{};
}

// A refused file must give an empty list together with an error text, so a caller cannot take half
// a result for a whole one.
void tst_resultfiles::resultFileReadsByFieldRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QStringList, fields);
    const QString path = inWork(QStringLiteral("結果.RLT"));
    if (bytes != "<missing>")
        writeBytes(path, bytes);
    ResultFile::Outcome outcome;
    const QStringList read = ResultFile::ReadResultFile(path, &outcome);
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(read, fields);
    if (!ok)
        QVERIFY(!outcome.error.isEmpty());
}

// Writes a seating and reads it back. The name with a comma must come back as one field, or every
// seat after it would move up by one.
void tst_resultfiles::resultFileRoundTrips()
{
    QStringList seats = sampleSeats();
    seats[1] = QStringLiteral("山田,太郎");
    const QString path = inWork(QStringLiteral("a.RLT"));
    QVERIFY(ResultFile::WriteResultFile(path, Seating::asShown(Room(), seats)).ok);
    // The null seats at the end are written as empty lines too, which keeps a line's position
    // equal to its seat. 28 line ends also show that a default Room adds no room line.
    QCOMPARE(readBytes(path).count("\r\n"), 28);

    QStringList expected = seats;
    expected[4] = QString(); // the single blank of an empty seat reads back empty
    ResultFile::Outcome outcome;
    QCOMPARE(ResultFile::ReadResultFile(path, &outcome), expected);
    QVERIFY(outcome.ok);
}

// Follows a successful save from the click to the main window: file dialog, result file, history
// list, confirmation, then the change of windows. The file is compared as bytes because reading it
// would turn seat 5's blank into an empty string and hide a lost blank.
void tst_resultfiles::saveWritesFileListAndReturnsToMainWindow()
{
    writeBytes(inWork(Module1::HistoryListName), cp932Lines({"old.RLT"}));
    const QStringList seats = sampleSeats();
    RESULT* r = resultShowing(seats);
    // Answers are queued in the order in which the handler asks: first the path, then OK for the
    // message.
    TestEnv::dialogs().answerFile(inWork(QStringLiteral("１組.RLT")));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);

    r->mnuResultSave_Click();
    // Objects released with deleteLater go away only when their event is processed, and no event
    // loop runs here, so it is sent by hand. The result screen may be destroyed by this, so r must
    // not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto& asked = TestEnv::dialogs().asked;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].kind, Asked::Kind::File);
    QCOMPARE(asked[0].file.mode, Platform::FileDialogSpec::Mode::Save);
    QCOMPARE(asked[0].file.title, QStringLiteral("ぽろなみ結果の保存"));
    QCOMPARE(Platform::JoinFilter(asked[0].file.filters),
             QStringLiteral("結果ﾌｧｲﾙ(*.RLT)|*.RLT|旧結果ﾌｧｲﾙ(*.DAT)|*.DAT|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(asked[0].file.filterIndex, 0);
    QCOMPARE(asked[1].text, kSaved);
    QCOMPARE(asked[1].title, QStringLiteral("保存確認"));
    QCOMPARE(asked[1].icon, Platform::MsgIcon::Information);
    QCOMPARE(asked[1].buttons, Platform::MsgButtons::Ok);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());

    // Exactly 28 lines, as the boxes stand, no extension added, no quotes.
    QCOMPARE(readBytes(inWork(QStringLiteral("１組.RLT"))), cp932Lines(seats));
    // The entry is the bare file name although the dialog returned a full path. old.RLT has no
    // file in this folder and stays listed, so saving appends without pruning.
    QCOMPARE(History::ReadHistoryList(), (QStringList{"old.RLT", "１組.RLT"}));
    // Then the road of OK: the result screen is gone, the main window is shown.
    QVERIFY(!Forms::IsLoaded<RESULT>());
    QVERIFY(Forms::IsLoaded<PORONAMI>() && Forms::IfLoaded<PORONAMI>()->isVisible());
}

// The history list belongs to the folder of the result file. Saving elsewhere must update the list
// found there and leave the one in the working folder as it was.
void tst_resultfiles::saveIntoAnotherFolderUpdatesThatFoldersList()
{
    QTemporaryDir other;
    writeBytes(inWork(Module1::HistoryListName), cp932Lines({"home.RLT"}));
    // The list is spelled with .INI here and with .ini by the program, so the save has to find it
    // without regard to case even where the file system tells the two apart.
    writeBytes(QDir(other.path()).filePath(QStringLiteral("ぽろなみ.INI")),
               cp932Lines({"there.RLT"}));
    RESULT* r = resultShowing(sampleSeats());
    TestEnv::dialogs().answerFile(QDir(other.path()).filePath(QStringLiteral("x.DAT")));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);

    r->mnuResultSave_Click();

    QVERIFY(QFile::exists(QDir(other.path()).filePath(QStringLiteral("x.DAT"))));
    QVERIFY(!QFile::exists(inWork(QStringLiteral("x.DAT"))));
    // That folder's list (spelled in capitals there) is the one read and rewritten.
    QCOMPARE(History::ReadHistoryList(other.path()), (QStringList{"there.RLT", "x.DAT"}));
    QCOMPARE(History::ReadHistoryList(TestEnv::workFolder()), QStringList{"home.RLT"});
    // Both spellings are searched, so a second list created beside the existing one would show up
    // as another entry.
    QCOMPARE(QDir(other.path()).entryList({"*.ini", "*.INI"}, QDir::Files),
             QStringList{"ぽろなみ.INI"});
    // Saving also makes the chosen folder the current one, which relative paths used later depend
    // on.
    QCOMPARE(QDir::current(), QDir(other.path()));
}

// Cancels the print dialog and then the save dialog, and checks that neither leaves a trace on
// disk or on the screen.
void tst_resultfiles::saveCancelledWritesNothing()
{
    RESULT* r = resultShowing(sampleSeats());
    TestEnv::dialogs().answerPrint(false);
    r->mnuPrint_Click(); // the print dialog is the screen's too; cancelling it changes nothing
    TestEnv::dialogs().answerFile(QString());

    r->mnuResultSave_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // messages() holds the message boxes alone, without the file and print dialogs, so zero means
    // that cancelling is silent.
    QCOMPARE(TestEnv::dialogs().messages().size(), 0);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
    // An empty listing rules out a history list as well as a result file.
    QCOMPARE(QDir(TestEnv::workFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             QStringList{});
    // Unlike after a successful save, r is still valid here, since a cancelled save does not close
    // the screen.
    QVERIFY(Forms::IsLoaded<RESULT>() && r->isVisible());
    QCOMPARE(seatTexts(r), sampleSeats());
}

// Each row makes a different step of the save fail. Together they fix the order of the steps: the
// name is checked against the list's code page, the result file is written, and then the list.
void tst_resultfiles::saveFailureShowsStopMessage_data()
{
    QTest::addColumn<QString>("chosen");     // relative to the working folder
    QTest::addColumn<QString>("inTheWay");   // a folder made before the save
    QTest::addColumn<QString>("named");      // the message names this
    QTest::addColumn<bool>("resultWritten"); // the result file exists afterwards

    QTest::newRow("folder in the way of the result file") << "結果.RLT"
                                                          << "結果.RLT"
                                                          << "結果.RLT" << false;
    QTest::newRow("folder that is gone") << "gone/結果.RLT"
                                         << ""
                                         << "gone/結果.RLT" << false;
    // The result file is already written when the list fails, so it exists afterwards although the
    // user sees an error.
    QTest::newRow("folder in the way of the list") << "結果.RLT"
                                                   << "ぽろなみ.ini"
                                                   << "ぽろなみ.ini" << true;
    // The snowman has no code in code page 932. The name could not be listed, so the save is
    // refused before the result file is created.
    QTest::newRow("name the list cannot hold") << "☃.RLT"
                                               << ""
                                               << "☃.RLT" << false;
}

// Whatever step fails, the user gets exactly one message, with the stop icon and the name of the
// file concerned, and the screen stays open.
void tst_resultfiles::saveFailureShowsStopMessage()
{
    QFETCH(QString, chosen);
    QFETCH(QString, inTheWay);
    QFETCH(QString, named);
    QFETCH(bool, resultWritten);
    if (!inTheWay.isEmpty())
        QVERIFY(QDir(TestEnv::workFolder()).mkdir(inTheWay));
    RESULT* r = resultShowing(sampleSeats());
    TestEnv::dialogs().answerFile(inWork(chosen));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);

    r->mnuResultSave_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].icon, Platform::MsgIcon::Stop);
    QVERIFY2(messages[0].text.contains(named), qPrintable(messages[0].text));
    QVERIFY(messages[0].text != kSaved);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
    // isFile() and not exists(): in the first row a folder of this name does exist and must not
    // count as a written result.
    QCOMPARE(QFileInfo(inWork(chosen)).isFile(), resultWritten);
    // The screen stays, with its seats, so the teacher can save elsewhere.
    QVERIFY(Forms::IsLoaded<RESULT>() && r->isVisible());
    // The main window comes back through the road of a successful save, so after a failure it must
    // not even be loaded.
    QVERIFY(!Forms::IsLoaded<PORONAMI>());
}

// Saves over an existing result with one seat that cannot be encoded. A save that emptied the old
// file first and met the bad character later would lose it.
void tst_resultfiles::saveRefusedKeepsOldFilesWhole()
{
    // A name from a roster read as UTF-8 that code page 932 cannot hold.
    const QByteArray oldResult = cp932Lines(numbered("old", 1, 28));
    const QByteArray oldList = cp932Lines({"a.RLT"});
    writeBytes(inWork(QStringLiteral("a.RLT")), oldResult);
    writeBytes(inWork(Module1::HistoryListName), oldList);
    QStringList seats = sampleSeats();
    seats[2] = QStringLiteral("𠮷田");
    RESULT* r = resultShowing(seats);
    TestEnv::dialogs().answerFile(inWork(QStringLiteral("a.RLT")));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);

    r->mnuResultSave_Click();

    const auto messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].icon, Platform::MsgIcon::Stop);
    QVERIFY(messages[0].text.contains(QStringLiteral("a.RLT")));
    // The message names the character as well as the file, so the teacher can find the seat. It
    // lies outside the basic plane, so a message built from single QChars would break it.
    QVERIFY(messages[0].text.contains(QStringLiteral("𠮷")));
    QCOMPARE(readBytes(inWork(QStringLiteral("a.RLT"))), oldResult);
    // The list stays untouched too, because a refused save adds no entry.
    QCOMPARE(readBytes(inWork(Module1::HistoryListName)), oldList);
    QVERIFY(r->isVisible());
}

// Rows tell a fresh screen from one that already holds names. A file with fewer fields than seats
// changes the seats it has fields for and leaves the others as they are.
void tst_resultfiles::openHistoryEntry_data()
{
    QTest::addColumn<bool>("loadedBefore"); // the screen already shows another result
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("seats");

    QStringList full;
    for (int k = 1; k <= 28; ++k)
        full << QStringLiteral("名%1").arg(k);
    QStringList three = QStringList{"山田", "", "鈴木"};
    for (int k = 4; k <= 28; ++k)
        three << QString();
    QStringList threeOver = full;
    threeOver[0] = "山田";
    threeOver[1] = "";
    threeOver[2] = "鈴木";

    QTest::newRow("28 lines") << false << cp932Lines(full) << full;
    QTest::newRow("fewer lines on a fresh screen")
        << false << cp932Lines({"山田", " ", "鈴木"}) << three;
    // The blank is a field as well, so it clears seat 2, while seats 4 to 28 keep the names from
    // before.
    QTest::newRow("fewer lines keep the other seats")
        << true << cp932Lines({"山田", " ", "鈴木"}) << threeOver;
    QTest::newRow("empty file opens empty boxes") << false << QByteArray() << QStringList(28, "");
    // A name of the file also on a seat it has no field for shows on both.
    QStringList twice = full;
    twice[0] = QStringLiteral("名5");
    QTest::newRow("a shorter file's name kept on another seat too")
        << true << cp932Lines({"名5"}) << twice;
}

// Opens an entry over a shown main window and compares both the labels and the seating behind
// them, since a screen that showed one and saved the other would write a wrong file.
void tst_resultfiles::openHistoryEntry()
{
    QFETCH(bool, loadedBefore);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, seats);
    auto* main = Forms::Get<PORONAMI>();
    main->show();
    if (loadedBefore) {
        QStringList earlier;
        for (int k = 1; k <= 28; ++k)
            earlier << QStringLiteral("名%1").arg(k);
        // Hidden but not unloaded: the form keeps its seat texts, which is the state the rows with
        // an earlier result need.
        resultShowing(earlier)->hide();
    }
    writeBytes(inWork(QStringLiteral("過去.RLT")), bytes);

    Commands::OpenHistoryEntry(1, QStringLiteral("過去.RLT"));

    QVERIFY(TestEnv::dialogs().asked.isEmpty());
    RESULT* r = Forms::IfLoaded<RESULT>();
    QVERIFY(r && r->isVisible());
    QCOMPARE(seatTexts(r), seats);
    // What the screen shows is the seating it saves, prints and exports: whoever sits there.
    QCOMPARE(r->ShownSeating().seatTexts(), seats);
    // One member per occupied seat, not per different name. Three fields on a fresh screen give 28
    // - 26 = 2, and the last row gives 28 although one name sits on two seats.
    QCOMPARE(r->ShownSeating().members().size(), seats.size() - seats.count(QString()));
    QVERIFY(Forms::IsLoaded<PORONAMI>() && main->isVisible()); // stays open behind it
}

// A refused entry must leave the result screen unloaded, so the file has to be read and judged
// before the form is created.
void tst_resultfiles::openHistoryEntryFailsForSeparatorAndMissingFile()
{
    Forms::Get<PORONAMI>()->show();
    writeBytes(inWork(QStringLiteral("29.RLT")), cp932Lines(numbered("n", 1, 29)));
    writeBytes(inWork(QStringLiteral("ok.RLT")), cp932Lines({"a"}));
    // Index 0 is refused although ok.RLT exists and is readable, so the index decides there. The
    // second file is missing, and the third has 29 fields, one more than allowed.
    const QList<QPair<int, QString>> cases = {{0, QStringLiteral("ok.RLT")},
                                              {1, QStringLiteral("gone.RLT")},
                                              {2, QStringLiteral("29.RLT")}};
    // One answer is queued for each call, because every case shows one message. All three use the
    // same text, even the file that exists but is too long.
    for (const auto& [index, caption] : cases) {
        TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
        Commands::OpenHistoryEntry(index, caption);
    }
    const auto messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), cases.size());
    for (const Asked& m : messages) {
        QCOMPARE(m.text, kMissing);
        QCOMPARE(m.title, QStringLiteral("ﾌｧｲﾙの存在確認"));
        QCOMPARE(m.icon, Platform::MsgIcon::Stop);
        QCOMPARE(m.buttons, Platform::MsgButtons::Ok);
    }
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
    QVERIFY(!Forms::IsLoaded<RESULT>()); // never shown, not even loaded
}

// Ten seats and a 6 x 6 room line: the room line's words are no seats; the history entry says
// the file is damaged.
void tst_resultfiles::resultWhoseRoomLineDisagreesIsRefusedAsDamaged()
{
    Forms::Get<PORONAMI>()->show();
    // The room line asks for 6 x 6 = 36 seats and the file has 10 seat lines, so the two cannot
    // belong together.
    writeBytes(inWork(QStringLiteral("6x6.RLT")),
               cp932Lines(numbered("n", 1, 10) + QStringList{"教室の広さ,6,6"}));
    ResultFile::Outcome outcome;
    QCOMPARE(ResultFile::ReadResultFile(inWork(QStringLiteral("6x6.RLT")), &outcome),
             QStringList());
    QVERIFY(!outcome.ok);
    // This flag separates a contradictory file from the other failures. The history entry then
    // gets the message below instead of the one about a missing file.
    QVERIFY(outcome.damaged);

    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    Commands::OpenHistoryEntry(1, QStringLiteral("6x6.RLT"));
    const auto messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).text,
             QStringLiteral("結果ﾌｧｲﾙ「6x6.RLT」は壊れているため、開けません。\r"
                            "「教室の広さ」の行と座席の行の数が合いません。"));
    QCOMPARE(messages.at(0).title, QStringLiteral("結果ﾌｧｲﾙの確認"));
    QCOMPARE(messages.at(0).icon, Platform::MsgIcon::Stop);
    QVERIFY(!Forms::IsLoaded<RESULT>());
}

// Goes the way of the user, from the list file through the menu to the screen, to show that the
// caption in the menu still leads to the right file.
void tst_resultfiles::historyMenuOpensSavedResult()
{
    // A list edited by hand: a blank line, a quoted name with a comma, and a name twice.
    writeBytes(inWork(Module1::HistoryListName),
               cp932Lines({"a.RLT", "", "\"4月,5月.RLT\"", "a.RLT"}));
    writeBytes(inWork(QStringLiteral("4月,5月.RLT")), cp932Lines({"山田", "鈴木"}));
    // The menu is filled when the form loads, so the list must be on disk before this call.
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();

    QStringList captions;
    QAction* entry = nullptr;
    // Index 0 is the separator of the history entries and has no file name.
    for (const auto& [index, action] : main->mnuFileArray) {
        if (index == 0)
            continue;
        // In an action's text a single & marks the shortcut letter and a real one is doubled, so
        // the doubling is undone before comparing. text() returns a copy, so the menu itself does
        // not change.
        captions << action->text().replace(QLatin1String("&&"), QLatin1String("&"));
        if (captions.last() == QStringLiteral("4月,5月.RLT"))
            entry = action;
    }
    // a.RLT has no file here and is still shown, twice: filling the menu neither prunes nor
    // removes duplicates.
    QCOMPARE(captions, (QStringList{"a.RLT", "4月,5月.RLT", "a.RLT"}));
    QVERIFY(entry);

    entry->trigger();

    QVERIFY(TestEnv::dialogs().asked.isEmpty());
    RESULT* r = Forms::IfLoaded<RESULT>();
    QVERIFY(r && r->isVisible());
    // The file has two lines and the screen is fresh, so the third seat is empty.
    QCOMPARE(seatTexts(r).mid(0, 3), (QStringList{"山田", "鈴木", ""}));
    QVERIFY(main->isVisible());
}

// Results saved under names of half-width katakana (whose code page 932 bytes can be valid
// UTF-8, "凜ｶ" even with a three-byte sequence) are listed, kept and reopened as saved.
void tst_resultfiles::halfWidthNamesReadBackFromResultsAndHistory()
{
    const QByteArray lookalike = *Platform::EncodeCp932(QStringLiteral("凜ｶ"));
    QVERIFY(Platform::LooksLikeUtf8(lookalike)); // the fixture shows the fault
    writeBytes(inWork(Module1::HistoryListName), QByteArray());
    QStringList seats = sampleSeats();
    // In code page 932 this name is the bytes D8 B6, which also form a valid two-byte UTF-8
    // character. A reader that guessed UTF-8 first would show another letter.
    seats[0] = QStringLiteral("ﾘｶ");
    seats[1] = QStringLiteral("凜ｶ");
    // The second round matters most: its save reads a list that holds just the first name, whose
    // bytes C3 BD are valid UTF-8 as well. Misread there, the name would be written back wrong for
    // good.
    for (const QString& name : {QStringLiteral("ﾃｽ.RLT"), QStringLiteral("凜ｶ.RLT")}) {
        RESULT* r = resultShowing(seats);
        TestEnv::dialogs().answerFile(inWork(name));
        TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
        r->mnuResultSave_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The messages of both rounds collect in one list, so the last one belongs to this save.
        QCOMPARE(TestEnv::dialogs().messages().constLast().text, kSaved);
        // The save has brought up the main window. Removing all windows lets the next round begin
        // with a new result screen.
        TestEnv::destroyAllWindows();
    }
    History::ListResult listed;
    QCOMPARE(History::ReadHistoryList(QString(), &listed), (QStringList{"ﾃｽ.RLT", "凜ｶ.RLT"}));
    QVERIFY(listed.ok);
    for (const QString& name : {QStringLiteral("ﾃｽ.RLT"), QStringLiteral("凜ｶ.RLT")}) {
        ResultFile::Outcome outcome;
        // The saved seats cannot be compared as they stand, because the blank of seat 5 reads back
        // empty.
        QCOMPARE(ResultFile::ReadResultFile(inWork(name), &outcome), Road::seatsAsReadBack(seats));
        QVERIFY(outcome.ok);
    }
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here, after
// the declaration, or the link fails.
QTEST_MAIN(tst_resultfiles)
#include "tst_resultfiles.moc"
