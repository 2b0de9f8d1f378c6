#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// JPEG straight through libjpeg-turbo, for the pictures Pelmark makes from
// camera photos (display copies, thumbnails). Qt's JPEG reader decodes every
// pixel before it scales (unless asked for its lowest quality, which shows),
// hands back 24-bit rows to convert, and opens the file a second time for the
// orientation; here the decoder's own scaling (M/8 of the DCT blocks: 1/8,
// 1/4, 1/2 and between) does most of the shrinking at full quality, rows
// come out 32-bit as QImage keeps them, and the orientation is read from the
// bytes already in memory.

// A decoded JPEG, in the orientation it is stored in.
struct JpegDecoded
{
    QImage image;        // Format_RGB32, at the decoder's scale
    QSize stored;        // the full size as stored
    int orientation = 1; // EXIF orientation, 1 to 8 (1 when none)
};

enum class JpegDecodeOutcome
{
    Done,
    NotJpeg,    // not a JPEG, or one this path leaves to Qt (CMYK): decode otherwise
    Unreadable, // a damaged JPEG; reason says why
};

// Whether the EXIF orientation turns the picture a quarter (5 to 8).
bool Orientation_IsTurned(int orientation);

// The size of a picture of size `size` fitted into `box`, never enlarged.
QSize Size_FitWithin(const QSize& size, const QSize& box);

// Decodes bytes at the smallest decoder scale whose result still covers the
// upright picture fitted into `box` (a box as the viewer sees the picture),
// so that the smooth scaling that follows only ever shrinks.
JpegDecodeOutcome Jpeg_DecodeFor(const QByteArray& bytes, const QSize& box, JpegDecoded* out,
                                 QString* reason);

// The image turned upright as an EXIF orientation says (after scaling: fewer
// pixels to move).
QImage Image_Upright(const QImage& image, int orientation);

// Encodes a Format_RGB32 (or Grayscale8) image as a progressive, optimised
// JPEG of that quality. Empty when the encoder fails.
QByteArray Jpeg_Encode(const QImage& image, int quality);
