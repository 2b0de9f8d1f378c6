/*
 * Inserts the image files highlighted in the image file list into the Java file list and works out
 * what the insert options window pictures. JavaScript_InsertFiles checks the selection, takes an
 * InsertChoice from the asker, confirms with the prompter and passes the choice to
 * InsertFiles_Apply. That function turns position and order into a walk direction through
 * InsertRow_For, looks every file up before changing anything, inserts, selects the new entries
 * and rebuilds the legend block. The remaining functions compute the window's figures and move its
 * insert point within the Java list's selection.
 */
#include "slideshow/insertfiles.h"

#include "base/prompter.h"
#include "platform/textfile.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"
#include "slideshow/slideshowservices.h"

#include <algorithm>

namespace {

using Text::kCrLf;

// The walk of the image file list and where each file goes, by position and
// order: files walked last to first and each put at the same index end up in
// ascending order there, walked first to last in descending order; at the end
// of the list it is the other way round.
struct InsertRow
{
    bool lastToFirst;
};

// False for a position outside the three or an order outside the two, leaving row unset. Example:
// rows a, b, c ascending in front are walked c, b, a and each is put at index 0, leaving a, b, c;
// behind, they are appended a, b, c.
bool InsertRow_For(int position, int order, InsertRow& row)
{
    if ((position != InsertInFront && position != InsertBehind && position != InsertMid) ||
        (order != InsertAscending && order != InsertDescending))
        return false;
    const bool ascending = order == InsertAscending;
    row.lastToFirst = position == InsertBehind ? !ascending : ascending;
    return true;
}

} // namespace

bool InsertFiles_Apply(SlideshowServices& with, const InsertChoice& choice, QString* missing)
{
    InsertRow row;
    if (!InsertRow_For(choice.position, choice.order, row))
        return false;

    // Every file is looked up before anything changes, so that one that
    // cannot be found leaves the slideshow as it was, not half inserted.
    const QList<int> selected = with.files.selectedRows();
    // The row is kept beside the record index so that each file's highlight can be cleared after
    // insertion, whatever the walk order.
    struct File
    {
        QString name;
        int record;
        int row;
    };
    QList<File> files;
    files.reserve(selected.size());
    for (const int i : selected) {
        const QString name = with.files.item(i);
        const int r = ImageFileList_IndexOf(with.files, name);
        if (r < 0) {
            if (missing)
                *missing = name;
            return false;
        }
        files.append({name, r, i});
    }
    // Reversed only after every lookup, so missing names the first unfound file in list order.
    if (row.lastToFirst)
        std::reverse(files.begin(), files.end());

    ListModel& list = with.document.List1;
    // Clamped once, before any insertion, to 0..count, and every MID file goes to this one index.
    // Example: 9 on a list of 4 entries becomes 4, the end.
    const int insertIndex = std::clamp(choice.insertIndex, 0, list.count());
    if (with.document.ImageFileRecords.size() < with.files.count())
        with.document.ImageFileRecords.resize(with.files.count());
    for (const auto& [name, r, fileRow] : files) {
        ImageFileRecord& record = with.document.ImageFileRecords[r];
        if (record.FileName.isEmpty())
            record.FileName = name;
        // A legend kept from an earlier removal comes back with its file.
        if (record.Legend == Legend_NotIncludedText() || record.Legend.isEmpty())
            record.Legend = QStringLiteral("legend.");
        record.InJavaScript = true;
        if (choice.position == InsertInFront)
            list.insertItem(0, name);
        else if (choice.position == InsertBehind)
            list.addItem(name);
        else
            list.insertItem(insertIndex, name);
        with.files.setSelected(fileRow, false);
    }

    // The inserted files form one run of n entries starting at first. Example: 3 files added
    // behind, making a list of 10, leave entries 7 to 9 selected.
    const int n = int(files.size());
    list.selectAll(false);
    const int first = choice.position == InsertInFront  ? 0
                      : choice.position == InsertBehind ? list.count() - n
                                                        : insertIndex;
    for (int i = first; i < first + n; ++i)
        list.setSelected(i, true);

    with.document.ss.jsLegendBlock = with.buildLegendBlock();
    with.document.changed = true;
    FileLists_ShowCounts(with);
    return true;
}

