// Text files: the field reader, code page 932, atomic writes, and the file dialog seam.
#include "platform/qtdialogs.h"
#include "platform/textfile.h"
#include "support/testenv.h"
#include "support/testfiles.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTest>

// Exercises the Platform layer's text reading, code page 932 conversion, line writing and file
// dialogs with byte arrays, in-memory buffers and real files in the current folder. Functions
// ending in _data build tables, and Qt Test runs the function of the same name once per row. The
// dialog tests queue an answer in TestEnv::dialogs() before they call ShowFileDialog, which then
// takes it instead of waiting for a user; the last test builds the real Qt dialog and inspects its
// widgets. Paths are built from QDir::current(), so the tests share the process's working folder.
class tst_textfiles : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row as well as each plain test. fileDialogMovesWorkingFolder ends with
    // the process inside "sub", so the folder in force after this call decides where later tests
    // put their files.
    void init() { TestEnv::reset(); }
    void fieldRules_data();
    void fieldRules();
    void fieldLimitsFailTheRead();
    void utf8IsGuessedOnlyFromThreeByteSequences_data();
    void utf8IsGuessedOnlyFromThreeByteSequences();
    void cp932RoundTrips_data();
    void cp932RoundTrips();
    void unencodableCharacterIsReported();
    void truncatedLastByteIsNotDropped();
    void atomicWriteKeepsOldFileOnFailure();
    void fileDialogMovesWorkingFolder();
    void saveDialogAddsTheChosenFiltersExtension_data();
    void saveDialogAddsTheChosenFiltersExtension();
    void fileDialogShowsEachCaptionOnceAndAllFilesListsEveryFile();
};

// The column names and types must match the QFETCH lines in fieldRules().
void tst_textfiles::fieldRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");
    // No bytes give no field at all, rather than one empty field, and the read still counts as
    // successful.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // CR LF is one line end, not two, and the last one closes "b" without opening a third, empty
    // field.
    QTest::newRow("lines with CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("last line without CR LF") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("blank line in the middle")
        << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("comma ends a field") << QByteArray("a,b\r\n") << QStringList{"a", "b"};
    QTest::newRow("nothing between commas") << QByteArray("a,,b\r\n") << QStringList{"a", "", "b"};
    QTest::newRow("quoted field keeps commas")
        << QByteArray("\"a,b\"\r\nc\r\n") << QStringList{"a,b", "c"};
    // After the closing quote everything up to the next comma or line end is skipped, so the x
    // vanishes while b is still read as its own field.
    QTest::newRow("text after closing quote is dropped")
        << QByteArray("\"a\"x,b\r\n") << QStringList{"a", "b"};
    // Inside quotes commas and line ends are ordinary text. Running out of input there is not an
    // error: fieldRules() demands ok for this row too.
    QTest::newRow("unterminated quote runs to the end")
        << QByteArray("\"a,b\r\nc") << QStringList{"a,b\r\nc"};
    QTest::newRow("blanks before a field are skipped")
        << QByteArray("  a\r\n \t b\r\n") << QStringList{"a", "b"};
    // Skipping leading blanks has to stop at the line end. If it ran on, the first line would
    // disappear and only "x" would come back, shifting the later fields.
    QTest::newRow("single blank line reads empty")
        << QByteArray(" \r\nx\r\n") << QStringList{"", "x"};
    QTest::newRow("blanks inside and after are kept")
        << QByteArray("a b \r\n") << QStringList{"a b "};
    QTest::newRow("blanks inside quotes are kept")
        << QByteArray("\"  a\"\r\n") << QStringList{"  a"};
    QTest::newRow("lone LF and lone CR end lines")
        << QByteArray("a\nb\rc") << QStringList{"a", "b", "c"};
    QTest::newRow("Shift_JIS names")
        << QByteArray("\x8e\x52\x93\x63\r\n\xfb\xfc\x8b\xb4\r\n\xb1\xb2\r\n")
        << QStringList{"山田", "髙橋", "ｱｲ"};
    // The mark selects UTF-8 and is not itself part of the first field.
    QTest::newRow("UTF-8 with byte-order mark")
        << QByteArray("\xef\xbb\xbf\xe5\xb1\xb1\xe7\x94\xb0\r\n\xe9\xab\x99\r\n")
        << QStringList{"山田", "髙"};
    QTest::newRow("UTF-8 bytes without a mark are code page 932")
        << QByteArray("\x82\xa0\r\n") << QStringList{"あ"};
}

