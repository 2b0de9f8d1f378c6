/*
 * Adapts the legend operations to callers that hold the whole AppState. Wrappers whose operation
 * needs only a few owners pass those fields (the file list, the document, the flags or the main
 * window state) straight through. The rest build a fresh LegendServices bundle with
 * LegendServices_Of on every call, so each operation sees the state as it is at that moment.
 * Through that bundle's callbacks, legend code can reach the Java file list and the project state.
 */
#include "app/legendcalls.h"

#include "app/appstate.h"
#include "base/statecolours.h"
#include "legends/fileexport.h"
#include "legends/legendmain.h"
#include "legends/legendservices.h"
#include "legends/singleimage.h"
#include "slideshow/javalist.h"

LegendServices LegendServices_Of(AppState& app)
{
    // Brace initialisation is positional, so these entries must stay in the order of
    // LegendServices' members. Each lambda captures app by reference: the returned services are
    // usable only while app lives, and calling them acts on the live state, not a snapshot.
    return LegendServices{
        app.document,
        app.File1,
        app.prompter,
        app.InfoLine,
        app.frmMain,
        app.session,
        app.flags,
        app.paths,
        app.ProgramFolder,
        app.lstDummy,
        app.lstDummySort,
        app.lstDummyUndoSort,
        [&app] { return JavaScript_WriteList(app); },
        [&app] { FileLists_Compare(app); },
        [&app] { return JavaScript_Write(app); },
        [&app] { return LegendBlock_Build(app); },
        [&app](const QString& name) { JavaScript_AddFile(app, name); },
        [&app](const QString& name) { JavaScript_RemoveFile(app, name); },
        [&app](SlideshowState state) { Slideshow_SetState(app, state); },
    };
}

QString SingleImage_Legend(const AppState& app, const QString& fileName, bool* found)
{
    // This resolves to the legends/ overload by its argument types, not to this wrapper. Altering
    // the parameters so they match this signature would make it call itself.
    return SingleImage_Legend(app.File1, app.document, fileName, found);
}

bool SingleImage_Accept(AppState& app, const QString& fileName, QString& editText, bool& legendEdited)
{
    // A new bundle is made for each call and dropped afterwards. editText and legendEdited are
    // passed by reference, so the caller sees what the operation writes into them.
    return SingleImage_Accept(LegendServices_Of(app), fileName, editText, legendEdited);
}

void SingleImage_Include(AppState& app, const QString& fileName)
{
    SingleImage_Include(LegendServices_Of(app), fileName);
}

void SingleImage_Refresh(AppState& app)
{
    SingleImage_Refresh(LegendServices_Of(app));
}

void SingleImage_Remove(AppState& app, const QString& fileName)
{
    SingleImage_Remove(LegendServices_Of(app), fileName);
}

QString LegendPage_Write(const AppState& app, const QString& fileName, const QString& editText,
                         QString* error)
{
    // Only the file list and the flags are needed, which is why this wrapper works on a const
    // state.
    return LegendPage_Write(app.File1, app.flags, fileName, editText, error);
}

QString LegendPage_Text(const AppState& app, const QString& fileName, const QString& editText)
{
    return LegendPage_Text(app.File1, app.flags, fileName, editText);
}

LegendMenuResult LegendMenu_Click(AppState& app, int index, bool legendEditorOpen)
{
    return LegendMenu_Click(LegendServices_Of(app), index, legendEditorOpen);
}

void DeselectAllFilesInListBox(AppState& app, int source)
{
    DeselectAllFilesInListBox(app.document, app.File1, source);
}

SelectedImageRequest JavaList_DblClick(AppState& app, int row)
{
    return JavaList_DblClick(LegendServices_Of(app), row);
}

SelectedImageRequest ImageList_DblClick(AppState& app, int row)
{
    return ImageList_DblClick(LegendServices_Of(app), row);
}

void SelectedImage_Shown(AppState& app, const SelectedImageRequest& request)
{
    SelectedImage_Shown(LegendServices_Of(app), request);
}

void LegendBox_Edited(AppState& app, const QString& boxText)
{
    // Edits to the legend box touch only the main window state, not the slideshow.
    LegendBox_Edited(app.frmMain, boxText);
}

void LegendBox_Release(AppState& app)
{
    LegendBox_Release(app.frmMain);
}

void SelectedImage_Closed(AppState& app, const QString& fileName)
{
    SelectedImage_Closed(LegendServices_Of(app), fileName);
}

bool LegendBox_ShowsLegend(const AppState& app)
{
    return LegendBox_ShowsLegend(app.frmMain);
}

QString LegendBox_Tooltip(const AppState& app, bool onFocus)
{
    return LegendBox_Tooltip(app.frmMain, onFocus);
}

bool LegendActions_Ready(AppState& app)
{
    return LegendActions_Ready(LegendServices_Of(app));
}

ExportOutcome FileList_Save(AppState& app, FileListKind kind, LegendOrder order, bool entities,
                            ProgramStarter& starter)
{
    // The starter is passed on by reference, so any program the export opens is started through
    // the caller's starter.
    return FileList_Save(LegendServices_Of(app), kind, order, entities, starter);
}
