/*
 * Edits the Java file list, document.List1, which holds image names in slideshow order, and keeps
 * ImageFileRecords and _jas.js in step with it. Records are indexed by position in the image file
 * list, with.files, and carry each file's name, legend and InJavaScript flag. Sort, invert and add
 * change List1, write it through JavaScript_WriteList and then call FileLists_Compare.
 * FileLists_Compare rereads the image file list, lets the records follow their files by name, and
 * recomputes the flags and the selection of files missing from List1. FileLists_Compare and
 * FileLists_ShowCounts match names case-insensitively.
 */
#include "slideshow/javalist.h"

#include "base/prompter.h"
#include "base/statecolours.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"
#include "slideshow/slideshowservices.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

using Text::kCrLf;
const QString kTab = QStringLiteral("\t");

// Order-keeping copy without empty strings, used wherever List1 is refilled from a copy, so blanks
// do not survive a sort, an undo or an inversion.
QStringList NonEmpty(const QStringList& items)
{
    QStringList kept;
    kept.reserve(items.size());
    for (const QString& item : items)
        if (!item.isEmpty())
            kept.append(item);
    return kept;
}

// The records follow their files by name after the folder was read again:
// they are keyed by their index in the image file list, and a file added or
// removed outside Pelmark would otherwise hand every later legend to its
// neighbour.
void ImageFileRecords_Follow(SlideshowServices& with, const QStringList& before)
{
    const QStringList& now = with.files.items();
    QList<ImageFileRecord>& records = with.document.ImageFileRecords;
    // Unchanged file list: records keep their places and are only grown to one per file.
    if (now == before) {
        if (records.size() < now.size())
            records.resize(now.size());
        return;
    }
    // A lone record with no FileName counts as not loaded, the shape
    // JavaFileList_RebuildFromImageFiles leaves for an empty image file list; the records then
    // start afresh, one per file and never fewer than one.
    const bool loaded = records.size() > 1 || (!records.isEmpty() && !records.first().FileName.isEmpty());
    if (!loaded) {
        records = QList<ImageFileRecord>(std::max<qsizetype>(1, now.size()));
        return;
    }
    QHash<QString, int> byName;
    byName.reserve(records.size());
    for (int i = 0; i < records.size(); ++i) {
        // A record's name is its FileName, or else the file at its index before the refresh; names
        // are case-folded and the first record with a given name keeps it.
        const QString name = !records.at(i).FileName.isEmpty() ? records.at(i).FileName : before.value(i);
        if (!name.isEmpty() && !byName.contains(name.toCaseFolded()))
            byName.insert(name.toCaseFolded(), i);
    }
    // Records of files gone from the list are dropped, and a new file gets its name and the
    // not-included legend. Example: before a, b, c and now a, c, file c gets its own record at
    // index 1, not b's.
    QList<ImageFileRecord> followed(std::max<qsizetype>(1, now.size()));
    for (int i = 0; i < now.size(); ++i) {
        const auto found = byName.constFind(now.at(i).toCaseFolded());
        if (found != byName.constEnd()) {
            followed[i] = records.at(found.value());
        } else {
            followed[i].FileName = now.at(i);
            followed[i].Legend = Legend_NotIncludedText();
        }
    }
    records = followed;
}

} // namespace

bool JavaScript_WriteList(SlideshowServices& with)
{
    if (with.document.List1.count() == 0)
        return true;
    const Result<> written = with.writeScript();
    if (written)
        return true;
    with.status.setText(QStringLiteral(" Error! - _jas.js was not written: ") + written.reason);
    return false;
}

void JavaScript_MoveBlock(SlideshowServices& with, const QString& direction)
{
    ListModel& list = with.document.List1;
    const QString d = direction.trimmed().toUpper();
    const int n = list.count();
    // first is the first selected entry, or 0 with none; last grows only while a selected first is
    // followed by selected entries, so with no selection the block is entry 0 alone.
    int first = 0;
    while (first < n && !list.isSelected(first))
        ++first;
    if (first >= n)
        first = 0;
    int last = first;
    if (list.isSelected(first))
        while (last + 1 < n && list.isSelected(last + 1))
            ++last;
    for (int i = last + 1; i < n; ++i)
        list.setSelected(i, false);

    // The status is set before the end checks, so it shows even when nothing moves.
    with.status.setText(
        QStringLiteral(" Moving block of %1 images %2 in JavaScript list...").arg(last - first + 1).arg(d));

    // UP moves the entry above the block to just after it. Example: a, B, C, d with B and C
    // selected becomes B, C, a, d, and the list index goes to 0, the block's new start.
    if (d == QLatin1String("UP")) {
        if (first == 0)
            return;
        const QString above = list.item(first - 1);
        list.removeItem(first - 1);
        list.insertItem(last, above);
        list.setListIndex(first - 1);
    } else if (d == QLatin1String("DOWN")) {
        if (last + 1 >= n)
            return;
        const QString below = list.item(last + 1);
        list.removeItem(last + 1);
        list.insertItem(first, below);
        list.setListIndex(last + 1);
    }
}

