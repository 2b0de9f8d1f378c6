/*
 * Sends the display-copy images and their size script to a subfolder of the same name on the
 * server, skipping copies whose remote size already matches. Afterwards the client is always
 * returned to input.remoteFolder. The subfolder path is that folder with the name and a slash
 * appended, so input.remoteFolder is expected to end in a slash.
 */
#include "upload/uploadcopies.h"

#include "platform/fileops.h"
#include "slideshow/displaycopies.h"
#include "upload/upload.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

int DisplayCopies_Upload(FtpClient& ftp, const UploadJobInput& input, UploadReporter& reporter,
                         UploadResult& result)
{
    const QString folderName = QString::fromLatin1(kDisplayCopiesFolder);
    const QString local = Folder_EntryPath(input.slideshowFolder, folderName);
    if (!QFileInfo(local).isDir() || QFileInfo(local).isSymLink())
        return 0;
    // The copies and the script; the manifest only serves Pelmark itself.
    QStringList names = QDir(local).entryList({QStringLiteral("?_*.jpg"), QStringLiteral("?_*.jpeg")}, QDir::Files);
    names.append(QString::fromLatin1(kDisplayCopiesScript));
    const QString remoteFolder = input.remoteFolder + folderName + u'/';
    int sent = 0;
    // If the subfolder can neither be entered nor made and then entered, every listed name counts
    // as failed and nothing is sent.
    if (!ftp.changeFolder(remoteFolder) && !(ftp.makeFolder(remoteFolder) && ftp.changeFolder(remoteFolder))) {
        for (const QString& name : std::as_const(names))
            result.Failed << folderName + u'/' + name;
        (void)ftp.changeFolder(input.remoteFolder);
        return 0;
    }
    reporter.status(QStringLiteral(" Uploading display copies to .../") + folderName + QStringLiteral("/ folder..."));
    QList<FtpEntry> entries;
    QHash<QString, qint64> remoteSizes;
    // A failed listing leaves the map empty, so every file is sent.
    if (ftp.list(entries))
        for (const FtpEntry& e : std::as_const(entries))
            remoteSizes.insert(e.name, e.size);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        const QString path = Folder_EntryPath(local, name);
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        // New or changed (another size) only, as with the images.
        if (remoteSizes.value(name, -1) == info.size() && name != QString::fromLatin1(kDisplayCopiesScript))
            continue;
        // Reached only by new or resized copies and by the script, which is sent every time; a
        // name missing from the listing gets -1 and never matches a real size.
        if (ftp.storeFile(path, name))
            ++sent;
        else
            result.Failed << folderName + u'/' + name;
        // Example: with 4 names, the second one reports 100 * 2 / 4 = 50 percent.
        reporter.progress(int(100 * (i + 1) / names.size()));
    }
    // Only successful sends are counted.
    result.DisplayCopies = sent;
    (void)ftp.changeFolder(input.remoteFolder);
    return sent;
}
