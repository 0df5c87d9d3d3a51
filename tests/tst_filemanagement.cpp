// The data-management commands: copy, rename, delete and backup, their two name dialogs,
// the settings they leave in the main window's file dialog, and the files on disk afterwards.
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/rosters/dialogsettings.h"
#include "core/rosters/filemanage.h"
#include "mainwindow/poronami.h"
#include "platform/colors.h"
#include "platform/filereason.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "rosters/filescopy.h"
#include "rosters/rename.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using Module1::state;
using Platform::Answer;

// Runs the copy, rename, delete and backup commands end to end against real files in a temporary
// working folder. A row lays out files with makeEntries, queues the answers to the file dialog and
// the messages, and for copy and rename schedules the steps in the name dialog with whenShown;
// only then is the command called, because it blocks until its dialogs are done. Afterwards
// checkMessages compares what was asked and entriesOf what is on disk. The remaining tests look at
// the two name dialogs by themselves, at the folder chosen for a backup, and at copies that break
// off halfway.
class tst_filemanagement : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each data row, so a row can leave files, settings and
    // queued answers as they are.
    void init() { TestEnv::reset(); }
    // The main window goes first, with the windows it owns (menus, dialogs).
    void cleanup() { delete Forms::IfLoaded<PORONAMI>(); }

    void copyCommand_data();
    void copyCommand();
    void renameCommand_data();
    void renameCommand();
    void deleteCommand_data();
    void deleteCommand();
    void backupCommand_data();
    void backupCommand();
    void backupFolderLookup_data();
    void backupFolderLookup();

    void dialogLayout_data();
    void dialogLayout();
    void enterAndEscPressNoButton_data();
    void enterAndEscPressNoButton();
    void focusOrderIsTextOkCancelHelp_data();
    void focusOrderIsTextOkCancelHelp();
    void renameEmptyNamePutsFocusBackIntoText();
    void copyThatCannotBeMadeIsReported_data();
    void copyThatCannotBeMadeIsReported();
    void backupOnAFullMediumKeepsThePreviousBackup();
    void dialogTitlesAndFiltersAreTheProgramsTexts();
};

namespace {

QString work()
{
    return TestEnv::workFolder();
}

// Makes entries in a folder: "name=content" a file, "name/" a folder, "name->target" a
// symbolic link, "name=>target" a second (hard) link to a file.
void makeEntries(const QString& folder, const QStringList& entries)
{
    // Entries are made in list order. A second link needs its file to exist already, so
    // "hard.MEM=>a.MEM" must come after "a.MEM=x".
    QDir dir(folder);
    for (const QString& entry : entries) {
        // The order of these tests matters: the arrow forms are looked for before the plain
        // "name=content" form, since "=>" also contains an equals sign. An entry ending in a slash
        // is taken as a folder whatever else it holds.
        if (entry.endsWith('/')) {
            QVERIFY(dir.mkpath(entry));
        } else if (entry.contains("=>")) {
            const QStringList parts = entry.split("=>");
            QCOMPARE(::link(QFile::encodeName(dir.filePath(parts[1])).constData(),
                            QFile::encodeName(dir.filePath(parts[0])).constData()),
                     0);
        } else if (entry.contains("->")) {
            const QStringList parts = entry.split("->");
            // The target is stored as written, so "link.MEM->a.MEM" makes a relative link that is
            // resolved from the link's own folder.
            QVERIFY(QFile::link(parts[1], dir.filePath(parts[0])));
        } else {
            // The name ends at the first equals sign and the rest is content, which may hold
            // further equals signs and line breaks; the history lists in the delete rows are
            // written this way. Folders in the name are created first, so "sub/c.MEM=x" needs no
            // separate "sub/" entry.
            const QString name = entry.section('=', 0, 0);
            QVERIFY(dir.mkpath(QFileInfo(dir.filePath(name)).path()));
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(entry.section('=', 1).toUtf8());
        }
    }
}

// Everything in a folder, in the form makeEntries takes, sorted; "<missing>" when the
// folder does not exist.
QStringList entriesOf(const QString& folder)
{
    // A missing folder and an empty one must be told apart: the backup rows expect "<missing>"
    // where the medium was not created and an empty list where it was but got nothing.
    if (!QFileInfo(folder).isDir())
        return {"<missing>"};
    QStringList out;
    const QDir dir(folder);
    // Hidden and system entries are included so that a leftover temporary file or a broken link
    // also shows up in the comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString rel = dir.relativeFilePath(path);
        // Links are tested first because isDir and reading would follow them. The target comes
        // back as an absolute path, so only its last part is kept, which turns it into the
        // "link.MEM->a.MEM" the rows use. A hard link cannot be told from a file and appears as
        // "hard.MEM=x".
        if (info.isSymLink()) {
            out << rel + "->" + info.symLinkTarget().section('/', -1);
        } else if (info.isDir()) {
            out << rel + "/";
        } else {
            QFile file(path);
            // A file that cannot be opened is left out, which then shows as a difference from the
            // expected list. fromUtf8 drops a leading byte order mark, so a list written with one
            // reads back without it.
            if (file.open(QIODevice::ReadOnly))
                out << rel + "=" + QString::fromUtf8(file.readAll());
        }
    }
    // The iterator gives no fixed order. Sorting is by character code, so capitals come before
    // small letters and ぽろなみ.ini after Latin names; expected lists must be written in that order,
    // for example "B.MEM=2" before "a.mem=1".
    out.sort();
    return out;
}

// Expected messages as "icon|title|first line|text the rest holds" (icon q, i or s; the
// last part optional), compared with the messages asked.
void checkMessages(const QStringList& expected)
{
    const QList<Asked> asked = TestEnv::dialogs().messages();
    QStringList actual;
    for (const Asked& a : asked) {
        // An icon other than the three the rows use becomes 'w', which no row expects, so it shows
        // up as a mismatch instead of passing unnoticed.
        const char icon = a.icon == Platform::MsgIcon::Question      ? 'q'
                          : a.icon == Platform::MsgIcon::Information ? 'i'
                          : a.icon == Platform::MsgIcon::Stop        ? 's'
                                                                     : 'w';
        // The lines of a message are separated by a carriage return, so section 0 is its first
        // line.
        actual << QString("%1|%2|%3").arg(QChar(icon), a.title, a.text.section('\r', 0, 0));
    }
    QStringList wanted;
    for (const QString& e : expected)
        wanted << e.section('|', 0, 2);
    // QCOMPARE leaves the function on a mismatch, and a different number of messages is one. The
    // loop below relies on this when it uses an index of expected for asked.
    QCOMPARE(actual, wanted);
    for (int i = 0; i < expected.size(); ++i) {
        // "s|複写ｴﾗｰ|ファイルをコピーできませんでした。|b.MEM" gives "b.MEM" here, which has to occur somewhere after
        // the first line. Without a fourth part the later lines are not checked.
        const QString rest = expected[i].section('|', 3);
        if (!rest.isEmpty())
            QVERIFY2(asked[i].text.section('\r', 1).contains(rest), qPrintable(asked[i].text));
        // Questions offer OK and キャンセル, everything else OK only.
        QCOMPARE(asked[i].buttons, expected[i].startsWith('q') ? Platform::MsgButtons::OkCancel
                                                               : Platform::MsgButtons::Ok);
    }
}

