// Classrooms of other sizes through the real screens: the room size dialog, rosters as large
// as the room, conditions, the seat change, printing, saving and reopening in the saved shape,
// and the result file's shape line.
#include "conditions/cond.h"
#include "core/classmodel.h"
#include "core/module1.h"
#include "core/results/resultfile.h"
#include "core/room.h"
#include "core/roster.h"
#include "core/rosters/rosterfile.h"
#include "core/seatchange/shuffle.h"
#include "mainwindow/poronami.h"
#include "mainwindow/roomsize.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "results/nopline.h"
#include "results/result.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"
#include "seatchange/wait.h"
#include "support/road.h"
#include "support/testenv.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <array>

using Module1::state;
using namespace Road;

namespace {

// Names run from 生徒01 upward, the number padded to two digits. No name is blank and none repeats,
// so a test can find a lost or doubled member by comparing names alone.
QStringList numberedNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("生徒%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// Sets the room through ｵﾌﾟｼｮﾝ → 教室の広さ, answering the modal dialog from inside it.
bool chooseRoomSize(PORONAMI* main, int columns, int rows, int button = 0)
{
    // Stays false when the dialog is not on screen as the timer fires, for instance because the
    // command was disabled; callers verify the result before they rely on the new room.
    bool shown = false;
    // Queued before the command is triggered: a modal dialog keeps trigger() from returning, so
    // the answer has to come from a timer that fires in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        ROOMSIZE* dialog = Forms::IfLoaded<ROOMSIZE>();
        if (!dialog || !dialog->isVisible())
            return;
        shown = true;
        dialog->ColumnsBox->setValue(columns);
        dialog->RowsBox->setValue(rows);
        // The index is the `button` argument: 0 presses OK, 1 キャンセル, 2 ヘルプ.
        const std::array buttons{dialog->OkButton, dialog->CancelButton, dialog->HelpButton};
        QTest::mouseClick(buttons[std::size_t(button)], Qt::LeftButton);
        // A button that leaves the dialog open would keep the modal loop running and the test
        // waiting, so the dialog is then rejected by hand.
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    // The menu is not really opened here, so its signal is sent by hand to bring the command's
    // enabled state up to date. A disabled QAction ignores trigger().
    emit main->mnuOption->aboutToShow();
    main->mnuRoomSize->trigger();
    return shown;
}

// Every widget of the list lies whole inside `area` (in the area's coordinates) and on the
// school laptop's screen of 1366 x 768 together with the window's frame.
template <class W> bool allInside(const std::vector<W*>& widgets, const QWidget* area)
{
    // mapTo needs `area` to be an ancestor of each widget. An empty list passes, so the size test
    // compares the number of seat widgets with the room before it calls this.
    for (const W* w : widgets) {
        const QRect place(w->mapTo(area, QPoint(0, 0)), w->size());
        if (!area->rect().contains(place))
            return false;
    }
    return true;
}

// The frame may be at most 1366 wide and 728 high, since 728 + 40 = 768. A failing QVERIFY2
// returns from this helper only: the failure is recorded, but the calling test runs on to its next
// line.
void verifyFitsLaptop(const QWidget* window)
{
    const QSize frame = window->frameGeometry().size();
    QVERIFY2(frame.width() <= 1366 && frame.height() + 40 <= 768,
             qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
}

// Writes one name per line into the test's work folder. A failed write gives an empty path instead
// of stopping the test, so the failure shows up later, when the roster is opened.
QString writeRoster(const QString& name, const QStringList& names)
{
    const QString path = QDir(TestEnv::workFolder()).filePath(name);
    return Platform::WriteLinesAtomic(path, names).ok ? path : QString();
}

} // namespace

// The class model, the settings, the loaded forms and the scripted dialogs are shared by the whole
// program. Qt Test runs init and cleanup around each data row as well as each test, so no row may
// count on what the one before it left behind.
class tst_classrooms : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup() { TestEnv::destroyAllWindows(); }
    void roomDialogShowsTheSettingAndSavesOnlyOnOk_data();
    void roomDialogShowsTheSettingAndSavesOnlyOnOk();
    void roomCommandIsDisabledWhileARosterOrConditionsScreenIsOpen();
    void rosterHoldsAsManyNamesAsTheRoomHasSeats_data();
    void rosterHoldsAsManyNamesAsTheRoomHasSeats();
    void rosterTooLargeForTheRoomNamesTheCommandThatWidensIt();
    void rosterNeverHoldsMoreNamesThanTheRoomHasSeats_data();
    void rosterNeverHoldsMoreNamesThanTheRoomHasSeats();
    void resultFileOfAnotherRoomEndsInItsShape_data();
    void resultFileOfAnotherRoomEndsInItsShape();
    void resultFileWithoutAValidShapeLineReadsAsTheDefaultRoom_data();
    void resultFileWithoutAValidShapeLineReadsAsTheDefaultRoom();
    void shuffleSeatsEveryMemberOnceInTheRoom_data();
    void shuffleSeatsEveryMemberOnceInTheRoom();
    void nonPrintRowsDialogListsTheRoomsRows_data();
    void nonPrintRowsDialogListsTheRoomsRows();
    void nonPrintRowsDialogLeftOpenMakesWayForAnotherRoom();
    void everySizeFitsTheLaptopScreen_data();
    void everySizeFitsTheLaptopScreen();
    void rosterConditionsSeatChangePrintSaveAndReopen_data();
    void rosterConditionsSeatChangePrintSaveAndReopen();
};

// The button column is the index chooseRoomSize takes. After キャンセル both settings must still read
// as empty text, which means nothing was stored, not even the default 4 and 7.
void tst_classrooms::roomDialogShowsTheSettingAndSavesOnlyOnOk_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("rows");
    QTest::newRow("OK") << 0 << "6"
                        << "6";
    QTest::newRow("キャンセル") << 1 << ""
                                << "";
}

