/*
 * Passes questions for the user to a dialog provider, so that callers need not know who answers.
 * The provider set with SetDialogProvider comes first, then the default one, then NoDialogs, which
 * cancels. The file dialog gets further work here: its answer is completed with an extension, made
 * absolute and written back to the caller's spec. Both provider pointers are kept without
 * ownership, so a provider must be unset before it is destroyed.
 */
#include "platform/dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace Platform {

DialogProvider::~DialogProvider() = default;

// Not pure virtual: a provider without a column question, such as NoDialogs below, inherits this
// answer, which counts as cancelled.
std::optional<int> DialogProvider::columnChoice(QWidget*, const ColumnChoiceSpec&)
{
    return std::nullopt;
}

namespace {

// Asked when no provider is installed (a program without windows): every question is
// answered as cancelled.
class NoDialogs final : public DialogProvider {
public:
    Answer messageBox(QWidget*, const QString&, MsgButtons, MsgIcon, const QString&) override
    {
        return Answer::Cancel;
    }
    QString fileDialog(QWidget*, FileDialogSpec&) override { return QString(); }
    std::optional<quint32> colorDialog(QWidget*, quint32) override { return std::nullopt; }
    bool printDialog(QWidget*, QPrinter*) override { return false; }
};

DialogProvider* g_provider = nullptr;
DialogProvider* g_defaultProvider = nullptr;

// Looked up anew for each question, so a provider set or cleared in between takes effect at the
// next one.
DialogProvider& provider()
{
    static NoDialogs none;
    if (g_provider)
        return *g_provider;
    return g_defaultProvider ? *g_defaultProvider : none;
}

} // namespace

void SetDefaultDialogProvider(DialogProvider* p)
{
    g_defaultProvider = p;
}

void SetDialogProvider(DialogProvider* p)
{
    g_provider = p;
}

// Reads caption and pattern in turn: "Text|*.txt|All|*.*" gives two pairs. A last part without a
// partner is dropped, and an empty text gives an empty list.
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

// Takes the first pattern alone: "*.csv;*.txt" gives "csv". "*.*" and patterns not starting with
// "*." give an empty text, which WithExtension takes as nothing to add.
QString FilterExtension(const FileFilter& filter)
{
    const QString first =
        filter.second.split(QRegularExpression(QStringLiteral("[; ]")), Qt::SkipEmptyParts)
            .value(0)
            .trimmed();
    if (!first.startsWith(QLatin1String("*.")))
        return QString();
    const QString extension = first.mid(2);
    if (extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')))
        return QString();
    return extension;
}

// A dot anywhere in the file name counts as an extension already typed; dots in the folder names
// do not matter. "list" with "csv" becomes "list.csv".
QString WithExtension(const QString& path, const QString& extension)
{
    if (extension.isEmpty() || QFileInfo(path).fileName().contains(QLatin1Char('.')))
        return path;
    return path + QLatin1Char('.') + extension;
}

FileDialogResult ShowFileDialog(FileDialogSpec& spec, QWidget* owner)
{
    // The dialog's own copy: the filter chosen in it is not kept for the next use.
    FileDialogSpec shown = spec;
    QString chosen = provider().fileDialog(owner, shown);
    // An empty name means cancelled: the caller's spec and the current directory stay as they
    // were.
    if (chosen.isEmpty())
        return {};
    // The filter is read from the copy, where the dialog may have changed it. The index counts
    // from 0, and one outside the list adds no extension.
    if (spec.mode == FileDialogSpec::Mode::Save && shown.filterIndex >= 0 &&
        shown.filterIndex < shown.filters.size())
        chosen = WithExtension(chosen, FilterExtension(shown.filters.at(shown.filterIndex)));
    QFileInfo info(chosen);
    if (info.isRelative())
        info = QFileInfo(QDir::current(), chosen);
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // This changes the directory of the whole process, so later relative names start from the
    // chosen file's folder. The path above had to be made absolute first.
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

std::optional<int> ChooseColumn(const ColumnChoiceSpec& spec, QWidget* owner)
{
    return provider().columnChoice(owner, spec);
}

} // namespace Platform
