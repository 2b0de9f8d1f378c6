/*
 * Tests folder and drive navigation against a real temporary websites tree. Each test builds a
 * Session, creates folders and files below the websites folder, and calls Folder_Change,
 * Drive_Change, FolderList_MouseDown or a popup handler on the AppState. Results are read back
 * from AppState fields, from the File1 and List1 lists, from the files left on disk and from the
 * messages the FakePrompter recorded. Much of the behaviour depends on how deep a path lies below
 * the websites folder. The folder itself counts two parts and each level below it adds one, so a
 * website is three parts and its slideshow folder is four.
 */
#include "app/appstate.h"
#include "app/navigation.h"
#include "base/statecolours.h"
#include "fakeprompter.h"
#include "platform/textfile.h"
#include "slideshow/open.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

// File pattern set on File1 by every Session. The batch-mode tests replace it with *.* after
// construction.
const QString kImagePattern = QStringLiteral("*.jpg;*.gif;*.bmp");
// Titles of the two prompter messages a rename pass can raise, compared through prompter.titles().
// The leading space is part of each title.
const QString kChangedTitle = QStringLiteral(" FILE EXTENSIONS CHANGED!");
// Raised in addition to kChangedTitle when a lower-case name already exists and the upper-case
// file is left as it was.
const QString kNotChangedTitle = QStringLiteral(" FILE EXTENSIONS NOT CHANGED!");

// Per-test fixture. Members are built in declaration order, so env and prompter exist before app
// is made from the prompter, and app is destroyed before them.
struct Session
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app;
    // Counted by the lambdas connected in the constructor. Tests compare them to the number of
    // signals one call should emit.
    int folderWindowsClosed = 0;
    int menusSet = 0;

    Session()
    {
        // Done before AppState is built, so the templates are already in the program folder when
        // it starts.
        SlideshowFixture::installTemplates(env.programFolder());
        app = std::make_unique<AppState>(prompter);
        app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
        app->File1.setPattern(kImagePattern);
        // The session object is the connection context, so both connections end when app and its
        // session are destroyed.
        QObject::connect(&app->session, &AppSession::folderWindowsCloseRequested, &app->session,
                         [this] { ++folderWindowsClosed; });
        QObject::connect(&app->session, &AppSession::menusAndControlsChanged, &app->session,
                         [this] { ++menusSet; });
    }

    // A folder below the websites folder, made with the given files.
    QString folder(const QString& relative, const QStringList& files = {}) const
    {
        // mkpath creates every missing level, so a deep relative path needs no earlier calls. Each
        // file holds its own name as content, so a file can still be traced after a rename:
        // PIC.JPG renamed to PIC.jpg still contains "PIC.JPG". A file that cannot be opened is
        // skipped without notice.
        const QString path = env.websitesFolder() + u'/' + relative;
        QDir().mkpath(path);
        for (const QString& name : files) {
            QFile f(path + u'/' + name);
            if (f.open(QIODevice::WriteOnly))
                f.write(name.toUtf8());
        }
        return path;
    }

    // Files only, sorted by name. QDir::Name without IgnoreCase compares case-sensitively, so
    // "PIC.jpg" sorts before "notes.TXT".
    QStringList entries(const QString& path) const { return QDir(path).entryList(QDir::Files, QDir::Name); }
};

} // namespace

// QTest runs each private slot as a test. A slot ending in _data supplies the rows for the slot of
// the same name.
class NavigationTest final : public QObject
{
    Q_OBJECT

