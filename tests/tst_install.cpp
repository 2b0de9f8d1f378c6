// What `cmake --install` puts on a machine: the programs, their data, and the
// desktop's view of Pelmark (menu entry, icons, metainfo, manual page). The
// installed programs must run from the new prefix and find their own data.

#include "processrun.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ProcessRun;

// Every child process gets up to 300000 ms (five minutes) to finish.
Run run(const QString& program, const QStringList& args)
{
    ProcessRunOptions options;
    options.timeoutMs = 300000;
    return Process_Run(program, args, options);
}

// The application id names the desktop entry, the metainfo file and every icon file, and it
// appears in the entry's Icon= line.
const QString kAppId = QStringLiteral("org.pelmark.Pelmark");

} // namespace

// initTestCase installs once into m_prefix, and every other slot checks or runs what that install
// left there.
class TestInstall : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void desktopEntryAndMetainfoValidate();
    void installedProgramsFindTheirData();
    void oneLicenceEverywhere();
    void packagePassesLintian();

  private:
    // The temporary prefix is deleted with the test object, after the last slot.
    QTemporaryDir m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    // The build tree, the parent of PELMARK_BIN_DIR, is installed with --prefix pointing at the
    // temporary folder instead of the configured prefix.
    const Run r =
        run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(PELMARK_BIN_DIR "/.."),
                                      QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

void TestInstall::installedFiles_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("window program") << QStringLiteral("bin/pelmark");
    QTest::newRow("console program") << QStringLiteral("bin/pelmark-cli");
    QTest::newRow("separator tool") << QStringLiteral("libexec/pelmark/pelmark-glyphor");
    QTest::newRow("colour editor") << QStringLiteral("libexec/pelmark/pelmark-huevane");
    QTest::newRow("manual") << QStringLiteral("share/pelmark/manual/manual_22-07-12.htm");
    QTest::newRow("page template") << QStringLiteral("share/pelmark/css/jasphp.txt");
    QTest::newRow("column style sheet") << QStringLiteral("share/pelmark/css/jas_7-col.css");
    QTest::newRow("drawn gradient") << QStringLiteral("share/pelmark/css/background_gradient.jpg");
    QTest::newRow("menu entry") << QStringLiteral("share/applications/%1.desktop").arg(kAppId);
    QTest::newRow("metainfo") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId);
    QTest::newRow("scalable icon") << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId);
    // There is one PNG icon for each hicolor size from 16 to 256, in folders named like 48x48.
    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(size)))
            << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    // Each of the four programs gets a gzipped section-1 manual page.
    for (const char* page : {"pelmark", "pelmark-cli", "pelmark-glyphor", "pelmark-huevane"})
        QTest::newRow(qPrintable(QStringLiteral("manual page of %1").arg(QLatin1String(page))))
            << QStringLiteral("share/man/man1/%1.1.gz").arg(QLatin1String(page));
    QTest::newRow("copyright") << QStringLiteral("share/doc/pelmark/copyright");
    QTest::newRow("changelog") << QStringLiteral("share/doc/pelmark/changelog.gz");
}

void TestInstall::installedFiles()
{
    QFETCH(QString, relative);
    const QFileInfo info(m_prefix.path() + QLatin1Char('/') + relative);
    // Each file must exist, be a regular file and be non-empty.
    QVERIFY2(info.isFile() && info.size() > 0, qPrintable(relative));
    // Programs under bin and libexec must be executable.
    if (relative.startsWith(QLatin1String("bin/")) || relative.startsWith(QLatin1String("libexec/")))
        QVERIFY(info.isExecutable());
    // Helpers only pelmark starts are not on the PATH.
    if (relative.startsWith(QLatin1String("libexec/")))
        QVERIFY(!QFileInfo::exists(m_prefix.path() + QStringLiteral("/bin/") + info.fileName()));
}

void TestInstall::desktopEntryAndMetainfoValidate()
{
    const QString desktop = m_prefix.path() + QStringLiteral("/share/applications/%1.desktop").arg(kAppId);
    const QString metainfo = m_prefix.path() + QStringLiteral("/share/metainfo/%1.metainfo.xml").arg(kAppId);
    const QString desktopValidator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    // Both validators are skipped together when either one is missing, so neither check runs
    // alone.
    if (desktopValidator.isEmpty() || appstream.isEmpty())
        QSKIP("desktop-file-validate or appstreamcli is not installed (./test.sh installs both)");
    Run r = run(desktopValidator, {desktop});
    // The entry fails on a non-zero exit code and also on any "error" in the validator's output.
    QVERIFY2(r.exitCode == 0 && !r.out.contains(QLatin1String("error")), qPrintable(r.out + r.err));
    // --no-net keeps appstreamcli from checking the metainfo's links over the network.
    r = run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));

    // The menu entry starts the installed program by name and shows our icon.
    QFile file(desktop);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // A folder dropped on the launcher is handed to the program.
    QVERIFY(text.contains("\nExec=pelmark %F\n"));
    QVERIFY(text.contains("\nIcon=" + kAppId.toLatin1() + "\n"));
}

