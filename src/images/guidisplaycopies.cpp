#include "images/guidisplaycopies.h"

#include "platform/textfile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace {

constexpr int kPictureQuality = 82;
constexpr int kThumbnailQuality = 78;
// WebP at these qualities looks like the JPEG copies and weighs about a third less.
constexpr int kWebpPictureQuality = 76;
constexpr int kWebpThumbnailQuality = 72;

// The size of a picture of size `size` fitted into `box`, never enlarged.
QSize Size_Fit(const QSize& size, const QSize& box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool Image_Write(const QImage& image, const QString& path, const char* format, int quality, QString* reason)
{
    // Encoded in memory, then written beside the copy and renamed over it
    // only when every byte is on disk: a full disk leaves no empty or
    // truncated copy behind. (A QSaveFile misses the failure of its last
    // buffered write and puts an empty file in place.)
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setOptimizedWrite(true);
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image)) {
        *reason = path + QStringLiteral(": ") + writer.errorString();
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
    return Image_Write(image, path, "jpeg", quality, reason);
}

// The WebP copy beside a JPEG one, when the job asks for it.
bool Webp_Write(const QImage& image, const QString& path, int quality, QString* reason)
{
    return path.isEmpty() || Image_Write(image, path, "webp", quality, reason);
}

} // namespace

bool GuiDisplayCopyMaker::makesWebp() const
{
    static const bool supported = QImageWriter::supportedImageFormats().contains("webp");
    return supported;
}

DisplayCopyOutcome GuiDisplayCopyMaker::make(const DisplayCopyJob& job) const
{
    DisplayCopyOutcome out;
    QImageReader reader(job.source);
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    if (!stored.isValid()) {
        out.reason = QStringLiteral("not a readable picture: ") + reader.errorString();
        return out;
    }
    // Sizes as the visitor sees the picture: a quarter turn swaps them.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    out.original = turned ? stored.transposed() : stored;
    const QSize large = QSize(job.displayBox.width() * 2, job.displayBox.height() * 2);
    const QSize small = Size_Fit(out.original, job.displayBox);
    const bool needLarge = out.original.width() > job.displayBox.width() || out.original.height() > job.displayBox.height();
    const QSize largest = needLarge ? Size_Fit(out.original, large) : small;
    // The decoder scales by powers of two for free; ask for twice the size of
    // the largest copy at most, so the smooth scaling that follows keeps the
    // detail.
    QSize decode = stored;
    const QSize wanted = turned ? largest.transposed() : largest;
    while (decode.width() >= 4 * wanted.width() && decode.height() >= 4 * wanted.height())
        decode /= 2;
    if (decode != stored)
        reader.setScaledSize(decode);
    QImage image = reader.read();
    if (image.isNull()) {
        out.reason = QStringLiteral("not a readable picture: ") + reader.errorString();
        return out;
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
        image = flat;
    } else if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_Grayscale8) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }

    const auto scaled = [&image](const QSize& size) {
        return image.size() == size ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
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
    const QImage t = m.scaled(Size_Fit(m.size(), job.thumbBox), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!Jpeg_Write(t, job.thumbPath, kThumbnailQuality, &out.reason) ||
        !Webp_Write(t, job.thumbWebpPath, kWebpThumbnailQuality, &out.reason))
        return out;
    out.thumb = t.size();
    out.webp = !job.smallWebpPath.isEmpty();
    out.ok = true;
    return out;
}
