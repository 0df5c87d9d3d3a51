// The splash screen shown at start-up.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QTimer;

class INITDISP : public QDialog {
    Q_OBJECT
public:
    INITDISP();
    // Shows the splash modally and returns when it has closed itself.
    static void ShowSplash();

    // Closes the splash: its timer's handler (fires once, 6000 ms after the showing).
    void Timer1_Timer();

    QTimer* Timer1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    std::array<QLabel*, 2> Label2{};
    std::array<QLabel*, 2> Label4{};
    std::array<QLabel*, 4> Label9{};
    QLabel* Label5 = nullptr; // the orange line under the frame
    QLabel* Picture1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public slots:
    void reject() override;

private:
    bool m_timeUp = false;
};
