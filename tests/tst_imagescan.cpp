// The image properties scan (order, the image test, "_vti_", unreadable
// files, sizes from both readers), the thumbnail pictures (reduced decoding,
// EXIF orientation, the freedesktop cache) and pelmark-cli image-info.

#include "images/guiimagesize.h"
#include "images/guithumbnails.h"
#include "images/imagescan.h"
#include "testenv.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <cmath>

namespace {

QByteArray encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return buffer.data();
}

// Builds a width-by-height RGB32 test image. Because width / 2 rounds down, an odd width gives the
// blue half one extra column; for example, 321 gives 160 red columns and 161 blue ones.
QImage picture(int width, int height)
{
    // Left half red, right half blue, so a turn shows where red went.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// Smooth colour ramps across and down with a dark block near one corner:
// every one of the eight orientations shows differently.
QImage rampPicture(int width, int height)
{
    // Builds a 32-bit image that is filled in place, one row at a time, through its scanlines.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The dark block is the open rectangle strictly between one eighth and one third of
            // each edge. For 1600x1200 that is x from 201 to 532 and y from 151 to 399. Because it
            // sits off-centre, mirrors and turns move it to different places.
            const bool block = x > width / 8 && x < width / 3 && y > height / 8 && y < height / 3;
            // Integer division makes red climb from 40 at the left edge to just under 220 at the
            // right edge, and green do the same from top to bottom. Blue stays at 120, so any flip
            // or turn changes which corner is brightest.
            line[x] = block ? qRgb(20, 30, 40) : qRgb(40 + 180 * x / width, 40 + 180 * y / height, 120);
        }
    }
    return image;
}

// Peak signal-to-noise ratio of a against b, in dB over R, G and B.
double Image_Psnr(const QImage& a, const QImage& b)
{
    // Images of different sizes score 0, which fails any dB threshold a caller sets.
    if (a.size() != b.size())
        return 0;
    // Both images are converted so that each scanline can be read as an array of QRgb, whatever
    // format the decoder produced.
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
    // The squared error is averaged over every channel sample, three per pixel. A 40 dB result
    // matches a mean squared error of about 6.5, because 10 * log10(65025 / 6.5) is about 40.
    const double mse = sum / (3.0 * x.width() * x.height());
    // Identical images give an error of 0, where the logarithm is undefined. They score 99
    // instead.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// A JPEG with an EXIF block whose orientation tag says how to turn it.
QByteArray jpegWithOrientation(const QImage& image, int orientation)
{
    // A plain JPEG is encoded first. Its EXIF segment is built by hand and spliced in, so the
    // stored pixels never change with the orientation tag.
    const QByteArray plain = encoded(image, "jpeg");
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01", 2);                   // one entry
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, 1 value
    tiff += char(0);
    tiff += char(orientation);
    tiff += QByteArray(2, '\0');
    tiff += QByteArray(4, '\0'); // no next directory
    // The six-byte "Exif" identifier has to come before the TIFF block inside an APP1 payload.
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    // The two-byte big-endian length counts the payload plus the two length bytes themselves. Here
    // the tiff block is 26 bytes, so the payload is 32 bytes and the length is 34, written as the
    // bytes 0x00 and 0x22.
    app1 += char(((payload.size() + 2) >> 8) & 0xFF);
    app1 += char((payload.size() + 2) & 0xFF);
    app1 += payload;
    // The segment goes right after the first two bytes, the JPEG start-of-image marker, so that it
    // comes before every other segment of the stream.
    return plain.left(2) + app1 + plain.mid(2);
}

QByteArray bmpTopDown(int width, int height)
{
    // Qt writes BMP rows bottom-up. The test then patches only the height field, turning the same
    // pixel rows into a top-down file.
    QByteArray bytes = encoded(picture(width, height), "bmp");
    // Height at 22 as a negative number: rows stored top-down.
    const qint32 negative = -height;
    // The field is little-endian. For height 600, -600 is 0xFFFFFDA8 as unsigned, so the bytes
    // written are A8, FD, FF and FF.
    for (int i = 0; i < 4; ++i)
        bytes[22 + i] = char((quint32(negative) >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

// QTest runs each slot in turn. A slot with a matching _data slot runs once for each row of its
// table.
class TestImageScan : public QObject
{
    Q_OBJECT

  private slots:
    void fileIsImage_data();
    void fileIsImage();
    void sizeGrouping_data();
    void sizeGrouping();
    void scanOrderAndRows();
    void readersAgree_data();
    void readersAgree();
    void scanJobReportsProgressAndRows();
    void sizeIsAsAViewerShowsIt_data();
    void sizeIsAsAViewerShowsIt();
    void thumbnailIsSmallAndUpright_data();
    void thumbnailIsSmallAndUpright();
    void thumbnailMatchesAFullDecode_data();
    void thumbnailMatchesAFullDecode();
    void thumbnailCacheFollowsTheFile();
    void loaderDropsOldBatches();
    void cliImageInfo();
};

void TestImageScan::fileIsImage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("image");
    // The expected answers agree with the ImageFile_Is rows in the image types test: an extension
    // counts whatever its case, and only the last dot of the final path part is considered.
    QTest::newRow("jpg") << "/a/b.jpg" << true;
    QTest::newRow("upper case JPG") << "/a/B.JPG" << true;
    QTest::newRow("jpeg") << "b.jpeg" << true;
    // One rule with the lists: the formats a slideshow page shows.
    QTest::newRow("tiff is no page image") << "b.tiff" << false;
    QTest::newRow("png") << "b.png" << true;
    QTest::newRow("jp is no extension of the rule") << "b.jp" << false;
    QTest::newRow("txt") << "b.txt" << false;
    QTest::newRow("no dot") << "/a/jpg" << false;
    QTest::newRow("dot in folder only") << "/a.jpg/readme" << false;
    QTest::newRow("webp") << "b.webp" << false;
}

void TestImageScan::fileIsImage()
{
    QFETCH(QString, path);
    QFETCH(bool, image);
    QCOMPARE(File_IsImage(path), image);
}

void TestImageScan::sizeGrouping_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // A size of zero shows as an empty string, not as "0".
    QTest::newRow("zero is empty") << qint64(0) << "";
    QTest::newRow("three digits") << qint64(999) << "999";
    QTest::newRow("four digits") << qint64(1000) << "1,000";
    // Digits are grouped in threes from the right, with commas.
    QTest::newRow("seven digits") << qint64(1234567) << "1,234,567";
    QTest::newRow("six digits") << qint64(123456) << "123,456";
}

void TestImageScan::sizeGrouping()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FileSize_Grouped(bytes), text);
}

