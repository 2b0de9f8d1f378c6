/*
 * Tests the FTP settings code: a key-based cipher that turns text into hexadecimal digits and
 * back, and the lookup that picks a website's record from settings text by a slideshow folder. It
 * also covers loading from the plain or enciphered settings file, saving the enciphered file,
 * checking remote folder names, and the decrypted viewing copy a user may edit and have taken
 * back. Each test builds a fresh TestEnv, then a FakePrompter that records message boxes and
 * replays queued answers, then an AppState bound to that prompter. Messages are checked by their
 * titles. Settings text is built from record() blocks ended by the terminator, with CR LF between
 * lines.
 */
#include "app/appstate.h"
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

// Line break used to build every record; lineEnds swaps it for LF, CR or a mix to show that the
// reader accepts each kind.
const QString kCrLf = QStringLiteral("\r\n");
// Terminator of the settings text: selectUser shows that a record placed after it is never
// matched.
const QString kEnd = QStringLiteral("\u00A7\u00A7");

QString record(const QString& id, const QString& server, const QString& user)
{
    return QStringLiteral("\\\\") + kCrLf + id + kCrLf + QStringLiteral("www.") + id +
           QStringLiteral(".net") + kCrLf + server + kCrLf + user + kCrLf;
}

// Must be called only after a TestEnv exists, because the websites folder is resolved inside the
// test's environment.
QString websiteFolder(const QString& below)
{
    return Paths_WebsitesFolder() + u'/' + below;
}

// Mode expected of every private settings file. Tests mask the result of QFile::permissions with
// kAll, so the execute bits and Qt's separate user flags take no part in the comparison.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Serves both to open a file to everyone, before checking that loading tightens it, and as the
// mask when comparing modes.
constexpr QFileDevice::Permissions kAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther;

} // namespace

// Each slot is one test; a slot ending in _data supplies the rows for the slot of the same name
// without that suffix.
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
    void lineEnds_data();
    void lineEnds();
    void everyLookupStartsFromNothing_data();
    void everyLookupStartsFromNothing();
    void remoteFolderProblem_data();
    void remoteFolderProblem();
    void editsInTheViewingCopy_data();
    void editsInTheViewingCopy();
    void unsavableEditsStay();
    void debugViewKeepsEdits();
};

