// The one seam for every modal question the program asks: message boxes and the
// standard file, colour and print dialogs. Production code calls the free functions
// below; they forward to the installed DialogProvider, or to the default one (Qt's own
// dialogs, platform/qtdialogs.h, installed by the program at start).
// Tests install a provider that answers from a script and records what was asked.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;
class QPrinter;

namespace Platform {

enum class MsgIcon { Question, Information, Stop, Warning };
enum class MsgButtons { Ok, OkCancel };
enum class Answer { Ok, Cancel };

// A file filter entry: (description, pattern), e.g. ("名簿ﾌｧｲﾙ(*.MEM)", "*.MEM").
using FileFilter = QPair<QString, QString>;

// Settings of one standard file dialog. A dialog object that keeps its title, filter and
// file name between uses (as the main window's does) holds one of these.
struct FileDialogSpec {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title; // empty: the platform's default title
    QList<FileFilter> filters;
    int filterIndex = 0; // entry selected when the dialog opens
    QString fileName;    // offered when the dialog opens; set to the chosen path afterwards
};

// Filters in the "desc|pattern|desc|pattern" form.
QList<FileFilter> ParseFilter(const QString& joined);
QString JoinFilter(const QList<FileFilter>& filters);

// A choice of one column of a table, its first rows shown (which column of a class list
// holds the names).
struct ColumnChoiceSpec {
    QString title;
    QString prompt;          // the question, above the rows
    QString choiceLabel;     // the caption of the choice, with its access key
    QStringList columns;     // one caption per column, as offered
    QList<QStringList> rows; // the first rows of the table, as read
    int initial = 0;         // the column offered first
};

class DialogProvider {
public:
    virtual ~DialogProvider();
    virtual Answer messageBox(QWidget* owner, const QString& text, MsgButtons buttons, MsgIcon icon,
                              const QString& title) = 0;
    // Returns the chosen path, or an empty text when cancelled, and sets spec.filterIndex to
    // the filter chosen in the dialog. A save dialog asks before it replaces an existing file.
    virtual QString fileDialog(QWidget* owner, FileDialogSpec& spec) = 0;
    // Colours as 0xBBGGRR; nullopt when cancelled.
    virtual std::optional<quint32> colorDialog(QWidget* owner, quint32 initial) = 0;
    // Lets the user choose a printer and the number of copies (printer->copyCount()).
    // Returns false when cancelled.
    virtual bool printDialog(QWidget* owner, QPrinter* printer) = 0;
    // The column chosen, or nullopt when cancelled (the default: a provider without one).
    virtual std::optional<int> columnChoice(QWidget* owner, const ColumnChoiceSpec& spec);
};

// Installs a provider (not owned); nullptr restores the default one.
void SetDialogProvider(DialogProvider* provider);
// The provider asked when none is installed (not owned); with neither, every question is
// answered as cancelled.
void SetDefaultDialogProvider(DialogProvider* provider);

// A message box. A carriage return in the text starts a new line.
Answer MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
              QWidget* owner = nullptr);

struct FileDialogResult {
    QString path; // empty when cancelled
    QString name; // the bare file name, without folder
    bool cancelled() const { return path.isEmpty(); }
};

// Shows a file dialog. On completion the working folder moves to the chosen file's folder
// and spec.fileName keeps the chosen path. In a save dialog a name typed without an extension
// gets the chosen filter's (FilterExtension); Qt's dialog adds it before it asks whether an
// existing file may be replaced, so the question names the file that would be written.
FileDialogResult ShowFileDialog(FileDialogSpec& spec, QWidget* owner = nullptr);

// The extension a filter gives a bare name: "MEM" for "*.MEM", none for "*.*" or "*".
QString FilterExtension(const FileFilter& filter);
// The path with the extension added when its file name has no dot (as Qt's dialog adds it).
QString WithExtension(const QString& path, const QString& extension);

std::optional<quint32> ChooseColor(quint32 initial, QWidget* owner = nullptr);

bool ShowPrintDialog(QPrinter* printer, QWidget* owner = nullptr);

std::optional<int> ChooseColumn(const ColumnChoiceSpec& spec, QWidget* owner = nullptr);

} // namespace Platform
