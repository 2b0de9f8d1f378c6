#pragma once

#include <QString>

class QIODevice;

// Width, height, colour depth and kind of an image read from the first bytes of
// its file, without decoding it: PNG, GIF and BMP by their signatures, JPEG by
// its markers. The rules are deliberately simple and are kept exactly, because
// other tools that read the same headers must agree with ours: every 16-bit
// value is taken as it stands (a top-down BMP's height of -600 reads 64936,
// a PNG wider than 65535 loses its high half). ImageHeader_Size below is the
// variant that gives true sizes.
//
// At most the first kBufferSize bytes are looked at, and bytes are read from
// the file only as far as the answer needs them (a PNG costs one small read);
// positions past the end of a short file read as 0.
class ImageInfo final
{
  public:
    static constexpr int kBufferSize = 165536;

    enum Type
    {
        NotRecognised = 0,
        Gif = 1,
        Jpeg = 2,
        Png = 3,
        Bmp = 4
    };

    struct Result
    {
        bool ok = true;
        QString error; // why the file could not be read
        explicit operator bool() const { return ok; }
    };

    // Fills the four properties from the file sFileName. Each call starts from
    // 0; a file that cannot be read fails with its reason and leaves them 0.
    [[nodiscard]] Result ReadImageInfo(const QString& sFileName);
    // The same from an open device, read from its current position.
    [[nodiscard]] Result ReadFrom(QIODevice& device);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    quint8 Depth() const { return m_depth; }
    int ImageType() const { return m_type; }

    // How many bytes the last read took from the file (never more than kBufferSize).
    qint64 BytesRead() const { return m_bytesRead; }

  private:
    int m_width = 0;
    int m_height = 0;
    quint8 m_depth = 0;
    int m_type = NotRecognised;
    qint64 m_bytesRead = 0;
};

// True pixel size of an image from its header, where the header alone is
// certain of it; otherwise not known (answer.known false) and the caller asks a
// decoder. Unlike ImageInfo, sizes are never cut to 16 bits, a top-down BMP
// has its real height, and a JPEG must start with its start-of-image marker.
struct ImageHeaderSize
{
    bool known = false;
    int width = 0;
    int height = 0;
};
// Fails only when the file cannot be read.
[[nodiscard]] ImageInfo::Result ImageHeader_Size(const QString& path, ImageHeaderSize* size);
[[nodiscard]] ImageInfo::Result ImageHeader_SizeFrom(QIODevice& device, ImageHeaderSize* size);
