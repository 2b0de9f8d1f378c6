/*
 * Adapts the settings operations to callers that hold a whole AppState. The path, layout,
 * orientation and preference calls gather the state's members through SettingsValues_Of and pass
 * that bundle on, while the number and int calls pass only app.settings. Nothing is kept here
 * between calls: each call builds its bundle anew.
 */
#include "app/settingscalls.h"

#include "app/appstate.h"
#include "base/settings.h"

// Gathers the settings store, the path members, the document's layout members and the file-info
// font size into one SettingsValues. Aggregate initialization is positional, so a member added to
// SettingsValues needs its entry here at the same place.
SettingsValues SettingsValues_Of(AppState& app)
{
    PathSettings& paths = app.paths;
    SlideshowLayout& layout = app.document.layout;
    return SettingsValues{
        app.settings,
        paths.OpenPathImg,
        paths.SavePathImg,
        paths.Iconpath,
        paths.OpenPathBatch,
        paths.SavePathBatch,
        paths.OpenScriptPath,
        paths.SaveScriptPath,
        paths.ApacheDocumentRoot,
        paths.ApacheLocalServer,
        paths.ThumbnailOrientation,
        layout.SelectedGradientIndex,
        layout.ReverseGradientSetting,
        layout.BackgroundGradientJpg,
        layout.BackgroundGradientImageJpg,
        layout.NumberOfColumns,
        layout.MaximumImageHeight,
        layout.MaximumImageWidth,
        layout.TitleColorHexValue,
        layout.DisplayTimePerSlideIndex,
        layout.LegendColorHexValue,
        layout.LegendFontSizeValue,
        layout.NavigationColorHexValue,
        layout.LegendWidthValue,
        layout.LegendLeftValue,
        layout.AutoStopLeft,
        app.flags.FileInfoFontSize,
    };
}

// The keyed number and int calls touch only app.settings, so they need no bundle.
int Settings_Number(AppState& app, SettingKey key)
{
    return Settings_Number(app.settings, key);
}

void Settings_SetNumber(AppState& app, SettingKey key, int value)
{
    Settings_SetNumber(app.settings, key, value);
}

// Read and Save each hand over a bundle built from the same members, so what is read and what is
// saved cover the same set.
void PathSettings_Read(AppState& app)
{
    PathSettings_Read(SettingsValues_Of(app));
}

void PathSettings_Save(AppState& app)
{
    PathSettings_Save(SettingsValues_Of(app));
}

void LayoutSettings_Read(AppState& app)
{
    LayoutSettings_Read(SettingsValues_Of(app));
}

void LayoutSettings_Save(AppState& app)
{
    LayoutSettings_Save(SettingsValues_Of(app));
}

int Settings_ReadInt(AppState& app, const QString& key, int def)
{
    return Settings_ReadInt(app.settings, key, def);
}

void Settings_WriteInt(AppState& app, const QString& key, int value)
{
    Settings_WriteInt(app.settings, key, value);
}

void ThumbnailOrientation_Set(AppState& app, bool horizontal)
{
    ThumbnailOrientation_Set(SettingsValues_Of(app), horizontal);
}

void Preferences_Store(AppState& app, const QString& documentRoot, const QString& localServer)
{
    Preferences_Store(SettingsValues_Of(app), documentRoot, localServer);
}
