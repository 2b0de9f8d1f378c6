#include "app/appstate.h"

#include "platform/paths.h"
#include "slideshow/statecolours.h"

AppState::AppState(Prompter& p) : prompter(p), ProgramFolder(Paths_ProgramFolder())
{
    List1.setBackColor(StateColour::NotLoaded);
}
