/*
 * Holds the layout editor's fixed tables as constant arrays in an anonymous namespace and answers
 * questions about them through free functions keyed by the LayoutList enum. kLists ties each list,
 * by its enum position, to its control name, its rows and its start row. The gradient list has no
 * rows there; its texts come from kGradientEntries, each of which points at a row of
 * kGradientNames. Gradients_Build turns those names into full paths once the CSS folder is known,
 * and GradientEntry_Files then picks one entry's background and preview for a direction. The
 * arrays are const, so every lookup returns a view into static data or a copy made from it.
 */
#include "base/layouttables.h"

#include <array>

namespace {

// Preview widths and positions are in twips, as the preview was drawn.
const LayoutRow kNumColumns[] = {
    {" 1. Thumbnails in 1 Column", "1", "", 1, 0},
    {" 2. Thumbnails in 2 Columns", "2", "", 2, 0},
    {" 3. Thumbnails in 3 Columns", "3", "", 3, 0},
    {" 4. Thumbnails in 4 Columns", "4", "", 4, 0},
    {" 5. Thumbnails in 5 Columns", "5", "", 5, 0},
    {" 6. Thumbnails in 6 Columns", "6", "", 6, 0},
    // One wide column: the preview shows a single bar.
    {" 7. Thumbnails in 1 Column, wide", "7", "", 1, 0},
};

// The value is where the subtitle stands below the largest image, not the
// image height itself. The preview moves the subtitle one way when a row is
// chosen and slightly differently when the row is found from a stored value.
const LayoutRow kMaximumImgHeight[] = {
    {" 1. Image: Largest Height in slideshow = 720 px", "840px", "", 1300, 1300},
    {" 2. Image: Largest Height in slideshow = 675 px", "780px", "", 1300, 1200},
    {" 3. Image: Largest Height in slideshow = 600 px", "705px", "", 1200, 1100},
    {" 4. Image: Largest Height in slideshow = 540 px", "645px", "", 1100, 1000},
    {" 5. Image: Largest Height in slideshow = 495 px", "600px", "", 1000, 900},
    {" 6. Image: Largest Height in slideshow = 480 px", "585px", "", 900, 800},
    {" 7. Image: Largest Height in slideshow = 420 px", "480px", "", 800, 700},
    {" 8. Image: Largest Height in slideshow = 380 px", "420px", "", 700, 700},
};

// The largest width and the legend width share their values; row 1 reads
// 680 px and sets 660px, leaving room for the legend's margins.
const LayoutRow kMaximumImgWidth[] = {
    {" 1. Image: Largest Width in slideshow =  680 px", "660px", "", 925, 0},
    {" 2. Image: Largest Width in slideshow =  720 px", "720px", "", 950, 0},
    {" 3. Image: Largest Width in slideshow =  760 px", "760px", "", 975, 0},
    {" 4. Image: Largest Width in slideshow =  800 px", "800px", "", 975, 0},
    {" 5. Image: Largest Width in slideshow =  900 px", "900px", "", 1000, 0},
    {" 6. Image: Largest Width in slideshow = 1024 px", "1024px", "", 1000, 0},
};

// Holds the same values, previews and widths as kMaximumImgWidth, row for row; only the shown text
// differs, and a change to a width in one table leaves the other as it was.
const LayoutRow kLegendWidth[] = {
    {" 1. Legend only: Width =  680 px", "660px", "", 925, 0},
    {" 2. Legend only: Width =  720 px", "720px", "", 950, 0},
    {" 3. Legend only: Width =  760 px", "760px", "", 975, 0},
    {" 4. Legend only: Width =  800 px", "800px", "", 975, 0},
    {" 5. Legend only: Width =  900 px", "900px", "", 1000, 0},
    {" 6. Legend only: Width = 1024 px", "1024px", "", 1000, 0},
};

// The preview is small: its font stops growing at 10 points.
const LayoutRow kLegendFontSize[] = {
    {" 1. Legend: Font Size = 09 px", "09px", "", 6, 0},
    {" 2. Legend: Font Size = 10 px", "10px", "", 7, 0},
    {" 3. Legend: Font Size = 11 px", "11px", "", 8, 0},
    {" 4. Legend: Font Size = 12 px", "12px", "", 9, 0},
    {" 5. Legend: Font Size = 14 px", "14px", "", 10, 0},
    {" 6. Legend: Font Size = 15 px", "15px", "", 10, 0},
    {" 7. Legend: Font Size = 16 px", "16px", "", 10, 0},
};

// The dark green of the pages reads too pale in the small preview, so the
// preview shows a deeper green.
const LayoutRow kLegendColor[] = {
    {" 1. Legend: Font Color = Grey", "#505050", "#505050", 0, 0},
    {" 2. Legend: Font Color = Black", "#000000", "#000000", 0, 0},
    {" 3. Legend: Font Color = Blue", "#154280", "#154280", 0, 0},
    {" 4. Legend: Font Color = Green", "#53751F", "#0D5C10", 0, 0},
    {" 5. Legend: Font color = Red", "#960000", "#960000", 0, 0},
};

// As in the legend colours, only the dark green row previews in a colour other than the value it
// sets; the start row 7 in kLists is the dark red entry, the eighth row.
const LayoutRow kTitleColor[] = {
    {" 1. SubTitle: Font Color Light Blue", "#0000D2", "#0000D2", 0, 0},
    {" 2. SubTitle: Font Color Black", "#000000", "#000000", 0, 0},
    {" 3. SubTitle: Font Color White", "#FFFFFF", "#FFFFFF", 0, 0},
    {" 4. SubTitle: Font Color Dark Blue", "#154280", "#154280", 0, 0},
    {" 5. SubTitle: Font Color Light Blue", "#CFE2F9", "#CFE2F9", 0, 0},
    {" 6. SubTitle: Font Color Dark Green", "#53751F", "#0D5C10", 0, 0},
    {" 7. SubTitle: Font Color Light Green ", "#DAFCA5", "#DAFCA5", 0, 0},
    {" 8. SubTitle: Font Color Dark Red", "#960000", "#960000", 0, 0},
    {" 9. SubTitle: Font Color Light Red", "#FF8B8B", "#FF8B8B", 0, 0},
};

// The start row 4 in kLists is the fifth row, dark red.
const LayoutRow kNavigationColor[] = {
    {" 1. Auto-Stop: Font Color Yellow", "#FFFF00", "#FFFF00", 0, 0},
    {" 2. Auto-Stop: Font Color Black", "#000000", "#000000", 0, 0},
    {" 3. Auto-Stop: Font Color Dark Blue", "#154280", "#154280", 0, 0},
    {" 4. Auto-Stop: Font Color Dark Green", "#53751F", "#0D5C10", 0, 0},
    {" 5. Auto-Stop: Font Color Dark Red", "#960000", "#960000", 0, 0},
    {" 6. Auto-Stop: Font Color White", "#FFFFFF", "#FFFFFF", 0, 0},
};

// Seconds per slide; the value is the interval in milliseconds.
const LayoutRow kDisplayTimePerSlide[] = {
    {" 1 ", "1000", "", 0, 0}, {" 2 ", "2000", "", 0, 0}, {" 3 ", "3000", "", 0, 0},
    {" 4 ", "4000", "", 0, 0}, {" 5 ", "5000", "", 0, 0}, {" 6 ", "6000", "", 0, 0},
    {" 7 ", "7000", "", 0, 0}, {" 8 ", "8000", "", 0, 0}, {" 9 ", "9000", "", 0, 0},
};

// Binds one list to its control name, its rows and the row it starts on; kLists holds one of these
// per LayoutList value.
struct ListInfo
{
    const char* name;
    // A view into one of the static tables above, so nothing is copied and it stays valid for the
    // program's life.
    std::span<const LayoutRow> rows;
    // 0-based: for cmbLegendFontSize, 3 picks the fourth row, the 12px font.
    int startRow;
};

// Indexed by LayoutList_Index, so the entries must stay in the enum's order; the gradient list has
// an empty span because its texts come from kGradientEntries.
const ListInfo kLists[kLayoutListCount] = {
    {"cmbNumColumns", kNumColumns, 0},
    {"cmbMaximumImgHeight", kMaximumImgHeight, 1},
    {"cmbMaximumImgWidth", kMaximumImgWidth, 1},
    {"cmbLegendWidth", kLegendWidth, 1},
    {"cmbLegendFontSize", kLegendFontSize, 3},
    {"cmbLegendColor", kLegendColor, 0},
    {"cmbTitleColor", kTitleColor, 7},
    {"cmbNavigationColor", kNavigationColor, 4},
    {"cmbDisplayTimePerSlide", kDisplayTimePerSlide, 1},
    {"cmbBackgroundGradient", {}, 0},
};

// The file names of one gradients row; a row without soft or reverse pictures
// repeats the names it has.
struct GradientNames
{
    // Bare file names with no folder; Gradients_Build puts the CSS folder in front of each.
    const char* normalBackground;
    const char* normalPreview;
    const char* softBackground;
    const char* softPreview;
    const char* reverseBackground;
    const char* reversePreview;
    const char* reverseSoftBackground;
    const char* reverseSoftPreview;
};

// Indexed by GradientEntry::row and copied in this order by Gradients_Build, so row n of the built
// list is row n here. Row 0 repeats its normal names in the soft columns and its reverse names in
// the reverse soft ones; the two solids repeat one pair in all four directions.
const GradientNames kGradientNames[kGradientRowCount] = {
    {"background_gradient.jpg", "gradient.jpg", "background_gradient.jpg", "gradient.jpg",
     "backgroundR_gradient.jpg", "gradientR.jpg", "backgroundR_gradient.jpg", "gradientR.jpg"},
    {"background_gradient_blue.jpg", "gradient_blue.jpg", "background_gradient_blue_a.jpg",
     "gradient_blue_a.jpg", "backgroundR_gradient_blue.jpg", "gradientR_blue.jpg",
     "backgroundR_gradient_blue_a.jpg", "gradientR_blue_a.jpg"},
    {"background_gradient_green.jpg", "gradient_green.jpg", "background_gradient_green_a.jpg",
     "gradient_green_a.jpg", "backgroundR_gradient_green.jpg", "gradientR_green.jpg",
     "backgroundR_gradient_green_a.jpg", "gradientR_green_a.jpg"},
    {"background_gradient_green_light.jpg", "gradient_green_light.jpg",
     "background_gradient_green_light_a.jpg", "gradient_green_light_a.jpg",
     "backgroundR_gradient_green_light.jpg", "gradientR_green_light.jpg",
     "backgroundR_gradient_green_light_a.jpg", "gradientR_green_light_a.jpg"},
    {"background_gradient_fall.jpg", "gradient_fall.jpg", "background_gradient_fall_a.jpg",
     "gradient_fall_a.jpg", "backgroundR_gradient_fall.jpg", "gradientR_fall.jpg",
     "backgroundR_gradient_fall_a.jpg", "gradientR_fall_a.jpg"},
    {"background_gradient_olive.jpg", "gradient_olive.jpg", "background_gradient_olive_a.jpg",
     "gradient_olive_a.jpg", "backgroundR_gradient_olive.jpg", "gradientR_olive.jpg",
     "backgroundR_gradient_olive_a.jpg", "gradientR_olive_a.jpg"},
    {"background_gradient_brown.jpg", "gradient_brown.jpg", "background_gradient_brown_a.jpg",
     "gradient_brown_a.jpg", "backgroundR_gradient_brown.jpg", "gradientR_brown.jpg",
     "backgroundR_gradient_brown_a.jpg", "gradientR_brown_a.jpg"},
    {"background_gradient_grey.jpg", "gradient_grey.jpg", "background_gradient_grey_a.jpg",
     "gradient_grey_a.jpg", "backgroundR_gradient_grey.jpg", "gradientR_grey.jpg",
     "backgroundR_gradient_grey_a.jpg", "gradientR_grey_a.jpg"},
    {"background_gradient_red.jpg", "gradient_red.jpg", "background_gradient_red_a.jpg", "gradient_red_a.jpg",
     "backgroundR_gradient_red.jpg", "gradientR_red.jpg", "backgroundR_gradient_red_a.jpg",
     "gradientR_red_a.jpg"},
    // White reverses onto the default reverse background; its reverse soft
    // preview is the soft one, the white fade looking the same either way up.
    {"background_gradient_white.jpg", "gradient_white.jpg", "background_gradient_white_a.jpg",
     "gradient_white_a.jpg", "backgroundR_gradient.jpg", "gradientR_white.jpg",
     "backgroundR_gradient_white_a.jpg", "gradient_white_a.jpg"},
    {"background_solid_white.jpg", "solid_white.jpg", "background_solid_white.jpg", "solid_white.jpg",
     "background_solid_white.jpg", "solid_white.jpg", "background_solid_white.jpg", "solid_white.jpg"},
    {"background_solid_black.jpg", "solid_black.jpg", "background_solid_black.jpg", "solid_black.jpg",
     "background_solid_black.jpg", "solid_black.jpg", "background_solid_black.jpg", "solid_black.jpg"},
};

// The default gradient and the two solids have no soft entry.
const GradientEntry kGradientEntries[kGradientEntryCount] = {
    {0, false, " - Default normal gradient"},    {1, false, " - Blue - normal gradient"},
    {1, true, " - Blue - soft gradient"},        {2, false, " - Green - normal gradient"},
    {2, true, " - Green - soft gradient"},       {3, false, " - Green Light - normal gradient"},
    {3, true, " - Green Light - soft gradient"}, {4, false, " - Fall normal gradient"},
    {4, true, " - Fall soft gradient"},          {5, false, " - Olive normal gradient"},
    {5, true, " - Olive soft gradient"},         {6, false, " - Brown normal gradient"},
    {6, true, " - Brown soft gradient"},         {7, false, " - Grey normal gradient"},
    {7, true, " - Grey soft gradient"},          {8, false, " - Red normal gradient"},
    {8, true, " - Red soft gradient"},           {9, false, " - White normal gradient"},
    {9, true, " - White soft gradient"},         {10, false, " - White normal solid"},
    {11, false, " - Black normal solid"},
};

} // namespace

