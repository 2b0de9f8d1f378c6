/*
 * Connects the callers that hold the whole AppState to the owners' own operations. Each function
 * takes the members it needs out of app (File1, document, settings, prompter) and forwards them to
 * the overload of the same name. SaveServices_Of connects saving back to the window: it packs the
 * prompter, program folder, font size, loaded flag and image list, and three callbacks bound to
 * app. JavaScript_Write, SlideShowProject_Save and UnsavedChanges_Ask all save through it.
 * Slideshow_ConfirmUnload decides whether an unload needs the unsaved-changes question at all.
 */
#include "app/appstatecalls.h"

#include "app/appstate.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "platform/textfile.h"
#include "slideshow/displaycopies.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"
#include "slideshow/showfile.h"

#include <QDir>

using Text::kCrLf;

QString Legend_Get(const AppState& app, const QString& fileName)
{
    return Legend_Get(app.File1, app.document, fileName);
}

int ImageFileList_IndexOf(const AppState& app, const QString& name)
{
    return ImageFileList_IndexOf(app.File1, name);
}

int JavaFileList_IndexOf(const AppState& app, const QString& name)
{
    return JavaFileList_IndexOf(app.document, name);
}

int ImageFileRecords_IndexOf(const AppState& app, const QString& name)
{
    return ImageFileRecords_IndexOf(app.document, name);
}

// All three must hold. An empty script name or an empty slideshow folder means there is no
// project, whatever state the Java file list is in.
bool SlideShowProject_IsLoaded(const AppState& app)
{
    return !app.ss.jsFile.isEmpty() && !app.ss.SlideshowFolder.isEmpty() &&
           app.ProjectState != SlideshowState::NotLoaded;
}

QString LegendBlock_Build(AppState& app)
{
    // The slideshow's own folder, not the one the main window shows: batch
    // mode may show any folder, and a block built from it would lose images.
    // A command that holds the image list's reading of that folder passes it
    // on; otherwise the folder is read here, once, names, sizes and times.
    const QString folderPath =
        QDir::cleanPath(app.ss.SlideshowFolder.isEmpty() ? app.File1.path() : app.ss.SlideshowFolder);
    // fresh is the storage handed to listingOf for a new reading of the folder. It lives in this
    // frame for the whole LegendBlock_Build call.
    FolderListing fresh;
    return LegendBlock_Build(app.document, app.File1.listingOf(folderPath, fresh), app.FileInfoFontSize);
}

QString JavaScript_SetDisplayInterval(const AppState& app, const QString& js)
{
    return JavaScript_SetDisplayInterval(app.document.layout, js);
}

Result<> JavaScript_Write(AppState& app)
{
    return JavaScript_Write(app.document, SaveServices_Of(app));
}

Result<> SlideShowProject_Save(AppState& app)
{
    return SlideShowProject_Save(app.document, SaveServices_Of(app));
}

SaveServices SaveServices_Of(AppState& app)
{
    // The lambdas below capture app by reference, so the returned SaveServices must not be used
    // after app is gone.
    SaveServices with{app.prompter};
    with.programFolder = app.ProgramFolder;
    with.fileInfoFontSize = app.FileInfoFontSize;
    // This checks only ProjectState, not the script and folder names that
    // SlideShowProject_IsLoaded also requires.
    with.loaded = app.ProjectState != SlideshowState::NotLoaded;
    with.folderList = &app.File1;
    with.status = [&app](const QString& text) { app.InfoLine.setText(text); };
    with.displayCopies = [&app](const QString& page) { return DisplayCopies_Save(app, page); };
    with.reportCopies = [&app](const DisplayCopiesResult& result) { DisplayCopies_Report(app, result); };
    return with;
}

bool UnsavedChanges_Ask(AppState& app)
{
    const Prompter::Answer answer = app.prompter.message(
        Prompter::Icon::Information, Prompter::Buttons::YesNo, 1, QStringLiteral(" WARNING !"),
        QStringLiteral("The modifications to this slideshow have not been saved!     ") + kCrLf + kCrLf +
            QStringLiteral("Do you want to save them now?"));
    // Any answer other than Yes, including closing the box, gives the changes up: the flag is
    // cleared and the caller may go on.
    if (answer != Prompter::Answer::Yes) {
        app.SlideshowChanged = false;
        return true;
    }
    // The path settings are saved after the project whether or not the project was written. Only
    // the project save's ok decides the result.
    const bool saved = SlideShowProject_Save(app).ok;
    PathSettings_Save(app);
    return saved;
}

bool Slideshow_ConfirmUnload(AppState& app)
{
    // In any of these cases the caller goes on without a question: outside image mode, during a
    // mode switch, with nothing changed, or with no loaded project.
    if (!app.ImageMode || app.ModeSwitching || !app.SlideshowChanged || !SlideShowProject_IsLoaded(app))
        return true;
    return UnsavedChanges_Ask(app);
}

void ShowFile_NotePadPlus(AppState& app, const QString& filePath, const QString& text,
                          const QString& language, bool cleanUp, const QString& comment)
{
    // The TextViewer is a temporary built from the state's prompter, launcher and settings for
    // this one call.
    ShowFile_NotePadPlus(TextViewer{app.prompter, app.launcher, app.settings}, filePath, text, language,
                         cleanUp, comment);
}

QString TextViewer_Program(AppState& app)
{
    return TextViewer_Program(app.settings);
}
