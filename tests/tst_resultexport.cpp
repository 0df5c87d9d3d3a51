// Passing the result on: the seating as a CSV sheet (read back by Python's csv module, as a
// spreadsheet would) and the room as a PNG picture on white paper; both through the atomic
// writer, failures told in Japanese, the history list never touched.
#include "core/module1.h"
#include "core/results/result_export.h"
#include "platform/forms.h"
#include "platform/twips.h"
#include "results/result.h"
#include "support/road.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTest>

using Module1::state;
using Road::resultShowing;
using TestFiles::inWork;
using TestFiles::readBytes;
using TestFiles::writeBytes;

// Checks what the result screen writes to a file. The CSV text is tested straight from
// ResultExport and again through the screen's menu, the picture through the menu only. The menu
// tests keep one order: put options and files in place, open the screen with resultShowing(),
// queue the dialog answers, trigger the action, then compare the recorded dialogs and the working
// folder. sampleNames() feeds both the export and expectedRows(), and the written sheet is
// compared with those rows after readWithPython() has parsed it.
class tst_resultexport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { TestEnv::destroyAllWindows(); }
    void csvReadsBackInASpreadsheetReader_data();
    void csvReadsBackInASpreadsheetReader();
    void csvQuotesOnlyWhatNeedsIt_data();
    void csvQuotesOnlyWhatNeedsIt();
    void saveTableWritesTheSheetAndLeavesTheHistoryAlone_data();
    void saveTableWritesTheSheetAndLeavesTheHistoryAlone();
    void savePictureShowsTheRoomOnWhitePaper_data();
    void savePictureShowsTheRoomOnWhitePaper();
    void cancelledDialogWritesNothing_data();
    void cancelledDialogWritesNothing();
    void failedWriteIsToldAndKeepsTheOldFile_data();
    void failedWriteIsToldAndKeepsTheOldFile();
};

