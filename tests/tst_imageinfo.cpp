// The image header reader: the kinds and sizes it must report for small
// generated files of every layout it knows, and the bound on what it reads.

#include "images/imageinfo.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Keeps the low 8 bits of each int. be16/le16 order two bytes, and be32/le32 join two 16-bit
// halves, e.g. be32(13) gives 00 00 00 0D.
QByteArray bytes2(int first, int second)
{
    QByteArray b;
    b.append(char(first & 0xFF));
    b.append(char(second & 0xFF));
    return b;
}
QByteArray be16(int v)
{
    return bytes2(v >> 8, v);
}
QByteArray le16(int v)
{
    return bytes2(v, v >> 8);
}
QByteArray be32(quint32 v)
{
    return be16(int(v >> 16)) + be16(int(v & 0xFFFF));
}
QByteArray le32(quint32 v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

// Signature plus an IHDR chunk: length 13, type, width, height, bit depth, colour type, three
// method bytes and a zero CRC. That is 33 bytes, and everything reported lies in the first 26.
QByteArray png(quint32 width, quint32 height, int bitDepth, int colourType)
{
    QByteArray b("\x89PNG\r\n\x1a\n", 8);
    b += be32(13) + "IHDR" + be32(width) + be32(height);
    b += char(bitDepth);
    b += char(colourType);
    b += QByteArray(3, '\0') + be32(0); // methods, CRC (not checked)
    return b;
}

// Width and height are little-endian at offsets 6 and 8, so flags land at byte 10, as the row
// names say.
QByteArray gif(int width, int height, int flags)
{
    return QByteArray("GIF89a") + le16(width) + le16(height) + char(flags) + QByteArray(2, '\0');
}

// Pixel offset 54, then header size at 14, width at 18, height at 22, planes, bits and 24 zero
// bytes, which ends at 54. A negative height is stored in two's complement. 40 is the Windows info
// header; 12 is the OS/2 header.
QByteArray bmp(qint32 width, qint32 height, int bits, quint32 headerSize = 40)
{
    QByteArray b("BM");
    b += le32(0) + le32(0) + le32(54) + le32(headerSize) + le32(quint32(width)) + le32(quint32(height));
    b += le16(1) + le16(bits) + QByteArray(24, '\0');
    return b;
}

// A JPEG's markers without image data: start of image, the given segments, a
// frame header with marker sof.
QByteArray jpeg(int sof, int width, int height, int components, const QByteArray& before = {})
{
    QByteArray b("\xFF\xD8", 2);
    b += before;
    b += char(0xFF);
    b += char(sof);
    // The frame length counts its own two bytes. With 3 components it is 17: 2 length, 1
    // precision, 2 height, 2 width, 1 count and 9 component bytes. Height comes before width.
    b += be16(8 + 3 * components) + char(8) + be16(height) + be16(width) + char(components);
    b += QByteArray(3 * components, '\x11');
    b += QByteArray("\xFF\xD9", 2);
    return b;
}

QByteArray segment(int marker, int payload)
{
    // JPEG segment lengths include the length field itself, hence payload + 2.
    return bytes2(0xFF, marker) + be16(payload + 2) + QByteArray(payload, '\x20');
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false)
{
    // Encodes in memory with Qt's writer. The progressive flag affects only the JPEG rows.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

} // namespace

class TestImageInfo : public QObject
{
    Q_OBJECT

  private slots:
    void readsHeader_data();
    void readsHeader();
    void realEncodersAgree_data();
    void realEncodersAgree();
    void readsNoMoreThanNeeded();
    void missingFileFailsWithReason();
    void eachCallStartsFromZero();
    void trueSizes_data();
    void trueSizes();

  private:
    QTemporaryDir m_dir;
    QString write(const QString& name, const QByteArray& bytes);
};

QString TestImageInfo::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    // WriteOnly truncates, so rows can reuse one name. A write that fails aborts the whole run,
    // because no row could be checked.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestImageInfo::readsHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Type codes in these rows: 1 GIF, 2 JPEG, 3 PNG, 4 BMP, 0 unrecognised, with every size 0.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("depth");

    // PNG depth is bits per sample times channels: type 2 (RGB) 3×8=24, type 4 (grey and alpha)
    // 2×8=16, type 6 (RGBA) 4×16=64. Palette type 3 gives 8 even at bit depth 4. Type 5 is no PNG
    // colour type, so nothing is reported.
    QTest::newRow("png rgb 8") << png(640, 480, 8, 2) << 3 << 640 << 480 << 24;
    QTest::newRow("png grey 1") << png(1, 1, 1, 0) << 3 << 1 << 1 << 1;
    QTest::newRow("png palette") << png(20, 10, 4, 3) << 3 << 20 << 10 << 8;
    QTest::newRow("png grey alpha 8") << png(20, 10, 8, 4) << 3 << 20 << 10 << 16;
    QTest::newRow("png rgba 16") << png(20, 10, 16, 6) << 3 << 20 << 10 << 64;
    QTest::newRow("png colour type 5") << png(20, 10, 8, 5) << 0 << 0 << 0 << 0;
    // 70000 & 0xFFFF is 4464: this reader keeps only 16 bits, while trueSizes expects 70000.
    QTest::newRow("png wider than 16 bits keeps low half")
        << png(70000, 3, 8, 2) << 3 << (70000 & 0xFFFF) << 3 << 24;
    // The rows expect the low three bits of byte 10 plus one: 247 ends in binary 111, giving 8,
    // and 0 gives 1. A bare "GIF" still counts as a GIF.
    QTest::newRow("gif byte 10 is 247") << gif(320, 200, 247) << 1 << 320 << 200 << 8;
    QTest::newRow("gif byte 10 is 0") << gif(1, 2, 0) << 1 << 1 << 2 << 1;
    QTest::newRow("gif 3 bytes") << QByteArray("GIF") << 1 << 0 << 0 << 1;
    QTest::newRow("bmp bottom-up") << bmp(800, 600, 24) << 4 << 800 << 600 << 24;
    // -600 is stored as 0xFFFFFDA8. Its low 16 bits read unsigned give 65536 - 600 = 64936.
    QTest::newRow("bmp top-down") << bmp(800, -600, 32) << 4 << 800 << 64936 << 32;
    // 192 and 194 are the baseline and progressive frame markers. Depth is 8 per component.
    QTest::newRow("jpeg baseline") << jpeg(192, 1024, 768, 3) << 2 << 1024 << 768 << 24;
    QTest::newRow("jpeg progressive") << jpeg(194, 1024, 768, 3) << 2 << 1024 << 768 << 24;
    QTest::newRow("jpeg grey") << jpeg(192, 7, 9, 1) << 2 << 7 << 9 << 8;
    // A Huffman table whose body holds what looks like a frame marker: only
    // skipping by the segment's length gets past it.
    QTest::newRow("jpeg huffman table before frame")
        << jpeg(192, 300, 200, 3,
                QByteArray("\xFF\xC4\x00\x0C", 4) +
                    QByteArray("\xFF\xC0\x00\x11\x08\x00\x05\x00\x05\x03", 10))
        << 2 << 300 << 200 << 24;
    // A 30000-byte EXIF segment and a quantisation table must both be skipped by their lengths.
    QTest::newRow("jpeg exif and quantisation before frame")
        << jpeg(192, 4000, 3000, 3, segment(0xE1, 30000) + segment(0xDB, 130)) << 2 << 4000 << 3000 << 24;
    QTest::newRow("jpeg huffman marker 196 is no frame")
        << QByteArray("\xFF\xD8\xFF\xC4\x00\x04\x00\x00", 8) << 0 << 0 << 0 << 0;
    QTest::newRow("jpeg frame beyond the buffer")
        << jpeg(192, 10, 10, 3, segment(0xE1, 65000) + segment(0xE2, 65000) + segment(0xE3, 40000)) << 0 << 0
        << 0 << 0;
    QTest::newRow("jpeg start found after leading bytes")
        << (QByteArray(100, 'x') + jpeg(193, 50, 60, 3)) << 2 << 50 << 60 << 24;
    QTest::newRow("tiff little-endian")
        << QByteArray("II*\0\x08\0\0\0", 8) + QByteArray(200, '\0') << 0 << 0 << 0 << 0;
    QTest::newRow("tiff big-endian") << QByteArray("MM\0*\0\0\0\x08", 8) + QByteArray(200, '\0') << 0 << 0
                                     << 0 << 0;
    QTest::newRow("empty file") << QByteArray() << 0 << 0 << 0 << 0;
    QTest::newRow("text") << QByteArray("hello, world\n") << 0 << 0 << 0 << 0;
}

