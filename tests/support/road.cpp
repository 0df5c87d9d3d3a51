/*
 * Drives the program's screens for tests, from start-up to the countdown, the result screen and
 * its printed page. Input goes in as synthetic Qt events or as direct calls to a screen's
 * handlers. The helpers keep no state of their own: windows come from Forms, and the dialog answer
 * goes to the shared TestEnv script. Order matters around modal screens, as the countdown run must
 * be queued before the command that opens them.
 */
#include "support/road.h"

#include "conditions/cond.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "seatchange/wait.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QTimer>

namespace Road {

PORONAMI* startProgram(const QString& programFolder)
{
    QDir::setCurrent(programFolder);
    // Settings are loaded before the main window is fetched, so a window built by that call finds
    // them in place.
    Module1::LoadSettings();
    Module1::RefreshClockTexts();
    PORONAMI* main = Forms::Get<PORONAMI>();
    main->show();
    return main;
}

void typeJapanese(QWidget* field, const QString& text)
{
    field->setFocus();
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(field, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
}

void dragName(COND* conditions, int label, int seat)
{
    // Text1 counts from 0, so seat 1 is Text1[0], while label is an index already. Move and
    // release go to the seat box, in its own coordinates.
    QWidget* target = conditions->Text1[std::size_t(seat - 1)];
    QTest::mousePress(conditions->Label4[std::size_t(label)], Qt::LeftButton);
    QTest::mouseMove(target, target->rect().center());
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->rect().center());
}

void runCountdownWhenShown(int* ticks)
{
    // The zero timer fires inside the modal event loop. Ten steps take "10" down to "0" and the
    // eleventh unloads the screen, so WAIT is looked up afresh on each pass. ticks must still
    // exist when this runs.
    QTimer::singleShot(0, [ticks] {
        for (int i = 0; i < 11; ++i) {
            WAIT* wait = Forms::IfLoaded<WAIT>();
            if (!wait)
                break;
            wait->Timer1_Timer();
            if (ticks)
                ++*ticks;
        }
    });
}

RESULT* resultShowing(const QStringList& seats)
{
    RESULT* result = Forms::Get<RESULT>();
    for (int k = 1; k <= 28; ++k)
        result->SetSeatText(k, seats.value(k - 1));
    result->show();
    return result;
}

QStringList seatTexts(const RESULT* result)
{
    QStringList texts;
    for (const QLabel* box : result->Label3)
        texts << box->text();
    return texts;
}

QStringList sortedNamesOnSeats(const QStringList& seats)
{
    QStringList names;
    // A seat left empty by its condition holds a single space, not an empty text, hence the trim.
    for (const QString& s : seats)
        if (!s.trimmed().isEmpty())
            names << s;
    names.sort();
    return names;
}

QStringList seatsAsReadBack(const QStringList& seats)
{
    QStringList out = seats;
    for (QString& s : out)
        s = s.trimmed().isEmpty() ? QString() : s;
    return out;
}

QSet<QStringList> pairsSideBySide(const Room& room, const QStringList& seats)
{
    QSet<QStringList> pairs;
    for (int s = 1; s <= room.SeatCount() && s <= int(seats.size()); ++s) {
        for (int t : room.SideBySide(s)) {
            if (t > int(seats.size()))
                continue;
            QStringList pair{seats.at(s - 1), seats.at(t - 1)};
            if (pair.at(0).trimmed().isEmpty() || pair.at(1).trimmed().isEmpty())
                continue;
            // Sorting makes B beside A the same pair as A beside B, so the set holds it once.
            pair.sort();
            pairs.insert(pair);
        }
    }
    return pairs;
}

QAction* historyEntry(const PORONAMI* main, const QString& fileName)
{
    QAction* entry = nullptr;
    // Entry 0 is skipped, and the last match wins. This is a substring test, so "a.csv" also finds
    // "aa.csv".
    for (const auto& [index, action] : main->mnuFileArray)
        if (index > 0 && action->text().contains(fileName))
            entry = action;
    return entry;
}

void printToPdf(RESULT* result, const QString& pdf)
{
    // The answer is queued first because the print command asks for it while it runs.
    TestEnv::dialogs().answerPrint(true, [pdf](QPrinter* printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    });
    result->mnuPrint_Click();
}

QString pdfText(const QString& pdf, bool layout)
{
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout)
        arguments << QStringLiteral("-layout");
    arguments << pdf << QStringLiteral("-");
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return QStringLiteral("pdftotext failed");
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace Road
