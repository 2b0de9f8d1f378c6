/*
 * Drives the main window with synthetic desktop input: drops on the image and folder lists, the
 * Delete and Ctrl+arrow keys on the slideshow list, and the first-start line. Each World creates a
 * slideshow of a, b and c and opens a window on it. Unless told otherwise, it imports the
 * slideshow through the first Slideshow menu action and then clears the prompter, so that only
 * messages from the input under test are compared. Results are read back from AppState's File1 and
 * List1 lists, from the prompter's titles and from files on disk.
 */
#include "app/appstate.h"
#include "app/desktopinput.h"
#include "app/frmMain.h"
#include "fakeprompter.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A test's world: its own folders, a loaded slideshow of a, b, c and a
// window on it.
struct World
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app;
    // Deleting a null QPointer's data is a no-op, so the destructor copes if the window is already
    // gone.
    QPointer<frmMain> window;
    QString slideshow;

    explicit World(bool import = true)
    {
        app = std::make_unique<AppState>(prompter);
        SlideshowFixture::installTemplates(env.programFolder());
        slideshow = QDir::cleanPath(
            SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show")));
        app->settings.write(QStringLiteral("OpenPathImg"), slideshow);
        window = new frmMain(*app);
        window->show();
        // World(false) skips the import, so tests can act before any slideshow is loaded.
        if (import)
            window->findChild<QAction*>(QStringLiteral("SlideshowItem(0)"))->trigger();
        // Drops the messages from building the window and importing.
        prompter.clear();
    }
    ~World()
    {
        // Cleared before the window is deleted, because tests such as the Ctrl+arrow one leave the
        // slideshow marked as changed.
        app->SlideshowChanged = false;
        delete window.data();
        // Flushes deferred deletions so that widgets freed with deleteLater are gone before app,
        // prompter and env are destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Q_DISABLE_COPY_MOVE(World)

    template <typename T = QWidget> T* child(const char* name) const
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    // Drag events are sent to each list's viewport, the widget that receives them.
    QWidget* files() const { return child<QListView>("File1")->viewport(); }
    QWidget* folders() const { return child<QListWidget>("Dir1")->viewport(); }
};

QList<QUrl> localUrls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(p.contains(QStringLiteral("://")) ? QUrl(p) : QUrl::fromLocalFile(p));
    return urls;
}

// As a file manager's drop reaches the widget: enter, move, drop.
bool dropOn(QWidget* target, const QList<QUrl>& urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // If the widget refuses the enter event it never gets the drop, so the helper returns false
    // without sending one.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The tests expect true even when nothing is added, so accepting a drop and acting on its
    // content are checked separately.
    return drop.isAccepted();
}

} // namespace

class TestDesktopInput : public QObject
{
    Q_OBJECT

  private slots:
    void dropOnTheImageListAddsLikeAddNewFiles_data();
    void dropOnTheImageListAddsLikeAddNewFiles();
    void dropOverAFileOfTheSlideshowAsksFirst_data();
    void dropOverAFileOfTheSlideshowAsksFirst();
    void dropBeforeASlideshowIsLoadedSaysSo();
    void plainTextIsNotTakenAsADrop();
    void dropOnTheFolderListOpensTheFolder_data();
    void dropOnTheFolderListOpensTheFolder();
    void deleteKeyRemovesAfterTheQuestion_data();
    void deleteKeyRemovesAfterTheQuestion();
    void controlArrowsMoveTheSelectedBlock();
    void firstStartLineShowsOnceAndCloses();
};

void TestDesktopInput::dropOnTheImageListAddsLikeAddNewFiles_data()
{
    // dropped holds names under a camera folder unless they contain ://; added is what File1 must
    // gain, and titles are the expected messages in order.
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("two images") << QStringList{"d.jpg", "e.GIF"} << QStringList{"d.jpg", "e.GIF"}
                                << QStringList{};
    // Mixed content adds the images and reports the rest in a single message; a drop with no image
    // at all gets only the no-images message.
    QTest::newRow("image with a text file and an address")
        << QStringList{"d.jpg", "notes.txt", "https://example.org/x.jpg"} << QStringList{"d.jpg"}
        << QStringList{" FILES NOT ADDED"};
    QTest::newRow("only a text file")
        << QStringList{"notes.txt"} << QStringList{} << QStringList{" NO IMAGE FILES"};
    QTest::newRow("only an address") << QStringList{"sftp://host/p.jpg"} << QStringList{}
                                     << QStringList{" NO IMAGE FILES"};
    QTest::newRow("a folder") << QStringList{"sub"} << QStringList{} << QStringList{" NO IMAGE FILES"};
    QTest::newRow("a file gone meanwhile")
        << QStringList{"gone.jpg"} << QStringList{} << QStringList{" NO IMAGE FILES"};
}