// Pins the default key's length and the makeup of its characters. The five counts add up to 112
// (38 + 12 + 29 + 28 + 5), so every character falls into exactly one class.
void TestFtpData::keyHasTheStatedForm()
{
    const QString key = FtpData_DefaultKey();
    QCOMPARE(key.size(), 112);
    // Equal sizes before and after encoding mean each key character, including the five above 127,
    // becomes exactly one byte.
    QCOMPARE(TextFile_Encode(key).size(), 112);
    int lower = 0, upper = 0, digit = 0, sign = 0, high = 0;
    for (const QChar c : key) {
        // Characters above 127 are counted first, so isDigit below only ever sees ASCII.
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

// Each row exercises a separate risk: text longer than the 112-character key, non-ASCII letters,
// multi-line settings text, and characters equal to the key's own.
void TestFtpData::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("one letter") << QStringLiteral("a");
    QTest::newRow("password") << QStringLiteral("s3cr3t!Pass");
    // 303 characters, so the cipher has to carry on past the key's end.
    QTest::newRow("longer than the key") << QString(300, u'x') + QStringLiteral("end");
    QTest::newRow("windows-1252 letters") << QStringLiteral("caf\u00e9 \u20ac \u00df");
    // Every character equals the key's character at the same position; encryptForm shows this
    // enciphers to "00", and the round trip must not lose such zeros.
    QTest::newRow("a byte equal to the key's") << FtpData_DefaultKey().left(5);
    QTest::newRow("settings text") << record(QStringLiteral("site7"), QStringLiteral("ftp.x"),
                                             QStringLiteral("u")) +
                                          kEnd;
    // Leading blanks must survive, whereas decryptToleratesDamage shows trailing blanks are
    // dropped.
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
    // Two uppercase hexadecimal digits per character, so "abc" gives 6.
    QCOMPARE(abc.size(), 6);
    for (const QChar c : abc)
        QVERIFY2((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'), qPrintable(abc));
    // Empty text stays empty in both directions.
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
    // "ab" enciphers to four digits; the added "0" becomes a third character, giving size 3 rather
    // than a rejection.
    QCOMPARE(FtpData_Decrypt(one + u'0', key).size(), 3);
    // Trailing blanks go.
    QCOMPARE(FtpData_Decrypt(FtpData_Encrypt(QStringLiteral("pw   "), key), key), QStringLiteral("pw"));
}

// Columns: settings text, a folder written as "W:" (below the websites folder) or "H:" (below
// home), whether a record matches, and the server and remote folder expected when one does.
void TestFtpData::selectUser_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("remote");

    // Starts with a comment line before the first separator, so matching must skip that line.
    const QString one = QStringLiteral("comment") + kCrLf +
                        record(QStringLiteral("site7"), QStringLiteral("ftp.seven"), QStringLiteral("max")) +
                        kEnd;
    // The folder's "Site7" matches the record "site7". The remote folder is the path below the
    // website folder plus a trailing slash: "Site7/slideshow/summer" gives "slideshow/summer/".
    QTest::newRow("one record, letter case ignored")
        << one << QStringLiteral("W:Site7/slideshow/summer") << true << QStringLiteral("ftp.seven")
        << QStringLiteral("slideshow/summer/");
    QTest::newRow("one level below the website")
        << one << QStringLiteral("W:site7/slideshow") << true << QStringLiteral("ftp.seven")
        << QStringLiteral("slideshow/");
    const QString two = record(QStringLiteral("site"), QStringLiteral("ftp.first"), QStringLiteral("a")) +
                        record(QStringLiteral("site7"), QStringLiteral("ftp.second"), QStringLiteral("b")) +
                        kEnd;
    // The record "site" comes first and is taken for the folder site7, even though a record named
    // exactly "site7" follows it.
    QTest::newRow("first matching record wins")
        << two << QStringLiteral("W:site7/slideshow") << true << QStringLiteral("ftp.first")
        << QStringLiteral("slideshow/");
    const QString afterEnd =
        record(QStringLiteral("other"), QStringLiteral("ftp.other"), QStringLiteral("a")) + kEnd + kCrLf +
        record(QStringLiteral("site7"), QStringLiteral("ftp.late"), QStringLiteral("b"));
    QTest::newRow("text after the terminator is ignored")
        << afterEnd << QStringLiteral("W:site7/slideshow") << false << QString() << QString();
    const QString comment =
        QStringLiteral("site7 is mentioned here") + kCrLf +
        record(QStringLiteral("other"), QStringLiteral("ftp.other"), QStringLiteral("a")) + kEnd;
    QTest::newRow("comment before the first separator is ignored")
        << comment << QStringLiteral("W:site7/slideshow") << false << QString() << QString();
    // An identifier holding a backslash path still matches the folder named by its last part.
    QTest::newRow("windows-style identifier")
        << record(QStringLiteral("_web_design\\site7"), QStringLiteral("ftp.win"), QStringLiteral("a")) + kEnd
        << QStringLiteral("W:site7/slideshow") << true << QStringLiteral("ftp.win")
        << QStringLiteral("slideshow/");
    // With no folder below the website, nothing matches.
    QTest::newRow("website folder itself is too short")
        << one << QStringLiteral("W:site7") << false << QString() << QString();
    // "H:" expands below home, outside the websites folder, so no match.
    QTest::newRow("outside the websites folder")
        << one << QStringLiteral("H:site7/slideshow") << false << QString() << QString();
    // Only two lines follow the separator before the terminator, too few to supply a server and
    // user.
    QTest::newRow("record with too few lines")
        << QStringLiteral("\\\\") + kCrLf + QStringLiteral("site7") + kCrLf + QStringLiteral("www") + kCrLf +
               kEnd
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
        // The user name is kept enciphered, never as the plain "max", yet it still deciphers to
        // something.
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
    const QString text =
        record(QStringLiteral("other"), QStringLiteral("ftp.other"), QStringLiteral("a")) + kEnd;
    QVERIFY(!FtpData_SelectUser(app, text, websiteFolder(QStringLiteral("site7/slideshow"))));
    // A failed lookup shows one message and fills the server, remote folder and user name with
    // "Not available". The user name is enciphered like a real one.
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" NO UPLOAD DATA !")});
    QCOMPARE(app.UploadSettings.WebServerIP, QStringLiteral("Not available"));
    QCOMPARE(app.UploadSettings.WebServerFolder, QStringLiteral("Not available"));
    QCOMPARE(FtpData_Decrypt(app, app.UploadSettings.UserName), QStringLiteral("Not available"));
}

