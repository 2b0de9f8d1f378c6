#pragma once

#include <QList>
#include <QString>

#include <span>

// The fixed choices of a slideshow's page layout: one table per list, each row
// with its text, the layout value it sets and the look it gives the small
// layout previews (in the layout editor and on the main window). The tables are
// the only place these values live.

// The ten lists of the layout editor, in the order the window shows them.
enum class LayoutList
{
    NumColumns,
    MaximumImgHeight,
    MaximumImgWidth,
    LegendWidth,
    LegendFontSize,
    LegendColor,
    TitleColor,
    NavigationColor,
    DisplayTimePerSlide,
    BackgroundGradient,
};
constexpr int kLayoutListCount = 10;
// The nine choice lists come first; the gradient list is filled separately.
constexpr int kChoiceListCount = 9;

constexpr int LayoutList_Index(LayoutList list)
{
    return static_cast<int>(list);
}
constexpr LayoutList LayoutList_At(int index)
{
    return static_cast<LayoutList>(index);
}

// The list's control name ("cmbNumColumns", ...).
QString LayoutList_Name(LayoutList list);

// One row of a choice list. Preview sizes are in twips, font sizes in points.
struct LayoutRow
{
    const char* text;
    const char* value;         // the layout value the row sets ("840px", "#505050", "3")
    const char* previewColour; // colour lists: the preview's colour (not always the value)
    int preview;               // columns: bars; height: subtitle top on choosing;
                               // widths: legend width; font size: points
    int previewFromValue;      // height only: subtitle top when the row is set from a stored value
};

// The rows of one of the nine choice lists, in list order (empty for the gradient list).
std::span<const LayoutRow> LayoutList_Rows(LayoutList list);
// The row (0-based) each choice list starts on.
int LayoutList_StartRow(LayoutList list);
// The texts of a list's rows; for the gradient list its 21 entries.
QList<QString> LayoutList_Texts(LayoutList list);

// --- Background gradients -------------------------------------------------------

// One row of the gradients table: the page backgrounds written into the
// slideshow and the small pictures shown in the previews, as full paths.
struct GradientFiles
{
    QString NormalBackground;
    QString NormalPreview;
    QString SoftBackground;
    QString SoftPreview;
    QString ReverseBackground;
    QString ReversePreview;
    QString ReverseSoftBackground;
    QString ReverseSoftPreview;
};
constexpr int kGradientRowCount = 12;
constexpr int kGradientEntryCount = 21;

// The twelve gradient rows with cssFolder (ending in "/") in front of every name.
QList<GradientFiles> Gradients_Build(const QString& cssFolder);
// A row's files in the order the file check visits them: normal, reverse, soft,
// reverse soft, each background before its preview.
QList<QString> GradientFiles_CheckOrder(const GradientFiles& files);

// One entry of the gradient list.
struct GradientEntry
{
    int row;            // row of the gradients table
    bool soft;          // soft variant rather than normal
    const char* suffix; // shown after the row number
};
// Entry index (0 to 20) of the gradient list; nullptr when out of range.
const GradientEntry* GradientEntry_At(int index);
// An entry's text: a blank, the gradients row and the suffix (" 2 - Green - normal gradient").
QString GradientEntry_Text(int index);
// The background and preview file of an entry in a direction (0 normal, 1 reverse).
void GradientEntry_Files(const GradientFiles& files, bool soft, int direction, QString& background,
                         QString& preview);
// The entry whose normal-direction preview picture is named name (exact case),
// -1 when none is.
int GradientEntry_IndexOfPreview(const QString& name);
