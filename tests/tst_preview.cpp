// The preview: the temporary page, the gradient copy, the address, the local
// web server, and the built-in browser window.

#include "app/appstate.h"
#include "app/programfolder.h"
#include "fakeprompter.h"
#include "loopback.h"
#include "platform/localserver.h"
#include "platform/textfile.h"
#include "preview/frmWeb.h"
#include "preview/preview.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Page text is compared as CRLF lines; the temporary page holds the page text plus one CRLF.
const QString kCrLf = QStringLiteral("\r\n");

// One raw HTTP/1.0 request to 127.0.0.1:port; the whole answer.
QByteArray Http_Request(int port, const QByteArray& request)
{
    // The request bytes are written exactly as given, so paths with dot segments, encoded dots or
    // a leading double slash reach the server unchanged. A failed connect or short write leaves
    // the answer empty; the socket is closed in every case.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0 &&
        ::write(fd, request.constData(), size_t(request.size())) == request.size()) {
        char buffer[4096];
        pollfd p{fd, POLLIN, 0};
        // Reading ends when the server closes the connection (read gives 0), on a read error, or
        // after 10 seconds with nothing to read; with HTTP/1.0 the server ends its answer by
        // closing.
        while (::poll(&p, 1, 10000) == 1) {
            const ssize_t got = ::read(fd, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            answer.append(buffer, got);
        }
    }
    ::close(fd);
    return answer;
}

QByteArray Http_Header(const QByteArray& answer, const QByteArray& name)
{
    // Only the head before the first blank line is searched; lines split on LF still carry their
    // CR until trimmed, and names match in any letter case. "Location: /open/protected.php\r"
    // gives "/open/protected.php". With no blank line, indexOf gives -1 and left returns the whole
    // answer; a missing header gives an empty array.
    for (const QByteArray& line : answer.left(answer.indexOf("\r\n\r\n")).split('\n'))
        if (line.toLower().startsWith(name.toLower() + ':'))
            return line.mid(name.size() + 1).trimmed();
    return {};
}

bool phpPresent()
{
    // The tests that need a real PHP server skip when no php is on the PATH.
    return !QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty();
}

// A program folder and the demo website, the demo slideshow opened as the
// import command opens it, the document root and server set, and the
// browser's hook recording the addresses it is asked to open.
struct Previewing
{
    // Records every message the code under test shows instead of showing it.
    FakePrompter prompter;
    AppState app{prompter};
    // Each address the session asks to open, in order; an empty list means the preview got no
    // further than that.
    QList<QUrl> opened;
    QString folder; // with "/"

    explicit Previewing(const TestEnv& env, const QString& slideshow = QString())
    {
        QString error;
        // Errors here are only warned about; a failure then shows as loaded being false.
        if (!ProgramFolder_Prepare(&error) || !DemoWebsite_CreateIfMissing(&error))
            qWarning("%s", qPrintable(error));
        // The folder always ends in exactly one slash: Paths cleans the path and then adds one.
        folder = Paths(slideshow.isEmpty() ? DemoSlideshow_Path() : slideshow);
        // With the websites folder as document root, the demo slideshow's preview address ends in
        // /demo-website/slideshow/demo/_tmp_url.php.
        app.ApacheDocumentRoot = env.websitesFolder();
        // A placeholder; the tests that preview set it to the port of their own listener or to a
        // free port.
        app.ApacheLocalServer = QStringLiteral("localhost:8080");
        app.BackgroundGradientJpg = QStringLiteral("background_gradient.jpg");
        // The connection records each requested address in opened, and no browser is opened.
        QObject::connect(&app.session, &AppSession::addressRequested, &app.session,
                         [this](const QUrl& url) { opened.append(url); });
        app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        app.File1.setPath(QDir::cleanPath(folder));
        app.ImageFileRecords = {ImageFileRecord()};
        // True only when both the opening and the Java file list load succeed; the second step is
        // skipped when the first fails.
        loaded = SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app);
        // Cleared so each test sees only the messages from its own steps.
        prompter.clear();
    }
    static QString Paths(const QString& path) { return QDir::cleanPath(path) + u'/'; }
    QString tmpPage() const { return folder + QStringLiteral("_tmp_url.php"); }
    // A default member initializer runs before the constructor body, so the value set in the body
    // stands though the field is declared below it.
    bool loaded = false;
};

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

  private slots:
    void closingTheViewerCountsTheListShown_data();
    void closingTheViewerCountsTheListShown();
    void address_data();
    void address();
    void addressUrlEncodesThePath();
    void serverAddress_data();
    void serverAddress();
    void previewOfAnUnprotectedSlideshow();
    void previewOfAProtectedSlideshowLeavesTheLoginOut();
    void givenGradientIsCopied_data();
    void givenGradientIsCopied();
    void missingPageStopsThePreview();
    void folderOutsideTheDocumentRootIsTold();
    void missingPhpIsTold();
    void unwritablePageIsTold();
    void buttonWithoutJavaScript();
    void buttonSavesAndPreviews();
    void ownServerServesTheDocumentRoot();
    void sampleLoginKeepsThePageClosed();
    void browserWindow();
    void routerServesOnlyTheWebsites_data();
    void routerServesOnlyTheWebsites();
    void loginBelongsToItsFolder();
};

