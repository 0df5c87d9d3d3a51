// What the program settles before its windows: the private runtime folder and a start
// without any display, which must end with an explanation rather than a crash.
#include "platform/startup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Checks Platform::PrepareRuntimeFolder in temporary folders, and the built program as a child
// process that has no display to open. With XDG_RUNTIME_DIR unset, the function either returns a
// private folder and exports it in that variable, or returns an empty string and leaves the
// variable unset. Because the variable belongs to the whole process, init saves and clears it
// before each test and row, and cleanup puts it back. The child gets an environment of its own, so
// those changes stay out of this process.
class tst_startenvironment : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void runtimeFolderIsPreparedOnlyWhenSafe_data();
    void runtimeFolderIsPreparedOnlyWhenSafe();
    void runtimeFolderOfTheSessionIsKept();
    void startWithoutDisplayExplainsAndExits_data();
    void startWithoutDisplayExplainsAndExits();

private:
    QByteArray savedRuntimeFolder;
    // Kept apart from the value because qgetenv returns an empty array both for an unset variable
    // and for one set to nothing, and cleanup must restore the right one.
    bool hadRuntimeFolder = false;
};

namespace {

// The folder Qt itself falls back to: <temp>/runtime-<user name>.
QString RuntimeFolderIn(const QString& tempFolder)
{
    // A user id without a passwd entry gives null here; the number then takes the place of the
    // name, as in runtime-1000.
    const passwd* entry = getpwuid(geteuid());
    const QString user =
        entry != nullptr ? QFile::decodeName(entry->pw_name) : QString::number(geteuid());
    return tempFolder + QStringLiteral("/runtime-") + user;
}

int ModeOf(const QString& path)
{
    struct stat info {};
    // lstat looks at a link itself, not at its target. The -1 matches no mode, so a missing path
    // fails the comparison.
    if (lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

} // namespace

void tst_startenvironment::init()
{
    hadRuntimeFolder = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    savedRuntimeFolder = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
}

void tst_startenvironment::cleanup()
{
    if (hadRuntimeFolder)
        qputenv("XDG_RUNTIME_DIR", savedRuntimeFolder);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

void tst_startenvironment::runtimeFolderIsPreparedOnlyWhenSafe_data()
{
    QTest::addColumn<QString>("existing"); // "", "folder" or "link"
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("used");
    QTest::newRow("missing: created private") << QString() << 0 << true;
    QTest::newRow("private folder of this user") << QStringLiteral("folder") << 0700 << true;
    QTest::newRow("folder others can read") << QStringLiteral("folder") << 0755 << false;
    QTest::newRow("link to a private folder") << QStringLiteral("link") << 0700 << false;
}

void tst_startenvironment::runtimeFolderIsPreparedOnlyWhenSafe()
{
    QFETCH(QString, existing);
    QFETCH(int, mode);
    QFETCH(bool, used);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString folder = RuntimeFolderIn(temp.path());
    if (existing == QStringLiteral("folder")) {
        QVERIFY(QDir().mkpath(folder));
        // Set explicitly, since the mode mkpath gives depends on the umask.
        QVERIFY(chmod(QFile::encodeName(folder).constData(), mode_t(mode)) == 0);
    } else if (existing == QStringLiteral("link")) {
        // The target is private to this user, so the link itself is the one thing left to refuse.
        const QString target = temp.path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(target));
        QVERIFY(chmod(QFile::encodeName(target).constData(), mode_t(mode)) == 0);
        QVERIFY(QFile::link(target, folder));
    }
    const QString prepared = Platform::PrepareRuntimeFolder(temp.path());
    if (used) {
        QCOMPARE(prepared, folder);
        QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), folder);
        QCOMPARE(ModeOf(folder), 0700);
    } else {
        QVERIFY(prepared.isEmpty());
        QVERIFY(!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"));
    }
}

void tst_startenvironment::runtimeFolderOfTheSessionIsKept()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    qputenv("XDG_RUNTIME_DIR", "/run/user/4242");
    QVERIFY(Platform::PrepareRuntimeFolder(temp.path()).isEmpty());
    QCOMPARE(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/run/user/4242"));
    QVERIFY(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void tst_startenvironment::startWithoutDisplayExplainsAndExits_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("sessionType");
    QTest::newRow("X11 without a display") << QStringLiteral("xcb") << QString();
    // Qt picks Wayland first and falls back to X11; here neither can be opened.
    QTest::newRow("Wayland session without Wayland or X") << QString() << QStringLiteral("wayland");
}

void tst_startenvironment::startWithoutDisplayExplainsAndExits()
{
    QFETCH(QString, platform);
    QFETCH(QString, sessionType);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removes what the tester's desktop passes on, so that each row adds back just the variables
    // it is about.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!sessionType.isEmpty()) {
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), sessionType);
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("no-such-wayland"));
    }
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    // A relative WAYLAND_DISPLAY is looked up in this folder; it is new and empty, so
    // no-such-wayland cannot lead to a socket.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PORONAMI_PROGRAM), {});
    QVERIFY(program.waitForFinished(30000));
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), Platform::NoDisplayExitCode);
    QVERIFY2(errors.contains(Platform::NoDisplayMessage()), qPrintable(errors));
}

// Creates a QCoreApplication only, so the test itself also runs without a display.
QTEST_GUILESS_MAIN(tst_startenvironment)
#include "tst_startenvironment.moc"