QString LayoutList_Name(LayoutList list)
{
    // list must be one of the enum's values, as it indexes kLists directly; the name is converted
    // from Latin-1 on each call.
    return QString::fromLatin1(kLists[LayoutList_Index(list)].name);
}

std::span<const LayoutRow> LayoutList_Rows(LayoutList list)
{
    // For BackgroundGradient the span is empty, so a caller walking it gets no rows.
    return kLists[LayoutList_Index(list)].rows;
}

int LayoutList_StartRow(LayoutList list)
{
    // For BackgroundGradient this is 0.
    return kLists[LayoutList_Index(list)].startRow;
}

QList<QString> LayoutList_Texts(LayoutList list)
{
    // The texts are fixed: built once, and every AppState shares them.
    static const std::array<QList<QString>, kLayoutListCount> all = [] {
        std::array<QList<QString>, kLayoutListCount> lists;
        for (int n = 0; n < kLayoutListCount; ++n) {
            // The gradient list has no rows in kLists, so its texts are made from the entries
            // instead: entry 2 gives " 1 - Blue - soft gradient".
            if (LayoutList_At(n) == LayoutList::BackgroundGradient) {
                for (int i = 0; i < kGradientEntryCount; ++i)
                    lists[n].append(GradientEntry_Text(i));
            } else {
                // Each row's Latin-1 text is converted once here, in table order.
                for (const LayoutRow& row : LayoutList_Rows(LayoutList_At(n)))
                    lists[n].append(QString::fromLatin1(row.text));
            }
        }
        return lists;
    }();
    // Returns a copy, which QList's implicit sharing makes cheap until the caller changes it.
    return all[LayoutList_Index(list)];
}

