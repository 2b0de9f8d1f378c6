// The web slideshow in a real browser: the demo slideshow, previewed through
// Pelmark's own PHP server, driven in headless Chromium over its DevTools
// pipe. Skipped only when chromium or php is not installed.

#include "app/appstate.h"
#include "app/programfolder.h"
#include "browser.h"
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

// Five browser tests, each skipped when chromium or php is not on the PATH. The first four preview
// through the app's own server and learn the page address from the session's addressRequested
// signal; the last starts its own php server. Each starts a fresh Chromium with a throwaway
// profile.
class TestBrowser : public QObject
{
    Q_OBJECT

  private slots:
    // Plays the demo slideshow at desktop and at phone size: layout values, autoplay, keys,
    // thumbnails, the address hash and swipes.
    void demoSlideshowInTheBrowser();
    // Checks that file names with accents, spaces, several dots and a mixed-case extension, and
    // legends outside ASCII or with backslashes, reach the page unchanged.
    void namesAndLegendsReachTheBrowserExactly();
    // Checks that a legend changed through the legend editor shows in the browser with its line
    // break and literal characters.
    void editedLegendInTheBrowser();
    void copiesAltTextKeyboardAndAddress();
    void everyPictureWithoutScriptAndByAddress();
};

// Opens the demo slideshow, previews it with SlideshowPreview_Click, then drives the page that
// preview asked to open; every later check assumes the demo's four pictures.
void TestBrowser::demoSlideshowInTheBrowser()
{
    // findExecutable searches the PATH; an empty result means the program is missing, so the test
    // is skipped rather than failed.
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/deps.sh --test installs it)");
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        QSKIP("php is not installed (scripts/deps.sh installs php-cli)");

    // env supplies the websites folder used below as the server's document root.
    TestEnv env;
    QString error;
    // The && stops at the first failure, so the demo website is only created in a prepared program
    // folder; error then carries the reason as the failure text.
    QVERIFY2(ProgramFolder_Prepare(&error) && DemoWebsite_CreateIfMissing(&error), qPrintable(error));
    FakePrompter prompter;
    AppState app(prompter);
    // The preview does not open a browser itself here; the address it requests is collected, so
    // the test knows which URL to load. The session is the connection's context object.
    QList<QUrl> opened;
    QObject::connect(&app.session, &AppSession::addressRequested, &app.session,
                     [&opened](const QUrl& url) { opened.append(url); });
    app.ApacheDocumentRoot = env.websitesFolder();
    // The port comes from Loopback_FreePort rather than a fixed number.
    app.ApacheLocalServer = QStringLiteral("localhost:%1").arg(Loopback_FreePort());
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(DemoSlideshow_Path());
    // ImageFileRecords is reset to one default record before the project is opened, as in the
    // other tests that open a slideshow.
    app.ImageFileRecords = {ImageFileRecord()};
    // The && loads the file list only if the project opened.
    QVERIFY(SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app));
    const int images = app.List1.count();
    // The demo has four pictures; the literal counters such as '2 / 4' below depend on this.
    QCOMPARE(images, 4);

    // The user's layout: three thumbnail columns, one second a picture.
    app.NumberOfColumns = 3;
    // The interval is the string "1000", the one second named above; the 5000 ms wait for the
    // second picture leaves room for it.
    app.DisplayInterval = QStringLiteral("1000");
    prompter.clear();
    // The preview must succeed without a single prompter message; their titles joined with | serve
    // as the failure text.
    QVERIFY(SlideshowPreview_Click(app));
    QVERIFY2(prompter.messages.isEmpty(), qPrintable(prompter.titles().join(u'|')));
    // Exactly one address is requested, and the server that answers it must be running before the
    // browser starts.
    QCOMPARE(opened.size(), 1);
    QVERIFY(app.webServer.running());

    // The temporary directory is a fresh profile, removed when it goes out of scope, so no cache
    // or storage from another run reaches the page.
    QTemporaryDir profile;
    Browser browser;
    // start launches the found chromium with that profile; openPage must succeed before any page
    // command is sent.
    QVERIFY(browser.start(chromium, profile.path()));
    QVERIFY(browser.openPage());
    // A desktop window of 1280 by 900; the third argument is false here and true for the phone
    // sizes below.
    browser.setSize(1280, 900, false);
    // Loads the address the preview requested, with no hash, so the show starts at its first
    // picture.
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), opened.first().toString()}});
    // The page is only ready once its script has filled the counter; waiting for that keeps the
    // following evals from reading an unstarted show.
    QVERIFY(
        browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('counter') && "
                           "document.getElementById('counter').textContent !== ''"),
                        kCallTimeoutMs));

    // The first picture, loaded through the server, with its legend.
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("1 / %1").arg(images));
    // The picture may finish after the document does; a decoded width above zero shows the server
    // really delivered it, within 10000 ms.
    QVERIFY(browser.waitFor(js("document.getElementById('slide').complete && "
                               "document.getElementById('slide').naturalWidth > 0"),
                            10000));
    // The src ends in the first picture's file name, so picture 1 is spring_meadow.jpg.
    QVERIFY(browser.eval(js("document.getElementById('slide').src"))
                .toString()
                .endsWith(QStringLiteral("/spring_meadow.jpg")));
    // innerText keeps the rendered line breaks; contains is used because the legend also holds a
    // FileInfo line.
    const QString legend = browser.eval(js("document.getElementById('legend').innerText")).toString();
    QVERIFY2(legend.contains(QStringLiteral("Spring: a meadow under a pale morning sun.")),
             qPrintable(legend));
    // The FileInfo line gives the file name in capitals, here SPRING_MEADOW.JPG.
    QVERIFY2(legend.contains(QStringLiteral("FileInfo: SPRING_MEADOW.JPG")), qPrintable(legend));
    // The page title element carries the demo project's title.
    QCOMPARE(browser.eval(js("document.getElementById('pagetitle').textContent")).toString(),
             QStringLiteral("Pelmark demo slideshow"));

    // One thumbnail per picture, three to a row as the linked style sheet says.
    QCOMPARE(browser.eval(js("document.querySelectorAll('#thumbnails img').length")).toInt(), images);
    // complete is true for a failed load too, so naturalWidth above zero is what proves each
    // thumbnail arrived.
    QVERIFY(browser.waitFor(js("Array.prototype.every.call(document.querySelectorAll('#thumbnails img'), "
                               "function (i) { return i.complete && i.naturalWidth > 0; })"),
                            10000));
    // The container's computed width comes from the linked style sheet for three columns.
    QCOMPARE(browser.eval(js("getComputedStyle(document.getElementById('thumbnails')).width")).toString(),
             QStringLiteral("144px"));
    // Each distinct offsetTop is one row: four thumbnails at three a row make a row of three and a
    // row of one, so two distinct values.
    QCOMPARE(browser
                 .eval(js("new Set(Array.prototype.map.call(document.querySelectorAll('#thumbnails img'), "
                          "function (i) { return i.offsetTop; })).size"))
                 .toInt(),
             2);
    // The layout values of the style sheet and the background picture.
    QCOMPARE(browser.eval(js("getComputedStyle(document.getElementById('subtitle')).top")).toString(),
             QStringLiteral("780px"));
    // The Auto/Stop control's computed colour, yellow, comes from the style sheet.
    QCOMPARE(browser.eval(js("getComputedStyle(document.getElementById('autoStop')).color")).toString(),
             QStringLiteral("rgb(255, 255, 0)"));
    // The picture may fill the space between the legend and the subtitle, no wider than the legend.
    QCOMPARE(browser.eval(js("document.getElementById('slide').style.maxHeight")).toString(),
             QStringLiteral("673px"));
    // maxHeight and maxWidth are read from the inline style, not the computed one, so they are
    // values the page's script set from the legend and subtitle positions.
    QCOMPARE(browser.eval(js("document.getElementById('slide').style.maxWidth")).toString(),
             QStringLiteral("708px"));
    // The picture's box must end at or above the subtitle's top, 780px by the check above.
    QVERIFY(browser
                .eval(js("document.getElementById('image').getBoundingClientRect().bottom <= "
                         "document.getElementById('subtitle').getBoundingClientRect().top"))
                .toBool());
    // The promise resolves true only when the background picture loads with a height and false on
    // error; the relative path resolves against the page address, so the server must serve the
    // _layout folder.
    QVERIFY(browser
                .eval(js("new Promise(function (done) { var i = new Image(); "
                         "i.onload = function () { done(i.naturalHeight > 0); }; "
                         "i.onerror = function () { done(false); }; "
                         "i.src = '_layout/background_gradient.jpg'; })"))
                .toBool());
    // Saves a desktop screenshot of the first picture.
    browser.screenshot(QStringLiteral("desktop.png"));

    // "Auto" plays: the next picture after the interval, not at once.
    browser.eval(js("document.getElementById('autoStop').click()"));
    // Right after the click the button reads Stop while the counter still reads 1 / 4, which shows
    // Auto waits out the interval instead of stepping at once.
    QCOMPARE(browser.eval(js("document.getElementById('autoStop').textContent")).toString(),
             QStringLiteral("Stop"));
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("1 / %1").arg(images));
    // With a 1000 ms interval the second picture must come within 5000 ms, and the legend and src
    // below then belong to it.
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '2 / 4'"), 5000));
    QVERIFY(browser.eval(js("document.getElementById('legend').innerText"))
                .toString()
                .contains(QStringLiteral("Summer: green hills")));
    QVERIFY(browser.eval(js("document.getElementById('slide').src"))
                .toString()
                .endsWith(QStringLiteral("/summer_hills.jpg")));

    // The keys step and stop the show; with replay the show starts over after the last picture.
    browser.key(QStringLiteral("End"), 35);
    // End goes to the last picture and also stops the show, so the button reads Auto again.
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("4 / 4"));
    QCOMPARE(browser.eval(js("document.getElementById('autoStop').textContent")).toString(),
             QStringLiteral("Auto"));
    // Auto started at the last picture wraps to the first after the interval, which is the replay.
    browser.eval(js("document.getElementById('autoStop').click()"));
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '1 / 4'"), 5000));
    // ArrowLeft, key code 37, from picture 1 wraps back to 4 and leaves the show stopped.
    browser.key(QStringLiteral("ArrowLeft"), 37);
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("4 / 4"));
    QCOMPARE(browser.eval(js("document.getElementById('autoStop').textContent")).toString(),
             QStringLiteral("Auto"));
    // ArrowRight, key code 39, from picture 4 wraps to 1.
    browser.key(QStringLiteral("ArrowRight"), 39);
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("1 / 4"));
    // A click on a thumbnail shows its picture; "Next" goes on from there.
    browser.eval(js("document.querySelectorAll('#thumbnails img')[2].click()"));
    // Index 2 is the third thumbnail, so the counter reads 3 / 4.
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("3 / 4"));
    // Next continues from the clicked picture: 3 becomes 4.
    browser.eval(js("document.getElementById('next').click()"));
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("4 / 4"));
    // The address names the picture shown, so a reload stays on it.
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#4"));
    // A reload keeps the #4 hash, and the page must read it to come back on picture 4.
    browser.page(QStringLiteral("Page.reload"));
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && "
                               "document.getElementById('counter').textContent === '4 / 4'"),
                            kCallTimeoutMs));

    // A phone: one column, the picture within the screen above the thumbnails;
    // a swipe to the left shows the next picture. The page is opened afresh,
    // at its first picture.
    browser.setSize(390, 844, true);
    // The original address has no hash, so the fresh load starts at 1 / 4 even though picture 4
    // was shown before.
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), opened.first().toString()}});
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && "
                               "document.getElementById('counter').textContent === '1 / 4' && "
                               "document.getElementById('slide').naturalWidth > 0"),
                            kCallTimeoutMs));
    // On the narrow screen the picture's box is static, laid out in the page's flow above the
    // thumbnails.
    QCOMPARE(browser.eval(js("getComputedStyle(document.getElementById('image')).position")).toString(),
             QStringLiteral("static"));
    // 390 is the phone width set above, so the picture's right edge stays on the screen.
    QVERIFY(
        browser.eval(js("document.getElementById('slide').getBoundingClientRect().right <= 390")).toBool());
    // The thumbnails begin below the picture's bottom, not beside it.
    QVERIFY(browser
                .eval(js("document.getElementById('thumbnails').getBoundingClientRect().top > "
                         "document.getElementById('slide').getBoundingClientRect().bottom"))
                .toBool());
    browser.screenshot(QStringLiteral("phone.png"));
    // y lies 40 pixels below the picture's top, so the swipe starts and ends on the picture.
    const int y =
        browser.eval(js("Math.round(document.getElementById('slide').getBoundingClientRect().top + 40)"))
            .toInt();
    // From x 300 to x 80 at height y, a swipe to the left, brings picture 2.
    browser.swipe(300, 80, y);
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '2 / 4'"), 3000));
    // The reverse swipe, from x 80 to x 300, returns to picture 1.
    browser.swipe(80, 300, y);
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '1 / 4'"), 3000));
}

