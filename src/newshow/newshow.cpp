#include "newshow/newshow.h"

#include "base/prompter.h"
#include "base/settings.h"
#include "base/statecolours.h"
#include "batch/filenames.h"
#include "platform/fileops.h"
#include "platform/imagetypes.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"
#include "slideshow/systemfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

namespace {

using Text::kCrLf;

const QString kFreeColour = QStringLiteral("#154280");
const QString kInUseColour = QStringLiteral("#960000");

// Characters refused while the title is typed.
const QString kRefusedInTitle = QStringLiteral(u"æøåÆØÅ!#¤%&/()=?'§@£${[]}|;:");

// The templates a new slideshow starts from, in the order they are copied:
// css/ file name, then its place in the slideshow folder.
struct TemplateCopy
{
    const char* source;
    const char* target;
};
const TemplateCopy kTemplates[] = {
    {"jasphp.txt", "_jas.php"},
    {"jasjs.txt", "_jas.js"},
    {"ie.txt", "_layout/ie.css"},
    {"fonts.txt", "_layout/fonts.css"},
    {"background_gradient.jpg", "_layout/background_gradient.jpg"},
    {"jas_1-col.css", "_layout/jas_1-col.css"},
    {"jas_2-col.css", "_layout/jas_2-col.css"},
    {"jas_3-col.css", "_layout/jas_3-col.css"},
    {"jas_4-col.css", "_layout/jas_4-col.css"},
    {"jas_5-col.css", "_layout/jas_5-col.css"},
    {"jas_6-col.css", "_layout/jas_6-col.css"},
    {"jas_7-col.css", "_layout/jas_7-col.css"},
};

// The placeholders of the page template and what a new page gets instead.
struct Placeholder
{
    const char16_t* marker;
    const char* value;
};
const Placeholder kPlaceholders[] = {
    {u"§ProtectedInfo§", ""},
    {u"§CharacterSet§", "UTF-8"},
    {u"§SlideshowTitle§", "Enter: Slideshow Title"},
    {u"§ColCssPath§", "_layout/jas_1-col.css"},
    {u"§GradientImage§", "Img=gradient.jpg"},
    {u"§BackgroundGradient§", "Bgr=background_gradient.jpg"},
    {u"§PageSubTitle§", "Enter: Slideshow Subtitle"},
    {u"§CopyrightInfo§", "Enter: Copyright Info"},
    {u"§IEcss§", "_layout/ie.css"},
};

QString Folder_Clean(const QString& folder)
{
    return QDir::cleanPath(folder);
}

// The project record's paths for a slideshow folder (ending in "/").
void Project_SetFolder(AppState& app, const QString& folder)
{
    app.ss.SlideshowFolder = folder;
    app.ss.phpFile = folder + QStringLiteral("_jas.php");
    app.ss.jsFile = folder + QStringLiteral("_jas.js");
    app.ss.LayoutFolder = folder + QStringLiteral("_layout/");
}

// The folder path as the label shows it: its last two thirds after "...".
QString FolderPath_Shortened(const QString& path)
{
    const auto start = std::max<long>(1, std::lround(double(path.size()) / 3.0));
    return QStringLiteral("...") + path.mid(start - 1);
}

// A folder (or anything else) of that name in parent, in any letter case.
bool Folder_HasEntry(const QString& parent, const QString& name)
{
    return !Folder_FindEntry(parent, name).isEmpty();
}

// Makes the new slideshow folder with its _layout folder and the templates.
// Everything is built in a hidden scratch folder beside it and renamed into
// place only when complete, so a failure (a missing template, a full disk)
// never leaves a half-made slideshow that would later be refused as "in use";
// the rename never replaces a folder that appeared meanwhile.
bool SlideshowFolder_Build(const QString& css, const QString& folder)
{
    const QString target = QDir::cleanPath(folder);
    const QFileInfo info(target);
    QTemporaryDir scratch(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                          QStringLiteral(".pelmark-new-XXXXXX"));
    if (!scratch.isValid() || !QDir().mkdir(scratch.path() + QStringLiteral("/_layout")))
        return false;
    for (const TemplateCopy& t : kTemplates) {
        const QString source = Folder_EntryPath(css, QLatin1String(t.source));
        if (!File_CopyReplace(source, scratch.path() + u'/' + QLatin1String(t.target)))
            return false;
    }
    // A scratch folder is private to its owner; the slideshow gets the rights
    // a folder made by the user would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QByteArray path = QFile::encodeName(scratch.path());
    if (::chmod(path.constData(), 0777 & ~mask) != 0)
        return false;
    if (!File_RenameNoReplace(scratch.path(), target))
        return false;
    scratch.setAutoRemove(false);
    return true;
}

void Buttons_Set(NewSlideshowState& state, bool createFolder, bool importImages, bool createJavaScript)
{
    state.createFolderEnabled = createFolder;
    state.importImagesEnabled = importImages;
    state.createJavaScriptEnabled = createJavaScript;
}

QString SuccessText(const QString& title)
{
    const QString q = QStringLiteral("\"");
    const QString gap = kCrLf + kCrLf;
    return QStringLiteral("An empty slideshow:  ") + q + title + q +
           QStringLiteral("  successfully created...     ") + gap + QStringLiteral("Proceed as follows:") +
           gap + QStringLiteral("A. Add image files to the new folder:  ") + q + title + q +
           QStringLiteral(".     ") + gap +
           QStringLiteral("B. Edit the names of the imported files (optional).     ") + gap +
           QStringLiteral("C. Create the JavaScript controlling the slideshow.     ") + gap +
           QStringLiteral("D. Customise the JavaScript.     ") + gap +
           QStringLiteral("E. Run the slideshow.     ");
}

} // namespace

