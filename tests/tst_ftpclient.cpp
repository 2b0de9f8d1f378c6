/*
 * Qt Test suite for FtpClient and the free helpers it relies on for parsing TLS settings, checking
 * names, reading listings and escaping text. The table-driven tests call those helpers directly
 * with no network. The other tests start a TestFtpServer, or a TestFtpDaemon of each kind, on a
 * folder made by TestEnv. They log in through loginFor, then check both the returned FtpResult and
 * what the server holds on disk or recorded in its wire log. HookedSource feeds an upload and lets
 * a test set the cancel flag, or stop or pause the daemon, once a given number of bytes has gone
 * out.
 */
#include "ftpdaemon.h"
#include "ftpserver.h"
#include "testenv.h"
#include "upload/ftpclient.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// Builds a login for the built-in test server with short timeouts. Its password defaults to the
// server's own, so only wrongPasswordFails has to pass a different one. Connect waits up to 10
// seconds and a stalled transfer up to 20; lostConnectionIsToldFromRefusal lowers the stall limit
// further.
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

// Same login for an external daemon, whose user and password come from the instance rather than
// from static values, because each daemon kind sets its own.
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

// How often the client logged in on the server (libcurl's silent new
// connections included).
int loginsOn(const TestFtpDaemon& server)
{
    // Each session sends one USER command, so counting "USER " in the raw wire log gives the
    // number of logins. The tests expect 1 to show that a refusal was answered on the same
    // connection and did not set up a fresh session.
    return int(server.wireLog().count("USER "));
}

// Big enough that a fault after its first megabyte comes long before its
// end, small enough that a fault that never comes costs no disk.
constexpr qint64 kBig = qint64(256) << 20;

// Data of any length, handing each read to a hook first (a test's fault).
class HookedSource final : public QIODevice
{
  public:
    // The hook may be empty; readData checks for that before calling it.
    HookedSource(qint64 size, std::function<void(qint64)> hook) : m_size(size), m_hook(std::move(hook)) {}
    // Bytes handed out so far. The cancel test compares this with kBig to show that the upload
    // stopped early and did not read the whole source.
    qint64 delivered() const { return m_pos; }

  protected:
    // The hook is called with the position before any bytes are copied, so a fault set at 1 MiB
    // takes effect on the read that starts at or after that offset. Each read fills min(max,
    // remaining) bytes with 'p'. For example, with m_size 10, m_pos 8 and max 4, it returns 2 and
    // m_pos becomes 10; the next call returns 0, which ends the data.
    qint64 readData(char* data, qint64 max) override
    {
        if (m_hook)
            m_hook(m_pos);
        const qint64 n = qMin(max, m_size - m_pos);
        memset(data, 'p', size_t(qMax<qint64>(n, 0)));
        m_pos += qMax<qint64>(n, 0);
        return n;
    }
    // The source is read-only; any write is refused with -1.
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    // Total bytes the source will give before reads return 0.
    qint64 m_size;
    // Advances only by bytes actually delivered, so it never passes m_size.
    qint64 m_pos = 0;
    std::function<void(qint64)> m_hook;
};

// Sorted, so tests can compare listings without depending on the order in which a server returns
// entries.
QStringList namesOf(const QList<FtpEntry>& entries)
{
    QStringList names;
    for (const FtpEntry& e : entries)
        names << e.name;
    names.sort();
    return names;
}

} // namespace

// Each slot runs as a test case under QTEST_MAIN. A slot ending in _data fills the rows that
// QFETCH reads in the slot of the same name.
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

    void listingForms_data();
    void listingForms();
    void printable_data();
    void printable();

    void servers_data();
    void namesFromListings_data();
    void namesFromListings();
    void rawListingsOfEveryForm_data();
    void rawListingsOfEveryForm();
    void makeFolderPath_data();
    void makeFolderPath();
    void renameReplaces_data();
    void renameReplaces();
    void storeDataSendsTheBytesGiven_data();
    void storeDataSendsTheBytesGiven();
    void cancelStopsTransferAndCalls_data();
    void cancelStopsTransferAndCalls();
    void lostConnectionIsToldFromRefusal_data();
    void lostConnectionIsToldFromRefusal();
};

// The rows show that parsing trims blanks and ignores case (" Require " gives Require), and that
// both an empty string and an unknown word fall back to Try.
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

// A name is unsafe if it contains a path separator, is "." or "..", is empty, or holds any control
// character, C0 or DEL. A CR or LF could end the command line and start another, as in "a\rDELE
// b". A leading blank and accented letters are allowed.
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
    QTest::newRow("TAB") << QStringLiteral("a\tb.jpg") << true;
    QTest::newRow("terminal escape") << QStringLiteral("a\x1b[2J.jpg") << true;
    QTest::newRow("DEL") << QStringLiteral("a\x7f.jpg") << true;
    QTest::newRow("leading blank") << QStringLiteral(" a.jpg") << false;
    QTest::newRow("accents") << QStringLiteral("\u00e9t\u00e9.jpg") << false;
}

