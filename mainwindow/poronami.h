// The main window: the program's home screen.
#pragma once

#include "platform/dialogs.h"

#include <QMainWindow>
#include <array>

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
    // Toolbar buttons by position 1..12 (separators included), switched like the menus.
    std::array<QAction*, 13> Toolbar1Button{};

    // The main window's file dialog (roster open, file management), kept between uses.
    Platform::FileDialogSpec CommonDialog1;
};
