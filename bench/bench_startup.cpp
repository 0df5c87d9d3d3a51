// Start-up time and peak memory of the program against a bare Qt program.
//
//   bench_startup [starts]          (default 25 starts of each, alternating)
//
// Each start is a child process of this benchmark: "--child program" runs the program's own
// start-up (ProgramStart::Main with the splash off) and "--child bare" shows an empty
// QMainWindow with a menu bar, a toolbar and a status bar. A child prints the monotonic
// clock at the first paint of its main window and exits; the parent takes the time from just
// before it started the child, and the child's maximum resident set from wait4().
// Run it under the platform to be measured, e.g. `xvfb-run -a ./build/bench/bench_startup`.
//
// The settings folder of the starts lies beside the benchmark (in the build folder), not in
// the temporary folder, which is often a RAM disk: a settings save that waits for the disk
// costs what it costs a teacher only on a real disk. BENCH_STARTUP_HOME names another folder.
// The benchmark also says whether the counted starts wrote the settings file at all (a start
// that finds every setting stored writes nothing).
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "mainwindow/programstart.h"
#include "platform/forms.h"
#include "platform/settings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Prints the time of the first paint of `window` and ends the process.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QObject* window) : m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && isInside(watched)) {
            std::printf("%lld\n", monotonicNs());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    bool isInside(QObject* o) const
    {
        for (; o; o = o->parent())
            if (o == m_window)
                return true;
        return false;
    }
    QObject* m_window;
};

int runChild(int argc, char** argv, bool program)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("poronami"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (program) {
        FirstPaint* watcher = nullptr;
        // The main window is created inside Main; watch for it as soon as it exists.
        struct Creation : QObject {
            FirstPaint** watcher;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (!*watcher && e->type() == QEvent::Show && qobject_cast<PORONAMI*>(o)) {
                    *watcher = new FirstPaint(o);
                    qApp->installEventFilter(*watcher);
                }
                return false;
            }
        } creation;
        creation.watcher = &watcher;
        app.installEventFilter(&creation);
        ProgramStart::Main();
        return app.exec();
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"));
    window.addToolBar(QStringLiteral("tools"))->addAction(QStringLiteral("Open"));
    window.statusBar()->showMessage(QStringLiteral("ready"));
    window.resize(641, 481);
    FirstPaint watcher(&window);
    app.installEventFilter(&watcher);
    window.show();
    return app.exec();
}

struct Sample {
    double ms;
    long maxRssKb;
};

bool runOnce(const char* self, const char* mode, const std::string& home, Sample* out)
{
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0 &&
            std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
            envStrings.emplace_back(*e);
    envStrings.push_back("XDG_CONFIG_HOME=" + home + "/config");
    envStrings.push_back("XDG_DATA_HOME=" + home + "/data");
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    char* args[] = {const_cast<char*>(self), const_cast<char*>("--child"), const_cast<char*>(mode),
                    nullptr};
    const long long start = monotonicNs();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, &actions, nullptr, args, envp.data()) != 0)
        return false;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    char buffer[64] = {};
    ssize_t n = read(pipeFd[0], buffer, sizeof buffer - 1);
    close(pipeFd[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (n <= 0)
        return false;
    out->ms = double(std::atoll(buffer) - start) / 1e6;
    out->maxRssKb = usage.ru_maxrss;
    return true;
}

// What kind of file system holds the folder, for the report.
const char* fileSystemKind(const QString& folder)
{
    struct statfs info {};
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return "unknown";
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x01021994UL:
        return "tmpfs (a RAM disk: saves do not wait for a disk)";
    case 0xEF53UL:
        return "ext4";
    case 0x58465342UL:
        return "xfs";
    case 0x9123683EUL:
        return "btrfs";
    case 0x794C7630UL:
        return "overlayfs";
    default:
        return "other";
    }
}

// The settings file's identity and time: changed when a start rewrote it.
struct Stamp {
    ino_t inode = 0;
    long long mtimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {info.st_ino,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, std::strcmp(argv[2], "program") == 0);

    const int starts = argc > 1 ? std::atoi(argv[1]) : 25;
    char self[4096] = {};
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0)
        return 1;
    const QString homeRoot = qEnvironmentVariableIsEmpty("BENCH_STARTUP_HOME")
                                 ? QFileInfo(QString::fromLocal8Bit(self)).absolutePath()
                                 : qEnvironmentVariable("BENCH_STARTUP_HOME");
    QTemporaryDir home(QDir(homeRoot).filePath(QStringLiteral("bench-startup-XXXXXX")));
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a settings folder in %s\n", qPrintable(homeRoot));
        return 1;
    }
    const std::string homePath = home.path().toStdString();
    // The splash is off, as a teacher who has turned it off would start the program; the
    // setting is written here, once, so that no child pays for writing it.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(homePath + "/config"));
    Platform::SaveSetting(Module1::ProgramTitle, Module1::SettingsSection,
                          QStringLiteral("OptLogo"), QStringLiteral("0"));
    // The program's working folder is its own folder here (the build folder), as for a
    // teacher who runs it from where it was unpacked.
    std::vector<double> programMs, bareMs, programRss, bareRss;
    // One warm-up start of each, not counted (disk cache, font cache); the program's first
    // start stores the settings that are missing.
    Sample s{};
    runOnce(self, "program", homePath, &s);
    runOnce(self, "bare", homePath, &s);
    const QString settingsFile =
        QDir(home.path())
            .filePath(QStringLiteral("config/poronami/%1.ini").arg(Module1::ProgramTitle));
    const Stamp before = stampOf(settingsFile);
    for (int i = 0; i < starts; ++i) {
        if (runOnce(self, "program", homePath, &s)) {
            programMs.push_back(s.ms);
            programRss.push_back(double(s.maxRssKb));
        }
        if (runOnce(self, "bare", homePath, &s)) {
            bareMs.push_back(s.ms);
            bareRss.push_back(double(s.maxRssKb));
        }
    }
    if (programMs.empty() || bareMs.empty()) {
        std::fprintf(stderr, "no start measured\n");
        return 1;
    }
    const double pm = median(programMs), bm = median(bareMs);
    const double pr = median(programRss), br = median(bareRss);
    std::printf("settings folder: %s, %s\n", home.path().toLocal8Bit().constData(),
                fileSystemKind(home.path()));
    std::printf("settings file written by the counted starts: %s\n",
                stampOf(settingsFile) == before ? "no" : "yes");
    std::printf("starts: %zu program, %zu bare (platform %s)\n", programMs.size(), bareMs.size(),
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default"
                                                     : qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("start to first paint, median: program %.1f ms, bare %.1f ms, ratio %.3f\n", pm, bm,
                pm / bm);
    std::printf("maximum resident set, median: program %.0f KiB, bare %.0f KiB, ratio %.3f\n", pr,
                br, pr / br);
    return 0;
}
