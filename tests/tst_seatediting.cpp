// The teacher's hand on a drawn seating: swaps by mouse and keyboard with undo, fixed members
// moved only after a question, the rules checked after each change, seats kept while the rest
// are drawn again, and the edited seating in the saved file and the sheet.
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/conditions/commit.h"
#include "core/module1.h"
#include "core/results/result_export.h"
#include "core/results/resultfile.h"
#include "core/seatchangerecord.h"
#include "core/seatrules/handcheck.h"
#include "core/seatrules/keptseats.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "results/seat_editing.h"
#include "support/road.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

class tst_seatediting : public QObject {
    Q_OBJECT
private slots:
    void init();
    void swapsByMouseAndKeyboardAreUndoneAndRedone();
    void membersFixedByTheConditionsMoveOnlyAfterOk_data();
    void membersFixedByTheConditionsMoveOnlyAfterOk();
    void brokenRulesAreNamed_data();
    void brokenRulesAreNamed();
    void handChangesOffTheSexPatternAreNamed_data();
    void handChangesOffTheSexPatternAreNamed();
    void aBrokenPairIsFramedAndNamedOnTheScreen();
    void pairsSideBySideAndBackRowsAreNamedAfterAHandChange();
    void theRulesLookBackPastTheSeatingBeingChanged();
    void keptSeatsStayAndTheRestAreDrawnUnderTheRules();
    void aRedrawThatCannotKeepTheRulesIsNamedBeforeTheCountdown();
    void savedFileAndSheetHoldTheEditedSeating();
    void commandsFollowTheOptionsMenuWithTheirOwnKeys();
    void aResultFromAFileIsEditedOnTheScreen();
    void theClassSeatingReopenedFromItsFileIsEditedOnTheScreen();
    void aSeatChangeOf35IsChangedByHandAndShownSoAgainAsThePreviousResult();
    void aDrawnClassIsChangedByHandAndItsFilePageAndSheetShowTheChange();
};

