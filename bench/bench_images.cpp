// Image sizes and thumbnails against the common command-line tools, on a tree
// it generates: about 2,200 JPEG, PNG, GIF and BMP files (up to 24 Mpx, some
// BMPs stored top-down) and 200 camera-size JPEGs with EXIF orientation tags.
//
//   ninja -C BUILD bench && BUILD/bin/bench_images [WORK_FOLDER]
//
// Needs identify (imagemagick), vipsheader and vipsthumbnail (libvips-tools)
// on the PATH; a tool that is missing is left out of the comparison. Every
// tool runs on warm files (a run first to fill the page cache), best of three.

#include "images/guiimagesize.h"
#include "images/guithumbnails.h"
#include "images/imagescan.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Encodes into memory and returns the bytes. The quality setting is what sets JPEG compression; it
// is 85 unless the caller gives another value.
QByteArray encoded(const QImage& image, const char* format, int quality = 85)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return buffer.data();
}

// A picture with some structure (gradients and shapes), so encoders and
// decoders do real work.
QImage picture(int width, int height, int seed)
{
    // Hues come from the seed modulo 360, so each seed gets its own colours. Forty
    // half-transparent ellipses then add edges and blends over the gradient.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 200, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 91 + 120) % 360, 180, 90));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv((seed * 13 + i * 29) % 360, 160, 200, 160));
        // The divisor runs from 12 to 18 as i cycles, and the radius never drops under 4. For 640
        // x 480 the radius goes from 1120 / 12 = 93 down to 1120 / 18 = 62.
        const int r = qMax(4, (width + height) / (12 + i % 7));
        // Centres scatter by large multipliers taken modulo the size. qMax(1, ...) keeps a zero
        // width or height out of the modulo.
        p.drawEllipse(
            QPoint((i * 7919 + seed * 104729) % qMax(1, width), (i * 6151 + seed * 7) % qMax(1, height)), r,
            r / 2 + 1);
    }
    // The left edge marks which way is up after a turn.
    p.fillRect(0, 0, width / 10, height, Qt::red);
    return image;
}

// A GIF of the picture: 8-bit grey palette, LZW codes kept at 9 bits by a
// clear code every 254 pixels (valid, if not small).
QByteArray gif(const QImage& source)
{
    // After the grey conversion each pixel is one byte, and that byte is also its palette index,
    // because table entry i is grey level i.
    const QImage grey = source.convertToFormat(QImage::Format_Grayscale8);
    const int w = grey.width();
    const int h = grey.height();
    QByteArray b("GIF89a");
    const auto le16 = [&b](int v) {
        b.append(char(v & 0xFF));
        b.append(char((v >> 8) & 0xFF));
    };
    // The logical screen width and height, little-endian as GIF requires.
    le16(w);
    le16(h);
    b.append(char(0xF7)); // global colour table of 256
    // The background colour index and the pixel aspect ratio, both zero.
    b.append('\0');
    b.append('\0');
    // Palette entry i is the colour (i, i, i).
    for (int i = 0; i < 256; ++i)
        b.append(QByteArray(3, char(i)));
    // The image descriptor: position 0, 0, the full size, no local table and no interlacing.
    b.append(',');
    le16(0);
    le16(0);
    le16(w);
    le16(h);
    b.append('\0');
    b.append(char(8)); // LZW minimum code size
    QByteArray data;
    quint32 acc = 0;
    int bits = 0;
    // Packs 9-bit codes least significant bit first, as GIF's LZW stream expects. At most 7 bits
    // wait in acc before each new code, so acc never holds more than 16 bits.
    const auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += 9;
        while (bits >= 8) {
            data.append(char(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    };
    // The stream starts with a clear code, 256 for a minimum code size of 8.
    put(256);
    int run = 0;
    for (int y = 0; y < h; ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // Each pixel goes out as its literal code; no strings are ever matched.
            put(line[x]);
            // After a clear, every code but the first makes the decoder add a table entry,
            // starting at 258. After 254 literals the next entry would be 258 + 253 = 511, still
            // under 512. The decoder therefore never widens to 10 bits, and the fixed 9-bit writer
            // stays in step with it.
            if (++run == 254) {
                put(256);
                run = 0;
            }
        }
    }
    // The end-of-information code, 257.
    put(257);
    // Flushes the last partial byte; its unused high bits are zero.
    if (bits > 0)
        data.append(char(acc & 0xFF));
    // The data goes out in sub-blocks of at most 255 bytes, each preceded by its length byte. The
    // zero byte after the loop ends the image data, and ';' ends the file.
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        b.append(char(block.size()));
        b.append(block);
    }
    b.append('\0');
    b.append(';');
    return b;
}

