// Rosters from the school's own lists, through the real screens: a class list read in as a new
// roster (with and without a header, its sexes carried into the seat rules), the lists that
// cannot be read, a table opened as a roster, the roster written out and read back, and
// names pasted into the roster editor.
#include "conditions/cond.h"
#include "core/classmodel.h"
#include "core/room.h"
#include "core/seatrules/seatrules.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/qtdialogs.h"
#include "platform/textfile.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QTableWidget>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Can be called again within one test, since show() on a window already visible changes nothing.
PORONAMI* mainWindow()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    return main;
}

using Platform::Answer;
using Rules::Sex;
using TestFiles::inWork;

// The editor on screen (modal) when `command` has run as far as showing it; `inEditor` runs
// then, and whatever it leaves open is closed. False when no editor came up.
bool whenEditorShows(const std::function<void()>& command,
                     const std::function<void(TOUROKU*)>& inEditor)
{
    // Becomes true once the editor is seen on screen, even if a check in the editor fails
    // afterwards. The result says whether the editor came up, not whether its contents were right.
    bool shown = false;
    // A timer of this call: when the command opens no editor it is stopped on return, so it
    // never fires inside a later command with this call's locals gone.
    QTimer timer;
    timer.setSingleShot(true);
    // The command blocks in the modal editor's event loop, and this runs inside that loop.
    // Capturing by reference works because the command has not returned yet and the locals are
    // still alive.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The timer fires once and is not started again, so an editor that is not visible at that
        // moment counts as not shown.
        TOUROKU* editor = Forms::IfLoaded<TOUROKU>();
        if (!editor || !editor->isVisible())
            return;
        shown = true;
        // Closed however the checks end, so that the command returns.
        const auto close = qScopeGuard([] {
            // The checks may have closed the editor themselves, for instance by saving, so it is
            // looked up again before it is unloaded.
            if (Forms::IfLoaded<TOUROKU>())
                Forms::Unload<TOUROKU>();
        });
        // A failed QVERIFY in here leaves only this lambda. The failure is recorded, the guard
        // closes the editor, and the calling test goes on.
        QVERIFY(QTest::qWaitForWindowActive(editor));
        inEditor(editor);
    });
    // Has to start before the command, which does not return while the editor is open.
    timer.start(0);
    command();
    return shown;
}

// Runs the new-roster command; `inEditor` runs while the editor is on screen modally.
void newRoster(const std::function<void(TOUROKU*)>& inEditor)
{
    // A failure here returns from this helper and not from the test that called it.
    QVERIFY(whenEditorShows([] { mainWindow()->mnuFileCreate->trigger(); }, inEditor));
}

// 35 pupils as a school record system lists them.
struct Pupil {
    QString name;
    QString reading;
    Sex sex;
};
// Seven family names times five given names make 35 different full names. They have to differ
// because the seat rules look up a sex by name.
QList<Pupil> classOf35()
{
    const QStringList family = {"髙橋", "山﨑", "佐藤", "鈴木", "田中", "伊藤", "渡辺"};
    const QStringList given = {"一郎", "花子", "翔太", "さくら", "蓮"};
    QList<Pupil> pupils;
    for (int i = 0; i < 35; ++i) {
        // The remainder picks the family name and the quotient the given name: i = 8 gives 山﨑 and
        // 花子. The space between them is full-width, so it has to survive both encodings.
        const QString name = family.at(i % 7) + QStringLiteral("　") + given.at(i / 7);
        pupils << Pupil{name, QStringLiteral("よみ%1").arg(i + 1),
                        i % 2 == 0 ? Sex::Boy : Sex::Girl};
    }
    return pupils;
}

QStringList namesOf(const QList<Pupil>& pupils)
{
    QStringList names;
    for (const Pupil& pupil : pupils)
        names << pupil.name;
    return names;
}

QString sexWord(Sex sex)
{
    return sex == Sex::Boy ? QStringLiteral("男") : QStringLiteral("女");
}

