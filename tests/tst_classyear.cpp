// A class's year through the real screens: 35 pupils in a room of 6 × 6 with a seat at the
// door fixed in the roster's rules (指定席) and 全員移動,隣も,3, seated four times months apart,
// the program started afresh each time and every result saved into a folder of its own. The door seat holds, nobody
// takes a seat or sits beside a neighbour of the last three seat changes again, and the record
// of seat changes lists all four with each pupil's year.
#include "conditions/cond.h"
#include "core/module1.h"
#include "core/room.h"
#include "core/rosters/rosterfile.h"
#include "core/seatchangerecord.h"
#include "mainwindow/poronami.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "results/result.h"
#include "results/seatrecord.h"
#include "rosters/touroku.h"
#include "support/road.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Road;

class tst_classyear : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup()
    {
        Platform::SetClock(nullptr);
        TestEnv::destroyAllWindows();
    }
    void fourSeatChangesAcrossRestartsKeepTheDoorSeatAndTheYearsRules();
};

namespace {

constexpr int kColumns = 6;
constexpr int kPupils = 35;
const Room kRoom = *Room::Sized(kColumns, 6);
constexpr int kDoorSeat = 6; // the front row's end at the teacher's left, by the door
const QString kDoorPupil = QStringLiteral("生徒07");

QString Pupil(int i)
{
    return QStringLiteral("生徒%1").arg(i, 2, 10, QChar('0'));
}

} // namespace

