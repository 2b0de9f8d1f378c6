/*
 * Drives the pelmark-cli program as a separate process and checks its exit code, standard output,
 * standard error and what it leaves in the slideshow folder. Each test builds a fresh TestEnv, and
 * most put a slideshow into it through makeSlideshow. The SlideshowFixture fields make that
 * slideshow current, outdated, broken or short of images. Usage errors are expected to end with
 * exit code 2 and the usage text, failures on a folder with 1, and success with 0. The last test
 * copies the program binary alone into another folder so it runs without its tools module.
 */
#include "processrun.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

using Run = ProcessRun;

// pelmark-cli as a user runs it, in the test's isolated home and program folder.
Run cli(const QStringList& args)
{
    // The returned run carries exitCode, out and err, which are all the tests inspect.
    return Cli_Run(args);
}

// Installs the slideshow templates into the program folder before the fixture builds the slideshow
// under the websites folder. Callers append file names straight to the returned path, as in folder
// + "_jas.js".
QString makeSlideshow(const TestEnv& env, const SlideshowFixture& fixture)
{
    SlideshowFixture::installTemplates(env.programFolder());
    return fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/show"));
}

} // namespace

// Each private slot is one test; for a slot x, QtTest first runs x_data to fill the rows that x
// reads with QFETCH.
class TestCli : public QObject
{
    Q_OBJECT

  private slots:
    void commandLineErrors_data();
    void commandLineErrors();
    void helpAndVersion();
    void openReportsACurrentSlideshow();
    void saveWritesTheSlideshow();
    void openRepairsAnOldSlideshow();
    void openStartsNoDesktopProgram();
    void openFailures_data();
    void openFailures();
    void withoutTheToolsModule();
};

// The message column holds only the text after the "pelmark-cli: " prefix, which commandLineErrors
// adds before comparing.
void TestCli::commandLineErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList() << QStringLiteral("no command given");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")}
                                     << QStringLiteral("unknown command 'frobnicate'");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--maybe"), QStringLiteral("open"),
                                                   QStringLiteral("x")}
                                    << QStringLiteral("unknown option '--maybe'");
    QTest::newRow("open without folder")
        << QStringList{QStringLiteral("open")} << QStringLiteral("open needs exactly one FOLDER");
    QTest::newRow("yes and no") << QStringList{QStringLiteral("--yes"), QStringLiteral("--no"),
                                               QStringLiteral("open"), QStringLiteral("x")}
                                << QStringLiteral("--yes and --no cannot be given together");
}

void TestCli::commandLineErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    TestEnv env;
    const Run r = cli(args);
    // Exit code 2 marks a usage error, apart from the 1 that openFailures expects when a valid
    // command fails on its folder. The message must also be followed by the usage text on standard
    // error.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.startsWith(QStringLiteral("pelmark-cli: ") + message), qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("Usage: pelmark-cli")));
}

// Both answers go to standard output with exit code 0, unlike the usage text of a command-line
// error, which goes to standard error.
void TestCli::helpAndVersion()
{
    TestEnv env;
    Run r = cli({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains(QStringLiteral("save FOLDER")));
    r = cli({QStringLiteral("--version")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("pelmark-cli ")));
}

void TestCli::openReportsACurrentSlideshow()
{
    TestEnv env;
    // A default fixture gives a slideshow that needs no repair, with three images all listed in
    // it.
    const QString folder = makeSlideshow(env, SlideshowFixture());
    // The script is read before the run so the comparisons below can show two things. Open must
    // leave _jas.js byte for byte as it was, and it must write the same bytes into _jas.js_old.
    const QByteArray js = readBytes(folder + QStringLiteral("_jas.js"));
    const Run r = cli({QStringLiteral("open"), folder});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(
                 QStringLiteral("Images in the folder: 3\nImages in the slideshow: 3\nRepairs made: none\n"
                                "Result: opened\n")),
             qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QStringLiteral("SYSTEM FILES OK !")), qPrintable(r.out));
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js")), js);
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old")), js);
}