// ok starts as false, so the check at the end passes only if ReadAllFields sets it.
void tst_textfiles::fieldRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    bool ok = false;
    QCOMPARE(Platform::ReadAllFields(bytes, &ok), fields);
    QVERIFY(ok);
}

// A file without a byte-order mark is read as UTF-8 only when it holds a three-byte sequence:
// code page 932 names of half-width katakana alone are often valid two-byte UTF-8. The files
// the program writes in code page 932 itself are never guessed.
void tst_textfiles::utf8IsGuessedOnlyFromThreeByteSequences_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QStringList>("fields"); // as a roster reads them

    const auto cp932 = [](const QStringList& lines) { return TestFiles::cp932Lines(lines); };
    const auto utf8 = [](const QString& text) { return text.toUtf8(); };
    QTest::newRow("half-width katakana only")
        << cp932({"ﾘｶ", "ﾐｷ", "ﾃｽ"}) << false << QStringList{"ﾘｶ", "ﾐｷ", "ﾃｽ"};
    QTest::newRow("half-width katakana and ASCII")
        << cp932({"ﾃｽ.RLT", "ﾐｷ2"}) << false << QStringList{"ﾃｽ.RLT", "ﾐｷ2"};
    QTest::newRow("mixed with kanji")
        << cp932({"佐藤ﾘｶ", "ﾐｷ"}) << false << QStringList{"佐藤ﾘｶ", "ﾐｷ"};
    // ASCII bytes decode alike either way, so only the flag can show which reading was chosen.
    QTest::newRow("plain ASCII") << QByteArray("Sato\r\nRika\r\n") << false
                                 << QStringList{"Sato", "Rika"};
    QTest::newRow("UTF-8 kanji") << utf8("山田\r\n髙橋\r\n") << true << QStringList{"山田", "髙橋"};
    // Each half-width katakana takes three bytes in UTF-8 but ü only two. The first line therefore
    // settles the encoding for the whole file, and Müller comes out right.
    QTest::newRow("UTF-8 half-width katakana")
        << utf8("ﾘｶ\r\nMüller\r\n") << true << QStringList{"ﾘｶ", "Müller"};
}

void tst_textfiles::utf8IsGuessedOnlyFromThreeByteSequences()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    QFETCH(QStringList, fields);

    // Each call reads a fresh copy from its start, so the guessing read and the code page 932 read
    // cannot affect each other.
    const auto read = [&bytes](bool ownFile, bool* readAsUtf8) {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        Platform::FieldReader reader(&buffer);
        // The mode is fixed before the first next(), since that call already has to decode a
        // field.
        if (ownFile)
            reader.readAsCp932Only();
        QStringList out;
        QString field;
        // An error ends this loop just as the end of the file does; a read that stops early shows
        // up as missing fields in the comparison.
        while (reader.next(&field) == Platform::FieldReader::Status::Field)
            out << field;
        *readAsUtf8 = reader.isUtf8();
        return out;
    };
    bool readAsUtf8 = false;
    QCOMPARE(read(false, &readAsUtf8), fields);
    QCOMPARE(readAsUtf8, utf8);

    // The program's own files: code page 932, line by line, whatever the bytes.
    QStringList asCp932;
    // Splitting at LF leaves a CR on each piece, which chopped(1) removes: "Sato\r\nRika\r\n"
    // gives "Sato\r", "Rika\r" and an empty piece that is skipped. This works only for rows whose
    // lines all end in CR LF and hold no commas, quotes or leading blanks.
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty())
            asCp932 << Platform::DecodeCp932(line.chopped(1));
    // For the UTF-8 rows the expected text is deliberately garbled: the same bytes decoded as code
    // page 932.
    QCOMPARE(read(true, &readAsUtf8), asCp932);
    QVERIFY(!readAsUtf8);
}