// What the tests saw of a name dialog while it was open.
struct Seen {
    // Stays false when the name dialog did not open; the rows that cancel the file dialog expect
    // just that, and the other members then keep their defaults.
    bool shown = false;
    QString shownName;      // the chosen file's name as the dialog showed it
    QString chosenPath;     // the file the dialog works on (the copy's source, RenameSource)
    bool stillOpen = false; // the dialog was still open after the last step
};

// These overloads let the whenShown template serve both dialogs although they number their labels
// differently: the chosen name stands in Label3 of FILESCOPY but in Label2 of RENAME.
QLabel* nameBox(FILESCOPY* d)
{
    return d->Label3;
}
QLabel* nameBox(RENAME* d)
{
    return d->Label2;
}

// The copy dialog carries the source path in its own member, while rename passes it through the
// shared state, so the second overload ignores its argument.
QString chosenOf(FILESCOPY* d)
{
    return d->Source;
}
QString chosenOf(RENAME*)
{
    return state.RenameSource;
}

// Steps "text>button": puts the text into Text1 and clicks button 0 (OK) or 1 (キャンセル).
// They run once the dialog's own event loop has started; a dialog still open after the last
// step is closed, so that a failing test cannot hang.
template <class D> void whenShown(const QStringList& steps, Seen* seen)
{
    // The command blocks in the dialog's event loop, so the steps must be queued before the
    // command is called; a zero timer fires once that loop runs. The steps are captured by value,
    // but seen is a bare pointer and has to outlive the command.
    QTimer::singleShot(0, [=] {
        D* d = Forms::IfLoaded<D>();
        // When there is no visible dialog the function returns before it writes to seen, so shown
        // remains false.
        if (!d || !d->isVisible())
            return;
        seen->shown = true;
        // Read before the first step, because an accepted step may clear the source along with the
        // dialog.
        seen->shownName = nameBox(d)->text();
        seen->chosenPath = chosenOf(d);
        for (const QString& step : steps) {
            // A step that closes the dialog ends the run, and steps after it are skipped. The
            // dialog is still asked for its visibility after the click that closed it, so closing
            // may hide it but must not delete it on the spot.
            if (!d->isVisible())
                break;
            // "b.MEM>0" types b.MEM and presses OK; ">1" empties the text and presses キャンセル.
            d->Text1->setText(step.section('>', 0, 0));
            QTest::mouseClick(d->Command1[step.section('>', 1).toInt()], Qt::LeftButton);
        }
        seen->stillOpen = d->isVisible();
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
}

} // namespace

// --- copy ------------------------------------------------------------------------------

void tst_filemanagement::copyCommand_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("chosen"); // answer of the file dialog; empty cancels it
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after");

    const QString done = "i|複写確認|ファイルをコピーしました。";
    const QString failed = "s|複写ｴﾗｰ|ファイルをコピーできませんでした。";
    // The typed name has no folder, yet the copy lands next to its source. The history list in
    // ぽろなみ.ini is compared byte for byte and stays as it was.
    QTest::newRow("new name beside the source, history untouched")
        << QStringList{"a.MEM=x", "ぽろなみ.ini=a.MEM\r\n"} << "a.MEM" << QStringList{"b.MEM>0"}
        << QStringList{done} << QStringList{"a.MEM=x", "b.MEM=x", "ぽろなみ.ini=a.MEM\r\n"};
    QTest::newRow("an existing file is replaced")
        << QStringList{"a.MEM=new", "b.MEM=old"} << "a.MEM" << QStringList{"b.MEM>0"}
        << QStringList{done} << QStringList{"a.MEM=new", "b.MEM=new"};
    QTest::newRow("into another folder by path")
        << QStringList{"a.MEM=x", "sub/"} << "a.MEM" << QStringList{"sub/c.MEM>0"}
        << QStringList{done} << QStringList{"a.MEM=x", "sub/", "sub/c.MEM=x"};
    QTest::newRow("empty name asks again")
        << QStringList{"a.MEM=x"} << "a.MEM" << QStringList{">0", "b.MEM>0"}
        << QStringList{"i|入力確認|コピー先が入力されていません。", done}
        << QStringList{"a.MEM=x", "b.MEM=x"};
    QTest::newRow("cancel copies nothing")
        << QStringList{"a.MEM=x"} << "a.MEM" << QStringList{"b.MEM>1"} << QStringList{}
        << QStringList{"a.MEM=x"};
    // Copying a file onto itself could empty it before it is read, so this row and the next three
    // reach the same file by its name, by another path, by a symbolic link and by a hard link.
    // Comparing path texts would catch only the first. The dialog stays open after a refusal,
    // hence the closing ">1".
    QTest::newRow("onto itself is refused and the file kept")
        << QStringList{"a.MEM=x"} << "a.MEM" << QStringList{"a.MEM>0", ">1"}
        << QStringList{failed + "|同じファイル"} << QStringList{"a.MEM=x"};
    QTest::newRow("onto itself by another path")
        << QStringList{"a.MEM=x", "sub/"} << "a.MEM" << QStringList{"sub/../a.MEM>0", ">1"}
        << QStringList{failed + "|同じファイル"} << QStringList{"a.MEM=x", "sub/"};
    QTest::newRow("onto a link to itself")
        << QStringList{"a.MEM=x", "link.MEM->a.MEM"} << "a.MEM" << QStringList{"link.MEM>0", ">1"}
        << QStringList{failed + "|同じファイル"} << QStringList{"a.MEM=x", "link.MEM->a.MEM"};
    QTest::newRow("onto a second link to the same file")
        << QStringList{"a.MEM=x", "hard.MEM=>a.MEM"} << "a.MEM" << QStringList{"hard.MEM>0", ">1"}
        << QStringList{failed + "|同じファイル"} << QStringList{"a.MEM=x", "hard.MEM=x"};
    // The second step can create c.MEM only if the dialog is still open after the failure, so this
    // row proves that another name can be tried at once.
    QTest::newRow("a folder in the way, then another name")
        << QStringList{"a.MEM=x", "b.MEM/"} << "a.MEM" << QStringList{"b.MEM>0", "c.MEM>0"}
        << QStringList{failed + "|b.MEM", done} << QStringList{"a.MEM=x", "b.MEM/", "c.MEM=x"};
    QTest::newRow("missing target folder")
        << QStringList{"a.MEM=x"} << "a.MEM" << QStringList{"nowhere/b.MEM>0", ">1"}
        << QStringList{failed + "|nowhere"} << QStringList{"a.MEM=x"};
    // The path is handed over although no such file exists. The name dialog still opens, and the
    // loss is reported only when OK is pressed.
    QTest::newRow("source gone meanwhile")
        << QStringList{} << "gone.MEM" << QStringList{"b.MEM>0", ">1"}
        << QStringList{failed + "|gone.MEM"} << QStringList{};
    QTest::newRow("a name that names no file")
        << QStringList{"a.MEM=x"} << "a.MEM" << QStringList{"sub/>0", ">1"}
        << QStringList{failed + "|sub/"} << QStringList{"a.MEM=x"};
    QTest::newRow("file dialog cancelled")
        << QStringList{"a.MEM=x"} << "" << QStringList{} << QStringList{} << QStringList{"a.MEM=x"};
}

