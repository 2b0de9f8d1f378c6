#pragma once

#include "base/projectstate.h"
#include "base/result.h"
#include "base/statusline.h"

#include <QChar>
#include <QString>

#include <functional>

class AppSession;
class ImageFileList;
class Prompter;
class SettingsStore;
class SlideshowDocument;
struct ProgramFlags;

// What making a new slideshow works on: the slideshow it makes, the main
// window's image file list and the signals the windows follow, the program
// flags, the settings and the prompter. The steps that load the new slideshow
// and that still need more than these come as calls that whoever builds the
// services fills in.
struct NewSlideshowServices
{
    SlideshowDocument& document;
    ImageFileList& imageFiles;
    Prompter& prompter;
    AppSession& session;
    ProgramFlags& flags;
    SettingsStore& settings;
    QString programFolder; // holds css/ with the templates

    // FileName_CorrectAll of the image file list in its folder.
    std::function<void(bool silent)> correctFileNames;
    // Slideshow_ConfirmUnload: false when the loaded slideshow must stay.
    std::function<bool()> confirmUnload;
    // JavaScript_Write of the new slideshow.
    std::function<Result<>()> writeJavaScript;
    // Slideshow_SetState.
    std::function<void(SlideshowState)> setState;
    // JavaFileList_RebuildFromImageFiles.
    std::function<void()> rebuildJavaFileList;
};

// Making a new slideshow in three steps: a folder with the system files copied
// from the program's templates, the images, and the JavaScript. The window
// frmNew shows a NewSlideshowState and forwards its events to these routines.

// What the new-slideshow window shows and remembers while it is open.
struct NewSlideshowState
{
    Q_DISABLE_COPY_MOVE(NewSlideshowState)

    NewSlideshowState() = default;

    QString ParentFolder;   // the main window's folder + "/", where the slideshow is made
    QString WebsiteID;      // the first folder below the websites folder, or empty
    QString SlideshowTitle; // the title typed (trimmed), or its corrected form
    QString TargetFolder;   // ParentFolder + SlideshowTitle + "/"; empty while the title is in use
    bool TitleInUse = false;

    // The controls' contents.
    QString txtSubFolder;
    QString lblFolderPath0 = QStringLiteral("Slideshow Folder for Website with ID =");
    QString lblSlideshowFolder0 = QStringLiteral("Path...");
    QString lblSlideshowFolder1 = QStringLiteral("?");
    QString lblSlideshowFolder1Colour = QStringLiteral("#0000C0");
    bool createFolderEnabled = true;      // cmdAction(0)
    bool importImagesEnabled = false;     // cmdAction(1)
    bool createJavaScriptEnabled = false; // cmdAction(2)
    // Once the folder exists its name is fixed: a changed title would send the
    // images and the JavaScript somewhere else.
    bool titleLocked = false;
    bool closeRequested = false; // the work is done: the window closes
    StatusLine InfoLine;
};

// The Slideshow menu's "Create New Slideshow...": checks that the main
// window's current folder is a sensible parent for a new slideshow. Inside an
// existing slideshow it says so and moves the folder list up; outside a folder
// named "slideshow" it asks. True when the new-slideshow window may open.
bool NewSlideshow_CheckFolder(const NewSlideshowServices& with);

// The first time in a run the window is made: warns when the current folder
// is not below the websites folder. The window opens either way.
void NewSlideshow_CheckLocation(const NewSlideshowServices& with);

// The website a folder belongs to: the first folder below the websites
// folder, or empty for a folder outside it.
QString NewSlideshow_WebsiteID(const QString& folder);

// The window opens: the parent folder is the main window's current folder.
void NewSlideshow_Load(const NewSlideshowServices& with, NewSlideshowState& state);

// A character typed into the title. False (and a status text) for one that
// has no place in a folder name on a web server; the window drops it.
bool NewSlideshow_TitleKeyPress(NewSlideshowState& state, QChar c);

// The title changed: shows the new folder's path, or that the title is in use.
void NewSlideshow_TitleCheck(SlideshowDocument& document, NewSlideshowState& state, const QString& text);

// "Create Folder": a title with illegal characters is corrected first and the
// user asked to press again; then the folder and its _layout folder are made
// and the templates copied in. True when the folder was created.
bool NewSlideshow_CreateFolder(const NewSlideshowServices& with, NewSlideshowState& state);

// "Import Images": copies the files the user picks into the new folder and
// corrects their names. True when files were imported.
bool NewSlideshow_ImportImages(const NewSlideshowServices& with, NewSlideshowState& state);

// "Create JavaScript": fills in the page's placeholders, writes _jas.js with
// every image of the folder and loads the new slideshow. True when done; the
// window then closes.
bool NewSlideshow_CreateJavaScript(const NewSlideshowServices& with, NewSlideshowState& state);

// The window closes, by whatever path.
void NewSlideshow_Closed(SlideshowDocument& document, ProgramFlags& flags);

// The main window's folder list moves to folder (the navigator's folder change).
void MainFolder_Show(AppSession& session, ImageFileList& imageFiles, const QString& folder);
