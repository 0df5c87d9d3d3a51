// The copy dialog: asks for the name of the copy of the file in RosterFile.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class FILESCOPY : public QDialog {
    Q_OBJECT
public:
    // Without a parent, the dialog belongs to the main window (so it has no task bar entry).
    explicit FILESCOPY(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr; // the source file's bare name
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;             // the name of the copy
    std::array<QPushButton*, 3> Command1{}; // OK, キャンセル, ヘルプ

    void Command1_Click(int index);

protected:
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
