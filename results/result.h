// The result screen: one seating of the class, the rows of the room above the desk.
//
// Like every screen with a menu bar it is a QMainWindow whose central widget is the client
// area (everything below the menu bar, 9525 x 6555 twips in the default room), holding the toolbar
// strip (top 360), the seat boxes and numbers, the desk and the status bar strip (bottom 300) at
// their absolute positions. Printing paints the paper form of that client area.
#pragma once

#include "platform/dialogs.h"
#include "results/room_view.h"

#include "core/room.h"
#include "core/seating.h"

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
class SeatEditing;

class RESULT : public QMainWindow {
    Q_OBJECT
public:
    RESULT(); // the load step
    ~RESULT() override;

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
    QAction* mnuSavePicture = nullptr; // the room as a PNG picture, on paper
    QAction* mnuSaveTable = nullptr;   // the seating as a CSV sheet
    QAction* mnuOK = nullptr;
    QAction* mnuNoPrintLine = nullptr;
    QAction* mnuPrintStatusBar = nullptr;
    QAction* mnuPrintHeading = nullptr; // tick item: the page's heading (class, date, view)
    QAction* mnuPupilsView = nullptr;   // tick item: the room as the pupils see it
    QAction* mnuFullScreen = nullptr;   // tick item (F11): the whole screen
    QAction* LeaveFullScreen = nullptr; // Esc, while the screen fills the whole screen
    std::array<QAction*, 2> mnuHelpContext_KeyWord{};
    QAction* mnuVersion = nullptr;

    // Swapping, undo and the rules checked after a hand change; keeping seats and drawing the
    // rest again.
    SeatEditing* Editing = nullptr;

    // The screen's file and print dialog.
    Platform::FileDialogSpec CommonDialog1;

    // The room shown: at first the room in use; ShowRoom builds the seats anew for another
    // one (empty) and sizes the window to it.
    const Room& SeatRoom() const { return m_room; }
    void ShowRoom(const Room& room);

    // Sets the text of seat No.k (1..seats).
    void SetSeatText(int seat, const QString& text);
    // Shows a seating: its room, and what each of its seats holds.
    void ShowSeating(const Seating& seating);
    // The same for a seating read from a result file: not the class's, so a hand change to it
    // stays on the screen.
    void ShowSavedSeating(const Seating& seating);
    // The seating shown: the last one ShowSeating() showed, or whoever sits on the seats once
    // texts were set one by one; at load, the room in use with every seat free.
    const Seating& ShownSeating() const { return m_shown; }
    // Marks a seat as a boy's or a girl's (the name in blue or red, and said so to a screen
    // reader); None takes the mark off. Only seat changes under rules with sexes mark seats.
    enum class SeatMark { None, Boy, Girl };
    void SetSeatMark(int seat, SeatMark mark);
    // The result file the seats were read from; empty for a seat change, and emptied again
    // when a seat text is set.
    QString FileName;

    // Commands. Save, print and the two exports take the seating shown.
    void mnuOK_Click();
    void mnuResultSave_Click();
    void mnuPrint_Click();
    void mnuNoPrintLine_Click();
    void mnuPrintStatusBar_Click();
    void mnuSavePicture_Click();
    void mnuSaveTable_Click();
    void mnuPupilsView_Click();
    void mnuFullScreen_Click();

    // The same for a given seating of the room shown (what the screen shows, or the same
    // seating changed): the result file with its history entry, the printed pages, the
    // picture and the sheet.
    void SaveResult(const Seating& seating);
    void PrintResult(const Seating& seating);
    void SavePicture(const Seating& seating);
    void SaveSheet(const Seating& seating);

    // Fills the whole screen or goes back to the normal window (the setting is not touched).
    void SetFullScreen(bool on);
    bool IsFullScreenView() const { return m_fullScreen; }

    // Puts seats, numbers and desk where the current view has them: turned round for the
    // pupils' view, scaled evenly to the whole screen when it fills the screen.
    void ArrangeRoom();
    // The printed page of a seating of the room shown as a picture, scale times the client
    // area's normal size; without a seating, of the seating shown.
    QImage PaperPicture(const Seating& seating, double scale);
    QImage PaperPicture(double scale) { return PaperPicture(m_shown, scale); }
    // While printing from the whole screen, the client area is laid out at its normal size.
    void LayOutForPaper(bool paper);
    void mnuHelpContext_KeyWord_Click(int index);
    void mnuVersion_Click();
    void Toolbar1_ButtonClick(int index);

    // The clock: fresh date and time texts every 33 seconds.
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSeats();
    void placeStrips();
    // Sizes the window to its room, smaller where the screen is too small for it, and centres it.
    void centre();
    // Whether the room is laid out at another size than its normal one: on the whole screen, or
    // in a window made smaller to fit its screen.
    bool roomScaled() const { return m_fullScreen || m_windowScale < 1.0; }

    Room m_room;
    Seating m_shown = Seating::asShown(m_room, {});
    // The room as designed (the class's view, normal size), and the font of its texts.
    RoomView::RoomRects m_designRoom;
    QSize m_designClientSize;
    QFont m_roomFont;
    bool m_fullScreen = false;
    double m_windowScale = 1.0; // below 1 where the window is made smaller to fit its screen
    bool m_paperLayout = false;
    QRect m_screenGeometry; // the client area on the whole screen, while laid out for paper
    // The room at the normal size in the current view, and the strip between toolbar and
    // status bar that holds it.
    RoomView::RoomRects roomAsSeen() const;
    QRect roomBand() const;
};

// A seating as it is printed, painted onto any painter in the screen's pixels (the client
// area's size, origin at its top-left corner): white paper, the seats of the printed rows with
// their numbers in black and the seating's names, the desk, and the status bar when it is
// printed; no toolbar. Places, fonts and frames are taken from the screen's own controls (the
// seating is of the room the screen shows); the screen is not changed.
void PaintPaperResult(QPainter& painter, const RESULT& screen, const Seating& seating);
