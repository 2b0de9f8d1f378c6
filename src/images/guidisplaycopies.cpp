#include "images/guidisplaycopies.h"

#include "images/guijpeg.h"
#include "platform/textfile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <webp/encode.h>

namespace {

constexpr int kPictureQuality = 82;
constexpr int kThumbnailQuality = 78;
// WebP at these qualities looks like the JPEG copies and weighs about a third less.
constexpr int kWebpPictureQuality = 76;
constexpr int kWebpThumbnailQuality = 72;
// libwebp's effort (0 fastest to 6 smallest). Its default, 4, which Qt's
// plugin uses, takes twice as long as 2 for files about a tenth smaller at
// the same fidelity: a save of hundreds of camera photos waits on it, and
// the copies stay well below the JPEG ones.
constexpr int kWebpMethod = 2;

// Encoded bytes written beside the copy and renamed over it only when every
// byte is on disk: a full disk leaves no empty or truncated copy behind. (A
// QSaveFile misses the failure of its last buffered write and puts an empty
// file in place.) what names the encoding in the reason when there are no bytes.
bool Encoded_Write(const QByteArray& bytes, const QString& path, const QString& what, QString* reason)
{
    if (bytes.isEmpty()) {
        *reason = path + QStringLiteral(": the picture could not be encoded") + what;
        return false;
    }
    QString error;
    if (!BinaryFile_Write(path, bytes, &error)) {
        *reason = path + QStringLiteral(": ") + error;
        return false;
    }
    return true;
}

bool Jpeg_Write(const QImage& image, const QString& path, int quality, QString* reason)
{
    return Encoded_Write(Jpeg_Encode(image, quality), path, QString(), reason);
}

// A picture of another format (or a JPEG the fast path leaves alone),
// upright and in 32-bit rows, through Qt's readers.
QImage Image_ReadWithQt(const QByteArray& bytes, QString* reason)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        *reason = QStringLiteral("not a readable picture: ") + reader.errorString();
        return {};
    }
    if (image.hasAlphaChannel()) {
        // JPEG has no transparency: what was see-through shows white.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        flat.setDevicePixelRatio(1);
        QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < flat.height(); ++y) {
            auto* d = reinterpret_cast<QRgb*>(flat.scanLine(y));
            const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < flat.width(); ++x) {
                const int a = qAlpha(s[x]);
                d[x] = qRgb(qRed(s[x]) + (255 - a), qGreen(s[x]) + (255 - a), qBlue(s[x]) + (255 - a));
            }
        }
        return flat;
    }
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_Grayscale8)
        image = image.convertToFormat(QImage::Format_RGB32);
    return image;
}

QImage Image_Scaled(const QImage& image, const QSize& size)
{
    return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A Format_RGB32 (or Grayscale8) image as lossy WebP of that quality,
// straight through libwebp. Empty when the encoder fails.
QByteArray Webp_Encode(const QImage& source, int quality)
{
    // libwebp reads 32-bit rows in memory order: B, G, R, X on a
    // little-endian machine for QImage's RGB32, R, G, B, X for RGBX8888.
    constexpr bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    const QImage::Format rows = littleEndian ? QImage::Format_RGB32 : QImage::Format_RGBX8888;
    const QImage image = source.format() == rows ? source : source.convertToFormat(rows);
    WebPConfig config;
    WebPPicture picture;
    if (image.isNull() || !WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, float(quality)) ||
        !WebPPictureInit(&picture))
        return {};
    config.method = kWebpMethod;
    picture.width = image.width();
    picture.height = image.height();
    const bool imported = littleEndian
                              ? WebPPictureImportBGRX(&picture, image.constBits(), int(image.bytesPerLine()))
                              : WebPPictureImportRGBX(&picture, image.constBits(), int(image.bytesPerLine()));
    WebPMemoryWriter memory;
    WebPMemoryWriterInit(&memory);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &memory;
    QByteArray encoded;
    if (imported && WebPEncode(&config, &picture))
        encoded = QByteArray(reinterpret_cast<const char*>(memory.mem), qsizetype(memory.size));
    WebPMemoryWriterClear(&memory);
    WebPPictureFree(&picture);
    return encoded;
}

