/*
 * Runs the main window's drive, folder and image-file lists. It finds drives from the mounted
 * volumes and sysfs, sorts them into kinds, and moves the folder list when the user picks a drive
 * or folder. Drive_Change picks a folder and goes through FolderList_Move, which either asks the
 * window through session.folderRequested or calls Folder_Change directly. Folder_Change resets the
 * thumbnails and the slideshow, remembers the folder and, for deeper folders, looks for the
 * favicon, checks for images and lowers upper-case extensions. All functions share AppState: File1
 * is the image file list, InfoLine the status line, and frmMain holds fields the window reads
 * after MainWindow_Changed.
 */
#include "app/navigation.h"

#include "app/appstate.h"
#include "app/batchcalls.h"
#include "app/commands.h"
#include "app/lifecycle.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/statecolours.h"
#include "batch/imagefiles.h"
#include "images/thumbnailgrid.h"
#include "newshow/newshow.h"
#include "platform/fileops.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/javalist.h"
#include "slideshow/save.h"
#include "slideshow/slideshowmenu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace {

using Text::kCrLf;
// More names than this in one message would only make it taller than the screen.
constexpr int kMaxNamesShown = 20;

QString Folder_Clean(const QString& folder)
{
    // cleanPath drops "." and ".." parts and doubled or trailing slashes, so "/a/b/../c/" becomes
    // "/a/c"; every folder comparison here relies on both sides being cleaned this way.
    return QDir::cleanPath(folder);
}

// The "removable" flag of the block device behind a mount, from sysfs; a
// partition asks its disk.
bool BlockDevice_IsRemovable(const QByteArray& device)
{
    // Only device nodes have a sysfs entry, so network shares and pseudo file systems count as not
    // removable.
    if (!device.startsWith("/dev/"))
        return false;
    // canonicalFilePath follows links such as the by-uuid names to the real node, so the name is
    // the kernel's own, e.g. "sdb1".
    const QString name = QFileInfo(QFileInfo(QString::fromLocal8Bit(device)).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    const QString node = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (node.isEmpty())
        return false;
    // A whole disk keeps its flag in its own node; a partition such as .../sdb/sdb1 has none, so
    // its parent .../sdb is read next.
    for (const QString& dir : {node, QFileInfo(node).path()}) {
        QFile flag(dir + QStringLiteral("/removable"));
        if (flag.open(QIODevice::ReadOnly))
            return flag.readAll().trimmed() == "1";
    }
    return false;
}

bool FileSystem_IsRemote(const QByteArray& type)
{
    static const QSet<QByteArray> remote{
        "nfs",      "nfs4",        "cifs",        "smb3",      "smbfs",
        "sshfs",    "fuse.sshfs",  "fuse.rclone", "fuse.s3fs", "fuse.gvfsd-fuse",
        "davfs",    "fuse.davfs2", "9p",          "afs",       "ceph",
        "glusterfs"};
    // The set is searched with the lower-cased type, so its entries must stay lower case.
    return remote.contains(type.toLower());
}

bool Drive_IsReady(const QString& driveRoot)
{
    const QFileInfo root(driveRoot);
    // A missing or unreadable mount point is reported as not ready before QStorageInfo is asked.
    if (!root.isDir() || !root.isReadable())
        return false;
    const QStorageInfo info(driveRoot);
    return info.isValid() && info.isReady();
}

// The folder a drive change shows for a drive that is not a CD-ROM.
QString Drive_CurrentFolder(const AppState& app, const QString& driveRoot)
{
    const QString current = app.File1.path();
    // The folder shown is kept when it still exists on the picked drive, e.g. "/media/usb/photos"
    // for driveRoot "/media/usb".
    if (!current.isEmpty() && QFileInfo(current).isDir() && Drive_RootOf(current) == driveRoot)
        return current;
    const QString home = Folder_Clean(Paths_HomeFolder());
    if (Drive_RootOf(home) == driveRoot)
        return home;
    return driveRoot;
}

// The favicon of the website the folder belongs to, in the main window's state.
void Favicon_Find(AppState& app, const QString& folder)
{
    // Empty unless the folder lies at least two levels below the websites folder, so the icon is
    // looked for only in <websites>/<site>/_shared/favicon.ico.
    const QString website = WebsiteFolder_Get(folder);
    QString icon;
    if (!website.isEmpty()) {
        const QString shared = Folder_EntryPath(website, QStringLiteral("_shared"));
        const QString path = Folder_EntryPath(shared, QStringLiteral("favicon.ico"));
        if (QFileInfo(path).isFile())
            icon = path;
    }
    // Path, visibility and label are all reset when no icon is found, so the previous folder's
    // favicon does not stay on screen.
    app.Iconpath = icon;
    app.frmMain.faviconVisible = !icon.isEmpty();
    app.frmMain.lblIcon = icon.isEmpty() ? QString() : QStringLiteral("favicon on tab");
}

} // namespace