namespace {

QString pupil(int n)
{
    return QStringLiteral("生徒%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A class of `count` pupils (生徒01 first) in a room of columns x rows; its names.
QStringList classOf(int count, int columns = 5, int rows = 8)
{
    TheClass().useRoom(*Room::Sized(columns, rows));
    QStringList names;
    for (int k = 1; k <= count; ++k)
        names << pupil(k);
    TestEnv::setMembers(names);
    return names;
}

// The seat change command run from the main window, its countdown stepped; its result screen.
RESULT* seatChange()
{
    Forms::Get<PORONAMI>()->show();
    Road::runCountdownWhenShown();
    Commands::SeatChange();
    return Forms::IfLoaded<RESULT>();
}

// An empty history list in the working folder, for saving results into.
void emptyHistoryList()
{
    QFile list(QDir(TestEnv::workFolder()).filePath(Module1::HistoryListName));
    if (!list.open(QIODevice::WriteOnly))
        qFatal("no history list");
}

// A drawn seating of `count` pupils, pupil k on seat k, in a room of columns x rows, shown on
// the result screen as a seat change shows it.
RESULT* showDrawn(int count, int columns = 5, int rows = 8)
{
    ClassModel& model = TheClass();
    const QStringList names = classOf(count, columns, rows);
    QStringList seats = names;
    while (seats.size() < model.seatCount())
        seats << QString();
    const std::optional<Seating> drawn = Seating::place(model.room(), model.roster(), seats, names);
    const bool taken = drawn && model.takeSeating(*drawn, ClassModel::SeatingSource::Shuffle);
    if (!taken)
        qFatal("the test's seating was refused");
    RESULT* result = Forms::Get<RESULT>();
    result->ShowSeating(*model.seating());
    result->show();
    result->activateWindow();
    if (!QTest::qWaitForWindowActive(result))
        qWarning("the result screen is not active");
    return result;
}

QLabel* box(RESULT* r, int seat)
{
    return r->Label3[std::size_t(seat - 1)];
}

// Presses on seat `from`, moves beyond the drag distance and lets go over seat `to`.
void drag(RESULT* r, int from, int to)
{
    QLabel* source = box(r, from);
    const QPoint start = source->rect().center();
    const QPoint end = source->mapFrom(r->ClientArea, box(r, to)->geometry().center());
    auto send = [source](QEvent::Type type, QPoint at, Qt::MouseButton button,
                         Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, source->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(source, &event);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (start + end) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

void key(RESULT* r, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : static_cast<QWidget*>(r), k, modifiers);
}

QString description(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// Every member on exactly one seat, the class's seating as the screen shows it.
void verifyScreenIsTheClass(RESULT* r)
{
    const std::optional<Seating>& seating = TheClass().seating();
    QVERIFY(seating);
    QCOMPARE(Road::seatTexts(r), seating->seatTexts());
    QVERIFY(Seating::place(seating->room(), TheClass().roster(), seating->seatTexts(),
                           TheClass().members()));
}

void writeRules(const QString& text)
{
    const QString path = QDir(TestEnv::workFolder()).filePath(QStringLiteral("組.RUL"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    TheClass().setRulesFile(path);
}

// Steps the short countdown to its end from inside its modal display; says whether it came.
void runShortCountdownWhenShown(bool* shown)
{
    QTimer::singleShot(0, [shown] {
        if (auto* countdown = qobject_cast<ShortCountdown*>(QApplication::activeModalWidget())) {
            *shown = true;
            QCOMPARE(countdown->Number->text(), QStringLiteral("3"));
            for (int i = 0; i < 3 && countdown->isVisible(); ++i)
                countdown->Tick();
        }
    });
}

// The names of a sheet (表として保存), one per seat, No.1 first: its lines "No.,row,position,
// name" under the line of their captions.
QStringList sheetSeats(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    qsizetype i = 0;
    while (i < lines.size() && !lines.at(i).startsWith(QStringLiteral("座席番号,")))
        ++i;
    QStringList seats;
    for (++i; i < lines.size() && !lines.at(i).isEmpty(); ++i)
        seats << lines.at(i).section(QLatin1Char(','), 3);
    return seats;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names of the screen's seats row by row as they stand on it, left to right, one row a
// line, the row farthest from the desk first, as a printed page reads them.
QStringList rowsAsSeen(RESULT* r)
{
    QMap<int, QMap<int, QString>> byTop;
    for (int seat = 1; seat <= r->SeatRoom().SeatCount(); ++seat) {
        const QRect at = r->Label3[std::size_t(seat - 1)]->geometry();
        const QString name = r->ShownSeating().at(seat).trimmed();
        if (!name.isEmpty())
            byTop[at.top()][at.left()] = name;
    }
    QStringList rows;
    for (const QMap<int, QString>& row : byTop)
        rows << QStringList(row.values()).join(QLatin1Char(' '));
    return rows;
}

// The lines of a page's text that hold names, their words joined by one blank.
QStringList nameLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty() && words.first().startsWith(QStringLiteral("生徒")))
            lines << words.join(QLatin1Char(' '));
    }
    return lines;
}

} // namespace

void tst_seatediting::init()
{
    TestEnv::reset();
}

void tst_seatediting::swapsByMouseAndKeyboardAreUndoneAndRedone()
{
    RESULT* r = showDrawn(35);
    QCOMPARE(r->windowTitle(), QStringLiteral("ぽろなみ結果"));
    QStringList expected = Road::seatTexts(r);

    // Three by mouse: two swaps and a move onto an empty seat.
    drag(r, 1, 2);
    QCOMPARE(r->Editing->lastAnnouncement(),
             QStringLiteral("No.1 生徒01 と No.2 生徒02 を入れ替えました"));
    drag(r, 3, 10);
    drag(r, 5, 38);
    QCOMPARE(r->Editing->lastAnnouncement(), QStringLiteral("No.5 生徒05 を No.38 に移しました"));
    expected.swapItemsAt(0, 1);
    expected.swapItemsAt(2, 9);
    expected.swapItemsAt(4, 37);
    QCOMPARE(Road::seatTexts(r), expected);
    verifyScreenIsTheClass(r);
    QCOMPARE(r->windowTitle(), QStringLiteral("ぽろなみ結果（手で変更）"));
    QVERIFY(TheClass().seatingChangedByHand());

    // Two by keyboard: Space picks up, an arrow key goes to the next seat, Space puts down.
    // Seat numbers run from right to left, rows away from the desk (upwards).
    box(r, 6)->setFocus();
    key(r, Qt::Key_Space);
    QCOMPARE(r->Editing->pickedSeat(), 6);
    key(r, Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), box(r, 7));
    key(r, Qt::Key_Space);
    QCOMPARE(r->Editing->lastAnnouncement(),
             QStringLiteral("No.6 生徒06 と No.7 生徒07 を入れ替えました"));
    QCOMPARE(description(box(r, 7)), r->Editing->lastAnnouncement());
    box(r, 12)->setFocus();
    key(r, Qt::Key_Space);
    key(r, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), box(r, 17));
    key(r, Qt::Key_Space);
    expected.swapItemsAt(5, 6);
    expected.swapItemsAt(11, 16);
    QCOMPARE(Road::seatTexts(r), expected);
    // Esc puts a picked-up seat back.
    key(r, Qt::Key_Space);
    key(r, Qt::Key_Down);
    key(r, Qt::Key_Escape);
    QCOMPARE(r->Editing->pickedSeat(), 0);
    QCOMPARE(r->Editing->lastAnnouncement(), QStringLiteral("入れ替えをやめました"));
    QCOMPARE(Road::seatTexts(r), expected);

    // Ctrl+Z undoes the last swap, Ctrl+Y does it again; the class follows.
    key(r, Qt::Key_Z, Qt::ControlModifier);
    QStringList undone = expected;
    undone.swapItemsAt(11, 16);
    QCOMPARE(Road::seatTexts(r), undone);
    QCOMPARE(r->Editing->lastAnnouncement(),
             QStringLiteral("元に戻しました：No.12 生徒12 と No.17 生徒17 を入れ替えました"));
    verifyScreenIsTheClass(r);
    key(r, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Road::seatTexts(r), expected);
    verifyScreenIsTheClass(r);

    // Undone back to the draw: as drawn, and the window says so.
    while (r->Editing->Stack->canUndo())
        r->Editing->Undo->trigger();
    QCOMPARE(Road::seatTexts(r), TheClass().seatChangesThisRun().back().seatTexts());
    QCOMPARE(r->windowTitle(), QStringLiteral("ぽろなみ結果"));
    QVERIFY(!TheClass().seatingChangedByHand());
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

void tst_seatediting::membersFixedByTheConditionsMoveOnlyAfterOk_data()
{
    QTest::addColumn<Platform::Answer>("answer");
    QTest::addColumn<bool>("moved");
    QTest::newRow("OK") << Platform::Answer::Ok << true;
    QTest::newRow("キャンセル") << Platform::Answer::Cancel << false;
}

void tst_seatediting::membersFixedByTheConditionsMoveOnlyAfterOk()
{
    QFETCH(Platform::Answer, answer);
    QFETCH(bool, moved);
    RESULT* r = showDrawn(3, 4, 7);
    SeatTexts fixed;
    fixed[1] = pupil(2); // seat No.2
    QVERIFY(CommitConditions(fixed, SeatTicks()).ok);
    TestEnv::dialogs().clear();
    r->ShowSeating(*TheClass().seating());

    TestEnv::dialogs().answerMessage(answer);
    drag(r, 2, 3);
    const auto asked = TestEnv::dialogs().messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("No.2 の 生徒02 は条件設定で固定した席です。\r"
                                           "動かしてもよろしいですか？"));
    QCOMPARE(asked[0].buttons, Platform::MsgButtons::OkCancel);
    QCOMPARE(asked[0].icon, Platform::MsgIcon::Question);
    QCOMPARE(box(r, 3)->text(), moved ? pupil(2) : pupil(3));
    QCOMPARE(r->Editing->Stack->count(), moved ? 1 : 0);
    if (moved) // the moved member breaks the condition, and it says so
        QCOMPARE(r->Editing->RuleLine->text(), QStringLiteral("「条件：生徒02 の席は No.2 です」"));
}

void tst_seatediting::brokenRulesAreNamed_data()
{
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("seats");
    QTest::addColumn<QStringList>("broken");

    // Room of 4 x 7: No.1..4 the first row (right to left), No.5 behind No.1.
    const QStringList none(28);
    auto seats = [](std::initializer_list<std::pair<int, const char*>> taken) {
        QStringList s(28);
        for (const auto& [seat, name] : taken)
            s[seat - 1] = QString::fromUtf8(name);
        return s;
    };
    QTest::newRow("離す 隣") << none << "離す,大野　陸,藤田　隼\n"
                             << seats({{1, "大野　陸"}, {2, "藤田　隼"}, {3, "佐藤"}})
                             << QStringList{"1,2:離す：大野　陸 と 藤田　隼 が隣です"};
    QTest::newRow("離す 前後と斜め") << none << "離す,大野　陸,藤田　隼\n離す,佐藤,藤田　隼\n"
                                     << seats({{1, "大野　陸"}, {5, "藤田　隼"}, {2, "佐藤"}})
                                     << QStringList{"1,5:離す：大野　陸 と 藤田　隼 が前後です",
                                                    "2,5:離す：佐藤 と 藤田　隼 が斜め隣です"};
    QTest::newRow("離す 離れている")
        << none << "離す,大野　陸,藤田　隼\n"
        << seats({{1, "大野　陸"}, {3, "藤田　隼"}, {2, "佐藤"}}) << QStringList{};
    QTest::newRow("前") << none << "前,佐藤\n前の行数,1\n"
                        << seats({{1, "大野　陸"}, {2, "藤田　隼"}, {6, "佐藤"}})
                        << QStringList{"6:前：佐藤 が前から1行より後ろです"};
    // No.25..28 the back row.
    QTest::newRow("後") << none << "後,佐藤\n後,大野　陸\n後ろの行数,1\n"
                        << seats({{25, "大野　陸"}, {2, "藤田　隼"}, {21, "佐藤"}})
                        << QStringList{"21:後：佐藤 が後ろから1行の席ではありません"};
    QTest::newRow("隣にする 前後と斜め")
        << none << "隣にする,大野　陸,藤田　隼\n隣にする,佐藤,藤田　隼\n"
        << seats({{1, "大野　陸"}, {5, "藤田　隼"}, {2, "佐藤"}})
        << QStringList{"1,5:隣にする：大野　陸 と 藤田　隼 が隣ではありません",
                       "2,5:隣にする：佐藤 と 藤田　隼 が隣ではありません"};
    QTest::newRow("隣にする 隣") << none << "隣にする,大野　陸,藤田　隼\n後,佐藤\n"
                                 << seats({{4, "大野　陸"}, {3, "藤田　隼"}, {28, "佐藤"}})
                                 << QStringList{};
    QStringList fixed = none;
    fixed[0] = QStringLiteral("大野　陸");
    fixed[3] = QStringLiteral("-");
    QTest::newRow("固定と空ける席")
        << fixed << "" << seats({{2, "大野　陸"}, {1, "藤田　隼"}, {4, "佐藤"}})
        << QStringList{"1,2:条件：大野　陸 の席は No.1 です",
                       "4:条件：No.4 は空ける席です（佐藤 が座っています）"};
    // The rules' 指定席 and 空席 beside the conditions' own: each named for where it comes from.
    QStringList door = none;
    door[0] = QStringLiteral("藤田　隼");
    QTest::newRow("指定席と空席") << door << "指定席,大野　陸,12\n空席,4\n"
                                  << seats({{12, "佐藤"}, {1, "大野　陸"}, {4, "藤田　隼"}})
                                  << QStringList{
                                         "1,4:条件：藤田　隼 の席は No.1 です",
                                         "4:空席：No.4 は空ける席です（藤田　隼 が座っています）",
                                         "1,12:指定席：大野　陸 の席は No.12 です"};
}

void tst_seatediting::brokenRulesAreNamed()
{
    QFETCH(QStringList, conditions);
    QFETCH(QString, rules);
    QFETCH(QStringList, seats);
    QFETCH(QStringList, broken);
    Rules::DrawRequest request;
    request.members = QStringList{"大野　陸", "藤田　隼", "佐藤"};
    request.rules = Rules::ParseRules(rules.toUtf8(), request.members).rules;
    request.conditions = Rules::WithKeptSeats(conditions, request.rules, request.room);
    QStringList found;
    for (const Rules::BrokenRule& rule : Rules::BrokenRules(request, seats)) {
        QStringList numbers;
        for (int seat : rule.seats)
            numbers << QString::number(seat);
        found << numbers.join(QLatin1Char(',')) + QLatin1Char(':') + rule.text;
    }
    QCOMPARE(found, broken);
}

void tst_seatediting::handChangesOffTheSexPatternAreNamed_data()
{
    // Room of 4 x 2: No.1..4 the first row, No.5..8 behind. 市松 puts the boys on No.1, 3, 6, 8
    // or on No.2, 4, 5, 7; 列 on No.1, 3, 5, 7 or on No.2, 4, 6, 8. A seating is written seat
    // by seat, "・" for a free seat; names beginning with 男 are boys, with 女 girls.
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("conditions"); // "2=女1": seat No.2 fixed to 女1
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("asDrawn");
    QTest::addColumn<QString>("seats");
    QTest::addColumn<QString>("broken");
    const QString checker = QStringLiteral("男女の並び,市松\n");
    QTest::newRow("市松") << checker << ""
                          << ""
                          << ""
                          << "男1 女1 男2 女2 女3 男3 女4 男4"
                          << "";
    QTest::newRow("市松 the other way round") << checker << ""
                                              << ""
                                              << ""
                                              << "女1 男1 女2 男2 男3 女3 男4 女4"
                                              << "";
    QTest::newRow("市松 one swap") << checker << ""
                                   << ""
                                   << ""
                                   << "女1 男1 男2 女2 女3 男3 女4 男4"
                                   << "1,2:男女の並び：市松の並びから 2 人が外れています";
    QTest::newRow("列") << "男女の並び,列\n"
                        << ""
                        << ""
                        << ""
                        << "男1 女1 男2 女2 男3 女3 男4 女4"
                        << "";
    QTest::newRow("列 one swap") << "男女の並び,列\n"
                                 << ""
                                 << ""
                                 << ""
                                 << "男1 女1 男2 女2 女3 男3 男4 女4"
                                 << "5,6:男女の並び：列の並びから 2 人が外れています";
    // Five boys for four boys' seats: one boy off, as the numbers push him.
    QTest::newRow("a boy more, as far as the numbers allow") << checker << ""
                                                             << ""
                                                             << ""
                                                             << "男1 女1 男2 女2 男5 男3 女3 男4"
                                                             << "";
    QTest::newRow("a boy more, and a swap")
        << checker << ""
        << ""
        << ""
        << "女1 男1 男2 女2 男5 男3 女3 男4"
        << "1,2,5:男女の並び：市松の並びから 3 人が外れています（席替えでは 1 人まで）";
    // Seven pupils fill No.1..7: only the boys on No.2, 4, 5, 7 keep everyone on it.
    QTest::newRow("seven pupils") << checker << ""
                                  << ""
                                  << ""
                                  << "女1 男1 女2 男2 男3 女3 男4 ・"
                                  << "";
    QTest::newRow("seven pupils, one moved to the free seat")
        << checker << ""
        << ""
        << ""
        << "女1 男1 女2 男2 男3 女3 ・ 男4"
        << "8:男女の並び：市松の並びから 1 人が外れています";
    QTest::newRow("seven pupils, the other way round")
        << checker << ""
        << ""
        << ""
        << "男1 女1 男2 女2 女3 男3 男4 ・"
        << "7:男女の並び：市松の並びから 1 人が外れています";
    // A girl fixed to No.2 leaves only the way round with a boy too many.
    QTest::newRow("seven pupils, the other way round as the fixed girl leaves it")
        << checker << "2=女1"
        << ""
        << ""
        << "男1 女1 男2 女2 女3 男3 男4 ・"
        << "";
    // Three boys in a front row with two boys' seats either way round: the draw left two
    // pupils off, and only more than that is named.
    const QString front = checker + "前の行数,1\n前,男1\n前,男2\n前,男3\n";
    const QString drawnWithFront = QStringLiteral("男1 男3 男2 女1 女2 男4 女3 女4");
    QTest::newRow("as drawn under 前") << front << ""
                                       << "" << drawnWithFront << drawnWithFront << "";
    QTest::newRow("under 前, the draw not known")
        << front << ""
        << ""
        << "" << drawnWithFront << "2,8:男女の並び：市松の並びから 2 人が外れています";
    QTest::newRow("under 前, a swap beyond the draw")
        << front << ""
        << "" << drawnWithFront << "男1 男3 男2 男4 女2 女1 女3 女4"
        << "2,4,6,8:男女の並び：市松の並びから 4 人が外れています（席替えでは 2 人まで）";
    const QString previous = QStringLiteral("男1 男2 男3 男4 女1 女2 女3 女4");
    QTest::newRow("前回と同じ") << "男女の並び,前回と同じ\n"
                                << "" << previous << ""
                                << "男2 男1 男4 男3 女2 女1 女4 女3"
                                << "";
    QTest::newRow("前回と同じ, one swap")
        << "男女の並び,前回と同じ\n"
        << "" << previous << ""
        << "男1 男2 男3 女1 男4 女2 女3 女4"
        << "4,5:男女の並び：前回と同じ並びから 2 人が外れています";
}

void tst_seatediting::handChangesOffTheSexPatternAreNamed()
{
    QFETCH(QString, rules);
    QFETCH(QString, conditions);
    QFETCH(QString, previous);
    QFETCH(QString, asDrawn);
    QFETCH(QString, seats);
    QFETCH(QString, broken);
    auto seatTexts = [](const QString& written) {
        QStringList texts = written.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString& text : texts)
            if (text == QStringLiteral("・"))
                text.clear();
        return texts;
    };
    Rules::DrawRequest request;
    request.room = *Room::Sized(4, 2);
    const QStringList shown = seatTexts(seats);
    QString sexes;
    for (const QString& text : shown) {
        if (text.isEmpty())
            continue;
        request.members << text;
        sexes += text.left(1) + QLatin1Char(',') + text + QLatin1Char('\n');
    }
    request.rules = Rules::ParseRules((sexes + rules).toUtf8(), request.members).rules;
    request.conditions = QStringList(8);
    for (const QString& fixed : conditions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        request.conditions[fixed.section(QLatin1Char('='), 0, 0).toInt() - 1] =
            fixed.section(QLatin1Char('='), 1);
    if (!previous.isEmpty())
        request.previous = Rules::PreviousSeating{4, seatTexts(previous)};
    QStringList found;
    for (const Rules::BrokenRule& rule : Rules::BrokenRules(request, shown, seatTexts(asDrawn))) {
        QStringList numbers;
        for (int seat : rule.seats)
            numbers << QString::number(seat);
        found << numbers.join(QLatin1Char(',')) + QLatin1Char(':') + rule.text;
    }
    QCOMPARE(found.join(QLatin1Char('\n')), broken);
}

void tst_seatediting::aBrokenPairIsFramedAndNamedOnTheScreen()
{
    RESULT* r = showDrawn(35);
    writeRules(QStringLiteral("離す,生徒01,生徒20\n"));
    r->ShowSeating(*TheClass().seating()); // the rules are read with the seating
    QVERIFY(r->Editing->RuleLine->isHidden());

    drag(r, 20, 2); // 生徒20 now beside 生徒01
    QCOMPARE(r->Editing->RuleLine->text(), QStringLiteral("「離す：生徒01 と 生徒20 が隣です」"));
    QVERIFY(r->Editing->RuleLine->isVisible());
    QCOMPARE(r->Editing->lastAnnouncement(),
             QStringLiteral("No.20 生徒20 と No.2 生徒02 を入れ替えました。「離す：生徒01 と "
                            "生徒20 が隣です」"));
    // Both seats are framed and heard with the rule; the others are not.
    const QString rule = QStringLiteral(" 離す：生徒01 と 生徒20 が隣です");
    QCOMPARE(description(box(r, 1)), QStringLiteral("No.1") + rule);
    box(r, 3)->setFocus(); // what was said at No.2 gives way to its marks
    QCoreApplication::processEvents();
    QCOMPARE(description(box(r, 2)), QStringLiteral("No.2") + rule);
    QCOMPARE(description(box(r, 20)), QStringLiteral("No.20"));
    int framed = 0;
    for (QWidget* child : r->ClientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && child->testAttribute(Qt::WA_TransparentForMouseEvents) &&
            (child->geometry().contains(box(r, 1)->geometry()) ||
             child->geometry().contains(box(r, 2)->geometry())))
            ++framed;
    QCOMPARE(framed, 2);
    // Nothing refused; undone, nothing is named.
    verifyScreenIsTheClass(r);
    r->Editing->Undo->trigger();
    QVERIFY(r->Editing->RuleLine->isHidden());
    QCOMPARE(description(box(r, 1)), QStringLiteral("No.1"));
}

void tst_seatediting::pairsSideBySideAndBackRowsAreNamedAfterAHandChange()
{
    RESULT* r = showDrawn(35); // 5 x 8: No.31 to No.40 the back two rows
    writeRules(QStringLiteral("隣にする,生徒01,生徒02\n後,生徒33\n"));
    r->ShowSeating(*TheClass().seating());
    QVERIFY(r->Editing->RuleLine->isHidden());
    drag(r, 2, 7); // 生徒02 behind 生徒01's neighbour, no longer beside 生徒01
    QCOMPARE(r->Editing->RuleLine->text(),
             QStringLiteral("「隣にする：生徒01 と 生徒02 が隣ではありません」"));
    r->Editing->Undo->trigger();
    QVERIFY(r->Editing->RuleLine->isHidden());
    drag(r, 33, 3);
    QCOMPARE(r->Editing->RuleLine->text(),
             QStringLiteral("「後：生徒33 が後ろから2行の席ではありません」"));
    box(r, 4)->setFocus(); // what was said at No.3 gives way to its marks
    QCoreApplication::processEvents();
    QCOMPARE(description(box(r, 3)),
             QStringLiteral("No.3 後：生徒33 が後ろから2行の席ではありません"));
}

void tst_seatediting::theRulesLookBackPastTheSeatingBeingChanged()
{
    RESULT* r = showDrawn(35);
    writeRules(QStringLiteral("全員移動,する\n"));
    // Saved, the result is in the history list; shown again by 先程の結果, it is still not its
    // own previous seating: nobody is named for keeping a seat.
    emptyHistoryList();
    TestEnv::dialogs().answerFile(QDir(TestEnv::workFolder()).filePath(QStringLiteral("a.RLT")));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    r->mnuResultSave_Click(); // and back to the main window
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Commands::PreviousResult();
    r = Forms::IfLoaded<RESULT>();
    QVERIFY(r);
    drag(r, 1, 2);
    QCOMPARE(r->Editing->Stack->count(), 1);
    QCOMPARE(r->Editing->brokenRules().size(), 0);

    // The roster's record holds the seat change before this one and this one, newest last:
    // the one before is the previous seating. In it only 生徒05 sat where he sits now.
    r->Editing->Undo->trigger();
    const Seating drawn = *TheClass().drawnSeating();
    QStringList before = drawn.seatTexts();
    std::rotate(before.begin(), before.begin() + 1, before.begin() + 35);
    before.swapItemsAt(3, 4); // 生徒05 back on No.5
    const QString record = SeatChangeRecord::RecordPathBeside(TheClass().rulesFile());
    const QDateTime when = QDateTime(QDate(2026, 4, 1), QTime(9, 0));
    QVERIFY(SeatChangeRecord::AppendEntry(record, {when, drawn.room(), false, before}).ok);
    QVERIFY(SeatChangeRecord::AppendEntry(
                record, {when.addDays(30), drawn.room(), false, drawn.seatTexts()})
                .ok);
    r->ShowSeating(drawn);
    drag(r, 1, 3);
    QCOMPARE(r->Editing->RuleLine->text(),
             QStringLiteral("「全員移動：生徒05 が前回と同じ席です」"));
}

void tst_seatediting::keptSeatsStayAndTheRestAreDrawnUnderTheRules()
{
    RESULT* r = showDrawn(35);
    writeRules(QStringLiteral("離す,生徒01,生徒02\n離す,生徒03,生徒04\n前,生徒30\n"));
    r->ShowSeating(*TheClass().seating());
    // Five seats kept: by the key on the seat with focus and by the seat's menu.
    for (int seat : {7, 8, 9}) {
        box(r, seat)->setFocus();
        r->Editing->KeepSeat->trigger();
    }
    for (int seat : {33, 35}) {
        std::unique_ptr<QMenu> menu(r->Editing->seatMenu(seat, r));
        QStringList captions;
        for (QAction* action : menu->actions())
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(captions, (QStringList{"元に戻す(&U)", "やり直し(&R)", "-",
                                        "この席をそのままにする(&K)", "残りをもう一度(&D)"}));
        menu->actions().at(3)->trigger();
    }
    QCOMPARE(r->Editing->keptSeats(), (QList<int>{7, 8, 9, 33, 35}));
    QCOMPARE(description(box(r, 8)), QStringLiteral("No.8 そのまま"));
    const QStringList before = Road::seatTexts(r);

    bool countdown = false;
    runShortCountdownWhenShown(&countdown);
    r->Editing->RedrawRest->trigger();
    QVERIFY(countdown);
    const QStringList after = Road::seatTexts(r);
    for (int seat : {7, 8, 9, 33, 35})
        QCOMPARE(after.at(seat - 1), before.at(seat - 1));
    verifyScreenIsTheClass(r);
    QVERIFY(r->Editing->brokenRules().isEmpty());
    // 前: in the first two rows (the default).
    QVERIFY(TheClass().room().RowOf(int(after.indexOf(QStringLiteral("生徒30"))) + 1) <= 2);
    QCOMPARE(r->Editing->lastAnnouncement(),
             QStringLiteral("そのままにした 5 席のほかを、もう一度決めました"));
    // One change to undo.
    r->Editing->Undo->trigger();
    QCOMPARE(Road::seatTexts(r), before);
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

void tst_seatediting::aRedrawThatCannotKeepTheRulesIsNamedBeforeTheCountdown()
{
    RESULT* r = showDrawn(35);
    writeRules(QStringLiteral("離す,生徒01,生徒02\n"));
    r->ShowSeating(*TheClass().seating());
    r->Editing->toggleKeep(1);
    r->Editing->toggleKeep(2); // the pair kept side by side
    const QStringList before = Road::seatTexts(r);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    bool countdown = false;
    runShortCountdownWhenShown(&countdown);
    r->Editing->RedrawRest->trigger();
    QCoreApplication::processEvents();
    QVERIFY(!countdown);
    const auto asked = TestEnv::dialogs().messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].title, QStringLiteral("席替えのきまり"));
    QVERIFY2(asked[0].text.contains(QStringLiteral("離す：生徒01・生徒02")),
             qPrintable(asked[0].text));
    QCOMPARE(Road::seatTexts(r), before);
    QCOMPARE(r->Editing->Stack->count(), 0);
}

void tst_seatediting::savedFileAndSheetHoldTheEditedSeating()
{
    RESULT* r = showDrawn(3, 4, 7);
    writeRules(QStringLiteral("離す,生徒01,生徒02\n"));
    r->ShowSeating(*TheClass().seating());
    drag(r, 1, 3);
    QCOMPARE(r->ShownSeating().seatTexts().mid(0, 4),
             (QStringList{pupil(3), pupil(2), pupil(1), ""}));
    QVERIFY(r->Editing->RuleLine->isVisible()); // 生徒01 beside 生徒02 again: framed, named
    // The page: as the same seating written onto the screen, without the marks.
    const QImage edited = r->PaperPicture(1.0);
    const QStringList seats = Road::seatTexts(r);
    r->Editing->Undo->trigger();
    for (int k = 1; k <= int(seats.size()); ++k)
        r->SetSeatText(k, seats.at(k - 1));
    QVERIFY(r->Editing->RuleLine->isHidden());
    QVERIFY(r->PaperPicture(1.0) == edited);
    r->Editing->swapSeats(1, 3);
    r->Editing->swapSeats(1, 3); // as edited again, by hand
    emptyHistoryList();
    const QString path = QDir(TestEnv::workFolder()).filePath(QStringLiteral("a.RLT"));
    TestEnv::dialogs().answerFile(path);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    r->mnuResultSave_Click();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = saved.readAll().split('\n');
    QVERIFY(lines.at(0).startsWith("\x90\xb6\x93\x6b"
                                   "03")); // 生徒03 in code page 932
    QVERIFY(lines.at(2).startsWith("\x90\xb6\x93\x6b"
                                   "01"));
}

void tst_seatediting::commandsFollowTheOptionsMenuWithTheirOwnKeys()
{
    RESULT* r = Forms::Get<RESULT>();
    const QList<QAction*> option = r->menuBar()->actions().at(1)->menu()->actions();
    // After the print options (見出しの印刷 among them) and the two views.
    QCOMPARE(option.at(5), r->mnuFullScreen);
    QStringList added;
    for (qsizetype i = 6; i < option.size(); ++i)
        added << (option.at(i)->isSeparator() ? QStringLiteral("-") : option.at(i)->text());
    QCOMPARE(added, (QStringList{"-", "元に戻す(&U)", "やり直し(&R)", "-",
                                 "この席をそのままにする(&K)", "残りをもう一度(&D)"}));
    QSet<QChar> keys;
    for (QAction* action : option) {
        const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
        if (amp < 0)
            continue;
        const QChar access = action->text().at(amp + 1);
        QVERIFY2(!keys.contains(access), qPrintable(action->text()));
        keys.insert(access);
    }
    QCOMPARE(r->Editing->Undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(r->Editing->Redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Y")));
    QCOMPARE(r->Editing->KeepSeat->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));
    // Nothing to undo yet.
    QVERIFY(!r->Editing->Undo->isEnabled());
    QVERIFY(!r->Editing->Redo->isEnabled());
}

void tst_seatediting::aResultFromAFileIsEditedOnTheScreen()
{
    RESULT* r = Road::resultShowing(QStringList{"甲", "乙", " "} + QStringList(25));
    const QSignalSpy changed(&TheClass(), &ClassModel::seatingChanged);
    drag(r, 1, 3);
    QCOMPARE(Road::seatTexts(r).mid(0, 3), (QStringList{" ", "乙", "甲"}));
    QCOMPARE(r->windowTitle(), QStringLiteral("ぽろなみ結果（手で変更）"));
    QVERIFY(!r->Editing->RedrawRest->isEnabled());
    QCOMPARE(changed.count(), 0); // not the class's seating
    r->Editing->Undo->trigger();
    QCOMPARE(Road::seatTexts(r).mid(0, 3), (QStringList{"甲", "乙", " "}));
}

void tst_seatediting::theClassSeatingReopenedFromItsFileIsEditedOnTheScreen()
{
    RESULT* r = showDrawn(3, 4, 7);
    const Seating drawn = *TheClass().seating();
    const QString file = QStringLiteral("a.RLT");
    QVERIFY(ResultFile::WriteResultFile(QDir(TestEnv::workFolder()).filePath(file), drawn).ok);
    Commands::OpenHistoryEntry(1, file);
    QCOMPARE(Forms::IfLoaded<RESULT>(), r);
    const QSignalSpy changed(&TheClass(), &ClassModel::seatingChanged);
    drag(r, 1, 3);
    QCOMPARE(Road::seatTexts(r).mid(0, 3), (QStringList{pupil(3), pupil(2), pupil(1)}));
    QVERIFY(!r->Editing->RedrawRest->isEnabled());
    QCOMPARE(changed.count(), 0); // the file's seating, not the class's
    QCOMPARE(*TheClass().seating(), drawn);
}

void tst_seatediting::aSeatChangeOf35IsChangedByHandAndShownSoAgainAsThePreviousResult()
{
    classOf(35);
    RESULT* r = seatChange();
    QVERIFY(r);
    r->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r));
    verifyScreenIsTheClass(r);
    const QString first = box(r, 1)->text();
    const QString second = box(r, 2)->text();
    drag(r, 1, 2);
    QCOMPARE(box(r, 1)->text(), second);
    verifyScreenIsTheClass(r);
    // Heard: a notification with the words appears beside the seats.
    const QString said = QStringLiteral("No.1 %1 と No.2 %2 を入れ替えました").arg(first, second);
    QCOMPARE(r->Editing->lastAnnouncement(), said);
    bool notified = false;
    for (QWidget* child : r->ClientArea->findChildren<QWidget*>()) {
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(child);
        if (heard && heard->role() == QAccessible::Notification && child->isVisible())
            notified = heard->text(QAccessible::Name) == said;
    }
    QVERIFY(notified);

