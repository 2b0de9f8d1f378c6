// The web slideshow in a real browser: the demo slideshow, previewed through
// Pelmark's own PHP server, driven in headless Chromium over its DevTools
// pipe. Skipped only when chromium or php is not installed.

#include "base/appstate.h"
#include "app/programfolder.h"
#include "fakeprompter.h"
#include "images/guidisplaycopies.h"
#include "legends/legendeditor.h"
#include "loopback.h"
#include "preview/preview.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"
#include "slideshow/save.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kCallTimeoutMs = 20000;

// Headless Chromium driven over --remote-debugging-pipe: commands go to the
// browser's fd 3, answers and events come from its fd 4, each message a JSON
// text ended by a NUL byte.
class Browser final
{
  public:
    Browser() = default;
    ~Browser()
    {
        if (m_toBrowser >= 0)
            ::close(m_toBrowser);
        if (m_fromBrowser >= 0)
            ::close(m_fromBrowser);
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(2000);
            }
        }
    }
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    bool start(const QString& program, const QString& profile)
    {
        int commands[2];
        int answers[2];
        if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0)
            return false;
        const int childIn = commands[0];
        const int childOut = answers[1];
        m_process.setChildProcessModifier([childIn, childOut] {
            ::dup2(childIn, 3);
            ::dup2(childOut, 4);
        });
        // The browser's own chatter (D-Bus, GPU) is no part of the test.
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"),
                                  QStringLiteral("--disable-gpu"), QStringLiteral("--disable-quic"),
                                  QStringLiteral("--no-first-run"), QStringLiteral("--disable-background-networking"),
                                  QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                                  QStringLiteral("--user-data-dir=") + profile,
                                  QStringLiteral("--remote-debugging-pipe"), QStringLiteral("--hide-scrollbars"),
                                  QStringLiteral("about:blank")});
        const bool started = m_process.waitForStarted(10000);
        ::close(childIn);
        ::close(childOut);
        m_toBrowser = commands[1];
        m_fromBrowser = answers[0];
        return started;
    }

    // Sends one command and waits for its answer: the result, or an object
    // with "error" when the browser refused or did not answer in time.
    QJsonObject call(const QString& method, const QJsonObject& params = {}, const QString& session = QString())
    {
        QJsonObject message{{QStringLiteral("id"), ++m_id}, {QStringLiteral("method"), method},
                            {QStringLiteral("params"), params}};
        if (!session.isEmpty())
            message.insert(QStringLiteral("sessionId"), session);
        QByteArray bytes = QJsonDocument(message).toJson(QJsonDocument::Compact);
        bytes.append('\0');
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_toBrowser, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                return {{QStringLiteral("error"), QStringLiteral("write failed")}};
            done += n;
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kCallTimeoutMs) {
            qsizetype end;
            while ((end = m_buffer.indexOf('\0')) >= 0) {
                const QJsonObject answer = QJsonDocument::fromJson(m_buffer.left(end)).object();
                m_buffer.remove(0, end + 1);
                if (answer.value(QStringLiteral("id")).toInt() != m_id)
                    continue; // an event, or an answer to nobody
                if (answer.contains(QStringLiteral("error")))
                    return {{QStringLiteral("error"), answer.value(QStringLiteral("error"))}};
                return answer.value(QStringLiteral("result")).toObject();
            }
            pollfd p{m_fromBrowser, POLLIN, 0};
            if (::poll(&p, 1, 200) == 1) {
                char chunk[65536];
                const ssize_t n = ::read(m_fromBrowser, chunk, sizeof(chunk));
                if (n <= 0)
                    break;
                m_buffer.append(chunk, n);
            }
        }
        return {{QStringLiteral("error"), QStringLiteral("no answer to ") + method}};
    }

    // A page of its own to drive; false when the browser does not give one.
    bool openPage()
    {
        const QJsonObject target =
            call(QStringLiteral("Target.createTarget"), {{QStringLiteral("url"), QStringLiteral("about:blank")}});
        const QJsonObject attached = call(QStringLiteral("Target.attachToTarget"),
                                          {{QStringLiteral("targetId"), target.value(QStringLiteral("targetId"))},
                                           {QStringLiteral("flatten"), true}});
        m_session = attached.value(QStringLiteral("sessionId")).toString();
        return !m_session.isEmpty();
    }

    QJsonObject page(const QString& method, const QJsonObject& params = {}) { return call(method, params, m_session); }

    // The value of a JavaScript expression in the page (promises awaited).
    QJsonValue eval(const QString& expression)
    {
        const QJsonObject r = page(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                                        {QStringLiteral("returnByValue"), true},
                                                                        {QStringLiteral("awaitPromise"), true}});
        return r.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
    }

    // Waits, within timeoutMs, until the expression is true.
    bool waitFor(const QString& expression, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (eval(expression).toBool())
                return true;
            QThread::msleep(25);
        }
        return false;
    }

    void setSize(int width, int height, bool mobile)
    {
        page(QStringLiteral("Emulation.setDeviceMetricsOverride"),
             {{QStringLiteral("width"), width}, {QStringLiteral("height"), height},
              {QStringLiteral("deviceScaleFactor"), 1}, {QStringLiteral("mobile"), mobile}});
        page(QStringLiteral("Emulation.setTouchEmulationEnabled"),
             {{QStringLiteral("enabled"), mobile}, {QStringLiteral("maxTouchPoints"), 1}});
    }

    void key(const QString& name, int code)
    {
        for (const char* type : {"keyDown", "keyUp"})
            page(QStringLiteral("Input.dispatchKeyEvent"),
                 {{QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("key"), name},
                  {QStringLiteral("code"), name}, {QStringLiteral("windowsVirtualKeyCode"), code}});
    }

    void swipe(int fromX, int toX, int y)
    {
        auto point = [](int x, int py) {
            return QJsonArray{QJsonObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), py}}};
        };
        page(QStringLiteral("Input.dispatchTouchEvent"),
             {{QStringLiteral("type"), QStringLiteral("touchStart")}, {QStringLiteral("touchPoints"), point(fromX, y)}});
        page(QStringLiteral("Input.dispatchTouchEvent"),
             {{QStringLiteral("type"), QStringLiteral("touchMove")}, {QStringLiteral("touchPoints"), point(toX, y)}});
        page(QStringLiteral("Input.dispatchTouchEvent"),
             {{QStringLiteral("type"), QStringLiteral("touchEnd")}, {QStringLiteral("touchPoints"), QJsonArray()}});
    }

    // Saves a screenshot when PELMARK_SCREENSHOT_DIR names a folder (to look at
    // the page by eye); nothing otherwise.
    void screenshot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("PELMARK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QJsonObject shot = page(QStringLiteral("Page.captureScreenshot"));
        QFile file(folder + u'/' + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray::fromBase64(shot.value(QStringLiteral("data")).toString().toLatin1()));
    }

  private:
    QProcess m_process;
    int m_toBrowser = -1;
    int m_fromBrowser = -1;
    int m_id = 0;
    QByteArray m_buffer;
    QString m_session;
};

