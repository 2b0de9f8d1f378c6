/*
 * Describes the main window's enabled controls and its two modes as data the window applies, plus
 * the image-panel button handlers. MenusAndControls_Table turns a fixed row list into name/enabled
 * pairs for the current loaded state. ImageMode_Switch picks a ModeLook, updates AppState, and
 * calls whichever view steps are set, falling back to state-only work when they are not. The
 * slideshow buttons go through JavaListAction_Run, which requires a non-empty Java file list and
 * rebuilds the legend block before the action runs.
 */
#include "app/mainwindowstate.h"

#include "app/appstate.h"
#include "app/batchcalls.h"
#include "app/navigation.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "base/statecolours.h"
#include "batch/imagefiles.h"
#include "batch/separator.h"
#include "images/thumbnailgrid.h"
#include "layout/previewelements.h"
#include "platform/imagetypes.h"
#include "platform/textfile.h"
#include "preview/preview.h"
#include "slideshow/javalist.h"
#include "slideshow/save.h"

#include <QFileInfo>

namespace {

using Text::kCrLf;

// Always rows are enabled in both states; Loaded rows are enabled only while a slideshow is
// loaded.
enum class When
{
    Always,
    Loaded
};

struct TableRow
{
    QString name;
    When when;
};

// The rows in the order SetMenusAndControlsOnMainForm sets them. Only controls
// the main window has: the window reports a name it cannot find (see
// frmMain.cpp, Control_Find), and its tests fail on that report. A window or
// control still to be built brings its rows along with it.
QList<TableRow> Table_Rows()
{
    QList<TableRow> rows;
    const auto add = [&rows](const QString& name, When when) { rows.append({name, when}); };
    add(QStringLiteral("m_save"), When::Loaded);
    add(QStringLiteral("m_legend"), When::Loaded);
    add(QStringLiteral("m_preferences"), When::Loaded);
    add(QStringLiteral("m_slideshow"), When::Always);
    add(QStringLiteral("m_debug"), When::Always);
    // Indexed names such as SlideshowItem 0 must match the objectName the window gives that array
    // element, or the row is reported as unknown.
    add(Control_IndexedName("SlideshowItem", 0), When::Always);
    add(Control_IndexedName("SlideshowItem", 2), When::Always);
    for (int i : {4, 6, 8})
        add(Control_IndexedName("SlideshowItem", i), When::Loaded);
    for (int i : {0, 2})
        add(Control_IndexedName("PopUpJavaItem", i), When::Always);
    for (int i : {4, 5, 7, 9, 12, 14})
        add(Control_IndexedName("PopUpJavaItem", i), When::Loaded);
    for (int i : {0, 4, 5, 7})
        add(Control_IndexedName("PopUpFile1Item", i), When::Always);
    for (int i : {2, 9, 11})
        add(Control_IndexedName("PopUpFile1Item", i), When::Loaded);
    for (int i = 0; i <= 2; ++i)
        add(Control_IndexedName("cmdImgThumbnails", i), When::Loaded);
    for (int i = 0; i <= 4; ++i)
        add(Control_IndexedName("cmdList1Actions", i), When::Loaded);
    add(Control_IndexedName("cmdList1Actions", 5), When::Always);
    for (int i = 0; i <= 6; ++i)
        add(Control_IndexedName("cmdList1Function", i), When::Loaded);
    for (int i = 0; i <= 2; ++i)
        add(Control_IndexedName("cmdFile1Actions", i), When::Loaded);
    add(QStringLiteral("cmdCreateSeparator"), When::Always);
    add(QStringLiteral("txtJaSLegend"), When::Loaded);
    add(QStringLiteral("ImgGradient_main"), When::Always);
    return rows;
}

// The buttons of the image panel act on the slideshow's list; with an empty
// one there is nothing to act on.
bool JavaList_Required(AppState& app)
{
    // The Java file list's count is the test, not the project state, so a loaded project with an
    // empty list is still refused.
    if (app.List1.count() > 0)
        return true;
    app.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" JavaScript not loaded"),
                        QStringLiteral("JavaScript is not loaded!"));
    return false;
}

// This runs before every image-panel action, so the action works with a legend block that matches
// the current list.
void LegendBlock_Refresh(AppState& app)
{
    // An empty list would only replace the block with nothing.
    if (app.List1.count() > 0)
        app.ss.jsLegendBlock = LegendBlock_Build(app);
}

} // namespace

bool Slideshow_IsLoaded(const AppState& app)
{
    return SlideshowState_IsLoaded(app.ProjectState);
}

// Each row is enabled when it is Always or when loaded is true. For example, with loaded false,
// m_save is false and m_slideshow is true; with loaded true, every row is true.
QList<ControlEnabled> MenusAndControls_Table(bool loaded)
{
    QList<ControlEnabled> table;
    for (const TableRow& row : Table_Rows())
        table.append({row.name, row.when == When::Always || loaded});
    return table;
}

