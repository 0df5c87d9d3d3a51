// Help: the requests of the screens, the help window with the built collection, its reports.
#include "conditions/cond.h"
#include "conditions/seatrules_screen.h"
#include "core/classmodel.h"
#include "core/module1.h"
#include "info/helpwindow.h"
#include "info/htmlhelp.h"
#include "mainwindow/poronami.h"
#include "mainwindow/programstart.h"
#include "mainwindow/roomsize.h"
#include "mainwindow/sel_mcl.h"
#include "platform/forms.h"
#include "platform/process.h"
#include "results/nopline.h"
#include "results/result.h"
#include "results/seatrecord.h"
#include "rosters/filescopy.h"
#include "rosters/rename.h"
#include "rosters/touroku.h"
#include "support/testenv.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <functional>

// Checks help from both of its ends. For the screens, a row names a screen and a way of asking;
// the screen is opened and used, and a recording viewer set with Help::SetViewer catches the
// request, so that its owner, command and data can be compared. For the window, the tests hand a
// collection path and a command to HelpWindow::Carry and read the page, tab and selected entry
// from the window that HelpWindow::IfShown returns. The test environment is reset before each
// test, and a test during which a dialog was asked fails in cleanup.
class tst_help : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // Qt Test runs the slots in the order declared, so this one looks at the engine before a test
    // here has carried a request to the help window. Keep it first.
    void helpEngineIsNotSetUpAtStartUp();
    void everyHelpEntryPointMakesItsRequest_data();
    void everyHelpEntryPointMakesItsRequest();
    void everyContextNumberOpensItsPage_data();
    void everyContextNumberOpensItsPage();
    void contentsOpenAtTheStartPage();
    void indexOpensAtTheKeyword_data();
    void indexOpensAtTheKeyword();
    void linksAndAltLeftMoveBetweenPages();
    void helpWindowStaysUsableBesideAModalOwner_data();
    void helpWindowStaysUsableBesideAModalOwner();
    void missingCollectionIsReportedInTheHelpWindow();
    void unknownContextNumberIsReportedInTheHelpWindow();
    void helpFileNameStandsForTheCollectionBesideTheProgram();
};

