/*
 * Runs a slideshow upload from the terminal: it checks the folder, loads the FTP settings record
 * and the slideshow, reads the password, then either plans the transfer (dry run) or performs it,
 * printing a report and returning 0 or 1. Secrets come from environment variables or from terminal
 * input that is not echoed. A login that stops before the password is retried up to three times
 * through loginAgain. That lambda asks for a key passphrase, adds a named host key, or stores a
 * named certificate and the TLS choice in the settings. Ctrl+C sets a flag handed to the upload as
 * input.cancel.
 */
#include "upload/uploadcli.h"

#include "app/appstate.h"
#include "base/consoleprompter.h"
#include "base/settings.h"
#include "platform/fileops.h"
#include "platform/imagetypes.h"
#include "slideshow/open.h"
#include "upload/ftpdata.h"
#include "upload/ftptrust.h"
#include "upload/publishrecord.h"
#include "upload/sshhosts.h"
#include "upload/upload.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Ctrl+C stops the run between files and aborts the transfer under way; the
// published page stays as it was. A second Ctrl+C ends the program at once.
std::atomic<bool> g_interrupted{false};

extern "C" void Upload_Interrupt(int)
{
    // exchange returns the previous value, so the first signal only sets the flag; the second
    // restores the default handler and raises SIGINT again, so the default action ends the
    // program.
    if (g_interrupted.exchange(true)) {
        std::signal(SIGINT, SIG_DFL);
        std::raise(SIGINT);
    }
}

// A report of many lines for the terminal: each line's pieces between tabs
// as Text_Printable shows them, the lines and tabs kept.
QString Report_Printable(const QString& text)
{
    // Windows line ends become plain newlines first, so no stray carriage return is left at the
    // end of any line.
    QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (QString& line : lines) {
        QStringList pieces = line.split(u'\t');
        for (QString& piece : pieces)
            piece = Text_Printable(piece);
        line = pieces.join(u'\t');
    }
    return lines.join(u'\n');
}

// Prints to stderr with the program prefix and returns 1, the failure exit status, so callers can
// return its result directly.
int Failed(const QString& message)
{
    std::fprintf(stderr, "pelmark-cli: %s\n", qPrintable(message));
    return 1;
}

// A secret: from the environment variable, else one line of standard input,
// not echoed when a person types it (with onlyTerminal, none without one).
QString Secret_Read(const char* variable, const char* prompt, bool onlyTerminal = false)
{
    // An empty variable counts as unset and falls through to standard input.
    const QByteArray fromEnv = qgetenv(variable);
    if (!fromEnv.isEmpty())
        return QString::fromUtf8(fromEnv);
    const bool tty = ::isatty(STDIN_FILENO);
    // With onlyTerminal and no terminal, standard input is not read at all; the empty result tells
    // loginAgain there is no passphrase.
    if (onlyTerminal && !tty)
        return QString();
    // saved is filled and restored only when standard input is a terminal.
    termios saved{};
    if (tty) {
        std::fprintf(stderr, "%s", prompt);
        std::fflush(stderr);
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        // Only echo is turned off; line input stays as it is, so the user still ends the secret
        // with Enter.
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    // Echo is restored before returning, and a newline is printed because the user's Enter was not
    // echoed.
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    QString password = QString::fromUtf8(line.c_str());
    // getline has already removed the newline; a carriage return left by a CRLF line is dropped
    // here.
    if (password.endsWith(u'\r'))
        password.chop(1);
    return password;
}

// Prints each status; answers the deletion questions as the command line said.
class ConsoleReporter final : public UploadReporter
{
  public:
    explicit ConsoleReporter(bool deleteObsolete) : m_delete(deleteObsolete) {}
    void status(const QString& text) override
    {
        std::printf("%s\n", qPrintable(Text_Printable(text.trimmed())));
        std::fflush(stdout);
    }
    // Progress and waits mean nothing on a terminal and are ignored.
    void progress(int) override {}
    Prompter::Answer ask(Prompter::Icon, Prompter::Buttons, int, const QString& title,
                         const QString& text) override
    {
        // Every question gets the same answer, Yes with --delete-obsolete and No otherwise; only
        // the obsolete-images question is also printed with its list.
        const Prompter::Answer a = m_delete ? Prompter::Answer::Yes : Prompter::Answer::No;
        if (title == QLatin1String(" DELETE OBSOLETE IMAGES ?"))
            std::printf("%s\n%s\n", qPrintable(Report_Printable(text)),
                        m_delete ? "Deleting them (--delete-obsolete)." : "Kept (no --delete-obsolete).");
        return a;
    }
    void wait(double) override {}

  private:
    bool m_delete;
};

// Prints the heading with the number of names, then each name on its own tab-indented line.
void List_Print(const char* heading, const QStringList& names)
{
    std::printf("%s (%d):\n", heading, int(names.size()));
    for (const QString& n : names)
        std::printf("\t%s\n", qPrintable(Text_Printable(n)));
}

} // namespace