void tst_textfiles::fieldLimitsFailTheRead()
{
    // A file with no line ends, far longer than any name, fails without reading it all.
    QByteArray big(10 * 1024 * 1024, 'x');
    QBuffer buffer(&big);
    buffer.open(QIODevice::ReadOnly);
    Platform::FieldReader reader(&buffer);
    QString field;
    QCOMPARE(reader.next(&field), Platform::FieldReader::Status::Error);
    // The position counts what the reader has taken from the device, so it shows that the error
    // came early and not after all 10 MiB.
    QVERIFY(buffer.pos() < 1024 * 1024);

    // Blanks before a field count towards the total limit too.
    QByteArray blanks(10 * 1024 * 1024, ' ');
    // No field text ever builds up here, so a limit on field length alone would not stop the read.
    QBuffer blankBuffer(&blanks);
    blankBuffer.open(QIODevice::ReadOnly);
    Platform::FieldReader blankReader(&blankBuffer);
    QCOMPARE(blankReader.next(&field), Platform::FieldReader::Status::Error);
    QVERIFY(blankBuffer.pos() < 2 * 1024 * 1024);

    // Many short fields: the total limit stops the read.
    QByteArray many;
    for (int i = 0; i < 200000; ++i)
        many += "abcdefgh\r\n";
    QBuffer manyBuffer(&many);
    manyBuffer.open(QIODevice::ReadOnly);
    Platform::FieldReader::Limits limits;
    // Each line is 10 bytes, so 4096 bytes hold about 409 fields. The bound of 500 below leaves a
    // little slack yet is far from the 200000 lines supplied.
    limits.maxTotalBytes = 4096;
    Platform::FieldReader limited(&manyBuffer, limits);
    Platform::FieldReader::Status status;
    int count = 0;
    // The status is kept after the loop because it alone tells a limit from a normal end of file.
    while ((status = limited.next(&field)) == Platform::FieldReader::Status::Field)
        ++count;
    QCOMPARE(status, Platform::FieldReader::Status::Error);
    QVERIFY(count < 500);
}

// Each row is checked in both directions, so a character belongs here only if its bytes decode
// back to that same character.
void tst_textfiles::cp932RoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("髙橋 (IBM extension)") << "髙橋" << QByteArray("\xfb\xfc\x8b\xb4");
    QTest::newRow("山﨑") << "山﨑" << QByteArray("\x8e\x52\xfa\xb1");
    // Other Shift_JIS tables map these bytes to the wave dash, a different character; this row
    // pins the Windows mapping.
    QTest::newRow("full-width tilde ～") << "～" << QByteArray("\x81\x60");
    QTest::newRow("circled one ①") << "①" << QByteArray("\x87\x40");
    QTest::newRow("㈱") << "㈱" << QByteArray("\x87\x8a");
    // The voiced mark is a character of its own in half-width kana, hence four characters and four
    // bytes.
    QTest::newRow("half-width kana") << "ﾔﾏﾀﾞ" << QByteArray("\xd4\xcf\xc0\xde");
    QTest::newRow("ASCII and blanks") << "A b" << QByteArray("A b");
}

void tst_textfiles::cp932RoundTrips()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const auto encoded = Platform::EncodeCp932(text);
    // Must come before the dereference: QVERIFY leaves the function when the value is absent.
    QVERIFY(encoded.has_value());
    QCOMPARE(*encoded, bytes);
    QCOMPARE(Platform::DecodeCp932(bytes), text);
}

void tst_textfiles::unencodableCharacterIsReported()
{
    // 𠮷 takes two UTF-16 units in a QString; the whole pair must be reported, not half of it.
    QCOMPARE(Platform::FindUnencodable("𠮷田"), std::optional<QString>("𠮷"));
    QCOMPARE(Platform::FindUnencodable("山田😀"), std::optional<QString>("😀"));
    QCOMPARE(Platform::FindUnencodable("山田"), std::nullopt);
    QVERIFY(!Platform::EncodeCp932("𠮷田").has_value());

    const QString path = QDir::current().filePath("names.txt");
    const auto result = Platform::WriteLinesAtomic(path, {"山田", "𠮷田", "佐藤"});
    QVERIFY(!result.ok);
    // Lines count from 0, so the second of the three is 1.
    QCOMPARE(result.badLine, 1);
    QCOMPARE(result.badCharacter, QString("𠮷"));
    // The first line could be encoded, yet one bad line means that no file appears at all.
    QVERIFY(!QFile::exists(path));
}

