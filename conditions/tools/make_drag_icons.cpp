// Draws the two drag icons of the conditions screen and writes them as .ICO files into each
// folder named on the command line: DRAG.ICO (a name card over a seat: drop possible) and
// DRAG2.ICO (the same card with a no-entry sign: no drop).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

void drawCard(QPainter& p)
{
    // A name card: a pale yellow label with two lines of "writing".
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(255, 255, 160));
    p.drawRect(QRectF(2.5, 3.5, 20, 13));
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawLine(QPointF(6, 8), QPointF(18, 8));
    p.drawLine(QPointF(6, 12), QPointF(14, 12));
}

QImage dropIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawCard(p);
    // A green arrow down into a seat.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 0));
    QPainterPath arrow;
    arrow.moveTo(19, 15);
    arrow.lineTo(25, 15);
    arrow.lineTo(25, 21);
    arrow.lineTo(29, 21);
    arrow.lineTo(22, 28);
    arrow.lineTo(15, 21);
    arrow.lineTo(19, 21);
    arrow.closeSubpath();
    p.drawPath(arrow);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(192, 192, 0));
    p.drawRect(QRectF(13.5, 28.5, 17, 3));
    return image;
}

QImage noDropIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawCard(p);
    // A red no-entry sign.
    p.setPen(QPen(QColor(220, 0, 0), 3));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(22, 22), 8, 8);
    p.drawLine(QPointF(16.5, 27.5), QPointF(27.5, 16.5));
    return image;
}

bool write(const QImage& image, const QString& path)
{
    QImageWriter writer(path, "ico");
    if (writer.write(image))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QImage drop = dropIcon();
    const QImage noDrop = noDropIcon();
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i) {
        const QString folder = QString::fromLocal8Bit(argv[i]);
        QDir().mkpath(folder);
        ok = write(drop, folder + QStringLiteral("/DRAG.ICO")) && ok;
        ok = write(noDrop, folder + QStringLiteral("/DRAG2.ICO")) && ok;
    }
    return ok ? 0 : 1;
}
