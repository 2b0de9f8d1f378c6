#include "images/imageinfo.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>

namespace {

// The working buffer, filled from the device only as far as it is looked at:
// the first read takes one page, each further read doubles what is held, never
// past kBufferSize. Positions the file does not reach read as 0.
class LazyBuffer final
{
  public:
    explicit LazyBuffer(QIODevice& device) : m_device(device) {}

    quint8 at(qint64 i)
    {
        if (i < 0 || i >= ImageInfo::kBufferSize)
            return 0;
        while (i >= m_bytes.size() && !m_end && m_error.isEmpty())
            fill();
        return i < m_bytes.size() ? quint8(m_bytes.at(i)) : 0;
    }
    int be16(qint64 p) { return at(p) * 256 + at(p + 1); }
    int le16(qint64 p) { return at(p) + 256 * at(p + 1); }

    qint64 size() const { return m_bytes.size(); }
    // True when position i and everything after it read as 0: the file ended
    // before it. No marker can start there.
    bool zeroFrom(qint64 i)
    {
        at(i); // reads up to i, or to the end of the file
        return (m_end || !m_error.isEmpty()) && i >= m_bytes.size();
    }
    const QString& error() const { return m_error; }

  private:
    void fill()
    {
        const qint64 held = m_bytes.size();
        const qint64 want = qMin<qint64>(qMax<qint64>(4096, held), ImageInfo::kBufferSize - held);
        if (want <= 0) {
            m_end = true;
            return;
        }
        m_bytes.resize(held + want);
        const qint64 got = m_device.read(m_bytes.data() + held, want);
        if (got < 0) {
            m_bytes.resize(held);
            m_error = m_device.errorString();
            return;
        }
        m_bytes.resize(held + got);
        if (got < want && m_device.atEnd())
            m_end = true;
        else if (got == 0)
            m_end = true; // a device that gives nothing more ends here
    }

    QIODevice& m_device;
    QByteArray m_bytes;
    bool m_end = false;
    QString m_error;
};

bool isStartOfFrame(int m)
{
    return (m >= 192 && m <= 195) || (m >= 197 && m <= 199) || (m >= 201 && m <= 203) ||
           (m >= 205 && m <= 207);
}

ImageInfo::Result openFailure(const QFile& file)
{
    return {false, file.errorString()};
}

} // namespace

ImageInfo::Result ImageInfo::ReadImageInfo(const QString& sFileName)
{
    m_width = m_height = 0;
    m_depth = 0;
    m_type = NotRecognised;
    m_bytesRead = 0;
    QFile file(sFileName);
    if (!file.open(QIODevice::ReadOnly))
        return openFailure(file);
    return ReadFrom(file);
}

