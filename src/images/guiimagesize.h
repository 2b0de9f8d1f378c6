#pragma once

#include "images/imagescan.h"

// The program's image size reader: the header reader where the header alone
// is certain of the size (almost every JPEG, PNG, GIF and BMP, read in a few
// kilobytes), otherwise the platform's image library (TIFF, OS/2 bitmaps,
// anything unusual), which also tells why a file is no readable image. Sizes
// are the stored ones, as every tool reading the headers gives them.
class QtImageSizeReader final : public ImageSizeReader
{
  public:
    bool readSize(const QString& path, QSize* size, QString* reason) const override;
};

// The sizes a viewer shows, for the image properties window: a JPEG whose
// EXIF orientation turns it by a quarter (a portrait photo stored as 3000 x
// 2000) has its width and height exchanged.
class ShownImageSizeReader final : public ImageSizeReader
{
  public:
    bool readSize(const QString& path, QSize* size, QString* reason) const override;
};