void TestInstall::installedProgramsFindTheirData()
{
    // A fresh home: the installed program fills its program folder and the demo
    // website from share/pelmark of its own prefix, not from the build tree.
    TestEnv env;
    // With PELMARK_DATA_DIR unset, the program can find its data only from its install prefix.
    qunsetenv("PELMARK_DATA_DIR");
    const QString cli = m_prefix.path() + QStringLiteral("/bin/pelmark-cli");
    Run r = run(cli, {QStringLiteral("--version")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(QLatin1String("pelmark-cli ")));
    // demo-path prints the demo website's folder followed by a line break, which trimmed()
    // removes.
    r = run(cli, {QStringLiteral("demo-path")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString demo = r.out.trimmed();
    QVERIFY2(QFile::exists(demo + QStringLiteral("/_jas.js")), qPrintable(demo));
    // The fresh home's program folder must have been filled with the page template by the time
    // demo-path returns.
    QVERIFY(QFile::exists(env.programFolder() + QStringLiteral("/css/jasphp.txt")));
    // --yes lets open and save run without stopping for questions.
    r = run(cli, {QStringLiteral("--yes"), QStringLiteral("open"), demo});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // The commands that need the image library find the tools module of
    // their own prefix.
    r = run(cli, {QStringLiteral("image-info"), demo});
    QVERIFY2(r.exitCode == 0 && r.out.contains(QLatin1String(".jpg\t")), qPrintable(r.out + r.err));
    r = run(cli, {QStringLiteral("--yes"), QStringLiteral("save"), demo});
    // After a save, the output must not contain "DISPLAY COPIES", and at least one t_ file must
    // exist in _jas_img.
    QVERIFY2(r.exitCode == 0 && !r.out.contains(QLatin1String("DISPLAY COPIES")), qPrintable(r.out + r.err));
    QVERIFY(
        !QDir(demo + QStringLiteral("/_jas_img")).entryList({QStringLiteral("t_*")}, QDir::Files).isEmpty());
}

void TestInstall::oneLicenceEverywhere()
{
    // The package's copyright file, the metainfo and the About window state
    // the same licence.
    const QString copyright =
        QString::fromUtf8(readBytes(m_prefix.path() + QStringLiteral("/share/doc/pelmark/copyright")));
    QVERIFY(copyright.contains(QLatin1String("\nLicense: GPL-3.0-or-later\n")));
    QVERIFY(!copyright.contains(QLatin1String("proprietary"), Qt::CaseInsensitive));
    const QString metainfo = QString::fromUtf8(
        readBytes(m_prefix.path() + QStringLiteral("/share/metainfo/%1.metainfo.xml").arg(kAppId)));
    QVERIFY(metainfo.contains(QLatin1String("<project_license>GPL-3.0-or-later</project_license>")));
    // The metainfo must also name a default screenshot.
    QVERIFY(metainfo.contains(QLatin1String("<screenshot type=\"default\">")));
    const QString about =
        QString::fromUtf8(readBytes(QStringLiteral(PELMARK_SOURCE_DIR "/src/app/frmAbout.cpp")));
    QVERIFY(about.contains(QLatin1String("free software under the GNU GPL, version 3 or later")));
}

// A .deb is built with cpack from the build tree's CPackConfig.cmake into a temporary folder, and
// then checked by lintian. The test skips when either tool is missing.
void TestInstall::packagePassesLintian()
{
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    const QString cpack = QStandardPaths::findExecutable(QStringLiteral("cpack"));
    if (lintian.isEmpty() || cpack.isEmpty())
        QSKIP("lintian is not installed (scripts/deps.sh --test installs it)");
    QTemporaryDir out;
    QVERIFY(out.isValid());
    Run r = run(cpack, {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out.path(),
                        QStringLiteral("--config"), QStringLiteral(PELMARK_BIN_DIR "/../CPackConfig.cmake")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // The build must produce exactly one package.
    QCOMPARE(debs.size(), 1);
    // No error and no warning. A test build (Debug) lacks the optimised
    // build's hardening flags, which lintian tells as information only.
    r = run(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                      QStringLiteral("--no-tag-display-limit"), out.filePath(debs.first())});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // Any output line starting with "E: " or "W: " also fails the test, whatever the exit code.
    QVERIFY2(
        !r.out.contains(QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)),
        qPrintable(r.out));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
