#pragma once

#include "base/programflags.h"
#include "base/thumbnailstate.h"
#include "slideshow/slideshowservices.h"

#include <QSize>
#include <QString>

// The thumbnail grid: small single image windows laid out over the whole
// screen in fixed cells, as many as fit. This is the grid's logic; the windows
// listen to ThumbnailGrid's signals (app.Thumbnails), so every step here runs
// and is tested without a screen.

// What the grid's operations work on: the slideshow's owners (its lists and
// the Java list's operations), the grid, and the orientation setting.
struct ThumbnailServices
{
    SlideshowServices slideshow;
    ThumbnailGrid& grid;
    const PathSettings& paths;
};

enum class ThumbnailSource
{
    ImageFileList,
    JavaFileList
};

// The capacity of a screen (in twips) and the cell positions, numbered row by
// row (horizontal) or column by column; fills grid.ThumbnailPositions.
int ThumbnailGrid_Compute(ThumbnailGrid& grid, QSize screenTwips, bool horizontal);

// The cells of count thumbnails in one scrolling window whose visible area
// is areaTwips: a horizontal grid fills rows as wide as the area and grows
// downwards, a vertical one fills columns as high as the area and grows to
// the right. Fills grid.ThumbnailPositions (positions 1 to count); the result
// is count.
int ThumbnailGrid_Layout(ThumbnailGrid& grid, QSize areaTwips, bool horizontal, int count);

// Asks for the thumbnail window of one list entry at a grid position. An empty
// entry does nothing.
void Thumbnail_Show(ThumbnailServices& with, int position, const QString& entry);

// Shows the entries of a list (all, or the selected ones) as thumbnails, in
// list order, every one of them: the grid's window scrolls. The grid is laid
// out for app.Thumbnails.screenTwips (the window layer sets it from the room
// the screen gives the grid's window).
void Thumbnails_Show(ThumbnailServices& with, ThumbnailSource source, bool horizontal, bool allEntries);

// Closes every thumbnail and single image window (of the form "frmImg").
void ImgGrid_Clear(ThumbnailServices& with, const QString& formName = QStringLiteral("frmImg"));

// A click on a row of the image properties grid: every single image window
// closes and a new one shows the clicked file (path, below the slideshow
// folder or in it).
void ImageProperties_Open(ThumbnailServices& with, const QString& path);

// The main window's buttons cmdImgThumbnails(0..2): 0 closes the thumbnails,
// 1 shows the selected image files, 2 the selected Java list entries.
void ImgThumbnails_Click(ThumbnailServices& with, int index);
// The thumbnail buttons under the Java file list, cmdList1Function(4..6):
// 4 every entry row by row, 5 closes the thumbnails, 6 column by column.
void List1Thumbnails_Click(ThumbnailServices& with, int index);
// The whole button row under the Java file list, cmdList1Function(index): 0
// block up, 1 block down, 2 sort or undo, 3 invert (2 and 3 then show the
// list's thumbnails); 4 to 6 as List1Thumbnails_Click. Every button marks the
// slideshow changed.
void List1Function_Click(ThumbnailServices& with, int index);
// The pop-up entries "Show ThumbNails of All Files in ..." (item 4) and
// "Hide ThumbNails..." (item 5) of the Java list or the image file list.
void PopUpThumbnails_Click(ThumbnailServices& with, ThumbnailSource list, int item);
