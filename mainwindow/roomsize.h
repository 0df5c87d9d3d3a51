// The classroom size dialog (ｵﾌﾟｼｮﾝ → 教室の広さ): seats across and rows from the desk.
// Modal; OK saves OptColumns and OptRows, which the next roster opened or made uses;
// キャンセル changes nothing.
#pragma once

#include "core/room.h"

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QSpinBox;

class ROOMSIZE : public QDialog {
    Q_OBJECT
public:
    // Without a parent, the dialog belongs to the main window.
    explicit ROOMSIZE(QWidget* parent = nullptr); // the load: the sides from the settings

    QLabel* Label1 = nullptr;               // the instruction
    QLabel* Label2 = nullptr;               // "横の席数"
    QLabel* Label3 = nullptr;               // "縦の席数"
    QSpinBox* Spin1 = nullptr;              // seats across, 1..8
    QSpinBox* Spin2 = nullptr;              // rows, 1..10
    QLabel* Label4 = nullptr;               // the seat count of the sides chosen
    std::array<QPushButton*, 3> Command1{}; // OK, キャンセル, ヘルプ

    // The room the two boxes show.
    Room ChosenRoom() const;
    void Command1_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSeatCount();
};

// The help topic of the dialog.
inline constexpr int RoomSizeHelpContext = 10046;
