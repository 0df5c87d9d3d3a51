// The countdown screen: its look, its timeline of numbers, faces and bar, and that nothing
// the user does can end it early.
#include "core/module1.h"
#include "platform/colors.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "seatchange/wait.h"
#include "support/testenv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <functional>

using Module1::state;

class tst_countdown : public QObject {
    Q_OBJECT
private slots:
    void init();
    void labelsAtTheirPlaces_data();
    void labelsAtTheirPlaces();
    void windowHasNoTitleAndAnHourglass();
    void timeline_data();
    void timeline();
    void closesItselfOnTheEleventhTickAndStartsAfreshNextTime();
    void colours_data();
    void colours();
    void numberStandsWhollyInsideItsBox();
    void inputCannotEndIt_data();
    void inputCannotEndIt();
    void realTimerRunsTheWholeCountdown();
    void secondsAreCountedFromTheFirstPaint();
};

namespace {

// Expected texts, spelt by code point: U+3000 ideographic space, U+FF3C / U+FF0F full-width
// reverse solidus and solidus, U+30FB katakana middle dot, U+FF9F half-width semi-voiced mark.
const QString kOpeningFace = QString::fromUtf16(u"\uFF3C(^_^)\uFF0F");
const QStringList kFaces = {
    QString::fromUtf16(u" (;\uFF9Fo\uFF9F)"),   // 0
    QString::fromUtf16(u" (^_^;)"),             // 1
    QString::fromUtf16(u"\u3000o(^_^)\uFF0F"),  // 2
    QString::fromUtf16(u"\uFF3C(^_^)o"),        // 3
    QString::fromUtf16(u"\u3000o(^_^)o"),       // 4
    QString::fromUtf16(u"\u3000\\(^_^)\uFF0F"), // 5
    QString::fromUtf16(u"\uFF3C(^_^)\uFF0F"),   // 6
    QString::fromUtf16(u"\uFF3C(^_^)\\"),       // 7
    QString::fromUtf16(u"\u3000o(^_^)o"),       // 8
    QString::fromUtf16(u"\u3000o(^_^)\uFF0F"),  // 9
};

QLabel* labelByNumber(WAIT* wait, int n)
{
    const std::array<QLabel*, 8> labels{nullptr,      wait->Label1, wait->Label2, wait->Label3,
                                        wait->Label4, wait->Label5, wait->Label6, wait->Label7};
    return labels[std::size_t(n)];
}

int px(int twips)
{
    return qRound(twips / 15.0);
}

QRect twips(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// What one tick left on the screen.
struct Step {
    QString number;
    QString face;
    int bar = -1;
    bool visible = false;
};

Step look(WAIT* wait)
{
    if (!wait)
        return {};
    return {wait->Label2->text(), wait->Label6->text(), wait->ProgressBar1->value(),
            wait->isVisible()};
}

// Shows the countdown modally, as the seat change does, and runs `during` inside the modal
// loop. `during` must end the countdown (by stepping its timer); a safety net steps it to
// its end afterwards so that a fault cannot leave the test hanging in the modal loop.
// Returns whether the screen was the active modal window while it ran.
bool runModal(const std::function<void(WAIT*)>& during)
{
    WAIT* wait = Forms::Get<WAIT>();
    bool modal = false;
    QTimer::singleShot(0, [during, &modal] {
        WAIT* shown = Forms::IfLoaded<WAIT>();
        modal = shown && QApplication::activeModalWidget() == shown;
        during(shown);
        for (int i = 0; i < 20 && Forms::IfLoaded<WAIT>(); ++i)
            Forms::IfLoaded<WAIT>()->Timer1_Timer();
    });
    wait->exec();
    return modal;
}

} // namespace

void tst_countdown::init()
{
    TestEnv::reset();
    WAIT::TickCounter = 0;
    state.CountdownBackColor = QStringLiteral("&HFF");
    state.CountdownForeColor = QStringLiteral("&HFFFFFF");
}

void tst_countdown::labelsAtTheirPlaces_data()
{
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("bold");

    QTest::newRow("Label4") << 4 << QString::fromUtf16(u"今回は、だれの")
                            << twips(360, 240, 3855, 555) << true;
    QTest::newRow("Label5") << 5 << QString::fromUtf16(u"隣りかなぁ\u30FB\u30FB\u30FB。(*^_^*)")
                            << twips(360, 960, 5295, 555) << true;
    QTest::newRow("Label6") << 6 << kOpeningFace << twips(360, 1800, 2205, 555) << true;
    QTest::newRow("Label7") << 7 << QString::fromUtf16(u"わくわく、どきどき\u30FB\u30FB\u30FB。")
                            << twips(2640, 2070, 2895, 285) << true;
    QTest::newRow("Label1") << 1 << QString::fromUtf16(u"結果が出るまであと\u30FB\u30FB\u30FB")
                            << twips(360, 2850, 2955, 285) << true;
    QTest::newRow("Label2") << 2 << QStringLiteral("10") << twips(3630, 2760, 1590, 1500) << false;
    QTest::newRow("Label3") << 3 << QString::fromUtf16(u"秒") << twips(5310, 3720, 375, 375)
                            << true;
}

void tst_countdown::labelsAtTheirPlaces()
{
    QFETCH(int, label);
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    QFETCH(bool, bold);

    WAIT* wait = Forms::Get<WAIT>();
    wait->show();
    QLabel* shown = labelByNumber(wait, label);
    QCOMPARE(shown->text(), text);
    QCOMPARE(shown->geometry(), rect);
    QCOMPARE(shown->font().bold(), bold);
    QCOMPARE(shown->parentWidget(), wait);
}

void tst_countdown::windowHasNoTitleAndAnHourglass()
{
    WAIT* wait = Forms::Get<WAIT>();
    const Qt::WindowFlags flags = wait->windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(wait->cursor().shape(), Qt::WaitCursor);
    QCOMPARE(wait->size(), QSize(px(5880), px(4530)));
    QCOMPARE(wait->minimumSize(), wait->maximumSize());
    QVERIFY(wait->isModal());

    QCOMPARE(wait->ProgressBar1->geometry(), twips(240, 3540, 3045, 495));
    QCOMPARE(wait->ProgressBar1->minimum(), 0);
    QCOMPARE(wait->ProgressBar1->maximum(), 100);
    QCOMPARE(wait->ProgressBar1->value(), 0);
    // The seat change starts the timer; the screen's load leaves it waiting.
    QCOMPARE(wait->Timer1->interval(), 1000);
    QCOMPARE(wait->Timer1->timerType(), Qt::PreciseTimer);
    QVERIFY(!wait->Timer1->isActive());
}

void tst_countdown::timeline_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("bar");

