// The roster editor, driven from the main window's new-roster and open commands: typing,
// saving with its refusals and messages, cancelling, and the hand-over to the conditions.
#include "conditions/cond.h"
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/filereason.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "results/result.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"
#include "support/road.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>
#include <functional>

#include <sys/stat.h>

using Platform::Answer;
using Platform::MsgButtons;
using Platform::MsgIcon;
using TestFiles::inWork;
using TestFiles::readBytes;
using TestFiles::writeBytes;

namespace {

// The parts of a message box that the tests compare through sameMessage(). The owner window is not
// among them; openOfEmptyAndOverlongFiles() checks that separately.
struct Message {
    QString text;
    QString title;
    MsgIcon icon;
    MsgButtons buttons;
};

const Message SavedNew{QStringLiteral("新規にメンバーを登録しました。"), QStringLiteral("登録確認"),
                       MsgIcon::Information, MsgButtons::Ok};
const Message SavedChanged{QStringLiteral("メンバーを修正しました。"), QStringLiteral("修正確認"),
                           MsgIcon::Information, MsgButtons::Ok};
const Message Duplicate{QStringLiteral("同じ氏名を登録しようとしました。"),
                        QStringLiteral("登録者重複"), MsgIcon::Stop, MsgButtons::Ok};
// The answers run contrary to first expectation: Ok keeps the editor open so that names can be
// entered, and Cancel closes it without saving.
const Message NoNames{QStringLiteral("新規にメンバーが登録されていません。登録しますか？"),
                      QStringLiteral("登録確認"), MsgIcon::Question, MsgButtons::OkCancel};
// Asked on cancelling a changed roster that came from a file. Ok goes on to the save dialog,
// Cancel skips it, and in both cases the conditions screen follows.
const Message AskSave{QStringLiteral("名簿は変更されています。保存しますか？"),
                      QStringLiteral("変更確認"), MsgIcon::Question, MsgButtons::OkCancel};
// Here Ok is the answer that closes the editor and Cancel the one that stays, the reverse of
// NoNames.
const Message AskDropNew{QStringLiteral("新規名簿を取消してよろしいですか？"),
                         QStringLiteral("新規作成"), MsgIcon::Question, MsgButtons::OkCancel};
const Message NotFound{QStringLiteral("指定した名簿がありません。存在を確認して下さい。"),
                       QStringLiteral("名簿の存在確認"), MsgIcon::Stop, MsgButtons::Ok};

// The kind is tested along with the texts because file dialogs are recorded in the same list as
// messages. A mismatch in any one part gives plain false, so a failing check does not tell which
// part differed.
bool sameMessage(const Asked& asked, const Message& m)
{
    return asked.kind == Asked::Kind::Message && asked.text == m.text && asked.title == m.title &&
           asked.icon == m.icon && asked.buttons == m.buttons;
}

QStringList messageTexts()
{
    QStringList texts;
    for (const Asked& a : TestEnv::dialogs().messages())
        texts << a.text;
    return texts;
}

// A roster file of the given names in code page 932.
QString rosterFile(const QString& name, const QStringList& names)
{
    QByteArray bytes;
    // The result of EncodeCp932 is dereferenced unchecked, so the names given here must be ones
    // that code page 932 can hold. Each name ends in CR LF, the last one too, and an empty list
    // gives a file of 0 bytes.
    for (const QString& n : names)
        bytes += *Platform::EncodeCp932(n) + "\r\n";
    const QString path = inWork(name);
    writeBytes(path, bytes);
    return path;
}

PORONAMI* mainWindow()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    return main;
}

// Null once the editor is unloaded, which is how the tests see that it has closed. A loaded editor
// can still be hidden, so tests that need it on screen also ask isVisible().
TOUROKU* editor()
{
    return Forms::IfLoaded<TOUROKU>();
}

// The result is in seat order with seat 1 at index 0, and empty seats are kept as empty strings. A
// comparison of the whole list therefore needs 28 entries.
QStringList fieldTexts(TOUROKU* e)
{
    QStringList texts;
    for (auto* field : e->Text1)
        texts << field->text();
    return texts;
}

// The names in the class model, as opposed to those shown in the fields. The two differ while
// typed names are unsaved: names typed into seats 3 and 7 become members 1 and 2 on saving.
QStringList heldNames()
{
    return TheClass().members();
}

// Runs the new-roster command from the main window; `inEditor` runs while the editor is on
// screen modally. Whatever it leaves open is closed so that the command returns.
void newRoster(const std::function<void(TOUROKU*)>& inEditor)
{
    PORONAMI* main = mainWindow();
    bool ran = false;
    // The trigger below does not return while the editor is modal, so the work has to be queued
    // beforehand. The zero timer fires as soon as the editor's own event loop runs.
    QTimer::singleShot(0, [&] {
        ran = true;
        TOUROKU* e = editor();
        QVERIFY(e);
        QVERIFY(e->isVisible());
        QCOMPARE(e->windowModality(), Qt::ApplicationModal);
        // Focus checks and key presses in the callbacks depend on the editor being the active
        // window, so this waits until it is.
        QVERIFY(QTest::qWaitForWindowActive(e));
        // A failed QVERIFY or QCOMPARE inside the callback returns from the callback only. Control
        // comes back here, and the editor is still unloaded below.
        inEditor(e);
        if (editor())
            Forms::Unload<TOUROKU>();
    });
    main->mnuFileCreate->trigger();
    // Without this check a command that never opened the editor would skip every check in the
    // callback and the test would still pass.
    QVERIFY(ran);
}

