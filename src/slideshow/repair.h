#pragma once

#include <QString>

struct SlideshowServices;

// Brings the system files of an opened slideshow up to the current layout:
// replaces the column style sheets when one differs from its template, adds
// the viewport, favicon and gradient lines the page lacks, renames the old
// gradient comment, forces the UTF-8 character set, checks the JavaScript and
// the page length. Returns the page text to use. A slideshow whose JavaScript
// is unusable sets flags.ProgramEnding and asks the main window to close.
QString SystemFiles_Repair(SlideshowServices& with, const QString& phpText);

// The size check of the style sheets: true when a sheet of the layout folder
// is missing or differs from its template by 11 bytes or more.
bool ColumnCssFiles_NeedRepair(const QString& layoutFolder, const QString& templateFolder);
