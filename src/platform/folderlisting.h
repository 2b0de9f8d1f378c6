#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The entries of one folder, read in one pass (readdir, one stat each) with
// what the stat gives: whether it is a file, its size and modification time.
// A command that needs the folder's files several times (the image list, the
// FileInfo dates of the legend block, look-ups by name) reads it once and
// passes this around, rather than listing a folder of thousands of images
// again for every step.
class FolderListing final
{
  public:
    struct Entry
    {
        QString name;
        qint64 size = 0;
        qint64 modifiedSecs = 0; // seconds since the epoch
        int modifiedMsecs = 0;   // and the milliseconds within that second
        bool isFile = false;     // a regular file, or a link that leads to one
        bool isDir = false;      // a folder, or a link that leads to one
    };

    FolderListing() = default;
    // Reads folder; an unreadable folder gives an empty listing (isValid() false).
    explicit FolderListing(const QString& folder);
    // Names and kinds only, without sizes and times (hasStats() false): the
    // kind as the folder itself records it, a stat only for links and
    // entries of unknown kind. What an image list needs, at a fraction of a
    // stat per entry.
    static FolderListing NamesAndKinds(const QString& folder);

    bool hasStats() const { return m_stats; }

    bool isValid() const { return m_valid; }
    const QString& folder() const { return m_folder; }
    const QList<Entry>& entries() const { return m_entries; }

    // The file named name, the exact name first, then one that equals it
    // without regard to case; nullptr when there is none.
    const Entry* findFile(const QString& name) const;

    // The names of the files that are not hidden (no leading ".") and match
    // one of the patterns ("*.jpg;*.gif" — "*" and "?" wildcards, without
    // regard to case), sorted without regard to case (ties by exact name):
    // the image file list's order.
    QStringList visibleFiles(const QString& patterns) const;

  private:
    void buildIndex() const;

    QString m_folder;
    QList<Entry> m_entries;
    bool m_valid = false;
    bool m_stats = true;
    mutable QHash<QString, int> m_exact;
    mutable QHash<QString, int> m_folded;
};

// True when name matches the wildcard pattern ("*" any run, "?" one
// character) without regard to case.
bool Wildcard_Matches(QStringView pattern, QStringView name);

// The names of the files in folder (links that lead to a file included),
// without the sizes and times: the kind the folder itself records answers,
// and only entries of unknown kind and links are looked at with a stat. An
// unreadable folder gives an empty set.
QSet<QString> Folder_FileNames(const QString& folder);
// The names of every entry of folder (files, folders, links, anything but
// "." and ".."), read from the folder alone, without a stat per entry. An
// unreadable folder gives an empty list.
QStringList Folder_EntryNames(const QString& folder);
// The names of the symbolic links in folder, whatever they lead to (or
// whether they lead anywhere); the same cheap reading of the folder.
QStringList Folder_LinkNames(const QString& folder);
