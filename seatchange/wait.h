// The countdown screen: ten seconds of suspense before the seat change is decided.
//
// Shown modally by the seat-change command; it takes no input and closes itself on the
// eleventh tick of its timer, after showing "0" for a full second.
#pragma once

#include <QDialog>
#include <QFont>
#include <QRect>
#include <cstdint>
#include <vector>

class QLabel;
class QProgressBar;
class QTimer;

class WAIT : public QDialog {
    Q_OBJECT
public:
    WAIT(); // the load step

    QLabel* Label1 = nullptr; // "結果が出るまであと・・・"
    QLabel* Label2 = nullptr; // the number, in inverted colours
    QLabel* Label3 = nullptr; // "秒"
    QLabel* Label4 = nullptr; // "今回は、だれの"
    QLabel* Label5 = nullptr; // "隣りかなぁ・・・。(*^_^*)"
    QLabel* Label6 = nullptr; // the face
    QLabel* Label7 = nullptr; // "わくわく、どきどき・・・。"
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr; // 1000 ms, started by the seat-change command and started again
                              // at the first paint, so that "10" shows for a whole second

    // Counts the ticks of one countdown, 0..10, and wraps to 0 at its end. It outlives the
    // screen, which is loaded afresh for every seat change.
    static inline std::uint8_t TickCounter = 0;

    // Number and colours; runs once, when the screen is first shown.
    void Form_Activate();
    // One step of the countdown; on the tick after "0" the screen unloads itself.
    void Timer1_Timer();

    // The face shown with a number 0..9 (the opening face belongs to "10").
    static QString FaceFor(int number);

    // The countdown cannot be cancelled or changed: no key (Esc, F11 or any other) and not the
    // window manager's close does anything.
    void reject() override;

    // Fills the whole screen, everything scaled evenly, or goes back to the normal window.
    void SetFullScreen(bool on);
    bool IsFullScreenView() const { return m_fullScreen; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Puts every control at its place for the window's size.
    void arrange();

    struct DesignedPlace {
        QWidget* widget;
        QRect rect;
        QFont font;
    };
    std::vector<DesignedPlace> m_design;
    bool m_activated = false;
    bool m_painted = false;
    bool m_fullScreen = false;
};
