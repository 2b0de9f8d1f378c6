#pragma once

#include "app/appstatecalls.h"
#include "base/batchstate.h"
#include "base/filecommands.h"
#include "base/layoutpreview.h"
#include "base/listmodel.h"
#include "base/project.h"
#include "base/projectstate.h"
#include "base/session.h"
#include "base/settingsstore.h"
#include "base/thumbnailstate.h"
#include "base/uploadblock.h"
#include "base/uploadsettings.h"
#include "platform/launcher.h"
#include "platform/localserver.h"
#include "slideshow/slideshowdocument.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class Prompter;

// A status line's text (a window's InfoLine). Operations set it; the window
// that shows it listens.
class StatusLine final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusLine)

  public:
    StatusLine() = default;
    QString text() const { return m_text; }
    // Counts the texts set, so that whoever set one can tell later whether
    // it still stands without comparing the words.
    quint64 revision() const { return m_revision; }
    void setText(const QString& text)
    {
        m_text = text;
        ++m_revision;
        emit textChanged(text);
    }

  signals:
    void textChanged(const QString& text);

  private:
    QString m_text;
    quint64 m_revision = 0;
};

// What the layout editor window (frmPHP) shows and the reading and updating of
// the system files fill and read: its eight text boxes and protection state.
struct LayoutEditorState
{
    QString txtReplace[8];
    QString protectionColour = QStringLiteral("#000000"); // colour of txtReplace(7)
    bool protectEnabled = true;                           // menu "Protect PHP File"
    bool unprotectEnabled = false;                        // menu "Unprotect PHP File"
    QString SavedGradientImageJpg;
    QString SavedGradientJpg;
};

// What the legend box shows, which its back colour and tooltip follow.
enum class LegendBoxState
{
    Idle,      // no image's legend (or an image without one)
    InShow,    // the legend of an image in the slideshow
    NotInShow, // the legend of an image the slideshow does not use
};

// What the main window shows besides its lists, set by the navigation and
// the slideshow operations so that they run (and are tested) without the
// window. The window shows it again whenever session.mainWindowChanged is emitted.
struct MainWindowState
{
    QString Label1 = QStringLiteral("Java Source File List :"); // caption over the Java file list
    QString lblIcon;             // "favicon on tab" while the website has a favicon
    bool faviconVisible = false; // the image Favicon shows the picture of Iconpath
    // Tooltip of cmdValidateTitles(1).
    QString validateTitlesTooltip = QStringLiteral(" Edit file names (disabled if JavaScript is loaded) ");
    bool importEnabled = true;      // "Import Data From Javascript..." in the Slideshow menu
    bool popupImportEnabled = true; // the same entry of the Java list pop-up menu
    LegendBoxState legendBox = LegendBoxState::Idle;
    QString legendBackColor = QStringLiteral("#F0F0F0"); // the legend box txtJaSLegend, showing legendBox
    QString legendText;                                  // what the legend box holds
    // The sort state: true after a sort (or an export in a new order), when
    // cmdList1Function(2) undoes it; its caption and tooltip show it.
    bool listSorted = false;
    QString sortCaption = QStringLiteral("Sort List"); // cmdList1Function(2)
    QString sortTooltip = QStringLiteral(" Sort List ");
    // Sets the sort state and the caption and tooltip that show it.
    void setListSorted(bool sorted);
    // Legends: the image whose legend the legend box shows and edits; empty
    // while the box holds the default text string.
    QString legendFile;
    // True while the legend box holds the hint for an image without a legend
    // (Legend_NoLegendText), not yet edited.
    bool legendHintShown = false;
};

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
    bool BatchRenamed = false;
    QList<UndoSnapshot> UndoHistory{UndoSnapshot()};
    int FailedPasswordCount = 0;
    bool UploadPasswordAccepted = false;
    QString RememberedFtpPassword;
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
    // The batch tools' flags and progress bar (file titles, separator, audio).
    BatchTools batch;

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
    UploadSettingsRecord UploadSettings; // the FTP settings of the current website
    UploadBlock Timer2{*this};           // ends the per-run upload block
    // --- The thumbnail grid: its positions and the signals its windows follow --
    ThumbnailGrid Thumbnails{session};
};

// Asks the main window to show app.frmMain again (session.mainWindowChanged).
void MainWindow_Changed(AppState& app);
// SetMenusAndControlsOnMainForm: "Import Data From Javascript..." enabled in
// both menus, the rest by the loaded state (session.menusAndControlsChanged).
void MenusAndControls_Set(AppState& app);