QStringList Drive_List()
{
    // "/" is added here and root volumes are skipped below, so it appears once and, after sorting,
    // first.
    QStringList roots{QStringLiteral("/")};
    const QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        if (!volume.isValid() || !volume.isReady() || volume.isRoot())
            continue;
        // Keeps only volumes on a /dev node or a network file system; proc, sysfs, tmpfs and
        // similar mounts are left out.
        if (!volume.device().startsWith("/dev/") && !FileSystem_IsRemote(volume.fileSystemType()))
            continue;
        // A file mounted on its own (a container's /etc/hosts) is no drive.
        if (!QFileInfo(volume.rootPath()).isDir())
            continue;
        roots.append(volume.rootPath());
    }
    // The same mount point can appear more than once in mountedVolumes, so duplicates go before
    // sorting.
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    return roots;
}

QString Drive_RootOf(const QString& path)
{
    const QStorageInfo info(path);
    const QString root = info.isValid() ? info.rootPath() : QString();
    // A path with no valid storage info, or an empty root, falls back to "/", so callers always
    // get a root to compare with.
    return root.isEmpty() ? QStringLiteral("/") : root;
}

int DriveType_FromFileSystem(const QByteArray& type, bool removable)
{
    // Lowering once lets "ISO9660" and "iso9660" map alike. Examples: ("vfat", true) gives
    // DriveRemovable, ("ext4", false) DriveFixed, ("nfs4", any) DriveRemote, ("", any)
    // DriveUnknown.
    const QByteArray t = type.toLower();
    if (t.isEmpty())
        return DriveUnknown;
    if (FileSystem_IsRemote(t))
        return DriveRemote;
    if (t == "iso9660" || t == "udf")
        return DriveCdRom;
    if (t == "tmpfs" || t == "ramfs")
        return DriveRamDisk;
    return removable ? DriveRemovable : DriveFixed;
}

int DriveType_Get(const QString& driveRoot)
{
    // A missing folder is DriveNone; an existing folder whose storage query fails is DriveUnknown.
    if (driveRoot.isEmpty() || !QFileInfo(driveRoot).isDir())
        return DriveNone;
    const QStorageInfo info(driveRoot);
    if (!info.isValid())
        return DriveUnknown;
    // A network mount has no /dev device, so its removable flag is false, but its type already
    // makes it remote.
    return DriveType_FromFileSystem(info.fileSystemType(), BlockDevice_IsRemovable(info.device()));
}

