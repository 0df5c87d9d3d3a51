// Every write of the program goes through one checked path: on a full disk, under a file size
// limit or with something in the way, the write fails with a reason the teacher can read, and
// the old file keeps every byte. The settings file is read only when it is a settings file.
#include "core/module1.h"
#include "core/results/historylist.h"
#include "core/results/resultfile.h"
#include "core/rosters/filemanage.h"
#include "core/rosters/rosterfile.h"
#include "platform/filereason.h"
#include "platform/settings.h"
#include "platform/textfile.h"
#include "support/filesizelimit.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using Platform::FileProblem;
using TestFiles::inWork;
using TestFiles::readBytes;
using TestFiles::writeBytes;

namespace {

// Hidden and system entries are included so that a leftover scratch file with a leading dot, or a
// pipe, shows up too. Sorting by name lets two listings be compared as lists.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QString settingsFile()
{
    return Platform::SettingsFilePath(Module1::ProgramTitle);
}

enum class Writer { Lines, Roster, Result, History, Settings };

} // namespace

// Test columns travel through QVariant, which needs both enums known as meta types. The macro has
// to stand outside any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(FileProblem)
Q_DECLARE_METATYPE(Writer)

class tst_checkedwrites : public QObject {
    Q_OBJECT
private slots:
    // Runs before every data row. The byte comparison in settingsAreWrittenAsQtWritesThem holds
    // only when no settings from an earlier test are in the file.
    void init() { TestEnv::resetState(); }
    void aCopyKilledAnywhereLeavesNoRosterBesideAnotherRostersRules();
    void failedWriteSaysWhyAndKeepsTheOldFile_data();
    void failedWriteSaysWhyAndKeepsTheOldFile();
    void everyWriterKeepsTheOldFileOnAFullDisk_data();
    void everyWriterKeepsTheOldFileOnAFullDisk();
    void settingsSaveFailureIsToldOnceWithFileAndReason();
    void settingsAreWrittenAsQtWritesThem();
    void settingsFileThatIsNoSettingsFileIsNotRead_data();
    void settingsFileThatIsNoSettingsFileIsNotRead();
    void fileSizeLimitDoesNotEndTheProgram();
    void reasonsAreJapanese_data();
    void reasonsAreJapanese();
};

void tst_checkedwrites::failedWriteSaysWhyAndKeepsTheOldFile_data()
{
    // The setup word selects what is prepared in failedWriteSaysWhyAndKeepsTheOldFile. The empty
    // one prepares nothing: its target lies in a subfolder that does not exist.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("target"); // relative to the working folder
    QTest::addColumn<FileProblem>("problem");
    QTest::newRow("file size limit part way") << "limit"
                                              << "a.MEM" << FileProblem::TooLarge;
    QTest::newRow("a folder of that name") << "folder"
                                           << "a.MEM" << FileProblem::FolderInTheWay;
    QTest::newRow("the folder is gone") << ""
                                        << "gone/a.MEM" << FileProblem::NotFound;
    QTest::newRow("a pipe of that name") << "pipe"
                                         << "a.MEM" << FileProblem::NotRegularFile;
    QTest::newRow("a folder that may not be written") << "readonly"
                                                      << "a.MEM" << FileProblem::NoPermission;
}