namespace {

// The collection as the build placed it beside the program (one folder above the tests).
QString builtCollection()
{
    // cleanPath folds the "..": with the tests in /b/tests the result is /b/poronami.qhc.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../poronami.qhc"));
}

// A copy of the collection and its documentation in a folder of their own, as an installed
// program has them: the collection must not depend on the folder it was built in.
QString movedCollection()
{
    // Static, so each call gives the same path and the folder lives until the test program ends.
    static QTemporaryDir folder;
    const QString target = folder.path() + QStringLiteral("/poronami.qhc");
    // The files are copied at the first call; later calls find the target and return its path.
    if (!QFile::exists(target)) {
        const QString built = QFileInfo(builtCollection()).absolutePath();
        QFile::copy(built + QStringLiteral("/poronami.qhc"), target);
        // The .qhc is an index that refers to the .qch, which holds the pages, so the two must
        // travel together.
        QFile::copy(built + QStringLiteral("/poronami.qch"),
                    folder.path() + QStringLiteral("/poronami.qch"));
    }
    return target;
}

// How a request is made on a screen: the F1 key, a help menu item, the last toolbar button
// (the help button) or the ヘルプ button of a small dialog.
enum class Entry { F1Key, MenuItem0, MenuItem1, ToolbarHelp, HelpButton };

// Serves the four large screens, which share the member names used here. The argument helpButton
// is an index into Toolbar1Button and matters for Entry::ToolbarHelp alone.
template <class W> void useMenuOrToolbar(W* screen, Entry entry, int helpButton)
{
    screen->show();
    screen->activateWindow();
    // A failed QVERIFY leaves this function but not its caller: makeRequest still returns the
    // screen, with no request made.
    QVERIFY(QTest::qWaitForWindowActive(screen));
    switch (entry) {
    case Entry::F1Key:
        QTest::keyClick(screen, Qt::Key_F1);
        break;
    case Entry::MenuItem0:
        screen->mnuHelpContext_KeyWord[0]->trigger();
        break;
    case Entry::MenuItem1:
        screen->mnuHelpContext_KeyWord[1]->trigger();
        break;
    case Entry::ToolbarHelp:
        // A toolbar action has no place of its own to click, so the click goes to the button
        // widget the toolbar made for it.
        QTest::mouseClick(
            screen->Toolbar1->widgetForAction(screen->Toolbar1Button[std::size_t(helpButton)]),
            Qt::LeftButton);
        break;
    // Makes no request: a row pairing this entry with one of the four large screens would fail at
    // the count of requests.
    case Entry::HelpButton:
        break;
    }
}

// For dialogs whose help button is Command1[2]. They are opened with show(), which returns at
// once, so the click can follow; the dialog is returned as the owner the request should name.
template <class D> QWidget* useHelpButton(D* dialog)
{
    dialog->show();
    QTest::mouseClick(dialog->Command1[2], Qt::LeftButton);
    return dialog;
}

// A screen of an open roster (one named 1組, two members), asked by its ヘルプ button or F1.
template <class D> QWidget* useScreenOfRosterHelp(Entry entry, const std::function<D*()>& make)
{
    // The roster is filled before make() runs, so that the screen is built with it already in
    // place.
    TheClass().addMember(QStringLiteral("髙橋"));
    TheClass().addMember(QStringLiteral("山﨑"));
    // Sets the path; this helper writes no file there.
    TheClass().setRulesFile(QDir(TestEnv::workFolder()).filePath(QStringLiteral("1組.RUL")));
    D* screen = make();
    screen->show();
    screen->activateWindow();
    // The null return reaches the test, where QVERIFY(owner) fails.
    if (!QTest::qWaitForWindowActive(screen))
        return nullptr;
    // The key goes to the widget that has the focus, as a user's would, so F1 must work from
    // inside the screen and not just on its frame.
    if (entry == Entry::F1Key)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    else
        QTest::mouseClick(screen->HelpButton, Qt::LeftButton);
    return screen;
}

// Opens a screen, makes the request and returns the screen that made it.
QWidget* makeRequest(const QString& screen, Entry entry)
{
    if (screen == QLatin1String("PORONAMI")) {
        PORONAMI* w = Forms::Get<PORONAMI>();
        // The last argument is the place of the help button in Toolbar1Button: 12 here, then 6, 6
        // and 8. It must change if a button is put in before that one.
        useMenuOrToolbar(w, entry, 12);
        return w;
    }
    if (screen == QLatin1String("TOUROKU")) {
        TOUROKU* w = Forms::Get<TOUROKU>();
        useMenuOrToolbar(w, entry, 6);
        return w;
    }
    if (screen == QLatin1String("COND")) {
        COND* w = Forms::Get<COND>();
        useMenuOrToolbar(w, entry, 6);
        return w;
    }
    if (screen == QLatin1String("RESULT")) {
        RESULT* w = Forms::Get<RESULT>();
        useMenuOrToolbar(w, entry, 8);
        return w;
    }
    if (screen == QLatin1String("FILESCOPY"))
        return useHelpButton(new FILESCOPY());
    if (screen == QLatin1String("RENAME"))
        return useHelpButton(new RENAME());
    if (screen == QLatin1String("SEL_MCL"))
        return useHelpButton(Forms::Get<SEL_MCL>());
    if (screen == QLatin1String("NOPLINE"))
        return useHelpButton(new NOPLINE());
    // Its button is a member named HelpButton and not Command1[2], so useHelpButton does not fit.
    if (screen == QLatin1String("ROOMSIZE")) {
        auto* dialog = new ROOMSIZE();
        dialog->show();
        QTest::mouseClick(dialog->HelpButton, Qt::LeftButton);
        return dialog;
    }
    // The seat rules of a roster without rules; the record of one with no seat change yet.
    if (screen == QLatin1String("SEATRULES"))
        return useScreenOfRosterHelp<SEATRULES>(entry, [] { return new SEATRULES(); });
    if (screen == QLatin1String("SEATRECORD"))
        return useScreenOfRosterHelp<SEATRECORD>(entry, [] { return new SEATRECORD({}); });
    // A screen name in the table without a branch here ends in this null and fails the test.
    return nullptr;
}

// Sends a command without an owner, using the moved copy of the collection. Leave out data for a
// command that takes none: the QVariant is then invalid.
HelpWindow* carry(int command, const QVariant& data = {})
{
    HelpWindow::Carry(nullptr, movedCollection(), command, data);
    return HelpWindow::IfShown();
}

} // namespace

