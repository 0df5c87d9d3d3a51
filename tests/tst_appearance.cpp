// The appearance options of the main window: the splash toggle, the scheme dialog and the two
// countdown colour commands, each saved at once.
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "mainwindow/sel_mcl.h"
#include "platform/forms.h"
#include "platform/settings.h"
#include "support/testenv.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpontaneKeyEvent>
#include <QTest>

using Module1::state;

// Qt Test runs the private slots in order and, where a slot has a partner ending in _data, calls
// it once for each row. Rows must not lean on each other.
class tst_appearance : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and again before each data row. The first-run rows of
    // countdownColour store no colours themselves, so they count on nothing being left from the
    // row before.
    void init() { TestEnv::reset(); }
    void logoToggleSavesAtOnce_data();
    void logoToggleSavesAtOnce();
    void schemeDialogPreselectsStoredScheme_data();
    void schemeDialogPreselectsStoredScheme();
    void schemeDialogOkAppliesAndSaves_data();
    void schemeDialogOkAppliesAndSaves();
    void schemeDialogCancelAndHelpChangeNothing();
    void schemeDialogHasNoCloseBox();
    void countdownColour_data();
    void countdownColour();
};

namespace {

// Reads the settings store directly instead of Module1::state, so a test can tell a value that was
// saved from one that is only held in memory.
QString stored(const QString& key)
{
    return Platform::GetSetting(Module1::ProgramTitle, Module1::SettingsSection, key);
}

// LoadSettings comes before the form is fetched, so a test has to save its starting values before
// it calls this; a later SaveSetting would not pass through this load.
PORONAMI* loadMain()
{
    Module1::LoadSettings();
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    return main;
}

// Goes through the menu command, as a user would. The dialog is not modal, so trigger() returns
// while it is open and it can be looked up straight away.
SEL_MCL* openSchemeDialog(PORONAMI* main)
{
    main->mnuMainColor->trigger();
    SEL_MCL* dialog = Forms::IfLoaded<SEL_MCL>();
    return dialog;
}

// Deferred deletes normally wait for the event loop, which the tests do not enter between steps. A
// null receiver means the pending deletes of all objects are carried out here. A pointer to a form
// closed before this call must not be used after it.
void unloadPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void tst_appearance::logoToggleSavesAtOnce_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("afterEachToggle");
    // The list holds the text expected after the first and the second trigger: from "1" the option
    // goes to "0" and back to "1", so both directions are covered from either start.
    QTest::newRow("ticked") << "1" << QStringList{"0", "1"};
    QTest::newRow("unticked") << "0" << QStringList{"1", "0"};
}

void tst_appearance::logoToggleSavesAtOnce()
{
    QFETCH(QString, before);
    QFETCH(QStringList, afterEachToggle);
    Module1::SaveSetting(QStringLiteral("OptLogo"), before);
    PORONAMI* main = loadMain();
    // The tick is set to match the stored text, so that the first trigger flips it from the right
    // side.
    main->SetLogoTick(before == QLatin1String("1"));
    for (const QString& expected : afterEachToggle) {
        main->mnuLogoMark->trigger();
        QCOMPARE(stored(QStringLiteral("OptLogo")), expected);
        QCOMPARE(state.OptLogo, expected);
        QCOMPARE(main->mnuLogoMark->isChecked(), expected == QLatin1String("1"));
    }
}

// A stored "1" to "3" selects the option one lower, so "3" gives index 2. Numbers outside that
// range and text that is no number must select index 0 and leave no option list without a choice.
void tst_appearance::schemeDialogPreselectsStoredScheme_data()
{
    QTest::addColumn<QString>("optMColor");
    QTest::addColumn<int>("selected");
    QTest::newRow("1 深海") << "1" << 0;
    QTest::newRow("2 夕焼け空") << "2" << 1;
    QTest::newRow("3 青い空") << "3" << 2;
    QTest::newRow("edited store 0") << "0" << 0;
    QTest::newRow("edited store 4") << "4" << 0;
    QTest::newRow("edited store -1") << "-1" << 0;
    QTest::newRow("edited store text") << "blue" << 0;
}

