#include "base/appstate.h"
#include "fakeprompter.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "testenv.h"
#include "upload/ftpdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <unistd.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kEnd = QStringLiteral("\u00A7\u00A7");

QString record(const QString& id, const QString& server, const QString& user)
{
    return QStringLiteral("\\\\") + kCrLf + id + kCrLf + QStringLiteral("www.") + id + QStringLiteral(".net") +
           kCrLf + server + kCrLf + user + kCrLf;
}

QString websiteFolder(const QString& below) { return Paths_WebsitesFolder() + u'/' + below; }

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                          QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;

} // namespace

class TestFtpData : public QObject
{
    Q_OBJECT

private slots:
    void keyHasTheStatedForm();
    void roundTrip_data();
    void roundTrip();
    void encryptForm();
    void decryptToleratesDamage();
    void selectUser_data();
    void selectUser();
    void noMatchSaysSoAndShowsNotAvailable();
    void loadPrefersPlainFile();
    void loadReadsEncryptedFile();
    void loadWithoutFileIsSilent();
    void loadInvalidTextIsReported();
    void loadTightensPlainFileMode();
    void saveEncryptedIsPrivateAndAtomic();
    void saveEncryptedRefusesShortText();
    void saveEncryptedKeepsOldFileOnFailure();
    void keySettingIsUsed();
    void showDecryptedWritesPrivateCopyAndEndRemovesIt();
    void showDecryptedWithoutFiles();
};

void TestFtpData::keyHasTheStatedForm()
{
    const QString key = FtpData_DefaultKey();
    QCOMPARE(key.size(), 112);
    QCOMPARE(TextFile_Encode(key).size(), 112);
    int lower = 0, upper = 0, digit = 0, sign = 0, high = 0;
    for (const QChar c : key) {
        if (c.unicode() > 127)
            ++high;
        else if (c >= u'a' && c <= u'z')
            ++lower;
        else if (c >= u'A' && c <= u'Z')
            ++upper;
        else if (c.isDigit())
            ++digit;
        else
            ++sign;
    }
    QCOMPARE(lower, 38);
    QCOMPARE(upper, 12);
    QCOMPARE(digit, 29);
    QCOMPARE(sign, 28);
    QCOMPARE(high, 5);
}

void TestFtpData::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one letter") << QStringLiteral("a");
    QTest::newRow("password") << QStringLiteral("s3cr3t!Pass");
    QTest::newRow("longer than the key") << QString(300, u'x') + QStringLiteral("end");
    QTest::newRow("windows-1252 letters") << QStringLiteral("caf\u00e9 \u20ac \u00df");
    QTest::newRow("a byte equal to the key's") << FtpData_DefaultKey().left(5);
    QTest::newRow("settings text") << record(QStringLiteral("site7"), QStringLiteral("ftp.x"), QStringLiteral("u")) + kEnd;
    QTest::newRow("leading blanks") << QStringLiteral("   x");
}

void TestFtpData::roundTrip()
{
    QFETCH(QString, text);
    const QString key = FtpData_DefaultKey();
    QCOMPARE(FtpData_Decrypt(FtpData_Encrypt(text, key), key), text);
}

