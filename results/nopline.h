// The non-print rows dialog: which seat rows (2..7 in the default room, 2..rows in any
// other) the print leaves off the paper. Non-modal; OK saves the setting of every row shown
// at once, キャンセル changes nothing.
#pragma once

#include "core/room.h"

#include <QDialog>
#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;

class NOPLINE : public QDialog {
    Q_OBJECT
public:
    // The load: ticks from OptLine_2..; the rows of `room`, by default the room in use.
    explicit NOPLINE(QWidget* parent = nullptr, std::optional<Room> room = std::nullopt);
    // The room whose rows the dialog lists.
    const Room& ShownRoom() const { return m_room; }

    QLabel* Label1 = nullptr;
    std::vector<QCheckBox*> Check1;         // Check1[k] is row k + 2
    std::array<QPushButton*, 3> Command1{}; // OK, キャンセル, ヘルプ

    void Command1_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Room m_room;
};
