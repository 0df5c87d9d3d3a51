// Printing one copy of a result to a PDF file: time and peak memory.
//
//   bench_print [runs] [pdf]
//
// Shows a result screen of 28 names (the idle program), then prints one copy through the
// print command `runs` times (default 10) into `pdf` (default a file in the temporary folder).
// Reports the first and the mean time of a print, the peak resident memory (getrusage
// maxrss) before and after the prints with their difference, and the PDF's size.
// Goals: one copy under 0.3 s, peak memory under 100 MB above the idle program.
#include "core/module1.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "results/result.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Answers the print dialog with one copy into a PDF file; every other question with OK.
class PdfPrintDialogs final : public Platform::DialogProvider {
public:
    explicit PdfPrintDialogs(QString file) : m_file(std::move(file)) {}
    Platform::Answer messageBox(QWidget*, const QString&, Platform::MsgButtons, Platform::MsgIcon,
                                const QString&) override
    {
        return Platform::Answer::Ok;
    }
    QString fileDialog(QWidget*, Platform::FileDialogSpec&) override { return {}; }
    std::optional<quint32> colorDialog(QWidget*, quint32) override { return std::nullopt; }
    bool printDialog(QWidget*, QPrinter* printer) override
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_file);
        printer->setCopyCount(1);
        return true;
    }

private:
    QString m_file;
};

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("bench_print.pdf"));
    PdfPrintDialogs dialogs(pdf);
    Platform::SetDialogProvider(&dialogs);
    Module1::state.OptPsbar = QStringLiteral("1");
    for (int n = 2; n <= 7; ++n)
        Module1::state.OptLine[std::size_t(n)] = QStringLiteral("0");
    Module1::RefreshClockTexts();

    RESULT* result = Forms::Get<RESULT>();
    for (int k = 1; k <= 28; ++k)
        result->SetSeatText(k, QStringLiteral("生徒%1").arg(k, 2, 10, QLatin1Char('0')));
    result->show();
    QApplication::processEvents();
    const double idle = peakMegabytes();

    using Clock = std::chrono::steady_clock;
    double first = 0, total = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        result->mnuPrint_Click();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (run == 0)
            first = seconds;
        total += seconds;
    }
    const double peak = peakMegabytes();

    std::printf("one copy to PDF: first %.3f s, mean of %d %.3f s (goal < 0.3 s)\n", first, runs,
                total / runs);
    std::printf("peak memory: idle %.1f MB, after printing %.1f MB, above idle %.1f MB "
                "(goal < 100 MB)\n",
                idle, peak, peak - idle);
    std::printf("PDF size: %lld bytes (%s)\n", QFileInfo(pdf).size(), qPrintable(pdf));
    Platform::SetDialogProvider(nullptr);
    return 0;
}
