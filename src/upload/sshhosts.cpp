#include "upload/sshhosts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cctype>

namespace {

// The first SSH string of data at offset: a 32-bit big-endian length and
// that many bytes. False when it does not fit.
bool SshString_Read(const QByteArray& data, qsizetype& offset, QByteArray& out)
{
    if (offset + 4 > data.size())
        return false;
    const quint32 length = qFromBigEndian<quint32>(data.constData() + offset);
    offset += 4;
    if (length > quint32(data.size() - offset))
        return false;
    out = data.mid(offset, qsizetype(length));
    offset += qsizetype(length);
    return true;
}

} // namespace

QString SshFolder_Path(const QString& folder)
{
    if (!folder.isEmpty())
        return folder;
    return QDir(QDir::homePath()).filePath(QStringLiteral(".ssh"));
}

QString SshFingerprint_Of(const QByteArray& key)
{
    if (key.isEmpty())
        return QString();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(hash.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

QString SshFingerprint_Normal(const QString& text)
{
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("SHA256:"), Qt::CaseInsensitive))
        t = t.mid(7);
    while (t.endsWith(u'='))
        t.chop(1);
    // 32 bytes are 43 base64 characters without padding.
    if (t.size() != 43)
        return QString();
    for (const QChar c : t)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'+' && c != u'/')
            return QString();
    const auto decoded =
        QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 32)
        return QString();
    return QStringLiteral("SHA256:") + t;
}

QString SshKey_Type(const QByteArray& key)
{
    qsizetype offset = 0;
    QByteArray type;
    if (!SshString_Read(key, offset, type) || type.isEmpty())
        return QString();
    for (const char c : type)
        if (!(std::isalnum(uchar(c)) || c == '-' || c == '@' || c == '.'))
            return QString();
    return QString::fromLatin1(type);
}

QString SshHost_Pattern(const QString& host, int port)
{
    QString h = host;
    if (h.startsWith(u'[') && h.endsWith(u']'))
        h = h.mid(1, h.size() - 2);
    return port == 22 ? h : u'[' + h + QStringLiteral("]:") + QString::number(port);
}

QString SshKnownHosts_Line(const QString& host, int port, const QByteArray& key)
{
    const QString type = SshKey_Type(key);
    if (type.isEmpty() || host.isEmpty())
        return QString();
    // A host name from the settings file never brings its own blanks, line
    // breaks or patterns into the user's file.
    for (const QChar c : host)
        if (c.unicode() <= 0x20 || c == u',' || c == u'*' || c == u'?' || c == u'!' || c == u'#' ||
            c == u'|' || c.unicode() == 0x7f)
            return QString();
    return SshHost_Pattern(host, port) + u' ' + type + u' ' + QString::fromLatin1(key.toBase64());
}

bool SshKnownHosts_Add(const QString& folder, const QString& line, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (line.isEmpty() || line.contains(u'\n') || line.contains(u'\r'))
        return fail(QStringLiteral("no host key to add"));
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("cannot make the folder ") + folder);
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QFile file(QDir(folder).filePath(QStringLiteral("known_hosts")));
    const bool existed = file.exists();
    // Appended: every line already there stays as it is.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
    if (!existed)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray bytes;
    if (file.size() > 0) {
        // A last line without its line end must not run into the new one.
        if (file.seek(file.size() - 1) && file.read(1) != "\n")
            bytes += '\n';
    }
    bytes += line.toUtf8() + '\n';
    if (!file.seek(file.size()) || file.write(bytes) != bytes.size() || !file.flush())
        return fail(file.fileName() + QStringLiteral(": ") + file.errorString());
    file.close();
    return true;
}

bool SshKey_IsEncrypted(const QByteArray& text)
{
    if (text.contains("ENCRYPTED"))
        return true; // PEM: "Proc-Type: 4,ENCRYPTED" or "BEGIN ENCRYPTED PRIVATE KEY"
    static const QByteArray begin("-----BEGIN OPENSSH PRIVATE KEY-----");
    static const QByteArray end("-----END OPENSSH PRIVATE KEY-----");
    const qsizetype from = text.indexOf(begin);
    const qsizetype to = text.indexOf(end);
    if (from < 0 || to < from)
        return false;
    const QByteArray body = QByteArray::fromBase64(
        text.mid(from + begin.size(), to - from - begin.size()).simplified().replace(' ', ""));
    // "openssh-key-v1\0", then the cipher's name: "none" for a key in clear.
    static const QByteArray magic("openssh-key-v1", 15);
    if (!body.startsWith(magic))
        return false;
    qsizetype offset = magic.size();
    QByteArray cipher;
    if (!SshString_Read(body, offset, cipher))
        return false;
    return cipher != "none";
}

QString SshKey_Find(const QString& folder, bool* encrypted)
{
    if (encrypted)
        *encrypted = false;
    const QDir dir(SshFolder_Path(folder));
    for (const char* name : {"id_ed25519", "id_rsa"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            continue;
        if (encrypted)
            *encrypted = SshKey_IsEncrypted(file.read(1 << 20));
        return path;
    }
    return QString();
}