void TestPreview::address_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("address");
    const QString page = QStringLiteral("/site7/slideshow/summer/_tmp_url.php");
    QTest::newRow("defaults") << "/h/_WEB_DESIGN"
                              << "localhost:8080"
                              << "/h/_WEB_DESIGN/site7/slideshow/summer/"
                              << "http://localhost:8080" + page;
    QTest::newRow("root with a trailing slash") << "/h/_WEB_DESIGN/"
                                                << "localhost:8080"
                                                << "/h/_WEB_DESIGN/site7/slideshow/summer/"
                                                << "http://localhost:8080" + page;
    QTest::newRow("server with a trailing slash") << "/h/_WEB_DESIGN"
                                                  << "localhost:8080/"
                                                  << "/h/_WEB_DESIGN/site7/slideshow/summer/"
                                                  << "http://localhost:8080" + page;
    // A path in the server setting is kept in front of the folder's path.
    QTest::newRow("server with a path") << "/h/www"
                                        << "localhost/~me"
                                        << "/h/www/a/"
                                        << "http://localhost/~me/a/_tmp_url.php";
    // A folder given without its trailing slash still gets one before the page name.
    QTest::newRow("folder without its slash") << "/h/_WEB_DESIGN"
                                              << "127.0.0.1:9000"
                                              << "/h/_WEB_DESIGN/a/b"
                                              << "http://127.0.0.1:9000/a/b/_tmp_url.php";
    // A folder outside the document root cannot be served: no address at all.
    QTest::newRow("outside the root") << "/h/_WEB_DESIGN"
                                      << "localhost:8080"
                                      << "/elsewhere/show/"
                                      << "";
    // The root must match whole folders: "/h/_WEB" is a string prefix of "/h/_WEB_DESIGN/a/" but
    // not a folder of it, so no address is built.
    QTest::newRow("root only a prefix of a name") << "/h/_WEB"
                                                  << "localhost:8080"
                                                  << "/h/_WEB_DESIGN/a/"
                                                  << "";
    QTest::newRow("empty root") << ""
                                << "localhost:8080"
                                << "/h/_WEB_DESIGN/a/"
                                << "";
}

void TestPreview::address()
{
    QFETCH(QString, root);
    QFETCH(QString, server);
    QFETCH(QString, folder);
    QFETCH(QString, address);
    QCOMPARE(PreviewAddress_Build(root, server, folder), address);
}

void TestPreview::addressUrlEncodesThePath()
{
    // The built address is plain text, with the space, % and # left as they are in the folder
    // name.
    const QString address = PreviewAddress_Build(QStringLiteral("/h/www"), QStringLiteral("localhost:8080"),
                                                 QStringLiteral("/h/www/my show/50%#1/"));
    QCOMPARE(address, QStringLiteral("http://localhost:8080/my show/50%#1/_tmp_url.php"));
    // PreviewAddress_Url keeps every character in the path, so the encoded form has %20, %25 and
    // %23, and # does not start a fragment.
    const QUrl url = PreviewAddress_Url(address);
    QVERIFY(url.isValid());
    QCOMPARE(url.toEncoded(), QByteArray("http://localhost:8080/my%20show/50%25%231/_tmp_url.php"));
    QCOMPARE(url.path(), QStringLiteral("/my show/50%#1/_tmp_url.php"));
}