// Builds a fixture slideshow from awkward names, sets an awkward legend on each, previews it and
// checks each picture's file, name and legend in the page.
void TestBrowser::namesAndLegendsReachTheBrowserExactly()
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/deps.sh --test installs it)");
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        QSKIP("php is not installed (scripts/deps.sh installs php-cli)");

    TestEnv env;
    // The templates go into the test's program folder, which the app is pointed at below.
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    // An accented name with spaces, a name with two dots and the extension .Jpg, and a plain name.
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
    QVERIFY(SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app));
    // The loaded list must equal the fixture's names in the same order, which the index loops
    // below rely on.
    QCOMPARE(app.List1.items(), fixture.images);
    const QStringList legends{QStringLiteral("Anna M\u00fcller \u2013 caf\u00e9"),
                              QStringLiteral("\u00c6r\u00f8 \u00a9"), QStringLiteral("C:\\users\\x")};
    // ImageFileRecords_IndexOf finds each picture's record by its file name, so a legend lands on
    // its picture whatever the records' order.
    for (int i = 0; i < legends.size(); ++i)
        app.ImageFileRecords[ImageFileRecords_IndexOf(app, fixture.images.at(i))].Legend = legends.at(i);
    prompter.clear();
    // Only the preview's success and its single address are checked here, not the prompter
    // messages.
    QVERIFY(SlideshowPreview_Click(app));
    QCOMPARE(opened.size(), 1);

    QTemporaryDir profile;
    Browser browser;
    QVERIFY(browser.start(chromium, profile.path()));
    QVERIFY(browser.openPage());
    browser.setSize(1280, 900, false);
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), opened.first().toString()}});
    QVERIFY(
        browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('counter') && "
                           "document.getElementById('counter').textContent !== ''"),
                        kCallTimeoutMs));
    // Every thumbnail loads: no picture is asked for by a wrong name.
    QVERIFY(browser.waitFor(js("Array.prototype.every.call(document.querySelectorAll('#thumbnails img'), "
                               "function (i) { return i.complete; })"),
                            10000));
    // All three must have a decoded width; a picture asked for under a wrongly encoded name would
    // load as complete with a width of 0.
    QCOMPARE(browser
                 .eval(js("Array.prototype.filter.call(document.querySelectorAll('#thumbnails img'), "
                          "function (i) { return i.naturalWidth > 0; }).length"))
                 .toInt(),
             3);
    // jasSlideshow.show takes a zero-based index, so i picks the same picture as
    // fixture.images.at(i).
    for (int i = 0; i < legends.size(); ++i) {
        browser.eval(QStringLiteral("jasSlideshow.show(%1)").arg(i));
        QVERIFY(browser.waitFor(js("document.getElementById('slide').complete && "
                                   "document.getElementById('slide').naturalWidth > 0"),
                                10000));
        // The name the page holds for the current picture must equal the file name exactly.
        QCOMPARE(browser.eval(js("jasSlideshow.images[jasSlideshow.current][0]")).toString(),
                 fixture.images.at(i));
        const QString legend = browser.eval(js("document.getElementById('legend').innerText")).toString();
        // The legend's first rendered line, trimmed, must be the legend itself, so no escaping or
        // encoding shows in the text.
        QVERIFY2(legend.split(u'\n').first().trimmed() == legends.at(i), qPrintable(legend));
        // The FileInfo line is the name in capitals, e.g. Autumn.Valley.Jpg gives
        // AUTUMN.VALLEY.JPG.
        QVERIFY2(legend.contains(QStringLiteral("FileInfo: ") + fixture.images.at(i).toUpper()),
                 qPrintable(legend));
    }
}