// cssFolder is joined by plain concatenation, so it must end in a separator: "css/" and the first
// row give "css/background_gradient.jpg".
QList<GradientFiles> Gradients_Build(const QString& cssFolder)
{
    QList<GradientFiles> rows;
    rows.reserve(kGradientRowCount);
    const auto path = [&cssFolder](const char* name) -> QString {
        return cssFolder + QString::fromLatin1(name);
    };
    // One GradientFiles per name row, in table order; the braces fill the members in declaration
    // order, which GradientNames and GradientFiles share.
    for (const GradientNames& n : kGradientNames) {
        rows.append({path(n.normalBackground), path(n.normalPreview), path(n.softBackground),
                     path(n.softPreview), path(n.reverseBackground), path(n.reversePreview),
                     path(n.reverseSoftBackground), path(n.reverseSoftPreview)});
    }
    return rows;
}

QList<QString> GradientFiles_CheckOrder(const GradientFiles& f)
{
    // Not the struct's member order: here the reverse pair comes before the soft pair.
    return {f.NormalBackground, f.NormalPreview, f.ReverseBackground,     f.ReversePreview,
            f.SoftBackground,   f.SoftPreview,   f.ReverseSoftBackground, f.ReverseSoftPreview};
}

const GradientEntry* GradientEntry_At(int index)
{
    // Any index outside 0 to 20 gives nullptr rather than reading past the array.
    if (index < 0 || index >= kGradientEntryCount)
        return nullptr;
    return &kGradientEntries[index];
}

