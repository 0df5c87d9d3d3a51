// Qt's own texts in Japanese: under a Japanese locale the standard dialogs the program opens
// through its dialog seam (file, print, colour) and the fields' context menu speak Japanese;
// under any other locale Qt's texts stay as they were.
#include "platform/dialogs.h"
#include "platform/translations.h"
#include "rosters/seatwidgets.h"
#include "support/testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <memory>

// Asks Platform::InstallQtTranslations for a locale's translator, then checks Qt's texts in two
// ways: by direct lookup with QCoreApplication::translate, and by opening the real dialogs and
// reading their widgets. The dialog calls wait until the dialog closes, so those tests start a
// timer first and do their reading, typing or cancelling in its callback, from within the dialog's
// event loop. m_translator carries the translator from the test to cleanup(), which takes it out
// again so that one test's language does not reach the next. The menu test needs no timer, since
// its menu is built but not shown.
class tst_qttexts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void otherLocalesKeepQtTexts_data();
    void otherLocalesKeepQtTexts();
    void japaneseLocaleTranslatesQtContexts_data();
    void japaneseLocaleTranslatesQtContexts();
    void fileDialogSpeaksJapanese_data();
    void fileDialogSpeaksJapanese();
    void saveDialogAsksBeforeReplacingAFile();
    void saveDialogGivesTheExtensionOfTheFilterChosenInIt();
    void printDialogSpeaksJapanese();
    void colourDialogSpeaksJapanese();
    void fieldContextMenuSpeaksJapanese();

private:
    // Owned by this class while set. It stays null under the locales for which nothing is
    // installed, and cleanup() then has nothing to remove.
    QTranslator* m_translator = nullptr;
    void installJapanese();
};

namespace {

// Every text a dialog shows: its title, labels, buttons and combo box entries.
QStringList shownTexts(QWidget* dialog)
{
    // The title must come first: the colour dialog's test reads it as entry 0.
    QStringList texts{dialog->windowTitle()};
    // findChildren goes through the whole tree below the dialog and takes hidden widgets too.
    // Texts keep their & marks, so the expected ones are written like "ファイル名(&N):".
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        texts << button->text();
    // Entries that are not selected count as well, so a text offered only as a choice is found.
    for (const QComboBox* combo : dialog->findChildren<QComboBox*>())
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    return texts;
}

// Runs `open` (which shows a modal dialog and waits for it) and reads the dialog's texts
// while it is open; the dialog is then cancelled.
QStringList textsOfModalDialog(const std::function<void()>& open)
{
    QStringList texts;
    bool seen = false;
    // The timer has no parent and is deleted by hand once open() returns. Its callback refers to
    // this function's local variables, so it must not outlive them.
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Ticks before the dialog is up find no modal widget and do nothing; `seen` keeps a later
        // tick from reading a dialog that is already closing.
        if (!dialog || seen)
            return;
        seen = true;
        texts = shownTexts(dialog);
        // Ends the dialog's event loop, which lets open() below return with the cancelled result
        // that the callers check.
        dialog->reject();
    });
    poll->start();
    // Waits here while the timer ticks. If no dialog had appeared, the list would stay empty and
    // the callers' contains() checks would fail.
    open();
    delete poll;
    return texts;
}

} // namespace

// Qt Test runs this before each test function and again for each data row, so rows do not depend
// on one another.
void tst_qttexts::init()
{
    TestEnv::reset();
    // The dialogs of Qt itself, not the scripted ones.
    Platform::SetDialogProvider(nullptr);
}

// Also runs when a failed check has left the test early, so the translator is removed in that case
// too.
void tst_qttexts::cleanup()
{
    TestEnv::destroyAllWindows();
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        // The same test object serves the following rows, so the pointer must not keep pointing at
        // the deleted translator.
        m_translator = nullptr;
    }
}

void tst_qttexts::installJapanese()
{
    m_translator = Platform::InstallQtTranslations(QLocale(QLocale::Japanese, QLocale::Japan));
    // A failing QVERIFY returns from this helper only: the test is marked as failed, but the
    // caller goes on to its own checks.
    QVERIFY(m_translator);
}

void tst_qttexts::otherLocalesKeepQtTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