QString js(const char* expression) { return QString::fromLatin1(expression); }

} // namespace

class TestBrowser : public QObject
{
    Q_OBJECT

  private slots:
    void demoSlideshowInTheBrowser();
    void namesAndLegendsReachTheBrowserExactly();
    void editedLegendInTheBrowser();
    void copiesAltTextKeyboardAndAddress();
};

void TestBrowser::demoSlideshowInTheBrowser()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/deps.sh --test installs it)");
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        QSKIP("php is not installed (scripts/deps.sh installs php-cli)");

    TestEnv env;
    QString error;
    QVERIFY2(ProgramFolder_Prepare(&error) && DemoWebsite_CreateIfMissing(&error), qPrintable(error));
    FakePrompter prompter;
    AppState app(prompter);
    QList<QUrl> opened;
    QObject::connect(&app.session, &AppSession::addressRequested, &app.session,
                     [&opened](const QUrl& url) { opened.append(url); });
    app.ApacheDocumentRoot = env.websitesFolder();
    app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(Loopback_FreePort());
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(DemoSlideshow_Path());
    app.ImageFileRecords = {ImageFileRecord()};
    QVERIFY(SlideShowProject_Open(app) && JavaFileList_Load(app));
    const int images = app.List1.count();
    QCOMPARE(images, 4);

    // The user's layout: three thumbnail columns, one second a picture.
    app.NumberOfColumns = 3;
    app.DisplayInterval = QStringLiteral("1000");
    prompter.clear();
    QVERIFY(SlideshowPreview_Click(app));
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.titles().join(u'|')));
    QCOMPARE(opened.size(), 1);
    QVERIFY(app.webServer.running());

    QTemporaryDir profile;
    Browser browser;
    QVERIFY(browser.start(chromium, profile.path()));
    QVERIFY(browser.openPage());
    browser.setSize(1280, 900, false);
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), opened.first().toString()}});
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('counter') && "
                               "document.getElementById('counter').textContent !== ''"),
                            kCallTimeoutMs));

    // The first picture, loaded through the server, with its legend.
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("1 / %1").arg(images));
    QVERIFY(browser.waitFor(js("document.getElementById('slide').complete && "
                               "document.getElementById('slide').naturalWidth > 0"),
                            10000));
    QVERIFY(browser.eval(js("document.getElementById('slide').src")).toString().endsWith(QStringLiteral(
        "/spring_meadow.jpg")));
    const QString legend = browser.eval(js("document.getElementById('legend').innerText")).toString();
    QVERIFY2(legend.contains(QStringLiteral("Spring: a meadow under a pale morning sun.")), qPrintable(legend));
    QVERIFY2(legend.contains(QStringLiteral("FileInfo: SPRING_MEADOW.JPG")), qPrintable(legend));
    QCOMPARE(browser.eval(js("document.getElementById('pagetitle').textContent")).toString(),
             QStringLiteral("Pelmark demo slideshow"));

    // One thumbnail per picture, three to a row as the linked style sheet says.
    QCOMPARE(browser.eval(js("document.querySelectorAll('#thumbnails img').length")).toInt(), images);
    QVERIFY(browser.waitFor(js("Array.prototype.every.call(document.querySelectorAll('#thumbnails img'), "
                               "function (i) { return i.complete && i.naturalWidth > 0; })"),
                            10000));
    QCOMPARE(browser.eval(js("getComputedStyle(document.getElementById('thumbnails')).width")).toString(),
             QStringLiteral("144px"));
    QCOMPARE(browser.eval(js("new Set(Array.prototype.map.call(document.querySelectorAll('#thumbnails img'), "
                             "function (i) { return i.offsetTop; })).size"))
                 .toInt(),
             2);
    // The layout values of the style sheet and the background picture.
    QCOMPARE(browser.eval(js("getComputedStyle(document.getElementById('subtitle')).top")).toString(),
             QStringLiteral("780px"));
    QCOMPARE(browser.eval(js("getComputedStyle(document.getElementById('autoStop')).color")).toString(),
             QStringLiteral("rgb(255, 255, 0)"));
    // The picture may fill the space between the legend and the subtitle, no wider than the legend.
    QCOMPARE(browser.eval(js("document.getElementById('slide').style.maxHeight")).toString(), QStringLiteral("673px"));
    QCOMPARE(browser.eval(js("document.getElementById('slide').style.maxWidth")).toString(), QStringLiteral("708px"));
    QVERIFY(browser.eval(js("document.getElementById('image').getBoundingClientRect().bottom <= "
                            "document.getElementById('subtitle').getBoundingClientRect().top"))
                .toBool());
    QVERIFY(browser.eval(js("new Promise(function (done) { var i = new Image(); "
                            "i.onload = function () { done(i.naturalHeight > 0); }; "
                            "i.onerror = function () { done(false); }; "
                            "i.src = '_layout/background_gradient.jpg'; })"))
                .toBool());
    browser.screenshot(QStringLiteral("desktop.png"));

    // "Auto" plays: the next picture after the interval, not at once.
    browser.eval(js("document.getElementById('autoStop').click()"));
    QCOMPARE(browser.eval(js("document.getElementById('autoStop').textContent")).toString(), QStringLiteral("Stop"));
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("1 / %1").arg(images));
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '2 / 4'"), 5000));
    QVERIFY(browser.eval(js("document.getElementById('legend').innerText")).toString().contains(
        QStringLiteral("Summer: green hills")));
    QVERIFY(browser.eval(js("document.getElementById('slide').src")).toString().endsWith(QStringLiteral(
        "/summer_hills.jpg")));

    // The keys step and stop the show; with replay the show starts over after the last picture.
    browser.key(QStringLiteral("End"), 35);
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(), QStringLiteral("4 / 4"));
    QCOMPARE(browser.eval(js("document.getElementById('autoStop').textContent")).toString(), QStringLiteral("Auto"));
    browser.eval(js("document.getElementById('autoStop').click()"));
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '1 / 4'"), 5000));
    browser.key(QStringLiteral("ArrowLeft"), 37);
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(), QStringLiteral("4 / 4"));
    QCOMPARE(browser.eval(js("document.getElementById('autoStop').textContent")).toString(), QStringLiteral("Auto"));
    browser.key(QStringLiteral("ArrowRight"), 39);
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(), QStringLiteral("1 / 4"));
    // A click on a thumbnail shows its picture; "Next" goes on from there.
    browser.eval(js("document.querySelectorAll('#thumbnails img')[2].click()"));
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(), QStringLiteral("3 / 4"));
    browser.eval(js("document.getElementById('next').click()"));
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(), QStringLiteral("4 / 4"));
    // The address names the picture shown, so a reload stays on it.
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#4"));
    browser.page(QStringLiteral("Page.reload"));
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && "
                               "document.getElementById('counter').textContent === '4 / 4'"),
                            kCallTimeoutMs));

    // A phone: one column, the picture within the screen above the thumbnails;
    // a swipe to the left shows the next picture. The page is opened afresh,
    // at its first picture.
    browser.setSize(390, 844, true);
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), opened.first().toString()}});
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && "
                               "document.getElementById('counter').textContent === '1 / 4' && "
                               "document.getElementById('slide').naturalWidth > 0"),
                            kCallTimeoutMs));
    QCOMPARE(browser.eval(js("getComputedStyle(document.getElementById('image')).position")).toString(),
             QStringLiteral("static"));
    QVERIFY(browser.eval(js("document.getElementById('slide').getBoundingClientRect().right <= 390")).toBool());
    QVERIFY(browser.eval(js("document.getElementById('thumbnails').getBoundingClientRect().top > "
                            "document.getElementById('slide').getBoundingClientRect().bottom"))
                .toBool());
    browser.screenshot(QStringLiteral("phone.png"));
    const int y = browser.eval(js("Math.round(document.getElementById('slide').getBoundingClientRect().top + 40)"))
                      .toInt();
    browser.swipe(300, 80, y);
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '2 / 4'"), 3000));
    browser.swipe(80, 300, y);
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '1 / 4'"), 3000));
}

