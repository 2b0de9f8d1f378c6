/*
 * Manages the image files of the slideshow folder. New files are copied in with corrected names,
 * and replacing an existing file needs the user's consent. Deleting moves files to the
 * freedesktop.org trash through File_MoveToTrash. Each change refreshes the ImageFileList and
 * brings the document's ImageFileRecords back in line with it, keeping the legends of files still
 * present. Results go to the status line, and any failures are gathered into one warning at the
 * end.
 */
#include "batch/imagefiles.h"

#include "base/project.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/statusline.h"
#include "batch/filenames.h"
#include "platform/fileops.h"
#include "platform/imagetypes.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/slideshowdocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Text::kCrLf;

// The open-file dialog's filter: the image files first, so they are chosen,
// then all files.
QString imageFilter()
{
    // Each file type is kept as its own filter entry, with the all-files entry last.
    return ImageFile_DialogFilter() + QStringLiteral(";;All files (*)");
}

bool SameFile(const QString& a, const QString& b)
{
    // Paths are compared after cleanPath and without regard to case, so "dir/./A.jpg" matches
    // "dir/a.jpg", but links are not resolved.
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

} // namespace

bool File_MoveToTrash(const QString& path, QString* error, QString* pathInTrash)
{
    // The freedesktop.org trash, as file managers keep it: the file under
    // Trash/files, and under Trash/info a .trashinfo naming where it was and
    // when it went, so a file manager can put it back. The home trash takes
    // files of its own volume; a file elsewhere goes to its volume's
    // .Trash-UID. A file is moved, never copied, and never over another.
    const auto fail = [error](const QString& reason) {
        // error may be null, in which case only false is returned.
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo info(path);
    // A dangling symlink does not exist to QFileInfo, yet it is still trashed itself.
    if (!info.exists() && !info.isSymLink())
        return fail(QStringLiteral("the file does not exist"));
    const QString absolute = info.absoluteFilePath();
    struct stat fileStat
    {
    };
    // lstat describes the link rather than its target, and its st_dev decides which volume's trash
    // can take the file.
    if (::lstat(QFile::encodeName(absolute).constData(), &fileStat) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));

    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the spec requires.
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString trash = dataHome + QStringLiteral("/Trash");
    QString recordedPath = absolute;
    const auto makeTrash = [](const QString& dir) {
        for (const QString& sub : {QStringLiteral("/files"), QStringLiteral("/info")}) {
            if (!QDir().mkpath(dir + sub))
                return false;
        }
        // The trash directory is made private to its owner, and a failed chmod makes that trash
        // unusable.
        return ::chmod(QFile::encodeName(dir).constData(), 0700) == 0;
    };
    struct stat trashStat
    {
    };
    const bool homeUsable = makeTrash(trash) && ::stat(QFile::encodeName(trash).constData(), &trashStat) == 0;
    // The home trash is used only on the file's own device, because a rename cannot cross volumes.
    if (!homeUsable || trashStat.st_dev != fileStat.st_dev) {
        const QString top = QStorageInfo(info.absolutePath()).rootPath();
        if (top.isEmpty())
            return fail(QStringLiteral("no trash can be found for this volume"));
        trash = Paths_WithSlash(top) + QStringLiteral(".Trash-") + QString::number(::getuid());
        // The volume trash must also lie on the file's device; otherwise there is no trash to use.
        if (!makeTrash(trash) || ::stat(QFile::encodeName(trash).constData(), &trashStat) != 0 ||
            trashStat.st_dev != fileStat.st_dev)
            return fail(QStringLiteral("no trash can be made on this volume"));
        // In a volume trash the recorded path is relative to the volume's top.
        recordedPath = QDir(top).relativeFilePath(absolute);
    }

    // The .trashinfo is made first, exclusively: its name reserves the name
    // in Trash/files.
    const QString name = info.fileName();
    for (int n = 1; n < 10000; ++n) {
        // The plain name is tried first, then the name with ".2", ".3" and so on: if "a.jpg" is
        // taken, the next try is "a.jpg.2".
        const QString entry = n == 1 ? name : name + u'.' + QString::number(n);
        const QString infoPath = trash + QStringLiteral("/info/") + entry + QStringLiteral(".trashinfo");
        // O_EXCL fails with EEXIST when the info file already exists, so two moves can never claim
        // the same name.
        const int fd =
            ::open(QFile::encodeName(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        }
        // Path is percent-encoded with '/' left as is, and DeletionDate is local time without a
        // zone.
        const QByteArray text =
            "[Trash Info]\nPath=" + QUrl::toPercentEncoding(recordedPath, "/") + "\nDeletionDate=" +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
        // A short write counts as a failure.
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        ::close(fd);
        const QString target = trash + QStringLiteral("/files/") + entry;
        // RENAME_NOREPLACE makes the move fail rather than overwrite a file already in
        // Trash/files.
        if (written && ::renameat2(AT_FDCWD, QFile::encodeName(absolute).constData(), AT_FDCWD,
                                   QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0) {
            if (pathInTrash)
                *pathInTrash = target;
            return true;
        }
        // errno is saved before unlink can change it.
        const int saved = errno;
        ::unlink(QFile::encodeName(infoPath).constData());
        // A name already taken in Trash/files, though free in Trash/info, moves on to the next
        // number.
        if (written && saved == EEXIST)
            continue;
        return fail(written ? QString::fromLocal8Bit(std::strerror(saved))
                            : QStringLiteral("the trash information could not be written"));
    }
    return fail(QStringLiteral("the trash holds too many files of this name"));
}

bool ImageFileRecords_Rebuild(ImageFileList& files, QList<ImageFileRecord>& records, bool separator)
{
    files.refresh();
    QHash<QString, qsizetype> old;
    old.reserve(records.size());
    // Walking backwards makes the first of any duplicate names keep its index, since a later
    // insert overwrites an earlier one.
    for (qsizetype i = records.size() - 1; i >= 0; --i)
        old.insert(records.at(i).FileName, i);
    QList<ImageFileRecord> rebuilt;
    rebuilt.reserve(files.count());
    for (const QString& name : files.items()) {
        const auto it = old.constFind(name);
        // Records with an empty name are never reused.
        if (it != old.cend() && !name.isEmpty()) {
            rebuilt.append(records.at(*it));
            continue;
        }
        ImageFileRecord record;
        record.FileName = name;
        record.InJavaScript = false;
        // Each new file gets a default legend naming it, of the separator kind when separator is
        // set.
        record.Legend =
            (separator ? QStringLiteral("Slideshow separator: ") : QStringLiteral("Legend for image: ")) +
            name;
        rebuilt.append(record);
    }
    records = rebuilt;
    return true;
}

int ImageFiles_Add(const ImageFileServices& with)
{
    Prompter& prompter = with.prompter;
    const QString startFolder = Settings_Text(with.settings, SettingKey::ImportNewImageFilesFolder);
    const QStringList chosen =
        prompter.openFiles(QStringLiteral("Add New Image File(s)"), startFolder, imageFilter());
    // A cancelled dialog adds nothing and leaves the saved folder unchanged.
    if (chosen.isEmpty())
        return 0;
    return ImageFiles_AddFrom(with, chosen);
}

int ImageFiles_AddFrom(const ImageFileServices& with, const QStringList& chosen)
{
    Prompter& prompter = with.prompter;
    if (chosen.isEmpty())
        return 0;
    const QString target = Paths_WithSlash(with.files.path());
    // The next import starts where this one found its files.
    Settings_SetText(with.settings, SettingKey::ImportNewImageFilesFolder,
                     QFileInfo(chosen.first()).absolutePath());

    QStringList failed;
    for (const QString& source : chosen) {
        const QString name = QFileInfo(source).fileName();
        // A source that is already the folder's own file is skipped rather than copied onto
        // itself.
        if (name.isEmpty() || SameFile(source, target + name))
            continue;
        // The name is corrected against the current items, and a name that is still unsafe is
        // dropped without a message.
        const QString corrected = FileName_ReplaceIllegalChrs(with.files.items(), name);
        if (FileName_IsUnsafe(corrected))
            continue;
        const QString existing = Folder_FindEntry(target, corrected);
        QString error;
        bool ok = false;
        if (!existing.isEmpty()) {
            // The slideshow may already show that picture with its legend: a
            // copy over it happens only when the user says so.
            const Prompter::Answer answer = prompter.message(
                Prompter::Icon::Question, Prompter::Buttons::YesNo, 2, QStringLiteral(" FILE EXISTS"),
                QStringLiteral("The file ") + existing +
                    QStringLiteral(" already exists in the slideshow folder.     ") + kCrLf + kCrLf +
                    QStringLiteral("Do you want to replace it with ") + source + QStringLiteral(" ?     "));
            if (answer != Prompter::Answer::Yes)
                continue;
            // The copy goes to the existing entry's name, so the file already in the folder keeps
            // its spelling.
            ok = File_CopyReplace(source, target + existing, &error);
        } else {
            QFile in(source);
            // QFile::copy refuses to overwrite, which applies only to names with no existing
            // entry.
            ok = in.copy(target + corrected);
            if (!ok)
                error = in.errorString();
        }
        if (!ok)
            failed.append(name + QStringLiteral(": ") + error);
        // The list is refreshed after each file, so the next name correction sees the files just
        // added.
        with.files.refresh();
    }
    ImageFileRecords_Rebuild(with.files, with.document.ImageFileRecords, false);
    // The count of the list as it is now, added files included.
    with.status.setText(QStringLiteral(" Folder contains ") + QString::number(with.files.count()) +
                        QStringLiteral(" Files"));
    if (!failed.isEmpty())
        prompter.inform(Prompter::Icon::Warning, QStringLiteral(" FILES NOT ADDED"),
                        QStringLiteral("These files could not be copied to the slideshow folder:     ") +
                            kCrLf + kCrLf + failed.join(kCrLf));
    // The count is of the files chosen, skipped and failed ones included.
    return int(chosen.size());
}

int ImageFiles_Delete(const ImageFileServices& with, const std::function<void()>& compareLists)
{
    Prompter& prompter = with.prompter;
    const Prompter::Answer answer = prompter.message(
        Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1, QStringLiteral(" WARNING !"),
        QStringLiteral("You are about to delete the selected image files from the project!     ") + kCrLf +
            kCrLf + QStringLiteral("The files are moved to the trash, from where a file manager     ") +
            kCrLf + QStringLiteral("can restore them.") + kCrLf + kCrLf +
            QStringLiteral("Also note that image files included in the JavaScript cannot be     ") + kCrLf +
            QStringLiteral("deleted until they are removed from the Java File List."));
    // Only Cancel stops the deletion; any other answer goes on.
    if (answer == Prompter::Answer::Cancel)
        return 0;

    const QString folder = Paths_WithSlash(with.files.path());
    int kept = 0;
    int deleted = 0;
    QStringList failed;
    // The file list and ImageFileRecords are walked by the same index.
    for (int i = with.files.count() - 1; i >= 0; --i) {
        if (!with.files.isSelected(i))
            continue;
        const QString name = with.files.item(i);
        // Files named in List1, in any case, are counted as kept and left in place.
        if (with.document.List1.indexOfCaseInsensitive(name) >= 0) {
            ++kept;
            continue;
        }
        // A selected file already missing from the folder is neither counted nor reported.
        if (!QFileInfo::exists(folder + name))
            continue;
        QString error;
        if (!File_MoveToTrash(folder + name, &error)) {
            failed.append(name + QStringLiteral(": ") + error);
            continue;
        }
        // A blank record marks the deleted file's slot, and the filter below removes it.
        if (i < with.document.ImageFileRecords.size())
            with.document.ImageFileRecords[i] = ImageFileRecord();
        ++deleted;
    }

    QList<ImageFileRecord> remaining;
    for (const ImageFileRecord& r : std::as_const(with.document.ImageFileRecords))
        if (!r.FileName.isEmpty())
            remaining.append(r);
    // When no named record remains, the blank records are left as they are.
    if (!remaining.isEmpty())
        with.document.ImageFileRecords = remaining;
    compareLists();

    // When any file was kept, that message replaces the count of deleted files.
    if (kept > 0)
        with.status.setText(
            u' ' + QString::number(kept) +
            QStringLiteral(" Image File(s) are included in the JavaScript and cannot be deleted..."));
    else
        with.status.setText(u' ' + QString::number(deleted) +
                            QStringLiteral(" Image File(s) were deleted from the project..."));
    if (!failed.isEmpty())
        prompter.inform(
            Prompter::Icon::Warning, QStringLiteral(" FILES NOT DELETED"),
            QStringLiteral("These files could not be moved to the trash and were left as they are:     ") +
                kCrLf + kCrLf + failed.join(kCrLf));
    return int(with.document.ImageFileRecords.size()) - 1;
}
