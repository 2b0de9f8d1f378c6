/*
 * Works out the folders the program uses from environment overrides, Qt's standard locations and
 * the home folder. Apart from one folder check for the installed data, each function builds a path
 * string without touching the disk.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString Paths_ProgramFolder()
{
    const QString home = qEnvironmentVariable("PELMARK_HOME");
    // Example: PELMARK_HOME="/tmp/p/" gives "/tmp/p".
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pelmark");
}

QString Paths_InstalledDataFolder()
{
    const QString forced = qEnvironmentVariable("PELMARK_DATA_DIR");
    if (!forced.isEmpty())
        return QDir::cleanPath(forced);
    // Order of choice: PELMARK_DATA_DIR, then share/pelmark beside the executable's folder if it
    // exists, then the build-time folder if one was compiled in, else the path beside the
    // executable even though it is missing.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pelmark");
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside);
#ifdef PELMARK_BUILD_DATA_DIR
    return QStringLiteral(PELMARK_BUILD_DATA_DIR);
#else
    return QDir::cleanPath(beside);
#endif
}

QString Paths_HomeFolder()
{
    return QDir::homePath();
}

QString Paths_WebsitesFolder()
{
    return Paths_HomeFolder() + QStringLiteral("/_WEB_DESIGN");
}

QString Paths_CacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Pelmark");
}

QString Paths_TmpDataFolder()
{
    return Paths_CacheFolder() + QStringLiteral("/PELMARKdata");
}

QString Paths_DebugFolder()
{
    return Paths_CacheFolder() + QStringLiteral("/Debug_Pelmark");
}

QString Paths_MapDefault(const QString& windowsPath)
{
    if (windowsPath.compare(QStringLiteral("c:\\"), Qt::CaseInsensitive) == 0)
        return Paths_HomeFolder();
    if (windowsPath.compare(QStringLiteral("C:\\_WEB_DESIGN"), Qt::CaseInsensitive) == 0)
        return Paths_WebsitesFolder();
    return windowsPath;
}

QString Paths_WithSlash(const QString& path)
{
    QString p = path;
    // Example: "/a//" becomes "/a" and then "/a/". "/" stays "/" because the loop keeps one
    // character; "" becomes "/".
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p.endsWith(u'/') ? p : p + u'/';
}
