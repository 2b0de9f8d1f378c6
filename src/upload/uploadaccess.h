#pragma once

#include <QString>

#include <functional>

class Prompter;
class SettingsStore;
class StatusLine;
struct UploadState;

// The upload access password asked once per run before the upload window opens.

// What the way to the upload window works on: the prompter, the main
// window's status line, the settings (the access string), the upload state
// (the password flags), and the two steps other owners take first: making
// the legend block ready (false stops the upload; the step told why) and
// saving the project (false when it was not saved while a slideshow is
// loaded).
struct UploadAccessServices
{
    Prompter& prompter;
    StatusLine& status;
    const SettingsStore& settings;
    UploadState& upload;
    std::function<bool()> legendsReady;
    std::function<bool()> projectSaved;
};

// The access string: the setting UploadAccessString.
QString UploadAccess_String(const SettingsStore& settings);
// An entered password is accepted when it has at least 4 characters and occurs,
// letter case counting, within the access string.
bool UploadAccess_Accepts(const QString& accessString, const QString& entered);

// "Upload Slideshow" up to the password window: needs a loaded Java file list
// (the legend block is rebuilt), saves the project (a failed save stops the
// upload: its box told the user why) and refuses after three wrong passwords. True when the password window
// is to be shown.
bool UploadAccess_Begin(const UploadAccessServices& s);
// After the password window closed with entered: true when the upload window
// is to be shown (the password was or is now accepted).
bool UploadAccess_Finish(const UploadAccessServices& s, const QString& entered);

// What the upload access password is, for the password window's hint: not the
// FTP password, but any part of 4 or more characters of the access string,
// the setting UploadAccessString (its default, where to change it).
QString UploadAccess_Hint();
