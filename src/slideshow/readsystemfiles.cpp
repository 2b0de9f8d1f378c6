#include "slideshow/readsystemfiles.h"

#include "base/prompter.h"
#include "base/result.h"
#include "platform/fileops.h"
#include "platform/textfile.h"
#include "slideshow/cssmarkers.h"
#include "slideshow/legendcodec.h"
#include "slideshow/pageupgrade.h"
#include "slideshow/repair.h"
#include "slideshow/slideshowservices.h"
#include "slideshow/systemfiles.h"
#include "slideshow/updatesystemfiles.h"

#include <QFile>
#include <QStringList>

namespace {

using Text::kCrLf;

// The text after the first start marker up to the first end marker behind it.
// False when either marker is missing: the caller then stops reading, because
// a value taken from a damaged line would be wrong in every later save.
bool Text_Between(const QString& text, const QString& start, const QString& end, QString& value)
{
    const int s = text.indexOf(start);
    if (s < 0)
        return false;
    const int from = s + int(start.size());
    const int e = text.indexOf(end, from);
    if (e < 0)
        return false;
    value = text.mid(from, e - from);
    return true;
}

// A style-sheet value: from position from up to the next ";", trimmed.
bool CssValue_Get(const QString& line, int from, QString& value)
{
    if (from < 0 || from > line.size())
        return false;
    const int e = line.indexOf(u';', from);
    if (e < 0)
        return false;
    value = line.mid(from, e - from).trimmed();
    return true;
}

// The value after the first ":" of a marked line.
bool CssValue_AfterColon(const QString& line, QString& value)
{
    const int c = line.indexOf(u':');
    return c >= 0 && CssValue_Get(line, c + 1, value);
}

// Reads the marked lines of the style sheet into the layout state. False at the
// first marked line whose value cannot be read; values read before it stay.
bool ColumnCssValues_Read(SlideshowServices& with, const QString& cssText)
{
    QString work = cssText;
    work.replace(u'\t', u' ');
    work = Text_Clean(work, true, true, false, false);
    const QStringList lines = work.split(kCrLf);
    for (const QString& line : lines) {
        const CssMarkerRow* marker = CssMarker_ReadOn(line);
        if (!marker)
            continue;
        QString value;
        if (marker->marker == CssMarker::NavigationColor) {
            const int p = line.indexOf(QLatin1String("color:"));
            // One separator character stands between "color:" and the value.
            if (p < 0 || !CssValue_Get(line, p + 7, value))
                return false;
        } else if (!CssValue_AfterColon(line, value)) {
            return false;
        }
        with.document.layout.*(marker->value) = value;
    }
    return true;
}

// True when the file at path holds exactly what writing text would put
// there: opening then leaves it alone (its time, its inode, its backups).
// True when the file holds text, or text but for lines a save fills in: those
// are the save's to write, and a page on disk keeps what its last save put
// there (an opening has nothing new for them).
bool File_HoldsText(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray held = file.size() > 0 ? file.read(file.size()) : file.readAll();
    const QByteArray wanted = TextFile_EncodeLine(text);
    return held == wanted || Pages_DifferOnlyInFilledLines(QByteArrayView(held), QByteArrayView(wanted));
}

// Shows the protection state as the layout editor's protection commands do,
// without adding or removing any include.
void Protection_Show(SlideshowServices& with, bool isProtected)
{
    with.document.layout.SlideshowProtected = isProtected;
    if (isProtected) {
        with.layoutEditor.txtReplace[7] = QStringLiteral(" Slideshow is protected (DoubleClick to change)");
        with.layoutEditor.protectionColour = QStringLiteral("#960000");
        with.layoutEditor.protectEnabled = false;
        with.layoutEditor.unprotectEnabled = true;
    } else {
        with.layoutEditor.txtReplace[7] =
            QStringLiteral(" Slideshow is not protected (DoubleClick to change)");
        with.layoutEditor.protectionColour = QStringLiteral("#000000");
        with.layoutEditor.protectEnabled = true;
        with.layoutEditor.unprotectEnabled = false;
    }
}

// The reading proper; false when a step fails (the later steps are skipped).
bool SystemFiles_ReadSteps(SlideshowServices& with)
{
    SlideshowProject& ss = with.document.ss;
    ss.PHPtext = Text_Clean(ss.PHPtext, true, true, false, false);

    if (with.flags.SystemFilesCheckPending) {
        ss.PHPtext = SystemFiles_Repair(with, ss.PHPtext);
        if (with.flags.ProgramEnding)
            return false;
    }

    const QString tagged = TaggedText_Build(ss.PHPtext);

    Protection_Show(with, TaggedLine_Get(tagged, 1, true).contains(QLatin1String("login.txt")));
    // The page as cleaned and repaired goes back to disk; a failed write is
    // not worth stopping for, the next save writes it again, but the user is
    // told, as that save will meet the same folder.
    // Entities as every save writes them: a character typed in a UTF-8 editor
    // must reach the UTF-8 page as itself, not as a Windows-1252 byte.
    QString why;
    const QString pageText = Text_ConvertEntities(ss.PHPtext, true);
    if (!File_HoldsText(ss.phpFile, pageText))
        Result_Report(with.prompter, QStringLiteral(" WRITE ERROR !"),
                      QStringLiteral("The repaired page could not be written:     ") + kCrLf + kCrLf +
                          ss.phpFile,
                      Result<>::from(TextFile_Write(ss.phpFile, pageText, &why), why));

    QString title;
    if (!Text_Between(TaggedLine_Get(tagged, 6, true), QStringLiteral("<title>"), QStringLiteral("</title>"),
                      title))
        return false;
    with.layoutEditor.txtReplace[0] = u' ' + title;

    QString cssName;
    if (!Text_Between(TaggedLine_Get(tagged, 9, true), QStringLiteral("_layout/"), QStringLiteral("\")"),
                      cssName))
        return false;
    with.layoutEditor.txtReplace[3] = u' ' + cssName;
    if (cssName.size() < 5 || !cssName.at(4).isDigit())
        return false;
    const int columns = cssName.at(4).digitValue();
    if (columns != with.document.layout.NumberOfColumns) {
        // The repair may have put the default page in place, which links
        // another style sheet than the one read on opening; writing the old
        // sheet's text under the new number would give it the wrong layout.
        with.document.layout.NumberOfColumns = columns;
        ss.CSStext = ColumnCss_Read(with.prompter, with.document.ss, columns);
    }

    QString gradient;
    if (!Text_Between(TaggedLine_Get(tagged, 17, true), QStringLiteral("Img="), QStringLiteral("-->"),
                      gradient))
        return false;
    with.document.layout.BackgroundGradientImageJpg = gradient.trimmed();
    if (!Text_Between(TaggedLine_Get(tagged, 18, true), QStringLiteral("Bgr="), QStringLiteral("-->"),
                      gradient))
        return false;
    with.document.layout.BackgroundGradientJpg = gradient.trimmed();

    with.layoutEditor.txtReplace[1] = u' ' + TaggedLine_Get(tagged, 22, true);
    with.layoutEditor.txtReplace[2] = u' ' + TaggedLine_Get(tagged, 25, true);
    with.layoutEditor.txtReplace[4] = QStringLiteral(" _jas.js");
    with.layoutEditor.txtReplace[5] = QStringLiteral(" _layout");
    with.layoutEditor.txtReplace[6] = QStringLiteral(" UTF-8");

    ss.CSStext = Text_Clean(ss.CSStext, true, true, false, false);
    if (!ColumnCssValues_Read(with, ss.CSStext))
        return false;
    const QString sheet = Folder_EntryPath(
        ss.LayoutFolder, QStringLiteral("jas_%1-col.css").arg(with.document.layout.NumberOfColumns));
    if (!File_HoldsText(sheet, ss.CSStext))
        Result_Report(
            with.prompter, QStringLiteral(" WRITE ERROR !"),
            QStringLiteral("The cleaned style sheet could not be written."),
            Result<>::from(ColumnCss_Write(with, with.document.layout.NumberOfColumns, ss.CSStext, &why),
                           why));

    if (with.flags.LayoutChoicesRefreshPending) {
        emit with.session.layoutChoicesRefreshRequested();
        with.layoutEditor.SavedGradientImageJpg = with.document.layout.BackgroundGradientImageJpg;
        with.layoutEditor.SavedGradientJpg = with.document.layout.BackgroundGradientJpg;
        with.flags.LayoutChoicesRefreshPending = false;
    }
    if (with.flags.LayoutEditorShowPending) {
        with.flags.LayoutEditorShowPending = false;
        emit with.session.layoutEditorRequested();
    }
    return true;
}

} // namespace