void TestBrowser::namesAndLegendsReachTheBrowserExactly()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/deps.sh --test installs it)");
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        QSKIP("php is not installed (scripts/deps.sh installs php-cli)");

    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    fixture.images = {QStringLiteral("\u00c9t\u00e9 \u00e0 Paris.jpg"), QStringLiteral("Autumn.Valley.Jpg"),
                      QStringLiteral("plain.jpg")};
    const QString folder = fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/names"));
    FakePrompter prompter;
    AppState app(prompter);
    app.ProgramFolder = env.programFolder();
    QList<QUrl> opened;
    QObject::connect(&app.session, &AppSession::addressRequested, &app.session,
                     [&opened](const QUrl& url) { opened.append(url); });
    app.ApacheDocumentRoot = env.websitesFolder();
    app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(Loopback_FreePort());
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    QVERIFY(SlideShowProject_Open(app) && JavaFileList_Load(app));
    QCOMPARE(app.List1.items(), fixture.images);
    const QStringList legends{QStringLiteral("Anna M\u00fcller \u2013 caf\u00e9"), QStringLiteral("\u00c6r\u00f8 \u00a9"),
                              QStringLiteral("C:\\users\\x")};
    for (int i = 0; i < legends.size(); ++i)
        app.ImageFileRecords[ImageFileRecords_IndexOf(app, fixture.images.at(i))].Legend = legends.at(i);
    prompter.clear();
    QVERIFY(SlideshowPreview_Click(app));
    QCOMPARE(opened.size(), 1);

    QTemporaryDir profile;
    Browser browser;
    QVERIFY(browser.start(chromium, profile.path()));
    QVERIFY(browser.openPage());
    browser.setSize(1280, 900, false);
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), opened.first().toString()}});
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('counter') && "
                               "document.getElementById('counter').textContent !== ''"),
                            kCallTimeoutMs));
    // Every thumbnail loads: no picture is asked for by a wrong name.
    QVERIFY(browser.waitFor(js("Array.prototype.every.call(document.querySelectorAll('#thumbnails img'), "
                               "function (i) { return i.complete; })"),
                            10000));
    QCOMPARE(browser.eval(js("Array.prototype.filter.call(document.querySelectorAll('#thumbnails img'), "
                             "function (i) { return i.naturalWidth > 0; }).length"))
                 .toInt(),
             3);
    for (int i = 0; i < legends.size(); ++i) {
        browser.eval(QStringLiteral("jasSlideshow.show(%1)").arg(i));
        QVERIFY(browser.waitFor(js("document.getElementById('slide').complete && "
                                   "document.getElementById('slide').naturalWidth > 0"),
                                10000));
        QCOMPARE(browser.eval(js("jasSlideshow.images[jasSlideshow.current][0]")).toString(), fixture.images.at(i));
        const QString legend = browser.eval(js("document.getElementById('legend').innerText")).toString();
        QVERIFY2(legend.split(u'\n').first().trimmed() == legends.at(i), qPrintable(legend));
        QVERIFY2(legend.contains(QStringLiteral("FileInfo: ") + fixture.images.at(i).toUpper()), qPrintable(legend));
    }
}

