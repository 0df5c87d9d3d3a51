// Bold text in large type where the face has no bold of its own.
//
// Qt embolden a face without a bold style (the IPA faces that stand in for the Windows
// fonts) only for glyphs it caches, below 64 pixels; larger text is drawn from the plain
// outlines and comes out thin. A label given to KeepBoldInLargeType paints its text itself
// in that case, the outlines widened as the emboldening does, so that a screen scaled up to
// the whole screen keeps its bold captions.
#pragma once

class QLabel;
class QFont;

namespace Platform {

// Watches the label's painting; below 64 pixels, with a real bold face, or for text that is
// not bold the label paints itself as always.
void KeepBoldInLargeType(QLabel* label);

// True when the font is bold, 64 pixels or larger, and its family has no bold face.
bool NeedsWidenedOutlines(const QFont& font);

} // namespace Platform
