// The result screen: one seating of the class, the rows of the room above the desk.
//
// Like every screen with a menu bar it is a QMainWindow whose central widget is the client
// area (everything below the menu bar, 9525 x 6555 twips in the default room), holding the toolbar
// strip (top 360), the seat boxes and numbers, the desk and the status bar strip (bottom 300) at
// their absolute positions. Printing paints the paper form of that client area.
#pragma once

#include "platform/dialogs.h"

#include "core/room.h"

#include <QMainWindow>
#include <array>
#include <vector>

class QAction;
class QCloseEvent;
class QLabel;
class QPainter;
class QStatusBar;
class QTimer;
class QToolBar;

class RESULT : public QMainWindow {
    Q_OBJECT
public:
    RESULT(); // the load step

    // Seat No.k is Label3[k - 1] (the box) and Label1[k - 1] (its number), one per seat of
    // the room shown.
    std::vector<QLabel*> Label3;
    std::vector<QLabel*> Label1;
    QLabel* Label4 = nullptr; // the teacher's desk

    QWidget* ClientArea = nullptr;
    QToolBar* Toolbar1 = nullptr;
    std::array<QAction*, 9> Toolbar1Button{}; // index = button position 1..8
    QWidget* StatusBar1 = nullptr;
    std::array<QLabel*, 4> Panel{}; // status panels 1..3
    QTimer* Timer1 = nullptr;

    QAction* mnuResultSave = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuOK = nullptr;
    QAction* mnuNoPrintLine = nullptr;
    QAction* mnuPrintStatusBar = nullptr;
    std::array<QAction*, 2> mnuHelpContext_KeyWord{};
    QAction* mnuVersion = nullptr;

    // The screen's file and print dialog.
    Platform::FileDialogSpec CommonDialog1;

    // The room shown: at first the room in use; ShowRoom builds the seats anew for another
    // one (empty) and sizes the window to it.
    const Room& SeatRoom() const { return m_room; }
    void ShowRoom(const Room& room);

    // Sets the text of seat No.k (1..seats).
    void SetSeatText(int seat, const QString& text);
    // The result file the seats were read from; empty for a seat change, and emptied again
    // when a seat text is set.
    QString FileName;

    // Commands.
    void mnuOK_Click();
    void mnuResultSave_Click();
    void mnuPrint_Click();
    void mnuNoPrintLine_Click();
    void mnuPrintStatusBar_Click();
    void mnuHelpContext_KeyWord_Click(int index);
    void mnuVersion_Click();
    void Toolbar1_ButtonClick(int index);

    // The clock: fresh date and time texts every 33 seconds.
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildSeats();
    void placeStrips();
    void centre();

    Room m_room;
};

// The result as it is printed, painted onto any painter in the screen's pixels (the client
// area's size, origin at its top-left corner): white paper, the seats of the printed rows with
// their numbers in black, the desk, and the status bar when it is printed; no toolbar. Places,
// fonts and frames are taken from the screen's own controls; the screen is not changed.
void PaintPaperResult(QPainter& painter, const RESULT& screen);
