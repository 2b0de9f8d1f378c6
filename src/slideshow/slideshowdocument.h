#pragma once

#include "base/listmodel.h"
#include "base/project.h"

#include <QList>
#include <QString>

// The layout values a slideshow's system files carry (the page, the column
// style sheets, the script): read when it is opened, written when it is
// saved, edited in the layout editor.
struct SlideshowLayout
{
    int SelectedGradientIndex = 0;
    int ReverseGradientSetting = 0;
    QString BackgroundGradientJpg;
    QString BackgroundGradientImageJpg;
    int NumberOfColumns = 1;
    QString MaximumImageHeight;
    QString MaximumImageWidth;
    QString TitleColorHexValue;
    int DisplayTimePerSlideIndex = 1;
    QString LegendColorHexValue;
    QString LegendFontSizeValue;
    QString NavigationColorHexValue;
    QString LegendWidthValue;
    QString LegendLeftValue;
    QString AutoStopLeft;
    QString DisplayInterval;
    bool SlideshowProtected = false;
};

// The loaded slideshow, whole: its folder and the texts of its system files,
// the records of its images (legends), the Java file list (the images in
// slideshow order), its layout values and whether it has unsaved changes.
// Opening fills it; saving, the preview and the upload work from it.
class SlideshowDocument final
{
    Q_DISABLE_COPY_MOVE(SlideshowDocument)

  public:
    SlideshowDocument() = default;

    SlideshowProject ss; // the folder and the system files' texts
    // One record per entry of the image file list, same index.
    QList<ImageFileRecord> ImageFileRecords{ImageFileRecord()};
    // The look-up index of ImageFileRecords_IndexOf, rebuilt whenever the records change.
    mutable ImageFileRecordsIndex ImageFileRecordsLookup;
    ListModel List1; // the Java file list: the slideshow's images in order
    SlideshowLayout layout;
    bool changed = false; // unsaved changes
};
