// Certificates and the password on the wire: a certificate that cannot be
// verified stops the login before the password is sent and can then be
// trusted by its fingerprint; another certificate on a trusted host is
// refused; a host once seen with TLS never gets the password in clear unless
// the user allows it. Against pyftpdlib, vsftpd and pure-ftpd with explicit
// TLS and self-signed certificates made for the test; the relay in front of
// each server shows what went over the wire in clear.

#include "base/settings.h"
#include "base/settingsstore.h"
#include "ftpdaemon.h"
#include "testenv.h"
#include "upload/ftpclient.h"
#include "upload/ftptrust.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

FtpLogin loginFor(const TestFtpDaemon& server)
{
    FtpLogin l;
    l.server = server.address();
    l.user = server.user();
    l.password = server.password();
    l.connectTimeoutSeconds = 10;
    l.stallTimeoutSeconds = 20;
    return l;
}

// Whether the password command ever went over the wire readable.
bool passwordOnWire(const TestFtpDaemon& server)
{
    const QByteArray wire = server.wireLog();
    return wire.contains("PASS ") || wire.contains(server.password().toUtf8());
}

} // namespace

class TestFtpTrust : public QObject
{
    Q_OBJECT

  private slots:
    void fingerprintText_data();
    void fingerprintText();
    void storeKeepsOneEntryPerHost();

    void servers_data();
    void selfSignedIsRefusedThenTrusted_data() { servers_data(); }
    void selfSignedIsRefusedThenTrusted();
    void changedCertificateIsRefused_data() { servers_data(); }
    void changedCertificateIsRefused();
    void tlsSeenThenGoneKeepsPassword_data() { servers_data(); }
    void tlsSeenThenGoneKeepsPassword();
    void plainHostNeverSeenWithTls_data() { servers_data(); }
    void plainHostNeverSeenWithTls();
};

void TestFtpTrust::fingerprintText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normal");
    const QString hex = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF");
    const QString normal = QStringLiteral("00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:"
                                          "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF");
    QTest::newRow("bare hex, mixed case") << hex << normal;
    QTest::newRow("colons, lower case") << normal.toLower() << normal;
    QTest::newRow("blanks") << QStringLiteral(" ") + QString(normal).replace(u':', u' ') + u' ' << normal;
    QTest::newRow("too short") << hex.left(62) << QString();
    QTest::newRow("too long") << hex + QStringLiteral("00") << QString();
    QTest::newRow("not hex") << QString(hex).replace(0, 1, u'g') << QString();
    QTest::newRow("SHA-1 length") << hex.left(40) << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestFtpTrust::fingerprintText()
{
    QFETCH(QString, text);
    QFETCH(QString, normal);
    QCOMPARE(FtpFingerprint_Normal(text), normal);
}

void TestFtpTrust::storeKeepsOneEntryPerHost()
{
    TestEnv env;
    SettingsStore store;
    const QString a = QStringLiteral("AA:") + QStringLiteral("00:").repeated(30) + QStringLiteral("01");
    const QString b = QStringLiteral("BB:") + QStringLiteral("00:").repeated(30) + QStringLiteral("02");
    FtpTrust_TrustCertificate(store, QStringLiteral("FTP.Example.com"), a.toLower());
    FtpTrust_TrustCertificate(store, QStringLiteral("other.example.com:2121"), b);
    FtpTrust_TrustCertificate(store, QStringLiteral("ftp.example.com:21"), b);
    FtpTrust_TrustCertificate(store, QStringLiteral("ftp.example.com"), QStringLiteral("not a fingerprint"));
    QCOMPARE(FtpTrust_Fingerprint(store, QStringLiteral("ftp.example.com")), b);
    QCOMPARE(FtpTrust_Fingerprint(store, QStringLiteral("other.example.com:2121")), b);
    QCOMPARE(FtpTrust_Fingerprint(store, QStringLiteral("other.example.com")), QString());
    QCOMPARE(Settings_Text(store, SettingKey::FtpTrustedCertificates).count(u'='), 2);
    // A pinned host counts as seen with TLS; another port is another host.
    FtpLogin l;
    l.server = QStringLiteral("ftp.example.com");
    l = FtpTrust_Apply(store, l);
    QCOMPARE(l.pinnedCertificate, b);
    QVERIFY(l.tlsSeen);
    l.server = QStringLiteral("ftp.example.com:990");
    l = FtpTrust_Apply(store, l);
    QVERIFY(l.pinnedCertificate.isEmpty());
    QVERIFY(!l.tlsSeen);
    FtpTrust_Forget(store, QStringLiteral("ftp.example.com"));
    QVERIFY(FtpTrust_Fingerprint(store, QStringLiteral("ftp.example.com")).isEmpty());
    QVERIFY(!FtpTrust_TlsSeen(store, QStringLiteral("ftp.example.com")));
    QVERIFY(FtpTrust_TlsSeen(store, QStringLiteral("other.example.com:2121")));
    // Stored where another run reads it.
    SettingsStore other;
    QCOMPARE(FtpTrust_Fingerprint(other, QStringLiteral("other.example.com:2121")), b);
}