// Lets Entry be a column of a test table. It must stand outside the namespace and before the first
// use of Entry with addColumn or QFETCH.
Q_DECLARE_METATYPE(Entry)

void tst_help::init()
{
    TestEnv::reset();
}

// Help has to report its troubles in its own window, so a dialog asked during a test is a failure
// even where the test's own checks passed.
void tst_help::cleanup()
{
    QVERIFY2(TestEnv::dialogs().asked.isEmpty(), "help shows no message of the program's own");
}

void tst_help::helpEngineIsNotSetUpAtStartUp()
{
    Module1::LoadSettings();
    // Saved before Main() so that start-up runs with this value.
    Module1::SaveSetting(QStringLiteral("OptLogo"), QStringLiteral("0"));
    ProgramStart::Main();
    // The current folder belongs to the whole process, so it is set here for the tests that
    // follow, wherever Main() left it.
    QDir::setCurrent(TestEnv::workFolder());
    QVERIFY(!HelpWindow::EngineLoaded());
    QVERIFY(!HelpWindow::IfShown());
}

// The commands are written as plain numbers, which pins their values: in HTML Help 1 is
// HH_DISPLAY_TOC, 2 is HH_DISPLAY_INDEX and 15 is HH_HELP_CONTEXT.
void tst_help::everyHelpEntryPointMakesItsRequest_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("command");
    QTest::addColumn<QVariant>("data");
    // A QVariant holding an empty string is valid, unlike the QVariant() of the contents rows. The
    // test tells the two apart.
    const QVariant noKeyword = QString();
    for (const char* screen : {"PORONAMI", "TOUROKU", "COND", "RESULT"}) {
        QTest::addRow("%s F1", screen) << screen << Entry::F1Key << 2 << noKeyword;
        QTest::addRow("%s topic search", screen) << screen << Entry::MenuItem0 << 2 << noKeyword;
    }
    QTest::newRow("PORONAMI contents") << "PORONAMI" << Entry::MenuItem1 << 1 << QVariant();
    QTest::newRow("PORONAMI toolbar") << "PORONAMI" << Entry::ToolbarHelp << 1 << QVariant();
    // These three screens ask for their own topic where PORONAMI asks for the contents, from the
    // same menu item and the help button.
    const QList<QPair<const char*, int>> topics = {
        {"TOUROKU", 10020}, {"COND", 10021}, {"RESULT", 10023}};
    for (const auto& [screen, number] : topics) {
        QTest::addRow("%s own topic", screen)
            << screen << Entry::MenuItem1 << 15 << QVariant(number);
        QTest::addRow("%s toolbar", screen)
            << screen << Entry::ToolbarHelp << 15 << QVariant(number);
    }
    QTest::newRow("FILESCOPY") << "FILESCOPY" << Entry::HelpButton << 15 << QVariant(10035);
    QTest::newRow("RENAME") << "RENAME" << Entry::HelpButton << 15 << QVariant(10036);
    QTest::newRow("SEL_MCL") << "SEL_MCL" << Entry::HelpButton << 15 << QVariant(10044);
    // The same number as RESULT: the two screens share one help page.
    QTest::newRow("NOPLINE") << "NOPLINE" << Entry::HelpButton << 15 << QVariant(10023);
    QTest::newRow("ROOMSIZE") << "ROOMSIZE" << Entry::HelpButton << 15 << QVariant(10046);
    QTest::newRow("SEATRULES") << "SEATRULES" << Entry::HelpButton << 15 << QVariant(10047);
    QTest::newRow("SEATRULES F1") << "SEATRULES" << Entry::F1Key << 15 << QVariant(10047);
    QTest::newRow("SEATRECORD") << "SEATRECORD" << Entry::HelpButton << 15 << QVariant(10050);
    QTest::newRow("SEATRECORD F1") << "SEATRECORD" << Entry::F1Key << 15 << QVariant(10050);
}

