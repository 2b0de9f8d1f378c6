// What a visitor's browser gets from a saved slideshow of camera photos,
// measured by Lighthouse (from the npm registry, at a pinned version) in
// Debian's Chromium through PHP's own web server: scores, bytes on first
// load and layout shift, on the desktop and the mobile presets.

#include "app/appstate.h"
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
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

namespace {

// Debian's Chromium and PHP's server are found on the PATH; Lighthouse alone is pinned here, and
// lighthouse() reinstalls it whenever the installed package reports any other version.
constexpr const char* kLighthouseVersion = "12.8.2"; // the newest whose engines accept Debian 12's Node 18.19
// Twenty-six photos, so the saved slideshow has more thumbnails than fit in the first view and the
// byte limit below measures lazy loading rather than the whole folder.
constexpr int kPhotos = 26;
// What a visitor's browser may fetch for the first picture: page, script,
// style sheets, the picture and the thumbnails in view.
constexpr double kFirstLoadBytes = 200 * 1024;

// Sits beside the build's binary folder, not inside the test's scratch folders, so photos, the npm
// install and the JSON reports survive between runs and between tests.
QString cacheFolder()
{
    return QStringLiteral(PELMARK_BIN_DIR "/../lighthouse");
}

// A camera-size photo: sky-like gradients under fine grain, so that it weighs
// what a camera's file weighs (1 to 2 MB) and scales like one.
QImage cameraPhoto(int index, bool portrait)
{
    // Portrait and landscape keep the same 6-megapixel area, so each photo weighs about the same
    // whichever way it is turned.
    const int w = portrait ? 2000 : 3000;
    const int h = portrait ? 3000 : 2000;
    QImage image(w, h, QImage::Format_RGB32);
    // Seeding with the index makes each photo the same on every build, so a cached photo and a
    // freshly made one are interchangeable.
    QRandomGenerator random(1000 + index);
    // Base colours differ per photo; for index 0 they are 40, 60, 90 and for index 1 they are 77,
    // 113, 161, each kept well inside 0 to 255 before shade, wave and grain are added.
    const int r0 = 40 + (index * 37) % 160;
    const int g0 = 60 + (index * 53) % 150;
    const int b0 = 90 + (index * 71) % 140;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Shade runs from 0 at the top to 89 at the bottom, warming red and cooling blue downwards
        // like a sky.
        const int shade = y * 90 / h;
        for (int x = 0; x < w; ++x) {
            // bounded(17) gives 0 to 16, so grain is -8 to +8; this per-pixel noise keeps the JPEG
            // from compressing to a fraction of a camera file.
            const int grain = int(random.bounded(17u)) - 8;
            // A checkerboard of 150-pixel squares, alternately 0 and 20, shifted by the index so
            // neighbouring photos differ in phase.
            const int wave = ((x / 150 + y / 150 + index) % 2) * 20;
            line[x] = qRgb(qBound(0, r0 + shade - wave + grain, 255), qBound(0, g0 + x * 60 / w + grain, 255),
                           qBound(0, b0 - shade + wave + grain, 255));
        }
    }
    // A thick white ellipse gives each photo a sharp edge, which scaling must keep.
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 12));
    painter.drawEllipse(QPoint(w / 2, h / 2), w / 4, h / 5);
    return image;
}

// The photos are made once per build folder and reused by later runs.
QStringList photoFiles()
{
    const QString folder = cacheFolder() + QStringLiteral("/photos");
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < kPhotos; ++i) {
        // Zero-padded to two digits, photo_01 to photo_26, so names sort in order; the display
        // copy checked after saving is named after photo_01.
        const QString path = folder + QStringLiteral("/photo_%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(path)) {
            // Writing to a .part name and renaming only after a full write means an interrupted
            // run never leaves a truncated photo that the exists check would take as finished.
            QImageWriter writer(path + QStringLiteral(".part"), "jpeg");
            writer.setQuality(92);
            if (!writer.write(cameraPhoto(i, i % 3 == 1)) ||
                !QFile::rename(path + QStringLiteral(".part"), path))
                return {};
        }
        files.append(path);
    }
    return files;
}

