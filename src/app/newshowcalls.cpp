/*
 * Adapts the new-slideshow operations to callers that hold the whole AppState.
 * NewSlideshowServices_Of bundles the state's parts with lambdas for the loading steps, and each
 * wrapper hands that bundle, or just the parts it needs, to the operation of the same name.
 */
#include "app/newshowcalls.h"

#include "app/appstate.h"
#include "base/statecolours.h"
#include "batch/filenames.h"
#include "newshow/newshow.h"
#include "slideshow/javalist.h"

NewSlideshowServices NewSlideshowServices_Of(AppState& app)
{
    // The lambdas capture app by reference, so a bundle must not outlive app; each wrapper builds
    // a fresh one for its call.
    return NewSlideshowServices{
        app.document,
        app.File1,
        app.prompter,
        app.session,
        app.flags,
        app.settings,
        app.ProgramFolder,
        [&app](bool silent) {
            // The correction runs on the folder File1 shows when the step is called, and silent is
            // passed straight through.
            FileName_CorrectAll(app.File1, app.InfoLine, app.prompter, app.File1.path(), silent);
        },
        [&app] { return Slideshow_ConfirmUnload(app); },
        [&app] { return JavaScript_Write(app); },
        [&app](SlideshowState state) { Slideshow_SetState(app, state); },
        [&app] { JavaFileList_RebuildFromImageFiles(app); },
    };
}

bool NewSlideshow_CheckFolder(AppState& app)
{
    return NewSlideshow_CheckFolder(NewSlideshowServices_Of(app));
}

void NewSlideshow_CheckLocation(AppState& app)
{
    NewSlideshow_CheckLocation(NewSlideshowServices_Of(app));
}

void NewSlideshow_Load(AppState& app, NewSlideshowState& state)
{
    NewSlideshow_Load(NewSlideshowServices_Of(app), state);
}

void NewSlideshow_TitleCheck(AppState& app, NewSlideshowState& state, const QString& text)
{
    // The title check and the close need only the document and the flags, so no service bundle is
    // built for them.
    NewSlideshow_TitleCheck(app.document, state, text);
}

bool NewSlideshow_CreateFolder(AppState& app, NewSlideshowState& state)
{
    return NewSlideshow_CreateFolder(NewSlideshowServices_Of(app), state);
}

bool NewSlideshow_ImportImages(AppState& app, NewSlideshowState& state)
{
    return NewSlideshow_ImportImages(NewSlideshowServices_Of(app), state);
}

bool NewSlideshow_CreateJavaScript(AppState& app, NewSlideshowState& state)
{
    return NewSlideshow_CreateJavaScript(NewSlideshowServices_Of(app), state);
}

void NewSlideshow_Closed(AppState& app)
{
    NewSlideshow_Closed(app.document, app.flags);
}

void MainFolder_Show(AppState& app, const QString& folder)
{
    MainFolder_Show(app.session, app.File1, folder);
}
