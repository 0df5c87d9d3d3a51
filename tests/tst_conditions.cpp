// The conditions screen: its load, the drag of a name onto a seat with real mouse events,
// and confirm and cancel with their messages and the return to the main window.
#include "conditions/cond.h"
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "rosters/seatwidgets.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolBar>

using Platform::Answer;
using Platform::MsgButtons;
using Platform::MsgIcon;

namespace {

// Its 16 characters go past the 12 that typedNameKeepsTypingLimit finds a seat box accepts from
// the keyboard, so a drop that still shows the whole name has got round the typing limit.
const QString LongName = QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利"); // 16 characters

// A roster of `count` members; member 2 has a name longer than the typing limit.
void holdRoster(int count)
{
    // Members are numbered from 1 but the list labels from 0, so member 1 lands in Label4[0] and
    // LongName in Label4[1], the label dragOfNameOntoPlaces drags. A count below 2 gives a roster
    // without the long name.
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << (i == 2 ? LongName : QStringLiteral("生徒%1").arg(i));
    TestEnv::setMembers(names);
}

// Opens the screen by the program's own command, with the main window shown first because the load
// test checks what the command switches off there. The result is null when the command did not
// load the screen, so callers verify it before use. Activation matters to the focus test, which
// waits for an active window.
COND* openScreen()
{
    Forms::Get<PORONAMI>()->show();
    Commands::ShowConditions();
    COND* screen = Forms::IfLoaded<COND>();
    if (screen)
        screen->activateWindow();
    return screen;
}

// QImage comparison also compares the pixel format, so both sides are brought to one format first;
// two equal pictures held in different formats would otherwise count as different.
QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The drop targets the data rows can name. placeOn turns them into widgets once the screen exists,
// since the data function runs before there is a screen to point into.
enum class Place {
    SeatBox,
    CheckBox,
    SeatNumber,
    Desk,
    Frame,
    Heading,
    OwnLabel,
    OtherLabel,
    Toolbar
};

// Index 4 belongs to seat 5, the seat the drag test fills beforehand with 生徒9. OwnLabel is the
// very label being dragged, Label4[1], so any other list label, here Label4[7], must behave
// differently from it.
QWidget* placeOn(COND* c, Place place)
{
    // The switch has no default, so a compiler can warn when a Place is added without a widget;
    // the null return below is for a value outside the enum.
    switch (place) {
    case Place::SeatBox:
        return c->Text1[4];
    case Place::CheckBox:
        return c->Check1[4];
    case Place::SeatNumber:
        return c->Label1[4];
    case Place::Desk:
        return c->Label5;
    case Place::Frame:
        return c->Frame2;
    case Place::Heading:
        return c->Label3;
    case Place::OwnLabel:
        return c->Label4[1];
    case Place::OtherLabel:
        return c->Label4[7];
    case Place::Toolbar:
        return c->Toolbar1;
    }
    return nullptr;
}

// A point of the widget that no child covers (frames: an empty corner inside the border).
QPoint spotOf(QWidget* w, Place place)
{
    return place == Place::Frame ? QPoint(6, 6) : w->rect().center();
}

// The texts of the whole seat row in index order, so that one comparison shows both that the right
// box changed and that no other did.
QStringList seatTexts(COND* c)
{
    QStringList texts;
    for (auto* box : c->Text1)
        texts << box->text();
    return texts;
}

} // namespace

// Needed before addColumn and QFETCH can carry a Place. It has to stand at global scope, after the
// enum, which is why it sits outside the unnamed namespace.
Q_DECLARE_METATYPE(Place)

class ConditionsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void loadSwitchesMainWindowAndTurnsDashesIntoTicks();
    void dragOfNameOntoPlaces_data();
    void dragOfNameOntoPlaces();
    void dragFollowsPointerWhereverEventsArrive();
    void labelWithoutMemberStartsNoDrag();
    void dragIconsComeFromProgramFolder();
    void missingIconsLeaveLabelPicture();
    void enterMovesOnAsTab();
    void typedNameKeepsTypingLimit();
    void confirmShowsMessagesOrReturns_data();
    void confirmShowsMessagesOrReturns();
    void cancelAsksOnlyWithConditions_data();
    void cancelAsksOnlyWithConditions();
};

