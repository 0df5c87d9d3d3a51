// Start-up: the settings store on first and later runs, the colours, and the clock texts.
#include "core/classmodel.h"
#include "core/module1.h"
#include "platform/settings.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTest>

using Module1::state;

// Runs Module1::LoadSettings against settings stores in different conditions and checks both
// results: the text stored for each key and the values in Module1::state. ResetState drops the
// values in memory but not the file, so ResetState followed by another LoadSettings plays a later
// start within one process. Further tests look at the settings file itself, its time stamp,
// damaged content and the leftovers beside it, and at the helpers that turn colour texts into
// numbers and the clock into texts. State and store are shared, so init calls TestEnv::resetState
// before each test and row.
class tst_startup : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::resetState(); }
    void settingsAfterLoad_data();
    void settingsAfterLoad();
    void countdownBackgroundIsDarkRedOnlyOnFirstRun();
    void schemeOutOfRangeLeavesLogoAndGradientBlack();
    void startWritesOnlyMissingSettings_data();
    void startWritesOnlyMissingSettings();
    void junkSettingsFileIsSetAsideWithOneWarning();
    void leftoverScratchFoldersAreRemovedAtStart_data();
    void leftoverScratchFoldersAreRemovedAtStart();
    void colorTextsConvertHexAndDecimal_data();
    void colorTextsConvertHexAndDecimal();
    void clockTexts_data();
    void clockTexts();
};

namespace {
// The order matters: settingsAfterLoad reads its expected list by position, and OptLine_2 to
// OptLine_7 stand at indexes 2 to 7 so that one number serves for both the key and the list.
const QStringList kKeys = {"OptLogo",   "OptPsbar",  "OptLine_2", "OptLine_3",
                           "OptLine_4", "OptLine_5", "OptLine_6", "OptLine_7",
                           "OptBColor", "OptFColor", "OptMColor"};

QString stored(const QString& key)
{
    return Platform::GetSetting(Module1::ProgramTitle, Module1::SettingsSection, key);
}
} // namespace

// Each row: what the store holds before the load (key=value, comma separated), and what it
// holds afterwards for every key, in kKeys order.
void tst_startup::settingsAfterLoad_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("countdownBack");
    QTest::addColumn<quint32>("logoColor");

    // On a first run the stored background and the one in use differ: &HFF, which is 255, is
    // written, while CountdownBackColor holds 192, which is 0xC0.
    QTest::newRow("first run writes every default")
        << "" << QStringList{"1", "1", "0", "0", "0", "0", "0", "0", "&HFF", "&HFFFFFF", "1"}
        << "192" << quint32(0x808000);
    QTest::newRow("later run keeps stored values")
        << "OptLogo=0,OptPsbar=0,OptLine_3=1,OptBColor=16711680,OptFColor=255,OptMColor=2"
        << QStringList{"0", "0", "0", "1", "0", "0", "0", "0", "16711680", "255", "2"} << "16711680"
        << quint32(0x0080FF);
    QTest::newRow("empty values count as missing")
        << "OptLogo=,OptMColor=,OptBColor="
        << QStringList{"1", "1", "0", "0", "0", "0", "0", "0", "&HFF", "&HFFFFFF", "1"} << "192"
        << quint32(0x808000);
    QTest::newRow("scheme 3") << "OptMColor=3"
                              << QStringList{"1", "1", "0",    "0",        "0", "0",
                                             "0", "0", "&HFF", "&HFFFFFF", "3"}
                              << "192" << quint32(0x808000);
}

void tst_startup::settingsAfterLoad()
{
    QFETCH(QString, before);
    QFETCH(QStringList, after);
    QFETCH(QString, countdownBack);
    QFETCH(quint32, logoColor);

    // Skipping empty parts makes the first-run row save nothing, while OptLogo= still splits into
    // a key and an empty value and is saved.
    for (const QString& pair : before.split(',', Qt::SkipEmptyParts)) {
        const QStringList kv = pair.split('=');
        Platform::SaveSetting(Module1::ProgramTitle, "Config", kv.at(0), kv.value(1));
    }
    Module1::LoadSettings();

    QStringList actual;
    for (const QString& key : kKeys)
        actual << stored(key);
    QCOMPARE(actual, after);
    QCOMPARE(state.OptLogo, after.at(0));
    QCOMPARE(state.OptPsbar, after.at(1));
    for (int k = 2; k <= 7; ++k)
        QCOMPARE(state.OptLine[k], after.at(k));
    QCOMPARE(state.CountdownBackColor, countdownBack);
    QCOMPARE(state.LogoColor, logoColor);
    QVERIFY(!TheClass().resultShownThisRun());
}

