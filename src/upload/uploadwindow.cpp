/*
 * Model behind the upload window: it holds what the window shows (box texts, enabled buttons,
 * colours, counter, progress, status line) and emits changed() after each change so the window
 * redraws. The constructor routes the UploadJob's status, progress and finished signals, and the
 * per-run block timer's signals, into handlers here, so the checks, plans and uploads run off the
 * window thread and come back as calls on this object. The usual order is load(), then the
 * password typed or pasted, then checkConnection() (which stores the cleaned boxes in
 * UploadState), then checkDone() turning Start on, then startUploading() holding the file commands
 * until uploadDone() releases them. The shared state is m_s.upload (FTP record, counter,
 * remembered password, block) and the settings store (TLS and certificate trust).
 */
#include "upload/uploadwindow.h"

#include "base/project.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/settingsstore.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "upload/ftpdata.h"
#include "upload/ftptrust.h"
#include "upload/publishrecord.h"
#include "upload/sshhosts.h"
#include "upload/uploadstate.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

namespace {

using Text::kCrLf;

} // namespace

// Tabs are removed, not turned into blanks, so words either side join: " a\tb  c\r\n" loses TAB,
// CR and LF to give " ab  c", the blank run becomes one to give " ab c", and trimmed() gives "ab
// c".
QString UploadBox_Clean(const QString& text)
{
    QString t = text;
    t.remove(u'\r');
    t.remove(u'\n');
    t.remove(u'\t');
    // Static, so the pattern is built once and reused by every call.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    t.replace(blanks, QStringLiteral(" "));
    return t.trimmed();
}

// The status text goes straight into InfoLine, while progress also emits changed(); the finished
// signals reach their handlers through the event loop, in this object's thread.
UploadWindowModel::UploadWindowModel(const UploadWindowServices& services, QObject* parent)
    : QObject(parent), m_s(services), m_job(services.prompter)
{
    connect(&m_job, &UploadJob::status, this, [this](const QString& text) { InfoLine.setText(text); });
    connect(&m_job, &UploadJob::progress, this, [this](int percent) {
        progress = percent;
        emit changed();
    });
    connect(&m_job, &UploadJob::checkFinished, this, &UploadWindowModel::checkDone);
    connect(&m_job, &UploadJob::uploadFinished, this, &UploadWindowModel::uploadDone);
    connect(&m_job, &UploadJob::planFinished, this, &UploadWindowModel::planDone);
    connect(&m_s.upload.Timer2, &UploadBlock::ticked, this, &UploadWindowModel::blockTick);
    connect(&m_s.upload.Timer2, &UploadBlock::freed, this, &UploadWindowModel::blockFreed);
}

// Read from the settings on each call, so a changed pause applies from the next run.
double UploadWindowModel::pause()
{
    return UploadStatusPause_Read(m_s.settings);
}

void UploadWindowModel::setStart(bool on)
{
    enabled[UploadButton::StartUploading] = on;
    startBackColor = on ? QStringLiteral("#D8FAFA") : QStringLiteral("#FF8B8B");
}

// Every box gets one trailing blank, which UploadBox_Clean trims again in checkConnection(). The
// user name is shown deciphered. The password box is left to the callers, which put either nothing
// or one star per typed character there.
void UploadWindowModel::fillBoxes()
{
    const UploadSettingsRecord& u = m_s.upload.UploadSettings;
    box[UploadBox::FolderID] = u.FolderID + u' ';
    box[UploadBox::WebSiteURL] = u.WebSiteURL + u' ';
    box[UploadBox::WebServerIP] = u.WebServerIP + u' ';
    box[UploadBox::UserName] = FtpData_Decrypt(m_s.settings, u.UserName) + u' ';
    box[UploadBox::WebServerFolder] = u.WebServerFolder + u' ';
}

void UploadWindowModel::load(const QString& folder)
{
    // The typed password and its lock are reset before the file is read, so nothing typed for an
    // earlier folder survives even when loading fails.
    m_passwordLocked = false;
    m_typed.clear();
    counter = m_s.upload.UploadCounter;
    const FtpDataLoad loaded = FtpData_Load(m_s.ftp(), folder);
    if (loaded != FtpDataLoad::Loaded) {
        emit closeRequested();
        return;
    }
    fillBoxes();
    box[UploadBox::Password] = QString();
    // Start stays off until a connection check succeeds.
    setStart(false);
    InfoLine.setText(QStringLiteral(" Ready..."));
    enabled[UploadButton::EditSettings] = true;
    emit changed();
}

