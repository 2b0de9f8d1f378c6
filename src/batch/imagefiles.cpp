#include "batch/imagefiles.h"

#include "app/appstate.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "batch/filenames.h"
#include "platform/fileops.h"
#include "platform/imagetypes.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/javalist.h"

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
    return ImageFile_DialogFilter() + QStringLiteral(";;All files (*)");
}

bool SameFile(const QString& a, const QString& b)
{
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
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return fail(QStringLiteral("the file does not exist"));
    const QString absolute = info.absoluteFilePath();
    struct stat fileStat
    {
    };
    if (::lstat(QFile::encodeName(absolute).constData(), &fileStat) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));

    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString trash = dataHome + QStringLiteral("/Trash");
    QString recordedPath = absolute;
    const auto makeTrash = [](const QString& dir) {
        for (const QString& sub : {QStringLiteral("/files"), QStringLiteral("/info")}) {
            if (!QDir().mkpath(dir + sub))
                return false;
        }
        return ::chmod(QFile::encodeName(dir).constData(), 0700) == 0;
    };
    struct stat trashStat
    {
    };
    const bool homeUsable = makeTrash(trash) && ::stat(QFile::encodeName(trash).constData(), &trashStat) == 0;
    if (!homeUsable || trashStat.st_dev != fileStat.st_dev) {
        const QString top = QStorageInfo(info.absolutePath()).rootPath();
        if (top.isEmpty())
            return fail(QStringLiteral("no trash can be found for this volume"));
        trash = Paths_WithSlash(top) + QStringLiteral(".Trash-") + QString::number(::getuid());
        if (!makeTrash(trash) || ::stat(QFile::encodeName(trash).constData(), &trashStat) != 0 ||
            trashStat.st_dev != fileStat.st_dev)
            return fail(QStringLiteral("no trash can be made on this volume"));
        recordedPath = QDir(top).relativeFilePath(absolute);
    }

    // The .trashinfo is made first, exclusively: its name reserves the name
    // in Trash/files.
    const QString name = info.fileName();
    for (int n = 1; n < 10000; ++n) {
        const QString entry = n == 1 ? name : name + u'.' + QString::number(n);
        const QString infoPath = trash + QStringLiteral("/info/") + entry + QStringLiteral(".trashinfo");
        const int fd =
            ::open(QFile::encodeName(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        }
        const QByteArray text =
            "[Trash Info]\nPath=" + QUrl::toPercentEncoding(recordedPath, "/") + "\nDeletionDate=" +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        ::close(fd);
        const QString target = trash + QStringLiteral("/files/") + entry;
        if (written && ::renameat2(AT_FDCWD, QFile::encodeName(absolute).constData(), AT_FDCWD,
                                   QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0) {
            if (pathInTrash)
                *pathInTrash = target;
            return true;
        }
        const int saved = errno;
        ::unlink(QFile::encodeName(infoPath).constData());
        if (written && saved == EEXIST)
            continue;
        return fail(written ? QString::fromLocal8Bit(std::strerror(saved))
                            : QStringLiteral("the trash information could not be written"));
    }
    return fail(QStringLiteral("the trash holds too many files of this name"));
}

bool ImageFileRecords_Rebuild(AppState& app, bool separator)
{
    app.File1.refresh();
    QHash<QString, qsizetype> old;
    old.reserve(app.ImageFileRecords.size());
    for (qsizetype i = app.ImageFileRecords.size() - 1; i >= 0; --i)
        old.insert(app.ImageFileRecords.at(i).FileName, i);
    QList<ImageFileRecord> records;
    records.reserve(app.File1.count());
    for (const QString& name : app.File1.items()) {
        const auto it = old.constFind(name);
        if (it != old.cend() && !name.isEmpty()) {
            records.append(app.ImageFileRecords.at(*it));
            continue;
        }
        ImageFileRecord record;
        record.FileName = name;
        record.InJavaScript = false;
        record.Legend =
            (separator ? QStringLiteral("Slideshow separator: ") : QStringLiteral("Legend for image: ")) +
            name;
        records.append(record);
    }
    app.ImageFileRecords = records;
    return true;
}

int ImageFiles_Add(AppState& app)
{
    Prompter& prompter = app.prompter;
    const QString startFolder = Settings_Text(app.settings, SettingKey::ImportNewImageFilesFolder);
    const QStringList chosen =
        prompter.openFiles(QStringLiteral("Add New Image File(s)"), startFolder, imageFilter());
    if (chosen.isEmpty())
        return 0;
    return ImageFiles_AddFrom(app, chosen);
}

int ImageFiles_AddFrom(AppState& app, const QStringList& chosen)
{
    Prompter& prompter = app.prompter;
    if (chosen.isEmpty())
        return 0;
    const QString target = Paths_WithSlash(app.File1.path());
    // The next import starts where this one found its files.
    Settings_SetText(app.settings, SettingKey::ImportNewImageFilesFolder,
                     QFileInfo(chosen.first()).absolutePath());

    QStringList failed;
    for (const QString& source : chosen) {
        const QString name = QFileInfo(source).fileName();
        if (name.isEmpty() || SameFile(source, target + name))
            continue;
        const QString corrected = FileName_ReplaceIllegalChrs(app, name);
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
            ok = File_CopyReplace(source, target + existing, &error);
        } else {
            QFile in(source);
            ok = in.copy(target + corrected);
            if (!ok)
                error = in.errorString();
        }
        if (!ok)
            failed.append(name + QStringLiteral(": ") + error);
        app.File1.refresh();
    }
    ImageFileRecords_Rebuild(app, false);
    // The count of the list as it is now, added files included.
    app.InfoLine.setText(QStringLiteral(" Folder contains ") + QString::number(app.File1.count()) +
                         QStringLiteral(" Files"));
    if (!failed.isEmpty())
        prompter.inform(Prompter::Icon::Warning, QStringLiteral(" FILES NOT ADDED"),
                        QStringLiteral("These files could not be copied to the slideshow folder:     ") +
                            kCrLf + kCrLf + failed.join(kCrLf));
    return int(chosen.size());
}

