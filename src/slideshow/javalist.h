#pragma once

#include <QString>

class AppState;
class Prompter;

// The operations on the Java file list (app.List1): the slideshow's images in
// slideshow order. They change its order or membership, keep ImageFileRecords
// in step and, most of them, write _jas.js so the file on disk follows the
// list. Every one of them is linear in the length of the lists.
//
//   void JavaScript_MoveBlock(AppState& app, const QString& direction);
//   void JavaScript_SortList(AppState& app);
//   void JavaScript_InvertList(AppState& app);
//   void JavaScript_RemoveFile(AppState& app, const QString& name);
//   void JavaScript_AddFile(AppState& app, const QString& name, const QString& singleImageFile = {});
//   void JavaScript_Reset(AppState& app);
//   void FileLists_Compare(AppState& app);
// The counts FileLists_Compare shows in the info line, without touching the
// selections: after a change to the Java file list the line must not show
// the old ones. notIncluded below 0: counted here.
void FileLists_ShowCounts(AppState& app, int notIncluded = -1);
//   bool FileTitle_IsInvalid(Prompter& prompter, const QString& title);
//   bool JavaScript_WriteList(AppState& app);
//   void JavaFileList_RebuildFromImageFiles(AppState& app);
//   void JavaFileList_Rebuild(AppState& app);

// Moves the first run of selected entries one place "UP" or "DOWN" (any case,
// blanks around it ignored); later runs are deselected. With nothing
// selected, DOWN moves the first entry down. Writes nothing to disk.
void JavaScript_MoveBlock(AppState& app, const QString& direction);

// With the sort button showing "Sort List": asks, then sorts the list without
// regard to case, remembering the order before (lstDummyUndoSort), and writes
// _jas.js. With "Undo Sort": puts the remembered order back (the file keeps
// the sorted order until the next write).
void JavaScript_SortList(AppState& app);

// Reverses the list (empty entries dropped) and writes _jas.js.
void JavaScript_InvertList(AppState& app);

// Takes name out of the Java file list, or every selected entry when name is
// empty; the file keeps its legend in ImageFileRecords, so adding it again
// brings the legend back. Compares the lists and writes _jas.js.
void JavaScript_RemoveFile(AppState& app, const QString& name);

// Appends name (or, when name is empty, singleImageFile: the file the single
// image window shows) to the Java file list. A legend that was the
// not-included text becomes "legend.". A file that is not in the image file
// list ends the operation without a message.
void JavaScript_AddFile(AppState& app, const QString& name, const QString& singleImageFile = {});

// After two warnings (Cancel the default of both): the Java file list becomes
// every image file, each with the legend "legend.", and _jas.js is written.
void JavaScript_Reset(AppState& app);

// Selects exactly the image files that are not in the Java file list, sets the
// records' InJavaScript flags and shows the counts in the status line. Both
// lists are read again first; when the folder's files changed, the records
// follow their files by name.
void FileLists_Compare(AppState& app);

// True, after its message, when a file title is empty or holds one of the
// characters {}()<>/\|?#%&*," that cannot stand in a slideshow.
bool FileTitle_IsInvalid(Prompter& prompter, const QString& title);

// _jas.js from the Java file list (JavaScript_Write). An empty list is not
// written (true, nothing to do): that would wipe every legend from the file,
// and a save refuses it too. False, with the reason in the status line, when
// the write failed.
bool JavaScript_WriteList(AppState& app);

// The Java file list built afresh from every image of the image file list, in
// its order, each with the legend "legend.", and the slideshow marked loaded
// (a new slideshow's JavaScript).
void JavaFileList_RebuildFromImageFiles(AppState& app);
// The same, with the legend box idle and the main window told (a reset
// JavaScript; the image list's "Add Selected Files(s) To JavaScript..." while
// RebuildJavaFileList is set).
void JavaFileList_Rebuild(AppState& app);