void tst_qttexts::otherLocalesKeepQtTexts()
{
    QFETCH(QLocale, locale);
    m_translator = Platform::InstallQtTranslations(locale);
    QVERIFY(!m_translator);
    // translate() gives back the source text when no installed translator knows it, so getting the
    // English word again shows that none is at work.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Open"), QStringLiteral("Open"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// Context and source must match Qt's own strings to the letter, with & and colon; otherwise the
// lookup falls back to the English source and the row fails.
void tst_qttexts::japaneseLocaleTranslatesQtContexts_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("japanese");
    // Qt Test reads a plain literal as UTF-8 when it fills a QString column, so the Japanese texts
    // can stand here as they are.
    QTest::newRow("file dialog open") << "QFileDialog"
                                      << "Open"
                                      << "開く";
    QTest::newRow("file name") << "QFileDialog"
                               << "File &name:"
                               << "ファイル名(&N):";
    QTest::newRow("look in") << "QFileDialog"
                             << "Look in:"
                             << "アドレス:";
    QTest::newRow("folder in the type column") << "QAbstractFileIconProvider"
                                               << "Folder"
                                               << "フォルダ";
    // The lookup leaves %1 in place, so the translation must carry the same placeholder.
    QTest::newRow("file type") << "QAbstractFileIconProvider"
                               << "%1 File"
                               << "%1 ファイル";
    QTest::newRow("cancel button") << "QPlatformTheme"
                                   << "Cancel"
                                   << "キャンセル";
    QTest::newRow("copies") << "QPrintSettingsOutput"
                            << "Copies:"
                            << "印刷部数:";
    QTest::newRow("PDF printer") << "QPrintDialog"
                                 << "Print to File (PDF)"
                                 << "PDF ファイルに出力";
    QTest::newRow("colour dialog") << "QColorDialog"
                                   << "Select Color"
                                   << "色を選択";
    QTest::newRow("context menu paste") << "QLineEdit"
                                        << "&Paste"
                                        << "貼り付け(&P)";
}

void tst_qttexts::japaneseLocaleTranslatesQtContexts()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, japanese);
    installJapanese();
    // qPrintable goes through the local 8-bit encoding, which is enough for contexts and sources
    // because they are plain ASCII; the Japanese side stays a QString.
    QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), japanese);
}

void tst_qttexts::fileDialogSpeaksJapanese_data()
{
    // The mode travels as an int and is cast back in the test, so the enum need not be known to
    // Qt's meta-type system.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("acceptButton");
    QTest::newRow("open") << int(Platform::FileDialogSpec::Mode::Open) << "開く";
    QTest::newRow("save") << int(Platform::FileDialogSpec::Mode::Save) << "保存(&S)";
}

void tst_qttexts::fileDialogSpeaksJapanese()
{
    QFETCH(int, mode);
    QFETCH(QString, acceptButton);
    installJapanese();
    Platform::FileDialogSpec spec;
    spec.mode = Platform::FileDialogSpec::Mode(mode);
    spec.filters = {{QStringLiteral("名簿ﾌｧｲﾙ(*.MEM)"), QStringLiteral("*.MEM")}};
    Platform::FileDialogResult result;
    // `result` is filled inside the callback, once textsOfModalDialog has rejected the dialog, and
    // is read only after that.
    const QStringList texts = textsOfModalDialog([&] { result = Platform::ShowFileDialog(spec); });

    // contains() compares whole entries, not parts of them. On failure the joined list shows what
    // the dialog did say.
    QVERIFY2(texts.contains(QStringLiteral("ファイル名(&N):")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("ファイルの種類:")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(acceptButton), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("キャンセル")), qPrintable(texts.join('|')));
    // Finding the Japanese word would not rule out an English button beside it, so that is checked
    // separately.
    QVERIFY(!texts.contains(QStringLiteral("Cancel")));
    QVERIFY(result.cancelled());
}

// Qt's own question, in Japanese, before a save replaces a file: the bare name typed gets the
// filter's extension first, so the question names the file that would be replaced. No goes
// back to the dialog; yes returns that file.
void tst_qttexts::saveDialogAsksBeforeReplacingAFile()
{
    installJapanese();
    // An absolute path, because the last check compares it with the path the dialog gives back.
    const QString roster = QDir::current().filePath(QStringLiteral("2年3組.MEM"));
    {
        // An empty file is enough to be in the way; the block closes it before the dialog opens.
        QFile file(roster);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Platform::FileDialogSpec spec;
    spec.mode = Platform::FileDialogSpec::Mode::Save;
    // Label and pattern alternate between the bars, which makes two filters. The first, *.MEM, is
    // the one in force here and gives the bare name its extension.
    spec.filters =
        Platform::ParseFilter(QStringLiteral("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|すべてのﾌｧｲﾙ(*.*)|*.*"));

    // The list's size and acceptsAsked together tell how far the exchange has come. At 0 and 0 the
    // name is typed and accepts become 1; the first question is answered No, which makes 1 and 1;
    // the name is typed again, accepts become 2, and the second question is answered Yes.
    QStringList questions;
    int acceptsAsked = 0;
    bool dialogOpenAfterNo = false;
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(modal)) {
            questions << question->text();
            QAbstractButton* answer =
                question->button(questions.size() == 1 ? QMessageBox::No : QMessageBox::Yes);
            QVERIFY(answer);
            // The click is posted, so this callback is over before the box closes.
            QTimer::singleShot(0, answer, &QAbstractButton::click);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // More accepts than questions means that a question is still due, so this tick waits for
        // it.
        if (!dialog || acceptsAsked > questions.size())
            return;
        if (acceptsAsked == 1)
            dialogOpenAfterNo = dialog->isVisible();
        // After the second Yes the dialog may still be modal for a tick; it must not be accepted a
        // third time.
        if (acceptsAsked == 2)
            return;
        ++acceptsAsked;
        // The object name belongs to Qt's own widget dialog; a native one would have no such
        // child.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(QStringLiteral("2年3組"));
        // Queued, because accept() opens the question and waits for its answer: called directly,
        // it would hold up this callback, whose later tick has to give that answer. Calling by
        // name also reaches accept() although QFileDialog makes it protected.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    poll->start();
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(spec);
    delete poll;

    const QString asked =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QStringLiteral("2年3組.MEM"));
    // Without a translation both sides of the next comparison could be the same English text and
    // still agree.
    QVERIFY2(!asked.contains(QStringLiteral("already exists")), qPrintable(asked));
    // Exactly two questions, both naming the file with its extension although only "2年3組" was
    // typed.
    QCOMPARE(questions, QStringList({asked, asked}));
    QVERIFY(dialogOpenAfterNo);
    QCOMPARE(chosen.path, roster);
}