QString TaggedText_Build(const QString& phpText)
{
    const QStringList lines = phpText.split(kCrLf);
    QString tagged;
    tagged.reserve(phpText.size() + lines.size() * 7);
    int n = 0;
    for (const QString& line : lines) {
        ++n;
        tagged += u'[';
        tagged += QString::number(n).rightJustified(3, u'0');
        tagged += u']';
        tagged += Text_Clean(line, false, false, false, false);
        tagged += kCrLf;
    }
    return Text_Clean(tagged, true, true, false, false);
}

QString TaggedLine_Get(const QString& tagged, int n, bool decode)
{
    if (!tagged.startsWith(QLatin1String("[0")) || n < 0)
        return {};
    const QString tag = u'[' + QString::number(n).rightJustified(3, u'0') + u']';
    const int t = tagged.indexOf(tag);
    if (t < 0)
        return {};
    const int from = t + int(tag.size());
    int end = tagged.indexOf(kCrLf, from);
    if (end < 0)
        end = int(tagged.size());
    const QString line = tagged.mid(from, end - from);
    return decode ? Text_ConvertEntities(line, false) : line;
}

void SystemFiles_Read(SlideshowServices& with)
{
    with.flags.ReadingSystemFiles = true;
    with.status.setText(QStringLiteral(" Reading system files..."));
    const bool done = SystemFiles_ReadSteps(with);
    with.flags.ReadingSystemFiles = false;
    if (!done)
        return;
    with.document.changed = true;
    with.status.setText(QStringLiteral(" System files successfully read..."));
}
