// The conditions screen: the roster's names on the left, the classroom on the right. A name
// is dragged from the list onto a seat box, or typed; a tick keeps a seat empty.
//
// The drag is the screen's own: a press on a name label starts it, and while it lasts the
// screen watches every mouse move and release of the application, finds the control under
// the pointer and acts as that control's drag-over and drop. It runs no event loop of its
// own, so ordinary mouse events (from the user or from a test) drive it from start to end.
#pragma once

#include "rosters/seatwidgets.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <vector>

#include "core/room.h"

class NameField;
class QToolBar;

// Reads a drag icon delivered beside the program; a null picture when it is missing or
// cannot be read.
QPixmap LoadDragIcon(const QString& fileName);

class COND : public SeatScreen {
    Q_OBJECT
public:
    COND();
    ~COND() override;

    void mnuCond_Click(); // confirm
    void mnuNO_Click();   // cancel
    void Timer1_Timer();

    // Whether a drag is going on, and which label it carries (-1 when none).
    int DraggedLabel() const { return m_dragged; }
    // The picture the pointer shows during a drag.
    QPixmap DragCursorPicture() const;

    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QLabel* Label3 = nullptr; // "登録者一覧"
    QLabel* Label5 = nullptr; // the desk
    // The room the screen was built for (the room in use when it was made).
    const Room& SeatRoom() const { return m_room; }

    // One name label per seat of the room, in roster order.
    std::vector<QLabel*> Label4;
    std::vector<QString> Label4Tag;
    // The drag icon each name label carries; at first its own picture.
    std::vector<QPixmap> Label4DragIcon;
    // One per seat, index = seat number - 1.
    std::vector<NameField*> Text1;
    std::vector<QCheckBox*> Check1;
    std::vector<QLabel*> Label1;
    QToolBar* Toolbar1 = nullptr;
    std::array<QAction*, 7> Toolbar1Button{}; // positions 1..6
    QTimer* Timer1 = nullptr;

    QAction* mnuCond = nullptr;
    QAction* mnuNO = nullptr;
    std::array<QAction*, 2> mnuHelpContext_KeyWord{};
    QAction* mnuVersion = nullptr;

    // "DRAG.ICO" (drop possible) and "DRAG2.ICO" (no drop), read when the screen loads.
    QPixmap DragIcon;
    QPixmap DragIcon2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Over { Nothing, SeatBox, NameLabel, NoDrop };
    struct Target {
        Over kind = Over::Nothing;
        int index = -1;
    };
    Target targetAt(const QPoint& global) const;
    void startDrag(int label);
    void dragOver(const Target& target);
    void drop(const Target& target);
    void endDrag();
    void giveAllLabels(const QPixmap& icon);
    void help(int item);
    void showMainWindow();

    int m_dragged = -1;
    // The last confirm was refused: the class's draft holds its half-written conditions.
    bool m_refusedConfirm = false;

    Room m_room;
};