bool Drive_Change(AppState& app, const QString& driveRoot)
{
    // While the window loads, the drive list is filled by the program; true accepts the choice
    // without moving anything.
    if (app.MainWindowLoading)
        return true;
    // Every refusal returns false before any state changes, so the window can put the previous
    // drive back.
    if (FileCommands_Refuse(app, QStringLiteral("the drive change")))
        return false;
    if (!Drive_IsReady(driveRoot)) {
        app.InfoLine.setText(QStringLiteral(" The drive is not ready"));
        return false;
    }
    if (!Slideshow_ConfirmUnload(app))
        return false;
    // The single image window closes with the thumbnail grid's own clean-up.
    const int kind = DriveType_Get(driveRoot);
    // A CD-ROM always opens at its root; any other drive opens at the folder Drive_CurrentFolder
    // picks.
    const QString folder = kind == DriveCdRom ? driveRoot : Drive_CurrentFolder(app, driveRoot);
    FolderList_Move(app, folder);

    // These steps run even when the move went through the window's signal, so colour, slideshow
    // state and the remembered folder match the new drive at once.
    app.File1.setBackColor(StateColour::NotLoaded);
    if (app.ImageMode && !app.ModeSwitching)
        Slideshow_Forget(app);
    // The path is set only when the move has not set it already; cleaned paths make "/a/" and "/a"
    // equal.
    if (Folder_Clean(app.File1.path()) != Folder_Clean(folder))
        app.File1.setPath(folder);
    Folder_Remember(app, app.File1.path());
    app.InfoLine.setText(FolderStatus_Text(app, app.File1.path()));
    // With more than one entry the undo history restarts as a single empty step, so undo cannot
    // reach changes made in the previous folder.
    if (app.File1.count() > 1)
        app.UndoHistory = {QStringList()};
    MainWindow_Changed(app);

    // Removable, CD-ROM, RAM-disk and unknown drives all get this warning after the move has
    // happened, and the change still returns true.
    if (kind != DriveFixed && kind != DriveRemote)
        app.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR: FOLDES LOCKED !"),
                            QStringLiteral("WARNING! Unable to edit file and folder names..."));
    return true;
}

void FolderList_Move(AppState& app, const QString& folder)
{
    if (FileCommands_Refuse(app, QStringLiteral("the folder change")))
        return;
    if (!Slideshow_ConfirmUnload(app))
        return;
    if (app.session.hasFolderView())
        emit app.session.folderRequested(Folder_Clean(folder));
    else
        Folder_Change(app, folder);
}

void Folder_Change(AppState& app, const QString& folder)
{
    if (FileCommands_Refuse(app, QStringLiteral("the folder change")))
        return;
    // Any failed step returns from the lambda early, but the preview deletion and
    // MainWindow_Changed after it run in every case.
    const QString path = Folder_Clean(folder);
    // Any step that fails ends the walk; the preview pages are removed anyway.
    [&] {
        // An empty or missing folder leaves the lists as they are.
        if (path.isEmpty() || !QFileInfo(path).isDir())
            return;
        ImgGrid_Clear(app);
        app.ThumbnailsShown = false;
        app.File1.setPath(path);
        emit app.session.folderWindowsCloseRequested();
        app.frmMain.validateTitlesTooltip =
            QStringLiteral(" Renaming files is NOT possible AFTER the JavaScript is loaded ");
        app.File1.setBackColor(StateColour::NotLoaded);
        if (app.ImageMode && !app.ModeSwitching)
            Slideshow_Forget(app);
        MenusAndControls_Set(app);
        Folder_Remember(app, path);

        // Shallow folders stop here: outside the websites folder, "/home/user" counts 3 parts
        // (drive plus two folders) and gets no favicon, refresh or status text, while
        // "/home/user/pics" counts 4 and goes on.
        if (FolderPath_PartCount(path) <= 3)
            return;
        Favicon_Find(app, path);

        // The list is reread before its count is checked below, so the image check sees the
        // folder's current files.
        app.File1.refresh();
        app.frmMain.Label1 = QStringLiteral("Java File List :");
        MainWindow_Changed(app);
        // Batch mode browses folders of any kind: an empty one is no error there.
        if (app.File1.count() == 0 && app.ImageMode) {
            app.InfoLine.setText(
                QStringLiteral(" Error! - The slideshow folder does not contain any image files..."));
            // NoImageFiles set here makes the Java list mouse handlers ignore presses and releases
            // until a folder with images is shown.
            app.frmMain.importEnabled = false;
            app.frmMain.popupImportEnabled = false;
            app.NoImageFiles = true;
            return;
        }
        app.InfoLine.setText(FolderStatus_Text(app, path));
        app.frmMain.popupImportEnabled = true;
        app.NoImageFiles = false;
        if (app.File1.count() > 1)
            app.UndoHistory = {QStringList()};
        // The save path follows only folders that passed the image check.
        app.SaveScriptPath = path;
        // Batch mode is for renaming by hand: its files are left as they are.
        if (app.ImageMode)
            Extension_Correct(app);
    }();

    if (!app.ss.SlideshowFolder.isEmpty())
        PreviewFiles_Delete(app.ss.SlideshowFolder);
    MainWindow_Changed(app);
}

