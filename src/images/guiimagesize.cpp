#include "images/guiimagesize.h"

#include "images/imageinfo.h"

#include <QFile>
#include <QImageReader>

namespace {

// The size as a viewer shows the picture: a photo whose EXIF orientation
// turns it by a quarter (a portrait taken with the camera on its side) is
// stored wider than high but seen higher than wide.
QSize Size_AsShown(const QString& path, const QSize& stored)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(2) != QByteArray("\xFF\xD8", 2))
        return stored;
    file.close();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) ? stored.transposed()
                                                                                     : stored;
}

} // namespace

bool QtImageSizeReader::readSize(const QString& path, QSize* size, QString* reason) const
{
    ImageHeaderSize header;
    const ImageInfo::Result read = ImageHeader_Size(path, &header);
    if (!read) {
        *reason = read.error;
        return false;
    }
    if (header.known) {
        *size = QSize(header.width, header.height);
        return true;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize found = reader.size();
    if (found.isValid() && !found.isEmpty()) {
        *size = found;
        return true;
    }
    // A format whose header gives no size: decoding tells.
    if (reader.error() == QImageReader::UnknownError || reader.canRead()) {
        const QImage image = reader.read();
        if (!image.isNull()) {
            *size = image.size();
            return true;
        }
    }
    *reason = reader.errorString();
    return false;
}

bool ShownImageSizeReader::readSize(const QString& path, QSize* size, QString* reason) const
{
    QSize stored;
    if (!QtImageSizeReader().readSize(path, &stored, reason))
        return false;
    *size = Size_AsShown(path, stored);
    return true;
}
