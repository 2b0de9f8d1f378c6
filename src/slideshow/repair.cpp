/*
 * Examines and repairs a slideshow's system files on their first reading after an open.
 * SystemFiles_Repair runs a fixed sequence on a cleaned copy of the page and returns it: the style
 * sheets from the program's css templates, inserted viewport, favicon and gradient lines, the
 * UTF-8 charset, the upgrade to the current page template, a check of the JavaScript blocks, the
 * style-sheet link and finally the line count. Each step that changes something calls
 * Repaired_Mark, which sets the Repaired state and LayoutEditorShowPending; the final check reads
 * that flag to keep the red state. Empty JavaScript blocks end the program and skip the last two
 * steps.
 */
#include "slideshow/repair.h"

#include "base/prompter.h"
#include "base/statecolours.h"
#include "platform/fileops.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/pageupgrade.h"
#include "slideshow/showfile.h"
#include "slideshow/slideshowservices.h"
#include "slideshow/systemfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using Text::kCrLf;
const QString kPageCorrected = QStringLiteral(" PHP FILE CORRECTED ! ");
// Looked for with contains, so only this exact text counts as present; a viewport line worded
// otherwise leaves the page to get this one inserted.
const QString kViewportLine =
    QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
const QString kFaviconLine =
    QStringLiteral("<link rel=\"icon\" href=\"../../_shared/favicon.ico\" type=\"image/ico\">");
// A missing or unreadable file reads as an empty array, which StyleSheets_Repair compares byte for
// byte with the template.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Old page layouts lack some lines; more than this many is not one of ours.
constexpr int kPageLines = 43;
// Style sheets within this many bytes of their template count as current.
constexpr qint64 kCssTolerance = 10;