// Opens the demo slideshow, replaces the first legend through the legend editor, previews and
// reads the legend back from the page.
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
    QVERIFY(SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app));

    // The first picture's legend edited in the legend editor: an accent, a
    // dash outside ASCII and a "<" that is no tag, on two lines.
    const QString typed =
        QStringLiteral("Café au lait – 3 < 4") + QStringLiteral("\r\n") + QStringLiteral("Second line é");
    LegendEditor editor(LegendServices_Of(app));
    editor.load();
    QString box;
    QVERIFY(editor.selectLine(0, box));
    editor.boxEdited();
    editor.saveLine(typed);
    // The change must be written back here, before the preview builds the page.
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
    // Waits for a non-empty legend, since the script fills it after load.
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('legend') && "
                               "document.getElementById('legend').innerText !== ''"),
                            kCallTimeoutMs));
    const QString legend = browser.eval(js("document.getElementById('legend').innerText")).toString();
    // The typed \r\n arrives as a single \n, the dash and accents survive, and < shows as itself;
    // startsWith because a FileInfo line follows.
    QVERIFY2(legend.startsWith(QStringLiteral("Café au lait – 3 < 4\nSecond line é")), qPrintable(legend));
    browser.screenshot(QStringLiteral("edited-legend.png"));
}

// A saved slideshow with display copies: the page names the copies with their
// sizes, each picture's alt text is its legend, the thumbnails are buttons a
// visitor reaches with Tab and opens with Enter, and the address names the
// picture shown, so a link opens it and Back returns to the one before.
void TestBrowser::copiesAltTextKeyboardAndAddress()
{
    // Six pictures in three columns, saved with display copies, exercise copy sizes, alt texts,
    // keyboard use and the address hash.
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
    // Three columns, so the six thumbnails form two rows.
    fixture.columns = 3;
    const QString folder = fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/keys"));
    for (int i = 0; i < fixture.images.size(); ++i) {
        // Even indexes are landscape 1800 by 1200, odd ones portrait 1200 by 1800: p1 landscape,
        // p2 portrait.
        QImage photo(i % 2 ? QSize(1200, 1800) : QSize(1800, 1200), QImage::Format_RGB32);
        // Hues step by 50 (0, 50 … 250), so each picture has its own colour.
        photo.fill(QColor::fromHsv(i * 50, 160, 200));
        // Each picture is written as JPEG at quality 85 under the fixture's file name.
        QVERIFY(photo.save(folder + fixture.images.at(i), "jpeg", 85));
    }
    FakePrompter prompter;
    AppState app(prompter);
    // With a display copy maker attached, saving the slideshow makes the resized copies the page
    // refers to.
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
    QVERIFY(SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app));
    // Legends with tags, a line break, the text "legend.", entities and quotes; picture 2's legend
    // is the one whose alt becomes the file name.
    const QStringList legends{QStringLiteral("A <b>red</b> roof<BR>in the rain"),
                              QStringLiteral("legend."),
                              QStringLiteral("Caf\u00e9 &amp; 'friends'"),
                              QStringLiteral("Four"),
                              QStringLiteral("Five"),
                              QStringLiteral("Six")};
    for (int i = 0; i < legends.size(); ++i)
        app.ImageFileRecords[ImageFileRecords_IndexOf(app, fixture.images.at(i))].Legend = legends.at(i);
    // The slideshow is marked changed before SlideShowProject_Save is called.
    app.SlideshowChanged = true;
    QVERIFY(SlideShowProject_Save(app));
    prompter.clear();
    QVERIFY(SlideshowPreview_Click(app));
    QCOMPARE(opened.size(), 1);
    // The address is kept so later loads can add a picture number after #.
    const QString address = opened.first().toString();

    QTemporaryDir profile;
    Browser browser;
    QVERIFY(browser.start(chromium, profile.path()));
    QVERIFY(browser.openPage());
    browser.setSize(1280, 900, false);
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), address}});
    // With the counter at 1 / 6 the script has started on the first picture.
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && "
                               "document.getElementById('counter').textContent === '1 / 6'"),
                            kCallTimeoutMs));
    // The copy for this screen, with its size, and the picture in the address.
    QVERIFY(browser.waitFor(
        js("document.getElementById('slide').currentSrc.indexOf('/_jas_img/m_p1.jpg') > 0"), 10000));
    // The main picture carries fetchpriority="high".
    QCOMPARE(browser.eval(js("document.getElementById('slide').getAttribute('fetchpriority')")).toString(),
             QStringLiteral("high"));
    // A width above zero read straight away means the size comes with the markup.
    QVERIFY(browser.eval(js("document.getElementById('slide').width > 0")).toBool());
    // The hash is one-based, #1, while jasSlideshow.show counts from 0.
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#1"));
    // Alt texts: the legend as plain text, the file name for the default legend.
    const QStringList alts{QStringLiteral("A red roof in the rain"), QStringLiteral("p2.jpg"),
                           QStringLiteral("Caf\u00e9 & 'friends'")};
    // show(0..2): tags are dropped and <BR> becomes a space, "legend." gives the file name p2.jpg,
    // and &amp; becomes &.
    for (int i = 0; i < alts.size(); ++i) {
        browser.eval(QStringLiteral("jasSlideshow.show(%1)").arg(i));
        QCOMPARE(browser.eval(js("document.getElementById('slide').alt")).toString(), alts.at(i));
    }
    // aria-live polite lets assistive technology announce a new legend without interrupting.
    QCOMPARE(browser.eval(js("document.getElementById('legend').getAttribute('aria-live')")).toString(),
             QStringLiteral("polite"));
    // Thumbnails: lazily loaded copies with their sizes, each inside a button.
    QCOMPARE(browser
                 .eval(js("document.querySelectorAll('#thumbnails button img[loading=lazy][width][height]')"
                          ".length"))
                 .toInt(),
             6);

    // Tab reaches every thumbnail in order; Enter opens the one reached.
    browser.eval(js("document.activeElement.blur(); document.getElementById('thumbnails')"
                    ".querySelector('button').focus()"));
    // Four Tabs (i from 1 to 4) move focus from the first thumbnail button, index 0, to index 4.
    for (int i = 1; i < 5; ++i)
        browser.key(QStringLiteral("Tab"), 9);
    // Focus must be on button 4, the fifth thumbnail.
    QCOMPARE(browser
                 .eval(js("Array.prototype.indexOf.call(document.querySelectorAll('#thumbnails button'), "
                          "document.activeElement)"))
                 .toInt(),
             4);
    // The focused button shows an outline, so keyboard users see where they are.
    QVERIFY(browser.eval(js("getComputedStyle(document.activeElement).outlineStyle !== 'none'")).toBool());
    // Enter is sent as a keyDown and keyUp pair with code 13 and the text \r a real Enter key
    // carries.
    for (const char* type : {"keyDown", "keyUp"})
        browser.page(QStringLiteral("Input.dispatchKeyEvent"),
                     {{QStringLiteral("type"), QLatin1String(type)},
                      {QStringLiteral("key"), QStringLiteral("Enter")},
                      {QStringLiteral("code"), QStringLiteral("Enter")},
                      {QStringLiteral("windowsVirtualKeyCode"), 13},
                      {QStringLiteral("text"), QStringLiteral("\r")}});
    // Button 4 opens picture 5 of 6 and puts #5 in the address.
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '5 / 6'"), 3000));
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#5"));
    browser.screenshot(QStringLiteral("copies-desktop.png"));

    // A link to picture 5 opens it; Next and then Back return to it.
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), QStringLiteral("about:blank")}});
    // The blank page comes first because a load that changes only the hash would not reload the
    // page; this way #5 is read on a fresh load.
    browser.page(QStringLiteral("Page.navigate"),
                 {{QStringLiteral("url"), address.section(u'#', 0, 0) + QStringLiteral("#5")}});
    QVERIFY(
        browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('counter') && "
                           "document.getElementById('counter').textContent === '5 / 6'"),
                        kCallTimeoutMs));
    // currentSrc holds p5.jpg, so the copy shown belongs to picture 5.
    QVERIFY(browser.eval(js("document.getElementById('slide').currentSrc.indexOf('p5.jpg') > 0")).toBool());
    browser.eval(js("document.getElementById('next').click()"));
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("6 / 6"));
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#6"));
    // Next added a history entry for #6, so Back returns to #5 and the page follows the hash.
    browser.eval(js("history.back()"));
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '5 / 6'"), 3000));
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#5"));

    // A phone: the picture fills the width, the copy it gets is no larger
    // than it needs, and nothing moves once the picture arrives.
    browser.setSize(390, 844, true);
    // The reload after the resize lets the page pick its copy for the phone size; the #5 hash
    // stays.
    browser.page(QStringLiteral("Page.reload"));
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && "
                               "document.getElementById('slide').complete && "
                               "document.getElementById('slide').naturalWidth > 0"),
                            kCallTimeoutMs));
    // More than 300 of the 390 pixels wide, so the picture fills the width.
    QVERIFY(
        browser.eval(js("document.getElementById('slide').getBoundingClientRect().width > 300")).toBool());
    QVERIFY(
        browser.eval(js("document.getElementById('slide').getBoundingClientRect().right <= 390")).toBool());
    browser.screenshot(QStringLiteral("copies-phone.png"));
}