    // OK, then the previous-result command: the seating as changed, to be changed again.
    r->mnuOK_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Commands::PreviousResult();
    r = Forms::IfLoaded<RESULT>();
    QVERIFY(r);
    QCOMPARE(box(r, 2)->text(), first);
    verifyScreenIsTheClass(r);
    QVERIFY(r->Editing->swapSeats(2, 3));
    verifyScreenIsTheClass(r);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

void tst_seatediting::aDrawnClassIsChangedByHandAndItsFilePageAndSheetShowTheChange()
{
    ClassModel& model = TheClass();
    classOf(35);
    writeRules(QStringLiteral("離す,生徒01,生徒02\n"));
    const QDir work(TestEnv::workFolder());
    emptyHistoryList();
    auto saveSheet = [&](RESULT* r, const QString& name) {
        TestEnv::dialogs().answerFile(work.filePath(name));
        TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
        r->mnuSaveTable->trigger();
        return work.filePath(name);
    };
    auto printedRows = [&](RESULT* r, const QString& name) {
        Road::printToPdf(r, work.filePath(name));
        return nameLines(Road::pdfText(work.filePath(name), true));
    };
    auto saveResult = [&](RESULT* r, const QString& name) {
        TestEnv::dialogs().answerFile(work.filePath(name));
        TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
        r->mnuResultSave_Click(); // and back to the main window
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return work.filePath(name);
    };

    // The seat change, as drawn: its sheet, its page and its file.
    RESULT* r = seatChange();
    QVERIFY(r);
    const Seating drawn = *model.seating();
    const QByteArray drawnSheet = bytesOf(saveSheet(r, QStringLiteral("drawn.csv")));
    const QStringList drawnRows = printedRows(r, QStringLiteral("drawn.pdf"));
    QCOMPARE(drawnRows, rowsAsSeen(r));
    const QByteArray drawnFile = bytesOf(saveResult(r, QStringLiteral("drawn.RLT")));
    const QString written = work.filePath(QStringLiteral("written.RLT"));
    QVERIFY(ResultFile::WriteResultFile(written, drawn).ok);
    QCOMPARE(drawnFile, bytesOf(written)); // as the file of a seating is written

    // Shown again by 先程の結果, and changed by hand.
    Commands::PreviousResult();
    r = Forms::IfLoaded<RESULT>();
    QVERIFY(r);
    r->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(r));
    QCOMPARE(Road::seatTexts(r), drawn.seatTexts());
    QStringList expected = drawn.seatTexts();
    const int first = int(expected.indexOf(pupil(1))) + 1;
    const int beside = (first - 1) % 5 == 4 ? first - 1 : first + 1; // in the same row
    QSet<int> used{first, beside};
    auto freeSeat = [&](int from, int step) {
        for (int seat = from; seat >= 1 && seat <= 35; seat += step)
            if (!used.contains(seat)) {
                used.insert(seat);
                return seat;
            }
        return 0;
    };
    auto swapped = [&](int a, int b) { expected.swapItemsAt(a - 1, b - 1); };

