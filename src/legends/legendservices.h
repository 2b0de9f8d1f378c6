#pragma once

#include "base/projectstate.h"
#include "base/result.h"

#include <QString>

#include <functional>

class AppSession;
class ImageFileList;
class ListModel;
class Prompter;
class StatusLine;
class SlideshowDocument;
struct MainWindowState;
struct PathSettings;
struct ProgramFlags;

// What the legend operations work on: the slideshow, the image file list
// (File1), the main window's shown state (the legend box and the sort button
// live there) and its status line, the signals the windows follow and the
// prompter. The operations on the Java file list that need more than these
// (they read the folder again, compare the lists, show the loaded state) come
// as calls that whoever builds the services fills in.
struct LegendServices
{
    SlideshowDocument& document;
    ImageFileList& imageFiles;
    Prompter& prompter;
    StatusLine& status;
    MainWindowState& mainWindow;
    AppSession& session;
    ProgramFlags& flags;
    PathSettings& paths;
    QString programFolder;
    // The lists a legend block export resets and the order its "Undo Sort" takes back.
    ListModel& lstDummy;
    ListModel& lstDummySort;
    ListModel& lstDummyUndoSort;

    // JavaScript_WriteList: _jas.js from the Java file list; false, with the
    // reason in the status line, when the write failed.
    std::function<bool()> writeList;
    // FileLists_Compare.
    std::function<void()> compareLists;
    // JavaScript_Write: _jas.js written as a save writes it.
    std::function<Result<>()> writeJavaScript;
    // LegendBlock_Build of the slideshow's own folder.
    std::function<QString()> buildLegendBlock;
    // JavaScript_AddFile and JavaScript_RemoveFile of one file.
    std::function<void(const QString&)> addFile;
    std::function<void(const QString&)> removeFile;
    // Slideshow_SetState.
    std::function<void(SlideshowState)> setState;
};

// Asks the main window to show services.mainWindow again.
void MainWindow_Changed(const LegendServices& with);
