// The splash at start-up: shown modally before the main window, closed only by its timer.
#include "core/module1.h"
#include "info/initdisp.h"
#include "info/maker.h"
#include "mainwindow/poronami.h"
#include "mainwindow/programstart.h"
#include "platform/colors.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "support/testenv.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTimer>

// Drives the start-up and the splash form without a user and compares what they show with fixed
// expectations. One test calls ProgramStart::Main with a zero-delay callback already queued; the
// callback inspects the screens while Main is blocked, then ends the splash by calling its timer
// handler, so the test does not wait out the interval. What it saw comes back in a Seen value. The
// other tests take the form from Forms, without Main, and try to close it or read its labels.
// Forms remembers loaded forms between calls, so init resets the environment before each test and
// data row.
class tst_splash : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void splashComesBeforeTheMainWindow_data();
    void splashComesBeforeTheMainWindow();
    void splashCannotBeClosedByTheUser();
    void splashLayout_data();
    void splashLayout();
};

namespace {

// What the start-up looked like while it was blocked in the splash.
struct Seen {
    // The defaults describe a start without a splash: runMain leaves them untouched when no
    // INITDISP is loaded.
    bool splash = false;
    bool splashModal = false;
    bool mainWindowLoaded = false;
    int interval = 0;
    bool timerRunning = false;
};

// Runs Main; if it shows the splash, looks at the screens and fires the splash's timer.
Seen runMain()
{
    Seen seen;
    // Has to be queued before Main, which does not return while the splash is modal; the callback
    // then runs inside the splash's own event loop.
    QTimer::singleShot(0, [&seen] {
        INITDISP* splash = Forms::IfLoaded<INITDISP>();
        if (!splash)
            return;
        seen.splash = splash->isVisible();
        seen.splashModal = QApplication::activeModalWidget() == splash;
        seen.mainWindowLoaded = Forms::IsLoaded<PORONAMI>();
        seen.interval = splash->Timer1->interval();
        seen.timerRunning = splash->Timer1->isActive();
        // Comes after the readings, because the handler unloads the form; that ends the modal wait
        // and lets Main go on to the main window.
        splash->Timer1_Timer();
    });
    ProgramStart::Main();
    QDir::setCurrent(TestEnv::workFolder());
    return seen;
}

} // namespace

void tst_splash::splashComesBeforeTheMainWindow_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("splash");
    QTest::newRow("first run") << "" << true;
    QTest::newRow("logo on") << "1" << true;
    QTest::newRow("logo off") << "0" << false;
    QTest::newRow("any other value counts as off") << "2" << false;
}

void tst_splash::splashComesBeforeTheMainWindow()
{
    QFETCH(QString, stored);
    QFETCH(bool, splash);
    // An empty value is not saved, so the first-run row tests a missing key rather than an empty
    // one.
    if (!stored.isEmpty())
        Module1::SaveSetting(QStringLiteral("OptLogo"), stored);

    const Seen seen = runMain();
    QCOMPARE(seen.splash, splash);
    if (splash) {
        QVERIFY(seen.splashModal);
        QVERIFY2(!seen.mainWindowLoaded, "the main window is loaded after the splash");
        QCOMPARE(seen.interval, 6000);
        QVERIFY(seen.timerRunning);
    }
    QVERIFY(!Forms::IsLoaded<INITDISP>());
    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    QVERIFY(main && main->isVisible());
    QCOMPARE(main->mnuLogoMark->isChecked(), splash);
}

void tst_splash::splashCannotBeClosedByTheUser()
{
    INITDISP* splash = Forms::Get<INITDISP>();
    splash->show();
    QTest::keyClick(splash, Qt::Key_Escape);
    QVERIFY(splash->isVisible());
    splash->close();
    QVERIFY(splash->isVisible());
    QVERIFY(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    splash->Timer1_Timer();
    QVERIFY(!Forms::IsLoaded<INITDISP>());
    QVERIFY(!splash->isVisible());
}

void tst_splash::splashLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<quint32>("color");

    const QString forWindows = QStringLiteral("for      Windows 2000/XP/Vista");
    // Several texts come in pairs, a coloured label and a black one set lower and to the right as
    // its shadow: Label7 at 1860, 270 and Label1 at 1980, 390 differ by 120 twips each way.
    // Colours are written blue, green, red, so 0x00FFFF is yellow.
    QTest::newRow("Label7") << "Label7"
                            << "ぽろなみ" << 1860 << 270 << 0x00FFFFu;
    QTest::newRow("Label1") << "Label1"
                            << "ぽろなみ" << 1980 << 390 << 0u;
    QTest::newRow("Label3") << "Label3"
                            << "君" << 7260 << 1170 << 0x00FFFFu;
    QTest::newRow("Label8") << "Label8"
                            << "君" << 7380 << 1290 << 0u;
    QTest::newRow("Label4(1)") << "Label4(1)" << forWindows << 1530 << 1770 << 0x00FFFFu;
    QTest::newRow("Label4(0)") << "Label4(0)" << forWindows << 1650 << 1890 << 0u;
    QTest::newRow("Label2(1)") << "Label2(1)" << Maker::Copyright() << 1530 << 2280 << 0x00FFFFu;
    QTest::newRow("Label9(1)") << "Label9(1)" << Maker::Name() << 5955 << 2310 << 0x00FFFFu;
    QTest::newRow("Label9(3)") << "Label9(3)"
                               << "Ver.1.9J" << 450 << 1200 << 0xC0FFFFu;
    QTest::newRow("Label9(2)") << "Label9(2)"
                               << "Ver.1.9J" << 540 << 1320 << 0u;
}

void tst_splash::splashLayout()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(quint32, color);
    INITDISP* splash = Forms::Get<INITDISP>();
    // A new data row needs an entry here too, since at() throws for a name that is not in the map.
    const std::map<QString, QLabel*> labels = {
        {"Label1", splash->Label1},       {"Label3", splash->Label3},
        {"Label7", splash->Label7},       {"Label8", splash->Label8},
        {"Label2(1)", splash->Label2[1]}, {"Label4(0)", splash->Label4[0]},
        {"Label4(1)", splash->Label4[1]}, {"Label9(1)", splash->Label9[1]},
        {"Label9(2)", splash->Label9[2]}, {"Label9(3)", splash->Label9[3]},
    };
    QLabel* label = labels.at(name);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), Platform::TwipsPoint(left, top));
    QCOMPARE(label->palette().color(QPalette::WindowText), Platform::FromBgr(color));
    QCOMPARE(splash->size(), Platform::TwipsSize(8235, 3555));
    QCOMPARE(splash->palette().color(QPalette::Window), Platform::FromBgr(0x808080));
}

QTEST_MAIN(tst_splash)
#include "tst_splash.moc"
