/*
 * Builds the rows of the exported and printed lists and the texts of their headers.
 * ImageFileList_Listing reads the folder once into a hash keyed by file name and looks up each
 * listed name in it. DirectoryList_Listing descends through addFolders, which appends each level
 * in case-blind name order and recurses before moving on, giving depth-first order. The remaining
 * helpers turn names, sizes, dates and folder paths into the text the lists show, with no shared
 * state.
 */
#include "batch/filelisting.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

bool lessWithoutCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

// An empty relative means the top level, so root itself is read; each folder is appended before
// its own folders, and its size stays 0, which shows as empty.
void addFolders(const QString& root, const QString& relative, bool subFolders, QList<ListedFile>& out)
{
    const QDir dir(relative.isEmpty() ? root : root + u'/' + relative);
    QFileInfoList folders =
        dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    std::sort(folders.begin(), folders.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return lessWithoutCase(a.fileName(), b.fileName());
    });
    for (const QFileInfo& info : folders) {
        const QString name = relative.isEmpty() ? info.fileName() : relative + u'/' + info.fileName();
        out.append({name, 0, info.lastModified()});
        if (subFolders)
            addFolders(root, name, true, out);
    }
}

} // namespace

QList<ListedFile> ImageFileList_Listing(const QString& folder, const QStringList& names)
{
    // One reading of the folder instead of one look-up per name: a folder of
    // thousands of photos would otherwise be searched thousands of times.
    QHash<QString, QFileInfo> byName;
    // Hidden and system files are read too, so such entries of the list still get a size and date;
    // a name not found keeps 0 and a null date.
    const QFileInfoList infos = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    byName.reserve(infos.size());
    for (const QFileInfo& info : infos)
        byName.insert(info.fileName(), info);

    QList<ListedFile> listed;
    listed.reserve(names.size());
    for (const QString& name : names) {
        ListedFile entry{name, 0, {}};
        const auto found = byName.constFind(name);
        if (found != byName.constEnd()) {
            entry.size = found->size();
            entry.modified = found->lastModified();
        }
        listed.append(entry);
    }
    return listed;
}

QList<ListedFile> DirectoryList_Listing(const QString& folder, bool subFolders)
{
    QList<ListedFile> listed;
    if (!folder.isEmpty())
        addFolders(QDir::cleanPath(folder), QString(), subFolders, listed);
    return listed;
}

QString FileName_Capitalised(const QString& name)
{
    if (name.isEmpty())
        return name;
    // A character outside the basic plane is two QChars; it counts as one.
    const qsizetype head = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(head).toUpper() + name.mid(head).toLower();
}

QString FileSize_Text(qint64 bytes)
{
    // Negative sizes also give an empty text.
    if (bytes <= 0)
        return {};
    const QString digits = QString::number(bytes);
    const QString separator = QLocale::system().groupSeparator();
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // For "1234567" (size 7) a separator goes before i=1 (6%3==0) and i=4 (3%3==0):
        // "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits.at(i);
    }
    return text;
}

QString ListDate_Text(const QDateTime& now, const QString& separator)
{
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QStringLiteral("dd. MMMM yyyy")) + separator +
           now.time().toString(QStringLiteral("hh:mm:ss"));
}

QString ListFolder_Text(const QString& folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(folder)).toUpper();
}
