// A teacher's whole road through the real screens, with real mouse and key events: a new
// roster of 25 names typed through the input method, two fixed seats and three empty ones
// set by dragging and ticking, the seat change, printing to PDF, saving, quitting, starting
// again and reopening the result from the history menu.
#include "conditions/cond.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/textfile.h"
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
#include <QTest>
#include <QTimer>
#include <QToolBar>

using Module1::state;
using namespace Road;

namespace {

// Names with 髙, 﨑 and half-width kana among them.
QStringList rosterNames()
{
    QStringList names = {"髙橋 一郎", "山﨑 花子", "ﾀﾅｶ ｼﾞﾛｳ", "佐藤 三郎", "鈴木 四郎"};
    for (int i = names.size() + 1; i <= 25; ++i)
        names << QStringLiteral("生徒%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

} // namespace

class tst_teacherroad : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup() { TestEnv::destroyAllWindows(); }
    void rosterConditionsSeatChangePrintSaveAndReopen();
};

void tst_teacherroad::rosterConditionsSeatChangePrintSaveAndReopen()
{
    ScriptedDialogs& dialogs = TestEnv::dialogs();
    const QString folder = TestEnv::workFolder();
    Module1::SaveSetting("OptLogo", "0");
    PORONAMI* main = startProgram(folder);
    QVERIFY(main->mnuFileCreate->isEnabled());
    QVERIFY(!main->mnuFilePoronami->isEnabled());

    // New roster: the editor is modal, so type and save from inside its display.
    const QStringList names = rosterNames();
    const QString rosterPath = QDir(folder).filePath("3年1組.MEM");
    dialogs.answerFile(rosterPath);
    dialogs.answerMessage(Platform::Answer::Ok); // 新規にメンバーを登録しました。
    bool typed = false;
    QTimer::singleShot(0, [&] {
        TOUROKU* editor = Forms::IfLoaded<TOUROKU>();
        if (!editor)
            return;
        for (int i = 0; i < names.size(); ++i)
            typeJapanese(editor->Text1[std::size_t(i)], names.at(i));
        typed = true;
        editor->Toolbar1Button[2]->trigger(); // 新規登録・修正
    });
    main->Toolbar1Button[2]->trigger(); // 名簿の新規作成
    QVERIFY(typed);
    QCOMPARE(dialogs.messages().constLast().text, QString("新規にメンバーを登録しました。"));

    // The roster file holds the 25 names in code page 932.
    QFile roster(rosterPath);
    QVERIFY(roster.open(QIODevice::ReadOnly));
    const QByteArray bytes = roster.readAll();
    QVERIFY(bytes.startsWith(QByteArray("\xfb\xfc\x8b\xb4 \x88\xea\x98\x59\r\n")));
    QCOMPARE(Platform::ReadAllFields(bytes), names);

    // Conditions: 髙橋 fixed at No.1 and 山﨑 at No.6 by dragging; No.3, No.20, No.28 empty.
    COND* cond = Forms::IfLoaded<COND>();
    QVERIFY(cond && cond->isVisible());
    QVERIFY(main->mnuFilePoronami->isEnabled());
    dragName(cond, 0, 1);
    dragName(cond, 1, 6);
    for (int seat : {3, 20, 28})
        QTest::mouseClick(cond->Check1[std::size_t(seat - 1)], Qt::LeftButton);
    QCOMPARE(cond->Text1[0]->text(), names.at(0));
    QCOMPARE(cond->Text1[5]->text(), names.at(1));
    dialogs.answerMessage(Platform::Answer::Ok); // 条件を設定しました。
    cond->Toolbar1Button[2]->trigger();
    QCOMPARE(dialogs.messages().constLast().text, QString("条件を設定しました。"));
    QVERIFY(!Forms::IsLoaded<COND>() || !Forms::IfLoaded<COND>()->isVisible());

    // The seat change: the whole countdown, then the result in place of the main window.
    int ticks = 0;
    runCountdownWhenShown(&ticks);
    main->Toolbar1Button[8]->trigger(); // ぽろなみ実行
    QCOMPARE(ticks, 11);
    RESULT* result = Forms::IfLoaded<RESULT>();
    QVERIFY(result && result->isVisible());
    QVERIFY(!Forms::IsLoaded<PORONAMI>() || !Forms::IfLoaded<PORONAMI>()->isVisible());
    const QStringList seats = seatTexts(result);
    QCOMPARE(seats.at(0), names.at(0));
    QCOMPARE(seats.at(5), names.at(1));
    for (int seat : {3, 20, 28})
        QCOMPARE(seats.at(seat - 1), QString(" "));
    QStringList expected = names;
    expected.sort();
    QCOMPARE(sortedNamesOnSeats(seats), expected);

    // Print to a PDF file, one copy.
    const QString pdf = QDir(folder).filePath("result.pdf");
    dialogs.answerPrint(true, [pdf](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
    });
    result->Toolbar1Button[5]->trigger(); // 印刷
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QVERIFY(result->Toolbar1->isVisible());

    // Save into the program's folder; the main window comes back afresh.
    dialogs.answerFile(QDir(folder).filePath("席替え1.RLT"));
    dialogs.answerMessage(Platform::Answer::Ok); // ぽろなみ結果を保存しました。
    result->Toolbar1Button[2]->trigger();        // 結果の保存
    QCOMPARE(dialogs.messages().constLast().text, QString("ぽろなみ結果を保存しました。"));
    main = Forms::IfLoaded<PORONAMI>();
    QVERIFY(main && main->isVisible());
    QVERIFY(main->mnuResult->isEnabled());
    QVERIFY(!main->mnuFilePoronami->isEnabled());

    // Quit, then start again.
    dialogs.answerMessage(Platform::Answer::Ok); // 終了しますか？
    main->Toolbar1Button[9]->trigger();
    QCOMPARE(TestEnv::endProcessCalls(), 1);
    TestEnv::destroyAllWindows();
    Module1::ResetState();
    main = startProgram(folder);

    // The history menu offers the saved result; opening it shows the same seating.
    QAction* entry = historyEntry(main, "席替え1.RLT");
    QVERIFY(entry);
    entry->trigger();
    result = Forms::IfLoaded<RESULT>();
    QVERIFY(result && result->isVisible());
    QVERIFY(main->isVisible()); // the main window stays behind a reopened result
    QCOMPARE(seatTexts(result), seatsAsReadBack(seats));
    QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join('\n')));
}

QTEST_MAIN(tst_teacherroad)
#include "tst_teacherroad.moc"
