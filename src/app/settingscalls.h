#pragma once

#include <QString>

class AppState;
enum class SettingKey;
struct SettingsValues;

// The settings operations (base/settings.h) in the form of the callers that
// hold the whole AppState: each takes the owners out of the state and calls
// the operation of the same name, which is where the work is done.

// The members of app the remembered keys are read into and written from.
SettingsValues SettingsValues_Of(AppState& app);

int Settings_Number(AppState& app, SettingKey key);
void Settings_SetNumber(AppState& app, SettingKey key, int value);
void PathSettings_Read(AppState& app);
void PathSettings_Save(AppState& app);
void LayoutSettings_Read(AppState& app);
void LayoutSettings_Save(AppState& app);
int Settings_ReadInt(AppState& app, const QString& key, int def);
void Settings_WriteInt(AppState& app, const QString& key, int value);
void ThumbnailOrientation_Set(AppState& app, bool horizontal);
void Preferences_Store(AppState& app, const QString& documentRoot, const QString& localServer);