void tst_startup::countdownBackgroundIsDarkRedOnlyOnFirstRun()
{
    Module1::LoadSettings();
    QCOMPARE(Module1::ColorFromText(state.CountdownBackColor), 0xC0u);
    QCOMPARE(Module1::ColorFromText(state.CountdownForeColor), 0xFFFFFFu);
    // The first load wrote &HFF, so the next one finds a stored value and uses it, 0xFF, instead
    // of the first-run 0xC0.
    Module1::ResetState();
    Module1::LoadSettings();
    QCOMPARE(Module1::ColorFromText(state.CountdownBackColor), 0xFFu);
    QCOMPARE(state.GradientBase, (std::array<std::int16_t, 3>{10, 50, 110}));
}

void tst_startup::schemeOutOfRangeLeavesLogoAndGradientBlack()
{
    Platform::SaveSetting(Module1::ProgramTitle, "Config", "OptMColor", "7");
    Module1::LoadSettings();
    // The odd number is neither corrected nor replaced in the store; only the colours derived from
    // it fall back to zero.
    QCOMPARE(stored("OptMColor"), QString("7"));
    QCOMPARE(state.LogoColor, 0u);
    QCOMPARE(state.LogoShadowColor, 0u);
    QCOMPARE(state.GradientBase, (std::array<std::int16_t, 3>{0, 0, 0}));

    Module1::ResetState();
    Platform::SaveSetting(Module1::ProgramTitle, "Config", "OptMColor", "2");
    Module1::LoadSettings();
    QCOMPARE(state.LogoColor, 0x0080FFu);
    QCOMPARE(state.LogoShadowColor, 0x000080u);
    QCOMPARE(state.GradientBase, (std::array<std::int16_t, 3>{200, 100, 150}));
}

// A start after the first one finds every key stored and leaves the settings file alone (each
// save waits for the disk); a key that is missing is still written.
void tst_startup::startWritesOnlyMissingSettings_data()
{
    QTest::addColumn<QString>("change"); // key=value saved after the first run
    QTest::addColumn<bool>("written");
    QTest::newRow("every default stored") << "" << false;
    QTest::newRow("scheme 2 stored") << "OptMColor=2" << false;
    QTest::newRow("scheme missing") << "OptMColor=" << true;
    QTest::newRow("a row key missing") << "OptLine_4=" << true;
}

void tst_startup::startWritesOnlyMissingSettings()
{
    QFETCH(QString, change);
    QFETCH(bool, written);
    Module1::LoadSettings(); // the first run stores every default
    // Saved before the file time is set back, so this write is not taken for one made by the load.
    // OptMColor= stores an empty value, which counts as missing.
    if (!change.isEmpty())
        Platform::SaveSetting(Module1::ProgramTitle, "Config", change.section('=', 0, 0),
                              change.section('=', 1));
    const QString path = Platform::SettingsFilePath(Module1::ProgramTitle);
    // Any write moves the file time away from this old date, so the check does not depend on how
    // finely the file system counts time.
    const QDateTime longAgo(QDate(2001, 4, 1), QTime(8, 0));
    {
        QFile file(path);
        // ReadWrite, because opening with WriteOnly would empty the file, and setFileTime needs it
        // open. The block closes it before the next load.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    Module1::ResetState();
    Module1::LoadSettings();
    QCOMPARE(QFileInfo(path).lastModified() != longAgo, written);
    for (const QString& key : kKeys)
        QVERIFY2(!stored(key).isEmpty(), qPrintable(key));
}

// A settings file of binary junk failed every save at every start: it is renamed aside, the
// program starts from the defaults with one warning, and saves work again.
void tst_startup::junkSettingsFileIsSetAsideWithOneWarning()
{
    const QString path = Platform::SettingsFilePath(Module1::ProgramTitle);
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QByteArray junk(3000, '\0');
    // Fixed junk, the same on each run: the bytes start 13, 252, 235. As 7919 is odd, 256 bytes in
    // a row take every value once, zeros and line ends among them.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919 + 13) % 256);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    Module1::LoadSettings();

    // The end of the new name is not known beforehand, so the file is found by pattern; exactly
    // one may match.
    const QStringList aside = QFileInfo(path).dir().entryList(
        {QFileInfo(path).fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(QFileInfo(path).dir().filePath(aside.at(0)));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), junk);
    const auto messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 1);
    // Both names go into one arg call, so a percent sign and digit in the path cannot be mistaken
    // for the second placeholder.
    QCOMPARE(messages.at(0).text,
             QStringLiteral("設定のファイル「%1」が壊れていたため、「%2」に名前を変えて残し、"
                            "初めの設定で始めました。")
                 .arg(QDir::toNativeSeparators(path), aside.at(0)));
    QCOMPARE(messages.at(0).title, QStringLiteral("設定の確認"));
    QCOMPARE(messages.at(0).icon, Platform::MsgIcon::Warning);
    for (const QString& key : kKeys)
        QVERIFY2(!stored(key).isEmpty(), qPrintable(key));

    Module1::ResetState();
    Module1::LoadSettings();
    QCOMPARE(TestEnv::dialogs().messages().size(), 1);
    kept.remove();
}

