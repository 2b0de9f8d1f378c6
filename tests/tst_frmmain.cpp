#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/helpers.h"
#include "fakeprompter.h"
#include "platform/paths.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

void isolateSettings()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

// Runs the deletions a closed window asked for.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

int windowsNamed(const QString& name)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            ++n;
    return n;
}

// A test's world: its own folders, scripted answers and the program state.
struct World
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app;

    World()
    {
        isolateSettings();
        app = std::make_unique<AppState>(prompter);
    }
    // The windows go before the state they show.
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
    }
    Q_DISABLE_COPY_MOVE(World)
};

} // namespace

class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void loadShowsCaptionSizeAndStartState();
    void loadShowsTheRememberedFolder();
    void folderDoubleClickMovesIn();
    void javaListColourFollowsTheState();
    void closeFollowsTheAnswers_data();
    void closeFollowsTheAnswers();
    void exitAsksLikeTheCloseBox();
    void preferencesOpenAndCloseWithTheProgram();
};

void TestFrmMain::cleanup() { QCOMPARE(windowsNamed(QStringLiteral("frmMain")), 0); }

void TestFrmMain::loadShowsCaptionSizeAndStartState()
{
    World world;
    world.env.writeFile(QStringLiteral("home/a.jpg"), "a");
    world.env.writeFile(QStringLiteral("home/b.txt"), "b");
    auto* w = new frmMain(*world.app);
    w->show();

    QCOMPARE(w->windowTitle(), QStringLiteral("Pelmark   version ") + Version_Text());
    QCOMPARE(w->size(), QSize(13410 / 15, 7770 / 15));
    QVERIFY(world.prompter.messages.isEmpty());
    for (const char* name : {"Drive1", "Dir1", "File1", "List1", "InfoLine", "panelImg", "cmdImageMode"})
        QVERIFY2(w->findChild<QWidget*>(QLatin1String(name))->isVisible(), name);
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("panelDateTime"))->isVisible());
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("panelBatch"))->isVisible());
    QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("cmdImageMode"))->text(), QStringLiteral("Batch Mode On"));
    QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("optFront(0)"))->isChecked());
    QVERIFY(!w->findChild<QRadioButton*>(QStringLiteral("optFront(1)"))->isChecked());
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblHelp"))->text(),
             QStringLiteral("ADD: numeric counter [# + start value]\r\n\r\nREMOVE: fixed number characters [?'s]"));
    QVERIFY(!w->findChild<QLineEdit*>(QStringLiteral("txtNewDate"))->text().isEmpty());
    QVERIFY(!w->findChild<QLineEdit*>(QStringLiteral("txtNewTime"))->text().isEmpty());
    // No remembered folder: the default one, the home folder, and its one picture.
    QCOMPARE(w->folder(), world.env.home());
    QCOMPARE(w->findChild<QListView*>(QStringLiteral("File1"))->model()->rowCount(), 1);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("InfoLine"))->text(), QStringLiteral(" Folder contains 1 Files"));
    QCOMPARE(world.app->ImageFileRecords.size(), 2);
}

void TestFrmMain::loadShowsTheRememberedFolder()
{
    World world;
    const QString pics = world.env.makeFolder(QStringLiteral("pics"));
    world.env.makeFolder(QStringLiteral("pics/inner"));
    world.env.writeFile(QStringLiteral("pics/x.JPG"), "x");
    world.app->settings.write(QStringLiteral("OpenPathImg"), pics);
    world.app->settings.sync();
    auto* w = new frmMain(*world.app);

    QCOMPARE(w->folder(), pics);
    const auto* dir = w->findChild<QListWidget*>(QStringLiteral("Dir1"));
    QCOMPARE(dir->currentItem()->data(Qt::UserRole).toString(), pics);
    QCOMPARE(dir->item(dir->count() - 1)->data(Qt::UserRole).toString(), pics + QStringLiteral("/inner"));
    QCOMPARE(world.app->File1.items(), QStringList{QStringLiteral("x.JPG")});
}

void TestFrmMain::folderDoubleClickMovesIn()
{
    World world;
    const QString top = world.env.makeFolder(QStringLiteral("top"));
    world.env.writeFile(QStringLiteral("top/sub/one.jpg"), "1");
    world.env.writeFile(QStringLiteral("top/sub/two.gif"), "2");
    world.app->settings.write(QStringLiteral("OpenPathImg"), top);
    auto* w = new frmMain(*world.app);
    auto* dir = w->findChild<QListWidget*>(QStringLiteral("Dir1"));
    QListWidgetItem* sub = nullptr;
    for (int i = 0; i < dir->count(); ++i)
        if (dir->item(i)->data(Qt::UserRole).toString() == top + QStringLiteral("/sub"))
            sub = dir->item(i);
    QVERIFY(sub);

    emit dir->itemDoubleClicked(sub);
    QCOMPARE(w->folder(), top + QStringLiteral("/sub"));
    QCOMPARE(world.app->File1.count(), 2);
    QCOMPARE(world.app->OpenPathImg, top + QStringLiteral("/sub"));

    // Up again through the folder's parent line.
    for (int i = 0; i < dir->count(); ++i)
        if (dir->item(i)->data(Qt::UserRole).toString() == top)
            emit dir->itemDoubleClicked(dir->item(i));
    QCOMPARE(w->folder(), top);
    QCOMPARE(world.app->File1.count(), 0);
}

