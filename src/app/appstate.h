#pragma once

#include "app/settingsstore.h"
#include "slideshow/listmodel.h"
#include "slideshow/project.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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
    void setText(const QString& text)
    {
        m_text = text;
        emit textChanged(text);
    }

signals:
    void textChanged(const QString& text);

private:
    QString m_text;
};

// What the layout editor window (frmPHP) shows and the reading and updating of
// the system files fill and read: its eight text boxes and protection state.
struct LayoutEditorState
{
    QString txtReplace[8];
    QString protectionColour = QStringLiteral("#000000"); // colour of txtReplace(7)
    bool protectEnabled = true;    // menu "Protect PHP File"
    bool unprotectEnabled = false; // menu "Unprotect PHP File"
    QString SavedGradientImageJpg;
    QString SavedGradientJpg;
};

// Things only a window can do, which operations ask for by name. Each window
// sets its hooks when it exists; an unset hook is skipped.
struct WindowHooks
{
    std::function<void()> refreshLayoutChoices; // the layout editor's lists from the layout state
    std::function<void()> showLayoutEditor;
    std::function<void()> setMenusAndControls;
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

    // --- Windows' state that operations read and write -------------------------
    StatusLine InfoLine; // the main window's status line
    LayoutEditorState frmPHP;
    WindowHooks hooks;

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
