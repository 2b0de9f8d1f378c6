#include "images/guijpeg.h"

#include <QTransform>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the call that started the work. Only plain C state lives
// between the jump and its target; the image being filled is the caller's.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrors_Exit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (a few bytes of junk after the data, a truncated last row) are
// no reason to refuse a picture every viewer shows; they are not printed.
extern "C" void JpegErrors_Message(j_common_ptr, int) {}

JpegErrors* JpegErrors_Install(JpegErrors* errors)
{
    jpeg_std_error(&errors->manager);
    errors->manager.error_exit = JpegErrors_Exit;
    errors->manager.emit_message = JpegErrors_Message;
    errors->message[0] = '\0';
    return errors;
}

// 32-bit rows as QImage::Format_RGB32 keeps them (0xffRRGGBB in memory
// order), the fourth byte set to 255 by the decoder.
constexpr J_COLOR_SPACE kRgb32Space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
constexpr J_COLOR_SPACE kRgb32InputSpace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

quint16 Tiff_Short(const uchar* p, bool motorola)
{
    return motorola ? quint16(p[0] << 8 | p[1]) : quint16(p[1] << 8 | p[0]);
}

quint32 Tiff_Long(const uchar* p, bool motorola)
{
    return motorola ? quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]
                    : quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

// The orientation tag (0x0112) of the first image directory of an EXIF APP1
// segment; 1 when there is none or the segment is damaged.
int Exif_Orientation(const uchar* data, size_t size)
{
    if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return 1;
    const uchar* tiff = data + 6;
    const size_t length = size - 6;
    bool motorola = false;
    if (std::memcmp(tiff, "MM\0\x2a", 4) == 0)
        motorola = true;
    else if (std::memcmp(tiff, "II\x2a\0", 4) != 0)
        return 1;
    const quint32 ifd = Tiff_Long(tiff + 4, motorola);
    if (ifd > length || length - ifd < 2)
        return 1;
    const quint16 count = Tiff_Short(tiff + ifd, motorola);
    for (quint32 i = 0; i < count; ++i) {
        const size_t at = ifd + 2 + size_t(i) * 12;
        if (at + 12 > length)
            return 1;
        if (Tiff_Short(tiff + at, motorola) != 0x0112)
            continue;
        if (Tiff_Short(tiff + at + 2, motorola) != 3) // SHORT
            return 1;
        const int value = Tiff_Short(tiff + at + 8, motorola);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

// An edge of edge pixels decoded at m/8, as libjpeg rounds it.
int Scaled_Edge(int edge, int m)
{
    return int((qint64(edge) * m + 7) / 8);
}

} // namespace

bool Orientation_IsTurned(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

QSize Size_FitWithin(const QSize& size, const QSize& box)
{
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

JpegDecodeOutcome Jpeg_DecodeFor(const QByteArray& bytes, const QSize& box, JpegDecoded* out, QString* reason)
{
    if (bytes.size() < 4 || uchar(bytes[0]) != 0xFF || uchar(bytes[1]) != 0xD8)
        return JpegDecodeOutcome::NotJpeg;
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = &JpegErrors_Install(&errors)->manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        out->image = QImage();
        if (reason)
            *reason = QString::fromLocal8Bit(errors.message);
        return JpegDecodeOutcome::Unreadable;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    // Four-channel JPEGs (print work, rare from cameras) keep Qt's own path,
    // which knows their inverted Adobe form.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK || info.num_components > 3) {
        jpeg_destroy_decompress(&info);
        return JpegDecodeOutcome::NotJpeg;
    }
    out->orientation = 1;
    for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            out->orientation = Exif_Orientation(m->data, m->data_length);
            break;
        }
    }
    out->stored = QSize(int(info.image_width), int(info.image_height));
    // The largest picture wanted, in the stored orientation.
    const bool turned = Orientation_IsTurned(out->orientation);
    const QSize fitted = Size_FitWithin(turned ? out->stored.transposed() : out->stored, box);
    const QSize want = turned ? fitted.transposed() : fitted;
    // The decoder scales by M/8 (M from 1 to 8) inside its inverse DCT:
    // 1/8, 1/4 and 1/2 are the cheapest, and any M/8 still leaves fewer
    // pixels to upsample, convert and scale than the whole picture (a
    // portrait photo whose large copy needs a little more than half).
    int numerator = 8;
    if (!want.isEmpty()) {
        for (int m = 1; m < 8; ++m) {
            if (Scaled_Edge(out->stored.width(), m) >= want.width() &&
                Scaled_Edge(out->stored.height(), m) >= want.height()) {
                numerator = m;
                break;
            }
        }
    }
    info.scale_num = unsigned(numerator);
    info.scale_denom = 8;
    info.out_color_space = kRgb32Space;
    info.dct_method = JDCT_ISLOW;
    // Smooth ("fancy") upsampling of the colour planes costs as much as the
    // rest of a scaled decode. Where the picture is shrunk by a half as much
    // again or more after decoding (a thumbnail from an eighth), that
    // shrinking averages the colour over the same pixels, and the cheap
    // upsampling, merged with the colour conversion, does instead.
    const bool shrunkAfter = !want.isEmpty() &&
                             2 * Scaled_Edge(out->stored.width(), numerator) >= 3 * want.width() &&
                             2 * Scaled_Edge(out->stored.height(), numerator) >= 3 * want.height();
    info.do_fancy_upsampling = shrunkAfter ? FALSE : TRUE;
    jpeg_start_decompress(&info);
    out->image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (out->image.isNull()) {
        std::snprintf(errors.message, sizeof errors.message, "not enough memory for %ux%u pixels",
                      info.output_width, info.output_height);
        std::longjmp(errors.jump, 1);
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[8];
        const JDIMENSION left = info.output_height - info.output_scanline;
        const JDIMENSION n = left < 8 ? left : 8;
        for (JDIMENSION i = 0; i < n; ++i)
            rows[i] = out->image.scanLine(int(info.output_scanline + i));
        jpeg_read_scanlines(&info, rows, n);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegDecodeOutcome::Done;
}

QImage Image_Upright(const QImage& image, int orientation)
{
    // As EXIF numbers them: mirror left-right, top-bottom, then a quarter
    // turn clockwise, in that order.
    const bool mirror = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
    const bool flip = orientation == 3 || orientation == 4 || orientation == 5 || orientation == 8;
    QImage upright = mirror || flip ? image.mirrored(mirror, flip) : image;
    if (Orientation_IsTurned(orientation))
        upright = upright.transformed(QTransform().rotate(90));
    return upright;
}

QByteArray Jpeg_Encode(const QImage& source, int quality)
{
    const bool grey = source.format() == QImage::Format_Grayscale8;
    const QImage image = grey || source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return {};
    jpeg_compress_struct info;
    JpegErrors errors;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    info.err = &JpegErrors_Install(&errors)->manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = grey ? 1 : 4;
    info.in_color_space = grey ? JCS_GRAYSCALE : kRgb32InputSpace;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uchar*>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    QByteArray encoded(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return encoded;
}