  private slots:
    void partCount_data();
    void partCount();
    void shallowFolderIsOnlyShown();
    void batchBrowsingAnEmptyFolderIsNoError();
    void deepFolderFindsFaviconAndCorrectsExtensions();
    void faviconLookup_data();
    void faviconLookup();
    void correctionNeverReplacesAFile();
    void deepFolderWithoutImages();
    void folderChangeForgetsTheSlideshow_data();
    void folderChangeForgetsTheSlideshow();
    void previewPagesGoEvenWhenTheChangeFails();
    void folderListQuestion_data();
    void folderListQuestion();
    void answeringYesSavesTheProject();
    void imageFileListMouseDown_data();
    void imageFileListMouseDown();
    void driveKind_data();
    void driveKind();
    void driveChangeKeepsTheFolderOfThatDrive();
    void driveThatIsNotReady();
    void driveChangeWhileLoadingDoesNothing();
    void rebuildTakesEveryImageFile();
    void addSelectedWithoutRebuildIsLeftToTheCaller();
};

void NavigationTest::partCount_data()
{
    // The expected part count is two plus the number of levels in the relative path, for example
    // "site/slideshow" gives 2 + 2 = 4.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("parts");
    QTest::addColumn<bool>("hasWebsite");
    QTest::newRow("websites folder") << "" << 2 << false;
    QTest::newRow("website") << "site" << 3 << false;
    QTest::newRow("slideshow folder") << "site/slideshow" << 4 << true;
    QTest::newRow("a slideshow") << "site/slideshow/holiday" << 5 << true;
}

void NavigationTest::partCount()
{
    QFETCH(QString, relative);
    Session s;
    // An empty row gives the websites folder itself, with no trailing slash.
    const QString path = s.env.websitesFolder() + (relative.isEmpty() ? QString() : u'/' + relative);
    QTEST(FolderPath_PartCount(path), "parts");
    QFETCH(bool, hasWebsite);
    // WebsiteFolder_Get finds the website only from the slideshow folder (four parts) down. At the
    // website folder itself (three parts) it returns an empty string.
    QCOMPARE(WebsiteFolder_Get(path),
             hasWebsite ? s.env.websitesFolder() + QStringLiteral("/site") : QString());
    // Outside the websites folder the drive is the mount point.
    QCOMPARE(FolderPath_PartCount(Drive_RootOf(s.env.root())), 1);
}

// Batch mode with the *.* pattern on a folder that holds only a subfolder.
void NavigationTest::batchBrowsingAnEmptyFolderIsNoError()
{
    Session s;
    s.app->ImageMode = false;
    s.app->File1.setPattern(QStringLiteral("*.*"));
    s.folder(QStringLiteral("site/slideshow/empty/inner"));
    const QString path = s.folder(QStringLiteral("site/slideshow/empty"));

    Folder_Change(*s.app, path);

    // Zero files is not an error in batch mode: NoImageFiles stays false and import stays enabled,
    // unlike the image-mode case in deepFolderWithoutImages.
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Folder contains 0 Files and 1 Sub-folders"));
    QVERIFY(!s.app->NoImageFiles);
    QVERIFY(s.app->frmMain.importEnabled);
    QCOMPARE(s.app->OpenPathBatch, path);
}

// A website folder at three parts is only listed. Nothing is renamed, no favicon is looked up, and
// InfoLine and NoImageFiles are left alone, yet the open paths are stored and each signal fires
// once.
void NavigationTest::shallowFolderIsOnlyShown()
{
    Session s;
    s.folder(QStringLiteral("site/_shared"), {QStringLiteral("favicon.ico")});
    const QString path = s.folder(QStringLiteral("site"), {QStringLiteral("PIC.JPG")});
    // These values are set in advance so the test can show that Folder_Change leaves them
    // untouched at this depth.
    s.app->NoImageFiles = true;
    s.app->Iconpath = QStringLiteral("before");
    s.app->InfoLine.setText(QStringLiteral("before"));

    Folder_Change(*s.app, path);

    QCOMPARE(s.app->File1.path(), path);
    QCOMPARE(s.app->File1.items(), QStringList{"PIC.JPG"});
    QCOMPARE(s.entries(path), QStringList{"PIC.JPG"});
    QVERIFY(s.app->NoImageFiles);
    QCOMPARE(s.app->Iconpath, QStringLiteral("before"));
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral("before"));
    QVERIFY(s.prompter.messages.isEmpty());
    QCOMPARE(s.app->OpenPathImg, path);
    QCOMPARE(s.app->OpenScriptPath, path);
    QCOMPARE(s.folderWindowsClosed, 1);
    QCOMPARE(s.menusSet, 1);
}

