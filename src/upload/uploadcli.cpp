#include "upload/uploadcli.h"

#include "base/appstate.h"
#include "base/consoleprompter.h"
#include "base/settings.h"
#include "platform/fileops.h"
#include "slideshow/open.h"
#include "upload/ftpdata.h"
#include "upload/upload.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

int Failed(const QString& message)
{
    std::fprintf(stderr, "pelmark-cli: %s\n", qPrintable(message));
    return 1;
}

// The password: from the environment, else one line of standard input, not
// echoed when a person types it.
QString Password_Read()
{
    const QByteArray fromEnv = qgetenv("PELMARK_FTP_PASSWORD");
    if (!fromEnv.isEmpty())
        return QString::fromUtf8(fromEnv);
    const bool tty = ::isatty(STDIN_FILENO);
    termios saved{};
    if (tty) {
        std::fprintf(stderr, "FTP password: ");
        std::fflush(stderr);
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    QString password = QString::fromUtf8(line.c_str());
    if (password.endsWith(u'\r'))
        password.chop(1);
    return password;
}

// Prints each status; answers the deletion questions as the command line said.
class ConsoleReporter final : public UploadReporter
{
public:
    explicit ConsoleReporter(bool deleteObsolete) : m_delete(deleteObsolete) {}
    void status(const QString& text) override { std::printf("%s\n", qPrintable(text.trimmed())); }
    void progress(int) override {}
    Prompter::Answer ask(Prompter::Icon, Prompter::Buttons, int, const QString& title, const QString& text) override
    {
        const Prompter::Answer a = m_delete ? Prompter::Answer::Yes : Prompter::Answer::No;
        if (title == QLatin1String("WARNING!"))
            std::printf("Delete %s? %s\n", qPrintable(TextFile_LastLine(text)), m_delete ? "yes" : "no");
        return a;
    }
    void wait(double) override {}

private:
    static QString TextFile_LastLine(const QString& text)
    {
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines.size() >= 2 ? lines[lines.size() - 2] : text;
    }
    bool m_delete;
};

void List_Print(const char* heading, const QStringList& names)
{
    std::printf("%s (%d):\n", heading, int(names.size()));
    for (const QString& n : names)
        std::printf("\t%s\n", qPrintable(n));
}

} // namespace

int Upload_CommandLine(const QString& folderArg, bool dryRun, bool deleteObsolete)
{
    const QString folder = QDir::cleanPath(QDir(folderArg).absolutePath());
    if (!QFileInfo(folder).isDir())
        return Failed(QStringLiteral("no such folder: ") + folderArg);
    if (Folder_FindEntry(folder, QStringLiteral("_jas.js")).isEmpty())
        return Failed(QStringLiteral("no _jas.js in ") + folder + QStringLiteral(": not a slideshow folder"));

    ConsolePrompter prompter(ConsolePrompter::Policy::DefaultButton);
    AppState app(prompter);
    PathSettings_Read(app);
    LayoutSettings_Read(app);
    QObject::connect(&app.session, &AppSession::closeRequested, &app.session,
                     [&app] { app.ProgramEnding = true; });

    switch (FtpData_Load(app, folder)) {
    case FtpDataLoad::NoFile:
        return Failed(QStringLiteral("no FTP settings file (ftp_data.txt or ftp_data.enc) in ") + FtpData_Folder(app));
    case FtpDataLoad::Invalid:
        return Failed(QStringLiteral("the FTP settings file holds no record"));
    case FtpDataLoad::Loaded:
        break;
    }
    const UploadSettingsRecord& u = app.UploadSettings;
    const auto notAvailable = [](const QString& value) {
        return value.isEmpty() || value.contains(QLatin1String("Available"), Qt::CaseInsensitive);
    };
    if (notAvailable(u.WebServerIP) || notAvailable(FtpData_Decrypt(app, u.UserName)) ||
        notAvailable(u.WebServerFolder))
        return Failed(QStringLiteral("no FTP settings record for ") + folder);
    if (const QString problem = RemoteFolder_Problem(u.WebServerFolder); !problem.isEmpty())
        return Failed(problem);

    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    if (!SlideShowProject_Open(app) || app.ProgramEnding || !JavaFileList_Load(app))
        return Failed(QStringLiteral("the slideshow could not be opened (see the messages above)"));

    UploadJobInput input;
    input.login.server = u.WebServerIP;
    input.login.user = FtpData_Decrypt(app, u.UserName);
    input.login.password = Password_Read();
    input.login.tls = FtpTls_Parse(Settings_Text(app.settings, SettingKey::FtpTls));
    input.remoteFolder = u.WebServerFolder;
    input.slideshowFolder = folder;
    input.cssFolder = FtpData_Folder(app);
    input.javaList = app.List1.items();
    input.pause = 0;
    std::printf("Server: %s  folder: %s\n", qPrintable(u.WebServerIP), qPrintable(u.WebServerFolder));

    if (dryRun) {
        UploadPlan plan;
        if (const FtpResult r = Upload_Plan(input, plan); !r)
            return Failed(QStringLiteral("could not log in: ") + r.error);
        if (plan.folderMissing)
            std::printf("The folder %s does not exist on the server yet.\n", qPrintable(u.WebServerFolder));
        List_Print("Images to send", plan.send);
        List_Print("Images to replace (changed size)", plan.replace);
        List_Print(deleteObsolete ? "Obsolete images to delete" : "Obsolete images (kept without --delete-obsolete)",
                   plan.remove);
        std::printf("Dry run: nothing was sent.\n");
        return 0;
    }

    ConsoleReporter reporter(deleteObsolete);
    UploadResult result;
    const int sent = Slideshow_Upload(input, reporter, result);
    if (sent < 1)
        return Failed(UploadError_Text(QStringLiteral("Uploading System and/or Image files failed.")) +
                      QStringLiteral("\n") + result.Reason);
    std::printf("\n%s\n", qPrintable(QString(UploadResult_Text(result)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    return result.Failed.isEmpty() ? 0 : 1;
}
