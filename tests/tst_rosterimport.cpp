// Rosters from the school's own lists, through the real screens: names pasted into the
// roster editor.
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"
#include "support/testenv.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

PORONAMI* mainWindow()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    return main;
}

// Runs the new-roster command; `inEditor` runs while the editor is on screen modally.
void newRoster(const std::function<void(TOUROKU*)>& inEditor)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        TOUROKU* editor = Forms::IfLoaded<TOUROKU>();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowActive(editor));
        inEditor(editor);
        if (Forms::IfLoaded<TOUROKU>())
            Forms::Unload<TOUROKU>();
    });
    mainWindow()->mnuFileCreate->trigger();
    QVERIFY(ran);
}

QStringList fieldTexts(const TOUROKU* editor)
{
    QStringList texts;
    for (const NameField* field : editor->Text1)
        texts << field->text();
    return texts;
}

// The field's context menu, as the right mouse button opens it, and its paste.
void pasteFromContextMenu(NameField* field)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                            field->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(field, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().endsWith(QStringLiteral("\tCtrl+V")))
            paste = action;
    }
    QVERIFY(paste);
    paste->trigger();
    menu->close();
}

} // namespace

class tst_rosterimport : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void severalPastedLinesFillTheSeatsFromTheFocusedOne_data();
    void severalPastedLinesFillTheSeatsFromTheFocusedOne();
    void pasteBeyondTheLastSeatChangesNothing();
};

void tst_rosterimport::severalPastedLinesFillTheSeatsFromTheFocusedOne_data()
{
    QTest::addColumn<bool>("contextMenu");
    QTest::newRow("Ctrl+V") << false;
    QTest::newRow("the field's context menu") << true;
}

void tst_rosterimport::severalPastedLinesFillTheSeatsFromTheFocusedOne()
{
    QFETCH(bool, contextMenu);
    newRoster([&](TOUROKU* editor) {
        NameField* third = editor->Text1[2];
        third->setFocus();
        QStringList lines;
        for (int i = 1; i <= 25; ++i)
            lines << QStringLiteral("生徒%1").arg(i);
        QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) +
                                           QStringLiteral("\r\n"));
        if (contextMenu)
            pasteFromContextMenu(third);
        else
            QTest::keySequence(third, QKeySequence::Paste);
        QStringList expected = {QString(), QString()};
        expected << lines << QString();
        QCOMPARE(fieldTexts(editor), expected);
        QCOMPARE(QApplication::focusWidget(), editor->Text1[27]);
        QVERIFY(TestEnv::dialogs().asked.isEmpty());

        // One line pastes into the field as it always did.
        QApplication::clipboard()->setText(QStringLiteral("髙橋"));
        editor->Text1[27]->setFocus();
        if (contextMenu)
            pasteFromContextMenu(editor->Text1[27]);
        else
            QTest::keySequence(editor->Text1[27], QKeySequence::Paste);
        QCOMPARE(editor->Text1[27]->text(), QStringLiteral("髙橋"));
        QCOMPARE(editor->Text1[2]->text(), QStringLiteral("生徒1"));
    });
}

void tst_rosterimport::pasteBeyondTheLastSeatChangesNothing()
{
    newRoster([](TOUROKU* editor) {
        editor->Text1[25]->setText(QStringLiteral("髙橋"));
        editor->Text1[25]->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("a\nb\nc\nd\n"));
        TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
        QTest::keySequence(editor->Text1[25], QKeySequence::Paste);
        QCOMPARE(TestEnv::dialogs().asked.size(), 1);
        const Asked& told = TestEnv::dialogs().asked.front();
        QCOMPARE(told.text,
                 QStringLiteral("貼り付ける名前（4人）が、No.26 から後の席（3席）より多いため、"
                                "貼り付けられません。\r前の席から貼り付けるか、ｵﾌﾟｼｮﾝ(O) の "
                                "教室の広さ(W)... で席数を増やして下さい。"));
        QCOMPARE(told.title, QStringLiteral("貼り付けの確認"));
        QCOMPARE(told.icon, Platform::MsgIcon::Stop);
        QStringList unchanged(28);
        unchanged[25] = QStringLiteral("髙橋");
        QCOMPARE(fieldTexts(editor), unchanged);
    });
}

QTEST_MAIN(tst_rosterimport)
#include "tst_rosterimport.moc"
