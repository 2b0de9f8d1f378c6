/*
 * Holds the single table of style-sheet markers and three lookups over it: the whole table in
 * order, the row of a given marker, and the first row read back whose word a line contains.
 */
#include "slideshow/cssmarkers.h"

#include "slideshow/slideshowdocument.h"

namespace {

// clang-format off
const CssMarkerRow kCssMarkers[] = {
    {CssMarker::NavigationColor,    "NavigationColorHexValue_G", &SlideshowLayout::NavigationColorHexValue, true},
    {CssMarker::MaximumImageHeight, "MaximumImageHeight_G",      &SlideshowLayout::MaximumImageHeight,      true},
    {CssMarker::TitleColor,         "TitleColorHexValue_G",      &SlideshowLayout::TitleColorHexValue,      true},
    {CssMarker::LegendLeft,         "LegendLeftValue_G",         &SlideshowLayout::LegendLeftValue,         true},
    {CssMarker::LegendWidth,        "LegendWidthValue_G",        &SlideshowLayout::LegendWidthValue,        true},
    {CssMarker::LegendFontSize,     "LegendFontSizeValue_G",     &SlideshowLayout::LegendFontSizeValue,     true},
    {CssMarker::LegendColor,        "LegendColorHexValue_G",     &SlideshowLayout::LegendColorHexValue,     true},
    // Auto/Stop sits right of the legend: its place follows the legend's left and width.
    {CssMarker::AutoStopLeft,       "AutoStopLeft_G",            &SlideshowLayout::AutoStopLeft,            false},
};
// clang-format on

} // namespace

std::span<const CssMarkerRow> CssMarker_Rows()
{
    return kCssMarkers;
}

const CssMarkerRow& CssMarker_Row(CssMarker marker)
{
    // A linear search over eight rows; each enumerator has exactly one row, so the loop always
    // returns before the unreachable mark.
    for (const CssMarkerRow& row : kCssMarkers)
        if (row.marker == marker)
            return row;
    Q_UNREACHABLE();
}

const CssMarkerRow* CssMarker_ReadOn(const QString& line)
{
    // Rows are tried in table order and the first match wins, so a line holding two marker words
    // takes the earlier row. AutoStopLeft, with read false, is never returned.
    for (const CssMarkerRow& row : kCssMarkers)
        if (row.read && line.contains(QLatin1String(row.word)))
            return &row;
    return nullptr;
}
