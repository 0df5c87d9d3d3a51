// The views for the classroom: the result and its page as the pupils see the room, and the
// countdown and the result over the whole screen (F11, Esc), both stored as settings and
// off by default.
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/results/result_export.h"
#include "core/room.h"
#include "mainwindow/poronami.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/largebold.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "results/result.h"
#include "seatchange/wait.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using Module1::state;

class tst_classroomviews : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { TestEnv::destroyAllWindows(); }
    void defaultsStoreNothingAndChangeNothing();
    void pupilsViewTurnsTheRoomAndIsStored();
    void pupilsViewHoldsFromTheStartAndOnThePage();
    void pupilsViewTakesItsEarlierKeyOnce_data();
    void pupilsViewTakesItsEarlierKeyOnce();
    void fullScreenScalesTheRoomEvenly();
    void escAndF11LeaveAndEnterTheWholeScreen();
    void wholeScreenKeepsTheCommandsOnARightClickMenu();
    void pictureAndPageFromTheWholeScreenAreAsAtNormalSize();
    void printedPageFromTheDeskAndFromTheWholeScreen();
    void countdownFillsTheScreenAndKeepsCounting();
    void boldCaptionsStayBoldInLargeType_data();
    void boldCaptionsStayBoldInLargeType();
    void mainWindowItemSwitchesTheSetting();
    void seatChangeRunsOnTheWholeScreen();
    void everyViewHoldsForEveryRoomSize_data();
    void everyViewHoldsForEveryRoomSize();
};