// Without JavaScript the visitor gets a list of every picture: thumbnails
// linking to the display copies, legends as text, no dead controls. With it,
// an address naming no picture shows the first, a link to a picture names it
// in the title, and the skip link moves to the picture without changing it.
void TestBrowser::everyPictureWithoutScriptAndByAddress()
{
    // Serves a saved 14-picture slideshow with php directly, first with scripts off, then on, to
    // check the list, the hash handling, titles and share tags.
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/deps.sh --test installs it)");
    // The php path is kept, as this test starts its own server.
    const QString phpProgram = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (phpProgram.isEmpty())
        QSKIP("php is not installed (scripts/deps.sh installs php-cli)");

    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    // The fixture's own pictures are cleared before the fourteen below are added.
    fixture.images.clear();
    fixture.title = QStringLiteral("Harbour walk");
    QStringList legends;
    // Names run from "walk 01.jpg" to "walk 14.jpg" (two digits, zero-padded); each legend has an
    // &amp; entity.
    for (int i = 1; i <= 14; ++i) {
        fixture.images.append(QStringLiteral("walk %1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        legends.append(QStringLiteral("Boats &amp; nets, stop %1").arg(i));
    }
    // Two columns.
    fixture.columns = 2;
    const QString folder = fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/walk"));
    for (int i = 0; i < fixture.images.size(); ++i) {
        // Where i % 3 is 1 (i = 1, 4, 7, 10, 13) the picture is portrait 900 by 1350; the rest are
        // landscape.
        QImage photo(i % 3 == 1 ? QSize(900, 1350) : QSize(1350, 900), QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(i * 25, 150, 190));
        QVERIFY(photo.save(folder + fixture.images.at(i), "jpeg", 85));
    }
    FakePrompter prompter;
    AppState app(prompter);
    // Display copies are made on save, as in the previous test.
    DisplayCopyMaker_Attach(app, new GuiDisplayCopyMaker);
    app.ProgramFolder = env.programFolder();
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    QVERIFY(SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app));
    for (int i = 0; i < legends.size(); ++i)
        app.ImageFileRecords[ImageFileRecords_IndexOf(app, fixture.images.at(i))].Legend = legends.at(i);
    app.SlideshowChanged = true;
    // No preview is run here: the saved files are served as they are.
    QVERIFY(SlideShowProject_Save(app));

    QProcess php;
    const int port = Loopback_FreePort();
    php.setProcessChannelMode(QProcess::MergedChannels);
    php.start(phpProgram, {QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(port),
                           QStringLiteral("-t"), env.websitesFolder()});
    // waitForStarted only means the process launched, not that it is listening, hence the retry
    // below.
    QVERIFY(php.waitForStarted());
    const QByteArray path("/site/slideshow/walk/");
    // QTRY_VERIFY_WITH_TIMEOUT repeats the request until _jas.php answers or 10000 ms pass.
    QTRY_VERIFY_WITH_TIMEOUT(!Loopback_HttpGet(port, path + "_jas.php").isEmpty(), 10000);
    // The page address is built from the same port and path as the probe.
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(port) + QString::fromLatin1(path) +
                            QStringLiteral("_jas.php");

    QTemporaryDir profile;
    Browser browser;
    QVERIFY(browser.start(chromium, profile.path()));
    QVERIFY(browser.openPage());
    browser.setSize(1280, 900, false);
    // Scripts are turned off before the load, so the page is seen as a visitor without JavaScript
    // sees it.
    browser.page(QStringLiteral("Emulation.setScriptExecutionDisabled"), {{QStringLiteral("value"), true}});
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), address}});
    // The wait is on the #pictures list, not the counter, which stays empty without the script.
    QVERIFY(browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('pictures')"),
                            kCallTimeoutMs));
    // Either the slideshow object does not exist or its counter is empty; anything else means the
    // script ran.
    QVERIFY2(browser.eval(js("typeof window.jasSlideshow")).toString() == QStringLiteral("undefined") ||
                 browser.eval(js("document.getElementById('counter').textContent")).toString().isEmpty(),
             "the page's script ran");
    browser.screenshot(QStringLiteral("noscript.png"));
    // One entry a picture, in order, each a link to a picture with its legend.
    const QJsonArray entries =
        browser
            .eval(js("Array.prototype.map.call(document.querySelectorAll('#pictures a'), "
                     "function (a) { return [a.getAttribute('href'), "
                     "a.querySelector('img').getAttribute('src'), a.textContent, "
                     "a.getBoundingClientRect().height]; })"))
            .toArray();
    // One link for each of the 14 pictures, in order.
    QCOMPARE(entries.size(), fixture.images.size());
    // Each entry holds the link's href, its image's src, its text and its rendered height.
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonArray e = entries.at(i).toArray();
        // The text has &amp; decoded to &, and i + 1 is the one-based stop number.
        QCOMPARE(e.at(2).toString(), QStringLiteral("Boats & nets, stop %1").arg(i + 1));
        QVERIFY(e.at(3).toDouble() > 20); // shown, not hidden
        // Part 0, the link, and part 1, the thumbnail, are both fetched below the slideshow's path
        // on the server.
        for (const int part : {0, 1}) {
            const QByteArray reply = Loopback_HttpGet(port, path + e.at(part).toString().toLatin1());
            // The status line within the first 16 bytes must hold " 200 ", and the body after the
            // blank header line must start with FF D8, the JPEG start marker.
            QVERIFY2(reply.left(16).contains(" 200 ") && reply.contains("\r\n\r\n\xFF\xD8"),
                     qPrintable(e.at(part).toString()));
        }
    }
    // The controls that need the script are not shown, and nothing covers the list.
    for (const char* id : {"navigation", "autostop", "legend", "thumbnails"})
        QCOMPARE(browser
                     .eval(QStringLiteral("getComputedStyle(document.getElementById('%1')).display")
                               .arg(QLatin1String(id)))
                     .toString(),
                 QStringLiteral("none"));
    // The list begins at or below the bottom of the picture box, so nothing covers it.
    QVERIFY(browser
                .eval(js("document.getElementById('pictures').getBoundingClientRect().top >= "
                         "document.getElementById('image').getBoundingClientRect().bottom"))
                .toBool());

    // With the script: an address naming no picture shows the first and says so.
    browser.page(QStringLiteral("Emulation.setScriptExecutionDisabled"), {{QStringLiteral("value"), false}});
    // The blank page first forces a full load of the hashed address.
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), QStringLiteral("about:blank")}});
    // #99 is past the 14 pictures, so the page must fall back to 1 / 14.
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), address + QStringLiteral("#99")}});
    QVERIFY(
        browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('counter') && "
                           "document.getElementById('counter').textContent === '1 / 14'"),
                        kCallTimeoutMs));
    // The hash is rewritten to #1 to name the picture actually shown.
    QCOMPARE(browser.eval(js("location.hash")).toString(), QStringLiteral("#1"));
    // For this fallback the title is the slideshow title alone, unlike the titles for #3 and #7
    // below.
    QCOMPARE(browser.eval(js("document.title")).toString(), QStringLiteral("Harbour walk"));
    // Shared, the page names itself and its first picture by full addresses
    // (made on the server where the website's address is not known).
    QCOMPARE(
        browser.eval(js("document.querySelector('link[rel=canonical]').getAttribute('href')")).toString(),
        address);
    // section(u'/', 0, -2) drops "_jas.php" from the address; the copy name keeps its space as
    // %20, giving .../walk/_jas_img/m_walk%2001.jpg.
    QCOMPARE(browser.eval(js("document.querySelector('meta[property=\"og:image\"]').content")).toString(),
             address.section(u'/', 0, -2) + QStringLiteral("/_jas_img/m_walk%2001.jpg"));
    // The browser chose the WebP copy: currentSrc ends in .webp.
    QVERIFY(browser.waitFor(js("/\\.webp$/.test(document.getElementById('slide').currentSrc)"), 10000));
    // Typed into the address bar: the same.
    browser.eval(js("location.hash = '#3'"));
    // A hash set in the open page switches the picture without a reload.
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '3 / 14'"), 3000));
    // The title reads slideshow title - legend (number/total).
    QCOMPARE(browser.eval(js("document.title")).toString(),
             QStringLiteral("Harbour walk - Boats & nets, stop 3 (3/14)"));
    // #99 set in the open page also falls back to the first picture and puts #1 back in the
    // address.
    browser.eval(js("location.hash = '#99'"));
    QVERIFY(browser.waitFor(js("document.getElementById('counter').textContent === '1 / 14' && "
                               "location.hash === '#1'"),
                            3000));
    // A link to a picture opens it and names it in the title.
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), QStringLiteral("about:blank")}});
    // The blank page first again, so #7 is read on a fresh load.
    browser.page(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), address + QStringLiteral("#7")}});
    QVERIFY(
        browser.waitFor(js("document.readyState === 'complete' && !!document.getElementById('counter') && "
                           "document.getElementById('counter').textContent === '7 / 14'"),
                        kCallTimeoutMs));
    // The picture is named in the title at once on load, not only after a change.
    QCOMPARE(browser.eval(js("document.title")).toString(),
             QStringLiteral("Harbour walk - Boats & nets, stop 7 (7/14)"));
    // The skip link leads to the picture and leaves it as it is.
    browser.eval(js("document.querySelector('a.skip').click()"));
    // The hash becomes #image, a target that is no picture number.
    QVERIFY(browser.waitFor(js("location.hash === '#image'"), 3000));
    // The counter stays 7 / 14: #image does not change the picture.
    QCOMPARE(browser.eval(js("document.getElementById('counter').textContent")).toString(),
             QStringLiteral("7 / 14"));
    // The next pictures come as WebP too, fetched ahead without a <picture>.
    browser.eval(js("document.getElementById('next').click()"));
    // Next shows picture 8 as the WebP copy, whose name is the JPEG copy's name with .webp added.
    QVERIFY(
        browser.waitFor(js("document.getElementById('slide').complete && "
                           "/m_walk%2008\\.jpg\\.webp$/.test(document.getElementById('slide').currentSrc)"),
                        5000));
    // The php server is stopped and awaited so it does not keep running after the test.
    php.terminate();
    php.waitForFinished();
}

// QTEST_GUILESS_MAIN builds main() around a QCoreApplication and runs every private slot as a
// test.
QTEST_GUILESS_MAIN(TestBrowser)
#include "tst_browser.moc"