// A folder below the slideshow folder has its image extensions lowered. Its favicon is found in
// the website's _shared folder, and its counts are written to InfoLine.
void NavigationTest::deepFolderFindsFaviconAndCorrectsExtensions()
{
    Session s;
    const QString icon = s.folder(QStringLiteral("site/_shared"), {QStringLiteral("favicon.ico")}) +
                         QStringLiteral("/favicon.ico");
    const QString path =
        s.folder(QStringLiteral("site/slideshow/show"),
                 {QStringLiteral("PIC.JPG"), QStringLiteral("pic2.Jpg"), QStringLiteral("x.GIF"),
                  QStringLiteral("y.BMP"), QStringLiteral("notes.TXT")});
    // This subfolder is the "1 Sub-folders" in the info line.
    QDir().mkpath(path + QStringLiteral("/_layout"));
    // Two undo entries go in, and the folder change leaves only one.
    s.app->UndoHistory = {QStringList{"x"}, QStringList{"y"}};

    Folder_Change(*s.app, path);

    // PIC.JPG, x.GIF and y.BMP are lowered, while pic2.Jpg keeps its mixed-case extension and
    // notes.TXT is untouched.
    QCOMPARE(s.entries(path), QStringList({"PIC.jpg", "notes.TXT", "pic2.Jpg", "x.gif", "y.bmp"}));
    // File1 shows only pattern matches, so notes.TXT is absent. pic2.Jpg is listed, so the match
    // ignores letter case.
    QCOMPARE(s.app->File1.items(), QStringList({"PIC.jpg", "pic2.Jpg", "x.gif", "y.bmp"}));
    QCOMPARE(s.prompter.titles(), QStringList{kChangedTitle});
    QCOMPARE(s.prompter.messages.at(0).icon, Prompter::Icon::Information);
    QCOMPARE(s.prompter.messages.at(0).text,
             QStringLiteral("NB! All file extensions were converted to lower case!"));
    // The renamed file still holds its old content, so the file was renamed in place and not
    // rewritten.
    QCOMPARE(readBytes(path + QStringLiteral("/PIC.jpg")), QByteArray("PIC.JPG"));
    QCOMPARE(s.app->Iconpath, icon);
    QVERIFY(s.app->frmMain.faviconVisible);
    QCOMPARE(s.app->frmMain.lblIcon, QStringLiteral("favicon on tab"));
    QCOMPARE(s.app->frmMain.Label1, QStringLiteral("Java File List :"));
    // Four counts only the image files; notes.TXT is not included.
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Folder contains 4 Files and 1 Sub-folders"));
    QVERIFY(!s.app->NoImageFiles);
    QCOMPARE(s.app->UndoHistory.size(), 1);
    QCOMPARE(s.app->SaveScriptPath, path);
    QVERIFY(s.app->frmMain.importEnabled);
    QVERIFY(s.app->frmMain.popupImportEnabled);

    // Once lower case, a second visit renames nothing and says nothing.
    s.prompter.clear();
    Folder_Change(*s.app, path);
    QVERIFY(s.prompter.messages.isEmpty());
}

// The _shared folder and the icon are both found whatever their letter case. The expected Iconpath
// uses the names as they are on disk.
void NavigationTest::faviconLookup_data()
{
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("found");
    QTest::newRow("present") << "_shared"
                             << "favicon.ico" << true;
    QTest::newRow("other letter case") << "_Shared"
                                       << "Favicon.ICO" << true;
    QTest::newRow("missing") << "_shared"
                             << "other.ico" << false;
}