// The tree mixes the folder's own files, nested subfolders, a "_vti_" folder, a text file, two
// files that only look like images, and a symbolic link that loops back to the top. The expected
// rows show that the loop is not followed and that the "_vti_cnf" folder contributes nothing.
void TestImageScan::scanOrderAndRows()
{
    TestEnv env;
    const QByteArray png = encoded(picture(30, 20), "png");
    env.writeFile(QStringLiteral("show/b.png"), png);
    env.writeFile(QStringLiteral("show/A.JPG"), encoded(picture(40, 10), "jpeg"));
    env.writeFile(QStringLiteral("show/_layout/grad.png"), png);
    env.writeFile(QStringLiteral("show/_layout/deeper/x.png"), png);
    env.writeFile(QStringLiteral("show/aa/y.png"), png);
    env.writeFile(QStringLiteral("show/_vti_cnf/z.png"), png);
    env.writeFile(QStringLiteral("show/notes.txt"), "text");
    env.writeFile(QStringLiteral("show/broken.jpeg"), "not an image");
    // An empty file with an image extension passes the name test, so it ends up among the failures
    // and not among the rows.
    env.writeFile(QStringLiteral("show/empty.gif"), QByteArray());
    const QString folder = env.root() + QStringLiteral("/show");
    QVERIFY(QFile::link(folder, folder + QStringLiteral("/aa/loop"))); // a link back up

    QList<ImageScanFailure> failures;
    // Rows come back in scan order, and files that could not be read are appended to the failures
    // list.
    const QList<ImageRow> rows = ImageFolder_Scan(folder, QtImageSizeReader(), &failures);
    QStringList order;
    for (const ImageRow& r : rows)
        order.append(r.RelativePath);
    // The folder's own files first, then each subfolder depth first, both in
    // name order without regard to case.
    QCOMPARE(order, (QStringList{"A.JPG", "b.png", "_layout/grad.png", "_layout/deeper/x.png", "aa/y.png"}));
    // Row 1 is b.png. Its texts are the name with a leading blank, then the grouped byte size,
    // width and height, each with a trailing blank.
    QCOMPARE(ImageRow_Texts(rows.at(1)),
             (QStringList{" b.png", FileSize_Grouped(png.size()) + u' ', "30 ", "20 "}));
    QStringList failed;
    for (const ImageScanFailure& f : failures)
        failed.append(f.RelativePath);
    // notes.txt appears in neither list, since the name test rejects it before any read. The two
    // unreadable files appear in scan order.
    QCOMPARE(failed, (QStringList{"broken.jpeg", "empty.gif"}));
    QVERIFY(!failures.first().Reason.isEmpty());
}

