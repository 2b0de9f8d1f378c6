#pragma once

#include "base/result.h"

#include <QString>

class AppState;
struct SaveServices;

// The operations of the slideshow's owners in the form of the callers that
// still hold the whole AppState (the windows, the commands of app/, the tests,
// the logic not yet moved to its owners): each takes the owners out of the
// state and calls the owner's operation, which is where the work is done.

// legendcodec: the stored legend of an image file, and the look-ups by name
// in the image file list (File1), the Java file list (List1) and the records.
QString Legend_Get(const AppState& app, const QString& fileName);
int ImageFileList_IndexOf(const AppState& app, const QString& name);
int JavaFileList_IndexOf(const AppState& app, const QString& name);
int ImageFileRecords_IndexOf(const AppState& app, const QString& name);

// save: the legend block of the loaded slideshow, the writing of _jas.js and
// of the whole project (slideshow/save.h says what they do).
QString LegendBlock_Build(AppState& app);
Result<> JavaScript_Write(AppState& app);
Result<> SlideShowProject_Save(AppState& app);
QString JavaScript_SetDisplayInterval(const AppState& app, const QString& js);
// The services a save of app's slideshow takes: its prompter, status line,
// program folder, image file list and display copies.
SaveServices SaveServices_Of(AppState& app);

// True when a slideshow is loaded that a save could write: the project has its
// files and the Java file list is not in its "nothing loaded" state.
bool SlideShowProject_IsLoaded(const AppState& app);

// The question about unsaved changes that leaving a slideshow asks. Yes saves
// the project and the paths; No gives the changes up. False only when the
// save failed, which leaves the changes marked unsaved.
[[nodiscard]] bool UnsavedChanges_Ask(AppState& app);

// Every way of leaving a loaded slideshow (a folder or drive change, a new
// slideshow) calls this first. In image mode, outside a mode switch, with a
// loaded slideshow that has unsaved changes, it asks UnsavedChanges_Ask.
// False when the changes were to be kept but the save failed: the caller then
// leaves the slideshow loaded and the folder where it is.
[[nodiscard]] bool Slideshow_ConfirmUnload(AppState& app);

// showfile: the debug viewer with the state's prompter, launcher and settings.
void ShowFile_NotePadPlus(AppState& app, const QString& filePath, const QString& text,
                          const QString& language, bool cleanUp, const QString& comment);
QString TextViewer_Program(AppState& app);
