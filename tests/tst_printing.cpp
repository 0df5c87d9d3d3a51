// Printing the result screen: the paper form on the pages (white, black numbers, rows and
// status bar left off as set), one page per copy, drawn with real text, the job named, the
// screen unchanged; the status-bar option and the non-print rows dialog.
#include "core/commands.h"
#include "core/module1.h"
#include "core/results/resultfile.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "results/nopline.h"
#include "results/result.h"
#include "support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>

// Module1::state is shared by the tests and the program, so init reloads it for each data row.
// Tests that need particular print options set them with setOptions before calling shownResult.
class tst_printing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { TestEnv::destroyAllWindows(); }
    void printedPagesShowPaperForm_data();
    void printedPagesShowPaperForm();
    void printedPageHoldsTextNotAnImage();
    void pageEdgesStayWhite();
    void printJobNamedAfterResult_data();
    void printJobNamedAfterResult();
    void printCancelledChangesNothing();
    void printFailureRestoresScreen();
    void statusBarOptionTogglesAndSaves();
    void nonPrintRowsDialogLayout();
    void nonPrintRowsOkSavesAllSixAndCancelNothing_data();
    void nonPrintRowsOkSavesAllSixAndCancelNothing();
    void nonPrintRowsDialogOutlivesTheResultScreen();
};

namespace {

// Left edges of the seat boxes in twips, 2160 apart. They run from right to left, so index 0 is
// the rightmost box.
constexpr std::array<int, 4> kColumnLeft = {7215, 5055, 2895, 735};
// Top edges in twips from row 1, the lowest and nearest the desk, up to row 7. The steps are
// uneven (3690 to 3000 is 690, 3000 to 2250 is 750), so a formula cannot replace the table.
constexpr std::array<int, 7> kRowTop = {5130, 4410, 3690, 3000, 2250, 1530, 810};

// Character n - 2 of `rows` goes to OptLine[n], and "1" leaves that row off the paper: "010000"
// sets OptLine[3] and so drops row 3. Row 1 has no option. Only the values in memory change, not
// the stored settings.
void setOptions(const QString& rows, const QString& psbar)
{
    for (int n = 2; n <= 7; ++n)
        Module1::state.OptLine[std::size_t(n)] = rows.mid(n - 2, 1);
    Module1::state.OptPsbar = psbar;
}

// Seats 5, 10, 15, 20 and 25 get a single blank instead of a name, so the pages also contain boxes
// without one. Tests that look for names must skip these seats.
RESULT* shownResult()
{
    RESULT* r = Forms::Get<RESULT>();
    for (int k = 1; k <= 28; ++k)
        r->SetSeatText(k, k % 5 == 0 ? QStringLiteral(" ") : QStringLiteral("生徒%1").arg(k));
    r->show();
    return r;
}

// Prints through the scripted print dialog into a PDF file.
void printToPdf(RESULT* r, const QString& pdf, int copies)
{
    // The answer has to be scripted before the click that asks for it. The callback sets up the
    // printer as a user would in the dialog, and `true` accepts.
    TestEnv::dialogs().answerPrint(true, [pdf, copies](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setCopyCount(copies);
    });
    r->mnuPrint_Click();
}

// The pages of a PDF rendered at 96 dpi, so that one screen pixel is one image pixel.
QList<QImage> renderPages(const QString& pdf)
{
    const QString prefix = QDir(TestEnv::workFolder()).filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "96", "-png", pdf, prefix});
    // A failed or hung tool gives an empty list, so callers check the number of pages before they
    // index it.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QList<QImage> pages;
    // Sorting by name gives page order. Every page-*.png in the work folder is taken, so images
    // from an earlier call would be mixed in.
    const QStringList files =
        QDir(TestEnv::workFolder()).entryList({"page-*.png"}, QDir::Files, QDir::Name);
    for (const QString& f : files)
        pages << QImage(QDir(TestEnv::workFolder()).filePath(f))
                     .convertToFormat(QImage::Format_RGB32);
    return pages;
}