// Qt Test calls this before each data row as well as before each plain test, so a condition or an
// answer set up by one row is not counted on by the next.
void ConditionsTest::init()
{
    TestEnv::reset();
}

void ConditionsTest::loadSwitchesMainWindowAndTurnsDashesIntoTicks()
{
    holdRoster(20);
    const ClassModel& s = TheClass();
    // Draft slots are counted by seat number from 1, the screen's arrays from 0: slot 3 shows up
    // in Check1[2], slot 28 in Check1[27]. The dashes must be set before openScreen, because the
    // load is what reads them.
    TestEnv::setDraftCondition(3, QStringLiteral("-"));
    TestEnv::setDraftCondition(5, QStringLiteral("生徒7"));
    TestEnv::setDraftCondition(28, QStringLiteral("-"));
    PORONAMI* main = Forms::Get<PORONAMI>();
    COND* c = openScreen();
    QVERIFY(c && c->isVisible());
    QCOMPARE(c->windowTitle(), QStringLiteral("条件設定"));
    QVERIFY(!c->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(c->Toolbar1Button[2]->toolTip(), QStringLiteral(" 条件設定 "));
    QCOMPARE(c->Toolbar1Button[3]->toolTip(), QStringLiteral(" 取消 "));
    QCOMPARE(c->Text1[0]->geometry(), QRect(358, 308, 85, 19)); // No.1 in the classroom frame
    QCOMPARE(c->Text1[27]->geometry(), QRect(28, 46, 85, 19));
    QCOMPARE(c->Label4[14]->geometry(), QRect(88, 52, 77, 17));

    QVERIFY(c->Check1[2]->isChecked());
    QVERIFY(c->Check1[27]->isChecked());
    // Loading moves a dash out of the draft into the tick, so the slot is empty afterwards, while
    // the name in slot 5 is both shown and kept. Confirming writes the dashes back, as
    // confirmShowsMessagesOrReturns checks.
    QVERIFY(s.conditionDraft()[3].isEmpty());
    QVERIFY(s.conditionDraft()[28].isEmpty());
    QVERIFY(c->Text1[2]->text().isEmpty());
    QCOMPARE(c->Text1[4]->text(), QStringLiteral("生徒7"));
    QCOMPARE(s.conditionDraft()[5], QStringLiteral("生徒7"));
    QCOMPARE(c->Label4[0]->text(), QStringLiteral("生徒1"));
    QCOMPARE(c->Label4[1]->text(), LongName);
    QCOMPARE(c->Label4[19]->text(), QStringLiteral("生徒20"));
    // With 20 members the labels filled are 0 to 19; the next one stays empty, and
    // labelWithoutMemberStartsNoDrag presses just that one.
    QVERIFY(c->Label4[20]->text().isEmpty());
    QCOMPARE(c->StatusBar1->Panel(1)->text(),
             QStringLiteral("座席指定は登録者一覧から該当者を座席へ ﾄﾞﾗｯｸﾞ&ﾄﾞﾛｯﾌﾟ して下さい"));

    QVERIFY(!main->mnuFileCreate->isEnabled());
    QVERIFY(!main->mnuFileOpen->isEnabled());
    QVERIFY(main->mnuCondition->isEnabled());
    QVERIFY(main->mnuFilePoronami->isEnabled());
    for (int button : {2, 3})
        QVERIFY(!main->Toolbar1Button[std::size_t(button)]->isEnabled());
    for (int button : {7, 8})
        QVERIFY(main->Toolbar1Button[std::size_t(button)]->isEnabled());
}

void ConditionsTest::dragOfNameOntoPlaces_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<bool>("dropIcon"); // the pointer shows DRAG.ICO (else DRAG2.ICO)
    QTest::addColumn<bool>("takesName");
    QTest::newRow("seat box") << Place::SeatBox << true << true;
    QTest::newRow("check box") << Place::CheckBox << false << false;
    QTest::newRow("seat number") << Place::SeatNumber << false << false;
    QTest::newRow("desk") << Place::Desk << false << false;
    QTest::newRow("frame") << Place::Frame << false << false;
    QTest::newRow("list heading") << Place::Heading << false << false;
    // The dragged label shows the drop icon over itself although a release there changes no seat.
    // This row is why the icon and the taking of the name are two columns.
    QTest::newRow("dragged label") << Place::OwnLabel << true << false;
    QTest::newRow("another label") << Place::OtherLabel << false << false;
}

