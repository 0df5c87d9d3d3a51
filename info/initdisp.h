// The splash screen shown at start-up.
#pragma once

#include <QDialog>

class INITDISP : public QDialog {
    Q_OBJECT
public:
    INITDISP();
    // Shows the splash modally and returns when it has closed itself.
    static void ShowSplash();
};
