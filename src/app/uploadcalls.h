#pragma once

#include "upload/ftpdata.h"

#include <QString>

class AppState;
struct UploadAccessServices;
struct UploadCommand;
struct UploadWindowServices;

// The upload's operations in the form of the callers that still hold the
// whole AppState (the windows, the commands of app/, the tests): each takes
// the owners out of the state and calls the upload's operation, which is
// where the work is done (upload/ftpdata.h, upload/uploadaccess.h,
// upload/uploadwindow.h say what they do).

// The services of the FTP settings file: the state's program folder,
// settings, prompter, launcher and upload state.
FtpDataServices FtpDataServices_Of(AppState& app);

QString FtpData_Folder(const AppState& app);
QString FtpData_PlainPath(const AppState& app);
QString FtpData_EncPath(const AppState& app);
QString FtpData_DecPath(const AppState& app);
QString FtpData_Key(AppState& app);
QString FtpData_Encrypt(AppState& app, const QString& text);
QString FtpData_Decrypt(AppState& app, const QString& text);
void UploadSettings_SetNotAvailable(AppState& app);
[[nodiscard]] FtpDataLoad FtpData_Load(AppState& app, const QString& currentFolder);
[[nodiscard]] FtpDataLoad FtpData_ReadText(AppState& app, QString& text);
bool FtpData_SelectUser(AppState& app, const QString& settingsText, const QString& currentFolder);
[[nodiscard]] bool FtpData_SaveEncrypted(AppState& app, const QString& plainText);
void FtpData_ShowDecrypted(AppState& app, FtpDataShow caller);
void FtpData_DebugItem(AppState& app, int index);
void FtpData_RemoveViewingCopy(const AppState& app);
void FtpData_TakeViewingCopy(AppState& app);

// The way to the upload window with the state's prompter, status line,
// settings and upload state; the legend block is made ready and the project
// saved as the legend actions and the save do it.
UploadAccessServices UploadAccessServices_Of(AppState& app);
QString UploadAccess_String(AppState& app);
bool UploadAccess_Begin(AppState& app);
bool UploadAccess_Finish(AppState& app, const QString& entered);

// The upload window's services: the state's prompter, settings, program
// folder, launcher, upload state, file commands, File1 and List1.
UploadWindowServices UploadWindowServices_Of(AppState& app);

// pelmark-cli upload: the upload from the command line on a state made for
// its console prompter, the path and layout settings read, the slideshow
// opened as the main window opens it.
int Upload_CommandLine(const UploadCommand& command);