// The WebP copy beside a JPEG one, when the job asks for it; encoded in
// memory and renamed into place when whole, as the JPEG copies are.
bool Webp_Write(const QImage& image, const QString& path, int quality, QString* reason)
{
    if (path.isEmpty())
        return true;
    return Encoded_Write(Webp_Encode(image, quality), path, QStringLiteral(" as WebP"), reason);
}

} // namespace

bool GuiDisplayCopyMaker::makesWebp() const
{
    return true; // libwebp is linked in
}

DisplayCopyOutcome GuiDisplayCopyMaker::make(const DisplayCopyJob& job) const
{
    DisplayCopyOutcome out;
    // The file is read once: the decoder and the orientation both work on
    // these bytes.
    QFile file(job.source);
    if (!file.open(QIODevice::ReadOnly)) {
        out.reason = QStringLiteral("not a readable picture: ") + file.errorString();
        return out;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const QSize large = QSize(job.displayBox.width() * 2, job.displayBox.height() * 2);
    // A JPEG is decoded at the smallest scale that still covers the largest
    // copy and turned upright once scaled to it; anything else comes whole
    // and upright from Qt.
    QImage image;
    JpegDecoded decoded;
    switch (Jpeg_DecodeFor(bytes, large, &decoded, &out.reason)) {
    case JpegDecodeOutcome::Unreadable:
        out.reason = QStringLiteral("not a readable picture: ") + out.reason;
        return out;
    case JpegDecodeOutcome::Done:
        out.original =
            Orientation_IsTurned(decoded.orientation) ? decoded.stored.transposed() : decoded.stored;
        break;
    case JpegDecodeOutcome::NotJpeg:
        image = Image_ReadWithQt(bytes, &out.reason);
        if (image.isNull())
            return out;
        out.original = image.size();
        break;
    }
    // Sizes as the visitor sees the picture.
    const QSize small = Size_FitWithin(out.original, job.displayBox);
    const bool needLarge =
        out.original.width() > job.displayBox.width() || out.original.height() > job.displayBox.height();
    const QSize largest = needLarge ? Size_FitWithin(out.original, large) : small;
    if (!decoded.image.isNull()) {
        const bool turned = Orientation_IsTurned(decoded.orientation);
        image = Image_Upright(Image_Scaled(decoded.image, turned ? largest.transposed() : largest),
                              decoded.orientation);
        decoded.image = QImage(); // the decode goes before the encoding starts
    }

    const auto scaled = [&image](const QSize& size) { return Image_Scaled(image, size); };
    if (needLarge) {
        const QImage l = scaled(largest);
        if (!Jpeg_Write(l, job.largePath, kPictureQuality, &out.reason) ||
            !Webp_Write(l, job.largeWebpPath, kWebpPictureQuality, &out.reason))
            return out;
        out.large = l.size();
        image = l; // the smaller copies come from it: less to scale, no loss to see
    } else {
        QFile::remove(job.largePath);
        if (!job.largeWebpPath.isEmpty())
            QFile::remove(job.largeWebpPath);
    }
    const QImage m = scaled(small);
    if (!Jpeg_Write(m, job.smallPath, kPictureQuality, &out.reason) ||
        !Webp_Write(m, job.smallWebpPath, kWebpPictureQuality, &out.reason))
        return out;
    out.small = m.size();
    const QImage t = Image_Scaled(m, Size_FitWithin(m.size(), job.thumbBox));
    if (!Jpeg_Write(t, job.thumbPath, kThumbnailQuality, &out.reason) ||
        !Webp_Write(t, job.thumbWebpPath, kWebpThumbnailQuality, &out.reason))
        return out;
    out.thumb = t.size();
    out.webp = !job.smallWebpPath.isEmpty();
    out.ok = true;
    return out;
}