// One text for each seat field in order, empty ones included, so a comparison also checks the
// number of fields.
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
    // sendEvent returns once the field has handled the event, so the menu has to be open by then
    // without blocking, and it is found as the active popup.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                            field->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(field, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = nullptr;
    // Found by the shortcut text after the tab, so the wording of the label does not matter.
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
    // QTest runs this after each row, also after a failed one, so no window is left for the next
    // test to find.
    void cleanup() { TestEnv::destroyAllWindows(); }
    void schoolListBecomesASavedRosterWithItsSexes_data();
    void schoolListBecomesASavedRosterWithItsSexes();
    void listsThatCannotBeReadAreToldAndChangeNothing_data();
    void listsThatCannotBeReadAreToldAndChangeNothing();
    void repeatedNamesAreShownBeforeTheEditorOpens();
    void tableOpenedAsARosterOffersTheImport_data();
    void tableOpenedAsARosterOffersTheImport();
    void exportedRosterReadsBackIdentically();
    void columnChoiceIsAnsweredByTheKeyboard();
    void severalPastedLinesFillTheSeatsFromTheFocusedOne_data();
    void severalPastedLinesFillTheSeatsFromTheFocusedOne();
    void pasteBeyondTheLastSeatChangesNothing();
};

void tst_rosterimport::schoolListBecomesASavedRosterWithItsSexes_data()
{
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("code page 932 with a header") << true << false;
    QTest::newRow("UTF-8 without a header: the column is chosen") << false << true;
}

void tst_rosterimport::schoolListBecomesASavedRosterWithItsSexes()
{
    QFETCH(bool, header);
    QFETCH(bool, utf8);
    // 5 by 7 is exactly the 35 pupils. The default room of 28 seats would be too small for this
    // list.
    SaveRoomSetting(*Room::Sized(5, 7)); // 35 seats, set once with 教室の広さ(W)...
    const QList<Pupil> pupils = classOf35();
    QString text = header ? QStringLiteral("出席番号,氏名,ふりがな,性別\r\n") : QString();
    // The three texts go in through one arg call, so nothing inside a name can be taken for a
    // place marker.
    for (int i = 0; i < pupils.size(); ++i)
        text += QStringLiteral("%1,%2,%3,%4\r\n")
                    .arg(i + 1)
                    .arg(pupils.at(i).name, pupils.at(i).reading, sexWord(pupils.at(i).sex));
    const QString list = inWork(QStringLiteral("3年2組.csv"));
    // The encoder's result is dereferenced unchecked, so the text may hold only characters of code
    // page 932. The UTF-8 variant is written without a byte-order mark.
    TestFiles::writeBytes(list, utf8 ? text.toUtf8() : *Platform::EncodeCp932(text));

    // 1: ﾌｧｲﾙ(F) → 名簿の読み込み(I)...; 2: the list in the file dialog; (3: the column).
    auto& dialogs = TestEnv::dialogs();
    // Answers are queued before the command starts, in the order in which the dialogs will ask for
    // them. The column question comes only when there is no header to name the columns.
    dialogs.answerFile(list);
    if (!header)
        dialogs.answerColumn(1);
    const QString roster = inWork(QStringLiteral("3年2組.MEM"));
    const bool shown = whenEditorShows([] { mainWindow()->mnuFileImport->trigger(); },
                                       [&](TOUROKU* editor) {
                                           QStringList expected = namesOf(pupils);
                                           QCOMPARE(fieldTexts(editor), expected);
                                           // Nothing is written until the teacher saves.
                                           QVERIFY(!QFile::exists(roster));
                                           QVERIFY(TheClass().rosterFile().isEmpty());
                                           // 4: 新規登録・修正(S)...; 5: the name offered; 6: OK.
                                           dialogs.answerFile(roster);
                                           // The answers for saving are queued here, inside the
                                           // editor, after those of the import have been used.
                                           dialogs.answerMessage(Answer::Ok);
                                           editor->mnuNewFile->trigger();
                                       });
    QVERIFY(shown);
    // Two checks that belong together: no dialog came up without an answer waiting, and no answer
    // was left over, so the dialogs were exactly those foreseen.
    QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join('\n')));
    QCOMPARE(dialogs.pendingAnswers(), 0);
    const QList<Asked>& asked = dialogs.asked;
    QCOMPARE(asked.first().title, QStringLiteral("名簿の読み込み"));
    if (!header) {
        // Dialogs are recorded in order: 0 is the file to import, and 1 the column choice when it
        // was asked.
        const Asked& choice = asked.at(1);
        QCOMPARE(choice.kind, Asked::Kind::Column);
        QCOMPARE(choice.text,
                 QStringLiteral("「3年2組.csv」には見出しの行（氏名 など）がありません。"
                                "名前の列を選んで下さい。"));
        // Each column is labelled with its number and its first value, so columns can be told
        // apart without a header.
        QCOMPARE(choice.column.columns, (QStringList{"1列目（1 …）", "2列目（髙橋　一郎 …）",
                                                     "3列目（よみ1 …）", "4列目（男 …）"}));
        // Counted from 0, so the second column, the one with the names, is already proposed.
        QCOMPARE(choice.column.initial, 1);
        // Just five of the 35 rows are passed along as a sample.
        QCOMPARE(choice.column.rows.size(), 5);
        QCOMPARE(choice.column.rows.first(),
                 (QStringList{"1", pupils.first().name, "よみ1", "男"}));
    }
    // The save dialog follows the file dialog directly when there is a header, and follows the
    // column choice otherwise.
    const Asked& save = asked.at(header ? 1 : 2);
    QCOMPARE(save.file.fileName, QStringLiteral("3年2組.MEM"));
    QCOMPARE(dialogs.messages().last().text, QStringLiteral("新規にメンバーを登録しました。"));

    // A roster file as the editor always writes it, and the sexes in its seat rules.
    QCOMPARE(TestFiles::readBytes(roster), TestFiles::cp932Lines(namesOf(pupils)));
    // The seat rules lie beside the roster under the same base name and are read against its
    // names. This is where the sex column of the list ends up.
    const Rules::ReadOutcome rules =
        Rules::ReadRuleFile(inWork(QStringLiteral("3年2組.RUL")), namesOf(pupils));
    QVERIFY(rules.ok);
    // The count is checked as well as each pupil, so an extra entry in the rules would be noticed.
    QCOMPARE(rules.rules.sexes.size(), 35);
    for (const Pupil& pupil : pupils)
        QCOMPARE(rules.rules.sexOf(pupil.name), pupil.sex);
    QVERIFY(Forms::IfLoaded<COND>());
}