void TestPreview::serverAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("local");
    // A missing port gives 80, a scheme and a path are dropped, any 127.x.x.x address and [::1]
    // count as this machine, and another host name does not.
    QTest::newRow("default") << "localhost:8080" << true << "localhost" << 8080 << true;
    QTest::newRow("no port") << "localhost" << true << "localhost" << 80 << true;
    QTest::newRow("scheme and path") << "http://127.0.0.1:9000/x" << true << "127.0.0.1" << 9000 << true;
    QTest::newRow("other loopback") << "127.1.2.3:81" << true << "127.1.2.3" << 81 << true;
    QTest::newRow("IPv6 loopback") << "[::1]:8080" << true << "::1" << 8080 << true;
    QTest::newRow("another machine") << "server.lan:8080" << true << "server.lan" << 8080 << false;
    // Invalid settings: a port that is no number, one above 65535, and empty text.
    QTest::newRow("bad port") << "localhost:http" << false << "localhost" << 80 << false;
    QTest::newRow("port out of range") << "localhost:70000" << false << "localhost" << 80 << false;
    QTest::newRow("empty") << "" << false << "" << 80 << false;
}

void TestPreview::serverAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, local);
    const ServerAddress a = ServerAddress_Parse(text);
    // Host and port are compared only for valid rows, so the 80 on invalid rows is never checked.
    QCOMPARE(a.valid, valid);
    if (valid) {
        QCOMPARE(a.host, host);
        QCOMPARE(a.port, port);
    }
    // No invalid row counts as local.
    QCOMPARE(ServerAddress_IsLocal(a), local);
}

void TestPreview::previewOfAnUnprotectedSlideshow()
{
    TestEnv env;
    Previewing p(env);
    QVERIFY(p.loaded);
    // Something already answers on this port, so the preview uses it and starts no server of its
    // own.
    const LoopbackListener server;
    QVERIFY(server.port() > 0);
    p.app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(server.port());
    p.app.SlideshowProtected = false;
    // The page text in memory holds a character the files carry as an entity.
    p.app.ss.PHPtext.replace(QStringLiteral("Pelmark demo slideshow"), QStringLiteral("Bl\u00e5 fjord"));
    // Removed so that finding it again after the preview shows the preview wrote it.
    QFile::remove(p.folder + QStringLiteral("_jas.js"));

    // With false as the second argument the given gradient name is not used.
    QVERIFY(Slideshow_Preview(p.app, false, QStringLiteral("not used.jpg")));

    QVERIFY(p.prompter.messages.isEmpty());
    QCOMPARE(p.app.InfoLine.text(),
             QStringLiteral(" Test-Running:  PHP file as source - Local System Files - Not protected"));
    const QByteArray page = readBytes(p.tmpPage());
    // The temporary page is the page text held in memory, entities converted and encoded, plus one
    // CRLF, so "å" reaches the file as "&aring;".
    QCOMPARE(page, TextFile_Encode(Text_ConvertEntities(p.app.ss.PHPtext, true)) + "\r\n");
    QVERIFY(page.contains("<title>Bl&aring; fjord</title>"));
    // _jas.js is written for the preview.
    QVERIFY(readBytes(p.folder + QStringLiteral("_jas.js")).contains("spring_meadow.jpg"));
    // Exactly one address is requested, below the port of the listener.
    QCOMPARE(p.opened.size(), 1);
    QCOMPARE(
        p.opened.first().toString(),
        QStringLiteral("http://localhost:%1/demo-website/slideshow/demo/_tmp_url.php").arg(server.port()));
    // The prompter recorded a wait of 3 seconds.
    QCOMPARE(p.prompter.waitedSeconds, 3.0);
    // Someone else's server answered: Pelmark started none.
    QVERIFY(!p.app.webServer.running());
}

void TestPreview::previewOfAProtectedSlideshowLeavesTheLoginOut()
{
    TestEnv env;
    QVERIFY(ProgramFolder_Prepare());
    SlideshowFixture fixture;
    fixture.protectedPage = true;
    // The protected slideshow is created below the websites folder, so its preview has an address.
    const QString folder = fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/locked"));
    Previewing p(env, folder);
    QVERIFY(p.loaded);
    QVERIFY(p.app.SlideshowProtected);
    QVERIFY(p.app.ss.PHPtext.startsWith(QStringLiteral("<?php include(\"login.txt\"); ?>")));
    const LoopbackListener server;
    p.app.ApacheLocalServer = QStringLiteral("127.0.0.1:%1").arg(server.port());

    QVERIFY(Slideshow_Preview(p.app, false, QString()));

    // Exactly one Information message tells that the protection is ignored, and the preview still
    // goes ahead.
    QCOMPARE(p.prompter.messages.size(), 1);
    const FakePrompter::Message& m = p.prompter.messages.first();
    QCOMPARE(m.icon, Prompter::Icon::Information);
    QCOMPARE(m.title, QStringLiteral(" PROTECTION SETTING IGNORED!"));
    QCOMPARE(m.text,
             QStringLiteral("Please note that the Protected setting is ignored     \r\nduring test-running "
                            "this slideshow."));
    QVERIFY(p.app.InfoLine.text().endsWith(QStringLiteral(" - Protection disabled")));
    const QByteArray page = readBytes(p.tmpPage());
    // Only the temporary page loses the login include; it starts with the doctype.
    QVERIFY(page.startsWith("<!DOCTYPE html"));
    QVERIFY(!page.contains("login.txt"));
    QCOMPARE(p.opened.size(), 1);
    QCOMPARE(p.opened.first().path(), QStringLiteral("/site/slideshow/locked/_tmp_url.php"));
    // The slideshow's own page keeps its protection.
    QVERIFY(readBytes(p.folder + QStringLiteral("_jas.php")).startsWith("<?php include(\"login.txt\"); ?>"));
}

