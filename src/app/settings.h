#pragma once

#include <QString>

class AppState;

// The groups of settings keys Pelmark remembers between runs (application
// "Pelmark", section "User"). Every key, its default and the AppState member
// that holds it while the program runs are listed once, in settings.cpp.

// Reads the seven remembered paths, the local web server's document root and
// address and the thumbnail orientation into app, each with its default.
void PathSettings_Read(AppState& app);
// Writes the seven remembered paths, then the whole layout (LayoutSettings_Save).
void PathSettings_Save(AppState& app);
// Reads every layout key into app. The gradient file names are reduced to
// bare file names, a stored column count of 0 reads as 1, and AutoStopLeft
// defaults to LegendLeftValue + LegendWidthValue + 30 "px".
void LayoutSettings_Read(AppState& app);
// Writes every layout key from app. The gradient file names are reduced to bare
// file names in app too; NumberOfColumns 0 becomes 1; AutoStopLeft is written
// as the sum computed from the legend's left and width, app.AutoStopLeft is
// left as it is.
void LayoutSettings_Save(AppState& app);

// The file name a gradient setting may hold: the last part of a Windows path
// ("C:\...\css\x.jpg" -> "x.jpg") or of a "/" path, a plain name with a "."
// unchanged, anything else (a folder, a name ending in a separator, a name that
// could leave its folder such as "..") empty.
QString FileName_Bare(const QString& text);

// A whole-number key: its stored value, or def when the key is missing or its
// text is not a whole number.
int Settings_ReadInt(AppState& app, const QString& key, int def);
// Writes a whole-number key as decimal text.
void Settings_WriteInt(AppState& app, const QString& key, int value);
// The default of any key Pelmark keeps with a fixed default (paths already in
// their Linux form); empty for a key without one.
QString Settings_Default(const QString& key);

// "LegendLeftValue + LegendWidthValue + 30" followed by "px", the left position
// of "Auto" / "Stop" (912px with the default legend).
QString AutoStopLeft_Compute(const QString& legendLeftValue, const QString& legendWidthValue);

// The Preferences window's work, callable without the window.
// The thumbnail orientation check box changed: remembered and written at once.
void ThumbnailOrientation_Set(AppState& app, bool horizontal);
// The Preferences window closes: the two server texts are taken exactly as
// typed, then FileInfoFontSize, ApacheDocumentRoot, ApacheLocalServer and
// ThumbnailOrientation are written, in this order.
void Preferences_Store(AppState& app, const QString& documentRoot, const QString& localServer);