    // Three by mouse: 生徒02 beside 生徒01, a swap, a move onto an empty seat.
    const int second = int(expected.indexOf(pupil(2))) + 1;
    used.insert(second);
    drag(r, second, beside);
    swapped(second, beside);
    QCOMPARE(r->Editing->RuleLine->text(), QStringLiteral("「離す：生徒01 と 生徒02 が隣です」"));
    const int x = freeSeat(1, 1), y = freeSeat(35, -1);
    drag(r, x, y);
    swapped(x, y);
    const int moved = freeSeat(1, 1);
    drag(r, moved, 38);
    swapped(moved, 38);
    QCOMPARE(Road::seatTexts(r), expected);

    // Two by keyboard: Space, an arrow key to the next seat (numbers run from right to left,
    // rows away from the desk), Space.
    auto keyboardSwap = [&](Qt::Key arrow, int step, bool (*fits)(int)) {
        int from = freeSeat(1, 1);
        while (!fits(from) || used.contains(from + step))
            from = freeSeat(from + 1, 1);
        used.insert(from + step);
        box(r, from)->setFocus();
        key(r, Qt::Key_Space);
        key(r, arrow);
        key(r, Qt::Key_Space);
        swapped(from, from + step);
        return from;
    };
    const int left = keyboardSwap(Qt::Key_Left, 1, [](int seat) { return (seat - 1) % 5 != 4; });
    const int up = keyboardSwap(Qt::Key_Up, 5, [](int seat) { return seat + 5 <= 35; });
    QCOMPARE(Road::seatTexts(r), expected);

