/*
 * Writes the Save menu's text exports: plain lists of the folder's image files, and the legend
 * block of the selected slideshow images. FileList_Save dispatches by kind. Both paths ask for a
 * target through ExportPath_Ask, build every line in memory, write the file in one TextFile_Write
 * call, then pass it to a ProgramStarter and clear the scratch .txt files. The legend block export
 * also checks the selection and the folder's files and sorts the images. It writes the file first
 * and only then replaces the slideshow list and rewrites _jas.js, restoring the list and its sort
 * state when that second write fails.
 */
#include "legends/fileexport.h"

#include "base/helpers.h"
#include "base/programflags.h"
#include "base/project.h"
#include "base/prompter.h"
#include "base/statusline.h"
#include "base/windowstate.h"
#include "legends/legendservices.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"
#include "slideshow/slideshowdocument.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

#include <algorithm>

namespace {

using Text::kCrLf;
const QString kDialogTitle = QStringLiteral("Save File List");
// Both error texts begin with a blank, like every status text here; they go to the status line
// when a write fails or a legend block export is refused.
const QString kLegendNotSaved = QStringLiteral(" Error! The legend block was not saved...");
const QString kListNotSaved = QStringLiteral(" Error! The file list was not saved...");
const QString kApplicationTitle = QStringLiteral("Pelmark");

// The single place the result is built; path and reason default to empty, as a cancel needs.
ExportOutcome Outcome(ExportOutcome::Status status, const QString& path = {}, const QString& reason = {})
{
    return {status, path, reason};
}

// The scratch lists of earlier exports and printouts.
void TmpFolder_DeleteTextFiles()
{
    // A missing scratch folder means nothing to delete; it is not created.
    const QDir dir(Paths_TmpDataFolder());
    if (!dir.exists())
        return;
    // Hidden files match too; only files named *.txt are removed, and a remove that fails is
    // ignored.
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden))
        QFile::remove(info.absoluteFilePath());
}

// Returns a reference, so the caller's assignment updates the setting itself: size-and-date lists
// use SavePathImg, name lists SavePathBatch, the legend block SaveScriptPath.
QString& RememberedPath(PathSettings& paths, FileListKind kind)
{
    switch (kind) {
    case FileListKind::SizeAndDate:
        return paths.SavePathImg;
    case FileListKind::NamesOnly:
        return paths.SavePathBatch;
    case FileListKind::LegendBlock:
        // Every kind is handled; leaving the switch leads to the legend block's key.
        break;
    }
    return paths.SaveScriptPath;
}

// The save dialog with its rules; empty when the user cancelled. A name typed
// without an extension gets ".txt", and since the dialog only checked the
// name as typed, replacing an existing file of the longer name is asked here.
QString ExportPath_Ask(const LegendServices& with, FileListKind kind, bool entities)
{
    QString& remembered = RememberedPath(with.paths, kind);
    QString folder;
    // The legend block's key holds a folder, which is used directly while it still exists; the
    // other keys hold a full file path, which SaveDialog_InitialFolder trims to its folder or
    // replaces with the program folder.
    if (kind == FileListKind::LegendBlock && QFileInfo(remembered).isDir())
        folder = Paths_WithSlash(remembered);
    else
        folder = SaveDialog_InitialFolder(remembered, with.programFolder);
    // The proposed file name comes from FileList_ProposedName whatever the kind.
    QString chosen = with.prompter.saveFile(kDialogTitle, folder + FileList_ProposedName(entities),
                                            QStringLiteral("Text files (*.txt);;All files (*.*)"));
    if (chosen.isEmpty())
        return {};
    // A typed "list" becomes "list.txt"; "list.csv" keeps its suffix and, having been checked by
    // the dialog, is not asked about here.
    if (QFileInfo(chosen).suffix().isEmpty()) {
        chosen += QStringLiteral(".txt");
        // Only Yes goes on; No or closing the box returns empty, which both callers treat as a
        // cancel.
        if (QFileInfo::exists(chosen) &&
            with.prompter.message(Prompter::Icon::Warning, Prompter::Buttons::YesNo, 2,
                                  QStringLiteral(" ") + kDialogTitle,
                                  QFileInfo(chosen).fileName() + QStringLiteral(" already exists.") + kCrLf +
                                      QStringLiteral("Do you want to replace it?")) != Prompter::Answer::Yes)
            return {};
    }
    // The legend block remembers its folder: the folder list sets the same
    // key to every slideshow folder opened, so a folder is what it holds.
    remembered = kind == FileListKind::LegendBlock ? QFileInfo(chosen).absolutePath() : chosen;
    return chosen;
}

