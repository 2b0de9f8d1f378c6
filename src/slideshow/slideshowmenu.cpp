#include "slideshow/slideshowmenu.h"

#include "base/prompter.h"
#include "base/statecolours.h"
#include "platform/textfile.h"
#include "slideshow/open.h"
#include "slideshow/slideshowservices.h"

#include <exception>

namespace {

using Text::kCrLf;
const QString kTab = QStringLiteral("\t");

void ImportFailure_Show(SlideshowServices& with)
{
    with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR!"),
                         QStringLiteral("Error in SlideshowItem_Click ") + QStringLiteral("Index = ") +
                             QStringLiteral("0"));
}

void JavaLists_Clear(SlideshowServices& with)
{
    with.document.List1.clear();
    with.lstDummy.clear();
    with.lstDummySort.clear();
    with.lstDummyUndoSort.clear();
}

void Import_Run(SlideshowServices& with, const QString& folder)
{
    if (SlideshowState_IsLoaded(with.projectState)) {
        const Prompter::Answer answer = with.prompter.message(
            Prompter::Icon::Warning, Prompter::Buttons::YesNoCancel, 1, QStringLiteral(" WARNING !"),
            QStringLiteral("If you import the legends from the JavaScript at this point,     ") + kCrLf +
                QStringLiteral("all the changes you have made to the legends so far will be     ") + kCrLf +
                QStringLiteral("irreversibly lost!     ") + kCrLf + kCrLf + QStringLiteral("Yes:") + kTab +
                QStringLiteral("Import original JavaScript data.     ") + kCrLf + kCrLf +
                QStringLiteral("No:") + kTab + QStringLiteral("Erase current JavaScript data.     ") + kCrLf +
                kCrLf + QStringLiteral("Cancel:") + kTab +
                QStringLiteral("Exit without importing original JavaScript data.     "));
        if (answer == Prompter::Answer::No)
            SlideshowMenu_Erase(with);
        if (answer != Prompter::Answer::Yes)
            return;
    }

    with.files.setBackColor(StateColour::NotLoaded);
    Slideshow_SetState(with, SlideshowState::NotLoaded);
    with.mainWindow.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
    with.mainWindow.legendBox = LegendBoxState::Idle;
    JavaLists_Clear(with);
    MenusAndControls_Set(with);
    with.document.ImageFileRecords = {ImageFileRecord()};

    // A large slideshow takes a moment: the status line says what is going on.
    const QString before = with.status.text();
    const QString reading = QStringLiteral(" Importing the slideshow: reading its files...");
    const QString filling = QStringLiteral(" Importing the slideshow: filling the lists...");
    with.status.setText(reading);
    quint64 ours = with.status.revision();
    const bool opened = SlideShowProject_Open(with, folder).ok;
    if (opened && with.status.revision() == ours) {
        with.status.setText(filling);
        ours = with.status.revision();
    }
    const bool loaded = opened && JavaFileList_Load(with);
    // A step that said nothing of its own leaves the line as it was.
    if (with.status.revision() == ours)
        with.status.setText(before);
    if (loaded) {
        with.mainWindow.validateTitlesTooltip =
            QStringLiteral(" Renaming files is not possible AFTER the JavaScript is loaded ");
        MenusAndControls_Set(with);
        with.mainWindow.importEnabled = false;
        with.mainWindow.popupImportEnabled = false;
        MainWindow_Changed(with);
        return;
    }
    // A failed import leaves the window unloaded, whatever colour the
    // analysis of the system files gave the list on the way, and nothing to
    // save: the changes of a slideshow imported before were given up when
    // the import began, and a question about them at exit could save nothing.
    Slideshow_SetState(with, SlideshowState::NotLoaded);
    with.document.changed = false;
    if (opened) {
        MenusAndControls_Set(with);
        with.status.setText(QStringLiteral(" Error! - Opening system files failed..."));
    }
    // After a fatal error the program is closing; one message was enough.
    if (!with.flags.ProgramEnding)
        ImportFailure_Show(with);
}

} // namespace

void SlideshowMenu_Import(SlideshowServices& with, const QString& folder)
{
    try {
        Import_Run(with, folder);
    } catch (const std::exception&) {
        ImportFailure_Show(with);
    }
}

bool SlideshowMenu_Erase(SlideshowServices& with)
{
    if (with.prompter.message(
            Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1, QStringLiteral(" WARNING !"),
            QStringLiteral("SERIOUS WARNING !!!") + kCrLf + kCrLf +
                QStringLiteral("If you save the slideshow now, ALL LEGENDS WILL BE IRREVERSIBLY "
                               "LOST!     ") +
                kCrLf + kCrLf + QStringLiteral("OK:") + kTab +
                QStringLiteral("Delete ALL JavaScript data now.     ") + kCrLf + kCrLf +
                QStringLiteral("Cancel:") + kTab +
                QStringLiteral("Exit operation without deleting JavaScript data.     ")) !=
        Prompter::Answer::Ok)
        return false;
    if (with.prompter.message(
            Prompter::Icon::Critical, Prompter::Buttons::YesNo, 1, QStringLiteral(" WARNING !"),
            QStringLiteral("Are you really sure you know what you are doing?     ") + kCrLf + kCrLf +
                QStringLiteral("Yes:") + kTab + QStringLiteral("Delete ALL JavaScript data now.     ") +
                kCrLf + kCrLf + QStringLiteral("No:") + kTab +
                QStringLiteral("Exit operation without deleting JavaScript data.     ")) !=
        Prompter::Answer::Yes)
        return false;

    with.document.ImageFileRecords = {ImageFileRecord()};
    JavaLists_Clear(with);
    Slideshow_SetState(with, SlideshowState::Erased);
    // Erased data are no changes to save (a save of an empty list is refused):
    // leaving or closing must not ask for one and then be stopped by it.
    with.document.changed = false;
    emit with.session.imageWindowsCloseRequested();
    with.flags.ThumbnailsShown = false;
    MainWindow_Changed(with);
    return true;
}
