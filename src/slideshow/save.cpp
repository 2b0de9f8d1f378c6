#include "slideshow/save.h"

#include "base/project.h"
#include "base/prompter.h"
#include "base/result.h"
#include "base/settings.h"
#include "base/statecolours.h"
#include "platform/fileops.h"
#include "platform/folderlisting.h"
#include "platform/textfile.h"
#include "slideshow/displaycopies.h"
#include "slideshow/legendblock.h"
#include "slideshow/legendcodec.h"
#include "slideshow/slideshowdocument.h"
#include "slideshow/systemfiles.h"
#include "slideshow/updatesystemfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <ctime>

namespace {

using Text::kCrLf;
const QString kIntervalKey = QStringLiteral("timeForSlideInSlideshow : ");
const QString kNotSaved = QStringLiteral(" Error! The slideshow project was not saved...");
const QString kNothingLoaded = QStringLiteral(" No slideshow is loaded: there is nothing to save...");

// A template of the program folder's css folder, lines followed by CR LF and
// cleaned of line breaks at both ends.
Result<QString> Template_ReadBlock(const QString& programFolder, const QString& name)
{
    QStringList lines;
    const QString path = Folder_EntryPath(programFolder + QStringLiteral("/css"), name);
    if (!TextFile_ReadLines(path, lines, false))
        return Result<QString>::failure(QStringLiteral("Error: Unable to find ") + name);
    QString text;
    for (const QString& line : lines)
        text += line + kCrLf;
    return Result<QString>::success(Text_Clean(text, true, true, false, false));
}

// js with its first "this.stopSlideshow();" commented out, in place.
void Replay_Activate(QString& js)
{
    static const QString active = QStringLiteral("this.stopSlideshow();");
    if (js.contains(QStringLiteral("//") + active))
        return;
    const qsizetype p = js.indexOf(active, 0, Qt::CaseInsensitive);
    if (p >= 0)
        js.replace(p, active.size(), QStringLiteral("//this.stopSlideshow();//Disable replay"));
}

// js with the display interval set, in place.
void DisplayInterval_Set(const SlideshowLayout& layout, QString& js)
{
    const QString interval =
        DisplayInterval_IsValid(layout.DisplayInterval) ? layout.DisplayInterval : QStringLiteral("2000");
    if (js.indexOf(kIntervalKey) < 0)
        return;
    // The whole number after the key goes, whatever its length.
    const QString old = JavaScript_GetDisplayInterval(js);
    js.replace(kIntervalKey + old, kIntervalKey + interval);
}

// The JavaScript file's text: the three blocks, replay on, the interval set,
// special characters as entities. Built in one buffer and changed in place:
// the text of a large slideshow runs to megabytes, and every whole copy of it
// costs more than the work itself. This is the text before its characters
// become entities; the save turns it into the file's bytes in one pass.
QString JavaScript_ComposeText(SlideshowDocument& document, const std::function<void(const QString&)>& status)
{
    if (const std::optional<QString> was = DisplayInterval_Ensure(document.layout))
        status(DisplayInterval_ReplacedText(*was));
    const SlideshowProject& ss = document.ss;
    QString text;
    text.reserve(ss.jsLeftBlock.size() + ss.jsLegendBlock.size() + ss.RightBlock.size() + 256);
    text += ss.jsLeftBlock;
    text += kCrLf;
    text += ss.jsLegendBlock;
    text += kCrLf;
    text += ss.RightBlock;
    Replay_Activate(text);
    DisplayInterval_Set(document.layout, text);
    return text;
}

QString JavaScript_Compose(SlideshowDocument& document, const std::function<void(const QString&)>& status)
{
    return Text_ConvertEntities(JavaScript_ComposeText(document, status), true);
}

// The file's bytes, encoded block by block: the legend block runs to
// megabytes, and the script's text composed whole would stand beside it and
// the bytes at the save's peak of memory. The replay switch and the interval
// are set on the outer blocks with a mark where the legend block goes; the
// marks searched for hold no line break, so they are found where they would
// be in the whole text. A legend block that holds one of them (a script
// edited by hand) takes the whole text's way.
QByteArray JavaScript_ComposeBytes(SlideshowDocument& document,
                                   const std::function<void(const QString&)>& status)
{
    static const QString replay = QStringLiteral("this.stopSlideshow();");
    constexpr QChar kBlockMark(0xFFFF); // a noncharacter: in no text of a script
    const SlideshowProject& ss = document.ss;
    if (ss.jsLegendBlock.contains(replay, Qt::CaseInsensitive) || ss.jsLegendBlock.contains(kIntervalKey) ||
        ss.jsLeftBlock.contains(kBlockMark) || ss.RightBlock.contains(kBlockMark))
        return Text_EncodeEntitiesLine(JavaScript_ComposeText(document, status));
    if (const std::optional<QString> was = DisplayInterval_Ensure(document.layout))
        status(DisplayInterval_ReplacedText(*was));
    QString outer;
    outer.reserve(ss.jsLeftBlock.size() + ss.RightBlock.size() + 256);
    outer += ss.jsLeftBlock;
    outer += kCrLf;
    outer += kBlockMark;
    outer += kCrLf;
    outer += ss.RightBlock;
    Replay_Activate(outer);
    DisplayInterval_Set(document.layout, outer);
    const qsizetype mark = outer.indexOf(kBlockMark);
    QByteArray bytes;
    bytes.reserve(outer.size() + ss.jsLegendBlock.size() + ss.jsLegendBlock.size() / 8 + 2);
    Text_EncodeEntitiesAppend(QStringView(outer).first(mark), bytes);
    Text_EncodeEntitiesAppend(ss.jsLegendBlock, bytes);
    Text_EncodeEntitiesAppend(QStringView(outer).sliced(mark + 1), bytes);
    bytes.append("\r\n", 2);
    return bytes;
}

QString SaveCheck_Text(const SlideshowDocument& document)
{
    const SlideshowProject& ss = document.ss;
    return QStringLiteral("FATAL ERROR: One or more of the slideshow data files:") + kCrLf + kCrLf +
           QStringLiteral("1. ss.jsLeftBlock = ") + QString::number(ss.jsLeftBlock.size()) + kCrLf +
           QStringLiteral("2. ss.jsLegendBlock = ") + QString::number(ss.jsLegendBlock.size()) + kCrLf +
           QStringLiteral("3. ss.RightBlock = ") + QString::number(ss.RightBlock.size()) + kCrLf +
           QStringLiteral("4. ss.PHPtext php file = ") + QString::number(ss.PHPtext.size()) + kCrLf +
           QStringLiteral("5. ss.CSStext css file = ") + QString::number(ss.CSStext.size()) + kCrLf +
           QStringLiteral("6. Java File List = ") + QString::number(document.List1.count()) +
           QStringLiteral(" files") + kCrLf + QStringLiteral("are missing or empty") + kCrLf + kCrLf +
           QStringLiteral("The slideshow cannot be saved when system files are missing ") +
           QStringLiteral("or no files are included in the Java File list.") + kCrLf + kCrLf +
           QStringLiteral("Before you try to save the slideshow again please check the content of the ") +
           QStringLiteral("_jas.js, _jas.php and the jas_N-col.css files with the") +
           QStringLiteral("Debug tools found under the Debug menu.");
}

// The stored legend of one of the slideshow's images, cleaned for the block,
// found among the records by file name, appended to out. The records keep
// their names whatever the image file list shows: in batch mode it lists every
// file of whatever folder is open, and its indexes no longer match the records.
void SlideshowLegend_Append(const SlideshowDocument& document, const QString& name, QString& out)
{
    const int i = ImageFileRecords_IndexOf(document, name);
    if (i < 0) {
        out += QLatin1String("legend");
        return;
    }
    QString s = Text_Clean(document.ImageFileRecords.at(i).Legend, false, false, false, true);
    if (s.contains(QLatin1String("<br>"), Qt::CaseInsensitive))
        s.replace(QStringLiteral("<br>"), QStringLiteral("<BR>"), Qt::CaseInsensitive);
    out += s;
}

// The legends to keep for images missing from the slideshow's folder: those
// opening found without their image, and those of the Java file list whose
// file has gone since; not those whose image is in the Java file list again.
QList<LegendBlockEntry> MissingLegends_Kept(const SlideshowDocument& document, const FolderListing& folder)
{
    QSet<QString> listed;
    QList<LegendBlockEntry> kept;
    QSet<QString> keptKeys;
    for (const QString& name : document.List1.items()) {
        listed.insert(name.toCaseFolded());
        if (folder.findFile(name))
            continue;
        const int i = ImageFileRecords_IndexOf(document, name);
        if (i >= 0 && !keptKeys.contains(name.toCaseFolded())) {
            keptKeys.insert(name.toCaseFolded());
            kept.append({name, document.ImageFileRecords.at(i).Legend});
        }
    }
    for (const LegendBlockEntry& e : std::as_const(document.ss.missingEntries)) {
        const QString key = e.fileName.toCaseFolded();
        if (!listed.contains(key) && !keptKeys.contains(key)) {
            keptKeys.insert(key);
            kept.append(e);
        }
    }
    return kept;
}

Result<> Save_Fail(SlideshowDocument& document, const SaveServices& with, const QString& reason)
{
    with.status(kNotSaved);
    document.changed = true;
    return Result<>::failure(reason);
}

// The reading of the slideshow's folder: the image file list's held one when
// it is of that folder, else the folder read now into fresh.
const FolderListing& SlideshowFolder_Listing(const SaveServices& with, const QString& folder,
                                             FolderListing& fresh)
{
    if (with.folderList)
        return with.folderList->listingOf(folder, fresh);
    fresh = FolderListing(QDir::cleanPath(folder));
    return fresh;
}

// A file that could not be written: the user learns which and why, and the
// save stops there, so nothing is reported as saved.
// The display copies are made before the system files: when they changed
// or failed, the message says so rather than claiming nothing changed.
Result<> Save_WriteFailed(SlideshowDocument& document, const SaveServices& with, const QString& path,
                          const QString& reason, const DisplayCopiesResult* copies = nullptr)
{
    QString text = QStringLiteral("Unable to write the file     ") + kCrLf + kCrLf + path + kCrLf + kCrLf +
                   reason + kCrLf + kCrLf;
    if (!copies || (copies->ok && copies->made == 0 && copies->removed == 0)) {
        text += QStringLiteral("Nothing was changed: every file of the slideshow keeps its previous "
                               "content. The slideshow project was not saved.     ");
    } else {
        text += QStringLiteral("The system files of the slideshow keep their previous content. The slideshow "
                               "project was not saved.     ") +
                kCrLf + kCrLf +
                QStringLiteral(
                    "Display copies (folder _jas_img): %1 picture(s) remade, %2 old copies removed.     ")
                    .arg(copies->made)
                    .arg(copies->removed);
        if (!copies->ok)
            text += kCrLf + QStringLiteral("They could not all be made: ") + kCrLf + copies->reason + kCrLf +
                    QStringLiteral(
                        "No empty or partial copy was left; the next save makes the missing ones.     ");
    }
    with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" SAVE ERROR !"), text);
    return Save_Fail(document, with, path + QStringLiteral(": ") + reason);
}

} // namespace