namespace {

QString stored(const QString& key)
{
    return Platform::GetSetting(Module1::ProgramTitle, Module1::SettingsSection, key);
}

RESULT* shownResult()
{
    RESULT* r = Forms::Get<RESULT>();
    for (int k = 1; k <= 28; ++k)
        r->SetSeatText(k, QStringLiteral("生徒%1").arg(k));
    r->show();
    if (!QTest::qWaitForWindowExposed(r))
        qWarning("result screen not shown");
    return r;
}

struct Layout {
    std::vector<QRect> boxes, numbers;
    QRect desk;
    bool operator==(const Layout&) const = default;
};

Layout layoutOf(const RESULT* r)
{
    Layout l;
    for (std::size_t i = 0; i < 28; ++i) {
        l.boxes.push_back(r->Label3[i]->geometry());
        l.numbers.push_back(r->Label1[i]->geometry());
    }
    l.desk = r->Label4->geometry();
    return l;
}

// The designed layout of seat No.k's box (1575 x 345 twips).
QRect designedBox(int k)
{
    constexpr std::array<int, 4> left = {7215, 5055, 2895, 735};
    constexpr std::array<int, 7> top = {5130, 4410, 3690, 3000, 2250, 1530, 810};
    return Platform::TwipsRect(left[std::size_t((k - 1) % 4)], top[std::size_t((k - 1) / 4)], 1575,
                               345);
}

// Checks the room as seen from the desk: No.1 at the top left, the desk above every seat,
// each number just above its box.
void checkTurned(const Layout& l)
{
    for (std::size_t i = 0; i < 28; ++i) {
        QVERIFY(l.desk.bottom() < l.boxes[i].top());
        QVERIFY(l.boxes[0].top() <= l.boxes[i].top());
        QVERIFY(l.boxes[0].left() <= l.boxes[i].left());
        QVERIFY(l.numbers[i].bottom() < l.boxes[i].top() + 2);
        QVERIFY(l.numbers[i].left() > l.boxes[i].left());
        QVERIFY(l.numbers[i].right() < l.boxes[i].right());
    }
    // Rows run from the desk downwards; within a row the numbers rise to the right.
    QVERIFY(l.boxes[4].top() > l.boxes[0].top());
    QVERIFY(l.boxes[1].left() > l.boxes[0].left());
    QCOMPARE(l.boxes[1].top(), l.boxes[0].top());
    QVERIFY(l.boxes[27].right() >= l.boxes[3].right());
}

// Prints through the scripted print dialog into a PDF file and renders its first page at
// 96 dpi, so that one screen pixel is one page pixel.
QImage printedPage(RESULT* r, const QString& name)
{
    const QString pdf = QDir(TestEnv::workFolder()).filePath(name + QStringLiteral(".pdf"));
    TestEnv::dialogs().answerPrint(true, [pdf](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
    });
    r->mnuPrint_Click();
    const QString prefix = QDir(TestEnv::workFolder()).filePath(name);
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {"-r", "96", "-png", "-singlefile", pdf, prefix});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace

void tst_classroomviews::init()
{
    TestEnv::reset();
    Module1::LoadSettings();
}

void tst_classroomviews::defaultsStoreNothingAndChangeNothing()
{
    // Start-up writes no default for the two settings.
    QCOMPARE(stored(QStringLiteral("OptFullScreen")), QString());
    QCOMPARE(stored(QStringLiteral("OptPupilsView")), QString());
    RESULT* r = shownResult();
    QVERIFY(!r->mnuPupilsView->isChecked());
    QVERIFY(!r->mnuFullScreen->isChecked());
    QVERIFY(!r->IsFullScreenView());
    QVERIFY(!r->isFullScreen());
    QVERIFY(!r->LeaveFullScreen->isEnabled());
    QCOMPARE(r->ClientArea->size(), Platform::TwipsSize(9525, 6555));
    for (int k = 1; k <= 28; ++k)
        QCOMPARE(r->Label3[std::size_t(k - 1)]->geometry(), designedBox(k));
    QCOMPARE(r->Label4->geometry(), Platform::TwipsRect(4215, 5670, 1095, 315));
    // Esc does nothing on the normal window.
    QTest::keyClick(r, Qt::Key_Escape);
    QVERIFY(!r->IsFullScreenView());
    QCOMPARE(stored(QStringLiteral("OptFullScreen")), QString());
    // The countdown and the main window, likewise.
    WAIT* wait = Forms::Get<WAIT>();
    QVERIFY(!wait->IsFullScreenView());
    QCOMPARE(wait->size(), Platform::TwipsSize(5880, 4530));
    PORONAMI* main = Forms::Get<PORONAMI>();
    QVERIFY(main->mnuFullScreen->isCheckable());
    QVERIFY(!main->mnuFullScreen->isChecked());
    QCOMPARE(main->mnuFullScreen->text(), QStringLiteral("大きく表示(&B)"));
    QCOMPARE(main->mnuFullScreen->shortcut(), QKeySequence(Qt::Key_F11));
    QVERIFY(main->mnuOption->actions().contains(main->mnuFullScreen));
}

void tst_classroomviews::pupilsViewTurnsTheRoomAndIsStored()
{
    RESULT* r = shownResult();
    const Layout teacher = layoutOf(r);
    r->mnuPupilsView->trigger();
    QVERIFY(r->mnuPupilsView->isChecked());
    QCOMPARE(state.OptPupilsView, QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("OptPupilsView")), QStringLiteral("1"));
    const Layout pupils = layoutOf(r);
    checkTurned(pupils);
    // The texts stay with their seats.
    QCOMPARE(r->Label3[0]->text(), QStringLiteral("生徒1"));
    QCOMPARE(r->Label1[0]->text(), QStringLiteral("No.1"));
    // Everything stays inside the strip between toolbar and status bar.
    const QRect band(0, Platform::Px(360), r->ClientArea->width(),
                     Platform::Px(6255) - Platform::Px(360));
    for (const QRect& box : pupils.boxes)
        QVERIFY(band.contains(box));
    QVERIFY(band.contains(pupils.desk));

    r->mnuPupilsView->trigger();
    QVERIFY(!r->mnuPupilsView->isChecked());
    QCOMPARE(stored(QStringLiteral("OptPupilsView")), QStringLiteral("0"));
    QVERIFY(layoutOf(r) == teacher);
}

void tst_classroomviews::pupilsViewTakesItsEarlierKeyOnce_data()
{
    QTest::addColumn<QString>("earlier");  // stored under the earlier key OptTeacherView
    QTest::addColumn<QString>("current");  // stored under OptPupilsView
    QTest::addColumn<QString>("expected"); // the view in force and stored
    QTest::newRow("earlier on") << "1"
                                << ""
                                << "1";
    QTest::newRow("earlier off") << "0"
                                 << ""
                                 << "0";
    QTest::newRow("the new key wins") << "1"
                                      << "0"
                                      << "0";
    QTest::newRow("neither") << ""
                             << ""
                             << "";
}

