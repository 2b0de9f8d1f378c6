/*
 * Helpers that opening and saving a slideshow call on its system files. The display interval is
 * read out of the JavaScript text, checked, and reset to 2000 ms when it is not a whole number of
 * seconds from one to nine; the caller reports the old value. Two guards, each a finder plus a
 * Refuse wrapper that shows a critical message and returns true, stop the caller before it writes:
 * one looks for symbolic links leading out of the slideshow folder, the other for system files
 * that cannot be read or, for the two main files, written. The remaining functions load the column
 * style sheet into the project and write and read back the side file of missing legends.
 */
#include "slideshow/systemfiles.h"

#include "base/prompter.h"
#include "platform/fileops.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendblock.h"
#include "slideshow/legendcodec.h"
#include "slideshow/slideshowdocument.h"

#include <QFile>
#include <QFileInfo>

namespace {

using Text::kCrLf;
// Matched as written, spaces and colon included: the interval's digits start right after it.
const QString kIntervalKey = QStringLiteral("timeForSlideInSlideshow : ");

} // namespace

QString Lines_Join(const QStringList& lines)
{
    QString text;
    // Two extra characters per line for CR LF, so the reserve covers the whole result; an empty
    // list gives an empty text.
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += kCrLf;
    }
    return text;
}

QString JavaScript_GetDisplayInterval(const QString& jsText)
{
    // The whole number after the key: four characters would read "12000" as
    // "1200". A missing key gives an empty text, which the caller replaces.
    const int p = jsText.indexOf(kIntervalKey);
    if (p < 0)
        return {};
    const int from = p + int(kIntervalKey.size());
    int to = from;
    // Stops at the first non-digit, at the end of the text or after nine digits;
    // "timeForSlideInSlideshow : 3000," gives "3000".
    while (to < jsText.size() && to - from < 9 && jsText.at(to).isDigit())
        ++to;
    return jsText.mid(from, to - from);
}

bool DisplayInterval_IsValid(const QString& interval)
{
    // "4000" passes; "2500" fails on its tail, "0000" on its first digit, "12000" on its length.
    return interval.size() == 4 && interval.at(0) >= u'1' && interval.at(0) <= u'9' &&
           interval.endsWith(QLatin1String("000"));
}

std::optional<QString> DisplayInterval_Ensure(SlideshowLayout& layout)
{
    if (DisplayInterval_IsValid(layout.DisplayInterval))
        return std::nullopt;
    // Kept before the overwrite so the caller can show what was replaced, e.g. "12000" in
    // DisplayInterval_ReplacedText.
    const QString was = layout.DisplayInterval;
    layout.DisplayInterval = QStringLiteral("2000");
    layout.DisplayTimePerSlideIndex = 1;
    return was;
}

QString DisplayInterval_ReplacedText(const QString& was)
{
    return QStringLiteral(" The display interval '") + was +
           QStringLiteral("' is not 1000 to 9000 ms: using 2000 ms...");
}

QString ColumnCss_Read(Prompter& prompter, SlideshowProject& ss, int columns)
{
    // Three columns give "jas_3-col.css".
    const QString name = QStringLiteral("jas_%1-col.css").arg(columns);
    const QString path = Folder_EntryPath(ss.LayoutFolder, name);
    QStringList lines;
    // A missing or unreadable sheet leaves ss.CSStext as it was.
    if (QFileInfo(path).isFile() && TextFile_ReadLines(path, lines, false)) {
        ss.CSStext = Lines_Join(lines);
        return ss.CSStext;
    }
    prompter.inform(Prompter::Icon::Critical, QStringLiteral(" FATAL ERROR !"),
                    QStringLiteral("Unable to locate the: ") + kCrLf + kCrLf + ss.LayoutFolder + name);
    return {};
}

QString SystemFiles_LinkOutside(const QString& slideshowFolder)
{
    const QString folder = Paths_WithSlash(slideshowFolder);
    static const QStringList kNames{
        QStringLiteral("_jas.js"),         QStringLiteral("_jas.js_old"),   QStringLiteral("_jas.js_old2"),
        QStringLiteral("_jas.js_old3"),    QStringLiteral("_jas.js_old4"),  QStringLiteral("_jas.js_unread"),
        QStringLiteral("_jas.js_missing"), QStringLiteral("_jas.php"),      QStringLiteral("_jas.php_old"),
        QStringLiteral("_jas.php_old2"),   QStringLiteral("_jas.php_old3"), QStringLiteral("_jas.php_old4"),
        QStringLiteral("index.htm"),       QStringLiteral("index.php"),     QStringLiteral("_tmp_url.php"),
        QStringLiteral("_tmp_url.htm"),    QStringLiteral("_layout")};
    // The names missing as written (most backups, the side files) are looked
    // for in one reading of the folder, not one each.
    const QStringList paths = Folder_EntryPaths(folder, kNames);
    // The top-level names are checked first, in the order of kNames; the first outward link wins.
    for (const QString& path : paths) {
        if (QFileInfo(path).isSymLink() && !Path_IsInside(path, folder))
            return path;
    }
    // The last path is read as the _layout folder; when it is no directory its files are not
    // checked.
    const QString layout = Paths_WithSlash(paths.last());
    if (!QFileInfo(layout).isDir())
        return {};
    QStringList names{QStringLiteral("ie.css"), QStringLiteral("fonts.css"),
                      QStringLiteral("background_gradient.jpg")};
    // The seven column sheets, jas_1-col.css to jas_7-col.css.
    for (int n = 1; n <= 7; ++n)
        names.append(QStringLiteral("jas_%1-col.css").arg(n));
    for (const QString& path : Folder_EntryPaths(layout, names)) {
        // Links inside _layout are measured against the slideshow folder, so one pointing into
        // another part of the slideshow is accepted.
        if (QFileInfo(path).isSymLink() && !Path_IsInside(path, folder))
            return path;
    }
    return {};
}

