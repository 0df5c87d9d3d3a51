// The non-print rows dialog: which seat rows (2..7) the print leaves off the paper.
// Non-modal; OK saves all six settings at once, キャンセル changes nothing.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

class NOPLINE : public QDialog {
    Q_OBJECT
public:
    explicit NOPLINE(QWidget* parent = nullptr); // the load: ticks from OptLine_2..7

    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, 6> Check1{};     // Check1[k] is row k + 2
    std::array<QPushButton*, 3> Command1{}; // OK, キャンセル, ヘルプ

    void Command1_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