// Both files hold a site7 record with different servers; the result shows that the plain file is
// read and the enciphered one is not.
void TestFtpData::loadPrefersPlainFile()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    QVERIFY(TextFile_Write(FtpData_PlainPath(app),
                           record(QStringLiteral("site7"), QStringLiteral("ftp.plain"), QStringLiteral("u")) +
                               kEnd));
    QVERIFY(TextFile_Write(
        FtpData_EncPath(app),
        FtpData_Encrypt(app, record(QStringLiteral("site7"), QStringLiteral("ftp.enc"), QStringLiteral("u")) +
                                 kEnd)));
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow"))), FtpDataLoad::Loaded);
    QCOMPARE(app.UploadSettings.WebServerIP, QStringLiteral("ftp.plain"));
}

void TestFtpData::loadReadsEncryptedFile()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    // Removed so that only the enciphered file can supply the settings.
    QFile::remove(FtpData_PlainPath(app));
    QVERIFY(FtpData_SaveEncrypted(
        app, QStringLiteral("my sites") + kCrLf +
                 record(QStringLiteral("site7"), QStringLiteral("ftp.enc"), QStringLiteral("\u00e9mile")) +
                 kEnd));
    // Drops the messages that saving showed, so the load is judged on its own.
    p.clear();
    // Two levels below the website folder, which gives the remote folder "slideshow/a/".
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow/a"))), FtpDataLoad::Loaded);
    QCOMPARE(app.UploadSettings.WebServerIP, QStringLiteral("ftp.enc"));
    // A non-ASCII user name survives being enciphered, saved, loaded and deciphered.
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
    // A missing file returns NoFile and shows nothing.
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow"))), FtpDataLoad::NoFile);
    QVERIFY(p.messages.isEmpty());
}

void TestFtpData::loadInvalidTextIsReported()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    // Text without any record separator is reported as Invalid, with its own title.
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
    QVERIFY(TextFile_Write(FtpData_PlainPath(app),
                           record(QStringLiteral("s"), QStringLiteral("f"), QStringLiteral("u")) + kEnd));
    // The plain file is opened to everyone first, so the check below proves that loading narrows
    // it to the owner.
    QFile::setPermissions(FtpData_PlainPath(app), kAll);
    (void)FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow")));
    QCOMPARE(QFile::permissions(FtpData_PlainPath(app)) & kAll, kOwnerOnly);
}

// With a plain file present, saving asks whether to delete it, deletes it on Yes, writes an
// owner-only enciphered file and leaves no other ftp_data file beside it.
void TestFtpData::saveEncryptedIsPrivateAndAtomic()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    const QString text = record(QStringLiteral("site7"), QStringLiteral("ftp.x"), QStringLiteral("u")) + kEnd;
    QVERIFY(TextFile_Write(FtpData_PlainPath(app), text));
    // Consumed by the delete question, which is the first of the two titles.
    p.answers.enqueue(Prompter::Answer::Yes);
    QVERIFY(FtpData_SaveEncrypted(app, text));
    QCOMPARE(p.titles(), (QStringList{QStringLiteral(" DELETE THE PLAIN TEXT VERSION !"),
                                      QStringLiteral(" ENCODED FTP SETTINGS SAVED !")}));
    QVERIFY(!QFileInfo::exists(FtpData_PlainPath(app)));
    QCOMPARE(QFile::permissions(FtpData_EncPath(app)) & kAll, kOwnerOnly);
    // The file holds the hexadecimal text followed by CR LF.
    const QByteArray bytes = readBytes(FtpData_EncPath(app));
    QVERIFY(bytes.endsWith("\r\n"));
    // chopped(2) strips the CR LF before deciphering; Latin-1 is enough because the content is
    // only hexadecimal digits.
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
    // Five characters are refused with a message, and no file is created.
    QVERIFY(!FtpData_SaveEncrypted(app, QStringLiteral("short")));
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" UNABLE TO SAVE FTP SETTINGS !")});
    QVERIFY(!QFileInfo::exists(FtpData_EncPath(app)));
}