// Shared failure path of both exports: the info line goes to the status line, the path and the
// writer's error text to a critical message, and the same reason into the outcome.
ExportOutcome Write_Failed(const LegendServices& with, const QString& path, const QString& reason,
                           const QString& infoLine)
{
    with.status.setText(infoLine);
    with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" FILE NOT SAVED !"),
                         QStringLiteral("The file could not be written:     ") + kCrLf + path + kCrLf +
                             kCrLf + reason);
    return Outcome(ExportOutcome::Status::Failed, path, reason);
}

// The last step of every export: the written file in the user's viewer, the
// scratch lists gone. A viewer that does not start is not worth a message:
// the file is written.
void Export_Finish(const QString& path, ProgramStarter& starter)
{
    // The path goes to xdg-open as its own argument, not as part of a command line.
    starter.start(QStringLiteral("xdg-open"), {path});
    TmpFolder_DeleteTextFiles();
}

// Plain list export. A cancel returns before the folder is read, and the listing is taken at the
// moment of writing, so it shows the folder as it is then.
ExportOutcome FileList_Export(const LegendServices& with, FileListKind kind, ProgramStarter& starter)
{
    const QString path = ExportPath_Ask(with, kind, false);
    if (path.isEmpty()) {
        with.status.setText(QStringLiteral(" Saving the file list was cancelled..."));
        return Outcome(ExportOutcome::Status::Cancelled);
    }
    const QString folder = with.imageFiles.path();
    // The timestamp is read here, so the list's header shows the time of the export.
    const QStringList lines = FileList_Lines(
        kind, folder, ImageFileList_Listing(folder, with.imageFiles.items()), QDateTime::currentDateTime());
    QString error;
    // On a failed write neither the viewer is started nor the scratch lists removed.
    if (!TextFile_Write(path, lines.join(kCrLf), &error))
        return Write_Failed(with, path, error, kListNotSaved);
    Export_Finish(path, starter);
    with.status.setText(kind == FileListKind::SizeAndDate
                            ? QStringLiteral(" List of full file pahts successfully saved.")
                            : QStringLiteral(" List of file names successfully saved."));
    return Outcome(ExportOutcome::Status::Written, path);
}

// One image of the legend block export.
struct ExportedImage
{
    // The name as the list held it (after ListEntry_FileName); this is what the slideshow list
    // receives after the export.
    QString name;
    // Taken from the folder; printed in the line and used in both sort texts.
    QDateTime modified;
    QString pair;     // name > date: the name orders
    // The year-first form puts the largest unit first, so comparing the text compares the times;
    // the name after it only separates images with the same time.
    QString datePair; // sortable date > name: the date orders
};

// Only the last three characters count, in any case: "photo.Gif" and "A.JPG" pass, "a.jpeg" and
// "a.png" do not.
bool IsExportedImage(const QString& name)
{
    const QString type = name.right(3).toUpper();
    return type == QLatin1String("JPG") || type == QLatin1String("GIF") || type == QLatin1String("BMP");
}