void TestFrmMain::javaListColourFollowsTheState()
{
    World world;
    auto* w = new frmMain(*world.app);
    const auto* list = w->findChild<QListView*>(QStringLiteral("List1"));
    QCOMPARE(list->palette().color(QPalette::Base), QColor(QStringLiteral("#FFFFE5")));
    world.app->List1.setBackColor(QStringLiteral("#CFE2F9"));
    QCOMPARE(list->palette().color(QPalette::Base), QColor(QStringLiteral("#CFE2F9")));
}

void TestFrmMain::closeFollowsTheAnswers_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("closes");
    const QString unsaved = QStringLiteral(" CHANGES NOT SAVED !");
    const QString warning = QStringLiteral(" WARNING !");
    QTest::newRow("nothing pending") << false << false << QList<Prompter::Answer>{} << QStringList{} << true;
    QTest::newRow("unsaved, No") << true << false << QList<Prompter::Answer>{Prompter::Answer::No}
                                 << QStringList{unsaved} << true;
    QTest::newRow("renamed, OK") << false << true << QList<Prompter::Answer>{Prompter::Answer::Ok}
                                 << QStringList{warning} << true;
    QTest::newRow("renamed, Cancel") << false << true << QList<Prompter::Answer>{Prompter::Answer::Cancel}
                                     << QStringList{warning} << false;
    QTest::newRow("unsaved No, renamed Cancel")
        << true << true << QList<Prompter::Answer>{Prompter::Answer::No, Prompter::Answer::Cancel}
        << QStringList{unsaved, warning} << false;
}

void TestFrmMain::closeFollowsTheAnswers()
{
    QFETCH(bool, changed);
    QFETCH(bool, renamed);
    QFETCH(QList<Prompter::Answer>, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, closes);
    World world;
    QPointer<frmMain> w = new frmMain(*world.app);
    w->show();
    world.app->SlideshowChanged = changed;
    world.app->BatchRenamed = renamed;
    for (Prompter::Answer a : answers)
        world.prompter.answers.enqueue(a);

    QCOMPARE(w->close(), closes);
    flushDeletes();
    QCOMPARE(world.prompter.titles(), titles);
    QCOMPARE(w.isNull(), closes);
    QCOMPARE(QFileInfo::exists(Paths_TmpDataFolder()), !closes);
    if (!closes) {
        QVERIFY(w->isVisible());
        // Still fully alive: a second close with OK goes through.
        world.prompter.answers.enqueue(Prompter::Answer::Ok);
        QVERIFY(w->close());
    }
}

void TestFrmMain::exitAsksLikeTheCloseBox()
{
    World world;
    QPointer<frmMain> w = new frmMain(*world.app);
    w->show();
    world.app->BatchRenamed = true;
    world.prompter.answers.enqueue(Prompter::Answer::Cancel);
    auto* exit = w->findChild<QAction*>(QStringLiteral("FileItem(10)"));
    QVERIFY(exit);
    QCOMPARE(exit->text(), QStringLiteral("Exit..."));

    exit->trigger();
    flushDeletes();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" WARNING !")});

    world.prompter.answers.enqueue(Prompter::Answer::Ok);
    exit->trigger();
    flushDeletes();
    QVERIFY(w.isNull());
}

void TestFrmMain::preferencesOpenAndCloseWithTheProgram()
{
    World world;
    QPointer<frmMain> w = new frmMain(*world.app);
    w->show();
    auto* preferences = w->findChild<QAction*>(QStringLiteral("m_preferences"));
    QVERIFY(preferences);
    preferences->trigger();
    QPointer<QWidget> pref = w->findChild<QWidget*>(QStringLiteral("frmPref"));
    QVERIFY(pref);
    QVERIFY(pref->isVisible());
    preferences->trigger(); // a second click shows the same window
    QCOMPARE(w->findChildren<QWidget*>(QStringLiteral("frmPref")).size(), 1);

    // A cancelled close leaves every window open.
    world.app->BatchRenamed = true;
    world.prompter.answers.enqueue(Prompter::Answer::Cancel);
    QVERIFY(!w->close());
    QVERIFY(pref && pref->isVisible());

    world.prompter.answers.enqueue(Prompter::Answer::Ok);
    QVERIFY(w->close());
    flushDeletes();
    QVERIFY(pref.isNull());
    QVERIFY(w.isNull());
    // Closing the Preferences window stored its texts.
    QVERIFY(world.app->settings.contains(QStringLiteral("ApacheLocalServer")));
    QCOMPARE(windowsNamed(QStringLiteral("frmMain")), 0);
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
