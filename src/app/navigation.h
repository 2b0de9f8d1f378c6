#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class AppState;

// The main window's folder navigator (drive list, folder list, image file
// list) and the routing of its list events and pop-up menus. The window calls
// these with the event; they change AppState and the window shows the result
// (lists through their models, the rest through app.frmMain after
// session.mainWindowChanged).
//
//   QStringList Drive_List();
//   QString Drive_RootOf(const QString& path);
//   int DriveType_Get(const QString& driveRoot);
//   int DriveType_FromFileSystem(const QByteArray& type, bool removable);
//   bool Drive_Change(AppState& app, const QString& driveRoot);
//   void Folder_Change(AppState& app, const QString& folder);
//   void FolderList_Move(AppState& app, const QString& folder);
//   int Extension_Correct(AppState& app);
//   int FolderPath_PartCount(const QString& folder);
//   QString WebsiteFolder_Get(const QString& folder);
//   QString FolderStatus_Text(const AppState& app, const QString& folder);
//   void Slideshow_Forget(AppState& app);
//   void Folder_Remember(AppState& app, const QString& folder);
//   void FolderList_Click(AppState& app, const QString& folder);
//   void FolderList_MouseDown(AppState& app);
//   FileListMouseDown ImageFileList_MouseDown(AppState& app, bool rightButton);
// A mouse button pressed on the Java file list: false when the press is
// ignored (no image files, or batch mode); otherwise the window empties the
// date labels when the list has entries and opens the pop-up menu on the
// right button.
bool JavaFileList_MouseDown(AppState& app);
// The button released on the Java file list: the info line counts the
// selected entries (" 3 JavaScript files selected..."); nothing while the
// folder holds no image files.
void JavaFileList_MouseUp(AppState& app);
//   bool FileListMenu_AddSelected(AppState& app);
//   bool PopUpJavaItem_Click(AppState& app, int index);
//   bool PopUpFile1Item_Click(AppState& app, int index);

// Drive kinds, as the drive list knows them.
enum DriveKind
{
    DriveUnknown = 0,
    DriveNone = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdRom = 5,
    DriveRamDisk = 6
};

// The drives: the root folder and the mount points of the real devices and
// network file systems, sorted.
QStringList Drive_List();
// The mount point that holds path ("/" when nothing else does).
QString Drive_RootOf(const QString& path);
// The kind of the drive whose root is driveRoot (0-6, see DriveKind): 1 when
// there is no such folder, 0 when the query fails.
int DriveType_Get(const QString& driveRoot);
// The kind a file-system type stands for: network types remote, iso9660 and
// udf CD-ROM, tmpfs and ramfs RAM disk, then removable or fixed.
int DriveType_FromFileSystem(const QByteArray& type, bool removable);

// The user picked a drive (or another part set the drive list). The folder
// list moves to the drive's root (CD-ROM) or its current folder: the folder
// shown when it is on that drive, else the home folder when it is, else the
// root. False, with " The drive is not ready" in the status line, when the
// drive cannot be read, or (with the save's message in the status line) when
// unsaved changes of the loaded slideshow were to be saved and the save
// failed; the window then keeps the previous drive. Ignored while the main
// window loads.
bool Drive_Change(AppState& app, const QString& driveRoot);

// The folder list now shows folder: the image file list follows, the loaded
// slideshow is forgotten (image mode, outside a mode switch), the folder is
// remembered and, for a folder deep enough, the favicon, the image count and
// the upper-case extensions are looked at. Preview pages left in the loaded
// slideshow's folder are deleted in every case.
void Folder_Change(AppState& app, const QString& folder);

// Moves the main window's folder list to folder (session.folderRequested,
// whose change runs Folder_Change); without a window, Folder_Change runs directly.
// Nothing moves when Slideshow_ConfirmUnload says the slideshow must stay.
void FolderList_Move(AppState& app, const QString& folder);

// Renames the image files of the current folder whose extension is JPG, GIF,
// BMP or PNG in capitals to the same name in lower case ("PIC.JPG" ->
// "PIC.jpg"; "pic2.Jpg" stays). Never replaces a file: a name whose lower-case
// form exists already is left as it is and named in a message. Shows " FILE
// EXTENSIONS CHANGED!" once when anything was renamed. The number renamed, or
// -1 when a rename failed for another reason (the walk stops there).
int Extension_Correct(AppState& app);

// How many parts a folder path has, counted the way the website rule splits
// it: inside the websites folder, the drive and the websites folder are two
// parts, each folder below one more; elsewhere the drive is one part and each
// folder below its mount point one more.
int FolderPath_PartCount(const QString& folder);
// The websites folder plus the first folder below it, for a folder at least
// two levels below the websites folder; empty otherwise.
QString WebsiteFolder_Get(const QString& folder);
// " Folder contains n Files and m Sub-folders": n image file list entries,
// m sub-folders of folder.
QString FolderStatus_Text(const AppState& app, const QString& folder);

// Forgets the loaded slideshow: Java file list and its companions empty and
// uncoloured, legend box idle, ImageFileRecords one empty record.
void Slideshow_Forget(AppState& app);
// Stores folder as the last folder of the current mode (OpenPathImg and
// OpenScriptPath in image mode, OpenPathBatch in batch mode).
void Folder_Remember(AppState& app, const QString& folder);

// A click in the folder list: the counts of folder in the status line.
void FolderList_Click(AppState& app, const QString& folder);
// A mouse button went down in the folder list: in image mode with unsaved
// changes, asks to save them (Yes saves the project and the paths, No gives
// the changes up). A failed save leaves the changes marked unsaved, so the
// folder change that follows asks again (Slideshow_ConfirmUnload).
void FolderList_MouseDown(AppState& app);

// What a mouse button down in the image file list asks of the window.
struct FileListMouseDown
{
    bool setAudioControls = false;     // batch mode: show or hide the audio button and slider
    bool audioControlsVisible = false; // the focused entry is an audio file
    bool openPopupMenu = false;        // open "File List Functions"
};
FileListMouseDown ImageFileList_MouseDown(AppState& app, bool rightButton);

// "Add Selected Files(s) To JavaScript...": while RebuildJavaFileList is set,
// rebuilds the Java file list and returns true; otherwise false, and the
// caller inserts the selected files.
bool FileListMenu_AddSelected(AppState& app);

// The entries of the two pop-up menus that are list operations: Java list 2
// import, 9 remove the selected files, 14 compare; file list 2 add selected
// files (rebuild only), 7 add new image files, 9 delete the selected ones,
// 11 compare. True when the entry was carried out here; false leaves it to
// the window (thumbnails, legend window, insertion).
bool PopUpJavaItem_Click(AppState& app, int index);
bool PopUpFile1Item_Click(AppState& app, int index);