// Reads the texts, limits and starting values from a dialog that is loaded but not shown, then
// sends the real command through chooseRoomSize and compares the stored settings with the row.
void tst_classrooms::roomDialogShowsTheSettingAndSavesOnlyOnOk()
{
    QFETCH(int, button);
    QFETCH(QString, columns);
    QFETCH(QString, rows);
    PORONAMI* main = startProgram(TestEnv::workFolder());
    QCOMPARE(main->mnuRoomSize->text(), QStringLiteral("教室の広さ(&W)..."));
    QVERIFY(main->mnuOption->actions().contains(main->mnuRoomSize));

    ROOMSIZE* dialog = Forms::Get<ROOMSIZE>();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("教室の広さ"));
    QCOMPARE(dialog->ColumnsLabel->text(), QStringLiteral("横の席数(&Y)"));
    QCOMPARE(dialog->RowsLabel->text(), QStringLiteral("縦の席数(&T)"));
    // With nothing stored the dialog offers the default room: 4 across, 7 rows, 28 seats.
    QCOMPARE(dialog->ColumnsBox->value(), 4);
    QCOMPARE(dialog->RowsBox->value(), 7);
    QCOMPARE(dialog->ColumnsBox->minimum(), 1);
    QCOMPARE(dialog->ColumnsBox->maximum(), 8);
    QCOMPARE(dialog->RowsBox->minimum(), 1);
    QCOMPARE(dialog->RowsBox->maximum(), 10);
    QCOMPARE(dialog->OkButton->text(), QStringLiteral("OK"));
    QCOMPARE(dialog->CancelButton->text(), QStringLiteral("キャンセル"));
    QCOMPARE(dialog->HelpButton->text(), QStringLiteral("ヘルプ"));
    // Drops the instance used for reading, so that it is not still loaded when the command opens
    // the dialog.
    Forms::Unload<ROOMSIZE>();

    QVERIFY(chooseRoomSize(main, 6, 6, button));
    // The form may be unloaded or merely hidden once it is answered; either counts as closed.
    QVERIFY(!Forms::IsLoaded<ROOMSIZE>() || !Forms::IfLoaded<ROOMSIZE>()->isVisible());
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptColumns")), columns);
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptRows")), rows);
    // The next dialog shows what is stored.
    if (button == 0) {
        dialog = Forms::Get<ROOMSIZE>();
        QCOMPARE(dialog->ChosenRoom(), *Room::Sized(6, 6));
    }
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

// Follows one roster through the screens: opening it shows the editor, leaving the editor shows
// the conditions screen, and setting the conditions closes that. The room command must be disabled
// during both screens and enabled before and after, as both are built for the seats of the current
// room.
void tst_classrooms::roomCommandIsDisabledWhileARosterOrConditionsScreenIsOpen()
{
    const QString path = writeRoster(QStringLiteral("a.MEM"), numberedNames(3));
    PORONAMI* main = startProgram(TestEnv::workFolder());
    // The enabled state is worked out when the menu is about to show, so the signal is sent again
    // before each check; without it the check would read the state of the previous step.
    emit main->mnuOption->aboutToShow();
    QVERIFY(main->mnuRoomSize->isEnabled());

    // An opened roster's editor is not modal: the command is there but disabled.
    TestEnv::dialogs().answerFile(path);
    main->mnuFileOpen->trigger();
    QVERIFY(Forms::IfLoaded<TOUROKU>() && Forms::IfLoaded<TOUROKU>()->isVisible());
    emit main->mnuOption->aboutToShow();
    QVERIFY(!main->mnuRoomSize->isEnabled());
    // Even when reached another way, it changes nothing.
    main->mnuRoomSize_Click();
    // The slot was called directly, past the disabled action, so the slot itself has to refuse.
    QVERIFY(!Forms::IsLoaded<ROOMSIZE>());

    // Leaving the editor without saving opens the conditions screen.
    TestEnv::dialogs().answerMessage(Platform::Answer::Cancel); // 名簿は変更されています。
    // The answer to the question about unsaved changes is queued one line earlier, because the
    // question is asked while this trigger is still running.
    Forms::IfLoaded<TOUROKU>()->mnuCancel->trigger();
    QVERIFY(Forms::IsLoaded<COND>());
    emit main->mnuOption->aboutToShow();
    QVERIFY(!main->mnuRoomSize->isEnabled());

    TestEnv::dialogs().answerMessage(Platform::Answer::Ok); // 条件を設定しました。
    Forms::IfLoaded<COND>()->mnuCond->trigger();
    QVERIFY(!Forms::IsLoaded<COND>());
    emit main->mnuOption->aboutToShow();
    QVERIFY(main->mnuRoomSize->isEnabled());
    QVERIFY2(TestEnv::dialogs().unexpected.isEmpty(),
             qPrintable(TestEnv::dialogs().unexpected.join('\n')));
}

