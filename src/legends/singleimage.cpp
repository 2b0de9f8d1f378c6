#include "legends/singleimage.h"

#include "app/appstate.h"
#include "base/prompter.h"
#include "legends/legendtext.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Text::kCrLf;

} // namespace

void FileList_SelectByName(ListModel& list, const QString& name, bool keep)
{
    if (!keep)
        list.selectAll(false);
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i).compare(name, Qt::CaseInsensitive) == 0)
            list.setSelected(i, true);
    if (!keep)
        return;
    for (int i = 0; i < list.count(); ++i) {
        if (list.isSelected(i) && !list.isSelected(i + 1)) {
            for (int j = i + 1; j < list.count(); ++j)
                list.setSelected(j, false);
            break;
        }
    }
}

QString SingleImage_Legend(const AppState& app, const QString& fileName, bool* found)
{
    const int r = ImageFileList_IndexOf(app, fileName);
    const bool ok = r >= 0 && r < app.ImageFileRecords.size();
    if (found)
        *found = ok;
    return ok ? Legend_ConvertBreaks(app.ImageFileRecords.at(r).Legend, false) : QString();
}

bool SingleImage_Accept(AppState& app, const QString& fileName, QString& editText, bool& legendEdited)
{
    app.SlideshowChanged = true;
    if (legendEdited) {
        if (app.prompter.message(Prompter::Icon::Warning, Prompter::Buttons::YesNo, 1,
                                 QStringLiteral(" OVERWRITE WARNING !"),
                                 QStringLiteral("Save changes?     ")) != Prompter::Answer::Yes)
            return false;
        legendEdited = false;
    }
    const QString trimmed = Blanks_Trim(editText);
    if (!trimmed.endsWith(u'.'))
        editText = trimmed + u'.';
    const int r = ImageFileList_IndexOf(app, fileName);
    if (r >= 0) {
        if (app.ImageFileRecords.size() <= r)
            app.ImageFileRecords.resize(app.File1.count());
        app.ImageFileRecords[r].Legend = Legend_ConvertBreaks(editText, true);
    }
    JavaScript_WriteList(app);
    return true;
}

void SingleImage_Include(AppState& app, const QString& fileName)
{
    if (JavaFileList_IndexOf(app, fileName) >= 0) {
        SingleImage_Refresh(app);
        return;
    }
    JavaScript_AddFile(app, fileName);
}

void SingleImage_Refresh(AppState& app)
{
    FileLists_Compare(app);
    JavaScript_WriteList(app);
}

void SingleImage_Remove(AppState& app, const QString& fileName)
{
    JavaScript_RemoveFile(app, fileName);
    if (app.List1.count() > 0)
        app.ss.jsLegendBlock = LegendBlock_Build(app);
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
        if (c == u'<' && !tag)
            out += QLatin1String("&lt;");
        else
            out += c;
    }
    return out;
}

QString LegendPage_Text(const AppState& app, const QString& fileName, const QString& editText)
{
    const QFileInfo info(app.File1.path() + u'/' + fileName);
    const QString date =
        info.exists() ? info.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : QString();
    const QString legend = Html_EscapeStrayLessThan(Legend_ConvertBreaks(editText, true));
    return QStringLiteral("<HTML><HEAD></HEAD><BODY>") + kCrLf +
           QStringLiteral("<font style=\"font-family:Verdana;font-size: 11px;\">") + kCrLf + legend +
           QStringLiteral("<br><font style='font-size:") + QString::number(app.FileInfoFontSize) +
           QStringLiteral("px'>") + QStringLiteral("<i>FileInfo: ") + QStringLiteral("</i><b>") +
           fileName.toUpper() + QStringLiteral("</b><i>") + QStringLiteral(", ") + date +
           QStringLiteral("</i></font>") + kCrLf + QStringLiteral("</BODY></HTML>");
}

QString LegendPage_Write(const AppState& app, const QString& fileName, const QString& editText,
                         QString* error)
{
    const QString folder = Paths_CacheFolder();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Unable to create the folder ") + folder;
        return QString();
    }
    const QString path = QDir(folder).filePath(QStringLiteral("pelmark-tmp.htm"));
    if (!TextFile_Write(path, Text_NumericReferences(LegendPage_Text(app, fileName, editText), true), error))
        return QString();
    return path;
}
