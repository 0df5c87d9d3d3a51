// The main window: the program's home screen.
#pragma once

#include <QMainWindow>

class QAction;

class PORONAMI : public QMainWindow {
    Q_OBJECT
public:
    PORONAMI();

    // Ticks or unticks "ﾛｺﾞの表示(&L)".
    void SetLogoTick(bool ticked);

    // Commands whose enabled state other screens switch.
    QAction* mnuFileCreate = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFilePoronami = nullptr;
    QAction* mnuCondition = nullptr;
    QAction* mnuResult = nullptr;
    QAction* mnuLogoMark = nullptr;
};