// The answer is queued first because the command asks for the file while trigger() is running. An
// empty path stands for a cancelled dialog. The editor opens non-modally here, so callers can work
// with it directly after the return, with no timer.
void openRoster(const QString& path)
{
    TestEnv::dialogs().answerFile(path);
    mainWindow()->mnuFileOpen->trigger();
}

// Types into a seat field: letters and digits as key presses, Japanese text as the input
// method delivers it (a preedit, then the committed text).
void typeInto(QWidget* field, const QString& text)
{
    field->setFocus();
    for (const QChar c : text) {
        // Only ASCII goes through key presses. Full-width letters such as ＡＢ lie above 0x80 and
        // take the input method path like kanji.
        if (c.unicode() < 0x80) {
            QTest::keyClick(field, c.toLatin1());
            continue;
        }
        // One preedit and commit pair is sent per character, so a field's length limit meets the
        // text one character at a time and not as a single block.
        QInputMethodEvent preedit(QString(c), {});
        QApplication::sendEvent(field, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(field, &commit);
    }
}

// Seats count from 1 and Text1 from 0, so seat 20 is Text1[19].
void type(TOUROKU* e, int seat, const QString& text)
{
    typeInto(e->Text1[std::size_t(seat - 1)], text);
}

} // namespace

// The data columns of openOfAFileThatIsNoRosterSaysSo() carry this enum as a meta-type. The macro
// must stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Platform::FileProblem)

class RosterEditorTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    // QTest pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row; the _data slot is not a test itself.
    void openOfAFileThatIsNoRosterSaysSo_data();
    void openOfAFileThatIsNoRosterSaysSo();
    void newRosterTypedSavedAndHandedToConditions();
    void namesCloseUpAndReopenInSeatOrder();
    void duplicateNamesAreRefused_data();
    void duplicateNamesAreRefused();
    void savingWithNoNamesAsks_data();
    void savingWithNoNamesAsks();
    void cancellingTheSaveDialogWritesNothing();
    void rosterAndResultSavedUnderOneNameKeepTheirOwnFiles();
    void failedWriteNamesFileAndReason();
    void nameTheFileCannotHoldIsRefused();
    void openFillsFieldsAndCancelAsksToSave_data();
    void openFillsFieldsAndCancelAsksToSave();
    void openOfEmptyAndOverlongFiles_data();
    void openOfEmptyAndOverlongFiles();
    void cancelledOpenDialogOnlyEmptiesRosterFile();
    void longNameFromFileIsKeptWhole();
    void typingStopsAtTwelveCharacters();
    void enterMovesOnAndWrapsAround();
    void cancelOfNewRosterAsks_data();
    void cancelOfNewRosterAsks();
    void newRosterReusesAndEmptiesOpenedEditor();
    void secondOpenLeavesNoEarlierName();
    void capsPanelFollowsTypedLetters();
    void unchangedEmptyRosterCancelsWithoutQuestion();
    void clockPanelsFollowTimer();
};

// QTest calls this before every test function and again before every data row. The class model,
// the Module1 state and the dialog answers are shared by all tests, so each one has to start from
// a reset.
void RosterEditorTest::init()
{
    TestEnv::reset();
}

