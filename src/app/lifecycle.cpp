#include "app/lifecycle.h"

#include "app/appstate.h"
#include "app/batchcalls.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "batch/filetitles.h"
#include "platform/fileops.h"
#include "platform/imagetypes.h"
#include "slideshow/save.h"
#include "slideshow/showfile.h"
#include "upload/ftpdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

constexpr double kFadeStep = 12.8;

} // namespace

SplashFadeStep SplashFade_Tick(int& opacity)
{
    const double sum = opacity + kFadeStep;
    if (sum >= 256.0) {
        opacity = 0;
        return {255, true};
    }
    opacity = int(std::lround(sum));
    return {opacity, false};
}

QString MainWindow_Caption()
{
    return QStringLiteral("Pelmark   version ") + Version_Text();
}

QString BatchHelp_Text()
{
    return QStringLiteral(
        "ADD: numeric counter [# + start value]\r\n\r\nREMOVE: fixed number characters [?'s]");
}

void MainWindow_Load(AppState& app, const MainWindowLoadView& view)
{
    app.MainWindowLoading = true;
    if (view.setSizeAndCaption)
        ViewStep_Attempt(view.setSizeAndCaption);

    app.ImageMode = true;
    app.FailedPasswordCount = 0;
    app.UploadPasswordAccepted = false;
    app.RememberedFtpPassword.clear();

    PathSettings_Read(app);
    LayoutSettings_Read(app);

    if (view.showFolderLists)
        ViewStep_Attempt(view.showFolderLists);
    if (view.setDateAndTime)
        ViewStep_Attempt(view.setDateAndTime);

    app.FileInfoFontSize = FileInfoFontSize_Read(app.settings);

    app.UndoHistory = {QStringList()};
    if (view.selectModifyFromLeft)
        ViewStep_Attempt(view.selectModifyFromLeft);
    app.BatchRenamed = false;

    if (!FileOrFolder_Exists(app.OpenPathImg))
        app.OpenPathImg = app.ProgramFolder;
    if (view.setDrive)
        ViewStep_Attempt([&] { view.setDrive(app.OpenPathImg); });

    // A remembered path that names a file is not opened: the folder list then
    // keeps its default, the program folder, and the file list follows it.
    app.File1.setPattern(ImageFile_Pattern());
    if (QFileInfo(app.OpenPathImg).isDir()) {
        // The file list follows the folder list: when that cannot show the
        // folder, the file list keeps its own.
        bool shown = !view.setFolder;
        if (view.setFolder)
            ViewStep_Attempt([&] {
                view.setFolder(app.OpenPathImg);
                shown = true;
            });
        if (shown)
            app.File1.setPath(app.OpenPathImg);
    } else {
        app.File1.setPath(app.ProgramFolder);
    }

    app.ImageFileRecords = QList<ImageFileRecord>(app.File1.count() + 1);

    if (view.showImagePanel)
        ViewStep_Attempt(view.showImagePanel);
    (void)TmpFolder_Create(); // its failure only means there is no scratch folder yet
    if (view.setBatchHelp)
        ViewStep_Attempt([&] { view.setBatchHelp(BatchHelp_Text()); });
    if (view.switchMode)
        ViewStep_Attempt(view.switchMode);
    if (view.setMenusAndControls)
        ViewStep_Attempt([&] { view.setMenusAndControls(false); });

    app.InfoLine.setText(QStringLiteral(" Folder contains ") + QString::number(app.File1.count()) +
                         QStringLiteral(" Files"));
    app.SlideshowChanged = false;
    app.MainWindowLoading = false;
}

void PreviewFiles_Delete(const QString& slideshowFolder)
{
    // An empty folder field means no slideshow was loaded; it must not be
    // read as the current directory.
    if (slideshowFolder.isEmpty() || !QFileInfo(slideshowFolder).isDir())
        return;
    for (const QString& name : {QStringLiteral("_tmp_url.htm"), QStringLiteral("_tmp_url.php")}) {
        const QString found = Folder_FindEntry(slideshowFolder, name);
        if (!found.isEmpty())
            QFile::remove(QDir(slideshowFolder).filePath(found));
    }
}

bool MainWindow_QueryUnload(AppState& app, const std::function<void()>& unloadOtherWindows)
{
    if (!app.ImageMode) {
        Settings_SetText(app.settings, SettingKey::OpenPathBatch, app.OpenPathBatch);
        Settings_SetText(app.settings, SettingKey::SavePathBatch, app.SavePathBatch);
        app.settings.sync();
    }

    if (app.ImageMode && app.SlideshowChanged) {
        const Prompter::Answer answer = app.prompter.message(
            Prompter::Icon::Information, Prompter::Buttons::YesNo, 1, QStringLiteral(" CHANGES NOT SAVED !"),
            QStringLiteral("The modifications to this slideshow have not been saved!     \r\n\r\n"
                           "Do you want to save them now?"));
        if (answer == Prompter::Answer::Yes) {
            // The user asked for the changes to be kept: when the save
            // fails, closing now would throw them away, so the program
            // stays open and the user can try again or answer No.
            if (SlideShowProject_IsLoaded(app) && !SlideShowProject_Save(app))
                return false;
            PathSettings_Save(app);
            app.settings.sync();
        }
    }

    if (app.BatchRenamed) {
        const Prompter::Answer answer =
            app.prompter.message(Prompter::Icon::Warning, Prompter::Buttons::OkCancel, 1,
                                 QStringLiteral(" WARNING !"), BatchRename_ExitWarningText(app));
        if (answer == Prompter::Answer::Cancel)
            return false;
    }

    (void)TmpFolder_Remove(); // a scratch folder left behind is emptied on the next start
    if (unloadOtherWindows)
        unloadOtherWindows();
    PreviewFiles_Delete(app.ss.SlideshowFolder);
    ShowFile_NotePadPlus(app, QString(), QString(), QString(), true, QString());
    // The deciphered FTP settings must not outlive the run; edits made in
    // them are offered for saving first.
    FtpData_TakeViewingCopy(app);
    return true;
}