    // One undone and done again.
    key(r, Qt::Key_Z, Qt::ControlModifier);
    swapped(up, up + 5);
    QCOMPARE(Road::seatTexts(r), expected);
    key(r, Qt::Key_Y, Qt::ControlModifier);
    swapped(up, up + 5);
    QCOMPARE(Road::seatTexts(r), expected);
    verifyScreenIsTheClass(r);
    QCOMPARE(r->windowTitle(), QStringLiteral("ぽろなみ結果（手で変更）"));

    // The broken pair: both seats framed, named on the line and heard with the seat.
    QCOMPARE(r->Editing->RuleLine->text(), QStringLiteral("「離す：生徒01 と 生徒02 が隣です」"));
    QVERIFY(r->Editing->RuleLine->isVisible());
    for (int seat : {first, beside}) {
        bool framed = false;
        for (QWidget* child : r->ClientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            framed = framed || (child->isVisible() &&
                                child->testAttribute(Qt::WA_TransparentForMouseEvents) &&
                                child->geometry().contains(box(r, seat)->geometry()));
        QVERIFY(framed);
        QVERIFY(
            description(box(r, seat)).endsWith(QStringLiteral(" 離す：生徒01 と 生徒02 が隣です")));
    }

    // Five seats kept (生徒01's among them), the rest drawn again under the rules.
    QList<int> kept{first, x, y, left, up};
    std::sort(kept.begin(), kept.end());
    for (int seat : kept) {
        box(r, seat)->setFocus();
        key(r, Qt::Key_K, Qt::ControlModifier);
    }
    QCOMPARE(r->Editing->keptSeats(), kept);
    const QStringList beforeRedraw = Road::seatTexts(r);
    bool countdown = false;
    runShortCountdownWhenShown(&countdown);
    r->Editing->RedrawRest->trigger();
    QVERIFY(countdown);
    r->activateWindow(); // after the countdown's window
    QVERIFY(QTest::qWaitForWindowActive(r));
    const QStringList edited = Road::seatTexts(r);
    for (int seat : kept)
        QCOMPARE(edited.at(seat - 1), beforeRedraw.at(seat - 1));
    QVERIFY(!model.room().AreNeighbours(int(edited.indexOf(pupil(1))) + 1,
                                        int(edited.indexOf(pupil(2))) + 1));
    QVERIFY(r->Editing->RuleLine->isHidden());
    verifyScreenIsTheClass(r);
    QVERIFY(edited != drawn.seatTexts());

    // The page and the sheet show the seating as it is on the screen.
    const QStringList editedRows = printedRows(r, QStringLiteral("edited.pdf"));
    QCOMPARE(editedRows, rowsAsSeen(r));
    QVERIFY(editedRows != drawnRows);
    QCOMPARE(sheetSeats(saveSheet(r, QStringLiteral("edited.csv"))), edited);

    // Every change undone: the sheet and the page are the draw's again, byte for byte and
    // line for line; done again, the result is saved as edited.
    QCOMPARE(r->Editing->Stack->count(), 6); // five swaps and the redraw
    for (int i = 0; i < 6; ++i)
        key(r, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Road::seatTexts(r), drawn.seatTexts());
    QCOMPARE(r->windowTitle(), QStringLiteral("ぽろなみ結果"));
    QCOMPARE(bytesOf(saveSheet(r, QStringLiteral("undone.csv"))), drawnSheet);
    QCOMPARE(printedRows(r, QStringLiteral("undone.pdf")), drawnRows);
    for (int i = 0; i < 6; ++i)
        key(r, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Road::seatTexts(r), edited);
    const QString file = saveResult(r, QStringLiteral("edited.RLT"));
    ResultFile::Outcome read;
    QCOMPARE(ResultFile::ReadResultFile(file, &read), Road::seatsAsReadBack(edited));
    QVERIFY(read.ok);
    QVERIFY2(TestEnv::dialogs().unexpected.isEmpty(),
             qPrintable(TestEnv::dialogs().unexpected.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_seatediting)
#include "tst_seatediting.moc"
