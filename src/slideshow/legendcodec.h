#pragma once

#include "base/listmodel.h"
#include "base/project.h"

#include <QByteArray>
#include <QList>
#include <QString>

class Prompter;
class SlideshowDocument;

// Legends and page texts travel in three forms: the edit form of the legend
// text boxes (CR LF line breaks), the stored form kept in memory and in the
// legend block ("<BR>" line breaks, single quotes for double quotes) and the
// file form written to _jas.js and _jas.php (stored form with HTML entities).
// These routines convert between them and find file names in the lists. None
// of them raises: a failure gives an empty text, -1 or the default legend.

// Trims blanks (spaces only; a TAB is not a blank) and, as asked: drops CR LF
// pairs at the start or the end, deletes TABs (then runs of blanks become one
// blank), deletes every CR, LF and TAB (then runs of blanks become one blank).
// No blank takes the place of a deleted line break.
QString Text_Clean(const QString& text, bool stripLeadingBreaks, bool stripTrailingBreaks, bool removeTabs,
                   bool removeAllBreaks);

// encode: the special characters of legends and page texts to their HTML
// entities, and every other character outside ASCII to a numeric reference
// ("&#252;"), so the text is plain ASCII and reads alike in any code page;
// otherwise the entities, and numeric references (decimal or hexadecimal) to
// characters outside ASCII, back to characters. "£" and "™" are only ever
// encoded, "&#64;" only ever decoded. A pure function.
QString Text_ConvertEntities(const QString& text, bool encode);
// The bytes of a system file a save writes: Text_ConvertEntities(text, true)
// (plain ASCII, so each character one byte) and a closing CR LF, made in one
// pass without the encoded text as a second copy of a text of megabytes.
QByteArray Text_EncodeEntitiesLine(const QString& text);
// The same encoding of text appended to out, without the line break: a text
// encoded in pieces gives the bytes of the whole (no entity spans a CR LF).
void Text_EncodeEntitiesAppend(QStringView text, QByteArray& out);

// toStored: CR LF becomes "<BR>"; otherwise "<BR>" in any case becomes CR LF.
// Either way double quotes become single quotes, which the legend block's
// quoting cannot hold.
QString Legend_ConvertBreaks(const QString& text, bool toStored);

// The number of lines of a legend in either form: 0 for a legend without a
// break, else the breaks plus one. Above five it tells the user so (the
// caller decides what to refuse) and returns the count all the same.
int Legend_CountLines(Prompter& prompter, const QString& legend);

// The legend the record of an image outside the slideshow carries.
QString Legend_NotIncludedText();

// The stored legend of an image file, cleaned for the legend block; "legend"
// when the file has no record.
QString Legend_Get(const ImageFileList& imageFiles, const SlideshowDocument& document,
                   const QString& fileName);

// The index of the first entry equal to name without regard to case, or -1.
// The name as it is first (line breaks and every ">" dropped, blanks inside
// kept: two blanks make another name), then cleaned of runs of blanks.
int ImageFileList_IndexOf(const ImageFileList& imageFiles, const QString& name);
int JavaFileList_IndexOf(const SlideshowDocument& document, const QString& name);     // its List1
int ImageFileRecords_IndexOf(const SlideshowDocument& document, const QString& name); // by FileName

// The file-name part of a list entry such as "name > date": the text before
// the first ">", trimmed of blanks (the whole text trimmed when there is none).
QString ListEntry_FileName(const QString& text);

// The name with everything after its first "." in lower case
// ("Photo.Final.JPG" gives "Photo.final.jpg"); a name without "." unchanged.
QString FileName_LowerExtension(const QString& name);
