// A roster's seat rules go with it: copy, rename, delete and backup of X.MEM carry X.RUL, and
// files that are no rosters leave a rule file alone; deleting the open roster lets go of the
// path of its rules.
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/rosters/filemanage.h"
#include "core/seatrules/seatrules.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "rosters/rename.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// The tests fill a scratch work folder with tiny files, run a file operation on it and compare the
// folder's whole content with a list of "name=content" strings, so a file too many fails as surely
// as one missing. Make writes the files and Files reads them back. The first tests call FileManage
// directly. The later ones go through the commands or the RENAME dialog, with the class model set
// as if 1組 were open and the dialog answers queued beforehand, because the dialogs come up inside
// the call under test.
class tst_rulefilemanagement : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every data row as well as every plain test. The comparisons of the
    // whole folder count on it starting empty.
    void init() { TestEnv::reset(); }
    // Runs even when a check has left the test early, so a main window shown by one row does not
    // reach the next.
    void cleanup() { TestEnv::destroyAllWindows(); }
    void copyRenameAndDeleteCarryTheRules_data();
    void copyRenameAndDeleteCarryTheRules();
    void renameIsRefusedWhenTheNewRulesExist();
    void renameNeverPutsARosterBesideAnotherRostersRules();
    void copyCutShortLeavesTheTargetAsItWas_data();
    void copyCutShortLeavesTheTargetAsItWas();
    void backupTakesTheRulesAlong();
    void backupLeavesNoOldRulesBesideARosterThatHasNoneNow();
    void deleteCommandTakesTheRulesAlong();
    void deletingTheOpenRosterLetsGoOfItsRules_data();
    void deletingTheOpenRosterLetsGoOfItsRules();
    void renamingTheOpenRosterKeepsItsRulesInUse_data();
    void renamingTheOpenRosterKeepsItsRulesInUse();
};