// A sheet's size as it would be with CR LF line ends: a sheet saved with LF
// (or LF CR) ends by another editor is the same sheet, not a damaged one.
qint64 Css_CrLfSize(const QString& path)
{
    const QByteArray bytes = readAll(path);
    qint64 size = bytes.size();
    // Only the line breaks matter, so jump from one to the next with memchr
    // instead of looking at every byte.
    const char* const end = bytes.constData() + bytes.size();
    // next returns the next byte c at or after from, or end when there is none, so end also marks
    // "no more breaks".
    const auto next = [end](const char* from, char c) {
        const void* hit = std::memchr(from, c, std::size_t(end - from));
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* cr = next(bytes.constData(), '\r');
    const char* lf = next(bytes.constData(), '\n');
    // Each pass takes the earlier of the next CR and the next LF. CR LF and a lone LF CR already
    // take two bytes; any other break adds one. Example: "a\nb" gives 3 + 1 = 4, as "a\r\nb"
    // would; "a\n\r\nb" counts the LF alone (+1) and keeps the CR LF as it is, giving 6.
    for (const char* at = std::min(cr, lf); at != end; at = std::min(cr, lf)) {
        const char* after = at + 1;
        if (*at == '\r' && after < end && *after == '\n')
            ++after;
        else if (*at == '\n' && after < end && *after == '\r' && (after + 1 >= end || after[1] != '\n'))
            ++after;
        else
            ++size;
        // Only a pointer that this break consumed is searched again; the other still holds a later
        // hit, so each byte is scanned at most once per character.
        if (cr < after)
            cr = next(after, '\r');
        if (lf < after)
            lf = next(after, '\n');
    }
    return size;
}

// CssName(3) gives "jas_3-col.css"; the seven sheets are numbered 1 to 7.
QString CssName(int n)
{
    return QStringLiteral("jas_%1-col.css").arg(n);
}

// SystemFiles_ReadSteps opens the layout editor when it finds LayoutEditorShowPending set, and
// PageLength_Check leaves the red state in place because of it.
void Repaired_Mark(SlideshowServices& with)
{
    Slideshow_SetState(with, SlideshowState::Repaired);
    with.flags.LayoutEditorShowPending = true;
}

// page with lines inserted after the line that holds afterMarker, the page
// going on from backUp characters before beforeMarker; the text between is
// dropped. False when a marker is missing or they stand the wrong way round:
// such a page is left for the line count to judge.
bool Lines_Insert(QString& page, const QString& afterMarker, const QString& lines,
                  const QString& beforeMarker, int backUp)
{
    const int a = page.indexOf(afterMarker);
    const int b = page.indexOf(beforeMarker);
    // With backUp 0 the test b < 0 is the missing-marker case; with a larger backUp it also
    // refuses a marker that stands too near the page start to back up from.
    if (a < 0 || b < backUp)
        return false;
    // The head ends two characters past afterMarker, which is the CR LF when the marker ends its
    // line, clamped to the page end. Example: with "<head>" at 0, headEnd is 8 and the lines go
    // right after "<head>\r\n".
    const int headEnd = std::min(int(page.size()), a + int(afterMarker.size()) + 2);
    // The text kept from beforeMarker on must start at or after the head end; otherwise the two
    // parts would overlap.
    if (b < headEnd)
        return false;
    page = Text_Clean(page.left(headEnd) + lines + page.mid(b - backUp), true, true, false, false);
    return true;
}

// The first backup name of sheet not taken: "jas_1-col.css_old", then
// "_old2", ...: an earlier backup is never overwritten.
QString SheetBackup_FreePath(const QString& sheet)
{
    QString candidate = sheet + QStringLiteral("_old");
    for (int i = 2; QFileInfo::exists(candidate); ++i)
        candidate = sheet + QStringLiteral("_old") + QString::number(i);
    return candidate;
}

// Puts the template sheets back when one of them is missing or damaged. A
// sheet that differs from its template (the user's own colours, say) is first
// kept as a backup beside it; a sheet that cannot be replaced, or not backed
// up, is left as it is and reported. False when any sheet was left so: the
// system files are then not "OK".
bool StyleSheets_Repair(SlideshowServices& with)
{
    // The templates are the numbered sheets in the program folder's css subfolder.
    const QString templates = Paths_WithSlash(with.programFolder) + QStringLiteral("css/");
    // When no sheet needs repair nothing is touched, not even the state, and the sheets count as
    // fine.
    if (!ColumnCssFiles_NeedRepair(with.document.ss.LayoutFolder, templates))
        return true;
    int copied = 0;
    QString failures;
    QStringList backups;
    // Once a repair is needed, all seven sheets are handled, not only the damaged one; each
    // failure adds its own line to failures.
    for (int n = 1; n <= 7; ++n) {
        const QString target = Folder_EntryPath(with.document.ss.LayoutFolder, CssName(n));
        const QString source = templates + CssName(n);
        QString why;
        // The folder test is repeated for each sheet, so a missing layout folder still yields one
        // line for each of the seven.
        if (!QFileInfo(with.document.ss.LayoutFolder).isDir()) {
            why = QStringLiteral("The layout folder does not exist.");
        } else if (QFileInfo(target).isDir()) {
            why = QStringLiteral("A folder stands in its place.");
        } else if (QFileInfo(target).isFile() && readAll(target) == readAll(source)) {
            continue; // the template already: nothing to write
        } else {
            if (QFileInfo(target).isFile()) {
                const QString backup = SheetBackup_FreePath(target);
                // When the backup fails, the sheet is not overwritten; the continue skips the
                // shared failure line below, so the sheet is reported once.
                if (!File_CopyReplace(target, backup, &why)) {
                    why = QStringLiteral("No backup of it could be made (") + why +
                          QStringLiteral("), so it was kept.");
                    failures += kCrLf + target + QStringLiteral(": ") + why;
                    continue;
                }
                backups.append(QFileInfo(backup).fileName());
            }
            // A copy that fails without a reason gets a generic one, so that the check below still
            // reports it.
            if (File_CopyReplace(source, target, &why))
                ++copied;
            else if (why.isEmpty())
                why = QStringLiteral("It cannot be written.");
        }
        if (!why.isEmpty())
            failures += kCrLf + target + QStringLiteral(": ") + why;
    }
    // Marked as repaired whenever a repair was needed, even when every copy failed.
    Repaired_Mark(with);
    // The loaded sheet text is read again for the current column count only when a file on disk
    // changed, so memory and disk agree.
    if (copied > 0)
        with.document.ss.CSStext =
            ColumnCss_Read(with.prompter, with.document.ss, with.document.layout.NumberOfColumns);
    const QString kept = backups.isEmpty()
                             ? QString()
                             : kCrLf + kCrLf +
                                   QStringLiteral("The replaced sheets are kept as backups in the "
                                                  "_layout folder: ") +
                                   backups.join(QStringLiteral(", ")) + QStringLiteral(".");
    // Any failure gives the critical message and false, which keeps PageLength_Check from calling
    // the files OK; sheets that were copied are still reported in that message.
    if (!failures.isEmpty()) {
        with.prompter.inform(
            Prompter::Icon::Critical, QStringLiteral(" CSS FILES NOT CORRECTED !"),
            QStringLiteral("One or more of the css files are missing or corrupt and could not "
                           "be replaced:") +
                kCrLf + failures + kCrLf + kCrLf +
                (copied > 0 ? QString::number(copied) +
                                  QStringLiteral(" other css file(s) were replaced by the "
                                                 "templates.") +
                                  kept + kCrLf + kCrLf
                            : QString()) +
                QStringLiteral("Please check the _layout folder of the slideshow."));
        return false;
    }
    // Nothing copied and nothing failed: no message is shown.
    if (copied == 0)
        return true;
    with.prompter.inform(Prompter::Icon::Information, QStringLiteral(" CSS FILES CORRECTED !"),
                         QStringLiteral("One or more of the css files are missing or corrupt.") + kCrLf +
                             kCrLf + QStringLiteral(" - Updating all seven css files...") + kept + kCrLf +
                             kCrLf +
                             QStringLiteral("After updating the current, corrupt css files some editing "
                                            "of the slideshow layout may be necessary."));
    return true;
}

void Viewport_Repair(SlideshowServices& with, QString& page)
{
    // A page without the line gets it right after the "<head>" line, and what stood between that
    // line and the first "<meta http-equiv=" is dropped. When Lines_Insert refuses, the page stays
    // as it is and no message is shown.
    if (page.contains(kViewportLine))
        return;
    if (!Lines_Insert(page, QStringLiteral("<head>"), kViewportLine + kCrLf,
                      QStringLiteral("<meta http-equiv="), 0))
        return;
    Repaired_Mark(with);
    with.prompter.inform(Prompter::Icon::Information, kPageCorrected,
                         QStringLiteral(" - Adding ViewPort line to _jas.php file."));
}

void Favicon_Repair(SlideshowServices& with, QString& page)
{
    // The favicon line goes right after the line ending in "<![endif]-->", in place of whatever
    // stood before "</head>".
    if (page.contains(kFaviconLine))
        return;
    if (!Lines_Insert(page, QStringLiteral("<![endif]-->"), kFaviconLine + kCrLf, QStringLiteral("</head>"),
                      0))
        return;
    Repaired_Mark(with);
    with.prompter.inform(Prompter::Icon::Information, kPageCorrected,
                         QStringLiteral(" - Adding favicon line to _jas.php file."));
}

void Gradients_Repair(SlideshowServices& with, QString& page)
{
    // Older pages mark the background gradient with "Grd"; renaming it first lets such a page pass
    // the test below without new lines. The rename alone is neither marked nor reported.
    page.replace(QLatin1String("<!--Grd="), QLatin1String("<!--Bgr="));
    if (page.contains(QLatin1String("<!--Img=")) && page.contains(QLatin1String("<!--Bgr=")))
        return;
    // Default gradient file names. backUp 2 makes the page resume at the CR LF in front of the
    // wrapper line, and that CR LF ends the second inserted line.
    const QString lines = QStringLiteral("<!--Img=gradient.jpg-->") + kCrLf +
                          QStringLiteral("<!--Bgr=background_gradient.jpg-->");
    // The page goes on with the line break in front of the wrapper line.
    if (!Lines_Insert(page, QStringLiteral(":Verdana\">"), lines, QStringLiteral("<div id=\"wrapper\">"), 2))
        return;
    Repaired_Mark(with);
    with.prompter.inform(Prompter::Icon::Information, kPageCorrected,
                         QStringLiteral(" - Adding gradient information to _jas.php file."));
}

void Charset_Repair(SlideshowServices& with, QString& page)
{
    // Only the first 2000 characters are checked, case-insensitively, so "charset=UTF-8" or
    // "charset=utf-8" there means there is nothing to do.
    if (page.left(2000).toLower().contains(QLatin1String("charset=utf")))
        return;
    const QString key = QStringLiteral("charset=");
    // A page without any "charset=" (case-sensitive here) is left alone.
    const int p = page.indexOf(key);
    if (p < 0)
        return;
    // The search for '>' starts at the '=' itself. Example: content="text/html;
    // charset=windows-1252"> becomes content="text/html; charset=UTF-8">, because the old value
    // and its closing quote are replaced by UTF-8 and a new quote.
    const int close = page.indexOf(u'>', p + int(key.size()) - 1);
    if (close < 0)
        return;
    page = page.left(p + int(key.size())) + QStringLiteral("UTF-8\"") + page.mid(close);
    Repaired_Mark(with);
    with.prompter.inform(Prompter::Icon::Information, kPageCorrected,
                         QStringLiteral(" - Changing charset to UT-8 in _jas.php file."));
}

// The page must link a column sheet that exists ("jas_a-col.css" never
// does): a wrong link is pointed at the sheet of NumberOfColumns, or at the
// first sheet there is; with no sheet at all it is reported (false).
bool CssLink_Repair(SlideshowServices& with, QString& page)
{
    // Captures whatever stands between "jas_" and "-col.css", so a bad number such as "a" or "12"
    // still matches; only the first link is examined.
    static const QRegularExpression link(QStringLiteral("_layout/jas_([^\"/]*)-col\\.css"));
    const QRegularExpressionMatch m = link.match(page);
    // A page with no such link at all is left to the other steps.
    if (!m.hasMatch())
        return true;
    const QString number = m.captured(1);
    const auto exists = [&with](const QString& n) {
        return QFileInfo(Folder_EntryPath(with.document.ss.LayoutFolder,
                                          QStringLiteral("jas_") + n + QStringLiteral("-col.css")))
            .isFile();
    };
    if (number.size() == 1 && number.at(0) >= u'1' && number.at(0) <= u'7' && exists(number))
        return true;
    QString replacement;
    // The current NumberOfColumns wins when it is 1 to 7 and its sheet exists; otherwise the
    // lowest existing sheet is used. Example: link "jas_a", NumberOfColumns 9, sheets 2 and 5
    // present: the link becomes jas_2 and NumberOfColumns becomes 2.
    if (with.document.layout.NumberOfColumns >= 1 && with.document.layout.NumberOfColumns <= 7 &&
        exists(QString::number(with.document.layout.NumberOfColumns)))
        replacement = QString::number(with.document.layout.NumberOfColumns);
    for (int n = 1; n <= 7 && replacement.isEmpty(); ++n)
        if (exists(QString::number(n)))
            replacement = QString::number(n);
    // Marked as repaired whether or not a sheet could be found to link.
    Repaired_Mark(with);
    if (replacement.isEmpty()) {
        with.prompter.inform(
            Prompter::Icon::Critical, QStringLiteral(" CSS FILE MISSING !"),
            QStringLiteral("The _jas.php file links the style sheet ") + m.captured(0) +
                QStringLiteral(", and the _layout folder holds none of the seven column style "
                               "sheets."));
        return false;
    }
    // Only the captured number is replaced, so the rest of the link keeps its text.
    page.replace(m.capturedStart(1), m.capturedLength(1), replacement);
    with.document.layout.NumberOfColumns = replacement.toInt();
    with.prompter.inform(Prompter::Icon::Information, kPageCorrected,
                         QStringLiteral(" - Linking the existing style sheet _layout/jas_") + replacement +
                             QStringLiteral("-col.css in _jas.php file (it linked ") + m.captured(0) +
                             QStringLiteral(")."));
    return true;
}

QString JavaScript_Errors(const SlideshowProject& ss)
{
    // One line per empty part; an empty result means all four parts are present, which
    // SystemFiles_Repair takes as no fatal error.
    QString errors;
    if (ss.jsText.isEmpty())
        errors += QStringLiteral("The entire Javascript is missing.") + kCrLf;
    if (ss.jsLeftBlock.isEmpty())
        errors += QStringLiteral("The Left Javascript block is empty.") + kCrLf;
    if (ss.RightBlock.isEmpty())
        errors += QStringLiteral("The Right Javascript block is empty.") + kCrLf;
    if (ss.jsLegendBlock.isEmpty())
        errors += QStringLiteral("The Image Legend block is empty.");
    return errors;
}

void PageLength_Check(SlideshowServices& with, QString& page, bool sheetsOk)
{
    // The page counts as valid only with exactly kPageLines lines split at CR LF; any other count
    // puts the default template in its place.
    if (page.split(kCrLf).size() == kPageLines) {
        if (!sheetsOk)
            return; // told already: not OK

        // Red stays once anything was repaired: the analysing message tells
        // the user that red means an auto-repair was made.
        if (!with.flags.LayoutEditorShowPending)
            Slideshow_SetState(with, SlideshowState::Examined);
        const QString gap(9, u' ');
        with.prompter.inform(
            Prompter::Icon::Warning, QStringLiteral(" SYSTEM FILES OK !"),
            QStringLiteral("The following System Files used to format and run the slideshow :") + kCrLf +
                kCrLf + kCrLf + gap + QStringLiteral("[ _jas.php ]") + gap + QStringLiteral("[ _jas.js ]") +
                gap + QStringLiteral("[ jas_(1-6)-col.css ]") + kCrLf + kCrLf + kCrLf +
                QStringLiteral("were analysed / updated and appear to be valid."));
        return;
    }
    Repaired_Mark(with);
    with.prompter.inform(
        Prompter::Icon::Warning, QStringLiteral(" USING DEFAULT SYSTEM FILES !"),
        QStringLiteral(
            "The system files are invalid and cannot be repaired. Using default system files instead.") +
            kCrLf + kCrLf +
            QStringLiteral(" - Replacing the original _jas.php file with a default _jas.php") + kCrLf +
            QStringLiteral(" - Keeping the original _jas.js file..."));
    // When the template cannot be read, the page comes back as it stood, after the message.
    QStringList lines;
    const QString path = Paths_WithSlash(with.programFolder) + QStringLiteral("css/jasphp_template.txt");
    if (!TextFile_ReadLines(path, lines, false))
        return;
    // Built as PageTemplate_Upgrade builds its template: the lines joined with CR LF, one more CR
    // LF, then cleaned.
    page = Text_Clean(lines.join(kCrLf) + kCrLf, true, true, false, false);
    // Shown, not only cleaned up after: the user is told the page was replaced
    // and should see what replaced it.
    ShowFile_NotePadPlus(with.viewer, QString(), page, QStringLiteral("html"), false, QString());
}

void Program_EndFatally(SlideshowServices& with, const QString& errors)
{
    Slideshow_SetState(with, SlideshowState::Repaired);
    with.prompter.inform(
        Prompter::Icon::Critical, QStringLiteral(" FATAL ERROR(S): INVALID JAVASCRIPT !"),
        QStringLiteral("The following errors were detected:") + kCrLf + kCrLf + errors + kCrLf + kCrLf +
            QStringLiteral("The Debug options of the slideshow program may help you identify the "
                           "possible cause(s) of the javascript failure..."));
    Repaired_Mark(with);
    with.prompter.inform(
        Prompter::Icon::Critical, QStringLiteral(" FATAL ERRORS - UNABLE TO REPAIR !"),
        QStringLiteral("Unable to repair the slideshow! Please create a new slideshow:") + kCrLf + kCrLf +
            QStringLiteral("Terminating the slidshow program now...") + kCrLf + kCrLf +
            QStringLiteral("How to retrieve images from the corrupt slideshow:") + kCrLf +
            QStringLiteral("1. Start the slideshow program again...") + kCrLf +
            QStringLiteral("2. Create a NEW slideshow with a NEW name...") + kCrLf +
            QStringLiteral("3. Retrieve the images from the old, corrupt slideshow") + kCrLf +
            QStringLiteral("4. Format the layout and write new legends...") + kCrLf +
            QStringLiteral(
                "5. Delete the old slideshow and change the old link to your slideshow in the html "
                "code..."));
    // The document is marked unchanged so that closing does not offer to save it;
    // SystemFiles_ReadSteps checks ProgramEnding right after the repair and stops reading.
    with.document.changed = false;
    with.flags.ProgramEnding = true;
    emit with.session.closeRequested();
}

} // namespace