void TestFtpClient::unsafeNames()
{
    QFETCH(QString, name);
    QFETCH(bool, unsafe);
    QCOMPARE(FtpName_IsUnsafe(name), unsafe);
}

// attemptConnect is checked before any client exists. The folder calls take paths relative to the
// login folder and keep a trailing slash. makeFolder creates one level per call, so the parent has
// to be made first.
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
    // The folder does not exist yet, so changing into it must fail without ending the session.
    QVERIFY(!ftp.changeFolder(QStringLiteral("slideshow/summer/")));
    QVERIFY(ftp.makeFolder(QStringLiteral("slideshow/")));
    QVERIFY(ftp.makeFolder(QStringLiteral("slideshow/summer/")));
    QVERIFY(ftp.changeFolder(QStringLiteral("slideshow/summer/")));
    QCOMPARE(ftp.currentFolder(), QStringLiteral("slideshow/summer/"));
    // Checks the real directory on disk, not only what the client reports.
    QVERIFY(QFileInfo(server.root() + QStringLiteral("/slideshow/summer")).isDir());
    // A path that climbs above the login folder is refused.
    QVERIFY(!ftp.changeFolder(QStringLiteral("../../etc/")));
}

// A failed login must leave the client logged out. Its error text must not echo the password, and
// any later transfer must fail.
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

// The server exists only inside the inner block, so the login is sent to an address whose server
// object is already gone, and the login must fail.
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
    // The CR LF pair and the NUL byte show that the upload is byte-exact: the file read back on
    // the server must match with no line-end change or cut at a zero byte.
    QByteArray bytes(70000, 'x');
    bytes[5] = '\r';
    bytes[6] = '\n';
    bytes[100] = '\0';
    // The local name includes an accent and a '#', which a URL would take as the start of a
    // fragment.
    const QString local = env.writeFile(QStringLiteral("local/\u00e9t\u00e9 #1.jpg"), bytes);
    // One local file is stored under three remote names, #0 to #2. These are the three transfers
    // counted at the end of the test.
    for (int i = 0; i < 3; ++i) {
        const FtpResult r = ftp.storeFile(local, QStringLiteral("\u00e9t\u00e9 #%1.jpg").arg(i));
        QVERIFY2(r.ok, qPrintable(r.error + server.log()));
    }
    QCOMPARE(readBytes(server.root() + QStringLiteral("/show/\u00e9t\u00e9 #0.jpg")), bytes);
    QList<FtpEntry> entries;
    QVERIFY(ftp.list(entries));
    QCOMPARE(namesOf(entries),
             (QStringList{QStringLiteral("\u00e9t\u00e9 #0.jpg"), QStringLiteral("\u00e9t\u00e9 #1.jpg"),
                          QStringLiteral("\u00e9t\u00e9 #2.jpg")}));
    for (const FtpEntry& e : entries)
        QCOMPARE(e.size, qint64(bytes.size()));
    QCOMPARE(ftp.sizeOf(QStringLiteral("\u00e9t\u00e9 #1.jpg")), qint64(bytes.size()));
    // sizeOf returns -1 for a file the server does not have.
    QCOMPARE(ftp.sizeOf(QStringLiteral("missing.jpg")), qint64(-1));
    QVERIFY(ftp.remove(QStringLiteral("\u00e9t\u00e9 #1.jpg")));
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/show/\u00e9t\u00e9 #1.jpg")));
    QVERIFY(!ftp.remove(QStringLiteral("missing.jpg")));
    // remove refuses a name with a path in it, just as it refuses a missing file.
    QVERIFY(!ftp.remove(QStringLiteral("../x")));
    // Only the stores count as transfers. The list, size and remove calls add nothing.
    QCOMPARE(ftp.transfers(), 3);
}

// Files whose names carry CR LF or LF are created directly on the server disk. The listing must
// leave them out. good.jpg surviving shows that no DELE line was smuggled in through such a name.
void TestFtpClient::hostileListingNamesAreLeftOut()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
    QVERIFY(server.started());
    const QString root = server.root();
    env.writeFile(QStringLiteral("remote/good.jpg"), "g");
    // Opening a temporary QFile for writing creates an empty file; the object is closed and
    // destroyed at the end of the statement.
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
    // The second argument turns MLSD off, so the client has to read the server's LIST output
    // instead.
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")), false);
    QVERIFY(server.started());
    env.writeFile(QStringLiteral("remote/a.jpg"), "12345");
    FtpClient ftp(loginFor(server));
    QVERIFY(ftp.login());
    QList<FtpEntry> entries;
    QVERIFY(ftp.list(entries));
    QCOMPARE(namesOf(entries), QStringList{QStringLiteral("a.jpg")});
    // The size from LIST, no SIZE for each file needed.
    QCOMPARE(entries[0].size, qint64(5));
    QCOMPARE(ftp.sizeOf(QStringLiteral("a.jpg")), qint64(5));
}