void TestPreview::givenGradientIsCopied_data()
{
    QTest::addColumn<bool>("useGiven");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("setting");
    // The selected program-folder picture must end up as _layout/background_gradient.jpg; every
    // row expects the preview to succeed.
    QTest::addColumn<QString>("expected"); // the program folder's picture, or "" for unchanged
    QTest::newRow("the given one") << true << "background_gradient_blue.jpg"
                                   << "background_gradient_red.jpg"
                                   << "background_gradient_blue.jpg";
    QTest::newRow("the setting's") << false << "background_gradient_blue.jpg"
                                   << "background_gradient_red.jpg"
                                   << "background_gradient_red.jpg";
    // A name in different letter case still finds the program folder's lowercase picture.
    QTest::newRow("letter case ignored") << true << "BACKGROUND_gradient_green.JPG"
                                         << ""
                                         << "background_gradient_green.jpg";
    // A name read from a page never fetches a file from another folder.
    QTest::newRow("path in the name") << true << "../../../home/secret.jpg"
                                      << ""
                                      << "";
    // A missing picture leaves the old copy as it was.
    QTest::newRow("missing picture") << true << "no_such_gradient.jpg"
                                     << ""
                                     << "";
}

void TestPreview::givenGradientIsCopied()
{
    QFETCH(bool, useGiven);
    QFETCH(QString, given);
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    TestEnv env;
    Previewing p(env);
    QVERIFY(p.loaded);
    // A real file at the place the climbing name points to, so leaving the target as before shows
    // no file was fetched from outside.
    env.writeFile(QStringLiteral("home/secret.jpg"), "secret");
    // Whichever picture is chosen, it is copied over this one file.
    const QString target = p.folder + QStringLiteral("_layout/background_gradient.jpg");
    const QByteArray before = readBytes(target);
    QVERIFY(!before.isEmpty());
    const LoopbackListener server;
    p.app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(server.port());
    p.app.BackgroundGradientJpg = setting;

    QVERIFY(Slideshow_Preview(p.app, useGiven, given));

    const QByteArray after = readBytes(target);
    if (expected.isEmpty()) {
        QCOMPARE(after, before);
    } else {
        const QByteArray picture = readBytes(env.programFolder() + QStringLiteral("/css/") + expected);
        QVERIFY(!picture.isEmpty());
        // The chosen picture differs from the old copy, so equal bytes afterwards show the copy
        // was made.
        QVERIFY(picture != before);
        QCOMPARE(after, picture);
    }
}

void TestPreview::missingPageStopsThePreview()
{
    TestEnv env;
    Previewing p(env);
    QVERIFY(p.loaded);
    QVERIFY(QFile::remove(p.folder + QStringLiteral("_jas.php")));
    // Without _jas.php the preview fails with only the info line set: no message, no temporary
    // page, no address.
    QVERIFY(!Slideshow_Preview(p.app, false, QString()));
    QCOMPARE(p.app.InfoLine.text(), QStringLiteral(" An unidentified error occurred..."));
    QVERIFY(p.prompter.messages.isEmpty());
    QVERIFY(!QFile::exists(p.tmpPage()));
    QVERIFY(p.opened.isEmpty());

    // Nothing loaded at all: the same.
    FakePrompter prompter;
    // A bare AppState with nothing loaded fails the same way.
    AppState empty(prompter);
    QVERIFY(!Slideshow_Preview(empty, false, QString()));
    QCOMPARE(empty.InfoLine.text(), QStringLiteral(" An unidentified error occurred..."));
}

