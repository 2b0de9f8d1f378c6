#pragma once

#include "images/imagescan.h"

// The program's image size reader: the header reader where the header alone
// is certain of the size (almost every JPEG, PNG, GIF and BMP, read in a few
// kilobytes), otherwise the platform's image library (TIFF, OS/2 bitmaps,
// anything unusual), which also tells why a file is no readable image.
class QtImageSizeReader final : public ImageSizeReader
{
  public:
    bool readSize(const QString& path, QSize* size, QString* reason) const override;
};