void tst_rosterimport::listsThatCannotBeReadAreToldAndChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    // Message lines are separated by a lone CR, as in the texts the program shows.
    const QString cannot = QStringLiteral("「bad.csv」を名簿として読み込めません。\r");
    // The length is given because the bytes contain NULs; without it the array would end at the
    // first one, after 8 of the 16 bytes.
    QTest::newRow("a binary file")
        << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)
        << cannot + QStringLiteral("表のﾌｧｲﾙ（CSV またはタブ区切りのテキスト）ではありません。\r"
                                   "表計算ソフトの表は「CSV」の形で保存してから読み込んで下さい。")
        << QStringLiteral("名簿の読み込み");
    // Plain letters throughout, so it is the size, 5,242,880 bytes, that this row has refused.
    QTest::newRow("5 MB") << QByteArray(5 * 1024 * 1024, 'a')
                          << cannot + QStringLiteral("ファイルが大きすぎます。")
                          << QStringLiteral("名簿の読み込み");
    QTest::newRow("one column without names")
        << QByteArray("1\r\n2\r\n3\r\n")
        << QStringLiteral("「bad.csv」には名前がありません。\r"
                          "名前の列のあるCSVまたはタブ区切りのﾌｧｲﾙを選んで下さい。")
        << QStringLiteral("名簿の読み込み");
    QTest::newRow("a quote never closed")
        << QByteArray("No,name\r\n1,\"Smith\r\n2,Jones\r\n")
        << cannot + QStringLiteral("2行目の「\"」が閉じられていないため、表として読めません。")
        << QStringLiteral("名簿の読み込み");
    // 29 pupils, one more than the 28 seats of the default room. The header line is not counted as
    // a name.
    QByteArray many = "No,name\r\n";
    for (int i = 1; i <= 29; ++i)
        many += QByteArray::number(i) + ",pupil" + QByteArray::number(i) + "\r\n";
    QTest::newRow("more names than seats")
        << many
        << QStringLiteral("名前が29人分あり、教室の席数（28席）より多いため、読み込めません。\r"
                          "ｵﾌﾟｼｮﾝ(O) の 教室の広さ(W)... で席数を増やして下さい。")
        << QStringLiteral("名簿の人数確認");
}