QList<ControlEnabled> MenusAndControls_Update(AppState& app, bool loaded)
{
    // The two import entries are turned on whatever loaded is, because only the returned table
    // depends on it.
    app.frmMain.importEnabled = true;
    app.frmMain.popupImportEnabled = true;
    return MenusAndControls_Table(loaded);
}

QString ModeButton_BatchCaption()
{
    return QStringLiteral("Batch Mode On");
}
QString ModeButton_ImageCaption()
{
    return QStringLiteral("Image Mode On");
}

// imageMenus is filled in for both modes so that batch mode can name the menus it hides. Batch
// mode widens the file list from 3480 to 7000 twips, which pixels() turns into 232 and 466 pixels.
ModeLook ModeLook_For(bool imageMode)
{
    ModeLook look;
    look.imageMode = imageMode;
    look.imageMenus = {QStringLiteral("m_save"), QStringLiteral("m_legend"), QStringLiteral("m_slideshow"),
                       QStringLiteral("m_preferences"), QStringLiteral("m_help")};
    if (imageMode) {
        look.label0 = QStringLiteral("Image Source File List :");
        look.modeButtonCaption = ModeButton_BatchCaption();
        look.fileListPattern = ImageFile_Pattern();
        look.fileList = {6135, 405, 3480, 5295};
        look.folderListHeight = 3240;
        return look;
    }
    look.label0 = QStringLiteral("File List");
    look.modeButtonCaption = ModeButton_ImageCaption();
    look.fileListPattern = QStringLiteral("*.*");
    look.fileList = {6135, 405, 7000, 6540};
    look.folderListHeight = 2790;
    look.javaListVisible = false;
    look.imageMenusVisible = false;
    look.imagePanel = false;
    look.slideshowButtonsVisible = false;
    look.validateTitlesVisible = false;
    return look;
}

ModeLook ImageMode_Switch(AppState& app, ProgramMode mode, const ModeSwitchView& view)
{
    // ModeSwitching stays true until the end of the switch; it is cleared only on the normal
    // return path.
    app.ModeSwitching = true;
    // The thumbnails and the single image window belong to the mode left.
    ImgGrid_Clear(app);
    app.ThumbnailsShown = false;
    const bool toBatch = mode == ProgramMode::Batch;
    // The look is built for the mode being entered: Batch gives ModeLook_For(false), and any other
    // mode gives the image look.
    const ModeLook look = ModeLook_For(!toBatch);
    app.ImageMode = look.imageMode;
    if (view.showMode)
        ViewStep_Attempt([&] { view.showMode(look); });
    // The scratch folder is created only on entering batch mode; entering image mode leaves it as
    // it is.
    if (toBatch)
        (void)TmpFolder_Create(); // only scratch files live there; a failure just leaves none

    // The pattern comes before the folder: the folder change then counts and
    // checks the files of the mode being entered.
    app.File1.setPattern(look.fileListPattern);
    // Each mode keeps its own remembered folder. An empty one skips the drive step, and a missing
    // folder skips the folder step, so the file list keeps its folder but with the new pattern.
    const QString remembered = toBatch ? app.OpenPathBatch : app.OpenPathImg;
    if (view.setDrive && !remembered.isEmpty())
        ViewStep_Attempt([&] { view.setDrive(remembered); });
    ViewStep_Attempt([&] {
        if (!QFileInfo(remembered).isDir())
            return;
        // Without a window, FolderList_Move moves the folder list through the navigator, so tests
        // get the same folder change.
        if (view.setFolder)
            view.setFolder(remembered);
        else
            FolderList_Move(app, remembered);
    });

    QString status;
    if (look.imageMode) {
        app.frmMain.Label1 = QStringLiteral("Java Source File List :");
        // Menus and controls are refreshed only when a slideshow is loaded. When none is loaded,
        // their enabled state is left as it was.
        if (Slideshow_IsLoaded(app)) {
            if (view.setMenusAndControls)
                ViewStep_Attempt([&] { view.setMenusAndControls(true); });
            else
                MenusAndControls_Update(app, true);
        }
        // Image mode always shows the validate-titles buttons disabled; they are enabled later by
        // a new slideshow's image import.
        if (view.enableValidateTitles)
            ViewStep_Attempt([&] { view.enableValidateTitles(false); });
        status = QStringLiteral(" Folder contains ") + QString::number(app.File1.count()) +
                 QStringLiteral(" JPG, GIF or BMP Files");
    } else {
        status = QStringLiteral(" Folder contains ") + QString::number(app.File1.count()) +
                 QStringLiteral(" Files");
    }
    app.InfoLine.setText(status);
    // Runs after the status line is set, still inside the switch while ModeSwitching is true.
    MainWindow_Changed(app);
    app.ModeSwitching = false;
    return look;
}

std::optional<LayoutList> PreviewElement_List(const QString& name)
{
    // The main window's preview elements come from the shared table, filtered to
    // PreviewPlace::MainWindow.
    return PreviewElement_ListOf(PreviewPlace::MainWindow, name);
}