void NavigationTest::faviconLookup()
{
    QFETCH(QString, shared);
    QFETCH(QString, icon);
    QFETCH(bool, found);
    Session s;
    s.folder(QStringLiteral("site/") + shared, {icon});
    // The slideshow folder itself, at four parts, is deep enough for the favicon lookup.
    const QString path = s.folder(QStringLiteral("site/slideshow"), {QStringLiteral("a.jpg")});
    // Preset so the "missing" row can show that a failed lookup clears all three values.
    s.app->Iconpath = QStringLiteral("before");
    s.app->frmMain.faviconVisible = true;
    s.app->frmMain.lblIcon = QStringLiteral("before");

    Folder_Change(*s.app, path);

    const QString expected = s.env.websitesFolder() + QStringLiteral("/site/") + shared + u'/' + icon;
    QCOMPARE(s.app->Iconpath, found ? expected : QString());
    QCOMPARE(s.app->frmMain.faviconVisible, found);
    QCOMPARE(s.app->frmMain.lblIcon, found ? QStringLiteral("favicon on tab") : QString());
}

// Lowering PIC.JPG would land on the existing PIC.jpg, so that rename is skipped and both files
// keep their own content. Q.JPG is still lowered. The result is both messages, with the skipped
// name listed after a blank line in the second.
void NavigationTest::correctionNeverReplacesAFile()
{
    Session s;
    const QString path =
        s.folder(QStringLiteral("site/slideshow/show"),
                 {QStringLiteral("PIC.JPG"), QStringLiteral("PIC.jpg"), QStringLiteral("Q.JPG")});

    Folder_Change(*s.app, path);

    QCOMPARE(s.entries(path), QStringList({"PIC.JPG", "PIC.jpg", "Q.jpg"}));
    QCOMPARE(readBytes(path + QStringLiteral("/PIC.JPG")), QByteArray("PIC.JPG"));
    QCOMPARE(readBytes(path + QStringLiteral("/PIC.jpg")), QByteArray("PIC.jpg"));
    QCOMPARE(s.prompter.titles(), QStringList({kChangedTitle, kNotChangedTitle}));
    QVERIFY(s.prompter.messages.at(1).text.endsWith(QStringLiteral("\r\n\r\nPIC.JPG")));
    QCOMPARE(s.app->File1.items(), QStringList({"PIC.JPG", "PIC.jpg", "Q.jpg"}));
}

// With no image file in a deep folder, the error goes to InfoLine and not to the prompter, and
// both import entries are disabled.
void NavigationTest::deepFolderWithoutImages()
{
    Session s;
    const QString path = s.folder(QStringLiteral("site/slideshow/empty"), {QStringLiteral("readme.txt")});

    Folder_Change(*s.app, path);

    QCOMPARE(s.app->InfoLine.text(),
             QStringLiteral(" Error! - The slideshow folder does not contain any image files..."));
    QVERIFY(s.app->NoImageFiles);
    QVERIFY(!s.app->frmMain.importEnabled);
    QVERIFY(!s.app->frmMain.popupImportEnabled);
    QVERIFY(s.prompter.messages.isEmpty());

    // The next folder with images enables the entries again.
    Folder_Change(*s.app, s.folder(QStringLiteral("site/slideshow/full"), {QStringLiteral("a.jpg")}));
    QVERIFY(!s.app->NoImageFiles);
    QVERIFY(s.app->frmMain.importEnabled);
    QVERIFY(s.app->frmMain.popupImportEnabled);
}

void NavigationTest::folderChangeForgetsTheSlideshow_data()
{
    // Only the image-mode row outside a mode switch expects the loaded slideshow to be forgotten.
    QTest::addColumn<bool>("imageMode");
    QTest::addColumn<bool>("modeSwitching");
    QTest::addColumn<bool>("forgotten");
    QTest::newRow("image mode") << true << false << true;
    QTest::newRow("during a mode switch") << true << true << false;
    QTest::newRow("batch mode") << false << false << false;
}