namespace {

// Seat names of a whole class with what a CSV must take care of: a comma, double quotes,
// a leading blank, seats left empty (" ") and a seat nobody reached ("").
QStringList sampleNames()
{
    QStringList names;
    for (int k = 1; k <= 28; ++k)
        names << QStringLiteral("生徒%1").arg(k);
    // The index is the seat number less one, so the special names belong to seats 2, 3, 5, 6 and
    // 7.
    names[1] = QStringLiteral("山田,太郎");
    names[2] = QStringLiteral("\"ﾆｯｸ\"ﾈｰﾑ");
    names[4] = QStringLiteral(" ");
    names[5] = QString();
    names[6] = QStringLiteral(" 前に空白");
    return names;
}

// The file read by Python's csv module.
QJsonObject readWithPython(const QString& path)
{
    QProcess python;
    // The arguments go to the program as a list, without a shell, so blanks or Japanese letters in
    // the path need no quoting.
    python.start(
        QStringLiteral("python3"),
        {QDir(QStringLiteral(PORONAMI_TEST_DATA)).filePath(QStringLiteral("../read_csv.py")),
         path});
    // A program that cannot start, runs longer than 30 seconds or ends with an error gives an
    // empty object. The callers meet this as a failed check, and the warning tells the reason.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << "python3 failed:" << python.readAllStandardError();
        return {};
    }
    // The script has to print one JSON object; output that is not JSON gives an empty object here
    // too.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QList<QStringList> rowsOf(const QJsonObject& read)
{
    QList<QStringList> rows;
    // A missing "rows" entry counts as an empty list. An empty line of the sheet comes from
    // Python's csv reader as a row without fields, which expectedRows() matches with an empty
    // QStringList.
    for (const QJsonValue& row : read.value(QStringLiteral("rows")).toArray()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

// What the sheet must hold: the list, an empty line, the room as seen.
QList<QStringList> expectedRows(const QStringList& names, bool pupilsView)
{
    // Seats left empty (" ") and seats nobody reached ("") both become an empty field. Other names
    // pass unchanged: trimming serves only the test, so " 前に空白" keeps its leading blank.
    auto name = [&](int seat) {
        const QString n = names.value(seat - 1);
        return n.trimmed().isEmpty() ? QString() : n;
    };
    QList<QStringList> rows;
    rows << QStringList{QStringLiteral("座席番号"), QStringLiteral("前から何列目"),
                        QStringLiteral("右から何番目"), QStringLiteral("氏名")};
    // Seats are counted from the right, four to a row, starting at the front. Seat 7 gives 6 / 4 +
    // 1 = 2 and 6 % 4 + 1 = 3: second row, third from the right.
    for (int seat = 1; seat <= 28; ++seat)
        rows << QStringList{QString::number(seat), QString::number((seat - 1) / 4 + 1),
                            QString::number((seat - 1) % 4 + 1), name(seat)};
    rows << QStringList{};
    // The desk's line has four fields like the rows of seats, with the caption in the second.
    const QStringList desk{QString(), QStringLiteral("教卓"), QString(), QString()};
    if (pupilsView) {
        rows << desk;
        // The front row comes first under the desk, with numbers rising from left to right: row 2
        // holds seats 5, 6, 7, 8.
        for (int row = 1; row <= 7; ++row)
            rows << QStringList{name(4 * row - 3), name(4 * row - 2), name(4 * row - 1),
                                name(4 * row)};
    } else {
        // The same room turned round: the back row 28, 27, 26, 25 comes first and 4, 3, 2, 1 last,
        // just above the desk, so seat 1 is at the bottom right.
        for (int row = 7; row >= 1; --row)
            rows << QStringList{name(4 * row), name(4 * row - 1), name(4 * row - 2),
                                name(4 * row - 3)};
        rows << desk;
    }
    return rows;
}

} // namespace

void tst_resultexport::init()
{
    TestEnv::reset();
    // Loaded after the reset, so the settings are read in the fresh environment and before a test
    // changes `state`.
    Module1::LoadSettings();
}

void tst_resultexport::csvReadsBackInASpreadsheetReader_data()
{
    QTest::addColumn<bool>("pupilsView");
    QTest::newRow("the teacher's view") << false;
    QTest::newRow("the pupils' view") << true;
}

void tst_resultexport::csvReadsBackInASpreadsheetReader()
{
    QFETCH(bool, pupilsView);
    const QStringList names = sampleNames();
    // Built without a screen or a dialog. Such a sheet has no heading line, so it is compared with
    // expectedRows() as it stands.
    const QByteArray bytes =
        ResultExport::SeatTableCsv(Seating::asShown(Room(), names), pupilsView);
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding of Japanese
    // text.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString path = inWork(QStringLiteral("座席表.csv"));
    writeBytes(path, bytes);

    const QJsonObject read = readWithPython(path);
    // Checked first, so that a missing or failing Python is reported as such and not as a sheet
    // without its mark.
    QVERIFY2(!read.isEmpty(), "python3 could not read the sheet");
    QVERIFY(read.value(QStringLiteral("bom")).toBool());
    QVERIFY(read.value(QStringLiteral("crlf")).toBool());
    QCOMPARE(rowsOf(read), expectedRows(names, pupilsView));
}

// Commas, quotes and line ends bring quotes around the field, while a leading blank does not. A
// text starting with =, @, - or + gets an apostrophe in front, so that a spreadsheet takes it as
// text and does not calculate it.
void tst_resultexport::csvQuotesOnlyWhatNeedsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << QStringLiteral("山田") << QStringLiteral("山田");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("comma") << QStringLiteral("a,b") << QStringLiteral("\"a,b\"");
    // A quote inside is doubled and the whole field is quoted: a"b becomes "a""b".
    QTest::newRow("quote") << QStringLiteral("a\"b") << QStringLiteral("\"a\"\"b\"");
    QTest::newRow("line end") << QStringLiteral("a\r\nb") << QStringLiteral("\"a\r\nb\"");
    QTest::newRow("blank kept") << QStringLiteral(" a") << QStringLiteral(" a");
    QTest::newRow("formula is text") << QStringLiteral("=1+1") << QStringLiteral("'=1+1");
    QTest::newRow("at sign is text") << QStringLiteral("@SUM(A1)") << QStringLiteral("'@SUM(A1)");
    QTest::newRow("minus is text") << QStringLiteral("-2+3") << QStringLiteral("'-2+3");
    QTest::newRow("plus is text") << QStringLiteral("+81") << QStringLiteral("'+81");
    // Both rules together: the apostrophe goes before the text and the quotes go around the
    // result.
    QTest::newRow("formula with comma")
        << QStringLiteral("=A1,B1") << QStringLiteral("\"'=A1,B1\"");
    // The sign counts only as the first character.
    QTest::newRow("sign inside kept") << QStringLiteral("a=b") << QStringLiteral("a=b");
}

void tst_resultexport::csvQuotesOnlyWhatNeedsIt()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(ResultExport::CsvField(text), field);
}

