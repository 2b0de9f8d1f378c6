/*
 * Tests the upload window (frmUpload), the upload password window (frmPassword) and the upload
 * status pause preference. writeSettings puts a plain FTP settings file in place, and some tests
 * start a local FTP server or SSH daemon with a fixture slideshow. The flow they drive is: type
 * the password, Check Connection, which enables Start Uploading and Show Plan, then Start; during
 * a run the Exit button acts as Cancel and turns back to Exit at the end. Outcomes are read from
 * the prompter's recorded message titles, the upload counter label and the files on the server
 * root. Waits use QTRY with long timeouts because the transfers run while the window keeps
 * handling events.
 */
#include "app/appstate.h"
#include "app/frmPref.h"
#include "fakeprompter.h"
#include "ftpserver.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshowfixture.h"
#include "sshdaemon.h"
#include "testenv.h"
#include "upload/frmPassword.h"
#include "upload/frmUpload.h"
#include "upload/ftpdata.h"
#include "upload/sshhosts.h"
#include "upload/uploadwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Writes the plain FTP settings file with CRLF line ends: fixed first and last lines as they
// stand, then folder ID, site URL, the given server and the test server's user. A failing QVERIFY
// here only returns from this helper, so the calling test goes on.
void writeSettings(AppState& app, const QString& server)
{
    QDir().mkpath(FtpData_Folder(app));
    QVERIFY(TextFile_Write(FtpData_PlainPath(app), QStringLiteral("\\\\\r\nsite7\r\nwww.site7.net\r\n") +
                                                       server + QStringLiteral("\r\n") +
                                                       TestFtpServer::user() +
                                                       QStringLiteral("\r\n\u00a7\u00a7")));
}

// Unlike the preferences tests' helper, returns null silently when no child of that name exists.
template <typename T> T* child(QWidget* w, const QString& name)
{
    return w->findChild<T*>(name);
}

} // namespace

class TestFrmUpload : public QObject
{
    Q_OBJECT

  private slots:
    void everyControlIsThere();
    void passwordBoxTypingBackspaceAndPaste();
    void windowUploadsAndStaysResponsive();
    void cancelStopsTheRunAndClosingWaitsForIt();
    void showPlanBeforeUploading();
    void sftpHostKeyAndPassphraseAreAskedInTheWindow();
    void missingSettingsCloseTheWindow();
    void passwordWindow();
    void statusPauseInPreferences();
};

void TestFrmUpload::everyControlIsThere()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    writeSettings(app, QStringLiteral("ftp.site7.net"));
    // The folder summer under site7 appears in the window as "slideshow/summer/ ", the part after
    // the site folder plus a slash and a space.
    frmUpload w(app, Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow/summer"));
    QCOMPARE(w.windowTitle(), QStringLiteral(" Upload Slideshow"));
    // The window has a fixed 405 x 208 size and six labelled text boxes.
    QCOMPARE(w.size(), QSize(405, 208));
    const QList<QPair<QString, QString>> labels = {
        {QStringLiteral("Label1(3)"), QStringLiteral("Folder ID :")},
        {QStringLiteral("Label1(6)"), QStringLiteral("Web Site URL :")},
        {QStringLiteral("Label1(0)"), QStringLiteral("Web Server IP :")},
        {QStringLiteral("Label1(1)"), QStringLiteral("User Name :")},
        {QStringLiteral("Label1(2)"), QStringLiteral("Password :")},
        {QStringLiteral("Label1(4)"), QStringLiteral("Web Server Folder :")}};
    for (const auto& [name, text] : labels) {
        auto* label = child<QLabel>(&w, name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), text);
    }
    for (int i = 0; i < 6; ++i)
        QVERIFY2(child<QLineEdit>(&w, QStringLiteral("txtUpload(%1)").arg(i)),
                 qPrintable(QString::number(i)));
    const QStringList captions = {QStringLiteral("Edit FTP Settings"), QStringLiteral("Check Connection"),
                                  QStringLiteral("Start Uploading"), QStringLiteral("Exit")};
    // The four action buttons are cmdAction(0) to cmdAction(3) with the captions in this order.
    for (int i = 0; i < 4; ++i) {
        auto* b = child<QPushButton>(&w, QStringLiteral("cmdAction(%1)").arg(i));
        QVERIFY(b);
        QCOMPARE(b->text(), captions[i]);
    }
    QVERIFY(child<QProgressBar>(&w, QStringLiteral("ProgressBar")));
    QVERIFY(child<QLabel>(&w, QStringLiteral("InfoLine")));
    auto* counter = child<QLabel>(&w, QStringLiteral("lblUploadCounter"));
    QVERIFY(counter);
    QCOMPARE(counter->text(), QStringLiteral("0"));
    // The server from the settings file is shown with a trailing space.
    QCOMPARE(child<QLineEdit>(&w, QStringLiteral("txtUpload(1)"))->text(), QStringLiteral("ftp.site7.net "));
    QCOMPARE(child<QLineEdit>(&w, QStringLiteral("txtUpload(4)"))->text(),
             QStringLiteral("slideshow/summer/ "));
    QCOMPARE(child<QLabel>(&w, QStringLiteral("InfoLine"))->text(), QStringLiteral(" Ready..."));
    // Start Uploading stays disabled until a connection check succeeds; settings and check are
    // available at once.
    QVERIFY(!child<QPushButton>(&w, QStringLiteral("cmdAction(2)"))->isEnabled());
    QVERIFY(child<QPushButton>(&w, QStringLiteral("cmdAction(0)"))->isEnabled());
    QVERIFY(child<QPushButton>(&w, QStringLiteral("cmdAction(1)"))->isEnabled());
    // Only when the environment variable names a file is the window shown and saved as a picture.
    const QString shot = qEnvironmentVariable("PELMARK_SCREENSHOT");
    if (!shot.isEmpty()) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.grab().save(shot);
    }
}

