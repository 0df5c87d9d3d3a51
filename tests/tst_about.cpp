// The About screen: its layout, the hover colours of the two links, the links themselves and
// the operating-system names.
#include "conditions/cond.h"
#include "info/about.h"
#include "info/info_ver.h"
#include "info/maker.h"
#include "mainwindow/poronami.h"
#include "platform/colors.h"
#include "platform/desktop.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "results/result.h"
#include "rosters/touroku.h"
#include "support/testenv.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

// Drives the real About screen with synthetic mouse events. Addresses go to a recording opener and
// message boxes to the scripted dialogs, so a link can be followed without starting a mail program
// or browser. init and cleanup run around each data row, not just once per test function.
class tst_about : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void osProductName_data();
    void osProductName();
    void labelsAsDesigned_data();
    void labelsAsDesigned();
    void hoverTurnsTheLinkGroupGreen();
    void linksOpenMailAndHomePage_data();
    void linksOpenMailAndHomePage();
    void linksWithoutAHandlerShowTheWarning_data();
    void linksWithoutAHandlerShowTheWarning();
    void aboutIsModalAndCloses_data();
    void aboutIsModalAndCloses();
    void versionCommandsOpenTheAboutScreen_data();
    void versionCommandsOpenTheAboutScreen();
};

namespace {

// Addresses passed to the opener that init installs, in order. At namespace scope, so that the
// opener needs no captures and can outlive the test that installed it.
QList<QUrl> opened;
// What the opener reports back. False plays a machine with no program for the address.
bool canOpen = true;

// Both link colours read the same from either end, so they cannot reveal swapped red and blue. The
// 0x00FFFF labels in labelsAsDesigned can.
constexpr quint32 LightGreen = 0xC0FFC0;
constexpr quint32 Green = 0x00FF00;

// Shows the screen with plain show(), which returns at once, so the test can go on to move and
// click. ShowAbout() holds its caller until the screen closes.
INFO_VER* shownAbout()
{
    INFO_VER* about = Forms::Get<INFO_VER>();
    about->show();
    return about;
}

// The text colours of labels 10 to 14.
QList<quint32> linkColors(INFO_VER* about)
{
    QList<quint32> colors;
    // Entry i is label 10 + i: entries 0 and 1 are the mail group, entries 2 to 4 the home page
    // group.
    for (int index = 10; index <= 14; ++index)
        colors << Platform::ToBgr(
            about->Label1[std::size_t(index)]->palette().color(QPalette::WindowText));
    return colors;
}

// Shows a screen and starts its version command from the menu or from the toolbar button.
// While the About screen is open, whileOpen looks at it and closes it.
template <class W>
QWidget* startVersion(bool toolbar, int button, const std::function<void()>& whileOpen)
{
    W* screen = Forms::Get<W>();
    screen->show();
    screen->activateWindow();
    // A screen that never becomes active gives nullptr, which the caller's QVERIFY(started) turns
    // into a failure.
    if (!QTest::qWaitForWindowActive(screen))
        return nullptr;
    // Must be queued before the command starts. The command does not return while the modal About
    // screen is open, so only that screen's own event loop can run whileOpen. Queued afterwards,
    // it would never get the chance to close the screen.
    QTimer::singleShot(0, whileOpen);
    // The menu path ignores button. The toolbar path clicks the real button widget of the action,
    // so a disabled or hidden button would show up as a failure.
    if (toolbar)
        QTest::mouseClick(
            screen->Toolbar1->widgetForAction(screen->Toolbar1Button[std::size_t(button)]),
            Qt::LeftButton);
    else
        screen->mnuVersion->trigger();
    return screen;
}

// In the widget's own coordinates, as QTest's mouse functions expect; not the position within the
// parent.
QPoint middle(QWidget* widget)
{
    return widget->rect().center();
}

} // namespace

void tst_about::init()
{
    TestEnv::reset();
    opened.clear();
    // linksWithoutAHandlerShowTheWarning leaves this false, so it is set back before each row.
    canOpen = true;
    Platform::SetAddressOpener([](const QUrl& url) {
        opened << url;
        return canOpen;
    });
}

