#pragma once

#include "base/listmodel.h"
#include "base/programflags.h"
#include "base/project.h"
#include "base/projectstate.h"
#include "base/result.h"
#include "base/session.h"
#include "base/statusline.h"
#include "base/windowstate.h"
#include "slideshow/showfile.h"
#include "slideshow/slideshowdocument.h"

#include <functional>

class Prompter;

// The owners the slideshow's operations (open, import, the Java file list,
// the reading, repair and update of the system files) work on: the document,
// the user, the status line, the program's flags, the main window's lists and
// shown state, the layout editor's shown state, and the signals the windows
// follow. The program makes one from its state (SlideshowServices_Of); a test
// or a tool can make its own.
struct SlideshowServices
{
    SlideshowDocument& document;
    Prompter& prompter;
    StatusLine& status;
    ProgramFlags& flags;
    SlideshowState& projectState; // what is known of the slideshow (List1's back colour shows it)
    MainWindowState& mainWindow;
    LayoutEditorState& layoutEditor;
    AppSession& session;
    ImageFileList& files; // the image file list (the main window's File1)
    ListModel& lstDummy;
    ListModel& lstDummySort;
    ListModel& lstDummyUndoSort;
    const QString& programFolder; // holds css/ with the templates
    TextViewer viewer;            // the debug viewer of the repair
    // Writes _jas.js from the document (the save's JavaScript_Write).
    std::function<Result<>()> writeScript = [] { return Result<>::success(); };
    // The legend block of the document as a save builds it (the save's
    // LegendBlock_Build, from the slideshow folder's files).
    std::function<QString()> buildLegendBlock = [] { return QString(); };
    // Stores the layout values as settings.
    std::function<void()> saveLayoutSettings = [] {};
};

// The project's state, and List1's back colour that shows it.
void Slideshow_SetState(SlideshowServices& with, SlideshowState state);
// Asks the main window to show with.mainWindow again.
void MainWindow_Changed(SlideshowServices& with);
// "Import Data From Javascript..." enabled in both menus, the rest by the
// loaded state; the main window shown again.
void MenusAndControls_Set(SlideshowServices& with);