void tst_rosterimport::listsThatCannotBeReadAreToldAndChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, title);
    mainWindow();
    ClassModel& model = TheClass();
    // A member and a roster file are set beforehand, so that a refused import has something it
    // could damage. The file is only named and never created.
    model.addMember(QStringLiteral("髙橋"));
    model.setRosterFile(inWork(QStringLiteral("前の名簿.MEM")));
    const QString list = inWork(QStringLiteral("bad.csv"));
    TestFiles::writeBytes(list, bytes);
    // Listed after the bad list is written, so the comparison at the end shows only files the
    // import itself would have added or removed.
    const QStringList filesBefore = QDir(TestEnv::workFolder()).entryList(QDir::Files);

    TestEnv::dialogs().answerFile(list);
    TestEnv::dialogs().answerMessage(Answer::Ok);
    // The editor callback is empty because the editor is expected not to open; the returned false
    // is what counts.
    const bool shown =
        whenEditorShows([] { mainWindow()->mnuFileImport->trigger(); }, [](TOUROKU*) {});
    QVERIFY(!shown);
    const QList<Asked> messages = TestEnv::dialogs().messages();
    // The one message is the refusal itself, so the user is told once and not again by a later
    // step.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first().text, text);
    QCOMPARE(messages.first().title, title);
    QCOMPARE(messages.first().icon, Platform::MsgIcon::Stop);
    QCOMPARE(model.members(), QStringList{"髙橋"});
    QCOMPARE(model.rosterFile(), inWork(QStringLiteral("前の名簿.MEM")));
    QCOMPARE(QDir(TestEnv::workFolder()).entryList(QDir::Files), filesBefore);
}

void tst_rosterimport::repeatedNamesAreShownBeforeTheEditorOpens()
{
    const QString list = inWork(QStringLiteral("class.csv"));
    TestFiles::writeBytes(list,
                          QStringLiteral("番号,氏名\n1,髙橋\n2,山﨑\n3,髙橋\n4,佐藤\n").toUtf8());
    const QString told = QStringLiteral("同じ名前が2回以上あります。\r「髙橋」（2行目・4行目）\r"
                                        "このまま開いて、登録・修正の画面で直しますか？");
    // キャンセル: nothing opens.
    TestEnv::dialogs().answerFile(list);
    TestEnv::dialogs().answerMessage(Answer::Cancel);
    // The false result shows that cancelling stops the import before an editor appears.
    QVERIFY(!whenEditorShows([] { mainWindow()->mnuFileImport->trigger(); }, [](TOUROKU*) {}));
    QCOMPARE(TestEnv::dialogs().messages().last().text, told);
    QCOMPARE(TestEnv::dialogs().messages().last().buttons, Platform::MsgButtons::OkCancel);
    // OK: the editor shows every name, to be put right there.
    TestEnv::dialogs().answerFile(list);
    // The first round used up its answers, so the file and the reply are queued again for the
    // second.
    TestEnv::dialogs().answerMessage(Answer::Ok);
    // Four names and the field after them: the repeated name keeps its own seat, and nothing
    // follows the last pupil.
    QStringList shown;
    QVERIFY(whenEditorShows([] { mainWindow()->mnuFileImport->trigger(); },
                            [&](TOUROKU* editor) { shown = fieldTexts(editor).mid(0, 5); }));
    QCOMPARE(shown, (QStringList{"髙橋", "山﨑", "髙橋", "佐藤", ""}));
}

void tst_rosterimport::tableOpenedAsARosterOffersTheImport_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("table");
    QTest::addColumn<int>("nameColumn"); // chosen by the teacher; -1: not asked
    // A single column has no separators, so it is the heading 氏名 alone that marks this text as a
    // table.
    QTest::newRow("a header") << QStringLiteral("氏名\r\n髙橋\r\n山﨑\r\n") << true << -1;
    // Without a header the name column has to be asked for; 1 is the second column, counted from
    // 0.
    QTest::newRow("numbers beside the names")
        << QStringLiteral("1,髙橋\r\n2,山﨑\r\n") << true << 1;
    // The test gives all three texts the same .csv name, so it is the content and not the
    // extension that decides. Here there is neither a heading nor a second column.
    QTest::newRow("a roster, one name a line") << QStringLiteral("髙橋\r\n山﨑\r\n") << false << -1;
}

