// The roster editor: one seat field per seat laid out as the classroom, saved as a roster file.
#pragma once

#include "platform/dialogs.h"

#include "rosters/seatwidgets.h"

#include <QAction>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <vector>

#include "core/room.h"

class NameField;
class QToolBar;

class TOUROKU : public SeatScreen {
    Q_OBJECT
public:
    TOUROKU();

    // Puts a text into seat field `index` (seat number - 1) whole, whatever its length.
    void SetSeatText(int index, const QString& text);
    // Empties all seat fields.
    void ClearSeats();
    // A paste of several lines in seat field `index`: the names fill the fields from there on,
    // one each; when they are more than the fields left, nothing changes and the teacher is told.
    void PasteNames(int index, const QString& clipboardText);

    // The save and cancel commands.
    void mnuNewFile_Click();
    void mnuCancel_Click();
    // The clock refresh of Timer1.
    void Timer1_Timer();

    // The room the seat fields were built for (the room in use when the editor was made).
    const Room& SeatRoom() const { return m_room; }

    // One per seat of the room, index = seat number - 1.
    std::vector<NameField*> Text1;
    std::vector<QLabel*> Label1;
    QLabel* Label3 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    // Buttons by position 1..6 (index 0 unused; 1 and 4 are separators).
    std::array<QAction*, 7> Toolbar1Button{};
    QTimer* Timer1 = nullptr;

    QAction* mnuNewFile = nullptr;
    QAction* mnuCancel = nullptr;
    std::array<QAction*, 2> mnuHelpContext_KeyWord{};
    QAction* mnuVersion = nullptr;

    // The editor's save dialog.
    Platform::FileDialogSpec CommonDialog1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void help(int item);
    // After a save: the sexes of the class list the roster was imported from go into its seat
    // rules, for each member without one there.
    void putListedSexesIntoRules();
    void paintField(int index, bool focused);

    Room m_room;
};
