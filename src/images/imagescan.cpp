/*
 * Lists the image files below a folder and reads their pixel sizes and byte lengths into rows.
 * Folder_Entries reads one folder's entries through the system directory calls. listFolder sorts
 * those entries, appends the folder's own image files, then walks each subfolder depth first,
 * remembering canonical paths so that a folder reached twice is listed once. ImageFiles_ReadSizes
 * asks an ImageSizeReader about each listed path in order, checking a cancel flag and reporting
 * progress as it goes. ImageScanJob runs the listing and the reading inside the job and hands the
 * rows back through finished.
 */
#include "images/imagescan.h"

#include "images/imageinfo.h"
#include "platform/imagetypes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QSet>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// Checked against the starting folder and against each full file path, so the marker anywhere in a
// path rules the file out.
const QString kVti = QStringLiteral("_vti_");

// One entry of a folder as the listing needs it: the name and its kind,
// as the folder itself records it (a stat only for links and entries of
// unknown kind, which count as what they lead to).
struct ListedEntry
{
    QString name;
    // Both flags stay false for entries that are neither folders nor regular files, and for a link
    // whose stat fails; such an entry is neither walked nor listed.
    bool isDir = false;
    bool isFile = false;
};

void sortByName(QList<ListedEntry>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names equal but for case are then ordered exactly, so "A.jpg" (65) sorts before "a.jpg"
        // (97) and the order does not depend on what readdir returned.
        return c != 0 ? c < 0 : a.name < b.name;
    });
}

QList<ListedEntry> Folder_Entries(const QString& folder)
{
    QList<ListedEntry> entries;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened gives an empty list, so a scan does not fail because of it.
    if (!dir)
        return entries;
    // fstatat works relative to this descriptor, so each entry is checked by its bare name without
    // building a full path.
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        const char* raw = d->d_name;
        if (raw[0] == '.')
            continue; // ".", "..", and hidden entries, which the tree leaves out
        ListedEntry e;
        e.name = QFile::decodeName(raw);
        // fstatat with flags 0 follows links, so a link to a folder counts as a folder and a link
        // to a file counts as a file.
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat st
            {
            };
            if (::fstatat(fd, raw, &st, 0) == 0) {
                e.isDir = S_ISDIR(st.st_mode);
                e.isFile = S_ISREG(st.st_mode);
            }
        } else {
            e.isDir = d->d_type == DT_DIR;
            e.isFile = d->d_type == DT_REG;
        }
        entries.append(std::move(e));
    }
    ::closedir(dir);
    return entries;
}

void listFolder(const QString& folder, QStringList& out, QSet<QString>& seen)
{
    // A link back up the tree would otherwise be walked for ever.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // An empty canonical path means the folder could not be resolved, so nothing is listed for it.
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);

    const QDir dir(folder);
    QList<ListedEntry> entries = Folder_Entries(folder);
    sortByName(entries);
    // Subfolders are held back and walked after the loop, so a folder's own files come before
    // everything found below it.
    QStringList subfolders;
    for (const ListedEntry& entry : entries) {
        const QString path = dir.filePath(entry.name);
        if (entry.isDir) {
            subfolders.append(path);
            continue;
        }
        if (entry.isFile && File_IsImage(path) && !path.contains(kVti))
            out.append(path);
    }
    for (const QString& sub : std::as_const(subfolders))
        listFolder(sub, out, seen);
}

} // namespace

bool File_IsImage(const QString& path)
{
    return ImageFile_Is(path);
}

QString FileSize_Grouped(qint64 bytes)
{
    // Zero gives an empty text rather than "0", so the grid's size cell stays blank.
    if (bytes == 0)
        return {};
    QString digits = QString::number(bytes);
    // Commas go in from the right, every three digits: 1234567 takes one at index 4 ("1234,567")
    // and one at index 1 ("1,234,567"). The isDigit test stops before a leading minus, so -123456
    // becomes "-123,456" and not "-,123,456".
    for (qsizetype i = digits.size() - 3; i > 0 && digits.at(i - 1).isDigit(); i -= 3)
        digits.insert(i, u',');
    return digits;
}

QStringList ImageRow_Texts(const ImageRow& row)
{
    // The name gets a leading space and the numbers a trailing one, in the grid's column order.
    return {u' ' + row.Name, FileSize_Grouped(row.Size) + u' ', QString::number(row.Width) + u' ',
            QString::number(row.Height) + u' '};
}