void TestPreview::folderOutsideTheDocumentRootIsTold()
{
    TestEnv env;
    Previewing p(env);
    QVERIFY(p.loaded);
    // The slideshow folder is not below this root, so no address can be built; the message names
    // both folders.
    p.app.ApacheDocumentRoot = env.makeFolder(QStringLiteral("other-root"));
    QVERIFY(!Slideshow_Preview(p.app, false, QString()));
    QCOMPARE(p.prompter.titles(), QStringList{QStringLiteral(" PREVIEW NOT POSSIBLE !")});
    QVERIFY(p.prompter.messages.first().text.contains(p.app.ss.SlideshowFolder));
    QVERIFY(p.prompter.messages.first().text.contains(p.app.ApacheDocumentRoot));
    QVERIFY(p.opened.isEmpty());
}

void TestPreview::missingPhpIsTold()
{
    TestEnv env;
    Previewing p(env);
    QVERIFY(p.loaded);
    // Nothing answers on a free port, so the preview must start its own server, and the PHP
    // program given does not exist.
    p.app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(Loopback_FreePort());
    p.app.webServer.phpProgram = env.root() + QStringLiteral("/no-such-php");
    QVERIFY(!Slideshow_Preview(p.app, false, QString()));
    QCOMPARE(p.prompter.titles(), QStringList{QStringLiteral(" LOCAL WEB SERVER NOT FOUND !")});
    QVERIFY(p.prompter.messages.first().text.contains(QStringLiteral("php-cli")));
    QVERIFY(p.opened.isEmpty());
    QVERIFY(!p.app.webServer.running());
}

void TestPreview::unwritablePageIsTold()
{
    TestEnv env;
    Previewing p(env);
    QVERIFY(p.loaded);
    // A folder in the way of the page: it cannot be written, whoever runs the test.
    QVERIFY(QDir().mkpath(p.tmpPage()));
    const LoopbackListener server;
    p.app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(server.port());
    QVERIFY(!Slideshow_Preview(p.app, false, QString()));
    QCOMPARE(p.prompter.titles(), QStringList{QStringLiteral(" PREVIEW ERROR !")});
    QVERIFY(p.prompter.messages.first().text.contains(p.tmpPage()));
    QVERIFY(p.opened.isEmpty());
}

void TestPreview::buttonWithoutJavaScript()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    QList<QUrl> opened;
    QObject::connect(&app.session, &AppSession::addressRequested, &app.session,
                     [&opened](const QUrl& url) { opened.append(url); });
    // With a fresh AppState the click is refused with one Critical message, and no address is
    // opened.
    QVERIFY(!SlideshowPreview_Click(app));
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages.first().icon, Prompter::Icon::Critical);
    QCOMPARE(prompter.messages.first().title, QStringLiteral(" JavaScript not loaded"));
    QCOMPARE(prompter.messages.first().text, QStringLiteral("JavaScript is not loaded!"));
    QVERIFY(opened.isEmpty());
}

void TestPreview::buttonSavesAndPreviews()
{
    TestEnv env;
    Previewing p(env);
    QVERIFY(p.loaded);
    const LoopbackListener server;
    p.app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(server.port());
    // A reordered list and a new title are what the preview must show.
    const QString first = p.app.List1.item(0);
    // The fourth item moves to the front and the first to the end; the preview must show this
    // order and the new title.
    p.app.List1.setItems(QStringList{p.app.List1.item(3), p.app.List1.item(1), p.app.List1.item(2), first});
    p.app.frmPHP.txtReplace[0] = QStringLiteral("Seasons backwards");
    p.app.DisplayInterval = QStringLiteral("3000");

    // The click saves before previewing, so SlideshowChanged is false afterwards.
    QVERIFY(SlideshowPreview_Click(p.app));

    QVERIFY2(p.prompter.messages.isEmpty(), qPrintable(p.prompter.titles().join(u'|')));
    QCOMPARE(p.opened.size(), 1);
    QVERIFY(!p.app.SlideshowChanged);
    const QString js = TextFile_Decode(readBytes(p.folder + QStringLiteral("_jas.js")));
    // The reordered list puts winter_dusk.jpg ahead of spring_meadow.jpg in _jas.js, next to the
    // new interval and the replay line left commented out.
    QVERIFY(js.indexOf(QStringLiteral("winter_dusk.jpg")) < js.indexOf(QStringLiteral("spring_meadow.jpg")));
    QVERIFY(js.contains(QStringLiteral("timeForSlideInSlideshow : 3000")));
    QVERIFY(js.contains(QStringLiteral("//this.stopSlideshow();//Disable replay")));
    // The saved page and the temporary page both carry the new title.
    QVERIFY(readBytes(p.folder + QStringLiteral("_jas.php")).contains("<title>Seasons backwards</title>"));
    QVERIFY(readBytes(p.tmpPage()).contains("<title>Seasons backwards</title>"));
}