void tst_help::everyHelpEntryPointMakesItsRequest()
{
    QFETCH(QString, screen);
    QFETCH(Entry, entry);
    QFETCH(int, command);
    QFETCH(QVariant, data);
    QList<Help::Request> requests;
    // The viewer holds a reference to the local list, so it must not outlive this function.
    Help::SetViewer([&requests](const Help::Request& request) { requests << request; });
    QWidget* owner = makeRequest(screen, entry);
    // Taken out before the first check, because a failing check returns at once and would leave
    // the viewer pointing at a list that is gone.
    Help::SetViewer({});
    QVERIFY(owner);
    // One request exactly: a key press handled by both a child widget and its screen would give
    // two.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].owner.data(), owner);
    // Screens still ask for the .chm name; Help::CollectionFor turns a help file name into the
    // path of the .qhc.
    QCOMPARE(requests[0].helpFile, QStringLiteral("poronami.chm"));
    QCOMPARE(requests[0].command, command);
    QCOMPARE(requests[0].data.toString(), data.toString());
    // As text, an invalid QVariant and an empty string are equal, so validity is compared as well.
    QCOMPARE(requests[0].data.isValid(), data.isValid());
    QVERIFY(owner->isVisible()); // the screen stays open and usable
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
    QTest::newRow("classroom size") << 10046 << "room.html"
                                    << "教室の広さ";
    QTest::newRow("seat rules") << 10047 << "seatrules.html"
                                << "席替えのきまり";
    QTest::newRow("record of seat changes") << 10050 << "seatrecord.html"
                                            << "席替えの記録";
}

// The heading is checked twice: it must begin the page and also be the entry selected in the
// contents.
void tst_help::everyContextNumberOpensItsPage()
{
    QFETCH(int, number);
    QFETCH(QString, page);
    QFETCH(QString, heading);
    HelpWindow* help = carry(HH_HELP_CONTEXT, number);
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->Page().fileName(), page);
    QVERIFY2(help->PageText().startsWith(heading), qPrintable(help->PageText().left(80)));
    // Qt fills the contents tree in the background, so the selection is waited for and not
    // compared at once.
    QTRY_COMPARE(help->SelectedContentsEntry(), heading);
}

void tst_help::contentsOpenAtTheStartPage()
{
    // Goes to another page first, so that index.html below can come only from the contents
    // command.
    carry(HH_HELP_CONTEXT, 10021);
    HelpWindow* help = carry(HH_DISPLAY_TOC);
    QCOMPARE(help->CurrentTab(), 0);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QTRY_COMPARE(help->Page().fileName(), QStringLiteral("index.html"));
    QVERIFY(help->PageText().contains(QStringLiteral("ぽろなみ君")));
}

// The first row expects the first entry to be selected, the second the entry that the typed part
// leads to.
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
    // The field keeps the keyword as asked, "非印刷", while the selected entry is the longer
    // "非印刷行の設定".
    QCOMPARE(help->IndexKeyword(), keyword);
    QTRY_COMPARE(help->SelectedIndexEntry(), selected);
}

void tst_help::linksAndAltLeftMoveBetweenPages()
{
    HelpWindow* help = carry(HH_HELP_CONTEXT, 10023);
    auto* page = help->findChild<QTextBrowser*>();
    // Emitting the signal stands in for a click on a link, with no need to find the link's place
    // in the text.
    emit page->anchorClicked(QUrl(QStringLiteral("nopline.html")));
    QCOMPARE(help->Page().fileName(), QStringLiteral("nopline.html"));
    QVERIFY(help->PageText().startsWith(QStringLiteral("非印刷行の設定")));
    // This wait also lets the contents tree fill, so the check after Alt+Left can compare at once.
    QTRY_COMPARE(help->SelectedContentsEntry(), QStringLiteral("非印刷行の設定"));
    QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(help->Page().fileName(), QStringLiteral("result.html"));
    QCOMPARE(help->SelectedContentsEntry(), QStringLiteral("ぽろなみ結果"));
}

