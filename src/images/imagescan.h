#pragma once

#include "base/job.h"

#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// The image files below a folder with their sizes, for the image properties
// window and pelmark-cli image-info.

// True for the files Pelmark counts as images (ImageFile_Is): the window
// and the command line list what the file list and the slideshow show.
bool File_IsImage(const QString& path);

// One image file: where it is and what the grid shows of it.
struct ImageRow
{
    QString Path;         // full path
    QString RelativePath; // below the scanned folder, with "/"
    QString Name;         // file name
    qint64 Size = 0;      // bytes
    int Width = 0;
    int Height = 0;
};

// The grid's four texts: " " + name, the size as "###,###" + " ", the width
// + " ", the height + " ".
QStringList ImageRow_Texts(const ImageRow& row);
// A size in the pattern "###,###": groups of three with ",", nothing for 0.
QString FileSize_Grouped(qint64 bytes);

// A file the scan left out, and why.
struct ImageScanFailure
{
    QString Path;
    QString RelativePath;
    QString Reason;
};

// Pixel sizes of image files. Implementations must be safe to call from a
// worker thread. The program's reader decodes headers with the platform's
// image library (guiimagesize.h); ImageHeaderSizeReader needs no library but
// knows only what the header reader knows.
class ImageSizeReader
{
  public:
    virtual ~ImageSizeReader() = default;
    // False, with the reason, when the file is not a readable image.
    virtual bool readSize(const QString& path, QSize* size, QString* reason) const = 0;
    // The same, and the file's length in bytes: a reader that opens the file
    // anyway has it for free. By default the length is asked of the system.
    virtual bool readSizeAndLength(const QString& path, QSize* size, qint64* bytes, QString* reason) const;
};

class ImageHeaderSizeReader final : public ImageSizeReader
{
  public:
    bool readSize(const QString& path, QSize* size, QString* reason) const override;
};

// The image files of the tree, in the order the window lists them: a folder's
// files (sorted by name without regard to case, as the file lists are), then
// each subfolder in the same order, depth first. Paths holding "_vti_" (a
// web editor's private folders) are skipped; a folder reached twice through
// links is listed once. A folder that cannot be read ends nothing: its files
// are simply not there.
QStringList ImageFolder_List(const QString& folder);

// Reads the sizes of listed files; stops early when *cancel becomes true.
// Files that cannot be read go to failures (when given) and not into the rows.
QList<ImageRow> ImageFiles_ReadSizes(const QString& folder, const QStringList& paths,
                                     const ImageSizeReader& reader,
                                     QList<ImageScanFailure>* failures = nullptr,
                                     const std::atomic<bool>* cancel = nullptr,
                                     const std::function<void(int)>& progress = {});

// ImageFolder_List and ImageFiles_ReadSizes in one.
QList<ImageRow> ImageFolder_Scan(const QString& folder, const ImageSizeReader& reader,
                                 QList<ImageScanFailure>* failures = nullptr);

// The scan as a job (base/job.h), so the window that waits for it stays
// responsive: the folder is its input, the files read its progress, the rows
// its result. Deleting the job stops the scan and waits for its thread.
class ImageScanJob final : public Job
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageScanJob)

  public:
    explicit ImageScanJob(std::shared_ptr<const ImageSizeReader> reader, QObject* parent = nullptr);
    ~ImageScanJob() override;

    // False, and nothing started, while a scan is going.
    bool start(QString folder);

  signals:
    // done of total files read (total is known once the tree is listed);
    // progress() gives the same in percent.
    void filesRead(int done, int total);
    // The rows read: all of them, or those read before a cancel.
    void finished(const QList<ImageRow>& rows);

  private:
    std::shared_ptr<const ImageSizeReader> m_reader;
};