namespace {

// The short date, a blank and the long time of locale, without the time-zone
// name ("UTC" means nothing to the visitor).
QString FileDate_Format(const QLocale& locale)
{
    QString time = locale.timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    time.remove(zone);
    return locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + time.trimmed();
}

} // namespace

QString FileDate_Text(const QDateTime& modified)
{
    const QLocale locale = QLocale::system();
    // The file's local time.
    return locale.toString(modified.toLocalTime(), FileDate_Format(locale));
}

FileDateText::FileDateText() : m_locale(QLocale::system()), m_format(FileDate_Format(m_locale))
{
    // Anything that could show fractions of a second ("z") turns the
    // one-entry memory off; files copied together share their second.
    m_wholeSeconds = !m_format.contains(u'z', Qt::CaseInsensitive);
    ::tzset();
}

QString FileDateText::text(qint64 secs, int msecs)
{
    if (m_wholeSeconds && m_haveLast && secs == m_lastSecs)
        return m_last;
    // The C library reads the time zone once (tzset above) and converts
    // without going back to the zone file; the fields are then formatted as
    // they stand, which is all the format asks of them.
    const std::time_t t = std::time_t(secs);
    std::tm local{};
    QString out;
    if (::localtime_r(&t, &local)) {
        const QDate date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        const QTime time(local.tm_hour, local.tm_min, local.tm_sec, msecs);
        if (date.isValid() && time.isValid())
            out = m_locale.toString(QDateTime(date, time, Qt::UTC), m_format);
    }
    if (out.isEmpty()) // a leap second, a year out of range: the slow way
        out = FileDate_Text(QDateTime::fromMSecsSinceEpoch(secs * 1000 + msecs));
    m_lastSecs = secs;
    m_haveLast = true;
    m_last = out;
    return out;
}