void JavaScript_SortList(SlideshowServices& with)
{
    MainWindowState& window = with.mainWindow;
    // listSorted picks the mode: unsorted means sort, sorted means undo. Only a sort asks, and
    // only an explicit Cancel stops it.
    const bool sorting = !window.listSorted;
    if (sorting) {
        const Prompter::Answer answer = with.prompter.message(
            Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1, QStringLiteral(" WARNING !"),
            QStringLiteral("WARNING !") + kCrLf +
                QStringLiteral(
                    "Please note that sorting the image files for the JavaScript alphabetically ") +
                QStringLiteral("will reset any changes in the image sequence introduced by the user.") +
                kCrLf + kCrLf + QStringLiteral("Click 'Ok' to proceed - or 'Cancel' to exit sorting"));
        if (answer == Prompter::Answer::Cancel)
            return;
    }

    emit with.session.imageWindowsCloseRequested();
    // The current order is written before anything changes, so a failed write leaves the list and
    // the mode as they were.
    if (!JavaScript_WriteList(with))
        return;
    window.legendText.clear();
    window.legendHintShown = false;

    if (sorting) {
        // The order before sorting is kept in lstDummyUndoSort; List1 takes its new order from
        // lstDummySort's items, and that list is cleared afterwards.
        const QStringList before = NonEmpty(with.document.List1.items());
        with.lstDummyUndoSort.setItems(before);
        with.lstDummySort.setItems(before);
        with.document.List1.setItems(NonEmpty(with.lstDummySort.items()));
        window.setListSorted(true);
        with.lstDummySort.clear();
        MainWindow_Changed(with);
        if (!JavaScript_WriteList(with))
            return;
        FileLists_Compare(with);
    } else if (with.lstDummyUndoSort.count() > 0) {
        with.document.List1.setItems(NonEmpty(with.lstDummyUndoSort.items()));
        window.setListSorted(false);
        with.lstDummyUndoSort.clear();
    } else {
        with.prompter.inform(Prompter::Icon::Information, QStringLiteral(" Undo SortingING FAILED !"),
                             QStringLiteral("Sorry, undoing the last sorting is not possible...!"));
        window.setListSorted(false);
    }
    MainWindow_Changed(with);
}

void JavaScript_InvertList(SlideshowServices& with)
{
    emit with.session.imageWindowsCloseRequested();
    // Written first, so a failed write returns before the order changes.
    if (!JavaScript_WriteList(with))
        return;
    with.mainWindow.legendText.clear();
    with.mainWindow.legendHintShown = false;
    MainWindow_Changed(with);

    // Non-empty entries pass through lstDummy and are reversed. Example: a, empty, b becomes b, a.
    with.lstDummy.setItems(NonEmpty(with.document.List1.items()));
    QStringList reversed = with.lstDummy.items();
    std::reverse(reversed.begin(), reversed.end());
    with.document.List1.setItems(reversed);
    with.lstDummy.clear();

    if (!JavaScript_WriteList(with))
        return;
    FileLists_Compare(with);
}

void JavaScript_RemoveFile(SlideshowServices& with, const QString& name)
{
    if (name.isEmpty()) {
        // The thumbnails and the image window show the list as it was, as
        // after a sort or an inversion.
        emit with.session.imageWindowsCloseRequested();
        with.mainWindow.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
        with.mainWindow.legendBox = LegendBoxState::Idle;
        MainWindow_Changed(with);
        // One pass over the list rather than one removal per entry: removing
        // thousands of selected entries one by one moves the rest each time.
        if (with.document.List1.selectedCount() > 0) {
            QStringList kept;
            kept.reserve(with.document.List1.count());
            for (int i = 0; i < with.document.List1.count(); ++i)
                if (!with.document.List1.isSelected(i))
                    kept.append(with.document.List1.item(i));
            with.document.List1.setItems(kept);
        }
    } else {
        // A named file is removed only when it is in the image file list, its record is flagged
        // InJavaScript and List1 holds it; the record keeps its legend for a later add. Otherwise
        // only the compare and the write follow.
        const int a = ImageFileList_IndexOf(with.files, name);
        const int b = JavaFileList_IndexOf(with.document, name);
        if (a >= 0 && a < with.document.ImageFileRecords.size() &&
            with.document.ImageFileRecords.at(a).InJavaScript && b >= 0) {
            with.document.List1.removeItem(b);
            with.document.ImageFileRecords[a].InJavaScript = false;
        }
    }
    FileLists_Compare(with);
    JavaScript_WriteList(with);
}