// The password box shows one asterisk per typed character; Backspace removes one and a mouse click
// changes nothing.
void TestFrmUpload::passwordBoxTypingBackspaceAndPaste()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    writeSettings(app, QStringLiteral("ftp.site7.net"));
    QGuiApplication::clipboard()->setText(QStringLiteral("clipboard secret 1"));
    frmUpload w(app, Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* box = child<QLineEdit>(&w, QStringLiteral("txtUpload(3)"));
    // Opening the window leaves the clipboard alone.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clipboard secret 1"));
    QTest::keyClicks(box, QStringLiteral("abc"));
    QCOMPARE(box->text(), QStringLiteral("***"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral("**"));
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("**"));
    // Pasting adds masked characters and empties the clipboard afterwards.
    QTest::keySequence(box, QKeySequence::Paste);
    QCOMPARE(box->text(), QStringLiteral("****************"));
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

void TestFrmUpload::windowUploadsAndStaysResponsive()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
    QVERIFY(server.started());
    QDir().mkpath(server.root() + QStringLiteral("/slideshow"));
    FakePrompter p;
    AppState app(p);
    // A pause of 0 makes every status step pass without delay.
    app.settings.write(QStringLiteral("UploadStatusPause"), QStringLiteral("0"));
    writeSettings(app, server.address());
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    const QString local = fixture.create(Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow/show"));
    app.File1.setPath(local);
    app.List1.setItems(fixture.images);
    frmUpload w(app, QDir::cleanPath(local));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClicks(child<QLineEdit>(&w, QStringLiteral("txtUpload(3)")), TestFtpServer::password());
    auto* start = child<QPushButton>(&w, QStringLiteral("cmdAction(2)"));
    auto* exit = child<QPushButton>(&w, QStringLiteral("cmdAction(3)"));
    QTest::mouseClick(child<QPushButton>(&w, QStringLiteral("cmdAction(1)")), Qt::LeftButton);
    // The connection check runs while the test waits, up to 30 seconds, for Start to become
    // enabled.
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 30000);
    QTest::mouseClick(start, Qt::LeftButton);
    // During the run the Exit button is its Cancel.
    QVERIFY(exit->isEnabled());
    QCOMPARE(exit->text(), QStringLiteral("Cancel"));
    QVERIFY(!start->isEnabled());
    // The window thread is free while files travel: it handles events.
    bool ran = false;
    // A zero-delay timer runs only if the window's thread returns to its event loop during the
    // upload.
    QTimer::singleShot(0, &w, [&ran] { ran = true; });
    QTRY_VERIFY(ran);
    // The run is finished when Exit gets its caption back; the wait allows up to 60 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(exit->text(), QStringLiteral("Exit"), 60000);
    QVERIFY(exit->isEnabled());
    // A finished run shows exactly one message, titled " UPLOAD RESULT !", and counts one upload.
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" UPLOAD RESULT !")});
    QCOMPARE(child<QLabel>(&w, QStringLiteral("lblUploadCounter"))->text(), QStringLiteral("1"));
    // The layout file reaching the server shows that the slideshow folder was created remotely.
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/slideshow/show/_layout/ie.css")));
}