void UploadWindowModel::passwordKey(const QString& typed)
{
    // Ignored after a paste has locked the box, so a pasted password can't be extended by typing.
    if (m_passwordLocked || typed.isEmpty())
        return;
    m_typed += typed;
    box[UploadBox::Password] = passwordShown();
    emit changed();
}

void UploadWindowModel::passwordBackspace()
{
    if (m_passwordLocked || m_typed.isEmpty())
        return;
    m_typed.chop(1);
    box[UploadBox::Password] = passwordShown();
    emit changed();
}

// The box is emptied first, so a rejected paste still clears what was typed. When the upload
// password was accepted and a password is remembered, the remembered one is used instead of the
// clipboard. The length test counts blanks: "abc def ghi jk" (14 characters) passes and becomes
// "abcdefghijk" (11). A taken password locks the box until load() or a completed upload unlocks
// it.
bool UploadWindowModel::passwordPaste(const QString& clipboardText)
{
    m_typed.clear();
    box[UploadBox::Password].clear();
    QString candidate = clipboardText;
    if (!m_s.upload.RememberedFtpPassword.isEmpty() && m_s.upload.UploadPasswordAccepted)
        candidate = m_s.upload.RememberedFtpPassword;
    if (candidate.size() < 13) {
        emit changed();
        return false;
    }
    candidate.remove(u' ');
    m_typed = candidate;
    // Kept for this run only, in memory.
    m_s.upload.RememberedFtpPassword = m_s.upload.UploadPasswordAccepted ? m_typed : QString();
    box[UploadBox::Password] = passwordShown();
    m_passwordLocked = true;
    emit changed();
    return true;
}

// User and password come deciphered from the stored record, which checkConnection() fills, not
// from the boxes. The window's own choices, clear password and key passphrase, are assigned after
// FtpTrust_Apply, so they replace whatever it set for those two fields.
FtpLogin UploadWindowModel::loginNow()
{
    FtpLogin l;
    l.server = m_s.upload.UploadSettings.WebServerIP;
    l.user = FtpData_Decrypt(m_s.settings, m_s.upload.UploadSettings.UserName);
    l.password = FtpData_Decrypt(m_s.settings, m_s.upload.UploadSettings.Password);
    l.tls = FtpTls_Parse(Settings_Text(m_s.settings, SettingKey::FtpTls));
    l = FtpTrust_Apply(m_s.settings, l);
    l.allowClearPassword = m_allowClearPassword;
    l.keyPassphrase = m_keyPassphrase;
    return l;
}

// The cases are tried in a fixed order: passphrase, then no question at all, then a changed host
// key, then an unknown host key, then certificate or clear password. Each returns, so only one
// question is asked per failed check.
bool UploadWindowModel::loginQuestion(const FtpResult& failed)
{
    const FtpLogin login = loginNow();
    // SFTP: the key needs its passphrase.
    if (failed.passphraseNeeded) {
        const std::optional<QString> typed =
            m_s.prompter.secret(QStringLiteral("Your SSH key (%1) is protected by a passphrase. Passphrase:")
                                    .arg(SshKey_Find(login.sshFolder)),
                                QStringLiteral(" SSH KEY PASSPHRASE"));
        // A cancelled or empty passphrase ends the retry loop instead of running the check again
        // with nothing.
        if (!typed || typed->isEmpty())
            return false;
        m_keyPassphrase = *typed;
        return true;
    }
    const LoginQuestion question = Login_Question(login, failed);
    if (question.title.isEmpty())
        return false;
    // SFTP: a changed host key is only ever warned of; an unknown one is
    // added to known_hosts when the user accepts it.
    if (failed.hostKeyChanged) {
        m_s.prompter.inform(Prompter::Icon::Critical, question.title, question.text);
        return false;
    }
    if (failed.hostKeyUnknown) {
        if (m_s.prompter.message(Prompter::Icon::Warning, Prompter::Buttons::YesNo, 2, question.title,
                                 question.text) != Prompter::Answer::Yes)
            return false;
        QString error;
        if (!SshKnownHosts_Add(SshFolder_Path(login.sshFolder), failed.hostKeyLine, &error)) {
            m_s.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" UPLOAD ERROR !"),
                                QStringLiteral("The host key could not be added to known_hosts: ") + error);
            return false;
        }
        return true;
    }
    // A host that showed a certificate has offered TLS: its password never
    // goes in clear from now on, whatever the user answers.
    if (failed.certificateUntrusted || failed.certificateChanged) {
        // Stored before the question, so a No still leaves the server marked as offering TLS.
        FtpTrust_RememberTls(m_s.settings, login, true);
        m_s.settings.sync();
    }
    const Prompter::Answer answer = m_s.prompter.message(Prompter::Icon::Warning, Prompter::Buttons::YesNo, 2,
                                                         question.title, question.text);
    if (answer != Prompter::Answer::Yes)
        return false;
    // On a certificate, Yes trusts that fingerprint for this server; otherwise Yes lets this model
    // send the password unencrypted on later checks and uploads.
    if (failed.certificateUntrusted || failed.certificateChanged)
        FtpTrust_TrustCertificate(m_s.settings, login.server, failed.certificateFingerprint);
    else
        m_allowClearPassword = true;
    m_s.settings.sync();
    return true;
}

