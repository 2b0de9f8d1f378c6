// How the desktop starts Pelmark: the command line (help, a folder to open),
// the one program per user that a second start hands its folder to, and the
// folder opened in the main window as the start asks.

#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/guiinstance.h"
#include "app/mainwindowstate.h"
#include "fakeprompter.h"
#include "processrun.h"
#include "slideshowfixture.h"
#include "testenv.h"
#include "windowtest.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <thread>

namespace {

// Path of the built program, taken from the build's bin folder; every test here that starts a
// child process runs this binary.
const QString kPelmark = QStringLiteral(PELMARK_BIN_DIR "/pelmark");

// A runtime folder of the test's own, as the desktop gives each user one
// (private to the user): the socket lives there.
void useOwnRuntimeFolder(const TestEnv& env)
{
    // The folder belongs to this test's environment, so a socket made by another run or by the
    // user's own Pelmark can never be found here.
    const QString runtime = env.makeFolder(QStringLiteral("run"));
    // Owner-only read, write and search, like the runtime folder a desktop gives each user.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // qputenv changes this process's own environment, so the later snapshot taken by offscreen()
    // carries this folder to every child started with those options.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

// Options for a child that must run without a screen: the current environment (including any
// runtime folder set above), the offscreen platform and a one-minute limit.
ProcessRunOptions offscreen()
{
    ProcessRunOptions options;
    options.environment = QProcessEnvironment::systemEnvironment();
    options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    options.timeoutMs = 60000;
    return options;
}

} // namespace

class TestDesktopStart : public QObject
{
    Q_OBJECT

  private slots:
    void helpPrintsUsageWithoutAWindow_data();
    void helpPrintsUsageWithoutAWindow();
    void badCommandLinesAreRefused_data();
    void badCommandLinesAreRefused();
    void aSecondStartHandsItsFolderOver_data();
    void aSecondStartHandsItsFolderOver();
    void nobodyListeningMeansNoHandOver();
    void secondProgramEndsAndTheFirstRunsOn();
    void openFolderImportsASlideshowFolder();
    void openFolderOfPlainPicturesOnlyMovesThere();
};

// The third row splits into two arguments, "/" and "--help", so help must win even when a folder
// comes first.
void TestDesktopStart::helpPrintsUsageWithoutAWindow_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("long") << QStringLiteral("--help");
    QTest::newRow("short") << QStringLiteral("-h");
    QTest::newRow("after a folder") << QStringLiteral("/ --help");
}

void TestDesktopStart::helpPrintsUsageWithoutAWindow()
{
    QFETCH(QString, option);
    // No display at all: help must not need one.
    ProcessRunOptions options;
    // With both display variables gone and xcb forced, a program that opened a GUI connection
    // before handling help would fail to start; exit code 0 with empty stderr shows it did not.
    options.environment.remove(QStringLiteral("DISPLAY"));
    options.environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    options.environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Splitting on the blank gives one argument for "--help" or "-h" and two for "/ --help".
    const ProcessRun run = Process_Run(kPelmark, option.split(u' '), options);
    QCOMPARE(run.exitCode, 0);
    // The usage line must come first and exactly; on failure the whole output is printed.
    QVERIFY2(run.out.startsWith(QStringLiteral("Usage: pelmark [--no-splash] [FOLDER]\n")),
             qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("--version")));
    QVERIFY(run.err.isEmpty());
}

void TestDesktopStart::badCommandLinesAreRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Each row pairs the arguments with the first line the program must print on stderr; the usage
    // text follows it.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")}
                                    << QStringLiteral("pelmark: unknown option: --frobnicate\n");
    QTest::newRow("missing folder") << QStringList{QStringLiteral("/no/such/folder/here")}
                                    << QStringLiteral("pelmark: no such folder: /no/such/folder/here\n");
}

void TestDesktopStart::badCommandLinesAreRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    TestEnv env;
    useOwnRuntimeFolder(env);
    const ProcessRun run = Process_Run(kPelmark, args, offscreen());
    // Refused command lines end with 2, which tells them apart from help (0).
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
    QVERIFY(run.err.contains(QStringLiteral("Usage: pelmark")));
    // No socket file in the private runtime folder: a refused start never began listening.
    QVERIFY(!QFileInfo::exists(SingleInstance::serverName()));
}

void TestDesktopStart::aSecondStartHandsItsFolderOver_data()
{
    QTest::addColumn<QString>("folder");
    // Rows cover a plain path, a path with blanks and accented letters, and an empty string for a
    // start that names no folder.
    QTest::newRow("a folder") << QStringLiteral("/home/u/_WEB_DESIGN/site/slideshow/show");
    QTest::newRow("blanks and accents") << QStringLiteral("/home/u/Mes photos/été 2024");
    QTest::newRow("only the window") << QString();
}