void tst_classyear::fourSeatChangesAcrossRestartsKeepTheDoorSeatAndTheYearsRules()
{
    ScriptedDialogs& dialogs = TestEnv::dialogs();
    const QString folder = TestEnv::workFolder();
    Module1::SaveSetting("OptLogo", "0");
    SaveRoomSetting(kRoom);
    // The class's roster and its rules, set once for the year: the door seat, everyone moves.
    Roster roster(Room::MaxSeatCount);
    QStringList pupils;
    for (int i = 1; i <= kPupils; ++i) {
        pupils << Pupil(i);
        roster.add(Pupil(i));
    }
    const QString rosterPath = QDir(folder).filePath(QStringLiteral("3年2組.MEM"));
    QVERIFY(WriteRosterFile(rosterPath, roster).ok);
    {
        QFile rules(QDir(folder).filePath(QStringLiteral("3年2組.RUL")));
        QVERIFY(rules.open(QIODevice::WriteOnly));
        rules.write(QStringLiteral("全員移動,隣も,3\r\n指定席,%1,%2\r\n")
                        .arg(kDoorPupil)
                        .arg(kDoorSeat)
                        .toUtf8());
    }

    FixedClock clock;
    Platform::SetClock(&clock);
    const QList<QDate> days = {QDate(2027, 4, 8), QDate(2027, 6, 1), QDate(2027, 9, 1),
                               QDate(2027, 11, 8)};
    QList<QStringList> year; // the seatings drawn, oldest first
    for (int change = 0; change < days.size(); ++change) {
        // The program starts afresh on the day of the seat change.
        TestEnv::destroyAllWindows();
        Module1::ResetState();
        clock.time = QDateTime(days.at(change), QTime(8, 40));
        PORONAMI* main = startProgram(folder);

        // Open the roster and save it as it is: the conditions screen opens.
        dialogs.answerFile(rosterPath);
        main->mnuFileOpen->trigger();
        TOUROKU* editor = Forms::IfLoaded<TOUROKU>();
        QVERIFY(editor && editor->isVisible());
        dialogs.answerFile(rosterPath);
        dialogs.answerMessage(Platform::Answer::Ok); // メンバーを修正しました。
        editor->mnuNewFile->trigger();
        COND* cond = Forms::IfLoaded<COND>();
        QVERIFY(cond && cond->isVisible());
        // Nothing to set on it: the door seat is the rules'.
        dialogs.answerMessage(Platform::Answer::Ok); // 条件を設定しました。
        cond->Toolbar1Button[2]->trigger();

        // The first seat change of the year has nothing to move away from: asked, and done
        // without 全員移動.
        if (change == 0)
            dialogs.answerMessage(Platform::Answer::Ok);
        runCountdownWhenShown();
        main->Toolbar1Button[8]->trigger(); // ぽろなみ実行
        if (change == 0)
            QVERIFY(dialogs.messages().constLast().text.startsWith(
                QStringLiteral("この名簿の前回の席替えが見つからないため")));
        RESULT* result = Forms::IfLoaded<RESULT>();
        QVERIFY(result && result->isVisible());
        const QStringList seats = seatTexts(result);
        QCOMPARE(seats.size(), kColumns * 6);
        QStringList sorted = pupils;
        sorted.sort();
        QCOMPARE(sortedNamesOnSeats(seats), sorted);
        QCOMPARE(seats.at(kDoorSeat - 1), kDoorPupil);
        // Nobody on a seat of the last three seat changes (but the door seat, held on purpose),
        // no two side by side who sat side by side in any of them.
        const QSet<QStringList> pairs = pairsSideBySide(kRoom, seats);
        for (const QStringList& before : year.mid(std::max<qsizetype>(0, year.size() - 3))) {
            for (int seat = 1; seat <= int(seats.size()); ++seat) {
                if (seats.at(seat - 1) != kDoorPupil && !seats.at(seat - 1).trimmed().isEmpty())
                    QVERIFY2(
                        seats.at(seat - 1) != before.at(seat - 1),
                        qPrintable(QStringLiteral("No.%1 %2").arg(seat).arg(seats.at(seat - 1))));
            }
            for (const QStringList& pair : pairsSideBySide(kRoom, before))
                QVERIFY2(!pairs.contains(pair), qPrintable(pair.join(QLatin1Char(' '))));
        }
        year << seats;
        QCOMPARE(SeatChangeRecord::ReadRecord(QDir(folder).filePath(QStringLiteral("3年2組.LOG")))
                     .entries.size(),
                 change + 1);

        // Saved into a folder of its own.
        const QString resultFolder =
            QDir(folder).filePath(QStringLiteral("%1月").arg(days.at(change).month()));
        QVERIFY(QDir().mkpath(resultFolder));
        dialogs.answerFile(QDir(resultFolder).filePath(QStringLiteral("席替え.RLT")));
        dialogs.answerMessage(Platform::Answer::Ok); // ぽろなみ結果を保存しました。
        result->Toolbar1Button[2]->trigger();
        QVERIFY(QFile::exists(QDir(resultFolder).filePath(QStringLiteral("席替え.RLT"))));
        QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join('\n')));
        QCOMPARE(dialogs.pendingAnswers(), 0);
    }

    // The record of the year, from the main window that came back after the last save.
    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    QVERIFY(main && main->isVisible());
    emit main->mnuDataManage->aboutToShow();
    QVERIFY(main->mnuSeatRecord->isEnabled());
    bool looked = false;
    QTimer::singleShot(0, [&] {
        SEATRECORD* screen = Forms::IfLoaded<SEATRECORD>();
        QVERIFY(screen);
        const auto close = qScopeGuard([screen] { screen->reject(); });
        QTableView* list = screen->EntryList;
        QCOMPARE(list->model()->rowCount(), 4);
        for (int row = 0; row < 4; ++row) {
            QCOMPARE(list->model()->index(row, 0).data().toString(),
                     QDateTime(days.at(3 - row), QTime(8, 40)).toString("yyyy/MM/dd HH:mm"));
            QCOMPARE(list->model()->index(row, 1).data().toString(), QStringLiteral("横6 × 縦6"));
            QCOMPARE(list->model()->index(row, 2).data().toString(), QStringLiteral("35人"));
        }
        // Each pupil's year, counted afresh from the four seatings shown: front rows 1-2, back
        // rows 5-6, the window column No.1's (the default), the corridor column at the other end.
        const QList<SeatChangeYear::MemberYear>& table = screen->Year();
        QCOMPARE(table.size(), kPupils);
        for (int i = 0; i < kPupils; ++i) {
            const SeatChangeYear::MemberYear& member = table.at(i);
            QCOMPARE(member.name, pupils.at(i));
            int front = 0, back = 0, window = 0, corridor = 0;
            QMap<QString, int> beside;
            for (const QStringList& seats : year) {
                const int seat = int(seats.indexOf(member.name)) + 1;
                front += kRoom.RowOf(seat) <= 2;
                back += kRoom.RowOf(seat) >= 5;
                window += kRoom.PositionOf(seat) == 1;
                corridor += kRoom.PositionOf(seat) == kColumns;
                for (int next : {seat - 1, seat + 1}) {
                    if (next >= 1 && next <= int(seats.size()) &&
                        kRoom.RowOf(next) == kRoom.RowOf(seat) &&
                        !seats.at(next - 1).trimmed().isEmpty())
                        ++beside[seats.at(next - 1)];
                }
            }
            QMap<QString, int> shownBeside;
            for (const SeatChangeYear::Neighbour& n : member.beside)
                shownBeside[n.name] = n.times;
            QCOMPARE(member.seatChanges, 4);
            QCOMPARE(member.front, front);
            QCOMPARE(member.back, back);
            QCOMPARE(member.window, window);
            QCOMPARE(member.corridor, corridor);
            QCOMPARE(shownBeside, beside);
            // Under 隣も over three seat changes nobody sits beside anyone twice in four.
            for (int times : beside)
                QCOMPARE(times, 1);
            QCOMPARE(screen->YearTable->model()->index(i, 6).data().toString(),
                     SeatChangeYear::BesideText(member));
        }
        const SeatChangeYear::MemberYear& door = table.at(pupils.indexOf(kDoorPupil));
        QCOMPARE((QList<int>{door.front, door.back, door.window, door.corridor}),
                 (QList<int>{4, 0, 0, 4}));
        looked = true;
    });
    main->mnuSeatRecord->trigger();
    QVERIFY(looked);
}

QTEST_MAIN(tst_classyear)
#include "tst_classyear.moc"