    QTest::newRow("opening") << 0 << "10" << kOpeningFace << 0;
    for (int tick = 1; tick <= 10; ++tick) {
        const int number = 10 - tick;
        QTest::addRow("tick %d", tick)
            << tick << QString::number(number) << kFaces.at(number) << tick * 10;
    }
}

void tst_countdown::timeline()
{
    QFETCH(int, ticks);
    QFETCH(QString, number);
    QFETCH(QString, face);
    QFETCH(int, bar);

    WAIT* wait = Forms::Get<WAIT>();
    wait->show();
    for (int i = 0; i < ticks; ++i)
        wait->Timer1_Timer();
    QCOMPARE(wait->Label2->text(), number);
    QCOMPARE(wait->Label6->text(), face);
    QCOMPARE(wait->ProgressBar1->value(), bar);
    QVERIFY(wait->isVisible());
    // The counter wraps when the bar is full, so it is 0 again when the countdown ends.
    QCOMPARE(int(WAIT::TickCounter), ticks % 10);
}

void tst_countdown::closesItselfOnTheEleventhTickAndStartsAfreshNextTime()
{
    for (int run = 1; run <= 2; ++run) {
        QList<Step> steps;
        const bool modal = runModal([&steps](WAIT* wait) {
            steps << look(wait);
            for (int tick = 1; tick <= 11; ++tick) {
                wait->Timer1_Timer();
                steps << look(Forms::IfLoaded<WAIT>());
            }
        });
        QVERIFY(modal);
        QCOMPARE(steps.size(), 12);
        QCOMPARE(steps.at(0).number, QStringLiteral("10"));
        QCOMPARE(steps.at(0).face, kOpeningFace);
        QCOMPARE(steps.at(0).bar, 0);
        for (int tick = 1; tick <= 10; ++tick) {
            QCOMPARE(steps.at(tick).number, QString::number(10 - tick));
            QCOMPARE(steps.at(tick).face, kFaces.at(10 - tick));
            QCOMPARE(steps.at(tick).bar, tick * 10);
            QVERIFY(steps.at(tick).visible);
        }
        // The eleventh tick unloads the screen; the modal display has returned.
        QVERIFY(!steps.at(11).visible);
        QVERIFY(!Forms::IfLoaded<WAIT>());
        QCOMPARE(int(WAIT::TickCounter), 0);
    }
}

