// What `cmake --install` puts on a machine: the programs, their data, and the
// desktop's view of Pelmark (menu entry, icons, metainfo, manual page). The
// installed programs must run from the new prefix and find their own data.

#include "processrun.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = ProcessRun;

Run run(const QString& program, const QStringList& args)
{
    ProcessRunOptions options;
    options.timeoutMs = 300000;
    return Process_Run(program, args, options);
}

const QString kAppId = QStringLiteral("org.pelmark.Pelmark");

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedFiles_data();
    void installedFiles();
    void desktopEntryAndMetainfoValidate();
    void installedProgramsFindTheirData();

private:
    QTemporaryDir m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const Run r = run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(PELMARK_BIN_DIR "/.."),
                                                QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
}

void TestInstall::installedFiles_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("window program") << QStringLiteral("bin/pelmark");
    QTest::newRow("console program") << QStringLiteral("bin/pelmark-cli");
    QTest::newRow("separator tool") << QStringLiteral("bin/pelmark-glyphor");
    QTest::newRow("colour editor") << QStringLiteral("bin/pelmark-huevane");
    QTest::newRow("manual") << QStringLiteral("share/pelmark/manual/manual_22-07-12.htm");
    QTest::newRow("page template") << QStringLiteral("share/pelmark/css/jasphp.txt");
    QTest::newRow("column style sheet") << QStringLiteral("share/pelmark/css/jas_7-col.css");
    QTest::newRow("drawn gradient") << QStringLiteral("share/pelmark/css/background_gradient.jpg");
    QTest::newRow("menu entry") << QStringLiteral("share/applications/%1.desktop").arg(kAppId);
    QTest::newRow("metainfo") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId);
    QTest::newRow("scalable icon") << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId);
    for (int size : {16, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(size)))
            << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    QTest::newRow("manual page") << QStringLiteral("share/man/man1/pelmark-cli.1");
}

void TestInstall::installedFiles()
{
    QFETCH(QString, relative);
    const QFileInfo info(m_prefix.path() + QLatin1Char('/') + relative);
    QVERIFY2(info.isFile() && info.size() > 0, qPrintable(relative));
    if (relative.startsWith(QLatin1String("bin/")))
        QVERIFY(info.isExecutable());
}

void TestInstall::desktopEntryAndMetainfoValidate()
{
    const QString desktop = m_prefix.path() + QStringLiteral("/share/applications/%1.desktop").arg(kAppId);
    const QString metainfo = m_prefix.path() + QStringLiteral("/share/metainfo/%1.metainfo.xml").arg(kAppId);
    const QString desktopValidator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (desktopValidator.isEmpty() || appstream.isEmpty())
        QSKIP("desktop-file-validate or appstreamcli is not installed (./test.sh installs both)");
    Run r = run(desktopValidator, {desktop});
    QVERIFY2(r.exitCode == 0 && !r.out.contains(QLatin1String("error")), qPrintable(r.out + r.err));
    r = run(appstream, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));

    // The menu entry starts the installed program by name and shows our icon.
    QFile file(desktop);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("\nExec=pelmark\n"));
    QVERIFY(text.contains("\nIcon=" + kAppId.toLatin1() + "\n"));
}

void TestInstall::installedProgramsFindTheirData()
{
    // A fresh home: the installed program fills its program folder and the demo
    // website from share/pelmark of its own prefix, not from the build tree.
    TestEnv env;
    qunsetenv("PELMARK_DATA_DIR");
    const QString cli = m_prefix.path() + QStringLiteral("/bin/pelmark-cli");
    Run r = run(cli, {QStringLiteral("--version")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(QLatin1String("pelmark-cli ")));
    r = run(cli, {QStringLiteral("demo-path")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString demo = r.out.trimmed();
    QVERIFY2(QFile::exists(demo + QStringLiteral("/_jas.js")), qPrintable(demo));
    QVERIFY(QFile::exists(env.programFolder() + QStringLiteral("/css/jasphp.txt")));
    r = run(cli, {QStringLiteral("--yes"), QStringLiteral("open"), demo});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // The commands that need the image library find the tools module of
    // their own prefix.
    r = run(cli, {QStringLiteral("image-info"), demo});
    QVERIFY2(r.exitCode == 0 && r.out.contains(QLatin1String(".jpg\t")), qPrintable(r.out + r.err));
    r = run(cli, {QStringLiteral("--yes"), QStringLiteral("save"), demo});
    QVERIFY2(r.exitCode == 0 && !r.out.contains(QLatin1String("DISPLAY COPIES")), qPrintable(r.out + r.err));
    QVERIFY(!QDir(demo + QStringLiteral("/_jas_img")).entryList({QStringLiteral("t_*")}, QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
