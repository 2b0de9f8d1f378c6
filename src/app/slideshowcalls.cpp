/*
 * Lets callers that hold the whole AppState run the slideshow's operations. SlideshowServices_Of
 * gathers the document, prompter, status line, flags, lists, windows and session into one
 * SlideshowServices, and each wrapper builds that bundle and hands it to the operation of the same
 * name. Three callbacks in the bundle lead back into AppState-level calls (writing the script,
 * building the legend block, saving the layout settings), so an operation can reach them without
 * holding AppState. The insert-point, statistics and selection calls skip the bundle and take only
 * File1 or List1.
 */
#include "app/slideshowcalls.h"

#include "app/appstate.h"
#include "base/settings.h"
#include "slideshow/insertfiles.h"
#include "slideshow/javalist.h"
#include "slideshow/open.h"
#include "slideshow/readsystemfiles.h"
#include "slideshow/repair.h"
#include "slideshow/slideshowmenu.h"
#include "slideshow/slideshowservices.h"
#include "slideshow/updatesystemfiles.h"

// The callbacks capture app by reference, so a bundle must not outlive the app it was built from.
SlideshowServices SlideshowServices_Of(AppState& app)
{
    // The text viewer is made here from the state's prompter, launcher and settings rather than
    // taken from the state.
    SlideshowServices with{app.document,      app.prompter,
                           app.InfoLine,      app.flags,
                           app.ProjectState,  app.frmMain,
                           app.frmPHP,        app.session,
                           app.File1,         app.lstDummy,
                           app.lstDummySort,  app.lstDummyUndoSort,
                           app.ProgramFolder, TextViewer{app.prompter, app.launcher, app.settings}};
    with.writeScript = [&app] { return JavaScript_Write(app); };
    with.buildLegendBlock = [&app] { return LegendBlock_Build(app); };
    // This goes through SettingsValues_Of when the callback runs, so the layout stored is the
    // document's layout at that moment, not at the building of the bundle.
    with.saveLayoutSettings = [&app] { LayoutSettings_Save(app); };
    return with;
}

Result<> SlideShowProject_Open(AppState& app, const QString& slideshowFolder)
{
    // Every wrapper builds a fresh bundle on each call, so the operation sees the state as it is
    // at that moment.
    SlideshowServices with = SlideshowServices_Of(app);
    return SlideShowProject_Open(with, slideshowFolder);
}

bool JavaFileList_Load(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    return JavaFileList_Load(with);
}

void JavaScript_MoveBlock(AppState& app, const QString& direction)
{
    SlideshowServices with = SlideshowServices_Of(app);
    JavaScript_MoveBlock(with, direction);
}

void JavaScript_SortList(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    JavaScript_SortList(with);
}

void JavaScript_InvertList(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    JavaScript_InvertList(with);
}

void JavaScript_RemoveFile(AppState& app, const QString& name)
{
    SlideshowServices with = SlideshowServices_Of(app);
    JavaScript_RemoveFile(with, name);
}

void JavaScript_AddFile(AppState& app, const QString& name, const QString& singleImageFile)
{
    SlideshowServices with = SlideshowServices_Of(app);
    JavaScript_AddFile(with, name, singleImageFile);
}

void JavaScript_Reset(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    JavaScript_Reset(with);
}

void FileLists_Compare(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    FileLists_Compare(with);
}

void FileLists_ShowCounts(AppState& app, int notIncluded)
{
    SlideshowServices with = SlideshowServices_Of(app);
    FileLists_ShowCounts(with, notIncluded);
}

bool JavaScript_WriteList(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    return JavaScript_WriteList(with);
}

void JavaFileList_RebuildFromImageFiles(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    JavaFileList_RebuildFromImageFiles(with);
}

void JavaFileList_Rebuild(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    JavaFileList_Rebuild(with);
}

void SystemFiles_Read(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    SystemFiles_Read(with);
}

QString SystemFiles_Repair(AppState& app, const QString& phpText)
{
    SlideshowServices with = SlideshowServices_Of(app);
    return SystemFiles_Repair(with, phpText);
}

bool ColumnCss_Write(AppState& app, int columns, const QString& text, QString* error)
{
    SlideshowServices with = SlideshowServices_Of(app);
    return ColumnCss_Write(with, columns, text, error);
}

Result<> SystemFiles_Update(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    return SystemFiles_Update(with);
}

bool SystemFiles_UpdateOrReport(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    return SystemFiles_UpdateOrReport(with);
}

void SlideshowMenu_Import(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    // The folder imported is the path File1 holds when the call is made.
    SlideshowMenu_Import(with, app.File1.path());
}

bool SlideshowMenu_Erase(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    return SlideshowMenu_Erase(with);
}

void JavaScript_InsertFiles(AppState& app, InsertOptionsAsker& asker)
{
    SlideshowServices with = SlideshowServices_Of(app);
    JavaScript_InsertFiles(with, asker);
}

bool InsertFiles_Apply(AppState& app, const InsertChoice& choice, QString* missing)
{
    SlideshowServices with = SlideshowServices_Of(app);
    return InsertFiles_Apply(with, choice, missing);
}

// Reads only File1 and List1, so it needs no bundle and works on a const state.
InsertStatistics InsertStatistics_Get(const AppState& app)
{
    return InsertStatistics_Get(app.File1, app.List1);
}

// The insert-point and selection calls pass their results straight through from the List1
// operations.
InsertPointView InsertPoint_Show(AppState& app, int position, int currentInsertIndex)
{
    return InsertPoint_Show(app.List1, position, currentInsertIndex);
}

int InsertPoint_Move(AppState& app, bool up)
{
    return InsertPoint_Move(app.List1, up);
}

int JavaList_FirstSelected(const AppState& app)
{
    return JavaList_FirstSelected(app.List1);
}
