#pragma once

#include <QString>
#include <QStringList>

class ImageFileList;
class ListModel;
class Prompter;
class StatusLine;

// File names that are safe on a web server, and the main window's two renaming
// buttons. Slideshow pages refer to their images by name, so a name must hold
// nothing a server or a browser reads differently.

// The name with the Danish letters spelt out (æ ae, ø oe, å aa, Æ AE, Ø OE,
// Å AA), every bracket or parenthesis made a hyphen and < > : \ / | ? * and the
// double quote removed. When that changed the name and the result equals an
// entry of imageFiles (exactly), the result gets "_" and that entry's position
// in two digits before its extension, its other dots dropped. A final ".JPG"
// becomes ".jpg". The argument is left as it is.
QString FileName_ReplaceIllegalChrs(const QStringList& imageFiles, const QString& name);

// Renames every file of list whose name needs correcting, in folder (ending in
// "/"), re-reading the list after each rename. Unless silent, the count is
// reported in a message box. Returns the number of files renamed, or -1 when a
// rename failed (the walk stops there, with the reason in status and no
// message; earlier renames stay). No rename ever replaces another file.
int FileName_CorrectAll(ImageFileList& list, StatusLine& status, Prompter& prompter, const QString& folder,
                        bool silent);

// "Change File Name": renames the current, selected file of the image file
// list to a name the user types. Refused while a slideshow's JavaScript is
// loaded (javaList not empty), for a name in use (also in another letter
// case), and for a name that would reach outside the folder; nothing is ever
// overwritten.
void FileName_Change(ImageFileList& files, const ListModel& javaList, Prompter& prompter);

// The main window's buttons cmdValidateTitles(index): 0 "Correct Illegal File
// Names" (FileName_CorrectAll on files, reporting), 1 "Change File Name".
void ValidateTitles_Click(ImageFileList& files, const ListModel& javaList, StatusLine& status,
                          Prompter& prompter, int index);
