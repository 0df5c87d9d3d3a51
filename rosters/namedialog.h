// What the copy and rename dialogs share: their look, and a modal dialog that no key and no
// window-manager close can dismiss, only its buttons.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace FileManage {
struct Outcome;
}

class NameDialog : public QDialog {
    Q_OBJECT
public:
    // Without a parent, the dialog belongs to the main window (so it has no task bar entry).
    NameDialog(QWidget* parent, const QString& title);

protected:
    // After OK: on failure a stop message (the failure line, then the reason) and the dialog
    // stays open with the name selected for another try; on success the information message
    // and the dialog closes.
    void Finish(const FileManage::Outcome& outcome, QLineEdit* name, const QString& failure,
                const QString& failureTitle, const QString& success, const QString& successTitle);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;
};

// The window style and controls FILESCOPY and RENAME share.
namespace NameDialogLook {

// Grey background, title only (no system menu, no close box), fixed client size, centred
// on the screen, modal.
void SetUpWindow(QDialog* dialog, const QString& title);
// A transparent caption in "MS UI Gothic" 11.25 point.
QLabel* Caption(QDialog* dialog, const QString& text, quint32 bgr, const QRect& rect);
// The bordered dark box that shows the chosen file's name.
QLabel* NameBox(QDialog* dialog, const QRect& rect);
// The text box for the new name, empty and holding the focus.
QLineEdit* NameEdit(QDialog* dialog, const QRect& rect);
// The three buttons OK, キャンセル, ヘルプ; Enter and Esc press none of them. The focus
// order is the text box, OK, キャンセル, ヘルプ.
std::array<QPushButton*, 3> Buttons(QDialog* dialog, QLineEdit* first);
// True for the keys no button of these dialogs answers (Enter, Esc).
bool SwallowedKey(const QKeyEvent* event);

} // namespace NameDialogLook
