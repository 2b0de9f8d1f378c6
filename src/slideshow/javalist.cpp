#include "slideshow/javalist.h"

#include "app/appstate.h"
#include "base/prompter.h"
#include "base/statecolours.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

using Text::kCrLf;
const QString kTab = QStringLiteral("\t");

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
void ImageFileRecords_Follow(AppState& app, const QStringList& before)
{
    const QStringList& now = app.File1.items();
    QList<ImageFileRecord>& records = app.ImageFileRecords;
    if (now == before) {
        if (records.size() < now.size())
            records.resize(now.size());
        return;
    }
    const bool loaded = records.size() > 1 || (!records.isEmpty() && !records.first().FileName.isEmpty());
    if (!loaded) {
        records = QList<ImageFileRecord>(std::max<qsizetype>(1, now.size()));
        return;
    }
    QHash<QString, int> byName;
    byName.reserve(records.size());
    for (int i = 0; i < records.size(); ++i) {
        const QString name = !records.at(i).FileName.isEmpty() ? records.at(i).FileName : before.value(i);
        if (!name.isEmpty() && !byName.contains(name.toCaseFolded()))
            byName.insert(name.toCaseFolded(), i);
    }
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

bool JavaScript_WriteList(AppState& app)
{
    if (app.List1.count() == 0)
        return true;
    const Result<> written = JavaScript_Write(app);
    if (written)
        return true;
    app.InfoLine.setText(QStringLiteral(" Error! - _jas.js was not written: ") + written.reason);
    return false;
}

void JavaScript_MoveBlock(AppState& app, const QString& direction)
{
    ListModel& list = app.List1;
    const QString d = direction.trimmed().toUpper();
    const int n = list.count();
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

    app.InfoLine.setText(
        QStringLiteral(" Moving block of %1 images %2 in JavaScript list...").arg(last - first + 1).arg(d));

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

void JavaScript_SortList(AppState& app)
{
    MainWindowState& window = app.frmMain;
    const bool sorting = !window.listSorted;
    if (sorting) {
        const Prompter::Answer answer = app.prompter.message(
            Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1, QStringLiteral(" WARNING !"),
            QStringLiteral("WARNING !") + kCrLf +
                QStringLiteral(
                    "Please note that sorting the image files for the JavaScript alphabetically ") +
                QStringLiteral("will reset any changes in the image sequence introduced by the user.") +
                kCrLf + kCrLf + QStringLiteral("Click 'Ok' to proceed - or 'Cancel' to exit sorting"));
        if (answer == Prompter::Answer::Cancel)
            return;
    }

    emit app.session.imageWindowsCloseRequested();
    if (!JavaScript_WriteList(app))
        return;
    window.legendText.clear();
    window.legendHintShown = false;

    if (sorting) {
        const QStringList before = NonEmpty(app.List1.items());
        app.lstDummyUndoSort.setItems(before);
        app.lstDummySort.setItems(before);
        app.List1.setItems(NonEmpty(app.lstDummySort.items()));
        window.setListSorted(true);
        app.lstDummySort.clear();
        MainWindow_Changed(app);
        if (!JavaScript_WriteList(app))
            return;
        FileLists_Compare(app);
    } else if (app.lstDummyUndoSort.count() > 0) {
        app.List1.setItems(NonEmpty(app.lstDummyUndoSort.items()));
        window.setListSorted(false);
        app.lstDummyUndoSort.clear();
    } else {
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" Undo SortingING FAILED !"),
                            QStringLiteral("Sorry, undoing the last sorting is not possible...!"));
        window.setListSorted(false);
    }
    MainWindow_Changed(app);
}

void JavaScript_InvertList(AppState& app)
{
    emit app.session.imageWindowsCloseRequested();
    if (!JavaScript_WriteList(app))
        return;
    app.frmMain.legendText.clear();
    app.frmMain.legendHintShown = false;
    MainWindow_Changed(app);

    app.lstDummy.setItems(NonEmpty(app.List1.items()));
    QStringList reversed = app.lstDummy.items();
    std::reverse(reversed.begin(), reversed.end());
    app.List1.setItems(reversed);
    app.lstDummy.clear();

    if (!JavaScript_WriteList(app))
        return;
    FileLists_Compare(app);
}

void JavaScript_RemoveFile(AppState& app, const QString& name)
{
    if (name.isEmpty()) {
        // The thumbnails and the image window show the list as it was, as
        // after a sort or an inversion.
        emit app.session.imageWindowsCloseRequested();
        app.frmMain.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
        app.frmMain.legendBox = LegendBoxState::Idle;
        MainWindow_Changed(app);
        // One pass over the list rather than one removal per entry: removing
        // thousands of selected entries one by one moves the rest each time.
        if (app.List1.selectedCount() > 0) {
            QStringList kept;
            kept.reserve(app.List1.count());
            for (int i = 0; i < app.List1.count(); ++i)
                if (!app.List1.isSelected(i))
                    kept.append(app.List1.item(i));
            app.List1.setItems(kept);
        }
    } else {
        const int a = ImageFileList_IndexOf(app, name);
        const int b = JavaFileList_IndexOf(app, name);
        if (a >= 0 && a < app.ImageFileRecords.size() && app.ImageFileRecords.at(a).InJavaScript && b >= 0) {
            app.List1.removeItem(b);
            app.ImageFileRecords[a].InJavaScript = false;
        }
    }
    FileLists_Compare(app);
    JavaScript_WriteList(app);
}

