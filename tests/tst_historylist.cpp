// The history list as school machines meet it: two windows saving at once, a list damaged by
// hand or by a disk, a pipe in its place, and a hand-made list longer than the menu numbers.
#include "core/module1.h"
#include "core/results/historylist.h"
#include "mainwindow/poronami.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "results/result.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <atomic>
#include <thread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using TestFiles::cp932Lines;
using TestFiles::inWork;
using TestFiles::readBytes;
using TestFiles::writeBytes;

namespace {

QString listFile()
{
    return inWork(Module1::HistoryListName);
}

// Files of the working folder whose name starts with the list's, other than the list.
QStringList setAsideFiles()
{
    return QDir(TestEnv::workFolder())
        .entryList({Module1::HistoryListName + QStringLiteral(".damaged-*")},
                   QDir::Files | QDir::System);
}

} // namespace

class tst_historylist : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup() { TestEnv::destroyAllWindows(); }
    void damagedListIsSetAsideAndANewOneStarted_data();
    void damagedListIsSetAsideAndANewOneStarted();
    void saveTellsOnceThatTheListWasSetAside();
    void twoWindowsSavingAtOnceLoseNoEntry();
    void aPipeAsTheListDoesNotHoldTheProgram();
    void everyItemOfALongListOpensTheFileItShows();
};

void tst_historylist::damagedListIsSetAsideAndANewOneStarted_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("pruneToo"); // the delete command's prune meets it instead
    const QByteArray good = cp932Lines({"a.RLT", "b.RLT"});
    QTest::newRow("a byte that is no character") << good + "c\xFF.RLT\r\n" << false;
    QTest::newRow("a NUL byte") << good + QByteArray("c\0.RLT\r\n", 8) << false;
    QTest::newRow("a line over 4,096 bytes") << good + QByteArray(5000, 'x') + "\r\n" << false;
    QTest::newRow("a list over 1 MB") << good + QByteArray(1100000, 'y') << false;
    QTest::newRow("an unclosed quote running on") << "\"" + QByteArray(6000, 'z') << false;
    QTest::newRow("met by the prune") << good + "c\xFF.RLT\r\n" << true;
}

// The list is renamed aside with its bytes whole, a new one is started, and later saves work.
void tst_historylist::damagedListIsSetAsideAndANewOneStarted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, pruneToo);
    FixedClock clock; // 2007-03-04 12:05
    Platform::SetClock(&clock);
    writeBytes(listFile(), bytes);

    const History::ListResult first =
        pruneToo ? History::PruneHistoryList(TestEnv::workFolder())
                 : History::AppendToHistoryList("new.RLT", TestEnv::workFolder());
    QVERIFY2(first.ok, qPrintable(first.error));
    QCOMPARE(setAsideFiles().size(), 1);
    QCOMPARE(first.setAside, inWork(setAsideFiles().first()));
    QCOMPARE(setAsideFiles().first(), Module1::HistoryListName + ".damaged-20070304-120500");
    QCOMPARE(readBytes(first.setAside), bytes);
    QCOMPARE(readBytes(listFile()), pruneToo ? QByteArray() : cp932Lines({"new.RLT"}));

    // The next save finds a sound list: nothing more is set aside.
    const History::ListResult next =
        History::AppendToHistoryList("next.RLT", TestEnv::workFolder());
    QVERIFY(next.ok);
    QVERIFY(next.setAside.isEmpty());
    QCOMPARE(History::ReadHistoryList(TestEnv::workFolder()),
             pruneToo ? QStringList{"next.RLT"} : QStringList({"new.RLT", "next.RLT"}));
    QCOMPARE(setAsideFiles().size(), 1);
    Platform::SetClock(nullptr);
}

void tst_historylist::saveTellsOnceThatTheListWasSetAside()
{
    writeBytes(listFile(), cp932Lines({"a.RLT"}) + QByteArray(5000, 'x') + "\r\n");
    RESULT* r = Forms::Get<RESULT>();
    r->SetSeatText(1, "山田");
    r->show();
    TestEnv::dialogs().answerFile(inWork("結果.RLT"));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    r->mnuResultSave_Click();

    const auto messages = TestEnv::dialogs().messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].icon, Platform::MsgIcon::Warning);
    QCOMPARE(messages[0].title, QString("過去ﾛｸﾞの確認"));
    QCOMPARE(messages[0].text,
             History::SetAsideMessage(QDir::current().filePath(Module1::HistoryListName),
                                      inWork(setAsideFiles().value(0))));
    QVERIFY(messages[0].text.contains(setAsideFiles().value(0)));
    QCOMPARE(messages[1].text, QString("ぽろなみ結果を保存しました。"));
    QCOMPARE(readBytes(listFile()), cp932Lines({"結果.RLT"}));
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
}