// Follows one roster through the whole chain: typed names, file, class model, conditions screen,
// and back to the main window. The checks after newRoster() run once the modal command has
// returned.
void RosterEditorTest::newRosterTypedSavedAndHandedToConditions()
{
    const QString path = inWork(QStringLiteral("1年1組.MEM"));
    newRoster([&](TOUROKU* e) {
        QCOMPARE(e->windowTitle(), QStringLiteral("登録・修正"));
        QVERIFY(!e->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(e->centralWidget()->size(), QSize(635, 437));
        QCOMPARE(e->Toolbar1Button[2]->toolTip(), QStringLiteral(" 新規登録・修正 "));
        QCOMPARE(e->Toolbar1Button[3]->toolTip(), QStringLiteral(" 取消・了解  "));
        QVERIFY(e->Toolbar1Button[1]->isSeparator() && e->Toolbar1Button[4]->isSeparator());
        QCOMPARE(e->Text1[0]->geometry(), QRect(481, 344, 105, 24)); // No.1, front right
        QCOMPARE(e->Text1[27]->geometry(), QRect(49, 56, 105, 24));  // No.28, back left
        QCOMPARE(e->focusWidget(), e->Text1[0]);
        type(e, 1, QStringLiteral("山田"));
        type(e, 2, QStringLiteral("Suzuki"));
        QCOMPARE(Module1::state.RosterEdited, 1);
        // Answers are queued in the order the editor asks: first the path for the save dialog,
        // then Ok for the message that confirms the saving.
        TestEnv::dialogs().answerFile(path);
        TestEnv::dialogs().answerMessage(Answer::Ok);
        e->Toolbar1Button[2]->trigger();
    });
    QVERIFY(!editor());
    // Two double-byte characters make the first four bytes, then come CR LF and the second name.
    // The 26 seats left empty write no lines.
    QCOMPARE(readBytes(path), QByteArray("\x8e\x52\x93\x63\r\nSuzuki\r\n"));
    QCOMPARE(TheClass().rosterFile(), path);
    QCOMPARE(heldNames(), (QStringList{QStringLiteral("山田"), QStringLiteral("Suzuki")}));

    // This is a copy, so the checks on it are not touched by the further message that confirming
    // the conditions adds later.
    const auto asked = TestEnv::dialogs().asked;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].kind, Asked::Kind::File);
    QCOMPARE(asked[0].file.mode, Platform::FileDialogSpec::Mode::Save);
    QVERIFY(asked[0].file.title.isEmpty());
    QCOMPARE(Platform::JoinFilter(asked[0].file.filters),
             QStringLiteral("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QVERIFY(sameMessage(asked[1], SavedNew));
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());

    // The conditions screen follows with the roster just saved.
    COND* cond = Forms::IfLoaded<COND>();
    QVERIFY(cond && cond->isVisible());
    QCOMPARE(cond->Label4[0]->text(), QStringLiteral("山田"));
    QCOMPARE(cond->Label4[1]->text(), QStringLiteral("Suzuki"));
    QVERIFY(cond->Label4[2]->text().isEmpty());

    // Confirming the (empty) conditions returns to the main window, ready for the seat change.
    TestEnv::dialogs().answerMessage(Answer::Ok);
    cond->mnuCond->trigger();
    QVERIFY(!Forms::IsLoaded<COND>());
    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    QVERIFY(main && main->isVisible());
    QVERIFY(main->mnuFilePoronami->isEnabled());
    QVERIFY(!main->mnuFileCreate->isEnabled());
    QCOMPARE(TestEnv::dialogs().messages().last().text, QStringLiteral("条件を設定しました。"));
}

// A roster and a result saved under the same bare name in one folder: each gets its filter's
// extension, so the result never replaces the class list, which opens again afterwards.
void RosterEditorTest::rosterAndResultSavedUnderOneNameKeepTheirOwnFiles()
{
    writeBytes(inWork(Module1::HistoryListName), QByteArray());
    newRoster([&](TOUROKU* e) {
        type(e, 1, QStringLiteral("山田"));
        type(e, 2, QStringLiteral("鈴木"));
        // The path has no extension on purpose: the .MEM has to come from the filter of the save
        // dialog.
        TestEnv::dialogs().answerFile(inWork(QStringLiteral("2年3組")));
        TestEnv::dialogs().answerMessage(Answer::Ok);
        e->Toolbar1Button[2]->trigger();
    });
    // Saving the roster has opened the conditions screen; it is closed with everything else before
    // the result window is brought up.
    TestEnv::destroyAllWindows();
    QCOMPARE(readBytes(inWork(QStringLiteral("2年3組.MEM"))),
             TestFiles::cp932Lines({"山田", "鈴木"}));

    // The two names stand in the opposite order to the roster, so the contents of the result file
    // cannot be mistaken for those of the class list.
    QStringList seats(28);
    seats[0] = QStringLiteral("鈴木");
    seats[1] = QStringLiteral("山田");
    RESULT* result = Road::resultShowing(seats);
    TestEnv::dialogs().answerFile(inWork(QStringLiteral("2年3組")));
    TestEnv::dialogs().answerMessage(Answer::Ok);
    result->mnuResultSave_Click();
    TestEnv::destroyAllWindows();
    QCOMPARE(readBytes(inWork(QStringLiteral("2年3組.RLT"))), TestFiles::cp932Lines(seats));
    QVERIFY(!QFile::exists(inWork(QStringLiteral("2年3組"))));

    // Drops the messages of the two savings, so that the check at the end sees only what the
    // reopening has asked.
    TestEnv::dialogs().clear();
    openRoster(inWork(QStringLiteral("2年3組.MEM")));
    QCOMPARE(heldNames(), (QStringList{QStringLiteral("山田"), QStringLiteral("鈴木")}));
    // The list is empty when the check passes, and value(0) then yields a default entry where
    // indexing would go out of bounds.
    QVERIFY2(TestEnv::dialogs().messages().isEmpty(),
             qPrintable(describe(TestEnv::dialogs().messages().value(0))));
}

