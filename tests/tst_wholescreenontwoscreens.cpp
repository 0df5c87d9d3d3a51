// 大きく表示 on a machine with two screens, under an X server of its own (Xvfb with two
// screens): the whole screen goes to the screen the teacher chose, by default to the one
// without the main window, and fills it with the room alone.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_wholescreenontwoscreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeScreenFillsTheChosenScreenWithTheRoom_data();
    void wholeScreenFillsTheChosenScreenWithTheRoom();

private:
    QProcess m_server;
    QString m_display; // ":N", once the server runs
    QTemporaryDir m_folder;
};

namespace {

const QSize kScreens[] = {{1920, 1080}, {1280, 1024}};

// The whole of X screen `screen` (0 up) as ImageMagick's import reads it; a null picture when it
// cannot, `problem` saying why.
QImage screenView(const QString& display, int screen, const QString& file, QString* problem)
{
    QProcess import;
    import.setProcessChannelMode(QProcess::MergedChannels);
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-display"), QStringLiteral("%1.%2").arg(display).arg(screen),
                  QStringLiteral("-window"), QStringLiteral("root"), file});
    if (!import.waitForFinished(60000) || import.exitStatus() != QProcess::NormalExit ||
        import.exitCode() != 0) {
        *problem = QStringLiteral("import failed: ") + QString::fromLocal8Bit(import.readAll());
        return {};
    }
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Whether every pixel of the picture's outer band `width` pixels wide has the colour.
bool bandIs(const QImage& image, int width, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inBand =
                y < width || x < width || y >= image.height() - width || x >= image.width() - width;
            if (inBand && (image.pixel(x, y) & 0xffffff) != (colour & 0xffffff))
                return false;
        }
    return true;
}

// The number of pixels that differ in colour between two pictures of one size.
int differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
    return count;
}

int pixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return count;
}

} // namespace

void tst_wholescreenontwoscreens::initTestCase()
{
    QVERIFY(m_folder.isValid());
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb cannot be started: it is not installed");
    // -displayfd: the server takes a free display number and tells it on standard output.
    // What the server says goes to a file: unread in a pipe it would stop the server once the
    // pipe is full (it speaks at every client's start).
    m_server.setStandardErrorFile(m_folder.filePath(QStringLiteral("xvfb.log")));
    m_server.start(xvfb,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(kScreens[0].width()).arg(kScreens[0].height()),
                    QStringLiteral("-screen"), QStringLiteral("1"),
                    QStringLiteral("%1x%2x24").arg(kScreens[1].width()).arg(kScreens[1].height())});
    if (!m_server.waitForStarted(30000))
        QSKIP("Xvfb cannot be started");
    if (!QTest::qWaitFor(
            [&] { return m_server.canReadLine() || m_server.state() != QProcess::Running; },
            60000) ||
        !m_server.canReadLine())
        QSKIP("Xvfb cannot be started (its messages are in xvfb.log of the test's folder)");
    m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine()).trimmed();
}

void tst_wholescreenontwoscreens::cleanupTestCase()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(30000))
        m_server.kill();
    m_server.waitForFinished();
}

void tst_wholescreenontwoscreens::wholeScreenFillsTheChosenScreenWithTheRoom_data()
{
    QTest::addColumn<int>("mainScreen");
    QTest::addColumn<QString>("choice"); // "-": none stored, the default
    QTest::addColumn<QString>("how");    // F11 on the result's window, or stored: opened so
    QTest::addColumn<int>("wholeScreen");
    QTest::newRow("main window on 1, default") << 1 << "-"
                                               << "F11" << 2;
    QTest::newRow("main window on 2, default") << 2 << "-"
                                               << "F11" << 1;
    QTest::newRow("main window on 1, screen 1 chosen") << 1 << "1"
                                                       << "F11" << 1;
    QTest::newRow("main window on 1, opened on the whole screen") << 1 << "-"
                                                                  << "stored" << 2;
}

void tst_wholescreenontwoscreens::wholeScreenFillsTheChosenScreenWithTheRoom()
{
    QFETCH(int, mainScreen);
    QFETCH(QString, choice);
    QFETCH(QString, how);
    QFETCH(int, wholeScreen);
    const QString picture = m_folder.filePath(QStringLiteral("result.png"));
    QFile::remove(picture);
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Qt's xcb connection copies the server's vendor name with strndup from a reply that has
    // no terminating zero; AddressSanitizer's strict string checks read past it. The copy is
    // bounded, so under the sanitizers the client runs without that one check.
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":strict_string_checks=0"));
    client.setProcessEnvironment(environment);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(QStringLiteral(PORONAMI_TWO_SCREENS_CLIENT),
                 {QString::number(mainScreen), choice, picture, how});
    QVERIFY2(client.waitForStarted(), qPrintable(client.errorString()));
    const auto stopClient = qScopeGuard([&] {
        client.terminate();
        if (!client.waitForFinished(30000))
            client.kill();
        client.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(client.canReadLine() || client.state() != QProcess::Running, 120000);
    const QStringList ready = QString::fromLatin1(client.readLine()).split(QLatin1Char(' '));
    QCOMPARE(ready.size(), 7);
    QCOMPARE(ready.at(0), QStringLiteral("ready"));
    QCOMPARE(ready.at(1).toInt(), mainScreen);
    QCOMPARE(ready.at(2).toInt(), wholeScreen);
    const QSize size = kScreens[wholeScreen - 1];
    QCOMPARE(QRect(ready.at(3).toInt(), ready.at(4).toInt(), ready.at(5).toInt(),
                   ready.at(6).trimmed().toInt()),
             QRect(QPoint(0, 0), size));

    // The result as it drew itself: the room alone, no menu bar, toolbar or status bar, grey
    // all round it.
    const QImage drawn = QImage(picture).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(drawn.size(), size);
    QVERIFY(bandIs(drawn, 4, qRgb(128, 128, 128)));
    QVERIFY(pixelsOf(drawn, qRgb(192, 192, 192)) > size.width() * size.height() / 8);

    // What the screen shows is exactly that picture, over the whole screen.
    QString problem;
    QImage shown;
    const QString shot = m_folder.filePath(QStringLiteral("screen.png"));
    // The server may show the last frame a little later; ten seconds at most.
    QElapsedTimer waited;
    waited.start();
    do {
        shown = screenView(m_display, wholeScreen - 1, shot, &problem);
        if (differing(shown, drawn) == 0 || !problem.isEmpty())
            break;
        QTest::qWait(200);
    } while (waited.elapsed() < 10000);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(shown.size(), size);
    QCOMPARE(differing(shown, drawn), 0);
}

QTEST_MAIN(tst_wholescreenontwoscreens)
#include "tst_wholescreenontwoscreens.moc"
