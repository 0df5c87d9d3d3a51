/*
 * Answers the program's modal questions with Qt's own dialogs. QtDialogProvider builds a dialog
 * for each question, runs it until the user answers and turns the result into the plain types of
 * DialogProvider, with cancelling as an empty or negative answer. File dialogs come from
 * CreateQtFileDialog, which sets them up without showing them. Filters go to Qt as text made by
 * QtNameFilters, and filterIndexOf leads from that text back to the entry, so both depend on the
 * same wording and order. The column choice has no ready Qt dialog and gets a small one of its
 * own.
 */
#include "platform/qtdialogs.h"

#include "platform/colors.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Platform {

namespace {

// The column choice: the question, the first rows as a table with the offered column marked,
// the choice as a list of columns (focused, so arrows and Enter answer it), OK and キャンセル.
class ColumnChoiceDialog : public QDialog {
public:
    ColumnChoiceDialog(QWidget* owner, const ColumnChoiceSpec& spec) : QDialog(owner)
    {
        setWindowTitle(spec.title);
        auto* layout = new QVBoxLayout(this);
        auto* prompt = new QLabel(spec.prompt, this);
        // Otherwise QLabel could take a prompt with tags in it for rich text.
        prompt->setTextFormat(Qt::PlainText);
        prompt->setWordWrap(true);
        layout->addWidget(prompt);

        m_rows = new QTableWidget(int(spec.rows.size()), int(spec.columns.size()), this);
        m_rows->setHorizontalHeaderLabels(spec.columns);
        for (int r = 0; r < spec.rows.size(); ++r) {
            // Rows may differ in length: a short one leaves its last cells empty, and cells beyond
            // the captions are dropped.
            for (int c = 0; c < spec.rows.at(r).size() && c < spec.columns.size(); ++c)
                m_rows->setItem(r, c, new QTableWidgetItem(spec.rows.at(r).at(c)));
        }
        m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_rows->setSelectionBehavior(QAbstractItemView::SelectColumns);
        m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
        // Keeps the keyboard on the list of columns; a click on the table still selects a column.
        m_rows->setFocusPolicy(Qt::NoFocus);
        m_rows->setAccessibleName(QStringLiteral("表のはじめの行"));
        m_rows->resizeColumnsToContents();
        layout->addWidget(m_rows);

        auto* choiceRow = new QHBoxLayout;
        auto* label = new QLabel(spec.choiceLabel, this);
        m_choice = new QComboBox(this);
        m_choice->addItems(spec.columns);
        // Named as the label reads, without its access key.
        m_choice->setAccessibleName(QString(spec.choiceLabel)
                                        .remove(QRegularExpression(QStringLiteral("\\(&.\\)")))
                                        .remove(QLatin1Char('&')));
        // The access key in the label moves the focus to its buddy, the list.
        label->setBuddy(m_choice);
        choiceRow->addWidget(label);
        choiceRow->addWidget(m_choice, 1);
        layout->addLayout(choiceRow);

        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);

        // The table and the list follow each other. This does not go round endlessly, because each
        // signal is sent on a real change, and the second setting finds the value already there.
        connect(m_choice, &QComboBox::currentIndexChanged, this,
                [this](int column) { m_rows->selectColumn(column); });
        connect(m_rows, &QTableWidget::currentCellChanged, this,
                [this](int, int column) { m_choice->setCurrentIndex(column); });
        m_choice->setCurrentIndex(std::clamp(spec.initial, 0, int(spec.columns.size()) - 1));
        // The list already stands at 0 once filled, so choosing column 0 sends no signal and the
        // table has to be marked here.
        m_rows->selectColumn(m_choice->currentIndex());
        m_choice->setFocus();
        resize(std::max(sizeHint().width(), 480), sizeHint().height());
    }

    int chosen() const { return m_choice->currentIndex(); }

private:
    QTableWidget* m_rows = nullptr;
    QComboBox* m_choice = nullptr;
};

// The entry of a name filter as Qt's dialog reports it: the whole filter, or (when the
// details are hidden) the caption as shown.
int filterIndexOf(const QList<FileFilter>& filters, const QString& nameFilter)
{
    // The position in QtNameFilters is also the position in filters, as it makes one text per
    // entry in the same order. Of two entries with the same caption, the caption search below
    // finds the first; -1 means no match.
    const qsizetype whole = QtNameFilters(filters).indexOf(nameFilter);
    if (whole >= 0)
        return int(whole);
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters.at(i).first == nameFilter)
            return int(i);
    return -1;
}

