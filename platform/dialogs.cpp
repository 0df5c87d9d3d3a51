#include "platform/dialogs.h"

#include "platform/colors.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace Platform {

DialogProvider::~DialogProvider() = default;

namespace {

class QtDialogs final : public DialogProvider {
public:
    Answer messageBox(QWidget* owner, const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) override
    {
        QMessageBox box(owner);
        box.setWindowTitle(title);
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        box.setText(shown);
        switch (icon) {
        case MsgIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgIcon::Stop:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        }
        QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        QPushButton* cancel = nullptr;
        if (buttons == MsgButtons::OkCancel) {
            cancel = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
            box.setEscapeButton(cancel);
        } else {
            box.setEscapeButton(ok);
        }
        box.setDefaultButton(ok);
        box.exec();
        return box.clickedButton() == ok ? Answer::Ok : Answer::Cancel;
    }

    QString fileDialog(QWidget* owner, const FileDialogSpec& spec) override
    {
        QFileDialog dialog(owner, spec.title);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        QStringList filters;
        for (const FileFilter& f : spec.filters) {
            // Qt reads the patterns from the parentheses, so give them explicitly.
            filters << QStringLiteral("%1 (%2)").arg(f.first, f.second);
        }
        dialog.setNameFilters(filters);
        if (spec.filterIndex >= 0 && spec.filterIndex < filters.size())
            dialog.selectNameFilter(filters.at(spec.filterIndex));
        dialog.setDirectory(QDir::currentPath());
        if (!spec.fileName.isEmpty())
            dialog.selectFile(spec.fileName);
        if (spec.mode == FileDialogSpec::Mode::Save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else {
            // The open dialog also accepts a typed name that does not exist.
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::AnyFile);
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }

    std::optional<quint32> colorDialog(QWidget* owner, quint32 initial) override
    {
        const QColor c = QColorDialog::getColor(FromBgr(initial), owner);
        if (!c.isValid())
            return std::nullopt;
        return ToBgr(c);
    }

    bool printDialog(QWidget* owner, QPrinter* printer) override
    {
        QPrintDialog dialog(printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
};

QtDialogs& qtDialogs()
{
    static QtDialogs instance;
    return instance;
}

DialogProvider* g_provider = nullptr;

DialogProvider& provider()
{
    return g_provider ? *g_provider : qtDialogs();
}

} // namespace

void SetDialogProvider(DialogProvider* p)
{
    g_provider = p;
}

QList<FileFilter> ParseFilter(const QString& joined)
{
    QList<FileFilter> out;
    const QStringList parts = joined.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out.append({parts.at(i), parts.at(i + 1)});
    return out;
}

QString JoinFilter(const QList<FileFilter>& filters)
{
    QStringList parts;
    for (const FileFilter& f : filters)
        parts << f.first << f.second;
    return parts.join(QLatin1Char('|'));
}

Answer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
              QWidget* owner)
{
    return provider().messageBox(owner, text, buttons, icon, title);
}

FileDialogResult ShowFileDialog(FileDialogSpec& spec, QWidget* owner)
{
    const QString chosen = provider().fileDialog(owner, spec);
    if (chosen.isEmpty())
        return {};
    QFileInfo info(chosen);
    if (info.isRelative())
        info = QFileInfo(QDir::current(), chosen);
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    QDir::setCurrent(info.absolutePath());
    spec.fileName = path;
    return {path, info.fileName()};
}

std::optional<quint32> ChooseColor(quint32 initial, QWidget* owner)
{
    return provider().colorDialog(owner, initial);
}

bool ShowPrintDialog(QPrinter* printer, QWidget* owner)
{
    return provider().printDialog(owner, printer);
}

} // namespace Platform