void tst_filemanagement::copyCommand()
{
    QFETCH(QStringList, before);
    QFETCH(QString, chosen);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);

    makeEntries(work(), before);
    PORONAMI* main = Forms::Get<PORONAMI>();
    // The old file name and the open roster are set so that finding both empty at the end proves
    // the command cleared them.
    main->CommonDialog1.fileName = "old.MEM"; // left by an earlier open command
    TheClass().setRosterFile("/somewhere/open.MEM");
    const QString path = chosen.isEmpty() ? QString() : QDir(work()).filePath(chosen);
    TestEnv::dialogs().answerFile(path);
    // One OK for each message the row expects. The answers must be queued before the command
    // starts, since it does not return until they are used.
    for (int i = 0; i < messages.size(); ++i)
        TestEnv::dialogs().answerMessage(Answer::Ok);
    Seen seen;
    whenShown<FILESCOPY>(steps, &seen);

    Commands::CopyFile();

    const Asked shown = TestEnv::dialogs().asked.first();
    QCOMPARE(shown.kind, Asked::Kind::File);
    QCOMPARE(shown.file.title, QString("コピーするﾌｧｲﾙを選択"));
    QCOMPARE(Platform::JoinFilter(shown.file.filters),
             QString("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|ﾚｲｱｳﾄ(*.LAY)|*.LAY|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(shown.file.filterIndex, 0);
    // Cancelling the file dialog must end the command before the name dialog appears.
    QCOMPARE(seen.shown, !chosen.isEmpty());
    if (seen.shown) {
        QCOMPARE(seen.shownName, chosen);
        QCOMPARE(seen.chosenPath, path);
        QVERIFY(!seen.stillOpen);
    }
    checkMessages(messages);
    QCOMPARE(entriesOf(work()), after);

    // The copy command leaves its own title and a filter of two entries behind in the main
    // window's file dialog. These checks run for the cancelled row too, so the settings change
    // whether or not a file was copied.
    const Platform::FileDialogSpec& dialog = main->CommonDialog1;
    QCOMPARE(dialog.title, QString("名簿ﾌｧｲﾙを開く"));
    QCOMPARE(Platform::JoinFilter(dialog.filters),
             QString("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(dialog.filterIndex, 0);
    QCOMPARE(dialog.fileName, QString());
    QCOMPARE(TheClass().rosterFile(), QString());
    QVERIFY(!Forms::IsLoaded<FILESCOPY>());
    QCOMPARE(TestEnv::dialogs().unexpected, QStringList());
}

// --- rename ----------------------------------------------------------------------------

void tst_filemanagement::renameCommand_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after");

    const QString done = "i|変更確認|ファイル名を変更しました。";
    const QString failed = "s|変更ｴﾗｰ|ファイル名を変更できませんでした。";
    // A new name without a folder stays in the file's folder. The history list is not adjusted, so
    // it still names a.RLT although that file is now b.RLT.
    QTest::newRow("a listed result keeps its folder, the list keeps the old name")
        << QStringList{"a.RLT=x", "ぽろなみ.ini=a.RLT\r\n"} << "a.RLT" << QStringList{"b.RLT>0"}
        << QStringList{done} << QStringList{"b.RLT=x", "ぽろなみ.ini=a.RLT\r\n"};
    QTest::newRow("a name with another folder moves the file")
        << QStringList{"a.MEM=x", "sub/"} << "a.MEM" << QStringList{"sub/b.MEM>0"}
        << QStringList{done} << QStringList{"sub/", "sub/b.MEM=x"};
    QTest::newRow("empty name asks again")
        << QStringList{"a.MEM=x"} << "a.MEM" << QStringList{">0", "b.MEM>0"}
        << QStringList{"i|ﾌｧｲﾙ名入力確認|新しい名前が入力されていません。", done}
        << QStringList{"b.MEM=x"};
    QTest::newRow("cancel keeps the name")
        << QStringList{"a.MEM=x"} << "a.MEM" << QStringList{"b.MEM>1"} << QStringList{}
        << QStringList{"a.MEM=x"};
    // Unlike the copy, which replaces an existing file, rename refuses a name already taken and
    // must leave both files with their content.
    QTest::newRow("onto an existing name is refused, both kept")
        << QStringList{"a.MEM=x", "b.MEM=y"} << "a.MEM" << QStringList{"b.MEM>0", ">1"}
        << QStringList{failed + "|b.MEM"} << QStringList{"a.MEM=x", "b.MEM=y"};
    QTest::newRow("onto an existing folder is refused")
        << QStringList{"a.MEM=x", "b.MEM/"} << "a.MEM" << QStringList{"b.MEM>0", ">1"}
        << QStringList{failed + "|b.MEM"} << QStringList{"a.MEM=x", "b.MEM/"};
    // The name already in use is the file's own, so typing it unchanged counts as a failure and
    // not as a rename that did nothing.
    QTest::newRow("the same name is refused")
        << QStringList{"a.MEM=x"} << "a.MEM" << QStringList{"a.MEM>0", ">1"}
        << QStringList{failed + "|a.MEM"} << QStringList{"a.MEM=x"};
    QTest::newRow("missing target folder, then a good name")
        << QStringList{"a.MEM=x"} << "a.MEM" << QStringList{"nowhere/b.MEM>0", "c.MEM>0"}
        << QStringList{failed + "|nowhere", done} << QStringList{"c.MEM=x"};
    QTest::newRow("source gone meanwhile")
        << QStringList{} << "gone.MEM" << QStringList{"b.MEM>0", ">1"}
        << QStringList{failed + "|gone.MEM"} << QStringList{};
    QTest::newRow("file dialog cancelled")
        << QStringList{"a.MEM=x"} << "" << QStringList{} << QStringList{} << QStringList{"a.MEM=x"};
}

void tst_filemanagement::renameCommand()
{
    QFETCH(QStringList, before);
    QFETCH(QString, chosen);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);

    makeEntries(work(), before);
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->CommonDialog1.fileName = "old.MEM";
    const QString path = chosen.isEmpty() ? QString() : QDir(work()).filePath(chosen);
    TestEnv::dialogs().answerFile(path);
    for (int i = 0; i < messages.size(); ++i)
        TestEnv::dialogs().answerMessage(Answer::Ok);
    Seen seen;
    whenShown<RENAME>(steps, &seen);

    Commands::RenameFile();

    const Asked shown = TestEnv::dialogs().asked.first();
    QCOMPARE(shown.file.title, QString("名前を変更するﾌｧｲﾙを選択"));
    QCOMPARE(Platform::JoinFilter(shown.file.filters),
             QString("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|旧名簿ﾌｧｲﾙ(*.DAT)|*.DAT|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(seen.shown, !chosen.isEmpty());
    if (seen.shown) {
        QCOMPARE(seen.shownName, chosen);
        QCOMPARE(seen.chosenPath, path);
        QVERIFY(!seen.stillOpen);
    }
    checkMessages(messages);
    QCOMPARE(entriesOf(work()), after);

    const Platform::FileDialogSpec& dialog = main->CommonDialog1;
    QCOMPARE(dialog.title, QString("名簿を開く"));
    QCOMPARE(Platform::JoinFilter(dialog.filters),
             QString("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|旧名簿ﾌｧｲﾙ(*.DAT)|*.DAT|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(dialog.fileName, QString());
    // The path is passed to the dialog through shared state, so it has to be cleared whether the
    // rename was done, refused or cancelled.
    QCOMPARE(state.RenameSource, QString());
    QVERIFY(!Forms::IsLoaded<RENAME>());
    QCOMPARE(TestEnv::dialogs().unexpected, QStringList());
}

// --- delete ----------------------------------------------------------------------------

void tst_filemanagement::deleteCommand_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after");

    const QString ask = "q|削除確認|指定されたﾌｧｲﾙを削除します。よろしいですか？";
    const QString done = "i|削除情報|指定されたﾌｧｲﾙを削除しました。";
    // The list names five results, with c.RLT twice. The rows below differ in which of these exist
    // on disk, since that decides what stays.
    const QString list = "ぽろなみ.ini=a.RLT\r\nb.RLT\r\nc.RLT\r\nd.RLT\r\nc.RLT\r\n";
    // Once a.RLT is deleted only c.RLT is left on disk, so a, b and d leave the list. Both c
    // entries stay in their order: pruning goes by existence and does not remove duplicates.
    QTest::newRow("a listed result: every missing entry leaves the list")
        << QStringList{"a.RLT=x", "c.RLT=z", list} << "a.RLT" << true << QStringList{ask, done}
        << QStringList{"c.RLT=z", "ぽろなみ.ini=c.RLT\r\nc.RLT\r\n"};
    // Deleting a roster that is not in the list prunes it all the same: b and d are missing and
    // go, a and both c entries stay.
    QTest::newRow("an unrelated roster prunes the list too")
        << QStringList{"a.RLT=x", "c.RLT=z", "r.MEM=m", list} << "r.MEM" << true
        << QStringList{ask, done}
        << QStringList{"a.RLT=x", "c.RLT=z", "ぽろなみ.ini=a.RLT\r\nc.RLT\r\nc.RLT\r\n"};
    QTest::newRow("no history list: nothing to prune")
        << QStringList{"r.MEM=m"} << "r.MEM" << true << QStringList{ask, done} << QStringList{};
    QTest::newRow("cancel deletes nothing and leaves the list")
        << QStringList{"a.RLT=x", list} << "a.RLT" << false << QStringList{ask}
        << QStringList{"a.RLT=x", list};
    // The deletion is tried before the list is touched. When it fails, even entries whose files
    // are missing remain.
    QTest::newRow("source gone: refused, list untouched")
        << QStringList{list} << "a.RLT" << true
        << QStringList{ask, "s|削除ｴﾗｰ|指定されたﾌｧｲﾙを削除できませんでした。|a.RLT"}
        << QStringList{list};
    QTest::newRow("a folder is not deleted")
        << QStringList{"d.RLT/"} << "d.RLT" << true
        << QStringList{ask, "s|削除ｴﾗｰ|指定されたﾌｧｲﾙを削除できませんでした。|d.RLT"}
        << QStringList{"d.RLT/"};
    // A folder stands where the list file should be, so reading fails. The roster has already been
    // deleted by then, which is why the success message comes first and the list error after it.
    QTest::newRow("a history list that cannot be read is reported")
        << QStringList{"r.MEM=m", "ぽろなみ.ini/"} << "r.MEM" << true
        << QStringList{ask, done, "s|過去ﾛｸﾞｴﾗｰ|過去ﾛｸﾞの一覧を更新できませんでした。|ぽろなみ.ini"}
        << QStringList{"ぽろなみ.ini/"};
    // A list saved as UTF-8 by hand may keep a name that code page 932 cannot hold.
    QTest::newRow("a history list that cannot be rewritten is reported")
        << QStringList{"r.MEM=m", "é.RLT=e", "ぽろなみ.ini=\uFEFFé.RLT\r\nb.RLT\r\n"} << "r.MEM"
        << true
        << QStringList{ask, done, "s|過去ﾛｸﾞｴﾗｰ|過去ﾛｸﾞの一覧を更新できませんでした。|ぽろなみ.ini"}
        << QStringList{"é.RLT=e", "ぽろなみ.ini=é.RLT\r\nb.RLT\r\n"};
    QTest::newRow("file dialog cancelled") << QStringList{"a.RLT=x", list} << "" << true
                                           << QStringList{} << QStringList{"a.RLT=x", list};
}

void tst_filemanagement::deleteCommand()
{
    QFETCH(QStringList, before);
    QFETCH(QString, chosen);
    QFETCH(bool, confirm);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);

    makeEntries(work(), before);
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->CommonDialog1.fileName = "old.MEM";
    // This is the title a copy leaves behind. Starting from it shows that delete sets its own
    // title and does not just find the default in place.
    main->CommonDialog1.title = QString("名簿ﾌｧｲﾙを開く");
    TheClass().setRosterFile("/somewhere/open.MEM");
    TestEnv::dialogs().answerFile(chosen.isEmpty() ? QString() : QDir(work()).filePath(chosen));
    // Only the first message is a question, so only its answer varies; the later ones just inform
    // and take OK.
    for (int i = 0; i < messages.size(); ++i)
        TestEnv::dialogs().answerMessage(i == 0 && !confirm ? Answer::Cancel : Answer::Ok);

    Commands::DeleteFile();

    QCOMPARE(TestEnv::dialogs().asked.first().file.title, QString("削除するﾌｧｲﾙを選択"));
    checkMessages(messages);
    QCOMPARE(entriesOf(work()), after);
    const Platform::FileDialogSpec& dialog = main->CommonDialog1;
    QCOMPARE(dialog.title, QString("名簿を開く"));
    QCOMPARE(Platform::JoinFilter(dialog.filters),
             QString("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|旧名簿ﾌｧｲﾙ(*.DAT)|*.DAT|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(dialog.fileName, QString());
    QCOMPARE(TheClass().rosterFile(), QString());
    QCOMPARE(TestEnv::dialogs().unexpected, QStringList());
}

// --- backup ----------------------------------------------------------------------------

// The medium is a folder of a temporary tree, named in the backup folder setting.
void tst_filemanagement::backupCommand_data()
{
    QTest::addColumn<QStringList>("before");       // the working folder
    QTest::addColumn<QStringList>("mediumBefore"); // "<missing>": no medium at first
    // The answer to each message in turn: "ok", "cancel", "ok+medium" (the medium appears
    // while the question is open) or "ok+clear" (the folder in the way of B.MEM is taken
    // away, and the copy of a.mem already made is changed, to show it is not made again).
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("mediumAfter");

    const QString ready = "q|ﾊﾞｯｸｱｯﾌﾟ準備|データのバックアップをとる場合はドライブＡに";
    const QString retry = "q|ﾊﾞｯｸｱｯﾌﾟ準備|ドライブＡにフロッピーディスクがセットされていません。";
    const QString done = "i|終了確認|バックアップを終了しました。";
    // Of these six entries three count as rosters. The name must end in .mem in any letter case,
    // so f.memo does not qualify, and neither does the folder e.mem in spite of its name.
    const QStringList three = {"a.mem=1", "B.MEM=2", "c.Mem=3", "d.txt=4", "e.mem/", "f.memo=5"};
    const QStringList copied = {"B.MEM=2", "a.mem=1", "c.Mem=3"};

    QTest::newRow("no roster file")
        << QStringList{"d.txt=4"} << QStringList{} << QStringList{"ok", "ok"}
        << QStringList{ready, done} << QStringList{};
    // With nothing to copy the medium is not asked for: there is no retry question, and the
    // missing folder is not created.
    QTest::newRow("no roster file and no medium")
        << QStringList{"d.txt=4"} << QStringList{"<missing>"} << QStringList{"ok", "ok"}
        << QStringList{ready, done} << QStringList{"<missing>"};
    QTest::newRow("three rosters in any letter case, older copies replaced")
        << three << QStringList{"B.MEM=old", "x.txt=keep"} << QStringList{"ok", "ok"}
        << QStringList{ready, done} << copied + QStringList{"x.txt=keep"};
    QTest::newRow("medium missing at first, then set")
        << three << QStringList{"<missing>"} << QStringList{"ok", "ok+medium", "ok"}
        << QStringList{ready, retry, done} << copied;
    QTest::newRow("asked again until the medium is set")
        << three << QStringList{"<missing>"} << QStringList{"ok", "ok", "ok+medium", "ok"}
        << QStringList{ready, retry, retry, done} << copied;
    QTest::newRow("cancel at the retry question: no final message")
        << three << QStringList{"<missing>"} << QStringList{"ok", "cancel"}
        << QStringList{ready, retry} << QStringList{"<missing>"};
    // A folder blocks B.MEM, so a.mem is copied and the next copy fails. The answer to the retry
    // question removes the folder and overwrites a.mem with "changed"; that text survives, so the
    // second round went on with B.MEM and c.Mem and did not start again.
    QTest::newRow("a failed copy is retried, copies made are not made again")
        << three << QStringList{"B.MEM/"} << QStringList{"ok", "ok", "ok+clear", "ok"}
        << QStringList{ready, "s|ﾊﾞｯｸｱｯﾌﾟｴﾗｰ|バックアップできませんでした。|B.MEM", retry, done}
        << QStringList{"B.MEM=2", "a.mem=changed", "c.Mem=3"};
    // The medium ends with a.mem but without c.Mem, so copying stops at the first failure. The
    // copy already made is kept after the cancel.
    QTest::newRow("a failed copy and cancel")
        << three << QStringList{"B.MEM/"} << QStringList{"ok", "ok", "cancel"}
        << QStringList{ready, "s|ﾊﾞｯｸｱｯﾌﾟｴﾗｰ|バックアップできませんでした。|B.MEM", retry}
        << QStringList{"B.MEM/", "a.mem=1"};
    QTest::newRow("cancel at the first question")
        << three << QStringList{} << QStringList{"cancel"} << QStringList{ready} << QStringList{};
}

void tst_filemanagement::backupCommand()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, mediumBefore);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, mediumAfter);

    QTemporaryDir tree;
    const QString medium = tree.filePath("medium");
    Module1::SaveSetting(FileManage::BackupFolderKey, medium);
    makeEntries(work(), before);
    // An empty list still creates the medium, as an empty folder; only the marker "<missing>"
    // leaves it out.
    if (mediumBefore != QStringList{"<missing>"}) {
        QVERIFY(QDir().mkpath(medium));
        makeEntries(medium, mediumBefore);
    }
    for (const QString& answer : answers) {
        if (answer == "ok+medium") {
            // The change to the medium happens inside the answer, that is, while the question is
            // open and before the command looks at the medium again. Made any earlier, it would
            // keep the question from coming up at all.
            TestEnv::dialogs().answerWith([medium](const Asked&) {
                QDir().mkpath(medium);
                return Answer::Ok;
            });
        } else if (answer == "ok+clear") {
            TestEnv::dialogs().answerWith([medium](const Asked&) {
                // rmdir removes only an empty folder, which B.MEM is here.
                QDir(medium).rmdir("B.MEM");
                QFile made(QDir(medium).filePath("a.mem"));
                if (made.open(QIODevice::WriteOnly))
                    made.write("changed");
                return Answer::Ok;
            });
        } else {
            TestEnv::dialogs().answerMessage(answer == "ok" ? Answer::Ok : Answer::Cancel);
        }
    }

    Commands::Backup();

    checkMessages(messages);
    // checkMessages compares first lines and at most a fragment of the rest, so the two questions
    // are compared here in full, line break included.
    for (const Asked& a : TestEnv::dialogs().messages()) {
        if (a.text.startsWith("データ"))
            QCOMPARE(a.text, QString("データのバックアップをとる場合はドライブＡに\r"
                                     "フロッピーディスクをセットして下さい。"));
        if (a.text.startsWith("ドライブＡ"))
            QCOMPARE(a.text, QString("ドライブＡにフロッピーディスクがセットされていません。\r"
                                     "処理を続ける場合はフロッピーディスクをセットして下さい。"));
    }
    QCOMPARE(entriesOf(medium), mediumAfter);
    // entriesOf returns a sorted list, so the row's list is sorted before the two are compared. A
    // backup must leave the working folder exactly as it was.
    before.sort();
    QCOMPARE(entriesOf(work()), before);
    // An answer left over would mean the command asked fewer questions than the row describes.
    QCOMPARE(TestEnv::dialogs().pendingAnswers(), 0);
    QCOMPARE(TestEnv::dialogs().unexpected, QStringList());
}

// Volumes and the setting inside a temporary tree; paths in the rows are relative to it.
void tst_filemanagement::backupFolderLookup_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QStringList>("mounts");
    QTest::addColumn<QString>("expected"); // empty: no medium

    const QStringList roots = {"media/u", "run/media/u"};
    const QStringList tree = {"media/u/A/", "media/u/B/", "run/media/u/C/", "other/X/", "chosen/"};
    // The mounts list has run/media/u/C ahead of media/u/B, yet B is expected: the order of the
    // roots decides, not the order of the mounts.
    QTest::newRow("first volume under the roots")
        << tree << "" << roots << QStringList{"/", "other/X", "run/media/u/C", "media/u/B"}
        << "media/u/B";
    QTest::newRow("a volume under the second root")
        << tree << "" << roots << QStringList{"/", "run/media/u/C"} << "run/media/u/C";
    // Being listed as mounted is not enough. The first path does not exist and the second is a
    // file, so the search goes on to media/u/A.
    QTest::newRow("a mount point that is gone or not a folder is skipped")
        << tree + QStringList{"media/u/file=x"} << "" << roots
        << QStringList{"media/u/gone", "media/u/file", "media/u/A"} << "media/u/A";
    // media/user2/X begins with the same letters as the root media/u but is not inside it, so
    // comparing bare prefixes would go wrong. The root itself does not count as a volume either.
    QTest::newRow("mounts outside the roots are no medium")
        << tree << "" << roots << QStringList{"/", "other/X", "media/user2/X", "media/u"} << "";
    QTest::newRow("no volume") << tree << "" << roots << QStringList{} << "";
    QTest::newRow("the teacher's folder overrides the volumes")
        << tree << "chosen" << roots << QStringList{"media/u/A"} << "chosen";
    // A folder that was set but is missing gives no medium, even with a volume mounted. Falling
    // back on media/u/A would put the backup where the teacher did not choose it.
    QTest::newRow("the teacher's folder missing is no medium")
        << tree << "nowhere" << roots << QStringList{"media/u/A"} << "";
    QTest::newRow("the teacher's folder being a file is no medium")
        << QStringList{"chosen.txt=x"} << "chosen.txt" << roots << QStringList{} << "";
}

void tst_filemanagement::backupFolderLookup()
{
    QFETCH(QStringList, tree);
    QFETCH(QString, setting);
    QFETCH(QStringList, roots);
    QFETCH(QStringList, mounts);
    QFETCH(QString, expected);

    QTemporaryDir base;
    makeEntries(base.path(), tree);
    // Moves the row's relative paths into the temporary tree. "/" is kept as the real root of the
    // file system. The list is taken by value, so the row's own data is not changed.
    const auto inBase = [&](QStringList paths) {
        for (QString& p : paths)
            if (p != "/")
                p = base.filePath(p);
        return paths;
    };
    if (!setting.isEmpty())
        Module1::SaveSetting(FileManage::BackupFolderKey, base.filePath(setting));
    QCOMPARE(FileManage::BackupFolder(inBase(roots), inBase(mounts)),
             expected.isEmpty() ? QString() : base.filePath(expected));
}

// --- the two dialogs -------------------------------------------------------------------

namespace {

// The caller owns the dialog, and the tests hold it in a unique_ptr. It is made directly, without
// the commands, so it has no source file until a test sets one.
QDialog* makeDialog(const QString& which)
{
    if (which == "FILESCOPY")
        return new FILESCOPY();
    return new RENAME();
}

QLineEdit* textOf(QDialog* d)
{
    if (auto* c = qobject_cast<FILESCOPY*>(d))
        return c->Text1;
    // The static cast is valid only because makeDialog returns one of two types and the first has
    // just been ruled out. buttonsOf relies on the same thing.
    return static_cast<RENAME*>(d)->Text1;
}

std::array<QPushButton*, 3> buttonsOf(QDialog* d)
{
    if (auto* c = qobject_cast<FILESCOPY*>(d))
        return c->Command1;
    return static_cast<RENAME*>(d)->Command1;
}

QWidget* controlOf(QDialog* d, const QString& name)
{
    if (name == "Text1")
        return textOf(d);
    // "Command1(2)" has its index at character 9, right after the bracket.
    if (name.startsWith("Command1"))
        return buttonsOf(d)[name.mid(9, 1).toInt()];
    auto* c = qobject_cast<FILESCOPY*>(d);
    auto* r = qobject_cast<RENAME*>(d);
    const std::array<QLabel*, 4> labels =
        c ? std::array<QLabel*, 4>{c->Label1, c->Label2, c->Label3, c->Label4}
          : std::array<QLabel*, 4>{r->Label1, r->Label2, r->Label3, r->Label4};
    // "Label3" gives 3 and so index 2. The array is in label number order for both dialogs,
    // although RENAME places Label3 above Label2's row partner and uses the two for other purposes
    // than FILESCOPY.
    return labels[name.mid(5).toInt() - 1];
}

} // namespace

void tst_filemanagement::dialogLayout_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("twips");    // left, top, width, height
    QTest::addColumn<int>("foreground"); // 0xBBGGRR
    QTest::addColumn<int>("background"); // -1: transparent

    // Keeps the table short and names each row after its dialog and control, so a failure says
    // which control is out of place. The QRect only carries four numbers in twips; dialogLayout
    // converts them.
    const auto row = [](const char* dialog, const char* control, const QString& text, QRect twips,
                        int fore, int back) {
        QTest::addRow("%s %s", dialog, control)
            << QString(dialog) << QString(control) << text << twips << fore << back;
    };
    // Colours are blue, green, red: 0x00FFFF has no blue and full green and red, which is yellow.
    // The label reaches to 120 + 5175 = 5295, past the dialog's width of 5010, so the check that
    // the caption fits measures against the smaller 5010 - 120 = 4890.
    row("FILESCOPY", "Label1", "ｺﾋﾟｰ先のﾌｧｲﾙ名を入力して、OKﾎﾞﾀﾝを押して下さい。",
        {120, 210, 5175, 225}, 0x00FFFF, -1);
    row("FILESCOPY", "Label2", "コピー元", {450, 780, 855, 225}, 0x80FFFF, -1);
    row("FILESCOPY", "Label3", "", {1350, 735, 3210, 330}, 0x80FFFF, 0x404040);
    row("FILESCOPY", "Label4", "コピー先", {450, 1155, 855, 225}, 0x00FFFF, -1);
    row("FILESCOPY", "Text1", "", {1350, 1110, 3210, 330}, 0x00FFFF, 0x404040);
    row("RENAME", "Label1", "新しいﾌｧｲﾙ名を入力して、OKﾎﾞﾀﾝを押して下さい。", {240, 210, 4665, 255},
        0x00FFFF, -1);
    row("RENAME", "Label3", "元の名前", {450, 780, 855, 285}, 0x80FFFF, -1);
    row("RENAME", "Label2", "", {1575, 735, 2985, 330}, 0x80FFFF, 0x404040);
    row("RENAME", "Label4", "新しい名前", {450, 1155, 1035, 255}, 0x00FFFF, -1);
    row("RENAME", "Text1", "", {1575, 1100, 2985, 330}, 0x00FFFF, 0x404040);
    for (const char* dialog : {"FILESCOPY", "RENAME"}) {
        // The buttons have no colours of their own; -1 only fills the columns, and the button
        // branch of the test does not read them.
        row(dialog, "Command1(0)", "OK", {445, 1770, 1300, 300}, -1, -1);
        row(dialog, "Command1(1)", "キャンセル", {1855, 1770, 1300, 300}, -1, -1);
        row(dialog, "Command1(2)", "ヘルプ", {3265, 1770, 1300, 300}, -1, -1);
    }
}