void MainFolder_Show(AppState& app, const QString& folder)
{
    if (app.session.hasFolderView())
        emit app.session.folderRequested(Folder_Clean(folder));
    else
        app.File1.setPath(Folder_Clean(folder));
}

QString NewSlideshow_WebsiteID(const QString& folder)
{
    const QString websites = Folder_Clean(Paths_WebsitesFolder());
    const QString path = Folder_Clean(folder);
    if (!path.startsWith(websites + u'/', Qt::CaseInsensitive))
        return {};
    return path.mid(websites.size() + 1).section(u'/', 0, 0);
}

bool NewSlideshow_CheckFolder(AppState& app)
{
    const QString current = Folder_Clean(app.File1.path());
    const QString p = Paths_WithSlash(current);

    if (p.contains(QLatin1String("slideshow"))) {
        if (current.endsWith(QLatin1String("slideshow")))
            return true;
        // Inside an existing slideshow: a slideshow in a slideshow would be
        // uploaded and listed as part of its parent.
        app.prompter.inform(
            Prompter::Icon::Critical, QStringLiteral(" INVALID SLIDESHOW FOLDER ?"),
            QStringLiteral("Warning! You are trying to create the new ") +
                QStringLiteral("slideshow INSIDE the EXISTING slideshow:") + kCrLf + kCrLf + p + kCrLf +
                kCrLf + QStringLiteral("This is NOT allowed !! Please click OK and try again. ") + kCrLf +
                kCrLf + QStringLiteral("If the problem persists manually navigate ") +
                QStringLiteral("to the /slideshow/ folder ") +
                QStringLiteral("BEFORE creating a Subfolder (i.e., a Title) for the new slideshow."));
        MainFolder_Show(app, QFileInfo(current).path());
        emit app.session.newSlideshowWindowCloseRequested();
        return false;
    }

    const Prompter::Answer answer =
        app.prompter.message(Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1,
                             QStringLiteral(" IS THIS THE CORRECT FOLDER ?"),
                             QStringLiteral("This is NOT the standard slideshow folder. ") +
                                 QStringLiteral("Please make sure that :") + kCrLf + kCrLf + p + kCrLf +
                                 kCrLf + QStringLiteral("really is the folder you intend to create ") +
                                 QStringLiteral("the new slideshow in."));
    // Either answer leaves the folder as it is: moving the folder list to the
    // folder it shows would run a folder change and forget the loaded
    // slideshow, changes and all, before anything new exists.
    if (answer == Prompter::Answer::Ok)
        return true;
    emit app.session.newSlideshowWindowCloseRequested();
    return false;
}

