#include "upload/jpegmeta.h"

#include <QStringBuilder>

#include <cctype>
#include <cstring>

namespace {

constexpr quint16 kGpsInfoTag = 0x8825;

quint16 Be16(const QByteArray& b, qsizetype at)
{
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

// A TIFF structure (the body of an EXIF segment) inside the file's bytes:
// offsets are counted from its start, in its own byte order, and every read
// and write stays inside it.
class Tiff
{
  public:
    Tiff(QByteArray& bytes, qsizetype start, qsizetype length) : m_b(bytes), m_start(start), m_length(length)
    {
        if (length >= 8) {
            if (bytes[start] == 'I' && bytes[start + 1] == 'I')
                m_valid = true, m_little = true;
            else if (bytes[start] == 'M' && bytes[start + 1] == 'M')
                m_valid = true, m_little = false;
            m_valid = m_valid && read16(2) == 42;
        }
    }
    bool valid() const { return m_valid; }
    bool fits(qint64 offset, qint64 size) const
    {
        return offset >= 0 && size >= 0 && offset + size <= m_length;
    }
    quint32 read16(qint64 at) const
    {
        const uchar a = uchar(m_b[m_start + at]), b = uchar(m_b[m_start + at + 1]);
        return m_little ? quint32(a | (b << 8)) : quint32((a << 8) | b);
    }
    quint32 read32(qint64 at) const
    {
        const quint32 lo = read16(at), hi = read16(at + 2);
        return m_little ? (lo | (hi << 16)) : ((lo << 16) | hi);
    }
    void write16(qint64 at, quint32 value)
    {
        const char a = char(value & 0xFF), b = char((value >> 8) & 0xFF);
        m_b[m_start + at] = m_little ? a : b;
        m_b[m_start + at + 1] = m_little ? b : a;
    }
    void zero(qint64 at, qint64 size)
    {
        if (fits(at, size))
            std::memset(m_b.data() + m_start + at, 0, size_t(size));
    }
    void move(qint64 to, qint64 from, qint64 size)
    {
        if (fits(to, size) && fits(from, size))
            std::memmove(m_b.data() + m_start + to, m_b.data() + m_start + from, size_t(size));
    }

  private:
    QByteArray& m_b;
    qsizetype m_start;
    qsizetype m_length;
    bool m_valid = false;
    bool m_little = true;
};

qint64 TiffType_Size(quint32 type)
{
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1; // byte, ASCII, signed byte, undefined
    case 3:
    case 8:
        return 2; // short
    case 4:
    case 9:
    case 11:
        return 4; // long, float
    case 5:
    case 10:
    case 12:
        return 8; // rational, double
    default:
        return 0;
    }
}

// Zeroes the GPS directory of an EXIF body and its values, and takes its
// entry out of the first directory, which keeps its place and length.
bool Exif_RemoveGps(QByteArray& bytes, qsizetype start, qsizetype length)
{
    Tiff t(bytes, start, length);
    if (!t.valid())
        return false;
    const qint64 ifd0 = t.read32(4);
    if (!t.fits(ifd0, 2))
        return false;
    const qint64 count = t.read16(ifd0);
    if (!t.fits(ifd0 + 2, 12 * count))
        return false;
    qint64 gpsEntry = -1;
    for (qint64 i = 0; i < count; ++i)
        if (t.read16(ifd0 + 2 + 12 * i) == kGpsInfoTag)
            gpsEntry = i;
    if (gpsEntry < 0)
        return false;

    const qint64 gps = t.read32(ifd0 + 2 + 12 * gpsEntry + 8);
    if (t.fits(gps, 2)) {
        const qint64 gpsCount = t.read16(gps);
        if (t.fits(gps + 2, 12 * gpsCount)) {
            for (qint64 i = 0; i < gpsCount; ++i) {
                const qint64 entry = gps + 2 + 12 * i;
                const qint64 size = TiffType_Size(t.read16(entry + 2)) * qint64(t.read32(entry + 4));
                if (size > 4) {
                    const qint64 at = t.read32(entry + 8);
                    // Never into the TIFF header or the first directory.
                    if (at >= 8 && (at >= ifd0 + 2 + 12 * count + 4 || at + size <= ifd0))
                        t.zero(at, size);
                }
            }
            t.zero(gps, 2 + 12 * gpsCount + (t.fits(gps + 2 + 12 * gpsCount, 4) ? 4 : 0));
        }
    }

    // The entries after the GPS entry and the next-directory offset move up
    // one place; the freed last place is zeroed.
    const qint64 entryAt = ifd0 + 2 + 12 * gpsEntry;
    const qint64 tail = 12 * (count - gpsEntry - 1) + (t.fits(ifd0 + 2 + 12 * count, 4) ? 4 : 0);
    t.move(entryAt, entryAt + 12, tail);
    t.zero(entryAt + tail, 12);
    t.write16(ifd0, quint32(count - 1));
    return true;
}

bool Blank(QByteArray& bytes, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to; ++i)
        bytes[i] = ' ';
    return to > from;
}