void TestFtpData::saveEncryptedKeepsOldFileOnFailure()
{
    // Root can write into a read-only folder, so the failure this test needs would never happen.
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders");
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    QVERIFY(PrivateFile_Write(FtpData_EncPath(app), "OLD\r\n"));
    // The folder's mode is restored before any check, so a failing QVERIFY does not leave the
    // folder unwritable.
    const QFileDevice::Permissions folderMode = QFile::permissions(FtpData_Folder(app));
    // Read and search only: the file can be found, but nothing new can be created in the folder.
    QFile::setPermissions(FtpData_Folder(app), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Forty characters rather than "short", so the refusal comes from the unwritable folder, not
    // from the length check.
    const bool saved = FtpData_SaveEncrypted(app, QString(40, u'x'));
    QFile::setPermissions(FtpData_Folder(app), folderMode);
    QVERIFY(!saved);
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" UNABLE TO SAVE FTP SETTINGS !")});
    // The old file stays byte for byte after the failed save.
    QCOMPARE(readBytes(FtpData_EncPath(app)), QByteArray("OLD\r\n"));
}

void TestFtpData::keySettingIsUsed()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    // With no FtpCipherKey setting, the app enciphers with the default key.
    const QString withDefault = FtpData_Encrypt(app, QStringLiteral("secret"));
    QCOMPARE(withDefault, FtpData_Encrypt(QStringLiteral("secret"), FtpData_DefaultKey()));
    // Another key gives different cipher text, and the app's own encrypt and decrypt still
    // round-trip with it.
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
    // Writes the enciphered file directly, in the form SaveEncrypted produces: hexadecimal digits,
    // CR LF, Latin-1 bytes.
    QVERIFY(PrivateFile_Write(FtpData_EncPath(app), (FtpData_Encrypt(app, text) + kCrLf).toLatin1()));
    FtpData_ShowDecrypted(app, FtpDataShow::EditSettings);
    QVERIFY(p.messages.isEmpty());
    // The viewing copy is owner-only and holds a header line, the deciphered text and a final CR
    // LF, encoded by TextFile_Encode.
    QCOMPARE(QFile::permissions(FtpData_DecPath(app)) & kAll, kOwnerOnly);
    QCOMPARE(readBytes(FtpData_DecPath(app)),
             TextFile_Encode(QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:") + kCrLf + text + kCrLf));
    // Removing the viewing copy deletes the file.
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
    // Each mode shows its own title when no settings file exists, in call order.
    QCOMPARE(p.titles(), (QStringList{QStringLiteral(" UNABLE TO LOCATE FTP DATA"),
                                      QStringLiteral(" ENCRYPTED FTP_DATA FILE NOT FOUND")}));
}

// Four kinds of line end in each of three places give twelve rows.
void TestFtpData::lineEnds_data()
{
    QTest::addColumn<QString>("lineEnd");
    QTest::addColumn<int>("where"); // 0 ftp_data.txt, 1 ftp_data.enc, 2 the viewing copy taken back
    const QList<QPair<const char*, QString>> ends{{"CR LF", kCrLf},
                                                  {"LF", QStringLiteral("\n")},
                                                  {"CR", QStringLiteral("\r")},
                                                  {"mixed", QStringLiteral("mixed")}};
    const char* places[] = {"plain file", "enciphered file", "edited viewing copy"};
    for (int where = 0; where < 3; ++where)
        for (const auto& end : ends)
            QTest::addRow("%s, %s", places[where], end.first) << end.second << where;
}

void TestFtpData::lineEnds()
{
    QFETCH(QString, lineEnd);
    QFETCH(int, where);
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    // Comment line, then a record for "other" before the site7 record, so matching must get past a
    // whole record written with the line end under test.
    const QString crlf = QStringLiteral("comment") + kCrLf +
                         record(QStringLiteral("other"), QStringLiteral("ftp.other"), QStringLiteral("x")) +
                         record(QStringLiteral("site7"), QStringLiteral("ftp.seven"), QStringLiteral("max")) +
                         kEnd;
    QString text = crlf;
    // crlf splits into 12 lines. The break after line i is kinds[i % 3]: CR LF after "comment", LF
    // after the first separator, CR after "other", and so on. The terminator gets no break after
    // it.
    if (lineEnd == QLatin1String("mixed")) {
        // A file touched by two editors: each line break of its own kind.
        const QStringList lines = crlf.split(kCrLf);
        const QString kinds[] = {kCrLf, QStringLiteral("\n"), QStringLiteral("\r")};
        text.clear();
        for (qsizetype i = 0; i < lines.size(); ++i)
            text += lines[i] + (i + 1 < lines.size() ? kinds[i % 3] : QString());
    } else {
        // Replaces every CR LF with the row's line end.
        text.replace(kCrLf, lineEnd);
    }
    // Removed so that places 1 and 2 are read from the enciphered file, since a plain file is
    // preferred when present.
    QFile::remove(FtpData_PlainPath(app));
    if (where == 0) {
        // The text's line ends are carried into the bytes by TextFile_Encode of the prepared text.
        QVERIFY(BinaryFile_Write(FtpData_PlainPath(app), TextFile_Encode(text)));
    } else if (where == 1) {
        QVERIFY(PrivateFile_Write(FtpData_EncPath(app), (FtpData_Encrypt(app, text) + kCrLf).toLatin1()));
    } else {
        // Enciphered settings without the record, edited in the viewing copy
        // by an editor that writes its own line ends; the edits are taken.
        const QString before =
            record(QStringLiteral("other"), QStringLiteral("ftp.other"), QStringLiteral("x")) + kEnd;
        QVERIFY(PrivateFile_Write(FtpData_EncPath(app), (FtpData_Encrypt(app, before) + kCrLf).toLatin1()));
        // The header is ended by the first character of the line end. For CR LF that is CR alone,
        // so even that row's copy mixes line ends. For "mixed", left(1) would be "m", which is why
        // the next line sets LF instead.
        QString copy = QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:") + lineEnd.left(1) + text;
        if (lineEnd == QLatin1String("mixed"))
            copy = QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:\n") + text;
        QVERIFY(BinaryFile_Write(FtpData_DecPath(app), TextFile_Encode(copy)));
        // Answers the changed-settings question asked when the load takes back the edited copy.
        p.answers.enqueue(Prompter::Answer::Yes);
    }
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow/summer"))), FtpDataLoad::Loaded);
    // On failure, prints every title that was shown.
    QVERIFY2(!p.titles().contains(QStringLiteral(" NO UPLOAD DATA !")), qPrintable(p.titles().join(u',')));
    QCOMPARE(app.UploadSettings.FolderID, QStringLiteral("site7"));
    QCOMPARE(app.UploadSettings.WebSiteURL, QStringLiteral("www.site7.net"));
    QCOMPARE(app.UploadSettings.WebServerIP, QStringLiteral("ftp.seven"));
    QCOMPARE(FtpData_Decrypt(app, app.UploadSettings.UserName), QStringLiteral("max"));
    QCOMPARE(app.UploadSettings.WebServerFolder, QStringLiteral("slideshow/summer/"));
}

// After a successful load, a later lookup that finds nothing must clear every field. The told
// column says whether the no-data message appears; in these rows only a missing record for the
// website shows it.
void TestFtpData::everyLookupStartsFromNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("told"); // " NO UPLOAD DATA !"
    const QString good = record(QStringLiteral("site7"), QStringLiteral("ftp.seven"), QStringLiteral("max")) +
                         record(QStringLiteral("site8"), QStringLiteral("ftp.eight"), QStringLiteral("eve"));
    QTest::newRow("no record for the website") << good + kEnd << QStringLiteral("W:site9/slideshow") << true;
    QTest::newRow("slideshow outside the websites folder")
        << good + kEnd << QStringLiteral("H:shows/site7/slideshow") << false;
    QTest::newRow("the website folder itself") << good + kEnd << QStringLiteral("W:site8") << false;
    QTest::newRow("record with too few lines")
        << good + QStringLiteral("\\\\") + kCrLf + QStringLiteral("site9") + kCrLf + QStringLiteral("www") +
               kCrLf + kEnd
        << QStringLiteral("W:site9/slideshow") << false;
    // A separator followed at once by another, then an identifier running straight into the
    // terminator with no line break.
    QTest::newRow("record without a line break")
        << QStringLiteral("\\\\") + kCrLf + QStringLiteral("\\\\") + kCrLf + QStringLiteral("site9") + kEnd
        << QStringLiteral("W:site9/slideshow") << false;
}

