#include "upload/upload.h"
#include "upload/uploadcopies.h"

#include "platform/fileops.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

using Text::kCrLf;
const QString kTab = QStringLiteral("\t");

QString Line_Of(const QString& name) { return kTab + name + kCrLf; }

bool RemoteName_IsCompared(const FtpEntry& e)
{
    if (e.isFolder)
        return false;
    const QString& n = e.name;
    return !n.contains(QLatin1String("_jas"), Qt::CaseInsensitive) &&
           !n.contains(QLatin1String("htm"), Qt::CaseInsensitive) && n != QLatin1String("_layout");
}

QString Local_Path(const QString& folder, const QString& name) { return Folder_EntryPath(folder, name); }

// Sends one file; counts and names it as the result needs.
bool Send(FtpClient& ftp, const QString& local, const QString& remoteName, const QString& shownName,
          UploadResult& result)
{
    if (QFileInfo(local).isFile() && ftp.storeFile(local, remoteName))
        return true;
    result.Failed << shownName;
    return false;
}

int Percent(double value) { return std::min(100, int(value)); }

// Into folder (relative to the login folder), made first when missing (one level).
bool Folder_Enter(FtpClient& ftp, const QString& folder)
{
    if (ftp.changeFolder(folder))
        return true;
    return ftp.makeFolder(folder) && ftp.changeFolder(folder);
}

QStringList LayoutFiles()
{
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << QStringLiteral("jas_%1-col.css").arg(i);
    names << QStringLiteral("background_gradient.jpg") << QStringLiteral("fonts.css") << QStringLiteral("ie.css");
    return names;
}

// Whether the local image differs from the server's copy in size.
bool Image_Changed(FtpClient& ftp, const RemoteFileList& remote, const QString& name, const QString& local)
{
    qint64 remoteSize = remote.sizes.value(name, -1);
    if (remoteSize < 0)
        remoteSize = ftp.sizeOf(name);
    return remoteSize >= 0 && QFileInfo(local).size() != remoteSize;
}

} // namespace

bool Internet_CheckConnection(const FtpLogin& login, double pause, UploadReporter& reporter)
{
    reporter.status(QStringLiteral(" Checking internet connection..."));
    reporter.wait(pause);
    if (!FtpClient::attemptConnect()) {
        reporter.status(QStringLiteral(" ERROR when testing internet connection..."));
        reporter.wait(pause);
        return false;
    }
    FtpClient ftp(login);
    const bool connected = ftp.login().ok;
    if (connected) {
        reporter.status(QStringLiteral(" Internet connection is OK!"));
    } else {
        reporter.status(QStringLiteral(" No internet connection..."));
        reporter.wait(pause);
    }
    ftp.close();
    return connected;
}

