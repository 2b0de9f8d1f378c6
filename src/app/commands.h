#pragma once

#include <QString>

class AppState;

// The main window's commands that change the slideshow's files. Each takes
// AppState::fileCommands for as long as it runs, and none starts while
// another such command or a job (an upload) holds it.

// True, after the status line says what is running, when a command that
// changes the slideshow's files (command: "the save") may not start now.
bool FileCommands_Refuse(AppState& app, const QString& command);

// "Save Slideshow Project..." of the File and Save menus: the save, which
// tells its own failure. False when it did not start or did not save.
bool SaveCommand_Run(AppState& app);