void TestImageScan::readersAgree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("jpeg") << encoded(picture(321, 123), "jpeg") << 321 << 123;
    QTest::newRow("jpeg turned by exif keeps its stored size")
        << jpegWithOrientation(picture(64, 32), 6) << 64 << 32;
    QTest::newRow("png") << encoded(picture(17, 300), "png") << 17 << 300;
    QTest::newRow("bmp") << encoded(picture(50, 60), "bmp") << 50 << 60;
    QTest::newRow("bmp top-down") << bmpTopDown(50, 600) << 50 << 600;
    // The TIFF row exists only when the running Qt has a TIFF writer plugin.
    if (QImageWriter::supportedImageFormats().contains("tiff"))
        QTest::newRow("tiff (library only)") << encoded(picture(12, 34), "tiff") << 12 << 34;
}

void TestImageScan::readersAgree()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, width);
    QFETCH(int, height);
    TestEnv env;
    const QString path = env.writeFile(QStringLiteral("image"), bytes);
    QSize size;
    QString reason;
    // readSize returns false on failure and fills in a reason, which the test prints as the
    // failure message.
    QVERIFY2(QtImageSizeReader().readSize(path, &size, &reason), qPrintable(reason));
    QCOMPARE(size, QSize(width, height));
    // What the library itself says, where it can: it reads a top-down BMP's
    // height as negative.
    if (QImageReader(path).size().isValid())
        QCOMPARE(QImageReader(path).size(), size);
}

// Thirty subfolders, each holding one 8x8 PNG, make enough work for the job to report progress
// before it finishes.
void TestImageScan::scanJobReportsProgressAndRows()
{
    TestEnv env;
    const QByteArray png = encoded(picture(8, 8), "png");
    for (int i = 0; i < 30; ++i)
        env.writeFile(QStringLiteral("show/sub%1/p.png").arg(i), png);
    // The job receives its reader as a shared pointer and reports back only through signals.
    ImageScanJob job(std::make_shared<QtImageSizeReader>());
    QSignalSpy progress(&job, &ImageScanJob::filesRead);
    QSignalSpy finished(&job, &ImageScanJob::finished);
    QVERIFY(job.start(env.root() + QStringLiteral("/show")));
    // wait() runs the event loop for up to ten seconds, so that the job's signals reach both
    // spies.
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().value<QList<ImageRow>>().size(), 30);
    QVERIFY(!progress.isEmpty());
    // The last filesRead emission carries 30 in both of its arguments.
    QCOMPARE(progress.last().at(0).toInt(), 30);
    QCOMPARE(progress.last().at(1).toInt(), 30);
}

// Only orientations 6 and 8 swap the reported width and height. Orientations 1 and 3 keep the
// stored 300x200.
void TestImageScan::sizeIsAsAViewerShowsIt_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("1 as stored") << 1 << QSize(300, 200);
    QTest::newRow("6 portrait turned clockwise") << 6 << QSize(200, 300);
    QTest::newRow("8 portrait turned anticlockwise") << 8 << QSize(200, 300);
    QTest::newRow("3 upside down keeps its size") << 3 << QSize(300, 200);
}

void TestImageScan::sizeIsAsAViewerShowsIt()
{
    QFETCH(int, orientation);
    QFETCH(QSize, shown);
    TestEnv env;
    const QString path =
        env.writeFile(QStringLiteral("photo.jpg"), jpegWithOrientation(picture(300, 200), orientation));
    QSize size;
    QString reason;
    QVERIFY2(ShownImageSizeReader().readSize(path, &size, &reason), qPrintable(reason));
    QCOMPARE(size, shown);
}

void TestImageScan::thumbnailIsSmallAndUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("portrait");
    // The left half of picture() is red. Turning clockwise (6) carries it to the top, and turning
    // anticlockwise (8) carries it to the bottom.
    QTest::addColumn<bool>("redOnTop"); // where the left (red) half went
    QTest::newRow("1 as stored") << 1 << false << false;
    QTest::newRow("6 turned clockwise") << 6 << true << true;
    QTest::newRow("8 turned anticlockwise") << 8 << true << false;
    QTest::newRow("3 upside down") << 3 << false << false;
}