bool SystemFiles_RefuseLinks(Prompter& prompter, const QString& slideshowFolder)
{
    const QString link = SystemFiles_LinkOutside(slideshowFolder);
    if (link.isEmpty())
        return false;
    prompter.inform(Prompter::Icon::Critical, QStringLiteral(" LINK LEADS OUT OF THE SLIDESHOW !"),
                    QStringLiteral("The system file") + kCrLf + kCrLf + link + kCrLf + kCrLf +
                        QStringLiteral("is a symbolic link to ") + Link_Destination(link) +
                        QStringLiteral(", outside the slideshow folder.     ") + kCrLf + kCrLf +
                        QStringLiteral("Pelmark never writes outside the slideshow folder: nothing was "
                                       "written. Replace the link by the file itself and try again.     "));
    return true;
}

QString UnreadLinesFile_Name()
{
    return QStringLiteral("_jas.js_unread");
}

QString MissingLegendsFile_Name()
{
    return QStringLiteral("_jas.js_missing");
}

QString SystemFiles_Unusable(const QString& slideshowFolder, QString* reason)
{
    const QString folder = Paths_WithSlash(slideshowFolder);
    const QString layout = Paths_WithSlash(Folder_EntryPath(folder, QStringLiteral("_layout")));
    QStringList paths{Folder_EntryPath(folder, QStringLiteral("_jas.js")),
                      Folder_EntryPath(folder, QStringLiteral("_jas.php"))};
    for (int n = 1; n <= 7; ++n)
        paths.append(Folder_EntryPath(layout, QStringLiteral("jas_%1-col.css").arg(n)));
    // Any one of the owner, group or other read bits counts as readable by mode.
    constexpr QFileDevice::Permissions kAnyRead =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QFileInfo info(paths.at(i));
        // Files that do not exist are skipped: absence is not a reason to refuse.
        if (!info.isFile())
            continue;
        // By its mode, not only by trying: a file nobody may read is no
        // file to serve or to replace, whoever runs Pelmark.
        QFile file(info.filePath());
        if (!(info.permissions() & kAnyRead) || !file.open(QIODevice::ReadOnly)) {
            if (reason)
                *reason = QStringLiteral("The file cannot be read (") +
                          (file.errorString().isEmpty() || !(info.permissions() & kAnyRead)
                               ? QStringLiteral("no read permission")
                               : file.errorString()) +
                          QStringLiteral(").");
            return info.filePath();
        }
        // Opened only to prove it can be read; nothing is read from it.
        file.close();
        // Only _jas.js and _jas.php, the first two paths, must be writable, by owner bit and for
        // the running process; the style sheets only need to be readable.
        if (i < 2 && (!(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable())) {
            if (reason)
                *reason = QStringLiteral("The file is read-only.");
            return info.filePath();
        }
    }
    return {};
}

bool SystemFiles_RefuseUnusable(Prompter& prompter, const QString& slideshowFolder)
{
    QString reason;
    const QString path = SystemFiles_Unusable(slideshowFolder, &reason);
    if (path.isEmpty())
        return false;
    prompter.inform(
        Prompter::Icon::Critical, QStringLiteral(" SYSTEM FILE NOT USABLE !"),
        QStringLiteral("The system file") + kCrLf + kCrLf + path + kCrLf + kCrLf + reason +
            QStringLiteral("     ") + kCrLf + kCrLf +
            QStringLiteral("Pelmark never replaces such a file: nothing was changed. Give the file "
                           "back its read and write permissions and try again.     "));
    return true;
}

QString MissingLegends_Text(const QList<LegendBlockEntry>& entries)
{
    QString text;
    for (const LegendBlockEntry& e : entries) {
        text += u'[';
        JsString_AppendQuoted(text, e.fileName, true);
        text += u',';
        JsString_AppendQuoted(text, e.legend, false);
        text += QLatin1String(", \"\"],");
        text += kCrLf;
    }
    // Drops the CR LF after the last entry; an empty list stays empty.
    text.chop(kCrLf.size());
    return Text_ConvertEntities(text, true);
}

QList<LegendBlockEntry> MissingLegends_Read(const QString& slideshowFolder)
{
    QList<LegendBlockEntry> entries;
    const QString path = Folder_EntryPath(Paths_WithSlash(slideshowFolder), MissingLegendsFile_Name());
    QString text;
    // A missing file, a failed read or a failed scan all give an empty list, even if some entries
    // were scanned.
    if (!QFileInfo(path).isFile() || !TextFile_Read(path, text) || !LegendBlock_Scan(text, entries))
        return {};
    for (LegendBlockEntry& e : entries)
        e.legend = Text_ConvertEntities(e.legend, false);
    return entries;
}