// A page with the client area's twip rectangles mapped onto it (client centred on the page).
struct Page {
    QImage image;
    QPoint origin;
    // The client area is 9525 by 6555 twips, which is 635 by 437 pixels at 96 dpi. A page 794
    // pixels wide would put its left edge at (794 - 635) / 2 = 79, with the odd half pixel cut
    // off.
    explicit Page(const QImage& i)
        : image(i),
          origin((i.width() - Platform::Px(9525)) / 2, (i.height() - Platform::Px(6555)) / 2)
    {
    }
    QRect area(int left, int top, int width, int height) const
    {
        return Platform::TwipsRect(left, top, width, height).translated(origin);
    }
    // The darkest channel value in the area (255: all white).
    int darkest(const QRect& r) const
    {
        // The lowest of the three channels counts, so a coloured pixel is dark too: pure red gives
        // 0. An empty area gives 255 and therefore passes as white.
        int d = 255;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb c = image.pixel(x, y);
                d = std::min({d, qRed(c), qGreen(c), qBlue(c)});
            }
        return d;
    }
    bool white(const QRect& r) const { return darkest(r) >= 250; }
    QColor at(int leftTwips, int topTwips) const
    {
        return image.pixelColor(Platform::TwipsPoint(leftTwips, topTwips) + origin);
    }
};

// The output of a poppler tool run on a PDF file.
QString popplerOutput(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    // The failure comes back as one line of text, so the callers' checks on line counts and
    // contents fail and can show which tool broke.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each channel may be off by 8, so level 192 accepts 184 to 200 and level 255 accepts 247 and up.
bool nearGrey(const QColor& c, int level)
{
    return std::abs(c.red() - level) <= 8 && std::abs(c.green() - level) <= 8 &&
           std::abs(c.blue() - level) <= 8;
}

} // namespace

void tst_printing::init()
{
    TestEnv::reset();
    Module1::LoadSettings();
}

void tst_printing::printedPagesShowPaperForm_data()
{
    QTest::addColumn<QString>("rows");  // OptLine_2 .. OptLine_7
    QTest::addColumn<QString>("psbar"); // OptPsbar
    QTest::addColumn<QString>("printedRows");

    QTest::newRow("everything printed") << "000000"
                                        << "1"
                                        << "1234567";
    QTest::newRow("all six rows left off") << "111111"
                                           << "1"
                                           << "1";
    // The second character stands for row 3, because the string starts at row 2.
    QTest::newRow("row 3 alone left off") << "010000"
                                          << "1"
                                          << "124567";
    QTest::newRow("status bar not printed") << "000000"
                                            << "0"
                                            << "1234567";
}

void tst_printing::printedPagesShowPaperForm()
{
    QFETCH(QString, rows);
    QFETCH(QString, psbar);
    QFETCH(QString, printedRows);
    setOptions(rows, psbar);
    RESULT* r = shownResult();
    // Taken with the options already set and the screen shown, so that printing is the only thing
    // that can make the later picture differ.
    const QImage before = r->ClientArea->grab().toImage();
    const QString pdf = QDir(TestEnv::workFolder()).filePath(QStringLiteral("result.pdf"));

    printToPdf(r, pdf, 2);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());

    // The screen looks exactly as before.
    QCOMPARE(r->ClientArea->grab().toImage(), before);
    QVERIFY(r->Toolbar1->isVisible() && r->StatusBar1->isVisible());

    const QList<QImage> pages = renderPages(pdf);
    QCOMPARE(pages.size(), 2); // one page per copy
    QCOMPARE(pages[0], pages[1]);
    const Page page(pages[0]);

    // White around and behind the seats; the toolbar strip stays empty.
    QVERIFY(page.white(QRect(0, 0, page.image.width(), page.origin.y() - 2)));
    QVERIFY(page.white(page.area(30, 30, 9465, 330)));
    // This strip ends at 660 twips, just short of the leftmost boxes at 735. The next one ends at
    // 5000, in the gap before the column at 5055.
    QVERIFY(page.white(page.area(60, 900, 600, 3000)));
    QVERIFY(page.white(page.area(4520, 4500, 480, 600)));

    // The desk and row 1 are always there.
    QVERIFY(nearGrey(page.at(4215 + 60, 5670 + 60), 192));
    for (int row = 1; row <= 7; ++row) {
        const bool printed = printedRows.contains(QString::number(row));
        for (int pos = 0; pos < 4; ++pos) {
            const int left = kColumnLeft[std::size_t(pos)];
            const int top = kRowTop[std::size_t(row - 1)];
            const QString where = QStringLiteral("row %1 position %2").arg(row).arg(pos + 1);
            // The box: light grey inside its border, or plain white when left off.
            const QColor inside = page.at(left + 45, top + 45);
            QVERIFY2(printed ? nearGrey(inside, 192) : nearGrey(inside, 255),
                     qPrintable(where + " box " + inside.name()));
            // The number above it: black text, or nothing at all.
            const QRect number = page.area(left + 400, top - 240, 800, 240);
            QVERIFY2(printed ? page.darkest(number) < 80 : page.white(number),
                     qPrintable(where + " number " + QString::number(page.darkest(number))));
        }
    }

    // The status bar begins at 6255 and is 300 high. The area checked runs from 6270 to 6525,
    // leaving out its outer edges.
    const QRect status = page.area(30, 6255 + 15, 9465, 300 - 45);
    if (psbar == "0")
        QVERIFY(page.white(status));
    else
        QVERIFY(page.darkest(status) < 120);
}

