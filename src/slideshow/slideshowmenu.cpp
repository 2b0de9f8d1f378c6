#include "slideshow/slideshowmenu.h"

#include "app/appstate.h"
#include "base/prompter.h"
#include "base/statecolours.h"
#include "platform/textfile.h"
#include "slideshow/open.h"

#include <exception>

namespace {

using Text::kCrLf;
const QString kTab = QStringLiteral("\t");

void ImportFailure_Show(AppState& app)
{
    app.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR!"),
                        QStringLiteral("Error in SlideshowItem_Click ") + QStringLiteral("Index = ") +
                            QStringLiteral("0"));
}

void JavaLists_Clear(AppState& app)
{
    app.List1.clear();
    app.lstDummy.clear();
    app.lstDummySort.clear();
    app.lstDummyUndoSort.clear();
}

void Import_Run(AppState& app)
{
    if (SlideshowState_IsLoaded(app.ProjectState)) {
        const Prompter::Answer answer = app.prompter.message(
            Prompter::Icon::Warning, Prompter::Buttons::YesNoCancel, 1, QStringLiteral(" WARNING !"),
            QStringLiteral("If you import the legends from the JavaScript at this point,     ") + kCrLf +
                QStringLiteral("all the changes you have made to the legends so far will be     ") + kCrLf +
                QStringLiteral("irreversibly lost!     ") + kCrLf + kCrLf + QStringLiteral("Yes:") + kTab +
                QStringLiteral("Import original JavaScript data.     ") + kCrLf + kCrLf +
                QStringLiteral("No:") + kTab + QStringLiteral("Erase current JavaScript data.     ") + kCrLf +
                kCrLf + QStringLiteral("Cancel:") + kTab +
                QStringLiteral("Exit without importing original JavaScript data.     "));
        if (answer == Prompter::Answer::No)
            SlideshowMenu_Erase(app);
        if (answer != Prompter::Answer::Yes)
            return;
    }

    app.File1.setBackColor(StateColour::NotLoaded);
    Slideshow_SetState(app, SlideshowState::NotLoaded);
    app.frmMain.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
    app.frmMain.legendBox = LegendBoxState::Idle;
    JavaLists_Clear(app);
    MenusAndControls_Set(app);
    app.ImageFileRecords = {ImageFileRecord()};

    // A large slideshow takes a moment: the status line says what is going on.
    const QString before = app.InfoLine.text();
    const QString reading = QStringLiteral(" Importing the slideshow: reading its files...");
    const QString filling = QStringLiteral(" Importing the slideshow: filling the lists...");
    app.InfoLine.setText(reading);
    quint64 ours = app.InfoLine.revision();
    const bool opened = SlideShowProject_Open(app).ok;
    if (opened && app.InfoLine.revision() == ours) {
        app.InfoLine.setText(filling);
        ours = app.InfoLine.revision();
    }
    const bool loaded = opened && JavaFileList_Load(app);
    // A step that said nothing of its own leaves the line as it was.
    if (app.InfoLine.revision() == ours)
        app.InfoLine.setText(before);
    if (loaded) {
        app.frmMain.validateTitlesTooltip =
            QStringLiteral(" Renaming files is not possible AFTER the JavaScript is loaded ");
        MenusAndControls_Set(app);
        app.frmMain.importEnabled = false;
        app.frmMain.popupImportEnabled = false;
        MainWindow_Changed(app);
        return;
    }
    // A failed import leaves the window unloaded, whatever colour the
    // analysis of the system files gave the list on the way, and nothing to
    // save: the changes of a slideshow imported before were given up when
    // the import began, and a question about them at exit could save nothing.
    Slideshow_SetState(app, SlideshowState::NotLoaded);
    app.SlideshowChanged = false;
    if (opened) {
        MenusAndControls_Set(app);
        app.InfoLine.setText(QStringLiteral(" Error! - Opening system files failed..."));
    }
    // After a fatal error the program is closing; one message was enough.
    if (!app.ProgramEnding)
        ImportFailure_Show(app);
}

} // namespace

void SlideshowMenu_Import(AppState& app)
{
    try {
        Import_Run(app);
    } catch (const std::exception&) {
        ImportFailure_Show(app);
    }
}

bool SlideshowMenu_Erase(AppState& app)
{
    if (app.prompter.message(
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
    if (app.prompter.message(
            Prompter::Icon::Critical, Prompter::Buttons::YesNo, 1, QStringLiteral(" WARNING !"),
            QStringLiteral("Are you really sure you know what you are doing?     ") + kCrLf + kCrLf +
                QStringLiteral("Yes:") + kTab + QStringLiteral("Delete ALL JavaScript data now.     ") +
                kCrLf + kCrLf + QStringLiteral("No:") + kTab +
                QStringLiteral("Exit operation without deleting JavaScript data.     ")) !=
        Prompter::Answer::Yes)
        return false;

    app.ImageFileRecords = {ImageFileRecord()};
    JavaLists_Clear(app);
    Slideshow_SetState(app, SlideshowState::Erased);
    // Erased data are no changes to save (a save of an empty list is refused):
    // leaving or closing must not ask for one and then be stopped by it.
    app.SlideshowChanged = false;
    emit app.session.imageWindowsCloseRequested();
    app.ThumbnailsShown = false;
    MainWindow_Changed(app);
    return true;
}
