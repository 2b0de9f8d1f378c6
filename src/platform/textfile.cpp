#include "platform/textfile.h"

#include <QFile>
#include <QSaveFile>

namespace {

// The characters of bytes 0x80 to 0x9F. The five bytes that Windows-1252 leaves
// undefined map to the control character of the same number, as Windows does,
// which keeps every byte readable and writable.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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

QByteArray TextFile_Encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const auto codePoints = text.toUcs4();
    for (const char32_t c : codePoints) {
        const int b = byteOf(c);
        if (b >= 0)
            bytes.append(char(b));
        else
            bytes.append("&#" + QByteArray::number(quint32(c)) + ';');
    }
    return bytes;
}

bool TextFile_Read(const QString& path, QString& text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    text = TextFile_Decode(file.readAll());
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
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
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

bool BinaryFile_Write(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool TextFile_Write(const QString& path, const QString& text, QString* error)
{
    return BinaryFile_Write(path, TextFile_Encode(text) + "\r\n", error);
}
