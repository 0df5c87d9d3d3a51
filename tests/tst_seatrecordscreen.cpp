// The record of seat changes as a screen (ﾃﾞｰﾀ管理 → 席替えの記録): offered only for a roster
// with a record, its seat changes newest first, the chosen one shown on the result screen as a
// history entry is, each member's year with the window side kept in the settings, and every
// control reached by the keyboard and named for a screen reader.
#include "core/classmodel.h"
#include "core/module1.h"
#include "core/seatchangerecord.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "results/seatrecord.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using SeatChangeRecord::Entry;

class tst_seatrecordscreen : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup() { TestEnv::destroyAllWindows(); }
    void commandIsOfferedOnlyForARosterWithARecord();
    void damagedRecordIsToldAndLeftAsItIs();
    void chosenSeatChangeIsShownOnTheResultScreen_data();
    void chosenSeatChangeIsShownOnTheResultScreen();
    void yearTableFollowsTheRulesAndTheWindowSide();
    void everyControlIsReachedByTabAndNamed();
    void screenAndTablesAreHeardWithTheClassAndTheCurrentRows();
};

namespace {

QString Work(const QString& name)
{
    return QDir(TestEnv::workFolder()).filePath(name);
}

QString RecordFile()
{
    return Work(QStringLiteral("3年2組.LOG"));
}

QString Member(int i)
{
    return QStringLiteral("生徒%1").arg(i, 2, 10, QChar('0'));
}

// A roster of `count` members saved as 3年2組.MEM, in a room of columns × rows.
void OpenSavedRoster(int count, int columns = 4, int rows = 7)
{
    ClassModel& model = TheClass();
    model.useRoom(*Room::Sized(columns, rows));
    for (int i = 1; i <= count; ++i)
        model.addMember(Member(i));
    model.setRosterFile(Work(QStringLiteral("3年2組.MEM")));
    model.rulesFollowRosterFile();
}

// An entry of the first `count` members, seat by seat from No.1 in the given order.
Entry EntryOf(const QDateTime& when, const Room& room, const QList<int>& members,
              bool byHand = false)
{
    QStringList seats;
    for (int m : members)
        seats << (m == 0 ? QStringLiteral(" ") : Member(m));
    while (seats.size() < room.SeatCount())
        seats << QString();
    return {when, room, byHand, seats};
}

QStringList RowTexts(const QTableView* view, int row)
{
    QStringList texts;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

QString nameOf(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// Opens the screen from the main window's menu, runs `use` on it while it is open, and
// closes it afterwards if `use` left it open.
void WithRecordScreen(PORONAMI* main, const std::function<void(SEATRECORD*)>& use)
{
    bool reached = false;
    QTimer::singleShot(0, [&] {
        SEATRECORD* screen = Forms::IfLoaded<SEATRECORD>();
        const auto close = qScopeGuard([screen] {
            if (screen && screen->isVisible())
                screen->reject();
        });
        QVERIFY(screen && screen->isModal() && screen->isVisible());
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        reached = true;
        use(screen);
    });
    emit main->mnuDataManage->aboutToShow(); // the teacher opens the menu
    main->mnuSeatRecord->trigger();
    QVERIFY(reached);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void tst_seatrecordscreen::commandIsOfferedOnlyForARosterWithARecord()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    // The new item ends the data-management menu, its access key its own.
    QStringList captions;
    for (const QAction* action : main->mnuDataManage->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions,
             (QStringList{QStringLiteral("ｺﾋﾟｰ(&C)..."), QStringLiteral("名前の変更(&R)..."),
                          QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ(&B)..."), QStringLiteral("-"),
                          QStringLiteral("削除(&D)..."), QStringLiteral("-"),
                          QStringLiteral("席替えの記録(&H)...")}));

    auto offered = [main] {
        emit main->mnuDataManage->aboutToShow();
        return main->mnuSeatRecord->isEnabled();
    };
    QVERIFY(!offered()); // no roster
    OpenSavedRoster(3);
    QVERIFY(!offered()); // a saved roster that has had no seat change
    QVERIFY(
        SeatChangeRecord::AppendEntry(
            RecordFile(), EntryOf(QDateTime(QDate(2027, 4, 8), QTime(8, 45)), Room(), {1, 2, 3}))
            .ok);
    QVERIFY(offered());
    TheClass().forgetRules(); // a new roster, not saved
    QVERIFY(!offered());
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

void tst_seatrecordscreen::damagedRecordIsToldAndLeftAsItIs()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    OpenSavedRoster(3);
    const QByteArray damaged("not a record\r\n");
    {
        QFile file(RecordFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    emit main->mnuDataManage->aboutToShow();
    main->mnuSeatRecord->trigger();
    QVERIFY(!Forms::IsLoaded<SEATRECORD>());
    const QList<Asked> messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.startsWith(
                 QStringLiteral("席替えの記録のファイル「%1」を読めませんでした。\r")
                     .arg(QDir::toNativeSeparators(RecordFile()))),
             qPrintable(messages[0].text));
    QCOMPARE(messages[0].title, QStringLiteral("席替えの記録"));
    QCOMPARE(messages[0].icon, Platform::MsgIcon::Warning);
    // Only looked at: the file stays where and as it is.
    QFile file(RecordFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), damaged);
    QCOMPARE(QDir(TestEnv::workFolder()).entryList({QStringLiteral("*.damaged-*")}).size(), 0);
}

void tst_seatrecordscreen::chosenSeatChangeIsShownOnTheResultScreen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("double click") << "double click";
    QTest::newRow("結果を表示") << "button";
}

void tst_seatrecordscreen::chosenSeatChangeIsShownOnTheResultScreen()
{
    QFETCH(QString, how);
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    // Three seat changes of a class of 5: in the default room, in 3 × 2 changed by hand, and
    // in 2 × 3; the room now set is the default one.
    OpenSavedRoster(5);
    const QDate day(2027, 4, 8);
    const QList<Entry> entries = {
        EntryOf(QDateTime(day, QTime(8, 45, 10)), Room(), {1, 2, 3, 4, 5}),
        EntryOf(QDateTime(day.addMonths(1), QTime(9, 5)), *Room::Sized(3, 2), {5, 0, 4, 3, 2, 1},
                true),
        EntryOf(QDateTime(day.addMonths(2), QTime(13, 30)), *Room::Sized(2, 3), {2, 1, 4, 3, 5}),
    };
    for (const Entry& entry : entries)
        QVERIFY(SeatChangeRecord::AppendEntry(RecordFile(), entry).ok);
    const QByteArray recordBefore = [] {
        QFile file(RecordFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    WithRecordScreen(main, [&](SEATRECORD* screen) {
        QCOMPARE(screen->windowTitle(), QStringLiteral("席替えの記録"));
        QCOMPARE(screen->Heading->text(), QStringLiteral("名簿「3年2組」の席替え　3回"));
        QTableView* list = screen->EntryList;
        QCOMPARE(list->model()->rowCount(), 3);
        QCOMPARE(RowTexts(list, 0),
                 (QStringList{QStringLiteral("2027/06/08 13:30"), QStringLiteral("横2 × 縦3"),
                              QStringLiteral("5人"), QStringLiteral("なし")}));
        QCOMPARE(RowTexts(list, 1),
                 (QStringList{QStringLiteral("2027/05/08 09:05"), QStringLiteral("横3 × 縦2"),
                              QStringLiteral("5人"), QStringLiteral("あり")}));
        QCOMPARE(RowTexts(list, 2),
                 (QStringList{QStringLiteral("2027/04/08 08:45"), QStringLiteral("横4 × 縦7"),
                              QStringLiteral("5人"), QStringLiteral("なし")}));
        // The list has the keyboard; one row down is the seat change of May.
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex().row(), 1);
        if (how == QLatin1String("Enter")) {
            QTest::keyClick(list, Qt::Key_Return);
        } else if (how == QLatin1String("double click")) {
            const QRect cell = list->visualRect(list->model()->index(1, 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            QTest::mouseClick(screen->ShowButton, Qt::LeftButton);
        }
        QVERIFY(!screen->isVisible());
    });

    QVERIFY(!Forms::IsLoaded<SEATRECORD>());
    RESULT* result = Forms::IfLoaded<RESULT>();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->SeatRoom(), *Room::Sized(3, 2));
    QCOMPARE(result->ShownSeating(), Seating::asShown(*Room::Sized(3, 2), entries[1].seats));
    QCOMPARE(result->Label3[0]->text(), Member(5));
    QCOMPARE(result->Label3[1]->text(), QStringLiteral(" "));
    QVERIFY(result->FileName.isEmpty());
    // As a history entry: over the main window, which stays; the record gains nothing.
    QCOMPARE(Forms::IfLoaded<PORONAMI>(), main);
    QVERIFY(main->isVisible());
    QFile file(RecordFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), recordBefore);
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

void tst_seatrecordscreen::yearTableFollowsTheRulesAndTheWindowSide()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    // Four members in 3 × 3, one front row and three back rows (every row) by the rules; two
    // seat changes as the teacher sees them (No.1 at the right end of row 1), 生徒02 away the
    // second time:
    //   row 3:  .      .      生徒04        row 3:  生徒04 .      .
    //   row 2:  .      .      .             row 2:  .      .      .
    //   row 1:  生徒03 生徒02 生徒01        row 1:  .      生徒03 生徒01
    OpenSavedRoster(4, 3, 3);
    {
        QFile rules(Work(QStringLiteral("3年2組.RUL")));
        QVERIFY(rules.open(QIODevice::WriteOnly));
        rules.write("前の行数,1\r\n後ろの行数,3\r\n");
    }
    const Room room = *Room::Sized(3, 3);
    const QDate day(2027, 4, 8);
    QVERIFY(SeatChangeRecord::AppendEntry(
                RecordFile(), EntryOf(QDateTime(day, QTime(8, 0)), room, {1, 2, 3, 0, 0, 0, 4}))
                .ok);
    QVERIFY(
        SeatChangeRecord::AppendEntry(RecordFile(), EntryOf(QDateTime(day.addDays(30), QTime(8, 0)),
                                                            room, {1, 3, 0, 0, 0, 0, 0, 0, 4}))
            .ok);
    // No setting yet: the windows on the teacher's right, the column of No.1.
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptWindowSide")), QString());

    WithRecordScreen(main, [&](SEATRECORD* screen) {
        QTableView* table = screen->YearTable;
        QCOMPARE(table->model()->rowCount(), 4);
        QCOMPARE(screen->WindowSideCombo->currentText(), QStringLiteral("右（No.1 の列）"));
        // 名前, 回数, 前, 後ろ, 窓側, 廊下側, 隣になった人
        QCOMPARE(RowTexts(table, 0), (QStringList{Member(1), "2", "2", "2", "2", "0",
                                                  QStringLiteral("生徒02（1回）、生徒03（1回）")}));
        QCOMPARE(RowTexts(table, 2), (QStringList{Member(3), "2", "2", "2", "0", "1",
                                                  QStringLiteral("生徒01（1回）、生徒02（1回）")}));
        QCOMPARE(RowTexts(table, 3), (QStringList{Member(4), "2", "0", "2", "1", "1", ""}));
        QVERIFY(screen->ViewNote->text().contains(
            QStringLiteral("前：教卓から1行目まで　後ろ：いちばん後ろから3行")));
        QVERIFY(screen->ViewNote->text().contains(QStringLiteral("先生が教卓から教室を見た向き")));
        QCOMPARE(table->model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("窓側の列（右端）に座った回数"));

        // The windows on the left, chosen with the keyboard: the two columns change places.
        screen->WindowSideCombo->setFocus();
        QTest::keyClick(screen->WindowSideCombo, Qt::Key_Down);
        QCOMPARE(screen->WindowSideCombo->currentText(), QStringLiteral("左"));
        QCOMPARE(RowTexts(table, 0).mid(4, 2), (QStringList{"0", "2"}));
        QCOMPARE(RowTexts(table, 2).mid(4, 2), (QStringList{"1", "0"}));
        QCOMPARE(table->model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("窓側の列（左端）に座った回数"));
    });
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptWindowSide")), QStringLiteral("left"));
    // Kept for the next time the screen opens.
    WithRecordScreen(main, [](SEATRECORD* screen) {
        QCOMPARE(screen->WindowSideCombo->currentText(), QStringLiteral("左"));
        QCOMPARE(screen->YearBounds().window, SeatChangeYear::WindowSide::Left);
    });
}

void tst_seatrecordscreen::everyControlIsReachedByTabAndNamed()
{
    OpenSavedRoster(2);
    SEATRECORD screen({EntryOf(QDateTime(QDate(2027, 4, 8), QTime(8, 0)), Room(), {2, 1})});
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    const QList<QWidget*> order = {screen.EntryList,       screen.ShowButton,  screen.YearTable,
                                   screen.WindowSideCombo, screen.CloseButton, screen.HelpButton};
    QCOMPARE(QApplication::focusWidget(), order.first());
    for (int step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order.at(step % order.size()));
    }
    for (QWidget* control : order)
        QVERIFY2(!nameOf(control).isEmpty(), control->metaObject()->className());
    QCOMPARE(nameOf(screen.EntryList), QStringLiteral("席替えの一覧（新しい順）"));
    QCOMPARE(nameOf(screen.YearTable), QStringLiteral("一人ずつの一年"));
    // A screen reader reads each cell with its column's heading.
    for (const auto& [view, headings] :
         {std::pair{screen.EntryList, QStringList{"日時", "教室", "人数", "手直し"}},
          std::pair{screen.YearTable,
                    QStringList{"名前", "回数", "前", "後ろ", "窓側", "廊下側", "隣になった人"}}}) {
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(view)->tableInterface();
        QVERIFY(table);
        QStringList read;
        for (int column = 0; column < table->columnCount(); ++column)
            read << table->columnDescription(column);
        QCOMPARE(read, headings);
    }
    // A cell is heard with its column, not as a bare number.
    auto heard = [](QTableView* view, int row, int column) {
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(view)->tableInterface();
        QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
        return cell ? cell->text(QAccessible::Name) : QString();
    };
    QCOMPARE(heard(screen.EntryList, 0, 3), QStringLiteral("手直し なし"));
    QCOMPARE(heard(screen.YearTable, 0, 0), Member(1));
    QCOMPARE(heard(screen.YearTable, 0, 2), QStringLiteral("前 1回"));
    QCOMPARE(heard(screen.YearTable, 1, 6), QStringLiteral("隣になった人 生徒01（1回）"));

    // The access keys of the labels lead to their controls; Esc closes.
    QTest::keyClick(&screen, Qt::Key_W, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), screen.WindowSideCombo);
    QTest::keyClick(&screen, Qt::Key_T, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), screen.YearTable);
    QTest::keyClick(&screen, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), screen.EntryList);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!screen.isVisible());
}