void JavaScript_InsertFiles(SlideshowServices& with, InsertOptionsAsker& asker)
{
    // Thumbnails switch to the image file list when Java entries are selected and thumbnails are
    // shown, even when no image file is highlighted.
    const int n = with.files.selectedCount();
    const int s = with.document.List1.selectedCount();
    if (s > 0 && with.flags.ThumbnailsShown)
        asker.showImageThumbnails();
    if (n == 0) {
        with.prompter.inform(
            Prompter::Icon::Information, QStringLiteral(" IMAGE FILES NOT SELECTED !"),
            QStringLiteral("Unable to insert New Image Files into the JavaScript !") + kCrLf + kCrLf +
                QStringLiteral("None of the files in the Image File List are highlighted !") + kCrLf + kCrLf +
                QStringLiteral(
                    "Make sure that at least one file in the Image File List is highlighted before you "
                    "try to ") +
                QStringLiteral("add New Image Files to the JavaScript."));
        return;
    }

    const InsertChoice choice = asker.ask();
    if (choice.cancelled) {
        asker.closeThumbnails();
        return;
    }

    // Any position other than in front or behind reads as the middle, and any order other than
    // descending reads as ascending.
    const QString where = choice.position == InsertInFront ? QStringLiteral("at start of the image list")
                          : choice.position == InsertBehind
                              ? QStringLiteral("at end of the image list")
                              : QStringLiteral("in the middle of the image list");
    const QString order = choice.order == InsertDescending ? QStringLiteral(" in descending order ")
                                                           : QStringLiteral(" in ascending order ");
    // Default button 1; any answer but Ok inserts nothing.
    if (with.prompter.message(
            Prompter::Icon::Information, Prompter::Buttons::OkCancel, 1, QStringLiteral(" INSERT IMAGES !"),
            QStringLiteral("You are about to insert ") + QString::number(n) + QStringLiteral(" images ") +
                order + where + QStringLiteral(" of the current SlideShow !") + kCrLf + kCrLf +
                QStringLiteral("Click Ok to continue or Cancel to skip inserting.")) != Prompter::Answer::Ok)
        return;

    QString missing;
    // False with missing still empty means an unknown position or order, which shows no message.
    if (!InsertFiles_Apply(with, choice, &missing) && !missing.isEmpty())
        with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" IMAGE FILE NOT FOUND !"),
                             QStringLiteral("Unable to insert New Image Files into the JavaScript !") +
                                 kCrLf + kCrLf + QStringLiteral("The image file   ") + missing +
                                 QStringLiteral("   cannot be found in the Image File List.") + kCrLf +
                                 kCrLf + QStringLiteral("No image files were inserted.     "));
}

// Ascending boxes start four apart at 1, 5 and 9; descending adds 12 to each.
int InsertInfo_FirstBox(int position, bool descending)
{
    switch (position) {
    case InsertInFront:
        return descending ? 13 : 1;
    case InsertMid:
        return descending ? 17 : 5;
    case InsertBehind:
        return descending ? 21 : 9;
    default:
        return -1;
    }
}

InsertStatistics InsertStatistics_Get(const ListModel& files, const ListModel& javaList)
{
    InsertStatistics stats;
    // inRun holds whether the previous row was selected, so each run adds one block. Example: rows
    // 0, 1 and 3 selected give total 3 and blocks 2. Zero blocks also take the singular text and
    // the first colour.
    bool inRun = false;
    for (int i = 0; i < files.count(); ++i) {
        const bool selected = files.isSelected(i);
        if (selected) {
            ++stats.total;
            if (!inRun)
                ++stats.blocks;
            if (javaList.items().contains(files.item(i)))
                ++stats.already;
        }
        inRun = selected;
    }
    stats.text = QString::number(stats.total) + QStringLiteral("   -   In ") + QString::number(stats.blocks) +
                 (stats.blocks < 2 ? QStringLiteral("  block") : QStringLiteral("  blocks !"));
    stats.colour = stats.blocks < 2 ? QStringLiteral("#154280") : QStringLiteral("#960000");
    return stats;
}

int JavaList_FirstSelected(const ListModel& javaList)
{
    const QList<int> rows = javaList.selectedRows();
    return rows.isEmpty() ? 0 : rows.first();
}

QString InsertPoint_Label(const QString& entry)
{
    return u' ' + entry.toUpper() + u' ';
}

InsertPointView InsertPoint_Show(ListModel& list, int position, int currentInsertIndex)
{
    InsertPointView view;
    list.selectAll(false);
    // Behind selects nothing, shows the last entry above the point and puts the index one past the
    // end.
    if (position == InsertBehind) {
        view.addBehind = true;
        view.upperFile = list.item(list.count() - 1);
        view.insertIndex = list.count();
        return view;
    }
    if (position == InsertMid) {
        view.moveButtons = true;
        // Clamped to the last entry, 0 for an empty list. Example: 7 on 5 entries gives 4,
        // selected and shown below the point with entry 3 above; at 0, MID is pictured as in
        // front.
        const int f = list.count() == 0 ? 0 : std::clamp(currentInsertIndex, 0, list.count() - 1);
        if (list.count() > 0)
            list.setSelected(f, true);
        view.lowerFile = list.item(f);
        if (f > 0)
            view.upperFile = list.item(f - 1);
        view.insertIndex = f;
        view.insertMid = f > 0;
        view.addInFront = f == 0;
        return view;
    }
    view.addInFront = true;
    if (list.count() > 0)
        list.setSelected(0, true);
    view.lowerFile = list.item(0);
    view.insertIndex = 0;
    return view;
}

int InsertPoint_Move(ListModel& list, bool up)
{
    const QList<int> rows = list.selectedRows();
    // Starts from the first selected entry, or 0, and steps one place within 0..count-1, staying
    // put at either end. Example: with 5 entries and entry 4 selected, down returns 4. Only that
    // entry stays selected.
    int index = rows.isEmpty() ? 0 : rows.first();
    if (up && index > 0)
        --index;
    else if (!up && index < list.count() - 1)
        ++index;
    list.selectAll(false);
    if (list.count() > 0)
        list.setSelected(index, true);
    return index;
}
