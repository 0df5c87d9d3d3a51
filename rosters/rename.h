// The rename dialog: asks for the new name of the file in RenameSource.
#pragma once

#include "rosters/namedialog.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class RENAME : public NameDialog {
    Q_OBJECT
public:
    // Without a parent, the dialog belongs to the main window (so it has no task bar entry).
    explicit RENAME(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr; // the file's present bare name
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;             // the new name
    std::array<QPushButton*, 3> Command1{}; // OK, キャンセル, ヘルプ

    void Command1_Click(int index);
};