// Shows UploadError_Text(reason), with detail after a blank line when given, and resets the
// progress bar.
void UploadWindowModel::failure(const QString& reason, const QString& detail)
{
    InfoLine.setText(QStringLiteral(" Upload process failed..."));
    QString text = UploadError_Text(reason);
    if (!detail.isEmpty())
        text += kCrLf + kCrLf + detail;
    m_s.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" UPLOAD ERROR !"), text);
    progress = 0;
    emit changed();
}

void UploadWindowModel::checkConnection()
{
    if (m_job.running())
        return;
    enabled[UploadButton::EditSettings] = false;
    progress = 0;
    // Trailing blanks go before the slash is added, so "site  " becomes "site/" and not "site  /".
    QString url = box[UploadBox::WebSiteURL];
    while (url.endsWith(u' '))
        url.chop(1);
    if (!url.endsWith(u'/'))
        url += u'/';
    // Only one leading slash is removed: "/www/" becomes "www/".
    QString remote = box[UploadBox::WebServerFolder];
    if (remote.startsWith(u'/'))
        remote.remove(0, 1);
    // The boxes are written into the shared record, with user and password enciphered, and
    // fillBoxes() then rewrites the boxes from that record, so the window shows exactly what the
    // login will use.
    UploadSettingsRecord& u = m_s.upload.UploadSettings;
    u.FolderID = UploadBox_Clean(box[UploadBox::FolderID]);
    u.WebSiteURL = UploadBox_Clean(url);
    u.WebServerIP = UploadBox_Clean(box[UploadBox::WebServerIP]);
    u.UserName = FtpData_Encrypt(m_s.settings, UploadBox_Clean(box[UploadBox::UserName]));
    u.Password = FtpData_Encrypt(m_s.settings, UploadBox_Clean(m_typed));
    u.WebServerFolder = UploadBox_Clean(remote);
    fillBoxes();
    box[UploadBox::Password] = passwordShown();
    passwordBold = true;

    const auto holdsAvailable = [this](int i) {
        return box[i].contains(QLatin1String("Available"), Qt::CaseInsensitive);
    };
    // Any of the four boxes containing "Available", in any letter case, counts as unusable.
    const bool invalid = holdsAvailable(UploadBox::WebSiteURL) || holdsAvailable(UploadBox::WebServerIP) ||
                         holdsAvailable(UploadBox::UserName) || holdsAvailable(UploadBox::Password);
    // The folder box can be edited: a folder that would send the files into
    // the login folder, or out of it, is refused before any connection.
    const QString folderProblem = invalid ? QString() : RemoteFolder_Problem(u.WebServerFolder);
    if (invalid || !folderProblem.isEmpty()) {
        settingsRefused(folderProblem);
        return;
    }
    // All buttons stay off until checkDone(); the return of startCheck can be ignored because a
    // running job returned early above.
    for (int i = 0; i < UploadButton::Count; ++i)
        enabled[i] = false;
    emit changed();
    (void)m_job.startCheck(loginNow(), pause());
}

