#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class AppSession;
class ProgramLauncher;
class Prompter;
class SettingsStore;
class SlideshowDocument;
class StatusLine;

// The Debug and Help menus' work, callable without the main window.

// What the Debug menu's entries work on: the slideshow whose files they show
// or reset, who they ask and tell, the text viewer's launcher and settings,
// the session that opens addresses in the browser, and the program folder
// with the manual and the templates.
struct DebugMenuServices
{
    const SlideshowDocument& document;
    Prompter& prompter;
    ProgramLauncher& launcher;
    SettingsStore& settings;
    StatusLine& status;
    AppSession& session;
    QString programFolder;
};

// The pages of the user manual in the program folder's manual/ folder.
QString Manual_UserManualPath(const QString& programFolder); // manual/manual_22-07-12.htm
QString Manual_DebugPagePath(const QString& programFolder);  // manual/manual_20-01-17.htm

// What a viewing entry of the Debug menu shows in the text viewer.
struct DebugView
{
    QString filePath;
    QString language;
    QString comment;
};

// The file, language and header comment of the Debug menu's viewing entries
// SlideshowDebugItem(0) (_jas.js), (1) (the column style sheet in use),
// (2) (_jas.php) and (8) (the Debug page of the manual); nullopt for another
// index, and for 0 to 2 while no slideshow folder is open.
std::optional<DebugView> DebugMenu_ViewOf(const SlideshowDocument& document, const QString& programFolder,
                                          int index);

// Runs a viewing entry through the text viewer (ShowFile_NotePadPlus). While
// no slideshow is open the slideshow's files cannot be named: that is said in
// a message. False when nothing was shown for that reason or index is no
// viewing entry.
bool DebugMenu_View(const DebugMenuServices& with, int index);

// SlideshowDebugItem(12): the page that shows every background gradient, in
// the default browser (through session.addressRequested). False when the address
// is neither a local file nor a web address, or nothing can open it.
bool GradientPage_Open(const DebugMenuServices& with);

// The outcome of resetting the seven column style sheets.
struct StyleSheetReset
{
    enum class Outcome
    {
        Declined,    // the user answered No
        NoSlideshow, // no slideshow folder is open (told in a message)
        Reset,       // every sheet is the program folder's template now
        Failed       // a template was missing or a file could not be written (told)
    };
    Outcome outcome = Outcome::Declined;
    QStringList backups; // the backup files made, in sheet order
    QString reason;      // why it failed
};

// "Import - All seven  jas_N-col.css files...": after one Yes the seven
// style sheets of the slideshow's _layout folder are replaced by the program
// folder's templates (css/jas_N-col.css). Every sheet that is replaced and
// differs from its template is kept first as a backup beside it,
// "jas_N-col.css_old" (or "_old2", "_old3"... when that name is taken), so
// nothing of the user's layout is lost. Every template is read before any
// sheet changes; each sheet is replaced in one step (old or new, never half).
[[nodiscard]] StyleSheetReset StyleSheets_Reset(const DebugMenuServices& with);
