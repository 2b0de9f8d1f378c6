#include "ftpserver.h"
#include "testenv.h"
#include "upload/ftpclient.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

FtpLogin loginFor(const TestFtpServer& server, const QString& password = TestFtpServer::password())
{
    FtpLogin l;
    l.server = server.address();
    l.user = TestFtpServer::user();
    l.password = password;
    l.connectTimeoutSeconds = 10;
    l.stallTimeoutSeconds = 20;
    return l;
}

QStringList namesOf(const QList<FtpEntry>& entries)
{
    QStringList names;
    for (const FtpEntry& e : entries)
        names << e.name;
    names.sort();
    return names;
}

} // namespace

class TestFtpClient : public QObject
{
    Q_OBJECT

private slots:
    void tlsSetting_data();
    void tlsSetting();
    void unsafeNames_data();
    void unsafeNames();
    void loginAndFolders();
    void wrongPasswordFails();
    void nothingListensFails();
    void storeListSizeAndDelete();
    void hostileListingNamesAreLeftOut();
    void serverWithoutMlsd();
    void requiredTlsRefusesPlainServer();
};

void TestFtpClient::tlsSetting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::newRow("default") << QString() << int(FtpTls::Try);
    QTest::newRow("try") << QStringLiteral("try") << int(FtpTls::Try);
    QTest::newRow("require, any case") << QStringLiteral(" Require ") << int(FtpTls::Require);
    QTest::newRow("off") << QStringLiteral("off") << int(FtpTls::Off);
    QTest::newRow("unknown word") << QStringLiteral("maybe") << int(FtpTls::Try);
}

void TestFtpClient::tlsSetting()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QCOMPARE(int(FtpTls_Parse(text)), mode);
}

void TestFtpClient::unsafeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unsafe");
    QTest::newRow("plain") << QStringLiteral("photo 1.jpg") << false;
    QTest::newRow("slash") << QStringLiteral("../x.jpg") << true;
    QTest::newRow("dot") << QStringLiteral(".") << true;
    QTest::newRow("dot dot") << QStringLiteral("..") << true;
    QTest::newRow("CR") << QStringLiteral("a\rDELE b") << true;
    QTest::newRow("LF") << QStringLiteral("a\nb") << true;
    QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) << true;
    QTest::newRow("empty") << QString() << true;
}

void TestFtpClient::unsafeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, unsafe);
    QCOMPARE(FtpName_IsUnsafe(name), unsafe);
}

void TestFtpClient::loginAndFolders()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
    QVERIFY(server.started());
    QVERIFY(FtpClient::attemptConnect());
    FtpClient ftp(loginFor(server));
    const FtpResult r = ftp.login();
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(ftp.loginFolder(), QStringLiteral("/"));
    QVERIFY(!ftp.changeFolder(QStringLiteral("slideshow/summer/")));
    QVERIFY(ftp.makeFolder(QStringLiteral("slideshow/")));
    QVERIFY(ftp.makeFolder(QStringLiteral("slideshow/summer/")));
    QVERIFY(ftp.changeFolder(QStringLiteral("slideshow/summer/")));
    QCOMPARE(ftp.currentFolder(), QStringLiteral("slideshow/summer/"));
    QVERIFY(QFileInfo(server.root() + QStringLiteral("/slideshow/summer")).isDir());
    QVERIFY(!ftp.changeFolder(QStringLiteral("../../etc/")));
}

void TestFtpClient::wrongPasswordFails()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
    QVERIFY(server.started());
    FtpClient ftp(loginFor(server, QStringLiteral("wrong")));
    const FtpResult r = ftp.login();
    QVERIFY(!r.ok);
    QVERIFY(!ftp.loggedIn());
    QVERIFY(!r.error.contains(QStringLiteral("wrong")));
    QVERIFY(!ftp.storeFile(env.writeFile(QStringLiteral("a.jpg"), "x"), QStringLiteral("a.jpg")));
}

void TestFtpClient::nothingListensFails()
{
    TestEnv env;
    FtpLogin l;
    {
        TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
        l = loginFor(server);
    }
    FtpClient ftp(l);
    QVERIFY(!ftp.login());
}