void TestDesktopInput::dropOnTheImageListAddsLikeAddNewFiles()
{
    QFETCH(QStringList, dropped);
    QFETCH(QStringList, added);
    QFETCH(QStringList, titles);
    World world;
    const QString source = world.env.makeFolder(QStringLiteral("camera"));
    world.env.makeFolder(QStringLiteral("camera/sub"));
    QStringList paths;
    for (const QString& name : dropped) {
        if (name.contains(QStringLiteral("://"))) {
            paths.append(name);
            continue;
        }
        // Skipping the write leaves sub as a folder and gone.jpg absent, so neither is an existing
        // image file.
        if (name != QStringLiteral("sub") && name != QStringLiteral("gone.jpg"))
            world.env.writeFile(QStringLiteral("camera/") + name, name.toUtf8());
        paths.append(source + u'/' + name);
    }
    const QStringList before = world.app->File1.items();

    QVERIFY(dropOn(world.files(), localUrls(paths)));

    QCOMPARE(world.prompter.titles(), titles);
    QStringList now = world.app->File1.items();
    // Removing each earlier name once leaves only the names the drop added, in File1's order.
    for (const QString& name : before)
        now.removeOne(name);
    QCOMPARE(now, added);
    // Added files are copied into the slideshow folder, not merely listed.
    for (const QString& name : added)
        QVERIFY(QFile::exists(world.slideshow + u'/' + name));
    // The slideshow's list is untouched; the new files wait to be added.
    QCOMPARE(world.app->List1.items(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    // File1 and ImageFileRecords must still have the same count after the additions.
    QCOMPARE(world.app->ImageFileRecords.size(), world.app->File1.count());
}

void TestDesktopInput::dropOverAFileOfTheSlideshowAsksFirst_data()
{
    QTest::addColumn<Prompter::Answer>("answer");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("No keeps the slideshow's picture") << Prompter::Answer::No << QByteArray();
    QTest::newRow("Yes replaces it") << Prompter::Answer::Yes << QByteArray("new picture");
}

void TestDesktopInput::dropOverAFileOfTheSlideshowAsksFirst()
{
    QFETCH(Prompter::Answer, answer);
    QFETCH(QByteArray, after);
    World world;
    const QByteArray old = readBytes(world.slideshow + QStringLiteral("/b.jpg"));
    // B.JPG differs from the slideshow's b.jpg only in letter case, and is still treated as the
    // same file.
    const QString path = world.env.writeFile(QStringLiteral("camera/B.JPG"), "new picture");
    world.prompter.answers.enqueue(answer);

    QVERIFY(dropOn(world.files(), localUrls({path})));

    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" FILE EXISTS")});
    // An empty after means the content is unchanged; on Yes, the dropped bytes land in b.jpg under
    // its existing lowercase name.
    QCOMPARE(readBytes(world.slideshow + QStringLiteral("/b.jpg")), after.isEmpty() ? old : after);
    QVERIFY(!QFile::exists(world.slideshow + QStringLiteral("/B.JPG")));
}

void TestDesktopInput::dropBeforeASlideshowIsLoadedSaysSo()
{
    World world(false);
    const QString path = world.env.writeFile(QStringLiteral("camera/d.jpg"), "d");
    // Without an import the drop is still accepted, but it only shows a message and copies
    // nothing.
    QVERIFY(dropOn(world.files(), localUrls({path})));
    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" JavaScript not loaded")});
    QVERIFY(!QFile::exists(world.slideshow + QStringLiteral("/d.jpg")));
}

void TestDesktopInput::plainTextIsNotTakenAsADrop()
{
    World world;
    QMimeData mime;
    mime.setText(QStringLiteral("d.jpg"));
    // Text alone carries no URLs, so the enter event is rejected before any message.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(world.files(), &enter);
    QVERIFY(!enter.isAccepted());
    QVERIFY(world.prompter.messages.isEmpty());
}

void TestDesktopInput::dropOnTheFolderListOpensTheFolder_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<bool>("opens");
    // Only a single local folder opens. A file, two folders or an address each get the Open Folder
    // message and leave the current folder unchanged.
    QTest::newRow("one folder") << QStringList{"pics"} << true;
    QTest::newRow("a file") << QStringList{"pics/x.jpg"} << false;
    QTest::newRow("two folders") << QStringList{"pics", "more"} << false;
    QTest::newRow("an address") << QStringList{"https://example.org/pics"} << false;
}