void TestPreview::ownServerServesTheDocumentRoot()
{
    if (!phpPresent())
        QSKIP("php is not installed");
    TestEnv env;
    const QString rootA = env.makeFolder(QStringLiteral("a"));
    const QString rootB = env.makeFolder(QStringLiteral("b"));
    // Each root's page names its own folder, which shows which root a server serves.
    env.writeFile(QStringLiteral("a/page.php"), "<?php echo 'from ' . 'a'; ?>");
    env.writeFile(QStringLiteral("b/page.php"), "<?php echo 'from ' . 'b'; ?>");
    const int port = Loopback_FreePort();
    const QString address = QStringLiteral("localhost:%1").arg(port);
    {
        LocalWebServer server;
        QString detail;
        // Ensuring again with the same address and root reuses the running server (Answering); a
        // new root starts a server again, after which the same request answers "from b".
        QCOMPARE(server.ensure(address, rootA, &detail), LocalWebServer::Outcome::Started);
        QVERIFY(server.running());
        QVERIFY(Loopback_HttpGet(port, "/page.php").endsWith("from a"));
        // Asked again: the running server answers.
        QCOMPARE(server.ensure(address, rootA, &detail), LocalWebServer::Outcome::Answering);
        // Another document root: the old server must not go on serving the old folder.
        QCOMPARE(server.ensure(address, rootB, &detail), LocalWebServer::Outcome::Started);
        // The server lives only in this block; once it is destroyed nothing answers on the port
        // within 300 ms.
        QVERIFY(Loopback_HttpGet(port, "/page.php").endsWith("from b"));
        // Only this machine may connect: PHP listens on the loopback address.
        QVERIFY(Server_Answers(QStringLiteral("127.0.0.1"), port, 1000));
    }
    // The owner is gone: so is its server.
    QVERIFY(!Server_Answers(QStringLiteral("127.0.0.1"), port, 300));

    // A missing document root is told, not served.
    LocalWebServer server;
    QString detail;
    // A missing document root gives Failed, a detail naming the folder, and no running server.
    QCOMPARE(server.ensure(address, env.root() + QStringLiteral("/missing"), &detail),
             LocalWebServer::Outcome::Failed);
    QVERIFY(detail.contains(QStringLiteral("missing")));
    QVERIFY(!server.running());
}

void TestPreview::sampleLoginKeepsThePageClosed()
{
    if (!phpPresent())
        QSKIP("php is not installed");
    TestEnv env;
    const QString root = env.makeFolder(QStringLiteral("site"));
    // The installed sample login files are copied into a fresh site folder.
    const QString samples = TestEnv::installedData() + QStringLiteral("/protect/");
    for (const char* name : {"login.txt", "login_config.php", "protected.php"})
        QVERIFY(QFile::copy(samples + QLatin1String(name), root + u'/' + QLatin1String(name)));
    // The password is nowhere in the samples: only a hash would stand in the config.
    QVERIFY(!readBytes(root + QStringLiteral("/login.txt")).contains("password_hash"));
    const int port = Loopback_FreePort();
    LocalWebServer server;
    QCOMPARE(server.ensure(QStringLiteral("127.0.0.1:%1").arg(port), root), LocalWebServer::Outcome::Started);
    // The sample config holds no hash, so the protected page is served with status 200 but shows
    // that no password is set.
    const QByteArray page = Loopback_HttpGet(port, "/protected.php");
    QVERIFY2(page.startsWith("HTTP/1.") && page.contains(" 200 "), page.left(200).constData());
    QVERIFY(page.contains("No password has been set"));
    QVERIFY(!page.contains("You are logged in"));
    // The config file gives nothing away when asked for over the web.
    const QByteArray config = Loopback_HttpGet(port, "/login_config.php");
    // The config asked for over the web ends with the blank line after the headers: an empty body.
    QVERIFY(config.endsWith("\r\n\r\n"));
}