void tst_appearance::schemeDialogPreselectsStoredScheme()
{
    QFETCH(QString, optMColor);
    QFETCH(int, selected);
    Module1::SaveSetting(QStringLiteral("OptMColor"), optMColor);
    SEL_MCL* dialog = openSchemeDialog(loadMain());
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("メイン画面の背景の選択"));
    const QStringList captions = {QStringLiteral("深海"), QStringLiteral("夕焼け空"),
                                  QStringLiteral("青い空")};
    // Every option is compared, not just the chosen one: for a stored "3" the options 0 and 1 must
    // be off as well as option 2 on.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(dialog->Option1[std::size_t(i)]->text(), captions.at(i));
        QCOMPARE(dialog->Option1[std::size_t(i)]->isChecked(), i == selected);
    }
}

void tst_appearance::schemeDialogOkAppliesAndSaves_data()
{
    // The store holds "2" before each row. The option index is one lower than the text saved, so
    // choosing 2 saves "3". The logo and shadow numbers keep red in the lowest byte: 0x0080FF is
    // red 255, green 128, blue 0.
    QTest::addColumn<int>("choose"); // option clicked before OK, -1 for none
    QTest::addColumn<QString>("saved");
    QTest::addColumn<quint32>("logo");
    QTest::addColumn<quint32>("shadow");
    QTest::addColumn<QColor>("gradientTop");
    QTest::newRow("OK without another choice saves 2 again")
        << -1 << "2" << quint32(0x0080FF) << quint32(0x000080) << QColor(200, 100, 150);
    QTest::newRow("青い空") << 2 << "3" << quint32(0x808000) << quint32(0x004000)
                            << QColor(50, 80, 130);
    QTest::newRow("深海") << 0 << "1" << quint32(0x808000) << quint32(0x004000)
                          << QColor(10, 50, 110);
}