// Two messages follow: this one, then the failure box with "Invalid FTP parameters."; Edit and
// Check are enabled afterwards and Start is turned off.
void UploadWindowModel::settingsRefused(const QString& reason)
{
    QString text = QStringLiteral("Invalid upload settings...!     ");
    if (!reason.isEmpty())
        text += kCrLf + kCrLf + reason + QStringLiteral("     ");
    m_s.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" INCORRECT SETTINGS!"), text);
    setStart(false);
    failure(QStringLiteral("Invalid FTP parameters."));
    enabled[UploadButton::EditSettings] = true;
    enabled[UploadButton::CheckConnection] = true;
    emit changed();
}

// Exit and Check come back first; a retried check turns every button off again.
void UploadWindowModel::checkDone(bool connected)
{
    enabled[UploadButton::CheckConnection] = true;
    enabled[UploadButton::Exit] = true;
    const ConnectionCheck& check = m_job.lastCheck();
    if (connected)
        FtpTrust_RememberTls(m_s.settings, loginNow(), check.tlsUsed);
    // A server without encryption works, and the window says what that means.
    if (connected && check.passwordInClear)
        InfoLine.setText(
            QStringLiteral(" Internet connection is OK! The server offers no encryption: the password "
                           "travels unencrypted."));
    // A passphrase the key did not take is asked again next time.
    if (!connected && !check.login.passphraseNeeded && !check.login.hostKeyUnknown &&
        !check.login.hostKeyChanged)
        m_keyPassphrase.clear();
    // Stopped before the password went: the user decides, and the check runs again.
    if (!connected && loginQuestion(check.login)) {
        for (int i = 0; i < UploadButton::Count; ++i)
            enabled[i] = false;
        emit changed();
        (void)m_job.startCheck(loginNow(), pause());
        return;
    }
    if (connected) {
        setStart(true);
        enabled[UploadButton::EditSettings] = false;
        emit changed();
        return;
    }
    m_s.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" NO SERVER CONNECTION!"),
                        QStringLiteral("Server connection failed...!     "));
    setStart(false);
    enabled[UploadButton::EditSettings] = true;
    // The login's error text is the detail of the failure box.
    failure(QStringLiteral("Could not connect to Webserver."), check.login.error);
}

void UploadWindowModel::startUploading()
{
    // Start must be enabled, which only a successful check, a plan or the block's end does.
    if (m_job.running() || !enabled[UploadButton::StartUploading])
        return;
    enabled[UploadButton::EditSettings] = false;
    enabled[UploadButton::CheckConnection] = false;
    progress = 0;
    counter = m_s.upload.UploadCounter;
    // More than ten uploads in this run starts the block timer and paints the counter;
    // UploadBlocked is then what stops this and later starts.
    if (m_s.upload.UploadCounter > 10) {
        counterColor = QStringLiteral("#FF0000");
        m_s.upload.Timer2.start();
    }
    if (m_s.upload.UploadBlocked) {
        setStart(false);
        emit changed();
        m_s.prompter.inform(Prompter::Icon::Information, QStringLiteral(" SERVER ACCESS BLOCKED!"),
                            QStringLiteral("FTP access to the webserver is blocked the next ") +
                                QStringLiteral("3") + QStringLiteral(" minutes!     ") + kCrLf + kCrLf +
                                QStringLiteral("Please close the upload form and try again later.     "));
        enabled[UploadButton::EditSettings] = true;
        enabled[UploadButton::CheckConnection] = true;
        emit changed();
        return;
    }
    // The folder is checked again before the file commands are held, so a refused folder holds
    // nothing.
    if (const QString problem = RemoteFolder_Problem(m_s.upload.UploadSettings.WebServerFolder);
        !problem.isEmpty()) {
        settingsRefused(problem);
        return;
    }
    // While the files travel, nothing may change them: the save and the
    // folder change wait until the upload has ended.
    m_fileCommands = m_s.fileCommands.tryHold(QStringLiteral("An upload"));
    // Another command holds the files: the upload doesn't queue, the user starts it again later.
    if (!m_fileCommands) {
        InfoLine.setText(QStringLiteral(" ") + m_s.fileCommands.holder() +
                         QStringLiteral(" is running: the upload waits until it has ended..."));
        enabled[UploadButton::EditSettings] = true;
        enabled[UploadButton::CheckConnection] = true;
        emit changed();
        return;
    }
    InfoLine.setText(QStringLiteral(" Starting upload process..."));
    const UploadJobInput input = uploadInput();
    for (int i = 0; i < UploadButton::Count; ++i)
        enabled[i] = false;
    // The one button left during a run stops it.
    enabled[UploadButton::Exit] = true;
    exitCaption = QStringLiteral("Cancel");
    emit changed();
    // A start that fails gives the hold back at once, since uploadDone() will not come to release
    // it.
    if (!m_job.startUpload(input))
        m_fileCommands.release();
}

