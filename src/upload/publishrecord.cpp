#include "upload/publishrecord.h"

#include "platform/textfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// name TAB size TAB hash TAB local size TAB local time TAB mode; names are
// the remote names below the slideshow folder ("a.jpg", "_jas_img/t_a.jpg"),
// which hold neither TAB nor line break (the upload refuses such names).
const char kHeader[] = "# Pelmark publish record 1";

} // namespace

PublishRecord::PublishRecord(QString path) : m_path(std::move(path)) {}

QString PublishRecord::pathFor(const QString& programFolder, const QString& host, const QString& user,
                               const QString& remoteFolder)
{
    const QByteArray key = (host.trimmed().toLower() + u'\n' + user + u'\n' + remoteFolder).toUtf8();
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
    return QDir(programFolder).filePath(QStringLiteral("published/") + name + QStringLiteral(".txt"));
}

void PublishRecord::load()
{
    m_files.clear();
    m_changed = true;
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || !lines.first().startsWith(kHeader))
        return;
    // As read: a line this version skips (damaged) is written anew only
    // with the next change.
    m_changed = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].trimmed().split('\t');
        if (f.size() < 6 || f[0].isEmpty())
            continue;
        PublishedFile p;
        bool ok1 = false, ok2 = false, ok3 = false;
        p.size = f[1].toLongLong(&ok1);
        p.hash = f[2];
        p.localSize = f[3].toLongLong(&ok2);
        p.localTime = f[4].toLongLong(&ok3);
        p.mode = QString::fromUtf8(f[5]);
        if (ok1 && ok2 && ok3 && p.hash.size() == 64)
            m_files.insert(QString::fromUtf8(f[0]), p);
    }
}

bool PublishRecord::save(QString* error)
{
    if (m_path.isEmpty() || !m_changed)
        return true;
    QStringList names = m_files.keys();
    std::sort(names.begin(), names.end());
    QByteArray out = QByteArray(kHeader) + '\n';
    for (const QString& name : std::as_const(names)) {
        const PublishedFile& p = m_files[name];
        out += name.toUtf8() + '\t' + QByteArray::number(p.size) + '\t' + p.hash + '\t' +
               QByteArray::number(p.localSize) + '\t' + QByteArray::number(p.localTime) + '\t' +
               p.mode.toUtf8() + '\n';
    }
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot make the folder of ") + m_path;
        return false;
    }
    if (!BinaryFile_Write(m_path, out, error))
        return false;
    m_changed = false;
    return true;
}
