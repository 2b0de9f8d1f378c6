#include "layout/layoutpreview.h"

LayoutPreview::LayoutPreview()
{
    // The lists always hold their rows, so that the state read from a
    // slideshow can be shown before the editor was ever opened.
    for (int i = 0; i < kLayoutListCount; ++i) {
        const LayoutList list = LayoutList_At(i);
        rows[i] = LayoutList_Texts(list);
        selected[i] = LayoutList_StartRow(list);
    }
}

QString LayoutPreview::selectedText(LayoutList list) const
{
    const int i = LayoutList_Index(list);
    const int row = selected[i];
    return row >= 0 && row < rows[i].size() ? rows[i].at(row) : QString();
}