void ConditionsTest::dragOfNameOntoPlaces()
{
    QFETCH(Place, place);
    QFETCH(bool, dropIcon);
    QFETCH(bool, takesName);
    holdRoster(10);
    TestEnv::setDraftCondition(5, QStringLiteral("生徒9"));
    COND* c = openScreen();
    QVERIFY(c);
    QVERIFY(!c->DragIcon.isNull() && !c->DragIcon2.isNull());
    // Taken after the load, so it already holds 生徒9 in seat 5; the expected texts are built from
    // this list and differ in at most that one place.
    const QStringList before = seatTexts(c);

    QWidget* target = placeOn(c, place);
    const QPoint spot = spotOf(target, place);
    // The press alone starts the drag: the label index and the override cursor are checked before
    // any movement.
    QTest::mousePress(c->Label4[1], Qt::LeftButton);
    QCOMPARE(c->DraggedLabel(), 1);
    QVERIFY(QGuiApplication::overrideCursor());
    QTest::mouseMove(target, spot);
    QCOMPARE(imageOf(c->DragCursorPicture()), imageOf(dropIcon ? c->DragIcon : c->DragIcon2));
    QCOMPARE(imageOf(QGuiApplication::overrideCursor()->pixmap()), imageOf(c->DragCursorPicture()));
    QTest::mouseRelease(target, Qt::LeftButton, {}, spot);

    // Wherever the release falls, the drag must end completely. An override cursor left behind
    // would stay over the whole application.
    QCOMPARE(c->DraggedLabel(), -1);
    QVERIFY(!QGuiApplication::overrideCursor());
    QStringList expected = before;
    if (takesName)
        expected[4] = LongName; // replaces "生徒9", kept whole
    QCOMPARE(seatTexts(c), expected);
    QVERIFY(!c->Check1[4]->isChecked());
    QCOMPARE(c->Label4[1]->text(), LongName); // the name stays in the list
}

void ConditionsTest::dragFollowsPointerWhereverEventsArrive()
{
    // A pressed button sends every move and the release to the pressed label, with positions
    // relative to it; the toolbar has no drag-over, so the icon stays as it was.
    holdRoster(5);
    COND* c = openScreen();
    QVERIFY(c);
    QLabel* source = c->Label4[0];
    // Gives the centre of another widget in the coordinates of the pressed label, going through
    // global coordinates because the two need not share a parent. The result often lies outside
    // the label, just as it does in a real drag.
    const auto over = [&](QWidget* w) {
        return source->mapFromGlobal(w->mapToGlobal(w->rect().center()));
    };
    QTest::mousePress(source, Qt::LeftButton);
    QTest::mouseMove(source, over(c->Check1[9]));
    QCOMPARE(imageOf(c->DragCursorPicture()), imageOf(c->DragIcon2));
    QTest::mouseMove(source, over(c->Toolbar1));
    QCOMPARE(imageOf(c->DragCursorPicture()), imageOf(c->DragIcon2));
    QTest::mouseMove(source, over(c->Text1[9]));
    QCOMPARE(imageOf(c->DragCursorPicture()), imageOf(c->DragIcon));
    // The pointer has passed over seat 10 and is released over seat 28, so the name must go to the
    // seat under the release and leave nothing in the box it crossed.
    QTest::mouseMove(source, over(c->Text1[27]));
    QTest::mouseRelease(source, Qt::LeftButton, {}, over(c->Text1[27]));
    QCOMPARE(c->Text1[27]->text(), QStringLiteral("生徒1"));
    QVERIFY(c->Text1[9]->text().isEmpty());

    // The same name may go onto a second seat; a release over the toolbar drops nothing.
    QTest::mousePress(source, Qt::LeftButton);
    // No move comes between press and release here, so the target has to be found from the
    // position of the release itself, not from the last move.
    QTest::mouseRelease(source, Qt::LeftButton, {}, over(c->Text1[0]));
    QTest::mousePress(source, Qt::LeftButton);
    QTest::mouseRelease(source, Qt::LeftButton, {}, over(c->Toolbar1));
    QCOMPARE(c->Text1[0]->text(), QStringLiteral("生徒1"));
    QCOMPARE(c->Text1[27]->text(), QStringLiteral("生徒1"));
    // Two of the 28 boxes hold a name, which leaves 26 empty; a name dropped by the release over
    // the toolbar would lower this count.
    QCOMPARE(seatTexts(c).count(QString()), 26);
}

