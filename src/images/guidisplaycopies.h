#pragma once

#include "slideshow/displaycopies.h"

// Pelmark's maker of display copies: the original decoded once, at a reduced
// scale straight from the JPEG data when it is much larger than the largest
// copy, turned upright as its EXIF orientation says, then scaled smoothly to
// each box and written as JPEG (quality 82 for pictures, 78 for thumbnails,
// progressive, optimised), and as WebP beside them (libwebp, quality 76 and
// 72), each file replaced only once it is complete.
class GuiDisplayCopyMaker final : public DisplayCopyMaker
{
  public:
    using DisplayCopyMaker::DisplayCopyMaker;
    DisplayCopyOutcome make(const DisplayCopyJob& job) const override;
    bool makesWebp() const override;
};
