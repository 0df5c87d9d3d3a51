// Saying a sentence to a screen reader (Qt 6.4 has no announcement event).
#pragma once

class QString;
class QWidget;

namespace Platform {

// Says `text` at `widget`: it becomes the widget's description, and a notification beside the
// widget (a point in the corner of its parent, under everything else) is shown anew with the
// words, which Orca speaks as it appears. Qt's own description change reaches Orca without its
// words.
void Announce(QWidget* widget, const QString& text);

// Says `text` through the notification of `area` (a point in its corner, under everything
// else) and changes no description: for news about a control that keeps the focus, which a
// screen reader would not read again.
void Say(QWidget* area, const QString& text);

} // namespace Platform