class QtDialogProvider final : public DialogProvider {
public:
    Answer messageBox(QWidget* owner, const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) override
    {
        QMessageBox box(owner);
        box.setWindowTitle(title);
        QString shown = text;
        // Pairs go first: replacing single returns first would turn "\r\n" into two line breaks.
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
            // Closing a box that has just OK, by Escape or its close button, therefore answers Ok;
            // with two buttons it answers Cancel.
            box.setEscapeButton(ok);
        }
        box.setDefaultButton(ok);
        box.exec();
        return box.clickedButton() == ok ? Answer::Ok : Answer::Cancel;
    }

    QString fileDialog(QWidget* owner, FileDialogSpec& spec) override
    {
        const std::unique_ptr<QFileDialog> dialog = CreateQtFileDialog(owner, spec);
        // On cancel the spec is left as it was, including its filterIndex.
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        const int chosenFilter = filterIndexOf(spec.filters, dialog->selectedNameFilter());
        // An unknown filter keeps the index the dialog was opened with.
        if (chosenFilter >= 0)
            spec.filterIndex = chosenFilter;
        return dialog->selectedFiles().constFirst();
    }

    std::optional<quint32> colorDialog(QWidget* owner, quint32 initial) override
    {
        const QColor c = QColorDialog::getColor(FromBgr(initial), owner);
        // An invalid colour is how QColorDialog reports a cancel.
        if (!c.isValid())
            return std::nullopt;
        return ToBgr(c);
    }

    bool printDialog(QWidget* owner, QPrinter* printer) override
    {
        // The dialog works on the caller's printer, so the choices made are found there after an
        // accept.
        QPrintDialog dialog(printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }

    std::optional<int> columnChoice(QWidget* owner, const ColumnChoiceSpec& spec) override
    {
        ColumnChoiceDialog dialog(owner, spec);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosen();
    }
};

// The pattern as the platform's file dialog matches it: on Windows "*.*" is every file, on
// other systems it would leave out names without a dot, so there it becomes "*".
QString platformPattern(const QString& pattern)
{
#ifdef Q_OS_WIN
    return pattern;
#else
    // Entries hold several patterns with semicolons, while they are joined here with the spaces Qt
    // expects: "*.MEM;*.*" becomes "*.MEM *".
    QStringList parts = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        if (part.trimmed() == QLatin1String("*.*"))
            part = QStringLiteral("*");
    return parts.join(QLatin1Char(' '));
#endif
}

} // namespace

// The provider is built on the first call and lives until the program ends; callers must not
// delete it.
DialogProvider& QtDialogs()
{
    static QtDialogProvider instance;
    return instance;
}

// The entry ("名簿ﾌｧｲﾙ(*.MEM)", "*.MEM") becomes "名簿ﾌｧｲﾙ(*.MEM) (*.MEM)". The added parentheses are
// needed even when the caption has its own, since Qt strips the last pair when it hides the
// details.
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
    dialog->setOption(QFileDialog::HideNameFilterDetails, true);
    const QStringList filters = QtNameFilters(spec.filters);
    dialog->setNameFilters(filters);
    // An index out of range leaves the dialog on its own first choice.
    if (spec.filterIndex >= 0 && spec.filterIndex < filters.size())
        dialog->selectNameFilter(filters.at(spec.filterIndex));
    if (spec.mode == FileDialogSpec::Mode::Save) {
        // A bare name gets the extension of the filter chosen at the moment of saving, before
        // Qt asks whether an existing file of that name may be replaced.
        QFileDialog* shown = dialog.get();
        // A copy, because the handler below lives as long as the dialog and may outlast the
        // caller's spec.
        const QList<FileFilter> entries = spec.filters;
        const auto useFilter = [shown, entries](const QString& nameFilter) {
            const int index = filterIndexOf(entries, nameFilter);
            // Going over to "*.*" sets an empty suffix, which clears the one left by the filter
            // before.
            shown->setDefaultSuffix(index >= 0 ? FilterExtension(entries.at(index)) : QString());
        };
        // filterSelected reports the user's choices, not the filter set above, so the opening
        // filter's suffix is set by hand.
        useFilter(dialog->selectedNameFilter());
        QObject::connect(shown, &QFileDialog::filterSelected, shown, useFilter);
    }
    // This comes before selectFile: a full path in fileName moves the dialog to that file's
    // folder, which a later setDirectory would undo.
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
