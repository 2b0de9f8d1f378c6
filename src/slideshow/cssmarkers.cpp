#include "slideshow/cssmarkers.h"

#include "base/appstate.h"

namespace {

// clang-format off
const CssMarkerRow kCssMarkers[] = {
    {CssMarker::NavigationColor,    "NavigationColorHexValue_G", &AppState::NavigationColorHexValue, true},
    {CssMarker::MaximumImageHeight, "MaximumImageHeight_G",      &AppState::MaximumImageHeight,      true},
    {CssMarker::TitleColor,         "TitleColorHexValue_G",      &AppState::TitleColorHexValue,      true},
    {CssMarker::LegendLeft,         "LegendLeftValue_G",         &AppState::LegendLeftValue,         true},
    {CssMarker::LegendWidth,        "LegendWidthValue_G",        &AppState::LegendWidthValue,        true},
    {CssMarker::LegendFontSize,     "LegendFontSizeValue_G",     &AppState::LegendFontSizeValue,     true},
    {CssMarker::LegendColor,        "LegendColorHexValue_G",     &AppState::LegendColorHexValue,     true},
    // Auto/Stop sits right of the legend: its place follows the legend's left and width.
    {CssMarker::AutoStopLeft,       "AutoStopLeft_G",            &AppState::AutoStopLeft,            false},
};
// clang-format on

} // namespace

std::span<const CssMarkerRow> CssMarker_Rows()
{
    return kCssMarkers;
}

const CssMarkerRow& CssMarker_Row(CssMarker marker)
{
    for (const CssMarkerRow& row : kCssMarkers)
        if (row.marker == marker)
            return row;
    Q_UNREACHABLE();
}

const CssMarkerRow* CssMarker_ReadOn(const QString& line)
{
    for (const CssMarkerRow& row : kCssMarkers)
        if (row.read && line.contains(QLatin1String(row.word)))
            return &row;
    return nullptr;
}
