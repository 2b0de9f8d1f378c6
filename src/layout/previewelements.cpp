/*
 * Maps each preview element to its control name in the layout editor and on the main window, and
 * to the layout list a click on it focuses, all from one fixed table. Every lookup scans the table
 * in order, and no state is kept, so calls need no order.
 */
#include "layout/previewelements.h"

namespace {

// clang-format off
constexpr PreviewElementRow kPreviewElements[] = {
    //  element                        editor            main window             list
    {PreviewElement::Picture,     "ImgGradient",     "ImgGradient_main",     LayoutList::BackgroundGradient},
    {PreviewElement::Legend,      "lblLegend",       "lblLegend_main",       LayoutList::LegendWidth},
    {PreviewElement::Columns,     "lblNumColumns",   "lblNumColumns_main",   LayoutList::NumColumns},
    {PreviewElement::Auto,        "lblAuto",         "lblauto_main",         LayoutList::NavigationColor},
    {PreviewElement::Interval,    "lblTimePerSlide", "lblTimePerSlide_main", LayoutList::DisplayTimePerSlide},
    {PreviewElement::SubTitle,    "lblSubTitleX",    "lblSubTitle_main",     LayoutList::TitleColor},
    {PreviewElement::HeightStrip, "lblHeightDummy",  "lblHeight_dummy",      LayoutList::MaximumImgHeight},
    {PreviewElement::WidthStrip,  "lblWidthDummy",   "lblWidth_dummy",       LayoutList::MaximumImgWidth},
};
// clang-format on

const char* Row_Name(const PreviewElementRow& row, PreviewPlace place)
{
    // Any place other than Editor takes the main window's name.
    return place == PreviewPlace::Editor ? row.editorName : row.mainName;
}

} // namespace

std::span<const PreviewElementRow> PreviewElement_Rows()
{
    return kPreviewElements;
}

QString PreviewElement_Name(PreviewElement element, PreviewPlace place)
{
    for (const PreviewElementRow& row : kPreviewElements)
        if (row.element == element)
            return QString::fromLatin1(Row_Name(row, place));
    // An element without a table row gives an empty name.
    return {};
}

std::optional<LayoutList> PreviewElement_ListOf(PreviewPlace place, const QString& name)
{
    // The comparison keeps letter case, so "lblAuto_main" matches nothing on the main window,
    // whose control is "lblauto_main".
    for (const PreviewElementRow& row : kPreviewElements)
        if (name == QLatin1String(Row_Name(row, place)))
            return row.list;
    // A name from the other window only, such as "lblLegend" asked of MainWindow, gives nullopt.
    return std::nullopt;
}

QStringList PreviewElement_NamesIn(PreviewPlace place)
{
    QStringList names;
    // The names keep the order of PreviewElement_Rows, so name i belongs to row i.
    for (const PreviewElementRow& row : kPreviewElements)
        names.append(QString::fromLatin1(Row_Name(row, place)));
    return names;
}