void TestImageInfo::readsHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, depth);

    ImageInfo info;
    // A readable file succeeds whether or not its kind is recognised; the empty and text rows
    // depend on this.
    QVERIFY(info.ReadImageInfo(write(QStringLiteral("file"), bytes)));
    QCOMPARE(info.ImageType(), type);
    QCOMPARE(info.Width(), width);
    QCOMPARE(info.Height(), height);
    QCOMPARE(int(info.Depth()), depth);
}

void TestImageInfo::realEncodersAgree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QImage rgb(123, 45, QImage::Format_RGB32);
    rgb.fill(Qt::darkCyan);
    QTest::newRow("png") << encoded(rgb, "png") << 3;
    QTest::newRow("jpeg") << encoded(rgb, "jpeg") << 2;
    QTest::newRow("progressive jpeg") << encoded(rgb, "jpeg", true) << 2;
    QTest::newRow("bmp") << encoded(rgb, "bmp") << 4;
    // The empty bytes mark this row, and realEncodersAgree writes a GIF of the same 123×45 size in
    // their place.
    QTest::newRow("gif") << QByteArray() << 1; // written by hand below: Qt has no GIF writer
}

void TestImageInfo::realEncodersAgree()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    if (bytes.isEmpty())
        bytes = gif(123, 45, 0xF7);
    ImageInfo info;
    QVERIFY(info.ReadImageInfo(write(QStringLiteral("real"), bytes)));
    QCOMPARE(info.ImageType(), type);
    QCOMPARE(info.Width(), 123);
    QCOMPARE(info.Height(), 45);
}