void RosterEditorTest::namesCloseUpAndReopenInSeatOrder()
{
    const QString path = inWork(QStringLiteral("two.MEM"));
    newRoster([&](TOUROKU* e) {
        // Seat 7 is typed before seat 3 to show that the order of the file follows the seat
        // numbers and not the typing. The second name has a blank inside, which must survive both
        // the saving and the reading.
        type(e, 7, QStringLiteral("佐藤"));
        type(e, 3, QStringLiteral("田中 一郎"));
        TestEnv::dialogs().answerFile(path);
        TestEnv::dialogs().answerMessage(Answer::Ok);
        e->mnuNewFile->trigger();
    });
    QCOMPARE(heldNames(), (QStringList{QStringLiteral("田中 一郎"), QStringLiteral("佐藤")}));
    QCOMPARE(readBytes(path), *Platform::EncodeCp932(QStringLiteral("田中 一郎\r\n佐藤\r\n")));

    Forms::Unload<COND>();
    TestEnv::dialogs().clear();
    // The main window's open command is switched off by now; the command itself still works.
    TestEnv::dialogs().answerFile(path);
    Commands::OpenRoster();
    TOUROKU* e = editor();
    QVERIFY(e && e->isVisible());
    // An opened roster leaves the editor non-modal, whereas the new-roster command makes it
    // application modal.
    QCOMPARE(e->windowModality(), Qt::NonModal);
    QCOMPARE(fieldTexts(e).mid(0, 3),
             (QStringList{QStringLiteral("田中 一郎"), QStringLiteral("佐藤"), QString()}));
}

void RosterEditorTest::duplicateNamesAreRefused_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same name") << QStringLiteral("山田") << QStringLiteral("山田") << true;
    // A blank counts as a name, so two seats holding one blank each are a duplicate and not two
    // empty seats.
    QTest::newRow("same blanks") << QStringLiteral(" ") << QStringLiteral(" ") << true;
    // From here on the rows show that names are compared exactly: width, letter case and a
    // trailing blank each make a different name.
    QTest::newRow("full and half width") << QStringLiteral("ＡＢ") << QStringLiteral("AB") << false;
    QTest::newRow("letter case") << QStringLiteral("abe") << QStringLiteral("Abe") << false;
    QTest::newRow("trailing blank") << QStringLiteral("山田") << QStringLiteral("山田 ") << false;
}

void RosterEditorTest::duplicateNamesAreRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, refused);
    const QString path = inWork(QStringLiteral("dup.MEM"));
    newRoster([&](TOUROKU* e) {
        type(e, 2, first);
        // Seats 2 and 20 lie far apart, so a comparison of neighbouring seats alone would not find
        // the pair.
        type(e, 20, second);
        // The next dialog tells the outcome. A refused pair brings the duplicate message; an
        // accepted one gets as far as the save dialog, which is cancelled so that nothing is
        // written and the editor stays.
        if (refused)
            TestEnv::dialogs().answerMessage(Answer::Ok);
        else
            TestEnv::dialogs().answerFile(QString()); // cancel the save dialog
        e->mnuNewFile->trigger();
        QCOMPARE(editor(), e); // stays open either way
    });
    const auto asked = TestEnv::dialogs().asked;
    QCOMPARE(asked.size(), 1);
    if (refused)
        QVERIFY(sameMessage(asked[0], Duplicate));
    else
        QCOMPARE(asked[0].kind, Asked::Kind::File);
    QVERIFY(!QFile::exists(path));
    QVERIFY(!Forms::IsLoaded<COND>());
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

void RosterEditorTest::savingWithNoNamesAsks_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("ok: enter names") << Answer::Ok << true;
    QTest::newRow("cancel: leave") << Answer::Cancel << false;
}

void RosterEditorTest::savingWithNoNamesAsks()
{
    QFETCH(Answer, answer);
    QFETCH(bool, staysOpen);
    newRoster([&](TOUROKU* e) {
        TestEnv::dialogs().answerMessage(answer);
        e->mnuNewFile->trigger();
        // Asks editor() and not e, because after Cancel the window behind e has been unloaded.
        QCOMPARE(editor() != nullptr, staysOpen);
        // The flag is 1 only when the user leaves without any names; going back to enter some
        // keeps it at 0.
        QCOMPARE(Module1::state.NoMembersEntered, staysOpen ? 0 : 1);
    });
    QCOMPARE(TestEnv::dialogs().asked.size(), 1);
    QVERIFY(sameMessage(TestEnv::dialogs().asked[0], NoNames));
    QVERIFY(!Forms::IsLoaded<COND>());
}

void RosterEditorTest::cancellingTheSaveDialogWritesNothing()
{
    // Starts with no roster path, so that the check after the cancelled dialog would notice one
    // being set.
    TheClass().forgetRosterFile();
    newRoster([&](TOUROKU* e) {
        type(e, 1, QStringLiteral("山田"));
        TestEnv::dialogs().answerFile(QString());
        e->mnuNewFile->trigger();
        QCOMPARE(editor(), e);
        QVERIFY(TheClass().rosterFile().isEmpty());
    });
    QCOMPARE(TestEnv::dialogs().messages().size(), 0);
    // Looks at the whole folder, since a file written under any name at all would be wrong here.
    QVERIFY(QDir(TestEnv::workFolder()).entryList(QDir::Files).isEmpty());
}

