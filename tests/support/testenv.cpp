/*
 * Points every per-user location the program reads (HOME, the XDG config, cache and data folders,
 * the program folder and the shipped data) at subfolders of a temporary directory that lives and
 * dies with the TestEnv. It also re-aims QSettings' INI user path there. Helper methods build
 * paths and files below that root, and readBytes reads one back.
 */
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// HOME is captured in the initialiser, before the body overwrites it, so the destructor can put
// the caller's value back.
TestEnv::TestEnv() : m_savedHome(qgetenv("HOME"))
{
    // Test mode makes QStandardPaths answer with its own test locations, derived from the XDG
    // folders set below.
    QStandardPaths::setTestModeEnabled(true);
    const QString r = m_dir.path();
    // The folders exist before any variable names them, so code that reads the variables finds a
    // real, empty folder.
    for (const char* sub : {"home", "home/.config", "home/.cache", "home/.local/share", "pelmark"})
        QDir().mkpath(r + u'/' + QLatin1String(sub));
    qputenv("HOME", QFile::encodeName(r + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(r + QStringLiteral("/home/.config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(r + QStringLiteral("/home/.cache")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(r + QStringLiteral("/home/.local/share")));
    qputenv("PELMARK_HOME", QFile::encodeName(r + QStringLiteral("/pelmark")));
    // PELMARK_TEST_DATA_DIR is fixed when the tests are built, so every TestEnv names the same
    // shipped data.
    qputenv("PELMARK_DATA_DIR", QFile::encodeName(installedData()));
    // Qt settles the settings file's folder when the first store opens in a
    // program; point it again so each test gets its own empty store.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, r + QStringLiteral("/home/.config"));
}

// Only HOME is restored; the XDG and PELMARK variables keep the values set above until the next
// TestEnv sets them again.
TestEnv::~TestEnv()
{
    qputenv("HOME", m_savedHome);
}

QString TestEnv::home() const
{
    return m_dir.path() + QStringLiteral("/home");
}
QString TestEnv::programFolder() const
{
    return m_dir.path() + QStringLiteral("/pelmark");
}
QString TestEnv::websitesFolder() const
{
    return home() + QStringLiteral("/_WEB_DESIGN");
}

// A failed mkpath is not reported: the path is returned either way.
QString TestEnv::makeFolder(const QString& relative) const
{
    const QString p = m_dir.path() + u'/' + relative;
    QDir().mkpath(p);
    return p;
}

QString TestEnv::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString p = m_dir.path() + u'/' + relative;
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    // When the file cannot be opened, nothing is written and the path is still returned, so
    // callers learn of a failure only by reading it back.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return p;
}

QString TestEnv::installedData()
{
    return QStringLiteral(PELMARK_TEST_DATA_DIR);
}

// A missing file, an unreadable one and an empty one all give empty bytes.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
