#include "images/guithumbnails.h"

#include "app/appstate.h"
#include "app/guilook.h"
#include "images/frmThumbnails.h"
#include "images/guijpeg.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>

#include <cstdio>

namespace {

QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/thumbnails/large");
}

QString fileUri(const QString& imagePath)
{
    return QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(imagePath).absoluteFilePath()).toEncoded());
}

QString mtimeText(const QFileInfo& info)
{
    return QString::number(info.lastModified().toSecsSinceEpoch());
}

} // namespace

QString ThumbnailCache_Path(const QString& imagePath)
{
    const QByteArray md5 =
        QCryptographicHash::hash(fileUri(imagePath).toUtf8(), QCryptographicHash::Md5).toHex();
    return cacheFolder() + u'/' + QString::fromLatin1(md5) + QStringLiteral(".png");
}

QImage ThumbnailCache_Read(const QString& imagePath)
{
    // A cache file is written without waiting for the disk (a cache can be
    // made again): one cut short by a crash lacks the PNG's closing chunk,
    // and is then no thumbnail but one to make again.
    static const QByteArray kEnd("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    QFile cached(ThumbnailCache_Path(imagePath));
    if (!cached.open(QIODevice::ReadOnly) || cached.size() < kEnd.size() ||
        !cached.seek(cached.size() - kEnd.size()) || cached.read(kEnd.size()) != kEnd || !cached.seek(0))
        return {};
    QImageReader reader(&cached, "png");
    // The keys are read with the picture: the reader's own text look-up
    // splits keys at ":", and these keys hold "::".
    const QImage image = reader.read();
    if (image.isNull() || image.text(QStringLiteral("Thumb::URI")) != fileUri(imagePath) ||
        image.text(QStringLiteral("Thumb::MTime")) != mtimeText(QFileInfo(imagePath)))
        return {};
    return image;
}

QImage Thumbnail_Decode(const QString& imagePath, QString* reason)
{
    const QSize edge(kThumbnailCacheEdge, kThumbnailCacheEdge);
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = file.errorString();
        return {};
    }
    // A JPEG (what cameras write, and nearly every picture of a grid) is read
    // whole, once, and decoded at the smallest scale that still covers the
    // thumbnail, at full quality; the orientation comes from the same bytes.
    if (file.peek(2) == QByteArray("\xFF\xD8", 2)) {
        const QByteArray bytes = file.readAll();
        JpegDecoded decoded;
        QString why;
        switch (Jpeg_DecodeFor(bytes, edge, &decoded, &why)) {
        case JpegDecodeOutcome::Done: {
            const bool turned = Orientation_IsTurned(decoded.orientation);
            const QSize upright = Size_FitWithin(turned ? decoded.stored.transposed() : decoded.stored, edge);
            const QSize size = turned ? upright.transposed() : upright;
            const QImage scaled =
                decoded.image.size() == size
                    ? decoded.image
                    : decoded.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return Image_Upright(scaled, decoded.orientation);
        }
        case JpegDecodeOutcome::Unreadable:
            if (reason)
                *reason = why;
            return {};
        case JpegDecodeOutcome::NotJpeg:
            break;
        }
        file.seek(0);
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && (full.width() > kThumbnailCacheEdge || full.height() > kThumbnailCacheEdge))
        reader.setScaledSize(full.scaled(kThumbnailCacheEdge, kThumbnailCacheEdge, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) {
        if (reason)
            *reason = reader.errorString();
        return {};
    }
    // Formats that cannot scale while decoding come back full size.
    if (image.width() > kThumbnailCacheEdge || image.height() > kThumbnailCacheEdge)
        image = image.scaled(kThumbnailCacheEdge, kThumbnailCacheEdge, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    return image;
}

bool ThumbnailCache_Write(const QString& imagePath, const QImage& thumbnail)
{
    const QString folder = cacheFolder();
    // Never thumbnails of thumbnails.
    if (QFileInfo(imagePath).absoluteFilePath().startsWith(QFileInfo(folder).absolutePath() + u'/'))
        return false;
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo source(imagePath);
    QImage image = thumbnail.hasAlphaChannel() ? thumbnail : thumbnail.convertToFormat(QImage::Format_RGB888);
    image.setText(QStringLiteral("Thumb::URI"), fileUri(imagePath));
    image.setText(QStringLiteral("Thumb::MTime"), mtimeText(source));
    image.setText(QStringLiteral("Thumb::Size"), QString::number(source.size()));
    image.setText(QStringLiteral("Software"), QStringLiteral("Pelmark"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib's fastest level (Qt maps quality 80 to 89 to it): a few percent
    // larger than the default level, several times faster to write.
    writer.setQuality(85);
    if (!writer.write(image))
        return false;
    // Written beside its place and renamed into it, so no reader meets half a
    // file, but not synced to the disk: a cache needs no such wait for every
    // thumbnail, and one a crash cut short is made again when read.
    QTemporaryFile file(folder + QStringLiteral("/XXXXXX.part"));
    if (!file.open())
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(png) != png.size() || !file.flush()) {
        file.remove();
        return false;
    }
    file.setAutoRemove(false);
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(),
                 QFile::encodeName(ThumbnailCache_Path(imagePath)).constData()) != 0) {
        QFile::remove(file.fileName());
        return false;
    }
    return true;
}

QImage Thumbnail_Load(const QString& imagePath)
{
    QImage image = ThumbnailCache_Read(imagePath);
    if (!image.isNull())
        return image;
    image = Thumbnail_Decode(imagePath);
    if (!image.isNull())
        (void)ThumbnailCache_Write(imagePath, image);
    return image;
}

ThumbnailLoader::ThumbnailLoader(QObject* parent)
    : QObject(parent), m_batch(std::make_shared<std::atomic<int>>(0))
{
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

ThumbnailLoader::~ThumbnailLoader()
{
    clear();
    m_pool.clear();
    m_pool.waitForDone();
}

void ThumbnailLoader::clear()
{
    ++*m_batch;
    m_pool.clear(); // requests not started yet go at once
}

void ThumbnailLoader::waitForDone()
{
    m_pool.waitForDone();
}

void ThumbnailLoader::request(const ThumbnailEntry& entry)
{
    const int batch = m_batch->load();
    m_pool.start([this, entry, batch, current = m_batch] {
        if (current->load() != batch)
            return;
        const QImage image = Thumbnail_Load(entry.Path);
        // Delivered on this object's thread; the destructor waits for the
        // pool, so the object is alive while the call is queued.
        QMetaObject::invokeMethod(
            this,
            [this, entry, image, batch, current] {
                if (current->load() == batch)
                    emit loaded(entry, image);
            },
            Qt::QueuedConnection);
    });
}

ThumbnailPresenter::ThumbnailPresenter(AppState& app, QObject* parent) : QObject(parent), m_app(app)
{
    m_app.Thumbnails.screenTwips = Screen_Twips();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::geometryChanged, this,
                [this] { m_app.Thumbnails.screenTwips = Screen_Twips(); });
    connect(&m_app.Thumbnails, &ThumbnailGrid::clearRequested, this, [this] {
        m_loader.clear();
        emit clearAll();
    });
    connect(&m_app.Thumbnails, &ThumbnailGrid::thumbnailRequested, this,
            &ThumbnailPresenter::thumbnailRequested);
    connect(&m_app.Thumbnails, &ThumbnailGrid::raiseMainWindowRequested, this,
            &ThumbnailPresenter::raiseMainWindow);
    connect(&m_loader, &ThumbnailLoader::loaded, this, &ThumbnailPresenter::thumbnailLoaded);
}

QSize ThumbnailPresenter::Screen_Twips()
{
    if (!QGuiApplication::primaryScreen())
        return {28800, 16200};
    // The inverse of tw(): as many twips as the windows give the room the
    // screen leaves the grid's window.
    return frmThumbnails::Grid_Room() * 1440 / Twips_Dpi();
}

void ThumbnailPresenter::thumbnailRequested(const ThumbnailEntry& entry)
{
    if (entry.Path.isEmpty())
        thumbnailLoaded(entry, QImage());
    else
        m_loader.request(entry);
}

void ThumbnailPresenter::thumbnailLoaded(const ThumbnailEntry& entry, const QImage& image)
{
    emit showThumbnail(entry, image, QRect(entry.Place.Left, entry.Place.Top, entry.Width, entry.Height));
}