void tst_about::cleanup()
{
    // Catches a question nobody scripted an answer for, even when the test itself never looked at
    // the dialogs.
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

// On platform 1 the minor number decides, and an unlisted one such as 3 gets the same name as 90.
// On platform 2, major 4 gives one name whatever the minor, and major 6 gives a name only for
// minor 0. For the other majors listed the minor decides: 5.0 and 10.0 share a name, as do 5.1 and
// 5.2. Other platforms give an empty name.
void tst_about::osProductName_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("name");
    QTest::newRow("9x, minor 0") << 1 << 4 << 0 << "Windows 95";
    QTest::newRow("9x, minor 10") << 1 << 4 << 10 << "Windows 98";
    QTest::newRow("9x, minor 90") << 1 << 4 << 90 << "Windows Me";
    QTest::newRow("9x, other minor") << 1 << 4 << 3 << "Windows Me";
    QTest::newRow("NT, major 4") << 2 << 4 << 0 << "Windows NT";
    QTest::newRow("NT, major 4, minor 1") << 2 << 4 << 1 << "Windows NT";
    QTest::newRow("NT, 6.0") << 2 << 6 << 0 << "Windows Vista";
    QTest::newRow("NT, 6.1") << 2 << 6 << 1 << "";
    QTest::newRow("NT, 6.2") << 2 << 6 << 2 << "";
    QTest::newRow("NT, 5.0") << 2 << 5 << 0 << "Windows 2000";
    QTest::newRow("NT, 5.1") << 2 << 5 << 1 << "Windows XP";
    QTest::newRow("NT, 10.0") << 2 << 10 << 0 << "Windows 2000";
    QTest::newRow("NT, 5.2") << 2 << 5 << 2 << "Windows XP";
    QTest::newRow("platform 0") << 0 << 5 << 1 << "";
    QTest::newRow("platform 3") << 3 << 6 << 0 << "";
}

void tst_about::osProductName()
{
    QFETCH(int, platform);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, name);
    QCOMPARE(OsProductName(platform, major, minor), name);
}

// Labels 0 to 9, 18 and 19 come in pairs with equal text: a coloured one and a black one shifted
// right and down as its shadow. The shift is 120 twips for the two large title pairs (1530, 270
// against 1650, 390) and 90 for the rest. Moving one label of a pair means moving the other.
void tst_about::labelsAsDesigned_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<quint32>("color");
    QTest::addColumn<QString>("toolTip");

    const QString forWindows = QStringLiteral("for    Windows 2000/XP/Vista");
    // The blanks at both ends are part of the expected tooltip, and the comparison is exact.
    const QString mailTip = " " + Maker::Mail() + " ";
    const QString pageTip = " " + Maker::DownloadPage() + " ";
    QTest::newRow("1") << 1 << "ぽろなみ" << 1530 << 270 << 0x00FFFFu << "";
    QTest::newRow("0") << 0 << "ぽろなみ" << 1650 << 390 << 0u << "";
    QTest::newRow("3") << 3 << "君" << 5190 << 930 << 0x00FFFFu << "";
    QTest::newRow("2") << 2 << "君" << 5310 << 1050 << 0u << "";
    QTest::newRow("5") << 5 << forWindows << 420 << 1350 << 0x00FFFFu << "";
    QTest::newRow("4") << 4 << forWindows << 510 << 1440 << 0u << "";
    QTest::newRow("7") << 7 << Maker::Copyright() << 420 << 1680 << 0x00FFFFu << "";
    QTest::newRow("6") << 6 << Maker::Copyright() << 510 << 1770 << 0u << "";
    QTest::newRow("9") << 9 << Maker::Name() << 3360 << 1710 << 0x00FFFFu << "";
    QTest::newRow("8") << 8 << Maker::Name() << 3450 << 1800 << 0u << "";
    QTest::newRow("18") << 18 << "Ver.1.9J" << 420 << 900 << 0xC0FFFFu << "";
    QTest::newRow("19") << 19 << "Ver.1.9J" << 510 << 990 << 0u << "";
    QTest::newRow("10") << 10 << "E-Mail Address：" << 420 << 2325 << LightGreen << mailTip;
    QTest::newRow("11") << 11 << "poronami@example.com" << 420 << 2550 << LightGreen << mailTip;
    QTest::newRow("12") << 12 << "URL Address：" << 420 << 2970 << LightGreen << pageTip;
    QTest::newRow("13") << 13 << "http://www.example.com" << 420 << 3195 << LightGreen << pageTip;
    QTest::newRow("14") << 14 << "/poronami/" << 420 << 3420 << LightGreen << pageTip;
}

