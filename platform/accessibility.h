// Names for screen readers where the screen shows the meaning only by a picture or by place.
#pragma once

class QLabel;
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

} // namespace Platform
