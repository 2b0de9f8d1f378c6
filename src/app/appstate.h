#pragma once

#include "app/appstatecalls.h"
#include "app/imagecalls.h"
#include "app/jobcalls.h"
#include "app/layoutcalls.h"
#include "app/legendcalls.h"
#include "app/newshowcalls.h"
#include "app/settingscalls.h"
#include "app/slideshowcalls.h"
#include "app/uploadcalls.h"
#include "base/filecommands.h"
#include "base/listmodel.h"
#include "base/programflags.h"
#include "base/project.h"
#include "base/projectstate.h"
#include "base/session.h"
#include "base/settingsstore.h"
#include "base/statusline.h"
#include "base/thumbnailstate.h"
#include "base/windowstate.h"
#include "batch/batchstate.h"
#include "layout/layoutpreview.h"
#include "platform/launcher.h"
#include "platform/localserver.h"
#include "slideshow/slideshowdocument.h"
#include "upload/uploadstate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class Prompter;

// Everything that lives for the whole run and ties the windows together, in one
// object created by main() and handed to every window and operation. Names are
// those of the settings keys and program flags, so code and files speak alike.
class AppState final
{
    Q_DISABLE_COPY_MOVE(AppState)

  public:
    explicit AppState(Prompter& prompter);

    Prompter& prompter;
    SettingsStore settings;

    // Where things are (resolved once at start-up).
    QString ProgramFolder; // holds css/, manual/, the FTP settings files

    // --- Program-wide flags and path settings ---------------------------------
    // Their owners; the names below are their members under the names the
    // operations have always used.
    ProgramFlags flags;
    PathSettings paths;
    // The upload's state: the FTP settings of the current website, the
    // password flags and the per-run upload limit with its timer (Timer2).
    UploadState upload;
    int& FailedPasswordCount = upload.FailedPasswordCount;
    bool& UploadPasswordAccepted = upload.UploadPasswordAccepted;
    QString& RememberedFtpPassword = upload.RememberedFtpPassword;
    bool& UploadBlocked = upload.UploadBlocked;
    int& UploadCounter = upload.UploadCounter;
    bool& ImageMode = flags.ImageMode;
    bool& ModeSwitching = flags.ModeSwitching;
    bool& MainWindowLoading = flags.MainWindowLoading;
    int& FileInfoFontSize = flags.FileInfoFontSize;
    bool& DebugOn = flags.DebugOn;
    bool& NoImageFiles = flags.NoImageFiles;
    bool& RebuildJavaFileList = flags.RebuildJavaFileList;
    bool& NewSlideshowWindowOpen = flags.NewSlideshowWindowOpen;
    bool& NewSlideshowLocationChecked = flags.NewSlideshowLocationChecked;
    bool& ThumbnailsShown = flags.ThumbnailsShown;
    bool& ThumbnailsOfJavaList = flags.ThumbnailsOfJavaList;
    bool& ReadingSystemFiles = flags.ReadingSystemFiles;
    bool& SystemFilesCheckPending = flags.SystemFilesCheckPending;
    bool& LayoutChoicesRefreshPending = flags.LayoutChoicesRefreshPending;
    bool& LayoutEditorShowPending = flags.LayoutEditorShowPending;
    bool& ProgramEnding = flags.ProgramEnding;
    QString& OpenPathImg = paths.OpenPathImg;
    QString& SavePathImg = paths.SavePathImg;
    QString& Iconpath = paths.Iconpath;
    QString& OpenPathBatch = paths.OpenPathBatch;
    QString& SavePathBatch = paths.SavePathBatch;
    QString& OpenScriptPath = paths.OpenScriptPath;
    QString& SaveScriptPath = paths.SaveScriptPath;
    QString& ApacheDocumentRoot = paths.ApacheDocumentRoot;
    QString& ApacheLocalServer = paths.ApacheLocalServer;
    int& ThumbnailOrientation = paths.ThumbnailOrientation;