// Most sizes come in pairs around the limit, columns times rows: 36 names fill a 6 x 6 room and
// are read, while 37 are one too many. 8 x 10 is the largest room the dialog allows.
void tst_classrooms::rosterHoldsAsManyNamesAsTheRoomHasSeats_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("names");
    QTest::addColumn<bool>("read");
    QTest::newRow("6x6, 36 names") << 6 << 6 << 36 << true;
    QTest::newRow("6x6, 37 names") << 6 << 6 << 37 << false;
    QTest::newRow("8x5, 40 names") << 8 << 5 << 40 << true;
    QTest::newRow("8x10, 80 names") << 8 << 10 << 80 << true;
    QTest::newRow("8x10, 81 names") << 8 << 10 << 81 << false;
    QTest::newRow("3x5, 15 names") << 3 << 5 << 15 << true;
    QTest::newRow("3x5, 16 names") << 3 << 5 << 16 << false;
}

// A file with too many names makes the read return false and calls the report, yet the roster is
// filled up to the room's seats. With 37 names in 6 x 6, count() is 36 and the last name is 生徒36.
void tst_classrooms::rosterHoldsAsManyNamesAsTheRoomHasSeats()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, names);
    QFETCH(bool, read);
    TheClass().useRoom(*Room::Sized(columns, rows));
    const QString path = writeRoster(QStringLiteral("r.MEM"), numberedNames(names));
    bool tooMany = false;
    RosterReadReports reports;
    reports.tooManyNames = [&tooMany] { tooMany = true; };
    // Starts from the class's roster because its capacity follows the room set above; a roster of
    // another capacity would move the limit under test.
    Roster roster = TheClass().roster();
    QCOMPARE(ReadRosterFile(path, roster, reports), read);
    QCOMPARE(tooMany, !read);
    QCOMPARE(roster.count(), std::min(names, columns * rows));
    // Roster::name counts from 1 and the list from 0, hence the - 1 on one side only.
    QCOMPARE(roster.name(roster.count()), numberedNames(names).at(roster.count() - 1));
    // Written back whole.
    if (read) {
        const QString copy = QDir(TestEnv::workFolder()).filePath(QStringLiteral("copy.MEM"));
        QVERIFY(WriteRosterFile(copy, roster).ok);
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(Platform::ReadAllFields(file.readAll()), numberedNames(names));
    }
}

// 29 names are one more than the 28 seats of the default room. The refusal must name both the seat
// count and the menu command that raises it; after that command has been used, the same file must
// open.
void tst_classrooms::rosterTooLargeForTheRoomNamesTheCommandThatWidensIt()
{
    const QString path = writeRoster(QStringLiteral("big.MEM"), numberedNames(29));
    Module1::LoadSettings();
    // Stores the default room before the program starts, so the 28 in the expected message does
    // not depend on an earlier setting.
    SaveRoomSetting(Room());
    PORONAMI* main = startProgram(TestEnv::workFolder());
    TestEnv::dialogs().answerFile(path);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    main->mnuFileOpen->trigger();
    const QList<Asked> messages = TestEnv::dialogs().messages();
    // Exactly one message: the refusal must not be followed by a second, general read error.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text,
             QStringLiteral("名簿の人数が教室の席数（28席）より多いため、開けません。") +
                 QLatin1Char('\r') +
                 QStringLiteral("ｵﾌﾟｼｮﾝ(O) の 教室の広さ(W)... で席数を増やして下さい。"));
    QCOMPARE(messages[0].title, QStringLiteral("名簿の人数確認"));
    QCOMPARE(messages[0].icon, Platform::MsgIcon::Stop);
    QCOMPARE(messages[0].owner, main);
    QVERIFY(!Forms::IfLoaded<TOUROKU>() || !Forms::IfLoaded<TOUROKU>()->isVisible());

    // Widened, the same roster opens.
    QVERIFY(chooseRoomSize(main, 6, 5));
    TestEnv::dialogs().answerFile(path);
    main->mnuFileOpen->trigger();
    TOUROKU* editor = Forms::IfLoaded<TOUROKU>();
    QVERIFY(editor && editor->isVisible());
    // The editor has one field per seat, not per name: 6 x 5 gives 30 fields, of which index 28
    // holds the 29th name and index 29 is spare.
    QCOMPARE(editor->Text1.size(), std::size_t(30));
    QCOMPARE(editor->Text1[28]->text(), QStringLiteral("生徒29"));
    QCOMPARE(TheClass().room(), *Room::Sized(6, 5));
}