// Sorting compares the combined texts, not the fields, so images of equal name are further ordered
// by their date text, and images of equal time by name.
void ExportedImages_Sort(QList<ExportedImage>& images, LegendOrder order)
{
    const auto byPair = [](const ExportedImage& a, const ExportedImage& b) {
        return a.pair.compare(b.pair, Qt::CaseInsensitive) < 0;
    };
    const auto byDate = [](const ExportedImage& a, const ExportedImage& b) {
        return a.datePair.compare(b.datePair, Qt::CaseInsensitive) < 0;
    };
    // Stable, so images the order cannot tell apart keep their slideshow order.
    switch (order) {
    case LegendOrder::NotSorted:
        break;
    case LegendOrder::NameAscending:
        std::stable_sort(images.begin(), images.end(), byPair);
        break;
    case LegendOrder::NameDescending:
        // Descending swaps the arguments instead of negating the result, so images that compare
        // equal still keep their relative order under the stable sort.
        std::stable_sort(images.begin(), images.end(),
                         [&](const auto& a, const auto& b) { return byPair(b, a); });
        break;
    case LegendOrder::DateAscending:
        std::stable_sort(images.begin(), images.end(), byDate);
        break;
    case LegendOrder::DateDescending:
        std::stable_sort(images.begin(), images.end(),
                         [&](const auto& a, const auto& b) { return byDate(b, a); });
        break;
    }
}

// The header line naming the order; the two date orders have no line and get an empty string,
// which LegendBlock_Export uses to leave the line out.
QString SortLine(LegendOrder order)
{
    switch (order) {
    case LegendOrder::NotSorted:
        return QStringLiteral("List not sorted. Files are in Original JavaScript order.");
    case LegendOrder::NameAscending:
        return QStringLiteral("List sorted according to Ascending Name of image files.");
    case LegendOrder::NameDescending:
        return QStringLiteral("List sorted according to Descending Name of image files.");
    default:
        return {};
    }
}

// Date orders print the sortable year-first form, so the printed dates read in the list's order;
// name orders and no sorting print FileDate_Text.
QString ExportDate_Text(const QDateTime& modified, LegendOrder order)
{
    if (order == LegendOrder::DateAscending || order == LegendOrder::DateDescending)
        return modified.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return FileDate_Text(modified);
}

// A refusal after the selection check: the status line says the legend block was not saved, and
// the reason goes into the outcome only.
ExportOutcome LegendBlock_Refuse(const LegendServices& with, const QString& reason)
{
    with.status.setText(kLegendNotSaved);
    return Outcome(ExportOutcome::Status::Refused, {}, reason);
}