void TestFtpData::encryptForm()
{
    const QString key = FtpData_DefaultKey();
    const QString abc = FtpData_Encrypt(QStringLiteral("abc"), key);
    QCOMPARE(abc.size(), 6);
    for (const QChar c : abc)
        QVERIFY2((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'), qPrintable(abc));
    QVERIFY(FtpData_Encrypt(QString(), key).isEmpty());
    QVERIFY(FtpData_Decrypt(QString(), key).isEmpty());
    // The same key byte at the same place: "a" enciphered alone and at the
    // start of "abc" agree; the key's own first character gives "00".
    QCOMPARE(FtpData_Encrypt(QStringLiteral("a"), key), abc.left(2));
    QCOMPARE(FtpData_Encrypt(key.left(1), key), QStringLiteral("00"));
}

void TestFtpData::decryptToleratesDamage()
{
    const QString key = FtpData_DefaultKey();
    // Not hexadecimal: byte 0, so the key's byte comes out.
    QCOMPARE(FtpData_Decrypt(QStringLiteral("zz"), key), key.left(1));
    // A last single digit is a number of its own.
    const QString one = FtpData_Encrypt(QStringLiteral("ab"), key);
    QCOMPARE(FtpData_Decrypt(one + u'0', key).size(), 3);
    // Trailing blanks go.
    QCOMPARE(FtpData_Decrypt(FtpData_Encrypt(QStringLiteral("pw   "), key), key), QStringLiteral("pw"));
}

void TestFtpData::selectUser_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("remote");

    const QString one = QStringLiteral("comment") + kCrLf + record(QStringLiteral("site7"), QStringLiteral("ftp.seven"),
                                                                   QStringLiteral("max")) + kEnd;
    QTest::newRow("one record, letter case ignored")
        << one << QStringLiteral("W:Site7/slideshow/summer") << true << QStringLiteral("ftp.seven")
        << QStringLiteral("slideshow/summer/");
    QTest::newRow("one level below the website")
        << one << QStringLiteral("W:site7/slideshow") << true << QStringLiteral("ftp.seven")
        << QStringLiteral("slideshow/");
    const QString two = record(QStringLiteral("site"), QStringLiteral("ftp.first"), QStringLiteral("a")) +
                        record(QStringLiteral("site7"), QStringLiteral("ftp.second"), QStringLiteral("b")) + kEnd;
    QTest::newRow("first matching record wins")
        << two << QStringLiteral("W:site7/slideshow") << true << QStringLiteral("ftp.first")
        << QStringLiteral("slideshow/");
    const QString afterEnd = record(QStringLiteral("other"), QStringLiteral("ftp.other"), QStringLiteral("a")) + kEnd +
                             kCrLf + record(QStringLiteral("site7"), QStringLiteral("ftp.late"), QStringLiteral("b"));
    QTest::newRow("text after the terminator is ignored")
        << afterEnd << QStringLiteral("W:site7/slideshow") << false << QString() << QString();
    const QString comment = QStringLiteral("site7 is mentioned here") + kCrLf +
                            record(QStringLiteral("other"), QStringLiteral("ftp.other"), QStringLiteral("a")) + kEnd;
    QTest::newRow("comment before the first separator is ignored")
        << comment << QStringLiteral("W:site7/slideshow") << false << QString() << QString();
    QTest::newRow("windows-style identifier")
        << record(QStringLiteral("_web_design\\site7"), QStringLiteral("ftp.win"), QStringLiteral("a")) + kEnd
        << QStringLiteral("W:site7/slideshow") << true << QStringLiteral("ftp.win")
        << QStringLiteral("slideshow/");
    QTest::newRow("website folder itself is too short")
        << one << QStringLiteral("W:site7") << false << QString() << QString();
    QTest::newRow("outside the websites folder")
        << one << QStringLiteral("H:site7/slideshow") << false << QString() << QString();
    QTest::newRow("record with too few lines")
        << QStringLiteral("\\\\") + kCrLf + QStringLiteral("site7") + kCrLf + QStringLiteral("www") + kCrLf + kEnd
        << QStringLiteral("W:site7/slideshow") << false << QString() << QString();
}

void TestFtpData::selectUser()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QFETCH(bool, matched);
    QFETCH(QString, server);
    QFETCH(QString, remote);
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    // The rows name folders below the test's own home, which exists only now.
    folder = (folder.startsWith(u'W') ? Paths_WebsitesFolder() : QDir::homePath()) + u'/' + folder.mid(2);
    QCOMPARE(FtpData_SelectUser(app, text, folder), matched);
    if (matched) {
        QCOMPARE(app.UploadSettings.WebServerIP, server);
        QCOMPARE(app.UploadSettings.WebServerFolder, remote);
        QVERIFY(app.UploadSettings.UserName != QStringLiteral("max"));
        QVERIFY(!FtpData_Decrypt(app, app.UploadSettings.UserName).isEmpty());
        QVERIFY(p.messages.isEmpty());
    }
}

