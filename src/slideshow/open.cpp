#include "slideshow/open.h"
#include "slideshow/statecolours.h"

#include "app/appstate.h"
#include "app/prompter.h"
#include "legends/legendtext.h"
#include "platform/fileops.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/readsystemfiles.h"

#include <QFileInfo>
#include <QHash>
#include <QStringList>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kApplicationTitle = QStringLiteral("Pelmark");
const QString kNotIncluded = QStringLiteral("This image is NOT included in the Slideshow..!");
const QString kListStart = QStringLiteral("images : [");
// The image list ends at a line ending "]," whose next line begins with a TAB.
const QString kListEnd = QStringLiteral("],\r\n\t");
const QString kIntervalKey = QStringLiteral("timeForSlideInSlideshow : ");
const QString kFileInfoStart = QStringLiteral("<br><font style='font-size:");

QString Lines_Join(const QStringList& lines)
{
    QString text;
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

// A text file read line by line, lines trimmed of blanks (TABs stay), each
// followed by CR LF; empty when the file cannot be read.
QString TextFile_ReadTrimmed(const QString& path)
{
    QStringList lines;
    if (!TextFile_ReadLines(path, lines, true))
        return {};
    return Lines_Join(lines);
}

void OpenFailure_Show(AppState& app)
{
    app.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR!"),
                        QStringLiteral("Error in Function SlideShowProject_Open "));
}

// The stored legend of an entry, from the text between the quotes of its
// second element: the FileInfo suffix cut off, the final full stop put back in
// one form, line breaks as "<BR>".
QString Legend_FromEntryText(const QString& text)
{
    QString legend = text;
    const int suffix = legend.indexOf(kFileInfoStart, 0, Qt::CaseInsensitive);
    if (suffix >= 0)
        legend.truncate(suffix);
    if (legend.isEmpty() || legend.contains(QLatin1String("This image is NOT included"), Qt::CaseInsensitive))
        legend = QStringLiteral("legend.");
    if (legend.endsWith(QLatin1String("<BR>"), Qt::CaseInsensitive))
        legend.chop(4);
    legend = Text_Clean(legend, false, false, false, true);
    if (legend.endsWith(u'.'))
        legend.chop(1);
    legend = Text_Clean(legend, false, false, false, true);
    legend.replace(QLatin1String("<br>"), QLatin1String("<BR>"), Qt::CaseInsensitive);
    if (!legend.endsWith(u'.') && !legend.endsWith(u'!') && !legend.endsWith(u'?'))
        legend += u'.';
    return legend;
}

} // namespace

QString JavaScript_GetDisplayInterval(const QString& jsText)
{
    // A missing key reads from the start of the text, as it always has; the
    // next save then finds nothing to replace.
    const int p = jsText.indexOf(kIntervalKey);
    return jsText.mid((p < 0 ? -1 : p) + int(kIntervalKey.size()), 4);
}

bool JavaScript_ReadTemplates(AppState& app)
{
    app.ss.SlideshowFolder = Paths_WithSlash(app.File1.path());
    const QString css = Paths_WithSlash(app.ProgramFolder) + QStringLiteral("css/");
    QString message;
    QString text;
    if (QFileInfo(css + QStringLiteral("js_left.txt")).isFile() &&
        TextFile_Read(css + QStringLiteral("js_left.txt"), text)) {
        app.ss.jsLeftBlock = text;
        app.prompter.yield();
        if (QFileInfo(css + QStringLiteral("js_right.txt")).isFile() &&
            TextFile_Read(css + QStringLiteral("js_right.txt"), text)) {
            app.ss.RightBlock = text;
            app.prompter.yield();
            return true;
        }
        message = QStringLiteral("Error: Unable to find js_right.txt");
    } else {
        message = QStringLiteral("Error: Unable to find js_left.txt");
    }
    app.prompter.message(Prompter::Icon::None, Prompter::Buttons::Ok, 1, kApplicationTitle,
                         message + QStringLiteral("     "));
    return false;
}

