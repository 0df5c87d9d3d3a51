#include "results/result.h"

#include "core/module1.h"
#include "core/results/result_export.h"
#include "platform/textfile.h"
#include "results/paper_heading.h"

#include <QBuffer>
#include <QImage>

// Passing the result on: the room as a picture and the seating as a sheet. Both are written
// through the atomic writer; neither touches the result file's history list, and the screen
// stays open.

namespace {

// The picture is three times the screen's size: sharp on a projector and on paper.
constexpr double kPictureScale = 3.0;

// Asks for the file through the screen's dialog; an empty path when cancelled. A name
// typed without an extension gets the one of the kind chosen (the dialog adds it).
QString askForFile(RESULT& screen, const QString& title, const QString& filter,
                   const QString& offered)
{
    Platform::FileDialogSpec& dialog = screen.CommonDialog1;
    dialog.mode = Platform::FileDialogSpec::Mode::Save;
    dialog.title = title;
    dialog.filters = Platform::ParseFilter(filter);
    dialog.filterIndex = 0;
    dialog.fileName = offered;
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(dialog, &screen);
    if (chosen.cancelled() || chosen.name.isEmpty())
        return QString();
    return chosen.path;
}

// Writes the bytes and says how it went.
void writeAndReport(RESULT& screen, const QString& path, const QByteArray& bytes,
                    const QString& done)
{
    const Platform::WriteResult written = Platform::WriteBytesAtomic(path, bytes);
    if (!written.ok) {
        Platform::MsgBox(QStringLiteral("「%1」に保存できませんでした。").arg(path) +
                             QLatin1Char('\r') + written.error,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                         QStringLiteral("保存エラー"), &screen);
        return;
    }
    Platform::MsgBox(done, Platform::MsgButtons::Ok, Platform::MsgIcon::Information,
                     QStringLiteral("保存確認"), &screen);
}

} // namespace

void RESULT::mnuSavePicture_Click()
{
    SavePicture(ShownSeating());
}

void RESULT::SavePicture(const Seating& seating)
{
    const QString path = askForFile(*this, QStringLiteral("座席表を画像として保存"),
                                    QStringLiteral("PNG画像(*.png)|*.png|すべてのﾌｧｲﾙ(*.*)|*.*"),
                                    QStringLiteral("座席表.png"));
    if (path.isEmpty())
        return;
    const QImage picture = PaperPicture(seating, kPictureScale);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG")) {
        Platform::MsgBox(QStringLiteral("「%1」に保存できませんでした。").arg(path) +
                             QLatin1Char('\r') + QStringLiteral("画像を作れませんでした。"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                         QStringLiteral("保存エラー"), this);
        return;
    }
    writeAndReport(*this, path, bytes, QStringLiteral("座席表を画像として保存しました。"));
}

void RESULT::mnuSaveTable_Click()
{
    SaveSheet(ShownSeating());
}

void RESULT::SaveSheet(const Seating& seating)
{
    const QString path = askForFile(*this, QStringLiteral("座席表を表として保存"),
                                    QStringLiteral("CSVﾌｧｲﾙ(*.csv)|*.csv|すべてのﾌｧｲﾙ(*.*)|*.*"),
                                    QStringLiteral("座席表.csv"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = ResultExport::SeatTableCsv(
        seating, Module1::state.OptPupilsView == QLatin1String("1"), SheetHeading(*this));
    writeAndReport(*this, path, bytes, QStringLiteral("座席表を表として保存しました。"));
}
