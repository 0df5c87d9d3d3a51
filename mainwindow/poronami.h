// The main window: the program's home screen.
//
// A QMainWindow whose central widget is the client area (everything below the menu bar,
// 9525 x 6555 twips). The client area paints the background gradient and holds, at their
// absolute positions, the toolbar strip (top 360 twips), the ten logo labels and the status
// bar strip (bottom 300 twips). The window decides little itself: it dispatches its commands,
// keeps their enabled state, lists past results in the history menu and asks before the
// program ends.
#pragma once

#include "platform/dialogs.h"

#include <QMainWindow>
#include <QRect>
#include <QRgb>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QSessionManager;
class QTimer;
class QToolBar;

// One band of the background gradient, in client-area pixels.
struct GradientBand {
    QRect rect; // corners (-1, i - 1) and (width, i + step), both inclusive
    QRgb color;
};

// The bands of the background for a drawing area of width x height pixels, top colour base
// (red, green, blue): step = height div 16; bands at i = 0, step, 2 step, ... up to height,
// each with blue falling to base blue - (base blue x i) div height. An area lower than 16
// pixels gets one band per pixel row rather than an endless loop at step 0.
std::vector<GradientBand> GradientBands(int width, int height,
                                        const std::array<std::int16_t, 3>& base);

class PORONAMI : public QMainWindow {
    Q_OBJECT
public:
    PORONAMI(); // the load
    ~PORONAMI() override;

    // Ticks or unticks "ﾛｺﾞの表示(&L)".
    void SetLogoTick(bool ticked);

    // Appends one history entry with this caption (a result file's name).
    void UpdateMenu(const QString& caption);

    // Sets the enabled state of the roster, conditions and seat-change commands from the
    // class's step: while its conditions are being set, the conditions and seat-change
    // commands are on and the roster commands off; otherwise the other way round.
    void UpdateCommands();

    // Commands whose enabled state follows the class or other screens.
    QAction* mnuFileCreate = nullptr;
    QAction* mnuFileOpen = nullptr;
    // A class list (CSV, tab-separated) read in as a new roster, and the roster written out as one.
    QAction* mnuFileImport = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuFilePoronami = nullptr;
    QAction* mnuCondition = nullptr;
    QAction* mnuSeatRules = nullptr; // 席替えのきまり(K)...: enabled while a roster is open
    // 席替えの記録(H)...: enabled while the open roster has a record of seat changes.
    QAction* mnuSeatRecord = nullptr;
    QAction* mnuResult = nullptr;
    QAction* mnuLogoMark = nullptr;
    // The classroom size dialog; disabled while a roster or conditions screen is open.
    QAction* mnuRoomSize = nullptr;
    QAction* mnuFullScreen = nullptr; // tick item (F11): countdown and result on the whole screen
    // Toolbar buttons by position 1..12 (separators included), switched like the menus.
    std::array<QAction*, 13> Toolbar1Button{};

    // The main window's file dialog (roster open, file management), kept between uses.
    Platform::FileDialogSpec CommonDialog1;

    // The other menu items.
    QAction* mnuEnd = nullptr;
    QAction* mnuFileCopy = nullptr;
    QAction* mnuFileRename = nullptr;
    QAction* mnuBackup = nullptr;
    QAction* mnuFileDelete = nullptr;
    QAction* mnuMainColor = nullptr;
    QAction* mnuBack = nullptr;
    QAction* mnuFore = nullptr;
    std::array<QAction*, 2> mnuHelpContext_KeyWord{};
    QAction* mnuVersion = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuDataManage = nullptr;
    QMenu* mnuLog = nullptr;
    QMenu* mnuOption = nullptr;
    QMenu* mnuInitialEdit = nullptr;
    QMenu* mnuCountColor = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuFullScreenDisplay = nullptr; // which screen 大きく表示 fills (two screens)
    QMenu* mnuReveal = nullptr;              // 発表のしかた: at once or seat by seat
    // The history menu: [0] is the separator, [n] the entry numbered n.
    std::map<int, QAction*> mnuFileArray;

    // Controls.
    QWidget* ClientArea = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QWidget* StatusBar1 = nullptr;
    std::array<QLabel*, 4> Panel{}; // status panels 1..3
    QTimer* Timer1 = nullptr;
    // The logo: first copies in LogoColor, second copies in LogoShadowColor.
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 1> Label2{};
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;

    // Event handlers.
    void Form_Activate();
    // Puts the logo colours of the current scheme on the ten labels.
    void ApplyLogoColors();
    // Asks the quit question; OK ends the process.
    void AskToQuit();
    // The close question of a user's or the session's close: true refuses the close.
    bool Form_QueryUnload();
    void Timer1_Timer();
    void Toolbar1_ButtonClick(int index);
    void mnuFileCreate_Click();
    void mnuFileOpen_Click();
    void mnuFileImport_Click();
    void mnuFileExport_Click();
    void mnuFilePoronami_Click();
    void mnuEnd_Click();
    void mnuFileCopy_Click();
    void mnuFileRename_Click();
    void mnuBackup_Click();
    void mnuFileDelete_Click();
    void mnuResult_Click();
    void mnuLogoMark_Click();
    void mnuMainColor_Click();
    void mnuBack_Click();
    void mnuFore_Click();
    void mnuCondition_Click();
    void mnuSeatRules_Click();
    void mnuSeatRecord_Click();
    void mnuFullScreen_Click();
    void mnuRoomSize_Click();
    // Enables the classroom size command unless a roster or conditions screen is open.
    void UpdateRoomSizeCommand();
    // Enables 教室の広さ, 席替えのきまり and 席替えの記録 as the open roster and screens allow
    // (the record: while the roster has one). Kept current
    // from the load on and whenever a window of the program shows or hides (every change of
    // the open roster or its screens does one or the other), so that a screen reader reads
    // them right before the menu is first opened.
    void UpdateOptionCommands();
    void mnuHelpContext_KeyWord_Click(int index);
    void mnuVersion_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void buildLogo();
    void onCommitDataRequest(QSessionManager& manager);
    // Keeps the option commands current (see UpdateOptionCommands); gone before the window's
    // own destruction hides it.
    std::unique_ptr<QObject> m_windowWatcher;
};
