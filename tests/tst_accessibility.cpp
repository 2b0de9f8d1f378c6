// What a screen reader finds in the main window: every list, text box and
// button has a name, buttons that look alike are told apart, and the states
// the window shows by colour are in words too.

#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/mainwindowstate.h"
#include "base/prompter.h"
#include "base/statecolours.h"
#include "fakeprompter.h"
#include "slideshowfixture.h"
#include "testenv.h"
#include "windowtest.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Members are built in declaration order: env first, then prompter, then app, which is built from
// prompter. The destructor body removes the window before app and env go.
struct World
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app = std::make_unique<AppState>(prompter);
    // QPointer turns null when the window deletes itself on close, as in the Ctrl+Q test, so the
    // later delete is then a no-op.
    QPointer<frmMain> window;
    QString slideshow;

    World()
    {
        SlideshowFixture::installTemplates(env.programFolder());
        // The path is cleaned so that string comparisons with folder paths, such as the parent
        // lookup in enterOpensTheFolder, match exactly.
        slideshow = QDir::cleanPath(
            SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show")));
        // Written before frmMain is constructed, so anything the window reads from the settings
        // while it is built already sees this slideshow.
        app->settings.write(QStringLiteral("OpenPathImg"), slideshow);
        window = new frmMain(*app);
        window->show();
    }
    ~World()
    {
        delete window.data();
        // Runs any deferred deletions the window posted, so nothing is left pending once app and
        // the temporary folders are gone.
        flushDeletes();
    }
    Q_DISABLE_COPY_MOVE(World)
};

// The roles a user works with and that a screen reader must be able to name.
bool needsName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::EditableText:
    case QAccessible::PushButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
        return true;
    default:
        return false;
    }
}

// Walks the tree below iface; each visible control that needs a name and has
// none goes into unnamed (by object name), each name into names.
void walk(QAccessibleInterface* iface, QStringList& unnamed, QMultiHash<QString, QString>& names)
{
    // An invisible control is skipped together with its whole subtree, so the hidden parts of the
    // other mode are not counted.
    if (!iface || iface->state().invisible)
        return;
    if (needsName(iface->role())) {
        const QString name = iface->text(QAccessible::Name).trimmed();
        // "?" stands in when no QObject lies behind the interface.
        const QString object = iface->object() ? iface->object()->objectName() : QStringLiteral("?");
        if (name.isEmpty())
            unnamed.append(object);
        else
            names.insert(name, object);
    }
    // Depth first: every child is visited, and so is every descendant of a visible one.
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), unnamed, names);
}

QString accessibleName(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

  private slots:
    void everyControlHasAName_data();
    void everyControlHasAName();
    void colourStatesAreInWords();
    void enterOpensTheFolder();
    void ctrlQQuitsThroughTheClosingStages();
    void altLOpensTheLegendMenu();
};

void TestAccessibility::everyControlHasAName_data()
{
    QTest::addColumn<bool>("batchMode");
    QTest::newRow("image mode") << false;
    QTest::newRow("batch mode") << true;
}

void TestAccessibility::everyControlHasAName()
{
    QFETCH(bool, batchMode);
    World world;
    // Clicking cmdImageMode is what puts the window into batch mode for the second data row.
    if (batchMode)
        world.window->findChild<QPushButton*>(QStringLiteral("cmdImageMode"))->click();
    QStringList unnamed;
    QMultiHash<QString, QString> names;
    walk(QAccessible::queryAccessibleInterface(world.window.data()), unnamed, names);
    QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("unnamed: ") + unnamed.join(QStringLiteral(", "))));
    // A multi-hash counts every named control, so two controls that share a name count as two.
    QVERIFY(names.size() > 10);
    // The buttons the user has to tell apart have names of their own.
    if (!batchMode) {
        // No control keeps the plain, shared label; each thumbnail button carries a longer name of
        // its own.
        QCOMPARE(names.count(QStringLiteral("Show Thumbnails")), 0);
        // value() gives the object stored under that name, so each expected object name with its
        // index in parentheses proves that the name belongs to that one button.
        QCOMPARE(names.value(QStringLiteral("Show thumbnails of the image file list")),
                 QStringLiteral("cmdImgThumbnails(1)"));
        QCOMPARE(names.value(QStringLiteral("Show thumbnails of the Java file list")),
                 QStringLiteral("cmdImgThumbnails(2)"));
        QCOMPARE(names.value(QStringLiteral("Move the selected file block up")),
                 QStringLiteral("cmdList1Function(0)"));
    }
    QCOMPARE(accessibleName(world.window->findChild<QListView*>(QStringLiteral("File1"))),
             batchMode ? QStringLiteral("File list") : QStringLiteral("Image file list"));
}

