/*
 * Backs the single image window without touching its widgets: reading and storing an image's
 * legend, adding an image to or removing it from the slideshow's Java file list, selecting a file
 * by name in a list, and writing a legend preview page. Legends live in the document's
 * ImageFileRecords, which share their index with the image file list, so each lookup goes through
 * ImageFile_IndexOf first. The include, refresh, accept and remove paths end in the services'
 * writeList, except remove, which rebuilds the legend block instead.
 */
#include "legends/singleimage.h"

#include "base/programflags.h"
#include "base/project.h"
#include "base/prompter.h"
#include "legends/legendservices.h"
#include "legends/legendtext.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/slideshowdocument.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Text::kCrLf;

} // namespace

// Matching ignores case, so "Sea.JPG" selects "sea.jpg"; more than one entry may match.
void FileList_SelectByName(ListModel& list, const QString& name, bool keep)
{
    if (!keep)
        list.selectAll(false);
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i).compare(name, Qt::CaseInsensitive) == 0)
            list.setSelected(i, true);
    if (!keep)
        return;
    // With keep, only the first contiguous run of selected entries survives: with entries 1, 2 and
    // 5 selected, the scan stops at 2 because 3 is unselected, and 3 onwards (so 5) are cleared.
    for (int i = 0; i < list.count(); ++i) {
        if (list.isSelected(i) && !list.isSelected(i + 1)) {
            for (int j = i + 1; j < list.count(); ++j)
                list.setSelected(j, false);
            break;
        }
    }
}

QString SingleImage_Legend(const ImageFileList& imageFiles, const SlideshowDocument& document,
                           const QString& fileName, bool* found)
{
    const int r = ImageFileList_IndexOf(imageFiles, fileName);
    // A file can be in the image list yet past the end of the records; that counts as not found,
    // and no record is read.
    const bool ok = r >= 0 && r < document.ImageFileRecords.size();
    if (found)
        *found = ok;
    return ok ? Legend_ConvertBreaks(document.ImageFileRecords.at(r).Legend, false) : QString();
}

bool SingleImage_Accept(const LegendServices& with, const QString& fileName, QString& editText,
                        bool& legendEdited)
{
    // The document is marked changed before the question, so answering No still leaves it changed.
    with.document.changed = true;
    if (legendEdited) {
        if (with.prompter.message(Prompter::Icon::Warning, Prompter::Buttons::YesNo, 1,
                                  QStringLiteral(" OVERWRITE WARNING !"),
                                  QStringLiteral("Save changes?     ")) != Prompter::Answer::Yes)
            return false;
        // The edited flag clears only on Yes; after No the next Accept asks again.
        legendEdited = false;
    }
    // "Nice view " becomes "Nice view."; text that already ends in "." is left exactly as given,
    // untrimmed.
    const QString trimmed = Blanks_Trim(editText);
    if (!trimmed.endsWith(u'.'))
        editText = trimmed + u'.';
    const int r = ImageFileList_IndexOf(with.imageFiles, fileName);
    if (r >= 0) {
        QList<ImageFileRecord>& records = with.document.ImageFileRecords;
        // Records are grown to the image list's size so index r can be written; a record beyond
        // the list is never created.
        if (records.size() <= r)
            records.resize(with.imageFiles.count());
        records[r].Legend = Legend_ConvertBreaks(editText, true);
    }
    with.writeList();
    return true;
}

void SingleImage_Include(const LegendServices& with, const QString& fileName)
{
    if (JavaFileList_IndexOf(with.document, fileName) >= 0) {
        SingleImage_Refresh(with);
        return;
    }
    with.addFile(fileName);
}

void SingleImage_Refresh(const LegendServices& with)
{
    with.compareLists();
    with.writeList();
}

void SingleImage_Remove(const LegendServices& with, const QString& fileName)
{
    with.removeFile(fileName);
    // When the list is empty afterwards, jsLegendBlock keeps its previous value.
    if (with.document.List1.count() > 0)
        with.document.ss.jsLegendBlock = with.buildLegendBlock();
}

QString Html_EscapeStrayLessThan(const QString& html)
{
    // A browser reads "<" as the start of a tag only before a letter, "/",
    // "!" or "?"; the viewer's parser is stricter and would swallow the text
    // after a "5 < 6" up to the next ">". Written as an entity it shows as
    // the page shows it.
    QString out;
    out.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        const QChar next = i + 1 < html.size() ? html.at(i + 1) : QChar();
        const bool tag = next.isLetter() || next == u'/' || next == u'!' || next == u'?';
        // "5 < 6" becomes "5 &lt; 6" because a space follows; "<b>" stays, and a "<" at the very
        // end is escaped since the null next character is not a letter.
        if (c == u'<' && !tag)
            out += QLatin1String("&lt;");
        else
            out += c;
    }
    return out;
}

QString LegendPage_Text(const ImageFileList& imageFiles, const ProgramFlags& flags, const QString& fileName,
                        const QString& editText)
{
    const QFileInfo info(imageFiles.path() + u'/' + fileName);
    // A file that is not on disk gives an empty date, so the page line ends in ", ".
    const QString date =
        info.exists() ? info.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
    const QString legend = Html_EscapeStrayLessThan(Legend_ConvertBreaks(editText, true));
    return QStringLiteral("<HTML><HEAD></HEAD><BODY>") + kCrLf +
           QStringLiteral("<font style=\"font-family:Verdana;font-size: 11px;\">") + kCrLf + legend +
           QStringLiteral("<br><font style='font-size:") + QString::number(flags.FileInfoFontSize) +
           QStringLiteral("px'>") + QStringLiteral("<i>FileInfo: ") + QStringLiteral("</i><b>") +
           fileName.toUpper() + QStringLiteral("</b><i>") + QStringLiteral(", ") + date +
           QStringLiteral("</i></font>") + kCrLf + QStringLiteral("</BODY></HTML>");
}

QString LegendPage_Write(const ImageFileList& imageFiles, const ProgramFlags& flags, const QString& fileName,
                         const QString& editText, QString* error)
{
    const QString folder = Paths_CacheFolder();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Unable to create the folder ") + folder;
        return QString();
    }
    // The name is fixed, so each view overwrites the page written before.
    const QString path = QDir(folder).filePath(QStringLiteral("pelmark-tmp.htm"));
    // The page passes through Text_NumericReferences before it is written; on failure the empty
    // path tells the caller and error carries the reason.
    if (!TextFile_Write(path,
                        Text_NumericReferences(LegendPage_Text(imageFiles, flags, fileName, editText), true),
                        error))
        return QString();
    return path;
}
