// Typing names through the Japanese input method in the seat fields of the roster editor and
// the conditions screen: the method is switched on when a field gets the focus, the field
// answers the method's queries, the preedit stays in the field until Enter commits it, only
// the next Enter moves on, and committed text keeps within the 12-character limit.
#include "conditions/cond.h"
#include "core/module1.h"
#include "platform/forms.h"
#include "platform/inputmethod.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"
#include "support/testenv.h"

#include <QApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QTest>

class tst_inputmethod : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void focusSwitchesInputMethodOn_data();
    void focusSwitchesInputMethodOn();
    void fieldsAnswerInputMethodQueries_data();
    void fieldsAnswerInputMethodQueries();
    void preeditStaysUntilEnterCommitsThenEnterMovesOn_data();
    void preeditStaysUntilEnterCommitsThenEnterMovesOn();
    void committedTextKeepsWithinLimit_data();
    void committedTextKeepsWithinLimit();
};

namespace {

// Records the requests to switch the input method on.
class RecordingSwitch final : public Platform::InputMethodSwitch {
public:
    QList<QWidget*> fields;
    void switchOn(QWidget* field) override { fields << field; }
};

RecordingSwitch g_switch;

// Opens the screen and returns its seat fields, the first one focused.
std::vector<NameField*> openScreen(const QString& screen)
{
    QWidget* window = nullptr;
    std::vector<NameField*> fields;
    if (screen == QLatin1String("editor")) {
        TOUROKU* editor = Forms::Get<TOUROKU>();
        window = editor;
        fields = editor->Text1;
    } else {
        COND* cond = Forms::Get<COND>();
        window = cond;
        fields = cond->Text1;
    }
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window))
        qWarning("window not active");
    return fields;
}

void addScreens()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("roster editor") << "editor";
    QTest::newRow("conditions screen") << "conditions";
}

void sendPreedit(QWidget* field, const QString& preedit)
{
    QInputMethodEvent event(preedit, {});
    QApplication::sendEvent(field, &event);
}

void sendCommit(QWidget* field, const QString& commit)
{
    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(field, &event);
}

} // namespace

void tst_inputmethod::init()
{
    TestEnv::reset();
    g_switch.fields.clear();
    Platform::SetInputMethodSwitch(&g_switch);
}

void tst_inputmethod::cleanup()
{
    TestEnv::destroyAllWindows();
    Platform::SetInputMethodSwitch(nullptr);
}

void tst_inputmethod::focusSwitchesInputMethodOn_data()
{
    addScreens();
}

void tst_inputmethod::focusSwitchesInputMethodOn()
{
    QFETCH(QString, screen);
    const std::vector<NameField*> fields = openScreen(screen);

    // The screen opens with No.1 focused, the method on.
    QCOMPARE(QApplication::focusWidget(), fields[0]);
    QCOMPARE(g_switch.fields, QList<QWidget*>{fields[0]});

    // Keys typed in the field leave the method as the user set it.
    QTest::keyClicks(fields[0], QStringLiteral("abc"));
    QCOMPARE(g_switch.fields.size(), 1);

    // Enter, Tab and a click bring the focus, and the method on, to another field.
    QTest::keyClick(fields[0], Qt::Key_Return);
    QTest::keyClick(fields[1], Qt::Key_Tab);
    QTest::mouseClick(fields[9], Qt::LeftButton);
    QCOMPARE(g_switch.fields, (QList<QWidget*>{fields[0], fields[1], fields[2], fields[9]}));

    // Back from the field's context menu the method stays as it was.
    g_switch.fields.clear();
    QMenu* menu = fields[9]->createStandardContextMenu();
    menu->popup(fields[9]->mapToGlobal(QPoint(4, 4)));
    QVERIFY(QTest::qWaitFor([menu] { return menu->isVisible(); }));
    menu->close();
    delete menu;
    QTRY_COMPARE(QApplication::focusWidget(), fields[9]);
    QVERIFY(g_switch.fields.isEmpty());
}

void tst_inputmethod::fieldsAnswerInputMethodQueries_data()
{
    addScreens();
}

