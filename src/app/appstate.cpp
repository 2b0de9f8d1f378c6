#include "app/appstate.h"

#include "base/statecolours.h"
#include "platform/paths.h"

AppState::AppState(Prompter& p) : prompter(p), ProgramFolder(Paths_ProgramFolder())
{
    List1.setBackColor(StateColour_Of(ProjectState));
}

void MainWindowState::setListSorted(bool sorted)
{
    listSorted = sorted;
    sortCaption = sorted ? QStringLiteral("Undo Sort") : QStringLiteral("Sort List");
    sortTooltip = sorted ? QStringLiteral(" Undo last sorting process ")
                         : QStringLiteral(" Sort image files alphabetically ");
}

void MainWindow_Changed(AppState& app)
{
    emit app.session.mainWindowChanged();
}

void MenusAndControls_Set(AppState& app)
{
    app.frmMain.importEnabled = true;
    app.frmMain.popupImportEnabled = true;
    emit app.session.menusAndControlsChanged();
    MainWindow_Changed(app);
}
