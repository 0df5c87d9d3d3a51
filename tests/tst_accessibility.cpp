// What a screen reader gets through Qt's accessibility interface: the seat fields and the 空席
// check boxes named by their seat numbers, the toolbar buttons by their tooltips, and the
// result screen read seat by seat, number then name, with the seats reached by the keyboard,
// and the main window's option commands read enabled or disabled before their menu opens.
#include "conditions/cond.h"
#include "core/classmodel.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"
#include "support/road.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QToolBar>

class tst_accessibility : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup() { TestEnv::destroyAllWindows(); }
    void seatFieldsNamedBySeatNumber_data();
    void seatFieldsNamedBySeatNumber();
    void emptySeatCheckBoxesNamedBySeatNumber();
    void toolbarButtonsNamedByTooltip_data();
    void toolbarButtonsNamedByTooltip();
    void resultReadsNumberThenNameSeatBySeat();
    void resultSeatsReachedWithTabInSeatOrder();
    void resultSeatHeardAsItsNumberAndName_data();
    void resultSeatHeardAsItsNumberAndName();
    void optionCommandsReadRightBeforeTheirMenuOpens();
    void memberListLabelsNamedExactlyAsShown();
};

namespace {

QString nameOf(QObject* object, QAccessible::Text text = QAccessible::Name)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(text) : QStringLiteral("<none>");
}

// The label of a control as a screen reader finds it (its label relation), or nullptr.
QObject* labelOf(QObject* control)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    if (!iface)
        return nullptr;
    const auto relations = iface->relations(QAccessible::Label);
    return relations.isEmpty() ? nullptr : relations.constFirst().first->object();
}

QList<QToolBar*> toolbarOf(const QString& screen)
{
    if (screen == QLatin1String("main"))
        return {Forms::Get<PORONAMI>()->Toolbar1};
    if (screen == QLatin1String("result"))
        return {Forms::Get<RESULT>()->Toolbar1};
    if (screen == QLatin1String("editor"))
        return {Forms::Get<TOUROKU>()->Toolbar1};
    return {Forms::Get<COND>()->Toolbar1};
}

// Whether a screen reader reads the menu's command as enabled, asking the menu as it does,
// without opening it.
bool readEnabled(QMenu* menu, QAction* command)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
    for (int i = 0; face && i < face->childCount(); ++i) {
        if (face->child(i)->object() == command)
            return !face->child(i)->state().disabled;
    }
    qWarning("command not found in its menu");
    return false;
}

} // namespace

void tst_accessibility::seatFieldsNamedBySeatNumber_data()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("roster editor") << "editor";
    QTest::newRow("conditions screen") << "conditions";
}

void tst_accessibility::seatFieldsNamedBySeatNumber()
{
    QFETCH(QString, screen);
    std::vector<NameField*> fields;
    std::vector<QLabel*> captions;
    if (screen == QLatin1String("editor")) {
        TOUROKU* editor = Forms::Get<TOUROKU>();
        fields = editor->Text1;
        captions = editor->Label1;
    } else {
        COND* cond = Forms::Get<COND>();
        fields = cond->Text1;
        captions = cond->Label1;
    }
    fields[4]->setText(QStringLiteral("清水"));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const QString number = QStringLiteral("No.%1").arg(i + 1);
        QCOMPARE(nameOf(fields[i]), number);
        QCOMPARE(captions[i]->buddy(), fields[i]);
        QCOMPARE(labelOf(fields[i]), captions[i]);
    }
    // The field's text stays its value.
    QCOMPARE(nameOf(fields[4], QAccessible::Value), QStringLiteral("清水"));
}

void tst_accessibility::emptySeatCheckBoxesNamedBySeatNumber()
{
    COND* cond = Forms::Get<COND>();
    for (std::size_t i = 0; i < cond->Check1.size(); ++i) {
        QCOMPARE(nameOf(cond->Check1[i]), QStringLiteral("No.%1").arg(i + 1));
        QCOMPARE(nameOf(cond->Check1[i], QAccessible::Description), QStringLiteral("空席"));
    }
}

