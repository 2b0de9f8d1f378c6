#pragma once

#include <QString>

struct SlideshowServices;

// The Slideshow menu's "Import Data From Javascript..." (SlideshowItem(0),
// also the Java list pop-up's PopUpJavaItem(2)): loading the slideshow of a
// folder (the main window's current one), guarded by a warning while one is loaded, with the erase of
// the loaded JavaScript data as the warning's second answer.
//
//   void SlideshowMenu_Import(SlideshowServices& with, const QString& folder);
//   bool SlideshowMenu_Erase(SlideshowServices& with);

// With a slideshow loaded, asks first: Yes imports again (the edits since the
// last save are lost), No erases (SlideshowMenu_Erase), Cancel stops. Then
// opens the project of folder and fills the Java file list; on success the import
// entries are disabled until the next folder change, on failure the window
// returns to its unloaded state and the failure is reported.
void SlideshowMenu_Import(SlideshowServices& with, const QString& folder);

// After two warnings: forgets the legends and the Java file list (background
// #FFFFC0). Nothing on disk changes; a save of the empty list is refused. True
// when the data were erased.
bool SlideshowMenu_Erase(SlideshowServices& with);
