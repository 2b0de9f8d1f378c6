// Feeds arbitrary bytes to the image header reader as if they were a file: it
// must never read outside its buffer, loop for ever or report sizes it cannot
// hold, whatever a damaged or hostile file says.

#include "images/imageinfo.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return 0;
    ImageInfo info;
    if (!info.ReadFrom(buffer))
        std::abort(); // an in-memory buffer never fails to read
    if (info.Width() < 0 || info.Width() > 65535 || info.Height() < 0 || info.Height() > 65535 ||
        info.ImageType() < 0 || info.ImageType() > 4 || info.BytesRead() > ImageInfo::kBufferSize)
        std::abort();
    if (info.ImageType() == ImageInfo::NotRecognised && (info.Width() || info.Height() || info.Depth()))
        std::abort();

    QBuffer again;
    again.setData(bytes);
    if (!again.open(QIODevice::ReadOnly))
        return 0;
    ImageHeaderSize trueSize;
    if (!ImageHeader_SizeFrom(again, &trueSize))
        std::abort();
    if (trueSize.known && (trueSize.width <= 0 || trueSize.height <= 0))
        std::abort();
    return 0;
}