int WebsiteFiles_List(FtpClient& ftp, double pause, UploadReporter& reporter, RemoteFileList& list)
{
    reporter.status(QStringLiteral(" Retrieving image file list from website..."));
    reporter.wait(pause);
    list = {};
    QList<FtpEntry> entries;
    if (!ftp.list(entries))
        return 0;
    for (const FtpEntry& e : entries) {
        if (!RemoteName_IsCompared(e))
            continue;
        list.names << e.name;
        list.sizes.insert(e.name, e.size);
    }
    // Servers list in no particular order; the deletion questions come in name order.
    std::sort(list.names.begin(), list.names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return int(list.names.size());
}

int Slideshow_Upload(const UploadJobInput& input, UploadReporter& reporter, UploadResult& result)
{
    result = {};
    const double pause = input.pause;
    const auto brokeOff = [&](FtpClient& ftp, const QString& reason) {
        ftp.close();
        result.Reason = reason;
        reporter.status(QStringLiteral(" An ERROR occurred during uploading..."));
        reporter.wait(pause);
        return 0;
    };

    reporter.status(QStringLiteral(" Connecting to website..."));
    reporter.wait(pause);
    FtpClient ftp(input.login);
    // A failed login used to let every transfer fail and still end in
    // "completed": it is a failure of the whole run.
    if (const FtpResult login = ftp.login(); !login)
        return brokeOff(ftp, QStringLiteral("Could not log in to the web server: ") + login.error);

    reporter.status(QStringLiteral(" Uploading System Files..."));
    reporter.wait(pause);
    reporter.progress(0);
    // Never send into the login folder by mistake: without the slideshow's
    // folder there is nowhere to upload to.
    if (!Folder_Enter(ftp, input.remoteFolder))
        return brokeOff(ftp, QStringLiteral("The folder ") + input.remoteFolder +
                                  QStringLiteral(" could not be opened or made on the web server."));

    const QString indexTxt = Local_Path(input.cssFolder, QStringLiteral("index.txt"));
    const QList<QPair<QString, QString>> systemFiles = {
        {Local_Path(input.slideshowFolder, QStringLiteral("_jas.php")), QStringLiteral("_jas.php")},
        {Local_Path(input.slideshowFolder, QStringLiteral("_jas.js")), QStringLiteral("_jas.js")},
        {indexTxt, QStringLiteral("index.htm")},
    };
    for (const auto& [local, remote] : systemFiles) {
        if (Send(ftp, local, remote, remote, result))
            ++result.SystemFiles;
        reporter.progress(Percent(result.SystemFiles * 33.33));
    }

    RemoteFileList remote;
    const int remoteCount = WebsiteFiles_List(ftp, pause, reporter, remote);
    const QSet<QString> remoteNames(remote.names.cbegin(), remote.names.cend());

    reporter.status(QStringLiteral(" Uploading New Image Files to website..."));
    reporter.wait(pause);
    reporter.progress(0);
    const double step = input.javaList.isEmpty() ? 0 : 100.0 / double(input.javaList.size());
    int sent = 0;
    for (const QString& name : input.javaList) {
        if (name.isEmpty())
            continue;
        const QString local = Local_Path(input.slideshowFolder, name);
        const bool known = remoteNames.contains(name);
        // An image saved again under its old name has another size: send it again.
        if (known && !Image_Changed(ftp, remote, name, local))
            continue;
        reporter.status(QStringLiteral(" Uploading Image File: ") + name + QStringLiteral(" to website..."));
        reporter.wait(pause);
        if (Send(ftp, local, name, name, result)) {
            result.UploadedImages += Line_Of(name);
            ++(known ? result.ChangedImages : result.NewImages);
            ++sent;
            reporter.progress(Percent(sent * step));
        }
    }
    if (result.UploadedImages.isEmpty())
        result.UploadedImages = remoteCount > 0 ? Line_Of(QStringLiteral("None")) : QStringLiteral("None") + kCrLf;

    const int afterCount = WebsiteFiles_List(ftp, pause, reporter, remote);
    const QSet<QString> inSlideshow(input.javaList.cbegin(), input.javaList.cend());
    QStringList obsolete;
    for (const QString& name : remote.names)
        if (!inSlideshow.contains(name))
            obsolete << name;
    // Nothing obsolete, nothing to ask about.
    if (afterCount > 0 && !obsolete.isEmpty()) {
        const auto critical = [&reporter](int defaultButton, const QString& title, const QString& text) {
            return reporter.ask(Prompter::Icon::Critical, Prompter::Buttons::YesNo, defaultButton, title, text);
        };
        const bool first = critical(2, QStringLiteral(" DELETE OBSOLETE IMAGES ?"),
                                    QStringLiteral("Do you want to delete obsolute images from the web server?")) ==
                           Prompter::Answer::Yes;
        const bool second =
            first &&
            critical(2, QStringLiteral("CRITICAL WARNING!"),
                     QStringLiteral("WARNING!! - Are you ABSOLUTELY sure that you want to delete/remove pictures that "
                                    "are NOT included in this SLIDESHOW ('obsolete') from the webserver?") +
                         kCrLf + kCrLf +
                         QStringLiteral("Remember that pictures in the slideshow folder may also be used in other "
                                        "places of the homepage!! - and will be MISSING if you delete them now.") +
                         kCrLf + kCrLf +
                         QStringLiteral("This is the LAST WARNING before files not included in the slideshow are "
                                        "IRREVERSIBLY DELETED !!")) == Prompter::Answer::Yes;
        if (second) {
            reporter.status(QStringLiteral(" Deleting Obsolete Image Files on webserver..."));
            reporter.wait(pause);
            reporter.progress(0);
            const double deleteStep = 100.0 / double(remote.names.size());
            double done = 0;
            for (const QString& name : obsolete) {
                reporter.status(QStringLiteral(" Deleting Obsolete Image File: ") + name +
                                QStringLiteral(" from website..."));
                reporter.wait(pause);
                done += deleteStep;
                reporter.progress(Percent(done));
                if (critical(1, QStringLiteral("WARNING!"),
                             QStringLiteral("You are about to irreversibly remove this image from the webserver: ") +
                                 kCrLf + kCrLf + name + kCrLf + kCrLf + QStringLiteral("Are you ABSOLUTELY SURE?")) !=
                    Prompter::Answer::Yes)
                    break;
                if (ftp.remove(name))
                    result.DeletedImages += Line_Of(name);
                else
                    result.Failed << name + QStringLiteral(" (delete)");
            }
            if (result.DeletedImages.isEmpty())
                result.DeletedImages = Line_Of(QStringLiteral("None"));
        }
    }

    DisplayCopies_Upload(ftp, input, reporter, result);

    reporter.status(QStringLiteral(" Uploading layout files to .../_layout/ folder..."));
    reporter.wait(pause);
    reporter.progress(0);
    const QString layoutFolder = input.remoteFolder + QStringLiteral("_layout/");
    const QString localLayout = Local_Path(input.slideshowFolder, QStringLiteral("_layout"));
    QList<QPair<QString, QString>> layoutFiles;
    for (const QString& name : LayoutFiles())
        layoutFiles.append({Local_Path(localLayout, name), name});
    layoutFiles.append({indexTxt, QStringLiteral("index.htm")});
    if (Folder_Enter(ftp, layoutFolder)) {
        for (const auto& [local, name] : layoutFiles) {
            if (Send(ftp, local, name, QStringLiteral("_layout/") + name, result))
                ++result.LayoutFiles;
            reporter.progress(Percent(result.LayoutFiles * 10));
        }
    } else {
        for (const auto& file : layoutFiles)
            result.Failed << QStringLiteral("_layout/") + file.second;
    }

    reporter.status(QStringLiteral(" Closing connection to website..."));
    reporter.wait(pause);
    ftp.close();
    const int sentFiles = result.SystemFiles + result.LayoutFiles;
    if (sentFiles == 0)
        result.Reason = QStringLiteral("Uploading System and/or Image files failed.");
    return sentFiles;
}

FtpResult Upload_Plan(const UploadJobInput& input, UploadPlan& plan)
{
    plan = {};
    FtpClient ftp(input.login);
    if (const FtpResult login = ftp.login(); !login)
        return login;
    if (!ftp.changeFolder(input.remoteFolder)) {
        plan.folderMissing = true;
        for (const QString& name : input.javaList)
            if (!name.isEmpty())
                plan.send << name;
        return FtpResult::success();
    }
    struct Silent final : UploadReporter
    {
        void status(const QString&) override {}
        void progress(int) override {}
        Prompter::Answer ask(Prompter::Icon, Prompter::Buttons, int, const QString&, const QString&) override
        {
            return Prompter::Answer::No;
        }
        void wait(double) override {}
    } silent;
    RemoteFileList remote;
    WebsiteFiles_List(ftp, 0, silent, remote);
    const QSet<QString> remoteNames(remote.names.cbegin(), remote.names.cend());
    for (const QString& name : input.javaList) {
        if (name.isEmpty())
            continue;
        if (!remoteNames.contains(name))
            plan.send << name;
        else if (Image_Changed(ftp, remote, name, Local_Path(input.slideshowFolder, name)))
            plan.replace << name;
    }
    const QSet<QString> inSlideshow(input.javaList.cbegin(), input.javaList.cend());
    for (const QString& name : remote.names)
        if (!inSlideshow.contains(name))
            plan.remove << name;
    return FtpResult::success();
}

QString UploadResult_Text(const UploadResult& r)
{
    QString text = QStringLiteral("Uploading completed! The following operations were performed:     ") + kCrLf +
                   kCrLf + QStringLiteral("UPLOADED SYSTEM FILES: ") + kTab +
                   QStringLiteral("%1").arg(r.SystemFiles, 2, 10, QLatin1Char('0')) + QStringLiteral(" files") +
                   kCrLf + kCrLf + QStringLiteral("UPLOADED LAYOUT FILES: ") + kTab +
                   QStringLiteral("%1").arg(r.LayoutFiles, 2, 10, QLatin1Char('0')) + QStringLiteral(" files") +
                   kCrLf + kCrLf + QStringLiteral("UPLOADED IMAGE FILES: ");
    if (r.NewImages + r.ChangedImages > 0)
        text += kTab + QStringLiteral("%1 new, %2 changed").arg(r.NewImages).arg(r.ChangedImages);
    text += kCrLf + kCrLf + r.UploadedImages + QStringLiteral("DELETED IMAGE FILES: ") + kCrLf + kCrLf +
            r.DeletedImages;
    if (!r.Failed.isEmpty()) {
        text += kCrLf + QStringLiteral("FAILED TRANSFERS: ") + kCrLf + kCrLf;
        for (const QString& name : r.Failed)
            text += Line_Of(name);
    }
    return text;
}

QString UploadError_Text(const QString& reason)
{
    return reason + QStringLiteral(" - Close upload form and try again with valid upload parameters...");
}
