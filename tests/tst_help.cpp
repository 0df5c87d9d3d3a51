// Help: the requests of the screens, the help window with the built collection, its reports.
#include "core/module1.h"
#include "info/helpwindow.h"
#include "info/htmlhelp.h"
#include "platform/process.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_help : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void helpEngineIsNotSetUpAtStartUp();
    void everyContextNumberOpensItsPage_data();
    void everyContextNumberOpensItsPage();
    void contentsOpenAtTheStartPage();
    void indexOpensAtTheKeyword_data();
    void indexOpensAtTheKeyword();
    void missingCollectionIsReportedInTheHelpWindow();
    void unknownContextNumberIsReportedInTheHelpWindow();
    void helpFileNameStandsForTheCollectionBesideTheProgram();
};

namespace {

// The collection as the build placed it beside the program (one folder above the tests).
QString builtCollection()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../poronami.qhc"));
}

// A copy of the collection and its documentation in a folder of their own, as an installed
// program has them: the collection must not depend on the folder it was built in.
QString movedCollection()
{
    static QTemporaryDir folder;
    const QString target = folder.path() + QStringLiteral("/poronami.qhc");
    if (!QFile::exists(target)) {
        const QString built = QFileInfo(builtCollection()).absolutePath();
        QFile::copy(built + QStringLiteral("/poronami.qhc"), target);
        QFile::copy(built + QStringLiteral("/poronami.qch"),
                    folder.path() + QStringLiteral("/poronami.qch"));
    }
    return target;
}

HelpWindow* carry(int command, const QVariant& data = {})
{
    HelpWindow::Carry(nullptr, movedCollection(), command, data);
    return HelpWindow::IfShown();
}

} // namespace

void tst_help::init()
{
    TestEnv::reset();
}

void tst_help::cleanup()
{
    QVERIFY2(TestEnv::dialogs().asked.isEmpty(), "help shows no message of the program's own");
}

void tst_help::helpEngineIsNotSetUpAtStartUp()
{
    Module1::LoadSettings();
    Module1::SaveSetting(QStringLiteral("OptLogo"), QStringLiteral("0"));
    Module1::Main();
    QDir::setCurrent(TestEnv::workFolder());
    QVERIFY(!HelpWindow::EngineLoaded());
    QVERIFY(!HelpWindow::IfShown());
}

void tst_help::everyContextNumberOpensItsPage_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("heading");
    QTest::newRow("roster editor") << 10020 << "touroku.html"
                                   << "名簿の登録・修正";
    QTest::newRow("conditions") << 10021 << "cond.html"
                                << "条件設定";
    QTest::newRow("result and non-print rows") << 10023 << "result.html"
                                               << "ぽろなみ結果";
    QTest::newRow("copy") << 10035 << "filescopy.html"
                          << "ファイルのコピー";
    QTest::newRow("rename") << 10036 << "rename.html"
                            << "ファイル名の変更";
    QTest::newRow("scheme dialog") << 10044 << "sel_mcl.html"
                                   << "メイン画面の背景の選択";
}

void tst_help::everyContextNumberOpensItsPage()
{
    QFETCH(int, number);
    QFETCH(QString, page);
    QFETCH(QString, heading);
    HelpWindow* help = carry(HH_HELP_CONTEXT, number);
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->Page().fileName(), page);
    QVERIFY2(help->PageText().startsWith(heading), qPrintable(help->PageText().left(80)));
}

void tst_help::contentsOpenAtTheStartPage()
{
    carry(HH_HELP_CONTEXT, 10021);
    HelpWindow* help = carry(HH_DISPLAY_TOC);
    QCOMPARE(help->CurrentTab(), 0);
    QTRY_COMPARE(help->Page().fileName(), QStringLiteral("index.html"));
    QVERIFY(help->PageText().contains(QStringLiteral("ぽろなみ君")));
}

void tst_help::indexOpensAtTheKeyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("selected");
    QTest::newRow("empty keyword: the whole index") << ""
                                                    << "はじめに";
    QTest::newRow("part of a keyword") << "非印刷"
                                       << "非印刷行の設定";
}

void tst_help::indexOpensAtTheKeyword()
{
    QFETCH(QString, keyword);
    QFETCH(QString, selected);
    HelpWindow* help = carry(HH_DISPLAY_INDEX, keyword);
    QCOMPARE(help->CurrentTab(), 1);
    QCOMPARE(help->IndexKeyword(), keyword);
    QTRY_COMPARE(help->SelectedIndexEntry(), selected);
}

void tst_help::missingCollectionIsReportedInTheHelpWindow()
{
    const QString missing = TestEnv::workFolder() + QStringLiteral("/poronami.qhc");
    HelpWindow::Carry(nullptr, missing, HH_HELP_CONTEXT, 10020);
    HelpWindow* help = HelpWindow::IfShown();
    QVERIFY(help && help->isVisible());
    QVERIFY(help->Page().isEmpty());
    QVERIFY(help->PageText().contains(QDir::toNativeSeparators(missing)));
}

void tst_help::unknownContextNumberIsReportedInTheHelpWindow()
{
    HelpWindow* help = carry(HH_HELP_CONTEXT, 10099);
    QVERIFY(help->Page().isEmpty());
    QVERIFY(help->PageText().contains(QStringLiteral("10099")));
    // The window goes on working.
    carry(HH_HELP_CONTEXT, 10036);
    QCOMPARE(help->Page().fileName(), QStringLiteral("rename.html"));
}

void tst_help::helpFileNameStandsForTheCollectionBesideTheProgram()
{
    QCOMPARE(Help::CollectionFor(Module1::HelpFileName),
             Platform::ProgramFolder() + QStringLiteral("/poronami.qhc"));
}

QTEST_MAIN(tst_help)
#include "tst_help.moc"