void tst_textfiles::truncatedLastByteIsNotDropped()
{
    // A lead byte with no trail byte at the end of the file shows as a replacement.
    const QStringList fields = Platform::ReadAllFields(QByteArray("\x8e\x52\x93"));
    // The stray byte must stay within the one field. That field then has two characters, 山 and the
    // replacement, whose exact value is left open.
    QCOMPARE(fields.size(), 1);
    QCOMPARE(fields.at(0).left(1), QString("山"));
    QCOMPARE(fields.at(0).size(), 2);
}

void tst_textfiles::atomicWriteKeepsOldFileOnFailure()
{
    const QString path = QDir::current().filePath("roster.mem");
    QVERIFY(Platform::WriteLinesAtomic(path, {"山田", "髙橋"}).ok);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\x8e\x52\x93\x63\r\n\xfb\xfc\x8b\xb4\r\n"));
    // Closing lets the same QFile be opened again below and read from its start.
    file.close();

    // A folder that cannot be written: the write fails and the old file stays whole.
    QVERIFY(
        QFile::setPermissions(QDir::currentPath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // On Unix the folder's permission governs creating and renaming files in it, not writing into
    // the existing roster.mem.
    const auto failed = Platform::WriteLinesAtomic(path, {"佐藤"});
    // Restored before any check, because QSKIP and a failing QVERIFY both return at once and would
    // leave the folder read-only.
    QFile::setPermissions(QDir::currentPath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (failed.ok)
        QSKIP("running as a user who may write into read-only folders (root)");
    QVERIFY(!failed.error.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\x8e\x52\x93\x63\r\n\xfb\xfc\x8b\xb4\r\n"));
}

void tst_textfiles::fileDialogMovesWorkingFolder()
{
    QDir().mkdir("sub");
    const QString chosen = QDir::current().filePath("sub/結果.RLT");
    TestEnv::dialogs().answerFile(chosen);
    Platform::FileDialogSpec spec;
    spec.title = "ぽろなみ結果の保存";
    // The string alternates caption and pattern, so four parts make the two filters checked below.
    spec.filters = Platform::ParseFilter("結果ﾌｧｲﾙ(*.RLT)|*.RLT|すべてのﾌｧｲﾙ(*.*)|*.*");
    const auto result = Platform::ShowFileDialog(spec);
    QCOMPARE(result.name, QString("結果.RLT"));
    QCOMPARE(QDir::currentPath(), QDir(TestEnv::workFolder()).filePath("sub"));
    // ShowFileDialog writes the chosen path back into the spec, which the cancelled call below
    // then reuses.
    QCOMPARE(spec.fileName, result.path);
    QCOMPARE(TestEnv::dialogs().asked.size(), 1);
    QCOMPARE(TestEnv::dialogs().asked[0].file.filters.size(), 2);
    QCOMPARE(TestEnv::dialogs().asked[0].file.filters[1].second, QString("*.*"));

    // Cancelling leaves the working folder where it is.
    TestEnv::dialogs().answerFile(QString());
    QVERIFY(Platform::ShowFileDialog(spec).cancelled());
    QCOMPARE(QDir::currentPath(), QDir(TestEnv::workFolder()).filePath("sub"));
}

// A name typed without an extension in a save dialog gets the chosen filter's, so that files
// of different kinds saved under one name never replace each other.
void tst_textfiles::saveDialogAddsTheChosenFiltersExtension_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    // Counts from 0, so 1 is the second filter: *.DAT for results, all files for rosters. With -1
    // the dialog's own filter stays, here the first.
    QTest::addColumn<int>("chosenFilter");
    QTest::addColumn<QString>("name");
    const QString roster = "名簿ﾌｧｲﾙ(*.MEM)|*.MEM|すべてのﾌｧｲﾙ(*.*)|*.*";
    const QString result = "結果ﾌｧｲﾙ(*.RLT)|*.RLT|旧結果ﾌｧｲﾙ(*.DAT)|*.DAT|すべてのﾌｧｲﾙ(*.*)|*.*";
    QTest::newRow("roster") << true << roster << "2年3組" << -1 << "2年3組.MEM";
    QTest::newRow("roster, all files") << true << roster << "2年3組" << 1 << "2年3組";
    // The extension is matched without regard to case: .mem is neither doubled to .mem.MEM nor
    // rewritten.
    QTest::newRow("roster with its extension")
        << true << roster << "2年3組.mem" << -1 << "2年3組.mem";
    QTest::newRow("another extension is kept")
        << true << roster << "2年3組.txt" << -1 << "2年3組.txt";
    QTest::newRow("result") << true << result << "2年3組" << -1 << "2年3組.RLT";
    QTest::newRow("old result") << true << result << "2年3組" << 1 << "2年3組.DAT";
    QTest::newRow("picture") << true << "PNG画像(*.png)|*.png|すべてのﾌｧｲﾙ(*.*)|*.*"
                             << "席" << -1 << "席.png";
    QTest::newRow("sheet, all files") << true << "CSVﾌｧｲﾙ(*.csv)|*.csv|すべてのﾌｧｲﾙ(*.*)|*.*"
                                      << "席" << 1 << "席";
    QTest::newRow("open dialogs take the name as typed")
        << false << roster << "2年3組" << -1 << "2年3組";
}

void tst_textfiles::saveDialogAddsTheChosenFiltersExtension()
{
    QFETCH(bool, save);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(int, chosenFilter);
    QFETCH(QString, name);
    Platform::FileDialogSpec spec;
    spec.mode = save ? Platform::FileDialogSpec::Mode::Save : Platform::FileDialogSpec::Mode::Open;
    spec.filters = Platform::ParseFilter(filter);
    TestEnv::dialogs().answerFile(QDir::current().filePath(typed), chosenFilter);
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(spec);
    QCOMPARE(chosen.name, name);
    // The path must carry the added extension as well as the name, since the path is what a caller
    // would write to.
    QCOMPARE(chosen.path, QDir::current().filePath(name));
    QCOMPARE(spec.fileName, chosen.path);
    QCOMPARE(spec.filterIndex, 0); // the next use opens with the dialog's own filter again
}

// Qt's own dialog as the program shows it: each caption once, as written, and the all-files
// entry also listing names without a dot (the save dialogs can make such files).
void tst_textfiles::fileDialogShowsEachCaptionOnceAndAllFilesListsEveryFile()
{
    // One matching name, one without a dot and one of another kind, so that the two filters list
    // different sets.
    for (const char* name : {"名簿.MEM", "名簿", "結果.RLT"}) {
        QFile file(QDir::current().filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Platform::FileDialogSpec spec;
    spec.title = "名簿を開く";
    spec.filters = Platform::ParseFilter(
        "名簿ﾌｧｲﾙ(*.MEM)|*.MEM|旧名簿ﾌｧｲﾙ(*.DAT)|*.DAT|すべてのﾌｧｲﾙ(*.*)|*.*");
    // The dialog is only shown, not executed, so the test keeps control and can look at its
    // widgets.
    const std::unique_ptr<QFileDialog> dialog = Platform::CreateQtFileDialog(nullptr, spec);
    dialog->show();
    // fileTypeCombo and listView are object names inside Qt's own widget dialog; a native dialog
    // would have no such children.
    const auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    QVERIFY(types);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    QCOMPARE(shown, QStringList({"名簿ﾌｧｲﾙ(*.MEM)", "旧名簿ﾌｧｲﾙ(*.DAT)", "すべてのﾌｧｲﾙ(*.*)"}));
    QCOMPARE(types->currentIndex(), 0);

    const auto* view = dialog->findChild<QListView*>("listView");
    QVERIFY(view);
    // Reads the rows under the view's root, the folder on display, and sorts them so that the
    // dialog's own order does not matter.
    const auto listed = [view] {
        QStringList names;
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            names << model->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    // Qt fills the file list in the background, so the comparison is retried until the names
    // arrive.
    QTRY_COMPARE(listed(), QStringList{"名簿.MEM"});
    // selectNameFilter needs the text exactly as the dialog was given it, hence QtNameFilters;
    // entry 2 is all files. Taken literally, *.* demands a dot and would leave out 名簿.
    dialog->selectNameFilter(Platform::QtNameFilters(spec.filters).at(2));
    QTRY_COMPARE(listed(), QStringList({"名簿", "名簿.MEM", "結果.RLT"}));
    dialog->reject();
}

QTEST_MAIN(tst_textfiles)
#include "tst_textfiles.moc"
