#pragma once

#include "base/result.h"

#include <QString>

struct SlideshowServices;

// Carrying the layout state back into the slideshow's page text and its column
// style sheet. The page is addressed by numbered lines ("[006]<title>...") and
// the style sheet by marker words on the lines.

// Writes text (followed by CR LF) over LayoutFolder + "jas_N-col.css", replacing
// a read-only file too. False for an empty text, when no slideshow folder is
// known, or when the write fails.
[[nodiscard]] bool ColumnCss_Write(SlideshowServices& with, int columns, const QString& text,
                                   QString* error = nullptr);

// tagged with its line n replaced by line (which carries its own tag and ends
// with CR LF), entity-encoded when encode is set; two surplus CR LF are added
// at the end for a later clean-up to remove. Empty when tagged has no line n.
QString TaggedLine_Replace(const QString& tagged, int n, const QString& line, bool encode);

// Rewrites PHPtext (title, subtitle, copyright, column sheet link, gradients,
// login include) and the column style sheet file from the layout state, then
// stores the layout settings. Any failure stops the update where it happened
// and leaves the page text as it was; the result says where.
Result<> SystemFiles_Update(SlideshowServices& with);
// SystemFiles_Update, its failure told to the user. False when it failed.
bool SystemFiles_UpdateOrReport(SlideshowServices& with);
