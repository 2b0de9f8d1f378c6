// Draws Pelmark's application icon as PNG files for the hicolor icon theme,
// from the same shapes as packaging/org.pelmark.Pelmark.svg, so no SVG
// renderer is needed at build time.
//
// Usage: pelmark-makeicons OUTPUT_FOLDER   (writes OUTPUT_FOLDER/SIZExSIZE/org.pelmark.Pelmark.png)

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// The drawing is made on a 256-unit square and scaled to each size.
QImage Icon_Draw(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing uses 256-unit coordinates, scaled to the requested size; at size 16 the factor
    // is 0.0625, so the tile from 8 to 248 lands at 0.5 to 15.5.
    p.scale(size / 256.0, size / 256.0);
    p.setPen(Qt::NoPen);

    // The gradient runs straight down the tile, from its top edge at y 8 to its bottom at y 248.
    QLinearGradient tile(0, 8, 0, 248);
    tile.setColorAt(0, QColor("#3C7DD9"));
    tile.setColorAt(1, QColor("#123E7A"));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(40, 40, 176, 128), 10, 10);
    QLinearGradient sky(0, 50, 0, 158);
    sky.setColorAt(0, QColor("#BFE3FF"));
    sky.setColorAt(1, QColor("#FFF4D6"));
    // The sky is inset 10 units inside the white 40..216 by 40..168 frame, so a white border stays
    // around the picture.
    p.setBrush(sky);
    p.drawRect(QRectF(50, 50, 156, 108));
    p.setBrush(QColor("#F5A623"));
    p.drawEllipse(QPointF(168, 82), 16, 16);
    // The hills start and end on the sky's bottom corners, so they fill the bottom of the picture
    // without crossing the frame.
    QPainterPath hills;
    hills.moveTo(50, 158);
    hills.lineTo(98, 98);
    hills.lineTo(134, 138);
    hills.lineTo(158, 114);
    hills.lineTo(206, 158);
    hills.closeSubpath();
    p.setBrush(QColor("#2E8B57"));
    p.drawPath(hills);

    // Three slides sit at x 56, 108 and 160, each 40 wide with 12 between, fading from left to
    // right.
    const qreal opacity[] = {0.95, 0.7, 0.45};
    for (int i = 0; i < 3; ++i) {
        QColor slide(Qt::white);
        slide.setAlphaF(opacity[i]);
        p.setBrush(slide);
        p.drawRoundedRect(QRectF(56 + 52 * i, 184, 40, 30), 5, 5);
    }
    p.end();
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // This must be set before QGuiApplication is constructed, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmark-makeicons OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Each size gets its own folder, such as OUTPUT_FOLDER/48x48, because %2 is filled twice.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString folder = QStringLiteral("%1/%2x%2").arg(out).arg(size);
        // The first size that cannot be written ends the run with status 1, and the larger sizes
        // are not drawn.
        if (!QDir().mkpath(folder) ||
            !Icon_Draw(size).save(folder + QStringLiteral("/org.pelmark.Pelmark.png"))) {
            std::fprintf(stderr, "pelmark-makeicons: could not write the %dx%d icon to %s\n", size, size,
                         argv[1]);
            return 1;
        }
    }
    return 0;
}