void tst_checkedwrites::failedWriteSaysWhyAndKeepsTheOldFile()
{
#ifndef Q_OS_UNIX
    QSKIP("needs file size limits, pipes and permissions of a Unix system");
#else
    QFETCH(QString, setup);
    QFETCH(QString, target);
    QFETCH(FileProblem, problem);
    const QString path = inWork(target);
    const QByteArray old("old roster\r\n");
    // The new content is 500 bytes and the old one 12, so a limit of 64 lets the old file exist
    // but stops the new one part way.
    const QByteArray next(500, 'n');
    if (setup == "folder")
        QVERIFY(QDir().mkdir(path));
    else if (setup == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (!target.contains('/'))
        writeBytes(path, old);
    // Listed after the folder, pipe or old file is in place and before the write, so that the
    // final comparison shows only what the write itself added or removed.
    const QStringList before = folderEntries(TestEnv::workFolder());

    Platform::WriteResult written;
    if (setup == "limit") {
        // The limit lasts as long as this object, that is, until the end of the block. Anything
        // the test writes later is not held to 64 bytes.
        const FileSizeLimit limit(64);
        written = Platform::WriteBytesAtomic(path, next);
    } else if (setup == "readonly") {
        // Read and execute rights still let the old file be found and read, but no entry can be
        // created or replaced in the folder.
        QVERIFY(QFile::setPermissions(TestEnv::workFolder(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        written = Platform::WriteBytesAtomic(path, next);
        // The rights come back before any check, because a failing check leaves the function at
        // once and would leave the folder unwritable.
        QFile::setPermissions(TestEnv::workFolder(), QFileDevice::ReadOwner |
                                                         QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
        // Permission bits do not stop root, so the write succeeds there and the row has nothing to
        // show.
        if (written.ok)
            QSKIP("running as a user who may write into read-only folders (root)");
    } else {
        written = Platform::WriteBytesAtomic(path, next);
    }

    QVERIFY(!written.ok);
    QCOMPARE(written.problem, problem);
    QCOMPARE(written.error, Platform::ReasonText(problem));
    // Only these two rows have an ordinary old file whose bytes can be compared; the others have a
    // folder, a pipe or nothing under that name.
    if (setup == "limit" || setup == "readonly")
        QCOMPARE(readBytes(path), old);
    QCOMPARE(folderEntries(TestEnv::workFolder()), before); // nothing half written is left
#endif
}

void tst_checkedwrites::everyWriterKeepsTheOldFileOnAFullDisk_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("text lines") << Writer::Lines;
    QTest::newRow("roster") << Writer::Roster;
    QTest::newRow("result") << Writer::Result;
    QTest::newRow("history list") << Writer::History;
    QTest::newRow("settings") << Writer::Settings;
}

// Each writer gets an old file and a limit just above its size, then has to fail with the "too
// large" reason and leave the old bytes alone. The full disk is played by the file size limit.
void tst_checkedwrites::everyWriterKeepsTheOldFileOnAFullDisk()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a per-process file size limit");
#else
    QFETCH(Writer, writer);
    QStringList names;
    for (int i = 1; i <= 28; ++i)
        names << QStringLiteral("生徒%1").arg(i, 2, 10, QLatin1Char('0'));
    Roster roster(28);
    for (const QString& name : names)
        roster.add(name);

    // The history writer is given a folder and not a file, so the old file must carry the list's
    // own name. The settings writer finds its file by itself, hence the comparison of w.file
    // further down.
    QString path = inWork("a.MEM");
    if (writer == Writer::History)
        path = inWork(Module1::HistoryListName);
    if (writer == Writer::Settings) {
        // Longer than the lock file made beside it, which then still fits.
        Module1::SaveSetting(QStringLiteral("OptBackupFolder"), QString(200, QLatin1Char('o')));
        path = settingsFile();
    } else {
        writeBytes(path, "x.RLT\r\n");
    }
    // For the ordinary files this is 7 bytes, which makes the limit 15. The 28 names need at least
    // 112 bytes, and the history name alone, 14 characters with ten of them Japanese, is also over
    // 15.
    const QByteArray old = readBytes(path);

    bool ok = true;
    QString reason;
    {
        // The limit holds for the whole process, so the block covers little more than the write.
        // The results are kept in ok and reason and checked after the limit has ended.
        const FileSizeLimit limit(old.size() + 8); // every new file is longer
        switch (writer) {
        case Writer::Lines: {
            const auto w = Platform::WriteLinesAtomic(path, names);
            ok = w.ok;
            reason = w.error;
            break;
        }
        case Writer::Roster: {
            const auto w = WriteRosterFile(path, roster);
            ok = w.ok;
            reason = w.error;
            break;
        }
        case Writer::Result: {
            const auto w = ResultFile::WriteResultFile(path, Seating::asShown(Room(), names));
            ok = w.ok;
            reason = w.error;
            break;
        }
        case Writer::History: {
            const auto w = History::AppendToHistoryList(QStringLiteral("とても長い名前の結果.RLT"),
                                                        TestEnv::workFolder());
            ok = w.ok;
            reason = w.error;
            break;
        }
        // The new value is 300 characters in place of 200, so the file would grow by 100 bytes
        // where only 8 are allowed.
        case Writer::Settings: {
            const auto w = Platform::SaveSettingChecked(
                Module1::ProgramTitle, Module1::SettingsSection, QStringLiteral("OptBackupFolder"),
                QString(300, QLatin1Char('f')));
            ok = w.ok;
            reason = w.reason;
            QCOMPARE(w.file, path);
            break;
        }
        }
    }
    QVERIFY(!ok);
    QCOMPARE(reason, Platform::ReasonText(FileProblem::TooLarge));
    QCOMPARE(readBytes(path), old);
#endif
}

void tst_checkedwrites::settingsSaveFailureIsToldOnceWithFileAndReason()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a per-process file size limit");
#else
    Module1::SaveSetting(QStringLiteral("OptBackupFolder"), QString(200, QLatin1Char('o')));
    const QByteArray old = readBytes(settingsFile());
    {
        // Four more bytes are too few for either new entry, since the key "OptBColor" alone has
        // nine characters. Both saves therefore fail.
        const FileSizeLimit limit(old.size() + 4);
        Module1::SaveSetting(QStringLiteral("OptBColor"), QStringLiteral("&HFF"));
        Module1::SaveSetting(QStringLiteral("OptFColor"), QStringLiteral("&HFFFFFF"));
    }
    const auto messages = TestEnv::dialogs().messages();
    // Two saves failed, yet one message is expected: the second failure in a row is not told
    // again.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].icon, Platform::MsgIcon::Stop);
    QCOMPARE(messages[0].title, QString("設定の保存エラー"));
    // The message is one text with carriage returns between its three lines: what went wrong, the
    // file in Japanese brackets, and the reason.
    const QStringList lines = messages[0].text.split('\r');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QString("設定を保存できませんでした。"));
    QCOMPARE(lines[1], QStringLiteral("「%1」").arg(QDir::toNativeSeparators(settingsFile())));
    QCOMPARE(lines[2], Platform::ReasonText(FileProblem::TooLarge));
    QCOMPARE(readBytes(settingsFile()), old);

    // Saves work again once there is room.
    Module1::SaveSetting(QStringLiteral("OptBColor"), QStringLiteral("&HFF"));
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptBColor")), QString("&HFF"));
    // Still the one message from before, so the save that worked added none.
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
#endif
}

// The file holds exactly what QSettings itself would have written.
void tst_checkedwrites::settingsAreWrittenAsQtWritesThem()
{
    // The values are chosen for the ini format: OptLogo comes twice, so an existing entry must be
    // replaced in place, and the folder has a comma, a space and Japanese characters, which
    // QSettings quotes or escapes.
    const QList<QPair<QString, QString>> values = {
        {"OptLogo", "1"},          {"OptPsbar", "1"},
        {"OptLine_2", "0"},        {"OptBColor", "&HFF"},
        {"OptFColor", "&HFFFFFF"}, {"OptMColor", "1"},
        {"OptLogo", "0"},          {"OptBackupFolder", "/media/先生/USB, 1"},
    };
    const QString reference = inWork("reference.ini");
    for (const auto& [key, value] : values) {
        Module1::SaveSetting(key, value);
        // A new QSettings object in each round writes its change to the file when it is destroyed.
        // The reference thus grows save by save like the real file, and is complete when it is
        // read below.
        QSettings qt(reference, QSettings::IniFormat);
        // The slash puts the key into a group, which becomes a section heading in the ini file.
        qt.setValue(Module1::SettingsSection + '/' + key, value);
    }
    QCOMPARE(readBytes(settingsFile()), readBytes(reference));
    QCOMPARE(Module1::GetSetting("OptBackupFolder"), QString("/media/先生/USB, 1"));
    QCOMPARE(Module1::GetSetting("OptLogo"), QString("0"));
    QVERIFY(TestEnv::dialogs().messages().isEmpty());
    // No lock or scratch file is left beside the settings.
    QCOMPARE(folderEntries(QFileInfo(settingsFile()).path()),
             QStringList{QFileInfo(settingsFile()).fileName()});
}

void tst_checkedwrites::settingsFileThatIsNoSettingsFileIsNotRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a 2 GB file") << "huge";
}

