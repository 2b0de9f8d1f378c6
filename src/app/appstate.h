#pragma once

#include "app/settingsstore.h"
#include "slideshow/listmodel.h"
#include "slideshow/project.h"

#include <QList>
#include <QString>
#include <QStringList>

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

    // --- Program-wide flags ---------------------------------------------------
    bool ImageMode = true;
    bool ModeSwitching = false;
    bool MainWindowLoading = false;
    bool SlideshowChanged = false;
    bool BatchRenamed = false;
    QList<QStringList> UndoHistory{QStringList()};
    int FailedPasswordCount = 0;
    bool UploadPasswordAccepted = false;
    QString RememberedFtpPassword;
    int FileInfoFontSize = 10;
    bool DebugOn = false;

    bool NoImageFiles = false;
    bool RebuildJavaFileList = false;
    bool NewSlideshowWindowOpen = false;
    bool ThumbnailsShown = false;
    bool ThumbnailsOfJavaList = false;
    bool ReadingSystemFiles = false;
    bool SystemFilesCheckPending = false;
    bool LayoutChoicesRefreshPending = false;
    bool LayoutEditorShowPending = false;
    bool UploadBlocked = false;
    int UploadCounter = 0;

    // --- Path settings ----------------------------------------------------------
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

    // --- Layout state -----------------------------------------------------------
    int SelectedGradientIndex = 0;
    int ReverseGradientSetting = 0;
    QString BackgroundGradientJpg;
    QString BackgroundGradientImageJpg;
    int NumberOfColumns = 1;
    QString MaximumImageHeight;
    QString MaximumImageWidth;
    QString TitleColorHexValue;
    int DisplayTimePerSlideIndex = 1;
    QString LegendColorHexValue;
    QString LegendFontSizeValue;
    QString NavigationColorHexValue;
    QString LegendWidthValue;
    QString LegendLeftValue;
    QString AutoStopLeft;
    QString DisplayInterval;
    bool SlideshowProtected = false;

    // --- The loaded slideshow ---------------------------------------------------
    SlideshowProject ss;
    QList<ImageFileRecord> ImageFileRecords{ImageFileRecord()};

    // --- The main window's lists (shown by the window, owned here) --------------
    ImageFileList File1;
    ListModel List1;
    ListModel lstDummy;
    ListModel lstDummySort{true};
    ListModel lstDummyUndoSort;
};
