#pragma once

// What the program knows about the slideshow in the main window. The Java
// file list shows it as its back colour (base/statecolours.h), but the
// colour is only how it is shown: every decision reads this.
enum class SlideshowState
{
    NotLoaded, // nothing loaded, or a load in progress
    Loaded,    // a slideshow is loaded
    Repaired,  // legends corrupt, or system files repaired
    Examined,  // dummy legends added, or files examined
    Erased,    // the user deleted all JavaScript data
    ListSaved, // a formatted file list was saved (the slideshow stays loaded)
};

// True while a slideshow is loaded and usable: menus and controls are on and
// an import warns before it replaces the legends. A saved file list leaves the
// slideshow as loaded as it was.
inline bool SlideshowState_IsLoaded(SlideshowState state)
{
    return state == SlideshowState::Loaded || state == SlideshowState::ListSaved;
}

// The main window's two modes.
enum class ProgramMode
{
    Image,
    Batch
};
