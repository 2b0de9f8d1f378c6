/*
 * Lets holders of the whole AppState run the upload's operations. Three builders pick the members
 * each part of the upload needs, and the wrappers pass those bundles, or just the program folder
 * or settings, to the operation of the same name. Upload_CommandLine builds a fresh AppState
 * around the command line's prompter, reads the path and layout settings into it, and gives the
 * upload a callback that opens a slideshow folder.
 */
#include "app/uploadcalls.h"

#include "app/appstate.h"
#include "base/settings.h"
#include "legends/legendmain.h"
#include "platform/imagetypes.h"
#include "slideshow/open.h"
#include "slideshow/save.h"
#include "upload/uploadaccess.h"
#include "upload/uploadcli.h"
#include "upload/uploadwindow.h"

FtpDataServices FtpDataServices_Of(AppState& app)
{
    return {app.ProgramFolder, app.settings, app.prompter, app.launcher, app.upload};
}

QString FtpData_Folder(const AppState& app)
{
    return FtpData_Folder(app.ProgramFolder);
}

QString FtpData_PlainPath(const AppState& app)
{
    return FtpData_PlainPath(app.ProgramFolder);
}

QString FtpData_EncPath(const AppState& app)
{
    return FtpData_EncPath(app.ProgramFolder);
}

QString FtpData_DecPath(const AppState& app)
{
    return FtpData_DecPath(app.ProgramFolder);
}

QString FtpData_Key(AppState& app)
{
    return FtpData_Key(app.settings);
}

QString FtpData_Encrypt(AppState& app, const QString& text)
{
    return FtpData_Encrypt(app.settings, text);
}

QString FtpData_Decrypt(AppState& app, const QString& text)
{
    return FtpData_Decrypt(app.settings, text);
}

void UploadSettings_SetNotAvailable(AppState& app)
{
    UploadSettings_SetNotAvailable(FtpDataServices_Of(app));
}

FtpDataLoad FtpData_Load(AppState& app, const QString& currentFolder)
{
    return FtpData_Load(FtpDataServices_Of(app), currentFolder);
}

FtpDataLoad FtpData_ReadText(AppState& app, QString& text)
{
    return FtpData_ReadText(FtpDataServices_Of(app), text);
}

bool FtpData_SelectUser(AppState& app, const QString& settingsText, const QString& currentFolder)
{
    return FtpData_SelectUser(FtpDataServices_Of(app), settingsText, currentFolder);
}

bool FtpData_SaveEncrypted(AppState& app, const QString& plainText)
{
    return FtpData_SaveEncrypted(FtpDataServices_Of(app), plainText);
}

void FtpData_ShowDecrypted(AppState& app, FtpDataShow caller)
{
    FtpData_ShowDecrypted(FtpDataServices_Of(app), caller);
}

void FtpData_DebugItem(AppState& app, int index)
{
    FtpData_DebugItem(FtpDataServices_Of(app), index);
}

void FtpData_RemoveViewingCopy(const AppState& app)
{
    FtpData_RemoveViewingCopy(app.ProgramFolder);
}

void FtpData_TakeViewingCopy(AppState& app)
{
    FtpData_TakeViewingCopy(FtpDataServices_Of(app));
}

// The save callback runs the save first and answers true when it succeeds or, failing that, when
// no project is loaded; the legend callback defers to LegendActions_Ready.
UploadAccessServices UploadAccessServices_Of(AppState& app)
{
    return {
        app.prompter,
        app.InfoLine,
        app.settings,
        app.upload,
        [&app] { return LegendActions_Ready(app); },
        [&app] { return static_cast<bool>(SlideShowProject_Save(app)) || !SlideShowProject_IsLoaded(app); }};
}

QString UploadAccess_String(AppState& app)
{
    return UploadAccess_String(app.settings);
}

bool UploadAccess_Begin(AppState& app)
{
    return UploadAccess_Begin(UploadAccessServices_Of(app));
}

bool UploadAccess_Finish(AppState& app, const QString& entered)
{
    return UploadAccess_Finish(UploadAccessServices_Of(app), entered);
}

UploadWindowServices UploadWindowServices_Of(AppState& app)
{
    return {app.prompter, app.settings,     app.ProgramFolder, app.launcher,
            app.upload,   app.fileCommands, app.File1,         app.List1};
}

int Upload_CommandLine(const UploadCommand& command)
{
    return Upload_CommandLine(
        command, [](Prompter& prompter, const std::function<int(const UploadCliServices&)>& run) {
            // The state lives only for this lambda, and run is called inside it, so every
            // reference the services capture stays valid until the upload returns.
            AppState app(prompter);
            // The path and layout settings are read into the fresh state before anything else uses
            // it.
            PathSettings_Read(app);
            LayoutSettings_Read(app);
            // A close request raised while a folder opens sets ProgramEnding, which the folder
            // callback checks after SlideShowProject_Open.
            QObject::connect(&app.session, &AppSession::closeRequested, &app.session,
                             [&app] { app.ProgramEnding = true; });
            const UploadCliServices services{
                FtpDataServices_Of(app), app.settings, app.List1, [&app](const QString& folder) {
                    // Before opening, File1 is pointed at the folder with the image-file pattern,
                    // and the image records are reset to a single default record.
                    app.File1.setPattern(ImageFile_Pattern());
                    app.File1.setPath(folder);
                    app.ImageFileRecords = {ImageFileRecord()};
                    // Short-circuit order: the file list is loaded only when the open succeeded
                    // and no close was requested.
                    return SlideShowProject_Open(app, folder) && !app.ProgramEnding && JavaFileList_Load(app);
                }};
            return run(services);
        });
}