QString LegendBlock_Build(const SlideshowDocument& document, const FolderListing& folder,
                          int fileInfoFontSize)
{
    FileDateText dates;
    const QString fontSize = QString::number(fileInfoFontSize);
    const QStringList entries = document.List1.items();
    const qsizetype last = entries.size() - 1;
    // One buffer for the whole block, sized from the block it replaces (the
    // same entries, most of them unchanged) or from a typical entry.
    QString block;
    block.reserve(
        std::max<qsizetype>(document.ss.jsLegendBlock.size() + entries.size() * 8, entries.size() * 256));
    QString legend;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FolderListing::Entry* file = folder.findFile(entries.at(i));
        if (!file)
            continue;
        // The name exactly as on disk: web servers compare names with their
        // letter case, and characters outside ASCII go as \uXXXX escapes so
        // the browser asks for the file by its own (UTF-8) name.
        const QString& name = file->name;
        legend.clear();
        SlideshowLegend_Append(document, name, legend);
        legend += QLatin1String("<br><font style='font-size:");
        legend += fontSize;
        legend += QLatin1String("px'><i>FileInfo: </i><b>");
        legend += name.toUpper();
        legend += QLatin1String("</b><i>, ");
        legend += dates.text(file->modifiedSecs, file->modifiedMsecs);
        legend += QLatin1String("</i></font>");
        block += u'[';
        JsString_AppendQuoted(block, name, true);
        block += u',';
        JsString_AppendQuoted(block, legend, false);
        block += QLatin1String(", \"\"");
        // Each entry carries its own separator, so a missing last file leaves
        // the block ending in "," and a line break; JavaScript accepts the
        // trailing comma and slideshows written so far look exactly like this.
        if (i == last) {
            block += u']';
        } else {
            block += QLatin1String("],");
            block += kCrLf;
        }
    }
    // The block is kept for the whole session: what the estimate reserved
    // beyond its size goes back when it is much (a squeeze is a whole copy).
    if (block.capacity() - block.size() > block.size() / 4)
        block.squeeze();
    return block;
}

