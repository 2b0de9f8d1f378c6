#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One line of an exported or printed list: a file (or, for the directory
// list, a folder) with what the list shows of it.
struct ListedFile
{
    QString name;    // as the list shows it (a folder list: the path below the listed folder)
    qint64 size = 0; // bytes; 0 shows as an empty size
    QDateTime modified;
};

// The entries of the image file list as found in its folder, in list order.
// An entry whose file is gone meanwhile keeps its name, with no size or date.
QList<ListedFile> ImageFileList_Listing(const QString& folder, const QStringList& names);

// The folders below folder, sorted by name without regard to case; with
// subFolders, each folder is followed by its own folders, depth first, named
// by their path below folder ("Trips/2019"). Symbolic links to folders are
// not followed, so a link pointing upwards cannot make the list endless.
QList<ListedFile> DirectoryList_Listing(const QString& folder, bool subFolders);

// A name as the lists show it: the first character in upper case, the rest
// in lower case ("pHOTO.JPG" gives "Photo.jpg").
QString FileName_Capitalised(const QString& name);

// A size in bytes with thousands grouped ("1,234,567" in an English locale);
// 0 gives an empty text.
QString FileSize_Text(qint64 bytes);

// "13. December 2026" + separator + "14:05:09": the present date and time as
// the list headers show them (full month name of the user's language).
QString ListDate_Text(const QDateTime& now, const QString& separator);

// The folder path as the list headers show it: in capitals.
QString ListFolder_Text(const QString& folder);
