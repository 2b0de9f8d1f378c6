#pragma once

#include <QString>

#include <span>

struct SlideshowLayout;

// The column style sheets (_layout/jas_N-col.css) carry the layout values on
// lines marked by a word in a comment ("color: #FFFF00;}/*NavigationColorHexValue_G*/").
// This table is the one place that names the markers and the layout state each
// line's value belongs to; reading a slideshow and updating its system files
// both go by it.

enum class CssMarker
{
    NavigationColor,
    MaximumImageHeight,
    TitleColor,
    LegendLeft,
    LegendWidth,
    LegendFontSize,
    LegendColor,
    AutoStopLeft,
};

struct CssMarkerRow
{
    CssMarker marker;
    const char* word;                // the marker word on the line
    QString SlideshowLayout::*value; // the layout value the line carries
    bool read;                       // false: the value is worked out from others, never read back
};

// Every marker, in the order a line is tested against them.
std::span<const CssMarkerRow> CssMarker_Rows();
const CssMarkerRow& CssMarker_Row(CssMarker marker);
// The first marker that reading takes a value by which line carries; nullptr
// for an unmarked line.
const CssMarkerRow* CssMarker_ReadOn(const QString& line);