// TLS is required here but this test server is plain. The login must fail, and the server log must
// not contain both a PASS command and the password.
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
    QVERIFY2(!log.contains(QStringLiteral("PASS")) || !log.contains(TestFtpServer::password()),
             qPrintable(log));
}

// Feeds raw listing bytes straight to each parser. Each expected entry is "name|size|d", with size
// -1 where the form gives none and "d" marking a folder.
void TestFtpClient::listingForms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("folder");
    // "name|size|d" per entry, in order.
    QTest::addColumn<QStringList>("expected");
    // The cdir "." entry is dropped. The name starts after the first "; ", so ";  lead.jpg" keeps
    // one leading blank. A dir entry has no size fact, so its size is -1.
    QTest::newRow("MLSD, names with blanks and accents")
        << "mlsd"
        << QByteArray(
               "type=cdir;modify=20260101000000; .\r\ntype=file;size=5;modify=20260101000000; a b.jpg\r\n"
               "type=file;size=7;modify=20260101000000;  lead.jpg\r\ntype=dir;modify=20260101000000; sub\r\n"
               "type=file;size=3; \xc3\xa9t\xc3\xa9.jpg\r\n")
        << QString() << QStringList{"a b.jpg|5|", " lead.jpg|7|", "sub|-1|d", "\u00e9t\u00e9.jpg|3|"};
    // The LF splits a record in two. Neither half parses as an entry, so the name is dropped whole
    // and the following line still reads fine.
    QTest::newRow("MLSD, a name broken by a line feed is dropped whole")
        << "mlsd" << QByteArray("type=file;size=1; line\nfeed.jpg\ntype=file;size=2; ok.jpg\n") << QString()
        << QStringList{"ok.jpg|2|"};
    // The "total" line is skipped. A folder keeps its listed size of 4096. A symlink entry takes
    // its name from before " -> " and its size becomes -1. A year in place of a time still parses.
    QTest::newRow("LIST, Unix form")
        << "list"
        << QByteArray("total 12\r\n"
                      "-rw-r--r--    1 0        0            1234 Dec 14 10:52 plain.jpg\r\n"
                      "-rw-r--r--    1 ftp      ftp             5 Jan  3  2024 with blank.jpg\r\n"
                      "-rw-r--r--    1 0        0               7 Dec 14 10:52  lead.jpg\r\n"
                      "drwxr-xr-x    2 0        0            4096 Dec 14 10:52 sub\r\n"
                      "lrwxrwxrwx    1 0        0               9 Dec 14 10:52 link.jpg -> plain.jpg\r\n"
                      "-rw-r--r--    1 daemon   daemon          3 Dec 14 10:52 \xc3\xa9t\xc3\xa9.jpg\r\n")
        << QString() << QStringList{"plain.jpg|1234|", "with blank.jpg|5|", " lead.jpg|7|",
                                    "sub|4096|d",      "link.jpg|-1|",      "\u00e9t\u00e9.jpg|3|"};
    // A Unix line with one owner column and no group column still yields name and size.
    QTest::newRow("LIST, no group column")
        << "list" << QByteArray("-rw-r--r-- 1 owner 42 Mar 01 2023 x.jpg\n") << QString()
        << QStringList{"x.jpg|42|"};
    // A DOS <DIR> line is a folder with size -1; the name may contain blanks.
    QTest::newRow("LIST, DOS form") << "list"
                                    << QByteArray("12-14-26  10:52AM       <DIR>          sub\r\n12-14-26  "
                                                  "01:05PM                 1234 a b.jpg\r\n")
                                    << QString() << QStringList{"sub|-1|d", "a b.jpg|1234|"};
    QTest::newRow("LIST, a name broken by a line feed is dropped whole")
        << "list"
        << QByteArray("-rw-r--r--    1 0        0               1 Dec 14 10:52 line\n"
                      "feed.jpg\n"
                      "-rw-r--r--    1 0        0               2 Dec 14 10:52 ok.jpg\n")
        << QString() << QStringList{"ok.jpg|2|"};
    // NLST gives names only, so every size is -1; a leading blank stays in the name.
    QTest::newRow("NLST, plain names") << "nlst" << QByteArray("a.jpg\r\n b.jpg\r\n\xc3\xa9.jpg\r\n")
                                       << "show/" << QStringList{"a.jpg|-1|", " b.jpg|-1|", "\u00e9.jpg|-1|"};
    // Paths that NLST returns are made relative to the listed folder: with folder
    // "slideshow/demo/", "/slideshow/demo/x.jpg" gives "x.jpg".
    QTest::newRow("NLST, absolute paths")
        << "nlst" << QByteArray("/slideshow/demo/x.jpg\r\n/slideshow/demo/y z.jpg\r\n") << "slideshow/demo/"
        << QStringList{"x.jpg|-1|", "y z.jpg|-1|"};
    // The folder is given with a leading slash while the server's paths have none; both forms must
    // match.
    QTest::newRow("NLST, paths as the login folder names them")
        << "nlst" << QByteArray("slideshow/demo/x.jpg\r\n") << "/slideshow/demo/" << QStringList{"x.jpg|-1|"};
    // With an empty folder, "/x.jpg" lies directly in the login folder and becomes "x.jpg".
    QTest::newRow("NLST, absolute paths in the login folder")
        << "nlst" << QByteArray("/x.jpg\r\n") << "" << QStringList{"x.jpg|-1|"};
    // Entries outside the folder, whether another absolute path or one climbing with "..", are
    // left out; the plain name stays.
    QTest::newRow("NLST, a path below another folder is left out")
        << "nlst" << QByteArray("/other/x.jpg\r\nok.jpg\r\n../up.jpg\r\n") << "slideshow/"
        << QStringList{"ok.jpg|-1|"};
    // A TAB or ESC makes the name unsafe, so the entry is dropped.
    QTest::newRow("NLST, control characters are left out")
        << "nlst" << QByteArray("tab\there.jpg\r\nesc\x1b.jpg\r\nok.jpg\r\n") << ""
        << QStringList{"ok.jpg|-1|"};
}