void tst_classrooms::rosterNeverHoldsMoreNamesThanTheRoomHasSeats_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("default") << 4 << 7;
    QTest::newRow("6x6") << 6 << 6;
    QTest::newRow("8x10") << 8 << 10;
    QTest::newRow("1x1") << 1 << 1;
}

// Fills the class to its last seat through addMember, tries one more, then clears it. In the 1 x 1
// room the first name already fills the class and the second is refused.
void tst_classrooms::rosterNeverHoldsMoreNamesThanTheRoomHasSeats()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    ClassModel& model = TheClass();
    model.useRoom(*Room::Sized(columns, rows));
    const int seats = columns * rows;
    QCOMPARE(model.capacity(), seats);
    const QStringList names = numberedNames(seats);
    for (const QString& name : names)
        QVERIFY(model.addMember(name));
    QVERIFY(!model.addMember(QStringLiteral("もう一人")));
    QCOMPARE(model.memberCount(), seats);
    QCOMPARE(model.members(), names);
    QVERIFY(model.hasMember(names.constLast()));
    QVERIFY(!model.hasMember(QStringLiteral("もう一人")));
    // Members count from 1, so seats + 1 is the first number past the end; it gives empty text
    // rather than an error.
    QCOMPARE(model.member(seats + 1), QString());
    model.clearMembers();
    QCOMPARE(model.memberCount(), 0);
    QVERIFY(model.members().isEmpty());
    QVERIFY(!model.hasMember(names.constFirst()));
}

void tst_classrooms::resultFileOfAnotherRoomEndsInItsShape_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("6x6") << 6 << 6;
    QTest::newRow("8x5") << 8 << 5;
    QTest::newRow("3x4, fewer seats than the default") << 3 << 4;
    QTest::newRow("8x10") << 8 << 10;
}

// Writes a result, checks the raw bytes, then reads it back. The 3 x 4 row matters because its 12
// seats are fewer than the default 28, so without the shape line the file could not tell its room.
void tst_classrooms::resultFileOfAnotherRoomEndsInItsShape()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    const Room room = *Room::Sized(columns, rows);
    QStringList seats = numberedNames(room.SeatCount());
    // Index 1 is seat 2, kept empty (a space), and index 2 is seat 3, free (empty text). The name
    // after them contains the comma that also parts the fields of the shape line, so it must come
    // back as one field.
    seats[1] = QStringLiteral(" ");
    seats[2] = QString();
    seats[3] = QStringLiteral("田中, 一郎");
    const QString path = QDir(TestEnv::workFolder()).filePath(QStringLiteral("r.RLT"));
    QVERIFY(ResultFile::WriteResultFile(path, Seating::asShown(room, seats)).ok);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The shape line in code page 932, after the last seat's line.
    const QByteArray shapeLine = QByteArray("\x8b\xb3\x8e\xba\x82\xcc\x8d\x4c\x82\xb3,") +
                                 QByteArray::number(columns) + ',' + QByteArray::number(rows) +
                                 "\r\n";
    QVERIFY(bytes.endsWith("\r\n" + shapeLine));
    // One line per seat plus the shape line: 3 x 4 gives 12 + 1 = 13 line ends.
    QCOMPARE(bytes.count("\r\n"), room.SeatCount() + 1);

    // Starts as the default room, which none of the rows uses, so the comparison below holds only
    // if the reader has set the shape.
    Room read;
    ResultFile::Outcome outcome;
    QStringList fields = ResultFile::ReadResultFile(path, &outcome, &read);
    QVERIFY(outcome.ok);
    QCOMPARE(read, room);
    seats[1] = QString(); // a blank seat reads back empty
    QCOMPARE(fields, seats);
}

