#pragma once

#include "base/filecommands.h"
#include "base/statusline.h"
#include "upload/ftpdata.h"
#include "upload/uploadjob.h"

#include <QObject>
#include <QString>

class ImageFileList;
class ListModel;
class Prompter;
class ProgramLauncher;
class SettingsStore;
struct UploadState;

// What the upload window works on: the prompter, the settings (connection
// choices, trusted certificates), the program folder and the text viewer's
// launcher (the FTP settings file), the upload state, the one file command at
// a time, and the slideshow's folder (File1) and Java file list (List1).
struct UploadWindowServices
{
    Prompter& prompter;
    SettingsStore& settings;
    const QString& programFolder;
    ProgramLauncher& launcher;
    UploadState& upload;
    FileCommands& fileCommands;
    const ImageFileList& File1;
    const ListModel& List1;

    FtpDataServices ftp() const { return {programFolder, settings, prompter, launcher, upload}; }
};

// Indexes of the upload window's boxes txtUpload(i) and buttons cmdAction(i).
namespace UploadBox {
enum
{
    WebSiteURL = 0,
    WebServerIP = 1,
    UserName = 2,
    Password = 3,
    WebServerFolder = 4,
    FolderID = 5,
    Count = 6
};
}
namespace UploadButton {
enum
{
    EditSettings = 0,
    CheckConnection = 1,
    StartUploading = 2,
    Exit = 3,
    Count = 4
};
}

// What the upload window frmUpload shows and does, without the window: its
// boxes, buttons, counter, progress and status line, the password box's
// behaviour, "Check Connection", "Start Uploading" and "Edit FTP Settings".
// The window shows this state whenever changed() is emitted.
class UploadWindowModel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UploadWindowModel)

  public:
    explicit UploadWindowModel(const UploadWindowServices& services, QObject* parent = nullptr);

    // The window's load: reads the FTP settings for folder (the main window's
    // folder) and fills the boxes. closeRequested() when no usable file exists.
    void load(const QString& folder);

    // The password box.
    void passwordKey(const QString& typed); // a typed character
    void passwordBackspace();
    // The user pastes (or clicks, as the Windows program read the clipboard on
    // a click): takes clipboardText when it is long enough. True when the
    // text was taken, so the window empties the clipboard.
    bool passwordPaste(const QString& clipboardText);
    QString passwordShown() const { return QString(m_typed.size(), u'*'); }
    bool passwordLocked() const { return m_passwordLocked; }

    void setBox(int index, const QString& text) { box[index] = text; }

    void checkConnection();
    // "Show Plan": after a connection check, what "Start Uploading" would
    // send, replace and delete, with the bytes; nothing is written to the
    // server. Shown through the prompter.
    void showPlan();
    bool planAvailable() const { return enabled[UploadButton::StartUploading] && !m_job.running(); }
    void startUploading();
    void editSettings();
    bool uploading() const { return m_job.running(); }
    // The Exit button while a run goes: stops it between files (the
    // published page stays as it was); the window then shows what was sent.
    void cancelUploading();

    // --- shown state ---------------------------------------------------------------
    QString box[UploadBox::Count];
    bool enabled[UploadButton::Count] = {true, true, false, true};
    QString exitCaption = QStringLiteral("Exit"); // "Cancel" while a run goes
    QString startBackColor = QStringLiteral("#FF8B8B");
    bool startBold = false;
    QString counterColor = QStringLiteral("#008000");
    int counter = 0;
    int progress = 0;
    bool passwordBold = false; // after a check: bold, selected in #960000
    StatusLine InfoLine;

  signals:
    void changed();
    void closeRequested();
    // An upload ended (its result told), cancelled or not.
    void uploadEnded();

  private:
    void setStart(bool on);
    void fillBoxes();
    void failure(const QString& reason, const QString& detail = {});
    // " INCORRECT SETTINGS!" with reason (when given), then the failure box.
    void settingsRefused(const QString& reason);
    void checkDone(bool connected);
    void planDone(bool made);
    // What a run (or its plan) works from, as the boxes and settings say now.
    UploadJobInput uploadInput();
    void uploadDone(int sent, const UploadResult& result);
    void blockTick(int count);
    void blockFreed();
    FtpLogin loginNow();
    double pause();

    // Asks what a login stopped before the password calls for (a certificate
    // to trust, encryption gone); true when the check is to run again.
    bool loginQuestion(const FtpResult& failed);

    UploadWindowServices m_s;
    UploadJob m_job;
    // Held from the start of an upload to its end.
    FileCommandHold m_fileCommands;
    // The user chose, in this window, to send the password although the
    // server no longer offers encryption.
    bool m_allowClearPassword = false;
    QString m_typed; // TypedFtpPassword
    // SFTP: the passphrase of the user's SSH key, asked when the key needs
    // it; kept in memory for this window only.
    QString m_keyPassphrase;
    bool m_passwordLocked = false;
};

// The plan as the window shows it: the images to send (new, changed) and
// the display copies with their sizes, the obsolete images, the total bytes.
QString UploadPlan_Text(const UploadPlan& plan, const QString& remoteFolder);

// Text of a box cleaned as "Check Connection" takes it: blanks trimmed, CR, LF
// and TAB removed, runs of blanks made one.
QString UploadBox_Clean(const QString& text);
