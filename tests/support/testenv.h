#pragma once

#include <QString>
#include <QTemporaryDir>

// Points every place Pelmark reads or writes (home, program folder, settings,
// cache, data) at a fresh temporary folder, so no test touches the user's files
// and every test starts from nothing. Create one at the start of a test (or in
// init()) and keep it alive while the test runs.
class TestEnv final
{
  public:
    TestEnv();
    ~TestEnv();

    QString root() const { return m_dir.path(); }
    QString home() const;
    QString programFolder() const;
    QString websitesFolder() const;
    // A new folder below the root.
    QString makeFolder(const QString& relative) const;
    // Writes bytes to root/relative, creating folders on the way.
    QString writeFile(const QString& relative, const QByteArray& bytes) const;

    // The data shipped with the program (built into share/pelmark).
    static QString installedData();

  private:
    QTemporaryDir m_dir;
    QByteArray m_savedHome;
};

// Reads a whole file's bytes (empty when missing).
QByteArray readBytes(const QString& path);
