#pragma once

#include "base/projectstate.h"

#include <QString>

class AppState;
enum class LayoutList;
struct HelperStart;
struct StyleSheetReset;

// The operations of the layout editor, the preview, the Debug menu, the
// colours and the project state in the form of the callers that hold the
// whole AppState (the windows, the commands of app/, the command-line tool,
// the tests): each takes the owners out of the state and calls the owner's
// operation, which is where the work is done and described.

// statecolours: the project enters state, and the Java file list shows it.
void Slideshow_SetState(AppState& app, SlideshowState state);

// colours: the advanced colour editor, started by the state's launcher from
// its program folder, a failure told through its prompter.
[[nodiscard]] HelperStart ColorEditor_Start(AppState& app);

// layouteditor: the layout editor's lists, choices, protection and life on
// the state's document, layout editor state (frmPHP), layout preview,
// prompter and settings.
void Gradients_Load(AppState& app, bool checkFiles);
void ComboBoxes_Update(AppState& app);
int Gradient_Lookup(AppState& app);
void LayoutChoices_Refresh(AppState& app);
void LayoutPreview_ShowStored(AppState& app);
void LayoutList_Choose(AppState& app, LayoutList list, int row);
void GradientDirection_Toggle(AppState& app);
void CopyrightSign_Click(AppState& app);
void Protection_DoubleClick(AppState& app);
void PHPFile_Protect(AppState& app);
void PHPFile_Unprotect(AppState& app);
void LayoutEditor_Load(AppState& app);
void LayoutEditor_Activate(AppState& app);
void LayoutEditor_SaveAndClose(AppState& app);
void LayoutEditor_Exit(AppState& app);
bool LoginFiles_Present(const AppState& app);
QString LayoutEditor_GradientStatus(const AppState& app);
QString LayoutEditor_GradientPageAddress(const AppState& app);

// preview: the test run in the browser with the state's slideshow, web
// server, path settings, status line and session.
bool SlideshowPreview_Click(AppState& app);
bool Slideshow_Preview(AppState& app, bool useGivenGradient, const QString& gradientJpg);
bool LayoutEditor_PreviewSlideshow(AppState& app);
void WebBrowser_Unload(AppState& app);

// debugmenu: the Debug and Help menus' work on the state's slideshow.
QString Manual_UserManualPath(const AppState& app);
bool DebugMenu_View(AppState& app, int index);
bool GradientPage_Open(AppState& app);
[[nodiscard]] StyleSheetReset StyleSheets_Reset(AppState& app);