void tst_rosterimport::tableOpenedAsARosterOffersTheImport()
{
    QFETCH(QString, text);
    QFETCH(bool, table);
    QFETCH(int, nameColumn);
    const QString path = inWork(QStringLiteral("3年2組.csv"));
    TestFiles::writeBytes(path, *Platform::EncodeCp932(text));
    PORONAMI* main = mainWindow();
    if (!table) {
        // Opens as it always did, straight into the editor.
        TestEnv::dialogs().answerFile(path);
        // Opening a plain roster returns with the editor still loaded, so the fields can be read
        // afterwards without the timer helper that the modal import needs.
        main->mnuFileOpen->trigger();
        QVERIFY(TestEnv::dialogs().messages().isEmpty());
        QCOMPARE(fieldTexts(Forms::IfLoaded<TOUROKU>()).mid(0, 3),
                 (QStringList{"髙橋", "山﨑", ""}));
        // An opened roster becomes the class's file at once, unlike an imported list, which has
        // none until it is saved.
        QCOMPARE(TheClass().rosterFile(), path);
        return;
    }
    const QString offer = QStringLiteral("「3年2組.csv」は表（CSV など）のﾌｧｲﾙで、名簿ﾌｧｲﾙでは"
                                         "ありません。\r名簿の読み込みで取り込みますか？");
    // キャンセル: nothing changes; no roster with the header or the numbers as pupils.
    TestEnv::dialogs().answerFile(path);
    TestEnv::dialogs().answerMessage(Answer::Cancel);
    main->mnuFileOpen->trigger();
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
    QCOMPARE(TestEnv::dialogs().messages().first().text, offer);
    QCOMPARE(TestEnv::dialogs().messages().first().icon, Platform::MsgIcon::Question);
    // Cancelling must not fall back to opening the table as a roster, so there is no editor, no
    // roster file and no member.
    QVERIFY(!Forms::IfLoaded<TOUROKU>());
    QVERIFY(TheClass().rosterFile().isEmpty());
    QCOMPARE(TheClass().memberCount(), 0);
    // OK: the import, as from its own command.
    TestEnv::dialogs().answerFile(path);
    TestEnv::dialogs().answerMessage(Answer::Ok);
    // Queued only when the question will come, so that no answer is left waiting.
    if (nameColumn >= 0)
        TestEnv::dialogs().answerColumn(nameColumn);
    QStringList shown;
    // On this path the open command ends in the import's modal editor and blocks, so the fields
    // are read while it is on screen.
    QVERIFY(whenEditorShows([main] { main->mnuFileOpen->trigger(); },
                            [&](TOUROKU* editor) { shown = fieldTexts(editor).mid(0, 3); }));
    QCOMPARE(shown, (QStringList{"髙橋", "山﨑", ""}));
}

