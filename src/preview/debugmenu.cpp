/*
 * Does the Debug and Help menus' file work on the open slideshow without the main window.
 * DebugMenu_ViewOf turns a menu index into the file, language and header comment that
 * DebugMenu_View passes to the text viewer. GradientPage_Open checks an address and emits it
 * through the session. StyleSheets_Reset reads all seven templates from the program folder's css
 * folder, then backs up and replaces each differing sheet in the slideshow's _layout folder. Every
 * slideshow entry first calls SlideshowFolder_Open, and its empty result leads to the same "not
 * loaded" message.
 */
#include "preview/debugmenu.h"

#include "base/prompter.h"
#include "base/session.h"
#include "base/statusline.h"
#include "layout/layouteditor.h"
#include "platform/fileops.h"
#include "platform/textfile.h"
#include "slideshow/showfile.h"
#include "slideshow/slideshowdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

using Text::kCrLf;
// The sheets are numbered 1 to kSheetCount; both loops in StyleSheets_Reset and the status text
// rely on seven.
constexpr int kSheetCount = 7;

QString SheetName(int n)
{
    // For n = 3 this gives "jas_3-col.css"; n comes from a loop counter or from the layout's
    // column count.
    return QStringLiteral("jas_") + QString::number(n) + QStringLiteral("-col.css");
}

QString Folder_Slash(const QString& folder)
{
    // "/shows/a" becomes "/shows/a/", and "/shows/a/" stays as it is, so a name can always be
    // appended.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The slideshow folder the Debug entries work on; empty while none is open.
QString SlideshowFolder_Open(const SlideshowDocument& document)
{
    // Copied so the checks and the result below use one value.
    const QString folder = document.ss.SlideshowFolder;
    // A folder that is set but no longer exists on disk counts as no slideshow.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    return Folder_Slash(folder);
}

void NoSlideshow_Tell(Prompter& prompter)
{
    prompter.inform(Prompter::Icon::Information, QStringLiteral(" SLIDESHOW NOT LOADED"),
                    QStringLiteral("Please open a slideshow before using its system files...     "));
}

// ok is false when the file cannot be opened or when reading reports an error; the bytes are
// returned either way, so callers must test ok before using them.
QByteArray File_Bytes(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return QByteArray();
    const QByteArray bytes = file.readAll();
    *ok = file.error() == QFileDevice::NoError;
    return bytes;
}

// The first backup name not taken: "jas_1-col.css_old", then "_old2", ...
QString Backup_FreePath(const QString& sheet)
{
    // The first backup is "_old" with no number, and numbering starts at 2, so the sequence is
    // "_old", "_old2", "_old3".
    QString candidate = sheet + QStringLiteral("_old");
    // Tries names until one is free, with no upper bound.
    for (int i = 2; QFileInfo::exists(candidate); ++i)
        candidate = sheet + QStringLiteral("_old") + QString::number(i);
    return candidate;
}

} // namespace

QString Manual_UserManualPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("manual/manual_22-07-12.htm"));
}

QString Manual_DebugPagePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("manual/manual_20-01-17.htm"));
}

std::optional<DebugView> DebugMenu_ViewOf(const SlideshowDocument& document, const QString& programFolder,
                                          int index)
{
    // The manual page is checked before the folder, so entry 8 works even while no slideshow is
    // open.
    if (index == 8)
        return DebugView{Manual_DebugPagePath(programFolder), QStringLiteral("html"),
                         QStringLiteral("MANUAL: html file")};
    const QString folder = SlideshowFolder_Open(document);
    if (folder.isEmpty())
        return std::nullopt;
    switch (index) {
    case 0:
        return DebugView{Folder_EntryPath(folder, QStringLiteral("_jas.js")), QStringLiteral("html"),
                         QStringLiteral("LOADED JAVASCRIPT FILE: _jas.js")};
    case 1: {
        // The sheet shown is the one for the current column count: with 4 columns this is
        // _layout/jas_4-col.css.
        const QString sheet = SheetName(document.layout.NumberOfColumns);
        const QString layout = Folder_EntryPath(folder, QStringLiteral("_layout"));
        return DebugView{Folder_EntryPath(Folder_Slash(layout), sheet), QStringLiteral("css"),
                         QStringLiteral("LOADED CSS FILE: ") + sheet};
    }
    case 2:
        return DebugView{Folder_EntryPath(folder, QStringLiteral("_jas.php")), QStringLiteral("html"),
                         QStringLiteral("LOADED PHP FILE: _jas.php")};
    default:
        return std::nullopt;
    }
}

bool DebugMenu_View(const DebugMenuServices& with, int index)
{
    const std::optional<DebugView> view = DebugMenu_ViewOf(with.document, with.programFolder, index);
    if (!view) {
        // The message is shown only for the slideshow entries 0 to 2; any other unknown index
        // fails silently.
        if (index >= 0 && index <= 2)
            NoSlideshow_Tell(with.prompter);
        return false;
    }
    ShowFile_NotePadPlus(TextViewer{with.prompter, with.launcher, with.settings}, view->filePath, QString(),
                         view->language, false, view->comment);
    return true;
}

