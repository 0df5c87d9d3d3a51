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

} // namespace Platform