void tst_filemanagement::dialogLayout()
{
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QRect, twips);
    QFETCH(int, foreground);
    QFETCH(int, background);

    std::unique_ptr<QDialog> d(makeDialog(dialog));
    QCOMPARE(d->windowTitle(),
             dialog == "FILESCOPY" ? QString("ファイルのコピー") : QString("ファイル名の変更"));
    QCOMPARE(d->size(), Platform::TwipsSize(5010, 2220));
    // Equal smallest and largest sizes mean the user cannot resize the dialog.
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QVERIFY(d->isModal());
    const Qt::WindowFlags flags = d->windowFlags();
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(d->palette().color(QPalette::Window), Platform::FromBgr(0x808080));

    QWidget* w = controlOf(d.get(), control);
    QCOMPARE(w->geometry(),
             Platform::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    if (auto* label = qobject_cast<QLabel*>(w)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), Platform::FromBgr(foreground));
        // A background of -1 stands for a transparent label, which must not fill its area. Only
        // the labels that do fill it have a colour and a frame to check.
        QCOMPARE(label->autoFillBackground(), background >= 0);
        // Whatever font stands in, a caption shows whole inside the dialog.
        if (background < 0)
            QVERIFY(QFontMetrics(label->font()).horizontalAdvance(text) <=
                    std::min(label->width(), d->width() - label->x()));
        if (background >= 0) {
            QCOMPARE(label->palette().color(QPalette::Window), Platform::FromBgr(background));
            QVERIFY(label->frameShape() != QFrame::NoFrame);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QCOMPARE(edit->text(), QString());
        QCOMPARE(edit->palette().color(QPalette::Text), Platform::FromBgr(foreground));
        QCOMPARE(edit->palette().color(QPalette::Base), Platform::FromBgr(background));
        QVERIFY(edit->maxLength() > 255); // no limit of its own
    } else {
        auto* button = qobject_cast<QPushButton*>(w);
        QVERIFY(button);
        QCOMPARE(button->text(), text);
        // The tool tip is the caption with a space on either side, so OK gives " OK ".
        QCOMPARE(button->toolTip(), " " + text + " ");
        // Buttons in a QDialog are autoDefault unless told otherwise, and Enter would then press
        // one from the text box. enterAndEscPressNoButton checks the effect, these two lines the
        // cause.
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    }
}

