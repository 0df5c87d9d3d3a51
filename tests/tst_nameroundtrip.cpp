// Every name the roster editor accepts comes back as it was saved: through the roster file,
// the result file and the history list; and screens show names as plain text.
#include "conditions/cond.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/results/historylist.h"
#include "core/results/resultfile.h"
#include "core/rosters/rosterfile.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "results/result.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

using TestFiles::inWork;
using TestFiles::readBytes;

namespace {

// EncodeCp932's result is dereferenced without a test, so pass only text that CP932 can hold. The
// line end is CR LF, as in the files compared below.
QByteArray cp932Line(const QString& text)
{
    return *Platform::EncodeCp932(text) + "\r\n";
}

} // namespace

// QtTest runs init and cleanup around each data row, not just each test function, so a row never
// sees files or windows left by the one before.
class tst_nameroundtrip : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::reset(); }
    void cleanup() { TestEnv::destroyAllWindows(); }
    void namesComeBackAsSaved_data();
    void namesComeBackAsSaved();
    void quotedFieldsKeepDoubledQuotes_data();
    void quotedFieldsKeepDoubledQuotes();
    void screensShowNamesAsPlainText();
};

void tst_nameroundtrip::namesComeBackAsSaved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("line"); // the line as written; empty: as the name stands

    QTest::newRow("plain name") << "山田太郎" << QByteArray();
    QTest::newRow("latin letters") << "Smith John" << QByteArray();
    // A double quote inside a name does not by itself cause quoting: with no comma, leading quote
    // or leading blank, the line is the bare name.
    QTest::newRow("double quote inside") << "山\"田" << QByteArray();
    QTest::newRow("blank inside and after") << "山田 太郎 " << QByteArray();
    QTest::newRow("markup-like") << "<u>太郎" << QByteArray();
    QTest::newRow("comma") << "Smith, John" << QByteArray("\"Smith, John\"\r\n");
    // The written line is an opening quote, the name's own quote doubled, the four CP932 bytes of
    // 鈴木 and a closing quote.
    QTest::newRow("leading double quote") << "\"鈴木" << QByteArray("\"\"\"\x97\xe9\x96\xd8\"\r\n");
    // Here the comma forces quotes round the name, and so the inner quote has to be doubled,
    // unlike in the row with a quote and no comma.
    QTest::newRow("quote and comma")
        << "山\"田,太" << QByteArray("\"\x8e\x52\"\"\x93\x63,\x91\xbe\"\r\n");
    QTest::newRow("history-like name") << "a\",b.RLT" << QByteArray("\"a\"\",b.RLT\"\r\n");
    QTest::newRow("leading blank") << " 佐藤" << QByteArray("\" \x8d\xb2\x93\xa1\"\r\n");
    // Quoting keeps this name apart from an empty seat, since an unquoted line of one blank reads
    // back as empty.
    QTest::newRow("only blanks") << "   " << QByteArray("\"   \"\r\n");
    QTest::newRow("a lone comma") << "," << QByteArray("\",\"\r\n");
    // One quote becomes four: the opening one, the name's own doubled, and the closing one.
    QTest::newRow("a lone double quote") << "\"" << QByteArray("\"\"\"\"\r\n");
}

void tst_nameroundtrip::namesComeBackAsSaved()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, line);
    const QByteArray expectedLine = line.isEmpty() ? cp932Line(name) : line;
    // Roster file: the name as member 1, another after it.
    Roster written(28);
    written.add(name);
    // The second member shows that a quote in the first name does not swallow the line after it.
    written.add(QStringLiteral("次の人"));
    const QString roster = inWork("class.MEM");
    QVERIFY(WriteRosterFile(roster, written).ok);
    // The whole file is compared: a roster made for 28 with two members writes two lines and no
    // padding.
    QCOMPARE(readBytes(roster), expectedLine + cp932Line("次の人"));
    Roster readBack(28);
    QVERIFY(ReadRosterFile(roster, readBack));
    QCOMPARE(readBack.count(), 2);
    QCOMPARE(readBack.name(1), name);
    QCOMPARE(readBack.name(2), QString("次の人"));

    // Result file: the name on seat No.2, between two others.
    QStringList seats(ResultFile::SeatLines);
    seats[0] = QStringLiteral("前");
    seats[1] = name;
    seats[2] = QStringLiteral("後");
    const QString result = inWork("結果.RLT");
    QVERIFY(ResultFile::WriteResultFile(result, Seating::asShown(Room(), seats)).ok);
    // Only the start is compared, because lines for the other seats follow these three.
    QVERIFY(readBytes(result).startsWith(cp932Line("前") + expectedLine + cp932Line("後")));
    ResultFile::Outcome read;
    const QStringList fields = ResultFile::ReadResultFile(result, &read);
    QVERIFY2(read.ok, qPrintable(read.error));
    // Comparing the full list also proves that the seats left unset come back empty.
    QCOMPARE(fields, seats);

    // History list: the name as an entry between two others.
    for (const QString& entry : {QStringLiteral("前.RLT"), name, QStringLiteral("後.RLT")})
        QVERIFY(History::AppendToHistoryList(entry, TestEnv::workFolder()).ok);
    QCOMPARE(readBytes(inWork(Module1::HistoryListName)),
             cp932Line("前.RLT") + expectedLine + cp932Line("後.RLT"));
    QCOMPARE(History::ReadHistoryList(TestEnv::workFolder()),
             QStringList({"前.RLT", name, "後.RLT"}));
}

void tst_nameroundtrip::quotedFieldsKeepDoubledQuotes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("empty quoted field") << QByteArray("\"\",x\r\n") << QStringList{"", "x"};
    QTest::newRow("doubled quote") << QByteArray("\"a\"\"b\"\r\n") << QStringList{"a\"b"};
    QTest::newRow("text after the closing quote is dropped")
        << QByteArray("\"a\"b,c\r\n") << QStringList{"a", "c"};
    QTest::newRow("the seat left empty reads empty") << QByteArray(" \r\n") << QStringList{""};
}

void tst_nameroundtrip::quotedFieldsKeepDoubledQuotes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    bool ok = false;
    // `ok` starts as false, so the call itself has to set it to true.
    QCOMPARE(Platform::ReadAllFields(bytes, &ok), fields);
    QVERIFY(ok);
}

// A name such as "<u>太郎" shows its characters on the conditions screen and the result
// screen, never as formatting.
void tst_nameroundtrip::screensShowNamesAsPlainText()
{
    // A complete tag and an entity are what QLabel's automatic format detection would take for
    // rich text.
    const QString name = QStringLiteral("<u>太郎</u>&amp;");
    TestEnv::setMembers({name});
    Forms::Get<PORONAMI>()->show();
    Commands::ShowConditions();
    COND* cond = Forms::IfLoaded<COND>();
    QVERIFY(cond);
    QCOMPARE(cond->Label4[0]->text(), name);
    // text() returns the string as it was set whatever the format, so only this check proves that
    // the tags are not interpreted.
    QCOMPARE(cond->Label4[0]->textFormat(), Qt::PlainText);

    RESULT* result = Forms::Get<RESULT>();
    result->SetSeatText(1, name);
    QCOMPARE(result->Label3[0]->text(), name);
    QCOMPARE(result->Label3[0]->textFormat(), Qt::PlainText);
}

// The class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(tst_nameroundtrip)
#include "tst_nameroundtrip.moc"