bool GradientPage_Open(const DebugMenuServices& with)
{
    const QString address = LayoutEditor_GradientPageAddress(with.settings, with.programFolder);
    // A local page by its path, or a web address; nothing else is handed on.
    const QUrl url = QFileInfo(address).isAbsolute() ? QUrl::fromLocalFile(address) : QUrl(address);
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("file") && scheme != QLatin1String("http") &&
        scheme != QLatin1String("https"))
        return false;
    // Without an opener the signal would go nowhere, so false is returned and nothing is emitted.
    if (!with.session.hasAddressOpener())
        return false;
    emit with.session.addressRequested(url);
    return true;
}

StyleSheetReset StyleSheets_Reset(const DebugMenuServices& with)
{
    StyleSheetReset result;
    const QString folder = SlideshowFolder_Open(with.document);
    if (folder.isEmpty()) {
        NoSlideshow_Tell(with.prompter);
        result.outcome = StyleSheetReset::Outcome::NoSlideshow;
        return result;
    }
    const Prompter::Answer answer = with.prompter.message(
        Prompter::Icon::Critical, Prompter::Buttons::YesNo, 2, QStringLiteral(" RESETTING ALL css FILES !"),
        QStringLiteral("Importing default jas_N-col.css files will reset all entries in the PHP editor.") +
            kCrLf + kCrLf +
            QStringLiteral("The seven style sheets of the slideshow are replaced by the program's "
                           "templates; each replaced sheet is kept as a backup (jas_N-col.css_old) "
                           "in the _layout folder.") +
            kCrLf + kCrLf + QStringLiteral("Do you want to reset the style sheets?     "));
    if (answer != Prompter::Answer::Yes) {
        result.outcome = StyleSheetReset::Outcome::Declined;
        return result;
    }

    const QString layout = Folder_Slash(Folder_EntryPath(folder, QStringLiteral("_layout")));
    const QString templates = QDir(with.programFolder).filePath(QStringLiteral("css")) + u'/';
    // Sets the outcome and reason, tells the user, and returns a copy of result, so each failure
    // path ends with one return.
    const auto fail = [&with, &result](const QString& reason) {
        result.outcome = StyleSheetReset::Outcome::Failed;
        result.reason = reason;
        with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" RESETTING css FILES FAILED !"),
                             QStringLiteral("The style sheets could not be reset:     ") + kCrLf + kCrLf +
                                 reason);
        return result;
    };

    // Every template first: a missing one must not leave a half-reset layout.
    QList<QByteArray> sources;
    for (int n = 1; n <= kSheetCount; ++n) {
        const QString source = Folder_EntryPath(templates, SheetName(n));
        bool ok = false;
        // The bytes are kept by sheet order, so sources[n - 1] is the template for sheet n.
        sources.append(File_Bytes(source, &ok));
        if (!ok)
            return fail(source + kCrLf + QStringLiteral("Does not exist or cannot be read !"));
    }
    // Runs only after all seven templates have been read, so a missing template leaves the folder
    // untouched.
    if (!QDir().mkpath(layout))
        return fail(layout + kCrLf + QStringLiteral("The folder cannot be made !"));

    for (int n = 1; n <= kSheetCount; ++n) {
        const QString target = Folder_EntryPath(layout, SheetName(n));
        const QByteArray& wanted = sources.at(n - 1);
        // A sheet that does not exist yet is simply written, with no backup.
        if (QFileInfo::exists(target)) {
            bool ok = false;
            const QByteArray current = File_Bytes(target, &ok);
            // An identical sheet is neither backed up nor rewritten, so after two resets in a row
            // the second adds no backups.
            if (ok && current == wanted)
                continue;
            const QString backup = Backup_FreePath(target);
            QString why;
            // An unreadable sheet fails here as well, before any write, because its contents could
            // not be kept.
            if (!ok || !File_CopyReplace(target, backup, &why))
                return fail(target + kCrLf + QStringLiteral("No backup could be made: ") + why);
            result.backups.append(backup);
        }
        QString why;
        // A failure at sheet 4 returns with sheets 1 to 3 already replaced and their backups
        // listed in result.backups.
        if (!BinaryFile_Write(target, wanted, &why))
            return fail(target + kCrLf + why);
    }
    result.outcome = StyleSheetReset::Outcome::Reset;
    // The count covers only the sheets that differed: with two changed sheets it reads "2
    // backup(s)".
    with.status.setText(QStringLiteral(" The seven jas_N-col.css files were reset; ") +
                        QString::number(result.backups.size()) +
                        QStringLiteral(" backup(s) kept in _layout"));
    return result;
}
