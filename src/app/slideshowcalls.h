#pragma once

#include "base/result.h"

#include <QString>

class AppState;
class InsertOptionsAsker;
struct InsertChoice;
struct InsertPointView;
struct InsertStatistics;
struct SlideshowServices;

// The slideshow's operations (slideshow/open.h, insertfiles.h, javalist.h, readsystemfiles.h,
// repair.h, updatesystemfiles.h, slideshowmenu.h) in the form of the callers
// that still hold the whole AppState: each takes the owners out of the state
// (SlideshowServices_Of) and calls the operation, which is where the work is
// done.

// The services the slideshow's operations take: app's document, prompter,
// status line, flags, lists, windows' state and signals, the save's writing of
// _jas.js and the storing of the layout settings.
SlideshowServices SlideshowServices_Of(AppState& app);

// open
Result<> SlideShowProject_Open(AppState& app, const QString& slideshowFolder);
bool JavaFileList_Load(AppState& app);

// javalist
void JavaScript_MoveBlock(AppState& app, const QString& direction);
void JavaScript_SortList(AppState& app);
void JavaScript_InvertList(AppState& app);
void JavaScript_RemoveFile(AppState& app, const QString& name);
void JavaScript_AddFile(AppState& app, const QString& name, const QString& singleImageFile = {});
void JavaScript_Reset(AppState& app);
void FileLists_Compare(AppState& app);
void FileLists_ShowCounts(AppState& app, int notIncluded = -1);
bool JavaScript_WriteList(AppState& app);
void JavaFileList_RebuildFromImageFiles(AppState& app);
void JavaFileList_Rebuild(AppState& app);

// insertfiles
void JavaScript_InsertFiles(AppState& app, InsertOptionsAsker& asker);
[[nodiscard]] bool InsertFiles_Apply(AppState& app, const InsertChoice& choice, QString* missing = nullptr);
InsertStatistics InsertStatistics_Get(const AppState& app);
InsertPointView InsertPoint_Show(AppState& app, int position, int currentInsertIndex);
int InsertPoint_Move(AppState& app, bool up);
int JavaList_FirstSelected(const AppState& app);

// readsystemfiles, repair, updatesystemfiles
void SystemFiles_Read(AppState& app);
QString SystemFiles_Repair(AppState& app, const QString& phpText);
[[nodiscard]] bool ColumnCss_Write(AppState& app, int columns, const QString& text, QString* error = nullptr);
Result<> SystemFiles_Update(AppState& app);
bool SystemFiles_UpdateOrReport(AppState& app);

// slideshowmenu: the import opens the slideshow of the folder the main window
// shows.
void SlideshowMenu_Import(AppState& app);
bool SlideshowMenu_Erase(AppState& app);
