// Fonts are asked for by their Windows names ("ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝", "ＭＳ ゴシック",
// "MS UI Gothic", "Times New Roman"). Where a name is not installed, the closest installed
// font of the same kind (a Japanese Gothic or Mincho face) takes its place.
#pragma once

#include <QFont>
#include <QString>

class QLabel;

namespace Platform {

// A font of the given family and point size. Sizes are pixel sizes at 96 dpi, so that the
// text fits the twip layouts whatever the screen's dpi.
QFont UiFont(const QString& family, double points, bool bold = false, bool underline = false);

// The installed family that stands in for a Windows family name.
QString ResolveFamily(const QString& family);

// The font in which text fits a box `width` pixels wide: the font itself when the text fits
// (or is empty), otherwise the same face at the largest smaller pixel size at which it fits.
QFont FontToFit(const QFont& font, const QString& text, int width);

// Gives a label showing a name the font in which its text fits the label's width (see
// FontToFit): `font` itself for every name that fits.
void FitLabelText(QLabel* label, const QFont& font);

} // namespace Platform
