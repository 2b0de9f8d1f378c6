#include "batch/datetime.h"

#include "base/project.h"
#include "base/prompter.h"
#include "base/statusline.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Text::kCrLf;

// The date forms accepted: the locale's short form (what the panel shows),
// its long form, and ISO.
QStringList Date_Formats()
{
    const QLocale locale = QLocale::system();
    QStringList formats{locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")};
    // A short form with a two-digit year also takes the year in full.
    QString fullYear = locale.dateFormat(QLocale::ShortFormat);
    if (!fullYear.contains(QLatin1String("yyyy")) && fullYear.contains(QLatin1String("yy")))
        formats.append(fullYear.replace(QLatin1String("yy"), QLatin1String("yyyy")));
    return formats;
}

// A time format without its time zone: the panel's time is local time.
QString WithoutZone(QString format)
{
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}

QStringList Time_Formats()
{
    const QLocale locale = QLocale::system();
    QStringList formats{locale.timeFormat(QLocale::ShortFormat),
                        WithoutZone(locale.timeFormat(QLocale::LongFormat)), QStringLiteral("H:mm:ss"),
                        QStringLiteral("H:mm")};
    // The short form with seconds added, for the locale's own way of writing
    // the time ("h:mm AP" -> "h:mm:ss AP").
    QString withSeconds = locale.timeFormat(QLocale::ShortFormat);
    if (!withSeconds.contains(u's')) {
        withSeconds.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
        formats.append(withSeconds);
    }
    return formats;
}

// --- EXIF ---------------------------------------------------------------------

// A bounded reader over the bytes of the EXIF block, in its byte order.
class TiffReader
{
  public:
    explicit TiffReader(const QByteArray& tiff) : m_data(tiff) {}

    bool init()
    {
        if (m_data.size() < 8)
            return false;
        if (m_data.startsWith("II"))
            m_little = true;
        else if (m_data.startsWith("MM"))
            m_little = false;
        else
            return false;
        return u16(2) == 42;
    }

    quint32 u16(qsizetype at) const
    {
        if (at < 0 || at + 2 > m_data.size())
            return 0;
        const auto b0 = quint8(m_data.at(at)), b1 = quint8(m_data.at(at + 1));
        return m_little ? quint32(b0 | (b1 << 8)) : quint32((b0 << 8) | b1);
    }

    quint32 u32(qsizetype at) const
    {
        if (at < 0 || at + 4 > m_data.size())
            return 0;
        const quint32 a = u16(at), b = u16(at + 2);
        return m_little ? (a | (b << 16)) : ((a << 16) | b);
    }

    // The value offset of tag in the directory at offset, or 0.
    struct Entry
    {
        quint32 type = 0;
        quint32 count = 0;
        qsizetype valueAt = -1;
    };

    Entry find(quint32 ifd, quint32 tag) const
    {
        const quint32 n = u16(ifd);
        if (ifd == 0 || ifd + 2 + qint64(n) * 12 > m_data.size())
            return {};
        for (quint32 i = 0; i < n; ++i) {
            const qsizetype e = ifd + 2 + qsizetype(i) * 12;
            if (u16(e) != tag)
                continue;
            Entry entry{u16(e + 2), u32(e + 4), e + 8};
            // Values longer than four bytes lie elsewhere.
            if (entry.type == 2 && entry.count > 4)
                entry.valueAt = u32(e + 8);
            return entry;
        }
        return {};
    }

    QString ascii(const Entry& entry) const
    {
        if (entry.type != 2 || entry.valueAt < 0 || entry.valueAt + entry.count > m_data.size())
            return {};
        QByteArray bytes = m_data.mid(entry.valueAt, entry.count);
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        return QString::fromLatin1(bytes);
    }

    quint32 firstIfd() const { return u32(4); }

  private:
    QByteArray m_data;
    bool m_little = true;
};

// The EXIF block of a JPEG file (the TIFF data after "Exif\0\0"), or empty.
QByteArray Jpeg_ExifBlock(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.read(2) != QByteArray("\xFF\xD8", 2))
        return {};
    // The APP segments come first; stop at the image data.
    for (int segments = 0; segments < 64; ++segments) {
        const QByteArray head = file.read(4);
        if (head.size() < 4 || quint8(head.at(0)) != 0xFF)
            return {};
        const quint8 marker = quint8(head.at(1));
        const int length = (quint8(head.at(2)) << 8) | quint8(head.at(3));
        if (marker == 0xDA || marker == 0xD9 || length < 2)
            return {};
        const QByteArray body = file.read(length - 2);
        if (body.size() != length - 2)
            return {};
        if (marker == 0xE1 && body.startsWith(QByteArray("Exif\0\0", 6)))
            return body.mid(6);
    }
    return {};
}

} // namespace

