#include "images/guiimagesize.h"

#include "images/imageinfo.h"

#include <QImageReader>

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