void tst_printing::printedPageHoldsTextNotAnImage()
{
    setOptions("010000", "1");
    RESULT* r = shownResult();
    const QString pdf = QDir(TestEnv::workFolder()).filePath(QStringLiteral("result.pdf"));
    printToPdf(r, pdf, 1);

    // No picture at all: the two header lines of the list only.
    const QStringList images =
        popplerOutput("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    // A failed pdfimages gives a single line, so it cannot pass for a page without pictures.
    QCOMPARE(images.size(), 2);
    // The text is there as text, in an embedded font.
    const QStringList fonts = popplerOutput("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    // pdffonts prints two header lines as well, so a third line means at least one font is listed.
    QVERIFY2(fonts.size() >= 3, qPrintable(fonts.join('\n')));
    const QString text = popplerOutput("pdftotext", {pdf, "-"});
    for (int k = 1; k <= 28; ++k) {
        // A row has four seats, so row 3 holds No.9 to No.12.
        const bool printed = k < 9 || k > 12; // row 3 is left off
        const QString number = QStringLiteral("No.%1").arg(k);
        // The lookahead rejects a following digit; without it No.1 would be found in No.10.
        const bool numberFound =
            QRegularExpression(QStringLiteral("%1(?!\\d)").arg(number)).match(text).hasMatch();
        QVERIFY2(numberFound == printed, qPrintable(number));
        // Blank seats have no name to find. For the row left off, a plain search is enough: 9, 11
        // and 12 do not begin any other seat number up to 28.
        if (k % 5 != 0)
            QVERIFY2(text.contains(QStringLiteral("生徒%1").arg(k)) == printed, qPrintable(number));
    }
    // The two characters of the desk's caption are looked for separately, so the spacing pdftotext
    // puts between them does not matter.
    QVERIFY(text.contains(QStringLiteral("教")) && text.contains(QStringLiteral("卓")));
    QVERIFY(text.contains(QStringLiteral("笑顔で了解")));
    // Small: a page of text, not a picture of the screen at the printer's resolution.
    QVERIFY2(QFileInfo(pdf).size() < 200 * 1024,
             qPrintable(QString::number(QFileInfo(pdf).size())));
}

void tst_printing::pageEdgesStayWhite()
{
    // Without the status bar nothing of the paper form reaches the client area's edges.
    setOptions("000000", "0");
    RESULT* r = shownResult();
    const QString pdf = QDir(TestEnv::workFolder()).filePath(QStringLiteral("result.pdf"));
    printToPdf(r, pdf, 1);
    const QList<QImage> pages = renderPages(pdf);
    QCOMPARE(pages.size(), 1);
    const Page page(pages[0]);
    const QRect client = page.area(0, 0, 9525, 6555);
    // Each strip is one pixel wide and as tall as the page, on both sides of the client area's
    // edges. QRect::right() is the last column inside, so right() + 1 is the first one outside.
    for (const int x : {client.left() - 1, client.left(), client.left() + 1, client.right() - 1,
                        client.right(), client.right() + 1})
        QVERIFY2(page.white(QRect(x, 0, 1, page.image.height())), qPrintable(QString::number(x)));
    for (const int y : {client.top() - 1, client.top(), client.bottom(), client.bottom() + 1})
        QVERIFY2(page.white(QRect(0, y, page.image.width(), 1)), qPrintable(QString::number(y)));
}

void tst_printing::printJobNamedAfterResult_data()
{
    // The test reads this text in two parts: a value starting with "history" opens a result file,
    // and one ending in "seat change" then fills the seats anew. The third row does both, in that
    // order.
    QTest::addColumn<QString>("shown"); // how the result came onto the screen
    QTest::addColumn<QString>("jobName");
    QTest::newRow("seat change") << "seat change"
                                 << "ぽろなみ結果";
    QTest::newRow("result file") << "history"
                                 << "ぽろなみ結果 1年1組.RLT";
    QTest::newRow("result file, then a seat change") << "history, then seat change"
                                                     << "ぽろなみ結果";
}

void tst_printing::printJobNamedAfterResult()
{
    QFETCH(QString, shown);
    QFETCH(QString, jobName);
    RESULT* r = nullptr;
    if (shown.startsWith(QLatin1String("history"))) {
        const QString file = QStringLiteral("1年1組.RLT");
        // The file is written to the current folder because the command below gets only its bare
        // name.
        QVERIFY(ResultFile::WriteResultFile(
                    QDir::current().filePath(file),
                    Seating::asShown(Room(), {QStringLiteral("井上"), QStringLiteral("清水")}))
                    .ok);
        Commands::OpenHistoryEntry(1, file);
        r = Forms::IfLoaded<RESULT>();
        QVERIFY(r);
        // Seat 2 shows the name from the file, so the file was really loaded before the job name
        // is asked for.
        QCOMPARE(r->Label3[1]->text(), QStringLiteral("清水"));
    }
    if (shown.endsWith(QLatin1String("seat change")))
        r = shownResult();
    QString asked;
    // The dialog is refused, yet the callback still sees the printer, so the document name must be
    // set before the dialog is asked.
    TestEnv::dialogs().answerPrint(false, [&asked](QPrinter* p) { asked = p->docName(); });
    r->mnuPrint_Click();
    QCOMPARE(asked, jobName);
}

void tst_printing::printCancelledChangesNothing()
{
    // Every optional row and the status bar are left off the paper, so a trace of the paper form
    // on the screen would change the picture.
    setOptions("111111", "0");
    RESULT* r = shownResult();
    const QImage before = r->ClientArea->grab().toImage();
    // The callback names an output file although the answer is no, so a job started by mistake
    // would leave x.pdf behind.
    TestEnv::dialogs().answerPrint(false, [](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QDir(TestEnv::workFolder()).filePath(QStringLiteral("x.pdf")));
    });

    r->mnuPrint_Click();

    // Exactly one question: cancelling must not bring up a message afterwards.
    QCOMPARE(TestEnv::dialogs().asked.size(), 1);
    QCOMPARE(TestEnv::dialogs().asked[0].kind, Asked::Kind::Print);
    QCOMPARE(TestEnv::dialogs().asked[0].owner, r);
    QCOMPARE(r->ClientArea->grab().toImage(), before);
    QVERIFY(!QFile::exists(QDir(TestEnv::workFolder()).filePath(QStringLiteral("x.pdf"))));
}

void tst_printing::printFailureRestoresScreen()
{
    setOptions("111111", "0");
    RESULT* r = shownResult();
    const QImage before = r->ClientArea->grab().toImage();
    // A printer that cannot start the job: its output goes to a folder that is not there.
    printToPdf(r, QDir(TestEnv::workFolder()).filePath(QStringLiteral("gone/x.pdf")), 2);

    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
    QCOMPARE(r->ClientArea->grab().toImage(), before);
    QVERIFY(r->Toolbar1->isVisible() && r->StatusBar1->isVisible());
    // All 28 numbers and boxes are checked, including the 24 in rows 2 to 7 that these options
    // keep off the paper.
    for (std::size_t i = 0; i < 28; ++i)
        QVERIFY(r->Label1[i]->isVisible() && r->Label3[i]->isVisible());
}

void tst_printing::statusBarOptionTogglesAndSaves()
{
    RESULT* r = shownResult();
    // No option is set in this test, so this checks what the loaded settings give: the status bar
    // is printed.
    QVERIFY(r->mnuPrintStatusBar->isChecked());
    // Three steps cover switching off, on and off again, each with the value that must be both in
    // memory and in the store.
    const QList<QPair<bool, QString>> steps = {{false, "0"}, {true, "1"}, {false, "0"}};
    for (const auto& [ticked, value] : steps) {
        r->mnuPrintStatusBar->trigger(); // as the menu does
        QCOMPARE(r->mnuPrintStatusBar->isChecked(), ticked);
        QCOMPARE(Module1::state.OptPsbar, value);
        QCOMPARE(Module1::GetSetting(QStringLiteral("OptPsbar")), value); // saved at once
    }
}

void tst_printing::nonPrintRowsDialogLayout()
{
    setOptions("010001", "1");
    RESULT* r = shownResult();
    r->mnuNoPrintLine->trigger();
    NOPLINE* d = Forms::IfLoaded<NOPLINE>();
    QVERIFY(d && d->isVisible());
    QVERIFY(!d->isModal());
    QCOMPARE(d->windowTitle(), QStringLiteral("非印刷行の設定"));
    QCOMPARE(d->size(), Platform::TwipsSize(5010, 2220));
    QCOMPARE(d->Label1->text(), QStringLiteral("非印刷行にチェックして、OKボタンを押して下さい。"));
    QCOMPARE(d->Label1->geometry(), Platform::TwipsRect(330, 210, 4425, 255));
    QVERIFY(QFontMetrics(d->Label1->font()).horizontalAdvance(d->Label1->text()) <=
            d->Label1->width());

    // Check1[k] belongs to row k + 2, and row r holds seats 4r - 3 to 4r. So k = 0 is row 2 with
    // No.5 to No.8, and k = 5 is row 7 with No.25 to No.28.
    const QStringList captions = {"No. 8  ～ No. 5", "No.12 ～ No. 9", "No.16 ～ No.13",
                                  "No.20 ～ No.17",  "No.24 ～ No.21", "No.28 ～ No.25"};
    // The first three boxes fill the right column from the bottom up, the other three the left
    // column in the same way.
    const std::array<QPoint, 6> places = {QPoint(2640, 1260), QPoint(2640, 900), QPoint(2640, 540),
                                          QPoint(610, 1260),  QPoint(610, 900),  QPoint(610, 540)};
    for (std::size_t k = 0; k < 6; ++k) {
        QCOMPARE(d->Check1[k]->text(), captions[int(k)]);
        QCOMPARE(d->Check1[k]->geometry(),
                 Platform::TwipsRect(places[k].x(), places[k].y(), 1815, 345));
        QCOMPARE(d->Check1[k]->isChecked(), k == 1 || k == 5); // from OptLine_3 and OptLine_7
        // The whole caption is readable beside the box.
        QVERIFY(QFontMetrics(d->Check1[k]->font()).horizontalAdvance(captions[int(k)]) <
                d->Check1[k]->width() - 16);
    }
    // The index is the button's role, used by the other tests too: 0 is OK, 1 cancels, 2 is help.
    const QStringList buttons = {"OK", "キャンセル", "ヘルプ"};
    for (std::size_t k = 0; k < 3; ++k) {
        QCOMPARE(d->Command1[k]->text(), buttons[int(k)]);
        QCOMPARE(d->Command1[k]->toolTip(), " " + buttons[int(k)] + " ");
        QCOMPARE(d->Command1[k]->geometry(),
                 Platform::TwipsRect(445 + 1410 * int(k), 1770, 1300, 300));
    }
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));

    // ヘルプ leaves the dialog open; the result screen stays usable meanwhile.
    QTest::mouseClick(d->Command1[2], Qt::LeftButton);
    QVERIFY(Forms::IsLoaded<NOPLINE>() && d->isVisible());
    QVERIFY(r->isEnabled());
}