void TestFrmUpload::cancelStopsTheRunAndClosingWaitsForIt()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
    QVERIFY(server.started());
    FakePrompter p;
    AppState app(p);
    // Each step stays a moment on the status line: time to press Cancel.
    app.settings.write(QStringLiteral("UploadStatusPause"), QStringLiteral("0.3"));
    writeSettings(app, server.address());
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    const QString local = fixture.create(Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow/show"));
    app.File1.setPath(local);
    app.List1.setItems(fixture.images);
    // Created on the heap because closing it during a run must end with its deletion, which the
    // QPointer alive observes.
    auto* w = new frmUpload(app, QDir::cleanPath(local));
    QPointer<frmUpload> alive(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTest::keyClicks(child<QLineEdit>(w, QStringLiteral("txtUpload(3)")), TestFtpServer::password());
    auto* start = child<QPushButton>(w, QStringLiteral("cmdAction(2)"));
    auto* exit = child<QPushButton>(w, QStringLiteral("cmdAction(3)"));
    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("cmdAction(1)")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 30000);
    QTest::mouseClick(start, Qt::LeftButton);
    // Waits until the image upload step has begun before pressing Cancel.
    QTRY_VERIFY(child<QLabel>(w, QStringLiteral("InfoLine"))
                    ->text()
                    .startsWith(QStringLiteral(" Uploading Image File")));
    // During the run cmdAction(3) is Cancel, so this click cancels it.
    QTest::mouseClick(exit, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(exit->text(), QStringLiteral("Exit"), 30000);
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" UPLOAD CANCELLED !")});
    QVERIFY(p.messages.last().text.startsWith(QStringLiteral("THE UPLOAD WAS CANCELLED")));
    // A first upload cancelled publishes no page that would name missing pictures.
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/slideshow/show/_jas.js")));
    // After a cancel the counter stays at 0.
    QCOMPARE(child<QLabel>(w, QStringLiteral("lblUploadCounter"))->text(), QStringLiteral("0"));
    // Closing the window during a run stops the run, then the window goes.
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_COMPARE(exit->text(), QStringLiteral("Cancel"));
    w->close();
    // The window is deleted only after the run has stopped, which can take up to 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 30000);
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/slideshow/show/_jas.js")));
}