// A BMP stored top-down: negative height, rows in the other order.
QByteArray bmpTopDown(const QImage& image)
{
    // Qt writes BMP rows bottom-up, so the image is flipped first. A negative height then tells
    // readers that the first stored row is the top, which gives back the unflipped picture.
    QByteArray bytes = encoded(image.mirrored(false, true), "bmp");
    const qint32 negative = -image.height();
    // Bytes 22 to 25 hold the height, little-endian, in the info header that follows the 14-byte
    // file header. The height is written there as its two's-complement bytes.
    for (int i = 0; i < 4; ++i)
        bytes[22 + i] = char((quint32(negative) >> (8 * i)) & 0xFF);
    return bytes;
}

// A JPEG with an EXIF block carrying the orientation tag.
QByteArray withOrientation(const QByteArray& jpeg, int orientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 18);
    tiff.append('\0');
    tiff.append(char(orientation));
    tiff.append(QByteArray(6, '\0'));
    // The APP1 length field counts its own two bytes plus the payload, high byte first. The
    // segment is spliced right after the start-of-image marker, so it is the first segment a
    // reader meets.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char(((payload.size() + 2) >> 8) & 0xFF));
    app1.append(char((payload.size() + 2) & 0xFF));
    return jpeg.left(2) + app1 + payload + jpeg.mid(2);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the parent folders first. It returns false if the file cannot be opened or the write
    // is short.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// One untimed run fills the page cache. The fastest of the next three runs is kept, in seconds;
// the 1e30 starting value lies above any real time.
double bestOf3(const std::function<void()>& run)
{
    run(); // warms the page cache
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = qMin(best, t.nsecsElapsed() / 1e9);
    }
    return best;
}

