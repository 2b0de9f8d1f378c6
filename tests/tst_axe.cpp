// The visitor's page checked by axe-core (from the npm registry, at a pinned
// version) in Debian's Chromium through PHP's own web server: a saved
// slideshow on a desktop screen, on a phone and without JavaScript. Any
// violation fails; where axe cannot decide the contrast of a text because
// the page's gradient lies under it, the contrast is measured against every
// row of the gradient the text covers.

#include "app/appstate.h"
#include "browser.h"
#include "fakeprompter.h"
#include "images/guidisplaycopies.h"
#include "loopback.h"
#include "slideshow/displaycopies.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"
#include "slideshow/save.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Both the npm install argument and the installed check use this value, so changing it makes the
// next run install that version.
constexpr const char* kAxeVersion = "4.10.2";

QString cacheFolder()
{
    // PELMARK_BIN_DIR is set when the tests are built; the folder beside it survives between runs,
    // so npm runs once per version.
    return QStringLiteral(PELMARK_BIN_DIR "/../axe");
}

// axe-core's script, installed by npm into the build folder when missing;
// empty when it cannot be (no npm, no registry), with the reason.
QByteArray axeScript(QString* reason)
{
    const QString prefix = cacheFolder() + QStringLiteral("/npm");
    const QString package = prefix + QStringLiteral("/node_modules/axe-core/package.json");
    const QString script = prefix + QStringLiteral("/node_modules/axe-core/axe.min.js");
    // True only when package.json can be read and its "version" equals kAxeVersion exactly;
    // unreadable or malformed JSON yields an empty string and so a new install.
    const auto installed = [&] {
        QFile file(package);
        return file.open(QIODevice::ReadOnly) &&
               QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("version")).toString() ==
                   QLatin1String(kAxeVersion);
    };
    if (!installed()) {
        const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
        // Returning empty bytes with a reason makes the caller skip the test rather than fail it.
        if (npm.isEmpty()) {
            *reason = QStringLiteral("npm is not installed (scripts/deps.sh --test installs it)");
            return {};
        }
        QDir().mkpath(prefix);
        QProcess install;
        // Merged channels put npm's errors into readAll(), which is where the reason's text comes
        // from.
        install.setProcessChannelMode(QProcess::MergedChannels);
        // --prefix puts node_modules under the cache folder instead of the current one; --no-audit
        // and --no-fund leave out npm's extra checks and messages.
        install.start(npm, {QStringLiteral("install"), QStringLiteral("--no-audit"),
                            QStringLiteral("--no-fund"), QStringLiteral("--prefix"), prefix,
                            QStringLiteral("axe-core@") + QLatin1String(kAxeVersion)});
        // 240000 ms is four minutes. A timeout, a non-zero exit code or a version still not
        // matching after the run all fail, and only the last 400 characters of npm's output are
        // kept.
        if (!install.waitForFinished(240000) || install.exitCode() != 0 || !installed()) {
            *reason =
                QStringLiteral("axe-core@%1 cannot be installed from the npm registry: %2")
                    .arg(QLatin1String(kAxeVersion), QString::fromLocal8Bit(install.readAll()).right(400));
            return {};
        }
    }
    // Reached both after a fresh install and when the cached version already matched.
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = script + QStringLiteral(": ") + file.errorString();
        return {};
    }
    return file.readAll();
}

