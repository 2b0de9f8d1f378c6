#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Slideshow files, templates and exports are Windows-1252 text with CR LF line
// ends, so that a slideshow folder moves between Windows and Linux unchanged.
// Every text file Pelmark reads or writes goes through these routines.

namespace Text {
// The line break of every file Pelmark writes and of its messages. In a
// namespace so that a file with a break constant of its own still builds.
inline const QString kCrLf = QStringLiteral("\r\n");
} // namespace Text

// Windows-1252 bytes to text. Every byte maps to one character, so any file
// survives a read and a write unchanged.
QString TextFile_Decode(const QByteArray& bytes);
// Text to Windows-1252 bytes; a character the code page cannot hold becomes a
// numeric HTML entity such as "&#322;", never a question mark.
QByteArray TextFile_Encode(const QString& text);
// TextFile_Encode followed by CR LF: a file's bytes as TextFile_Write writes them.
QByteArray TextFile_EncodeLine(const QString& text);

// File bytes to text: UTF-8 when the bytes hold characters outside ASCII and
// are valid UTF-8 (a file edited by hand in a UTF-8 editor; a leading byte
// order mark is dropped), Windows-1252 otherwise.
QString TextFile_DecodeDetect(const QByteArray& bytes);

// The whole file as text (decoded by TextFile_DecodeDetect). False (and an error text) when it cannot be
// read.
bool TextFile_Read(const QString& path, QString& text, QString* error = nullptr);
// The file's lines. A line ends at CR LF (LF CR, or a lone CR or LF, also ends
// a line, as in files edited elsewhere); the line break after the last line does not make
// an extra empty line. With trimBlanks, leading and trailing blanks go.
bool TextFile_ReadLines(const QString& path, QStringList& lines, bool trimBlanks, QString* error = nullptr);
QStringList TextFile_SplitLines(const QString& text);
// Replaces the file with text followed by one CR LF. The file is written to a
// temporary file beside it, every write and the sync checked, and renamed over
// the old one only when all went well: a failure (a full disk) leaves the old
// file as it was, and the error says why. A replaced file keeps its mode, a new
// one gets the user's umask; a symbolic link is written where it leads.
[[nodiscard]] bool TextFile_Write(const QString& path, const QString& text, QString* error = nullptr);
// Bytes as they are, replacing the file the same safe way.
[[nodiscard]] bool BinaryFile_Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Several whole files replaced together: each is written beside its file and
// checked as BinaryFile_Write does, and only when all are written are they
// renamed into place, so a full disk changes none of them. Files not
// committed are discarded when the batch goes.
class FileBatch final
{
  public:
    FileBatch() = default;
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // False, with the reason, when path cannot be written.
    [[nodiscard]] bool add(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Renames every added file into place; false, with the file and the
    // reason, when a rename fails (the files not renamed yet are discarded).
    [[nodiscard]] bool commit(QString* failedPath = nullptr, QString* error = nullptr);
    void discard();

  private:
    struct Staged
    {
        QString path;
        QByteArray scratch;
        QByteArray target;
    };
    QList<Staged> m_staged;
};