void JavaScript_AddFile(AppState& app, const QString& name, const QString& singleImageFile)
{
    const QString file = name.isEmpty() ? singleImageFile : name;
    const int a = file.isEmpty() ? -1 : ImageFileList_IndexOf(app, file);
    if (a < 0)
        return;
    if (name.isEmpty())
        emit app.session.imageWindowsCloseRequested();
    if (app.ImageFileRecords.size() <= a)
        app.ImageFileRecords.resize(std::max(a + 1, app.File1.count()));
    ImageFileRecord& record = app.ImageFileRecords[a];
    record.FileName = file;
    if (record.Legend == Legend_NotIncludedText())
        record.Legend = QStringLiteral("legend.");
    record.InJavaScript = true;
    app.List1.addItem(file);

    app.frmMain.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
    app.frmMain.legendBox = LegendBoxState::Idle;
    MainWindow_Changed(app);

    const QStringList& items = app.List1.items();
    const auto isPlaceholder = [](const QString& item) {
        return item.isEmpty() || item == QLatin1String("dummy");
    };
    if (std::any_of(items.cbegin(), items.cend(), isPlaceholder)) {
        QStringList kept;
        kept.reserve(items.size());
        for (const QString& item : items)
            if (!isPlaceholder(item))
                kept.append(item);
        app.List1.setItems(kept);
    }

    if (!JavaScript_WriteList(app))
        return;
    FileLists_Compare(app);
}

void JavaScript_Reset(AppState& app)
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
    if (app.prompter.message(Prompter::Icon::Information, Prompter::Buttons::OkCancel, 2,
                             QStringLiteral(" WARNING !"), first) != Prompter::Answer::Ok)
        return;
    if (app.prompter.message(Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 2,
                             QStringLiteral(" IRREVERSIBLE OPERATION !"),
                             QStringLiteral("Are you absolutely sure you know what you are doing?") + kCrLf +
                                 kCrLf + QStringLiteral("Resetting the JavaScript CANNOT be undone !")) !=
        Prompter::Answer::Ok)
        return;

    emit app.session.imageWindowsCloseRequested();
    app.ThumbnailsShown = false;
    app.File1.selectAll(true);
    app.RebuildJavaFileList = true;
    JavaFileList_Rebuild(app);
    app.RebuildJavaFileList = false;
    app.File1.selectAll(false);
    app.File1.setTopIndex(0);

    if (!JavaScript_WriteList(app))
        return;
    app.InfoLine.setText(QStringLiteral(" JaveScript reset to include the entire Image File List."));
    MenusAndControls_Set(app);
}

void FileLists_Compare(AppState& app)
{
    const QStringList before = app.File1.items();
    app.File1.refresh();
    ImageFileRecords_Follow(app, before);

    app.List1.selectAll(false);
    QSet<QString> inJava;
    inJava.reserve(app.List1.count());
    for (const QString& name : app.List1.items())
        inJava.insert(name.toCaseFolded());

    const int n = app.File1.count();
    if (app.ImageFileRecords.size() < n)
        app.ImageFileRecords.resize(n);
    int notIncluded = 0;
    // The selection goes to the list in one step: row by row, a window
    // showing a list of thousands would redraw it once per row.
    QList<bool> selection(n, false);
    for (int i = n - 1; i >= 0; --i) {
        const bool included = inJava.contains(app.File1.item(i).toCaseFolded());
        selection[i] = !included;
        app.ImageFileRecords[i].InJavaScript = included;
        if (!included)
            ++notIncluded;
    }
    app.File1.setSelection(selection);
    app.File1.setTopIndex(0);
    app.List1.setTopIndex(0);
    FileLists_ShowCounts(app, notIncluded);
}

void FileLists_ShowCounts(AppState& app, int notIncluded)
{
    if (notIncluded < 0) {
        QSet<QString> inJava;
        for (const QString& name : app.List1.items())
            inJava.insert(name.toCaseFolded());
        notIncluded = 0;
        for (const QString& name : app.File1.items())
            if (!inJava.contains(name.toCaseFolded()))
                ++notIncluded;
    }
    app.InfoLine.setText(QStringLiteral(" IMAGE FILES: Total = %1    In JavaScript = %2  Not Included = %3")
                             .arg(app.File1.count())
                             .arg(app.List1.count())
                             .arg(notIncluded));
}

bool FileTitle_IsInvalid(Prompter& prompter, const QString& title)
{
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

void JavaFileList_RebuildFromImageFiles(AppState& app)
{
    app.List1.clear();
    app.lstDummy.clear();
    app.lstDummySort.clear();
    app.lstDummyUndoSort.clear();
    const QStringList images = app.File1.items();
    app.ImageFileRecords = QList<ImageFileRecord>(std::max<qsizetype>(1, images.size()));
    for (qsizetype i = 0; i < images.size(); ++i) {
        ImageFileRecord& record = app.ImageFileRecords[i];
        record.FileName = FileName_LowerExtension(images.at(i));
        record.Legend = QStringLiteral("legend.");
        record.InJavaScript = true;
        app.List1.addItem(record.FileName);
    }
    app.File1.setBackColor(StateColour::NotLoaded);
    Slideshow_SetState(app, SlideshowState::Loaded);
    emit app.session.menusAndControlsChanged();
}

void JavaFileList_Rebuild(AppState& app)
{
    JavaFileList_RebuildFromImageFiles(app);
    app.frmMain.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
    app.frmMain.legendBox = LegendBoxState::Idle;
    MainWindow_Changed(app);
}