QString JavaScript_ActivateReplay(const QString& js)
{
    QString out = js;
    Replay_Activate(out);
    return out;
}

QString JavaScript_SetDisplayInterval(const SlideshowLayout& layout, const QString& js)
{
    QString out = js;
    DisplayInterval_Set(layout, out);
    return out;
}

Result<> JavaScript_Write(SlideshowDocument& document, const SaveServices& with)
{
    SlideshowProject& ss = document.ss;
    if (ss.jsFile.isEmpty())
        return Result<>::failure(QStringLiteral("No slideshow is loaded."));
    const Result<QString> left = Template_ReadBlock(with.programFolder, QStringLiteral("js_left.txt"));
    if (!left)
        return Result<>::failure(left.reason);
    const Result<QString> right = Template_ReadBlock(with.programFolder, QStringLiteral("js_right.txt"));
    if (!right)
        return Result<>::failure(right.reason);
    const QString link = SystemFiles_LinkOutside(ss.SlideshowFolder);
    if (!link.isEmpty())
        return Result<>::failure(
            link + QStringLiteral(": a symbolic link out of the slideshow folder; nothing was written."));
    ss.jsLeftBlock = left.value();
    ss.RightBlock = right.value();
    // The slideshow's own folder, not the one the main window shows: batch
    // mode may show any folder, and a block built from it would lose images.
    const QString folder =
        ss.SlideshowFolder.isEmpty() && with.folderList ? with.folderList->path() : ss.SlideshowFolder;
    FolderListing fresh;
    ss.jsLegendBlock =
        LegendBlock_Build(document, SlideshowFolder_Listing(with, folder, fresh), with.fileInfoFontSize);
    QString writeError;
    if (!TextFile_Write(ss.jsFile, JavaScript_Compose(document, with.status), &writeError))
        return Result<>::failure(ss.jsFile + QStringLiteral(": ") + writeError);
    return Result<>::success();
}