// The contrast of each text element named against the page's background: its
// gradient picture (repeated across, from the top of the page) and the
// background colour below it. [selector, worst ratio, ratio needed] each.
const char* const kGradientContrast = R"JS(
(function (selectors) {
    function channel(c) { c = c / 255; return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4); }
    function luminance(rgb) { return 0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2]); }
    function rgb(text) { return (text.match(/\d+(\.\d+)?/g) || [0, 0, 0]).slice(0, 3).map(Number); }
    var style = getComputedStyle(document.body);
    var base = rgb(style.backgroundColor);
    var url = /url\("?(.*?)"?\)/.exec(style.backgroundImage);
    var load = new Promise(function (done) {
        if (!url) { done(null); return; }
        var img = new Image();
        img.onload = function () { done(img); };
        img.onerror = function () { done(null); };
        img.src = url[1];
    });
    return load.then(function (img) {
        var rows = [];
        if (img) {
            var canvas = document.createElement("canvas");
            canvas.width = img.naturalWidth;
            canvas.height = img.naturalHeight;
            var context = canvas.getContext("2d");
            context.drawImage(img, 0, 0);
            var data = context.getImageData(0, 0, canvas.width, canvas.height).data;
            for (var y = 0; y < canvas.height; y++) {
                // The darkest and the lightest pixel of the row both count.
                var dark = 2, light = -1;
                for (var x = 0; x < canvas.width; x++) {
                    var i = (y * canvas.width + x) * 4;
                    var l = luminance([data[i], data[i + 1], data[i + 2]]);
                    dark = Math.min(dark, l);
                    light = Math.max(light, l);
                }
                rows.push([dark, light]);
            }
        }
        var below = luminance(base);
        return selectors.map(function (selector) {
            var element = document.querySelector(selector);
            if (!element) { return [selector, 0, 4.5]; }
            var s = getComputedStyle(element);
            var text = luminance(rgb(s.color));
            var box = element.getBoundingClientRect();
            var worst = 100;
            for (var y = Math.floor(box.top + scrollY); y <= Math.ceil(box.bottom + scrollY); y++) {
                var row = y >= 0 && y < rows.length ? rows[y] : [below, below];
                for (var k = 0; k < 2; k++) {
                    var hi = Math.max(text, row[k]), lo = Math.min(text, row[k]);
                    worst = Math.min(worst, (hi + 0.05) / (lo + 0.05));
                }
            }
            var size = parseFloat(s.fontSize);
            var bold = parseInt(s.fontWeight, 10) >= 700;
            return [selector, worst, size >= 24 || (bold && size >= 18.66) ? 3 : 4.5];
        });
    });
})
)JS";

// What one axe run found. Only violations fail the test; undecided and contrast are printed for
// information.
struct Check
{
    QStringList violations; // "rule: target" each
    QStringList undecided;  // what axe left open besides contrast over the gradient
    QStringList contrast;   // texts measured against the gradient: "target ratio"
    // Stays -1 when no result could be parsed, which the test tells apart from a run that passed
    // rules.
    int passes = -1;
};

Check runAxe(Browser& browser, const QByteArray& axe)
{
    Check check;
    // Injects axe-core into the page; the appended ";true" makes the evaluated expression end in a
    // plain value instead of whatever the script's last statement yields.
    browser.eval(QString::fromUtf8(axe) + QStringLiteral(";true"));
    // Only violations and incomplete results are asked for in detail; passes come back as a count.
    // Each rule is reduced to its id and its nodes' targets joined by spaces, and the whole is
    // returned as a JSON string and parsed here. A failed parse gives an empty object, so passes
    // stays -1.
    const QJsonObject result =
        QJsonDocument::fromJson(
            browser
                .eval(QStringLiteral(
                    "axe.run(document, {resultTypes: ['violations', 'incomplete']}).then(function (r) {"
                    " var brief = function (list) { return list.map(function (rule) { return {id: rule.id,"
                    " nodes: rule.nodes.map(function (n) { return n.target.join(' '); })}; }); };"
                    " return JSON.stringify({violations: brief(r.violations), incomplete: "
                    "brief(r.incomplete),"
                    " passes: r.passes.length}); })"))
                .toString()
                .toUtf8())
            .object();
    check.passes = result.value(QStringLiteral("passes")).toInt(-1);
    // One entry for each node: a rule "x" with nodes "a" and "b" gives "x: a" and "x: b".
    for (const QJsonValue& v : result.value(QStringLiteral("violations")).toArray())
        for (const QJsonValue& n : v.toObject().value(QStringLiteral("nodes")).toArray())
            check.violations.append(v.toObject().value(QStringLiteral("id")).toString() +
                                    QStringLiteral(": ") + n.toString());
    QJsonArray overGradient;
    // Undecided color-contrast nodes are set aside as selectors to be measured against the
    // gradient; any other undecided rule is only listed and fails nothing.
    for (const QJsonValue& v : result.value(QStringLiteral("incomplete")).toArray()) {
        const QString id = v.toObject().value(QStringLiteral("id")).toString();
        for (const QJsonValue& n : v.toObject().value(QStringLiteral("nodes")).toArray()) {
            if (id == QLatin1String("color-contrast"))
                overGradient.append(n);
            else
                check.undecided.append(id + QStringLiteral(": ") + n.toString());
        }
    }
    if (overGradient.isEmpty())
        return check;
    // Calls the measuring function with the selectors as a compact JSON array, for example
    // (function...)(["#title","#counter"]). It answers with one [selector, worst ratio, needed
    // ratio] row for each selector. The needed ratio is 3 for text of at least 24px, or bold text
    // of at least 18.66px, and 4.5 otherwise; a selector that matches nothing comes back with
    // ratio 0.
    const QJsonArray measured =
        browser
            .eval(QString::fromLatin1(kGradientContrast) + QStringLiteral("(") +
                  QString::fromUtf8(QJsonDocument(overGradient).toJson(QJsonDocument::Compact)) +
                  QStringLiteral(")"))
            .toArray();
    // For example ["#title", 5.12, 4.5] becomes "#title 5.12:1" and passes, while ["#x", 3.8, 4.5]
    // is also added as a violation.
    for (const QJsonValue& m : measured) {
        const QJsonArray row = m.toArray();
        const QString text =
            QStringLiteral("%1 %2:1").arg(row.at(0).toString()).arg(row.at(1).toDouble(), 0, 'f', 2);
        check.contrast.append(text);
        // The comparison is strict, so a ratio exactly equal to the one needed passes.
        if (row.at(1).toDouble() < row.at(2).toDouble())
            check.violations.append(
                QStringLiteral("color-contrast over the gradient (needs %1:1): ").arg(row.at(2).toDouble()) +
                text);
    }
    return check;
}

} // namespace

