#pragma once

#include "base/result.h"
#include "slideshow/displaycopies.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

class FolderListing;
class ImageFileList;
class Prompter;
class SlideshowDocument;
struct SlideshowLayout;

// What a save needs besides the document it writes: who it asks and tells,
// where the templates are, and the steps the program attaches (the display
// copies). The program makes one from its state (SaveServices_Of); a test or
// a tool can make its own.
struct SaveServices
{
    explicit SaveServices(Prompter& asker) : prompter(asker) {}

    Prompter& prompter;
    QString programFolder;     // holds css/ with the templates
    int fileInfoFontSize = 10; // the FileInfo suffix's font size, in pixels
    bool loaded = false;       // a slideshow was opened (the project's state)
    // The image file list, whose held reading of the slideshow's folder a
    // save takes instead of reading the folder again; null: read it.
    const ImageFileList* folderList = nullptr;
    // The status line's new text.
    std::function<void(const QString&)> status = [](const QString&) {};
    // The display copies step: the page to write, the copies made for it.
    // Empty: no copies, the page as it is.
    std::function<DisplayCopiesSave(const QString& page)> displayCopies;
    // Tells the user about copies that failed, after the save.
    std::function<void(const DisplayCopiesResult&)> reportCopies;
};

// Writing the loaded slideshow back to its folder, at three depths: the legend
// block alone, the JavaScript file alone, and the whole project.

// The legend block from the Java file list, in list order: one entry per image
// whose file is in the slideshow's folder, each with its legend (the record of
// that file name) and FileInfo suffix, entries separated by "," CR LF. Images
// missing from the folder are left out. What the main window's image file list
// shows (another folder, batch mode's every file) makes no difference.
// Built from the document, the reading of its folder and the FileInfo
// suffix's font size.
QString LegendBlock_Build(const SlideshowDocument& document, const FolderListing& folder,
                          int fileInfoFontSize);

// Writes _jas.js from the templates and a rebuilt legend block. Fails, with
// the reason, when a template cannot be read or the file cannot be written;
// SlideshowChanged is left alone either way. The caller tells the user.
// The folder read is the slideshow's, or with none yet, the image file list's.
Result<> JavaScript_Write(SlideshowDocument& document, const SaveServices& with);

// Checks the whole project, then writes _jas.js, _jas.php, the column style
// sheet and the index pages. Succeeds when everything was written; a failure
// carries its reason (the file and why). The outcome is also shown in the
// main window's status line, and a failure in a message box. With no
// slideshow loaded it says so there and changes nothing, SlideshowChanged
// included.
Result<> SlideShowProject_Save(SlideshowDocument& document, const SaveServices& with);

// js with the display interval after "timeForSlideInSlideshow : " set to
// DisplayInterval ("2000" when that is not "1000" to "9000"); the old number
// after the key is replaced whole, whatever its length.
QString JavaScript_SetDisplayInterval(const SlideshowLayout& layout, const QString& js);

// js with its first "this.stopSlideshow();" commented out, so the slideshow
// starts over after the last image; unchanged when that is done already.
QString JavaScript_ActivateReplay(const QString& js);

// A file's date and time as legends show it: the user's short date format, a
// blank, and the long time format.
QString FileDate_Text(const QDateTime& modified);

// FileDate_Text for many files in a row: the locale and its formats are made
// once, and the local time comes straight from the C library rather than a
// fresh time-zone look-up per file. Gives exactly FileDate_Text's text.
class FileDateText final
{
  public:
    FileDateText();
    // The text for a modification time in seconds since the epoch (and the
    // milliseconds within that second).
    QString text(qint64 secs, int msecs);

  private:
    QLocale m_locale;
    QString m_format;
    bool m_wholeSeconds = true;
    qint64 m_lastSecs = 0;
    bool m_haveLast = false;
    QString m_last;
};
