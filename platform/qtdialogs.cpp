#include "platform/qtdialogs.h"

#include "platform/colors.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace Platform {

namespace {

class QtDialogProvider final : public DialogProvider {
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
        const std::unique_ptr<QFileDialog> dialog = CreateQtFileDialog(owner, spec);
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().constFirst();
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

// The pattern as the platform's file dialog matches it: on Windows "*.*" is every file, on
// other systems it would leave out names without a dot, so there it becomes "*".
QString platformPattern(const QString& pattern)
{
#ifdef Q_OS_WIN
    return pattern;
#else
    QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        if (part.trimmed() == QLatin1String("*.*"))
            part = QStringLiteral("*");
    return parts.join(QLatin1Char(' '));
#endif
}

} // namespace

DialogProvider& QtDialogs()
{
    static QtDialogProvider instance;
    return instance;
}

QStringList QtNameFilters(const QList<FileFilter>& filters)
{
    QStringList out;
    // Qt reads the patterns from the last parentheses; the dialog is told to hide them, so
    // the caption shows as it is written.
    for (const FileFilter& f : filters)
        out << QStringLiteral("%1 (%2)").arg(f.first, platformPattern(f.second));
    return out;
}

std::unique_ptr<QFileDialog> CreateQtFileDialog(QWidget* owner, const FileDialogSpec& spec)
{
    auto dialog = std::make_unique<QFileDialog>(owner, spec.title);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = QtNameFilters(spec.filters);
    dialog->setNameFilters(filters);
    if (spec.filterIndex >= 0 && spec.filterIndex < filters.size())
        dialog->selectNameFilter(filters.at(spec.filterIndex));
    dialog->setDirectory(QDir::currentPath());
    if (!spec.fileName.isEmpty())
        dialog->selectFile(spec.fileName);
    // The open dialog also accepts a typed name that does not exist.
    dialog->setAcceptMode(spec.mode == FileDialogSpec::Mode::Save ? QFileDialog::AcceptSave
                                                                  : QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);
    return dialog;
}

} // namespace Platform
