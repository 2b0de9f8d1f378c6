/*
 * Lists a folder's entries through the POSIX directory calls, passing over "." and "..", at two
 * depths. The constructor stats every entry for its kind, size and modification time.
 * NamesAndKinds takes the kind the listing reports and stats only links and entries of unknown
 * kind. findFile builds an exact and a case-folded index on its first call, so a name is found
 * with or without regard to case. visibleFiles filters the files against ";"-separated wildcards
 * and sorts them, and the free functions read a folder once for its file, entry or link names.
 */
#include "platform/folderlisting.h"

#include "platform/foldervisit.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FolderListing::FolderListing(const QString& folder) : m_folder(folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    // m_valid is set only once the folder has opened; an unreadable folder leaves an empty listing
    // that is not valid.
    m_valid = true;
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        const char* raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        Entry entry;
        entry.name = QFile::decodeName(raw);
        struct stat st
        {
        };
        // Links count as what they lead to, as the folder views show them; a
        // link that leads nowhere is neither file nor folder.
        if (::fstatat(fd, raw, &st, 0) == 0) {
            entry.isFile = S_ISREG(st.st_mode);
            entry.isDir = S_ISDIR(st.st_mode);
            entry.size = st.st_size;
            entry.modifiedSecs = st.st_mtim.tv_sec;
            // Nanoseconds to milliseconds by whole division: 1,999,999 ns gives 1.
            entry.modifiedMsecs = int(st.st_mtim.tv_nsec / 1000000);
        }
        m_entries.append(std::move(entry));
    }
    ::closedir(dir);
}

FolderListing FolderListing::NamesAndKinds(const QString& folder)
{
    FolderListing listing;
    listing.m_folder = folder;
    // Size and modification times are not read in this listing, and m_stats records that.
    listing.m_stats = false;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return listing;
    listing.m_valid = true;
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        const char* raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        Entry entry;
        entry.name = QFile::decodeName(raw);
        // DT_UNKNOWN comes from file systems that do not report a kind, and DT_LNK must be
        // followed so that links count as what they lead to, as in the constructor; both go
        // through fstatat.
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat st
            {
            };
            if (::fstatat(fd, raw, &st, 0) == 0) {
                entry.isFile = S_ISREG(st.st_mode);
                entry.isDir = S_ISDIR(st.st_mode);
            }
        } else {
            entry.isFile = d->d_type == DT_REG;
            entry.isDir = d->d_type == DT_DIR;
        }
        listing.m_entries.append(std::move(entry));
    }
    ::closedir(dir);
    return listing;
}

void FolderListing::buildIndex() const
{
    // A filled exact index means the work is already done; an empty listing has nothing to index.
    if (!m_exact.isEmpty() || m_entries.isEmpty())
        return;
    m_exact.reserve(m_entries.size());
    m_folded.reserve(m_entries.size());
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries.at(i);
        // Only files are indexed, so findFile never returns a folder.
        if (!e.isFile)
            continue;
        m_exact.insert(e.name, i);
        const QString folded = e.name.toCaseFolded();
        // Of names that fold alike, the first in readdir order wins the case-free look-up.
        if (!m_folded.contains(folded))
            m_folded.insert(folded, i);
    }
}

const FolderListing::Entry* FolderListing::findFile(const QString& name) const
{
    buildIndex();
    const auto exact = m_exact.constFind(name);
    if (exact != m_exact.constEnd())
        return &m_entries.at(exact.value());
    // No exact match: "IMG.JPG" folds to the same key as an entry "img.jpg" and finds it.
    const auto folded = m_folded.constFind(name.toCaseFolded());
    return folded != m_folded.constEnd() ? &m_entries.at(folded.value()) : nullptr;
}

bool Wildcard_Matches(QStringView pattern, QStringView name)
{
    // The classic two-pointer match with one point of return for the last "*".
    qsizetype p = 0, n = 0, star = -1, mark = 0;
    // Trace of "*.jpg" against "a.jpg": the star is remembered at p=0, then '.' fails against 'a',
    // so p returns to 1 and n moves to 1. From there ".jpg" matches to the end and the result is
    // true.
    while (n < name.size()) {
        if (p < pattern.size() && pattern.at(p) == u'*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() &&
                   (pattern.at(p) == u'?' || pattern.at(p).toCaseFolded() == name.at(n).toCaseFolded())) {
            ++p;
            ++n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "a*" matches "a".
    while (p < pattern.size() && pattern.at(p) == u'*')
        ++p;
    return p == pattern.size();
}

QStringList FolderListing::visibleFiles(const QString& patterns) const
{
    // With no filters at all, every visible file passes (match starts true below).
    const QStringList filters = patterns.split(u';', Qt::SkipEmptyParts);
    // Character classes ("[jJ]*") are rare enough to leave to the regular
    // expression the folder views use.
    QList<QRegularExpression> classes;
    QStringList plain;
    for (const QString& f : filters) {
        if (f.contains(u'['))
            classes.append(QRegularExpression(QRegularExpression::wildcardToRegularExpression(f),
                                              QRegularExpression::CaseInsensitiveOption));
        else
            plain.append(f);
    }
    QStringList names;
    names.reserve(m_entries.size());
    for (const Entry& e : m_entries) {
        // Hidden names starting with "." and anything that is not a file are never listed.
        if (!e.isFile || e.name.startsWith(u'.'))
            continue;
        bool match = filters.isEmpty();
        for (qsizetype i = 0; !match && i < plain.size(); ++i)
            match = Wildcard_Matches(plain.at(i), e.name);
        for (qsizetype i = 0; !match && i < classes.size(); ++i)
            match = classes.at(i).match(e.name).hasMatch();
        if (match)
            names.append(e.name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Case-free order, with the exact comparison breaking ties: "A.jpg" comes before "a.jpg"
        // because 'A' sorts below 'a'.
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool Folder_VisitFileNames(const QString& folder, const std::function<void(const QString&)>& visit)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        // A link counts as a file when it leads to one, because the fstatat here follows it.
        bool isFile = d->d_type == DT_REG;
        if (d->d_type == DT_UNKNOWN || d->d_type == DT_LNK) {
            struct stat st
            {
            };
            isFile = ::fstatat(fd, d->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (isFile)
            visit(QFile::decodeName(d->d_name));
    }
    ::closedir(dir);
    return true;
}

QSet<QString> Folder_FileNames(const QString& folder)
{
    // A folder that cannot be opened gives an empty set, the same as an empty folder.
    QSet<QString> names;
    Folder_VisitFileNames(folder, [&names](const QString& name) { names.insert(name); });
    return names;
}

QStringList Folder_EntryNames(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    while (const dirent* d = ::readdir(dir)) {
        const char* raw = d->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        names.append(QFile::decodeName(raw));
    }
    ::closedir(dir);
    return names;
}

QStringList Folder_LinkNames(const QString& folder)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const int fd = ::dirfd(dir);
    while (const dirent* d = ::readdir(dir)) {
        bool isLink = d->d_type == DT_LNK;
        if (d->d_type == DT_UNKNOWN) {
            struct stat st
            {
            };
            // Unlike the other listings, links are not followed here, so the link itself is
            // examined.
            isLink = ::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        }
        if (isLink)
            names.append(QFile::decodeName(d->d_name));
    }
    ::closedir(dir);
    return names;
}
