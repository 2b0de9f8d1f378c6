#pragma once

#include "legends/fileexport.h"
#include "legends/legendmain.h"

#include <QString>

class AppState;
struct LegendServices;

// The legend operations (legends/) in the form of the callers that hold the
// whole AppState: each takes the owners out of the state and calls the
// operation of the same name, which is where the work is done.

// The services the legend operations take, from app: its slideshow, lists,
// prompter, status line and main window state, and the Java file list's
// operations on the whole state.
LegendServices LegendServices_Of(AppState& app);

// singleimage
QString SingleImage_Legend(const AppState& app, const QString& fileName, bool* found = nullptr);
bool SingleImage_Accept(AppState& app, const QString& fileName, QString& editText, bool& legendEdited);
void SingleImage_Include(AppState& app, const QString& fileName);
void SingleImage_Refresh(AppState& app);
void SingleImage_Remove(AppState& app, const QString& fileName);
QString LegendPage_Write(const AppState& app, const QString& fileName, const QString& editText,
                         QString* error = nullptr);
QString LegendPage_Text(const AppState& app, const QString& fileName, const QString& editText);

// legendmain
LegendMenuResult LegendMenu_Click(AppState& app, int index, bool legendEditorOpen);
void DeselectAllFilesInListBox(AppState& app, int source);
SelectedImageRequest JavaList_DblClick(AppState& app, int row);
SelectedImageRequest ImageList_DblClick(AppState& app, int row);
void SelectedImage_Shown(AppState& app, const SelectedImageRequest& request);
void LegendBox_Edited(AppState& app, const QString& boxText);
void LegendBox_Release(AppState& app);
void SelectedImage_Closed(AppState& app, const QString& fileName);
bool LegendBox_ShowsLegend(const AppState& app);
QString LegendBox_Tooltip(const AppState& app, bool onFocus);
bool LegendActions_Ready(AppState& app);

// fileexport
[[nodiscard]] ExportOutcome FileList_Save(AppState& app, FileListKind kind, LegendOrder order, bool entities,
                                          ProgramStarter& starter);