namespace {

QString Work(const QString& name)
{
    return QDir(TestEnv::workFolder()).filePath(name);
}

// Returns void because QVERIFY leaves with a plain return. That return ends only this helper: a
// failed open marks the test as failed, but the caller runs on. The file is closed on leaving, so
// its content is on disk before the operation starts.
void Make(const QString& name, const QByteArray& content)
{
    QFile file(Work(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// "name=content" of every file in the folder, in name order.
QStringList Files(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    // Hidden files and folders are not listed. Names sort with upper case before lower case, so
    // "b.RUL" comes before "b.mem"; expected lists must be written in that order.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            out << name + QLatin1Char('=') + QString::fromUtf8(file.readAll());
    }
    return out;
}

} // namespace

void tst_rulefilemanagement::copyRenameAndDeleteCarryTheRules_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("before"); // name=content
    QTest::addColumn<QString>("source");
    // A bare file name, empty for the delete rows, which do not use it.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("after");
    const QStringList roster = {"1組.MEM=names", "1組.RUL=rules"};
    QTest::newRow("copy") << "copy" << roster << "1組.MEM"
                          << "2組.MEM"
                          << QStringList{"1組.MEM=names", "1組.RUL=rules", "2組.MEM=names",
                                         "2組.RUL=rules"};
    QTest::newRow("copy over a roster with other rules")
        << "copy" << (roster + QStringList{"2組.MEM=old", "2組.RUL=old rules"}) << "1組.MEM"
        << "2組.MEM"
        << QStringList{"1組.MEM=names", "1組.RUL=rules", "2組.MEM=names", "2組.RUL=rules"};
    // The target's old rules must go although the source has none to put in their place; otherwise
    // the copied names would be seated by the rules of the roster they replaced.
    QTest::newRow("copy without rules leaves the target none")
        << "copy" << QStringList{"1組.MEM=names", "2組.MEM=old", "2組.RUL=old rules"} << "1組.MEM"
        << "2組.MEM" << QStringList{"1組.MEM=names", "2組.MEM=names"};
    // 1組.RLT shares its base name with 1組.RUL but is no roster, so no 2組.RUL may appear.
    QTest::newRow("copy of a result file")
        << "copy" << QStringList{"1組.RLT=seats", "1組.RUL=rules"} << "1組.RLT"
        << "2組.RLT" << QStringList{"1組.RLT=seats", "1組.RUL=rules", "2組.RLT=seats"};
    QTest::newRow("rename") << "rename" << roster << "1組.MEM"
                            << "3組.MEM" << QStringList{"3組.MEM=names", "3組.RUL=rules"};
    // The ending counts as a roster's in lower case too: a.mem takes a.RUL along, and the rule
    // file keeps its own upper-case ending.
    QTest::newRow("rename a lower-case roster")
        << "rename" << QStringList{"a.mem=names", "a.RUL=rules"} << "a.mem"
        << "b.mem" << QStringList{"b.RUL=rules", "b.mem=names"};
    // A missing rule file is no failure: the rename still has to report ok.
    QTest::newRow("rename without rules") << "rename" << QStringList{"1組.MEM=names"} << "1組.MEM"
                                          << "3組.MEM" << QStringList{"3組.MEM=names"};
    QTest::newRow("delete") << "delete" << (roster + QStringList{"2組.MEM=x"}) << "1組.MEM"
                            << "" << QStringList{"2組.MEM=x"};
    // The rules stay even though no 1組.MEM is in the folder to own them.
    QTest::newRow("delete a result file")
        << "delete" << QStringList{"1組.RLT=seats", "1組.RUL=rules"} << "1組.RLT"
        << "" << QStringList{"1組.RUL=rules"};
    // The roster's record of seat changes goes with it like its rules.
    const QStringList recorded = {"1組.LOG=record", "1組.MEM=names", "1組.RUL=rules"};
    QTest::newRow("copy with its record")
        << "copy" << (recorded + QStringList{"2組.LOG=old record", "2組.MEM=old"}) << "1組.MEM"
        << "2組.MEM"
        << QStringList{"1組.LOG=record", "1組.MEM=names", "1組.RUL=rules", "2組.LOG=record",
                       "2組.MEM=names", "2組.RUL=rules"};
    QTest::newRow("copy without a record leaves the target none")
        << "copy" << QStringList{"1組.MEM=names", "2組.LOG=old record", "2組.MEM=old"}
        << "1組.MEM"
        << "2組.MEM" << QStringList{"1組.MEM=names", "2組.MEM=names"};
    // The kind of the source decides, not that of the target: 1組.MEM is a roster, so its rules and
    // record go along under the base name 2組 even though the copy is called 2組.DAT.
    QTest::newRow("copy to a name of another kind keeps the record beside it")
        << "copy" << recorded << "1組.MEM"
        << "2組.DAT"
        << (recorded + QStringList{"2組.DAT=names", "2組.LOG=record", "2組.RUL=rules"});
    QTest::newRow("rename with its record")
        << "rename" << recorded << "1組.MEM"
        << "3組.MEM" << QStringList{"3組.LOG=record", "3組.MEM=names", "3組.RUL=rules"};
    QTest::newRow("delete with its record")
        << "delete" << (recorded + QStringList{"2組.MEM=x"}) << "1組.MEM"
        << "" << QStringList{"2組.MEM=x"};
}

void tst_rulefilemanagement::copyRenameAndDeleteCarryTheRules()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, before);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QStringList, after);
    // Splits at the first "=" only: "1組.MEM=names" gives the name "1組.MEM" and the content
    // "names", and a further "=" would stay in the content.
    for (const QString& entry : before)
        Make(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1).toUtf8());
    FileManage::Outcome outcome;
    // The source goes in as a full path, the target as a name alone; the rows expect the new file
    // in the source's folder. An operation that is neither "copy" nor "rename" runs as a delete.
    if (operation == "copy")
        outcome = FileManage::CopyRosterFile(Work(source), target);
    else if (operation == "rename")
        outcome = FileManage::RenameRosterFile(Work(source), target);
    else
        outcome = FileManage::DeleteRosterFile(Work(source));
    QVERIFY2(outcome.ok, qPrintable(outcome.reason));
    QCOMPARE(Files(TestEnv::workFolder()), after);
}