QString ColumnCss_Read(AppState& app, int columns)
{
    const QString name = QStringLiteral("jas_%1-col.css").arg(columns);
    const QString path = Folder_EntryPath(app.ss.LayoutFolder, name);
    QStringList lines;
    if (QFileInfo(path).isFile() && TextFile_ReadLines(path, lines, false)) {
        app.ss.CSStext = Lines_Join(lines);
        app.prompter.yield();
        return app.ss.CSStext;
    }
    app.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" FATAL ERROR !"),
                        QStringLiteral("Unable to locate the: ") + kCrLf + kCrLf + app.ss.LayoutFolder + name);
    return {};
}

QString DummyLegendBlock_Build(const AppState& app)
{
    QString block;
    for (const QString& name : app.File1.items())
        block += QStringLiteral("[\"") + name + QStringLiteral("\",\"legend...\"]") + kCrLf;
    return block;
}

bool LegendEntry_Parse(Prompter& prompter, const QString& rawLine, LegendEntry& entry)
{
    const QString separator = QStringLiteral("/-/");
    QString line = rawLine;
    line.replace(QLatin1String("\",\""), separator);
    if (!line.startsWith(QLatin1String("[\"")) || Text_Clean(line, false, false, false, false).size() < 10)
        return false;

    QString bare = line;
    bare.remove(u'"');
    bare.remove(u'[');
    const QStringList parts = bare.split(separator);
    if (parts.size() < 2)
        return false;
    const QString name = parts.at(0);
    // What followed the name: it must be there and close the entry.
    const QString rest = parts.size() == 2 ? parts.at(1) : parts.at(1) + parts.last();
    if (name.isEmpty() || rest.isEmpty())
        return false;
    if (FileTitle_IsInvalid(prompter, name) || !rest.contains(u']'))
        return false;

    // The legend is the second element alone: the text between its quotes.
    // Taking the rest of the line put the closing ", ""]," of entries without
    // the FileInfo suffix into the legend, and every save spread it further.
    const int from = line.indexOf(separator) + int(separator.size());
    int to = line.indexOf(u'"', from);
    const int nextElement = line.indexOf(separator, from);
    if (to < 0 || (nextElement >= 0 && nextElement < to))
        to = nextElement;
    QString text = to < 0 ? line.mid(from) : line.mid(from, to - from);
    text.remove(u'[');

    entry.fileName = name;
    entry.legend = Legend_FromEntryText(text);
    return true;
}