// Two windows saving into one folder with no gap between the saves: every entry is kept.
void tst_historylist::twoWindowsSavingAtOnceLoseNoEntry()
{
    constexpr int rounds = 20;
    constexpr int perWindow = 7; // 14 entries fit the 15 of the list
    const QString folder = TestEnv::workFolder();
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(listFile());
        std::atomic<int> failures{0};
        std::atomic<bool> go{false};
        auto window = [&](const QString& who) {
            while (!go.load()) {
            }
            for (int i = 0; i < perWindow; ++i)
                if (!History::AppendToHistoryList(QStringLiteral("%1%2.RLT").arg(who).arg(i),
                                                  folder)
                         .ok)
                    ++failures;
        };
        std::thread first(window, QStringLiteral("A"));
        std::thread second(window, QStringLiteral("B"));
        go = true;
        first.join();
        second.join();
        QCOMPARE(failures.load(), 0);
        QStringList listed = History::ReadHistoryList(folder);
        listed.sort();
        QStringList expected;
        for (const QString& who : {QStringLiteral("A"), QStringLiteral("B")})
            for (int i = 0; i < perWindow; ++i)
                expected << QStringLiteral("%1%2.RLT").arg(who).arg(i);
        expected.sort();
        QCOMPARE(listed, expected);
    }
    QVERIFY(!QFile::exists(listFile() + ".lock"));
}

// A pipe named as the list is no list: start-up does not wait on it, and a save sets it aside.
void tst_historylist::aPipeAsTheListDoesNotHoldTheProgram()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a named pipe");
#else
    QCOMPARE(::mkfifo(QFile::encodeName(listFile()).constData(), 0600), 0);
    // Without the check the reader would wait for a writer: one comes after two seconds, so
    // that a failing test ends.
    std::thread writer([path = QFile::encodeName(listFile())] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    QElapsedTimer clock;
    clock.start();
    History::ListResult read;
    QCOMPARE(History::ReadHistoryList(TestEnv::workFolder(), &read), QStringList());
    const qint64 waited = clock.elapsed();
    writer.join();
    QVERIFY2(waited < 1000, "the pipe was opened");
    QVERIFY(!read.ok);

    const History::ListResult saved = History::AppendToHistoryList("a.RLT", TestEnv::workFolder());
    QVERIFY(saved.ok);
    QCOMPARE(setAsideFiles().size(), 1);
    QCOMPARE(readBytes(listFile()), cp932Lines({"a.RLT"}));
#endif
}

// More than 255 entries: numbers are reused, yet every item opens the file it shows.
void tst_historylist::everyItemOfALongListOpensTheFileItShows()
{
    QStringList names;
    for (int i = 1; i <= 300; ++i) {
        names << QStringLiteral("r%1.RLT").arg(i);
        writeBytes(inWork(names.last()), cp932Lines({QStringLiteral("生徒%1").arg(i)}));
    }
    writeBytes(listFile(), cp932Lines(names));
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    QList<QAction*> items;
    for (QAction* a : main->mnuLog->actions())
        if (!a->isSeparator() && a != main->mnuResult)
            items << a;
    QCOMPARE(items.size(), 300);
    for (const int i : {1, 2, 45, 255, 256, 257, 300}) {
        QAction* item = items.at(i - 1);
        QCOMPARE(item->text(), names.at(i - 1));
        item->trigger();
        RESULT* r = Forms::IfLoaded<RESULT>();
        QVERIFY(r);
        QCOMPARE(r->Label3[0]->text(), QStringLiteral("生徒%1").arg(i));
    }
    QVERIFY(TestEnv::dialogs().asked.isEmpty());
}

QTEST_MAIN(tst_historylist)
#include "tst_historylist.moc"
