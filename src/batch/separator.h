#pragma once

#include <QList>
#include <QString>

class BatchTools;
class ImageFileList;
class Prompter;
class SettingsStore;
struct ImageFileRecord;

// Separator images made by Pelmark's text-to-JPEG helper pelmark-glyphor, the
// colour editor pelmark-huevane, and which files count as audio files.
//
// The handshake with pelmark-glyphor runs through the settings store (section
// "User"): Pelmark writes OpenPathImg (the slideshow folder) and resets the
// other keys, starts the tool, waits until the tool has written
// GlyphorIsRunning "True" (or has ended), then while it stays "True". The
// tool, when it ends, leaves GlyphorExit "True" (closed without a separator)
// or GlyphorImport "True" and GlyphorFileName the full path of the image.

// Seconds Pelmark waits for the separator tool to say that it runs.
constexpr double kSeparatorToolStartSeconds = 20;

// What the separator tool's start and import work on.
struct SeparatorServices
{
    ImageFileList& files;            // the image file list (File1) and its folder
    QList<ImageFileRecord>& records; // ImageFileRecords, rebuilt after an import
    SettingsStore& settings;         // the handshake with the tool
    Prompter& prompter;
    BatchTools& batch;     // SeparatorToolRunning
    QString programFolder; // where the tool is looked for first
};

enum class SeparatorOutcome
{
    Cancelled,      // the button was pressed again while waiting: nothing imported
    ToolMissing,    // pelmark-glyphor not found (reported)
    ToolNotStarted, // it would not start, or never said it runs (reported)
    ClosedWithout,  // the tool was closed without a separator
    NoFile,         // the tool named no file
    AlreadyExists,  // a file of that name is in the list already (reported)
    Imported,       // reported as success
    ImportFailed,   // reported as failure
};

// The click of cmdCreateSeparator: starts pelmark-glyphor and waits for it
// (the window stays usable), then imports the separator it made. A second
// click while waiting stops the waiting. The outcome has been shown to the
// user where the table above says so.
SeparatorOutcome CreateSeparator_Click(const SeparatorServices& with);

// Copies the image at path into the folder of the image file list under its
// corrected name (nothing is copied when it is there already; an existing file
// of the corrected name is replaced only after a Yes) and rebuilds the image
// file records with separator legends for new files. False on any failure.
[[nodiscard]] bool SeparatorImage_Import(const SeparatorServices& with, const QString& path);

// True for a name ending in ".mp3", ".m3u", ".wav" or ".cda", letter case as
// written (song.MP3 is not one).
bool AudioFile_Is(const QString& name);