void TestFtpData::everyLookupStartsFromNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QFETCH(bool, told);
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    // One website's upload earlier in the run: its values, and a password.
    QVERIFY(TextFile_Write(
        FtpData_PlainPath(app),
        record(QStringLiteral("site7"), QStringLiteral("ftp.seven"), QStringLiteral("max")) + kEnd));
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow"))), FtpDataLoad::Loaded);
    QCOMPARE(app.UploadSettings.WebServerIP, QStringLiteral("ftp.seven"));
    // A password as set later for an upload; the next failed lookup must clear it as well.
    app.UploadSettings.Password = FtpData_Encrypt(app, QStringLiteral("seven's secret"));

    folder = (folder.startsWith(u'W') ? Paths_WebsitesFolder() : QDir::homePath()) + u'/' + folder.mid(2);
    QVERIFY(TextFile_Write(FtpData_PlainPath(app), text));
    p.clear();
    // The file was read, so Load reports Loaded even though no record matched.
    QCOMPARE(FtpData_Load(app, folder), FtpDataLoad::Loaded);
    QCOMPARE(p.titles().contains(QStringLiteral(" NO UPLOAD DATA !")), told);
    const UploadSettingsRecord& u = app.UploadSettings;
    // FolderID and Password become empty, while the other fields read "Not available".
    QCOMPARE(u.FolderID, QString());
    QCOMPARE(u.WebSiteURL, QStringLiteral("Not available"));
    QCOMPARE(u.WebServerIP, QStringLiteral("Not available"));
    QCOMPARE(u.WebServerFolder, QStringLiteral("Not available"));
    QCOMPARE(FtpData_Decrypt(app, u.UserName), QStringLiteral("Not available"));
    QCOMPARE(u.Password, QString());
    // The same through the lookup alone, as a caller with its own text uses it.
    app.UploadSettings.WebServerIP = QStringLiteral("ftp.seven");
    QVERIFY(!FtpData_SelectUser(app, text, folder));
    QCOMPARE(app.UploadSettings.WebServerIP, QStringLiteral("Not available"));
}