int ImageFiles_Delete(AppState& app)
{
    Prompter& prompter = app.prompter;
    const Prompter::Answer answer = prompter.message(
        Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1, QStringLiteral(" WARNING !"),
        QStringLiteral("You are about to delete the selected image files from the project!     ") + kCrLf +
            kCrLf + QStringLiteral("The files are moved to the trash, from where a file manager     ") +
            kCrLf + QStringLiteral("can restore them.") + kCrLf + kCrLf +
            QStringLiteral("Also note that image files included in the JavaScript cannot be     ") + kCrLf +
            QStringLiteral("deleted until they are removed from the Java File List."));
    if (answer == Prompter::Answer::Cancel)
        return 0;

    const QString folder = Paths_WithSlash(app.File1.path());
    int kept = 0;
    int deleted = 0;
    QStringList failed;
    for (int i = app.File1.count() - 1; i >= 0; --i) {
        if (!app.File1.isSelected(i))
            continue;
        const QString name = app.File1.item(i);
        if (app.List1.indexOfCaseInsensitive(name) >= 0) {
            ++kept;
            continue;
        }
        if (!QFileInfo::exists(folder + name))
            continue;
        QString error;
        if (!File_MoveToTrash(folder + name, &error)) {
            failed.append(name + QStringLiteral(": ") + error);
            continue;
        }
        if (i < app.ImageFileRecords.size())
            app.ImageFileRecords[i] = ImageFileRecord();
        ++deleted;
    }

    QList<ImageFileRecord> remaining;
    for (const ImageFileRecord& r : std::as_const(app.ImageFileRecords))
        if (!r.FileName.isEmpty())
            remaining.append(r);
    if (!remaining.isEmpty())
        app.ImageFileRecords = remaining;
    FileLists_Compare(app);

    if (kept > 0)
        app.InfoLine.setText(
            u' ' + QString::number(kept) +
            QStringLiteral(" Image File(s) are included in the JavaScript and cannot be deleted..."));
    else
        app.InfoLine.setText(u' ' + QString::number(deleted) +
                             QStringLiteral(" Image File(s) were deleted from the project..."));
    if (!failed.isEmpty())
        prompter.inform(
            Prompter::Icon::Warning, QStringLiteral(" FILES NOT DELETED"),
            QStringLiteral("These files could not be moved to the trash and were left as they are:     ") +
                kCrLf + kCrLf + failed.join(kCrLf));
    return int(app.ImageFileRecords.size()) - 1;
}