void tst_filemanagement::enterAndEscPressNoButton_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("focus"); // -1: Text1, else the button
    QTest::addColumn<int>("key");
    // Two dialogs, four places for the focus and three keys make 24 rows.
    for (const char* dialog : {"FILESCOPY", "RENAME"})
        for (int focus = -1; focus < 3; ++focus)
            for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape)})
                QTest::addRow("%s focus %d key %x", dialog, focus, key)
                    << QString(dialog) << focus << key;
}

void tst_filemanagement::enterAndEscPressNoButton()
{
    QFETCH(QString, dialog);
    QFETCH(int, focus);
    QFETCH(int, key);

    makeEntries(work(), {"a.MEM=x"});
    // Both dialogs get a real source, so an OK pressed by mistake would actually copy or rename
    // the file and be seen on disk, not merely fail for want of a source.
    state.RenameSource = QDir(work()).filePath("a.MEM");
    std::unique_ptr<QDialog> d(makeDialog(dialog));
    if (auto* copy = qobject_cast<FILESCOPY*>(d.get()))
        copy->Source = state.RenameSource;
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    textOf(d.get())->setText("b.MEM");
    QWidget* target =
        focus < 0 ? static_cast<QWidget*>(textOf(d.get())) : buttonsOf(d.get())[focus];
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));

    // Visibility catches an Esc that closes the dialog. The result alone could not, since 0 is
    // both its starting value and QDialog::Rejected.
    QVERIFY(d->isVisible());
    QCOMPARE(d->result(), 0);
    QCOMPARE(TestEnv::dialogs().asked.size(), 0); // no OK press: not even an empty-name message
    QCOMPARE(entriesOf(work()), QStringList{"a.MEM=x"});
}