// Lighthouse in the cache folder, installed by npm when missing; empty when
// it cannot be (no npm, no registry), with the reason.
QString lighthouse(QString* reason)
{
    const QString prefix = cacheFolder() + QStringLiteral("/npm");
    const QString program = prefix + QStringLiteral("/node_modules/.bin/lighthouse");
    const QString installed = prefix + QStringLiteral("/node_modules/lighthouse/package.json");
    // Reuses an earlier install only when its package.json names exactly the pinned version; a
    // missing or unreadable file falls through to a fresh install.
    QFile package(installed);
    if (package.open(QIODevice::ReadOnly) &&
        QJsonDocument::fromJson(package.readAll()).object().value(QStringLiteral("version")).toString() ==
            QLatin1String(kLighthouseVersion))
        return program;
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    // reason must point to a string; it is filled only on the two empty returns.
    if (npm.isEmpty()) {
        *reason = QStringLiteral("npm is not installed (scripts/deps.sh --test installs it)");
        return {};
    }
    QDir().mkpath(prefix);
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    // --prefix keeps the install inside the cache folder, so nothing global is touched and the
    // next run finds it there.
    install.start(npm, {QStringLiteral("install"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                        QStringLiteral("--prefix"), prefix,
                        QStringLiteral("lighthouse@") + QLatin1String(kLighthouseVersion)});
    // Ten minutes for the download; failure is also declared when npm exits zero but the program
    // link is absent.
    if (!install.waitForFinished(600000) || install.exitCode() != 0 || !QFileInfo::exists(program)) {
        *reason =
            QStringLiteral("lighthouse@%1 cannot be installed from the npm registry: %2")
                .arg(QLatin1String(kLighthouseVersion), QString::fromLocal8Bit(install.readAll()).right(400));
        return {};
    }
    return program;
}

// Every field starts at -1, so a run that times out, writes no report or lacks a metric fails the
// checks that need a score of 100 or a value of at least 0.
struct Measure
{
    double performance = -1;
    double accessibility = -1;
    double bestPractices = -1;
    double seo = -1;
    double bytes = -1;
    double cls = -1;
    double lcp = -1;
    double fcp = -1;
    double speedIndex = -1;
    double blocking = -1;
    // Filled from every audit in the report, whatever its category, that is scored binary and has
    // a score below 1.
    QStringList failing; // audits below full marks in the last three categories
};

Measure run(const QString& program, const QString& url, bool desktop, const QString& out)
{
    QProcess lh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lighthouse launches the browser named by CHROME_PATH, here the Chromium found on the PATH.
    env.insert(QStringLiteral("CHROME_PATH"), QStandardPaths::findExecutable(QStringLiteral("chromium")));
    lh.setProcessEnvironment(env);
    lh.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{url,
                     QStringLiteral("--output=json"),
                     QStringLiteral("--output-path=") + out,
                     QStringLiteral("--quiet"),
                     QStringLiteral("--only-categories=performance,accessibility,best-practices,seo"),
                     QStringLiteral("--chrome-flags=--headless=new --no-sandbox --disable-gpu")};
    if (desktop)
        args.append(QStringLiteral("--preset=desktop"));
    lh.start(program, args);
    Measure m;
    // Four minutes per run; on a timeout the Measure goes back with all its fields at -1.
    if (!lh.waitForFinished(240000)) {
        qWarning() << "lighthouse did not finish" << lh.readAll();
        return m;
    }
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "lighthouse wrote no report:" << lh.readAll().right(2000);
        return m;
    }
    const QJsonObject report = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject categories = report.value(QStringLiteral("categories")).toObject();
    // Scores are 0 to 1 in the report and come back as 0 to 100, for example 0.97 becomes 97; a
    // missing category defaults to -0.01, which becomes -1 like the Measure default.
    const auto score = [&](const char* id) {
        return categories.value(QLatin1String(id)).toObject().value(QStringLiteral("score")).toDouble(-0.01) *
               100;
    };
    m.performance = score("performance");
    m.accessibility = score("accessibility");
    m.bestPractices = score("best-practices");
    m.seo = score("seo");
    const QJsonObject audits = report.value(QStringLiteral("audits")).toObject();
    // numericValue is in bytes for the byte weight, unitless for layout shift and in milliseconds
    // for the timings, hence the divisions by 1024 and 1000 when printed.
    const auto value = [&](const char* id) {
        return audits.value(QLatin1String(id)).toObject().value(QStringLiteral("numericValue")).toDouble(-1);
    };
    m.bytes = value("total-byte-weight");
    m.cls = value("cumulative-layout-shift");
    m.lcp = value("largest-contentful-paint");
    m.fcp = value("first-contentful-paint");
    m.speedIndex = value("speed-index");
    m.blocking = value("total-blocking-time");
    for (auto it = audits.constBegin(); it != audits.constEnd(); ++it) {
        const QJsonObject a = it.value().toObject();
        const QJsonValue s = a.value(QStringLiteral("score"));
        const QString mode = a.value(QStringLiteral("scoreDisplayMode")).toString();
        // Audits scored on a scale or only informative are left out; a null score is not a double
        // and is skipped too.
        if (s.isDouble() && s.toDouble() < 1 && (mode == QStringLiteral("binary")))
            m.failing.append(it.key());
    }
    return m;
}

} // namespace