void TestDesktopStart::aSecondStartHandsItsFolderOver()
{
    QFETCH(QString, folder);
    TestEnv env;
    useOwnRuntimeFolder(env);
    // This process plays the first program; listen must succeed in the fresh runtime folder.
    SingleInstance running;
    QVERIFY(running.listen());
    // The spy records each folderRequested emission together with its folder argument.
    QSignalSpy asked(&running, &SingleInstance::folderRequested);

    // The second start blocks until the first answers, so it runs beside the
    // event loop of the first, as a second program would.
    bool handed = false;
    // handed is written only by this thread and read only after join, so no lock is needed.
    std::thread second([&] { handed = SingleInstance::handOver(folder); });
    // QTRY_COMPARE runs this thread's event loop while it waits, so the listener can accept and
    // read the request that blocks the other thread.
    QTRY_COMPARE(asked.count(), 1);
    second.join();
    QVERIFY(handed);
    // The folder arrives unchanged, blanks, accents and the empty string included.
    QCOMPARE(asked.first().first().toString(), folder);
}

void TestDesktopStart::nobodyListeningMeansNoHandOver()
{
    TestEnv env;
    useOwnRuntimeFolder(env);
    // A fresh runtime folder has no listener, so the hand-over must report failure.
    QVERIFY(!SingleInstance::handOver(QStringLiteral("/tmp")));
    // A socket file left behind by a program that was killed: the next
    // program takes the name over.
    {
        // This listener is destroyed at the end of the scope, before the file below is made.
        SingleInstance crashed;
        QVERIFY(crashed.listen());
    }
    // An empty plain file at the server's name takes the place of a socket left by a killed
    // program.
    QFile stale(SingleInstance::serverName());
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();
    // A file that is not a live socket must not count as a running program.
    QVERIFY(!SingleInstance::handOver(QStringLiteral("/tmp")));
    SingleInstance next;
    // The next program must still be able to listen although a file holds the name.
    QVERIFY(next.listen());
}

void TestDesktopStart::secondProgramEndsAndTheFirstRunsOn()
{
    TestEnv env;
    useOwnRuntimeFolder(env);
    const QString pictures = env.makeFolder(QStringLiteral("pictures"));
    // One picture, so the handed folder is a real folder with content.
    env.writeFile(QStringLiteral("pictures/a.jpg"), "a");

    // The first program runs asynchronously with the same offscreen environment, so it uses the
    // test's runtime folder.
    QProcess first;
    first.setProcessEnvironment(offscreen().environment);
    first.start(kPelmark, {QStringLiteral("--no-splash")});
    QVERIFY(first.waitForStarted());
    // The socket file appears once the first program listens; only then can the second start hand
    // over.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(SingleInstance::serverName()), 60000);

    const ProcessRun second = Process_Run(kPelmark, {pictures}, offscreen());
    // The second start must end successfully and silently, and the first must still be running
    // afterwards.
    QCOMPARE(second.exitCode, 0);
    QVERIFY2(second.err.isEmpty(), qPrintable(second.err));
    QCOMPARE(first.state(), QProcess::Running);

    // Killed and waited for, so the first program does not outlive the test's folders.
    first.kill();
    QVERIFY(first.waitForFinished());
}

void TestDesktopStart::openFolderImportsASlideshowFolder()
{
    TestEnv env;
    FakePrompter prompter;
    // The window keeps a reference to this state, so the window is deleted first and the state
    // goes when the unique_ptr leaves scope.
    auto app = std::make_unique<AppState>(prompter);
    // Templates go into the program folder before the fixture builds the slideshow folder.
    SlideshowFixture::installTemplates(env.programFolder());
    // cleanPath drops any trailing slash, so "…/show/" passed to openFolder must come back from
    // folder() as "…/show".
    const QString show = QDir::cleanPath(
        SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show")));
    QPointer<frmMain> w = new frmMain(*app);
    w->show();

    w->openFolder(show + QStringLiteral("/"));
    QCOMPARE(w->folder(), show);
    // Opening a slideshow folder loads the slideshow, and its picture list must not be empty.
    QVERIFY(Slideshow_IsLoaded(*app));
    QVERIFY(app->List1.count() > 0);
    // The window is deleted explicitly and pending deletions are flushed while the state it refers
    // to still exists.
    delete w.data();
    flushDeletes();
}

void TestDesktopStart::openFolderOfPlainPicturesOnlyMovesThere()
{
    TestEnv env;
    FakePrompter prompter;
    auto app = std::make_unique<AppState>(prompter);
    const QString pictures = env.makeFolder(QStringLiteral("pictures"));
    env.writeFile(QStringLiteral("pictures/a.jpg"), "a");
    // Two plain pictures and no slideshow files.
    env.writeFile(QStringLiteral("pictures/b.png"), "b");
    QPointer<frmMain> w = new frmMain(*app);
    w->show();

    w->openFolder(pictures);
    // Given without a trailing slash, the folder still comes back in cleaned form.
    QCOMPARE(w->folder(), QDir::cleanPath(pictures));
    QVERIFY(!Slideshow_IsLoaded(*app));
    // The file list named File1 shows exactly the two pictures, a.jpg and b.png.
    QCOMPARE(w->findChild<QListView*>(QStringLiteral("File1"))->model()->rowCount(), 2);
    // Opening a folder of plain pictures asks and tells the user nothing.
    QVERIFY(prompter.messages.isEmpty());
    delete w.data();
    flushDeletes();
}

// QTEST_MAIN builds a full application object, which the windows shown above need.
QTEST_MAIN(TestDesktopStart)
#include "tst_desktopstart.moc"