Result<> SlideShowProject_Save(SlideshowDocument& document, const SaveServices& with)
{
    SlideshowProject& ss = document.ss;
    // Nothing loaded is nothing to save, and no damage: no alarm, and the
    // program must not start believing there are unsaved changes.
    if (ss.jsFile.isEmpty() || ss.SlideshowFolder.isEmpty() || !with.loaded) {
        with.status(kNothingLoaded);
        return Result<>::failure(QStringLiteral("no slideshow is loaded: there is nothing to save"));
    }
    ss.CSStext = ColumnCss_Read(with.prompter, ss, document.layout.NumberOfColumns);
    if (ss.jsLeftBlock.isEmpty() || ss.jsLegendBlock.isEmpty() || ss.RightBlock.isEmpty() ||
        ss.PHPtext.isEmpty() || ss.CSStext.isEmpty() || document.layout.NumberOfColumns == 0 ||
        document.List1.count() == 0) {
        // Nothing is written over a project that lacks one of its parts; the
        // unsaved work stays in memory and marked unsaved, so nothing is lost.
        with.prompter.message(Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1,
                              QStringLiteral(" FATAL ERROR !"), SaveCheck_Text(document));
        return Save_Fail(document, with,
                         QStringLiteral("one or more of the slideshow's data files are missing or empty, or "
                                        "the Java file list is empty"));
    }

    document.changed = true;
    if (SystemFiles_RefuseLinks(with.prompter, ss.SlideshowFolder))
        return Save_Fail(
            document, with,
            SystemFiles_LinkOutside(ss.SlideshowFolder) +
                QStringLiteral(": a symbolic link out of the slideshow folder; nothing was written"));
    if (SystemFiles_RefuseUnusable(with.prompter, ss.SlideshowFolder)) {
        QString why;
        const QString path = SystemFiles_Unusable(ss.SlideshowFolder, &why);
        return Save_Fail(document, with,
                         path + QStringLiteral(": ") + why + QStringLiteral(" Nothing was changed."));
    }
    // The slideshow's own folder, read once for the legend block and the
    // legends kept for missing images.
    FolderListing fresh;
    const FolderListing& folder = SlideshowFolder_Listing(with, ss.SlideshowFolder, fresh);
    // The block is made anew from the records: the old one goes first rather
    // than being held beside the new (megabytes each of a large slideshow).
    ss.jsLegendBlock = QString();
    ss.jsLegendBlock = LegendBlock_Build(document, folder, with.fileInfoFontSize);
    if (ss.jsLegendBlock.isEmpty()) {
        with.prompter.message(Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1,
                              QStringLiteral(" EMPTY JAVA TEXT BLOCK !"),
                              QStringLiteral("WARNING: The Java legend text block is empty!     ") + kCrLf +
                                  kCrLf + QStringLiteral("Unable to save a slideshow without content.     "));
        return Save_Fail(document, with, QStringLiteral("the Java legend text block is empty"));
    }

    // As read, the sheet ends with a line break, and the write adds one: without
    // the clean-up every save would lengthen the file by a blank line until the
    // next opening takes it for damaged and puts the default sheets back.
    ss.CSStext = Text_Clean(ss.CSStext, true, true, false, false);
    // The display copies come first, so the page names copies that exist; a
    // failure there never keeps the system files from being saved.
    DisplayCopiesSave copies = with.displayCopies ? with.displayCopies(ss.PHPtext)
                                                  : DisplayCopiesSave{DisplayCopiesResult(), ss.PHPtext};
    // The page's text goes as soon as it is bytes, before the script's text
    // is composed: of a large slideshow each runs to megabytes.
    QByteArray pageBytes = Text_EncodeEntitiesLine(copies.page);
    copies.page = QString();
    QList<QPair<QString, QByteArray>> files{
        {ss.jsFile, JavaScript_ComposeBytes(document, with.status)},
        {ss.phpFile, std::move(pageBytes)},
        {Folder_EntryPath(ss.LayoutFolder,
                          QStringLiteral("jas_%1-col.css").arg(document.layout.NumberOfColumns)),
         TextFile_EncodeLine(ss.CSStext)}};
    const QString css = with.programFolder + QStringLiteral("/css");
    for (const QString& name : {QStringLiteral("index.htm"), QStringLiteral("index.php")}) {
        const QString target = Folder_EntryPath(ss.SlideshowFolder, name);
        QFile source(Folder_EntryPath(css, name));
        if (!source.open(QIODevice::ReadOnly))
            return Save_WriteFailed(document, with, target,
                                    QStringLiteral("The template ") + source.fileName() +
                                        QStringLiteral(" cannot be read: ") + source.errorString(),
                                    &copies.result);
        files.append({target, source.readAll()});
    }
    // The legends of images that are not in the folder go into the side file
    // beside _jas.js (the page cannot show them), where the next opening
    // finds them when the image is back.
    const QList<LegendBlockEntry> kept = MissingLegends_Kept(document, folder);
    const QString keptPath = Folder_EntryPath(ss.SlideshowFolder, MissingLegendsFile_Name());
    bool dropKeptFile = false;
    if (!kept.isEmpty()) {
        const QByteArray bytes = TextFile_EncodeLine(MissingLegends_Text(kept));
        QFile old(keptPath);
        if (!old.open(QIODevice::ReadOnly) || old.readAll() != bytes)
            files.append({keptPath, bytes});
    } else {
        dropKeptFile = QFileInfo(keptPath).isFile();
    }
    // Every file is written and checked beside its old one first; only then
    // are they all put in place, so a failure (a full disk) changes nothing.
    FileBatch batch;
    QString reason;
    for (const auto& file : std::as_const(files)) {
        if (!batch.add(file.first, file.second, &reason))
            return Save_WriteFailed(document, with, file.first, reason, &copies.result);
    }
    QString failed;
    if (!batch.commit(&failed, &reason))
        return Save_WriteFailed(document, with, failed, reason, &copies.result);

    // Every legend the side file held is in _jas.js again.
    if (dropKeptFile)
        QFile::remove(keptPath);
    ss.missingEntries = kept;

    document.changed = false;
    with.status(QStringLiteral(" The slideshow project was successfully saved...") +
                (kept.isEmpty()
                     ? QString()
                     : QStringLiteral(" ") + QString::number(kept.size()) +
                           QLatin1String(kept.size() == 1 ? " legend" : " legends") +
                           QStringLiteral(" of missing images kept in ") + MissingLegendsFile_Name()));
    if (with.reportCopies)
        with.reportCopies(copies.result);
    return Result<>::success();
}