void tst_printing::nonPrintRowsOkSavesAllSixAndCancelNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("stored"); // OptLine_2..7 in the store afterwards ("" = unset)
    // The rows start as "010000" and the test clicks rows 2, 3 and 5: row 2 goes on, row 3 off and
    // row 5 on, which gives "100100".
    QTest::newRow("OK writes all six") << 0 << "100100";
    QTest::newRow("キャンセル writes nothing") << 1 << "";
}

void tst_printing::nonPrintRowsOkSavesAllSixAndCancelNothing()
{
    QFETCH(int, button);
    QFETCH(QString, stored);
    setOptions("010000", "1");
    // The store is emptied first, so OK has to write the zeros too, and a cancel that wrote
    // anything would show.
    for (int n = 2; n <= 7; ++n)
        Module1::SaveSetting(QStringLiteral("OptLine_%1").arg(n), QString());
    RESULT* r = shownResult();
    r->mnuNoPrintLine->trigger();
    NOPLINE* d = Forms::IfLoaded<NOPLINE>();
    QVERIFY(d);
    // Clicking 8 pixels from the left edge hits the tick box itself, at half its height.
    QTest::mouseClick(d->Check1[0], Qt::LeftButton, {}, QPoint(8, d->Check1[0]->height() / 2));
    QTest::mouseClick(d->Check1[1], Qt::LeftButton, {}, QPoint(8, d->Check1[1]->height() / 2));
    QTest::mouseClick(d->Check1[3], Qt::LeftButton, {}, QPoint(8, d->Check1[3]->height() / 2));

    QTest::mouseClick(d->Command1[std::size_t(button)], Qt::LeftButton);
    // No event loop runs here, so deletions put off with deleteLater have to be carried out by
    // hand before the form counts as gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!Forms::IsLoaded<NOPLINE>());
    // The six values are joined, so an unset one shortens the string, and an empty result means
    // that none was stored.
    QString inStore, inMemory;
    for (int n = 2; n <= 7; ++n) {
        inStore += Module1::GetSetting(QStringLiteral("OptLine_%1").arg(n));
        inMemory += Module1::state.OptLine[std::size_t(n)];
    }
    QCOMPARE(inStore, stored);
    // After a cancel the rows in memory are still those set at the start.
    QCOMPARE(inMemory, stored.isEmpty() ? QStringLiteral("010000") : stored);
}