int Extension_Correct(AppState& app)
{
    // The last three characters of a name are searched in this string, so "PIC.JPG" becomes
    // "PIC.jpg" while "pic.Jpg" and "pic.jpg" are skipped.
    static const QString upperCase = QStringLiteral(".JPG/-/.GIF/-/.BMP/-/.PNG");
    const QDir dir(app.File1.path());
    const QStringList names = app.File1.items();
    int renamed = 0;
    bool failed = false;
    QStringList refused;
    for (const QString& name : names) {
        const QString tail = name.right(3);
        if (tail.size() < 3 || !upperCase.contains(tail))
            continue;
        const QString lower = name.left(name.size() - 3) + tail.toLower();
        // Renames never overwrite; on failure, whether the lower-case name exists tells a clash
        // (listed, walk goes on) from any other failure (walk stops).
        if (File_RenameNoReplace(dir.filePath(name), dir.filePath(lower))) {
            ++renamed;
            continue;
        }
        // Where the lower-case name is another file (possible here, unlike
        // on Windows) both files stay as they are.
        if (QFileInfo::exists(dir.filePath(lower))) {
            refused.append(name);
            continue;
        }
        failed = true;
        break;
    }
    // The list is reread when anything was renamed or the walk ended normally; -1 returns before
    // any message, even when some files were renamed.
    if (renamed > 0 || !failed)
        app.File1.refresh();
    if (failed)
        return -1;
    if (renamed > 0)
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" FILE EXTENSIONS CHANGED!"),
                            QStringLiteral("NB! All file extensions were converted to lower case!"));
    if (!refused.isEmpty()) {
        // At most kMaxNamesShown names are listed: with 25 refused, 20 names and "..." are shown.
        QStringList shown = refused.mid(0, kMaxNamesShown);
        if (refused.size() > kMaxNamesShown)
            shown.append(QStringLiteral("..."));
        app.prompter.inform(
            Prompter::Icon::Information, QStringLiteral(" FILE EXTENSIONS NOT CHANGED!"),
            QStringLiteral("NB! These file extensions were not converted to lower case, because a "
                           "file with the lower case name exists already:     ") +
                kCrLf + kCrLf + shown.join(kCrLf));
    }
    return renamed;
}

int FolderPath_PartCount(const QString& folder)
{
    const QString path = Folder_Clean(folder);
    if (path.isEmpty())
        return 0;
    // Inside the websites folder the count starts at 2 whatever its depth: websites
    // "/home/u/Websites" gives 2 for itself and 4 for ".../Websites/site/show".
    const QString websites = Folder_Clean(Paths_WebsitesFolder());
    if (path == websites)
        return 2;
    if (path.startsWith(websites + u'/'))
        return 2 + int(path.mid(websites.size() + 1).split(u'/', Qt::SkipEmptyParts).size());
    const QString root = Folder_Clean(Drive_RootOf(path));
    // Elsewhere the count starts at the mount point: "/media/usb/a/b" on mount "/media/usb" gives
    // 1 + 2 = 3.
    const QString below = path.startsWith(root) ? path.mid(root.size()) : path;
    return 1 + int(below.split(u'/', Qt::SkipEmptyParts).size());
}

QString WebsiteFolder_Get(const QString& folder)
{
    const QString path = Folder_Clean(folder);
    const QString websites = Folder_Clean(Paths_WebsitesFolder());
    // The added slash keeps a sibling such as ".../WebsitesOld" from matching, and it makes the
    // websites folder itself return empty.
    if (!path.startsWith(websites + u'/'))
        return {};
    const QStringList parts = path.mid(websites.size() + 1).split(u'/', Qt::SkipEmptyParts);
    // "<websites>/site" alone has one part and gives empty; "<websites>/site/show" gives
    // "<websites>/site".
    if (parts.size() < 2)
        return {};
    return websites + u'/' + parts.first();
}

