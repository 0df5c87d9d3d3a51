// The result screen: one seating of the class, seven rows of four above the desk.
//
// Like every screen with a menu bar it is a QMainWindow whose central widget is the client
// area (everything below the menu bar, 9525 x 6555 twips), holding the toolbar strip (top
// 360), the seat boxes and numbers, the desk and the status bar strip (bottom 300) at their
// absolute positions. Printing paints the paper form of that client area.
#pragma once

#include "platform/dialogs.h"

#include <QMainWindow>
#include <array>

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

    // Seat No.k is Label3[k - 1] (the box) and Label1[k - 1] (its number).
    std::array<QLabel*, 28> Label3{};
    std::array<QLabel*, 28> Label1{};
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

    // Sets the text of seat No.k (1..28).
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
};

// The result as it is printed, painted onto any painter in the screen's pixels (the client
// area's size, origin at its top-left corner): white paper, the seats of the printed rows with
// their numbers in black, the desk, and the status bar when it is printed; no toolbar. Places,
// fonts and frames are taken from the screen's own controls; the screen is not changed.
void PaintPaperResult(QPainter& painter, const RESULT& screen);
