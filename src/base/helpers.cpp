/*
 * Small helpers: the version text, a file-or-folder check, waits, and the emptying and removal of
 * the temporary data folder.
 */
#include "base/helpers.h"

#include "base/prompter.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

QString Version_Text()
{
    // Each part goes through toInt, so leading zeros drop and a non-numeric part becomes 0; for
    // example, 1.02.003 becomes 1.2.3.
    const QStringList parts = QStringLiteral(PELMARK_VERSION).split(u'.');
    QStringList out;
    for (const QString& p : parts)
        out.append(QString::number(p.toInt()));
    return out.join(u'.');
}

bool FileOrFolder_Exists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && (info.isFile() || info.isDir());
}

void Wait_Seconds(Prompter& prompter, double seconds)
{
    prompter.wait(seconds);
}

void Wait_RealSeconds(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    // Counted in hundredths: 0.25 seconds gives 25, and the loop ends once the elapsed
    // milliseconds divided by 10 reach 25, about 250 ms. Under one hundredth waits not at all.
    const qint64 hundredths = qint64(seconds * 100.0);
    while (clock.elapsed() / 10 < hundredths) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
}

namespace {
bool removeFilesIn(const QDir& dir)
{
    bool ok = true;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : files)
        ok = QFile::remove(dir.filePath(f)) && ok;
    return ok;
}
} // namespace

bool TmpFolder_Create()
{
    const QDir dir(Paths_TmpDataFolder());
    // An existing folder is only emptied of files; subfolders stay, and then rmdir below fails.
    if (dir.exists())
        return removeFilesIn(dir);
    return QDir().mkpath(dir.path());
}

bool TmpFolder_Remove()
{
    const QDir dir(Paths_TmpDataFolder());
    if (!dir.exists())
        return true;
    if (!removeFilesIn(dir))
        return false;
    return QDir().rmdir(dir.path());
}

QString Control_IndexedName(const char* name, int index)
{
    return QString::fromLatin1(name) + u'(' + QString::number(index) + u')';
}