void tst_appearance::schemeDialogOkAppliesAndSaves()
{
    QFETCH(int, choose);
    QFETCH(QString, saved);
    QFETCH(quint32, logo);
    QFETCH(quint32, shadow);
    QFETCH(QColor, gradientTop);
    Module1::SaveSetting(QStringLiteral("OptMColor"), QStringLiteral("2"));
    PORONAMI* main = loadMain();
    SEL_MCL* dialog = openSchemeDialog(main);
    // The click lands 6 pixels from the left edge, on the button's mark. A radio button reacts
    // only around its mark and text, so a click at the middle of a wide one could miss.
    if (choose >= 0)
        QTest::mouseClick(dialog->Option1[std::size_t(choose)], Qt::LeftButton, {},
                          QPoint(6, dialog->Option1[std::size_t(choose)]->height() / 2));
    QTest::mouseClick(dialog->Command1[0], Qt::LeftButton);
    // The dialog must really be gone before IsLoaded is asked, and from here on the dialog pointer
    // is not used again.
    unloadPending();

    QVERIFY(!Forms::IsLoaded<SEL_MCL>());
    QCOMPARE(stored(QStringLiteral("OptMColor")), saved);
    QCOMPARE(state.OptMColor, saved);
    QCOMPARE(state.LogoColor, logo);
    QCOMPARE(state.LogoShadowColor, shadow);
    // The main window shows the scheme at once: logo colours and the gradient's top band.
    QCOMPARE(main->Label1->palette().color(QPalette::WindowText),
             QColor(int(logo & 0xFF), int((logo >> 8) & 0xFF), int(logo >> 16)));
    // The same byte order as for the logo: 0x000080 becomes red 128 with green and blue 0, while
    // 0x004000 becomes green 64.
    QCOMPARE(main->Label2[0]->palette().color(QPalette::WindowText),
             QColor(int(shadow & 0xFF), int((shadow >> 8) & 0xFF), int(shadow >> 16)));
    // The grab paints the area with its child widgets, so the point has to lie in the first band
    // and clear of any label for the exact colour to match.
    QCOMPARE(main->ClientArea->grab().toImage().pixelColor(30, 25), gradientTop);
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

void tst_appearance::schemeDialogCancelAndHelpChangeNothing()
{
    Module1::SaveSetting(QStringLiteral("OptMColor"), QStringLiteral("2"));
    loadMain();
    SEL_MCL* dialog = openSchemeDialog(Forms::IfLoaded<PORONAMI>());
    QTest::mouseClick(dialog->Option1[2], Qt::LeftButton, {},
                      QPoint(6, dialog->Option1[2]->height() / 2));
    // Makes sure the click took effect. Otherwise the checks after Cancel would pass without a
    // change ever having been tried.
    QVERIFY(dialog->Option1[2]->isChecked());

    QTest::mouseClick(dialog->Command1[2], Qt::LeftButton); // ヘルプ: the dialog stays
    unloadPending();
    // The same pointer is expected, so Help must neither close the dialog nor replace it with a
    // new one.
    QCOMPARE(Forms::IfLoaded<SEL_MCL>(), dialog);
    QVERIFY(dialog->isVisible());

    QTest::mouseClick(dialog->Command1[1], Qt::LeftButton); // キャンセル
    unloadPending();
    QVERIFY(!Forms::IsLoaded<SEL_MCL>());
    QCOMPARE(stored(QStringLiteral("OptMColor")), QStringLiteral("2"));
    QCOMPARE(state.OptMColor, QStringLiteral("2"));
    // These are the colours of scheme 2, the same as in the "OK without another choice" row,
    // although option 3 was ticked when the dialog closed.
    QCOMPARE(state.LogoColor, quint32(0x0080FF));
    QCOMPARE(state.GradientBase, (std::array<std::int16_t, 3>{200, 100, 150}));
}

void tst_appearance::schemeDialogHasNoCloseBox()
{
    SEL_MCL* dialog = openSchemeDialog(loadMain());
    QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(dialog->windowFlags() & Qt::WindowSystemMenuHint));
    QCloseEvent close;
    // Marks the event as coming from the window system, as when a user closes a window; close()
    // called by the program sends one without this mark. Events start out accepted, so the dialog
    // has to refuse this one itself.
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(dialog, &close);
    QVERIFY(!close.isAccepted());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->size(), QSize(332, 146));
    // The whole sentence is inside the dialog, whatever font stands in for the original.
    QVERIFY(dialog->rect().contains(dialog->Label1->geometry()));
    // The check above covers only the label's box. This one compares the width the text needs with
    // the width it has, since a wider font could cut the sentence off inside a box that fits.
    QCOMPARE(dialog->Label1->sizeHint().width() <= dialog->Label1->width(), true);
}

// Countdown colours: the stored texts before, the command and the colour chosen (-1: the
// dialog is cancelled), then whether it is refused and what is held and stored afterwards.
void tst_appearance::countdownColour_data()
{
    QTest::addColumn<bool>("background");
    QTest::addColumn<bool>("firstRun");
    // A signed 64-bit number leaves room for -1 as "cancelled" beside every 32-bit colour,
    // including 0, which is black and a real choice.
    QTest::addColumn<qint64>("chosen");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("backAfter"); // held in memory
    QTest::addColumn<QString>("foreAfter");
    QTest::addColumn<QString>("backStored");
    QTest::addColumn<QString>("foreStored");

    QTest::newRow("background white equals the text colour")
        << true << false << qint64(0xFFFFFF) << true << "&HFF"
        << "&HFFFFFF"
        << "&HFF"
        << "&HFFFFFF";
    // An accepted colour is held and stored as decimal digits: 0xFF0000 is 16711680, blue because
    // red is the lowest byte. The other colour keeps its "&H" text.
    QTest::newRow("background blue stored as decimal digits")
        << true << false << qint64(0xFF0000) << false << "16711680"
        << "&HFFFFFF"
        << "16711680"
        << "&HFFFFFF";
    // 0x0000FF is the value of the text "&HFF", so the choice is refused and both texts stay as
    // they were, still in their "&H" form.
    QTest::newRow("text red equals the background")
        << false << false << qint64(0x0000FF) << true << "&HFF"
        << "&HFFFFFF"
        << "&HFF"
        << "&HFFFFFF";
    QTest::newRow("text black accepted") << false << false << qint64(0) << false << "&HFF"
                                         << "0"
                                         << "&HFF"
                                         << "0";
    // On the first run the background is dark red in memory although "&HFF" is stored.
    QTest::newRow("first run: text pure red differs from the dark red background")
        << false << true << qint64(0x0000FF) << false << "192"
        << "255"
        << "&HFF"
        << "255";
    // 0xC0 is 192, the background held in memory, so that value decides and not the stored "&HFF".
    // The text colour is likewise held as 16777215 but stored as "&HFFFFFF", the same white.
    QTest::newRow("first run: text dark red refused")
        << false << true << qint64(0x0000C0) << true << "192"
        << "16777215"
        << "&HFF"
        << "&HFFFFFF";
    QTest::newRow("background dialog cancelled") << true << false << qint64(-1) << false << "&HFF"
                                                 << "&HFFFFFF"
                                                 << "&HFF"
                                                 << "&HFFFFFF";
    QTest::newRow("text dialog cancelled") << false << false << qint64(-1) << false << "&HFF"
                                           << "&HFFFFFF"
                                           << "&HFF"
                                           << "&HFFFFFF";
}