void tst_filemanagement::focusOrderIsTextOkCancelHelp_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("FILESCOPY") << "FILESCOPY";
    QTest::newRow("RENAME") << "RENAME";
}

void tst_filemanagement::focusOrderIsTextOkCancelHelp()
{
    QFETCH(QString, dialog);
    std::unique_ptr<QDialog> d(makeDialog(dialog));
    d->show();
    QApplication::setActiveWindow(d.get());
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    const auto buttons = buttonsOf(d.get());
    // The text box stands at both ends of the list, so the loop also checks that Tab goes from the
    // help button back to the start.
    const QList<QWidget*> order = {textOf(d.get()), buttons[0], buttons[1], buttons[2],
                                   textOf(d.get())};
    QCOMPARE(QApplication::focusWidget(), order[0]);
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
}

void tst_filemanagement::renameEmptyNamePutsFocusBackIntoText()
{
    RENAME d;
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
    TestEnv::dialogs().answerMessage(Answer::Ok);
    // The focus is moved to the OK button first; otherwise it would already be in the text box and
    // the last check would prove nothing.
    d.Command1[0]->setFocus();
    QTest::mouseClick(d.Command1[0], Qt::LeftButton);
    checkMessages({"i|ﾌｧｲﾙ名入力確認|新しい名前が入力されていません。"});
    QVERIFY(d.isVisible());
    QCOMPARE(QApplication::focusWidget(), d.Text1);
}

