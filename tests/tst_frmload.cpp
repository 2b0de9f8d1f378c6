/*
 * Tests the splash window: its size, frame and labels, its fade-in timer, and the two ways it
 * hands over to the main window, which are a click and the end of its startup wait. Each test
 * builds a World that owns the test folders, a FakePrompter, the AppState and the splash. The
 * splash takes the state by reference. Every test except the look check calls startUp() before it
 * inspects timers, visibility or the main window. The World destructor deletes the main windows
 * first and the splash last.
 */
#include "app/appstate.h"
#include "app/frmLoad.h"
#include "app/frmMain.h"
#include "base/helpers.h"
#include "fakeprompter.h"
#include "testenv.h"
#include "windowtest.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Counts top-level widgets named frmMain. The handover tests use it to show that a second trigger,
// such as a click after the wait or a wait end after a click, adds no second main window.
int mainWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmMain"))
            ++n;
    return n;
}

// A test's world: its own folders, scripted answers, the program state and
// the splash. The main window the splash made goes before the state.
struct World
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app;
    std::unique_ptr<frmLoad> splash;

    World()
    {
        // The state is built in the body because it needs the prompter member to exist. The splash
        // is built after the state because it takes the state by reference, so these two lines
        // must keep their order.
        app = std::make_unique<AppState>(prompter);
        splash = std::make_unique<frmLoad>(*app);
    }
    ~World()
    {
        // Deleting a window deletes its own child windows too: hold them by
        // guarded pointers, not by the list taken before.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmMain"))
                windows.append(w);
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        flushDeletes();
        splash.reset();
    }
    Q_DISABLE_COPY_MOVE(World)
};

} // namespace

class TestFrmLoad : public QObject
{
    Q_OBJECT

  private slots:
    void looksLikeASplash();
    void fadeTicksToFullOpacityAndStops();
    void clickShowsTheMainWindowOnce();
    void waitEndShowsTheMainWindowOnce();
};

void TestFrmLoad::looksLikeASplash()
{
    World world;
    frmLoad& splash = *world.splash;
    // 4485 / 15 and 3495 / 15 give a window of 299 by 233 pixels.
    QCOMPARE(splash.size(), QSize(4485 / 15, 3495 / 15));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(splash.windowType(), Qt::SplashScreen); // kept out of the task bar
    QCOMPARE(splash.palette().color(QPalette::Window), QColor(Qt::white));
    splash.startUp();
    QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("lblversion"))->text(), Version_Text());
    QCOMPARE(splash.findChild<QLabel*>(QStringLiteral("Label"))->text(), QStringLiteral("version"));
    QVERIFY(splash.findChild<QLabel*>(QStringLiteral("Label1")));
    QVERIFY(splash.findChild<QLabel*>(QStringLiteral("lblprogress"))->text().isEmpty());
    QVERIFY(!splash.findChild<QLabel*>(QStringLiteral("Picture1"))->pixmap().isNull());
    QVERIFY(splash.isVisible());
    QCOMPARE(mainWindows(), 0); // the main window waits for the end of the wait
}

void TestFrmLoad::fadeTicksToFullOpacityAndStops()
{
    World world;
    frmLoad& splash = *world.splash;
    splash.startUp();
    const auto* timer = splash.findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60);
    QCOMPARE(splash.windowOpacity(), 0.0);

    // Each tick adds 13 to the opacity level. After 19 ticks the level is 247, which the window
    // shows as 247 / 255, about 0.97, and the timer is still running.
    for (int tick = 1; tick <= 19; ++tick) {
        splash.Timer1_Timer();
        QCOMPARE(splash.opacity(), 13 * tick);
        QVERIFY(timer->isActive());
    }
    QVERIFY(qAbs(splash.windowOpacity() - 247 / 255.0) < 0.01);
    // A twentieth step of 13 would reach 260, past 255. The window instead ends fully opaque at
    // 1.0 and the timer stops, so at 60 ms a tick the fade lasts about 1.2 s.
    splash.Timer1_Timer();
    QCOMPARE(splash.windowOpacity(), 1.0);
    QVERIFY(!timer->isActive());
}

void TestFrmLoad::clickShowsTheMainWindowOnce()
{
    World world;
    frmLoad& splash = *world.splash;
    splash.startUp();
    // The point (40, 40) lies inside the 299 by 233 splash, so the click hands over before the
    // wait has run out.
    QTest::mouseClick(&splash, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));

    QVERIFY(splash.mainWindow());
    QVERIFY(splash.mainWindow()->isVisible());
    QVERIFY(!splash.isVisible());
    QCOMPARE(mainWindows(), 1);
    QVERIFY(!splash.findChild<QTimer*>(QStringLiteral("StartUpWait"))->isActive());

    // The wait ending afterwards, or a second click, changes nothing.
    frmMain* first = splash.mainWindow();
    // Ending the wait directly after the click already handed over must keep the same main window
    // and create no other.
    splash.startupWaitEnded();
    QTest::mouseClick(&splash, Qt::LeftButton);
    QCOMPARE(splash.mainWindow(), first);
    QCOMPARE(mainWindows(), 1);
    QVERIFY(!splash.isVisible());
    QVERIFY(first->isVisible());
}

void TestFrmLoad::waitEndShowsTheMainWindowOnce()
{
    World world;
    frmLoad& splash = *world.splash;
    splash.startUp();
    const auto* wait = splash.findChild<QTimer*>(QStringLiteral("StartUpWait"));
    QVERIFY(wait->isActive());
    // The test does not sit through the 4000 ms wait; it calls the wait's slot at once.
    QCOMPARE(wait->interval(), 4000);

    splash.startupWaitEnded();
    QVERIFY(splash.mainWindow());
    QVERIFY(splash.mainWindow()->isVisible());
    QCOMPARE(splash.mainWindow()->windowTitle(), QStringLiteral("Pelmark   version ") + Version_Text());
    QVERIFY(!splash.isVisible());
    QTest::mouseClick(&splash, Qt::LeftButton);
    QCOMPARE(mainWindows(), 1);
    QVERIFY(!splash.isVisible());
}

QTEST_MAIN(TestFrmLoad)
#include "tst_frmload.moc"