bool ImageSizeReader::readSizeAndLength(const QString& path, QSize* size, qint64* bytes,
                                        QString* reason) const
{
    // The length is asked only after the size has been read, so a file that fails is reported with
    // just its reason.
    if (!readSize(path, size, reason))
        return false;
    *bytes = QFileInfo(path).size();
    return true;
}

bool ImageHeaderSizeReader::readSize(const QString& path, QSize* size, QString* reason) const
{
    ImageHeaderSize header;
    // Both a read error and a header that cannot tell the size are turned into a failure with a
    // reason, so the file goes to the failures list and not into the rows.
    const ImageInfo::Result read = ImageHeader_Size(path, &header);
    if (!read) {
        *reason = read.error;
        return false;
    }
    if (!header.known) {
        *reason = QStringLiteral("not an image whose size the header tells");
        return false;
    }
    *size = QSize(header.width, header.height);
    return true;
}

QStringList ImageFolder_List(const QString& folder)
{
    QStringList out;
    QSet<QString> seen;
    if (!folder.contains(kVti))
        listFolder(folder, out, seen);
    return out;
}

QList<ImageRow> ImageFiles_ReadSizes(const QString& folder, const QStringList& paths,
                                     const ImageSizeReader& reader, QList<ImageScanFailure>* failures,
                                     const std::atomic<bool>* cancel,
                                     const std::function<void(int)>& progress)
{
    const QDir base(folder);
    QList<ImageRow> rows;
    rows.reserve(paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        // The flag is checked before each file, so a cancel takes effect at the next file and the
        // rows read so far are still returned.
        if (cancel && cancel->load())
            break;
        const QString& path = paths.at(i);
        QSize size;
        QString reason;
        qint64 bytes = 0;
        if (reader.readSizeAndLength(path, &size, &bytes, &reason)) {
            // Name is the text after the last "/"; RelativePath is taken against the scanned
            // folder.
            rows.append({path, base.relativeFilePath(path), path.section(u'/', -1), bytes, size.width(),
                         size.height()});
        } else if (failures) {
            failures->append({path, base.relativeFilePath(path), reason});
        }
        // Progress counts every file handled, read or failed, so an uncancelled run ends with
        // paths.size().
        if (progress)
            progress(i + 1);
    }
    return rows;
}

QList<ImageRow> ImageFolder_Scan(const QString& folder, const ImageSizeReader& reader,
                                 QList<ImageScanFailure>* failures)
{
    return ImageFiles_ReadSizes(folder, ImageFolder_List(folder), reader, failures);
}

ImageScanJob::ImageScanJob(std::shared_ptr<const ImageSizeReader> reader, QObject* parent)
    : Job(parent), m_reader(std::move(reader))
{
}

ImageScanJob::~ImageScanJob()
{
    // The running scan captures this; stopping it here keeps it from reporting to a job that is
    // being destroyed.
    stop();
}

bool ImageScanJob::start(QString folder)
{
    // The reader is captured as a shared pointer copy, so it stays alive for the whole scan. The
    // function returned is the one that delivers the result.
    return run([this, folder = std::move(folder), reader = m_reader]() -> std::function<void()> {
        const QStringList paths = ImageFolder_List(folder);
        const int total = int(paths.size());
        const auto tell = [this](int done, int of) {
            report([this, done, of] {
                emit filesRead(done, of);
                // The percentage is computed in 64 bits so done * 100 cannot overflow. For
                // example, 37 of 250 files gives 14, and 0 of 0 files gives 100.
                emit progress(of > 0 ? int(qint64(done) * 100 / of) : 100);
            });
        };
        // The first report goes out as soon as the tree is listed, before any file is read, so the
        // total is known from the start.
        tell(0, total);
        QElapsedTimer sinceReport;
        sinceReport.start();
        const auto read = [&](int done) {
            // A few reports a second are enough for a progress bar.
            if (done == total || sinceReport.elapsed() >= 100) {
                sinceReport.restart();
                tell(done, total);
            }
        };
        // Without a failures list, the job leaves unreadable files out silently. cancelFlag lets
        // stop end the loop early.
        QList<ImageRow> rows = ImageFiles_ReadSizes(folder, paths, *reader, nullptr, &cancelFlag(), read);
        return [this, rows = std::move(rows)] { emit finished(rows); };
    });
}
