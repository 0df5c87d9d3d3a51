// What a screen reader gets through Qt's accessibility interface: the seat fields and the 空席
// check boxes named by their seat numbers, the toolbar buttons by their tooltips, and the
// result screen read seat by seat, number then name, with the seats reached by the keyboard.
#include "conditions/cond.h"
#include "core/classmodel.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"
#include "support/testenv.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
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