void tst_seatrecordscreen::screenAndTablesAreHeardWithTheClassAndTheCurrentRows()
{
    OpenSavedRoster(3);
    SEATRECORD screen({EntryOf(QDateTime(QDate(2027, 4, 8), QTime(8, 0)), Room(), {2, 1, 3}),
                       EntryOf(QDateTime(QDate(2027, 5, 10), QTime(9, 30)), Room(), {3, 2, 1})});
    screen.show();
    screen.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    QCOMPARE(nameOf(&screen), QStringLiteral("席替えの記録　名簿「3年2組」の席替え　2回"));
    auto description = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
    };
    const QString enter = QStringLiteral("Enter で、選んだ席替えを結果の画面に表示します");
    const QString oneRowEach = QStringLiteral(
        "一人一行。席替えの回数、前の行・後ろの行・窓側の列・廊下側の列に座った回数、"
        "隣になった人と回数");
    QCOMPARE(description(screen.EntryList),
             QStringLiteral("選んでいる席替え：2027/05/10 09:30。") + enter);
    QTest::keyClick(screen.EntryList, Qt::Key_Down);
    QCOMPARE(description(screen.EntryList),
             QStringLiteral("選んでいる席替え：2027/04/08 08:00。") + enter);
    QCOMPARE(description(screen.YearTable), QStringLiteral("いまの行：生徒01。") + oneRowEach);
    screen.YearTable->setFocus();
    QTest::keyClick(screen.YearTable, Qt::Key_Down);
    QCOMPARE(description(screen.YearTable), QStringLiteral("いまの行：生徒02。") + oneRowEach);
    // Sorted by a column, the row keeps its member.
    screen.YearTable->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(screen.YearTable->currentIndex().data().toString(), Member(2));
    QCOMPARE(description(screen.YearTable), QStringLiteral("いまの行：生徒02。") + oneRowEach);
}

QTEST_MAIN(tst_seatrecordscreen)
#include "tst_seatrecordscreen.moc"
