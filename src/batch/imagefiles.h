#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ImageFileList;
class Prompter;
class SettingsStore;
class SlideshowDocument;
class StatusLine;
struct ImageFileRecord;

// Adding image files to a slideshow folder and deleting the ones the
// slideshow does not use, with the image-file records kept in step with the
// image file list.

// What adding and deleting image files works on.
struct ImageFileServices
{
    ImageFileList& files;        // the image file list (File1) and its folder
    SlideshowDocument& document; // the image-file records and the Java file list
    SettingsStore& settings;     // the folder the last import came from
    StatusLine& status;
    Prompter& prompter;
};

// "Add New Files": copies image files chosen in the open-file dialog into the
// folder of the image file list under their corrected names. A name already in
// the folder is replaced only after the user said Yes. Returns the number of
// files chosen (0 when cancelled).
int ImageFiles_Add(const ImageFileServices& with);
// The copying half of "Add New Files" for files chosen elsewhere (dropped on
// the image file list from a file manager): the same corrected names, the
// same question before a name in the folder is replaced. Returns
// chosen.size().
int ImageFiles_AddFrom(const ImageFileServices& with, const QStringList& chosen);

// "Detete Files": moves the selected files that are not in the Java file list
// to the desktop trash (where a file manager can restore them). Returns the
// last index of the remaining records (-1 when none remain), 0 when cancelled.
// compareLists (FileLists_Compare) runs once the records are updated, before
// the status text of the deletion is set.
int ImageFiles_Delete(const ImageFileServices& with, const std::function<void()>& compareLists);

// Rebuilds records (ImageFileRecords) to match the image file list files
// again, files read afresh first: a record
// whose FileName equals an entry exactly is kept whole, a new entry gets a new
// record with the legend "Legend for image: " + name (or, with separator,
// "Slideshow separator: " + name). False on an error.
bool ImageFileRecords_Rebuild(ImageFileList& files, QList<ImageFileRecord>& records, bool separator);

// Moves path to the user's trash as the freedesktop.org trash does (the file
// under Trash/files, a .trashinfo with its former place and the time under
// Trash/info). False, with the reason, when it cannot; the file then stays.
[[nodiscard]] bool File_MoveToTrash(const QString& path, QString* error, QString* pathInTrash = nullptr);