void tst_resultexport::saveTableWritesTheSheetAndLeavesTheHistoryAlone_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("pupilsView");
    QTest::newRow("with extension")
        << QStringLiteral("席.csv") << QStringLiteral("席.csv") << false;
    QTest::newRow("extension added") << QStringLiteral("席") << QStringLiteral("席.csv") << false;
    // The extension is recognised in capitals, so no second one is added and the name keeps its
    // spelling.
    QTest::newRow("the pupils' view")
        << QStringLiteral("席.CSV") << QStringLiteral("席.CSV") << true;
}

void tst_resultexport::saveTableWritesTheSheetAndLeavesTheHistoryAlone()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, pupilsView);
    // Set before the screen is opened, so that the room is shown in this view from the start.
    state.OptPupilsView = pupilsView ? QStringLiteral("1") : QStringLiteral("0");
    // Known bytes, so that any change to the list, even an added line, shows in the comparison at
    // the end.
    const QByteArray history("old.RLT\r\n");
    writeBytes(inWork(Module1::HistoryListName), history);
    RESULT* r = resultShowing(sampleNames());

    // Both answers have to be waiting before the trigger, because the dialogs are asked and
    // answered while trigger() runs.
    TestEnv::dialogs().answerFile(inWork(typed));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    r->mnuSaveTable->trigger();

    const QList<Asked> asked = TestEnv::dialogs().asked;
    // The file dialog and the confirmation, in that order. The size is checked first because at()
    // needs those entries to exist.
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).kind, Asked::Kind::File);
    QCOMPARE(asked.at(0).file.mode, Platform::FileDialogSpec::Mode::Save);
    QCOMPARE(asked.at(0).file.title, QStringLiteral("座席表を表として保存"));
    QCOMPARE(Platform::JoinFilter(asked.at(0).file.filters),
             QStringLiteral("CSVﾌｧｲﾙ(*.csv)|*.csv|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(asked.at(1).text, QStringLiteral("座席表を表として保存しました。"));
    QCOMPARE(asked.at(1).title, QStringLiteral("保存確認"));
    QCOMPARE(asked.at(1).icon, Platform::MsgIcon::Information);

    const QJsonObject read = readWithPython(inWork(written));
    // The heading line (no roster file here: the class's name is left empty), then the sheet.
    QList<QStringList> rows = rowsOf(read);
    // takeFirst() must not be called on an empty list, which is what a failed read would leave.
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.takeFirst(),
             (QStringList{QString(), state.TodayText + QStringLiteral(" の席替え")}));
    // With the heading taken off, the rest must equal the sheet that ResultExport gives directly.
    QCOMPARE(rows, expectedRows(sampleNames(), pupilsView));
    // The history list is as it was, and the screen stays open.
    QCOMPARE(readBytes(inWork(Module1::HistoryListName)), history);
    // The same object as before, so the screen was neither closed nor opened anew.
    QCOMPARE(Forms::IfLoaded<RESULT>(), r);
    QVERIFY(r->isVisible());
    // Nor is it a saved result.
    QCOMPARE(QDir(TestEnv::workFolder()).entryList({QStringLiteral("*.RLT")}, QDir::Files),
             QStringList());
}

void tst_resultexport::savePictureShowsTheRoomOnWhitePaper_data()
{
    QTest::addColumn<bool>("pupilsView");
    QTest::newRow("the teacher's view") << false;
    QTest::newRow("the pupils' view") << true;
}