void tst_countdown::colours_data()
{
    QTest::addColumn<QString>("backText");
    QTest::addColumn<QString>("foreText");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("fore");

    QTest::newRow("stored defaults: red and white")
        << "&HFF"
        << "&HFFFFFF" << QColor(255, 0, 0) << QColor(255, 255, 255);
    QTest::newRow("first run: dark red")
        << "192"
        << "&HFFFFFF" << QColor(192, 0, 0) << QColor(255, 255, 255);
    QTest::newRow("chosen in decimal") << "16711680"
                                       << "65280" << QColor(0, 0, 255) << QColor(0, 255, 0);
}

void tst_countdown::colours()
{
    QFETCH(QString, backText);
    QFETCH(QString, foreText);
    QFETCH(QColor, back);
    QFETCH(QColor, fore);

    state.CountdownBackColor = backText;
    state.CountdownForeColor = foreText;
    WAIT* wait = Forms::Get<WAIT>();
    wait->show();

    for (int n : {1, 3, 4, 5, 6, 7})
        QCOMPARE(labelByNumber(wait, n)->palette().color(QPalette::WindowText), fore);
    QCOMPARE(wait->Label2->palette().color(QPalette::WindowText), back);
    // The bar keeps the platform's look.
    QCOMPARE(wait->ProgressBar1->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Window));

    // As painted: the window's background, and the inside of the number box (its top left,
    // clear of the digits) in the inverted colours.
    const QImage image = wait->grab().toImage();
    QCOMPARE(image.pixelColor(2, 2), back);
    const QPoint inBox = wait->Label2->geometry().topLeft() + QPoint(4, 4);
    QCOMPARE(image.pixelColor(inBox), fore);
}

void tst_countdown::numberStandsWhollyInsideItsBox()
{
    WAIT* wait = Forms::Get<WAIT>();
    wait->show();
    for (int tick = 0; tick <= 10; ++tick) {
        if (tick > 0)
            wait->Timer1_Timer();
        // Digits are drawn in the window's red on white; a margin of white must remain
        // along the inside of every edge, or the digits are cut.
        const QImage image = wait->Label2->grab().toImage();
        const QRect inside = wait->Label2->contentsRect();
        int digitPixels = 0;
        int onMargin = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (image.pixelColor(x, y).green() > 128)
                    continue;
                ++digitPixels;
                if (y < inside.top() + 2 || y > inside.bottom() - 2 || x < inside.left() + 1 ||
                    x > inside.right() - 1)
                    ++onMargin;
            }
        QVERIFY2(digitPixels > 100, qPrintable(wait->Label2->text()));
        QVERIFY2(onMargin == 0, qPrintable(wait->Label2->text()));
    }
}

