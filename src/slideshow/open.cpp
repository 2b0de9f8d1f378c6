#include "slideshow/open.h"

#include "base/prompter.h"
#include "base/result.h"
#include "base/statecolours.h"
#include "platform/fileops.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/javalist.h"
#include "slideshow/legendblock.h"
#include "slideshow/legendcodec.h"
#include "slideshow/pageupgrade.h"
#include "slideshow/readsystemfiles.h"
#include "slideshow/slideshowservices.h"
#include "slideshow/systemfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

using Text::kCrLf;
const QString kApplicationTitle = QStringLiteral("Pelmark");
const QString kListStart = QStringLiteral("images : [");
const QString kFileInfoStart = QStringLiteral("<br><font style='font-size:");

// A text file read line by line, lines trimmed of blanks (TABs stay), each
// followed by CR LF; empty when the file cannot be read. One pass into one
// buffer, breaks taken as TextFile_SplitLines takes them: the JavaScript of a
// large slideshow is megabytes, and a list of its lines would copy it twice.
// A file of plain ASCII (as Pelmark writes it: every other character as an
// entity) is trimmed straight from its bytes, without a decoded copy first.
template <typename Char, typename Append> void Lines_Trim(const Char* s, qsizetype n, Append appendRun)
{
    const auto appendLine = [&appendRun, s](qsizetype a, qsizetype b) {
        while (a < b && s[a] == ' ')
            ++a;
        while (b > a && s[b - 1] == ' ')
            --b;
        appendRun(a, b);
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Char c = s[i];
        if (c != '\r' && c != '\n')
            continue;
        appendLine(start, i);
        if (c == '\r' && i + 1 < n && s[i + 1] == '\n')
            ++i;
        else if (c == '\n' && i + 1 < n && s[i + 1] == '\r' && (i + 2 >= n || s[i + 2] != '\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        appendLine(start, n);
}

QString TextFile_ReadTrimmed(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    const char* b = bytes.constData();
    const qsizetype n = bytes.size();
    QString out;
    if (std::all_of(b, b + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.reserve(n + 2);
        Lines_Trim(b, n, [&out, b](qsizetype from, qsizetype to) {
            out.append(QLatin1StringView(b + from, to - from));
            out.append(kCrLf);
        });
        return out;
    }
    const QString text = TextFile_DecodeDetect(bytes);
    out.reserve(text.size() + 2);
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    Lines_Trim(s, text.size(), [&out, s](qsizetype from, qsizetype to) {
        out.append(reinterpret_cast<const QChar*>(s + from), to - from);
        out.append(kCrLf);
    });
    return out;
}

void OpenFailure_Show(SlideshowServices& with)
{
    with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR!"),
                         QStringLiteral("Error in Function SlideShowProject_Open "));
}

// Where needle first stands in text from from on, without regard to case, as
// QString::indexOf with Qt::CaseInsensitive finds it. Candidates are found by
// the needle's first character, which must be one no other character folds
// to (a sign, or an ASCII letter other than "k" and "s"): thousands of
// legends are searched on every open.
qsizetype IndexOf_Folded(QStringView text, QStringView needle, qsizetype from = 0)
{
    const char16_t first = needle.at(0).unicode();
    const char16_t other = (first >= u'a' && first <= u'z')   ? char16_t(first - 32)
                           : (first >= u'A' && first <= u'Z') ? char16_t(first + 32)
                                                              : first;
    const qsizetype last = text.size() - needle.size();
    for (qsizetype i = from; i <= last; ++i) {
        const char16_t c = text.at(i).unicode();
        if ((c == first || c == other) &&
            text.sliced(i, needle.size()).compare(needle, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Every "<br>" in any letter case as "<BR>", as QString::replace without
// regard to case does it; a text with none to change is not copied.
void Breaks_Upper(QString& legend)
{
    const QStringView view(legend);
    qsizetype at = 0;
    while ((at = IndexOf_Folded(view, u"<br>", at)) >= 0) {
        if (view.sliced(at, 4) != u"<BR>") {
            legend.replace(QLatin1String("<br>"), QLatin1String("<BR>"), Qt::CaseInsensitive);
            return;
        }
        at += 4;
    }
}

// The stored legend of an entry, from the text between the quotes of its
// second element: the FileInfo suffix cut off, the final full stop put back in
// one form, line breaks as "<BR>".
QString Legend_FromEntryText(const QString& text)
{
    QString legend = text;
    const qsizetype suffix = IndexOf_Folded(legend, kFileInfoStart);
    if (suffix >= 0)
        legend.truncate(suffix);
    if (legend.isEmpty() || IndexOf_Folded(legend, u"This image is NOT included") >= 0)
        legend = QStringLiteral("legend.");
    if (legend.endsWith(QLatin1String("<BR>"), Qt::CaseInsensitive))
        legend.chop(4);
    legend = Text_Clean(legend, false, false, false, true);
    if (legend.endsWith(u'.'))
        legend.chop(1);
    legend = Text_Clean(legend, false, false, false, true);
    Breaks_Upper(legend);
    if (!legend.endsWith(u'.') && !legend.endsWith(u'!') && !legend.endsWith(u'?'))
        legend += u'.';
    return legend;
}

// The image files of folder (ending with "/") in the image file list's order:
// the list's own when it shows that folder, else the folder read here.
QStringList ImageFiles_Of(const ImageFileList& files, const QString& folder)
{
    if (Paths_WithSlash(files.path()) == folder)
        return files.items();
    return FolderListing::NamesAndKinds(QDir::cleanPath(folder)).visibleFiles(files.pattern());
}

} // namespace

bool JavaScript_ReadTemplates(SlideshowServices& with)
{
    const QString css = Paths_WithSlash(with.programFolder) + QStringLiteral("css/");
    QString message;
    QString text;
    if (QFileInfo(css + QStringLiteral("js_left.txt")).isFile() &&
        TextFile_Read(css + QStringLiteral("js_left.txt"), text)) {
        with.document.ss.jsLeftBlock = text;
        if (QFileInfo(css + QStringLiteral("js_right.txt")).isFile() &&
            TextFile_Read(css + QStringLiteral("js_right.txt"), text)) {
            with.document.ss.RightBlock = text;
            return true;
        }
        message = QStringLiteral("Error: Unable to find js_right.txt");
    } else {
        message = QStringLiteral("Error: Unable to find js_left.txt");
    }
    with.prompter.message(Prompter::Icon::None, Prompter::Buttons::Ok, 1, kApplicationTitle,
                          message + QStringLiteral("     "));
    return false;
}

QString DummyLegendBlock_Build(const QStringList& imageFiles)
{
    QString block;
    for (const QString& name : imageFiles)
        block += u'[' + JsString_Quote(name, false) + QStringLiteral(",\"legend...\"]") + kCrLf;
    return block;
}

// decode: the legend still holds the file's entities (a line of the file);
// the block held in memory is decoded already.
static bool LegendEntry_FromScanned(Prompter& prompter, const LegendBlockEntry& scanned, LegendEntry& entry,
                                    bool decode)
{
    // Names are compared with the files as they are; only the entities that
    // older versions wrote into names are undone ("&" is no part of a valid
    // name, so nothing real can be lost by it).
    QString name = scanned.fileName;
    if (name.contains(u'&'))
        name = Text_ConvertEntities(name, false);
    if (name.isEmpty() || FileTitle_IsInvalid(prompter, name))
        return false;
    entry.fileName = name;
    entry.legend =
        Legend_FromEntryText(decode ? Text_ConvertEntities(scanned.legend, false) : scanned.legend);
    return true;
}

bool LegendEntry_Parse(Prompter& prompter, const QString& rawLine, LegendEntry& entry)
{
    QString line = rawLine.trimmed();
    QList<LegendBlockEntry> scanned;
    if (!LegendBlock_Scan(line, scanned) || scanned.isEmpty())
        return false;
    return LegendEntry_FromScanned(prompter, scanned.first(), entry, true);
}

// The block held in memory: the entries with their legends decoded (in
// place, so that they stand for the block as it is held).
static QString LegendBlock_Held(QList<LegendBlockEntry>& entries)
{
    qsizetype size = 0;
    for (const LegendBlockEntry& e : entries)
        size += e.fileName.size() + e.legend.size() + 16;
    QString block;
    block.reserve(size + size / 8);
    for (LegendBlockEntry& e : entries) {
        if (!block.isEmpty()) {
            block += u',';
            block += kCrLf;
        }
        e.legend = Text_ConvertEntities(e.legend, false);
        block += u'[';
        JsString_AppendQuoted(block, e.fileName, false);
        block += u',';
        JsString_AppendQuoted(block, e.legend, false);
        block += QLatin1String(", \"\"]");
    }
    return block;
}

namespace {

// How many earlier versions of _jas.js and _jas.php opening keeps: _old is
// the file as last opened, _old2 to _old4 the distinct versions before it.
constexpr int kBackupVersions = 4;

QByteArray File_ReadBytes(const QString& path, bool* ok = nullptr)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? file.readAll() : QByteArray();
}

// True when both files could be read and hold the same bytes. Compared piece
// by piece: the script and page of a large slideshow run to megabytes each,
// and holding both whole would raise the opening's peak of memory by twice
// that for a comparison.
bool Files_HoldSameBytes(const QString& a, const QString& b)
{
    QFile one(a);
    QFile two(b);
    if (!one.open(QIODevice::ReadOnly) || !two.open(QIODevice::ReadOnly) || one.size() != two.size())
        return false;
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray x(kPiece, Qt::Uninitialized);
    QByteArray y(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = one.read(x.data(), kPiece);
        const qint64 m = two.read(y.data(), kPiece);
        if (n < 0 || n != m || std::memcmp(x.constData(), y.constData(), size_t(n)) != 0)
            return false;
        if (n == 0)
            return true;
    }
}

// The lines of a file's bytes, split as its text was read (CR LF, LF CR, a
// lone CR or LF ends a line), each as its bytes.
QList<QByteArray> Bytes_SplitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes.at(i + 1) == '\n')
            ++i;
        else if (c == '\n' && i + 1 < n && bytes.at(i + 1) == '\r' && (i + 2 >= n || bytes.at(i + 2) != '\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

// The lines of _jas.js that could not be read, added word for word (their
// bytes as in the file) to the side file. Nothing is added when the side file
// holds them already: opening the same file again must not repeat them.
bool UnreadLines_Keep(SlideshowServices& with, const QList<LegendListLine>& unread, QString& sideFile,
                      QString* why)
{
    sideFile = Folder_EntryPath(with.document.ss.SlideshowFolder, UnreadLinesFile_Name());
    const QList<QByteArray> lines = Bytes_SplitLines(File_ReadBytes(with.document.ss.jsFile));
    QByteArray kept;
    QStringList numbers;
    for (const LegendListLine& line : unread) {
        kept += line.number - 1 < lines.size() ? lines.at(line.number - 1) : TextFile_Encode(line.text);
        kept += "\r\n";
        numbers.append(QString::number(line.number));
    }
    bool readable = true;
    const QByteArray before =
        QFileInfo(sideFile).exists() ? File_ReadBytes(sideFile, &readable) : QByteArray();
    if (!readable) {
        if (why)
            *why = QStringLiteral("The file cannot be read.");
        return false;
    }
    if (before.contains(kept))
        return true;
    QByteArray after = before;
    if (!after.isEmpty() && !after.endsWith('\n'))
        after += "\r\n";
    after += TextFile_Encode(
        QStringLiteral("// ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
        QLatin1String(numbers.size() == 1 ? ": line " : ": lines ") + numbers.join(QStringLiteral(", ")) +
        QStringLiteral(" of _jas.js, which Pelmark could not read:"));
    after += "\r\n";
    after += kept;
    return BinaryFile_Write(sideFile, after, why);
}

void UnreadLines_Tell(SlideshowServices& with, const QList<LegendListLine>& unread, const QString& sideFile)
{
    constexpr int kShown = 10;
    QString list;
    for (qsizetype i = 0; i < unread.size() && i < kShown; ++i)
        list += QStringLiteral("Line ") + QString::number(unread.at(i).number) + QStringLiteral(": ") +
                unread.at(i).text.trimmed() + kCrLf;
    if (unread.size() > kShown)
        list += QStringLiteral("... and ") + QString::number(unread.size() - kShown) +
                QStringLiteral(" more") + kCrLf;
    with.prompter.inform(
        Prompter::Icon::Warning, QStringLiteral(" LINES NOT READ !"),
        QString::number(unread.size()) +
            QLatin1String(unread.size() == 1 ? " line of the image list in _jas.js is"
                                             : " lines of the image list in _jas.js are") +
            QStringLiteral(" no image entry and could not be read:     ") + kCrLf + kCrLf + list + kCrLf +
            QStringLiteral("Every other entry was read. The lines are kept word for word "
                           "in") +
            kCrLf + kCrLf + sideFile + kCrLf + kCrLf +
            QStringLiteral("and an earlier _jas.js_old was left as it was. The next save writes "
                           "_jas.js without them.     "));
}

// Copies file to backupName in the slideshow folder, when it differs from
// the backup there: the backup before it moves to backupName + "2", and so
// on, the oldest of kBackupVersions dropped. So an opening writes nothing
// that would not change, and a good version outlives a bad save and several
// openings. The slideshow opens all the same when the copy fails, but the
// user learns that there is no backup of the file before Pelmark's next save
// replaces it.
void Backup_Write(SlideshowServices& with, const QString& file, const QString& backupName)
{
    const QString backup = Folder_EntryPath(with.document.ss.SlideshowFolder, backupName);
    if (QFileInfo(backup).isFile() && Files_HoldSameBytes(file, backup))
        return;
    QString why;
    bool ok = true;
    if (QFileInfo(backup).isFile()) {
        const auto version = [&with, &backupName](int k) {
            return Folder_EntryPath(with.document.ss.SlideshowFolder, backupName + QString::number(k));
        };
        // Each version takes the content of the one before it, newest last,
        // every step a whole-file replacement: killed at any moment, every
        // backup name still holds a whole version (the oldest one is the
        // one dropped).
        for (int k = kBackupVersions; ok && k >= 3; --k)
            if (QFileInfo(version(k - 1)).isFile())
                ok = File_CopyReplace(version(k - 1), version(k), &why);
        if (ok)
            ok = File_CopyReplace(backup, version(2), &why);
        if (!ok && why.isEmpty())
            why = QStringLiteral("An earlier backup could not be copied aside.");
    }
    if (ok)
        ok = File_CopyReplace(file, backup, &why);
    Result_Report(with.prompter, QStringLiteral(" BACKUP NOT MADE !"),
                  QStringLiteral("No backup copy of ") + QFileInfo(file).fileName() +
                      QStringLiteral(" could be written:     ") + kCrLf + kCrLf + backup,
                  Result<>::from(ok, why));
}

} // namespace

static bool PhpBackup_IsDefaultPage(const SlideshowServices& with, const QString& phpText)
{
    // A page the repair replaced by the default page is no version of the
    // user's own: backing it up would overwrite the backup of the user's page.
    QStringList lines;
    const QString path = Paths_WithSlash(with.programFolder) + QStringLiteral("css/jasphp_template.txt");
    if (!TextFile_ReadLines(path, lines, true))
        return false;
    return Text_Clean(Text_Clean(Lines_Join(lines), true, true, true, false), true, true, false, false) ==
           phpText;
}

Result<> SlideShowProject_Open(SlideshowServices& with, const QString& slideshowFolder)
{
    SlideshowProject& ss = with.document.ss;
    with.flags.ProgramEnding = false;
    const QString folder = Paths_WithSlash(slideshowFolder);
    if (SystemFiles_RefuseLinks(with.prompter, folder))
        return Result<>::failure(SystemFiles_LinkOutside(folder) +
                                 QStringLiteral(": a symbolic link out of the slideshow folder"));
    if (SystemFiles_RefuseUnusable(with.prompter, folder)) {
        QString why;
        const QString path = SystemFiles_Unusable(folder, &why);
        return Result<>::failure(path + QStringLiteral(": ") + why);
    }
    ss.SlideshowFolder = folder;
    ss.jsFile = Folder_EntryPath(ss.SlideshowFolder, QStringLiteral("_jas.js"));

    ss.jsText = TextFile_ReadTrimmed(ss.jsFile);
    with.document.layout.DisplayInterval = JavaScript_GetDisplayInterval(ss.jsText);

    // The list is read as the JavaScript it is, up to the "]" that closes it:
    // entry lines may begin with a TAB, stand several on a line, or hold
    // brackets and line breaks in their strings. A list that cannot be read
    // is refused as a whole: taking what could be read of it would lose the
    // rest at the next save, and the previous slideshow's block must not stay.
    // A file edited by hand may hold a line that is no entry: that line is
    // kept aside and the user told, the rest is read.
    const int start = ss.jsText.indexOf(kListStart, 0, Qt::CaseInsensitive);
    QList<LegendBlockEntry> scanned;
    QList<LegendListLine> unread;
    qsizetype end = -1;
    if (start < 0) {
        OpenFailure_Show(with);
        return Result<>::failure(QStringLiteral("_jas.js holds no image list (no \"images : [\")"));
    }
    if (!LegendList_Scan(ss.jsText, start + kListStart.size(), scanned, end) &&
        !LegendList_ScanForgiving(ss.jsText, start + kListStart.size(), scanned, end, unread)) {
        with.prompter.inform(
            Prompter::Icon::Critical, QStringLiteral(" ERROR!"),
            QStringLiteral("Error in Function SlideShowProject_Open ") + kCrLf + kCrLf +
                QStringLiteral("The image list of _jas.js that begins on line ") +
                QString::number(ss.jsText.left(start).count(kCrLf) + 1) +
                QStringLiteral(" never ends: no line beginning with \"]\" closes it. Nothing "
                               "was changed.     "));
        return Result<>::failure(QStringLiteral("the image list of _jas.js that begins on line ") +
                                 QString::number(ss.jsText.left(start).count(kCrLf) + 1) +
                                 QStringLiteral(" never ends"));
    }
    // Past the list, the script as read only has to show that there was one
    // (the check of the system files asks no more of it): its head up to the
    // list stands for it, rather than megabytes held through the opening's
    // peak of memory.
    ss.jsText = ss.jsText.left(start + kListStart.size());
    QString unreadFile;
    if (!unread.isEmpty()) {
        QString why;
        if (!UnreadLines_Keep(with, unread, unreadFile, &why)) {
            with.prompter.inform(
                Prompter::Icon::Critical, QStringLiteral(" ERROR!"),
                QStringLiteral("Error in Function SlideShowProject_Open ") + kCrLf + kCrLf +
                    QString::number(unread.size()) +
                    QStringLiteral(" line(s) of _jas.js could not be read, and they could not be "
                                   "kept in ") +
                    unreadFile + QStringLiteral(": ") + why + QStringLiteral(" Nothing was changed.     "));
            return Result<>::failure(
                QString::number(unread.size()) +
                QStringLiteral(" line(s) of _jas.js could not be read, and they could not "
                               "be kept in ") +
                unreadFile + QStringLiteral(": ") + why);
        }
    }
    const bool blank = scanned.isEmpty();

    // Only a JavaScript that could be read is worth a backup: a failed open
    // keeps the backup of the last good one, and so does one that left lines
    // out (they are in the side file, the good version stays the backup);
    // without a backup yet, the file as it is becomes the first.
    if (QFileInfo(ss.jsFile).isFile() &&
        (unread.isEmpty() ||
         !QFileInfo::exists(Folder_EntryPath(ss.SlideshowFolder, QStringLiteral("_jas.js_old")))))
        Backup_Write(with, ss.jsFile, QStringLiteral("_jas.js_old"));
    if (!unread.isEmpty())
        UnreadLines_Tell(with, unread, unreadFile);

    if (blank) {
        Slideshow_SetState(with, SlideshowState::Repaired);
        with.prompter.inform(Prompter::Icon::Information, QStringLiteral(" LEGENDS CORRUPT! "),
                             QStringLiteral("Figure legends are corrupt or missing.") + kCrLf + kCrLf +
                                 QStringLiteral("Adding dummy legends to the slideshow..."));
        ss.jsLegendBlock = DummyLegendBlock_Build(ImageFiles_Of(with.files, folder));
        Slideshow_SetState(with, SlideshowState::Examined);
        ss.heldEntries.clear();
        ss.heldEntriesOf.clear();
    } else {
        ss.jsLegendBlock = LegendBlock_Held(scanned);
        ss.heldEntries = std::move(scanned);
        ss.heldEntriesOf = ss.jsLegendBlock;
    }

    JavaScript_ReadTemplates(with);
    // ss.jsText keeps the head of the script as read until the system files
    // are checked, its one reader (it must not be empty). Composing the script anew from
    // the three blocks here would copy megabytes of a large slideshow only to
    // drop them: a save composes the file from the blocks itself.

    ss.phpFile = Folder_EntryPath(ss.SlideshowFolder, QStringLiteral("_jas.php"));
    ss.LayoutFolder = Paths_WithSlash(Folder_EntryPath(ss.SlideshowFolder, QStringLiteral("_layout")));
    ss.PHPtext = TextFile_ReadTrimmed(ss.phpFile);
    // The list a save wrote for visitors without JavaScript goes before the
    // page is cleaned (a copy of megabytes otherwise); the save makes it again.
    // A page with a list is not the default page, which has none.
    const bool hadPictureList = Page_EmptyPictureList(ss.PHPtext);
    ss.PHPtext = Text_Clean(ss.PHPtext, true, true, true, false);

    const int link = ss.PHPtext.indexOf(QLatin1String("_layout/jas_"));
    if (link >= 0 && link + 12 < ss.PHPtext.size() && ss.PHPtext.at(link + 12).isDigit())
        with.document.layout.NumberOfColumns = std::max(1, ss.PHPtext.at(link + 12).digitValue());

    with.flags.SystemFilesCheckPending = true;
    with.flags.LayoutChoicesRefreshPending = true;
    if (QFileInfo(ss.phpFile).isFile() && (hadPictureList || !PhpBackup_IsDefaultPage(with, ss.PHPtext)))
        Backup_Write(with, ss.phpFile, QStringLiteral("_jas.php_old"));

    ss.CSStext = ColumnCss_Read(with.prompter, with.document.ss, with.document.layout.NumberOfColumns);
    SystemFiles_Read(with);
    // Once that check is done the script as read would only hold megabytes
    // of a large slideshow through the session.
    if (!with.flags.SystemFilesCheckPending)
        ss.jsText = QString();
    // Last, so that the status line shows the note on a damaged interval.
    if (const std::optional<QString> was = DisplayInterval_Ensure(with.document.layout))
        with.status.setText(DisplayInterval_ReplacedText(*was));
    if (with.flags.ProgramEnding)
        return Result<>::failure(
            QStringLiteral("a system file could not be read or made (see the messages above)"));
    return Result<>::success();
}

bool JavaFileList_Load(SlideshowServices& with)
{
    with.files.selectAll(false);
    with.document.List1.clear();
    with.mainWindow.Label1 = QStringLiteral("Java File List :");

    // Parse first, then match by name through hashes: a slideshow of
    // thousands of images must not search a list once per entry.
    QList<LegendEntry> entries;
    QList<LegendBlockEntry> scanned;
    // The held block was scanned once on opening: its entries are taken as
    // they were read when the block is still that text; otherwise it is
    // scanned here, and one that another operation left unreadable gives no
    // entries rather than half of them.
    SlideshowProject& ss = with.document.ss;
    if (!ss.jsLegendBlock.isEmpty() && ss.heldEntriesOf.constData() == ss.jsLegendBlock.constData() &&
        ss.heldEntriesOf.size() == ss.jsLegendBlock.size())
        scanned = std::move(ss.heldEntries);
    else
        LegendBlock_Scan(ss.jsLegendBlock, scanned);
    ss.heldEntries.clear();
    ss.heldEntriesOf.clear();
    entries.reserve(scanned.size());
    for (const LegendBlockEntry& one : scanned) {
        LegendEntry entry;
        if (LegendEntry_FromScanned(with.prompter, one, entry, false))
            entries.append(entry);
    }

    const QStringList& files = with.files.items();
    QHash<QString, int> fileIndex;
    fileIndex.reserve(files.size());
    for (int i = 0; i < files.size(); ++i)
        fileIndex.insert(files.at(i).toCaseFolded(), i);

    QStringList javaList;
    QHash<QString, int> firstEntry;
    firstEntry.reserve(entries.size());
    QList<LegendBlockEntry> missing;
    QSet<QString> missingKeys;
    for (int e = 0; e < entries.size(); ++e) {
        const QString key = entries.at(e).fileName.toCaseFolded();
        if (fileIndex.contains(key)) {
            javaList.append(entries.at(e).fileName);
        } else if (!missingKeys.contains(key)) {
            missingKeys.insert(key);
            missing.append({entries.at(e).fileName, entries.at(e).legend});
        }
        firstEntry.insert(key, firstEntry.value(key, e));
    }
    // The legends a save kept for images that were missing then: an image
    // that is back (by the same name) takes its place in the slideshow again,
    // at its end; the others stay kept.
    if (!ss.SlideshowFolder.isEmpty() && !files.isEmpty()) {
        for (const LegendBlockEntry& one : MissingLegends_Read(ss.SlideshowFolder)) {
            LegendEntry entry;
            if (!LegendEntry_FromScanned(with.prompter, one, entry, false))
                continue;
            const QString key = entry.fileName.toCaseFolded();
            if (firstEntry.contains(key) || missingKeys.contains(key))
                continue;
            if (fileIndex.contains(key)) {
                javaList.append(files.at(fileIndex.value(key)));
                entries.append(entry);
                firstEntry.insert(key, int(entries.size() - 1));
            } else {
                missingKeys.insert(key);
                missing.append({entry.fileName, entry.legend});
            }
        }
    }
    ss.missingEntries = missing;
    with.document.List1.setItems(javaList);

    if (files.isEmpty())
        return false;

    QList<ImageFileRecord> records(files.size());
    for (int i = 0; i < files.size(); ++i) {
        ImageFileRecord& record = records[i];
        record.FileName = files.at(i);
        const auto found = firstEntry.constFind(files.at(i).toCaseFolded());
        if (found == firstEntry.constEnd()) {
            record.Legend = Legend_NotIncludedText();
        } else {
            record.InJavaScript = true;
            record.Legend = entries.at(found.value()).legend;
        }
    }
    with.document.ImageFileRecords = records;

    FileLists_Compare(with);
    with.files.setBackColor(StateColour::NotLoaded);
    Slideshow_SetState(with, SlideshowState::Loaded);
    return true;
}
