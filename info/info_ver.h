// The About screen: the program's logo, version, the maker's texts and two links, one that
// writes an e-mail to the maker and one that opens the maker's home page.
#pragma once

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

class INFO_VER : public QDialog {
    Q_OBJECT
public:
    INFO_VER();

    // The one handler of the label array for a click and for the mouse moving over a label.
    void Label1_Click(int index);
    void Label1_MouseMove(int index);
    // The mouse moving over the screen's background.
    void Form_MouseMove();
    void Command1_Click();

    std::array<QLabel*, 20> Label1{};
    QFrame* Frame1 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
