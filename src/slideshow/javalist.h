#pragma once

#include <QString>

struct SlideshowServices;
class Prompter;

// The operations on the Java file list (document.List1): the slideshow's images in
// slideshow order. They change its order or membership, keep ImageFileRecords
// in step and, most of them, write _jas.js so the file on disk follows the
// list. Every one of them is linear in the length of the lists.
//
//   void JavaScript_MoveBlock(SlideshowServices& with, const QString& direction);
//   void JavaScript_SortList(SlideshowServices& with);
//   void JavaScript_InvertList(SlideshowServices& with);
//   void JavaScript_RemoveFile(SlideshowServices& with, const QString& name);
//   void JavaScript_AddFile(SlideshowServices& with, const QString& name, const QString& singleImageFile =
//   {}); void JavaScript_Reset(SlideshowServices& with); void FileLists_Compare(SlideshowServices& with);
// The counts FileLists_Compare shows in the info line, without touching the
// selections: after a change to the Java file list the line must not show
// the old ones. notIncluded below 0: counted here.
void FileLists_ShowCounts(SlideshowServices& with, int notIncluded = -1);
//   bool FileTitle_IsInvalid(Prompter& prompter, const QString& title);
//   bool JavaScript_WriteList(SlideshowServices& with);
//   void JavaFileList_RebuildFromImageFiles(SlideshowServices& with);
//   void JavaFileList_Rebuild(SlideshowServices& with);

// Moves the first run of selected entries one place "UP" or "DOWN" (any case,
// blanks around it ignored); later runs are deselected. With nothing
// selected, DOWN moves the first entry down. Writes nothing to disk.
void JavaScript_MoveBlock(SlideshowServices& with, const QString& direction);

// With the sort button showing "Sort List": asks, then sorts the list without
// regard to case, remembering the order before (lstDummyUndoSort), and writes
// _jas.js. With "Undo Sort": puts the remembered order back (the file keeps
// the sorted order until the next write).
void JavaScript_SortList(SlideshowServices& with);

// Reverses the list (empty entries dropped) and writes _jas.js.
void JavaScript_InvertList(SlideshowServices& with);

// Takes name out of the Java file list, or every selected entry when name is
// empty; the file keeps its legend in ImageFileRecords, so adding it again
// brings the legend back. Compares the lists and writes _jas.js.
void JavaScript_RemoveFile(SlideshowServices& with, const QString& name);

// Appends name (or, when name is empty, singleImageFile: the file the single
// image window shows) to the Java file list. A legend that was the
// not-included text becomes "legend.". A file that is not in the image file
// list ends the operation without a message.
void JavaScript_AddFile(SlideshowServices& with, const QString& name, const QString& singleImageFile = {});

// After two warnings (Cancel the default of both): the Java file list becomes
// every image file, each with the legend "legend.", and _jas.js is written.
void JavaScript_Reset(SlideshowServices& with);

// Selects exactly the image files that are not in the Java file list, sets the
// records' InJavaScript flags and shows the counts in the status line. Both
// lists are read again first; when the folder's files changed, the records
// follow their files by name.
void FileLists_Compare(SlideshowServices& with);

// True, after its message, when a file title is empty or holds one of the
// characters {}()<>/\|?#%&*," that cannot stand in a slideshow.
bool FileTitle_IsInvalid(Prompter& prompter, const QString& title);

// _jas.js from the Java file list (JavaScript_Write). An empty list is not
// written (true, nothing to do): that would wipe every legend from the file,
// and a save refuses it too. False, with the reason in the status line, when
// the write failed.
bool JavaScript_WriteList(SlideshowServices& with);

// The Java file list built afresh from every image of the image file list, in
// its order, each with the legend "legend.", and the slideshow marked loaded
// (a new slideshow's JavaScript).
void JavaFileList_RebuildFromImageFiles(SlideshowServices& with);
// The same, with the legend box idle and the main window told (a reset
// JavaScript; the image list's "Add Selected Files(s) To JavaScript..." while
// RebuildJavaFileList is set).
void JavaFileList_Rebuild(SlideshowServices& with);