void TestAccessibility::colourStatesAreInWords()
{
    World world;
    auto* list = world.window->findChild<QListView*>(QStringLiteral("List1"));
    const auto description = [list] {
        return QAccessible::queryAccessibleInterface(list)->text(QAccessible::Description);
    };
    // Before anything is loaded, the list's accessible description carries the NotLoaded wording
    // that the colour stands for.
    QCOMPARE(description(), StateDescription_Of(SlideshowState::NotLoaded));
    world.window->findChild<QAction*>(QStringLiteral("SlideshowItem(0)"))->trigger();
    // Triggering SlideshowItem(0) loads the slideshow, which the test waits for rather than
    // assumes.
    QTRY_VERIFY(Slideshow_IsLoaded(*world.app));
    QCOMPARE(description(), StateDescription_Of(world.app->ProjectState));
    // Guards against the earlier compare passing only because ProjectState had stayed NotLoaded.
    QVERIFY(description() != StateDescription_Of(SlideshowState::NotLoaded));
}

void TestAccessibility::enterOpensTheFolder()
{
    World world;
    auto* folders = world.window->findChild<QListWidget*>(QStringLiteral("Dir1"));
    const QString parent = QFileInfo(world.slideshow).absolutePath();
    QListWidgetItem* up = nullptr;
    // The entry whose UserRole data equals the slideshow's parent path; when several match, the
    // last one wins.
    for (int i = 0; i < folders->count(); ++i)
        if (folders->item(i)->data(Qt::UserRole).toString() == parent)
            up = folders->item(i);
    QVERIFY(up);
    folders->setCurrentItem(up);
    QTest::keyClick(folders, Qt::Key_Return);
    // Return on the current entry alone must change the window's folder to that parent.
    QCOMPARE(world.window->folder(), parent);
}

void TestAccessibility::ctrlQQuitsThroughTheClosingStages()
{
    World world;
    QCOMPARE(world.window->findChild<QAction*>(QStringLiteral("FileItem(1)"))->shortcut(),
             QKeySequence(QKeySequence::Save));
    // Key clicks go to the active window, and activation takes effect later, hence the polling
    // wait.
    QApplication::setActiveWindow(world.window.data());
    QTRY_VERIFY(world.window->isActiveWindow());
    // Unsaved changes: Ctrl+Q asks as the close box does, and No closes
    // without saving.
    world.app->SlideshowChanged = true;
    // The queued No is what the prompter gives when the window asks about the unsaved changes.
    world.prompter.answers.enqueue(Prompter::Answer::No);
    QTest::keyClick(world.window.data(), Qt::Key_Q, Qt::ControlModifier);
    // Either outcome counts: the window deleted itself (the QPointer is null) or it was only
    // hidden.
    QTRY_VERIFY(world.window.isNull() || !world.window->isVisible());
    // Exactly one prompt, the unsaved-changes one, shows that Ctrl+Q went through the same stage
    // as the close box.
    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" CHANGES NOT SAVED !")});
}

void TestAccessibility::altLOpensTheLegendMenu()
{
    World world;
    QApplication::setActiveWindow(world.window.data());
    QTRY_VERIFY(world.window->isActiveWindow());
    auto* legend = world.window->findChild<QMenu*>(QStringLiteral("m_legend"));
    QVERIFY(legend);
    // Greyed while no slideshow is loaded: the key then opens nothing.
    QVERIFY(!legend->menuAction()->isEnabled());
    // Alt+L on a disabled menu must leave it closed.
    QTest::keyClick(world.window.data(), Qt::Key_L, Qt::AltModifier);
    QVERIFY(!legend->isVisible());
    world.window->findChild<QAction*>(QStringLiteral("SlideshowItem(0)"))->trigger();
    QTRY_VERIFY(Slideshow_IsLoaded(*world.app));
    // The menu is enabled only after the load is noticed, so this is polled too.
    QTRY_VERIFY(legend->menuAction()->isEnabled());
    QTest::keyClick(world.window.data(), Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(legend->isVisible());
    // Closed so that no open popup is left when World deletes the window.
    legend->close();
}

// QTEST_MAIN builds a full QApplication, which the shown windows and keyboard focus need.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
