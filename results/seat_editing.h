// The teacher's hand on the result screen: seats swapped by mouse or keyboard, every change
// undone and redone with an undo stack, the seat rules checked after each change, seats kept
// while the others are drawn again.
//
// Mouse: drag a name onto another seat (onto an empty one: it moves there). Keyboard: Tab and
// the arrow keys go from seat to seat, Space picks the seat up, Space on another seat puts it
// down there (the two swap), Esc puts it back. Each change is said to a screen reader as the
// focused seat's description. Nothing is refused for breaking a rule: the seats that break one
// are framed and a line names the rule. Members fixed by the conditions are moved only once the
// teacher has answered OK.
//
// A seating shown from a seat change or the previous-result command is the class's: each change
// goes to the class model (the new seating replaces the last one) and is checked against the
// roster's seat rules and the conditions in force. A result read from a file is edited on the
// screen alone (no rules are checked and nothing is drawn again for it).
#pragma once

#include "core/seating.h"
#include "core/seatrules/handcheck.h"
#include "core/seatrules/seatrules.h"

#include <QDialog>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QUndoStack;
class RESULT;

class SeatEditing : public QObject {
    Q_OBJECT
public:
    explicit SeatEditing(RESULT* screen);

    // The commands, added after the items of `menu` (the options menu) and in the seats'
    // right-click menu.
    QAction* Undo = nullptr; // 元に戻す(&U), Ctrl+Z
    QAction* Redo = nullptr; // やり直し(&R), Ctrl+Y
    QAction* KeepSeat = nullptr; // この席をそのままにする(&K), Ctrl+K, on the seat with focus
    QAction* RedrawRest = nullptr; // 残りをもう一度(&D)
    void addCommandsTo(QMenu* menu);
    QUndoStack* Stack = nullptr;
    // The line naming the broken rules, in the toolbar's strip right of its buttons; hidden
    // while no rule is broken.
    QLabel* RuleLine = nullptr;

    // The screen built its seats (at load, or for another room).
    void seatsBuilt();
    // The screen is about to take its seats away (to build them for another room).
    void seatsGoing();
    // The screen shows a new seating: no changes to undo, nothing kept or picked up.
    void seatingShown(const Seating& seating);
    // A seat text was set from outside (a result read from a file): the seating is read from
    // the screen at the first change.
    void seatTextSet();

    // Swaps seats a and b as one undoable change; asks first when a member fixed by the
    // conditions would move. False when nothing changed.
    bool swapSeats(int a, int b);
    // Keyboard swapping: pick a seat up, put it down on another (a swap), or put it back.
    void pickUp(int seat);
    void putDown(int seat);
    void cancelPick();
    int pickedSeat() const { return m_picked; }
    // Marks the seat kept (or takes the mark off) for 残りをもう一度.
    void toggleKeep(int seat);
    QList<int> keptSeats() const;
    // Draws every member not on a kept seat again under the rules, after a short countdown;
    // a draw that cannot keep the rules is named before it, and nothing changes.
    void redrawRest();

    // The seats' right-click menu for seat No.seat (owned by the caller).
    QMenu* seatMenu(int seat, QWidget* parent);

    // What the last change said to a screen reader; the rules it broke.
    const QString& lastAnnouncement() const { return m_said; }
    const QList<Rules::BrokenRule>& brokenRules() const { return m_broken; }
    // The seating on the screen, if it could be read.
    std::optional<Seating> shownSeating();
    bool changedByHand() const;

    // Shows a seating the undo stack stepped to, and says `said`.
    void apply(const Seating& seating, const QString& said);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int seatOf(QObject* object) const;
    int seatAt(const QPoint& clientPos) const;
    int seatInDirection(int from, int key) const;
    QString describe(int seat) const; // "No.5 伊藤" (empty seats: "No.5 空席")
    void checkRules();
    void refreshMarks();
    QString plainDescription(int seat) const;
    void placeOverlay(int seat);
    void announce(int seat, const QString& text);
    void pushChange(const Seating& after, const QString& said);
    bool ofClass() const { return m_ofClass; }

    RESULT* m_screen;
    std::optional<Seating> m_seating; // what the screen shows; unknown after seatTextSet()
    std::optional<Seating> m_first;   // the seating first shown
    bool m_ofClass = false;
    std::optional<Rules::SeatRules> m_rules;
    // What the class's seating is checked against, taken when it is shown (and again after the
    // conditions or the roster change): reading it looks into files.
    std::optional<Rules::DrawRequest> m_request;
    const Rules::DrawRequest& handCheckRequest();
    bool m_applying = false;
    int m_picked = 0;
    QSet<int> m_kept;
    QList<Rules::BrokenRule> m_broken;
    QString m_said;
    std::vector<QWidget*> m_overlays; // per seat, index seat - 1
    QSet<int> m_described;            // seats whose description this has changed
    int m_announcedAt = 0;            // the seat whose description holds what was said
    int m_pressedSeat = 0;
    QPoint m_pressedAt;
    bool m_dragging = false;
};

// The short countdown before the seats not kept are drawn again: 3, 2, 1 in the countdown's
// colours, one a second; it closes itself after "1".
class ShortCountdown : public QDialog {
    Q_OBJECT
public:
    explicit ShortCountdown(QWidget* parent);
    QLabel* Number = nullptr;
    QTimer* Timer1 = nullptr;
    void Tick();
    void reject() override {} // it cannot be cancelled
};