bool SlideShowProject_Open(AppState& app)
{
    SlideshowProject& ss = app.ss;
    app.ProgramEnding = false;
    ss.SlideshowFolder = Paths_WithSlash(app.File1.path());
    ss.jsFile = Folder_EntryPath(ss.SlideshowFolder, QStringLiteral("_jas.js"));

    ss.jsText = TextFile_ReadTrimmed(ss.jsFile);
    app.prompter.yield();
    app.DisplayInterval = JavaScript_GetDisplayInterval(ss.jsText);
    if (QFileInfo(ss.jsFile).isFile())
        File_CopyReplace(ss.jsFile, Folder_EntryPath(ss.SlideshowFolder, QStringLiteral("_jas.js_old")));

    const int start = ss.jsText.indexOf(kListStart, 0, Qt::CaseInsensitive);
    const int end = ss.jsText.indexOf(kListEnd);
    // An end before the start would leave the block of the previous slideshow
    // in place, and the next save would write it into this folder.
    if (start < 0 || end < 0 || end < start + int(kListStart.size())) {
        OpenFailure_Show(app);
        return false;
    }
    ss.jsLegendBlock = ss.jsText.mid(start + kListStart.size(), end - start - kListStart.size());

    if (Text_Clean(ss.jsLegendBlock, false, false, false, true).trimmed().isEmpty()) {
        app.List1.setBackColor(StateColour::Repaired);
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" LEGENDS CORRUPT! "),
                            QStringLiteral("Figure legends are corrupt or missing.") + kCrLf + kCrLf +
                                QStringLiteral("Adding dummy legends to the slideshow..."));
        ss.jsLegendBlock = DummyLegendBlock_Build(app);
        app.List1.setBackColor(StateColour::Examined);
    } else {
        QStringList kept;
        for (const QString& line : ss.jsLegendBlock.split(kCrLf))
            if (!Text_Clean(line, false, false, false, false).isEmpty())
                kept.append(line);
        ss.jsLegendBlock = Text_NumericReferences(
            Text_ConvertEntities(Text_Clean(Lines_Join(kept), true, true, true, false), false), false);
    }

    JavaScript_ReadTemplates(app);
    ss.jsText = ss.jsLeftBlock + kCrLf + ss.jsLegendBlock + kCrLf + ss.RightBlock;

    ss.phpFile = Folder_EntryPath(ss.SlideshowFolder, QStringLiteral("_jas.php"));
    ss.LayoutFolder = Paths_WithSlash(Folder_EntryPath(ss.SlideshowFolder, QStringLiteral("_layout")));
    ss.PHPtext = TextFile_ReadTrimmed(ss.phpFile);
    app.prompter.yield();
    ss.PHPtext = Text_Clean(ss.PHPtext, true, true, true, false);

    const int link = ss.PHPtext.indexOf(QLatin1String("_layout/jas_"));
    if (link >= 0 && link + 12 < ss.PHPtext.size() && ss.PHPtext.at(link + 12).isDigit())
        app.NumberOfColumns = std::max(1, ss.PHPtext.at(link + 12).digitValue());

    app.SystemFilesCheckPending = true;
    app.LayoutChoicesRefreshPending = true;
    if (QFileInfo(ss.phpFile).isFile())
        File_CopyReplace(ss.phpFile, Folder_EntryPath(ss.SlideshowFolder, QStringLiteral("_jas.php_old")));

    ss.CSStext = ColumnCss_Read(app, app.NumberOfColumns);
    SystemFiles_Read(app);
    return !app.ProgramEnding;
}

bool JavaFileList_Load(AppState& app)
{
    app.File1.selectAll(false);
    app.List1.clear();

    // Parse first, then match by name through hashes: a slideshow of
    // thousands of images must not search a list once per entry.
    QList<LegendEntry> entries;
    const QStringList lines = app.ss.jsLegendBlock.split(kCrLf);
    entries.reserve(lines.size());
    for (const QString& line : lines) {
        LegendEntry entry;
        if (LegendEntry_Parse(app.prompter, line, entry))
            entries.append(entry);
    }

    const QStringList& files = app.File1.items();
    QHash<QString, int> fileIndex;
    fileIndex.reserve(files.size());
    for (int i = 0; i < files.size(); ++i)
        fileIndex.insert(files.at(i).toCaseFolded(), i);

    QStringList javaList;
    QHash<QString, int> firstEntry;
    firstEntry.reserve(entries.size());
    for (int e = 0; e < entries.size(); ++e) {
        const QString key = entries.at(e).fileName.toCaseFolded();
        if (fileIndex.contains(key))
            javaList.append(entries.at(e).fileName);
        firstEntry.insert(key, firstEntry.value(key, e));
    }
    app.List1.setItems(javaList);
    app.prompter.yield();

    if (files.isEmpty())
        return false;

    QList<ImageFileRecord> records(files.size());
    for (int i = 0; i < files.size(); ++i) {
        ImageFileRecord& record = records[i];
        record.FileName = files.at(i);
        const auto found = firstEntry.constFind(files.at(i).toCaseFolded());
        if (found == firstEntry.constEnd()) {
            record.Legend = kNotIncluded;
        } else {
            record.InJavaScript = true;
            record.Legend = entries.at(found.value()).legend;
        }
    }
    app.ImageFileRecords = records;

    FileLists_Compare(app);
    app.File1.setBackColor(StateColour::NotLoaded);
    app.List1.setBackColor(StateColour::Loaded);
    return true;
}