void JavaScript_AddFile(SlideshowServices& with, const QString& name, const QString& singleImageFile)
{
    const QString file = name.isEmpty() ? singleImageFile : name;
    // An empty name falls back to singleImageFile; a file not found in the image file list, or
    // both names empty, returns before anything changes.
    const int a = file.isEmpty() ? -1 : ImageFileList_IndexOf(with.files, file);
    if (a < 0)
        return;
    if (name.isEmpty())
        emit with.session.imageWindowsCloseRequested();
    // Grown to cover index a and every image file.
    if (with.document.ImageFileRecords.size() <= a)
        with.document.ImageFileRecords.resize(std::max(a + 1, with.files.count()));
    ImageFileRecord& record = with.document.ImageFileRecords[a];
    record.FileName = file;
    // Only the not-included text is replaced; any other legend, including one kept from a removal,
    // stays.
    if (record.Legend == Legend_NotIncludedText())
        record.Legend = QStringLiteral("legend.");
    record.InJavaScript = true;
    with.document.List1.addItem(file);

    with.mainWindow.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
    with.mainWindow.legendBox = LegendBoxState::Idle;
    MainWindow_Changed(with);

    const QStringList& items = with.document.List1.items();
    const auto isPlaceholder = [](const QString& item) {
        return item.isEmpty() || item == QLatin1String("dummy");
    };
    // Empty entries and the literal dummy are stripped in one pass, and only when at least one is
    // present.
    if (std::any_of(items.cbegin(), items.cend(), isPlaceholder)) {
        QStringList kept;
        kept.reserve(items.size());
        for (const QString& item : items)
            if (!isPlaceholder(item))
                kept.append(item);
        with.document.List1.setItems(kept);
    }

    if (!JavaScript_WriteList(with))
        return;
    FileLists_Compare(with);
}

void JavaScript_Reset(SlideshowServices& with)
{
    const QString first =
        QStringLiteral(
            "Resetting the JavaScript to the (complete) Image File List will remove ALL formatting of the "
            "JavaScript.     ") +
        kCrLf + kCrLf + QStringLiteral("This includes the following actions:") + kCrLf + kCrLf +
        QStringLiteral(
            "1. Delete (irreversibly!) ALL legends to image files included in the current JavaScript.") +
        kCrLf + kCrLf +
        QStringLiteral("2. Include ALL image files in the Image File List in the JavaScript.") + kCrLf +
        kCrLf + QStringLiteral("3. Sort the image files in the JavaScript alphabetically.") + kCrLf + kCrLf +
        QStringLiteral("OK:") + kTab + QStringLiteral(" Reset the JavaScript now.") + kCrLf +
        QStringLiteral("CANCEL:") + kTab + QStringLiteral(" Exit without resetting the JavaScript.");
    // Both warnings default to button 2, and any answer but Ok to either ends without change.
    if (with.prompter.message(Prompter::Icon::Information, Prompter::Buttons::OkCancel, 2,
                              QStringLiteral(" WARNING !"), first) != Prompter::Answer::Ok)
        return;
    if (with.prompter.message(Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 2,
                              QStringLiteral(" IRREVERSIBLE OPERATION !"),
                              QStringLiteral("Are you absolutely sure you know what you are doing?") + kCrLf +
                                  kCrLf + QStringLiteral("Resetting the JavaScript CANNOT be undone !")) !=
        Prompter::Answer::Ok)
        return;

    emit with.session.imageWindowsCloseRequested();
    with.flags.ThumbnailsShown = false;
    // List1 is rebuilt from every image file with RebuildJavaFileList set only for the call; the
    // file selection is then cleared and scrolled to the top.
    with.files.selectAll(true);
    with.flags.RebuildJavaFileList = true;
    JavaFileList_Rebuild(with);
    with.flags.RebuildJavaFileList = false;
    with.files.selectAll(false);
    with.files.setTopIndex(0);

    if (!JavaScript_WriteList(with))
        return;
    with.status.setText(QStringLiteral(" JaveScript reset to include the entire Image File List."));
    MenusAndControls_Set(with);
}