std::optional<QDateTime> DateTime_Parse(const QString& text)
{
    const QString s = text.simplified();
    if (s.isEmpty())
        return std::nullopt;
    const QLocale locale = QLocale::system();
    // A locale's date form may hold blanks ("6 May 2024"), so the text is
    // read whole, one pair of forms at a time.
    for (const QString& df : Date_Formats()) {
        for (const QString& tf : Time_Formats()) {
            const QString format = df + u' ' + tf;
            QDateTime when = locale.toDateTime(s, format);
            if (!when.isValid())
                when = QDateTime::fromString(s, format);
            if (!when.isValid())
                continue;
            // A two-digit year reads as 19yy; the panel may show today's
            // date that way, so the nearer century is meant.
            if (!df.contains(QLatin1String("yyyy")) && when.date().year() < 1950)
                when = when.addYears(100);
            return when;
        }
    }
    return std::nullopt;
}

Result<> File_SetModified(const QString& path, const QDateTime& when)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return Result<>::failure(QStringLiteral("the file does not exist"));
    // A read-only file is one the user has said not to change.
    if (!(info.permissions() & QFileDevice::WriteOwner))
        return Result<>::failure(QStringLiteral("the file is read-only"));
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(when.toSecsSinceEpoch());
    times[1].tv_nsec = 0;
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        return Result<>::failure(QString::fromLocal8Bit(std::strerror(errno)));
    return Result<>::success();
}

Result<> File_SetDateTime(const QString& path, const QString& text)
{
    const std::optional<QDateTime> when = DateTime_Parse(text);
    if (!when)
        return Result<>::failure(QStringLiteral("the date and time \"") + text +
                                 QStringLiteral("\" cannot be read"));
    return File_SetModified(path, *when);
}

std::optional<QDateTime> Photo_DateTaken(const QString& path)
{
    TiffReader tiff(Jpeg_ExifBlock(path));
    if (!tiff.init())
        return std::nullopt;
    const TiffReader::Entry exifPointer = tiff.find(tiff.firstIfd(), 0x8769);
    if (exifPointer.valueAt < 0)
        return std::nullopt;
    const quint32 exifIfd = tiff.u32(exifPointer.valueAt);
    for (const quint32 tag : {0x9003u, 0x9004u}) {
        const QString text = tiff.ascii(tiff.find(exifIfd, tag));
        const QDateTime when = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (when.isValid())
            return when;
    }
    return std::nullopt;
}

int DateTime_Action(const ImageFileList& files, StatusLine& status, Prompter& prompter, const QString& date,
                    const QString& time, StampSource source)
{
    const QList<int> rows = files.selectedRows();
    // Without a selection there is nothing to stamp, and saying "changed on
    // all files" would be a success that never happened.
    if (rows.isEmpty()) {
        status.setText(QStringLiteral(" No files selected: no Date-Time stamp was changed."));
        return 0;
    }
    if (prompter.message(
            Prompter::Icon::Critical, Prompter::Buttons::OkCancel, 1, QStringLiteral(" WARNING !"),
            QStringLiteral("Altering file date and time may have catastrofic effects     ") + kCrLf +
                QStringLiteral("on your data and operating system.     ")) == Prompter::Answer::Cancel)
        return 0;

    const QString text = date.trimmed() + u' ' + time.trimmed();
    const std::optional<QDateTime> typed = DateTime_Parse(text);
    const QString folder = Paths_WithSlash(files.path());
    QStringList failures;
    int stamped = 0;
    for (const int row : rows) {
        const QString name = files.item(row);
        Result<> result = Result<>::success();
        if (source == StampSource::PhotoDate) {
            const std::optional<QDateTime> taken = Photo_DateTaken(folder + name);
            result = taken ? File_SetModified(folder + name, *taken)
                           : Result<>::failure(QStringLiteral("no date taken in the photo"));
        } else if (!typed) {
            result = Result<>::failure({});
        } else {
            result = File_SetModified(folder + name, *typed);
        }
        if (result.ok)
            ++stamped;
        else
            failures.append(
                name + (result.reason.isEmpty() ? QString() : QString(QStringLiteral(": ") + result.reason)));
    }

    if (failures.isEmpty()) {
        status.setText(QStringLiteral(" Date-Time stamp successfully changed on all files."));
        return stamped;
    }
    status.setText(QStringLiteral(" Date-Time stamp failed on one or more files."));
    if (source == StampSource::TypedDateTime && !typed) {
        prompter.inform(Prompter::Icon::Critical, QStringLiteral(" INVALID DATE OR TIME"),
                        QStringLiteral("The date and time \"") + text +
                            QStringLiteral("\" cannot be read.     ") + kCrLf + kCrLf +
                            QStringLiteral("Please use the displayed format, or yyyy-mm-dd hh:mm:ss.     "));
        return stamped;
    }
    constexpr int shown = 20;
    QString list = failures.mid(0, shown).join(kCrLf);
    if (failures.size() > shown)
        list += kCrLf + QStringLiteral("... and ") + QString::number(failures.size() - shown) +
                QStringLiteral(" more");
    prompter.inform(Prompter::Icon::Warning, QStringLiteral(" DATE-TIME STAMP FAILED"),
                    QStringLiteral("The Date-Time stamp could not be changed on these files:     ") + kCrLf +
                        kCrLf + list);
    return stamped;
}