void TestPreview::browserWindow()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    app.List1.setItems({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    const QString page =
        env.writeFile(QStringLiteral("page.htm"), "<html><body><p>Legend preview</p></body></html>");
    frmWeb window(app);
    QCOMPARE(window.objectName(), QStringLiteral("frmWeb"));
    // A new window is 413 by 169 with the browser at 4,4 and 405 by 160.
    QCOMPARE(window.size(), QSize(413, 169));
    QTextBrowser* browser = window.findChild<QTextBrowser*>(QStringLiteral("WebBrowser"));
    QVERIFY(browser);
    QCOMPARE(browser->geometry(), QRect(4, 4, 405, 160));

    // For a 600 by 400 rectangle the browser becomes 584 by 364; resized to 500 by 300 it becomes
    // 484 by 264, both 16 narrower and 36 lower, as BrowserControl_Size gives.
    window.showPage(QStringLiteral("  WebBrowser"), page, QRect(100, 100, 600, 400));
    QCOMPARE(window.windowTitle(), QStringLiteral("  WebBrowser"));
    QVERIFY(window.isVisible());
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Legend preview")));
    QCOMPARE(browser->size(), QSize(584, 364));
    window.resize(500, 300);
    QCOMPARE(browser->size(), BrowserControl_Size(QSize(500, 300)));
    QCOMPARE(browser->size(), QSize(484, 264));

    window.close();
    // After closing, the info line counts List1's two items.
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Folder contains 2 Files"));
}

void TestPreview::routerServesOnlyTheWebsites_data()
{
    // The document root is the whole home folder; only files below _WEB_DESIGN are to be served.
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("served");
    QTest::newRow("a page of a website") << QByteArray("/_WEB_DESIGN/site/page.htm") << true;
    // A percent-encoded UTF-8 name in a website is served.
    QTest::newRow("a name outside ASCII") << QByteArray("/_WEB_DESIGN/site/%C3%89t%C3%A9.htm") << true;
    QTest::newRow("the settings file") << QByteArray("/.config/Pelmark/Pelmark.ini") << false;
    QTest::newRow("a file of the home folder") << QByteArray("/secret.txt") << false;
    QTest::newRow("a hidden folder of a website") << QByteArray("/_WEB_DESIGN/site/.git/config") << false;
    QTest::newRow("dot segments") << QByteArray("/_WEB_DESIGN/site/../../secret.txt") << false;
    QTest::newRow("encoded dot segments")
        << QByteArray("/_WEB_DESIGN/site/%2e%2e/%2e%2e/secret.txt") << false;
    // out.txt is a symbolic link inside the websites folder to home/secret.txt.
    QTest::newRow("a link out of the websites") << QByteArray("/_WEB_DESIGN/site/out.txt") << false;
}

void TestPreview::routerServesOnlyTheWebsites()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, served);
    if (!phpPresent())
        QSKIP("php is not installed");
    TestEnv env;
    // The document root is the whole home folder, as a user may set it.
    env.writeFile(QStringLiteral("home/.config/Pelmark/Pelmark.ini"), "[User]\nsecret=1\n");
    // Each file that must not be served contains the word "secret", so its absence from an answer
    // shows none of their text came back.
    env.writeFile(QStringLiteral("home/secret.txt"), "secret");
    env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/page.htm"), "website page");
    env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/\u00c9t\u00e9.htm"), "website page");
    env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/.git/config"), "secret");
    QVERIFY(QFile::link(env.home() + QStringLiteral("/secret.txt"),
                        env.websitesFolder() + QStringLiteral("/site/out.txt")));
    const int port = Loopback_FreePort();
    LocalWebServer server;
    QCOMPARE(server.ensure(QStringLiteral("127.0.0.1:%1").arg(port), env.home()),
             LocalWebServer::Outcome::Started);
    // The raw request carries the path exactly as listed, dot segments and encodings included.
    const QByteArray answer = Http_Request(port, "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QVERIFY2(answer.startsWith("HTTP/1."), answer.constData());
    if (served) {
        QVERIFY2(answer.contains(" 200 ") && answer.endsWith("website page"), answer.constData());
    } else {
        // The refusal is checked on the status line only; the whole answer must still lack
        // "secret".
        QVERIFY2(answer.left(answer.indexOf('\n')).contains(" 404 "), answer.constData());
        QVERIFY(!answer.contains("secret"));
    }
}

