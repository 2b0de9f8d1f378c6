#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class AppSession;

// What the thumbnail grid keeps for the whole run: its cell sizes, the
// positions of its cells and the signals the single image windows follow.
// The grid's logic lives with the images (images/thumbnailgrid.h).

constexpr int kThumbnailCellWidth = 2430; // twips, with 30 twips to the next cell
constexpr int kThumbnailCellHeight = 1830;
constexpr int kThumbnailWidth = 2400; // a thumbnail window, and its picture
constexpr int kThumbnailHeight = 1800;

struct ThumbnailPosition
{
    qint32 Left = 0; // twips
    qint32 Top = 0;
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