void tst_rosterimport::exportedRosterReadsBackIdentically()
{
    // An opened roster with sexes in its seat rules (and one without).
    const QStringList names = {"髙橋　一郎", "Smith, John", "=1+1", "山﨑"};
    // FieldLine puts quotes where a name needs them, so "Smith, John" is read as one member and
    // not split at its comma.
    QStringList lines;
    for (const QString& name : names)
        lines << Platform::FieldLine(name);
    TestFiles::writeBytes(inWork(QStringLiteral("3年2組.MEM")), TestFiles::cp932Lines(lines));
    Rules::SeatRules rules;
    // =1+1 is left out on purpose: it is the pupil without a sex, and is followed through the
    // export and back.
    rules.sexes = {{names.at(0), Sex::Boy}, {names.at(1), Sex::Girl}, {names.at(3), Sex::Boy}};
    TestFiles::writeBytes(inWork(QStringLiteral("3年2組.RUL")), Rules::RuleFileBytes(rules, names));
    PORONAMI* main = mainWindow();
    TestEnv::dialogs().answerFile(inWork(QStringLiteral("3年2組.MEM")));
    main->mnuFileOpen->trigger();
    // The editor stays loaded after a plain open. It is closed here so that the later import is
    // not credited with an editor that was already there.
    Forms::Unload<TOUROKU>();
    QCOMPARE(TheClass().members(), names);

    const QString csv = inWork(QStringLiteral("書き出し.csv"));
    TestEnv::dialogs().answerFile(csv);
    TestEnv::dialogs().answerMessage(Answer::Ok);
    // The menu is never opened on screen, so its signal is sent by hand to let the program update
    // its entries. A disabled action would ignore trigger().
    emit main->mnuFile->aboutToShow();
    QVERIFY(main->mnuFileExport->isEnabled());
    main->mnuFileExport->trigger();
    // Entry 0 is the file dialog that opened the roster, so the export's dialog is entry 1.
    const Asked& asked = TestEnv::dialogs().asked.at(1);
    QCOMPARE(asked.title, QStringLiteral("名簿の書き出し"));
    // The name offered comes from the roster's own file name. The answer chose another one, and
    // the message names the file actually written.
    QCOMPARE(asked.file.fileName, QStringLiteral("3年2組.csv"));
    QCOMPARE(TestEnv::dialogs().messages().last().text,
             QStringLiteral("名簿を「書き出し.csv」に書き出しました。"));
    // The byte-order mark lets spreadsheet programs recognise UTF-8. The comma forces quotes, the
    // apostrophe before =1+1 keeps a spreadsheet from calculating it, and a pupil without a sex
    // gets an empty last field.
    QCOMPARE(TestFiles::readBytes(csv),
             QByteArray("\xEF\xBB\xBF") +
                 QStringLiteral("出席番号,氏名,性別\r\n1,髙橋　一郎,男\r\n2,\"Smith, John\",女\r\n"
                                "3,'=1+1,\r\n4,山﨑,男\r\n")
                     .toUtf8());

    // Read back through the import: the same names, the same sexes.
    TestEnv::dialogs().answerFile(csv);
    QStringList shown;
    QVERIFY(whenEditorShows([main] { main->mnuFileImport->trigger(); },
                            [&](TOUROKU* editor) {
                                shown = fieldTexts(editor).mid(0, 4);
                                // Checked while the editor is open and nothing has been saved.
                                // =1+1 has no entry at all rather than an entry with some default
                                // sex.
                                QCOMPARE(TheClass().listedSexes(),
                                         (QMap<QString, Sex>{{"髙橋　一郎", Sex::Boy},
                                                             {"Smith, John", Sex::Girl},
                                                             {"山﨑", Sex::Boy}}));
                            }));
    // The apostrophe added by the export has been taken off again, so =1+1 comes back as it was.
    QCOMPARE(shown, names);
}

void tst_rosterimport::columnChoiceIsAnsweredByTheKeyboard()
{
    Platform::ColumnChoiceSpec spec;
    spec.title = QStringLiteral("名簿の読み込み");
    spec.prompt = QStringLiteral("名前の列を選んで下さい。");
    // The ampersand marks the access key. The accessible name checked below has the whole "(&C)"
    // removed, so a screen reader gets just the words.
    spec.choiceLabel = QStringLiteral("名前の列(&C):");
    spec.columns = {"1列目", "2列目", "3列目"};
    spec.rows = {{"1", "髙橋", "男"}, {"2", "山﨑", "女"}};
    spec.initial = 1;
    std::optional<int> chosen;
    // Has to be scheduled before the dialog is opened, because columnChoice does not return until
    // the dialog closes.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Closed however the checks end.
        const auto close = qScopeGuard([dialog] {
            // Without this a failed check would leave the dialog open and the test would hang in
            // columnChoice. After a normal Return it is already hidden, and its result is left
            // alone.
            if (dialog->isVisible())
                dialog->reject();
        });
        QCOMPARE(dialog->windowTitle(), QStringLiteral("名簿の読み込み"));
        QApplication::setActiveWindow(dialog);
        // focusWidget() gives a widget only once the window is active, so the wait has to come
        // before the focus is checked.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto* choice = qobject_cast<QComboBox*>(QApplication::focusWidget());
        QVERIFY(choice);
        QCOMPARE(choice->accessibleName(), QStringLiteral("名前の列:"));
        QCOMPARE(choice->currentIndex(), 1);
        auto* rows = dialog->findChild<QTableWidget*>();
        QVERIFY(rows);
        QCOMPARE(rows->item(1, 1)->text(), QStringLiteral("山﨑"));
        // Moves the choice from index 1 to 2, and the sample table is expected to select the
        // matching column along with it.
        QTest::keyClick(choice, Qt::Key_Down);
        QVERIFY(rows->selectionModel()->isColumnSelected(2));
        QTest::keyClick(choice, Qt::Key_Return);
    });
    // The real dialog class is called directly here, not the scripted one the other tests use, so
    // the keys pass through actual widgets.
    chosen = Platform::QtDialogs().columnChoice(nullptr, spec);
    QCOMPARE(chosen, std::optional<int>(2));
}