void ConditionsTest::labelWithoutMemberStartsNoDrag()
{
    holdRoster(20);
    COND* c = openScreen();
    QVERIFY(c);
    QTest::mousePress(c->Label4[20], Qt::LeftButton);
    QCOMPARE(c->DraggedLabel(), -1);
    QVERIFY(!QGuiApplication::overrideCursor());
    QTest::mouseRelease(c->Text1[0], Qt::LeftButton);
    QVERIFY(c->Text1[0]->text().isEmpty());
    // A right button on a member drags too.
    QTest::mousePress(c->Label4[19], Qt::RightButton);
    QCOMPARE(c->DraggedLabel(), 19);
    QTest::mouseRelease(c->Text1[0], Qt::RightButton);
    QCOMPARE(c->Text1[0]->text(), QStringLiteral("生徒20"));
    // So does the second press of a quick double press.
    QTest::mouseDClick(c->Label4[18], Qt::LeftButton);
    QCOMPARE(c->DraggedLabel(), 18);
    QTest::mouseRelease(c->Text1[1], Qt::LeftButton);
    QCOMPARE(c->Text1[1]->text(), QStringLiteral("生徒19"));
}

void ConditionsTest::dragIconsComeFromProgramFolder()
{
    // The working folder is an empty folder of the test, elsewhere than the program.
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("DRAG.ICO"))));
    // The check above shows the icon is not in the working folder, so a load that succeeds must
    // have looked elsewhere.
    const QPixmap drop = LoadDragIcon(QStringLiteral("DRAG.ICO"));
    const QPixmap noDrop = LoadDragIcon(QStringLiteral("DRAG2.ICO"));
    QCOMPARE(drop.size(), QSize(32, 32));
    QCOMPARE(noDrop.size(), QSize(32, 32));
    // The drag tests tell the two states apart by comparing pictures, which means something only
    // if the two icons differ.
    QVERIFY(imageOf(drop) != imageOf(noDrop));
    QVERIFY(LoadDragIcon(QStringLiteral("NO SUCH.ICO")).isNull());
    // A file that is not an icon reads as none.
    QVERIFY(LoadDragIcon(QStringLiteral("tst_conditions")).isNull());
}

void ConditionsTest::missingIconsLeaveLabelPicture()
{
    holdRoster(3);
    COND* c = openScreen();
    QVERIFY(c);
    // The icons are cleared before the press because the picture is chosen then. Without them the
    // pointer carries the label's own picture, in the label's size, through every move below, and
    // the drop still works.
    c->DragIcon = QPixmap();
    c->DragIcon2 = QPixmap();
    QTest::mousePress(c->Label4[2], Qt::LeftButton);
    const QImage own = imageOf(c->DragCursorPicture());
    QCOMPARE(own.size(), c->Label4[2]->size());
    QTest::mouseMove(c->Check1[0]);
    QTest::mouseMove(c->Text1[1]);
    QCOMPARE(imageOf(c->DragCursorPicture()), own);
    QTest::mouseRelease(c->Text1[1], Qt::LeftButton);
    QCOMPARE(c->Text1[1]->text(), QStringLiteral("生徒3"));
}

