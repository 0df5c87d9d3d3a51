// The page, the picture and the sheet say what they are: the printed heading (off by default),
// the picture and the sheet always with the class and the date; boys and girls told apart by
// a 男/女 tag as well as by colour, both colours readable on the grey box.
#include "core/classmodel.h"
#include "core/module1.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "results/paper_heading.h"
#include "results/result.h"
#include "results/seatmarks.h"
#include "support/road.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <cmath>

using Module1::state;
using TestFiles::inWork;

class tst_papers : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { TestEnv::destroyAllWindows(); }
    void printedHeadingIsOptInAndNamesClassDateAndView_data();
    void printedHeadingIsOptInAndNamesClassDateAndView();
    void pictureAndSheetAlwaysNameClassAndDate();
    void sexTagsTellBoysFromGirlsWithoutColour();
};

namespace {

QStringList seats()
{
    QStringList names;
    for (int k = 1; k <= 28; ++k)
        names << QStringLiteral("生徒%1").arg(k);
    return names;
}

// The text of the PDF's page as pdftotext reads it, or the reason it could not.
QString printedText(RESULT* r)
{
    const QString pdf = inWork(QStringLiteral("page.pdf"));
    QFile::remove(pdf);
    Road::printToPdf(r, pdf);
    return Road::pdfText(pdf);
}

double luminance(const QColor& c)
{
    const auto linear = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

void tst_papers::init()
{
    TestEnv::reset();
    Module1::LoadSettings();
    state.TodayText = QStringLiteral("2026/12/20");
}

void tst_papers::printedHeadingIsOptInAndNamesClassDateAndView_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("pupilsView");
    QTest::addColumn<QString>("heading"); // empty: none on the page
    QTest::newRow("missing") << QString() << false << QString();
    QTest::newRow("off") << "0" << false << QString();
    QTest::newRow("on") << "1" << false
                        << QStringLiteral("2年1組　2026/12/20 の席替え　先生から見た向き");
    QTest::newRow("on, pupils' view")
        << "1" << true << QStringLiteral("2年1組　2026/12/20 の席替え　生徒から見た向き");
}

void tst_papers::printedHeadingIsOptInAndNamesClassDateAndView()
{
    QFETCH(QString, setting);
    QFETCH(bool, pupilsView);
    QFETCH(QString, heading);
    state.OptPrintHeading = setting;
    state.OptPupilsView = pupilsView ? QStringLiteral("1") : QString();
    RESULT* r = Road::resultShowing(seats());
    TheClass().setRosterFile(inWork(QStringLiteral("2年1組.MEM")));
    QCOMPARE(r->mnuPrintHeading->text(), QStringLiteral("見出しの印刷(&M)"));
    QCOMPARE(r->mnuPrintHeading->isChecked(), setting == QLatin1String("1"));
    const QString page = printedText(r);
    QVERIFY2(page.contains(QStringLiteral("生徒28")), qPrintable(page));
    if (heading.isEmpty()) {
        QVERIFY(!page.contains(QStringLiteral("席替え")));
        QVERIFY(!page.contains(QStringLiteral("2年1組")));
    } else {
        QVERIFY2(page.simplified().contains(heading.simplified()), qPrintable(page));
    }
    // The item switches the setting and stores it.
    r->mnuPrintHeading->trigger();
    const QString flipped = setting == QLatin1String("1") ? "0" : "1";
    QCOMPARE(state.OptPrintHeading, flipped);
    QCOMPARE(Platform::GetSetting(Module1::ProgramTitle, Module1::SettingsSection,
                                  QStringLiteral("OptPrintHeading")),
             flipped);
    QCOMPARE(r->mnuPrintHeading->isChecked(), flipped == QLatin1String("1"));
}

void tst_papers::pictureAndSheetAlwaysNameClassAndDate()
{
    RESULT* r = Road::resultShowing(seats());
    TheClass().setRosterFile(inWork(QStringLiteral("2年1組.MEM")));
    const PaperHeading heading = HeadingOf(*r);
    QCOMPARE(heading.className, QStringLiteral("2年1組"));
    QCOMPARE(heading.date, QStringLiteral("2026/12/20"));
    // The picture: dark text in the strip above the room, where the page is otherwise white.
    const QImage picture = r->PaperPicture(1.0);
    int dark = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 100;
    QVERIFY(dark > 50);
    // The sheet's first line.
    const QString path = inWork(QStringLiteral("席.csv"));
    TestEnv::dialogs().answerFile(path);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    r->mnuSaveTable->trigger();
    QFile sheet(path);
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    const QString first = QString::fromUtf8(sheet.readLine()).remove(QChar(0xFEFF)).trimmed();
    QCOMPARE(first, QStringLiteral("2年1組,2026/12/20 の席替え"));
    QCOMPARE(QString::fromUtf8(sheet.readLine()).trimmed(),
             QStringLiteral("座席番号,前から何列目,右から何番目,氏名"));

    // A result read from its file is named by the file and dated by its saving.
    const QString saved = inWork(QStringLiteral("3年4組.RLT"));
    TestFiles::writeBytes(saved, QByteArray("a\r\n"));
    QFile savedFile(saved);
    QVERIFY(savedFile.open(QIODevice::ReadWrite));
    QVERIFY(savedFile.setFileTime(QDateTime(QDate(2026, 4, 8), QTime(9, 0)),
                                  QFileDevice::FileModificationTime));
    savedFile.close();
    r->FileName = saved;
    QCOMPARE(HeadingOf(*r).Text(), QStringLiteral("3年4組　2026/04/08 の席替え　先生から見た向き"));
}

void tst_papers::sexTagsTellBoysFromGirlsWithoutColour()
{
    RESULT* r = Road::resultShowing(seats());
    // No sexes set: no tag, and the page as always.
    for (const QLabel* box : r->Label3)
        QVERIFY(!SexTagOf(box));
    r->SetSeatMark(1, RESULT::SeatMark::Boy);
    r->SetSeatMark(2, RESULT::SeatMark::Girl);
    r->SetSeatMark(3, RESULT::SeatMark::Girl);
    r->SetSeatMark(3, RESULT::SeatMark::None);
    const QColor grey(192, 192, 192);
    const struct {
        int seat;
        QString tag;
    } marked[] = {{1, QStringLiteral("男")}, {2, QStringLiteral("女")}};
    for (const auto& m : marked) {
        const QLabel* box = r->Label3[std::size_t(m.seat - 1)];
        const QLabel* tag = SexTagOf(box);
        QVERIFY(tag);
        QCOMPARE(tag->text(), m.tag);
        QVERIFY(tag->isVisible());
        QVERIFY(box->rect().contains(tag->geometry()));
        QVERIFY(contrast(box->palette().color(QPalette::WindowText), grey) >= 4.5);
        QCOMPARE(tag->palette().color(QPalette::WindowText),
                 box->palette().color(QPalette::WindowText));
        // The name keeps the rest of the box to itself.
        QVERIFY(box->contentsMargins().right() >= tag->width());
    }
    QVERIFY(!SexTagOf(r->Label3[2]));
    // In black and white (as a school printer prints) the two tags still differ: the page's
    // boxes of No.1 and No.2 hold the same name length, only the tags tell them apart.
    r->SetSeatText(1, QStringLiteral("同じ名前"));
    r->SetSeatText(2, QStringLiteral("同じ名前"));
    const QImage page = r->PaperPicture(2.0).convertToFormat(QImage::Format_Mono,
                                                             Qt::MonoOnly | Qt::ThresholdDither);
    const auto tagPicture = [&](int seat) {
        const QLabel* box = r->Label3[std::size_t(seat - 1)];
        const QRect tag = SexTagOf(box)->geometry().translated(box->pos());
        return page.copy(QRect(tag.topLeft() * 2, tag.size() * 2));
    };
    const QImage boy = tagPicture(1), girl = tagPicture(2);
    QCOMPARE(boy.size(), girl.size());
    QVERIFY(boy != girl);
    // A seat emptied shows no tag.
    r->SetSeatText(2, QString());
    QVERIFY(SexTagOf(r->Label3[1])->isHidden());
}

QTEST_MAIN(tst_papers)
#include "tst_papers.moc"