// Picks the parser by the row's form. Only the LIST parser reports success through a flag, and
// that flag must be set. Only the names parser needs the folder.
void TestFtpClient::listingForms()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, folder);
    QFETCH(QStringList, expected);
    QList<FtpEntry> entries;
    if (form == QLatin1String("mlsd")) {
        entries = FtpListing_Mlsd(bytes);
    } else if (form == QLatin1String("list")) {
        bool ok = false;
        entries = FtpListing_List(bytes, &ok);
        QVERIFY(ok);
    } else {
        entries = FtpListing_Names(bytes, folder);
    }
    QStringList got;
    for (const FtpEntry& e : entries)
        got << e.name + u'|' + QString::number(e.size) + u'|' +
                   (e.isFolder ? QStringLiteral("d") : QString());
    QCOMPARE(got, expected);
}

// Text_Printable keeps letters, accents included. It writes CR, LF and TAB as \r, \n and \t,
// doubles a backslash, and writes any other control character as \x and two hex digits, including
// C1 such as 0x9b.
void TestFtpClient::printable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("\u00e9t\u00e9 1.jpg") << QStringLiteral("\u00e9t\u00e9 1.jpg");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nDELE b") << QStringLiteral("a\\r\\nDELE b");
    QTest::newRow("escape sequence") << QStringLiteral("x\x1b[2Jy") << QStringLiteral("x\\x1b[2Jy");
    QTest::newRow("tab and backslash") << QStringLiteral("a\tb\\c") << QStringLiteral("a\\tb\\\\c");
    QTest::newRow("NUL and DEL") << QStringLiteral("a") + QChar(0) + QChar(0x7f)
                                 << QStringLiteral("a\\x00\\x7f");
    QTest::newRow("C1 control") << QStringLiteral("a") + QChar(0x9b) << QStringLiteral("a\\x9b");
}

void TestFtpClient::printable()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(Text_Printable(text), shown);
}

// One row per daemon kind. Several tests reuse these rows by calling this from their own _data
// slot.
void TestFtpClient::servers_data()
{
    QTest::addColumn<int>("kind");
    for (const FtpDaemonKind kind : TestFtpDaemon::kinds())
        QTest::newRow(qPrintable(TestFtpDaemon::nameOf(kind))) << int(kind);
}

// Every kind runs with MLSD on. One extra row turns MLSD off on the Pyftpdlib kind, so the LIST
// path also runs against a real server.
void TestFtpClient::namesFromListings_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("mlsd");
    for (const FtpDaemonKind kind : TestFtpDaemon::kinds())
        QTest::newRow(qPrintable(TestFtpDaemon::nameOf(kind))) << int(kind) << true;
    QTest::newRow("pyftpdlib without MLSD") << int(FtpDaemonKind::Pyftpdlib) << false;
}