// The rows break one rule at a time. 29 lines fail because the last is neither one of the 28 seats
// nor a shape line. 35 seats contradict 6 x 6 = 36. 9 x 4 does match its 36 seats, but 9 is over
// the limit of 8 columns. A refused file yields no fields at all.
void tst_classrooms::resultFileWithoutAValidShapeLineReadsAsTheDefaultRoom_data()
{
    QTest::addColumn<QByteArray>("tail"); // after the seat lines
    QTest::addColumn<int>("seatLines");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("fields");
    QTest::newRow("default room, 28 lines") << QByteArray() << 28 << true << 28;
    QTest::newRow("29 lines") << QByteArray("x\r\n") << 28 << false << 0;
    QTest::newRow("shape disagrees with the seats")
        << QByteArray("\x8b\xb3\x8e\xba\x82\xcc\x8d\x4c\x82\xb3,6,6\r\n") << 35 << false << 0;
    QTest::newRow("shape out of range")
        << QByteArray("\x8b\xb3\x8e\xba\x82\xcc\x8d\x4c\x82\xb3,9,4\r\n") << 36 << false << 0;
    // A few seats and a shape line that does not fit them: a damaged result, never seats.
    QTest::newRow("short file, shape not matching")
        << QByteArray("\x8b\xb3\x8e\xba\x82\xcc\x8d\x4c\x82\xb3,2,2\r\n") << 3 << false << 0;
}

// Writes the bytes directly rather than through WriteResultFile, since most of these files are
// ones it would have no reason to produce.
void tst_classrooms::resultFileWithoutAValidShapeLineReadsAsTheDefaultRoom()
{
    QFETCH(QByteArray, tail);
    QFETCH(int, seatLines);
    QFETCH(bool, ok);
    QFETCH(int, fields);
    const QString path = QDir(TestEnv::workFolder()).filePath(QStringLiteral("r.RLT"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 1; i <= seatLines; ++i)
        file.write("A" + QByteArray::number(i) + "\r\n");
    file.write(tail);
    // Closed before reading, as written data may still sit in the QFile's buffer.
    file.close();
    // Deliberately not the default room: the last comparison then proves that the reader set
    // Room() itself, on failure as well as on success.
    Room read = *Room::Sized(1, 1);
    ResultFile::Outcome outcome;
    const QStringList got = ResultFile::ReadResultFile(path, &outcome, &read);
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(got.size(), fields);
    QCOMPARE(read, Room());
}

void tst_classrooms::shuffleSeatsEveryMemberOnceInTheRoom_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("members");
    QTest::newRow("6x6, 35 members") << 6 << 6 << 35;
    QTest::newRow("8x5, 40 members") << 8 << 5 << 40;
    QTest::newRow("8x10, 80 members") << 8 << 10 << 80;
    QTest::newRow("2x3, 4 members") << 2 << 3 << 4;
}

// In the 2 x 3 row 4 members share 6 seats: 生徒04 is fixed to seat 6, seat 2 stays empty, and the
// other three are spread over seats 1, 3, 4 and 5. Both conditions and the full set of names must
// hold in each run.
void tst_classrooms::shuffleSeatsEveryMemberOnceInTheRoom()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, members);
    const Room room = *Room::Sized(columns, rows);
    const QStringList names = numberedNames(members);
    QStringList order = names;
    // The last member fixed to the last seat; seat 2 left empty when there is room for it.
    const int seats = room.SeatCount();
    // NumberedTexts is indexed by seat number from 1, so index `seats` is the last seat. The
    // result list starts at 0, which is why the checks below use s - 1.
    NumberedTexts conditions(seats);
    conditions[std::size_t(seats)] = names.constLast();
    // With 40 members in 8 x 5 each seat is needed, and keeping one empty would leave a member
    // without a seat.
    const bool emptySeat = members < seats;
    if (emptySeat)
        conditions[2] = QStringLiteral("-");
    // The outcome is random, so one good run proves little. Each run also starts from the order
    // the previous one left, as successive seat changes do.
    for (int run = 0; run < 50; ++run) {
        const ShuffleOutcome shuffled = ShuffleSeats(order, conditions, seats);
        order = shuffled.order;
        QCOMPARE(shuffled.seats.size(), seats);
        QStringList seated;
        for (int s = 1; s <= seats; ++s) {
            const QString& text = shuffled.seats.at(s - 1);
            // Skips both kinds of seat without a member: the free one (empty text) and the one
            // kept empty (a space).
            if (!text.trimmed().isEmpty())
                seated << text;
        }
        QCOMPARE(shuffled.seats.at(seats - 1), names.constLast());
        if (emptySeat)
            QCOMPARE(shuffled.seats.at(1), QStringLiteral(" "));
        // Sorting both sides compares the names whatever their seats, and still counts them: a
        // member seated twice or left out makes the lists differ.
        seated.sort();
        QStringList expected = names;
        expected.sort();
        QCOMPARE(seated, expected);
    }
}