void FileLists_Compare(SlideshowServices& with)
{
    const QStringList before = with.files.items();
    with.files.refresh();
    ImageFileRecords_Follow(with, before);

    with.document.List1.selectAll(false);
    QSet<QString> inJava;
    // Case-folded names of List1, so A.jpg in the image file list matches an entry a.JPG.
    inJava.reserve(with.document.List1.count());
    for (const QString& name : with.document.List1.items())
        inJava.insert(name.toCaseFolded());

    const int n = with.files.count();
    if (with.document.ImageFileRecords.size() < n)
        with.document.ImageFileRecords.resize(n);
    int notIncluded = 0;
    // The selection goes to the list in one step: row by row, a window
    // showing a list of thousands would redraw it once per row.
    QList<bool> selection(n, false);
    // Each image file missing from List1 is selected and its record flagged out; notIncluded
    // counts them, so the status line needs no second pass.
    for (int i = n - 1; i >= 0; --i) {
        const bool included = inJava.contains(with.files.item(i).toCaseFolded());
        selection[i] = !included;
        with.document.ImageFileRecords[i].InJavaScript = included;
        if (!included)
            ++notIncluded;
    }
    with.files.setSelection(selection);
    with.files.setTopIndex(0);
    with.document.List1.setTopIndex(0);
    FileLists_ShowCounts(with, notIncluded);
}

void FileLists_ShowCounts(SlideshowServices& with, int notIncluded)
{
    // A negative count is worked out with the same case-folded match as FileLists_Compare. The
    // middle figure is List1's entry count, so a repeated entry counts each time.
    if (notIncluded < 0) {
        QSet<QString> inJava;
        for (const QString& name : with.document.List1.items())
            inJava.insert(name.toCaseFolded());
        notIncluded = 0;
        for (const QString& name : with.files.items())
            if (!inJava.contains(name.toCaseFolded()))
                ++notIncluded;
    }
    with.status.setText(QStringLiteral(" IMAGE FILES: Total = %1    In JavaScript = %2  Not Included = %3")
                            .arg(with.files.count())
                            .arg(with.document.List1.count())
                            .arg(notIncluded));
}

bool FileTitle_IsInvalid(Prompter& prompter, const QString& title)
{
    // Checked after Text_Clean: an empty result or one equal to kCrLf is invalid, and the scan
    // stops at the first forbidden character. The message shows the cleaned title.
    const QString s = Text_Clean(title, false, false, false, false);
    static const QString forbidden = QStringLiteral("{}()<>/\\|?#%&*,\"");
    bool invalid = s.isEmpty() || s == kCrLf;
    for (const QChar c : s) {
        if (invalid)
            break;
        invalid = forbidden.contains(c);
    }
    if (invalid)
        prompter.inform(Prompter::Icon::Critical, QStringLiteral(" INVALID FILE TITLE !"),
                        QStringLiteral("The file title of image file:   ") + s +
                            QStringLiteral("    contains     ") + kCrLf +
                            QStringLiteral("one or more invalid characters and will not be included     ") +
                            kCrLf + QStringLiteral("in the project.     "));
    return invalid;
}

void JavaFileList_RebuildFromImageFiles(SlideshowServices& with)
{
    // The three helper lists are cleared too, so a kept sort order is lost.
    with.document.List1.clear();
    with.lstDummy.clear();
    with.lstDummySort.clear();
    with.lstDummyUndoSort.clear();
    const QStringList images = with.files.items();
    // One fresh record per image, and at least one: an empty image file list leaves a single
    // unnamed record, which ImageFileRecords_Follow treats as not loaded.
    with.document.ImageFileRecords = QList<ImageFileRecord>(std::max<qsizetype>(1, images.size()));
    for (qsizetype i = 0; i < images.size(); ++i) {
        ImageFileRecord& record = with.document.ImageFileRecords[i];
        // List1 takes the name that FileName_LowerExtension returns rather than the image list's
        // text as it stands; FileLists_Compare matches the two case-insensitively.
        record.FileName = FileName_LowerExtension(images.at(i));
        record.Legend = QStringLiteral("legend.");
        record.InJavaScript = true;
        with.document.List1.addItem(record.FileName);
    }
    with.files.setBackColor(StateColour::NotLoaded);
    Slideshow_SetState(with, SlideshowState::Loaded);
    emit with.session.menusAndControlsChanged();
}

void JavaFileList_Rebuild(SlideshowServices& with)
{
    JavaFileList_RebuildFromImageFiles(with);
    with.mainWindow.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
    with.mainWindow.legendBox = LegendBoxState::Idle;
    MainWindow_Changed(with);
}
