/*
 * Stores the project state and repaints the list's background in its colour.
 */
#include "base/appstate.h"
#include "slideshow/statecolours.h"

void Slideshow_SetState(AppState& app, SlideshowState state)
{
    app.ProjectState = state;
    app.List1.setBackColor(StateColour_Of(state));
}
