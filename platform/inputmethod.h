// Switching the platform's input method on in the fields where names are typed in Japanese.
//
// Qt lets a field ask for input-method input (Qt::WA_InputMethodEnabled, the input-method
// hints and queries) but has no request to turn the method on. The platform switch asks the
// method itself: the open status of the field's input context on Windows, the input method
// framework's own "activate" where it offers one (fcitx). Tests install a switch that records
// the requests.
#pragma once

class QWidget;

namespace Platform {

class InputMethodSwitch {
public:
    virtual ~InputMethodSwitch();
    // Turns the input method on for `field`, which has just got the focus.
    virtual void switchOn(QWidget* field) = 0;
};

// Asks the installed switch (the platform's by default) to turn the input method on.
void SwitchInputMethodOn(QWidget* field);

// Installs a switch (not owned); nullptr restores the platform's.
void SetInputMethodSwitch(InputMethodSwitch* inputMethodSwitch);

} // namespace Platform