void TestImageScan::thumbnailIsSmallAndUpright()
{
    QFETCH(int, orientation);
    QFETCH(bool, portrait);
    QFETCH(bool, redOnTop);
    TestEnv env;
    const QString path =
        env.writeFile(QStringLiteral("photo.jpg"), jpegWithOrientation(picture(1200, 800), orientation));
    const QImage thumb = Thumbnail_Decode(path);
    QVERIFY(!thumb.isNull());
    // kThumbnailCacheEdge caps the longer edge of the decoded thumbnail.
    QVERIFY(qMax(thumb.width(), thumb.height()) <= kThumbnailCacheEdge);
    QCOMPARE(thumb.height() > thumb.width(), portrait);
    if (portrait) {
        // The sample is taken in the middle column, one eighth of the way down, which lies well
        // inside the top half.
        const QColor top = thumb.pixelColor(thumb.width() / 2, thumb.height() / 8);
        QCOMPARE(top.red() > top.blue(), redOnTop);
    } else {
        const QColor left = thumb.pixelColor(thumb.width() / 8, thumb.height() / 2);
        // In landscape, only orientation 1 leaves red on the left. Orientation 3 turns the image
        // half a turn and moves red to the right.
        QCOMPARE(left.red() > left.blue(), orientation == 1);
    }
}

void TestImageScan::thumbnailMatchesAFullDecode_data()
{
    QTest::addColumn<int>("orientation");
    // There is one row for each EXIF orientation 1 to 8, the mirrored ones included.
    for (int o = 1; o <= 8; ++o)
        QTest::newRow(qPrintable(QStringLiteral("orientation %1").arg(o))) << o;
}

