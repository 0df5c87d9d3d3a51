// The result screen under a real Wayland compositor (weston, headless, drawing in memory):
// after 大きく表示 and back, what the compositor shows of the window is the window as the
// program draws it, with its toolbar, seats and status bar, not a white area.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

class tst_wholescreenunderwayland : public QObject {
    Q_OBJECT
private slots:
    void resultWindowIsDrawnAgainAfterLeavingTheWholeScreen();
};

namespace {

// A plain blue background, no panel, no screen lock and no animations: every pixel that is not
// the background belongs to the program's window.
const char kWestonSettings[] = "[core]\n"
                               "idle-time=0\n"
                               "[shell]\n"
                               "background-color=0xff204060\n"
                               "panel-position=none\n"
                               "locking=false\n"
                               "animation=none\n"
                               "startup-animation=none\n";

// The compositor's whole output, read by weston-screenshooter into a fresh folder (its file is
// named after the second it was taken). A null picture when the shooter fails; `problem` says
// why.
QImage compositorView(const QProcessEnvironment& environment, const QString& folder,
                      QString* problem)
{
    QTemporaryDir shotFolder(folder + QStringLiteral("/shot-XXXXXX"));
    QProcess shooter;
    shooter.setProcessEnvironment(environment);
    shooter.setWorkingDirectory(shotFolder.path());
    shooter.setProcessChannelMode(QProcess::MergedChannels);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(60000)) {
        *problem = QStringLiteral("weston-screenshooter did not finish: ") +
                   QString::fromLocal8Bit(shooter.readAll());
        shooter.kill();
        shooter.waitForFinished();
        return {};
    }
    if (shooter.exitStatus() != QProcess::NormalExit || shooter.exitCode() != 0) {
        *problem = QStringLiteral("weston-screenshooter failed: ") +
                   QString::fromLocal8Bit(shooter.readAll());
        return {};
    }
    const QStringList shots = QDir(shotFolder.path()).entryList({QStringLiteral("*.png")});
    if (shots.size() != 1) {
        *problem = QStringLiteral("weston-screenshooter wrote %1 pictures").arg(shots.size());
        return {};
    }
    return QImage(shotFolder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle that holds every pixel of another colour than `background`.
QRect otherThan(const QImage& image, QRgb background)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) != (background & 0xffffff))
                found |= QRect(x, y, 1, 1);
    }
    return found;
}

bool allOf(const QImage& image, QRgb colour)
{
    return !image.isNull() && otherThan(image, colour).isEmpty();
}

// Whether `part` stands somewhere in `whole`, pixel for pixel (both in Format_RGB32).
bool holds(const QImage& whole, const QImage& part)
{
    const auto rowAt = [](const QImage& image, int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y)) + x;
    };
    const auto bytes = std::size_t(part.width()) * sizeof(QRgb);
    for (int top = 0; top + part.height() <= whole.height(); ++top)
        for (int left = 0; left + part.width() <= whole.width(); ++left) {
            int y = 0;
            while (y < part.height() &&
                   std::memcmp(rowAt(whole, left, top + y), rowAt(part, 0, y), bytes) == 0)
                ++y;
            if (y == part.height())
                return true;
        }
    return false;
}

} // namespace

void tst_wholescreenunderwayland::resultWindowIsDrawnAgainAfterLeavingTheWholeScreen()
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    QVERIFY2(!weston.isEmpty(), "weston is not installed (scripts/debian-packages.txt)");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The compositor's runtime folder is private to this test, with a socket of its own.
    QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner));
    const QString settings = folder.filePath(QStringLiteral("weston.ini"));
    {
        QFile file(settings);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kWestonSettings);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("poronami-test"));

    // --debug lets clients other than weston's own use the screenshooter. With idle-time=0 the
    // output never goes to sleep: a sleeping output is not drawn, and a shot waits for a
    // drawing that never comes.
    QProcess compositor;
    compositor.setProcessEnvironment(environment);
    compositor.setProcessChannelMode(QProcess::ForwardedChannels);
    compositor.start(
        weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                 QStringLiteral("--socket=poronami-test"), QStringLiteral("--width=1024"),
                 QStringLiteral("--height=768"), QStringLiteral("--idle-time=0"),
                 QStringLiteral("--debug"), QStringLiteral("--config=") + settings,
                 QStringLiteral("--log=") + folder.filePath(QStringLiteral("weston.log"))});
    QVERIFY2(compositor.waitForStarted(), qPrintable(compositor.errorString()));
    const auto stopCompositor = qScopeGuard([&] {
        compositor.terminate();
        if (!compositor.waitForFinished(30000))
            compositor.kill();
        compositor.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(QStringLiteral("poronami-test.lock"))) &&
                                 QFile::exists(folder.filePath(QStringLiteral("poronami-test"))),
                             60000);

    // The shell has drawn its background over the whole output.
    QString problem;
    QImage view;
    const QRgb background = qRgb(0x20, 0x40, 0x60);
    QTRY_VERIFY_WITH_TIMEOUT(
        (view = compositorView(environment, folder.path(), &problem), allOf(view, background)) ||
            !problem.isEmpty(),
        60000);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The result screen, with the title bar Qt draws on it under Wayland, as teachers see it.
    const QString picture = folder.filePath(QStringLiteral("window.png"));
    QProcess client;
    QProcessEnvironment clientEnvironment = environment;
    clientEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    clientEnvironment.remove(QStringLiteral("QT_WAYLAND_DISABLE_WINDOWDECORATION"));
    client.setProcessEnvironment(clientEnvironment);
    client.setProcessChannelMode(QProcess::SeparateChannels);
    client.setReadChannel(QProcess::StandardOutput);
    client.start(QStringLiteral(PORONAMI_RESULT_CLIENT), {picture});
    QVERIFY2(client.waitForStarted(), qPrintable(client.errorString()));
    const auto stopClient = qScopeGuard([&] {
        client.terminate();
        if (!client.waitForFinished(30000))
            client.kill();
        client.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(client.canReadLine() || client.state() != QProcess::Running, 120000);
    QCOMPARE(client.readLine(), QByteArray("ready\n"));
    const QImage drawn = QImage(picture).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!drawn.isNull());

    // Once the compositor has the window's last frame, it shows the window as the program
    // drew it, under the title bar.
    QTRY_VERIFY_WITH_TIMEOUT((view = compositorView(environment, folder.path(), &problem),
                              !problem.isEmpty() || holds(view, drawn)),
                             10000);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

QTEST_MAIN(tst_wholescreenunderwayland)
#include "tst_wholescreenunderwayland.moc"