void tst_checkedwrites::settingsFileThatIsNoSettingsFileIsNotRead()
{
#ifndef Q_OS_UNIX
    QSKIP("needs pipes and sparse files");
#else
    QFETCH(QString, kind);
    const QString path = settingsFile();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // mkfifo fails if the name is already taken, and a row that stopped early may have left its
    // file behind.
    QFile::remove(path);
    if (kind == "pipe") {
        // Opening a pipe for reading waits until someone writes to it, so a program that simply
        // opened its settings here would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Config]\nOptLogo=0\n");
        // Growing the file to 2147483648 bytes leaves a hole and needs hardly any disk space. The
        // start is valid ini text with OptLogo=0, so a reader that did parse it would return "0"
        // and not the empty text expected below.
        QVERIFY(file.resize(qint64(2) << 30));
    }
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptLogo")), QString());
    const auto saved = Platform::SaveSettingChecked(Module1::ProgramTitle, Module1::SettingsSection,
                                                    QStringLiteral("OptLogo"), QStringLiteral("1"));
    QVERIFY(!saved.ok);
    // The save is refused as well, and for the kind of file found: a pipe is not a regular file,
    // and the big file is too large.
    QCOMPARE(saved.reason, Platform::ReasonText(kind == "pipe" ? FileProblem::NotRegularFile
                                                               : FileProblem::TooLarge));
    // The time limit shows up a slow read of the whole file even when the answers come out right.
    QVERIFY2(clock.elapsed() < 5000, "the file was read");
    QFile::remove(path);
#endif
}