// A tool counts as present when a program of that name is found on the PATH.
bool toolExists(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Runs a program over a list of files (in chunks that fit a command line);
// returns its standard output.
QByteArray runTool(const QString& program, const QStringList& before, const QStringList& files)
{
    // Runs one process per 1,000 files, one after another, with the fixed arguments placed before
    // each chunk. The 2,200 files make three runs. Only standard output is gathered, and no wait
    // has a time limit.
    QByteArray out;
    for (qsizetype i = 0; i < files.size(); i += 1000) {
        QProcess p;
        p.start(program, before + files.mid(i, 1000));
        p.waitForFinished(-1);
        out += p.readAllStandardOutput();
    }
    return out;
}

// Lanczos-3 resampling, the kernel widened by the factor when shrinking:
// the careful reference a thumbnail's quality is measured against.
struct Taps
{
    // The input pixel that the first weight applies to. The weights cover consecutive pixels from
    // there.
    int first = 0;
    std::vector<float> weights;
};

// scale is input pixels per output pixel. When shrinking, the kernel is stretched by scale so it
// always spans three output pixels on each side. For 4000 to 256, scale is 15.625 and the support
// is about 46.9 input pixels. Enlarging keeps stretch at 1 and the support at 3.
std::vector<Taps> lanczosTaps(int in, int out)
{
    const double scale = double(in) / out;
    const double stretch = std::max(1.0, scale);
    const double support = 3.0 * stretch;
    const auto sinc = [](double x) { return x == 0 ? 1.0 : std::sin(M_PI * x) / (M_PI * x); };
    std::vector<Taps> taps(static_cast<size_t>(out));
    for (int o = 0; o < out; ++o) {
        // Maps the centre of output pixel o, at o + 0.5, back into input coordinates. For o = 0 at
        // scale 15.625 this gives 7.3125.
        const double centre = (o + 0.5) * scale - 0.5;
        const int first = int(std::floor(centre - support)) + 1;
        const int last = int(std::floor(centre + support));
        // A scratch array as wide as the input lets taps clamped to the same pixel add together.
        // Only the range from lo to hi is kept.
        std::vector<double> w(size_t(in), 0.0);
        double sum = 0;
        int lo = in;
        int hi = -1;
        // Taps 3 or more stretched units away have zero weight and are skipped.
        for (int i = first; i <= last; ++i) {
            const double x = (i - centre) / stretch;
            if (std::abs(x) >= 3)
                continue;
            const double k = sinc(x) * sinc(x / 3);
            // Positions past an edge are folded onto the edge pixel, so the border weights grow
            // instead of being lost.
            const int c = std::clamp(i, 0, in - 1);
            w[size_t(c)] += k;
            sum += k;
            lo = std::min(lo, c);
            hi = std::max(hi, c);
        }
        Taps& t = taps[size_t(o)];
        t.first = lo;
        // Dividing by the sum makes each output's weights add up to 1, so a flat area keeps its
        // value.
        for (int i = lo; i <= hi; ++i)
            t.weights.push_back(float(w[size_t(i)] / sum));
    }
    return taps;
}

// A separable filter. A horizontal pass fills a float buffer of output width by input height,
// three channels per pixel, and a vertical pass then reads that buffer. A 4000 x 3000 photo shrunk
// to 256 wide needs 256 x 3000 x 3 floats. Alpha is dropped.
QImage lanczos(const QImage& source, const QSize& size)
{
    const QImage in = source.convertToFormat(QImage::Format_RGB32);
    const int w = in.width();
    const int h = in.height();
    const std::vector<Taps> across = lanczosTaps(w, size.width());
    const std::vector<Taps> down = lanczosTaps(h, size.height());
    std::vector<float> mid(size_t(size.width()) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const Taps& t = across[size_t(x)];
            float r = 0, g = 0, b = 0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const QRgb p = line[t.first + int(k)];
                r += t.weights[k] * float(qRed(p));
                g += t.weights[k] * float(qGreen(p));
                b += t.weights[k] * float(qBlue(p));
            }
            float* m = &mid[(size_t(y) * size_t(size.width()) + size_t(x)) * 3];
            m[0] = r;
            m[1] = g;
            m[2] = b;
        }
    }
    QImage out(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const Taps& t = down[size_t(y)];
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            float c[3] = {0, 0, 0};
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float* m = &mid[(size_t(t.first + int(k)) * size_t(size.width()) + size_t(x)) * 3];
                for (int i = 0; i < 3; ++i)
                    c[i] += t.weights[k] * m[i];
            }
            // Rounds and clamps each channel, since the negative lobes of the kernel can push a
            // sum below 0 or above 255.
            const auto v = [](float f) { return std::clamp(int(std::lround(f)), 0, 255); };
            line[x] = qRgb(v(c[0]), v(c[1]), v(c[2]));
        }
    }
    return out;
}

// Peak signal-to-noise ratio of a against b (same size), in dB over R, G, B.
double psnr(const QImage& a, const QImage& b)
{
    // Mismatched sizes or a null first image score 0, the lowest value a real comparison can give.
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c) {
            const int d[3] = {qRed(p[c]) - qRed(q[c]), qGreen(p[c]) - qGreen(q[c]),
                              qBlue(p[c]) - qBlue(q[c])};
            sum += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    }
    // The mean squared error over all three channels. An error of 1 on every channel gives 10 ·
    // log10(65025), about 48.1 dB.
    const double mse = sum / (3.0 * x.width() * x.height());
    // Identical images would divide by zero, so they are given 99 dB instead.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Returns the true median. An odd count gives the middle value, an even count the mean of the two
// middle values, and an empty list gives 0. For example, 1, 2, 3, 9 gives 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The size each generated file was made with, kept by path in main.
struct Expected
{
    int width;
    int height;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    // An optional first argument chooses the work folder. The temporary folder is created either
    // way, but it holds files only when no argument is given.
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temp.path();
    const QString tree = work + QStringLiteral("/tree");
    const QString camera = work + QStringLiteral("/camera");
    // Our thumbnail cache goes to the work folder, never the user's.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(work + QStringLiteral("/cache")));
    // The old cache, tree and camera folders are removed first. Every run then starts with a newly
    // written corpus and an empty thumbnail cache.
    QDir(work + QStringLiteral("/cache")).removeRecursively();
    QDir(tree).removeRecursively();
    QDir(camera).removeRecursively();