void tst_accessibility::toolbarButtonsNamedByTooltip_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("main window") << "main"
                                 << QStringList{"名簿の新規作成", "名簿を開く",   "ﾌｧｲﾙの削除",
                                                "設定条件の変更", "ぽろなみ実行", "終了",
                                                "ﾊﾞｰｼﾞｮﾝ情報",    "ﾍﾙﾌﾟ"};
    QTest::newRow("result screen")
        << "result" << QStringList{"結果の保存", "了解", "印刷", "ﾊﾞｰｼﾞｮﾝ情報", "当該ﾍﾙﾌﾟ"};
    QTest::newRow("roster editor")
        << "editor" << QStringList{"新規登録・修正", "取消・了解", "ﾊﾞｰｼﾞｮﾝ情報", "当該ﾍﾙﾌﾟ"};
    QTest::newRow("conditions screen")
        << "conditions" << QStringList{"条件設定", "取消", "ﾊﾞｰｼﾞｮﾝ情報", "当該ﾍﾙﾌﾟ"};
}

void tst_accessibility::toolbarButtonsNamedByTooltip()
{
    QFETCH(QString, screen);
    QFETCH(QStringList, names);
    QToolBar* bar = toolbarOf(screen).constFirst();
    QStringList found;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator())
            continue;
        QWidget* button = bar->widgetForAction(action);
        QVERIFY(button);
        QCOMPARE(nameOf(button), action->toolTip().trimmed());
        found << nameOf(button);
    }
    QCOMPARE(found, names);
}

void tst_accessibility::resultReadsNumberThenNameSeatBySeat()
{
    RESULT* result = Forms::Get<RESULT>();
    QStringList expected;
    for (int k = 1; k <= 28; ++k) {
        const QString name = k == 7 ? QStringLiteral("A&B") : QStringLiteral("生徒%1").arg(k);
        result->SetSeatText(k, name);
        expected << QStringLiteral("No.%1").arg(k) << name;
    }
    result->show();

    // The client area's children in the order a screen reader reads them, seats only.
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(result->ClientArea);
    QVERIFY(client);
    QStringList read;
    for (int i = 0; i < client->childCount(); ++i) {
        QAccessibleInterface* child = client->child(i);
        auto* label = qobject_cast<QLabel*>(child->object());
        const bool seat =
            std::find(result->Label1.begin(), result->Label1.end(), label) !=
                result->Label1.end() ||
            std::find(result->Label3.begin(), result->Label3.end(), label) != result->Label3.end();
        if (seat)
            read << child->text(QAccessible::Name);
    }
    QCOMPARE(read, expected);
    // Each box is described by its number as well.
    for (std::size_t i = 0; i < 28; ++i)
        QCOMPARE(nameOf(result->Label3[i], QAccessible::Description),
                 QStringLiteral("No.%1").arg(i + 1));
}

void tst_accessibility::resultSeatsReachedWithTabInSeatOrder()
{
    RESULT* result = Forms::Get<RESULT>();
    for (int k = 1; k <= 28; ++k)
        result->SetSeatText(k, QStringLiteral("生徒%1").arg(k));
    result->show();
    QApplication::setActiveWindow(result);
    QVERIFY(QTest::qWaitForWindowActive(result));
    result->Label3[0]->setFocus(Qt::TabFocusReason);
    for (std::size_t i = 0; i < 28; ++i) {
        QCOMPARE(QApplication::focusWidget(), result->Label3[i]);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(result->Label3[i]);
        QVERIFY(iface->state().focusable);
        QVERIFY(iface->state().focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), result->Label3[0]);
}