void tst_inputmethod::fieldsAnswerInputMethodQueries()
{
    QFETCH(QString, screen);
    const std::vector<NameField*> fields = openScreen(screen);
    for (NameField* field : fields) {
        field->setFocus(Qt::TabFocusReason);
        QCOMPARE(QGuiApplication::focusObject(), field);
        // What an input method asks of the focused field.
        QVERIFY(QInputMethod::queryFocusObject(Qt::ImEnabled, {}).toBool());
        const auto hints =
            Qt::InputMethodHints(QInputMethod::queryFocusObject(Qt::ImHints, {}).toInt());
        // Nothing that would keep the method off or restrict it to Latin letters or digits.
        QCOMPARE(hints & (Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhPreferLatin |
                          Qt::ImhPreferNumbers | Qt::ImhExclusiveInputMask),
                 Qt::InputMethodHints());
        QCOMPARE(QInputMethod::queryFocusObject(Qt::ImMaximumTextLength, {}).toInt(),
                 NameField::TypingLimit);
        QCOMPARE(QInputMethod::queryFocusObject(Qt::ImPreferredLanguage, {}).toLocale().language(),
                 QLocale::Japanese);
        // The preedit is drawn at the field's cursor.
        const QRect cursor = QInputMethod::queryFocusObject(Qt::ImCursorRectangle, {}).toRect();
        QVERIFY(field->rect().contains(cursor.center()));
    }
}

void tst_inputmethod::preeditStaysUntilEnterCommitsThenEnterMovesOn_data()
{
    addScreens();
}

void tst_inputmethod::preeditStaysUntilEnterCommitsThenEnterMovesOn()
{
    QFETCH(QString, screen);
    const std::vector<NameField*> fields = openScreen(screen);
    NameField* field = fields[4];
    field->setFocus(Qt::TabFocusReason);
    Module1::state.RosterEdited = 0;

    // Typing "seito": the reading stays in the field as preedit, not yet its text.
    sendPreedit(field, QStringLiteral("せいと"));
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), QString());
    QVERIFY(field->inputMethodQuery(Qt::ImSurroundingText).toString().isEmpty());
    sendPreedit(field, QStringLiteral("生徒"));
    QCOMPARE(field->text(), QString());

    // The Enter that commits is the input method's: the field gets the text, keeps the focus.
    sendCommit(field, QStringLiteral("生徒"));
    QCOMPARE(field->text(), QStringLiteral("生徒"));
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(Module1::state.RosterEdited, quint8(screen == QLatin1String("editor") ? 1 : 0));

    // Only the next Enter moves on, and inserts nothing.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), fields[5]);
    QCOMPARE(field->text(), QStringLiteral("生徒"));
}

void tst_inputmethod::committedTextKeepsWithinLimit_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("after");
    for (const QString& screen : {QStringLiteral("editor"), QStringLiteral("conditions")}) {
        const QByteArray tag = screen.toUtf8() + ": ";
        QTest::newRow(tag + "commit beyond 12 is cut") << screen << "あいうえおかきくけこ"
                                                       << "さしすせそ"
                                                       << "あいうえおかきくけこさし";
        QTest::newRow(tag + "15 committed into an empty field") << screen << ""
                                                                << "一二三四五六七八九十百千万億兆"
                                                                << "一二三四五六七八九十百千";
        QTest::newRow(tag + "full field takes nothing") << screen << "あいうえおかきくけこさし"
                                                        << "す"
                                                        << "あいうえおかきくけこさし";
        QTest::newRow(tag + "within the limit whole") << screen << "山田"
                                                      << "太郎"
                                                      << "山田太郎";
    }
}

void tst_inputmethod::committedTextKeepsWithinLimit()
{
    QFETCH(QString, screen);
    QFETCH(QString, before);
    QFETCH(QString, commit);
    QFETCH(QString, after);
    const std::vector<NameField*> fields = openScreen(screen);
    NameField* field = fields[2];
    field->setFocus(Qt::TabFocusReason);
    field->setText(before);
    field->end(false);

    sendPreedit(field, commit);
    sendCommit(field, commit);
    QCOMPARE(field->text(), after);
}

QTEST_MAIN(tst_inputmethod)
#include "tst_inputmethod.moc"