// The teacher picks すべてのﾌｧｲﾙ in Qt's dialog with the keyboard: a bare name then stays bare,
// and is not asked about although "2年3組.MEM" exists.
void tst_qttexts::saveDialogGivesTheExtensionOfTheFilterChosenInIt()
{
    {
        QFile roster(QDir::current().filePath(QStringLiteral("2年3組.MEM")));
        QVERIFY(roster.open(QIODevice::WriteOnly));
    }
    Platform::FileDialogSpec spec;
    spec.mode = Platform::FileDialogSpec::Mode::Save;
    spec.filters =
        Platform::ParseFilter(QStringLiteral("名簿ﾌｧｲﾙ(*.MEM)|*.MEM|すべてのﾌｧｲﾙ(*.*)|*.*"));
    // `answered` lets the name be typed only once; `asked` records a question that should not come
    // and makes the later ticks close the dialog.
    bool answered = false;
    bool asked = false;
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(modal)) {
            asked = true;
            question->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog && asked)
            dialog->reject(); // a failing test ends
        if (!dialog || answered)
            return;
        answered = true;
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        // A key press makes the combo box send activated(), as a user's choice does;
        // setCurrentIndex() would change the entry without that signal.
        QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentIndex(), 1);
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("2年3組"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    poll->start();
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(spec);
    delete poll;
    QVERIFY(!asked);
    QCOMPARE(chosen.name, QStringLiteral("2年3組"));
}

void tst_qttexts::printDialogSpeaksJapanese()
{
    installJapanese();
    QPrinter printer;
    // Starts as true, so the false checked at the end must come from the cancelled dialog.
    bool accepted = true;
    const QStringList texts =
        textsOfModalDialog([&] { accepted = Platform::ShowPrintDialog(&printer); });

    QVERIFY2(texts.contains(QStringLiteral("印刷部数:")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("PDF ファイルに出力")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("キャンセル")), qPrintable(texts.join('|')));
    QVERIFY(!texts.contains(QStringLiteral("Copies:")));
    QVERIFY(!accepted);
}

void tst_qttexts::colourDialogSpeaksJapanese()
{
    installJapanese();
    // Starts with a value, so the last check shows that cancelling gave back an empty optional.
    // `!chosen` asks whether a value is there: black, 0, would still count as chosen.
    std::optional<quint32> chosen = 0;
    const QStringList texts = textsOfModalDialog([&] { chosen = Platform::ChooseColor(0x0000FF); });

    // value(0) gives an empty string for an empty list, so a dialog that was not read fails here
    // without an out-of-range access.
    QCOMPARE(texts.value(0), QStringLiteral("色を選択"));
    QVERIFY2(texts.contains(QStringLiteral("基本カラー(&B)")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("キャンセル")), qPrintable(texts.join('|')));
    QVERIFY(!chosen);
}

void tst_qttexts::fieldContextMenuSpeaksJapanese()
{
    installJapanese();
    NameField field;
    // The caller owns the menu that createStandardContextMenu() returns. Being declared after the
    // field, it is destroyed before it.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList items;
    // An action's text may carry its shortcut after a tab, as in "貼り付け(&P)\tCtrl+V"; only the part
    // before the tab is compared.
    for (const QAction* action : menu->actions())
        items << action->text().section(QLatin1Char('\t'), 0, 0);
    QVERIFY2(items.contains(QStringLiteral("元に戻す(&U)")), qPrintable(items.join('|')));
    QVERIFY2(items.contains(QStringLiteral("貼り付け(&P)")), qPrintable(items.join('|')));
    QVERIFY2(items.contains(QStringLiteral("すべてを選択")), qPrintable(items.join('|')));
}

// The class is declared in this .cpp file, so its moc output has to be included below for Q_OBJECT
// to link.
QTEST_MAIN(tst_qttexts)
#include "tst_qttexts.moc"
