/*
 * Carries out the main window's legend actions: the Legend menu edits the legends of the selected
 * Java list entries with the legend box's text, and a double-click in either file list fills the
 * legend box from the image's record and returns a request that the window turns into a selected
 * image view. All work goes through one LegendServices bundle, whose callbacks write _jas.js,
 * compare the lists and rebuild the legend block. Box state is changed in place and
 * MainWindow_Changed asks the window to redraw it. A double-click returns its request first; the
 * window shows the view and then calls SelectedImage_Shown, and SelectedImage_Closed resets the
 * box when the view closes.
 */
#include "legends/legendmain.h"

#include "base/programflags.h"
#include "base/project.h"
#include "base/prompter.h"
#include "base/statecolours.h"
#include "base/statusline.h"
#include "base/windowstate.h"
#include "legends/legendservices.h"
#include "legends/legendtext.h"
#include "platform/imagetypes.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/slideshowdocument.h"

#include <QFileInfo>

namespace {

using Text::kCrLf;
// Background of lblImageFileName: the first for an image in the slideshow, the second for one that
// is not.
const QString kLabelInShow = QStringLiteral("#CFE2F9");
const QString kLabelNotInShow = QStringLiteral("#FFCACA");

// A slot counts as a record only when it lies inside ImageFileRecords and has a file name, so an
// index of -1 or a slot with an empty name is treated as no record.
bool Record_Exists(const SlideshowDocument& document, int index)
{
    return index >= 0 && index < document.ImageFileRecords.size() &&
           !document.ImageFileRecords.at(index).FileName.isEmpty();
}

// The legend box shows a legend as stored, or the hint for an image without one.
void LegendBox_Show(const LegendServices& with, const QString& fileName, const QString& legend, bool inShow)
{
    MainWindowState& box = with.mainWindow;
    // An empty legend shows the hint text in the idle colour; legendHintShown marks that text as
    // the hint rather than a legend, so LegendBox_Edited can tell the two apart.
    if (legend.isEmpty()) {
        box.legendBox = LegendBoxState::Idle;
        box.legendBackColor = LegendBoxColour_Of(box.legendBox);
        box.legendText = Legend_NoLegendText();
    } else {
        box.legendBox = inShow ? LegendBoxState::InShow : LegendBoxState::NotInShow;
        box.legendBackColor = LegendBoxColour_Of(box.legendBox);
        box.legendText = legend;
    }
    box.legendHintShown = legend.isEmpty();
    box.legendFile = fileName;
    MainWindow_Changed(with);
}

// A missing path or a folder fails before ImageFile_Is is asked.
bool ImageFormat_IsShown(const QString& path)
{
    return QFileInfo(path).isFile() && ImageFile_Is(path);
}

QString Folder_FilePath(const ImageFileList& imageFiles, const QString& name)
{
    return imageFiles.path() + u'/' + name;
}

// Outside image mode the request comes back empty (open false) with no message; in image mode a
// file that fails the check gets the message and an empty request, otherwise the same request with
// open set.
SelectedImageRequest SelectedImage_Check(const LegendServices& with, SelectedImageRequest request)
{
    if (!with.flags.ImageMode)
        return {};
    if (!ImageFormat_IsShown(request.path)) {
        with.prompter.inform(Prompter::Icon::Information, QStringLiteral(" INVALID FORMAT"),
                             QStringLiteral("Invalid Image format"));
        return {};
    }
    request.open = true;
    return request;
}

} // namespace

