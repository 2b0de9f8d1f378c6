#pragma once

#include <QRect>
#include <QString>

#include <optional>

class SettingsStore;

// Every key Pelmark keeps, each named as it is stored. Each has its one row,
// with its default, in the key table in settings.cpp; code reaches a key only
// through this name, never through a text of its own.
enum class SettingKey
{
    // Paths, the local web server and the thumbnail orientation.
    OpenPathImg,
    SavePathImg,
    Iconpath,
    OpenPathBatch,
    SavePathBatch,
    OpenScriptPath,
    SaveScriptPath,
    ApacheDocumentRoot,
    ApacheLocalServer,
    ThumbnailOrientation,
    // The layout.
    SelectedGradientIndex,
    ReverseGradientSetting,
    BackgroundGradientJpg,
    BackgroundGradientImageJpg,
    NumberOfColumns,
    MaximumImageHeight,
    MaximumImageWidth,
    TitleColorHexValue,
    DisplayTimePerSlideIndex,
    LegendColorHexValue,
    LegendFontSizeValue,
    NavigationColorHexValue,
    LegendWidthValue,
    LegendLeftValue,
    AutoStopLeft,
    // Kept by single operations.
    FileInfoFontSize,
    ImportNewImageFilesFolder,
    AddToJavaScriptInsertType,
    AddToJavaScriptSortOrder,
    GlyphorIsRunning,
    GlyphorExit,
    GlyphorImport,
    GlyphorFileName,
    FtpCipherKey,
    FtpTls,
    UploadStatusPause,
    UploadOriginals,
    UploadConnections,
    UploadAccessString,
    FtpTrustedCertificates,
    FtpTlsHosts,
    GradientPageAddress,
    TextViewer,
    FirstStartHintShown,
    // Where the windows that can be resized were left.
    MainWindowPlace,
    LegendEditorPlace,
    LayoutEditorPlace,
};
// One past the last key, for walking them all.
constexpr int kSettingKeyCount = static_cast<int>(SettingKey::LayoutEditorPlace) + 1;

// The name the key is stored under ("OpenPathImg").
QString SettingKey_Name(SettingKey key);
// The key's stored text, or its default from the key table when it is missing.
QString Settings_Text(const SettingsStore& store, SettingKey key);
// The key's stored text, or def when it is missing: for the few keys whose
// default is only known where they are read (a folder of the moment).
QString Settings_TextOr(const SettingsStore& store, SettingKey key, const QString& def);
void Settings_SetText(SettingsStore& store, SettingKey key, const QString& value);
// A whole-number key: its stored value, or its table default when it is
// missing or not a whole number (Settings_ReadInt).
int Settings_Number(const SettingsStore& store, SettingKey key);
void Settings_SetNumber(SettingsStore& store, SettingKey key, int value);

// The size of the file information under each legend: a whole number above
// 0, 10 for anything else. Every reader of the key goes through here.
int FileInfoFontSize_Read(const SettingsStore& store);
// The pause after an upload status line, in seconds: a number from 0 to 60;
// nullopt for any other text, which leaves the stored pause as it was.
std::optional<double> UploadStatusPause_Parse(const QString& text);
// The stored pause, or its default (2 seconds) when the text is no pause.
double UploadStatusPause_Read(const SettingsStore& store);
// How many connections an upload sends over at once: the stored whole number
// from 1 to 8, or the default (4) for anything else.
int UploadConnections_Read(const SettingsStore& store);

// A window's place as kept in the settings: "left,top,width,height" in
// logical pixels (its client area, without the window manager's frame).
QString WindowPlace_Text(const QRect& place);
// The place kept in text; an empty rectangle for anything that is not four
// whole numbers with a width and height of at least 1 and at most 100000.
QRect WindowPlace_Parse(const QString& text);

// The groups of settings keys Pelmark remembers between runs (application
// "Pelmark", section "User"). Every key, its default and the member that holds
// it while the program runs are listed once, in settings.cpp.

