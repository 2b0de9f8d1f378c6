#pragma once

#include "base/legendentry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Prompter;
struct SlideshowLayout;
struct SlideshowProject;

// The steps opening and saving share on the slideshow's system files: the
// guards that keep Pelmark from writing through a link or over a file it may
// not replace, the column style sheet, the side files beside _jas.js and the
// display interval the JavaScript carries.

// The lines joined, each followed by CR LF.
QString Lines_Join(const QStringList& lines);

// The number after "timeForSlideInSlideshow : " (the milliseconds per slide),
// all its digits; empty when the key is missing or no digit follows it.
QString JavaScript_GetDisplayInterval(const QString& jsText);
// True for the intervals the slideshow knows: "1000" to "9000", whole seconds.
bool DisplayInterval_IsValid(const QString& interval);
// Leaves a valid DisplayInterval alone; any other becomes "2000" (with
// DisplayTimePerSlideIndex 1). The interval it replaced, when it had to; the
// caller tells the user (DisplayInterval_ReplacedText on the status line).
std::optional<QString> DisplayInterval_Ensure(SlideshowLayout& layout);
QString DisplayInterval_ReplacedText(const QString& was);

// The text of the layout folder's jas_N-col.css, lines followed by CR LF,
// also kept in ss.CSStext; empty, after a message, when it cannot be read.
QString ColumnCss_Read(Prompter& prompter, SlideshowProject& ss, int columns);

// The first system file of the slideshow folder (or its _layout folder, or a
// file in it) that is a symbolic link leading out of the folder; empty when
// there is none. Pelmark never writes through such a link.
QString SystemFiles_LinkOutside(const QString& slideshowFolder);
// True, after telling the user which link it is, when SystemFiles_LinkOutside
// finds one: the caller then writes nothing.
bool SystemFiles_RefuseLinks(Prompter& prompter, const QString& slideshowFolder);

// The side files Pelmark keeps beside _jas.js: the lines of the image list
// that opening could not read (word for word, added to, never replaced), and
// the legends of images that are missing from the folder.
QString UnreadLinesFile_Name();
QString MissingLegendsFile_Name();

// The first system file of the slideshow folder that must not be touched,
// with the reason: one that exists but cannot be read (taking it for missing
// would replace the user's file by a default), or a _jas.js or _jas.php that
// is read-only (the user protected it). Empty when there is none.
QString SystemFiles_Unusable(const QString& slideshowFolder, QString* reason = nullptr);
// True, after telling the user which file it is and why, when
// SystemFiles_Unusable finds one: the caller then changes nothing.
bool SystemFiles_RefuseUnusable(Prompter& prompter, const QString& slideshowFolder);

// The legends of images missing from the folder as the side file keeps them
// (entries as the legend block writes them); the file's entries read back.
QString MissingLegends_Text(const QList<LegendBlockEntry>& entries);
QList<LegendBlockEntry> MissingLegends_Read(const QString& slideshowFolder);
