#pragma once

#include <QString>

class ImageFileList;
class SlideshowDocument;
struct LegendServices;
struct MainWindowState;

// The legend operations of the main window: the Legend menu, the legend box
// (txtJaSLegend, which is also the "Default text string" the menu applies)
// and the double-clicks in the two file lists. The window calls these and
// shows the result through the main window state (LegendServices::mainWindow)
// and the list models.

// The Legend menu, LegendItem(index): 0 insert the default text string in
// front of the selected images' legends, 1 behind them, 3 replace them, 5
// remove it from them (exact letter case), 7 remove the legends. Refused
// while the legend editor is open; 0 to 5 need a selection. 0 to 5 write
// _jas.js and report; 7 writes nothing (the next save does). The legend
// editor (index 9) is the window's to open.
enum class LegendMenuResult
{
    Refused,
    Done,
    OpenEditor,
    NotMine
};
LegendMenuResult LegendMenu_Click(const LegendServices& with, int index, bool legendEditorOpen);

// Deselects every entry of the Java file list (source 0) or of the image
// file list (source 1).
void DeselectAllFilesInListBox(SlideshowDocument& document, ImageFileList& imageFiles, int source);

// What a double-click in a file list asks the window to show: a selected
// image view of the file, or nothing (the legend box may still have changed).
struct SelectedImageRequest
{
    bool open = false;
    QString fileName;
    QString path;
    QString labelColour; // lblImageFileName's background
    QString tooltip;     // the picture's tooltip
    QString tag;         // the view's tag: the file name from the image file list, else empty
    bool fromImageList = false;
    bool inSlideshow = false;
};

// List1 double-click on row: shows the entry's legend in the legend box and,
// in image mode, asks for a selected image view. Nothing for an entry whose
// file is not in the image file list. A file in another format than JPG,
// GIF, BMP or PNG, or a missing file, gets "Invalid Image format" instead.
SelectedImageRequest JavaList_DblClick(const LegendServices& with, int row);
// File1 double-click on row: the same for an image file; the view opens
// even for a file without a record, and afterwards the lists are compared.
SelectedImageRequest ImageList_DblClick(const LegendServices& with, int row);
// After the window showed the view of a double-click: the counts of the
// list in the status line and, for the image list, the comparison.
void SelectedImage_Shown(const LegendServices& with, const SelectedImageRequest& request);

// The user changed the legend box's text (box form, "\n" line breaks): the
// default text string the Legend menu applies. It changes no image's legend,
// the shown one's neither, and leaves the slideshow unchanged.
void LegendBox_Edited(MainWindowState& mainWindow, const QString& boxText);
// The box no longer shows an image's legend (its text was replaced from
// elsewhere): further typing is the default text string again.
void LegendBox_Release(MainWindowState& mainWindow);
// A selected image view was clicked closed: the image file is deselected and
// the legend box is emptied and holds the default text string again.
void SelectedImage_Closed(const LegendServices& with, const QString& fileName);
// True while the legend box shows the legend of legendFile.
bool LegendBox_ShowsLegend(const MainWindowState& mainWindow);
// The tooltip the legend box shows when the mouse rests on it
// (onFocus: the tooltip when it gets the focus).
QString LegendBox_Tooltip(const MainWindowState& mainWindow, bool onFocus);

// "Add Images" and "Show Legends" (cmdList1Actions(0) and (2)) act on the
// slideshow's list: false, after "JavaScript is not loaded!", when it is
// empty; otherwise the legend block is rebuilt first.
bool LegendActions_Ready(const LegendServices& with);