void tst_countdown::inputCannotEndIt_data()
{
    QTest::addColumn<QString>("input");
    for (const char* input : {"Escape", "Return", "Space", "click", "double click", "close"})
        QTest::newRow(input) << QString::fromLatin1(input);
}

void tst_countdown::inputCannotEndIt()
{
    QFETCH(QString, input);

    Step afterInput;
    int closedAtTick = 0;
    runModal([&](WAIT* wait) {
        for (int tick = 1; tick <= 3; ++tick)
            wait->Timer1_Timer();
        if (input == QLatin1String("Escape"))
            QTest::keyClick(wait, Qt::Key_Escape);
        else if (input == QLatin1String("Return"))
            QTest::keyClick(wait, Qt::Key_Return);
        else if (input == QLatin1String("Space"))
            QTest::keyClick(wait, Qt::Key_Space);
        else if (input == QLatin1String("click"))
            QTest::mouseClick(wait->Label2, Qt::LeftButton);
        else if (input == QLatin1String("double click"))
            QTest::mouseDClick(wait, Qt::LeftButton);
        else
            wait->close();
        QCoreApplication::processEvents();
        afterInput = look(Forms::IfLoaded<WAIT>());
        for (int tick = 4; tick <= 11 && Forms::IfLoaded<WAIT>(); ++tick) {
            wait->Timer1_Timer();
            if (!Forms::IfLoaded<WAIT>())
                closedAtTick = tick;
        }
    });
    QVERIFY(afterInput.visible);
    QCOMPARE(afterInput.number, QStringLiteral("7"));
    QCOMPARE(afterInput.bar, 30);
    QCOMPARE(closedAtTick, 11);
}

// The one run of the real timer: eleven seconds.
void tst_countdown::realTimerRunsTheWholeCountdown()
{
    WAIT* wait = Forms::Get<WAIT>();
    QStringList numbers;
    // Connected after the screen's own handler, so it sees what each tick left.
    QObject::connect(wait->Timer1, &QTimer::timeout, wait, [&numbers] {
        WAIT* shown = Forms::IfLoaded<WAIT>();
        numbers << (shown ? shown->Label2->text() : QStringLiteral("closed"));
    });
    wait->Timer1->start();
    wait->exec();
    QCOMPARE(numbers, (QStringList{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0", "closed"}));
    QVERIFY(!Forms::IfLoaded<WAIT>());
}

namespace {

// Notes the first paint of the number box.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(WAIT* wait) : m_wait(wait) {}
    QElapsedTimer sincePaint;
    QString number;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !sincePaint.isValid()) {
            sincePaint.start();
            number = m_wait->Label2->text();
        }
        return false;
    }

private:
    WAIT* m_wait;
};

} // namespace

void tst_countdown::secondsAreCountedFromTheFirstPaint()
{
    // The seat change starts the timer, then shows the window; a busy machine may take long
    // between the two. "10" must still stand for a whole second once it can be seen.
    WAIT* wait = Forms::Get<WAIT>();
    FirstPaint firstPaint(wait);
    wait->Label2->installEventFilter(&firstPaint);
    wait->Timer1->start();
    QTest::qSleep(600);
    wait->show();
    QTRY_VERIFY(firstPaint.sincePaint.isValid());
    QCOMPARE(firstPaint.number, QStringLiteral("10"));
    QCoreApplication::processEvents();
    QCOMPARE(wait->Label2->text(), QStringLiteral("10"));
    // When the first tick is due, counted from the paint.
    const qint64 due = firstPaint.sincePaint.elapsed() + wait->Timer1->remainingTime();
    QVERIFY2(due > 700, qPrintable(QString::number(due)));
    wait->Timer1->stop();
}

QTEST_MAIN(tst_countdown)
#include "tst_countdown.moc"
