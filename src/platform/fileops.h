#pragma once

#include <QString>
#include <QStringList>

// File operations with Windows habits kept on Linux: names are looked up
// without regard to letter case, and nothing is ever silently replaced.

// The real name of the entry of folder that equals name without regard to
// case (the exact name first); empty when there is none.
QString Folder_FindEntry(const QString& folder, const QString& name);
// folder + the real name found by Folder_FindEntry, or folder + name when none.
QString Folder_EntryPath(const QString& folder, const QString& name);
// Folder_EntryPath of each of names, the folder read at most once for all
// the names not there as written (a slideshow folder holds thousands).
QStringList Folder_EntryPaths(const QString& folder, const QStringList& names);
// Copies source over target, replacing target safely (old or new, never half).
[[nodiscard]] bool File_CopyReplace(const QString& source, const QString& target, QString* error = nullptr);
// Copies source to target only when target does not exist yet.
[[nodiscard]] bool File_CopyIfMissing(const QString& source, const QString& target);
// Renames without ever replacing an existing file (a rename that differs only
// in letter case is allowed). False, with the reason, when it cannot.
[[nodiscard]] bool File_RenameNoReplace(const QString& from, const QString& to, QString* error = nullptr);

// Renames of many files within one folder, as File_RenameNoReplace makes
// them: the folder is opened once and each rename names only the two
// entries, so the folder's path is not looked up again for every file.
class FolderRenamer final
{
  public:
    explicit FolderRenamer(const QString& folder);
    ~FolderRenamer();
    FolderRenamer(const FolderRenamer&) = delete;
    FolderRenamer& operator=(const FolderRenamer&) = delete;

    // from and to are names of entries of the folder.
    [[nodiscard]] bool rename(const QString& from, const QString& to, QString* error = nullptr);

  private:
    QString m_dir; // the folder with a trailing "/"
    int m_fd = -1;
};
// A name that comes from outside (a typed name, a server listing) and must not
// be allowed to name another folder: holds "/" or NUL, or is "." or "..".
bool FileName_IsUnsafe(const QString& name);

// Where the symbolic link path leads (followed to its end; for a link to a
// missing file, the path it names); empty when path is no link.
QString Link_Destination(const QString& path);
// True when path, resolved through links, lies inside folder (or is folder).
bool Path_IsInside(const QString& path, const QString& folder);