void NavigationTest::folderChangeForgetsTheSlideshow()
{
    QFETCH(bool, imageMode);
    QFETCH(bool, modeSwitching);
    QFETCH(bool, forgotten);
    Session s;
    s.app->ImageMode = imageMode;
    s.app->ModeSwitching = modeSwitching;
    if (!imageMode)
        s.app->File1.setPattern(QStringLiteral("*.*"));
    // A loaded slideshow: one list entry, one undo-sort entry, one record and a white legend
    // colour.
    s.app->List1.setItems({QStringLiteral("a.jpg")});
    Slideshow_SetState(*s.app, SlideshowState::Loaded);
    s.app->lstDummyUndoSort.setItems({QStringLiteral("a.jpg")});
    s.app->ImageFileRecords = {ImageFileRecord{QStringLiteral("a.jpg"), true, QStringLiteral("Legend.")}};
    s.app->frmMain.legendBackColor = QStringLiteral("#FFFFFF");
    const QString path = s.folder(QStringLiteral("site/slideshow/other"), {QStringLiteral("B.JPG")});

    Folder_Change(*s.app, path);

    QCOMPARE(s.app->List1.count(), forgotten ? 0 : 1);
    QCOMPARE(s.app->lstDummyUndoSort.count(), forgotten ? 0 : 1);
    // When forgotten, List1 gets the same #FFFFE5 that File1 gets in every row.
    QCOMPARE(s.app->List1.backColor(), forgotten ? QStringLiteral("#FFFFE5") : QStringLiteral("#CFE2F9"));
    // The record is reset and not removed: one record stays, with an empty FileName when
    // forgotten.
    QCOMPARE(s.app->ImageFileRecords.size(), 1);
    QCOMPARE(s.app->ImageFileRecords.first().FileName, forgotten ? QString() : QStringLiteral("a.jpg"));
    QCOMPARE(s.app->frmMain.legendBackColor,
             forgotten ? QStringLiteral("#F0F0F0") : QStringLiteral("#FFFFFF"));
    QCOMPARE(s.app->File1.backColor(), QStringLiteral("#FFFFE5"));
    QCOMPARE(s.app->frmMain.validateTitlesTooltip,
             QStringLiteral(" Renaming files is NOT possible AFTER the JavaScript is loaded "));
    // Only the open path for the current mode is stored. The other stays empty.
    QCOMPARE(imageMode ? s.app->OpenPathImg : s.app->OpenPathBatch, path);
    QCOMPARE(imageMode ? s.app->OpenPathBatch : s.app->OpenPathImg, QString());
    // Batch mode renames nothing of its own accord.
    QCOMPARE(s.entries(path), QStringList{imageMode ? QStringLiteral("B.jpg") : QStringLiteral("B.JPG")});
}

// The preview pages in the current slideshow folder are deleted even when the target folder does
// not exist. The upper-case _TMP_URL.PHP goes too, so the names are matched ignoring case.
void NavigationTest::previewPagesGoEvenWhenTheChangeFails()
{
    Session s;
    const QString show =
        s.folder(QStringLiteral("site/slideshow/show"),
                 {QStringLiteral("_tmp_url.htm"), QStringLiteral("_TMP_URL.PHP"), QStringLiteral("a.jpg")});
    // Given with a trailing slash, as ss.SlideshowFolder holds it in the new-slideshow tests.
    s.app->ss.SlideshowFolder = show + u'/';

    Folder_Change(*s.app, show + QStringLiteral("/missing"));

    QCOMPARE(s.entries(show), QStringList{"a.jpg"});
    // The change failed, so no open path is stored.
    QCOMPARE(s.app->OpenPathImg, QString());
}