// The tests after this point still belong to the program: their slots are declared in the class
// and their bodies are in the same source file. CopyTrouble can be declared this late because no
// slot has it as a parameter.
QTEST_MAIN(tst_filemanagement)
#include "tst_filemanagement.moc"

// --- failures the copy meets on school machines ------------------------------------------

enum class CopyTrouble { FullDiskOntoExisting, FullDiskNewName, Fifo, EndlessDevice };
Q_DECLARE_METATYPE(CopyTrouble)

void tst_filemanagement::copyThatCannotBeMadeIsReported_data()
{
    QTest::addColumn<CopyTrouble>("trouble");
    QTest::addColumn<QString>("reason"); // the second line of the stop message holds this
    using Platform::FileProblem;
    using Platform::ReasonText;
    // The full disk is imitated by a limit on file size, so the reason expected is that of a file
    // too large. Both rows are needed because a new target must vanish after the failure while an
    // existing one must keep its old content.
    QTest::newRow("full disk, onto an existing file")
        << CopyTrouble::FullDiskOntoExisting << ReasonText(FileProblem::TooLarge);
    QTest::newRow("full disk, a new name")
        << CopyTrouble::FullDiskNewName << ReasonText(FileProblem::TooLarge);
    // Opening a pipe that has no writer waits without end, and /dev/zero can be read for ever.
    // Both have to be refused by their type before any reading, or the test would hang.
    QTest::newRow("a pipe as the source")
        << CopyTrouble::Fifo << ReasonText(FileProblem::NotRegularFile);
    QTest::newRow("an endless device as the source")
        << CopyTrouble::EndlessDevice << ReasonText(FileProblem::NotRegularFile);
}