void tst_rulefilemanagement::renameIsRefusedWhenTheNewRulesExist()
{
    Make("1組.MEM", "names");
    Make("1組.RUL", "rules");
    Make("3組.RUL", "stale rules");
    const FileManage::Outcome outcome = FileManage::RenameRosterFile(Work("1組.MEM"), "3組.MEM");
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.reason.startsWith(QStringLiteral("新しい名前の席替えのきまりのファイル「")),
             qPrintable(outcome.reason));
    // Neither file may have moved. Had the roster gone first and the rules been refused after it,
    // 3組.MEM would stand beside the stale rules.
    QCOMPARE(Files(TestEnv::workFolder()),
             (QStringList{"1組.MEM=names", "1組.RUL=rules", "3組.RUL=stale rules"}));
}

// A roster without rules renamed to a name whose rule file is still there would take those
// rules for its own: refused, nothing moves.
void tst_rulefilemanagement::renameNeverPutsARosterBesideAnotherRostersRules()
{
    // With no 1組.RUL there is no rule file to move, so the refusal has to come from looking for
    // 3組.RUL itself and not from a failed move.
    Make("1組.MEM", "names");
    Make("3組.RUL", "stale rules");
    const FileManage::Outcome outcome = FileManage::RenameRosterFile(Work("1組.MEM"), "3組.MEM");
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.reason,
             QStringLiteral("新しい名前の席替えのきまりのファイル「%1」は既にあります。")
                 .arg(QDir::toNativeSeparators(Work("3組.RUL"))));
    QCOMPARE(Files(TestEnv::workFolder()), (QStringList{"1組.MEM=names", "3組.RUL=stale rules"}));
}

// A copy that fails part way (here a file size limit, as a full disk does) leaves the target
// roster and its rules as they were: never the new roster beside the old roster's rules.
void tst_rulefilemanagement::copyCutShortLeavesTheTargetAsItWas_data()
{
    QTest::addColumn<QStringList>("before"); // name=content; "big" is more than the limit
    // The file the error message has to name; its ending also picks the wording expected.
    QTest::addColumn<QString>("failing");
    QTest::newRow("rules too large, target with other rules")
        << QStringList{"1組.MEM=names", "1組.RUL=big", "2組.MEM=old", "2組.RUL=old rules"}
        << "2組.RUL";
    // Here the target must not gain a rule file, not even a cut-off one.
    QTest::newRow("rules too large, target without rules")
        << QStringList{"1組.MEM=names", "1組.RUL=big", "2組.MEM=old"} << "2組.RUL";
    QTest::newRow("roster too large, target with other rules")
        << QStringList{"1組.MEM=big", "1組.RUL=rules", "2組.MEM=old", "2組.RUL=old rules"}
        << "2組.MEM";
}

void tst_rulefilemanagement::copyCutShortLeavesTheTargetAsItWas()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a file size limit");
#else
    QFETCH(QStringList, before);
    QFETCH(QString, failing);
    constexpr int kLimit = 1024;
    for (const QString& entry : before) {
        const QString content = entry.section(QLatin1Char('='), 1);
        // "big" becomes 4 * 1024 = 4096 bytes, four times the limit; other contents are a few
        // bytes and fit.
        Make(entry.section(QLatin1Char('='), 0, 0),
             content == "big" ? QByteArray(4 * kLimit, 'x') : content.toUtf8());
    }
    // Taken from the disk, since the "before" list holds the word "big" and not the 4096 bytes
    // written for it.
    const QStringList files = Files(TestEnv::workFolder());
    FileManage::Outcome outcome;
    {
        // The block keeps the limit to the copy alone. The files must be made before it, as the
        // big one could not be written under it.
        const FileSizeLimit limit(kLimit);
        outcome = FileManage::CopyRosterFile(Work("1組.MEM"), "2組.MEM");
    }
    QVERIFY(!outcome.ok);
    const QString what = failing.endsWith("RUL") ? QStringLiteral("席替えのきまりのファイル")
                                                 : QStringLiteral("コピー先のファイル");
    QVERIFY2(outcome.reason.startsWith(QStringLiteral("%1「%2」に書き込めません。")
                                           .arg(what, QDir::toNativeSeparators(Work(failing)))),
             qPrintable(outcome.reason));
    QVERIFY2(outcome.reason.endsWith(QStringLiteral("\rコピー先のファイルは元のままです。")),
             qPrintable(outcome.reason));
    QCOMPARE(Files(TestEnv::workFolder()), files);
    // Files() skips hidden files and folders, so a leftover temporary one would pass the
    // comparison above. This counts them too: four entries in the first row, three in the second.
    QCOMPARE(QDir(TestEnv::workFolder())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 .size(),
             before.size()); // nothing half written is left