void TestImageInfo::readsNoMoreThanNeeded()
{
    ImageInfo info;
    // A large PNG: the answer is in the first 26 bytes.
    QVERIFY(
        info.ReadImageInfo(write(QStringLiteral("big.png"), png(10, 10, 8, 2) + QByteArray(2'000'000, 'x'))));
    QCOMPARE(info.ImageType(), 3);
    // The PNG answer lies in its first bytes, so the 2 MB tail must stay unread. An unrecognised
    // file uses the whole buffer and no more.
    QVERIFY2(info.BytesRead() <= 4096, qPrintable(QString::number(info.BytesRead())));
    // A large file of no known kind: the whole working buffer, never more.
    QVERIFY(info.ReadImageInfo(write(QStringLiteral("big.bin"), QByteArray(3'000'000, '\x01'))));
    QCOMPARE(info.ImageType(), 0);
    QCOMPARE(info.BytesRead(), qint64(ImageInfo::kBufferSize));
}

void TestImageInfo::missingFileFailsWithReason()
{
    ImageInfo info;
    const ImageInfo::Result r = info.ReadImageInfo(m_dir.filePath(QStringLiteral("no-such-file.jpg")));
    QVERIFY(!r.ok);
    // A missing file reports failure with an error text and leaves the type at 0.
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(info.ImageType(), 0);
}

void TestImageInfo::eachCallStartsFromZero()
{
    ImageInfo info;
    QVERIFY(info.ReadImageInfo(write(QStringLiteral("a.png"), png(640, 480, 8, 2))));
    QCOMPARE(info.Width(), 640);
    // The same object reads a 4-byte TIFF after a 640×480 PNG. Every field must be reset, not left
    // over from the first call.
    QVERIFY(info.ReadImageInfo(write(QStringLiteral("b.tif"), QByteArray("II*\0", 4))));
    QCOMPARE(info.ImageType(), 0);
    QCOMPARE(info.Width(), 0);
    QCOMPARE(info.Height(), 0);
    QCOMPARE(int(info.Depth()), 0);
}

void TestImageInfo::trueSizes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("png") << png(640, 480, 8, 2) << true << 640 << 480;
    // ImageHeader_Size reports full sizes: 70000 whole, and a top-down BMP's height as 600.
    QTest::newRow("png wider than 16 bits") << png(70000, 3, 8, 2) << true << 70000 << 3;
    QTest::newRow("bmp top-down") << bmp(800, -600, 24) << true << 800 << 600;
    // An OS/2 header, a bare "GIF", a zero JPEG height and a JPEG not at byte 0 all give known
    // false with sizes 0.
    QTest::newRow("bmp os/2 header") << bmp(800, 600, 24, 12) << false << 0 << 0;
    QTest::newRow("gif") << gif(320, 200, 0) << true << 320 << 200;
    QTest::newRow("gif 3 bytes") << QByteArray("GIF") << false << 0 << 0;
    QTest::newRow("jpeg") << jpeg(194, 4000, 3000, 3) << true << 4000 << 3000;
    QTest::newRow("jpeg height from a later marker") << jpeg(192, 4000, 0, 3) << false << 0 << 0;
    QTest::newRow("jpeg not at the start")
        << (QByteArray("II*\0", 4) + jpeg(192, 160, 120, 3)) << false << 0 << 0;
}

void TestImageInfo::trueSizes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, known);
    QFETCH(int, width);
    QFETCH(int, height);
    ImageHeaderSize size;
    QVERIFY(ImageHeader_Size(write(QStringLiteral("sized"), bytes), &size));
    QCOMPARE(size.known, known);
    QCOMPARE(size.width, width);
    QCOMPARE(size.height, height);
}

QTEST_GUILESS_MAIN(TestImageInfo)
#include "tst_imageinfo.moc"
