/*
 * Turns desktop input into the operations the buttons run. FileDrop_Read sorts a drop's URLs into
 * local files, folders and refused entries. ImageFileList_Drop keeps the files matching File1's
 * pattern, hands them to File1Actions_AddFiles, and names everything else through listOf.
 * FolderList_DropTarget accepts only a drop of exactly one folder. The key handlers first check
 * that a slideshow is loaded. FirstStart_Hint records in the settings that the hint was given.
 */
#include "app/desktopinput.h"

#include "app/appstate.h"
#include "app/mainwindowstate.h"
#include "app/programfolder.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "images/thumbnailgrid.h"
#include "slideshow/javalist.h"

#include <QDir>
#include <QFileInfo>

namespace {

// For example, 15 names give the first 12 lines plus "... and 3 more"; 12 or fewer are all listed.
QString listOf(const QStringList& names)
{
    // A drop can hold hundreds of files; the message names the first few.
    constexpr qsizetype shown = 12;
    QStringList lines = names.mid(0, shown);
    if (names.size() > shown)
        lines.append(QStringLiteral("... and %1 more").arg(names.size() - shown));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

FileDrop FileDrop_Read(const QList<QUrl>& urls)
{
    FileDrop drop;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            drop.refused.append(url.toDisplayString());
            continue;
        }
        // Paths are cleaned before they are tested and stored. A path that is neither a folder nor
        // a file, such as one gone since the drag began, lands in refused.
        const QString path = QDir::cleanPath(url.toLocalFile());
        const QFileInfo info(path);
        if (info.isDir())
            drop.folders.append(path);
        else if (info.isFile())
            drop.files.append(path);
        else
            drop.refused.append(path);
    }
    return drop;
}

bool ImageFileList_Drop(AppState& app, const QList<QUrl>& urls)
{
    Prompter& prompter = app.prompter;
    if (!app.ImageMode) {
        prompter.inform(Prompter::Icon::Information, QStringLiteral(" IMAGE MODE"),
                        QStringLiteral("Image files can be dropped here in image mode.     "));
        return false;
    }
    const FileDrop drop = FileDrop_Read(urls);
    // The pattern is split on ';' with empty parts dropped, so "*.jpg;*.png;" yields two filters.
    // QDir::match tests only the file name.
    const QStringList filters = app.File1.pattern().split(u';', Qt::SkipEmptyParts);
    QStringList images;
    QStringList skipped = drop.refused;
    for (const QString& path : drop.files) {
        if (QDir::match(filters, QFileInfo(path).fileName()))
            images.append(path);
        else
            skipped.append(path);
    }
    // Folders are never added to the image list, so they join the skipped names.
    skipped.append(drop.folders);
    if (images.isEmpty()) {
        prompter.inform(Prompter::Icon::Information, QStringLiteral(" NO IMAGE FILES"),
                        QStringLiteral("Only image files (") + filters.join(QStringLiteral(", ")) +
                            QStringLiteral(") on this computer can be dropped on the image file list.     ") +
                            QStringLiteral("\r\n\r\n") + listOf(skipped));
        return false;
    }
    // If the add fails, nothing more is said here: the skipped list is not shown.
    if (!File1Actions_AddFiles(app, images))
        return false;
    if (!skipped.isEmpty())
        prompter.inform(
            Prompter::Icon::Information, QStringLiteral(" FILES NOT ADDED"),
            QStringLiteral("These were not image files on this computer and were left out:     ") +
                QStringLiteral("\r\n\r\n") + listOf(skipped));
    return true;
}

QString FolderList_DropTarget(AppState& app, const QList<QUrl>& urls)
{
    const FileDrop drop = FileDrop_Read(urls);
    // Anything else, such as two folders, a folder with a file, or any refused URL, gets the
    // message and an empty result.
    if (drop.folders.size() == 1 && drop.files.isEmpty() && drop.refused.isEmpty())
        return drop.folders.first();
    app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" OPEN FOLDER"),
                        QStringLiteral("Drop one folder on this computer here to open it.     "));
    return {};
}

bool JavaFileList_DeleteKey(AppState& app)
{
    const int selected = app.List1.selectedCount();
    // The question appears only when something is selected in a loaded slideshow.
    if (selected == 0 || !Slideshow_IsLoaded(app))
        return false;
    const Prompter::Answer answer = app.prompter.message(
        Prompter::Icon::Question, Prompter::Buttons::YesNo, 2, QStringLiteral(" Remove Images"),
        QStringLiteral("Remove the %1 selected image(s) from the JavaScript?     ").arg(selected));
    if (answer != Prompter::Answer::Yes)
        return false;
    return List1Actions_RemoveSelected(app);
}

bool JavaFileList_MoveKey(AppState& app, bool up)
{
    if (!Slideshow_IsLoaded(app))
        return false;
    // The move is always reported as done once a slideshow is loaded, whatever List1Function_Click
    // finds selected.
    List1Function_Click(app, up ? 0 : 1);
    return true;
}

QString FirstStart_Hint(AppState& app)
{
    // Only the exact text "1" counts as shown. The flag is written before the text is built, so
    // even a later failure cannot make the hint appear twice.
    if (Settings_Text(app.settings, SettingKey::FirstStartHintShown) == QLatin1String("1"))
        return {};
    Settings_SetText(app.settings, SettingKey::FirstStartHintShown, QStringLiteral("1"));
    QString demo = DemoSlideshow_Path();
    const QString home = QDir::homePath();
    // For example, with home /home/a, the demo /home/a/demo becomes ~/demo. The added '/' keeps
    // /home/ab from matching /home/a.
    if (demo.startsWith(home + u'/'))
        demo = u'~' + demo.mid(home.size());
    return QStringLiteral(" Try the demo: open the folder %1, choose Slideshow > Import Data From "
                          "Javascript..., then Preview Slideshow.")
        .arg(demo);
}
