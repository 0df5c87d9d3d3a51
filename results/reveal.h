// The result of a seat change revealed seat by seat in front of the class.
//
// The screen opens with the room, its numbers and the desk, every seat that holds a member
// still empty. Space, Enter, → or a click reveals the next seat (in the order given), ← or
// Backspace hides the last one revealed again, A or the button 全員を表示 reveals the rest.
// Each revealed seat takes the focus, so a screen reader says it ("No.12 千葉　彩花"); with
// the animation on, its box lights up and fades back to grey. Saving, printing and the
// exports wait until every seat is shown; then the reveal is over and the screen is as after
// any seat change.
#pragma once

#include <QObject>
#include <QStringList>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QVariantAnimation;
class RESULT;

class SeatReveal : public QObject {
    Q_OBJECT
public:
    // Starts on a screen that shows a seating: the seats of `order` (seat numbers) are hidden.
    SeatReveal(RESULT* screen, std::vector<int> order, bool animate);
    ~SeatReveal() override;

    int ShownCount() const { return m_shown; }
    int SeatCount() const { return int(m_order.size()); }
    bool Finished() const { return m_shown == SeatCount(); }

    void ShowNext();
    void HideLast();
    void ShowAll();
    // Ends the reveal at once, as when every seat is shown, with no seat taking the focus and
    // no light left fading: the screen is about to show another seating.
    void Stop();

    QAction* ShowNextAction = nullptr;
    QAction* HideLastAction = nullptr;
    QAction* ShowAllAction = nullptr;
    QPushButton* ShowAllButton = nullptr;
    QLabel* Hint = nullptr; // how many seats are still to come, and the keys

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showSeat(int index, bool light);
    void showText(QLabel* box, const QString& name);
    void hideSeat(int index);
    void focusSeat(int seat, const QString& heard);
    void stopLight();
    void showRest();
    void update();
    void place();
    void finish();

    RESULT* m_screen;
    std::vector<int> m_order;
    QStringList m_names;        // per entry of m_order
    QStringList m_descriptions; // the same, what a screen reader reads once it is shown
    int m_shown = 0;
    bool m_animate;
    QVariantAnimation* m_light = nullptr;
    int m_lit = 0; // the seat the animation lights, 0 for none
};

// The reveal running on the screen, if any.
SeatReveal* RevealOn(const RESULT* screen);
// Stops any reveal on the screen, and the light of its last seat.
void StopReveal(const RESULT* screen);