// The login is built fresh here. The record path is derived from program folder, server, user and
// remote folder, so each combination gets its own record.
UploadJobInput UploadWindowModel::uploadInput()
{
    UploadJobInput input;
    input.login = loginNow();
    input.remoteFolder = m_s.upload.UploadSettings.WebServerFolder;
    input.slideshowFolder = m_s.File1.path();
    input.cssFolder = QDir(m_s.programFolder).filePath(QStringLiteral("css"));
    input.javaList = m_s.List1.items();
    input.pause = pause();
    input.originals = UploadOriginals_Parse(Settings_Text(m_s.settings, SettingKey::UploadOriginals));
    input.connections = UploadConnections_Read(m_s.settings);
    input.recordPath =
        PublishRecord::pathFor(m_s.programFolder, input.login.server, input.login.user, input.remoteFolder);
    return input;
}

void UploadWindowModel::showPlan()
{
    // Needs Start enabled and no run going.
    if (!planAvailable())
        return;
    if (const QString problem = RemoteFolder_Problem(m_s.upload.UploadSettings.WebServerFolder);
        !problem.isEmpty()) {
        settingsRefused(problem);
        return;
    }
    InfoLine.setText(QStringLiteral(" Making the upload plan..."));
    // All buttons stay off until planDone() turns them back on.
    for (int i = 0; i < UploadButton::Count; ++i)
        enabled[i] = false;
    emit changed();
    (void)m_job.startPlan(uploadInput());
}

// Start is turned on whether the plan was made or not, while Edit stays off.
void UploadWindowModel::planDone(bool made)
{
    // As after the connection check: the user may start, check again or leave.
    setStart(true);
    enabled[UploadButton::CheckConnection] = true;
    enabled[UploadButton::Exit] = true;
    if (!made) {
        InfoLine.setText(QStringLiteral(" The upload plan could not be made..."));
        emit changed();
        m_s.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" UPLOAD PLAN"),
                            QStringLiteral("The upload plan could not be made: ") +
                                m_job.lastPlanResult().error);
        return;
    }
    InfoLine.setText(QStringLiteral(" Upload plan shown; nothing was sent..."));
    emit changed();
    m_s.prompter.inform(Prompter::Icon::Information, QStringLiteral(" UPLOAD PLAN"),
                        UploadPlan_Text(m_job.lastPlan(), m_s.upload.UploadSettings.WebServerFolder));
}

// QLocale groups the digits of byte counts the way the user's locale does.
QString UploadPlan_Text(const UploadPlan& plan, const QString& remoteFolder)
{
    const QLocale locale;
    const auto bytes = [&locale](qint64 n) -> QString {
        return locale.toString(n) + QStringLiteral(" bytes");
    };
    // Each section is its heading with a count, as "NEW IMAGES TO SEND (2):", then one
    // tab-indented line per name, or "None". With sized, the size comes from plan.sizes, where a
    // missing name reads as 0.
    const auto list = [&](const QString& heading, const QStringList& names, bool sized) -> QString {
        QString text = heading + QStringLiteral(" (%1):").arg(names.size()) + kCrLf;
        if (names.isEmpty())
            text += QStringLiteral("\tNone") + kCrLf;
        for (const QString& name : names)
            text += u'\t' + name + (sized ? u'\t' + bytes(plan.sizes.value(name)) : QString()) + kCrLf;
        return text + kCrLf;
    };
    QString text = QStringLiteral("What \"Start Uploading\" will do in ") + remoteFolder +
                   QStringLiteral(" on the web server. Nothing has been sent yet.") + kCrLf + kCrLf;
    if (plan.folderMissing)
        text +=
            QStringLiteral("The folder does not exist on the server yet: it will be made.") + kCrLf + kCrLf;
    text += list(QStringLiteral("NEW IMAGES TO SEND"), plan.send, true);
    text += list(QStringLiteral("CHANGED IMAGES TO SEND AGAIN"), plan.replace, true);
    text += list(QStringLiteral("DISPLAY COPIES TO SEND"), plan.copies, true);
    text += list(QStringLiteral("OBSOLETE IMAGES TO DELETE (only when you say so at the end of the upload)"),
                 plan.remove, false);
    // Only the refused section is left out when empty; every other section is always shown.
    if (!plan.refused.isEmpty())
        text += list(QStringLiteral("CANNOT BE SENT"), plan.refused, false);
    text += list(QStringLiteral("LAYOUT AND PAGE FILES TO SEND (the page last)"), plan.pageFiles, true);
    text += QStringLiteral("Already up to date on the server: %1").arg(plan.upToDate) + kCrLf + kCrLf;
    text += QStringLiteral("TOTAL TO SEND: ") + bytes(plan.bytes) + kCrLf;
    return text;
}