void NavigationTest::folderListQuestion_data()
{
    // The question is expected only in image mode with unsaved changes.
    QTest::addColumn<bool>("imageMode");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("asked");
    QTest::newRow("image mode, changed") << true << true << true;
    QTest::newRow("image mode, saved") << true << false << false;
    QTest::newRow("batch mode") << false << true << false;
}

void NavigationTest::folderListQuestion()
{
    QFETCH(bool, imageMode);
    QFETCH(bool, changed);
    QFETCH(bool, asked);
    Session s;
    s.app->ImageMode = imageMode;
    s.app->SlideshowChanged = changed;
    // Queued for every row. In the rows that ask nothing it is never used.
    s.prompter.answers.enqueue(Prompter::Answer::No);

    FolderList_MouseDown(*s.app);

    QCOMPARE(s.prompter.messages.size(), asked ? 1 : 0);
    if (!asked)
        return;
    const FakePrompter::Message& m = s.prompter.messages.at(0);
    QCOMPARE(m.title, QStringLiteral(" WARNING !"));
    QCOMPARE(m.icon, Prompter::Icon::Information);
    QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
    QCOMPARE(m.text, QStringLiteral("The modifications to this slideshow have not been saved!     \r\n\r\n"
                                    "Do you want to save them now?"));
    // Answering No clears SlideshowChanged.
    QVERIFY(!s.app->SlideshowChanged);
    // The changes are given up: the question is not asked again.
    FolderList_MouseDown(*s.app);
    QCOMPARE(s.prompter.messages.size(), 1);
}

// A Yes answer writes the edited legend into _jas.js and stores OpenPathImg in the settings.
void NavigationTest::answeringYesSavesTheProject()
{
    Session s;
    SlideshowFixture fixture;
    // The returned folder ends with a slash, since _jas.js is appended to it directly.
    const QString folder = fixture.create(s.env.websitesFolder() + QStringLiteral("/site/slideshow/show"));
    s.app->File1.setPath(folder);
    // Both must succeed before the prompter log is cleared of anything that opening reported.
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()) && JavaFileList_Load(*s.app));
    s.prompter.clear();
    // Index 1 is the second record, which the check below expects to be b.jpg.
    s.app->ImageFileRecords[1].Legend = QStringLiteral("A new legend.");
    s.app->OpenPathImg = folder;
    s.app->SlideshowChanged = true;
    s.prompter.answers.enqueue(Prompter::Answer::Yes);

    FolderList_MouseDown(*s.app);

    QString js;
    QVERIFY(TextFile_Read(folder + QStringLiteral("_jas.js"), js));
    QVERIFY(js.contains(QStringLiteral("[\"b.jpg\",\"A new legend.<br>")));
    QVERIFY(!s.app->SlideshowChanged);
    QCOMPARE(s.app->settings.read(QStringLiteral("OpenPathImg"), QString()), folder);
}

void NavigationTest::imageFileListMouseDown_data()
{
    QTest::addColumn<bool>("imageMode");
    QTest::addColumn<bool>("rightButton");
    QTest::addColumn<bool>("rebuilding");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("setAudio");
    QTest::addColumn<bool>("audioVisible");
    QTest::addColumn<bool>("popup");
    // A popup opens only on a right click in image mode while no rebuild is pending. Every batch
    // row sets the audio controls, and only the lower-case .mp3 row, which is also the only right
    // click, shows them.
    QTest::newRow("right click") << true << true << false << "a.jpg" << false << false << true;
    QTest::newRow("left click") << true << false << false << "a.jpg" << false << false << false;
    QTest::newRow("right click while rebuilding")
        << true << true << true << "a.jpg" << false << false << false;
    QTest::newRow("batch, audio") << false << true << false << "song.mp3" << true << true << false;
    QTest::newRow("batch, audio in capitals")
        << false << false << false << "SONG.MP3" << true << false << false;
    QTest::newRow("batch, other") << false << false << false << "a.jpg" << true << false << false;
}