void TestFtpClient::storeListSizeAndDelete()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
    QVERIFY(server.started());
    QDir().mkpath(server.root() + QStringLiteral("/show"));
    FtpClient ftp(loginFor(server));
    QVERIFY(ftp.login());
    QVERIFY(ftp.changeFolder(QStringLiteral("show/")));
    QByteArray bytes(70000, 'x');
    bytes[5] = '\r';
    bytes[6] = '\n';
    bytes[100] = '\0';
    const QString local = env.writeFile(QStringLiteral("local/\u00e9t\u00e9 #1.jpg"), bytes);
    for (int i = 0; i < 3; ++i) {
        const FtpResult r = ftp.storeFile(local, QStringLiteral("\u00e9t\u00e9 #%1.jpg").arg(i));
        QVERIFY2(r.ok, qPrintable(r.error + server.log()));
    }
    QCOMPARE(readBytes(server.root() + QStringLiteral("/show/\u00e9t\u00e9 #0.jpg")), bytes);
    QList<FtpEntry> entries;
    QVERIFY(ftp.list(entries));
    QCOMPARE(namesOf(entries), (QStringList{QStringLiteral("\u00e9t\u00e9 #0.jpg"), QStringLiteral("\u00e9t\u00e9 #1.jpg"),
                                            QStringLiteral("\u00e9t\u00e9 #2.jpg")}));
    for (const FtpEntry& e : entries)
        QCOMPARE(e.size, qint64(bytes.size()));
    QCOMPARE(ftp.sizeOf(QStringLiteral("\u00e9t\u00e9 #1.jpg")), qint64(bytes.size()));
    QCOMPARE(ftp.sizeOf(QStringLiteral("missing.jpg")), qint64(-1));
    QVERIFY(ftp.remove(QStringLiteral("\u00e9t\u00e9 #1.jpg")));
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/show/\u00e9t\u00e9 #1.jpg")));
    QVERIFY(!ftp.remove(QStringLiteral("missing.jpg")));
    QVERIFY(!ftp.remove(QStringLiteral("../x")));
    QCOMPARE(ftp.transfers(), 3);
}

void TestFtpClient::hostileListingNamesAreLeftOut()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
    QVERIFY(server.started());
    const QString root = server.root();
    env.writeFile(QStringLiteral("remote/good.jpg"), "g");
    QFile(root + QStringLiteral("/bad\r\nDELE good.jpg")).open(QIODevice::WriteOnly);
    QFile(root + QStringLiteral("/line\nfeed.jpg")).open(QIODevice::WriteOnly);
    QDir().mkpath(root + QStringLiteral("/sub"));
    FtpClient ftp(loginFor(server));
    QVERIFY(ftp.login());
    QList<FtpEntry> entries;
    QVERIFY(ftp.list(entries));
    QStringList files;
    for (const FtpEntry& e : entries)
        if (!e.isFolder)
            files << e.name;
    QVERIFY2(files == QStringList{QStringLiteral("good.jpg")}, qPrintable(server.log()));
    QVERIFY(QFile::exists(root + QStringLiteral("/good.jpg")));
}

void TestFtpClient::serverWithoutMlsd()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")), false);
    QVERIFY(server.started());
    env.writeFile(QStringLiteral("remote/a.jpg"), "12345");
    FtpClient ftp(loginFor(server));
    QVERIFY(ftp.login());
    QList<FtpEntry> entries;
    QVERIFY(ftp.list(entries));
    QCOMPARE(namesOf(entries), QStringList{QStringLiteral("a.jpg")});
    QCOMPARE(entries[0].size, qint64(-1));
    QCOMPARE(ftp.sizeOf(QStringLiteral("a.jpg")), qint64(5));
}

void TestFtpClient::requiredTlsRefusesPlainServer()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
    QVERIFY(server.started());
    FtpLogin l = loginFor(server);
    l.tls = FtpTls::Require;
    FtpClient ftp(l);
    QVERIFY(!ftp.login());
    const QString log = server.log();
    QVERIFY2(!log.contains(QStringLiteral("PASS")) || !log.contains(TestFtpServer::password()), qPrintable(log));
}

QTEST_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"