void TestCli::saveWritesTheSlideshow()
{
    TestEnv env;
    SlideshowFixture fixture;
    // The first legend holds a non-ASCII letter, which the saved script must carry as the HTML
    // entity &aelig;.
    fixture.legends = QStringList{QStringLiteral("Fjord \u00e6 at dawn."), QStringLiteral("Second."),
                                  QStringLiteral("Third!")};
    const QString folder = makeSlideshow(env, fixture);
    // The removal of index.htm is not checked, but c.jpg must really go. The folder then holds two
    // images, and the saved script must list only a.jpg and b.jpg, with index.htm written again.
    QFile::remove(folder + QStringLiteral("index.htm"));
    QVERIFY(QFile::remove(folder + QStringLiteral("c.jpg")));

    const Run r = cli({QStringLiteral("--yes"), QStringLiteral("save"), folder});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(
                 QStringLiteral("Images in the folder: 2\nImages in the slideshow: 2\nRepairs made: none\n"
                                "Result: opened and saved\n")),
             qPrintable(r.out + r.err));
    const QByteArray js = readBytes(folder + QStringLiteral("_jas.js"));
    // Each entry starts with the file name and a legend that ends in a small FileInfo line with
    // the name in capitals. The previous entry ends with an empty string, and entries are
    // separated by CRLF, as the b.jpg check shows.
    QVERIFY(js.contains(
        "[\"a.jpg\",\"Fjord &aelig; at dawn.<br><font style='font-size:10px'><i>FileInfo: </i><b>A.JPG</b>"));
    QVERIFY(js.contains("\", \"\"],\r\n[\"b.jpg\",\"Second.<br>"));
    QVERIFY(!js.contains("c.jpg"));
    // The saved script keeps the replay call commented out.
    QVERIFY(js.contains("//this.stopSlideshow();//Disable replay"));
    QVERIFY(QFile::exists(folder + QStringLiteral("index.htm")));
}

void TestCli::openRepairsAnOldSlideshow()
{
    TestEnv env;
    SlideshowFixture fixture;
    // Giving the CSS eleven extra bytes and leaving out the favicon makes a slideshow that open
    // must repair. The CSS repair is reported by its own line.
    fixture.cssExtraBytes = 11;
    fixture.noFavicon = true;
    const QString folder = makeSlideshow(env, fixture);
    const Run r = cli({QStringLiteral("open"), folder});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Repairs made: yes")), qPrintable(r.out + r.err));
    QVERIFY(r.out.contains(QStringLiteral("CSS FILES CORRECTED !")));
}

void TestCli::openStartsNoDesktopProgram()
{
    // A page of the wrong length is replaced by the default page, which the
    // window version shows in the text viewer; the console prints its path.
    TestEnv env;
    SlideshowFixture fixture;
    fixture.extraPageLine = true;
    const QString folder = makeSlideshow(env, fixture);
    // The viewer is a shell script that only creates this marker file. If the marker is still
    // absent at the end, the configured TextViewer was never started.
    const QString marker = env.root() + QStringLiteral("/viewer-started");
    const QString viewer =
        env.writeFile(QStringLiteral("viewer.sh"), "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    QFile::setPermissions(viewer, QFile::permissions(viewer) | QFileDevice::ExeOwner);
    // The setting is written under the test's isolated home, so the user's own configuration is
    // not touched.
    env.writeFile(QStringLiteral("home/.config/Pelmark/Pelmark.ini"),
                  "[User]\nTextViewer=" + viewer.toUtf8() + "\n");
    const Run r = cli({QStringLiteral("open"), folder});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("USING DEFAULT SYSTEM FILES !")), qPrintable(r.out));
    const qsizetype at = r.out.indexOf(QStringLiteral("Text file: "));
    QVERIFY2(at >= 0, qPrintable(r.out));
    // "Text file: " is 11 characters, so the path runs from at + 11 up to the next newline. For
    // example, with at = 100 and the newline at 140, the length is 140 - 100 - 11 = 29.
    const QString shown = r.out.mid(at + 11, r.out.indexOf(u'\n', at) - at - 11);
    QVERIFY2(QFileInfo(shown).isFile(), qPrintable(shown));
    QVERIFY(!QFileInfo::exists(marker));
}

// The kind column picks how openFailures builds the folder. missing leaves a path that does not
// exist, and plain makes a folder with one image and no _jas.js. invalid uses a fixture with
// broken JavaScript, and noimages deletes every .jpg from a good slideshow.
void TestCli::openFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing folder") << QStringLiteral("missing")
                                    << QStringLiteral("pelmark-cli: no such folder: ");
    QTest::newRow("no _jas.js") << QStringLiteral("plain") << QStringLiteral("pelmark-cli: no _jas.js in ");
    QTest::newRow("invalid JavaScript")
        << QStringLiteral("invalid") << QStringLiteral("pelmark-cli: the slideshow could not be opened");
    QTest::newRow("no images") << QStringLiteral("noimages")
                               << QStringLiteral("pelmark-cli: the folder holds no image files");
}

