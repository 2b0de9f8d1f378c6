#pragma once

#include "base/layouttables.h"
#include "base/projectstate.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppState;

// The main window's two modes and the enabled state of its slideshow commands,
// as data and operations the window applies. Controls, menus and menu entries
// are named by their objectName ("cmdList1Actions(3)", "m_save",
// "SlideshowItem(4)"); the window applies a row to whatever carries that name.
// A name the window does not have is a mistake in the table: the window
// reports it (a warning the window tests fail on) and skips the row.

// True while a slideshow is loaded (app.ProjectState Loaded or ListSaved).
bool Slideshow_IsLoaded(const AppState& app);

// --- SetMenusAndControlsOnMainForm ----------------------------------------------

struct ControlEnabled
{
    QString name;
    bool enabled;
};

// Every menu, menu entry and control whose enabled state follows the loaded
// state of the slideshow, in the order they are set.
QList<ControlEnabled> MenusAndControls_Table(bool loaded);

// SetMenusAndControlsOnMainForm: both "Import Data From Javascript..."
// entries become usable again (app.frmMain) and the rows to apply are
// returned.
QList<ControlEnabled> MenusAndControls_Update(AppState& app, bool loaded);

// --- Mode switch ------------------------------------------------------------------

// Where a control stands, in twips (15 twips are a pixel).
struct TwipsRect
{
    int left;
    int top;
    int width;
    int height;
    QRect pixels() const { return {left / 15, top / 15, width / 15, height / 15}; }
};

// What the window shows in one mode.
struct ModeLook
{
    bool imageMode = true;
    QString label0;            // Label(0), over the file list
    QString modeButtonCaption; // cmdImageMode: the mode a click switches to
    QString fileListPattern;
    TwipsRect fileList{};
    int folderListHeight = 0; // Dir1, in twips
    // List1, the legend box and Label(1).
    bool javaListVisible = true;
    // The menus "Save", "Legend", "Slideshow", "Preferences" and "Help".
    QStringList imageMenus;
    bool imageMenusVisible = true;
    // Image mode shows panelImg; batch mode starts on panelDateTime.
    bool imagePanel = true;
    // The cmdList1Function row, cmdCreateSeparator and cmdColor.
    bool slideshowButtonsVisible = true;
    // cmdValidateTitles(0) and (1): hidden in batch mode; image mode shows
    // them disabled (a new slideshow's image import enables them).
    bool validateTitlesVisible = true;
};

ModeLook ModeLook_For(bool imageMode);

// The captions cmdImageMode shows.
QString ModeButton_BatchCaption();
QString ModeButton_ImageCaption();

// The steps of the mode switch only a window can do. Each one that is set is
// called in its place; unset, the switch runs on the state alone (setFolder
// then moves the folder list through the navigator).
struct ModeSwitchView
{
    std::function<void(const ModeLook& look)> showMode;
    // Selects the drive that holds path; a change of drive runs the drive change.
    std::function<void(const QString& path)> setDrive;
    std::function<void(const QString& folder)> setFolder;
    std::function<void(bool enabled)> enableValidateTitles;
    std::function<void(bool loaded)> setMenusAndControls;
};

// The click of cmdImageMode (and once at start-up): enters mode, the one the
// button's caption offers. A slideshow loaded before the switch is still
// loaded after it. Returns the look of the mode entered.
ModeLook ImageMode_Switch(AppState& app, ProgramMode mode, const ModeSwitchView& view);

// --- Layout preview ---------------------------------------------------------------

// The list of the layout editor that a click on a preview element of the main
// window focuses ("lblLegend_main" -> LegendWidth, "ImgGradient_main" ->
// BackgroundGradient); nullopt for another name.
std::optional<LayoutList> PreviewElement_List(const QString& name);
// The preview elements the main window shows over its gradient picture.
QStringList PreviewElement_Names();

// A click on the main window's layout preview: true when a slideshow is
// loaded and the layout editor may open; otherwise says so and returns false.
bool LayoutPreview_Click(AppState& app);

// --- Buttons of the image panel -------------------------------------------------

// The buttons cmdList1Actions: remove the selected files from the JavaScript
// (1), preview the slideshow (4), store the current paths (5). Each rebuilds
// the legend block first; removing and previewing first need a non-empty
// Java file list (without one they say so, and return true all the same: the
// click was handled).
bool List1Actions_RemoveSelected(AppState& app);
bool List1Actions_Preview(AppState& app);
void List1Actions_SavePaths(AppState& app);
// The buttons cmdFile1Actions: add new image files to the folder
// (ImageFiles_Add, 0), delete the selected unused ones (ImageFiles_Delete, 1),
// select the image files the slideshow does not use (2). Each needs a
// non-empty Java file list (as above) and rebuilds the legend block first.
bool File1Actions_Add(AppState& app);
bool File1Actions_Delete(AppState& app);
bool File1Actions_SelectUnused(AppState& app);
// The same by the buttons' indexes, for scripts and tests that name a button
// by its control name (cmdList1Actions(4)); false for an index that has no
// operation. The windows call the named functions.
bool List1Actions_Click(AppState& app, int index);
bool File1Actions_Click(AppState& app, int index);
// cmdFile1Actions(0) for files that come from elsewhere (a drop from a file
// manager): the same checks and questions, the files instead of the dialog.
bool File1Actions_AddFiles(AppState& app, const QStringList& files);

// --- File menu ----------------------------------------------------------------------

// The text-to-JPEG tool: pelmark-glyphor in the program folder, else on the
// PATH; empty when neither has it.
QString TextToJpgEncoder_Program(const AppState& app);
// "Open 'Text to JPG' Encoder...": starts the tool without waiting for it.
// False (and nothing shown) when it is missing or would not start.
bool TextToJpgEncoder_Start(AppState& app);

// --- About window -------------------------------------------------------------------

QString About_Title();
// Four paragraphs separated by CR LF CR LF.
QString About_InfoText();
QString About_VersionText();
