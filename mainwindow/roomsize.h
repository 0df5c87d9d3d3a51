// The classroom size dialog (ｵﾌﾟｼｮﾝ → 教室の広さ): seats across and rows from the desk.
// Modal; OK saves OptColumns and OptRows, which the next roster opened or made uses;
// キャンセル changes nothing.
#pragma once

#include "core/room.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class ROOMSIZE : public QDialog {
    Q_OBJECT
public:
    // Without a parent, the dialog belongs to the main window.
    explicit ROOMSIZE(QWidget* parent = nullptr); // the load: the sides from the settings

    QLabel* Instruction = nullptr;
    QLabel* ColumnsLabel = nullptr; // "横の席数"
    QLabel* RowsLabel = nullptr;    // "縦の席数"
    QSpinBox* ColumnsBox = nullptr; // seats across, 1..8
    QSpinBox* RowsBox = nullptr;    // rows, 1..10
    QLabel* SeatCount = nullptr;    // the seat count of the sides chosen
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

    // The room the two boxes show.
    Room ChosenRoom() const;
    void Ok_Click();     // saves the room and closes
    void Cancel_Click(); // closes, changing nothing
    void Help_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showSeatCount();
};

// The help topic of the dialog.
inline constexpr int RoomSizeHelpContext = 10046;