// A row's problem is a word that must appear in the reason; an empty reason means the folder is
// accepted.
void TestFtpData::remoteFolderProblem_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("problem"); // a word of the reason; empty when the folder is fine
    QTest::newRow("below the login folder") << QStringLiteral("slideshow/summer/") << QString();
    QTest::newRow("one level") << QStringLiteral("slideshow/") << QString();
    QTest::newRow("without the last slash") << QStringLiteral("slideshow") << QString();
    // Dots inside a name are accepted; only whole "." or ".." parts are refused, as the rows below
    // show.
    QTest::newRow("dots inside a name") << QStringLiteral("my.show/..summer/") << QString();
    QTest::newRow("blanks inside a name") << QStringLiteral("my show/") << QString();
    QTest::newRow("empty") << QString() << QStringLiteral("empty");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("empty");
    // ".", "./", "/" and "//" all name the login folder itself.
    QTest::newRow("dot alone") << QStringLiteral(".") << QStringLiteral("login folder itself");
    QTest::newRow("dot slash") << QStringLiteral("./") << QStringLiteral("login folder itself");
    QTest::newRow("slash alone") << QStringLiteral("/") << QStringLiteral("login folder itself");
    QTest::newRow("slashes only") << QStringLiteral("//") << QStringLiteral("login folder itself");
    QTest::newRow("a dot part") << QStringLiteral("slideshow/./summer/") << QStringLiteral("\".\"");
    QTest::newRow("up one") << QStringLiteral("../") << QStringLiteral("above");
    QTest::newRow("up inside") << QStringLiteral("slideshow/../../etc/") << QStringLiteral("above");
    QTest::newRow("up at the end") << QStringLiteral("slideshow/..") << QStringLiteral("above");
    // A leading slash means a path from the server's root.
    QTest::newRow("from the server's root") << QStringLiteral("/var/www/") << QStringLiteral("root");
    // Line feed, carriage return, NUL, escape and delete are each refused as control characters.
    QTest::newRow("line feed") << QStringLiteral("slide\nshow/") << QStringLiteral("control");
    QTest::newRow("carriage return") << QStringLiteral("slideshow/\r") << QStringLiteral("control");
    QTest::newRow("NUL") << QStringLiteral("slide") + QChar(0) + QStringLiteral("show/")
                         << QStringLiteral("control");
    QTest::newRow("escape") << QStringLiteral("slide\x1bshow/") << QStringLiteral("control");
    QTest::newRow("delete") << QStringLiteral("slide\x7fshow/") << QStringLiteral("control");
}

