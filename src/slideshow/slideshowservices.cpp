/*
 * Helpers that update the slideshow's shared state and emit the session signals the windows
 * follow; MenusAndControls_Set re-enables both import entries, then asks for the main window to be
 * shown again.
 */
#include "slideshow/slideshowservices.h"

#include "base/statecolours.h"

void Slideshow_SetState(SlideshowServices& with, SlideshowState state)
{
    with.projectState = state;
    with.document.List1.setBackColor(StateColour_Of(state));
}

void MainWindow_Changed(SlideshowServices& with)
{
    emit with.session.mainWindowChanged();
}

void MenusAndControls_Set(SlideshowServices& with)
{
    with.mainWindow.importEnabled = true;
    with.mainWindow.popupImportEnabled = true;
    emit with.session.menusAndControlsChanged();
    MainWindow_Changed(with);
}