// The list begins with row 2, so a room has one box fewer than it has rows. Row r runs from r x
// columns down to (r - 1) x columns + 1: in 6 x 6, row 2 is No.12 to No.7. The nine boxes of 8 x
// 10 need a wider dialog.
void tst_classrooms::nonPrintRowsDialogListsTheRoomsRows_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("width");
    QTest::newRow("6x6") << 6 << 6
                         << QStringList{"No.12 ～ No. 7", "No.18 ～ No.13", "No.24 ～ No.19",
                                        "No.30 ～ No.25", "No.36 ～ No.31"}
                         << 5010;
    QTest::newRow("8x10") << 8 << 10
                          << QStringList{"No.16 ～ No. 9", "No.24 ～ No.17", "No.32 ～ No.25",
                                         "No.40 ～ No.33", "No.48 ～ No.41", "No.56 ～ No.49",
                                         "No.64 ～ No.57", "No.72 ～ No.65", "No.80 ～ No.73"}
                          << 5010 + 2030;
    QTest::newRow("3x2") << 3 << 2 << QStringList{"No. 6  ～ No. 4"} << 5010;
}

void tst_classrooms::nonPrintRowsDialogListsTheRoomsRows()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QStringList, captions);
    QFETCH(int, width);
    Module1::LoadSettings();
    // Row 9 is marked beforehand, then the settings are loaded again. In the 8 x 10 room its box
    // must come up checked; in the smaller rooms the stored mark must survive, although no box
    // shows it.
    Module1::SaveSetting(QStringLiteral("OptLine_9"), QStringLiteral("1"));
    Module1::LoadSettings();
    NOPLINE dialog(nullptr, *Room::Sized(columns, rows));
    QCOMPARE(dialog.size(), Platform::TwipsSize(width, 2220));
    QCOMPARE(int(dialog.Check1.size()), captions.size());
    for (int k = 0; k < captions.size(); ++k) {
        QCOMPARE(dialog.Check1[std::size_t(k)]->text(), captions.at(k));
        QVERIFY(dialog.rect().contains(dialog.Check1[std::size_t(k)]->geometry()));
        // Box k stands for row k + 2, so the checked one is k = 7, which exists only in the 8 x 10
        // room.
        QCOMPARE(dialog.Check1[std::size_t(k)]->isChecked(), k + 2 == 9);
        // Compares each pair of boxes once; overlapping boxes would hide a caption or take each
        // other's clicks.
        for (int j = k + 1; j < captions.size(); ++j)
            QVERIFY(!dialog.Check1[std::size_t(k)]->geometry().intersects(
                dialog.Check1[std::size_t(j)]->geometry()));
    }
    // OK writes the rows shown; the rows of larger rooms were never written by the start.
    dialog.Command1_Click(0);
    // For 6 x 6, rows 2 to 6 must now read 0, rows 8 and 10 must be unset and row 9 must still be
    // 1. Rows up to 7 that lie outside the room are not checked.
    for (int row = 2; row <= 10; ++row) {
        const QString stored = Module1::GetSetting(QStringLiteral("OptLine_%1").arg(row));
        if (row <= rows)
            QCOMPARE(stored, row == 9 ? QStringLiteral("1") : QStringLiteral("0"));
        else if (row > 7)
            QCOMPARE(stored, row == 9 ? QStringLiteral("1") : QString());
    }
}

// The dialog is not modal, so it can still be open when the result window changes to another room.
// Its boxes belong to the room it was built for, and keeping them would offer rows the new result
// does not have.
void tst_classrooms::nonPrintRowsDialogLeftOpenMakesWayForAnotherRoom()
{
    Module1::LoadSettings();
    RESULT* result = Forms::Get<RESULT>();
    result->ShowRoom(*Room::Sized(6, 6));
    result->show();
    result->mnuNoPrintLine->trigger();
    NOPLINE* dialog = Forms::IfLoaded<NOPLINE>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->Check1.size(), std::size_t(5));
    // The same room: the dialog stays as it is.
    result->mnuNoPrintLine->trigger();
    // The same pointer shows that the dialog was not rebuilt, which would have thrown away marks
    // the user had not yet confirmed.
    QCOMPARE(Forms::IfLoaded<NOPLINE>(), dialog);
    // A result of the default room gets the default rows.
    result->ShowRoom(Room());
    result->mnuNoPrintLine->trigger();
    dialog = Forms::IfLoaded<NOPLINE>();
    QVERIFY(dialog && dialog->isVisible());
    // The default room has 7 rows, hence 6 boxes; the last is row 7, from 7 x 4 = 28 down to 25.
    QCOMPARE(dialog->Check1.size(), std::size_t(6));
    QCOMPARE(dialog->Check1[5]->text(), QStringLiteral("No.28 ～ No.25"));
}

// Covers the corners of the allowed range: the largest room, the narrowest tall one and a single
// seat, along with the two class sizes used in the long test below.
void tst_classrooms::everySizeFitsTheLaptopScreen_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("8x10") << 8 << 10;
    QTest::newRow("8x5") << 8 << 5;
    QTest::newRow("6x6") << 6 << 6;
    QTest::newRow("1x10") << 1 << 10;
    QTest::newRow("1x1") << 1 << 1;
}

