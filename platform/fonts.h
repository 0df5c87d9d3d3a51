// Fonts are asked for by their Windows names ("ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝", "ＭＳ ゴシック",
// "MS UI Gothic", "Times New Roman"). Where a name is not installed, the closest installed
// font of the same kind (a Japanese Gothic or Mincho face) takes its place.
#pragma once

#include <QFont>
#include <QString>

namespace Platform {

// A font of the given family and point size. Sizes are pixel sizes at 96 dpi, so that the
// text fits the twip layouts whatever the screen's dpi.
QFont UiFont(const QString& family, double points, bool bold = false, bool underline = false);

// The installed family that stands in for a Windows family name.
QString ResolveFamily(const QString& family);

} // namespace Platform