void RosterEditorTest::failedWriteNamesFileAndReason()
{
    // A roster opened from a file, saved into a folder that does not exist.
    const QString old = rosterFile(QStringLiteral("old.MEM"), {QStringLiteral("山田")});
    const QByteArray oldBytes = readBytes(old);
    openRoster(old);
    TOUROKU* e = editor();
    QVERIFY(e);
    type(e, 2, QStringLiteral("佐藤"));
    // The parent folder is missing, so the file cannot be created. Path and reason then share one
    // message, separated by a carriage return, which is why the text is split into two lines
    // below.
    const QString bad = inWork(QStringLiteral("no such folder/new.MEM"));
    TestEnv::dialogs().clear();
    TestEnv::dialogs().answerFile(bad);
    TestEnv::dialogs().answerMessage(Answer::Ok);
    e->mnuNewFile->trigger();

    const auto messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].icon, MsgIcon::Stop);
    QCOMPARE(messages[0].buttons, MsgButtons::Ok);
    QVERIFY2(messages[0].text.contains(bad), qPrintable(messages[0].text));
    const QStringList lines = messages[0].text.split(QLatin1Char('\r'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(!lines[1].isEmpty()); // the reason
    QCOMPARE(editor(), e);
    QVERIFY(!Forms::IsLoaded<COND>());
    // A failed save leaves the model pointing at the old file and the roster still marked as
    // modified. A successful one clears ReportAsModified to 0, as
    // openFillsFieldsAndCancelAsksToSave() shows.
    QCOMPARE(TheClass().rosterFile(), old);
    QCOMPARE(Module1::state.ReportAsModified, 1);
    QCOMPARE(readBytes(old), oldBytes);
    QVERIFY(!QFile::exists(bad));
}

void RosterEditorTest::nameTheFileCannotHoldIsRefused()
{
    newRoster([&](TOUROKU* e) {
        type(e, 1, QStringLiteral("山田"));
        // Hangul has no codes in code page 932, so this name cannot be written. It is set through
        // the editor's own method and not typed.
        e->SetSeatText(4, QStringLiteral("김민준"));
        TestEnv::dialogs().answerMessage(Answer::Ok);
        e->mnuNewFile->trigger();
        QCOMPARE(editor(), e);
    });
    const auto asked = TestEnv::dialogs().asked;
    QCOMPARE(asked.size(), 1); // refused before the save dialog
    QCOMPARE(asked[0].icon, MsgIcon::Stop);
    QVERIFY2(asked[0].text.contains(QStringLiteral("「김민준」")), qPrintable(asked[0].text));
    // Besides the whole name, the message quotes the first character that the file cannot hold.
    QVERIFY(asked[0].text.contains(QStringLiteral("「김」")));
    QVERIFY(QDir(TestEnv::workFolder()).entryList(QDir::Files).isEmpty());
}

void RosterEditorTest::openFillsFieldsAndCancelAsksToSave_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("cancel: conditions without saving") << Answer::Cancel;
    QTest::newRow("ok: save, then conditions") << Answer::Ok;
}

void RosterEditorTest::openFillsFieldsAndCancelAsksToSave()
{
    QFETCH(Answer, answer);
    const QStringList names{QStringLiteral("青木"), QStringLiteral("井上"), QStringLiteral("上田")};
    const QString path = rosterFile(QStringLiteral("class.MEM"), names);
    openRoster(path);
    TOUROKU* e = editor();
    QVERIFY(e && e->isVisible());
    QCOMPARE(fieldTexts(e).mid(0, 4), names + QStringList{QString()});
    // A reference, so the check of ReportAsModified after the saving reads the current value and
    // not the one from opening.
    const auto& s = Module1::state;
    QCOMPARE(s.ReportAsModified, 1);
    QCOMPARE(s.EditorFromFile, 1);
    QCOMPARE(s.RosterEdited, 1);
    QCOMPARE(TheClass().rosterFile(), path);
    QCOMPARE(heldNames(), names);

    TestEnv::dialogs().clear();
    TestEnv::dialogs().answerMessage(answer);
    // Ok leads to three dialogs in a row: the question, the save dialog and the confirmation.
    // Cancel leads to the question alone, so nothing more is queued for it.
    if (answer == Answer::Ok) {
        TestEnv::dialogs().answerFile(path);
        TestEnv::dialogs().answerMessage(Answer::Ok);
    }
    e->Toolbar1Button[3]->trigger(); // nothing typed: filling the fields was a change
    const auto asked = TestEnv::dialogs().asked;
    QVERIFY(sameMessage(asked[0], AskSave));
    if (answer == Answer::Ok) {
        QCOMPARE(asked.size(), 3);
        // A roster that came from a file is confirmed as changed; a newly typed one gets SavedNew.
        QVERIFY(sameMessage(asked[2], SavedChanged));
        QCOMPARE(s.ReportAsModified, 0);
    } else {
        QCOMPARE(asked.size(), 1);
    }
    QVERIFY(!editor());
    QVERIFY(Forms::IfLoaded<COND>() && Forms::IfLoaded<COND>()->isVisible());
    QCOMPARE(heldNames(), names);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

void RosterEditorTest::openOfEmptyAndOverlongFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("count");
    QTest::newRow("0 bytes") << QStringLiteral("empty.MEM") << true << 0;
    QTest::newRow("28 names") << QStringLiteral("28lines.MEM") << true << 28;
    // One name too many refuses the file, with the same message as a missing one, yet the model
    // keeps the first 28 names. That is why the count is 28 although the editor does not open.
    QTest::newRow("29 names") << QStringLiteral("29lines.MEM") << false << 28;
    QTest::newRow("missing") << QStringLiteral("no such file.MEM") << false << 0;
}