// Sets the room before any form is loaded, because the editor, the conditions screen and the
// result window must each come up with one widget per seat of that room. Each is then measured
// against its own container and the laptop's screen.
void tst_classrooms::everySizeFitsTheLaptopScreen()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    Module1::RefreshClockTexts();
    TheClass().useRoom(*Room::Sized(columns, rows));
    const int seats = columns * rows;

    TOUROKU* editor = Forms::Get<TOUROKU>();
    editor->show();
    QCOMPARE(int(editor->Text1.size()), seats);
    QWidget* editorClient = editor->centralWidget();
    QVERIFY(allInside(editor->Text1, editorClient));
    QVERIFY(allInside(editor->Label1, editorClient));
    verifyFitsLaptop(editor);
    Forms::Unload<TOUROKU>();

    COND* cond = Forms::Get<COND>();
    cond->show();
    QCOMPARE(int(cond->Text1.size()), seats);
    QCOMPARE(int(cond->Label4.size()), seats);
    // Seat fields, check boxes and their labels are measured in Frame2, the member names in
    // Frame1; the wrong frame would give mapTo a widget that is no ancestor.
    QVERIFY(allInside(cond->Text1, cond->Frame2));
    QVERIFY(allInside(cond->Check1, cond->Frame2));
    QVERIFY(allInside(cond->Label1, cond->Frame2));
    QVERIFY(allInside(cond->Label4, cond->Frame1));
    QVERIFY(cond->centralWidget()->rect().contains(cond->Frame2->geometry()));
    verifyFitsLaptop(cond);
    Forms::Unload<COND>();

    RESULT* result = Forms::Get<RESULT>();
    result->show();
    QCOMPARE(int(result->Label3.size()), seats);
    QVERIFY(allInside(result->Label3, result->ClientArea));
    QVERIFY(allInside(result->Label1, result->ClientArea));
    verifyFitsLaptop(result);
}

// The first class leaves one of 36 seats over, so a seat can be kept empty; the second fills all
// 40.
void tst_classrooms::rosterConditionsSeatChangePrintSaveAndReopen_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("members");
    QTest::newRow("elementary class, 35 in 6 x 6") << 6 << 6 << 35;
    QTest::newRow("junior high class, 40 in 8 x 5") << 8 << 5 << 40;
}

