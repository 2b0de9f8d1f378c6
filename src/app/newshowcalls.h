#pragma once

#include <QString>

class AppState;
struct NewSlideshowServices;
struct NewSlideshowState;

// Making a new slideshow (newshow/) in the form of the callers that hold the
// whole AppState: each takes the owners out of the state and calls the
// operation of the same name, which is where the work is done.

// The services a new slideshow takes, from app: its slideshow, image file
// list, session, flags, settings and prompter, and the steps that load it.
NewSlideshowServices NewSlideshowServices_Of(AppState& app);

bool NewSlideshow_CheckFolder(AppState& app);
void NewSlideshow_CheckLocation(AppState& app);
void NewSlideshow_Load(AppState& app, NewSlideshowState& state);
void NewSlideshow_TitleCheck(AppState& app, NewSlideshowState& state, const QString& text);
bool NewSlideshow_CreateFolder(AppState& app, NewSlideshowState& state);
bool NewSlideshow_ImportImages(AppState& app, NewSlideshowState& state);
bool NewSlideshow_CreateJavaScript(AppState& app, NewSlideshowState& state);
void NewSlideshow_Closed(AppState& app);
void MainFolder_Show(AppState& app, const QString& folder);