#endif
}

void tst_rulefilemanagement::backupTakesTheRulesAlong()
{
    Make("1組.MEM", "one");
    Make("1組.RUL", "rules");
    Make("2組.MEM", "two");
    // There is no other.MEM, so this rule file belongs to no roster and must not reach the medium.
    Make("other.RUL", "no roster");
    QTemporaryDir medium;
    const FileManage::BackupEnd end = FileManage::RunBackup(
        TestEnv::workFolder(), [&] { return medium.path(); },
        [](const FileManage::BackupFailure&) { return false; });
    QCOMPARE(end, FileManage::BackupEnd::Finished);
    QCOMPARE(Files(medium.path()), (QStringList{"1組.MEM=one", "1組.RUL=rules", "2組.MEM=two"}));

    // A record made since goes along at the next backup.
    Make("2組.LOG", "record");
    QCOMPARE(FileManage::RunBackup(
                 TestEnv::workFolder(), [&] { return medium.path(); },
                 [](const FileManage::BackupFailure&) { return false; }),
             FileManage::BackupEnd::Finished);
    // The second run goes over a medium that already holds the first backup: the three earlier
    // files stay as they were and only 2組.LOG is new.
    QCOMPARE(Files(medium.path()),
             (QStringList{"1組.MEM=one", "1組.RUL=rules", "2組.LOG=record", "2組.MEM=two"}));
}

// The medium holds 1組 with rules from an earlier backup; 1組 has none now: the backup leaves
// no old rules beside the new copy.
void tst_rulefilemanagement::backupLeavesNoOldRulesBesideARosterThatHasNoneNow()
{
    Make("1組.MEM", "one");
    QTemporaryDir medium;
    // Both files hold "earlier", so the final check can tell a replaced roster ("one") from one
    // left alone.
    for (const char* name : {"1組.MEM", "1組.RUL"}) {
        QFile old(QDir(medium.path()).filePath(QString::fromUtf8(name)));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier");
    }
    const FileManage::BackupEnd end = FileManage::RunBackup(
        TestEnv::workFolder(), [&] { return medium.path(); },
        [](const FileManage::BackupFailure&) { return false; });
    QCOMPARE(end, FileManage::BackupEnd::Finished);
    QCOMPARE(Files(medium.path()), QStringList{"1組.MEM=one"});
}

void tst_rulefilemanagement::deleteCommandTakesTheRulesAlong()
{
    Make("1組.MEM", "names");
    Make("1組.RUL", "rules");
    Forms::Get<PORONAMI>()->show();
    TestEnv::dialogs().answerFile(Work("1組.MEM"));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok); // delete?
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok); // deleted
    Commands::DeleteFile();
    // Message 0 is the question, message 1 the report. value() gives an empty entry when there is
    // no such message, so the comparison fails instead of running past the end.
    QCOMPARE(TestEnv::dialogs().messages().value(1).text,
             QStringLiteral("指定されたﾌｧｲﾙを削除しました。"));
    QCOMPARE(Files(TestEnv::workFolder()), QStringList());
}

