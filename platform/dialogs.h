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

class DialogProvider {
public:
    virtual ~DialogProvider();
    virtual Answer messageBox(QWidget* owner, const QString& text, MsgButtons buttons, MsgIcon icon,
                              const QString& title) = 0;
    // Returns the chosen path, or an empty text when cancelled.
    virtual QString fileDialog(QWidget* owner, const FileDialogSpec& spec) = 0;
    // Colours as 0xBBGGRR; nullopt when cancelled.
    virtual std::optional<quint32> colorDialog(QWidget* owner, quint32 initial) = 0;
    // Lets the user choose a printer and the number of copies (printer->copyCount()).
    // Returns false when cancelled.
    virtual bool printDialog(QWidget* owner, QPrinter* printer) = 0;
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
// and spec.fileName keeps the chosen path.
FileDialogResult ShowFileDialog(FileDialogSpec& spec, QWidget* owner = nullptr);

std::optional<quint32> ChooseColor(quint32 initial, QWidget* owner = nullptr);

bool ShowPrintDialog(QPrinter* printer, QWidget* owner = nullptr);

} // namespace Platform