void NewSlideshow_CheckLocation(AppState& app)
{
    if (app.NewSlideshowLocationChecked)
        return;
    app.NewSlideshowLocationChecked = true;
    const QString websites = Folder_Clean(Paths_WebsitesFolder());
    if (app.File1.path().toUpper().contains(websites.toUpper()))
        return;
    app.prompter.message(
        Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1,
        QStringLiteral(" NOT STANDARD SLIDESHOW LOCATION !"),
        QStringLiteral("The slideshows for this website are NOT located in the standard slideshow folder:") +
            kCrLf + kCrLf +
            QStringLiteral("~/websites folder/website id/slideshow/slideshow title/_jas.php") + kCrLf +
            kCrLf + QStringLiteral("Therefore be careful when selecting the folder for new slideshows..."));
}

void NewSlideshow_Load(AppState& app, NewSlideshowState& state)
{
    app.NewSlideshowWindowOpen = true;
    Buttons_Set(state, true, false, false);
    state.ParentFolder = Paths_WithSlash(Folder_Clean(app.File1.path()));
    state.WebsiteID = NewSlideshow_WebsiteID(state.ParentFolder);
    state.SlideshowTitle.clear();
    state.TargetFolder.clear();
    state.TitleInUse = false;
    state.titleLocked = false;
    state.closeRequested = false;
    state.lblFolderPath0 =
        QStringLiteral("Slideshow Folder for Website with ID = ") + state.WebsiteID + QStringLiteral(" :");
    state.lblSlideshowFolder0 = state.ParentFolder;
    state.txtSubFolder.clear();
    state.InfoLine.setText(QStringLiteral(" Ready..."));
}

bool NewSlideshow_TitleKeyPress(NewSlideshowState& state, QChar c)
{
    if (kRefusedInTitle.contains(c)) {
        state.InfoLine.setText(QStringLiteral(" This character is NOT allowed in a slideshow Title : ") +
                               QStringLiteral("\" ") + c + QStringLiteral(" \""));
        return false;
    }
    state.InfoLine.setText(QString());
    return true;
}

void NewSlideshow_TitleCheck(AppState& app, NewSlideshowState& state, const QString& text)
{
    if (state.titleLocked)
        return;
    state.txtSubFolder = text;
    state.lblSlideshowFolder1.clear();
    const QString title = text.trimmed();
    const QString path = state.ParentFolder + title + u'/';
    state.lblSlideshowFolder1 = FolderPath_Shortened(path);
    if (title.isEmpty() || !Folder_HasEntry(state.ParentFolder, title)) {
        state.lblSlideshowFolder1Colour = kFreeColour;
        state.TitleInUse = false;
        state.TargetFolder = path;
        state.SlideshowTitle = title;
        state.createFolderEnabled = true;
        app.ss.SlideshowFolder = path;
        app.ss.LayoutFolder = path + QStringLiteral("_layout/");
    } else {
        state.lblSlideshowFolder1Colour = kInUseColour;
        state.lblSlideshowFolder1 = QStringLiteral("This Slideshow Title Is Already In Use !");
        state.TitleInUse = true;
        state.TargetFolder.clear();
        state.createFolderEnabled = false;
    }
}