ExportOutcome LegendBlock_Export(const LegendServices& with, LegendOrder order, bool entities,
                                 ProgramStarter& starter)
{
    ListModel& list = with.document.List1;
    // No selection at all is refused before any dialog; a selection without a JPG, GIF or BMP file
    // is refused further down.
    if (list.selectedCount() == 0) {
        with.prompter.inform(Prompter::Icon::Information, QStringLiteral(" SELECT FILES ?"),
                             QStringLiteral("You have not selected any files for the JavaScript!     "));
        return Outcome(ExportOutcome::Status::Refused, {}, QStringLiteral("no files selected"));
    }

    // The list as it stands, each entry reduced to its file name, and the
    // images that go out: the selected JPG, GIF and BMP files.
    QStringList names;
    QList<int> exported;
    names.reserve(list.count());
    for (int i = 0; i < list.count(); ++i) {
        const QString entry = list.item(i);
        // An entry holding '>' carries more than a name and is reduced to it; an entry whose name
        // comes out empty is dropped from names, and so from the list Undo Sort gets back.
        const QString name = entry.contains(u'>') ? ListEntry_FileName(entry) : entry;
        if (name.isEmpty())
            continue;
        if (list.isSelected(i) && IsExportedImage(name))
            exported.append(int(names.size()));
        names.append(name);
    }
    if (exported.isEmpty()) {
        with.prompter.message(Prompter::Icon::None, Prompter::Buttons::Ok, 1, kApplicationTitle,
                              QStringLiteral("None of the JavaScript files were selected     "));
        return LegendBlock_Refuse(with, QStringLiteral("no JPG, GIF or BMP file selected"));
    }

    const QString path = ExportPath_Ask(with, FileListKind::LegendBlock, entities);
    if (path.isEmpty()) {
        with.status.setText(QStringLiteral(" Saving the legend block was cancelled..."));
        return Outcome(ExportOutcome::Status::Cancelled);
    }
    // Every name not exported leaves the slideshow: 10 names with 7 exported make the warning say
    // 3 files are taken out.
    const int leftOut = int(names.size() - exported.size());
    if (with.prompter.message(Prompter::Icon::Warning, Prompter::Buttons::YesNo, 2,
                              QStringLiteral(" WARNING FILE SORTORDER !"),
                              LegendOrder_Warning(order, leftOut)) != Prompter::Answer::Yes) {
        with.status.setText(QStringLiteral(" Sorting javascript images was cancelled..."));
        return Outcome(ExportOutcome::Status::Cancelled);
    }

    // Scratch lists are cleared before the work starts and again in Export_Finish after it.
    TmpFolder_DeleteTextFiles();
    with.status.setText(QStringLiteral(" Processing data, please wait..."));

    // The dates come from the folder, read once; names are found without
    // regard to case, as the slideshow finds them.
    const QString folder = with.imageFiles.path();
    // The first file of a case-folded name wins, so of two files that differ only in case the
    // folded lookup finds the one listed first.
    QHash<QString, QFileInfo> exact;
    QHash<QString, QFileInfo> folded;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        exact.insert(info.fileName(), info);
        if (!folded.contains(info.fileName().toCaseFolded()))
            folded.insert(info.fileName().toCaseFolded(), info);
    }
    QList<ExportedImage> images;
    images.reserve(exported.size());
    QStringList missing;
    for (const int i : exported) {
        const QString& name = names.at(i);
        const QFileInfo* found = nullptr;
        // An exact match comes first; the folded lookup serves only when the list's case differs
        // from the file's.
        if (const auto e = exact.constFind(name); e != exact.constEnd())
            found = &e.value();
        else if (const auto f = folded.constFind(name.toCaseFolded()); f != folded.constEnd())
            found = &f.value();
        if (!found) {
            missing.append(name);
            continue;
        }
        const QDateTime modified = found->lastModified();
        images.append(
            {name, modified, name + QStringLiteral(" > ") + FileDate_Text(modified),
             modified.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" > ") + name});
    }
    // One missing image refuses the whole export, even after the path was chosen; the message
    // shows at most the first 20 names, the outcome's reason all of them.
    if (!missing.isEmpty()) {
        // Exporting without them would also take them out of the slideshow.
        with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" FILE NOT FOUND !"),
                             QStringLiteral("These image files are not in the folder any more:     ") +
                                 kCrLf + kCrLf + missing.mid(0, 20).join(kCrLf) + kCrLf + kCrLf +
                                 QStringLiteral("The legend block was not saved.     "));
        return LegendBlock_Refuse(with,
                                  QStringLiteral("missing files: ") + missing.join(QStringLiteral(", ")));
    }
    ExportedImages_Sort(images, order);

    const QDateTime now = QDateTime::currentDateTime();
    QStringList lines{QStringLiteral("List includes %1 selected image files in:").arg(images.size()),
                      QString(), ListFolder_Text(folder), QString(),
                      QStringLiteral("List created on: ") + ListDate_Text(now, QStringLiteral("   [")) +
                          u']'};
    if (!SortLine(order).isEmpty())
        lines.append(SortLine(order));
    lines.append(QString());
    // The last image is the one with i equal to size minus one, and only its line closes with "]".
    for (qsizetype i = 0; i < images.size(); ++i) {
        const ExportedImage& image = images.at(i);
        // Legends are converted with or without entities, matching the proposed file name chosen
        // from the same flag.
        const QString legend =
            Text_ConvertEntities(Legend_Get(with.imageFiles, with.document, image.name), entities);
        lines.append(LegendBlockExport_Line(image.name, legend, with.flags.FileInfoFontSize,
                                            ExportDate_Text(image.modified, order), i == images.size() - 1));
    }

    // The file first: when it cannot be written the slideshow keeps its order.
    QString error;
    if (!TextFile_Write(path, lines.join(kCrLf), &error))
        return Write_Failed(with, path, error, kLegendNotSaved);

    // The slideshow takes the exported order, and like a sort it can be
    // taken back with "Undo Sort" (which puts the list back as it was,
    // including the images that were not exported).
    const QStringList before = names;
    // Kept so a failed _jas.js write can restore the undo list, the sorted flag, caption and
    // tooltip as they were.
    const QStringList undoBefore = with.lstDummyUndoSort.items();
    const bool sortedBefore = with.mainWindow.listSorted;
    const QString captionBefore = with.mainWindow.sortCaption;
    const QString tooltipBefore = with.mainWindow.sortTooltip;
    QStringList after;
    after.reserve(images.size());
    for (const ExportedImage& image : images)
        after.append(image.name);
    with.lstDummy.clear();
    with.lstDummySort.clear();
    // Set before the list changes, so the undo copy is the full order from before the export.
    with.lstDummyUndoSort.setItems(before);
    list.setItems(after);
    // Marks the list as sorted, so Undo Sort applies to the new order.
    with.mainWindow.setListSorted(true);
    MainWindow_Changed(with);
    // writeList leaves its message on the status line, which is read back as the reason.
    if (!with.writeList()) {
        // _jas.js still holds the old order, so the list goes back to it.
        const QString reason = with.status.text().trimmed();
        list.setItems(before);
        with.lstDummyUndoSort.setItems(undoBefore);
        // Assigned directly rather than through setListSorted, so caption and tooltip return
        // exactly as they were.
        with.mainWindow.listSorted = sortedBefore;
        with.mainWindow.sortCaption = captionBefore;
        with.mainWindow.sortTooltip = tooltipBefore;
        MainWindow_Changed(with);
        with.prompter.inform(
            Prompter::Icon::Critical, QStringLiteral(" FILE NOT SAVED !"),
            QStringLiteral("The legend block was saved in:     ") + kCrLf + path + kCrLf + kCrLf +
                QStringLiteral("but the new image order could not be written to _jas.js, so the ") +
                QStringLiteral("slideshow keeps its order:     ") + kCrLf + reason);
        with.status.setText(QStringLiteral(" ") + reason);
        return Outcome(ExportOutcome::Status::Failed, path, reason);
    }
    with.compareLists();

    // The first status text stands while Export_Finish runs and is then replaced by the final one.
    with.setState(SlideshowState::ListSaved);
    with.status.setText(QStringLiteral(" Formatted file list successfully saved."));
    Export_Finish(path, starter);
    with.status.setText(QStringLiteral(" The legend block was successfully saved..."));
    return Outcome(ExportOutcome::Status::Written, path);
}

