#pragma once

#include "base/layouttables.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

// The small layout preview is drawn twice, in the layout editor and on the
// main window, under control names that differ between the two (the main
// window's copy came later and was named apart). This table is the one place
// that says which elements the preview has, what each is called in either
// window and which list of the layout editor a click on it focuses.

enum class PreviewPlace
{
    Editor,
    MainWindow,
};

enum class PreviewElement
{
    Picture, // the gradient picture the other elements lie on
    Legend,
    Columns,  // one bar per thumbnail column
    Auto,     // the Auto/Stop caption
    Interval, // the seconds per slide
    SubTitle,
    HeightStrip, // transparent strip along the right edge: the largest image height
    WidthStrip,  // transparent strip along the bottom edge: the largest image width
};

struct PreviewElementRow
{
    PreviewElement element;
    const char* editorName;
    const char* mainName;
    LayoutList list; // the list a click on the element focuses
};

// Every element, the picture first.
std::span<const PreviewElementRow> PreviewElement_Rows();
// The element's control name in a window.
QString PreviewElement_Name(PreviewElement element, PreviewPlace place);
// The list a click on the element named name in a window focuses; nullopt for
// a name that is no preview element there.
std::optional<LayoutList> PreviewElement_ListOf(PreviewPlace place, const QString& name);
// The control names of all elements in a window, in table order.
QStringList PreviewElement_NamesIn(PreviewPlace place);