// Good files get sizes 10 + i, so each entry's size shows which file it matched. Hostile names are
// created beside them, and the returned list must contain only safe names.
void TestFtpClient::namesFromListings()
{
    QFETCH(int, kind);
    QFETCH(bool, mlsd);
    TestEnv env;
    FtpDaemonOptions options;
    options.mlsd = mlsd;
    const QString root = env.makeFolder(QStringLiteral("remote"));
    const QStringList good{QStringLiteral("plain.jpg"), QStringLiteral("with blank.jpg"),
                           QStringLiteral(" leading blank.jpg"), QStringLiteral("\u00e9t\u00e9 \u00fc.jpg")};
    for (int i = 0; i < good.size(); ++i)
        env.writeFile(QStringLiteral("remote/show/") + good[i], QByteArray(10 + i, 'x'));
    QDir().mkpath(root + QStringLiteral("/show/sub"));
    for (const QString& hostile : {QStringLiteral("bad\r\nDELE plain.jpg"), QStringLiteral("line\nfeed.jpg"),
                                   QStringLiteral("tab\tname.jpg")})
        QFile(root + QStringLiteral("/show/") + hostile).open(QIODevice::WriteOnly);
    TestFtpDaemon server(FtpDaemonKind(kind), root, options);
    START_DAEMON(server);
    FtpClient ftp(loginFor(server));
    const FtpResult login = ftp.login();
    QVERIFY2(login.ok, qPrintable(login.error + server.log()));
    QVERIFY(ftp.changeFolder(QStringLiteral("show/")));
    QList<FtpEntry> entries;
    const FtpResult r = ftp.list(entries);
    QVERIFY2(r.ok, qPrintable(r.error + server.log()));
    QStringList files;
    for (const FtpEntry& e : entries) {
        // Every name the client returns must pass the same safety check it uses before sending a
        // command.
        QVERIFY2(!FtpName_IsUnsafe(e.name), qPrintable(Text_Printable(e.name)));
        if (e.name == QLatin1String("sub")) {
            QVERIFY(e.isFolder);
            continue;
        }
        QVERIFY(!e.isFolder);
        // indexOf gives the position in good, which fixes the size the entry must have.
        const qsizetype i = good.indexOf(e.name);
        if (i < 0) {
            // vsftpd shows a control character in a listing as "?": a name
            // that is not on the server, harmless in a command.
            QVERIFY2(e.name.contains(u'?'), qPrintable(Text_Printable(e.name)));
            continue;
        }
        QCOMPARE(e.size, qint64(10 + i));
        files << e.name;
    }
    files.sort();
    QStringList sortedGood = good;
    sortedGood.sort();
    QCOMPARE(files, sortedGood);
    // Listing again uses what the server offered the first time.
    QVERIFY(ftp.list(entries));
    QVERIFY(QFile::exists(root + QStringLiteral("/show/plain.jpg")));
}

void TestFtpClient::rawListingsOfEveryForm_data()
{
    servers_data();
}

// The folder's path is absolute. The URL puts %2F after the host so that curl starts from the
// root. The rest is percent-encoded with '/' kept, so a login folder of "/" gives
// ".../%2Fslideshow/demo/".
void TestFtpClient::rawListingsOfEveryForm()
{
    // Each server's own answer to MLSD, LIST and NLST for a folder below the
    // login folder, asked as the client asks (absolute path, no CWD), read by
    // the parsers.
    QFETCH(int, kind);
    TestEnv env;
    const QString root = env.makeFolder(QStringLiteral("remote"));
    env.writeFile(QStringLiteral("remote/slideshow/demo/x y.jpg"), "12345");
    env.writeFile(QStringLiteral("remote/slideshow/demo/\u00e9.jpg"), "123");
    TestFtpDaemon server(FtpDaemonKind(kind), root);
    START_DAEMON(server);
    FtpClient ftp(loginFor(server));
    QVERIFY(ftp.login());
    QString login = ftp.loginFolder();
    if (!login.endsWith(u'/'))
        login += u'/';
    const QString folder = login + QStringLiteral("slideshow/demo");
    const QString url = QStringLiteral("ftp://") + server.address() + QStringLiteral("/%2F") +
                        QString::fromLatin1(QUrl::toPercentEncoding(folder.mid(1), "/")) + u'/';
    for (const QString& form : {QStringLiteral("mlsd"), QStringLiteral("list"), QStringLiteral("nlst")}) {
        // nocwd makes curl send the whole path in one command with no CWD. -X MLSD replaces the
        // listing command, -l asks for NLST, and with neither curl sends LIST.
        QStringList args{QStringLiteral("-sS"), QStringLiteral("--ftp-method"), QStringLiteral("nocwd"),
                         QStringLiteral("-u"), server.user() + u':' + server.password()};
        if (form == QLatin1String("mlsd"))
            args << QStringLiteral("-X") << QStringLiteral("MLSD");
        else if (form == QLatin1String("nlst"))
            args << QStringLiteral("-l");
        QProcess curl;
        curl.start(QStringLiteral("curl"), args << url);
        QVERIFY(curl.waitForFinished(20000));
        // A failing curl is accepted only for MLSD on the Vsftpd kind; any other failure fails the
        // test with curl's error text.
        if (curl.exitCode() != 0) {
            // vsftpd has no MLSD.
            QVERIFY2(form == QLatin1String("mlsd") && FtpDaemonKind(kind) == FtpDaemonKind::Vsftpd,
                     qPrintable(form + curl.readAllStandardError()));
            continue;
        }
        const QByteArray bytes = curl.readAllStandardOutput();
        QList<FtpEntry> entries;
        if (form == QLatin1String("mlsd")) {
            entries = FtpListing_Mlsd(bytes);
        } else if (form == QLatin1String("list")) {
            bool ok = false;
            entries = FtpListing_List(bytes, &ok);
            QVERIFY2(ok, bytes.constData());
        } else {
            entries = FtpListing_Names(bytes, folder);
        }
        QCOMPARE(namesOf(entries), (QStringList{QStringLiteral("x y.jpg"), QStringLiteral("\u00e9.jpg")}));
        // NLST gives no sizes, so sizes are checked only for MLSD and LIST.
        if (form != QLatin1String("nlst"))
            for (const FtpEntry& e : entries)
                QCOMPARE(e.size, e.name.startsWith(u'x') ? qint64(5) : qint64(3));
    }
}