// Scratch folders left by saves cut short are removed at start, but only the program's own
// (their name and what is inside), and not while another window's save holds the lock.
void tst_startup::leftoverScratchFoldersAreRemovedAtStart_data()
{
    QTest::addColumn<bool>("anotherSaving");
    QTest::newRow("no other window") << false;
    QTest::newRow("another window saving") << true;
}

void tst_startup::leftoverScratchFoldersAreRemovedAtStart()
{
    QFETCH(bool, anotherSaving);
    Module1::LoadSettings();
    const QString path = Platform::SettingsFilePath(Module1::ProgramTitle);
    const QDir folder = QFileInfo(path).dir();
    // The folder names carry six letters or digits after .settings-, and the folders hold
    // settings.ini, check.ini, probe or nothing; a trailing slash marks an empty folder. The last
    // entry is a plain file named after the settings file.
    const QStringList own = {".settings-AbC123/settings.ini", ".settings-AbC123/check.ini",
                             ".settings-xY9z0Q/probe", ".settings-Qq1Ww2/",
                             QFileInfo(path).fileName() + ".vntRHq"};
    // Each case fails one condition: Mine has the right content but a name shaped differently, and
    // Rt5Yu6 has a fitting name but also holds notes.txt, so even its settings.ini must stay.
    const QStringList foreign = {".settings-Mine/settings.ini", ".settings-Rt5Yu6/notes.txt",
                                 ".settings-Rt5Yu6/settings.ini"};
    for (const QString& entry : own + foreign) {
        if (entry.contains('/'))
            QVERIFY(folder.mkpath(entry.section('/', 0, 0)));
        if (!entry.endsWith('/')) {
            QFile file(folder.filePath(entry));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
    // Held by the test itself, in place of another window, until the function returns; tryLock(0)
    // does not wait.
    QLockFile saving(path + QStringLiteral(".lock"));
    if (anotherSaving)
        QVERIFY(saving.tryLock(0));

    Module1::ResetState();
    Module1::LoadSettings();
    // With the lock held the entries must all survive the start, without it all must go, so
    // existence equals anotherSaving.
    for (const QString& entry : own)
        QCOMPARE(folder.exists(entry.section('/', 0, 0)), anotherSaving);
    QVERIFY(QFile::exists(path)); // the settings file itself stays
    for (const QString& entry : foreign)
        QVERIFY2(QFile::exists(folder.filePath(entry)), qPrintable(entry));
    QVERIFY(TestEnv::dialogs().messages().isEmpty());
    for (const QString& entry : own + foreign)
        if (entry.contains('/'))
            QDir(folder.filePath(entry.section('/', 0, 0))).removeRecursively();
        else
            QFile::remove(folder.filePath(entry));
}

void tst_startup::colorTextsConvertHexAndDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("value");
    QTest::newRow("&HFF") << "&HFF" << quint32(255);
    QTest::newRow("&HFFFFFF") << "&HFFFFFF" << quint32(0xFFFFFF);
    QTest::newRow("&hc0 lower case") << "&hc0" << quint32(0xC0);
    QTest::newRow("decimal") << "16711680" << quint32(0xFF0000);
    QTest::newRow("zero") << "0" << quint32(0);
    // Text that is no number gives 0, black, rather than an error.
    QTest::newRow("garbage") << "red" << quint32(0);
}

void tst_startup::colorTextsConvertHexAndDecimal()
{
    QFETCH(QString, text);
    QFETCH(quint32, value);
    QCOMPARE(Module1::ColorFromText(text), value);
}

void tst_startup::clockTexts_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("today");
    QTest::addColumn<QString>("now");
    // Hours run from 12 to 11 in each half of the day: 0 and 12 both show as 12, and 13 shows as
    // 01 with a leading zero.
    QTest::newRow("00:05 is 12 in the morning")
        << QDateTime(QDate(2007, 3, 4), QTime(0, 5)) << "2007/03/04"
        << "午前 12:05";
    QTest::newRow("12:05 is 12 in the afternoon")
        << QDateTime(QDate(2007, 3, 4), QTime(12, 5)) << "2007/03/04"
        << "午後 12:05";
    QTest::newRow("13:07 is 01") << QDateTime(QDate(2007, 3, 4), QTime(13, 7)) << "2007/03/04"
                                 << "午後 01:07";
    QTest::newRow("two-digit month and day")
        << QDateTime(QDate(2026, 12, 20), QTime(23, 59)) << "2026/12/20"
        << "午後 11:59";
}

void tst_startup::clockTexts()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, today);
    QFETCH(QString, now);
    FixedClock clock;
    clock.time = time;
    Platform::SetClock(&clock);
    Module1::RefreshClockTexts();
    // Taken back before the comparisons, because a failing QCOMPARE returns at once and would
    // leave the global clock pointing at a local that is gone.
    Platform::SetClock(nullptr);
    QCOMPARE(state.TodayText, today);
    QCOMPARE(state.NowText, now);
}

QTEST_GUILESS_MAIN(tst_startup)
#include "tst_startup.moc"