// Blanks every exif:GPS… property of an XMP packet, whether written as an
// attribute (exif:GPSLatitude="…") or as an element (<exif:GPSLatitude>…</…>).
bool Xmp_RemoveGps(QByteArray& bytes, qsizetype start, qsizetype end)
{
    static const QByteArray key("exif:GPS");
    bool changed = false;
    qsizetype at = bytes.indexOf(key, start);
    while (at >= 0 && at + key.size() <= end) {
        qsizetype nameEnd = at + key.size();
        while (nameEnd < end && (std::isalnum(uchar(bytes[nameEnd])) || bytes[nameEnd] == '_'))
            ++nameEnd;
        const QByteArray name = bytes.mid(at, nameEnd - at);
        qsizetype next = nameEnd;
        if (at > start && bytes[at - 1] == '<') {
            const qsizetype open = at - 1;
            const qsizetype close = bytes.indexOf('>', nameEnd);
            if (close < 0 || close >= end)
                break;
            if (bytes[close - 1] == '/') {
                changed |= Blank(bytes, open, close + 1);
                next = close + 1;
            } else {
                const QByteArray closing = "</" + name + ">";
                const qsizetype last = bytes.indexOf(closing, close);
                if (last < 0 || last + closing.size() > end)
                    break;
                changed |= Blank(bytes, open, last + closing.size());
                next = last + closing.size();
            }
        } else if (at > start && (bytes[at - 1] == ' ' || bytes[at - 1] == '\t' || bytes[at - 1] == '\n' ||
                                  bytes[at - 1] == '\r')) {
            qsizetype eq = nameEnd;
            while (eq < end &&
                   (bytes[eq] == ' ' || bytes[eq] == '\t' || bytes[eq] == '\n' || bytes[eq] == '\r'))
                ++eq;
            qsizetype quote = eq + 1;
            while (quote < end && (bytes[quote] == ' ' || bytes[quote] == '\t' || bytes[quote] == '\n' ||
                                   bytes[quote] == '\r'))
                ++quote;
            if (eq < end && bytes[eq] == '=' && quote < end &&
                (bytes[quote] == '"' || bytes[quote] == '\'')) {
                const qsizetype closeQuote = bytes.indexOf(bytes[quote], quote + 1);
                if (closeQuote < 0 || closeQuote >= end)
                    break;
                changed |= Blank(bytes, at, closeQuote + 1);
                next = closeQuote + 1;
            }
        }
        at = bytes.indexOf(key, next);
    }
    return changed;
}

} // namespace

qsizetype Jpeg_MetadataLength(const QByteArray& bytes)
{
    if (bytes.size() < 4 || uchar(bytes[0]) != 0xFF || uchar(bytes[1]) != 0xD8)
        return 0;
    qsizetype at = 2;
    while (at + 1 < bytes.size()) {
        if (uchar(bytes[at]) != 0xFF)
            return at; // not a marker: whatever follows is no metadata we know
        const uchar marker = uchar(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return at;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (at + 4 > bytes.size())
            return at;
        const qsizetype length = Be16(bytes, at + 2);
        if (length < 2 || at + 2 + length > bytes.size())
            return at;
        at += 2 + length;
    }
    return at;
}

bool Jpeg_RemoveLocation(QByteArray& bytes)
{
    const qsizetype metadata = Jpeg_MetadataLength(bytes);
    static const QByteArray exif("Exif\0\0", 6);
    static const QByteArray xmp("http://ns.adobe.com/xap/1.0/\0", 29);
    bool changed = false;
    qsizetype at = 2;
    while (at + 4 <= metadata) {
        const uchar marker = uchar(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        const qsizetype length = Be16(bytes, at + 2);
        const qsizetype body = at + 4;
        const qsizetype end = at + 2 + length;
        if (marker == 0xE1) {
            const QByteArray head = bytes.mid(body, std::min<qsizetype>(xmp.size(), end - body));
            if (head.startsWith(exif))
                changed |= Exif_RemoveGps(bytes, body + exif.size(), end - body - exif.size());
            else if (head.startsWith(xmp))
                changed |= Xmp_RemoveGps(bytes, body + xmp.size(), end);
        }
        at = end;
    }
    return changed;
}

bool Jpeg_HasLocation(const QByteArray& bytes)
{
    QByteArray copy = bytes.left(Jpeg_MetadataLength(bytes));
    return Jpeg_RemoveLocation(copy);
}
