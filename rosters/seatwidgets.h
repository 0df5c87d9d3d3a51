// Pieces shared by the roster editor and the conditions screen: the name field with its
// typing limit, the five-panel status bar with the keyboard indicators, the toolbar strip, and
// the window both are built on.
#pragma once

#include <QLineEdit>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QValidator>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QToolBar;

// A seat name field. The limit of 12 characters holds for what the user types, pastes or
// commits from the input method; a text the program puts in (a name read from a file) is shown
// and kept whole. A name too long for the field is drawn smaller until it fits; the font set on
// the field is the one every name that fits is drawn in. Names are typed in Japanese: the field
// switches the input method on when it gets the focus, and tells the method the limit and the
// language.
class NameField : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int TypingLimit = 12;
    explicit NameField(QWidget* parent = nullptr);
    // Puts a text in whole (hides QLineEdit::setText, which would apply the typing limit).
    void setText(const QString& text);

    // Input methods ask through either of the two.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    Q_INVOKABLE QVariant inputMethodQuery(Qt::InputMethodQuery query, QVariant argument) const;

    // Where a paste of several lines (a spreadsheet column) goes, by Ctrl+V, Shift+Insert or
    // the field's context menu, instead of into the field; a paste of one line, or any paste
    // while this is not set, goes into the field as usual.
    std::function<void(const QString& clipboardText)> pasteSeveralLines;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class TypingLimitValidator;
    void fitText();
    // Hands the clipboard to pasteSeveralLines when it holds several lines; false otherwise.
    bool pastedAsLines();
    QString m_current; // the text before an edit, for the typing limit
    bool m_setByProgram = false;
    QFont m_nameFont; // the font set on the field, which names that fit are drawn in
    bool m_fitting = false;
};

// The Caps Lock state where the platform reports it (Windows, X11); nullopt elsewhere.
std::optional<bool> QueryCapsLock();

// A status bar of five panels along the bottom of a client area: 1 text, 2 "CAPS",
// 3 "INS", 4 TodayText, 5 NowText. Panel widths in twips. The client area's size is set
// before the strip is made.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    StatusStrip(QWidget* client, const std::array<int, 5>& widths);
    // Panel 1..5.
    QLabel* Panel(int index) const { return m_panels[std::size_t(index - 1)]; }
    void SetClock(const QString& today, const QString& now);
    // Shows "CAPS" dimmed or bright; a key event may tell the state where the platform cannot.
    void RefreshKeys(std::optional<bool> fromKeyEvent = std::nullopt);
    bool CapsShown() const { return m_caps; }
    // Along the bottom of a client area made narrower: the first panel gives up the width.
    void FitWidth(int width);

private:
    std::array<QLabel*, 5> m_panels{};
    bool m_caps = false;
};

// The roster editor and the conditions screen: a window without a close box (the window
// manager's close is refused too) whose status strip shows the keyboard state anew each
// time the window becomes active.
class SeatScreen : public QMainWindow {
    Q_OBJECT
public:
    StatusStrip* StatusBar1 = nullptr;

    // Where the window would not fit on its screen (a large room at 200 % scaling), makes the
    // client area smaller: toolbar and status bar keep their height across the narrower width,
    // everything between them is scaled evenly, fonts included. Then centres the window.
    void FitOnScreen(QWidget* client, QToolBar* toolbar);
    // The scale the room is shown at: 1 where the window fits its screen.
    double RoomScale() const { return m_roomScale; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double m_roomScale = 1.0;
};

// Tells the Caps Lock state from a typed letter (upper case without Shift or lower case with
// it means the lock is on); nullopt when the key says nothing about it.
std::optional<bool> CapsFromKey(const QString& text, bool shift);

// Places a window of fixed size in the middle of its screen.
void CentreOnScreen(QWidget* window);

// The toolbar strip along the top of a client area (whose size is set first). Buttons are numbered
// from 1; a button without a picture is a separator.
struct ToolButtonSpec {
    QString picture; // resource path, empty for a separator
    QString tooltip;
};
QToolBar* MakeToolStrip(QWidget* client, const QList<ToolButtonSpec>& buttons,
                        QList<QAction*>* actions);