class TestLighthouse : public QObject
{
    Q_OBJECT

  private slots:
    void cameraSlideshowIsLightQuickAndAccessible();
};

void TestLighthouse::cameraSlideshowIsLightQuickAndAccessible()
{
    // Missing tools skip the test rather than fail it, so machines without the test dependencies
    // still pass the suite.
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        QSKIP("chromium is not installed (scripts/deps.sh --test installs it)");
    if (QStandardPaths::findExecutable(QStringLiteral("php")).isEmpty())
        QSKIP("php is not installed (scripts/deps.sh installs php-cli)");
    QString reason;
    const QString program = lighthouse(&reason);
    if (program.isEmpty())
        QSKIP(qPrintable(reason));
    const QStringList photos = photoFiles();
    QCOMPARE(photos.size(), kPhotos);

    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    // Clears the fixture's default images and legends so the slideshow holds exactly the generated
    // photos.
    fixture.images.clear();
    fixture.legends.clear();
    fixture.columns = 3;
    fixture.title = QStringLiteral("Alpine summer");
    for (const QString& photo : photos) {
        fixture.images.append(QFileInfo(photo).fileName());
        fixture.legends.append(
            QStringLiteral("Alpine meadow number %1 in the morning light.").arg(fixture.legends.size() + 1));
    }
    // The returned folder ends with a separator, as the plain concatenations with file names below
    // rely on.
    const QString folder = fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/alps"));
    // The website's shared icon, which every slideshow page links.
    QDir().mkpath(env.websitesFolder() + QStringLiteral("/site/_shared"));
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(QColor(40, 90, 160));
    // PNG data under the .ico name, enough for the browser's icon request to succeed instead of
    // returning an error.
    QVERIFY(icon.save(env.websitesFolder() + QStringLiteral("/site/_shared/favicon.ico"), "png"));
    for (const QString& photo : photos) {
        const QString target = folder + QFileInfo(photo).fileName();
        // QFile::copy refuses to overwrite, so any copy the fixture left under that name is
        // removed first.
        QFile::remove(target);
        QVERIFY(QFile::copy(photo, target));
    }

    FakePrompter prompter;
    AppState app(prompter);
    DisplayCopyMaker_Attach(app, new GuiDisplayCopyMaker);
    app.ProgramFolder = env.programFolder();
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    app.ImageFileRecords = {ImageFileRecord()};
    // Open and load, then save, the same path a user takes; the save writes the pages and the
    // scaled copies that the browser fetches.
    QVERIFY(SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app));
    QVERIFY(SlideShowProject_Save(app));
    // A scaled copy of the first photo proves the save produced display copies and does not point
    // the page at the camera originals.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("_jas_img/m_photo_01.jpg")));

    QProcess php;
    const int port = Loopback_FreePort();
    php.setProcessChannelMode(QProcess::MergedChannels);
    // PHP's built-in server with the websites folder as document root, bound to loopback on a free
    // port.
    php.start(QStandardPaths::findExecutable(QStringLiteral("php")),
              {QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-t"),
               env.websitesFolder()});
    QVERIFY(php.waitForStarted());
    const QString url = QStringLiteral("http://127.0.0.1:%1/site/slideshow/alps/_jas.php").arg(port);
    // waitForStarted only means the process exists, so the page is polled for up to ten seconds
    // until the server answers.
    QTRY_VERIFY_WITH_TIMEOUT(!Loopback_HttpGet(port, "/site/slideshow/alps/_jas.php").isEmpty(), 10000);

    qint64 originals = 0;
    for (const QString& photo : photos)
        originals += QFileInfo(photo).size();
    qInfo("%d photos of %.1f MB in all", kPhotos, originals / 1e6);
    // The reports stay beside the photos for a look at the details.
    QDir out(cacheFolder());
    bool passed = true;
    for (const bool desktop : {true, false}) {
        // Timings vary with whatever else the machine runs (Lighthouse asks
        // for several runs for that reason): the desktop gets up to three, and
        // the first that meets the bar counts; the phone, slower and more
        // variable, is judged on the median performance of three.
        bool met = false;
        QList<double> performance;
        for (int attempt = 1; attempt <= 3 && !met; ++attempt) {
            // One report name per preset, so each attempt overwrites the previous one and the last
            // run's report is what stays.
            const QString name = QStringLiteral("%1.json").arg(desktop ? "desktop" : "mobile");
            const Measure m = run(program, url, desktop, out.filePath(name));
            performance.append(m.performance);
            qInfo(
                "lighthouse %s %s, run %d: performance %.0f, accessibility %.0f, best practices %.0f, SEO "
                "%.0f; "
                "first load %.0f KB, CLS %.3f, FCP %.2f s, LCP %.2f s, speed index %.2f s, blocking %.0f ms; "
                "audits failed: %s",
                kLighthouseVersion, desktop ? "desktop" : "mobile", attempt, m.performance, m.accessibility,
                m.bestPractices, m.seo, m.bytes / 1024, m.cls, m.fcp / 1000, m.lcp / 1000,
                m.speedIndex / 1000, m.blocking, qPrintable(m.failing.join(QStringLiteral(", "))));
            // A value of -1 from a failed run fails every part; the byte limit is 200 KiB, 204,800
            // bytes, and the layout shift limit is 0.1.
            const bool rest = m.accessibility == 100 && m.bestPractices == 100 && m.seo == 100 &&
                              m.bytes >= 0 && m.bytes <= kFirstLoadBytes && m.cls >= 0 && m.cls <= 0.1;
            if (desktop) {
                met = rest && m.performance >= 95;
            } else if (!rest) {
                // On the phone a run that misses the fixed parts ends the attempts at once, since
                // a median of performance alone could not rescue it.
                break;
            } else if (performance.size() == 3) {
                // Sorted, index 1 is the median; runs scoring 88, 93 and 91 sort to 88, 91, 93,
                // and 91 meets the bar of 90.
                std::sort(performance.begin(), performance.end());
                qInfo("mobile performance, median of three: %.0f", performance.at(1));
                met = performance.at(1) >= 90;
            }
        }
        // Both presets are always measured, even after the desktop fails, so the log shows both
        // sets of figures.
        passed = passed && met;
    }
    // The server is stopped before the final verdict, which would leave the function on failure.
    php.terminate();
    php.waitForFinished();
    QVERIFY2(passed, "the slideshow misses the bar (scores and figures above)");
}

QTEST_GUILESS_MAIN(TestLighthouse)
#include "tst_lighthouse.moc"