void UploadWindowModel::cancelUploading()
{
    if (!m_job.running())
        return;
    InfoLine.setText(QStringLiteral(" Cancelling the upload..."));
    // Exit is disabled so the cancel is asked once; uploadDone() enables it again.
    enabled[UploadButton::Exit] = false;
    emit changed();
    m_job.cancel();
}

void UploadWindowModel::uploadDone(int sent, const UploadResult& result)
{
    // The hold is released first, on every path out.
    m_fileCommands.release();
    enabled[UploadButton::Exit] = true;
    exitCaption = QStringLiteral("Exit");
    // Cancelled: Start stays on so the upload can be started again without a new check, and the
    // counter is not increased.
    if (result.Cancelled) {
        setStart(true);
        enabled[UploadButton::EditSettings] = true;
        enabled[UploadButton::CheckConnection] = true;
        progress = 0;
        InfoLine.setText(QStringLiteral(" Upload cancelled..."));
        emit changed();
        m_s.prompter.inform(Prompter::Icon::Information, QStringLiteral(" UPLOAD CANCELLED !"),
                            UploadResult_Text(result));
        emit uploadEnded();
        return;
    }
    // Nothing sent counts as a failure; any files sent before it are listed after the reason,
    // joined by ", ".
    if (sent < 1) {
        setStart(false);
        QString detail = result.Reason;
        if (!result.Sent.isEmpty())
            detail +=
                kCrLf + kCrLf + QStringLiteral("Sent before that: ") + result.Sent.join(QStringLiteral(", "));
        failure(QStringLiteral("Uploading System and/or Image files failed."), detail);
        emit changed();
        emit uploadEnded();
        return;
    }
    FtpTrust_RememberTls(m_s.settings, loginNow(), result.TlsUsed);
    // A warning icon when the page was not published or any file failed.
    const bool whole = result.PagePublished && result.Failed.isEmpty();
    m_s.prompter.inform(whole ? Prompter::Icon::Information : Prompter::Icon::Warning,
                        QStringLiteral(" UPLOAD RESULT !"), UploadResult_Text(result));
    // Only runs that sent at least one file and were not cancelled increase the counter that
    // startUploading() compares with ten.
    ++m_s.upload.UploadCounter;
    counter = m_s.upload.UploadCounter;
    progress = 0;
    InfoLine.setText(QStringLiteral(" Upload process completed..."));
    // The password is cleared and unlocked and Start turned off, so the next upload needs the
    // password and a new check.
    m_typed.clear();
    m_passwordLocked = false;
    passwordBold = false;
    box[UploadBox::Password] = QStringLiteral(" Enter logon password...");
    setStart(false);
    enabled[UploadButton::EditSettings] = true;
    enabled[UploadButton::CheckConnection] = true;
    emit changed();
    emit uploadEnded();
}

void UploadWindowModel::editSettings()
{
    // Refused during a run; otherwise the settings file is shown deciphered for editing and the
    // window is asked to close.
    if (m_job.running())
        return;
    FtpData_ShowDecrypted(m_s.ftp(), FtpDataShow::EditSettings);
    emit closeRequested();
}

void UploadWindowModel::blockTick(int count)
{
    // The progress bar shows the block's ticks: count 1 gives 17, any other count gives 34.
    progress = count == 1 ? 17 : 34;
    emit changed();
}

void UploadWindowModel::blockFreed()
{
    // The counter gets back the colour it starts with, and Start is turned on and bold.
    counterColor = QStringLiteral("#008000");
    setStart(true);
    startBold = true;
    progress = 0;
    counter = m_s.upload.UploadCounter;
    emit changed();
}

// Its meta-object code here rather than in the library-wide one: a program
// that never uploads (pelmark-cli) then links no FTP client.
#include "moc_uploadwindow.cpp"