void TestBrowser::editedLegendInTheBrowser()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/deps.sh --test installs it)");
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        QSKIP("php is not installed (scripts/deps.sh installs php-cli)");

    TestEnv env;
    QString error;
    QVERIFY2(ProgramFolder_Prepare(&error) && DemoWebsite_CreateIfMissing(&error), qPrintable(error));
    FakePrompter prompter;
    AppState app(prompter);
    QList<QUrl> opened;
    QObject::connect(&app.session, &AppSession::addressRequested, &app.session,
                     [&opened](const QUrl& url) { opened.append(url); });
    app.ApacheDocumentRoot = env.websitesFolder();
    app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(Loopback_FreePort());
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(DemoSlideshow_Path());
    app.ImageFileRecords = {ImageFileRecord()};
    QVERIFY(SlideShowProject_Open(app) && JavaFileList_Load(app));

    // The first picture's legend edited in the legend editor: an accent, a
    // dash outside ASCII and a "<" that is no tag, on two lines.
    const QString typed = QStringLiteral("Café au lait – 3 < 4") + QStringLiteral("\r\n") +
                          QStringLiteral("Second line é");
    LegendEditor editor(app);
    editor.load();
    QString box;
    QVERIFY(editor.selectLine(0, box));
    editor.boxEdited();
    editor.saveLine(typed);
    QVERIFY(editor.updateAndClose());
    prompter.clear();
    QVERIFY(SlideshowPreview_Click(app));
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.titles().join(u'|')));
    QCOMPARE(opened.size(), 1);

    QTemporaryDir profile;
    Browser browser;
    QVERIFY(browser.start(chromium, profile.path()));
    QVERIFY(browser.openPage());
    browser.setSize(1280, 900, false);
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), opened.first().toString()}});
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('legend') && "
                               "document.getElementById('legend').innerText !== ''"),
                            kCallTimeoutMs));
    const QString legend = browser.eval(js("document.getElementById('legend').innerText")).toString();
    QVERIFY2(legend.startsWith(QStringLiteral("Café au lait – 3 < 4\nSecond line é")), qPrintable(legend));
    browser.screenshot(QStringLiteral("edited-legend.png"));
}