void tst_about::labelsAsDesigned()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(quint32, color);
    QFETCH(QString, toolTip);
    INFO_VER* about = Forms::Get<INFO_VER>();
    QLabel* label = about->Label1[std::size_t(index)];
    QCOMPARE(label->text(), text);
    // At 96 dpi a pixel is 15 twips, so label 1 at 1530, 270 belongs at pixel 102, 18.
    QCOMPARE(label->pos(), Platform::TwipsPoint(left, top));
    QCOMPARE(Platform::ToBgr(label->palette().color(QPalette::WindowText)), color);
    QCOMPARE(label->toolTip(), toolTip);
    // Underlining marks exactly the five link labels; every other row expects none.
    QCOMPARE(label->font().underline(), index >= 10 && index <= 14);
    QCOMPARE(about->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(about->Command1->geometry(), Platform::TwipsRect(4230, 1530, 1300, 300));
    QCOMPARE(about->Command1->toolTip(), QStringLiteral(" OK "));
}

void tst_about::hoverTurnsTheLinkGroupGreen()
{
    INFO_VER* about = shownAbout();
    const QList<quint32> allLight(5, LightGreen);
    const QList<quint32> mailGreen = {Green, Green, LightGreen, LightGreen, LightGreen};
    const QList<quint32> pageGreen = {LightGreen, LightGreen, Green, Green, Green};
    QCOMPARE(linkColors(about), allLight);

    QTest::mouseMove(about->Label1[11], middle(about->Label1[11]));
    QCOMPARE(linkColors(about), mailGreen);
    // Goes straight from one group to the other without crossing the background, so entering a
    // group must also make the other one light.
    QTest::mouseMove(about->Label1[13], middle(about->Label1[13]));
    QCOMPARE(linkColors(about), pageGreen);
    QTest::mouseMove(about->Label1[10], middle(about->Label1[10]));
    QCOMPARE(linkColors(about), mailGreen);
    // Another label changes nothing; the background makes both groups light again.
    QTest::mouseMove(about->Label1[1], middle(about->Label1[1]));
    QCOMPARE(linkColors(about), mailGreen);
    QTest::mouseMove(about, Platform::TwipsPoint(3000, 3000));
    QCOMPARE(linkColors(about), allLight);
    // Turns a group green again first; from the all-light state, the next step could not tell "no
    // change" from "made light".
    QTest::mouseMove(about->Label1[14], middle(about->Label1[14]));
    QCOMPARE(linkColors(about), pageGreen);
    // Label 15 fills the frame: a label like the logo, no change.
    QTest::mouseMove(about, Platform::TwipsPoint(5000, 3600));
    QCOMPARE(linkColors(about), pageGreen);
}

// An empty address means that the click must open nothing.
void tst_about::linksOpenMailAndHomePage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("address");
    const QString mail = "mailto:" + Maker::Mail();
    QTest::newRow("E-Mail Address") << 10 << mail;
    QTest::newRow("e-mail address") << 11 << mail;
    QTest::newRow("URL Address") << 12 << Maker::HomePage();
    QTest::newRow("host") << 13 << Maker::HomePage();
    QTest::newRow("path") << 14 << Maker::HomePage();
    QTest::newRow("logo") << 1 << "";
    QTest::newRow("version") << 18 << "";
    QTest::newRow("maker") << 9 << "";
}

void tst_about::linksOpenMailAndHomePage()
{
    QFETCH(int, index);
    QFETCH(QString, address);
    INFO_VER* about = shownAbout();
    QTest::mouseClick(about->Label1[std::size_t(index)], Qt::LeftButton, {},
                      middle(about->Label1[std::size_t(index)]));
    // Compares the whole list, so a link that opened its address twice would fail too.
    QCOMPARE(opened, address.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(address)});
    // The opener reported success here, so no warning may appear.
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
    QVERIFY(about->isVisible());
}

// One label from each group is enough here; linksOpenMailAndHomePage covers every link label.
void tst_about::linksWithoutAHandlerShowTheWarning_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    const QString oe = QStringLiteral("「Outlook Express」 が ｲﾝｽﾄｰﾙ されていません。");
    const QString ie = QStringLiteral("「Internet Explorer」 が ｲﾝｽﾄｰﾙ されていません。");
    QTest::newRow("mail") << 11 << oe << "OE ｲﾝｽﾄｰﾙ 確認";
    QTest::newRow("home page") << 13 << ie << "IE ｲﾝｽﾄｰﾙ 確認";
}