// Show Plan reports what an upload would send without writing to the server, and the upload still
// works afterwards.
void TestFrmUpload::showPlanBeforeUploading()
{
    TestEnv env;
    TestFtpServer server(env.makeFolder(QStringLiteral("remote")));
    QVERIFY(server.started());
    QDir().mkpath(server.root() + QStringLiteral("/slideshow"));
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("UploadStatusPause"), QStringLiteral("0"));
    writeSettings(app, server.address());
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    const QString local = fixture.create(Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow/show"));
    app.File1.setPath(local);
    app.List1.setItems(fixture.images);
    frmUpload w(app, QDir::cleanPath(local));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* plan = child<QPushButton>(&w, QStringLiteral("cmdShowPlan"));
    QVERIFY(plan);
    QCOMPARE(plan->text(), QStringLiteral("Show Plan"));
    // The button's accessible name matches its caption.
    QCOMPARE(plan->accessibleName(), QStringLiteral("Show Plan"));
    auto* start = child<QPushButton>(&w, QStringLiteral("cmdAction(2)"));
    // Only after the connection check, as "Start Uploading".
    QVERIFY(!plan->isEnabled());
    QTest::keyClicks(child<QLineEdit>(&w, QStringLiteral("txtUpload(3)")), TestFtpServer::password());
    QTest::mouseClick(child<QPushButton>(&w, QStringLiteral("cmdAction(1)")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 30000);
    QVERIFY(plan->isEnabled());
    QTest::mouseClick(plan, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(p.titles(), QStringList{QStringLiteral(" UPLOAD PLAN")}, 30000);
    const QString text = p.messages.last().text;
    // The expected line is built with QLocale's number format, so the byte count matches the
    // current locale's grouping.
    QVERIFY2(text.contains(QStringLiteral("NEW IMAGES TO SEND (3):\r\n\ta.jpg\t") +
                           QLocale().toString(QFileInfo(local + QStringLiteral("a.jpg")).size()) +
                           QStringLiteral(" bytes\r\n")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("CHANGED IMAGES TO SEND AGAIN (0):")));
    QVERIFY(text.contains(QStringLiteral("OBSOLETE IMAGES TO DELETE")));
    QVERIFY(text.contains(QStringLiteral("TOTAL TO SEND: ")));
    QVERIFY(text.contains(QStringLiteral("Nothing has been sent yet.")));
    // Nothing was written; the upload can start as before.
    QVERIFY(!QFileInfo::exists(server.root() + QStringLiteral("/slideshow/show")));
    QTRY_VERIFY(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    // The real upload then publishes the slideshow, including _jas.js.
    QTRY_COMPARE_WITH_TIMEOUT(p.titles().last(), QStringLiteral(" UPLOAD RESULT !"), 60000);
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/slideshow/show/_jas.js")));
}

void TestFrmUpload::sftpHostKeyAndPassphraseAreAskedInTheWindow()
{
    TestEnv env;
    // With no SSH agent socket the key cannot be used through an agent, so its passphrase must be
    // asked.
    qunsetenv("SSH_AUTH_SOCK");
    const QString ssh = env.home() + QStringLiteral("/.ssh");
    // Creates a key protected by "window phrase" and returns its public part, which the daemon
    // accepts.
    const QString pub = SshTestKey_Make(ssh + QStringLiteral("/id_ed25519"), QStringLiteral("window phrase"));
    TestSshDaemon server(env.makeFolder(QStringLiteral("remote")), {pub});
    START_SSHD(server);
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("UploadStatusPause"), QStringLiteral("0"));
    QDir().mkpath(FtpData_Folder(app));
    // Same layout as writeSettings, but with the SSH daemon's address and user.
    QVERIFY(TextFile_Write(FtpData_PlainPath(app), QStringLiteral("\\\\\r\nsite7\r\nwww.site7.net\r\n") +
                                                       server.address() + QStringLiteral("\r\n") +
                                                       TestSshDaemon::user() +
                                                       QStringLiteral("\r\n\u00a7\u00a7")));
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    const QString local = fixture.create(Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow/show"));
    app.File1.setPath(local);
    app.List1.setItems(fixture.images);
    frmUpload w(app, QDir::cleanPath(local));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* check = child<QPushButton>(&w, QStringLiteral("cmdAction(1)"));
    auto* start = child<QPushButton>(&w, QStringLiteral("cmdAction(2)"));
    // An unknown host: its fingerprint is shown, and No (the default) adds nothing.
    QTest::mouseClick(check, Qt::LeftButton);
    // With the default answer the check ends in an upload error after the host key question.
    QTRY_VERIFY_WITH_TIMEOUT(p.titles().contains(QStringLiteral(" UPLOAD ERROR !")), 30000);
    QCOMPARE(p.titles().first(), QStringLiteral(" UNKNOWN HOST KEY !"));
    QVERIFY(p.messages.first().text.contains(server.fingerprint()));
    // The host key question's default button is 2, and answering it leaves known_hosts uncreated.
    QCOMPARE(p.messages.first().defaultButton, 2);
    QVERIFY(!QFile::exists(ssh + QStringLiteral("/known_hosts")));
    QVERIFY(!start->isEnabled());
    // Yes: known_hosts learns the host; then the key's passphrase is asked.
    p.clear();
    // Queues Yes for the host key and the passphrase for the input prompt the key needs.
    p.answers << Prompter::Answer::Yes;
    p.inputs << QStringLiteral("window phrase");
    QTRY_VERIFY(check->isEnabled());
    QTest::mouseClick(check, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 30000);
    // The only message is the host key question; the passphrase comes through a single input
    // prompt.
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" UNKNOWN HOST KEY !")});
    QCOMPARE(p.inputPrompts.size(), 1);
    QVERIFY(p.inputPrompts.first().contains(QStringLiteral("passphrase")));
    // After Yes, known_hosts holds the daemon's line.
    QVERIFY(
        QString::fromUtf8(readBytes(ssh + QStringLiteral("/known_hosts"))).contains(server.knownHostsLine()));
    // The plan, then the upload, over SFTP.
    p.clear();
    QTest::mouseClick(child<QPushButton>(&w, QStringLiteral("cmdShowPlan")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(p.titles(), QStringList{QStringLiteral(" UPLOAD PLAN")}, 30000);
    QVERIFY(p.messages.last().text.contains(QStringLiteral("NEW IMAGES TO SEND (3):")));
    QTRY_VERIFY(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(p.titles().last(), QStringLiteral(" UPLOAD RESULT !"), 60000);
    // The result message must be informational; on failure its text is printed.
    QVERIFY2(p.messages.last().icon == Prompter::Icon::Information, qPrintable(p.messages.last().text));
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/slideshow/show/_jas.js")));
}

// Without the settings file, UploadWindow_Show returns false and shows no message.
void TestFrmUpload::missingSettingsCloseTheWindow()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QFile::remove(FtpData_PlainPath(app));
    QWidget main;
    QVERIFY(!UploadWindow_Show(app, Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow"), &main));
    QVERIFY(p.messages.isEmpty());
}

// The password window starts with "PassWord" selected and Accept as its default button.
void TestFrmUpload::passwordWindow()
{
    frmPassword w;
    QCOMPARE(w.windowTitle(), QStringLiteral(" Upload  Password"));
    QVERIFY(child<QLabel>(&w, QStringLiteral("lblPassWordMsg")));
    QVERIFY(child<QLabel>(&w, QStringLiteral("Picture1")));
    auto* text = child<QLineEdit>(&w, QStringLiteral("txtPassword"));
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("PassWord"));
    QCOMPARE(text->toolTip(), QStringLiteral(" Enter password to enable the upload function "));
    // A newcomer learns what is asked where the eye goes first: the message.
    auto* message = child<QLabel>(&w, QStringLiteral("lblPassWordMsg"));
    QCOMPARE(message->text(), QStringLiteral("Enter password for upload function :"));
    // The message's tooltip must contain each listed phrase.
    for (const QString& word : {QStringLiteral("not your FTP password"), QStringLiteral("UploadAccessString"),
                                QStringLiteral("Pelmark.ini"), QStringLiteral("//70481935//Kvimbo_tql//"),
                                QStringLiteral("4 or more")})
        QVERIFY2(message->toolTip().contains(word), qPrintable(word));
    QCOMPARE(text->selectedText(), QStringLiteral("PassWord"));
    auto* accept = child<QPushButton>(&w, QStringLiteral("cmdAccept"));
    QVERIFY(accept && accept->isDefault());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Escape does not hide the window.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    text->setText(QStringLiteral("0481"));
    // Return triggers the default Accept, which hides the window and keeps the typed text for
    // entered().
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QCOMPARE(w.entered(), QStringLiteral("0481"));
    const QString shot = qEnvironmentVariable("PELMARK_SCREENSHOT_PASSWORD");
    if (!shot.isEmpty()) {
        text->setText(QStringLiteral("PassWord"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.grab().save(shot);
    }
}

// The pause box starts at 2 and stores a valid number on close.
void TestFrmUpload::statusPauseInPreferences()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    const QString key = QStringLiteral("UploadStatusPause");
    {
        auto* pref = new frmPref(app);
        auto* box = child<QLineEdit>(pref, QStringLiteral("txtUploadStatusPause"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("2"));
        box->setText(QStringLiteral("0.5"));
        pref->close();
    }
    QCOMPARE(app.settings.read(key, QString()), QStringLiteral("0.5"));
    {
        auto* pref = new frmPref(app);
        auto* box = child<QLineEdit>(pref, QStringLiteral("txtUploadStatusPause"));
        QCOMPARE(box->text(), QStringLiteral("0.5"));
        // A value that is not a number is not stored; the earlier 0.5 remains.
        box->setText(QStringLiteral("soon"));
        pref->close();
    }
    QCOMPARE(app.settings.read(key, QString()), QStringLiteral("0.5"));
}

// QTEST_MAIN runs every private slot under a Qt application; the moc include is needed for the
// Q_OBJECT class declared here.
QTEST_MAIN(TestFrmUpload)
#include "tst_frmupload.moc"
