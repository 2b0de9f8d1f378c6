#include "legends/legendmain.h"

#include "app/appstate.h"
#include "base/prompter.h"
#include "base/statecolours.h"
#include "legends/legendtext.h"
#include "platform/imagetypes.h"
#include "platform/textfile.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"

#include <QFileInfo>

namespace {

using Text::kCrLf;
const QString kLabelInShow = QStringLiteral("#CFE2F9");
const QString kLabelNotInShow = QStringLiteral("#FFCACA");

bool Record_Exists(const AppState& app, int index)
{
    return index >= 0 && index < app.ImageFileRecords.size() &&
           !app.ImageFileRecords.at(index).FileName.isEmpty();
}

// The legend box shows a legend as stored, or the hint for an image without one.
void LegendBox_Show(AppState& app, const QString& fileName, const QString& legend, bool inShow)
{
    MainWindowState& box = app.frmMain;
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
    MainWindow_Changed(app);
}

bool ImageFormat_IsShown(const QString& path)
{
    return QFileInfo(path).isFile() && ImageFile_Is(path);
}

QString Folder_FilePath(const AppState& app, const QString& name)
{
    return app.File1.path() + u'/' + name;
}

SelectedImageRequest SelectedImage_Check(AppState& app, SelectedImageRequest request)
{
    if (!app.ImageMode)
        return {};
    if (!ImageFormat_IsShown(request.path)) {
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" INVALID FORMAT"),
                            QStringLiteral("Invalid Image format"));
        return {};
    }
    request.open = true;
    return request;
}

} // namespace

LegendMenuResult LegendMenu_Click(AppState& app, int index, bool legendEditorOpen)
{
    if (index != 0 && index != 1 && index != 3 && index != 5 && index != 7 && index != 9)
        return LegendMenuResult::NotMine;
    if (legendEditorOpen) {
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" WARNING UNSAVED CHANGES !"),
                            QStringLiteral("Please close the Legend editor before inserting or     ") +
                                kCrLf + QStringLiteral("removing default text strings in image legends."));
        return LegendMenuResult::Refused;
    }
    if (index == 9)
        return LegendMenuResult::OpenEditor;
    ListModel& list = app.List1;
    if (index != 7 && list.selectedCount() == 0) {
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" NO FILES SELECTED !"),
                            QStringLiteral("None of the image files were selected!     "));
        return LegendMenuResult::Refused;
    }

    // The default text string goes into legends, which hold no CR LF and no
    // double quote: the box's line breaks become "<BR>" as everywhere else.
    const QString t = Blanks_Trim(Legend_ConvertBreaks(LegendBox_ToEditForm(app.frmMain.legendText), true));
    bool changed = false;
    for (const int row : list.selectedRows()) {
        const int r = ImageFileList_IndexOf(app, ListEntry_FileName(list.item(row)));
        if (r >= 0 && r < app.ImageFileRecords.size()) {
            QString& legend = app.ImageFileRecords[r].Legend;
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
            changed = true;
        }
        list.setSelected(row, false);
    }
    if (changed)
        app.SlideshowChanged = true;
    if (index == 7)
        return LegendMenuResult::Done;

    if (!JavaScript_WriteList(app)) {
        app.prompter.inform(
            Prompter::Icon::Critical, QStringLiteral(" ERROR !"),
            QStringLiteral("The legends were changed, but _jas.js could not be written.     ") + kCrLf +
                kCrLf + app.InfoLine.text() + kCrLf + kCrLf +
                QStringLiteral("Save the slideshow project to try again.     "));
        return LegendMenuResult::Done;
    }
    app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" SUCCESS!"),
                        QStringLiteral("The selected string successfully inserted / removed.     "));
    return LegendMenuResult::Done;
}

void DeselectAllFilesInListBox(AppState& app, int source)
{
    if (source == 0)
        app.List1.selectAll(false);
    else if (source == 1)
        app.File1.selectAll(false);
}