void tst_help::helpWindowStaysUsableBesideAModalOwner_data()
{
    QTest::addColumn<bool>("ownedByTheDialog");
    QTest::newRow("asked from the modal dialog") << true;
    // The check itself: a window that does not belong to the dialog is blocked by it.
    QTest::newRow("asked without an owner") << false;
}

void tst_help::helpWindowStaysUsableBesideAModalOwner()
{
    QFETCH(bool, ownedByTheDialog);
    auto* dialog = new QDialog();
    // An application-modal dialog blocks input to the program's other windows, except those that
    // belong to it.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    HelpWindow::Carry(ownedByTheDialog ? dialog : nullptr, movedCollection(), HH_DISPLAY_INDEX,
                      QString());
    HelpWindow* help = HelpWindow::IfShown();
    // The window must start on the index tab, or a blocked click could not be told from one that
    // worked.
    QCOMPARE(help->CurrentTab(), 1);
    // A real click through the window system on the contents tab.
    auto* tabs = help->findChild<QTabBar*>();
    // The click below is given in the window's coordinates, so the middle of the tab is mapped
    // from the tab bar to the window.
    const QPoint tab = tabs->mapTo(help, tabs->tabRect(0).center());
    // Sent to the window handle and not to the tab bar, so that it meets Qt's check for modal
    // windows.
    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, tab);
    // With the owner the click reaches tab 0; without it the window stays on tab 1.
    QCOMPARE(help->CurrentTab(), ownedByTheDialog ? 0 : 1);
    // Ends the modality, which would otherwise block the windows of later tests.
    delete dialog;
}

void tst_help::missingCollectionIsReportedInTheHelpWindow()
{
    const QString missing = TestEnv::workFolder() + QStringLiteral("/poronami.qhc");
    HelpWindow::Carry(nullptr, missing, HH_HELP_CONTEXT, 10020);
    HelpWindow* help = HelpWindow::IfShown();
    QVERIFY(help && help->isVisible());
    // An empty page address together with text means the window shows a report and not a page of
    // the collection.
    QVERIFY(help->Page().isEmpty());
    QVERIFY(help->PageText().contains(QDir::toNativeSeparators(missing)));
    // Once a collection is there, the same window shows its pages, whichever folder it is in.
    HelpWindow::Carry(nullptr, builtCollection(), HH_HELP_CONTEXT, 10020);
    QCOMPARE(help->Page().fileName(), QStringLiteral("touroku.html"));
    // A third path for the same window: after the missing file and the built collection comes the
    // moved copy.
    carry(HH_HELP_CONTEXT, 10044);
    QCOMPARE(help->Page().fileName(), QStringLiteral("sel_mcl.html"));
    QVERIFY(help->PageText().startsWith(QStringLiteral("メイン画面の背景の選択")));
}

void tst_help::unknownContextNumberIsReportedInTheHelpWindow()
{
    // 10099 is none of the numbers in the table of pages above.
    HelpWindow* help = carry(HH_HELP_CONTEXT, 10099);
    QVERIFY(help->Page().isEmpty());
    QVERIFY(help->PageText().contains(QStringLiteral("10099")));
    // The window goes on working.
    carry(HH_HELP_CONTEXT, 10036);
    // Read through the pointer from the first request, so the window that reported the number is
    // the one now showing the page.
    QCOMPARE(help->Page().fileName(), QStringLiteral("rename.html"));
}

void tst_help::helpFileNameStandsForTheCollectionBesideTheProgram()
{
    // Compares paths only; the collection is not opened.
    QCOMPARE(Help::CollectionFor(Module1::HelpFileName),
             Platform::ProgramFolder() + QStringLiteral("/poronami.qhc"));
}

// QTEST_MAIN makes the QApplication that the widgets need. The .moc is included because the
// Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(tst_help)
#include "tst_help.moc"