void NavigationTest::imageFileListMouseDown()
{
    QFETCH(bool, imageMode);
    QFETCH(bool, rightButton);
    QFETCH(bool, rebuilding);
    QFETCH(QString, focused);
    Session s;
    s.app->ImageMode = imageMode;
    s.app->RebuildJavaFileList = rebuilding;
    // The filler entry puts the focused name at index 1, so the test does not depend on the first
    // entry.
    s.app->File1.setItems({QStringLiteral("first.txt"), focused});
    s.app->File1.setListIndex(1);

    const FileListMouseDown result = ImageFileList_MouseDown(*s.app, rightButton);

    QTEST(result.setAudioControls, "setAudio");
    QTEST(result.audioControlsVisible, "audioVisible");
    QTEST(result.openPopupMenu, "popup");
}

void NavigationTest::driveKind_data()
{
    // In these rows the file-system type decides the kind before the removable flag: removable
    // vfat gives 2 but removable iso9660 gives 5. An empty type gives 0.
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<int>("kind");
    QTest::newRow("ext4") << QByteArray("ext4") << false << 3;
    QTest::newRow("usb stick") << QByteArray("vfat") << true << 2;
    QTest::newRow("nfs") << QByteArray("nfs4") << false << 4;
    QTest::newRow("cifs") << QByteArray("cifs") << false << 4;
    QTest::newRow("sshfs") << QByteArray("fuse.sshfs") << false << 4;
    QTest::newRow("cd") << QByteArray("iso9660") << true << 5;
    QTest::newRow("dvd") << QByteArray("udf") << false << 5;
    QTest::newRow("tmpfs") << QByteArray("tmpfs") << false << 6;
    QTest::newRow("ramfs") << QByteArray("ramfs") << false << 6;
    QTest::newRow("unknown") << QByteArray() << false << 0;
}

void NavigationTest::driveKind()
{
    QFETCH(QByteArray, type);
    QFETCH(bool, removable);
    QTEST(DriveType_FromFileSystem(type, removable), "kind");
}

// Drive_Change to the root of the drive that holds the current folder. On kind 5 it goes to the
// root and on any other kind back to the last folder. Either way it empties the loaded list, trims
// the undo history to one entry, and warns unless the kind is 3 or 4.
void NavigationTest::driveChangeKeepsTheFolderOfThatDrive()
{
    Session s;
    const QString path = s.folder(QStringLiteral("site/slideshow/show"), {QStringLiteral("a.jpg"), "b.jpg"});
    Folder_Change(*s.app, path);
    s.app->List1.setItems({QStringLiteral("a.jpg")});
    Slideshow_SetState(*s.app, SlideshowState::Loaded);
    s.app->UndoHistory = {QStringList{"x"}, QStringList{"y"}};
    s.prompter.clear();
    const QString root = Drive_RootOf(path);
    const int kind = DriveType_Get(root);
    // The temporary tree can sit on any drive kind from 2 to 6, so the expectations below branch
    // on the kind found.
    QVERIFY(kind >= 2 && kind <= 6);

    QVERIFY(Drive_Change(*s.app, root));

    QCOMPARE(s.app->File1.path(), kind == 5 ? root : path);
    QCOMPARE(s.app->List1.count(), 0);
    QCOMPARE(s.app->List1.backColor(), QStringLiteral("#FFFFE5"));
    // The two files are a.jpg and b.jpg in the folder set up above.
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Folder contains 2 Files and 0 Sub-folders"));
    QCOMPARE(s.app->UndoHistory.size(), 1);
    QCOMPARE(s.app->OpenPathImg, path);
    const bool warned = kind != 3 && kind != 4;
    QCOMPARE(s.prompter.titles(),
             warned ? QStringList{QStringLiteral(" ERROR: FOLDES LOCKED !")} : QStringList());
    if (warned)
        QCOMPARE(s.prompter.messages.at(0).text,
                 QStringLiteral("WARNING! Unable to edit file and folder names..."));
}