// Under a file size limit the system would end the program (SIGXFSZ) and lose the seating on
// screen; the start-up step lets the write fail and be reported instead.
void tst_checkedwrites::fileSizeLimitDoesNotEndTheProgram()
{
#ifndef Q_OS_UNIX
    QSKIP("a Unix signal");
#else
    const QString path = inWork("a.RLT");
    // The limit and the signal setting belong to a process, so they are tried in a child. If the
    // signal does strike, only the child ends and the test can report it.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // A child inherits ignored signals from its parent. Going back to the default first means
        // that only the call on the next line can keep the child alive.
        std::signal(SIGXFSZ, SIG_DFL); // as a program starts
        Platform::KeepRunningPastFileSizeLimit();
        rlimit limited{};
        getrlimit(RLIMIT_FSIZE, &limited);
        // Only the soft limit is lowered, to 16 bytes; the hard limit stays as it was read. The
        // 100 bytes written next are well over it.
        limited.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limited);
        // The child reports through its exit code, 0 for a write that failed as too large and 1
        // for anything else. It leaves with _exit so that the test program's own clean-up does not
        // run a second time.
        const auto written = Platform::WriteBytesAtomic(path, QByteArray(100, 'x'));
        ::_exit(!written.ok && written.problem == FileProblem::TooLarge ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // This comes first because an exit code means something only when the child ended by itself
    // and not by a signal.
    QVERIFY2(!WIFSIGNALED(status), "ended by a signal");
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
#endif
}