void TestFtpTrust::servers_data()
{
    QTest::addColumn<int>("kind");
    for (const FtpDaemonKind kind : TestFtpDaemon::kinds())
        QTest::newRow(qPrintable(TestFtpDaemon::nameOf(kind))) << int(kind);
}

void TestFtpTrust::selfSignedIsRefusedThenTrusted()
{
    QFETCH(int, kind);
    TestEnv env;
    SettingsStore store;
    FtpDaemonOptions tls;
    tls.tls = true;
    TestFtpDaemon server(FtpDaemonKind(kind), env.makeFolder(QStringLiteral("remote")), tls);
    START_DAEMON(server);
    const QString fingerprint = FtpDaemon_Fingerprint(server.certificate());
    QVERIFY(!fingerprint.isEmpty());
    for (const FtpTls mode : {FtpTls::Try, FtpTls::Require}) {
        FtpLogin l = FtpTrust_Apply(store, loginFor(server));
        l.tls = mode;
        FtpClient ftp(l);
        const FtpResult r = ftp.login();
        QVERIFY(!r.ok);
        QVERIFY2(r.certificateUntrusted, qPrintable(r.error));
        QVERIFY(!r.certificateChanged);
        QVERIFY(!r.connectionLost);
        QCOMPARE(r.certificateFingerprint, fingerprint);
        QVERIFY2(r.error.contains(fingerprint), qPrintable(r.error));
        QVERIFY(!ftp.passwordSentInClear());
    }
    QVERIFY2(!passwordOnWire(server), server.wireLog().constData());
    QVERIFY2(!server.log().contains(QStringLiteral("PASS")), qPrintable(server.log()));

    // The user trusts it: the login, a folder, a transfer and a listing work
    // (the data connections show the same certificate).
    FtpTrust_TrustCertificate(store, server.address(), fingerprint);
    FtpLogin l = FtpTrust_Apply(store, loginFor(server));
    QCOMPARE(l.pinnedCertificate, fingerprint);
    FtpClient ftp(l);
    FtpResult r = ftp.login();
    QVERIFY2(r.ok, qPrintable(r.error + server.log()));
    QVERIFY(ftp.tlsInUse());
    QVERIFY(!ftp.passwordSentInClear());
    QVERIFY(ftp.makeFolderPath(QStringLiteral("show/")));
    FtpTrust_Remember(store, l, ftp);
    QVERIFY(FtpTrust_TlsSeen(store, server.address()));
    QVERIFY2(!passwordOnWire(server), server.wireLog().constData());
    // Debian's pyftpdlib (1.5.7 with pyOpenSSL 23) resets every TLS data
    // connection, whoever the client (curl's own program too): transfers
    // over TLS are checked on the other two.
    if (FtpDaemonKind(kind) == FtpDaemonKind::Pyftpdlib)
        return;
    QByteArray bytes(100000, 'z');
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    r = ftp.storeData(buffer, bytes.size(), QStringLiteral("a b.jpg"));
    QVERIFY2(r.ok, qPrintable(r.error + server.log()));
    QCOMPARE(readBytes(server.root() + QStringLiteral("/show/a b.jpg")), bytes);
    QList<FtpEntry> entries;
    QVERIFY(ftp.list(entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].size, qint64(bytes.size()));
    QVERIFY2(!passwordOnWire(server), server.wireLog().constData());
}