class TestAxe : public QObject
{
    Q_OBJECT

  private slots:
    void pageHasNoViolations_data();
    void pageHasNoViolations();
};

// The phone row's width of 390 is below the 760 used when sizing the browser; both desktop rows
// are above it.
void TestAxe::pageHasNoViolations_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("script");
    QTest::newRow("desktop") << 1280 << 900 << true;
    QTest::newRow("phone") << 390 << 844 << true;
    QTest::newRow("without JavaScript") << 1280 << 900 << false;
}

void TestAxe::pageHasNoViolations()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, script);
    // Missing tools skip the test, as a missing axe-core does below.
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        QSKIP("chromium is not installed (scripts/deps.sh --test installs it)");
    const QString phpProgram = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (phpProgram.isEmpty())
        QSKIP("php is not installed (scripts/deps.sh installs php-cli)");
    QString reason;
    const QByteArray axe = axeScript(&reason);
    if (axe.isEmpty())
        QSKIP(qPrintable(reason));

    // A saved slideshow as its user would leave it: title, subtitle,
    // copyright, legends with markup and the file information under them.
    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    // The fixture's default images are replaced by the eight named here, each with a legend
    // carrying <b> and <BR> markup.
    fixture.images.clear();
    fixture.title = QStringLiteral("Autumn in the hills");
    fixture.columns = 3;
    QStringList legends;
    for (int i = 1; i <= 8; ++i) {
        fixture.images.append(QStringLiteral("hills_%1.jpg").arg(i));
        legends.append(
            QStringLiteral("<b>Stop %1</b>: the path above the valley<BR>late in the afternoon").arg(i));
    }
    const QString folder = fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/hills"));
    QDir().mkpath(env.websitesFolder() + QStringLiteral("/site/_shared"));
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(40, 90, 160));
    // PNG data saved under the .ico name.
    QVERIFY(icon.save(env.websitesFolder() + QStringLiteral("/site/_shared/favicon.ico"), "png"));
    for (int i = 0; i < fixture.images.size(); ++i) {
        // i % 3 == 1 makes images 2, 5 and 8 portrait (1000×1500) and the rest landscape; the hue
        // steps by 30 from 20, so the first is 20 and the eighth 230.
        QImage photo(i % 3 == 1 ? QSize(1000, 1500) : QSize(1500, 1000), QImage::Format_RGB32);
        photo.fill(QColor::fromHsv(20 + i * 30, 140, 170));
        QVERIFY(photo.save(folder + fixture.images.at(i), "jpeg", 85));
    }
    FakePrompter prompter;
    AppState app(prompter);
    DisplayCopyMaker_Attach(app, new GuiDisplayCopyMaker);
    app.ProgramFolder = env.programFolder();
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    // Both opening the project and loading the Java file list must succeed before any legend can
    // be set.
    QVERIFY(SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app));
    for (int i = 0; i < legends.size(); ++i)
        app.ImageFileRecords[ImageFileRecords_IndexOf(app, fixture.images.at(i))].Legend = legends.at(i);
    app.frmPHP.txtReplace[1] = QStringLiteral(" Three days on foot, October 2026");
    app.frmPHP.txtReplace[2] = QStringLiteral(" &#169; 2026 Anna Berg");
    // Marked as changed before saving, as a user's edits would leave it.
    app.SlideshowChanged = true;
    QVERIFY(SlideShowProject_Save(app));

    QProcess php;
    const int port = Loopback_FreePort();
    php.setProcessChannelMode(QProcess::MergedChannels);
    // PHP's built-in server serves the websites folder as its document root on a loopback port.
    php.start(phpProgram, {QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(port),
                           QStringLiteral("-t"), env.websitesFolder()});
    QVERIFY(php.waitForStarted());
    // The server starts asynchronously, so the page is polled for up to 10 s until it answers with
    // a non-empty body.
    QTRY_VERIFY_WITH_TIMEOUT(!Loopback_HttpGet(port, "/site/slideshow/hills/_jas.php").isEmpty(), 10000);

    // A fresh Chromium profile for each run, removed with the QTemporaryDir.
    QTemporaryDir profile;
    Browser browser;
    QVERIFY(browser.start(chromium, profile.path()));
    QVERIFY(browser.openPage());
    // The third argument is true only for widths below 760, here the phone's 390.
    browser.setSize(width, height, width < 760);
    // Scripts are turned off before navigating, so the page loads as a visitor without JavaScript
    // gets it.
    if (!script)
        browser.page(QStringLiteral("Emulation.setScriptExecutionDisabled"),
                     {{QStringLiteral("value"), true}});
    browser.page(QStringLiteral("Page.navigate"),
                 {{QStringLiteral("url"),
                   QStringLiteral("http://127.0.0.1:%1/site/slideshow/hills/_jas.php").arg(port)}});
    // With scripts, the page is ready once the counter reads "1 / 8" and the slide image has
    // finished loading; without them, the pictures element is enough.
    QVERIFY(browser.waitFor(
        script ? js("document.readyState === 'complete' && document.getElementById('counter').textContent "
                    "=== '1 / 8' "
                    "&& document.getElementById('slide').complete")
               : js("document.readyState === 'complete' && !!document.getElementById('pictures')"),
        kCallTimeoutMs));

    if (!script) {
        // axe-core needs scripts to run: the page as a visitor without them
        // gets it (the <noscript> parts taken in, nothing that would run) is
        // saved and checked with them.
        QString html = browser.eval(js("document.documentElement.outerHTML")).toString();
        // The lazy match with DotMatchesEverything removes each script element, even one spanning
        // several lines; the noscript tags alone are removed, so their content becomes ordinary
        // markup.
        html.remove(QRegularExpression(QStringLiteral("<script\\b[^>]*>.*?</script>"),
                                       QRegularExpression::DotMatchesEverythingOption));
        html.remove(QRegularExpression(QStringLiteral("</?noscript>")));
        QFile copy(folder + QStringLiteral("_as_seen.htm"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        // outerHTML of the root element leaves out the doctype, so it is written back in front.
        copy.write("<!DOCTYPE html>\n" + html.toUtf8());
        copy.close();
        // Scripts are turned back on so axe can run; the saved copy has none of its own left.
        browser.page(QStringLiteral("Emulation.setScriptExecutionDisabled"),
                     {{QStringLiteral("value"), false}});
        browser.page(QStringLiteral("Page.navigate"),
                     {{QStringLiteral("url"),
                       QStringLiteral("http://127.0.0.1:%1/site/slideshow/hills/_as_seen.htm").arg(port)}});
        // Eight picture links and an empty counter show that the noscript version of the page is
        // the one loaded.
        QVERIFY(browser.waitFor(js("document.readyState === 'complete' && "
                                   "document.querySelectorAll('#pictures a').length === 8 && "
                                   "!document.getElementById('counter').textContent"),
                                kCallTimeoutMs));
    }
    const Check check = runAxe(browser, axe);
    // The server is stopped before the checks, since a failing QVERIFY returns from the function
    // at once.
    php.terminate();
    php.waitForFinished();
    qInfo("axe-core %s: %d rules passed; contrast over the gradient: %s; left undecided: %s", kAxeVersion,
          check.passes, qPrintable(check.contrast.join(QStringLiteral(", "))),
          qPrintable(check.undecided.isEmpty() ? QStringLiteral("nothing")
                                               : check.undecided.join(QStringLiteral(", "))));
    // Tells "axe ran and found nothing" apart from "axe gave no result", which would also leave
    // violations empty.
    QVERIFY2(check.passes > 0, "axe-core did not run");
    QVERIFY2(check.violations.isEmpty(), qPrintable(check.violations.join(QStringLiteral("\n"))));
}

// Runs under a QCoreApplication: the pages are drawn by Chromium, not by Qt windows.
QTEST_GUILESS_MAIN(TestAxe)
#include "tst_axe.moc"
