// Draws the pictures that Pelmark ships in its program folder: the background
// gradients of the slideshow pages with their small preview pictures, and the
// photos of the demo slideshow. Nothing is downloaded; every picture is made here.
//
// Usage: pelmark-makeimages OUTPUT_FOLDER   (writes OUTPUT_FOLDER/css and OUTPUT_FOLDER/demo)

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

struct Gradient
{
    const char* suffix; // "" for the default, "_blue", ...
    QColor top;         // colour at the top of the page
    QColor bottom;      // colour at the bottom of the page
};

// The colour each gradient is named for sits at the top and fades towards
// the bottom; the reverse variant turns it upside down.
// clang-format off
const Gradient kGradients[] = {
    // The default stays light, so the page's dark default texts read well on it.
    {"", QColor("#EEF2F6"), QColor("#8C9BAD")},
    {"_blue", QColor("#1E5AA8"), QColor("#061A3A")},
    {"_green", QColor("#2E7D32"), QColor("#0B2A0D")},
    {"_green_light", QColor("#9CCC65"), QColor("#3E6B1F")},
    {"_fall", QColor("#D2691E"), QColor("#4A1E05")},
    {"_olive", QColor("#808000"), QColor("#2A2A05")},
    {"_brown", QColor("#8B5A2B"), QColor("#2B1808")},
    {"_grey", QColor("#9E9E9E"), QColor("#303030")},
    {"_red", QColor("#C62828"), QColor("#3A0808")},
    {"_white", QColor("#FFFFFF"), QColor("#C8C8C8")},
};
// clang-format on

// The soft variant keeps the hue but narrows the contrast.
QColor soften(const QColor& c, const QColor& towards)
{
    return QColor((c.red() + towards.red()) / 2, (c.green() + towards.green()) / 2,
                  (c.blue() + towards.blue()) / 2);
}

bool writeGradient(const QString& path, QSize size, QColor top, QColor bottom)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(img.rect(), g);
    p.end();
    return img.save(path, "JPG", 92);
}

bool writeSolid(const QString& path, QSize size, QColor c)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    return img.save(path, "JPG", 92);
}

bool writePair(const QString& css, const QString& background, const QString& preview, QColor top,
               QColor bottom)
{
    return writeGradient(css + u'/' + background, QSize(16, 1200), top, bottom) &&
           writeGradient(css + u'/' + preview, QSize(160, 120), top, bottom);
}

bool makeGradients(const QString& css)
{
    bool ok = true;
    for (const Gradient& g : kGradients) {
        const QString s = QString::fromLatin1(g.suffix);
        const QColor softTop = soften(g.top, g.bottom);
        ok = writePair(css, "background_gradient" + s + ".jpg", "gradient" + s + ".jpg", g.top, g.bottom) &&
             ok;
        ok = writePair(css, "backgroundR_gradient" + s + ".jpg", "gradientR" + s + ".jpg", g.bottom, g.top) &&
             ok;
        if (!s.isEmpty()) {
            ok = writePair(css, "background_gradient" + s + "_a.jpg", "gradient" + s + "_a.jpg", softTop,
                           g.bottom) &&
                 ok;
            ok = writePair(css, "backgroundR_gradient" + s + "_a.jpg", "gradientR" + s + "_a.jpg", g.bottom,
                           softTop) &&
                 ok;
        }
    }
    ok = writeSolid(css + "/background_solid_white.jpg", QSize(16, 1200), Qt::white) && ok;
    ok = writeSolid(css + "/solid_white.jpg", QSize(160, 120), Qt::white) && ok;
    ok = writeSolid(css + "/background_solid_black.jpg", QSize(16, 1200), Qt::black) && ok;
    ok = writeSolid(css + "/solid_black.jpg", QSize(160, 120), Qt::black) && ok;
    return ok;
}

// A small landscape: sky, sun and hills in the colours of one season.
bool makeDemoPhoto(const QString& path, QColor sky, QColor sun, QColor hills, int seed)
{
    QImage img(QSize(640, 480), QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient skyGrad(0, 0, 0, 300);
    skyGrad.setColorAt(0, sky.darker(130));
    skyGrad.setColorAt(1, sky.lighter(140));
    p.fillRect(img.rect(), skyGrad);
    QRadialGradient sunGrad(QPointF(120 + seed * 90, 120), 60);
    sunGrad.setColorAt(0, sun);
    sunGrad.setColorAt(1, Qt::transparent);
    p.setBrush(sunGrad);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(120 + seed * 90, 120), 60, 60);
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hill;
        hill.moveTo(0, 480);
        for (int x = 0; x <= 640; x += 40) {
            const double y = 300 + layer * 50 + 30 * std::sin((x + seed * 70 + layer * 130) / 90.0);
            hill.lineTo(x, y);
        }
        hill.lineTo(640, 480);
        hill.closeSubpath();
        p.setBrush(hills.darker(100 + layer * 35));
        p.drawPath(hill);
    }
    p.end();
    return img.save(path, "JPG", 88);
}

// An icon file holding one PNG picture, which every browser reads. Written by
// hand so that the build does not depend on an ICO image plugin being present.
bool writeIco(const QString& path, const QImage& icon)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !icon.save(&buffer, "PNG"))
        return false;
    QByteArray ico;
    {
        QDataStream out(&ico, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint16(0) << quint16(1) << quint16(1); // header: one picture
        out << quint8(icon.width()) << quint8(icon.height()) << quint8(0) << quint8(0);
        out << quint16(1) << quint16(32) << quint32(png.size()) << quint32(6 + 16); // its entry
    }
    ico.append(png);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}

bool makeDemo(const QString& demo)
{
    bool ok = makeDemoPhoto(demo + "/spring_meadow.jpg", QColor("#87CEEB"), QColor("#FFF59D"),
                            QColor("#7CB342"), 0);
    ok = makeDemoPhoto(demo + "/summer_hills.jpg", QColor("#4FC3F7"), QColor("#FFEB3B"), QColor("#558B2F"),
                       1) &&
         ok;
    ok = makeDemoPhoto(demo + "/autumn_valley.jpg", QColor("#FFB74D"), QColor("#FF7043"), QColor("#8D6E63"),
                       2) &&
         ok;
    ok = makeDemoPhoto(demo + "/winter_dusk.jpg", QColor("#5C6BC0"), QColor("#FFCCBC"), QColor("#ECEFF1"),
                       3) &&
         ok;
    // The website's favicon: a small framed picture.
    QImage icon(QSize(32, 32), QImage::Format_ARGB32);
    icon.fill(QColor("#1E5AA8"));
    QPainter p(&icon);
    p.fillRect(QRect(6, 6, 20, 20), QColor("#FFF59D"));
    p.end();
    return writeIco(demo + "/favicon.ico", icon) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelmark-makeimages OUTPUT_FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString css = out + "/css";
    const QString demo = out + "/demo";
    QDir().mkpath(css);
    QDir().mkpath(demo);
    if (!makeGradients(css) || !makeDemo(demo)) {
        std::fprintf(stderr, "pelmark-makeimages: could not write the pictures to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