void TestFtpTrust::changedCertificateIsRefused()
{
    QFETCH(int, kind);
    TestEnv env;
    SettingsStore store;
    FtpDaemonOptions tls;
    tls.tls = true;
    TestFtpDaemon server(FtpDaemonKind(kind), env.makeFolder(QStringLiteral("remote")), tls);
    START_DAEMON(server);
    const QString first = FtpDaemon_Fingerprint(server.certificate());
    FtpTrust_TrustCertificate(store, server.address(), first);
    {
        FtpClient ftp(FtpTrust_Apply(store, loginFor(server)));
        QVERIFY(ftp.login());
    }
    // The same host with another certificate.
    tls.certificate =
        FtpDaemon_MakeCertificate(env.makeFolder(QStringLiteral("certs")), QStringLiteral("other"));
    QVERIFY(server.restart(tls));
    const QString second = FtpDaemon_Fingerprint(server.certificate());
    QVERIFY(second != first);
    const QByteArray before = server.wireLog();
    FtpClient ftp(FtpTrust_Apply(store, loginFor(server)));
    const FtpResult r = ftp.login();
    QVERIFY(!r.ok);
    QVERIFY2(r.certificateChanged, qPrintable(r.error));
    QVERIFY(!r.certificateUntrusted);
    QCOMPARE(r.certificateFingerprint, second);
    QVERIFY(!ftp.passwordSentInClear());
    QVERIFY(!passwordOnWire(server));
    QVERIFY(server.wireLog().size() > before.size()); // it did get as far as AUTH TLS
    // Trusting the new one lets the login through again.
    FtpTrust_TrustCertificate(store, server.address(), r.certificateFingerprint);
    FtpClient again(FtpTrust_Apply(store, loginFor(server)));
    QVERIFY(again.login());
}

void TestFtpTrust::tlsSeenThenGoneKeepsPassword()
{
    QFETCH(int, kind);
    TestEnv env;
    SettingsStore store;
    FtpDaemonOptions tls;
    tls.tls = true;
    TestFtpDaemon server(FtpDaemonKind(kind), env.makeFolder(QStringLiteral("remote")), tls);
    START_DAEMON(server);
    FtpTrust_TrustCertificate(store, server.address(), FtpDaemon_Fingerprint(server.certificate()));
    {
        const FtpLogin l = FtpTrust_Apply(store, loginFor(server));
        FtpClient ftp(l);
        QVERIFY(ftp.login());
        FtpTrust_Remember(store, l, ftp);
    }
    // The same host without TLS: with any FtpTls setting the password stays home.
    QVERIFY(server.restart(FtpDaemonOptions()));
    for (const FtpTls mode : {FtpTls::Try, FtpTls::Off}) {
        FtpLogin l = FtpTrust_Apply(store, loginFor(server));
        l.tls = mode;
        FtpClient ftp(l);
        const FtpResult r = ftp.login();
        QVERIFY(!r.ok);
        QVERIFY2(r.tlsRefusedAfterSeen, qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("no longer offers encryption")), qPrintable(r.error));
        QVERIFY(!ftp.passwordSentInClear());
    }
    QVERIFY2(!passwordOnWire(server), server.wireLog().constData());
    // The user allows clear text for this login.
    FtpLogin l = FtpTrust_Apply(store, loginFor(server));
    l.allowClearPassword = true;
    FtpClient ftp(l);
    const FtpResult r = ftp.login();
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!ftp.tlsInUse());
    QVERIFY(ftp.passwordSentInClear());
    QVERIFY(passwordOnWire(server));
}

void TestFtpTrust::plainHostNeverSeenWithTls()
{
    QFETCH(int, kind);
    TestEnv env;
    SettingsStore store;
    TestFtpDaemon server(FtpDaemonKind(kind), env.makeFolder(QStringLiteral("remote")));
    START_DAEMON(server);
    const FtpLogin l = FtpTrust_Apply(store, loginFor(server));
    QVERIFY(!l.tlsSeen);
    FtpClient ftp(l);
    const FtpResult r = ftp.login();
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!ftp.tlsInUse());
    QVERIFY(ftp.passwordSentInClear());
    FtpTrust_Remember(store, l, ftp);
    QVERIFY(!FtpTrust_TlsSeen(store, server.address()));
    // FtpTls require still refuses it, before the password.
    FtpLogin required = l;
    required.tls = FtpTls::Require;
    FtpClient strict(required);
    const QByteArray before = server.wireLog();
    const FtpResult refused = strict.login();
    QVERIFY(!refused.ok);
    QVERIFY(!refused.tlsRefusedAfterSeen);
    QVERIFY(!server.wireLog().mid(before.size()).contains("PASS "));
}

QTEST_MAIN(TestFtpTrust)
#include "tst_ftptrust.moc"