void TestDesktopInput::dropOnTheFolderListOpensTheFolder()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, opens);
    World world(false);
    const QString pics = world.env.makeFolder(QStringLiteral("pics"));
    world.env.makeFolder(QStringLiteral("more"));
    world.env.writeFile(QStringLiteral("pics/x.jpg"), "x");
    QStringList paths;
    for (const QString& name : dropped)
        paths.append(name.contains(QStringLiteral("://")) ? name : world.env.root() + u'/' + name);
    const QString before = world.window->folder();

    QVERIFY(dropOn(world.folders(), localUrls(paths)));

    if (opens) {
        QCOMPARE(world.window->folder(), pics);
        // Opening the folder also fills File1 with its image.
        QCOMPARE(world.app->File1.items(), QStringList{"x.jpg"});
        QVERIFY(world.prompter.messages.isEmpty());
    } else {
        QCOMPARE(world.window->folder(), before);
        QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" OPEN FOLDER")});
    }
}

void TestDesktopInput::deleteKeyRemovesAfterTheQuestion_data()
{
    QTest::addColumn<Prompter::Answer>("answer");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("Yes removes") << Prompter::Answer::Yes << QStringList{"a.jpg", "c.jpg"};
    QTest::newRow("No keeps") << Prompter::Answer::No << QStringList{"a.jpg", "b.jpg", "c.jpg"};
}

void TestDesktopInput::deleteKeyRemovesAfterTheQuestion()
{
    QFETCH(Prompter::Answer, answer);
    QFETCH(QStringList, after);
    World world;
    auto* list = world.child<QListView>("List1");
    // Selects b.jpg, the second entry.
    world.app->List1.setSelected(1, true);
    world.prompter.answers.enqueue(answer);

    QTest::keyClick(list, Qt::Key_Delete);

    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" Remove Images")});
    QCOMPARE(world.prompter.messages.first().defaultButton, 2);
    QCOMPARE(world.app->List1.items(), after);
    // The removed file keeps its legend for when it comes back.
    QVERIFY(world.app->ImageFileRecords.at(1).Legend.contains(QStringLiteral("b.jpg")));

    // Nothing selected: the key does nothing and asks nothing.
    world.prompter.clear();
    world.app->List1.selectAll(false);
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(world.prompter.messages.isEmpty());
    QCOMPARE(world.app->List1.items(), after);
}

void TestDesktopInput::controlArrowsMoveTheSelectedBlock()
{
    World world;
    auto* list = world.child<QListView>("List1");
    world.app->List1.setSelected(0, true);
    world.app->List1.setSelected(1, true);

    // Ctrl+Down moves a and b down one place together. With three entries this puts c first, a at
    // row 1 and b at row 2, and the selection follows to rows 1 and 2.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(world.app->List1.items(), QStringList({"c.jpg", "a.jpg", "b.jpg"}));
    QVERIFY(world.app->SlideshowChanged);
    QVERIFY(list->selectionModel()->isRowSelected(1, QModelIndex()));
    QVERIFY(list->selectionModel()->isRowSelected(2, QModelIndex()));

    // Ctrl+Up moves the block back to where it was.
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(world.app->List1.items(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    // A plain arrow key still only moves through the list.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(world.app->List1.items(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    QVERIFY(world.prompter.messages.isEmpty());
}

void TestDesktopInput::firstStartLineShowsOnceAndCloses()
{
    // No World here: two AppStates share one TestEnv, so the second start sees the settings the
    // first one left.
    TestEnv env;
    FakePrompter prompter;
    {
        AppState app(prompter);
        QPointer<frmMain> window = new frmMain(app);
        window->show();
        auto* line = window->findChild<QLabel*>(QStringLiteral("lblFirstStart"));
        QVERIFY(line);
        QVERIFY(line->isVisible());
        // The line names the demo slideshow's path and the two commands to use, all on a single
        // line.
        QVERIFY(line->text().contains(QStringLiteral("~/_WEB_DESIGN/demo-website/slideshow/demo")));
        QVERIFY(line->text().contains(QStringLiteral("Import Data From Javascript...")));
        QVERIFY(line->text().contains(QStringLiteral("Preview Slideshow")));
        QVERIFY(!line->text().contains(u'\n'));
        // One line, and all of it inside its place.
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->contentsRect().width());
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdFirstStartClose")),
                          Qt::LeftButton);
        // QTRY_VERIFY keeps processing events until the label is gone, which allows its removal to
        // be deferred past the click.
        QTRY_VERIFY(!window->findChild<QLabel*>(QStringLiteral("lblFirstStart")));
        delete window.data();
    }
    {
        // The next start: the settings remember it was shown.
        AppState app(prompter);
        QPointer<frmMain> window = new frmMain(app);
        window->show();
        QVERIFY(!window->findChild<QLabel*>(QStringLiteral("lblFirstStart")));
        delete window.data();
    }
    QVERIFY(prompter.messages.isEmpty());
}

QTEST_MAIN(TestDesktopInput)
#include "tst_desktopinput.moc"