ImageInfo::Result ImageInfo::ReadFrom(QIODevice& device)
{
    m_width = m_height = 0;
    m_depth = 0;
    m_type = NotRecognised;
    LazyBuffer b(device);
    const auto done = [&]() -> Result {
        m_bytesRead = b.size();
        if (!b.error().isEmpty()) {
            m_width = m_height = 0;
            m_depth = 0;
            m_type = NotRecognised;
            return {false, b.error()};
        }
        return {};
    };

    if (b.at(0) == 137 && b.at(1) == 80 && b.at(2) == 78) {
        m_type = Png;
        const int bitDepth = b.at(24);
        switch (b.at(25)) {
        case 0:
            m_depth = quint8(bitDepth);
            break;
        case 2:
            m_depth = quint8(3 * bitDepth);
            break;
        case 3:
            m_depth = 8;
            break;
        case 4:
            m_depth = quint8(2 * bitDepth);
            break;
        case 6:
            m_depth = quint8(4 * bitDepth);
            break;
        default:
            m_type = NotRecognised;
            break;
        }
        if (m_type == Png) {
            m_width = b.be16(18);
            m_height = b.be16(22);
        } else {
            m_depth = 0;
        }
    }
    if (b.at(0) == 71 && b.at(1) == 73 && b.at(2) == 70) {
        m_type = Gif;
        m_width = b.le16(6);
        m_height = b.le16(8);
        m_depth = quint8((b.at(10) & 7) + 1);
    }
    if (b.at(0) == 66 && b.at(1) == 77) {
        m_type = Bmp;
        m_width = b.le16(18);
        m_height = b.le16(22);
        m_depth = b.at(28);
    }
    if (m_type != NotRecognised)
        return done();

    // JPEG: the first start-of-image marker followed by a marker, anywhere in
    // the buffer, then one forward pass over the segments after it.
    qint64 i = 0;
    while (i <= 165524 && !(b.at(i) == 255 && b.at(i + 1) == 216 && b.at(i + 2) == 255)) {
        if (!b.error().isEmpty())
            return done();
        if (b.zeroFrom(i)) {
            i = 165525; // only zeros follow: no start-of-image marker
            break;
        }
        ++i;
    }
    qint64 p = i + 2;
    while (p < 165525) {
        if (!b.error().isEmpty() || b.zeroFrom(p))
            return done(); // only zeros follow: no frame marker
        if (b.at(p) == 255 && b.at(p + 1) != 255) {
            const int m = b.at(p + 1);
            if (isStartOfFrame(m)) {
                m_type = Jpeg;
                m_height = b.be16(p + 5);
                m_width = b.be16(p + 7);
                m_depth = quint8(8 * b.at(p + 9));
                return done();
            }
            p = p + 1 + b.be16(p + 2);
        } else {
            p = p + 1;
        }
    }
    return done();
}

ImageInfo::Result ImageHeader_Size(const QString& path, ImageHeaderSize* size)
{
    *size = {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return openFailure(file);
    return ImageHeader_SizeFrom(file, size);
}

ImageInfo::Result ImageHeader_SizeFrom(QIODevice& device, ImageHeaderSize* size)
{
    *size = {};
    const qint64 start = device.pos();
    ImageInfo info;
    ImageInfo::Result read = info.ReadFrom(device);
    if (!read)
        return read;
    if (info.ImageType() == ImageInfo::NotRecognised)
        return read;
    // The header's own fields, for what ImageInfo cuts to 16 bits.
    if (!device.seek(start))
        return read;
    QByteArray head = device.read(32);
    head.resize(32, '\0'); // a short file's missing bytes read as 0, as in ImageInfo
    const auto u8 = [&head](int p) { return quint32(quint8(head.at(p))); };
    const auto be32 = [&](int p) { return (u8(p) << 24) | (u8(p + 1) << 16) | (u8(p + 2) << 8) | u8(p + 3); };
    const auto le32 = [&](int p) { return u8(p) | (u8(p + 1) << 8) | (u8(p + 2) << 16) | (u8(p + 3) << 24); };

    qint64 w = 0;
    qint64 h = 0;
    switch (info.ImageType()) {
    case ImageInfo::Png:
        // The whole signature and the header chunk, or a decoder decides.
        if (head.left(8) != QByteArray("\x89PNG\r\n\x1a\n", 8) || head.mid(12, 4) != "IHDR")
            return read;
        w = be32(16);
        h = be32(20);
        break;
    case ImageInfo::Gif:
        if (!head.startsWith("GIF87a") && !head.startsWith("GIF89a"))
            return read;
        w = info.Width();
        h = info.Height();
        break;
    case ImageInfo::Bmp: {
        // Windows headers of 40 bytes and more hold signed 32-bit sizes; a
        // negative height is a picture stored top-down. Older OS/2 headers
        // are left to a decoder.
        if (le32(14) < 40)
            return read;
        w = qint32(le32(18));
        h = qint32(le32(22));
        if (h < 0)
            h = -h;
        break;
    }
    case ImageInfo::Jpeg:
        // ImageInfo finds a start-of-image marker anywhere (a TIFF's embedded
        // preview would do); a true size needs it at the very start.
        if (u8(0) != 0xFF || u8(1) != 0xD8 || u8(2) != 0xFF)
            return read;
        w = info.Width();
        h = info.Height();
        break;
    default:
        return read;
    }
    if (w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return read;
    size->known = true;
    size->width = int(w);
    size->height = int(h);
    return read;
}