void tst_classroomviews::pupilsViewTakesItsEarlierKeyOnce()
{
    QFETCH(QString, earlier);
    QFETCH(QString, current);
    QFETCH(QString, expected);
    const auto save = [](const QString& key, const QString& value) {
        if (!value.isEmpty())
            Platform::SaveSetting(Module1::ProgramTitle, Module1::SettingsSection, key, value);
    };
    save(QStringLiteral("OptTeacherView"), earlier);
    save(QStringLiteral("OptPupilsView"), current);
    Module1::LoadSettings();
    QCOMPARE(state.OptPupilsView, expected);
    QCOMPARE(stored(QStringLiteral("OptPupilsView")), expected);
    QCOMPARE(shownResult()->mnuPupilsView->isChecked(), expected == QLatin1String("1"));
    // Once moved, the earlier key is not read again.
    if (!expected.isEmpty()) {
        save(QStringLiteral("OptTeacherView"), expected == QLatin1String("1") ? "0" : "1");
        Module1::LoadSettings();
        QCOMPARE(state.OptPupilsView, expected);
    }
}

void tst_classroomviews::pupilsViewHoldsFromTheStartAndOnThePage()
{
    state.OptPupilsView = QStringLiteral("1");
    RESULT* r = shownResult();
    QVERIFY(r->mnuPupilsView->isChecked());
    checkTurned(layoutOf(r));

    // The page: No.1's box grey at the top left, the desk above it, No.28 at the bottom right.
    QImage page(r->ClientArea->size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    PaintPaperResult(painter, *r, r->ShownSeating());
    painter.end();
    const QRect first = r->Label3[0]->geometry();
    const QRect last = r->Label3[27]->geometry();
    QCOMPARE(page.pixelColor(first.bottomRight() - QPoint(2, 2)), QColor(192, 192, 192));
    QCOMPARE(page.pixelColor(last.bottomRight() - QPoint(2, 2)), QColor(192, 192, 192));
    QVERIFY(first.left() < page.width() / 4 && first.top() < page.height() / 3);
    QVERIFY(last.left() > page.width() / 2 && last.top() > page.height() / 2);
    QCOMPARE(page.pixelColor(r->Label4->geometry().bottomRight() - QPoint(2, 2)),
             QColor(192, 192, 192));
    // Where No.1 stands in the class's view there is now No.28's row's white gap or a box of
    // another seat, never the desk.
    QVERIFY(!r->Label4->geometry().intersects(designedBox(1)));
}

void tst_classroomviews::fullScreenScalesTheRoomEvenly()
{
    RESULT* r = shownResult();
    const Layout normal = layoutOf(r);
    r->mnuFullScreen->trigger();
    QVERIFY(r->mnuFullScreen->isChecked());
    QCOMPARE(stored(QStringLiteral("OptFullScreen")), QStringLiteral("1"));
    QTRY_VERIFY(r->isFullScreen());
    const QRect screen = r->screen()->geometry();
    QTRY_COMPARE(r->geometry().size(), screen.size());
    QVERIFY(r->ClientArea->width() == screen.width());
    // No menu bar above the room.
    QTRY_COMPARE(r->ClientArea->size(), screen.size());

    // One scale for every width and height; the room centred; larger type.
    const Layout large = layoutOf(r);
    const double scale = large.boxes[0].width() / double(normal.boxes[0].width());
    QVERIFY(scale > 1.2);
    for (std::size_t i = 0; i < 28; ++i) {
        QVERIFY(std::abs(large.boxes[i].width() - normal.boxes[i].width() * scale) <= 1.5);
        QVERIFY(std::abs(large.boxes[i].height() - normal.boxes[i].height() * scale) <= 1.5);
        QVERIFY(r->ClientArea->rect().contains(large.boxes[i]));
        QVERIFY(r->ClientArea->rect().contains(large.numbers[i]));
    }
    const int leftGap = large.boxes[3].left();
    const int rightGap = r->ClientArea->width() - 1 - large.boxes[0].right();
    QVERIFY(std::abs(leftGap - rightGap) <= 2);
    QVERIFY(std::abs(r->Label3[0]->font().pixelSize() - 16 * scale) <= 1);
    QCOMPARE(r->Label1[0]->font().pixelSize(), r->Label3[0]->font().pixelSize());
    QCOMPARE(r->Label4->font().pixelSize(), r->Label3[0]->font().pixelSize());
    // The same colours; nothing but the room: no menu bar, toolbar or status bar.
    QCOMPARE(r->Label3[0]->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(r->Label1[0]->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(r->ClientArea->palette().color(QPalette::Window), QColor(128, 128, 128));
    QVERIFY(!r->menuBar()->isVisible());
    QVERIFY(!r->Toolbar1->isVisible());
    QVERIFY(!r->StatusBar1->isVisible());
    QVERIFY(large.desk.top() > large.boxes[0].bottom());
    // The room takes the whole height (or the whole width), a narrow border left, with the
    // gaps above and below alike: no band above it.
    QRect room = large.desk;
    for (std::size_t i = 0; i < 28; ++i)
        room = room.united(large.boxes[i]).united(large.numbers[i]);
    const int top = room.top();
    const int bottom = r->ClientArea->height() - 1 - room.bottom();
    const int left = room.left();
    const int right = r->ClientArea->width() - 1 - room.right();
    const int border = int(Platform::Px(240) * scale) + 3;
    QVERIFY2(
        (top <= border && bottom <= border) || (left <= border && right <= border),
        qPrintable(QStringLiteral("gaps %1 %2 %3 %4").arg(top).arg(bottom).arg(left).arg(right)));
    QVERIFY(std::abs(top - bottom) <= 3);
    // Back in the window, everything is as before.
    r->mnuFullScreen->trigger();
    QVERIFY(r->menuBar()->isVisible());
    QVERIFY(r->Toolbar1->isVisible());
    QVERIFY(r->StatusBar1->isVisible());
    QVERIFY(layoutOf(r) == normal);
}

void tst_classroomviews::wholeScreenKeepsTheCommandsOnARightClickMenu()
{
    RESULT* r = shownResult();
    // On the window, the room has no menu of its own (a menu would wait here to be closed).
    QContextMenuEvent onWindow(QContextMenuEvent::Mouse, QPoint(5, 5),
                               r->ClientArea->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(r->ClientArea, &onWindow);
    QVERIFY(!QApplication::activePopupWidget());

    r->SetFullScreen(true);
    QTRY_VERIFY(r->isFullScreen());
    QList<QAction*> offered;
    QTimer::singleShot(0, [&] {
        if (QWidget* shown = QApplication::activePopupWidget()) {
            offered = shown->actions();
            shown->close();
        }
    });
    // The menu key or a right click on the room (a seat has a menu of its own).
    QContextMenuEvent onRoom(QContextMenuEvent::Keyboard, QPoint(2, 2),
                             r->ClientArea->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(r->ClientArea, &onRoom);
    QVERIFY(offered.contains(r->mnuResultSave));
    QVERIFY(offered.contains(r->mnuPrint));
    QVERIFY(offered.contains(r->mnuSavePicture));
    QVERIFY(offered.contains(r->mnuSaveTable));
    QVERIFY(offered.contains(r->mnuPupilsView));
    QVERIFY(offered.contains(r->mnuFullScreen));
    QVERIFY(offered.contains(r->mnuOK));
    // F11 still leaves though the menu bar is hidden.
    r->activateWindow();
    QTRY_VERIFY(r->isActiveWindow());
    QTest::keyClick(r, Qt::Key_F11);
    QVERIFY(!r->IsFullScreenView());
}

void tst_classroomviews::escAndF11LeaveAndEnterTheWholeScreen()
{
    state.OptFullScreen = QStringLiteral("1");
    RESULT* r = shownResult();
    QTRY_VERIFY(r->isFullScreen());
    QVERIFY(r->mnuFullScreen->isChecked());
    QVERIFY(r->LeaveFullScreen->isEnabled());

    QTest::keyClick(r, Qt::Key_Escape);
    QVERIFY(!r->IsFullScreenView());
    QTRY_VERIFY(!r->isFullScreen());
    QVERIFY(!r->mnuFullScreen->isChecked());
    QCOMPARE(stored(QStringLiteral("OptFullScreen")), QStringLiteral("0"));
    QCOMPARE(r->ClientArea->size(), Platform::TwipsSize(9525, 6555));
    for (int k = 1; k <= 28; ++k)
        QCOMPARE(r->Label3[std::size_t(k - 1)]->geometry(), designedBox(k));
    QCOMPARE(r->Label3[0]->font().pixelSize(), 16);
    QCOMPARE(r->Toolbar1->geometry(), Platform::TwipsRect(0, 0, 9525, 360));
    QCOMPARE(r->StatusBar1->geometry(), Platform::TwipsRect(0, 6255, 9525, 300));

    QTest::keyClick(r, Qt::Key_F11);
    QVERIFY(r->IsFullScreenView());
    QTRY_VERIFY(r->isFullScreen());
    QCOMPARE(stored(QStringLiteral("OptFullScreen")), QStringLiteral("1"));
    QTest::keyClick(r, Qt::Key_F11);
    QVERIFY(!r->IsFullScreenView());
    QCOMPARE(stored(QStringLiteral("OptFullScreen")), QStringLiteral("0"));
}

void tst_classroomviews::pictureAndPageFromTheWholeScreenAreAsAtNormalSize()
{
    RESULT* r = shownResult();
    const QImage normal = r->PaperPicture(2.0);
    r->SetFullScreen(true);
    QTRY_VERIFY(r->isFullScreen());
    QTRY_VERIFY(r->ClientArea->width() > Platform::Px(9525));
    const Layout large = layoutOf(r);
    const QImage fromLarge = r->PaperPicture(2.0);
    QCOMPARE(fromLarge.size(), normal.size());
    QVERIFY(fromLarge == normal);
    // The screen is as large as before.
    QVERIFY(layoutOf(r) == large);
    QVERIFY(r->ClientArea->width() > Platform::Px(9525));
}

void tst_classroomviews::printedPageFromTheDeskAndFromTheWholeScreen()
{
    RESULT* r = shownResult();
    const QImage pupils = printedPage(r, QStringLiteral("pupils"));
    QVERIFY(!pupils.isNull());
    r->mnuPupilsView->trigger();
    const QImage teacher = printedPage(r, QStringLiteral("teacher"));
    QCOMPARE(teacher.size(), pupils.size());
    // The client area is centred on the page.
    const QPoint origin((teacher.width() - r->ClientArea->width()) / 2,
                        (teacher.height() - r->ClientArea->height()) / 2);
    auto grey = [](const QImage& page, const QPoint& p) {
        const QColor c = page.pixelColor(p);
        return std::abs(c.red() - 192) <= 8 && std::abs(c.green() - 192) <= 8 &&
               std::abs(c.blue() - 192) <= 8;
    };
    // No.1's box stands at the top left from the desk, at the bottom right for the class; the
    // desk above the rows on the teacher's page.
    const QPoint turnedFirst = r->Label3[0]->geometry().bottomRight() - QPoint(3, 3) + origin;
    const QPoint designedFirst = designedBox(1).bottomRight() - QPoint(3, 3) + origin;
    QVERIFY(grey(teacher, turnedFirst));
    QVERIFY(grey(pupils, designedFirst));
    QVERIFY(turnedFirst.x() < teacher.width() / 2 && turnedFirst.y() < teacher.height() / 2);
    const QPoint deskPoint = r->Label4->geometry().center() + origin;
    QVERIFY(grey(teacher, deskPoint + QPoint(0, r->Label4->height() / 2 - 3)));
    QVERIFY(deskPoint.y() < turnedFirst.y());
    QVERIFY(teacher != pupils);

    // From the whole screen the page is the same as from the normal window.
    r->SetFullScreen(true);
    QTRY_VERIFY(r->ClientArea->width() > Platform::Px(9525));
    const QImage large = printedPage(r, QStringLiteral("large"));
    QVERIFY(large == teacher);
    QVERIFY(r->Label3[0]->width() > Platform::Px(1575)); // the screen stays large
}

void tst_classroomviews::countdownFillsTheScreenAndKeepsCounting()
{
    const QRect numberBox = Platform::TwipsRect(3630, 2760, 1590, 1500);
    const int digits = Forms::Get<WAIT>()->Label2->font().pixelSize();
    Forms::Unload<WAIT>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.OptFullScreen = QStringLiteral("1");
    WAIT* wait = Forms::Get<WAIT>();
    QVERIFY(wait->isFullScreen());
    wait->show();
    QTRY_VERIFY(wait->isFullScreen());
    const QRect screen = wait->screen()->geometry();
    QTRY_COMPARE(wait->size(), screen.size());
    const double scale = std::min(screen.width() / double(Platform::Px(5880)),
                                  screen.height() / double(Platform::Px(4530)));
    QVERIFY(std::abs(wait->Label2->width() - numberBox.width() * scale) <= 1.5);
    QVERIFY(std::abs(wait->Label2->height() - numberBox.height() * scale) <= 1.5);
    QVERIFY(std::abs(wait->Label2->font().pixelSize() - digits * scale) <= 1);
    QVERIFY(wait->rect().contains(wait->ProgressBar1->geometry()));
    QVERIFY(wait->rect().contains(wait->Label5->geometry()));
    QCOMPARE(wait->Label2->text(), QStringLiteral("10"));
    QCOMPARE(wait->palette().color(QPalette::Window),
             Platform::FromBgr(Module1::ColorFromText(state.CountdownBackColor)));

    // The count goes on; the countdown takes no keys: F11 and Esc leave the whole screen and
    // its setting as they are.
    wait->Timer1_Timer();
    QCOMPARE(wait->Label2->text(), QStringLiteral("9"));
    QTest::keyClick(wait, Qt::Key_F11);
    QTest::keyClick(wait, Qt::Key_Escape);
    QVERIFY(wait->isVisible());
    QVERIFY(wait->IsFullScreenView());
    QCOMPARE(wait->size(), screen.size());
    QCOMPARE(stored(QStringLiteral("OptFullScreen")), QString());
    // Back at the normal size, everything is where it was.
    wait->SetFullScreen(false);
    QVERIFY(!wait->IsFullScreenView());
    QCOMPARE(wait->size(), Platform::TwipsSize(5880, 4530));
    QCOMPARE(wait->Label2->geometry(), numberBox);
    QCOMPARE(wait->Label2->font().pixelSize(), digits);
    QTest::keyClick(wait, Qt::Key_F11);
    QVERIFY(wait->isVisible());
    QVERIFY(!wait->IsFullScreenView());
    wait->Timer1_Timer();
    QCOMPARE(wait->Label2->text(), QStringLiteral("8"));
    wait->Timer1->stop();
    WAIT::TickCounter = 0;
}

void tst_classroomviews::boldCaptionsStayBoldInLargeType_data()
{
    QTest::addColumn<double>("points");
    QTest::newRow("normal size") << 27.75;
    QTest::newRow("just below the outline size") << 47.0;
    QTest::newRow("whole screen, 1366 x 768") << 27.75 * 2.54;
    QTest::newRow("whole screen, 1920 x 1080") << 27.75 * 3.57;
}

void tst_classroomviews::boldCaptionsStayBoldInLargeType()
{
    QFETCH(double, points);
    // The same caption in the countdown's face, bold and not, on white: bold has clearly more
    // ink at every size.
    auto ink = [](bool bold, double size) {
        QLabel label(QStringLiteral("今回は、だれの"));
        label.setFont(Platform::UiFont(QStringLiteral("ＭＳ Ｐ明朝"), size, bold));
        label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Platform::KeepBoldInLargeType(&label);
        label.resize(label.sizeHint() + QSize(20, 20));
        QPalette palette = label.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(palette);
        label.setAutoFillBackground(true);
        const QImage image = label.grab().toImage();
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const double ratio = ink(true, points) / ink(false, points);
    QVERIFY2(ratio > 1.4, qPrintable(QString::number(ratio)));
    QVERIFY2(ratio < 2.4, qPrintable(QString::number(ratio)));
    // Below the outline size Qt's own bold is used unchanged.
    QFont normal = Platform::UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 27.75, true);
    QVERIFY(!Platform::NeedsWidenedOutlines(normal));
    QFont plain = Platform::UiFont(QStringLiteral("ＭＳ Ｐ明朝"), 27.75 * 3.57, false);
    QVERIFY(!Platform::NeedsWidenedOutlines(plain));
}

void tst_classroomviews::mainWindowItemSwitchesTheSetting()
{
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    main->mnuFullScreen->trigger();
    QVERIFY(main->mnuFullScreen->isChecked());
    QCOMPARE(state.OptFullScreen, QStringLiteral("1"));
    QCOMPARE(stored(QStringLiteral("OptFullScreen")), QStringLiteral("1"));
    // The main window itself keeps its size.
    QVERIFY(!main->isFullScreen());

    // A result screen open over the main window follows, and its own switch ticks the main
    // window's item.
    RESULT* r = shownResult();
    QVERIFY(r->IsFullScreenView());
    r->mnuFullScreen->trigger();
    QVERIFY(!r->IsFullScreenView());
    QVERIFY(!main->mnuFullScreen->isChecked());
    main->mnuFullScreen->trigger();
    QVERIFY(r->IsFullScreenView());
    QVERIFY(main->mnuFullScreen->isChecked());
    main->mnuFullScreen->trigger();
    QVERIFY(!main->mnuFullScreen->isChecked());
    QVERIFY(!r->IsFullScreenView());
    QCOMPARE(stored(QStringLiteral("OptFullScreen")), QStringLiteral("0"));

    // A main window loaded afresh shows the stored choice.
    state.OptFullScreen = QStringLiteral("1");
    Forms::Unload<PORONAMI>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(Forms::Get<PORONAMI>()->mnuFullScreen->isChecked());
}

void tst_classroomviews::seatChangeRunsOnTheWholeScreen()
{
    state.OptFullScreen = QStringLiteral("1");
    for (int i = 1; i <= 20; ++i)
        TheClass().addMember(QStringLiteral("生徒%1").arg(i));
    Forms::Get<PORONAMI>()->show();
    bool waitFull = false;
    QTimer::singleShot(0, [&waitFull] {
        WAIT* wait = Forms::IfLoaded<WAIT>();
        if (!wait)
            return;
        waitFull = wait->isFullScreen() && wait->IsFullScreenView();
        for (int tick = 1; tick <= 11 && Forms::IfLoaded<WAIT>(); ++tick)
            wait->Timer1_Timer();
    });
    Commands::SeatChange();
    QVERIFY(waitFull);
    RESULT* r = Forms::IfLoaded<RESULT>();
    QVERIFY(r);
    QVERIFY(r->IsFullScreenView());
    QTRY_VERIFY(r->isFullScreen());
    QTRY_VERIFY(r->Label3[0]->width() > Platform::Px(1575));
    // OK brings the main window back at its own size.
    r->mnuOK_Click();
    PORONAMI* main = Forms::IfLoaded<PORONAMI>();
    QVERIFY(main && main->isVisible());
    QVERIFY(!main->isFullScreen());
    QVERIFY(main->mnuFullScreen->isChecked());
}

void tst_classroomviews::everyViewHoldsForEveryRoomSize_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("4 x 7") << 4 << 7;
    QTest::newRow("6 x 5") << 6 << 5;
    QTest::newRow("8 x 10") << 8 << 10;
    QTest::newRow("3 x 9") << 3 << 9;
    QTest::newRow("1 x 1") << 1 << 1;
}

void tst_classroomviews::everyViewHoldsForEveryRoomSize()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    const Room room = *Room::Sized(columns, rows);
    const int seats = room.SeatCount();
    RESULT* r = Forms::Get<RESULT>();
    r->ShowRoom(room);
    for (int k = 1; k <= seats; ++k)
        r->SetSeatText(k, QStringLiteral("生徒%1").arg(k));
    r->show();
    QCOMPARE(int(r->Label3.size()), seats);
    auto boxes = [&] {
        std::vector<QRect> list;
        for (const QLabel* box : r->Label3)
            list.push_back(box->geometry());
        return list;
    };
    const std::vector<QRect> pupils = boxes();
    const QRect desk = r->Label4->geometry();

    // From the desk: No.1 in the top row at the left, the desk above every seat; rows and
    // positions as turned round; and back again exactly.
    r->mnuPupilsView->trigger();
    const std::vector<QRect> teacher = boxes();
    const QRect turnedDesk = r->Label4->geometry();
    for (int k = 1; k <= seats; ++k) {
        const QRect& box = teacher[std::size_t(k - 1)];
        QVERIFY(turnedDesk.bottom() < box.top());
        QVERIFY(teacher[0].top() <= box.top());
        QVERIFY(teacher[0].left() <= box.left());
        QVERIFY(r->ClientArea->rect().contains(box));
        const QRect number = r->Label1[std::size_t(k - 1)]->geometry();
        QVERIFY(number.bottom() < box.top() + 2);
        // Seat (row, position) from the desk: rows downwards, positions from the left.
        const int row = room.RowOf(k);
        const int position = room.PositionOf(k);
        if (position > 1)
            QVERIFY(box.left() > teacher[std::size_t(room.SeatAt(row, position - 1) - 1)].left());
        if (row > 1)
            QVERIFY(box.top() > teacher[std::size_t(room.SeatAt(row - 1, position) - 1)].top());
    }
    r->mnuPupilsView->trigger();
    QVERIFY(boxes() == pupils);
    QCOMPARE(r->Label4->geometry(), desk);

    // The whole screen: every seat scaled by one factor, inside the screen, room centred.
    r->SetFullScreen(true);
    QTRY_COMPARE(r->ClientArea->width(), r->screen()->geometry().width());
    const std::vector<QRect> large = boxes();
    const double scale = large[0].width() / double(pupils[0].width());
    QVERIFY(scale > 0.5);
    int left = large[0].left(), right = large[0].right();
    for (std::size_t i = 0; i < large.size(); ++i) {
        QVERIFY(std::abs(large[i].height() - pupils[i].height() * scale) <= 1.5);
        QVERIFY(r->ClientArea->rect().contains(large[i]));
        left = std::min(left, large[i].left());
        right = std::max(right, large[i].right());
    }
    // The room is centred: as much space on its left as on its right.
    QVERIFY(std::abs(left - (r->ClientArea->width() - 1 - right)) <= 2 + scale);

    // The picture is the page at three times the normal size, whatever the screen shows.
    const QImage picture = r->PaperPicture(3.0);
    r->SetFullScreen(false);
    QVERIFY(boxes() == pupils);
    QCOMPARE(picture.size(), r->ClientArea->size() * 3);
    QVERIFY(picture == r->PaperPicture(3.0));

    // The sheet: one line per seat, an empty line, a line per row and the desk's line, after
    // its heading line (the class and the date) when it has one.
    const QByteArray csv = ResultExport::SeatTableCsv(r->ShownSeating(), false);
    const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 1 + seats + 1 + rows + 1 + 1); // the last split is empty
    QCOMPARE(lines.at(seats), QStringLiteral("%1,%2,%3,生徒%1").arg(seats).arg(rows).arg(columns));
    QCOMPARE(lines.at(seats + 2).count(QLatin1Char(',')), columns - 1);
    QVERIFY(lines.at(seats + 2).startsWith(QStringLiteral("生徒%1").arg(seats)));
    QVERIFY(lines.at(seats + 1 + rows).endsWith(QStringLiteral("生徒1")));
    QVERIFY(lines.at(seats + 2 + rows).contains(QStringLiteral("教卓")));
}

// On the school laptop's screen, where every room's result screen opens at its normal size.
PORONAMI_TEST_MAIN_ON_SCREEN(tst_classroomviews, "laptop-screen.json")
#include "tst_classroomviews.moc"
