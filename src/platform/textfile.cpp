#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The characters of bytes 0x80 to 0x9F. The five bytes that Windows-1252 leaves
// undefined map to the control character of the same number, as Windows does,
// which keeps every byte readable and writable.
constexpr char16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c)
            return 0x80 + i;
    return -1;
}

} // namespace

QString TextFile_Decode(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

namespace {

// Appends text as Windows-1252 bytes to bytes, walking the UTF-16 text
// directly (a surrogate pair is one character), with no UCS-4 copy on the way.
void Encode_Append(QByteArray& bytes, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t* s = text.utf16();
    qsizetype i = 0;
    while (i < n) {
        // Runs of ASCII, the bulk of every file, go in one append.
        qsizetype j = i;
        while (j < n && s[j] < 0x80)
            ++j;
        if (j > i) {
            const qsizetype at = bytes.size();
            bytes.resize(at + (j - i));
            char* out = bytes.data() + at;
            for (qsizetype k = i; k < j; ++k)
                *out++ = char(s[k]);
            i = j;
            continue;
        }
        char32_t c = s[i++];
        if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(s[i]))
            c = QChar::surrogateToUcs4(char16_t(c), s[i++]);
        else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter; // a half pair, as a UCS-4 conversion gives it
        const int b = byteOf(c);
        if (b >= 0) {
            bytes.append(char(b));
        } else {
            bytes.append("&#", 2);
            bytes.append(QByteArray::number(quint32(c)));
            bytes.append(';');
        }
    }
}

} // namespace

QByteArray TextFile_Encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    Encode_Append(bytes, text);
    return bytes;
}

QByteArray TextFile_EncodeLine(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() + 2);
    Encode_Append(bytes, text);
    bytes.append("\r\n", 2);
    return bytes;
}

QString TextFile_DecodeDetect(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    const bool bom = view.startsWith("\xEF\xBB\xBF");
    bool high = bom;
    for (const char ch : view) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            high = true;
            break;
        }
    }
    if (high) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bom ? view.sliced(3) : view);
        if (!utf8.hasError())
            return text;
    }
    return TextFile_Decode(bytes);
}

bool TextFile_Read(const QString& path, QString& text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    text = TextFile_DecodeDetect(file.readAll());
    return true;
}

QStringList TextFile_SplitLines(const QString& text)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            // CR LF is one break, and so is LF CR (files from old Mac or odd
            // editors): taking its CR for a second break would put a blank line
            // after every line, and each rewrite would double them again.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            else if (c == u'\n' && i + 1 < n && text.at(i + 1) == u'\r' &&
                     (i + 2 >= n || text.at(i + 2) != u'\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool TextFile_ReadLines(const QString& path, QStringList& lines, bool trimBlanks, QString* error)
{
    QString text;
    if (!TextFile_Read(path, text, error))
        return false;
    lines = TextFile_SplitLines(text);
    if (trimBlanks) {
        for (QString& line : lines) {
            qsizetype a = 0, b = line.size();
            while (a < b && line.at(a) == u' ')
                ++a;
            while (b > a && line.at(b - 1) == u' ')
                --b;
            line = line.mid(a, b - a);
        }
    }
    return true;
}

namespace {

QString Errno_Text(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool Write_Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

namespace {

// Writes bytes beside path under a scratch name (*scratchName) and checks it;
// *targetName is where it is to be renamed.
bool Scratch_Write(const QString& path, const QByteArray& bytes, QByteArray* scratchName,
                   QByteArray* targetName, QString* error)
{
    // A link is written where it leads, so the link itself stays; whether it
    // may lead there is for the caller to decide (a slideshow refuses links
    // out of its folder before it writes anything).
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        if (target.isEmpty())
            return Write_Fail(error, QStringLiteral("It is a symbolic link to a file that does not exist."));
    }
    const QByteArray targetBytes = QFile::encodeName(target);
    struct stat old
    {
    };
    const bool exists = ::stat(targetBytes.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return Write_Fail(error, QStringLiteral("It is not a regular file."));

    // Written beside the file under a scratch name, checked write by write,
    // synced, and only then renamed over it: a full disk or a crash leaves the
    // old file as it was. (QSaveFile reports success on a full disk.)
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    QByteArray scratch;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        scratch =
            QFile::encodeName(folder + QStringLiteral("/.") + targetInfo.fileName() +
                              QStringLiteral(".pelmark-%1")
                                  .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        // A new file gets what the user's umask gives; a replaced one keeps its mode.
        fd = ::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return Write_Fail(error, Errno_Text(errno));
    }
    if (fd < 0)
        return Write_Fail(error, Errno_Text(EEXIST));
    const auto abandon = [&](int code) {
        ::close(fd);
        ::unlink(scratch.constData());
        return Write_Fail(error, Errno_Text(code));
    };
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        return abandon(errno);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon(n < 0 ? errno : ENOSPC);
        data += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(scratch.constData());
        return Write_Fail(error, Errno_Text(code));
    }
    *scratchName = scratch;
    *targetName = QFile::encodeName(target);
    return true;
}

} // namespace

bool BinaryFile_Write(const QString& path, const QByteArray& bytes, QString* error)
{
    QByteArray scratch;
    QByteArray target;
    if (!Scratch_Write(path, bytes, &scratch, &target, error))
        return false;
    if (::rename(scratch.constData(), target.constData()) != 0) {
        const int code = errno;
        ::unlink(scratch.constData());
        return Write_Fail(error, Errno_Text(code));
    }
    return true;
}

FileBatch::~FileBatch()
{
    discard();
}

bool FileBatch::add(const QString& path, const QByteArray& bytes, QString* error)
{
    Staged staged;
    staged.path = path;
    if (!Scratch_Write(path, bytes, &staged.scratch, &staged.target, error))
        return false;
    m_staged.append(staged);
    return true;
}

bool FileBatch::commit(QString* failedPath, QString* error)
{
    // Renaming needs no space on the disk: once every file is written, the
    // renames go through, so the files change together or not at all.
    while (!m_staged.isEmpty()) {
        const Staged staged = m_staged.takeFirst();
        if (::rename(staged.scratch.constData(), staged.target.constData()) != 0) {
            const int code = errno;
            ::unlink(staged.scratch.constData());
            if (failedPath)
                *failedPath = staged.path;
            discard();
            return Write_Fail(error, Errno_Text(code));
        }
    }
    return true;
}

void FileBatch::discard()
{
    for (const Staged& staged : std::as_const(m_staged))
        ::unlink(staged.scratch.constData());
    m_staged.clear();
}

bool TextFile_Write(const QString& path, const QString& text, QString* error)
{
    return BinaryFile_Write(path, TextFile_EncodeLine(text), error);
}