void TestFtpData::remoteFolderProblem()
{
    QFETCH(QString, folder);
    QFETCH(QString, problem);
    const QString reason = RemoteFolder_Problem(folder);
    if (problem.isEmpty())
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
    else
        QVERIFY2(reason.contains(problem), qPrintable(reason));
}

// Two timings with three edits each, plus one row without the header, give seven rows. A row
// expects a question unless its answer is -1.
void TestFtpData::editsInTheViewingCopy_data()
{
    QTest::addColumn<QString>("edit"); // what the editor does to the settings
    QTest::addColumn<int>("answer");   // -1: no question expected
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("atExit"); // taken back at Pelmark's end rather than at the next load
    for (const bool atExit : {false, true}) {
        const char* when = atExit ? "at exit" : "at the next load";
        QTest::addRow("changed, Yes, %s", when)
            << QStringLiteral("change") << int(Prompter::Answer::Yes) << QStringLiteral("ftp.new") << atExit;
        QTest::addRow("changed, No, %s", when)
            << QStringLiteral("change") << int(Prompter::Answer::No) << QStringLiteral("ftp.old") << atExit;
        // Only the editor's line ends differ, which is not treated as a change, so nothing is
        // asked.
        QTest::addRow("only line ends, %s", when)
            << QStringLiteral("line ends") << -1 << QStringLiteral("ftp.old") << atExit;
    }
    // Removing the header line still counts as an edit of the settings.
    QTest::newRow("header line removed, Yes")
        << QStringLiteral("no header") << int(Prompter::Answer::Yes) << QStringLiteral("ftp.new") << false;
}

void TestFtpData::editsInTheViewingCopy()
{
    QFETCH(QString, edit);
    QFETCH(int, answer);
    QFETCH(QString, server);
    QFETCH(bool, atExit);
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
    QDir().mkpath(FtpData_Folder(app));
    QFile::remove(FtpData_PlainPath(app));
    const QString text = QStringLiteral("my sites") + kCrLf +
                         record(QStringLiteral("site7"), QStringLiteral("ftp.old"), QStringLiteral("max")) +
                         kEnd;
    QVERIFY(PrivateFile_Write(FtpData_EncPath(app), (FtpData_Encrypt(app, text) + kCrLf).toLatin1()));
    // Kept so that a No answer, or an edit of line ends only, can be shown to leave the file byte
    // for byte.
    const QByteArray encBefore = readBytes(FtpData_EncPath(app));
    FtpData_ShowDecrypted(app, FtpDataShow::EditSettings);
    QVERIFY(QFileInfo::exists(FtpData_DecPath(app)));

    // The user's editor saves the copy with its own line ends (LF) and a
    // final line break of its own.
    QString copy = TextFile_Decode(readBytes(FtpData_DecPath(app)));
    if (edit != QLatin1String("line ends"))
        copy.replace(QStringLiteral("ftp.old"), QStringLiteral("ftp.new"));
    if (edit == QLatin1String("no header"))
        copy.remove(QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:") + kCrLf);
    // After the edit, CR LF becomes LF, and a final LF is added on writing, as an editor might do.
    copy.replace(kCrLf, QStringLiteral("\n"));
    QVERIFY(BinaryFile_Write(FtpData_DecPath(app), TextFile_Encode(copy + QStringLiteral("\n"))));
    p.clear();
    // An answer is queued only when a question is expected.
    if (answer >= 0)
        p.answers.enqueue(Prompter::Answer(answer));

    if (atExit) {
        // Takes the copy back directly, as at program end; otherwise the next load does it.
        FtpData_TakeViewingCopy(app);
    } else {
        QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow"))), FtpDataLoad::Loaded);
        QCOMPARE(app.UploadSettings.WebServerIP, server);
    }
    if (answer < 0) {
        QVERIFY2(p.messages.isEmpty(), qPrintable(p.titles().join(u',')));
    } else {
        // Exactly one Yes/No question with the changed-settings title.
        QCOMPARE(p.messages.size(), 1);
        const FakePrompter::Message& m = p.messages.first();
        QCOMPARE(m.icon, Prompter::Icon::Question);
        QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
        QCOMPARE(m.defaultButton, 1);
        QCOMPARE(m.title, QStringLiteral(" FTP SETTINGS CHANGED !"));
    }
    // The copy is gone whatever the answer; ftp_data.enc holds what was chosen.
    QVERIFY(!QFileInfo::exists(FtpData_DecPath(app)));
    const QByteArray encAfter = readBytes(FtpData_EncPath(app));
    // The saved file again ends with CR LF.
    QVERIFY(encAfter.endsWith("\r\n"));
    const QString stored = FtpData_Decrypt(app, QString::fromLatin1(encAfter.chopped(2)));
    QVERIFY2(stored.contains(server), qPrintable(stored));
    // The stored text starts with the original comment line and CR LF line ends, although the
    // editor wrote LF, so the copy's line ends are turned back into CR LF before saving.
    QVERIFY(stored.startsWith(QStringLiteral("my sites") + kCrLf + QStringLiteral("\\\\") + kCrLf));
    // When the old server is kept, the file was not rewritten.
    if (server == QLatin1String("ftp.old"))
        QCOMPARE(encAfter, encBefore);
    QCOMPARE(QFile::permissions(FtpData_EncPath(app)) & kAll, kOwnerOnly);
    // The next load reads what was chosen, and asks nothing more.
    p.clear();
    // With the copy gone, the next load reads the chosen settings and asks nothing.
    QCOMPARE(FtpData_Load(app, websiteFolder(QStringLiteral("site7/slideshow"))), FtpDataLoad::Loaded);
    QCOMPARE(app.UploadSettings.WebServerIP, server);
    QVERIFY(p.messages.isEmpty());
}

void TestFtpData::unsavableEditsStay()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    const QString text =
        record(QStringLiteral("site7"), QStringLiteral("ftp.old"), QStringLiteral("max")) + kEnd;
    // Enciphered settings with the old server, plus an edited viewing copy holding the new one.
    QVERIFY(PrivateFile_Write(FtpData_EncPath(app), (FtpData_Encrypt(app, text) + kCrLf).toLatin1()));
    const QString edited = QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:\n") +
                           record(QStringLiteral("site7"), QStringLiteral("ftp.new"), QStringLiteral("max")) +
                           kEnd;
    QVERIFY(BinaryFile_Write(FtpData_DecPath(app), TextFile_Encode(edited)));
    // ftp_data.enc cannot be replaced: a folder stands in its place.
    QVERIFY(QFile::remove(FtpData_EncPath(app)));
    QVERIFY(QDir().mkpath(FtpData_EncPath(app)));
    p.answers.enqueue(Prompter::Answer::Yes);
    FtpData_TakeViewingCopy(app);
    QCOMPARE(p.titles(), (QStringList{QStringLiteral(" FTP SETTINGS CHANGED !"),
                                      QStringLiteral(" UNABLE TO SAVE FTP SETTINGS !")}));
    // The failure message names the viewing copy's path, and the copy is left as edited.
    QVERIFY(p.messages[1].text.contains(FtpData_DecPath(app)));
    QCOMPARE(readBytes(FtpData_DecPath(app)), TextFile_Encode(edited));
}