void tst_resultexport::savePictureShowsTheRoomOnWhitePaper()
{
    QFETCH(bool, pupilsView);
    state.OptPupilsView = pupilsView ? QStringLiteral("1") : QStringLiteral("0");
    RESULT* r = resultShowing(sampleNames());

    // Typed without an extension; the file is read below as 座席.png, which shows that it was added.
    TestEnv::dialogs().answerFile(inWork(QStringLiteral("座席")));
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    r->mnuSavePicture->trigger();
    const QList<Asked> asked = TestEnv::dialogs().asked;
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(0).file.title, QStringLiteral("座席表を画像として保存"));
    QCOMPARE(Platform::JoinFilter(asked.at(0).file.filters),
             QStringLiteral("PNG画像(*.png)|*.png|すべてのﾌｧｲﾙ(*.*)|*.*"));
    QCOMPARE(asked.at(1).text, QStringLiteral("座席表を画像として保存しました。"));

    const QByteArray bytes = readBytes(inWork(QStringLiteral("座席.png")));
    // The PNG signature: the content itself has to be PNG, not just the file's name.
    QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    QImage picture;
    QVERIFY(picture.loadFromData(bytes, "PNG"));
    // Brings the pixels to one opaque format, so that comparing them with plain colours is exact
    // whatever format the PNG used.
    picture = picture.convertToFormat(QImage::Format_RGB32);
    // At least twice the screen's size in each direction.
    QVERIFY(picture.width() >= 2 * r->ClientArea->width());
    QVERIFY(picture.height() >= 2 * r->ClientArea->height());
    // The picture covers the whole client area, so one factor turns screen points into picture
    // points: at a scale of 2, (100, 50) is found at (200, 100). The next check makes sure that
    // the height uses the same factor, or the room would be stretched.
    const double scale = picture.width() / double(r->ClientArea->width());
    QCOMPARE(picture.height() / double(r->ClientArea->height()), scale);

    // The printed page: white paper (no toolbar), grey boxes with black borders, black numbers.
    auto at = [&](const QPoint& screenPoint) {
        const QPointF p = QPointF(screenPoint) * scale;
        return picture.pixelColor(int(p.x()), int(p.y()));
    };
    // The upper corners are probed slightly inside the edge.
    QCOMPARE(picture.pixelColor(2, 2), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(picture.width() - 3, 2), QColor(Qt::white));
    QCOMPARE(at(QPoint(Platform::Px(300), Platform::Px(2700))), QColor(Qt::white));
    // The ends of the front row (1 and 4) and of the back row (25 and 28), so a room that is
    // shifted or cut off at any side would show.
    for (int k : {1, 4, 25, 28}) {
        const QRect box = r->Label3[std::size_t(k - 1)]->geometry();
        // Two pixels inside the corner is past the border and on the grey fill; the top left
        // pixel, checked next, is the border itself.
        QCOMPARE(at(box.bottomRight() - QPoint(2, 2)), QColor(192, 192, 192));
        QCOMPARE(at(box.topLeft()), QColor(Qt::black));
        // The number caption has dark ink (black text) on white.
        const QRect number = r->Label1[std::size_t(k - 1)]->geometry();
        // Starts at white and keeps the darkest grey found. Where the strokes fall depends on the
        // font, and smoothing lightens their edges, so the whole caption is searched and anything
        // below 80 counts as black ink.
        int darkest = 255;
        // bottom() and right() are the last pixels inside a QRect, hence the + 1 before scaling:
        // rows 10 to 19 at a scale of 2 become 20 to 39.
        for (int y = int(number.top() * scale); y < int((number.bottom() + 1) * scale); ++y)
            for (int x = int(number.left() * scale); x < int((number.right() + 1) * scale); ++x)
                darkest = std::min(darkest, qGray(picture.pixel(x, y)));
        QVERIFY2(darkest < 80, qPrintable(QStringLiteral("No.%1").arg(k)));
    }
    // No.1 is at the bottom right in the teacher's view, at the top left in the pupils'; the
    // desk below the seats or above them.
    const QRect first = r->Label3[0]->geometry();
    const QRect desk = r->Label4->geometry();
    // The limits are fractions of one and the same length: box No.1 begins within its first
    // quarter for the pupils and past its half for the teacher.
    if (pupilsView) {
        QVERIFY(first.left() < Platform::Px(9525) / 4);
        QVERIFY(desk.bottom() < first.top());
    } else {
        QVERIFY(first.left() > Platform::Px(9525) / 2);
        QVERIFY(desk.top() > first.bottom());
    }
    // Near the lower edge of the desk and away from its centre, where the ink of a caption could
    // be hit instead of the grey.
    QCOMPARE(at(desk.center() + QPoint(0, desk.height() / 2 - 2)), QColor(192, 192, 192));
    // The history list is not written or created.
    QVERIFY(!QFile::exists(inWork(Module1::HistoryListName)));
}