    // --- Windows' state that operations read and write -------------------------
    StatusLine InfoLine; // the main window's status line
    // Numbers the single image windows as they are made, so that they close
    // newest first and the newest is the current one.
    quint64 SingleImageWindowsMade = 0;
    LayoutEditorState frmPHP;
    MainWindowState frmMain;     // the main window's captions, tooltips and enabled entries
    LayoutPreview layoutPreview; // the layout editor's lists and the preview both windows draw
    AppSession session;          // the signals the windows follow
    // The one command or job at a time that changes the slideshow's files
    // (a save, an upload, a folder change); the others wait for it.
    FileCommands fileCommands;
    // The preview's own PHP server, when Pelmark had to start one; it stops
    // when the program ends.
    LocalWebServer webServer;
    // The batch tools' flags, renames and progress bar (file titles,
    // separator, audio).
    BatchTools batch;
    bool& BatchRenamed = batch.BatchRenamed;
    QList<UndoSnapshot>& UndoHistory = batch.UndoHistory;

    // --- The loaded slideshow ---------------------------------------------------
    // Whether a slideshow is loaded, and how; List1's back colour shows it.
    SlideshowState ProjectState = SlideshowState::NotLoaded;
    // The slideshow itself. The names below are its parts under the names
    // the operations have always used; an operation that needs nothing else
    // takes the document.
    SlideshowDocument document;
    SlideshowProject& ss = document.ss;
    QList<ImageFileRecord>& ImageFileRecords = document.ImageFileRecords;
    ImageFileRecordsIndex& ImageFileRecordsLookup = document.ImageFileRecordsLookup;
    ListModel& List1 = document.List1; // the Java file list
    bool& SlideshowChanged = document.changed;
    // Its layout values.
    int& SelectedGradientIndex = document.layout.SelectedGradientIndex;
    int& ReverseGradientSetting = document.layout.ReverseGradientSetting;
    QString& BackgroundGradientJpg = document.layout.BackgroundGradientJpg;
    QString& BackgroundGradientImageJpg = document.layout.BackgroundGradientImageJpg;
    int& NumberOfColumns = document.layout.NumberOfColumns;
    QString& MaximumImageHeight = document.layout.MaximumImageHeight;
    QString& MaximumImageWidth = document.layout.MaximumImageWidth;
    QString& TitleColorHexValue = document.layout.TitleColorHexValue;
    int& DisplayTimePerSlideIndex = document.layout.DisplayTimePerSlideIndex;
    QString& LegendColorHexValue = document.layout.LegendColorHexValue;
    QString& LegendFontSizeValue = document.layout.LegendFontSizeValue;
    QString& NavigationColorHexValue = document.layout.NavigationColorHexValue;
    QString& LegendWidthValue = document.layout.LegendWidthValue;
    QString& LegendLeftValue = document.layout.LegendLeftValue;
    QString& AutoStopLeft = document.layout.AutoStopLeft;
    QString& DisplayInterval = document.layout.DisplayInterval;
    bool& SlideshowProtected = document.layout.SlideshowProtected;

    // --- The main window's lists (shown by the window, owned here) --------------
    ImageFileList File1;
    ListModel lstDummy;
    ListModel lstDummySort{true};
    ListModel lstDummyUndoSort;

    // --- Outside programs ---------------------------------------------------------
    // Starts the text viewer and the helper programs; tests set it to dry-run.
    ProgramLauncher launcher;

    // --- Upload -----------------------------------------------------------------
    UploadSettingsRecord& UploadSettings = upload.UploadSettings; // the FTP settings of the current website
    UploadBlock& Timer2 = upload.Timer2;                          // ends the per-run upload block
    // --- The thumbnail grid: its positions and the signals its windows follow --
    ThumbnailGrid Thumbnails{session};
};

// Asks the main window to show app.frmMain again (session.mainWindowChanged).
void MainWindow_Changed(AppState& app);
// SetMenusAndControlsOnMainForm: "Import Data From Javascript..." enabled in
// both menus, the rest by the loaded state (session.menusAndControlsChanged).
void MenusAndControls_Set(AppState& app);