void TestPreview::loginBelongsToItsFolder()
{
    if (!phpPresent())
        QSKIP("php is not installed");
    TestEnv env;
    const QString root = env.makeFolder(QStringLiteral("site"));
    const QString samples = TestEnv::installedData() + QStringLiteral("/protect/");
    // "open", "evil.example" and "other" share a password, "closed" has none.
    QProcess hash;
    // The hash is made by php itself; it starts with "$".
    hash.start(QStringLiteral("php"),
               {QStringLiteral("-r"), QStringLiteral("echo password_hash('secret123', PASSWORD_DEFAULT);")});
    QVERIFY(hash.waitForFinished(20000));
    const QByteArray openHash = hash.readAllStandardOutput();
    QVERIFY(openHash.startsWith("$"));
    // Three folders share one hash and "closed" has an empty one; each folder gets its own copies
    // of the sample files.
    const QList<QPair<QString, QByteArray>> folders{{QStringLiteral("open"), openHash},
                                                    {QStringLiteral("evil.example"), openHash},
                                                    {QStringLiteral("other"), openHash},
                                                    {QStringLiteral("closed"), QByteArray()}};
    for (const auto& folder : folders) {
        QDir().mkpath(root + u'/' + folder.first);
        for (const char* name : {"login.txt", "protected.php"})
            QVERIFY(QFile::copy(samples + QLatin1String(name),
                                root + u'/' + folder.first + u'/' + QLatin1String(name)));
        // Each folder's config is a PHP file that returns its hash string.
        env.writeFile(QStringLiteral("site/") + folder.first + QStringLiteral("/login_config.php"),
                      "<?php return '" + folder.second + "';");
    }
    // Logging in to "open" must not open "other", though its password is the same.
    const int port = Loopback_FreePort();
    // A server for the site folder, started on a free port.
    LocalWebServer server;
    QCOMPARE(server.ensure(QStringLiteral("127.0.0.1:%1").arg(port), root), LocalWebServer::Outcome::Started);

    // The form field the login page reads, with the password.
    const QByteArray body = "pelmark_password=secret123";
    const QByteArray login =
        Http_Request(port, "POST /open/protected.php HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                               QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // A right login answers 303 and sends the browser back to the page it came from.
    QVERIFY2(login.contains(" 303 "), login.constData());
    QCOMPARE(Http_Header(login, "Location"), QByteArray("/open/protected.php"));
    // The cookie as sent back: the name=value part before the first semicolon.
    const QByteArray cookie = Http_Header(login, "Set-Cookie").split(';').first();
    QVERIFY(!cookie.isEmpty());
    // Every later GET carries that cookie, so each folder is judged with the login made in "open".
    const auto get = [port, &cookie](const QByteArray& path) {
        return Http_Request(port,
                            "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nCookie: " + cookie + "\r\n\r\n");
    };
    QVERIFY(get("/open/protected.php").contains("You are logged in"));
    // In "other" the same cookie opens nothing and the login form (its field name) is shown again.
    const QByteArray other = get("/other/protected.php");
    QVERIFY(!other.contains("You are logged in"));
    QVERIFY(other.contains("pelmark_password"));
    // "closed" has no password, so it says so instead of logging in.
    const QByteArray closed = get("/closed/protected.php");
    QVERIFY(!closed.contains("You are logged in"));
    QVERIFY(closed.contains("No password has been set"));

    // The way back after the login stays on this site.
    const QByteArray evil =
        Http_Request(port, "POST //evil.example/protected.php HTTP/1.0\r\nHost: 127.0.0.1\r\n"
                           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                               QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // The path begins with "//", which a browser would read in a Location as another host; the
    // expected Location has one slash, the folder of that name on this server.
    QVERIFY2(evil.contains(" 303 "), evil.constData());
    QCOMPARE(Http_Header(evil, "Location"), QByteArray("/evil.example/protected.php"));
}

void TestPreview::closingTheViewerCountsTheListShown_data()
{
    QTest::addColumn<bool>("imageMode");
    QTest::addColumn<QString>("status");
    // Image mode counts the two names in List1; batch mode counts the three files in File1's
    // folder.
    QTest::newRow("image mode: the Java file list") << true << QStringLiteral(" Folder contains 2 Files");
    QTest::newRow("batch mode: the file list") << false << QStringLiteral(" Folder contains 3 Files");
}

void TestPreview::closingTheViewerCountsTheListShown()
{
    QFETCH(bool, imageMode);
    QFETCH(QString, status);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = env.makeFolder(QStringLiteral("files"));
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        env.writeFile(QStringLiteral("files/") + QLatin1String(name), QByteArray("x"));
    app.File1.setPath(folder);
    // List1 gets two names against three files on disk, so the two counts differ.
    app.List1.setItems({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    app.ImageMode = imageMode;
    // Called without any window, the unload sets the info line only from the list the mode picks.
    WebBrowser_Unload(app);
    QCOMPARE(app.InfoLine.text(), status);
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
