#pragma once

#include "images/thumbnailgrid.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QThreadPool>

#include <atomic>
#include <memory>

class AppState;

// Thumbnail pictures: decoded at reduced size (a JPEG at 1/2 to 1/8 of its
// scale, straight from the compressed data), turned as the EXIF orientation
// says, and kept in the freedesktop thumbnail cache shared with the desktop's
// file managers, so a second display of the same grid reads small PNGs only.

// The edge of the cached pictures: the cache's "large" size, enough for a
// thumbnail window of 160 x 120 pixels on a screen of twice the density.
constexpr int kThumbnailCacheEdge = 256;

// The cache file of an image: $XDG_CACHE_HOME/thumbnails/large/MD5(URI).png.
QString ThumbnailCache_Path(const QString& imagePath);
// The cached picture of imagePath when it is there and still matches the
// file (Thumb::URI and Thumb::MTime); a null image otherwise.
QImage ThumbnailCache_Read(const QString& imagePath);
// Decodes imagePath at reduced size and upright; a null image, with the
// reason, when it is no readable image.
QImage Thumbnail_Decode(const QString& imagePath, QString* reason = nullptr);
// Writes the cache file (atomically, readable by the user only). False when it
// cannot; the thumbnail is shown anyway.
[[nodiscard]] bool ThumbnailCache_Write(const QString& imagePath, const QImage& thumbnail);
// The cached picture, or a freshly decoded one that is then cached.
QImage Thumbnail_Load(const QString& imagePath);

// Decodes thumbnails on a pool of worker threads (as many as the cores) and
// hands each back on the thread of this object. Requests of an older batch
// (before the last clear) are dropped, decoded or not.
class ThumbnailLoader final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailLoader)

  public:
    explicit ThumbnailLoader(QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    void request(const ThumbnailEntry& entry);
    // Forgets every request made so far.
    void clear();
    // Waits until every decode started has ended (tests and benchmarks).
    void waitForDone();

  signals:
    void loaded(const ThumbnailEntry& entry, const QImage& image);

  private:
    QThreadPool m_pool;
    std::shared_ptr<std::atomic<int>> m_batch;
};

// The window-layer side of the thumbnail grid: follows app.Thumbnails (the
// grid's logic), keeps its screen size in twips up to date, has the pictures
// decoded, and tells the single image windows what to show. The windows
// connect to its signals; it never knows them.
class ThumbnailPresenter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailPresenter)

  public:
    explicit ThumbnailPresenter(AppState& app, QObject* parent = nullptr);

    // The room the primary screen gives the grid's window, in twips (15 to a
    // pixel).
    static QSize Screen_Twips();

    ThumbnailLoader& loader() { return m_loader; }

  signals:
    // Show thumbnail number entry.Position of file entry.FileName with this
    // picture (null: the file is missing or unreadable) at this rectangle in
    // twips. entry.InSlideshow false: light red label and the "Not in
    // slideshow!" tooltip.
    void showThumbnail(const ThumbnailEntry& entry, const QImage& image, const QRect& twips);
    // Close every thumbnail and single image window.
    void clearAll();
    // Bring the main window to the front.
    void raiseMainWindow();

  private:
    void thumbnailRequested(const ThumbnailEntry& entry);
    void thumbnailLoaded(const ThumbnailEntry& entry, const QImage& image);

    AppState& m_app;
    ThumbnailLoader m_loader;
};