bool NewSlideshow_CreateFolder(AppState& app, NewSlideshowState& state)
{
    if (state.txtSubFolder.trimmed().isEmpty()) {
        state.InfoLine.setText(QStringLiteral(" You have not yet entered a Title for the slideshow!"));
        state.createFolderEnabled = false;
        return false;
    }

    state.InfoLine.setText(QString());
    const QString corrected = FileName_ReplaceIllegalChrs(app.File1.items(), state.SlideshowTitle);
    if (corrected.compare(state.SlideshowTitle, Qt::CaseInsensitive) != 0) {
        state.InfoLine.setText(QStringLiteral(" Slideshow Title contains illegal characters..."));
        app.prompter.inform(
            Prompter::Icon::Critical, QStringLiteral(" ILLEGAL CHARACTERS IN NAME !"),
            QStringLiteral("The name of the slideshow contains illegal chracters:") + kCrLf + kCrLf +
                QStringLiteral("Original Slideshow Name: ") + state.SlideshowTitle + kCrLf +
                QStringLiteral("Edited Slideshow Name: ") + corrected + kCrLf + kCrLf +
                QStringLiteral("Please change the Slideshow Name avoiding illegal characters."));
        // The corrected title is checked like a typed one, so that a
        // correction that lands on an existing slideshow is caught before
        // the next press could copy templates over it.
        NewSlideshow_TitleCheck(app, state, corrected);
        state.SlideshowTitle = corrected;
        state.InfoLine.setText(
            QStringLiteral(" Illegal characters in Slideshow Title have been replaced..."));
        return false;
    }

    state.InfoLine.setText(QString());

    // The folder may have appeared since the title was typed: a new slideshow
    // must never be copied over an existing one.
    if (!state.TitleInUse && (state.TargetFolder.isEmpty() || FileName_IsUnsafe(state.SlideshowTitle) ||
                              Folder_HasEntry(state.ParentFolder, state.SlideshowTitle)))
        state.TitleInUse = true;
    if (state.TitleInUse) {
        app.prompter.inform(Prompter::Icon::Warning, QStringLiteral(" ERROR !"),
                            QStringLiteral("The new slideshow folder name is invalid!     ") + kCrLf +
                                QStringLiteral("- or is already in use..."));
        return false;
    }

    // From here on the loaded slideshow gives way to the new one: its unsaved
    // changes are offered for saving first, and a failed save stops here.
    if (!Slideshow_ConfirmUnload(app))
        return false;

    // The project's paths are set only for a usable folder, never to bare
    // file names that a later save would resolve against the working folder.
    Project_SetFolder(app, state.TargetFolder);
    const QString folder = app.ss.SlideshowFolder;
    if (!folder.startsWith(state.ParentFolder, Qt::CaseInsensitive))
        return false;
    if (!SlideshowFolder_Build(app.ProgramFolder + QStringLiteral("/css"), folder))
        return false;

    app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" SUCCESS !"),
                        SuccessText(state.SlideshowTitle));
    MainFolder_Show(app, folder);

    state.titleLocked = true;
    Buttons_Set(state, false, true, false);
    app.RebuildJavaFileList = true;
    state.InfoLine.setText(QStringLiteral(" New slideshow folder successfully created..."));
    app.SlideshowChanged = true;
    return true;
}

bool NewSlideshow_ImportImages(AppState& app, NewSlideshowState& state)
{
    state.createFolderEnabled = false;
    // Nothing to import into until the folder exists.
    if (state.TargetFolder.isEmpty() || !QFileInfo(state.TargetFolder).isDir())
        return false;

    const QString startFolder =
        Settings_TextOr(app.settings, SettingKey::ImportNewImageFilesFolder, state.ParentFolder);
    // The image filter comes first, so the dialog opens with it chosen.
    const QStringList files =
        app.prompter.openFiles(QStringLiteral("Load Image File(s)"), startFolder,
                               ImageFile_DialogFilter() + QStringLiteral(";;All files (*)"));
    if (files.isEmpty())
        return false;

    Settings_SetText(app.settings, SettingKey::ImportNewImageFilesFolder,
                     Paths_WithSlash(QFileInfo(files.first()).absolutePath()));

    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        if (!File_CopyReplace(file, Folder_EntryPath(state.TargetFolder, name)))
            return false;
    }

    MainFolder_Show(app, state.TargetFolder);
    FileName_CorrectAll(app.File1, app.InfoLine, app.prompter, app.File1.path(), false);

    state.InfoLine.setText(QStringLiteral(" Image files for slideshow successfully imported..."));
    app.prompter.inform(
        Prompter::Icon::Information, QStringLiteral(" IMPORT IMAGE FILES !"),
        QStringLiteral(
            "At this point you can alter the titles and/or extentions of the image files to be used in "
            "the Slideshow.") +
            kCrLf + kCrLf +
            QStringLiteral(
                u"Illegal characters (e.g. æ, ø and å) have alredy been corrected together with upper "
                u"case extentions - but you may wish to make other changes to the names of the imported "
                u"image files.") +
            kCrLf + kCrLf +
            QStringLiteral("When you are satisfied, continue by creating the JavaScript.     "));

    emit app.session.validateTitlesEnabled(true);
    Buttons_Set(state, false, false, true);
    state.InfoLine.setText(QStringLiteral(" Image filenames can be edited now..."));
    app.SlideshowChanged = true;
    return true;
}

