#include "platform/fileops.h"

#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

QString Folder_FindEntry(const QString& folder, const QString& name)
{
    if (name.isEmpty())
        return {};
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    // A plain pass over the entries, in the order the folder's listing sorts
    // them (by name), without a stat or a list of its own: a missing name is
    // looked for in folders of thousands of images on every open and save.
    QString found;
    if (DIR* d = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* e = ::readdir(d)) {
            const char* raw = e->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            // A name of plain ASCII has as many characters as bytes, and only
            // a name as long as the one looked for can equal it without
            // regard to case: the thousands of image names are passed over
            // without being decoded.
            const size_t bytes = std::strlen(raw);
            if (size_t(name.size()) != bytes &&
                std::all_of(raw, raw + bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
                continue;
            const QString entry = QFile::decodeName(raw);
            if (entry.compare(name, Qt::CaseInsensitive) == 0 && (found.isEmpty() || entry < found))
                found = entry;
        }
        ::closedir(d);
    }
    return found;
}

QStringList Folder_EntryPaths(const QString& folder, const QStringList& names)
{
    const QDir dir(folder);
    QStringList found(names.size());
    QList<qsizetype> missing;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).isEmpty())
            continue;
        if (QFileInfo::exists(dir.filePath(names.at(i))))
            found[i] = names.at(i);
        else
            missing.append(i);
    }
    // One pass over the entries for all the names not there as written, as
    // Folder_FindEntry makes for one.
    DIR* d = missing.isEmpty() ? nullptr : ::opendir(QFile::encodeName(folder).constData());
    if (d && missing.size() > 16) {
        // Many names (the display copies of a whole slideshow): the entries
        // are indexed once by their case-folded name, so each look-up costs
        // the same however large the folder.
        QHash<QString, QString> byFolded;
        while (const dirent* e = ::readdir(d)) {
            const char* raw = e->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            const QString entry = QFile::decodeName(raw);
            QString& first = byFolded[entry.toCaseFolded()];
            if (first.isEmpty() || entry < first)
                first = entry;
        }
        ::closedir(d);
        d = nullptr;
        for (const qsizetype i : std::as_const(missing)) {
            const auto it = byFolded.constFind(names.at(i).toCaseFolded());
            if (it != byFolded.constEnd())
                found[i] = it.value();
        }
    }
    if (d) {
        while (const dirent* e = ::readdir(d)) {
            const char* raw = e->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            const size_t bytes = std::strlen(raw);
            const bool ascii =
                std::all_of(raw, raw + bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            QString entry;
            for (const qsizetype i : std::as_const(missing)) {
                if (ascii && size_t(names.at(i).size()) != bytes)
                    continue;
                if (entry.isEmpty())
                    entry = QFile::decodeName(raw);
                if (entry.compare(names.at(i), Qt::CaseInsensitive) == 0 &&
                    (found.at(i).isEmpty() || entry < found.at(i)))
                    found[i] = entry;
            }
        }
        ::closedir(d);
    }
    QStringList paths;
    paths.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        paths.append(dir.filePath(found.at(i).isEmpty() ? names.at(i) : found.at(i)));
    return paths;
}

QString Folder_EntryPath(const QString& folder, const QString& name)
{
    const QString found = Folder_FindEntry(folder, name);
    return QDir(folder).filePath(found.isEmpty() ? name : found);
}

bool File_CopyReplace(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        if (error)
            *error = in.errorString();
        return false;
    }
    // The whole-file writer checks every write, keeps the target's mode and
    // leaves the old target in place on any failure.
    return BinaryFile_Write(target, bytes, error);
}

bool File_CopyIfMissing(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return true;
    return QFile::copy(source, target);
}

bool File_RenameNoReplace(const QString& from, const QString& to, QString* error)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // Names that differ beyond letter case cannot be a change of case only:
    // a batch of thousands of renames is spared the path handling.
    const QStringView fromName = QStringView(from).sliced(from.lastIndexOf(u'/') + 1);
    const QStringView toName = QStringView(to).sliced(to.lastIndexOf(u'/') + 1);
    const bool caseOnly =
        fromName.compare(toName, Qt::CaseInsensitive) == 0 &&
        QFileInfo(from).absolutePath() == QFileInfo(to).absolutePath() &&
        QFileInfo(from).fileName().compare(QFileInfo(to).fileName(), Qt::CaseInsensitive) == 0;
    if (caseOnly && QFileInfo(from).fileName() != QFileInfo(to).fileName()) {
        // A change of letter case only: go through a free temporary name, since
        // on a case-blind file system both names are the same file.
        if (!QFileInfo::exists(to) ||
            QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath()) {
            QString tmp;
            for (int i = 0; i < 1000; ++i) {
                tmp = from + QStringLiteral(".pelmark-rename-%1").arg(i);
                if (!QFileInfo::exists(tmp))
                    break;
            }
            const QByteArray t = QFile::encodeName(tmp);
            if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0) {
                if (::renameat2(AT_FDCWD, t.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
                    return true;
                const int saved = errno;
                ::rename(t.constData(), a.constData());
                if (error)
                    *error = QString::fromLocal8Bit(std::strerror(saved));
                return false;
            }
            if (error)
                *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // File systems without the no-replace flag: link and unlink never replace.
        if (::link(a.constData(), b.constData()) == 0) {
            ::unlink(a.constData());
            return true;
        }
    }
    if (error)
        *error = errno == EEXIST ? QStringLiteral("A file with that name already exists")
                                 : QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

FolderRenamer::FolderRenamer(const QString& folder)
    : m_dir(folder.endsWith(u'/') ? folder : folder + u'/'),
      m_fd(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
}

FolderRenamer::~FolderRenamer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FolderRenamer::rename(const QString& from, const QString& to, QString* error)
{
    // The common case straight through the open folder; a change of letter
    // case only, a name holding a "/", a folder that could not be opened and
    // any refusal go the whole way, which also words the error.
    if (m_fd >= 0 && !from.contains(u'/') && !to.contains(u'/') &&
        from.compare(to, Qt::CaseInsensitive) != 0 &&
        ::renameat2(m_fd, QFile::encodeName(from).constData(), m_fd, QFile::encodeName(to).constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    return File_RenameNoReplace(m_dir + from, m_dir + to, error);
}

bool FileName_IsUnsafe(const QString& name)
{
    return name.isEmpty() || name.contains(u'/') || name.contains(QChar(0)) || name == QStringLiteral(".") ||
           name == QStringLiteral("..");
}

QString Link_Destination(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return {};
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A dangling link: a write would create the file it names.
    const QFileInfo named(info.symLinkTarget());
    const QString parent = QFileInfo(named.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QDir::cleanPath(named.absoluteFilePath()) : parent + u'/' + named.fileName();
}

bool Path_IsInside(const QString& path, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    QString resolved = Link_Destination(path);
    if (resolved.isEmpty()) {
        const QFileInfo info(path);
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        resolved = info.exists() ? info.canonicalFilePath()
                                 : (parent.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                                                     : parent + u'/' + info.fileName());
    }
    return resolved == root || resolved.startsWith(root.endsWith(u'/') ? root : root + u'/');
}