void RosterEditorTest::openOfEmptyAndOverlongFiles()
{
    QFETCH(QString, fixture);
    QFETCH(bool, opens);
    QFETCH(int, count);
    openRoster(TestEnv::dataPath(QStringLiteral("rosters/") + fixture));
    const auto messages = TestEnv::dialogs().messages();
    QCOMPARE(TheClass().memberCount(), count);
    if (opens) {
        QCOMPARE(messages.size(), 0);
        TOUROKU* e = editor();
        QVERIFY(e && e->isVisible());
        QCOMPARE(int(std::count_if(e->Text1.begin(), e->Text1.end(),
                                   [](auto* f) { return !f->text().isEmpty(); })),
                 count);
        // Compares the last filled seat with its member: with 28 names, Text1[27] with member 28.
        // With 0 names it falls back to the first field and member 1, which are both empty.
        QCOMPARE(e->Text1[std::size_t(count ? count - 1 : 0)]->text(),
                 TheClass().member(count ? count : 1));
    } else {
        QCOMPARE(messages.size(), 1);
        QVERIFY(sameMessage(messages[0], NotFound));
        QCOMPARE(messages[0].owner, Forms::IfLoaded<PORONAMI>());
        // The editor may be loaded by a failed open, as long as it is not on screen.
        QVERIFY(!editor() || !editor()->isVisible());
    }
}

void RosterEditorTest::openOfAFileThatIsNoRosterSaysSo_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Platform::FileProblem>("problem"); // the reason on the second line
    QTest::newRow("a binary file") << "binary" << Platform::FileProblem::Damaged;
    QTest::newRow("a pipe") << "pipe" << Platform::FileProblem::NotRegularFile;
    QTest::newRow("far larger than a roster") << "large" << Platform::FileProblem::TooLarge;
    QTest::newRow("a line far longer than a name") << "long line" << Platform::FileProblem::Damaged;
}

// A file that is there but is not a roster is not reported as missing.
void RosterEditorTest::openOfAFileThatIsNoRosterSaysSo()
{
    QFETCH(QString, kind);
    QFETCH(Platform::FileProblem, problem);
    QString path = QDir(TestEnv::workFolder()).filePath("class.MEM");
    if (kind == "binary") {
        path = TestEnv::dataPath("rosters/binary.MEM");
    } else if (kind == "pipe") {
        // Opening a pipe for reading normally waits for a writer, and this one has none. The
        // command has to recognise the file type without waiting, or the test would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The large file is 65536 bytes without a line break, so it also has an overlong line, but
        // the reason expected is its size. The other file starts with a good name and fails only
        // on the 2000 characters of its second line.
        file.write(kind == "large" ? QByteArray(64 * 1024, 'x')
                                   : "\x8e\x52\x93\x63\r\n" + QByteArray(2000, 'y') + "\r\n");
    }
    openRoster(path);
    const auto messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, QStringLiteral("指定したﾌｧｲﾙは名簿ﾌｧｲﾙではありません。") +
                                   QLatin1Char('\r') + Platform::ReasonText(problem));
    QCOMPARE(messages[0].title, QString("名簿ﾌｧｲﾙの確認"));
    QCOMPARE(messages[0].icon, MsgIcon::Stop);
    QCOMPARE(messages[0].buttons, MsgButtons::Ok);
    QVERIFY(!editor() || !editor()->isVisible());
    if (kind == "pipe")
        QFile::remove(path);
}

// Sets a roster path, a member and a draft condition beforehand to see which of them a cancelled
// dialog touches. Only the path is lost.
void RosterEditorTest::cancelledOpenDialogOnlyEmptiesRosterFile()
{
    auto& s = Module1::state;
    ClassModel& model = TheClass();
    model.setRosterFile(QStringLiteral("earlier.MEM"));
    TestEnv::setMembers({QStringLiteral("山田")});
    TestEnv::setDraftCondition(2, QStringLiteral("-"));
    openRoster(QString());
    QVERIFY(model.rosterFile().isEmpty());
    QCOMPARE(model.member(1), QStringLiteral("山田"));
    QCOMPARE(model.conditionDraft()[2], QStringLiteral("-"));
    QCOMPARE(s.EditorFromFile, 0);
    QVERIFY(!editor());
}

