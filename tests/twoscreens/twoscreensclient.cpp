// The main window and the result screen on an X server with two screens: the main window on
// the screen named by the first argument (1 or 2), the whole-screen choice as the second ("-"
// for none, the default), 28 names on the seats, then 大きく表示 ("F11" as the fourth argument),
// or the result opened with 大きく表示 stored ("stored"). Once the result fills a screen it
// writes its own picture of itself to the file named by the third argument and prints
// "ready MAIN RESULT X Y W H" (the screens' numbers, 1 up, and the result's geometry on its
// screen). It stays on the screen until it is ended, so that the screens can be read meanwhile.
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

// Processes events until the condition holds or a minute has passed; a failure is told on
// standard error and ends the client.
template <typename Condition> void waitFor(Condition condition, const char* what)
{
    if (!QTest::qWaitFor(condition, 60000)) {
        std::fprintf(stderr, "twoscreensclient: %s did not happen\n", what);
        std::exit(2);
    }
}

int numberOf(const QScreen* screen)
{
    return int(QGuiApplication::screens().indexOf(const_cast<QScreen*>(screen))) + 1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: twoscreensclient MAINSCREEN CHOICE PICTURE.png F11|stored\n");
        return 2;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int mainScreen = QString::fromLocal8Bit(argv[1]).toInt();
    if (screens.size() != 2 || mainScreen < 1 || mainScreen > 2) {
        std::fprintf(stderr, "twoscreensclient: %d screens\n", int(screens.size()));
        return 3;
    }
    TestEnv::reset();
    FixedClock clock;
    Platform::SetClock(&clock);
    const QString choice = QString::fromLocal8Bit(argv[2]);
    Module1::state.OptFullScreenDisplay = choice == QLatin1String("-") ? QString() : choice;

    PORONAMI* main = Forms::Get<PORONAMI>();
    main->setScreen(screens.at(mainScreen - 1));
    main->move(screens.at(mainScreen - 1)->geometry().topLeft() + QPoint(40, 40));
    main->show();
    waitFor([&] { return QTest::qWaitForWindowExposed(main, 1000); }, "showing the main window");
    waitFor([&] { return main->screen() == screens.at(mainScreen - 1); },
            "the main window on its screen");

    const bool stored = QString::fromLocal8Bit(argv[4]) == QLatin1String("stored");
    if (stored)
        Module1::state.OptFullScreen = QStringLiteral("1");
    RESULT* result = Forms::Get<RESULT>();
    for (int k = 1; k <= 28; ++k)
        result->SetSeatText(k, QStringLiteral("生徒%1").arg(k));
    result->show();
    waitFor([&] { return QTest::qWaitForWindowExposed(result, 1000); }, "showing the result");
    if (!stored)
        result->mnuFullScreen->trigger();
    waitFor(
        [&] {
            return result->isFullScreen() && result->geometry() == result->screen()->geometry() &&
                   QTest::qWaitForWindowExposed(result, 100);
        },
        "the whole screen");
    // Drawn once more at its size before its picture is taken.
    QTest::qWait(500);
    if (!result->grab().save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "twoscreensclient: cannot write %s\n", argv[3]);
        return 2;
    }
    const QRect at = result->geometry().translated(-result->screen()->geometry().topLeft());
    std::printf("ready %d %d %d %d %d %d\n", numberOf(main->screen()), numberOf(result->screen()),
                at.x(), at.y(), at.width(), at.height());
    std::fflush(stdout);
    return app.exec();
}