void tst_accessibility::resultSeatHeardAsItsNumberAndName_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("heard");
    QTest::newRow("a name") << "伊藤"
                            << "伊藤";
    QTest::newRow("a seat left empty") << " "
                                       << "空席";
    QTest::newRow("a seat no member reached") << ""
                                              << "空席";
}

void tst_accessibility::resultSeatHeardAsItsNumberAndName()
{
    // Orca speaks a focused label's label, then its name: "No.2 伊藤". It speaks no description.
    QFETCH(QString, shown);
    QFETCH(QString, heard);
    RESULT* result = Forms::Get<RESULT>();
    result->SetSeatText(1, QStringLiteral("佐藤"));
    result->SetSeatText(2, shown);
    result->show();
    QCOMPARE(labelOf(result->Label3[1]), result->Label1[1]);
    QCOMPARE(nameOf(result->Label1[1]), QStringLiteral("No.2"));
    QCOMPARE(nameOf(result->Label3[1]), heard);
    // A seat never filled (a result file shorter than the room) is heard as empty too.
    QCOMPARE(labelOf(result->Label3[27]), result->Label1[27]);
    QCOMPARE(nameOf(result->Label3[27]), QStringLiteral("空席"));
    // The seat shown again with a name is heard by the name.
    result->SetSeatText(2, QStringLiteral("鈴木"));
    QCOMPARE(nameOf(result->Label3[1]), QStringLiteral("鈴木"));
}

void tst_accessibility::optionCommandsReadRightBeforeTheirMenuOpens()
{
    // 教室の広さ waits while a roster or the conditions screen is open; 席替えのきまり waits
    // for an opened or saved roster. A screen reader reads them from the menu unopened.
    const QString roster = TestFiles::inWork(QStringLiteral("3年2組.MEM"));
    TestFiles::writeBytes(roster, TestFiles::cp932Lines({"髙橋健太", "伊藤", "佐藤"}));
    PORONAMI* main = Road::startProgram(TestEnv::workFolder());
    QMenu* options = main->mnuOption;
    QVERIFY(readEnabled(options, main->mnuRoomSize));
    QVERIFY(!readEnabled(options, main->mnuSeatRules));

    TestEnv::dialogs().answerFile(roster);
    main->mnuFileOpen->trigger();
    QVERIFY(Forms::IfLoaded<TOUROKU>() && Forms::IfLoaded<TOUROKU>()->isVisible());
    QVERIFY(!readEnabled(options, main->mnuRoomSize));
    QVERIFY(readEnabled(options, main->mnuSeatRules));

    TestEnv::dialogs().answerMessage(Platform::Answer::Cancel); // 名簿は変更されています。
    Forms::IfLoaded<TOUROKU>()->mnuCancel->trigger();
    QVERIFY(Forms::IsLoaded<COND>());
    QVERIFY(!readEnabled(options, main->mnuRoomSize));
    QVERIFY(readEnabled(options, main->mnuSeatRules));

    TestEnv::dialogs().answerMessage(Platform::Answer::Ok); // 条件を設定しました。
    Forms::IfLoaded<COND>()->mnuCond->trigger();
    QVERIFY(!Forms::IsLoaded<COND>());
    QVERIFY(readEnabled(options, main->mnuRoomSize));
    QVERIFY(readEnabled(options, main->mnuSeatRules));
    QVERIFY2(TestEnv::dialogs().unexpected.isEmpty(),
             qPrintable(TestEnv::dialogs().unexpected.join('\n')));
}

void tst_accessibility::memberListLabelsNamedExactlyAsShown()
{
    for (const QString& name :
         {QStringLiteral("井上"), QStringLiteral("R&D 太郎"), QStringLiteral("<b>x</b>")})
        TheClass().addMember(name);
    COND* cond = Forms::Get<COND>();
    for (std::size_t i = 0; i < 28; ++i)
        QCOMPARE(nameOf(cond->Label4[i]), TheClass().member(int(i) + 1));
}

QTEST_MAIN(tst_accessibility)
#include "tst_accessibility.moc"