// The limit of twelve characters applies to typing and not to names read from a file. The field
// shows all 16, and saving writes all 16 back.
void RosterEditorTest::longNameFromFileIsKeptWhole()
{
    const QString longName = QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利"); // 16 characters
    const QString path = rosterFile(QStringLiteral("long.MEM"), {longName});
    openRoster(path);
    TOUROKU* e = editor();
    QVERIFY(e);
    QCOMPARE(e->Text1[0]->text(), longName);
    // Typing cannot make it longer.
    e->Text1[0]->end(false);
    QTest::keyClicks(e->Text1[0], QStringLiteral("x"));
    // A second attempt through the input method, since committed text reaches the field by another
    // way than key presses.
    typeInto(e->Text1[0], QStringLiteral("利"));
    QCOMPARE(e->Text1[0]->text(), longName);

    TestEnv::dialogs().clear();
    TestEnv::dialogs().answerFile(path);
    TestEnv::dialogs().answerMessage(Answer::Ok);
    e->mnuNewFile->trigger();
    QCOMPARE(readBytes(path), *Platform::EncodeCp932(longName) + "\r\n");
}

void RosterEditorTest::typingStopsAtTwelveCharacters()
{
    newRoster([&](TOUROKU* e) {
        // Fifteen characters are typed and the last three are dropped.
        type(e, 1, QStringLiteral("あいうえおかきくけこさしすせそ"));
        QCOMPARE(e->Text1[0]->text(), QStringLiteral("あいうえおかきくけこさし"));
        // A paste keeps what fits.
        e->Text1[1]->setFocus();
        QTest::keyClicks(e->Text1[1], QStringLiteral("1234567890"));
        e->Text1[1]->home(false);
        // Ten digits leave room for two characters, so only AB of the five goes in at the front.
        // The digits already there are not pushed out.
        e->Text1[1]->insert(QStringLiteral("ABCDE"));
        QCOMPARE(e->Text1[1]->text(), QStringLiteral("AB1234567890"));
    });
}

void RosterEditorTest::enterMovesOnAndWrapsAround()
{
    newRoster([&](TOUROKU* e) {
        // Taken before the field gets the focus, because the focus changes its background; leaving
        // the field must bring this colour back.
        const QColor field = e->Text1[4]->palette().color(QPalette::Base);
        e->Text1[4]->setFocus();
        QCOMPARE(e->Text1[4]->palette().color(QPalette::Base), QColor(0xC0, 0xFF, 0xC0));
        QTest::keyClick(e->Text1[4], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), e->Text1[5]);
        QCOMPARE(e->Text1[4]->palette().color(QPalette::Base), QColor(0, 0xC0, 0));
        QCOMPARE(field, QColor(0, 0xC0, 0));
        e->Text1[27]->setFocus();
        // Key_Enter is the key on the number pad, Key_Return the main one; both move on. From the
        // last seat, index 27, the focus returns to index 0.
        QTest::keyClick(e->Text1[27], Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), e->Text1[0]);
        QVERIFY(e->Text1[27]->text().isEmpty());
        QVERIFY(e->Text1[0]->text().isEmpty());
    });
}

void RosterEditorTest::cancelOfNewRosterAsks_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::newRow("ok: closes") << Answer::Ok;
    QTest::newRow("cancel: stays") << Answer::Cancel;
}

// Unlike cancelling a roster opened from a file, this never leads to the conditions screen,
// whichever answer is given.
void RosterEditorTest::cancelOfNewRosterAsks()
{
    QFETCH(Answer, answer);
    newRoster([&](TOUROKU* e) {
        type(e, 1, QStringLiteral("山田"));
        TestEnv::dialogs().answerMessage(answer);
        e->mnuCancel->trigger();
        QCOMPARE(editor() != nullptr, answer == Answer::Cancel);
    });
    QCOMPARE(TestEnv::dialogs().asked.size(), 1);
    QVERIFY(sameMessage(TestEnv::dialogs().asked[0], AskDropNew));
    QVERIFY(!Forms::IsLoaded<COND>());
    QVERIFY(QDir(TestEnv::workFolder()).entryList(QDir::Files).isEmpty());
}

void RosterEditorTest::newRosterReusesAndEmptiesOpenedEditor()
{
    openRoster(
        rosterFile(QStringLiteral("a.MEM"), {QStringLiteral("青木"), QStringLiteral("井上")}));
    TOUROKU* opened = editor();
    QVERIFY(opened && opened->isVisible());
    newRoster([&](TOUROKU* e) {
        // The window that was open non-modally is the one now shown modally, as newRoster()
        // checks, with all 28 fields emptied.
        QCOMPARE(e, opened);
        QCOMPARE(fieldTexts(e), QStringList(28, QString()));
        TestEnv::dialogs().answerMessage(Answer::Ok);
        e->mnuCancel->trigger(); // a new roster now: the question of a new roster
    });
    QCOMPARE(Module1::state.EditorFromFile, 0);
    QVERIFY(sameMessage(TestEnv::dialogs().messages().last(), AskDropNew));
    QVERIFY(!editor());
}

