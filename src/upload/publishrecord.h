#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

// What Pelmark last published into one remote slideshow folder: for each file
// sent (or found on the server as sent), the size and content hash of what was
// sent, with the size and time of the local file it came from. The upload
// compares a picture's content with this record, so a picture that changed but
// kept its size (turned by its orientation tag, retouched) is sent again; the
// server's clock is never asked, its sizes only confirm the record.
//
// One file per website user and remote folder, in the program folder's
// "published" folder; a damaged or missing record only means that the next
// upload trusts the server's sizes, as it did before records were kept.

struct PublishedFile
{
    qint64 size = -1;      // bytes sent
    QByteArray hash;       // SHA-256 of the bytes sent, hexadecimal
    qint64 localSize = -1; // the local file when it was sent
    qint64 localTime = 0;  // its modification time, ms since the epoch
    QString mode;          // how it was sent ("as-is", "without-location")
    bool operator==(const PublishedFile&) const = default;
};

class PublishRecord final
{
  public:
    // path empty: a record that is never read nor written (dry runs, tests).
    explicit PublishRecord(QString path = {});

    // The record's file for the user on host (with port) and a remote folder.
    static QString pathFor(const QString& programFolder, const QString& host, const QString& user,
                           const QString& remoteFolder);

    void load();
    // Writes the record (atomically) when it changed since it was loaded or
    // written; false with the reason when it cannot.
    [[nodiscard]] bool save(QString* error = nullptr);

    bool contains(const QString& name) const { return m_files.contains(name); }
    // Nothing published from here to that folder yet (or the record was lost).
    bool isEmpty() const { return m_files.isEmpty(); }
    PublishedFile file(const QString& name) const { return m_files.value(name); }
    void set(const QString& name, const PublishedFile& file)
    {
        const auto it = m_files.constFind(name);
        if (it != m_files.cend() && *it == file)
            return;
        m_files.insert(name, file);
        m_changed = true;
    }
    void remove(const QString& name) { m_changed = m_files.remove(name) || m_changed; }
    const QString& path() const { return m_path; }

  private:
    QString m_path;
    QHash<QString, PublishedFile> m_files;
    // Something differs from the file: an upload that found everything up
    // to date writes nothing (and waits for no disk).
    bool m_changed = true;
};