// A saved slideshow with display copies: the page names the copies with their
// sizes, each picture's alt text is its legend, the thumbnails are buttons a
// visitor reaches with Tab and opens with Enter, and the address names the
// picture shown, so a link opens it and Back returns to the one before.
void TestBrowser::copiesAltTextKeyboardAndAddress()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/deps.sh --test installs it)");
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        QSKIP("php is not installed (scripts/deps.sh installs php-cli)");

    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    fixture.images = {QStringLiteral("p1.jpg"), QStringLiteral("p2.jpg"), QStringLiteral("p3.jpg"),
                      QStringLiteral("p4.jpg"), QStringLiteral("p5.jpg"), QStringLiteral("p6.jpg")};
    fixture.columns = 3;
    const QString folder = fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/keys"));
    for (int i = 0; i < fixture.images.size(); ++i) {
        QImage photo(i % 2 ? QSize(1200, 1800) : QSize(1800, 1200), QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(i * 50, 160, 200));
        QVERIFY(photo.save(folder + fixture.images.at(i), "jpeg", 85));
    }
    FakePrompter prompter;
    AppState app(prompter);
    DisplayCopyMaker_Attach(app, new GuiDisplayCopyMaker);
    app.ProgramFolder = env.programFolder();
    QList<QUrl> opened;
    QObject::connect(&app.session, &AppSession::addressRequested, &app.session,
                     [&opened](const QUrl& url) { opened.append(url); });
    app.ApacheDocumentRoot = env.websitesFolder();
    app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(Loopback_FreePort());
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    QVERIFY(SlideShowProject_Open(app) && JavaFileList_Load(app));
    const QStringList legends{QStringLiteral("A <b>red</b> roof<BR>in the rain"), QStringLiteral("legend."),
                              QStringLiteral("Caf\u00e9 &amp; 'friends'"), QStringLiteral("Four"),
                              QStringLiteral("Five"), QStringLiteral("Six")};
    for (int i = 0; i < legends.size(); ++i)
        app.ImageFileRecords[ImageFileRecords_IndexOf(app, fixture.images.at(i))].Legend = legends.at(i);
    app.SlideshowChanged = true;
    QVERIFY(SlideShowProject_Save(app));
    prompter.clear();
    QVERIFY(SlideshowPreview_Click(app));
    QCOMPARE(opened.size(), 1);
    const QString address = opened.first().toString();

    QTemporaryDir profile;
    Browser browser;
    QVERIFY(browser.start(chromium, profile.path()));
    QVERIFY(browser.openPage());
    browser.setSize(1280, 900, false);
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), address}});
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && "
                               "document.getElementById('counter').textContent === '1 / 6'"),
                            kCallTimeoutMs));
    // The copy for this screen, with its size, and the picture in the address.
    QVERIFY(browser.waitFor(js("document.getElementById('slide').currentSrc.indexOf('/_jas_img/m_p1.jpg') > 0"),
                            10000));
    QCOMPARE(browser.eval(js("document.getElementById('slide').getAttribute('fetchpriority')")).toString(),
             QStringLiteral("high"));
    QVERIFY(browser.eval(js("document.getElementById('slide').width > 0")).toBool());
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#1"));
    // Alt texts: the legend as plain text, the file name for the default legend.
    const QStringList alts{QStringLiteral("A red roof in the rain"), QStringLiteral("p2.jpg"),
                           QStringLiteral("Caf\u00e9 & 'friends'")};
    for (int i = 0; i < alts.size(); ++i) {
        browser.eval(QStringLiteral("jasSlideshow.show(%1)").arg(i));
        QCOMPARE(browser.eval(js("document.getElementById('slide').alt")).toString(), alts.at(i));
    }
    QCOMPARE(browser.eval(js("document.getElementById('legend').getAttribute('aria-live')")).toString(),
             QStringLiteral("polite"));
    // Thumbnails: lazily loaded copies with their sizes, each inside a button.
    QCOMPARE(browser.eval(js("document.querySelectorAll('#thumbnails button img[loading=lazy][width][height]')"
                             ".length"))
                 .toInt(),
             6);

    // Tab reaches every thumbnail in order; Enter opens the one reached.
    browser.eval(js("document.activeElement.blur(); document.getElementById('thumbnails')"
                    ".querySelector('button').focus()"));
    for (int i = 1; i < 5; ++i)
        browser.key(QStringLiteral("Tab"), 9);
    QCOMPARE(browser.eval(js("Array.prototype.indexOf.call(document.querySelectorAll('#thumbnails button'), "
                             "document.activeElement)"))
                 .toInt(),
             4);
    QVERIFY(browser.eval(js("getComputedStyle(document.activeElement).outlineStyle !== 'none'")).toBool());
    for (const char* type : {"keyDown", "keyUp"})
        browser.page(QStringLiteral("Input.dispatchKeyEvent"),
                     {{QStringLiteral("type"), QLatin1String(type)}, {QStringLiteral("key"), QStringLiteral("Enter")},
                      {QStringLiteral("code"), QStringLiteral("Enter")},
                      {QStringLiteral("windowsVirtualKeyCode"), 13}, {QStringLiteral("text"), QStringLiteral("\r")}});
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '5 / 6'"), 3000));
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#5"));
    browser.screenshot(QStringLiteral("copies-desktop.png"));

    // A link to picture 5 opens it; Next and then Back return to it.
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), QStringLiteral("about:blank")}});
    browser.page(QStringLiteral("Page.navigate"),
                 {{QStringLiteral("url"), address.section(u'#', 0, 0) + QStringLiteral("#5")}});
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('counter') && "
                               "document.getElementById('counter').textContent === '5 / 6'"),
                            kCallTimeoutMs));
    QVERIFY(browser.eval(js("document.getElementById('slide').currentSrc.indexOf('p5.jpg') > 0")).toBool());
    browser.eval(js("document.getElementById('next').click()"));
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(), QStringLiteral("6 / 6"));
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#6"));
    browser.eval(js("history.back()"));
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '5 / 6'"), 3000));
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#5"));

    // A phone: the picture fills the width, the copy it gets is no larger
    // than it needs, and nothing moves once the picture arrives.
    browser.setSize(390, 844, true);
    browser.page(QStringLiteral("Page.reload"));
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && "
                               "document.getElementById('slide').complete && "
                               "document.getElementById('slide').naturalWidth > 0"),
                            kCallTimeoutMs));
    QVERIFY(browser.eval(js("document.getElementById('slide').getBoundingClientRect().width > 300")).toBool());
    QVERIFY(browser.eval(js("document.getElementById('slide').getBoundingClientRect().right <= 390")).toBool());
    browser.screenshot(QStringLiteral("copies-phone.png"));
}

QTEST_GUILESS_MAIN(TestBrowser)
#include "tst_browser.moc"