// The thumbnail is decoded at a reduced scale and turned after scaling; it
// must show what Qt's whole decode, turned and scaled smoothly, shows: the
// same orientation (all eight), the same size, and no visible loss.
void TestImageScan::thumbnailMatchesAFullDecode()
{
    QFETCH(int, orientation);
    TestEnv env;
    const QString path =
        env.writeFile(QStringLiteral("photo.jpg"), jpegWithOrientation(rampPicture(1600, 1200), orientation));
    const QImage thumb = Thumbnail_Decode(path);
    QVERIFY(!thumb.isNull());
    QImageReader reader(path);
    // With autoTransform on, QImageReader applies the EXIF orientation, so the reference is
    // upright in the same way the thumbnail should be.
    reader.setAutoTransform(true);
    const QImage whole = reader.read();
    QVERIFY(!whole.isNull());
    const QImage reference =
        whole.scaled(kThumbnailCacheEdge, kThumbnailCacheEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QCOMPARE(thumb.size(), reference.size());
    const double psnr = Image_Psnr(thumb, reference);
    // The 40 dB floor allows a mean squared error of about 6.5 per channel, small next to the 0 to
    // 255 range.
    QVERIFY2(psnr >= 40, qPrintable(QStringLiteral("%1 dB").arg(psnr)));
}

// The test covers the cache path, the file's permissions and metadata, rebuilding after a
// truncated write, and invalidation when the file's modification time changes.
void TestImageScan::thumbnailCacheFollowsTheFile()
{
    TestEnv env;
    const QString path = env.writeFile(QStringLiteral("show/a b.jpg"), encoded(picture(800, 600), "jpeg"));
    // The freedesktop name: MD5 of the file's URI, in thumbnails/large.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    QVERIFY(uri.contains("a%20b.jpg"));
    const QString expected =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
        QStringLiteral("/thumbnails/large/") +
        QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
        QStringLiteral(".png");
    QCOMPARE(ThumbnailCache_Path(path), expected);
    // Nothing is cached before the first load.
    QVERIFY(ThumbnailCache_Read(path).isNull());

    // Loading decodes the picture and writes the cache file, which the following checks inspect.
    const QImage first = Thumbnail_Load(path);
    QVERIFY(!first.isNull());
    QVERIFY(QFile::exists(expected));
    // The cache file must have no read permission for group or others.
    QCOMPARE(QFile::permissions(expected) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    const QImage cached(expected);
    // The PNG carries the file's URI and its modification time, in whole seconds since the epoch,
    // as text entries. A read compares against these.
    QCOMPARE(cached.text(QStringLiteral("Thumb::URI")), QString::fromLatin1(uri));
    QCOMPARE(cached.text(QStringLiteral("Thumb::MTime")),
             QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
    QCOMPARE(ThumbnailCache_Read(path).size(), first.size());
    // Nothing is left beside the cached picture.
    QCOMPARE(QDir(QFileInfo(expected).path()).entryList(QDir::Files),
             QStringList{QFileInfo(expected).fileName()});

    // A cache file cut short (a crash before it reached the disk) is no
    // thumbnail: it is made again, whole.
    QFile whole(expected);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    // The cache is cut to three lengths: empty, half, and all but the last byte.
    for (const qsizetype kept : {qsizetype(0), bytes.size() / 2, bytes.size() - 1}) {
        QFile torn(expected);
        QVERIFY(torn.open(QIODevice::WriteOnly | QIODevice::Truncate));
        torn.write(bytes.left(kept));
        torn.close();
        QVERIFY2(ThumbnailCache_Read(path).isNull(), qPrintable(QString::number(kept)));
        // A load after a bad cache file decodes again and rewrites the cache, so the following
        // read finds a whole picture again.
        QCOMPARE(Thumbnail_Load(path).size(), first.size());
        QCOMPARE(ThumbnailCache_Read(path).size(), first.size());
    }

    // The file changes: the cached picture no longer counts.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Moving the modification time back an hour makes it differ from the Thumb::MTime stored in
    // the cache.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    QVERIFY(ThumbnailCache_Read(path).isNull());
}

// Eight requests are queued, then cleared, before one new request is made. Only the new entry may
// come back through loaded.
void TestImageScan::loaderDropsOldBatches()
{
    TestEnv env;
    const QByteArray jpeg = encoded(picture(640, 480), "jpeg");
    ThumbnailLoader loader;
    QSignalSpy loaded(&loader, &ThumbnailLoader::loaded);
    for (int i = 1; i <= 8; ++i) {
        ThumbnailEntry e;
        e.Position = i;
        e.Path = env.writeFile(QStringLiteral("old%1.jpg").arg(i), jpeg);
        loader.request(e);
    }
    loader.clear();
    ThumbnailEntry e;
    // The new entry reuses Position 1, the same as old1.jpg, so the final check tells them apart
    // by Path.
    e.Position = 1;
    e.Path = env.writeFile(QStringLiteral("new.jpg"), jpeg);
    loader.request(e);
    QVERIFY(loaded.wait(10000));
    // waitForDone and processEvents let any queued loaded signal from the cleared batch arrive
    // before the count is taken.
    loader.waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().first().value<ThumbnailEntry>().Path, e.Path);
}

// The process runs with one unreadable file and a top-down BMP, then runs again on a folder that
// does not exist.
void TestImageScan::cliImageInfo()
{
    TestEnv env;
    env.writeFile(QStringLiteral("show/b.png"), encoded(picture(30, 20), "png"));
    // The top-down BMP must be listed with its height of 600 as a positive number.
    env.writeFile(QStringLiteral("show/sub/c.bmp"), bmpTopDown(7, 600));
    env.writeFile(QStringLiteral("show/bad.jpg"), "nothing");
    QProcess cli;
    cli.start(QStringLiteral(PELMARK_BIN_DIR "/pelmark-cli"),
              {QStringLiteral("image-info"), env.root() + "/show"});
    QVERIFY(cli.waitForFinished(30000));
    // An unreadable file makes the exit code 1, yet the readable files are still listed.
    QCOMPARE(cli.exitCode(), 1);
    const QString bmpSize = QString::number(QFileInfo(env.root() + "/show/sub/c.bmp").size());
    const QString pngSize = QString::number(QFileInfo(env.root() + "/show/b.png").size());
    // Each output line holds the relative path, width, height and byte size, separated by tabs.
    // The size is printed without grouping, and the folder's own files come before its subfolders.
    QCOMPARE(QString::fromUtf8(cli.readAllStandardOutput()), QStringLiteral("b.png\t30\t20\t") + pngSize +
                                                                 QStringLiteral("\nsub/c.bmp\t7\t600\t") +
                                                                 bmpSize + u'\n');
    // Each failure goes to standard error, prefixed by the file's relative path and a colon.
    QVERIFY(QString::fromUtf8(cli.readAllStandardError()).startsWith(QStringLiteral("bad.jpg: ")));

    cli.start(QStringLiteral(PELMARK_BIN_DIR "/pelmark-cli"),
              {QStringLiteral("image-info"), env.root() + "/none"});
    QVERIFY(cli.waitForFinished(30000));
    QCOMPARE(cli.exitCode(), 1);
}

QTEST_GUILESS_MAIN(TestImageScan)
#include "tst_imagescan.moc"