void tst_appearance::countdownColour()
{
    QFETCH(bool, background);
    QFETCH(bool, firstRun);
    QFETCH(qint64, chosen);
    QFETCH(bool, refused);
    QFETCH(QString, backAfter);
    QFETCH(QString, foreAfter);
    QFETCH(QString, backStored);
    QFETCH(QString, foreStored);
    // Leaving both colours out of the store is what makes a first run; they have to be saved
    // before loadMain reads the settings.
    if (!firstRun) {
        Module1::SaveSetting(QStringLiteral("OptBColor"), QStringLiteral("&HFF"));
        Module1::SaveSetting(QStringLiteral("OptFColor"), QStringLiteral("&HFFFFFF"));
    }
    PORONAMI* main = loadMain();
    // Taken before the command runs, because an accepted choice replaces the text in state. The
    // colour dialog must open on the colour that was in use.
    const quint32 offered =
        Module1::ColorFromText(background ? state.CountdownBackColor : state.CountdownForeColor);
    // Answers are lined up before the trigger, since the command asks its questions while
    // trigger() is still running. An empty optional stands for Cancel.
    TestEnv::dialogs().answerColor(chosen < 0 ? std::nullopt
                                              : std::optional<quint32>(quint32(chosen)));
    if (refused)
        TestEnv::dialogs().answerMessage(Platform::Answer::Ok);

    (background ? main->mnuBack : main->mnuFore)->trigger();

    const QList<Asked> asked = TestEnv::dialogs().asked;
    // The colour question always comes first; a refusal adds one message after it. A cancelled
    // dialog counts as one question and no message.
    QCOMPARE(asked.size(), refused ? 2 : 1);
    QCOMPARE(asked.at(0).kind, Asked::Kind::Color);
    QCOMPARE(asked.at(0).initialColor, offered);
    if (refused) {
        QCOMPARE(asked.at(1).text, QStringLiteral("背景と文字に同じ色を設定しようとしました。"));
        QCOMPARE(asked.at(1).title, QStringLiteral("設定確認"));
        QCOMPARE(asked.at(1).icon, Platform::MsgIcon::Stop);
        QCOMPARE(asked.at(1).buttons, Platform::MsgButtons::Ok);
    }
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
    QCOMPARE(state.CountdownBackColor, backAfter);
    QCOMPARE(state.CountdownForeColor, foreAfter);
    QCOMPARE(stored(QStringLiteral("OptBColor")), backStored);
    QCOMPARE(stored(QStringLiteral("OptFColor")), foreStored);
}

// The forms are widgets and need a QApplication, which this macro creates. The moc file is
// included below because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_appearance)
#include "tst_appearance.moc"