// A drive path that does not exist makes Drive_Change return false, report in InfoLine and keep
// File1 where it was. DriveType_Get gives 1 for it.
void NavigationTest::driveThatIsNotReady()
{
    Session s;
    const QString path = s.folder(QStringLiteral("site/slideshow/show"), {QStringLiteral("a.jpg")});
    Folder_Change(*s.app, path);

    QVERIFY(!Drive_Change(*s.app, s.env.root() + QStringLiteral("/no-such-drive")));

    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" The drive is not ready"));
    QCOMPARE(s.app->File1.path(), path);
    QCOMPARE(DriveType_Get(s.env.root() + QStringLiteral("/no-such-drive")), 1);
}

// While the main window is loading, Drive_Change returns true but changes nothing and says
// nothing.
void NavigationTest::driveChangeWhileLoadingDoesNothing()
{
    Session s;
    s.app->MainWindowLoading = true;
    s.app->List1.setItems({QStringLiteral("a.jpg")});

    QVERIFY(Drive_Change(*s.app, QStringLiteral("/")));

    QCOMPARE(s.app->List1.count(), 1);
    QVERIFY(s.app->File1.path().isEmpty());
    QVERIFY(s.prompter.messages.isEmpty());
}

// With RebuildJavaFileList set, menu entry 2 rebuilds List1 from every image file in File1's
// folder. The old entries and the undo-sort list are dropped, and the entries come back with
// lower-case extensions.
void NavigationTest::rebuildTakesEveryImageFile()
{
    Session s;
    const QString path = s.folder(
        QStringLiteral("site"), {QStringLiteral("b.jpg"), QStringLiteral("A.GIF"), QStringLiteral("c.bmp")});
    s.app->File1.setPath(path);
    // Only the first file is selected, yet all three end up in the list.
    s.app->File1.setSelected(0, true);
    s.app->List1.setItems({QStringLiteral("old.jpg")});
    s.app->lstDummyUndoSort.setItems({QStringLiteral("old.jpg")});
    s.app->RebuildJavaFileList = true;

    QVERIFY(PopUpFile1Item_Click(*s.app, 2));

    QCOMPARE(s.app->List1.items(), QStringList({"A.gif", "b.jpg", "c.bmp"}));
    QCOMPARE(s.app->lstDummyUndoSort.count(), 0);
    // One record per file, each with the default legend and marked as in the JavaScript.
    QCOMPARE(s.app->ImageFileRecords.size(), 3);
    for (const ImageFileRecord& r : s.app->ImageFileRecords) {
        QCOMPARE(r.Legend, QStringLiteral("legend."));
        QVERIFY(r.InJavaScript);
    }
    QCOMPARE(s.app->List1.backColor(), QStringLiteral("#CFE2F9"));
    QCOMPARE(s.app->File1.backColor(), QStringLiteral("#FFFFE5"));
    QCOMPARE(s.app->frmMain.legendBackColor, QStringLiteral("#F0F0F0"));
    QCOMPARE(s.menusSet, 1);
}

// Without a pending rebuild, file-list entry 2 and Java-list entry 4 both return false and leave
// List1 as it was.
void NavigationTest::addSelectedWithoutRebuildIsLeftToTheCaller()
{
    Session s;
    s.app->List1.setItems({QStringLiteral("old.jpg")});
    QVERIFY(!PopUpFile1Item_Click(*s.app, 2));
    QVERIFY(!PopUpJavaItem_Click(*s.app, 4));
    QCOMPARE(s.app->List1.items(), QStringList{"old.jpg"});
}

// Creates a QCoreApplication without a GUI and runs every private slot.
QTEST_GUILESS_MAIN(NavigationTest)
#include "tst_navigation.moc"