// Moves to a column (from 1) of the line: pads with blanks, or, when the
// line has reached the column already, ends it and starts a new line of
// blanks up to the column.
void Column_MoveTo(QStringList& done, QString& line, int column, const QString& value)
{
    // Columns count from 1. For column 61, a 70-character line is stored and a new line of 60
    // blanks begins, so the value starts at column 61. A 40-character line is padded to 60
    // characters instead. A line of exactly 60 characters is left as it is.
    if (line.size() >= column) {
        done.append(line);
        line = QString(column - 1, u' ');
    } else {
        line = line.leftJustified(column - 1, u' ');
    }
    line += value;
}

} // namespace

bool DetachedProgramStarter::start(const QString& program, const QStringList& arguments)
{
    // Returns false when the program cannot be started; the started process is not waited for.
    return QProcess::startDetached(program, arguments);
}

ExportOutcome FileList_Save(const LegendServices& with, FileListKind kind, LegendOrder order, bool entities,
                            ProgramStarter& starter)
{
    // Thumbnails and the single image window close themselves when the
    // slideshow's list changes; nothing to close here.
    if (kind == FileListKind::LegendBlock)
        return LegendBlock_Export(with, order, entities, starter);
    // Both kinds of plain list take this path; order and entities only matter to the legend block.
    return FileList_Export(with, kind, starter);
}

QString FileList_ProposedName(bool entities)
{
    return entities ? QStringLiteral("_legend_block_utf8.txt") : QStringLiteral("_legend_block_normal.txt");
}

QString SaveDialog_InitialFolder(const QString& remembered, const QString& programFolder)
{
    // A remembered "/data/lists/a.txt" becomes "/data/lists/", used when that folder exists. A
    // path ending in "/" is left whole. A path without "/" is left whole too and falls back to the
    // program folder unless it names an existing folder.
    QString path = remembered;
    if (!path.isEmpty() && !QFileInfo(path).isDir()) {
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash >= 0 && slash < path.size() - 1)
            path = path.left(slash + 1);
    }
    // Letter case stays: on Linux a folder of another case is another folder.
    if (!path.isEmpty() && FileOrFolder_Exists(path) && QFileInfo(path).isDir())
        return Paths_WithSlash(path);
    return Paths_WithSlash(programFolder);
}

