// The Windows font names the screens ask for resolve to installed Japanese faces of the
// same kind, so that no text shows as empty boxes or in a Gothic face where Mincho is meant.
#include "platform/fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

class tst_fonts : public QObject {
    Q_OBJECT
private slots:
    void windowsNamesResolveToInstalledFaces_data();
    void windowsNamesResolveToInstalledFaces();
};

void tst_fonts::windowsNamesResolveToInstalledFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("kind"); // words one of which the face's name holds
    const QStringList gothic{"Gothic", "ゴシック", "Sans"};
    const QStringList mincho{"Mincho", "明朝", "Serif"};
    QTest::newRow("ＭＳ Ｐゴシック") << "ＭＳ Ｐゴシック" << gothic;
    QTest::newRow("ＭＳ ゴシック") << "ＭＳ ゴシック" << gothic;
    QTest::newRow("MS UI Gothic") << "MS UI Gothic" << gothic;
    QTest::newRow("ＭＳ Ｐ明朝") << "ＭＳ Ｐ明朝" << mincho;
    QTest::newRow("Times New Roman")
        << "Times New Roman" << QStringList{"Serif", "Times", "Mincho", "明朝"};
}

void tst_fonts::windowsNamesResolveToInstalledFaces()
{
    QFETCH(QString, family);
    QFETCH(QStringList, kind);
    const QFont font = Platform::UiFont(family, 12, true);
    const QString face = QFontInfo(font).family();
    bool ofKind = false;
    for (const QString& word : kind)
        ofKind = ofKind || face.contains(word, Qt::CaseInsensitive);
    QVERIFY2(ofKind, qPrintable(family + " -> " + face));
    QCOMPARE(font.pixelSize(), 16); // 12 points at 96 dpi
    // Japanese text has glyphs in the font or its Japanese fallback.
    QVERIFY(
        QFontMetrics(font).inFontUcs4(U'あ') ||
        QFontMetrics(Platform::UiFont(QStringLiteral("ＭＳ Ｐゴシック"), 12)).inFontUcs4(U'あ'));
}

QTEST_MAIN(tst_fonts)
#include "tst_fonts.moc"
