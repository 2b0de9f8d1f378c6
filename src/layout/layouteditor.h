#pragma once

#include "base/layouttables.h"
#include "base/result.h"

#include <QString>

#include <functional>

class LayoutPreview;
class Prompter;
class SettingsStore;
class SlideshowDocument;
struct LayoutEditorState;
struct ProgramFlags;
struct SlideshowLayout;

// The layout editor's work, callable without its window. The lists' rows, the
// rows shown and the preview look live in the layout preview; the values they
// set are the slideshow document's layout, stored in the settings as they
// change.

// What the layout editor works on: the slideshow (its page text and layout),
// the editor's text boxes and protection state, the lists and preview both
// windows draw, who it asks, the settings, the program's flags (a slideshow
// just opened, the new slideshow window, the reading of the system files) and
// the program folder with the gradients and the sample login files. "Save &&
// Close" also runs two steps of other parts of the program: the layout
// settings written whole, and the system files updated from the layout (a
// failure told to the user).
struct LayoutServices
{
    SlideshowDocument& document;
    LayoutEditorState& editor;
    LayoutPreview& preview;
    Prompter& prompter;
    SettingsStore& settings;
    const ProgramFlags& flags;
    QString programFolder;
    std::function<void()> storeLayout = [] {};
    std::function<void()> updateSystemFiles = [] {};
};

// --- The lists ------------------------------------------------------------------

// Puts every row back into the nine choice lists and shows each list's start
// row. Filling is no choice: the layout state is left alone.
void ComboBoxes_Fill(const LayoutServices& with);
// Builds the gradients table from the program folder's css/ and shows the
// entry SelectedGradientIndex (which runs the gradient choice). With
// checkFiles, the first gradient picture that is missing is named to the user.
void Gradients_Load(const LayoutServices& with, bool checkFiles);
// Shows in every list the row that matches the layout state (letter case
// ignored) and sets the preview from it, without storing anything; also shows
// the protection state. Values found in no row show a fallback row and stay
// as they are; an empty colour or size becomes its usual default.
void ComboBoxes_Update(const LayoutServices& with);
// The gradient entry and direction of the preview picture
// BackgroundGradientImageJpg ("gradientR_blue_a.jpg" is entry 2 reversed; an
// unknown name is entry 0): stored in SelectedGradientIndex and
// ReverseGradientSetting and selected, which runs the gradient choice.
int Gradient_Lookup(const LayoutServices& with);
// What a just-opened slideshow needs once its system files are read: the lists
// and the preview from the layout state, the gradient found from its picture.
void LayoutChoices_Refresh(const LayoutServices& with);
// The previews from the stored layout settings, before any slideshow is
// opened, so the main window shows the user's layout from the start.
void LayoutPreview_ShowStored(const LayoutServices& with);

// --- Choices --------------------------------------------------------------------

// The user picks row (0-based) of list. A choice list applies the row's value
// and preview and stores its key (nothing while the editor loads); the
// gradient list runs the gradient choice.
void LayoutList_Choose(const LayoutServices& with, LayoutList list, int row);
// The gradient choice for the entry the gradient list shows: its background and
// preview picture in the direction ReverseGradientSetting, stored at once.
void BackgroundGradient_Choose(const LayoutServices& with);
// Switches the gradient between "Normal" and "Reverse" and chooses again.
void GradientDirection_Toggle(const LayoutServices& with);

// The copyright line with the sign "©" added in front, or removed when it has one.
QString Copyright_Toggle(const QString& text);
// The copyright sign clicked: toggles it on the editor's copyright line.
void CopyrightSign_Click(const LayoutServices& with);

// --- Protection -----------------------------------------------------------------

// The protection box double-clicked: unprotects a protected page, or asks and
// protects an unprotected one.
void Protection_DoubleClick(const LayoutServices& with);
// Puts the login include in front of the page and writes _jas.php at once.
// When the login file it includes is missing, says that the page is not
// protected yet and offers to install the sample login files; the state text
// says "Not protected ..." until they are there.
void PHPFile_Protect(const LayoutServices& with);
// Removes every login include from the page and writes _jas.php at once.
void PHPFile_Unprotect(const LayoutServices& with);

// --- The editor's life ------------------------------------------------------------

// Everything the editor does when it opens: lists, gradients, text boxes from
// the page, the rows of the layout state, the gradient copies Exit returns to.
void LayoutEditor_Load(const LayoutServices& with);
// The editor became the active window: its status line names the gradient.
void LayoutEditor_Activate(const LayoutServices& with);
// "Save && Close": stores the layout, carries it into the page text and the
// column style sheet, copies the chosen gradient picture into _layout, and
// marks the project changed so the next save writes the page. The window
// closes afterwards.
void LayoutEditor_SaveAndClose(const LayoutServices& with);
// "Exit": the gradient returns to its state at opening (stored again), and
// the slideshow's background picture to what it was then (a preview may have
// replaced it); every other choice stays. The window closes afterwards.
void LayoutEditor_Exit(const LayoutServices& with);

// --- The page's background picture and login files ------------------------

// _layout/background_gradient.jpg of the loaded slideshow; empty without one.
QString BackgroundPicture_Path(const SlideshowDocument& document);
// Copies the gradient picture gradientJpg (a bare name in the program
// folder's css/) over the slideshow's background_gradient.jpg, the picture the
// page shows. Without a slideshow, or for a name the program folder has no
// picture of, nothing is copied; a failure only when the copy failed.
Result<> BackgroundGradient_Install(const LayoutServices& with, const QString& gradientJpg);
// BackgroundGradient_Install, a failed copy told to the user.
bool BackgroundGradient_InstallOrReport(const LayoutServices& with, const QString& gradientJpg);
// Remembers the slideshow's background picture as it is when the editor
// opens, and puts exactly that back (or removes a picture that was not there)
// when the editor is left with Exit. Restore is true when _layout is as kept.
void BackgroundPicture_Keep(const LayoutServices& with);
[[nodiscard]] bool BackgroundPicture_Restore(const LayoutServices& with);

// The folder a protected page's include reads login.txt from: the folder
// above the slideshow for include("../login.txt"), the slideshow's own for
// include("login.txt"); empty without a slideshow.
QString LoginFiles_Folder(const SlideshowDocument& document);
// True when login.txt is there, so the protection is in force.
bool LoginFiles_Present(const SlideshowDocument& document);
// Copies the sample login files (login.txt, login_config.php, login.php) from
// the program folder's protect/ into LoginFiles_Folder. Files that exist stay
// as they are. False, with the reason, when the samples or the folder are
// missing or a copy failed.
[[nodiscard]] bool LoginFiles_Install(const SlideshowDocument& document, const QString& programFolder,
                                      QString* error = nullptr);

// The editor's usual status text: "  Background gradient file = " and the picture.
QString LayoutEditor_GradientStatus(const SlideshowLayout& layout);
// The page that shows every background ("VIEW ALL"): the settings key
// GradientPageAddress, by default the program folder's css/gradients.htm.
QString LayoutEditor_GradientPageAddress(const SettingsStore& settings, const QString& programFolder);
