// The scheme dialog: chooses one of the three colour schemes of the main window. Non-modal,
// without a close box; its three buttons share one click handler.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

class SEL_MCL : public QWidget {
    Q_OBJECT
public:
    SEL_MCL(); // the load: selects the stored scheme

    QLabel* Label1 = nullptr;
    std::array<QRadioButton*, 3> Option1{}; // index = scheme - 1
    std::array<QPushButton*, 3> Command1{}; // OK, キャンセル, ヘルプ

    void Command1_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
};
