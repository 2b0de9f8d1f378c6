#pragma once

#include <QList>
#include <QString>

// The flags that live for the whole run: which mode the main window is in,
// what is pending. AppState holds one.
struct ProgramFlags
{
    bool ImageMode = true;
    bool ModeSwitching = false;
    bool MainWindowLoading = false;
    int FileInfoFontSize = 10;
    bool DebugOn = false;

    bool NoImageFiles = false;
    bool RebuildJavaFileList = false;
    bool NewSlideshowWindowOpen = false;
    bool NewSlideshowLocationChecked = false; // the standard-location warning is given once a run
    bool ThumbnailsShown = false;
    bool ThumbnailsOfJavaList = false;
    bool ReadingSystemFiles = false;
    bool SystemFilesCheckPending = false;
    bool LayoutChoicesRefreshPending = false;
    bool LayoutEditorShowPending = false;
    bool ProgramEnding = false; // a fatal error asked the main window to close
};

// The folders and addresses the user last used, kept as settings between
// runs ("OpenPathImg", "ApacheDocumentRoot"...). AppState holds one.
struct PathSettings
{
    QString OpenPathImg;
    QString SavePathImg;
    QString Iconpath;
    QString OpenPathBatch;
    QString SavePathBatch;
    QString OpenScriptPath;
    QString SaveScriptPath;
    QString ApacheDocumentRoot;
    QString ApacheLocalServer;
    int ThumbnailOrientation = 1;
};