bool NewSlideshow_CreateJavaScript(AppState& app, NewSlideshowState& state)
{
    if (state.TargetFolder.isEmpty() || !QFileInfo(state.TargetFolder).isDir())
        return false;
    // The main window may have moved to another folder, or loaded another
    // slideshow, since the images were imported: the JavaScript is made from
    // the new folder's images and written into the new folder only.
    Project_SetFolder(app, state.TargetFolder);
    if (Folder_Clean(app.File1.path()) != Folder_Clean(state.TargetFolder))
        MainFolder_Show(app, state.TargetFolder);

    FileName_CorrectAll(app.File1, app.InfoLine, app.prompter, app.File1.path(), true);
    emit app.session.validateTitlesEnabled(false);

    QStringList lines;
    if (!TextFile_ReadLines(app.ss.phpFile, lines, false))
        return false;
    QString page;
    for (const QString& line : lines)
        page += line + kCrLf;
    for (const Placeholder& p : kPlaceholders)
        page.replace(QString::fromUtf16(p.marker), QLatin1String(p.value), Qt::CaseInsensitive);
    app.ss.PHPtext = page;
    // The text already ends with its last line's CR LF; the write adds one
    // more, which would leave a blank line after the page.
    QString written = page;
    if (written.endsWith(kCrLf))
        written.chop(kCrLf.size());
    if (!TextFile_Write(app.ss.phpFile, written))
        return false;

    const QStringList images = app.File1.items();
    app.List1.clear();
    app.ImageFileRecords = QList<ImageFileRecord>(std::max<qsizetype>(1, images.size()));
    for (qsizetype i = 0; i < images.size(); ++i) {
        if (images.at(i).isEmpty())
            continue;
        ImageFileRecord& record = app.ImageFileRecords[i];
        record.FileName = images.at(i);
        record.InJavaScript = false;
        record.Legend = QStringLiteral("legend");
        app.List1.addItem(record.FileName);
    }
    // A new slideshow starts with the interval of the template's script,
    // which is valid: the status line has no damaged interval to report.
    if (!DisplayInterval_IsValid(app.DisplayInterval)) {
        QString right;
        const QString interval = TextFile_Read(Folder_EntryPath(app.ProgramFolder + QStringLiteral("/css"),
                                                                QStringLiteral("js_right.txt")),
                                               right)
                                     ? JavaScript_GetDisplayInterval(right)
                                     : QString();
        app.DisplayInterval = DisplayInterval_IsValid(interval) ? interval : QStringLiteral("2000");
        app.DisplayTimePerSlideIndex = app.DisplayInterval.left(1).toInt() - 1;
    }
    if (!JavaScript_Write(app))
        return false;

    app.File1.setBackColor(StateColour::NotLoaded);
    Slideshow_SetState(app, SlideshowState::Loaded);
    emit app.session.menusAndControlsChanged();
    app.NoImageFiles = false;
    app.SlideshowChanged = true;

    JavaFileList_RebuildFromImageFiles(app);

    Buttons_Set(state, false, false, false);
    app.RebuildJavaFileList = false;
    app.SlideshowChanged = true;
    state.closeRequested = true;
    return true;
}

void NewSlideshow_Closed(AppState& app)
{
    app.SlideshowChanged = true;
    app.NewSlideshowWindowOpen = false;
}