// A copy of a roster with rules over another is killed (SIGKILL) at moments spread over its
// run: the target roster is always there, whole, and never beside the other roster's rules.
void tst_checkedwrites::aCopyKilledAnywhereLeavesNoRosterBesideAnotherRostersRules()
{
#ifndef Q_OS_UNIX
    QSKIP("needs fork and kill");
#else
    const QByteArray oldRoster("old roster\r\n");
    const QByteArray newRoster("new roster\r\n");
    const QByteArray oldRules("old rules\r\n");
    const QByteArray newRules("new rules\r\n");
    // The wait grows by 100 microseconds a round, from 0 to 3900, so the kills fall at different
    // points of the copy. All four files are written anew each time, because the round before may
    // have changed the target pair.
    for (int step = 0; step < 40; ++step) {
        writeBytes(inWork("1組.MEM"), newRoster);
        writeBytes(inWork("1組.RUL"), newRules);
        writeBytes(inWork("2組.MEM"), oldRoster);
        writeBytes(inWork("2組.RUL"), oldRules);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FileManage::CopyRosterFile(inWork("1組.MEM"), inWork("2組.MEM"));
            ::_exit(0);
        }
        ::usleep(useconds_t(step) * 100); // from at once to 4 ms: before, during and after
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child has been waited for it can no longer touch the files, so the two reads
        // below see one final state.
        QCOMPARE(::waitpid(child, &status, 0), child);
        const QByteArray roster = readBytes(inWork("2組.MEM"));
        const QByteArray rules = readBytes(inWork("2組.RUL"));
        // The roster found decides which rules may stand beside it: new roster with new rules, old
        // with old.
        const QByteArray ownRules = roster == newRoster ? newRules : oldRules;
        QVERIFY2(roster == oldRoster || roster == newRoster, roster.constData());
        // The kUnreadable marker is accepted too, so a kill may leave the target without rules
        // that can be read. What must not happen is, say, "new roster" beside "old rules".
        QVERIFY2(rules == ownRules || rules == TestFiles::kUnreadable,
                 qPrintable(QStringLiteral("step %1: %2 beside %3")
                                .arg(step)
                                .arg(QString::fromLatin1(roster.trimmed()),
                                     QString::fromLatin1(rules.trimmed()))));
    }
#endif
}

void tst_checkedwrites::reasonsAreJapanese_data()
{
    // Only reasons with a row here have their wording checked, so a new FileProblem value needs a
    // row of its own.
    QTest::addColumn<FileProblem>("problem");
    QTest::newRow("not found") << FileProblem::NotFound;
    QTest::newRow("no permission") << FileProblem::NoPermission;
    QTest::newRow("disk full") << FileProblem::DiskFull;
    QTest::newRow("read-only") << FileProblem::ReadOnly;
    QTest::newRow("folder in the way") << FileProblem::FolderInTheWay;
    QTest::newRow("invalid name") << FileProblem::InvalidName;
    QTest::newRow("too large") << FileProblem::TooLarge;
    QTest::newRow("not a roster") << FileProblem::NotARoster;
    QTest::newRow("not a regular file") << FileProblem::NotRegularFile;
    QTest::newRow("damaged") << FileProblem::Damaged;
    QTest::newRow("interrupted") << FileProblem::Interrupted;
    QTest::newRow("other") << FileProblem::Other;
}

// Each reason is a Japanese sentence; the errors the system names map to their own reasons.
void tst_checkedwrites::reasonsAreJapanese()
{
    QFETCH(FileProblem, problem);
    const QString text = Platform::ReasonText(problem);
    QVERIFY(text.endsWith(QStringLiteral("。")) || text.endsWith(QStringLiteral("）")));
    bool japanese = false;
    // The range 0x3040 to 0x9FFF takes in hiragana, katakana and the common kanji; one such
    // character is enough for this check.
    for (const QChar c : text)
        japanese = japanese || (c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF);
    QVERIFY(japanese);
    // Letters up to 0x7F are refused, while digits and ASCII punctuation may appear in the text.
    for (const QChar c : text)
        QVERIFY2(!c.isLetter() || c.unicode() > 0x7F, qPrintable(text)); // no English words

    // These are the error numbers the system sets when a file call fails; ENOSPC, for one, has to
    // come out as DiskFull, and EFBIG, the file size limit, as TooLarge.
    const QList<QPair<int, FileProblem>> fromSystem = {
        {ENOENT, FileProblem::NotFound},       {EACCES, FileProblem::NoPermission},
        {ENOSPC, FileProblem::DiskFull},       {EROFS, FileProblem::ReadOnly},
        {EISDIR, FileProblem::FolderInTheWay}, {ENAMETOOLONG, FileProblem::InvalidName},
        {EFBIG, FileProblem::TooLarge},
    };
    for (const auto& [code, expected] : fromSystem)
        QCOMPARE(Platform::ProblemFromErrno(code), expected);
}

// No widgets are shown here, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(tst_checkedwrites)
#include "tst_checkedwrites.moc"