bool ColumnCssFiles_NeedRepair(const QString& layoutFolder, const QString& templateFolder)
{
    // Sheets are checked from 7 down to 1. The first missing template stops the check with false,
    // even when a lower-numbered sheet is damaged; the first missing sheet, or one whose CR LF
    // size differs from its template's by more than kCssTolerance bytes, gives true.
    for (int n = 7; n >= 1; --n) {
        const QFileInfo sheet(Folder_EntryPath(layoutFolder, CssName(n)));
        const QFileInfo original(Folder_EntryPath(templateFolder, CssName(n)));
        // Without the template there is nothing to compare with or copy.
        if (!original.isFile())
            return false;
        // Example: a 2400-byte template and a 2350-byte copy with 50 LF-only lines both measure
        // 2400, so the copy counts as current; a colour written "#ffffff" instead of "#fff" adds 3
        // bytes, which is within tolerance.
        if (!sheet.isFile() ||
            std::llabs(Css_CrLfSize(sheet.filePath()) - Css_CrLfSize(original.filePath())) > kCssTolerance)
            return true;
    }
    return false;
}

QString SystemFiles_Repair(SlideshowServices& with, const QString& phpText)
{
    with.document.changed = true;
    with.status.setText(QStringLiteral(" Attempting to repair corrupt/outdated system files..."));
    // The run starts from the Examined state with the pending flag cleared, so the red state and
    // the layout editor follow only repairs made in this run.
    Slideshow_SetState(with, SlideshowState::Examined);
    with.flags.LayoutEditorShowPending = false;

    // Every later step works on this cleaned copy with tabs turned into spaces; the caller's text
    // is not touched.
    QString page = Text_Clean(phpText, true, true, false, false);
    page.replace(u'\t', u' ');

    with.prompter.inform(
        Prompter::Icon::Information, QStringLiteral(" ANALYSING SYSTEM FILES ! "),
        QStringLiteral("Analysing / Updating slideshow system files...") + kCrLf + kCrLf +
            QStringLiteral("In most cases old slideshows are updated automatically. The background "
                           "color turns red when an auto-repair has been performed. ") +
            kCrLf + kCrLf +
            QStringLiteral("You may have to edit the layout of the updated slideshow if the system files "
                           "have been auto-corrected."));

    // The sheets are repaired first because their result feeds the final OK judgement; the line
    // insertions run before the upgrade, which touches only pages of exactly kPageTemplateLines
    // lines.
    const bool sheetsRepaired = StyleSheets_Repair(with);
    Viewport_Repair(with, page);
    Favicon_Repair(with, page);
    Gradients_Repair(with, page);
    Charset_Repair(with, page);
    PageTemplate_Upgrade(with.prompter, with.programFolder, page);

    // Empty JavaScript blocks end the program: the page comes back without the link and length
    // steps, and SystemFilesCheckPending stays set.
    const QString errors = JavaScript_Errors(with.document.ss);
    if (!errors.isEmpty()) {
        Program_EndFatally(with, errors);
        return page;
    }
    // The link repair must come before the length check, because its result, together with the
    // sheets', decides whether the OK message is given.
    const bool sheetLinked = CssLink_Repair(with, page);
    PageLength_Check(with, page, sheetLinked && sheetsRepaired);
    // Cleared only on this path, so later readings of the same open skip the repair.
    with.flags.SystemFilesCheckPending = false;
    return page;
}
