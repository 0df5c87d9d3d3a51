#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QStringList>
#include <cmath>

namespace Platform {

namespace {

QStringList candidates(const QString& family)
{
    const QStringList gothicP = {QStringLiteral("MS PGothic"),       QStringLiteral("IPAPGothic"),
                                 QStringLiteral("IPA Pゴシック"),    QStringLiteral("IPAexGothic"),
                                 QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
                                 QStringLiteral("Takao PGothic")};
    const QStringList gothic = {
        QStringLiteral("MS Gothic"),   QStringLiteral("IPAGothic"),
        QStringLiteral("IPAゴシック"), QStringLiteral("Noto Sans Mono CJK JP"),
        QStringLiteral("VL Gothic"),   QStringLiteral("Takao Gothic")};
    const QStringList minchoP = {
        QStringLiteral("MS PMincho"),        QStringLiteral("IPAPMincho"),
        QStringLiteral("IPA P明朝"),         QStringLiteral("IPAexMincho"),
        QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Takao PMincho")};
    QStringList list{family};
    if (family == QStringLiteral("ＭＳ Ｐゴシック") || family == QStringLiteral("MS UI Gothic")) {
        list << gothicP << gothic;
    } else if (family == QStringLiteral("ＭＳ ゴシック")) {
        list << gothic << gothicP;
    } else if (family == QStringLiteral("ＭＳ Ｐ明朝")) {
        list << minchoP << QStringLiteral("IPAMincho") << QStringLiteral("IPA明朝") << gothicP;
    } else if (family == QStringLiteral("Times New Roman")) {
        list << QStringLiteral("Liberation Serif") << QStringLiteral("DejaVu Serif")
             << QStringLiteral("IPAPMincho") << minchoP;
    } else {
        list << gothicP;
    }
    return list;
}

// Whether a family is installed, by the names the font database lists (under a Japanese
// locale it lists "IPA P明朝" rather than "IPAPMincho", so both names are candidates).
// Asking the database about each name would resolve aliases through fontconfig, which
// is slow enough to be felt at start-up.
bool installed(const QString& family)
{
    static const QSet<QString> names = [] {
        QSet<QString> out;
        for (const QString& f : QFontDatabase::families())
            out.insert(f.toCaseFolded());
        return out;
    }();
    return names.contains(family.toCaseFolded());
}

// The installed Japanese Gothic faces, in order of preference.
const QStringList& japaneseFallbacks()
{
    static const QStringList list = [] {
        QStringList out;
        for (const QString& c : candidates(QStringLiteral("ＭＳ Ｐゴシック")))
            if (installed(c))
                out << c;
        return out;
    }();
    return list;
}

} // namespace

QString ResolveFamily(const QString& family)
{
    static QHash<QString, QString> cache;
    const auto it = cache.constFind(family);
    if (it != cache.constEnd())
        return *it;
    QString chosen = family;
    for (const QString& c : candidates(family)) {
        if (installed(c)) {
            chosen = c;
            break;
        }
    }
    cache.insert(family, chosen);
    return chosen;
}

QFont UiFont(const QString& family, double points, bool bold, bool underline)
{
    QFont font;
    const QString resolved = ResolveFamily(family);
    // Japanese text in a Latin face (Times New Roman) falls back to a Japanese face. Only
    // installed faces are listed: a name the system merely maps to some face (a bold
    // "MS PGothic" alias) would otherwise win over a Mincho face asked for in bold.
    QStringList families{resolved};
    for (const QString& c : japaneseFallbacks())
        if (c != resolved)
            families << c;
    font.setFamilies(families);
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QFont FontToFit(const QFont& font, const QString& text, int width)
{
    const auto fits = [&](const QFont& candidate) {
        return QFontMetricsF(candidate).horizontalAdvance(text) <= width;
    };
    if (text.isEmpty() || fits(font))
        return font;
    QFont smaller = font;
    const int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    for (int pixels = size - 1; pixels >= 1; --pixels) {
        smaller.setPixelSize(pixels);
        if (fits(smaller))
            break;
    }
    return smaller;
}

void FitLabelText(QLabel* label, const QFont& font)
{
    // The width QLabel lays its text out in: inside the frame and the margin, and for text
    // aligned to a side, inside the indent (half an "x" for a framed label without one).
    int width = label->contentsRect().width() - 2 * label->margin();
    if (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)) {
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
        width -= std::max(0, indent);
    }
    const QFont fitted = FontToFit(font, label->text(), width);
    if (fitted != label->font())
        label->setFont(fitted);
}

} // namespace Platform