SelectedImageRequest JavaList_DblClick(AppState& app, int row)
{
    if (app.NoImageFiles || row < 0 || row >= app.List1.count())
        return {};
    app.ThumbnailsOfJavaList = false;
    app.ThumbnailsShown = false;
    DeselectAllFilesInListBox(app, 1);

    const QString name = ListEntry_FileName(app.List1.item(row));
    const int r = ImageFileList_IndexOf(app, name);
    if (r < 0)
        return {};
    if (app.ImageFileRecords.size() <= r)
        app.ImageFileRecords.resize(app.File1.count());
    ImageFileRecord& record = app.ImageFileRecords[r];
    record.FileName = name;
    record.Legend = Legend_Get(app, name);
    LegendBox_Show(app, name, record.Legend, true);

    SelectedImageRequest request;
    request.fileName = name;
    request.path = Folder_FilePath(app, name);
    request.inSlideshow = record.InJavaScript;
    request.labelColour = record.InJavaScript ? kLabelInShow : kLabelNotInShow;
    return SelectedImage_Check(app, request);
}

SelectedImageRequest ImageList_DblClick(AppState& app, int row)
{
    if (app.NoImageFiles || row < 0 || row >= app.File1.count())
        return {};
    DeselectAllFilesInListBox(app, 0);
    const QString name = app.File1.item(row);
    const int r = ImageFileList_IndexOf(app, name);
    const bool hasRecord = Record_Exists(app, r);
    const bool inShow = hasRecord && app.ImageFileRecords.at(r).InJavaScript;
    if (hasRecord)
        LegendBox_Show(app, name, app.ImageFileRecords.at(r).Legend, inShow);

    SelectedImageRequest request;
    request.fileName = name;
    request.path = Folder_FilePath(app, name);
    request.tag = name;
    request.fromImageList = true;
    request.inSlideshow = inShow;
    request.labelColour = inShow ? kLabelInShow : kLabelNotInShow;
    if (!inShow)
        request.tooltip = QStringLiteral(" Left-Click the image to include it in the slideshow ");
    return SelectedImage_Check(app, request);
}

void SelectedImage_Shown(AppState& app, const SelectedImageRequest& request)
{
    if (!request.fromImageList) {
        app.InfoLine.setText(QStringLiteral(" Folder contains ") + QString::number(app.List1.count()) +
                             QStringLiteral(" Files"));
        return;
    }
    app.InfoLine.setText(QStringLiteral(" Folder contains ") + QString::number(app.File1.count()) +
                         QStringLiteral(" Files"));
    if (Record_Exists(app, ImageFileList_IndexOf(app, request.fileName)))
        FileLists_Compare(app);
}

bool LegendBox_ShowsLegend(const AppState& app)
{
    return !app.frmMain.legendFile.isEmpty();
}

void LegendBox_Edited(AppState& app, const QString& boxText)
{
    // What is typed here is the default text string the Legend menu applies,
    // even while the box shows a picture's legend: it never changes that
    // legend by itself. A default typed for the menu would otherwise replace
    // the shown picture's legend unnoticed at the next save; a legend changes
    // through the Legend menu and the legend windows only.
    MainWindowState& box = app.frmMain;
    box.legendHintShown = box.legendHintShown && boxText == box.legendText;
    box.legendText = boxText;
}

void LegendBox_Release(AppState& app)
{
    app.frmMain.legendFile.clear();
}

void SelectedImage_Closed(AppState& app, const QString& fileName)
{
    const int row = ImageFileList_IndexOf(app, fileName);
    if (row >= 0)
        app.File1.setSelected(row, false);
    app.frmMain.legendBackColor = LegendBoxColour_Of(LegendBoxState::Idle);
    app.frmMain.legendBox = LegendBoxState::Idle;
    app.frmMain.legendText.clear();
    app.frmMain.legendHintShown = false;
    app.frmMain.legendFile.clear();
    MainWindow_Changed(app);
}

QString LegendBox_Tooltip(const AppState& app, bool onFocus)
{
    const LegendBoxState shows = app.frmMain.legendBox;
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

bool LegendActions_Ready(AppState& app)
{
    if (app.List1.count() == 0) {
        app.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" JavaScript not loaded"),
                            QStringLiteral("JavaScript is not loaded!"));
        return false;
    }
    app.ss.jsLegendBlock = LegendBlock_Build(app);
    return true;
}