QString GradientEntry_Text(int index)
{
    const GradientEntry* entry = GradientEntry_At(index);
    // An index out of range gives an empty text.
    if (!entry)
        return {};
    // Entry 0 gives " 0 - Default normal gradient": a blank, the row number, then the suffix,
    // which begins with its own blank.
    return u' ' + QString::number(entry->row) + QString::fromLatin1(entry->suffix);
}

void GradientEntry_Files(const GradientFiles& files, bool soft, int direction, QString& background,
                         QString& preview)
{
    // Only 1 means reverse; 0 and any other value take the normal files.
    const bool reverse = direction == 1;
    // For rows without soft pictures the soft fields hold the normal or reverse names, so soft
    // still yields existing files.
    if (soft) {
        background = reverse ? files.ReverseSoftBackground : files.SoftBackground;
        preview = reverse ? files.ReverseSoftPreview : files.SoftPreview;
    } else {
        background = reverse ? files.ReverseBackground : files.NormalBackground;
        preview = reverse ? files.ReversePreview : files.NormalPreview;
    }
}

// Compares bare names, not paths, with exact case, and returns the first entry that matches,
// walking in entry order.
int GradientEntry_IndexOfPreview(const QString& name)
{
    for (int i = 0; i < kGradientEntryCount; ++i) {
        const GradientEntry& e = kGradientEntries[i];
        const GradientNames& n = kGradientNames[e.row];
        // The entry's soft flag picks the column, so "gradient_blue_a.jpg" matches only entry 2
        // (row 1, soft). Reverse previews are never compared, so a reverse name gives -1.
        if (name == QLatin1String(e.soft ? n.softPreview : n.normalPreview))
            return i;
    }
    return -1;
}