// The copy reports what went wrong, naming the file, and an existing target keeps every byte;
// nothing half written is left behind.
void tst_filemanagement::copyThatCannotBeMadeIsReported()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a per-process file size limit, pipes and devices");
#else
    QFETCH(CopyTrouble, trouble);
    QFETCH(QString, reason);

    // 300 bytes against the limit of 64 set below, so writing breaks off partway and not at the
    // very start.
    const QString big = QString(300, QLatin1Char('x'));
    QStringList before{"a.MEM=" + big};
    if (trouble == CopyTrouble::FullDiskOntoExisting)
        before << "b.MEM=old";
    makeEntries(work(), before);
    QString source = QDir(work()).filePath("a.MEM");
    QTemporaryDir pipeFolder; // apart, so that listing the working folder never opens it
    if (trouble == CopyTrouble::Fifo) {
        source = pipeFolder.filePath("pipe.MEM");
        QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
    } else if (trouble == CopyTrouble::EndlessDevice) {
        source = QStringLiteral("/dev/zero");
    }
    PORONAMI* main = Forms::Get<PORONAMI>();
    Q_UNUSED(main);
    TestEnv::dialogs().answerFile(source);
    TestEnv::dialogs().answerMessage(Answer::Ok);
    Seen seen;
    // The full path keeps the copy in the working folder even when the source lies in the pipe's
    // folder or under /dev.
    const QString target = QDir(work()).filePath("b.MEM");
    whenShown<FILESCOPY>({target + ">0", ">1"}, &seen);
    {
        // The block keeps the limit's lifetime down to the command, so the files and output of the
        // checks below do not come under it.
        const FileSizeLimit limit(64);
        Commands::CopyFile();
    }
    // Whatever current folder the command left, the run goes on from the working folder; the
    // pipe's folder is removed when this test ends.
    QDir::setCurrent(work());

    QVERIFY(seen.shown);
    checkMessages({"s|複写ｴﾗｰ|ファイルをコピーできませんでした。|" + reason});
    const QString shown = TestEnv::dialogs().messages().first().text;
    // The message has to name the file that caused the trouble: the target when writing failed,
    // the source when it was not a regular file.
    QVERIFY2(shown.section('\r', 1).contains(trouble == CopyTrouble::FullDiskOntoExisting ||
                                                     trouble == CopyTrouble::FullDiskNewName
                                                 ? target
                                                 : source),
             qPrintable(shown));
    // The folder must hold exactly what it held before. A shortened b.MEM, a new one or a
    // temporary file left behind would each show up here.
    before.sort();
    QCOMPARE(entriesOf(work()), before);
    QCOMPARE(TestEnv::dialogs().unexpected, QStringList());
#endif
}

// The previous backup of a roster stays whole when the medium fills up during the backup.
void tst_filemanagement::backupOnAFullMediumKeepsThePreviousBackup()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a per-process file size limit");
#else
    QTemporaryDir tree;
    const QString medium = tree.filePath("medium");
    Module1::SaveSetting(FileManage::BackupFolderKey, medium);
    // The new roster of 300 bytes cannot be written under the limit of 64. The older copy on the
    // medium is a short text that is easy to recognise if it survives.
    makeEntries(work(), {"a.mem=" + QString(300, QLatin1Char('n'))});
    QVERIFY(QDir().mkpath(medium));
    makeEntries(medium, {"a.mem=previous"});
    TestEnv::dialogs().answerMessage(Answer::Ok);     // ready
    TestEnv::dialogs().answerMessage(Answer::Ok);     // the failure
    TestEnv::dialogs().answerMessage(Answer::Cancel); // the retry question
    {
        // The limit has to cover the whole command, since the copy is made between the answered
        // messages.
        const FileSizeLimit limit(64);
        Commands::Backup();
    }
    checkMessages({"q|ﾊﾞｯｸｱｯﾌﾟ準備|データのバックアップをとる場合はドライブＡに",
                   "s|ﾊﾞｯｸｱｯﾌﾟｴﾗｰ|バックアップできませんでした。|" +
                       Platform::ReasonText(Platform::FileProblem::TooLarge),
                   "q|ﾊﾞｯｸｱｯﾌﾟ準備|ドライブＡにフロッピーディスクがセットされていません。"});
    QVERIFY(TestEnv::dialogs().messages()[1].text.contains("a.mem"));
    // An exact comparison: the old copy is neither shortened nor replaced, and no partial file
    // lies beside it.
    QCOMPARE(entriesOf(medium), QStringList{"a.mem=previous"});
#endif
}

// Titles and filters the commands set on the main window's file dialog, as the program's own
// texts give them (written out here, so that a slip in the program's constants is caught).
void tst_filemanagement::dialogTitlesAndFiltersAreTheProgramsTexts()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    // A reference to the window's own settings, so each check below sees what the last command
    // left. The commands run in a fixed order and the expected values depend on it.
    Platform::FileDialogSpec& dialog = main->CommonDialog1;
    const QString openFilter =
        "名簿ﾌｧｲﾙ(*.MEM)|*.MEM|旧名簿ﾌｧｲﾙ(*.DAT)|*.DAT|すべてのﾌｧｲﾙ(*.*)|*.*";
    QCOMPARE(dialog.title, QString("名簿を開く"));
    QCOMPARE(Platform::JoinFilter(dialog.filters), openFilter);

    // An empty answer cancels the file dialog. No message follows, so the last thing asked is the
    // file dialog itself, and its title and filter can be read from there.
    TestEnv::dialogs().answerFile(QString());
    Commands::CopyFile();
    QCOMPARE(TestEnv::dialogs().asked.last().file.title, QString("コピーするﾌｧｲﾙを選択"));
    QCOMPARE(Platform::JoinFilter(TestEnv::dialogs().asked.last().file.filters),
             QString("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|ﾚｲｱｳﾄ(*.LAY)|*.LAY|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(dialog.title, QString("名簿ﾌｧｲﾙを開く"));
    QCOMPARE(Platform::JoinFilter(dialog.filters),
             QString("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|すべてのﾌｧｲﾙ(*.*)|*.*"));

    TestEnv::dialogs().answerFile(QString());
    Commands::RenameFile();
    // Rename asks with the filter it finds. Here that is the two entries the copy has just left,
    // while renameCommand, starting from a fresh window, sees three.
    QCOMPARE(TestEnv::dialogs().asked.last().file.title, QString("名前を変更するﾌｧｲﾙを選択"));
    QCOMPARE(Platform::JoinFilter(TestEnv::dialogs().asked.last().file.filters),
             QString("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(dialog.title, QString("名簿を開く"));

    // Rename has just set the same title that delete is expected to leave, so the copy's title is
    // put back first; otherwise the check after the delete could not fail.
    dialog.title = QString("名簿ﾌｧｲﾙを開く");
    TestEnv::dialogs().answerFile(QString());
    Commands::DeleteFile();
    QCOMPARE(TestEnv::dialogs().asked.last().file.title, QString("削除するﾌｧｲﾙを選択"));
    QCOMPARE(dialog.title, QString("名簿を開く"));
    QCOMPARE(dialog.fileName, QString());
    QCOMPARE(TestEnv::dialogs().unexpected, QStringList());
}
