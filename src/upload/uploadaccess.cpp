#include "upload/uploadaccess.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "legends/legendmain.h"
#include "slideshow/save.h"

QString UploadAccess_String(AppState& app)
{
    return Settings_Text(app.settings, SettingKey::UploadAccessString);
}

bool UploadAccess_Accepts(const QString& accessString, const QString& entered)
{
    return entered.size() >= 4 && accessString.contains(entered, Qt::CaseSensitive);
}

bool UploadAccess_Begin(AppState& app)
{
    // An upload needs the Java list and its legend block, as the legend actions do.
    if (!LegendActions_Ready(app))
        return false;
    (void)SlideShowProject_Save(app);
    if (app.FailedPasswordCount > 2) {
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" TOO MANY INCORRECT PASSWORDS !"),
                            QStringLiteral("Exit \"Pelmark\" to reset validation of upload password...     "));
        return false;
    }
    return true;
}

bool UploadAccess_Finish(AppState& app, const QString& entered)
{
    if (app.UploadPasswordAccepted)
        return true;
    if (!UploadAccess_Accepts(UploadAccess_String(app), entered)) {
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" WRONG PASSWORD !"),
                            QStringLiteral("Incorrect password...     "));
        ++app.FailedPasswordCount;
        return false;
    }
    app.UploadPasswordAccepted = true;
    return true;
}
