#pragma once

#include <QString>

class ImageFileList;
class ListModel;
class SlideshowDocument;
struct LegendServices;
struct ProgramFlags;

// The work behind the single image window (frmImg) that does not need the
// window: the legend it edits, including or removing its image, the list
// selections of a thumbnail click and the legend page of "View as HTML".

// The five uses of the window.
enum class SingleImageUse
{
    SelectedView,
    EditorPreview,
    Thumbnail,
    EnlargedJava,
    EnlargedFile
};

// Selects name in list (entries equal to it without regard to case). Without
// keep every other entry is deselected first; with keep the entry is added
// and only the first run of selected entries stays.
void FileList_SelectByName(ListModel& list, const QString& name, bool keep);

// The image file record's legend of a file, in edit form; empty when the
// file is not in the image file list (found is false then).
QString SingleImage_Legend(const ImageFileList& imageFiles, const SlideshowDocument& document,
                           const QString& fileName, bool* found = nullptr);

// Accept & Close: after an edit in the box (legendEdited) asks "Save
// changes?" first; No keeps everything and returns false. The legend gets a
// full stop at its end and becomes the record's legend; _jas.js is written.
// The box text to show afterwards comes back through editText.
bool SingleImage_Accept(const LegendServices& with, const QString& fileName, QString& editText,
                        bool& legendEdited);

// Shift-click on the enlarged picture of an image that is not in the
// slideshow: the image joins the Java file list and _jas.js is written.
void SingleImage_Include(const LegendServices& with, const QString& fileName);
// Shift-click otherwise: the lists compared and _jas.js written.
void SingleImage_Refresh(const LegendServices& with);
// Remove Image: the file leaves the Java file list (it keeps its legend).
void SingleImage_Remove(const LegendServices& with, const QString& fileName);

// View as HTML: writes the legend page of fileName with the box's legend
// into the cache folder and returns its path; empty (with error) when it
// cannot be written.
QString LegendPage_Write(const ImageFileList& imageFiles, const ProgramFlags& flags, const QString& fileName,
                         const QString& editText, QString* error = nullptr);
// html with every "<" that a browser would not take for the start of a tag
// (one not followed by a letter, "/", "!" or "?") as "&lt;".
QString Html_EscapeStrayLessThan(const QString& html);
// The page's text (four lines, each ended by CR LF, the last one's added by the write).
QString LegendPage_Text(const ImageFileList& imageFiles, const ProgramFlags& flags, const QString& fileName,
                        const QString& editText);