// One class goes the whole way, each stage using what the one before it produced: room, roster
// file, conditions, seat change, print, saved file, previous result, and a new start that reopens
// the file from the history.
void tst_classrooms::rosterConditionsSeatChangePrintSaveAndReopen()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, members);
    const Room room = *Room::Sized(columns, rows);
    const int seats = room.SeatCount();
    ScriptedDialogs& dialogs = TestEnv::dialogs();
    const QString folder = TestEnv::workFolder();
    Module1::SaveSetting("OptLogo", "0");
    PORONAMI* main = startProgram(folder);
    QVERIFY(chooseRoomSize(main, columns, rows));

    // New roster, typed into the editor of the room's size.
    const QStringList names = numberedNames(members);
    const QString rosterPath = QDir(folder).filePath("6年2組.MEM");
    dialogs.answerFile(rosterPath);
    dialogs.answerMessage(Platform::Answer::Ok); // 新規にメンバーを登録しました。
    bool typed = false;
    // The editor for a new roster holds up the toolbar command until it is closed, so the typing
    // is queued first. If the editor is missing or has the wrong number of fields, nothing is
    // typed and the check on `typed` fails.
    QTimer::singleShot(0, [&] {
        TOUROKU* editor = Forms::IfLoaded<TOUROKU>();
        if (!editor || int(editor->Text1.size()) != seats)
            return;
        for (int i = 0; i < names.size(); ++i)
            typeJapanese(editor->Text1[std::size_t(i)], names.at(i));
        typed = true;
        editor->Toolbar1Button[2]->trigger();
    });
    main->Toolbar1Button[2]->trigger();
    QVERIFY(typed);
    QCOMPARE(TheClass().room(), room);
    QCOMPARE(TheClass().memberCount(), members);
    QFile roster(rosterPath);
    QVERIFY(roster.open(QIODevice::ReadOnly));
    QCOMPARE(Platform::ReadAllFields(roster.readAll()), names);

    // Conditions: the first member on the last seat, the second on No.1; the back corner on
    // the left and No.2 empty (with 40 in 8 x 5 no seat may stay empty).
    COND* cond = Forms::IfLoaded<COND>();
    // Saving the new roster leads straight to the conditions screen; no further command is sent
    // here.
    QVERIFY(cond && cond->isVisible());
    QCOMPARE(int(cond->Text1.size()), seats);
    QCOMPARE(cond->Label4[std::size_t(members - 1)]->text(), names.constLast());
    // dragName takes the member's index from 0 and the seat number from 1, so this puts the first
    // member on the last seat and the next line puts the second member on seat 1.
    dragName(cond, 0, seats);
    dragName(cond, 1, 1);
    const QList<int> empty = members < seats ? QList<int>{2} : QList<int>{};
    for (int seat : empty)
        QTest::mouseClick(cond->Check1[std::size_t(seat - 1)], Qt::LeftButton);
    QCOMPARE(cond->Text1[std::size_t(seats - 1)]->text(), names.at(0));
    dialogs.answerMessage(Platform::Answer::Ok); // 条件を設定しました。
    cond->Toolbar1Button[2]->trigger();
    QCOMPARE(dialogs.messages().constLast().text, QString("条件を設定しました。"));

    // The seat change.
    runCountdownWhenShown();
    // The countdown's answer is arranged just before, since this trigger runs the whole seat
    // change and the result window is expected as soon as it returns.
    main->Toolbar1Button[8]->trigger();
    RESULT* result = Forms::IfLoaded<RESULT>();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->SeatRoom(), room);
    const QStringList seated = seatTexts(result);
    QCOMPARE(seated.size(), seats);
    // With 35 members in 6 x 6, seat 36 must hold 生徒01, seat 1 生徒02 and seat 2 a space; the other
    // names may land anywhere.
    QCOMPARE(seated.at(seats - 1), names.at(0));
    QCOMPARE(seated.at(0), names.at(1));
    for (int seat : empty)
        QCOMPARE(seated.at(seat - 1), QString(" "));
    QStringList expected = names;
    expected.sort();
    QCOMPARE(sortedNamesOnSeats(seated), expected);
    verifyFitsLaptop(result);

    // Print to PDF.
    const QString pdf = QDir(folder).filePath("result.pdf");
    // Starts as portrait, so landscape can only have come from the printer the program prepared.
    QPageLayout::Orientation offered = QPageLayout::Portrait;
    // The callback plays the user in the print dialog: it notes the orientation offered, then
    // turns the output into a PDF file so that no real printer is needed.
    dialogs.answerPrint(true, [pdf, &offered](QPrinter* p) {
        offered = p->pageLayout().orientation();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
    });
    result->Toolbar1Button[5]->trigger();
    QVERIFY(QFileInfo(pdf).size() > 1000);
    // A room wider than the default is offered across the page.
    QCOMPARE(offered, QPageLayout::Landscape);

    // Save: the seats and the shape line.
    const QString resultPath = QDir(folder).filePath("席替え.RLT");
    dialogs.answerFile(resultPath);
    dialogs.answerMessage(Platform::Answer::Ok); // ぽろなみ結果を保存しました。
    result->Toolbar1Button[2]->trigger();
    QCOMPARE(dialogs.messages().constLast().text, QString("ぽろなみ結果を保存しました。"));
    QFile saved(resultPath);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QStringList savedFields = Platform::ReadAllFields(saved.readAll());
    // The shape line adds three fields, its title and two numbers: 36 + 3 = 39 for the 6 x 6 room.
    QCOMPARE(savedFields.size(), seats + 3);
    QCOMPARE(savedFields.mid(seats),
             (QStringList{"教室の広さ", QString::number(columns), QString::number(rows)}));

    // The previous result shows the same seating in the same room.
    main = Forms::IfLoaded<PORONAMI>();
    QVERIFY(main && main->isVisible());
    QVERIFY(main->mnuResult->isEnabled());
    main->mnuResult->trigger();
    result = Forms::IfLoaded<RESULT>();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->SeatRoom(), room);
    // Compared without conversion: within the same run the seat kept empty still shows its space.
    QCOMPARE(seatTexts(result), seated);
    result->mnuOK->trigger();

    // Quit, set the default room again, start anew: the history entry opens in its own shape.
    main = Forms::IfLoaded<PORONAMI>();
    QVERIFY(main && main->isVisible());
    dialogs.answerMessage(Platform::Answer::Ok); // 終了しますか？
    main->Toolbar1Button[9]->trigger();
    TestEnv::destroyAllWindows();
    // Together with destroying the windows this stands for the end of the program: what appears
    // from here on has to come from stored settings and files.
    Module1::ResetState();
    main = startProgram(folder);
    // The current room now differs from the saved one, so the right shape below can only come from
    // the result file's own shape line.
    QVERIFY(chooseRoomSize(main, 4, 7));
    QAction* entry = historyEntry(main, "席替え.RLT");
    QVERIFY(entry);
    entry->trigger();
    result = Forms::IfLoaded<RESULT>();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->SeatRoom(), room);
    // A seat kept empty is a space on screen but reads back from the file as empty text, so the
    // expected seats are converted first.
    QCOMPARE(seatTexts(result), seatsAsReadBack(seated));
    // Checked last, so that a dialog nobody had scripted at any stage of the run fails the test
    // and its text is shown.
    QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join('\n')));
}

// These tests show real windows and so need a QApplication, which QTEST_MAIN creates when Qt
// Widgets is in use; the window-free variant would not do.
QTEST_MAIN(tst_classrooms)
#include "tst_classrooms.moc"