void ConditionsTest::enterMovesOnAsTab()
{
    holdRoster(3);
    COND* c = openScreen();
    QVERIFY(c);
    // Focus can be checked only in an active window; without the wait the result would depend on
    // the window system's timing.
    QVERIFY(QTest::qWaitForWindowActive(c));
    c->Text1[4]->setFocus();
    QTest::keyClick(c->Text1[4], Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), c->Text1[5]);
    QVERIFY(c->Text1[4]->text().isEmpty());
    // Key_Return above is the main key, Key_Enter the one on the number pad; both must move on.
    // From the last seat box the next stop is the first check box.
    c->Text1[27]->setFocus();
    QTest::keyClick(c->Text1[27], Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), c->Check1[0]);
}

void ConditionsTest::typedNameKeepsTypingLimit()
{
    holdRoster(3);
    COND* c = openScreen();
    QVERIFY(c);
    // Sixteen letters are typed and the first twelve stay, so the limit cuts off the end of the
    // input and does not refuse the text as a whole.
    QTest::keyClicks(c->Text1[0], QStringLiteral("abcdefghijklmnop"));
    QCOMPARE(c->Text1[0]->text(), QStringLiteral("abcdefghijkl"));
}

void ConditionsTest::confirmShowsMessagesOrReturns_data()
{
    const QString unregistered =
        QStringLiteral("登録者以外の氏名を条件として設定しようとしました。");
    const QString duplicate = QStringLiteral("同じ氏名を条件として設定しようとしました。");
    const QString count = QStringLiteral("登録者数と空座席数の関係に矛盾があるか、") +
                          QLatin1Char('\r') +
                          QStringLiteral("指定座席に空座席を設定しようとしました。");
    const QString done = QStringLiteral("条件を設定しました。");
    QTest::addColumn<int>("members");
    QTest::addColumn<QStringList>("texts"); // "seat=name"
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("closes");
    QTest::newRow("nothing set") << 28 << QStringList() << QList<int>() << QStringList{done}
                                 << QStringList{QStringLiteral("設定確認")} << true;
    // The 25 members and 3 empty seats fill the 28 seats exactly, the closest fit that can still
    // be confirmed.
    QTest::newRow("names and empty seats")
        << 25 << QStringList{"1=生徒1", "9=生徒9"} << QList<int>{3, 4, 5} << QStringList{done}
        << QStringList{QStringLiteral("設定確認")} << true;
    // The name is typed with a full-width １ while the roster has a half-width 1, so the comparison
    // with the roster must not treat the two forms as equal.
    QTest::newRow("not a member") << 10 << QStringList{"2=生徒１"} << QList<int>()
                                  << QStringList{unregistered}
                                  << QStringList{QStringLiteral("設定者確認")} << false;
    QTest::newRow("same name twice")
        << 10 << QStringList{"3=生徒1", "17=生徒1"} << QList<int>() << QStringList{duplicate}
        << QStringList{QStringLiteral("設定者重複")} << false;
    QTest::newRow("name on an empty seat")
        << 10 << QStringList{"6=生徒4"} << QList<int>{6} << QStringList{count}
        << QStringList{QStringLiteral("設定確認")} << false;
    // 28 members with one seat kept empty leave 27 seats, and 誰か is not on the roster. One confirm
    // reports both, the name first, so a message does not stop the later check.
    QTest::newRow("two messages") << 28 << QStringList{"1=誰か"} << QList<int>{2}
                                  << QStringList{unregistered, count}
                                  << QStringList{QStringLiteral("設定者確認"),
                                                 QStringLiteral("設定確認")}
                                  << false;
}

