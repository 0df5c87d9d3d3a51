// The copy dialog: asks for the name of the copy of the file in Source.
#pragma once

#include "rosters/namedialog.h"

#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class FILESCOPY : public NameDialog {
    Q_OBJECT
public:
    // Without a parent, the dialog belongs to the main window (so it has no task bar entry).
    explicit FILESCOPY(QWidget* parent = nullptr);

    // The file to copy, chosen before the dialog opens.
    QString Source;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr; // the source file's bare name
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;             // the name of the copy
    std::array<QPushButton*, 3> Command1{}; // OK, キャンセル, ヘルプ

    void Command1_Click(int index);
};