QStringList PreviewElement_Names()
{
    return PreviewElement_NamesIn(PreviewPlace::MainWindow);
}

bool LayoutPreview_Click(AppState& app)
{
    if (Slideshow_IsLoaded(app))
        return true;
    app.prompter.inform(
        Prompter::Icon::Information, QStringLiteral(" SLIDESHOW NOT LOADED"),
        QStringLiteral("Please complete loading a slideshow before opening the Layout Editor..."));
    return false;
}

namespace {

// The image panel's buttons that work on the slideshow: without a Java file
// list they say so (and the click is handled); otherwise the legend block is
// rebuilt first, then the action runs.
bool JavaListAction_Run(AppState& app, void (*action)(AppState&))
{
    // The refusal still returns true, because the click counts as handled; only the action is
    // skipped.
    if (!JavaList_Required(app))
        return true;
    LegendBlock_Refresh(app);
    action(app);
    return true;
}

} // namespace

bool List1Actions_RemoveSelected(AppState& app)
{
    // The remove gets an empty name instead of a file name.
    return JavaListAction_Run(app, [](AppState& a) { JavaScript_RemoveFile(a, QString()); });
}

bool List1Actions_Preview(AppState& app)
{
    // The preview's own result is discarded, so the button reports the click as handled whether or
    // not the preview ran.
    return JavaListAction_Run(app, [](AppState& a) { (void)SlideshowPreview_Click(a); });
}

void List1Actions_SavePaths(AppState& app)
{
    // No Java file list is required here. With an empty list, LegendBlock_Refresh leaves the block
    // unchanged, and the paths are still saved and synced at once.
    LegendBlock_Refresh(app);
    PathSettings_Save(app);
    app.settings.sync();
}

bool List1Actions_Click(AppState& app, int index)
{
    // Only indexes 1, 4 and 5 have an operation. For example, index 2 returns false and nothing
    // runs.
    switch (index) {
    case 1:
        return List1Actions_RemoveSelected(app);
    case 4:
        return List1Actions_Preview(app);
    case 5:
        List1Actions_SavePaths(app);
        return true;
    default:
        return false;
    }
}

bool File1Actions_Click(AppState& app, int index)
{
    switch (index) {
    case 0:
        return File1Actions_Add(app);
    case 1:
        return File1Actions_Delete(app);
    case 2:
        return File1Actions_SelectUnused(app);
    default:
        return false;
    }
}

bool File1Actions_Add(AppState& app)
{
    return JavaListAction_Run(app, [](AppState& a) { (void)ImageFiles_Add(a); });
}

bool File1Actions_Delete(AppState& app)
{
    return JavaListAction_Run(app, [](AppState& a) { (void)ImageFiles_Delete(a); });
}

bool File1Actions_SelectUnused(AppState& app)
{
    // FileLists_Compare is passed directly because JavaListAction_Run takes a plain function
    // pointer. The other handlers can use lambdas only because they capture nothing and so convert
    // to that pointer type.
    return JavaListAction_Run(app, FileLists_Compare);
}

bool File1Actions_AddFiles(AppState& app, const QStringList& files)
{
    // Unlike the button handlers, this returns false when the list is empty, so a drop caller can
    // tell that nothing was added.
    if (!JavaList_Required(app))
        return false;
    LegendBlock_Refresh(app);
    ImageFiles_AddFrom(app, files);
    return true;
}

QString TextToJpgEncoder_Program(const AppState& app)
{
    return HelperProgram_Find(app.ProgramFolder, QStringLiteral("pelmark-glyphor"));
}

bool TextToJpgEncoder_Start(AppState& app)
{
    // Starts the tool with no arguments; only whether the start succeeded is returned.
    return HelperProgram_Start(app.launcher, app.ProgramFolder, QStringLiteral("pelmark-glyphor"), {}).ok();
}

QString About_Title()
{
    return QStringLiteral("Slideshow Editor");
}

QString About_InfoText()
{
    // Two CR LF pairs make the blank line between paragraphs.
    const QString paragraph = kCrLf + kCrLf;
    return QStringLiteral(
               "The slideshow editor is included in the PELMARK to facilitate building slideshows ") +
           QStringLiteral("for webpages using the JavaScript JaS") + paragraph +
           QStringLiteral("Please note that the web hotel hosting your website must support php 5.0 to run "
                          "slideshows created ") +
           QStringLiteral("with the slideshow editor") + paragraph +
           QStringLiteral(
               "The various options available when the Batch Mode On is selected are designed to batch "
               "edit file names ") +
           QStringLiteral("by various criteria. Be warned that these ") +
           QStringLiteral("functions should be used with care!") + paragraph +
           QStringLiteral(
               "You are seriously adviced not to use these functions unless you know exactly what you "
               "are doing!");
}

QString About_VersionText()
{
    return QStringLiteral("Version:  ") + Version_Text();
}