QString FileListLine_SizeAndDate(int position, const QString& name, qint64 size, const QString& date)
{
    QStringList done;
    // Position 7 gives "007"; positions of 1000 or more print all their digits and push the name
    // right.
    QString line = QStringLiteral("%1").arg(position, 3, 10, QLatin1Char('0')) + QString(5, u' ') +
                   FileName_Capitalised(name);
    // The name starts at column 9, three digits and five blanks before it, so a capitalised name
    // of 53 characters or more reaches column 61 and sends the size to a new line.
    Column_MoveTo(done, line, 61, FileSize_Text(size));
    Column_MoveTo(done, line, 75, date);
    done.append(line);
    return done.join(kCrLf);
}

QStringList FileList_Lines(FileListKind kind, const QString& folder, const QList<ListedFile>& files,
                           const QDateTime& now)
{
    // The header counts every entry given, and its line pattern is the same for both kinds.
    QStringList lines{
        QStringLiteral("All %1 in Folder:").arg(files.size()), QString(), ListFolder_Text(folder), QString(),
        ListDate_Text(now, QStringLiteral("   [")) + u']',     QString()};
    lines.reserve(lines.size() + files.size());
    int position = 0;
    for (const ListedFile& file : files) {
        // Positions count from 1 in the order of files.
        ++position;
        if (kind == FileListKind::SizeAndDate)
            lines.append(
                FileListLine_SizeAndDate(position, file.name, file.size,
                                         file.modified.isValid() ? FileDate_Text(file.modified) : QString()));
        else
            lines.append(FileName_Capitalised(file.name));
    }
    return lines;
}

QString LegendBlockExport_Line(const QString& name, const QString& legend, int fontSize, const QString& date,
                               bool last)
{
    const QChar q = QLatin1Char('"');
    // Example: name "a.jpg", legend "Hi", font size 10, date d and last false give
    // ["a.jpg","Hi<br><font style='font-size:10px'><i>FileInfo: </i><b>A.JPG</b><i>,
    // d</i></font>", ""],. The third field is always the empty string.
    return QStringLiteral("[") + q + name + q + u',' + q + legend +
           QStringLiteral("<br><font style='font-size:") + QString::number(fontSize) +
           QStringLiteral("px'><i>FileInfo: </i><b>") + name.toUpper() + QStringLiteral("</b><i>, ") + date +
           QStringLiteral("</i></font>") + q + QStringLiteral(", ") + q + q +
           (last ? QStringLiteral("]") : QStringLiteral("],"));
}

QString LegendOrder_Warning(LegendOrder order, int leftOut)
{
    const QString lost =
        QStringLiteral("WARNING: If you select this option the current image order in the javascript "
                       "is lost and is replaced by sorting according to ");
    QString text;
    switch (order) {
    case LegendOrder::NotSorted:
        text = QStringLiteral(
            "WARNING: If you select this option the javascript is replaced by the selected image "
            "files in their current order.");
        break;
    case LegendOrder::NameAscending:
        text = lost + QStringLiteral("file NAME, ascending.");
        break;
    case LegendOrder::NameDescending:
        text = lost + QStringLiteral("file NAME, descending.");
        break;
    case LegendOrder::DateAscending:
        text = lost + QStringLiteral("file DATE and TIME, ascending.");
        break;
    case LegendOrder::DateDescending:
        text = lost + QStringLiteral("file DATE and TIME, descending.");
        break;
    }
    // A count of zero adds no paragraph; the Undo Sort question always closes the text.
    if (leftOut > 0)
        text +=
            kCrLf + kCrLf +
            QStringLiteral("%1 image file(s) of the javascript are not selected and will be taken out of the "
                           "javascript.")
                .arg(leftOut);
    return text + kCrLf + kCrLf +
           QStringLiteral("'Undo Sort' under the Java file list takes this back. Do you want to continue?");
}