void TestFtpClient::makeFolderPath_data()
{
    servers_data();
}

// makeFolderPath creates each missing level and ends inside the last one. An existing path only
// changes into it. A refusal names the level that failed, keeps the current folder and keeps the
// single login.
void TestFtpClient::makeFolderPath()
{
    QFETCH(int, kind);
    TestEnv env;
    const QString root = env.makeFolder(QStringLiteral("remote"));
    env.writeFile(QStringLiteral("remote/blocked"), "a file, not a folder");
    TestFtpDaemon server(FtpDaemonKind(kind), root);
    START_DAEMON(server);
    FtpClient ftp(loginFor(server));
    QVERIFY(ftp.login());
    QCOMPARE(loginsOn(server), 1);
    // A missing folder: refused, the session goes on.
    QVERIFY(!ftp.changeFolder(QStringLiteral("slideshow/")));
    FtpResult r = ftp.makeFolderPath(QStringLiteral("slideshow/summer/"));
    QVERIFY2(r.ok, qPrintable(r.error + server.log()));
    QCOMPARE(ftp.currentFolder(), QStringLiteral("slideshow/summer/"));
    QVERIFY(QFileInfo(root + QStringLiteral("/slideshow/summer")).isDir());
    // One level more below an existing one, then an existing path.
    r = ftp.makeFolderPath(QStringLiteral("slideshow/winter"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(ftp.currentFolder(), QStringLiteral("slideshow/winter/"));
    QVERIFY(ftp.makeFolderPath(QStringLiteral("slideshow/summer/")));
    QCOMPARE(ftp.currentFolder(), QStringLiteral("slideshow/summer/"));
    // A file in the way: refused with the level named, the folder unchanged.
    r = ftp.makeFolderPath(QStringLiteral("blocked/inner/"));
    QVERIFY(!r.ok);
    QVERIFY(!r.connectionLost);
    QVERIFY2(r.error.contains(QStringLiteral("blocked/")), qPrintable(r.error));
    QCOMPARE(ftp.currentFolder(), QStringLiteral("slideshow/summer/"));
    // Checks on disk too that nothing was made next to the server root.
    QVERIFY(!ftp.makeFolderPath(QStringLiteral("../outside/")));
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/../outside")));
    // Refusals cost no new login.
    QVERIFY(ftp.changeFolder(QString()));
    QCOMPARE(loginsOn(server), 1);
}

// The extra row makes the Pyftpdlib kind refuse to rename onto an existing name, so the client has
// to delete the target first.
void TestFtpClient::renameReplaces_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("refusesExisting");
    for (const FtpDaemonKind kind : TestFtpDaemon::kinds())
        QTest::newRow(qPrintable(TestFtpDaemon::nameOf(kind))) << int(kind) << false;
    QTest::newRow("pyftpdlib refusing to replace") << int(FtpDaemonKind::Pyftpdlib) << true;
}

// The target already exists with other content. After the rename it must hold the source's bytes,
// and the source name must be gone. DELE appears in the wire log only on the row where the server
// refuses to replace.
void TestFtpClient::renameReplaces()
{
    QFETCH(int, kind);
    QFETCH(bool, refusesExisting);
    TestEnv env;
    const QString root = env.makeFolder(QStringLiteral("remote"));
    env.writeFile(QStringLiteral("remote/show/old name.jpg"), "new content");
    env.writeFile(QStringLiteral("remote/show/\u00e9t\u00e9.jpg"), "old content");
    FtpDaemonOptions options;
    options.renameRefusesExisting = refusesExisting;
    TestFtpDaemon server(FtpDaemonKind(kind), root, options);
    START_DAEMON(server);
    server.grantAccess();
    FtpClient ftp(loginFor(server));
    QVERIFY(ftp.login());
    QVERIFY(ftp.changeFolder(QStringLiteral("show/")));
    FtpResult r = ftp.rename(QStringLiteral("old name.jpg"), QStringLiteral("\u00e9t\u00e9.jpg"));
    QVERIFY2(r.ok, qPrintable(r.error + server.log()));
    QCOMPARE(readBytes(root + QStringLiteral("/show/\u00e9t\u00e9.jpg")), QByteArray("new content"));
    QVERIFY(!QFile::exists(root + QStringLiteral("/show/old name.jpg")));
    // Replaced by the server itself, or deleted first where it refuses.
    QCOMPARE(server.wireLog().contains("DELE "), refusesExisting);
    // To a new name.
    QVERIFY(ftp.rename(QStringLiteral("\u00e9t\u00e9.jpg"), QStringLiteral("fresh.jpg")));
    QCOMPARE(readBytes(root + QStringLiteral("/show/fresh.jpg")), QByteArray("new content"));
    // A missing source: refused, the target left alone.
    r = ftp.rename(QStringLiteral("missing.jpg"), QStringLiteral("fresh.jpg"));
    QVERIFY(!r.ok);
    QVERIFY(!r.connectionLost);
    QCOMPARE(readBytes(root + QStringLiteral("/show/fresh.jpg")), QByteArray("new content"));
    // A target with a path, and a source holding CR LF, are both refused. The login count then
    // shows that none of these refusals reconnected.
    QVERIFY(!ftp.rename(QStringLiteral("fresh.jpg"), QStringLiteral("../fresh.jpg")));
    QVERIFY(!ftp.rename(QStringLiteral("fresh.jpg\r\nDELE x"), QStringLiteral("y.jpg")));
    QCOMPARE(loginsOn(server), 1);
}

void TestFtpClient::storeDataSendsTheBytesGiven_data()
{
    servers_data();
}

// storeData uploads whatever the device gives, here bytes changed only in memory, and replaces the
// existing keep.jpg. A zero-byte store still creates the file. A name with a slash is refused and
// not counted, so the count stays at 3.
void TestFtpClient::storeDataSendsTheBytesGiven()
{
    QFETCH(int, kind);
    TestEnv env;
    const QString root = env.makeFolder(QStringLiteral("remote"));
    env.writeFile(QStringLiteral("remote/show/keep.jpg"), "old");
    TestFtpDaemon server(FtpDaemonKind(kind), root);
    START_DAEMON(server);
    server.grantAccess();
    FtpClient ftp(loginFor(server));
    QVERIFY(ftp.login());
    // The daemon offers no TLS, so TLS is off and the password went in clear.
    QCOMPARE(ftp.tlsInUse(), false);
    QCOMPARE(ftp.passwordSentInClear(), true);
    QVERIFY(ftp.changeFolder(QStringLiteral("show/")));
    // A file whose first bytes were rewritten in memory.
    QByteArray bytes(300000, 'i');
    bytes.replace(0, 6, "HEADER");
    bytes[1000] = '\0';
    bytes[1001] = '\r';
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    FtpResult r = ftp.storeData(buffer, bytes.size(), QStringLiteral("keep.jpg"));
    QVERIFY2(r.ok, qPrintable(r.error + server.log()));
    QCOMPARE(readBytes(root + QStringLiteral("/show/keep.jpg")), bytes);
    // storeFile goes the same way.
    const QString local = env.writeFile(QStringLiteral("local/a.jpg"), "local bytes");
    QVERIFY(ftp.storeFile(local, QStringLiteral("a b.jpg")));
    QCOMPARE(readBytes(root + QStringLiteral("/show/a b.jpg")), QByteArray("local bytes"));
    QByteArray empty;
    QBuffer none(&empty);
    QVERIFY(none.open(QIODevice::ReadOnly));
    QVERIFY(ftp.storeData(none, 0, QStringLiteral("empty.jpg")));
    QVERIFY(QFileInfo(root + QStringLiteral("/show/empty.jpg")).isFile());
    // Refused because of the slash in the name.
    QVERIFY(!ftp.storeData(buffer, 1, QStringLiteral("a/b.jpg")));
    QCOMPARE(ftp.transfers(), 3);
}

void TestFtpClient::cancelStopsTransferAndCalls_data()
{
    servers_data();
}

// The client keeps a pointer to the flag. cancel is declared before ftp, so it is destroyed after
// ftp and outlives it. While the flag is set, the upload ends as cancelled, not as a lost
// connection, and every later call returns cancelled without sending anything.
void TestFtpClient::cancelStopsTransferAndCalls()
{
    QFETCH(int, kind);
    TestEnv env;
    const QString root = env.makeFolder(QStringLiteral("remote"));
    TestFtpDaemon server(FtpDaemonKind(kind), root);
    START_DAEMON(server);
    std::atomic<bool> cancel{false};
    FtpClient ftp(loginFor(server));
    ftp.setCancelFlag(&cancel);
    QVERIFY(ftp.login());
    // A transfer too big to finish at once: cancelled after 1 MB.
    HookedSource source(kBig, [&](qint64 pos) {
        // 1 << 20 is 1,048,576, which is far below kBig (268,435,456), so delivered() < kBig
        // proves the stop came early.
        if (pos >= (1 << 20))
            cancel = true;
    });
    QVERIFY(source.open(QIODevice::ReadOnly));
    FtpResult r = ftp.storeData(source, kBig, QStringLiteral("big.jpg"));
    QVERIFY(!r.ok);
    QVERIFY(r.cancelled);
    QVERIFY(!r.connectionLost);
    QVERIFY2(source.delivered() < kBig, qPrintable(QString::number(source.delivered())));
    // While the flag is set, every call fails at once and sends nothing.
    const QByteArray before = server.wireLog();
    QList<FtpEntry> entries;
    r = ftp.list(entries);
    QVERIFY(r.cancelled);
    QVERIFY(ftp.makeFolderPath(QStringLiteral("x/")).cancelled);
    QVERIFY(ftp.remove(QStringLiteral("big.jpg")).cancelled);
    QVERIFY(ftp.rename(QStringLiteral("big.jpg"), QStringLiteral("b.jpg")).cancelled);
    QVERIFY(ftp.login().cancelled);
    // An unchanged wire log shows that no call sent even one command while the flag was set.
    QCOMPARE(server.wireLog(), before);
    // Cleared: the client works again after a new login.
    cancel = false;
    // After the flag is cleared, a fresh login is needed before the listing works.
    QVERIFY(ftp.login());
    QVERIFY(ftp.list(entries));
}

// Crosses every daemon kind with four faults. A refusal must not count as a lost connection; the
// other three must.
void TestFtpClient::lostConnectionIsToldFromRefusal_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fault");
    for (const FtpDaemonKind kind : TestFtpDaemon::kinds())
        for (const char* fault : {"refused", "killed mid-transfer", "stalled mid-transfer", "stalled answer"})
            QTest::newRow(
                qPrintable(TestFtpDaemon::nameOf(kind) + QStringLiteral(", ") + QLatin1String(fault)))
                << int(kind) << QString::fromLatin1(fault);
}