LegendMenuResult LegendMenu_Click(const LegendServices& with, int index, bool legendEditorOpen)
{
    // Only these indexes are handled here; any other is NotMine so the caller deals with it. The
    // open-editor check comes first, so index 9 is refused too while the editor is open.
    if (index != 0 && index != 1 && index != 3 && index != 5 && index != 7 && index != 9)
        return LegendMenuResult::NotMine;
    if (legendEditorOpen) {
        with.prompter.inform(Prompter::Icon::Information, QStringLiteral(" WARNING UNSAVED CHANGES !"),
                             QStringLiteral("Please close the Legend editor before inserting or     ") +
                                 kCrLf + QStringLiteral("removing default text strings in image legends."));
        return LegendMenuResult::Refused;
    }
    if (index == 9)
        return LegendMenuResult::OpenEditor;
    ListModel& list = with.document.List1;
    // Index 7 passes with no selection, but the loop then does nothing and it returns Done.
    if (index != 7 && list.selectedCount() == 0) {
        with.prompter.inform(Prompter::Icon::Information, QStringLiteral(" NO FILES SELECTED !"),
                             QStringLiteral("None of the image files were selected!     "));
        return LegendMenuResult::Refused;
    }

    // The default text string goes into legends, which hold no CR LF and no
    // double quote: the box's line breaks become "<BR>" as everywhere else.
    const QString t =
        Blanks_Trim(Legend_ConvertBreaks(LegendBox_ToEditForm(with.mainWindow.legendText), true));
    bool changed = false;
    // Each selected entry's file name is looked up in the image file list; an entry without a
    // matching record is only deselected. With t "Paris" and legend "  day 1 ": 0 gives "Paris day
    // 1", 1 gives "day 1 Paris". An empty legend under 0 gives "Paris " with a trailing blank.
    for (const int row : list.selectedRows()) {
        const int r = ImageFileList_IndexOf(with.imageFiles, ListEntry_FileName(list.item(row)));
        if (r >= 0 && r < with.document.ImageFileRecords.size()) {
            QString& legend = with.document.ImageFileRecords[r].Legend;
            switch (index) {
            case 0:
                legend = t + u' ' + Blanks_Trim(legend);
                break;
            case 1:
                legend = Blanks_Trim(legend) + u' ' + t;
                break;
            case 3:
                legend = t;
                break;
            // Every exact occurrence is removed and nothing is trimmed: "Paris day 1" becomes "
            // day 1".
            case 5:
                if (!t.isEmpty())
                    legend.remove(t, Qt::CaseSensitive);
                break;
            case 7:
                legend.clear();
                break;
            default:
                break;
            }
            // Set for every matched record, even when the legend came out unchanged.
            changed = true;
        }
        // Every selected row is deselected, matched or not, so the selection is used up by the
        // action.
        list.setSelected(row, false);
    }
    if (changed)
        with.document.changed = true;
    // Clearing writes nothing; only document.changed records it.
    if (index == 7)
        return LegendMenuResult::Done;

    // writeList leaves the reason for a failed write in the status line, which is quoted in the
    // message.
    if (!with.writeList()) {
        with.prompter.inform(
            Prompter::Icon::Critical, QStringLiteral(" ERROR !"),
            QStringLiteral("The legends were changed, but _jas.js could not be written.     ") + kCrLf +
                kCrLf + with.status.text() + kCrLf + kCrLf +
                QStringLiteral("Save the slideshow project to try again.     "));
        return LegendMenuResult::Done;
    }
    with.prompter.inform(Prompter::Icon::Information, QStringLiteral(" SUCCESS!"),
                         QStringLiteral("The selected string successfully inserted / removed.     "));
    return LegendMenuResult::Done;
}

// Any other source deselects nothing.
void DeselectAllFilesInListBox(SlideshowDocument& document, ImageFileList& imageFiles, int source)
{
    if (source == 0)
        document.List1.selectAll(false);
    else if (source == 1)
        imageFiles.selectAll(false);
}

SelectedImageRequest JavaList_DblClick(const LegendServices& with, int row)
{
    if (with.flags.NoImageFiles || row < 0 || row >= with.document.List1.count())
        return {};
    // The thumbnail flags are cleared and the image list is deselected, so only the Java list's
    // selection remains.
    with.flags.ThumbnailsOfJavaList = false;
    with.flags.ThumbnailsShown = false;
    DeselectAllFilesInListBox(with.document, with.imageFiles, 1);

    const QString name = ListEntry_FileName(with.document.List1.item(row));
    const int r = ImageFileList_IndexOf(with.imageFiles, name);
    // An entry whose file is not in the image file list leaves the box unchanged and asks for
    // nothing.
    if (r < 0)
        return {};
    // r comes from the image file list, so growing the records to its count makes slot r exist.
    if (with.document.ImageFileRecords.size() <= r)
        with.document.ImageFileRecords.resize(with.imageFiles.count());
    ImageFileRecord& record = with.document.ImageFileRecords[r];
    // The record's legend is reloaded from Legend_Get on every double-click, and the box is shown
    // as in the slideshow because the entry comes from the Java list.
    record.FileName = name;
    record.Legend = Legend_Get(with.imageFiles, with.document, name);
    LegendBox_Show(with, name, record.Legend, true);

    SelectedImageRequest request;
    request.fileName = name;
    request.path = Folder_FilePath(with.imageFiles, name);
    request.inSlideshow = record.InJavaScript;
    request.labelColour = record.InJavaScript ? kLabelInShow : kLabelNotInShow;
    return SelectedImage_Check(with, request);
}