void TestFtpData::noMatchSaysSoAndShowsNotAvailable()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    const QString text = record(QStringLiteral("other"), QStringLiteral("ftp.other"), QStringLiteral("a")) + kEnd;
    QVERIFY(!FtpData_SelectUser(app, text, websiteFolder(QStringLiteral("site7/slideshow"))));
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" NO UPLOAD DATA !")});
    QCOMPARE(app.UploadSettings.WebServerIP, QStringLiteral("Not available"));
    QCOMPARE(app.UploadSettings.WebServerFolder, QStringLiteral("Not available"));
    QCOMPARE(FtpData_Decrypt(app, app.UploadSettings.UserName), QStringLiteral("Not available"));
}

void TestFtpData::loadPrefersPlainFile()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    QVERIFY(TextFile_Write(FtpData_PlainPath(app),
                           record(QStringLiteral("site7"), QStringLiteral("ftp.plain"), QStringLiteral("u")) + kEnd));
    QVERIFY(TextFile_Write(FtpData_EncPath(app),
                           FtpData_Encrypt(app, record(QStringLiteral("site7"), QStringLiteral("ftp.enc"),
                                                       QStringLiteral("u")) + kEnd)));
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow"))), FtpDataLoad::Loaded);
    QCOMPARE(app.UploadSettings.WebServerIP, QStringLiteral("ftp.plain"));
}

void TestFtpData::loadReadsEncryptedFile()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    QFile::remove(FtpData_PlainPath(app));
    QVERIFY(FtpData_SaveEncrypted(app, QStringLiteral("my sites") + kCrLf +
                                           record(QStringLiteral("site7"), QStringLiteral("ftp.enc"),
                                                  QStringLiteral("\u00e9mile")) + kEnd));
    p.clear();
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow/a"))), FtpDataLoad::Loaded);
    QCOMPARE(app.UploadSettings.WebServerIP, QStringLiteral("ftp.enc"));
    QCOMPARE(FtpData_Decrypt(app, app.UploadSettings.UserName), QStringLiteral("\u00e9mile"));
    QCOMPARE(app.UploadSettings.WebServerFolder, QStringLiteral("slideshow/a/"));
    QVERIFY(p.messages.isEmpty());
}

void TestFtpData::loadWithoutFileIsSilent()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QFile::remove(FtpData_PlainPath(app));
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow"))), FtpDataLoad::NoFile);
    QVERIFY(p.messages.isEmpty());
}

void TestFtpData::loadInvalidTextIsReported()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    QVERIFY(TextFile_Write(FtpData_PlainPath(app), QStringLiteral("no separator here")));
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow"))), FtpDataLoad::Invalid);
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" A FTP DATAFILE WAS NOT FOUND")});
}

void TestFtpData::loadTightensPlainFileMode()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    QVERIFY(TextFile_Write(FtpData_PlainPath(app), record(QStringLiteral("s"), QStringLiteral("f"), QStringLiteral("u")) + kEnd));
    QFile::setPermissions(FtpData_PlainPath(app), kAll);
    (void)FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow")));
    QCOMPARE(QFile::permissions(FtpData_PlainPath(app)) & kAll, kOwnerOnly);
}