void tst_rulefilemanagement::deletingTheOpenRosterLetsGoOfItsRules_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("rulesKept");
    QTest::newRow("the open roster") << "1組.MEM" << false;
    QTest::newRow("another roster") << "2組.MEM" << true;
    // Shares the base name 1組 with the open roster, yet its deletion must not drop the rules in
    // use.
    QTest::newRow("the open roster's result file") << "1組.RLT" << true;
}

void tst_rulefilemanagement::deletingTheOpenRosterLetsGoOfItsRules()
{
    QFETCH(QString, deleted);
    QFETCH(bool, rulesKept);
    for (const char* name : {"1組.MEM", "1組.RUL", "1組.RLT", "2組.MEM", "2組.RUL"})
        Make(QString::fromUtf8(name), "x");
    // 1組 is open, as opening it from its file leaves the state.
    ClassModel& model = TheClass();
    TestEnv::setMembers({QStringLiteral("髙橋")});
    // The rules path is all that ties the model to 1組 here; the test sets no roster file path.
    model.setRulesFile(Rules::RuleFilePath(Work("1組.MEM")));
    const QString rulesBefore = model.rulesFile();
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    TestEnv::dialogs().answerFile(Work(deleted));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok); // delete?
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok); // deleted
    Commands::DeleteFile();
    QVERIFY(!QFile::exists(Work(deleted)));
    QVERIFY(model.rosterFile().isEmpty());
    QCOMPARE(model.rulesFile(), rulesKept ? rulesBefore : QString());
    // The menu is never opened in the test, so the signal is sent by hand before the state of its
    // entry is read.
    emit main->mnuOption->aboutToShow();
    QCOMPARE(main->mnuSeatRules->isEnabled(), rulesKept);
    // The rules screen cannot leave a rule file behind for a roster that is gone.
    if (!rulesKept) {
        Commands::SeatRules();
        // Messages 0 and 1 came from the deletion, so the refusal is the third.
        QCOMPARE(TestEnv::dialogs().messages().value(2).text,
                 QStringLiteral("席替えのきまりは、名簿を保存するか開いてから決めて下さい。"));
        QVERIFY(!QFile::exists(Work("1組.RUL")));
    }
}

void tst_rulefilemanagement::renamingTheOpenRosterKeepsItsRulesInUse_data()
{
    QTest::addColumn<QString>("renamed");
    QTest::addColumn<QString>("rulesAfter");
    QTest::newRow("the open roster") << "1組.MEM"
                                     << "3組.RUL";
    // 2組 becomes 3組 with its rules, while the model must keep pointing at 1組.RUL.
    QTest::newRow("another roster") << "2組.MEM"
                                    << "1組.RUL";
}

void tst_rulefilemanagement::renamingTheOpenRosterKeepsItsRulesInUse()
{
    QFETCH(QString, renamed);
    QFETCH(QString, rulesAfter);
    for (const char* name : {"1組.MEM", "1組.RUL", "2組.MEM", "2組.RUL"})
        Make(QString::fromUtf8(name), "x");
    // 1組 is open, as opening it from its file leaves the state.
    ClassModel& model = TheClass();
    TestEnv::setMembers({QStringLiteral("髙橋")});
    model.setRulesFile(Rules::RuleFilePath(Work("1組.MEM")));
    // The dialog gets the file to rename from this shared state; nothing else in the test tells
    // it, so it is set before the dialog is made.
    Module1::state.RenameSource = Work(renamed);
    RENAME dialog;
    dialog.Text1->setText(QStringLiteral("3組.MEM"));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok); // renamed
    dialog.Command1[0]->click();
    QCOMPARE(TestEnv::dialogs().messages().value(0).text,
             QStringLiteral("ファイル名を変更しました。"));
    // Holds in both rows, as 1組 and 2組 each have rules to take along; only the path in the model
    // tells the rows apart.
    QVERIFY(QFile::exists(Work("3組.RUL")));
    // The rules in use are where the open roster's rules are now.
    QCOMPARE(model.rulesFile(), Work(rulesAfter));
    QVERIFY(QFile::exists(model.rulesFile()));
}

QTEST_MAIN(tst_rulefilemanagement)
#include "tst_rulefilemanagement.moc"