SelectedImageRequest ImageList_DblClick(const LegendServices& with, int row)
{
    if (with.flags.NoImageFiles || row < 0 || row >= with.imageFiles.count())
        return {};
    DeselectAllFilesInListBox(with.document, with.imageFiles, 0);
    const QString name = with.imageFiles.item(row);
    const int r = ImageFileList_IndexOf(with.imageFiles, name);
    // Without a record the box keeps its previous text, but the view is still requested.
    const bool hasRecord = Record_Exists(with.document, r);
    const bool inShow = hasRecord && with.document.ImageFileRecords.at(r).InJavaScript;
    if (hasRecord)
        LegendBox_Show(with, name, with.document.ImageFileRecords.at(r).Legend, inShow);

    SelectedImageRequest request;
    request.fileName = name;
    request.path = Folder_FilePath(with.imageFiles, name);
    request.tag = name;
    request.fromImageList = true;
    request.inSlideshow = inShow;
    request.labelColour = inShow ? kLabelInShow : kLabelNotInShow;
    if (!inShow)
        request.tooltip = QStringLiteral(" Left-Click the image to include it in the slideshow ");
    return SelectedImage_Check(with, request);
}

// The status line counts the list the view came from; the lists are compared only for an image
// list file that has a record.
void SelectedImage_Shown(const LegendServices& with, const SelectedImageRequest& request)
{
    if (!request.fromImageList) {
        with.status.setText(QStringLiteral(" Folder contains ") +
                            QString::number(with.document.List1.count()) + QStringLiteral(" Files"));
        return;
    }
    with.status.setText(QStringLiteral(" Folder contains ") + QString::number(with.imageFiles.count()) +
                        QStringLiteral(" Files"));
    if (Record_Exists(with.document, ImageFileList_IndexOf(with.imageFiles, request.fileName)))
        with.compareLists();
}

bool LegendBox_ShowsLegend(const MainWindowState& mainWindow)
{
    return !mainWindow.legendFile.isEmpty();
}

void LegendBox_Edited(MainWindowState& mainWindow, const QString& boxText)
{
    // What is typed here is the default text string the Legend menu applies,
    // even while the box shows a picture's legend: it never changes that
    // legend by itself. A default typed for the menu would otherwise replace
    // the shown picture's legend unnoticed at the next save; a legend changes
    // through the Legend menu and the legend windows only.
    MainWindowState& box = mainWindow;
    // The hint flag survives only while the text still equals what was shown, so any typing in a
    // hint box makes it ordinary text.
    box.legendHintShown = box.legendHintShown && boxText == box.legendText;
    box.legendText = boxText;
}

void LegendBox_Release(MainWindowState& mainWindow)
{
    mainWindow.legendFile.clear();
}

void SelectedImage_Closed(const LegendServices& with, const QString& fileName)
{
    const int row = ImageFileList_IndexOf(with.imageFiles, fileName);
    if (row >= 0)
        with.imageFiles.setSelected(row, false);
    with.mainWindow.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
    with.mainWindow.legendBox = LegendBoxState::Idle;
    with.mainWindow.legendText.clear();
    with.mainWindow.legendHintShown = false;
    with.mainWindow.legendFile.clear();
    MainWindow_Changed(with);
}

// Idle gives the double-click hint with or without focus; any other state gets the focus tooltip
// on focus, and without focus NotInShow gets an empty string.
QString LegendBox_Tooltip(const MainWindowState& mainWindow, bool onFocus)
{
    const LegendBoxState shows = mainWindow.legendBox;
    if (shows == LegendBoxState::Idle)
        return QStringLiteral(" Double click a filename in the Java File List to display image and legend. ");
    if (onFocus)
        return QStringLiteral(
            "  Legend for displayed image. Use Legend / Replace Existing Image Legend(s)... to "
            "copy text to all selected images.  ");
    if (shows == LegendBoxState::InShow)
        return QStringLiteral(
            " Legend for displayed image. Use Legend / Replace Existing Image Legend(s)... to "
            "copy text to all selected images. ");
    return QString();
}

// An empty List1 is taken to mean no JavaScript is loaded; otherwise the legend block is rebuilt
// into ss.jsLegendBlock before either action runs.
bool LegendActions_Ready(const LegendServices& with)
{
    if (with.document.List1.count() == 0) {
        with.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" JavaScript not loaded"),
                             QStringLiteral("JavaScript is not loaded!"));
        return false;
    }
    with.document.ss.jsLegendBlock = with.buildLegendBlock();
    return true;
}