void TestCli::openFailures()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestEnv env;
    // This default path is never created, which is what the missing case relies on.
    QString folder = env.root() + QStringLiteral("/nowhere");
    if (kind == QStringLiteral("plain")) {
        folder = env.makeFolder(QStringLiteral("plain"));
        env.writeFile(QStringLiteral("plain/a.jpg"), "x");
    } else if (kind == QStringLiteral("invalid")) {
        SlideshowFixture fixture;
        fixture.invalidJavaScript = true;
        folder = makeSlideshow(env, fixture);
    } else if (kind == QStringLiteral("noimages")) {
        folder = makeSlideshow(env, SlideshowFixture());
        // Each deletion is checked so that the folder surely holds no .jpg when the commands run.
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files))
            QVERIFY(QFile::remove(folder + name));
    }
    const QByteArray jsBefore = readBytes(folder + QStringLiteral("/_jas.js"));
    // Both commands must fail the same way, and neither may touch _jas.js, save included.
    for (const QString& command : {QStringLiteral("open"), QStringLiteral("save")}) {
        const Run r = cli({command, folder});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
        QCOMPARE(readBytes(folder + QStringLiteral("/_jas.js")), jsBefore);
    }
}

void TestCli::withoutTheToolsModule()
{
    // pelmark-cli loads its tools module only for the commands that need it:
    // a copy of the program without the module still opens and saves, and
    // the commands and copies that need the module say why they fail.
    TestEnv env;
    const QString folder = makeSlideshow(env, SlideshowFixture());
    // PELMARK_BIN_DIR is the build's binary folder, given to the test at compile time; only the
    // program file itself is copied into the fresh folder.
    const QString bin = env.makeFolder(QStringLiteral("alone/bin"));
    QVERIFY(
        QFile::copy(QStringLiteral(PELMARK_BIN_DIR "/pelmark-cli"), bin + QStringLiteral("/pelmark-cli")));
    const QString alone = bin + QStringLiteral("/pelmark-cli");

    Run r = Process_Run(alone, {QStringLiteral("open"), folder});
    QVERIFY2(r.exitCode == 0 && r.out.contains(QStringLiteral("Result: opened\n")),
             qPrintable(r.out + r.err));

    // Exit code 1, with the load message at the start of standard error and nothing on standard
    // output, marks a command that needs the module.
    r = Process_Run(alone, {QStringLiteral("image-info"), folder});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("pelmark-cli: the tools module could not be loaded: ")),
             qPrintable(r.err));
    QVERIFY(r.out.isEmpty());

    r = Process_Run(alone, {QStringLiteral("upload"), folder, QStringLiteral("--dry-run")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("pelmark-cli: the tools module could not be loaded: ")),
             qPrintable(r.err));

    // The pictures have no display copies yet: the save is done, and the
    // warning on the copies names the missing module.
    r = Process_Run(alone, {QStringLiteral("--yes"), QStringLiteral("save"), folder});
    QVERIFY2(r.exitCode == 0 && r.out.contains(QStringLiteral("Result: opened and saved\n")),
             qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QStringLiteral("DISPLAY COPIES !")) &&
                 r.out.contains(QStringLiteral("the tools module could not be loaded")),
             qPrintable(r.out));
    // Even with the warning, the saved script lists a.jpg.
    QVERIFY(readBytes(folder + QStringLiteral("_jas.js")).contains("[\"a.jpg\""));

    // The module in place, the same save makes the copies.
    r = cli({QStringLiteral("--yes"), QStringLiteral("save"), folder});
    // The output must not mention the module at all, so the display copies warning is gone.
    QVERIFY2(r.exitCode == 0 && !r.out.contains(QStringLiteral("tools module")), qPrintable(r.out + r.err));
}

// QTEST_APPLESS_MAIN runs the tests without creating an application object; every test here works
// through child processes and files.
QTEST_APPLESS_MAIN(TestCli)
#include "tst_cli.moc"