void RosterEditorTest::secondOpenLeavesNoEarlierName()
{
    openRoster(rosterFile(QStringLiteral("five.MEM"),
                          {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                           QStringLiteral("四"), QStringLiteral("五")}));
    TOUROKU* first = editor();
    QVERIFY(first);
    // A name typed into seat 9, beyond the five from the file, must vanish as well. The second
    // open replaces it without a question, as the empty message list at the end shows.
    type(first, 9, QStringLiteral("手入力"));
    openRoster(rosterFile(QStringLiteral("two.MEM"), {QStringLiteral("甲"), QStringLiteral("乙")}));
    TOUROKU* e = editor();
    QVERIFY(e && e->isVisible());
    QStringList expected(28, QString());
    expected[0] = QStringLiteral("甲");
    expected[1] = QStringLiteral("乙");
    QCOMPARE(fieldTexts(e), expected);
    QCOMPARE(heldNames(), (QStringList{QStringLiteral("甲"), QStringLiteral("乙")}));
    QVERIFY(messageTexts().isEmpty());
}

void RosterEditorTest::capsPanelFollowsTypedLetters()
{
    if (QueryCapsLock())
        QSKIP("the platform reports Caps Lock itself");
    newRoster([&](TOUROKU* e) {
        e->Text1[0]->setFocus();
        QTest::keyClick(e->Text1[0], Qt::Key_A, Qt::NoModifier);
        // keyClick sends lower case: the lock is off.
        QVERIFY(!e->StatusBar1->CapsShown());
        QVERIFY(!e->StatusBar1->Panel(2)->isEnabled());
        // A capital arrives here without the Shift modifier, which means Caps Lock is on, so the
        // panel switches over.
        QTest::keyClicks(e->Text1[0], QStringLiteral("B"));
        QVERIFY(e->StatusBar1->CapsShown());
        QVERIFY(e->StatusBar1->Panel(2)->isEnabled());
        QTest::keyClick(e->Text1[0], Qt::Key_C, Qt::ShiftModifier);
        QCOMPARE(e->StatusBar1->Panel(2)->text(), QStringLiteral("CAPS"));
        QCOMPARE(e->StatusBar1->Panel(3)->text(), QStringLiteral("INS"));
    });
}

void RosterEditorTest::unchangedEmptyRosterCancelsWithoutQuestion()
{
    // Opened from an empty file with nothing changed since start-up: cancel does nothing.
    openRoster(TestEnv::dataPath(QStringLiteral("rosters/empty.MEM")));
    TOUROKU* e = editor();
    QVERIFY(e && e->isVisible());
    // An empty file fills no field, so nothing counts as edited. With names in the file, the
    // filling alone sets this flag to 1.
    QCOMPARE(Module1::state.RosterEdited, 0);
    e->mnuCancel->trigger();
    QVERIFY(TestEnv::dialogs().messages().isEmpty());
    QCOMPARE(editor(), e);
    // Once a field has changed, the question comes.
    type(e, 1, QStringLiteral("a"));
    // The field is empty again, as it was after opening, but the question still comes: it depends
    // on a change having happened and not on what the fields now hold.
    e->SetSeatText(0, QString());
    TestEnv::dialogs().answerMessage(Answer::Cancel);
    e->mnuCancel->trigger();
    QVERIFY(sameMessage(TestEnv::dialogs().messages().value(0), AskSave));
}

void RosterEditorTest::clockPanelsFollowTimer()
{
    FixedClock clock;
    clock.time = QDateTime(QDate(2007, 3, 4), QTime(13, 7));
    // The clock is set before the editor opens, so no panel is ever filled from the real time.
    Platform::SetClock(&clock);
    openRoster(TestEnv::dataPath(QStringLiteral("rosters/empty.MEM")));
    TOUROKU* e = editor();
    QVERIFY(e);
    QCOMPARE(e->Timer1->interval(), 33000);
    // The tick is called directly, because the real timer would take 33 seconds to fire.
    e->Timer1_Timer();
    QCOMPARE(e->StatusBar1->Panel(4)->text(), QStringLiteral("2007/03/04"));
    QCOMPARE(e->StatusBar1->Panel(5)->text(), Module1::state.NowText);
    // The time is shown on a twelve-hour clock, so 13:07 ends in 01:07.
    QVERIFY(Module1::state.NowText.endsWith(QStringLiteral(" 01:07")));
    // The clock is a local variable, so the pointer to it is withdrawn before it goes out of
    // scope.
    Platform::SetClock(nullptr);
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the test class is declared in this source file and not in a header.
QTEST_MAIN(RosterEditorTest)
#include "tst_rostereditor.moc"