void tst_rosterimport::severalPastedLinesFillTheSeatsFromTheFocusedOne_data()
{
    QTest::addColumn<bool>("contextMenu");
    QTest::addColumn<int>("from"); // the focused field, 0-based
    QTest::addColumn<int>("count");
    // A full room: the focus goes to (0 + 35) % 35 = 0, back to the first seat.
    QTest::newRow("Ctrl+V, a class of 35 from No.1") << false << 0 << 35;
    // Ends before the last seat: the focus goes to (2 + 30) % 35 = 32, the first of three fields
    // still empty.
    QTest::newRow("the field's context menu, 30 from No.3") << true << 2 << 30;
}

void tst_rosterimport::severalPastedLinesFillTheSeatsFromTheFocusedOne()
{
    QFETCH(bool, contextMenu);
    QFETCH(int, from);
    QFETCH(int, count);
    SaveRoomSetting(*Room::Sized(5, 7)); // 35 seats
    newRoster([&](TOUROKU* editor) {
        const auto paste = [contextMenu](NameField* field) {
            // Set for both ways of pasting, because filling starts at the focused field.
            field->setFocus();
            if (contextMenu)
                pasteFromContextMenu(field);
            else
                QTest::keySequence(field, QKeySequence::Paste);
        };
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("生徒%1").arg(i);
        // The text ends with a line break, as copied columns often do. That must not count as one
        // more name, or 35 pupils would become 36 and no longer fit.
        QApplication::clipboard()->setText(lines.join(QStringLiteral("\r\n")) +
                                           QStringLiteral("\r\n"));
        paste(editor->Text1[std::size_t(from)]);
        // Empty texts stand for the seats before the focused one, and the resize adds those after
        // the last name: 2 blank, 30 names, 3 blank in the second row.
        QStringList expected(from);
        expected << lines;
        expected.resize(35);
        QCOMPARE(fieldTexts(editor), expected);
        // The focus goes on after the last name (round to No.1 after No.35).
        QCOMPARE(QApplication::focusWidget(), editor->Text1[std::size_t((from + count) % 35)]);
        QVERIFY(TestEnv::dialogs().asked.isEmpty());

        // One line pastes into the field as it always did.
        QApplication::clipboard()->setText(QStringLiteral("髙橋"));
        // In the first row this field still holds 生徒2 from the paste above, so it is cleared for
        // the single name to stand alone.
        editor->Text1[1]->clear();
        paste(editor->Text1[1]);
        QCOMPARE(editor->Text1[1]->text(), QStringLiteral("髙橋"));
        // The third pasted name is still in its place, so pasting one line changed its own field
        // and did not shift the others.
        QCOMPARE(editor->Text1[std::size_t(from + 2)]->text(), lines.at(2));
    });
}

void tst_rosterimport::pasteBeyondTheLastSeatChangesNothing()
{
    // The default room has 28 seats. Index 25 is No.26, so seats 26 to 28 are left: three places
    // for four names.
    newRoster([](TOUROKU* editor) {
        editor->Text1[25]->setText(QStringLiteral("髙橋"));
        editor->Text1[25]->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("a\nb\nc\nd\n"));
        TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
        QTest::keySequence(editor->Text1[25], QKeySequence::Paste);
        // One message and nothing else: the user is not offered a paste of just the part that
        // fits.
        QCOMPARE(TestEnv::dialogs().asked.size(), 1);
        const Asked& told = TestEnv::dialogs().asked.front();
        QCOMPARE(told.text,
                 QStringLiteral("貼り付ける名前（4人）が、No.26 から後の席（3席）より多いため、"
                                "貼り付けられません。\r前の席から貼り付けるか、ｵﾌﾟｼｮﾝ(O) の "
                                "教室の広さ(W)... で席数を増やして下さい。"));
        QCOMPARE(told.title, QStringLiteral("貼り付けの確認"));
        QCOMPARE(told.icon, Platform::MsgIcon::Stop);
        // The whole paste is refused. The first three names could have fitted, but the fields stay
        // empty and the name already at No.26 is kept.
        QStringList unchanged(28);
        unchanged[25] = QStringLiteral("髙橋");
        QCOMPARE(fieldTexts(editor), unchanged);
    });
}

// Widgets, focus and the clipboard need a QApplication, which this macro sets up.
QTEST_MAIN(tst_rosterimport)
#include "tst_rosterimport.moc"