QString FolderStatus_Text(const AppState& app, const QString& folder)
{
    // The file count is File1's entry count; only the sub-folders are counted in folder itself,
    // without "." and "..".
    const qsizetype folders = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    return QStringLiteral(" Folder contains %1 Files and %2 Sub-folders").arg(app.File1.count()).arg(folders);
}

void Slideshow_Forget(AppState& app)
{
    Slideshow_SetState(app, SlideshowState::NotLoaded);
    app.frmMain.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
    app.frmMain.legendBox = LegendBoxState::Idle;
    app.List1.clear();
    app.lstDummy.clear();
    app.lstDummySort.clear();
    app.lstDummyUndoSort.clear();
    app.ImageFileRecords = {ImageFileRecord()};
}

void Folder_Remember(AppState& app, const QString& folder)
{
    const QString path = Folder_Clean(folder);
    // Image mode remembers the folder for opening both images and scripts; batch mode keeps its
    // own last folder.
    if (app.ImageMode) {
        app.OpenPathImg = path;
        app.OpenScriptPath = path;
    } else {
        app.OpenPathBatch = path;
    }
}

void FolderList_Click(AppState& app, const QString& folder)
{
    app.InfoLine.setText(FolderStatus_Text(app, folder));
}

void FolderList_MouseDown(AppState& app)
{
    // Only image mode with unsaved changes asks; in any other case the press changes nothing.
    if (!app.ImageMode || !app.SlideshowChanged)
        return;
    // The answer is kept in SlideshowChanged: the folder change that may follow
    // reads it there.
    (void)UnsavedChanges_Ask(app);
}

FileListMouseDown ImageFileList_MouseDown(AppState& app, bool rightButton)
{
    FileListMouseDown result;
    if (!app.ImageMode) {
        // The last four characters of the focused entry are searched in this string, so "song.mp3"
        // shows the audio controls and "song.MP3" does not.
        static const QString audio = QStringLiteral("//.mp3//.m3u//.wav//.cda//");
        const QString entry = app.File1.item(app.File1.listIndex());
        result.setAudioControls = true;
        // With no focused entry the item is empty and the controls are hidden.
        result.audioControlsVisible = !entry.isEmpty() && audio.contains(entry.right(4));
    } else if (rightButton && !app.RebuildJavaFileList) {
        result.openPopupMenu = true;
    }
    return result;
}

bool JavaFileList_MouseDown(AppState& app)
{
    return !app.NoImageFiles && app.ImageMode;
}

void JavaFileList_MouseUp(AppState& app)
{
    if (app.NoImageFiles)
        return;
    // Three selected rows give " 3 JavaScript files selected...".
    app.InfoLine.setText(u' ' + QString::number(app.List1.selectedRows().size()) +
                         QStringLiteral(" JavaScript files selected..."));
}

bool FileListMenu_AddSelected(AppState& app)
{
    if (!app.RebuildJavaFileList)
        return false;
    JavaFileList_Rebuild(app);
    return true;
}

bool PopUpJavaItem_Click(AppState& app, int index)
{
    switch (index) {
    case 2:
        SlideshowMenu_Import(app);
        return true;
    case 9:
        JavaScript_RemoveFile(app, QString());
        return true;
    case 14:
        FileLists_Compare(app);
        return true;
    default:
        // Any other index returns false, so the window carries out that entry itself.
        return false;
    }
}

bool PopUpFile1Item_Click(AppState& app, int index)
{
    switch (index) {
    case 2:
        // Passes the rebuild result on: false, when no rebuild is pending, leaves inserting the
        // selected files to the window.
        return FileListMenu_AddSelected(app);
    case 7:
        ImageFiles_Add(app);
        return true;
    case 9:
        ImageFiles_Delete(app);
        return true;
    case 11:
        FileLists_Compare(app);
        return true;
    default:
        return false;
    }
}