void ConditionsTest::confirmShowsMessagesOrReturns()
{
    QFETCH(int, members);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, ticks);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, titles);
    QFETCH(bool, closes);
    holdRoster(members);
    COND* c = openScreen();
    QVERIFY(c);
    for (const QString& entry : texts) {
        // "9=生徒9" splits into seat 9 and its name, which goes to Text1[8]. setText puts the name
        // in without the keyboard.
        const QStringList parts = entry.split(QLatin1Char('='));
        const int seat = parts[0].toInt();
        c->Text1[std::size_t(seat - 1)]->setText(parts[1]);
    }
    for (int seat : ticks)
        QTest::mouseClick(c->Check1[std::size_t(seat - 1)], Qt::LeftButton);
    // One answer for each message the row expects, queued before the trigger because the messages
    // come up while the trigger is still running.
    for (int i = 0; i < messages.size(); ++i)
        TestEnv::dialogs().answerMessage(Answer::Ok);
    c->Toolbar1Button[2]->trigger();

    const auto asked = TestEnv::dialogs().messages();
    QStringList shownTexts, shownTitles;
    for (const Asked& a : asked) {
        shownTexts << a.text;
        shownTitles << a.title;
        QCOMPARE(a.buttons, MsgButtons::Ok);
        QCOMPARE(a.icon, closes ? MsgIcon::Information : MsgIcon::Stop);
        // After a successful confirm the screen is gone, so c is only compared here as an address.
        // It is used as an object again only in the branch where the screen stays open.
        QCOMPARE(a.owner, c);
    }
    QCOMPARE(shownTexts, messages);
    QCOMPARE(shownTitles, titles);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
    QCOMPARE(Forms::IsLoaded<COND>(), !closes);
    if (closes) {
        QVERIFY(Forms::IfLoaded<PORONAMI>()->isVisible());
        for (int seat : ticks)
            QCOMPARE(TheClass().conditionDraft()[std::size_t(seat)], QStringLiteral("-"));
    } else {
        QVERIFY(c->isVisible());
    }
}

void ConditionsTest::cancelAsksOnlyWithConditions_data()
{
    QTest::addColumn<bool>("withConditions");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("empty screen") << false << Answer::Ok;
    QTest::newRow("conditions, discard") << true << Answer::Ok;
    QTest::newRow("conditions, keep") << true << Answer::Cancel;
}

void ConditionsTest::cancelAsksOnlyWithConditions()
{
    QFETCH(bool, withConditions);
    QFETCH(Answer, answer);
    holdRoster(5);
    const ClassModel& s = TheClass();
    // The draft holds this name in each row. What differs is the screen, so the rows show that the
    // question depends on the boxes and ticks and not on the draft.
    TestEnv::setDraftCondition(4, QStringLiteral("生徒4"));
    COND* c = openScreen();
    QVERIFY(c);
    if (!withConditions)
        c->Text1[3]->setText(QString()); // erased by hand: the held condition stays in force
    else
        QTest::mouseClick(c->Check1[0], Qt::LeftButton);
    if (withConditions)
        TestEnv::dialogs().answerMessage(answer);
    c->Toolbar1Button[3]->trigger();

    const auto asked = TestEnv::dialogs().messages();
    QCOMPARE(asked.size(), withConditions ? 1 : 0);
    if (withConditions) {
        QCOMPARE(asked[0].text, QStringLiteral("設定中の条件があります。それらを破棄しますか？"));
        QCOMPARE(asked[0].title, QStringLiteral("条件破棄確認"));
        QCOMPARE(asked[0].icon, MsgIcon::Question);
        QCOMPARE(asked[0].buttons, MsgButtons::OkCancel);
    }
    const bool closes = !withConditions || answer == Answer::Ok;
    QCOMPARE(Forms::IsLoaded<COND>(), !closes);
    // Only discarding after the question clears the draft. Closing without a question and
    // answering キャンセル both leave 生徒4 in slot 4.
    QCOMPARE(s.conditionDraft()[4],
             withConditions && answer == Answer::Ok ? QString() : QStringLiteral("生徒4"));
    if (closes)
        QVERIFY(Forms::IfLoaded<PORONAMI>()->isVisible());
}

// Creates the QApplication the widgets need and runs the private slots. The include after it is
// required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(ConditionsTest)
#include "tst_conditions.moc"