// A 2-second stall limit ends the paused cases quickly. Each fault must fail without being marked
// cancelled, connectionLost must be set for all faults but a refusal, and the error must never
// contain the password.
void TestFtpClient::lostConnectionIsToldFromRefusal()
{
    QFETCH(int, kind);
    QFETCH(QString, fault);
    TestEnv env;
    const QString root = env.makeFolder(QStringLiteral("remote"));
    TestFtpDaemon server(FtpDaemonKind(kind), root);
    START_DAEMON(server);
    FtpLogin l = loginFor(server);
    l.stallTimeoutSeconds = 2;
    FtpClient ftp(l);
    QVERIFY(ftp.login());
    FtpResult r;
    if (fault == QLatin1String("refused")) {
        r = ftp.remove(QStringLiteral("missing.jpg"));
    } else if (fault == QLatin1String("stalled answer")) {
        // The daemon is paused only around this one call, so the call's answer is what stalls.
        server.pause();
        r = ftp.changeFolder(QString());
        server.resume();
    } else {
        const bool kill = fault.startsWith(QLatin1String("killed"));
        // The hook runs on every read, so done makes the fault fire only once, on the first read
        // at or past 1 MiB.
        bool done = false;
        HookedSource source(kBig, [&](qint64 pos) {
            if (pos >= (1 << 20) && !done) {
                done = true;
                if (kill)
                    server.stop();
                else
                    server.pause();
            }
        });
        QVERIFY(source.open(QIODevice::ReadOnly));
        r = ftp.storeData(source, kBig, QStringLiteral("big.jpg"));
        // A paused daemon is resumed after the upload returns, so the rest of the test and the
        // cleanup can go on.
        server.resume();
    }
    QVERIFY(!r.ok);
    QVERIFY(!r.cancelled);
    QVERIFY2(r.connectionLost == (fault != QLatin1String("refused")), qPrintable(r.error));
    QVERIFY(!r.error.contains(server.password()));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestFtpClient)
#include "tst_ftpclient.moc"