int Upload_CommandLine(const UploadCommand& command)
{
    const QString& folderArg = command.folder;
    const bool dryRun = command.dryRun;
    const bool deleteObsolete = command.deleteObsolete;
    // The argument is made absolute and cleaned, so a relative path such as . names the current
    // directory.
    const QString folder = QDir::cleanPath(QDir(folderArg).absolutePath());
    if (!QFileInfo(folder).isDir())
        return Failed(QStringLiteral("no such folder: ") + folderArg);
    // A folder counts as a slideshow only when it holds a _jas.js entry.
    if (Folder_FindEntry(folder, QStringLiteral("_jas.js")).isEmpty())
        return Failed(QStringLiteral("no _jas.js in ") + folder + QStringLiteral(": not a slideshow folder"));

    ConsolePrompter prompter(ConsolePrompter::Policy::DefaultButton);
    AppState app(prompter);
    PathSettings_Read(app);
    LayoutSettings_Read(app);
    // A close request while the slideshow opens sets ProgramEnding, which the check after
    // SlideShowProject_Open treats as a failure.
    QObject::connect(&app.session, &AppSession::closeRequested, &app.session,
                     [&app] { app.ProgramEnding = true; });

    switch (FtpData_Load(app, folder)) {
    case FtpDataLoad::NoFile:
        return Failed(QStringLiteral("no FTP settings file (ftp_data.txt or ftp_data.enc) in ") +
                      FtpData_Folder(app));
    case FtpDataLoad::Invalid:
        return Failed(QStringLiteral("the FTP settings file holds no record"));
    case FtpDataLoad::Loaded:
        break;
    }
    const UploadSettingsRecord& u = app.UploadSettings;
    // An empty value, or one containing Available in any letter case, counts as an unset field.
    const auto notAvailable = [](const QString& value) {
        return value.isEmpty() || value.contains(QLatin1String("Available"), Qt::CaseInsensitive);
    };
    if (notAvailable(u.WebServerIP) || notAvailable(FtpData_Decrypt(app, u.UserName)) ||
        notAvailable(u.WebServerFolder))
        return Failed(QStringLiteral("no FTP settings record for ") + folder);
    // A non-empty message means the remote folder cannot be used; it is printed as the failure.
    if (const QString problem = RemoteFolder_Problem(u.WebServerFolder); !problem.isEmpty())
        return Failed(problem);

    app.File1.setPattern(ImageFile_Pattern());
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    if (!SlideShowProject_Open(app, folder) || app.ProgramEnding || !JavaFileList_Load(app))
        return Failed(QStringLiteral("the slideshow could not be opened (see the messages above)"));

    UploadJobInput input;
    input.login.server = u.WebServerIP;
    input.login.user = FtpData_Decrypt(app, u.UserName);
    // Over SFTP an empty password is allowed, since the prompt tells the user that the SSH key
    // then logs in.
    const bool sftp = FtpServer_Protocol(u.WebServerIP) == FtpProtocol::Sftp;
    input.login.password = Secret_Read(
        "PELMARK_FTP_PASSWORD", sftp ? "SFTP password (Enter: your SSH key logs in): " : "FTP password: ");
    input.login.tls = FtpTls_Parse(Settings_Text(app.settings, SettingKey::FtpTls));
    input.remoteFolder = u.WebServerFolder;
    input.slideshowFolder = folder;
    input.cssFolder = FtpData_Folder(app);
    input.javaList = app.List1.items();
    input.pause = 0;
    input.originals = UploadOriginals_Parse(Settings_Text(app.settings, SettingKey::UploadOriginals));
    input.connections = UploadConnections_Read(app.settings);
    input.recordPath =
        PublishRecord::pathFor(app.ProgramFolder, input.login.server, input.login.user, input.remoteFolder);
    input.cancel = &g_interrupted;
    // The stored trust choices for this server are applied first; allowClearPassword is assigned
    // afterwards, so only the command line decides it.
    input.login = FtpTrust_Apply(app.settings, input.login);
    input.login.allowClearPassword = command.allowUnencrypted;
    const QString trusted = FtpFingerprint_Normal(command.trustCertificate);
    // A fingerprint that was given but does not normalise stops the run before any connection is
    // made.
    if (!command.trustCertificate.isEmpty() && trusted.isEmpty())
        return Failed(
            QStringLiteral("--trust-certificate needs a SHA-256 fingerprint (64 hexadecimal digits)"));
    const QString trustedHostKey = SshFingerprint_Normal(command.trustHostKey);
    if (!command.trustHostKey.isEmpty() && trustedHostKey.isEmpty())
        return Failed(
            QStringLiteral("--trust-host-key needs a SHA-256 fingerprint as ssh shows it (SHA256:...)"));
    bool passphraseAsked = false;
    // The handler is installed only after all early exits and reset to the default once the upload
    // returns.
    std::signal(SIGINT, Upload_Interrupt);
    std::printf("Server: %s  folder: %s\n", qPrintable(Text_Printable(u.WebServerIP)),
                qPrintable(Text_Printable(u.WebServerFolder)));

    // A login that stopped before the password (a certificate to trust,
    // encryption gone): the command line says what the user chose, or the
    // user is told how to choose. True when the login is to be tried again.
    const auto loginAgain = [&](const FtpResult& failed) {
        // SFTP: the key's passphrase, asked once.
        if (failed.passphraseNeeded && !passphraseAsked) {
            // Asked at most once: a second passphraseNeeded failure falls through to the other
            // cases.
            passphraseAsked = true;
            input.login.keyPassphrase =
                Secret_Read("PELMARK_SSH_PASSPHRASE", "Passphrase of your SSH key: ", true);
            if (!input.login.keyPassphrase.isEmpty())
                return true;
        }
        // SFTP: a host known_hosts does not know is added when the command
        // line names its fingerprint; a changed key never is.
        if (failed.hostKeyUnknown && !trustedHostKey.isEmpty() &&
            failed.hostKeyFingerprint == trustedHostKey) {
            QString error;
            // A retry follows only when the line was written; otherwise the reason goes to stderr
            // and the retries end.
            if (SshKnownHosts_Add(SshFolder_Path(input.login.sshFolder), failed.hostKeyLine, &error))
                return true;
            std::fprintf(stderr, "pelmark-cli: the host key could not be added to known_hosts: %s\n",
                         qPrintable(error));
            return false;
        }
        const LoginQuestion question = Login_Question(input.login, failed);
        // An empty title means the failure is not one the user could answer, so there is no retry.
        if (question.title.isEmpty())
            return false;
        // A host that showed a certificate has offered TLS: its password
        // never goes in clear from now on.
        if (failed.certificateUntrusted || failed.certificateChanged) {
            // The stored TLS choice is re-applied to input.login so that the retry uses it;
            // allowClearPassword is set again because the apply replaced the login.
            FtpTrust_RememberTls(app.settings, input.login, true);
            app.settings.sync();
            input.login = FtpTrust_Apply(app.settings, input.login);
            input.login.allowClearPassword = command.allowUnencrypted;
        }
        // The certificate is trusted only when the fingerprint the server showed, once normalised,
        // equals the one given on the command line; a mismatch falls through to printing the
        // question.
        if ((failed.certificateUntrusted || failed.certificateChanged) && !trusted.isEmpty() &&
            FtpFingerprint_Normal(failed.certificateFingerprint) == trusted) {
            FtpTrust_TrustCertificate(app.settings, input.login.server, trusted);
            app.settings.sync();
            input.login = FtpTrust_Apply(app.settings, input.login);
            input.login.allowClearPassword = command.allowUnencrypted;
            return true;
        }
        std::fprintf(stderr, "%s\n%s\n\n", qPrintable(question.title.trimmed()),
                     qPrintable(Report_Printable(question.text)));
        // Nothing the command line can say makes a changed host key acceptable.
        if (failed.hostKeyChanged)
            return false;
        // Each hint names the option with the exact fingerprint to pass, so the user can run the
        // command again with it.
        if (failed.hostKeyUnknown)
            std::fprintf(stderr, "To trust this host key: add --trust-host-key=%s\n",
                         qPrintable(failed.hostKeyFingerprint));
        else if (failed.tlsRefusedAfterSeen)
            std::fprintf(stderr, "To send it unencrypted all the same: add --allow-unencrypted-password\n");
        else
            std::fprintf(stderr, "To trust this certificate: add --trust-certificate=%s\n",
                         qPrintable(failed.certificateFingerprint));
        // Any printed question ends the retries.
        return false;
    };

    if (dryRun) {
        UploadPlan plan;
        // This is the first attempt; the loop below retries at most three times, each only after a
        // failure that loginAgain chose to retry. Example: an unknown host key is added, then a
        // passphrase is asked, and the plan succeeds on the third call.
        FtpResult r = Upload_Plan(input, plan);
        // A host key to trust, then a passphrase: a few steps at most.
        for (int step = 0; step < 3 && !r && loginAgain(r); ++step)
            r = Upload_Plan(input, plan);
        if (!r)
            return Failed(QStringLiteral("could not log in: ") + Text_Printable(r.error));
        if (plan.folderMissing)
            std::printf("The folder %s does not exist on the server yet: it will be made.\n",
                        qPrintable(Text_Printable(u.WebServerFolder)));
        List_Print("Images to send", plan.send);
        List_Print("Images to replace (changed)", plan.replace);
        List_Print("Display copies to send", plan.copies);
        std::printf("Already up to date on the server: %d\n", plan.upToDate);
        List_Print(deleteObsolete ? "Obsolete images to delete"
                                  : "Obsolete images (kept without --delete-obsolete)",
                   plan.remove);
        if (!plan.refused.isEmpty())
            List_Print("Cannot be sent", plan.refused);
        List_Print("Layout and page files to send", plan.pageFiles);
        std::printf("%lld bytes in all.\n", qlonglong(plan.bytes));
        std::printf("Dry run: nothing was sent.\n");
        // A dry run still exits with 1 when any image cannot be sent, even though nothing was
        // transferred.
        return plan.refused.isEmpty() ? 0 : 1;
    }

    ConsoleReporter reporter(deleteObsolete);
    UploadResult result;
    int sent = Slideshow_Upload(input, reporter, result);
    // Retries only while nothing was sent and the login itself failed; a login that succeeded but
    // whose transfers failed is not repeated.
    for (int step = 0; step < 3 && sent < 1 && !result.Login && loginAgain(result.Login); ++step)
        sent = Slideshow_Upload(input, reporter, result);
    std::signal(SIGINT, SIG_DFL);
    // Whether TLS was used is stored even after a failed upload, so the next login applies it.
    FtpTrust_RememberTls(app.settings, input.login, result.TlsUsed);
    app.settings.sync();
    if (result.PasswordInClear)
        std::printf("Note: the server offers no encryption; the password travelled unencrypted.\n");
    const QString report = Report_Printable(UploadResult_Text(result));
    // A cancelled run still prints its partial report before it fails.
    if (result.Cancelled) {
        std::printf("\n%s\n", qPrintable(report));
        return Failed(QStringLiteral("the upload was cancelled; the published page stays as it was"));
    }
    // Nothing sent at all is reported with the result's reason instead of the report.
    if (sent < 1)
        return Failed(UploadError_Text(QStringLiteral("Uploading System and/or Image files failed.")) +
                      QStringLiteral("\n") + Text_Printable(result.Reason));
    std::printf("\n%s\n", qPrintable(report));
    // Exit 0 needs every file sent and the page published; anything else gives 1.
    return result.Failed.isEmpty() && result.PagePublished ? 0 : 1;
}
