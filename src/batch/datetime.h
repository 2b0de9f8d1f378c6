#pragma once

#include "base/result.h"

#include <QDateTime>
#include <QString>

#include <optional>

class ImageFileList;
class Prompter;
class StatusLine;

// Date and time stamping of the batch mode's date-time panel: the
// modification time of the selected files of the image file list. Creation
// and access times are left alone; nothing here can be undone.

// A local date and time typed by the user: the system locale's short date and
// time forms (as the panel's boxes show them, seconds optional) or ISO
// "yyyy-mm-dd hh:mm[:ss]". nullopt when the text is neither.
std::optional<QDateTime> DateTime_Parse(const QString& text);

// The outcome of stamping one file.
// Sets path's modification time to the local date and time in text. Fails
// for a missing or read-only file and for a text DateTime_Parse cannot read.
Result<> File_SetDateTime(const QString& path, const QString& text);
// The same with a moment already read.
Result<> File_SetModified(const QString& path, const QDateTime& when);

// The moment a photo was taken, from the EXIF DateTimeOriginal of a JPEG file
// (DateTimeDigitized when the camera wrote only that), as local time.
// nullopt for another file or a photo without it.
std::optional<QDateTime> Photo_DateTaken(const QString& path);

// What the date-time panel's Action does with each selected file.
enum class StampSource
{
    TypedDateTime,
    PhotoDate
};

// The click of cmdDateTimeAction: asks first, then stamps every selected file
// of the image file list with date + " " + time (or its photo date). The
// status line reports the whole run; files that failed are listed in a
// message box with their reasons. Returns the number of files stamped.
int DateTime_Action(const ImageFileList& files, StatusLine& status, Prompter& prompter, const QString& date,
                    const QString& time, StampSource source = StampSource::TypedDateTime);
