// The page, the picture and the sheet say what they are: the printed heading (off by default),
// the picture and the sheet always with the class and the date; boys and girls told apart by
// a 男/女 tag as well as by colour, both colours readable on the grey box.
#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/results/resultfile.h"
#include "core/room.h"
#include "platform/clock.h"
#include "platform/forms.h"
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
#include <QProcess>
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
    void blackAndWhitePrintOfThePageStillTellsBoysFromGirls();
    void anotherSeatingShownKeepsNoMarksOfTheOneBefore();
    void seatBoxesKeepTheirWholeFrameMarkedOrNot();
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

// Runs a tool to its end; false (with the reason in `problem`) when it fails.
bool run(const QString& tool, const QStringList& arguments, QString* problem)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *problem = tool + QStringLiteral(" failed: ") + process.errorString() + QLatin1Char(' ') +
                   QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

// The printed page as a school printer in black and white prints it: the PDF the print
// command writes, rendered by pdftoppm at `dpi` and turned into black and white by ImageMagick
// (grey levels, then each pixel black or white at half way). A null picture when a tool fails.
QImage blackAndWhitePage(RESULT* r, const QString& name, int dpi, QString* problem)
{
    const QString pdf = inWork(name + QStringLiteral(".pdf"));
    const QString page = inWork(name);
    const QString bw = inWork(name + QStringLiteral("-bw.png"));
    Road::printToPdf(r, pdf);
    if (!run(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
              QStringLiteral("-singlefile"), pdf, page},
             problem) ||
        !run(QStringLiteral("convert"),
             {page + QStringLiteral(".png"), QStringLiteral("-colorspace"), QStringLiteral("Gray"),
              QStringLiteral("-threshold"), QStringLiteral("50%"), bw},
             problem))
        return {};
    return QImage(bw).convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the two pictures (of one size) differ, and how many are black in `a`.
struct Ink {
    int differing = 0;
    int blackInA = 0;
};
Ink compareInk(const QImage& a, const QImage& b)
{
    Ink ink;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            ink.differing += (a.pixel(x, y) & 0xffffff) != (b.pixel(x, y) & 0xffffff);
            ink.blackInA += qGray(a.pixel(x, y)) < 128;
        }
    return ink;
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

void tst_papers::blackAndWhitePrintOfThePageStillTellsBoysFromGirls()
{
    // Two seats with the same name, a boy's and a girl's, printed; then the same with the two
    // the other way round. In black and white the names' blue and red are both black: the
    // 男/女 tags must still tell the two apart.
    RESULT* r = Road::resultShowing(seats());
    r->SetSeatText(1, QStringLiteral("同じ名前"));
    r->SetSeatText(2, QStringLiteral("同じ名前"));
    const int dpi = 150;
    const auto pageOf = [&](RESULT::SeatMark first, RESULT::SeatMark second, const QString& name) {
        r->SetSeatMark(1, first);
        r->SetSeatMark(2, second);
        QString problem;
        const QImage page = blackAndWhitePage(r, name, dpi, &problem);
        if (page.isNull())
            qWarning("%s", qPrintable(problem));
        return page;
    };
    const QImage boyGirl = pageOf(RESULT::SeatMark::Boy, RESULT::SeatMark::Girl, "boy-girl");
    const QImage girlBoy = pageOf(RESULT::SeatMark::Girl, RESULT::SeatMark::Boy, "girl-boy");
    QVERIFY(!boyGirl.isNull() && !girlBoy.isNull());
    QCOMPARE(boyGirl.size(), girlBoy.size());

    // The client area is printed at its screen size, centred on the paper.
    const QSize client = r->ClientArea->size();
    const double scale = dpi / 96.0;
    const auto onPage = [&](const QRect& rect) {
        const QPointF centre(boyGirl.width() / 2.0, boyGirl.height() / 2.0);
        const QPointF topLeft = centre + (QPointF(rect.topLeft()) -
                                          QPointF(client.width() / 2.0, client.height() / 2.0)) *
                                             scale;
        return QRectF(topLeft, QSizeF(rect.size()) * scale).toAlignedRect();
    };
    for (int seat = 1; seat <= 2; ++seat) {
        const QLabel* box = r->Label3[std::size_t(seat - 1)];
        QVERIFY(SexTagOf(box));
        const QRect tag = onPage(SexTagOf(box)->geometry().translated(box->pos()));
        // The tag is printed in black, and most of its ink changes with the mark: 男 and 女
        // are told apart.
        const Ink ink = compareInk(boyGirl.copy(tag), girlBoy.copy(tag));
        QVERIFY2(ink.blackInA > tag.width() * tag.height() / 20,
                 qPrintable(QString::number(ink.blackInA)));
        QVERIFY2(ink.differing * 2 > ink.blackInA,
                 qPrintable(QStringLiteral("%1 of %2").arg(ink.differing).arg(ink.blackInA)));
    }
}

void tst_papers::anotherSeatingShownKeepsNoMarksOfTheOneBefore()
{
    // A seat change's boys and girls marked; then a saved result opened from the history on
    // the same screen: its seats are other pupils, not marked by the seating before.
    RESULT* r = Road::resultShowing(seats());
    const QColor plain = r->Label3[2]->palette().color(QPalette::WindowText);
    r->SetSeatMark(1, RESULT::SeatMark::Boy);
    r->SetSeatMark(2, RESULT::SeatMark::Girl);
    QStringList other;
    for (int k = 1; k <= 28; ++k)
        other << QStringLiteral("別の%1").arg(k);
    QVERIFY(ResultFile::WriteResultFile(inWork(QStringLiteral("前回.RLT")),
                                        Seating::asShown(Room(), other))
                .ok);
    Commands::OpenHistoryEntry(1, QStringLiteral("前回.RLT"));
    QCOMPARE(Forms::IfLoaded<RESULT>(), r);
    for (int seat = 1; seat <= 2; ++seat) {
        const QLabel* box = r->Label3[std::size_t(seat - 1)];
        QCOMPARE(box->text(), other.at(seat - 1));
        QVERIFY(!SexTagOf(box));
        QCOMPARE(box->accessibleDescription(), QStringLiteral("No.%1").arg(seat));
        QCOMPARE(box->palette().color(QPalette::WindowText), plain);
    }
}

void tst_papers::seatBoxesKeepTheirWholeFrameMarkedOrNot()
{
    // A boy's box with its tag, a box whose mark was taken off, and one never marked: each
    // shows its frame on all four sides, in the colour of its name.
    RESULT* r = Road::resultShowing(seats());
    r->SetSeatMark(1, RESULT::SeatMark::Boy);
    r->SetSeatMark(2, RESULT::SeatMark::Girl);
    r->SetSeatMark(2, RESULT::SeatMark::None);
    QCoreApplication::processEvents();
    for (int seat = 1; seat <= 3; ++seat) {
        QLabel* box = r->Label3[std::size_t(seat - 1)];
        const QImage picture = box->grab().toImage();
        const QColor frame = box->palette().color(QPalette::WindowText);
        const int w = picture.width(), h = picture.height();
        for (const QPoint& edge :
             {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 4, 0), QPoint(w / 4, h - 1)})
            QVERIFY2(picture.pixelColor(edge) == frame,
                     qPrintable(QStringLiteral("No.%1 at %2,%3: %4")
                                    .arg(seat)
                                    .arg(edge.x())
                                    .arg(edge.y())
                                    .arg(picture.pixelColor(edge).name())));
    }
    QVERIFY(SexTagOf(r->Label3[0]));
}

QTEST_MAIN(tst_papers)
#include "tst_papers.moc"
