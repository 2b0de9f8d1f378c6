#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class AppSession;
class AppState;

// The thumbnail grid: small single image windows laid out over the whole
// screen in fixed cells, as many as fit. This is the grid's logic; the windows
// listen to ThumbnailGrid's signals (app.Thumbnails), so every step here runs
// and is tested without a screen.

constexpr int kThumbnailCellWidth = 2430; // twips, with 30 twips to the next cell
constexpr int kThumbnailCellHeight = 1830;
constexpr int kThumbnailWidth = 2400; // a thumbnail window, and its picture
constexpr int kThumbnailHeight = 1800;

struct ThumbnailPosition
{
    qint32 Left = 0; // twips
    qint32 Top = 0;
};

enum class ThumbnailSource
{
    ImageFileList,
    JavaFileList
};

// One thumbnail to show: its number (the window's tag), the file name as the
// window's caption, where it goes and whether it is in the slideshow.
struct ThumbnailEntry
{
    int Position = 0; // 1 .. capacity
    QString FileName; // the list entry's file-name part
    QString Path;     // current folder + "/" + FileName; empty when the file is missing
    bool InSlideshow = false;
    ThumbnailPosition Place;
    qint32 Width = kThumbnailWidth;
    qint32 Height = kThumbnailHeight;
};
Q_DECLARE_METATYPE(ThumbnailEntry)

// A single image window opened on one file (from the image properties grid):
// caption FileName, file name label " " + FileName + " " with LabelBackColour
// and LabelTooltip, tag FileName, at Place (twips) with its picture filling it.
struct SingleImageRequest
{
    QString FileName;
    QString Path;                   // the file to show
    bool InSlideshowFolder = false; // the file lies in the slideshow folder itself
    bool InJavaList = false;
    QString LabelBackColour;
    QString LabelTooltip;
    ThumbnailPosition Place{60, 60};
    qint32 Width = 9990;
    qint32 Height = 7425;
};
Q_DECLARE_METATYPE(SingleImageRequest)

// The grid positions and the signals the thumbnail windows follow. One lives
// in AppState for the whole run.
class ThumbnailGrid final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailGrid)

  public:
    ThumbnailGrid() = default;
    // The grid of a run: the session's imageWindowsCloseRequested reaches its
    // windows as clearRequested, so the slideshow's list operations, which
    // sit below the grid, can close them too.
    explicit ThumbnailGrid(AppSession& session);

    // Numbered from 1: ThumbnailPositions[n - 1] is position n. Valid until the
    // next ThumbnailGrid_Compute.
    QList<ThumbnailPosition> ThumbnailPositions;
    // The screen the grid is computed for, in twips; the window layer sets it
    // from the real screen. Until then a 1920 x 1080 screen, so the logic
    // runs the same without one.
    QSize screenTwips{28800, 16200};

  signals:
    // ImgGrid_Clear: every open single image window closes.
    void clearRequested();
    // Thumbnail_Show: one thumbnail window is to be made.
    void thumbnailRequested(const ThumbnailEntry& entry);
    // The main window comes to the front (after a thumbnail display).
    void raiseMainWindowRequested();
    // A single image window is to show one file (the image properties grid).
    void singleImageRequested(const SingleImageRequest& request);
};

// The capacity of a screen (in twips) and the cell positions, numbered row by
// row (horizontal) or column by column; fills grid.ThumbnailPositions.
int ThumbnailGrid_Compute(ThumbnailGrid& grid, QSize screenTwips, bool horizontal);
int ThumbnailGrid_Compute(AppState& app, bool horizontal);

// Asks for the thumbnail window of one list entry at a grid position. An empty
// entry does nothing.
void Thumbnail_Show(AppState& app, int position, const QString& entry);

// Shows the entries of a list (all, or the selected ones) as thumbnails, as
// many as fit; when more are asked for, says so and selects the rest for the
// next press. The grid is computed for app.Thumbnails.screenTwips (the window
// layer sets it from the real screen).
void Thumbnails_Show(AppState& app, ThumbnailSource source, bool horizontal, bool allEntries);

// Closes every thumbnail and single image window (of the form "frmImg").
void ImgGrid_Clear(AppState& app, const QString& formName = QStringLiteral("frmImg"));

// A click on a row of the image properties grid: every single image window
// closes and a new one shows the clicked file (path, below the slideshow
// folder or in it).
void ImageProperties_Open(AppState& app, const QString& path);

// The main window's buttons cmdImgThumbnails(0..2): 0 closes the thumbnails,
// 1 shows the selected image files, 2 the selected Java list entries.
void ImgThumbnails_Click(AppState& app, int index);
// The thumbnail buttons under the Java file list, cmdList1Function(4..6):
// 4 every entry row by row, 5 closes the thumbnails, 6 column by column.
void List1Thumbnails_Click(AppState& app, int index);
// The whole button row under the Java file list, cmdList1Function(index): 0
// block up, 1 block down, 2 sort or undo, 3 invert (2 and 3 then show the
// list's thumbnails); 4 to 6 as List1Thumbnails_Click. Every button marks the
// slideshow changed.
void List1Function_Click(AppState& app, int index);
// The pop-up entries "Show ThumbNails of All Files in ..." (item 4) and
// "Hide ThumbNails..." (item 5) of the Java list or the image file list.
void PopUpThumbnails_Click(AppState& app, ThumbnailSource list, int item);