void tst_printing::nonPrintRowsDialogOutlivesTheResultScreen()
{
    setOptions("000000", "1");
    RESULT* r = shownResult();
    r->mnuNoPrintLine->trigger();
    // QPointer becomes null when the dialog is destroyed, so it can be tested below without
    // touching a deleted object.
    QPointer<NOPLINE> d = Forms::IfLoaded<NOPLINE>();
    QVERIFY(d);
    QVERIFY(!d->isModal());

    // The result screen's OK closes it and brings the main window back.
    r->mnuOK->trigger();
    // The result screen must really be deleted before the next checks: a dialog owned by it would
    // be destroyed along with it only at this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forms::IsLoaded<RESULT>());
    QVERIFY(d);
    QCOMPARE(Forms::IfLoaded<NOPLINE>(), d.data());
    QVERIFY(d->isVisible());

    // Still in working order: its OK saves the ticks.
    QTest::mouseClick(d->Check1[5], Qt::LeftButton, {}, QPoint(8, d->Check1[5]->height() / 2));
    QTest::mouseClick(d->Command1[0], Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!d);
    QCOMPARE(Module1::GetSetting(QStringLiteral("OptLine_7")), QStringLiteral("1"));
}

QTEST_MAIN(tst_printing)
#include "tst_printing.moc"