// The members the remembered keys are read into and written from, under the
// keys' names: the settings store, the path settings, the slideshow's layout
// values and the size of the file information. References, because their
// owners (PathSettings, the slideshow document's layout, ProgramFlags) live
// where they are used.
struct SettingsValues
{
    SettingsStore& settings;
    // The path settings.
    QString& OpenPathImg;
    QString& SavePathImg;
    QString& Iconpath;
    QString& OpenPathBatch;
    QString& SavePathBatch;
    QString& OpenScriptPath;
    QString& SaveScriptPath;
    QString& ApacheDocumentRoot;
    QString& ApacheLocalServer;
    int& ThumbnailOrientation;
    // The layout.
    int& SelectedGradientIndex;
    int& ReverseGradientSetting;
    QString& BackgroundGradientJpg;
    QString& BackgroundGradientImageJpg;
    int& NumberOfColumns;
    QString& MaximumImageHeight;
    QString& MaximumImageWidth;
    QString& TitleColorHexValue;
    int& DisplayTimePerSlideIndex;
    QString& LegendColorHexValue;
    QString& LegendFontSizeValue;
    QString& NavigationColorHexValue;
    QString& LegendWidthValue;
    QString& LegendLeftValue;
    QString& AutoStopLeft;
    // Kept by single operations.
    int& FileInfoFontSize;
};

// Reads the seven remembered paths, the local web server's document root and
// address and the thumbnail orientation into values, each with its default.
void PathSettings_Read(const SettingsValues& values);
// Writes the seven remembered paths, then the whole layout (LayoutSettings_Save).
void PathSettings_Save(const SettingsValues& values);
// Reads every layout key into values. The gradient file names are reduced to
// bare file names, a stored column count of 0 reads as 1, and AutoStopLeft
// defaults to LegendLeftValue + LegendWidthValue + 30 "px".
void LayoutSettings_Read(const SettingsValues& values);
// Writes every layout key from values. The gradient file names are reduced to
// bare file names in values too; NumberOfColumns 0 becomes 1; AutoStopLeft is
// written as the sum computed from the legend's left and width,
// values.AutoStopLeft is left as it is.
void LayoutSettings_Save(const SettingsValues& values);

// The file name a gradient setting may hold: the last part of a Windows path
// ("C:\...\css\x.jpg" -> "x.jpg") or of a "/" path, a plain name with a "."
// unchanged, anything else (a folder, a name ending in a separator, a name that
// could leave its folder such as "..") empty.
QString FileName_Bare(const QString& text);

// A whole-number key: its stored value, or def when the key is missing or its
// text is not a whole number.
int Settings_ReadInt(const SettingsStore& store, const QString& key, int def);
// Writes a whole-number key as decimal text.
void Settings_WriteInt(SettingsStore& store, const QString& key, int value);
// The default of any key Pelmark keeps with a fixed default (paths already in
// their Linux form); empty for a key without one.
QString Settings_Default(const QString& key);

// "LegendLeftValue + LegendWidthValue + 30" followed by "px", the left position
// of "Auto" / "Stop" (912px with the default legend).
// A text without a number at its start counts as 0 there, as earlier versions
// read a stored default.
QString AutoStopLeft_Compute(const QString& legendLeftValue, const QString& legendWidthValue);
// The same sum for a style sheet update, which must not guess: nullopt when
// either value is not a plain number of pixels ("172.5px", "710", " 12px ").
std::optional<QString> AutoStopLeft_Sum(const QString& legendLeftValue, const QString& legendWidthValue);
// The number of a size such as "172px" or "172.5px" (the unit may be left
// out); nullopt when the text is anything else.
std::optional<double> PxValue_Parse(const QString& value);

// The Preferences window's work, callable without the window.
// The thumbnail orientation check box changed: remembered and written at once.
void ThumbnailOrientation_Set(const SettingsValues& values, bool horizontal);
// The Preferences window closes: the two server texts are taken exactly as
// typed, then FileInfoFontSize, ApacheDocumentRoot, ApacheLocalServer and
// ThumbnailOrientation are written, in this order.
void Preferences_Store(const SettingsValues& values, const QString& documentRoot, const QString& localServer);
