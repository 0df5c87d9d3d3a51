// The result screen as a client of a real compositor: shown with 28 names, taken to the whole
// screen with 大きく表示 and back, then its own picture of itself written to the file named by
// the first argument and "ready" on standard output. It stays on the screen until it is ended, so
// that the compositor's view of it can be read meanwhile.
#include "platform/clock.h"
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
        std::fprintf(stderr, "resultclient: %s did not happen\n", what);
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: resultclient PICTURE.png\n");
        return 2;
    }
    TestEnv::reset();
    // A clock that stands still keeps the status bar's date and time as in the picture.
    FixedClock clock;
    Platform::SetClock(&clock);
    RESULT* result = Forms::Get<RESULT>();
    for (int k = 1; k <= 28; ++k)
        result->SetSeatText(k, QStringLiteral("生徒%1").arg(k));
    result->show();
    waitFor([&] { return QTest::qWaitForWindowExposed(result, 1000); }, "showing the window");
    const QSize normal = result->size();

    result->mnuFullScreen->trigger();
    waitFor([&] { return result->isFullScreen() && result->size() == result->screen()->size(); },
            "entering the whole screen");
    result->mnuFullScreen->trigger();
    // The size is fixed again, at once or once the compositor has answered; the window then
    // takes that size, unless the compositor holds it at another (its picture then differs
    // from what the compositor shows, and the test says so).
    waitFor(
        [&] {
            return !result->isFullScreen() && result->minimumSize() == normal &&
                   result->maximumSize() == normal;
        },
        "leaving the whole screen");
    if (!QTest::qWaitFor([&] { return result->size() == normal; }, 5000))
        std::fprintf(stderr, "resultclient: the window kept another size than its normal one\n");
    if (!result->grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "resultclient: cannot write %s\n", argv[1]);
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    return app.exec();
}