void tst_about::linksWithoutAHandlerShowTheWarning()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, title);
    canOpen = false;
    INFO_VER* about = shownAbout();
    // Queued before the click, because the warning is asked and answered while the click is being
    // handled.
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    QTest::mouseClick(about->Label1[std::size_t(index)], Qt::LeftButton, {},
                      middle(about->Label1[std::size_t(index)]));
    const QList<Asked> messages = TestEnv::dialogs().messages();
    // Also guards the lines below: a failed comparison leaves the test before messages[0] is read
    // from an empty list.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, text);
    QCOMPARE(messages[0].title, title);
    QCOMPARE(messages[0].icon, Platform::MsgIcon::Warning);
    QCOMPARE(messages[0].buttons, Platform::MsgButtons::Ok);
    QCOMPARE(messages[0].owner, about);
    QVERIFY(about->isVisible());
}

void tst_about::aboutIsModalAndCloses_data()
{
    QTest::addColumn<bool>("okButton");
    QTest::newRow("OK") << true;
    QTest::newRow("close box") << false;
}

void tst_about::aboutIsModalAndCloses()
{
    QFETCH(bool, okButton);
    bool wasModal = false;
    // Queued first, since ShowAbout() returns only once this function has closed the screen.
    QTimer::singleShot(0, [&] {
        INFO_VER* about = Forms::IfLoaded<INFO_VER>();
        // A failure here leaves only the lambda.
        QVERIFY(about);
        wasModal = QApplication::activeModalWidget() == about;
        if (okButton)
            QTest::mouseClick(about->Command1, Qt::LeftButton);
        else
            about->close();
    });
    ShowAbout();
    QVERIFY(wasModal);
    // Closing must unload the screen, not just hide it, by either route.
    QVERIFY(!Forms::IsLoaded<INFO_VER>());
}

// button is the index into the screen's Toolbar1Button; the menu rows carry an unused 0.
void tst_about::versionCommandsOpenTheAboutScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("toolbar");
    QTest::addColumn<int>("button");
    QTest::newRow("main window menu") << "PORONAMI" << false << 0;
    QTest::newRow("main window toolbar") << "PORONAMI" << true << 11;
    QTest::newRow("roster editor menu") << "TOUROKU" << false << 0;
    QTest::newRow("roster editor toolbar") << "TOUROKU" << true << 5;
    QTest::newRow("conditions menu") << "COND" << false << 0;
    QTest::newRow("conditions toolbar") << "COND" << true << 5;
    QTest::newRow("result menu") << "RESULT" << false << 0;
    QTest::newRow("result toolbar") << "RESULT" << true << 7;
}

void tst_about::versionCommandsOpenTheAboutScreen()
{
    QFETCH(QString, screen);
    QFETCH(bool, toolbar);
    QFETCH(int, button);
    bool shownModal = false;
    QWidget* shownOver = nullptr;
    const auto whileOpen = [&] {
        // If the screen is missing, both results keep their starting values and the checks at the
        // end fail.
        if (INFO_VER* about = Forms::IfLoaded<INFO_VER>()) {
            shownModal = QApplication::activeModalWidget() == about;
            shownOver = about->parentWidget();
            // Ends the modal loop, which lets the trigger or click in startVersion return.
            about->Command1->click();
        }
    };
    QWidget* started = nullptr;
    if (screen == "PORONAMI")
        started = startVersion<PORONAMI>(toolbar, button, whileOpen);
    else if (screen == "TOUROKU")
        started = startVersion<TOUROKU>(toolbar, button, whileOpen);
    else if (screen == "COND")
        started = startVersion<COND>(toolbar, button, whileOpen);
    else
        started = startVersion<RESULT>(toolbar, button, whileOpen);
    QVERIFY(started);
    QVERIFY(shownModal);
    // The About screen must belong to the screen whose command was used, not always to the main
    // window.
    QCOMPARE(shownOver, started);
    QVERIFY(!Forms::IsLoaded<INFO_VER>());
}

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(tst_about)
#include "tst_about.moc"
