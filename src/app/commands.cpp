/*
 * Guards the commands that change the slideshow's files with app.fileCommands. A command first
 * takes a hold. If the hold is refused, the status line names the current holder instead of the
 * command running.
 */
#include "app/commands.h"

#include "app/appstate.h"
#include "slideshow/save.h"

bool FileCommands_Refuse(AppState& app, const QString& command)
{
    if (!app.fileCommands.busy())
        return false;
    app.InfoLine.setText(QStringLiteral(" ") + app.fileCommands.holder() + QStringLiteral(" is running: ") +
                         command + QStringLiteral(" waits until it has ended..."));
    return true;
}

bool SaveCommand_Run(AppState& app)
{
    // hold lives until the function returns, so the whole save runs under it.
    const FileCommandHold hold = app.fileCommands.tryHold(QStringLiteral("A save"));
    if (!hold) {
        (void)FileCommands_Refuse(app, QStringLiteral("the save"));
        return false;
    }
    return SlideShowProject_Save(app).ok;
}