void tst_resultexport::cancelledDialogWritesNothing_data()
{
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture") << true;
    QTest::newRow("sheet") << false;
}

void tst_resultexport::cancelledDialogWritesNothing()
{
    QFETCH(bool, picture);
    RESULT* r = resultShowing(sampleNames());
    TestEnv::dialogs().answerFile(QString());
    (picture ? r->mnuSavePicture : r->mnuSaveTable)->trigger();
    // Only the file dialog was asked: cancelling brings neither a confirmation nor an error
    // message.
    QCOMPARE(TestEnv::dialogs().asked.size(), 1);
    QVERIFY(TestEnv::dialogs().unexpected.isEmpty());
    // The folder must hold no file at all, which covers the history list and leftovers of a write
    // as well as the export itself.
    QCOMPARE(QDir(TestEnv::workFolder()).entryList(QDir::Files), QStringList());
    QVERIFY(r->isVisible());
}

// Two ways for a write to fail: a folder already has the chosen name, or the folder meant to hold
// the file does not exist. Both are tried for the picture and for the sheet.
void tst_resultexport::failedWriteIsToldAndKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("chosen"); // in the working folder
    QTest::newRow("picture, a folder of that name") << true << QStringLiteral("席.png");
    QTest::newRow("sheet, a folder of that name") << false << QStringLiteral("席.csv");
    QTest::newRow("picture, no such folder") << true << QStringLiteral("無い/席.png");
    QTest::newRow("sheet, no such folder") << false << QStringLiteral("無い/席.csv");
}

void tst_resultexport::failedWriteIsToldAndKeepsTheOldFile()
{
    QFETCH(bool, picture);
    QFETCH(QString, chosen);
    const QString path = inWork(chosen);
    // The slash tells the two cases apart: "無い/席.png" names a missing folder, while "席.png" is
    // itself made a folder below.
    const bool folderInTheWay = !chosen.contains(QLatin1Char('/'));
    if (folderInTheWay) {
        QVERIFY(QDir().mkdir(path));
        // The file inside shows afterwards whether the folder was really left alone, and not
        // removed and made again.
        writeBytes(QDir(path).filePath(QStringLiteral("inside")), "old");
    }
    const QByteArray history("old.RLT\r\n");
    writeBytes(inWork(Module1::HistoryListName), history);
    RESULT* r = resultShowing(sampleNames());
    TestEnv::dialogs().answerFile(path);
    TestEnv::dialogs().answerMessage(Platform::Answer::Ok);
    (picture ? r->mnuSavePicture : r->mnuSaveTable)->trigger();

    const QList<Asked> messages = TestEnv::dialogs().messages();
    // Just the error message: a confirmation after the failed write would make it two.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).title, QStringLiteral("保存エラー"));
    QCOMPARE(messages.at(0).icon, Platform::MsgIcon::Stop);
    // The first line names the full path and ends with a carriage return.
    QVERIFY(messages.at(0).text.startsWith(
        QStringLiteral("「%1」に保存できませんでした。\r").arg(path)));
    // Something must follow that line, namely the reason for the failure; its wording is left open
    // here.
    QVERIFY(messages.at(0).text.size() >
            QStringLiteral("「%1」に保存できませんでした。\r").arg(path).size());
    // What stood at the path before must still be there: the folder with its file, or nothing at
    // all.
    if (folderInTheWay) {
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(readBytes(QDir(path).filePath(QStringLiteral("inside"))), QByteArray("old"));
    } else {
        QVERIFY(!QFileInfo::exists(path));
    }
    // A failed export leaves the history list as untouched as a successful one does.
    QCOMPARE(readBytes(inWork(Module1::HistoryListName)), history);
    QVERIFY(r->isVisible());
}

QTEST_MAIN(tst_resultexport)
#include "tst_resultexport.moc"