    // --- The tree: distinct pictures, each written to many places. ---------
    QElapsedTimer made;
    made.start();
    QHash<QString, Expected> expected;
    struct Kind
    {
        const char* ext;
        int width;
        int height;
        int copies;
        bool topDown;
    };
    // The copies add up to 2,200 files. The last two BMP kinds are stored top-down.
    const Kind kinds[] = {
        {"jpg", 640, 480, 500, false},   {"jpg", 1024, 768, 400, false}, {"jpg", 1600, 1200, 300, false},
        {"jpg", 3000, 2000, 150, false}, {"jpg", 6000, 4000, 30, false}, {"png", 800, 600, 250, false},
        {"png", 1920, 1080, 100, false}, {"png", 5656, 4242, 5, false},  {"gif", 320, 240, 200, false},
        {"gif", 800, 600, 60, false},    {"bmp", 640, 480, 120, false},  {"bmp", 1024, 768, 60, true},
        {"bmp", 300, 200, 25, true},
    };
    int seed = 0;
    int total = 0;
    for (const Kind& k : kinds) {
        // Each kind gets one picture with its own seed, encoded once and written copies times.
        const QImage image = picture(k.width, k.height, ++seed);
        QByteArray bytes;
        const QString ext = QString::fromLatin1(k.ext);
        // GIFs and top-down BMPs come from the writers above. Other kinds go through Qt, with the
        // extension used as the format name.
        if (ext == QStringLiteral("gif"))
            bytes = gif(image);
        else if (ext == QStringLiteral("bmp"))
            bytes = k.topDown ? bmpTopDown(image) : encoded(image, "bmp");
        else
            bytes = encoded(image, k.ext);
        for (int c = 0; c < k.copies; ++c) {
            // Copies spread over 7 site folders and 13 show folders by c % 7 and c % 13. The file
            // name carries the seed, size and copy index, so no two files share a path. Copy 8 of
            // the first kind goes to site1/show8/1_640x480_8.jpg.
            const QString path = QStringLiteral("%1/site%2/show%3/%4_%5x%6_%7.%8")
                                     .arg(tree)
                                     .arg(c % 7)
                                     .arg(c % 13)
                                     .arg(seed)
                                     .arg(k.width)
                                     .arg(k.height)
                                     .arg(c)
                                     .arg(ext);
            if (!writeFile(path, bytes)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
            // Records the size each file must report; every size check below compares against
            // this.
            expected.insert(path, {k.width, k.height});
            ++total;
        }
    }
    // --- 200 camera JPEGs, 4000 x 3000, orientation tags 1, 3, 6 and 8. -------
    QStringList cameraFiles;
    const int orientations[] = {1, 3, 6, 8};
    QByteArray base[4];
    // Four distinct camera pictures, with seeds 100 to 103, encoded at JPEG quality 90.
    for (int i = 0; i < 4; ++i)
        base[i] = encoded(picture(4000, 3000, 100 + i), "jpeg", 90);
    for (int i = 0; i < 200; ++i) {
        // File i gets orientation i % 4 of the list and base (i / 4) % 4, so every base meets
        // every orientation within 16 files. File 5, for example, is orientation 3 on base 1.
        const int o = orientations[i % 4];
        const QString path =
            QStringLiteral("%1/IMG_%2_o%3.jpg").arg(camera).arg(i, 4, 10, QLatin1Char('0')).arg(o);
        writeFile(path, withOrientation(base[(i / 4) % 4], o));
        cameraFiles.append(path);
    }
    std::printf("Corpus: %d files in %s, 200 camera JPEGs (4000 x 3000) in %s; made in %.1f s\n\n", total,
                qPrintable(tree), qPrintable(camera), made.elapsed() / 1000.0);

    const QStringList files = ImageFolder_List(tree);
    const int cores = QThread::idealThreadCount();

    // --- Sizes of the whole tree. ----------------------------------------
    QList<ImageRow> rows;
    // The in-process scan is timed best of three. The rows from the last run are checked against
    // expected. A path missing from the map reads as -1 x -1 and counts as wrong.
    const double ours = bestOf3([&] { rows = ImageFolder_Scan(tree, QtImageSizeReader()); });
    int wrong = 0;
    for (const ImageRow& r : rows) {
        const Expected e = expected.value(r.Path, {-1, -1});
        if (e.width != r.Width || e.height != r.Height)
            ++wrong;
    }
    // The command-line program is looked for in the folder this benchmark runs from.
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/pelmark-cli");
    // 440 of the files copied to a folder of their own, for the run where
    // start-up weighs most.
    const QString small = work + QStringLiteral("/small");
    QDir(small).removeRecursively();
    // Entry i of the tree listing goes to folder d0 to d4 by i % 5. Clearing the folder first
    // matters because QFile::copy does not overwrite an existing file.
    for (int i = 0; i < 440 && i < files.size(); ++i) {
        const QString to = small + QStringLiteral("/d%1/").arg(i % 5) + QFileInfo(files.at(i)).fileName();
        QDir().mkpath(QFileInfo(to).absolutePath());
        QFile::copy(files.at(i), to);
    }
    const QStringList smallFiles = ImageFolder_List(small);
    // A single timing with no warm-up. The loop below warms once and then takes medians.
    const auto timed = [](const std::function<void()>& run) {
        QElapsedTimer t;
        t.start();
        run();
        return t.nsecsElapsed() / 1e9;
    };
    const auto runCli = [&](const QString& folder) {
        QProcess p;
        p.start(cli, {QStringLiteral("image-info"), folder});
        p.waitForFinished(-1);
    };
    const bool haveIdentify = toolExists(QStringLiteral("identify"));
    QByteArray identified;
    const auto runIdentify = [&](const QStringList& list) {
        identified = runTool(
            QStringLiteral("identify"),
            {QStringLiteral("-ping"), QStringLiteral("-format"), QStringLiteral("%i\t%w\t%h\n")}, list);
    };
    // The floor: list the files and read the first 4 KiB of each, in two
    // small processes.
    const auto runFloor = [&](const QString& folder) {
        // The folder is passed as $1 of the sh script, with 'sh' filling $0, so spaces in the path
        // survive. find hands the files to head in large batches, and the output is discarded.
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("find \"$1\" -type f -exec head -q -c 4096 {} +"),
                 QStringLiteral("sh"), folder});
        p.waitForFinished(-1);
    };
    std::vector<double> cliTree, idTree, cliSmall, idSmall, floorSmall;
    // One untimed run fills the page cache. The five rounds then alternate the tools, so slow
    // drift in the machine affects each of them alike.
    runCli(tree); // warms the page cache
    for (int run = 0; run < 5; ++run) {
        cliTree.push_back(timed([&] { runCli(tree); }));
        if (haveIdentify)
            idTree.push_back(timed([&] { runIdentify(files); }));
        cliSmall.push_back(timed([&] { runCli(small); }));
        if (haveIdentify)
            idSmall.push_back(timed([&] { runIdentify(smallFiles); }));
        floorSmall.push_back(timed([&] { runFloor(small); }));
    }
    std::printf("Sizes of %lld files (%lld found, %d wrong or missing), medians of 5 interleaved runs\n",
                qlonglong(files.size()), qlonglong(rows.size()), wrong + int(files.size() - rows.size()));
    std::printf("  Pelmark (in process)            %8.3f s\n", ours);
    std::printf("  pelmark-cli image-info          %8.3f s\n", median(cliTree));
    if (haveIdentify) {
        int agree = 0;
        // identify runs once more, untimed, so its output can be checked. Each line is split on
        // tabs into path, width and height, and a size counts as right only when both numbers
        // match the size it was made with.
        runIdentify(files);
        for (const QByteArray& line : identified.split('\n')) {
            const QList<QByteArray> f = line.split('\t');
            if (f.size() == 3) {
                const Expected e = expected.value(QString::fromLocal8Bit(f[0]), {-1, -1});
                agree += e.width == f[1].toInt() && e.height == f[2].toInt();
            }
        }
        std::printf("  identify -ping                  %8.3f s  (%d sizes right)   identify/cli %.1fx\n",
                    median(idTree), agree, median(idTree) / median(cliTree));
    }
    std::printf("Sizes of %lld files\n", qlonglong(smallFiles.size()));
    std::printf("  pelmark-cli image-info          %8.3f s\n", median(cliSmall));
    if (haveIdentify)
        std::printf("  identify -ping                  %8.3f s   identify/cli %.1fx\n", median(idSmall),
                    median(idSmall) / median(cliSmall));
    std::printf("  floor (find, read 4 KiB each)   %8.3f s   cli/floor %.2fx\n", median(floorSmall),
                median(cliSmall) / median(floorSmall));
    // Timed best of three over the whole tree; its output is not checked.
    if (toolExists(QStringLiteral("vipsheader"))) {
        QByteArray out;
        const double t = bestOf3([&] { out = runTool(QStringLiteral("vipsheader"), {}, files); });
        std::printf("  vipsheader (%lld files)          %8.3f s   vipsheader/cli %.1fx\n",
                    qlonglong(files.size()), t, t / median(cliTree));
    }

    // --- Thumbnails of the 200 camera JPEGs. --------------------------------
    std::printf("\nThumbnails of 200 camera JPEGs (256 px edge, EXIF orientation applied), %d threads or "
                "processes\n",
                cores);
    // Requests the first count camera files, numbered from 1, and runs the event loop until that
    // many loaded signals have arrived. WaitForMoreEvents sleeps between events instead of
    // busy-looping.
    const auto loadAll = [&](int count) {
        ThumbnailLoader loader;
        int done = 0;
        QObject::connect(&loader, &ThumbnailLoader::loaded, &loader, [&done] { ++done; });
        for (int i = 0; i < count; ++i) {
            ThumbnailEntry e;
            e.Position = i + 1;
            e.Path = cameraFiles.at(i);
            loader.request(e);
        }
        while (done < count)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    // Decoding, cache empty each time, interleaved with the peer.
    const QString vipsOut = work + QStringLiteral("/vips");
    const bool haveVips = toolExists(QStringLiteral("vipsthumbnail"));
    // Deals the camera files round-robin to one process per core and starts them all before
    // waiting on any, so they run side by side. With 8 cores, process 0 gets files 0, 8, 16 and so
    // on. Output goes to a freshly made folder, and the time runs until the last process exits.
    const auto vipsRun = [&] {
        QDir(vipsOut).removeRecursively();
        QDir().mkpath(vipsOut);
        QElapsedTimer t;
        t.start();
        QList<QProcess*> procs;
        for (int c = 0; c < cores; ++c) {
            QStringList mine;
            for (int i = c; i < cameraFiles.size(); i += cores)
                mine.append(cameraFiles.at(i));
            auto* p = new QProcess;
            p->start(QStringLiteral("vipsthumbnail"),
                     QStringList{QStringLiteral("-s"), QStringLiteral("256"), QStringLiteral("-o"),
                                 vipsOut + QStringLiteral("/%s.png")} +
                         mine);
            procs.append(p);
        }
        for (QProcess* p : procs) {
            p->waitForFinished(-1);
            delete p;
        }
        return t.nsecsElapsed() / 1e9;
    };
    std::vector<double> ourRuns;
    std::vector<double> vipsRuns;
    // Four rounds, with the cache emptied before each one, so every Pelmark run decodes. The first
    // run of each tool is dropped, leaving three timings each.
    for (int run = 0; run < 4; ++run) {
        QDir(work + QStringLiteral("/cache")).removeRecursively();
        QElapsedTimer t;
        t.start();
        loadAll(200);
        if (run > 0) // the first run of each warms the page cache
            ourRuns.push_back(t.nsecsElapsed() / 1e9);
        if (haveVips) {
            const double v = vipsRun();
            if (run > 0)
                vipsRuns.push_back(v);
        }
    }
    const double decode = median(ourRuns);
    int upright = 0;
    // Checks the thumbnails that the last round left in the cache.
    for (const QString& f : cameraFiles) {
        const QImage t = ThumbnailCache_Read(f);
        const bool turned = f.endsWith(QStringLiteral("o6.jpg")) || f.endsWith(QStringLiteral("o8.jpg"));
        // A turned 4:3 photo is upright as 3:4; the red edge is then at the
        // top (6) or the bottom (8), at the right after a half turn (3).
        if (t.isNull())
            continue;
        // Each sample is taken two pixels in from an edge, at the middle of that edge.
        const QColor top = t.pixelColor(t.width() / 2, 2);
        const QColor bottom = t.pixelColor(t.width() / 2, t.height() - 3);
        const QColor right = t.pixelColor(t.width() - 3, t.height() / 2);
        const QColor left = t.pixelColor(2, t.height() / 2);
        const auto red = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
        bool ok = false;
        // Orientation 1 keeps the red strip on the left and orientation 3 moves it to the right;
        // both thumbnails stay wider than tall.
        if (f.endsWith(QStringLiteral("o1.jpg")))
            ok = t.width() > t.height() && red(left);
        else if (f.endsWith(QStringLiteral("o3.jpg")))
            ok = t.width() > t.height() && red(right);
        else if (f.endsWith(QStringLiteral("o6.jpg")))
            ok = turned && t.height() > t.width() && red(top);
        else if (f.endsWith(QStringLiteral("o8.jpg")))
            ok = turned && t.height() > t.width() && red(bottom);
        upright += ok;
    }
    std::printf("  Pelmark (decode and cache)      %8.3f s  (%d of 200 upright)\n", decode, upright);
    // The cache is full from the last round, so these runs read from it. The 88-file run is timed
    // on its own as one screen's worth.
    const double cached200 = bestOf3([&] { loadAll(200); });
    const double cached88 = bestOf3([&] { loadAll(88); });
    std::printf("  Pelmark again, from the cache   %8.3f s  (one screen of 88: %.3f s)\n", cached200,
                cached88);
    // Quality: each thumbnail against a Lanczos-3 reduction of the whole
    // decoded photo, upright, to the same size.
    double ourWorst = 99;
    double ourSum = 0;
    double vipsWorst = 99;
    double vipsSum = 0;
    // The first eight camera files cover each orientation twice, on bases 0 and 1.
    const int sample = 8;
    for (int i = 0; i < sample; ++i) {
        const QString& f = cameraFiles.at(i);
        QImageReader reader(f);
        // Auto-transform applies the EXIF tag, so the reference is upright, as a correct thumbnail
        // should be.
        reader.setAutoTransform(true);
        const QImage full = reader.read();
        const QImage mine = ThumbnailCache_Read(f);
        // The reference is shrunk to the thumbnail's own size, so the comparison measures pixel
        // differences only, never size.
        const double p = psnr(mine, lanczos(full, mine.size()));
        ourWorst = std::min(ourWorst, p);
        ourSum += p;
        if (haveVips) {
            // Each vipsthumbnail output is found by the input's base name plus .png, matching the
            // %s.png pattern it was given.
            const QImage theirs(vipsOut + u'/' + QFileInfo(f).completeBaseName() + QStringLiteral(".png"));
            const double q = psnr(theirs, lanczos(full, theirs.size()));
            vipsWorst = std::min(vipsWorst, q);
            vipsSum += q;
        }
    }
    std::printf("  quality against Lanczos-3 of the full photo (%d photos): Pelmark %.1f dB mean, %.1f worst",
                sample, ourSum / sample, ourWorst);
    if (haveVips)
        std::printf("; vipsthumbnail %.1f dB mean, %.1f worst", vipsSum / sample, vipsWorst);
    std::printf("\n");
    // The ratio divides the Pelmark decode median by the vipsthumbnail median, both taken over the
    // same interleaved rounds.
    if (haveVips)
        std::printf("  vipsthumbnail -s 256 (PNG)      %8.3f s   ratio Pelmark/peer %.2f (medians of %zu "
                    "interleaved runs)\n",
                    median(vipsRuns), decode / median(vipsRuns), vipsRuns.size());
    return 0;
}