void TestFtpData::debugViewKeepsEdits()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
    QDir().mkpath(FtpData_Folder(app));
    const QString text =
        record(QStringLiteral("site7"), QStringLiteral("ftp.old"), QStringLiteral("max")) + kEnd;
    QVERIFY(PrivateFile_Write(FtpData_EncPath(app), (FtpData_Encrypt(app, text) + kCrLf).toLatin1()));
    // Creates the viewing copy, which is then edited to the new server.
    FtpData_ShowDecrypted(app, FtpDataShow::EditSettings);
    QString copy = TextFile_Decode(readBytes(FtpData_DecPath(app)));
    copy.replace(QStringLiteral("ftp.old"), QStringLiteral("ftp.new"));
    QVERIFY(BinaryFile_Write(FtpData_DecPath(app), TextFile_Encode(copy)));
    // Viewing again (the Debug menu's view) first offers the edits, then
    // shows the settings with them.
    p.answers.enqueue(Prompter::Answer::Yes);
    FtpData_DebugItem(app, 4);
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" FTP SETTINGS CHANGED !")});
    // After Yes, the copy is rewritten from the new settings: header, CR LF, the new record,
    // terminator and a final CR LF.
    QCOMPARE(
        readBytes(FtpData_DecPath(app)),
        TextFile_Encode(QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:") + kCrLf +
                        record(QStringLiteral("site7"), QStringLiteral("ftp.new"), QStringLiteral("max")) +
                        kEnd + kCrLf));
}

// Builds the test runner's main; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestFtpData)
#include "tst_ftpdata.moc"
