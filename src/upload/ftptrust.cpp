#include "upload/ftptrust.h"

#include "base/settings.h"

#include <QStringList>

namespace {

QStringList List_Read(const SettingsStore& store, SettingKey key)
{
    return Settings_Text(store, key).split(u';', Qt::SkipEmptyParts);
}

void List_Write(SettingsStore& store, SettingKey key, const QStringList& items)
{
    Settings_SetText(store, key, items.join(u';'));
}

// The "host:port=fingerprint" entries without the one of hostKey.
QStringList Pins_Without(const QStringList& pins, const QString& hostKey)
{
    QStringList kept;
    for (const QString& pin : pins)
        if (pin.section(u'=', 0, 0) != hostKey)
            kept << pin;
    return kept;
}

void TlsHost_Add(SettingsStore& store, const QString& hostKey)
{
    QStringList hosts = List_Read(store, SettingKey::FtpTlsHosts);
    if (!hosts.contains(hostKey)) {
        hosts << hostKey;
        List_Write(store, SettingKey::FtpTlsHosts, hosts);
    }
}

} // namespace

QString FtpFingerprint_Normal(const QString& text)
{
    QString hex;
    for (const QChar c : text) {
        if (c == u':' || c == u' ')
            continue;
        if (!((c >= u'0' && c <= u'9') || (c.toUpper() >= u'A' && c.toUpper() <= u'F')))
            return QString();
        hex += c.toUpper();
    }
    if (hex.size() != 64)
        return QString();
    QString normal;
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        if (i > 0)
            normal += u':';
        normal += hex.mid(i, 2);
    }
    return normal;
}

QString FtpTrust_Fingerprint(const SettingsStore& store, const QString& server)
{
    const QString key = FtpServer_Key(server);
    if (key.isEmpty())
        return QString();
    for (const QString& pin : List_Read(store, SettingKey::FtpTrustedCertificates))
        if (pin.section(u'=', 0, 0) == key)
            return FtpFingerprint_Normal(pin.section(u'=', 1));
    return QString();
}

bool FtpTrust_TlsSeen(const SettingsStore& store, const QString& server)
{
    const QString key = FtpServer_Key(server);
    return !key.isEmpty() && List_Read(store, SettingKey::FtpTlsHosts).contains(key);
}

FtpLogin FtpTrust_Apply(const SettingsStore& store, FtpLogin login)
{
    login.pinnedCertificate = FtpTrust_Fingerprint(store, login.server);
    login.tlsSeen = !login.pinnedCertificate.isEmpty() || FtpTrust_TlsSeen(store, login.server);
    return login;
}

void FtpTrust_Remember(SettingsStore& store, const FtpLogin& login, const FtpClient& client)
{
    const QString key = FtpServer_Key(login.server);
    if (key.isEmpty() || !client.loggedIn() || !client.tlsInUse())
        return;
    TlsHost_Add(store, key);
}

void FtpTrust_RememberTls(SettingsStore& store, const FtpLogin& login, bool tlsUsed)
{
    const QString key = FtpServer_Key(login.server);
    if (!key.isEmpty() && tlsUsed)
        TlsHost_Add(store, key);
}

void FtpTrust_TrustCertificate(SettingsStore& store, const QString& server, const QString& fingerprint)
{
    const QString key = FtpServer_Key(server);
    const QString normal = FtpFingerprint_Normal(fingerprint);
    if (key.isEmpty() || normal.isEmpty())
        return;
    QStringList pins = Pins_Without(List_Read(store, SettingKey::FtpTrustedCertificates), key);
    pins << key + u'=' + normal;
    List_Write(store, SettingKey::FtpTrustedCertificates, pins);
    TlsHost_Add(store, key);
}

void FtpTrust_Forget(SettingsStore& store, const QString& server)
{
    const QString key = FtpServer_Key(server);
    if (key.isEmpty())
        return;
    List_Write(store, SettingKey::FtpTrustedCertificates,
               Pins_Without(List_Read(store, SettingKey::FtpTrustedCertificates), key));
    QStringList hosts = List_Read(store, SettingKey::FtpTlsHosts);
    hosts.removeAll(key);
    List_Write(store, SettingKey::FtpTlsHosts, hosts);
}
