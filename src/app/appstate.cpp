/*
 * Builds the application state with the program folder resolved once, and passes two window-wide
 * requests on to the session and the slideshow services.
 */
#include "app/appstate.h"

#include "base/statecolours.h"
#include "platform/paths.h"

AppState::AppState(Prompter& p) : prompter(p), ProgramFolder(Paths_ProgramFolder())
{
    List1.setBackColor(StateColour_Of(ProjectState));
}

void MainWindow_Changed(AppState& app)
{
    emit app.session.mainWindowChanged();
}

void MenusAndControls_Set(AppState& app)
{
    SlideshowServices with = SlideshowServices_Of(app);
    MenusAndControls_Set(with);
}