void TestFtpData::saveEncryptedIsPrivateAndAtomic()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    const QString text = record(QStringLiteral("site7"), QStringLiteral("ftp.x"), QStringLiteral("u")) + kEnd;
    QVERIFY(TextFile_Write(FtpData_PlainPath(app), text));
    p.answers.enqueue(Prompter::Answer::Yes);
    QVERIFY(FtpData_SaveEncrypted(app, text));
    QCOMPARE(p.titles(), (QStringList{QStringLiteral(" DELETE THE PLAIN TEXT VERSION !"),
                                      QStringLiteral(" ENCODED FTP SETTINGS SAVED !")}));
    QVERIFY(!QFileInfo::exists(FtpData_PlainPath(app)));
    QCOMPARE(QFile::permissions(FtpData_EncPath(app)) & kAll, kOwnerOnly);
    const QByteArray bytes = readBytes(FtpData_EncPath(app));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(FtpData_Decrypt(app, QString::fromLatin1(bytes.chopped(2))), text);
    // No scratch file is left beside it.
    QCOMPARE(QDir(FtpData_Folder(app)).entryList({QStringLiteral("ftp_data*")}, QDir::Files),
             QStringList{QStringLiteral("ftp_data.enc")});
}

void TestFtpData::saveEncryptedRefusesShortText()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QVERIFY(!FtpData_SaveEncrypted(app, QStringLiteral("short")));
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" UNABLE TO SAVE FTP SETTINGS !")});
    QVERIFY(!QFileInfo::exists(FtpData_EncPath(app)));
}

void TestFtpData::saveEncryptedKeepsOldFileOnFailure()
{
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders");
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    QVERIFY(PrivateFile_Write(FtpData_EncPath(app), "OLD\r\n"));
    const QFileDevice::Permissions folderMode = QFile::permissions(FtpData_Folder(app));
    QFile::setPermissions(FtpData_Folder(app), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool saved = FtpData_SaveEncrypted(app, QString(40, u'x'));
    QFile::setPermissions(FtpData_Folder(app), folderMode);
    QVERIFY(!saved);
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" UNABLE TO SAVE FTP SETTINGS !")});
    QCOMPARE(readBytes(FtpData_EncPath(app)), QByteArray("OLD\r\n"));
}

void TestFtpData::keySettingIsUsed()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    const QString withDefault = FtpData_Encrypt(app, QStringLiteral("secret"));
    QCOMPARE(withDefault, FtpData_Encrypt(QStringLiteral("secret"), FtpData_DefaultKey()));
    app.settings.write(QStringLiteral("FtpCipherKey"), QStringLiteral("another key"));
    QVERIFY(FtpData_Encrypt(app, QStringLiteral("secret")) != withDefault);
    QCOMPARE(FtpData_Decrypt(app, FtpData_Encrypt(app, QStringLiteral("secret"))), QStringLiteral("secret"));
}

void TestFtpData::showDecryptedWritesPrivateCopyAndEndRemovesIt()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
    QDir().mkpath(FtpData_Folder(app));
    const QString text = record(QStringLiteral("site7"), QStringLiteral("ftp.x"), QStringLiteral("u")) + kEnd;
    QVERIFY(PrivateFile_Write(FtpData_EncPath(app), (FtpData_Encrypt(app, text) + kCrLf).toLatin1()));
    FtpData_ShowDecrypted(app, FtpDataShow::EditSettings);
    QVERIFY(p.messages.isEmpty());
    QCOMPARE(QFile::permissions(FtpData_DecPath(app)) & kAll, kOwnerOnly);
    QCOMPARE(readBytes(FtpData_DecPath(app)),
             TextFile_Encode(QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:") + kCrLf + text + kCrLf));
    FtpData_RemoveViewingCopy(app);
    QVERIFY(!QFileInfo::exists(FtpData_DecPath(app)));
}

void TestFtpData::showDecryptedWithoutFiles()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QFile::remove(FtpData_PlainPath(app));
    FtpData_ShowDecrypted(app, FtpDataShow::EditSettings);
    FtpData_ShowDecrypted(app, FtpDataShow::DebugEncrypted);
    QCOMPARE(p.titles(), (QStringList{QStringLiteral(" UNABLE TO LOCATE FTP DATA"),
                                      QStringLiteral(" ENCRYPTED FTP_DATA FILE NOT FOUND")}));
}

QTEST_MAIN(TestFtpData)
#include "tst_ftpdata.moc"
