// Names for screen readers where the screen shows the meaning only by a picture or by place.
#pragma once

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QString;
class QToolBar;
class QWidget;

namespace Platform {

// Gives every button of the toolbar its tooltip's words as its name.
void NameToolbarButtons(QToolBar* bar);

// Shows a name in a label whose accessible name is then exactly the name shown (a plain
// label would lose an "&" in it on the way to a screen reader).
void ShowName(QLabel* label, const QString& name);

// Joins a seat's number caption ("No.5") to the seat's field or box: the caption names it and
// is its label.
void NameBySeatCaption(QWidget* seat, QLabel* caption);

// Makes a combo box of fixed choices heard with its label and the choice it shows
// ("髙橋健太 コンボボックス 男"), and a new choice spoken as it is made with the arrow keys.
// Qt's own interface names such a box by the choice and gives Orca no value to read, so
// Orca said only the label, and nothing when the choice changed.
void HearChoices(QComboBox* box);

// A list that other controls fill (a line added with a button while the focus stays in a box
// beside it): its chosen line is told to a screen reader only while the list has the focus.
// Qt tells a new chosen line as a move of the focus even to a list without it, and Orca then
// follows the list and no longer hears the box the keyboard is still in.
QListWidget* NewListFilledByControls(QWidget* parent);

// Enables or disables a menu command and tells a screen reader that has already read it; Qt
// tells none.
void EnableCommand(QAction* command, bool enabled);

} // namespace Platform
