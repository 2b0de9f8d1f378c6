// The main window's thumbnail controls: the buttons and pop-up entries exist
// with their captions, tips and colours, follow the slideshow state, and show
// and close a thumbnail grid through the window side of the grid.

#include "app/appstate.h"
#include "app/frmMain.h"
#include "fakeprompter.h"
#include "legends/guipicture.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Bundles the environment, prompter and AppState for one test. Members are destroyed in reverse
// order after the destructor body, so the windows go first, then the AppState, then the prompter
// it was built on, then the environment.
struct World
{
    TestEnv env;
    FakePrompter prompter;
    // Declared after prompter so that the prompter already exists when AppState takes it.
    std::unique_ptr<AppState> app = std::make_unique<AppState>(prompter);
    QString slideshow;

    void prepareSlideshow()
    {
        SlideshowFixture::installTemplates(env.programFolder());
        app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
        slideshow = QDir::cleanPath(
            SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show")));
        // Real JPEG data is written so that each thumbnail decodes to a non-null image, as checked
        // on its PictureBox below.
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "jpeg").write(image);
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
            env.writeFile(slideshow.mid(env.root().size() + 1) + u'/' + QLatin1String(name), buffer.data());
        app->settings.write(QStringLiteral("OpenPathImg"), slideshow);
    }
    // Deletes every frmMain still open before the AppState it refers to is destroyed.
    ~World()
    {
        // Windows are collected as QPointers first, so a window already deleted along with another
        // one is skipped as null instead of being deleted twice.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmMain"))
                windows.append(w);
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        // Deferred deletions posted by the windows are carried out now, while the state they may
        // touch still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    World() = default;
    Q_DISABLE_COPY_MOVE(World)
};

// The thumbnails shown: those in the grid's one window, and any single
// image window of its own.
QList<QWidget*> thumbnailWindows()
{
    // Counts only visible windows: a stand-alone frmImg at top level, plus the visible frmImg
    // children inside a visible frmThumbnails grid.
    QList<QWidget*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("frmImg") && w->isVisible())
            found.append(w);
        if (w->objectName() == QStringLiteral("frmThumbnails") && w->isVisible())
            for (QWidget* t : w->findChildren<QWidget*>(QStringLiteral("frmImg")))
                if (t->isVisible())
                    found.append(t);
    }
    return found;
}

} // namespace

class TestFrmMainImages : public QObject
{
    Q_OBJECT

  private slots:
    void controlsExist_data();
    void controlsExist();
    void popUpEntriesInOrder();
    void javaListButtonsShowAndClearTheGrid();
    void popUpShowsEveryImageFile();
};

void TestFrmMainImages::controlsExist_data()
{
    // An empty caption column means the button's text is only required to be non-empty; the three
    // list buttons have no fixed caption here.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("colour");
    QTest::newRow("close") << "cmdImgThumbnails(0)"
                           << "Close Thumbnails"
                           << " Unload all thumbnail images "
                           << "#D8FAFA";
    QTest::newRow("image list") << "cmdImgThumbnails(1)"
                                << "Show Thumbnails"
                                << " Display selected image file(s) as thumbnails "
                                << "#FFFFE5";
    QTest::newRow("java list") << "cmdImgThumbnails(2)"
                               << "Show Thumbnails"
                               << " Display selected image(s) in JavaScript as thumbnails "
                               << "#CFE2F9";
    QTest::newRow("horizontal") << "cmdList1Function(4)" << QString() << " Horizontal Thumbnails "
                                << "#CFE2F9";
    QTest::newRow("clear") << "cmdList1Function(5)" << QString() << " Clear Thumbnails "
                           << "#CFE2F9";
    QTest::newRow("vertical") << "cmdList1Function(6)" << QString() << " Vertical  Thumbnails "
                              << "#CFE2F9";
}

void TestFrmMainImages::controlsExist()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    QFETCH(QString, colour);
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    auto* button = w->findChild<QPushButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY(button->isVisible());
    // Buttons with no expected caption are checked only for having some text.
    if (!caption.isEmpty())
        QCOMPARE(button->text(), caption);
    else
        QVERIFY(!button->text().isEmpty());
    QCOMPARE(button->toolTip(), tip);
    // The colour is matched as a substring of the style sheet, so its exact form in the sheet does
    // not matter.
    QVERIFY(button->styleSheet().contains(colour));
    // Usable only with a slideshow loaded.
    QVERIFY(!button->isEnabled());
    w->findChild<QAction*>(QStringLiteral("SlideshowItem(0)"))->trigger();
    QVERIFY(button->isEnabled());
}

void TestFrmMainImages::popUpEntriesInOrder()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    for (const char* menuName : {"m_popupjava", "m_popupfile1"}) {
        auto* menu = w->findChild<QMenu*>(QLatin1String(menuName));
        QVERIFY(menu);
        QList<int> indexes;
        QStringList captions;
        // Separators are counted too, so the indexes cover every action in the menu.
        for (QAction* a : menu->actions()) {
            const QString n = a->objectName();
            // Reads the number from an objectName: "PopUpJavaItem(12)" becomes "12)" after the
            // bracket, then "12" after chopped(1), then 12.
            indexes.append(n.mid(n.indexOf(u'(') + 1).chopped(1).toInt());
            if (!a->isSeparator())
                captions.append(a->text().remove(u'&')); // mnemonics aside
        }
        // Menu order must follow the index order, rising from top to bottom.
        QVERIFY2(std::is_sorted(indexes.begin(), indexes.end()), menuName);
        QVERIFY(indexes.contains(3) && indexes.contains(6));
        QVERIFY(captions.contains(QStringLiteral("Hide ThumbNails...")));
        QVERIFY(captions.contains(QString::fromLatin1(menuName) == QStringLiteral("m_popupjava")
                                      ? QStringLiteral("Show ThumbNails of All Files in JavaScript...")
                                      : QStringLiteral("Show ThumbNails of All Files in File List...")));
    }
}

void TestFrmMainImages::javaListButtonsShowAndClearTheGrid()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    // Loading the slideshow fills List1 with the three written images.
    w->findChild<QAction*>(QStringLiteral("SlideshowItem(0)"))->trigger();
    QCOMPARE(world.app->List1.count(), 3);

    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdList1Function(4)")), Qt::LeftButton);
    // QTRY_COMPARE keeps processing events until the count matches, so thumbnails that appear
    // later still count.
    QTRY_COMPARE(thumbnailWindows().size(), 3);
    QList<QWidget*> shown = thumbnailWindows();
    // Sorted by their Tag property so that index 0 is the first image whatever order the window
    // list has.
    std::sort(shown.begin(), shown.end(),
              [](QWidget* a, QWidget* b) { return a->property("Tag").toInt() < b->property("Tag").toInt(); });
    // Row by row: the second thumbnail right of the first, 2430 twips on.
    QCOMPARE(shown.at(0)->frameGeometry().topLeft(), QPoint(0, 0));
    // 2430 twips at 15 twips per pixel is 162 pixels.
    QCOMPARE(shown.at(1)->frameGeometry().topLeft(), QPoint(162, 0));
    QCOMPARE(shown.at(0)->windowTitle(), QStringLiteral("a.jpg"));
    const auto* picture = shown.at(0)->findChild<PictureBox*>();
    QVERIFY(picture && !picture->image().isNull());

    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdList1Function(5)")), Qt::LeftButton);
    QTRY_COMPARE(thumbnailWindows().size(), 0);

    // Column by column: the second under the first.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdList1Function(6)")), Qt::LeftButton);
    QTRY_COMPARE(thumbnailWindows().size(), 3);
    for (QWidget* t : thumbnailWindows())
        if (t->property("Tag").toInt() == 2)
            QCOMPARE(t->frameGeometry().topLeft(), QPoint(0, 122));
    // The close button empties the grid and clears ThumbnailsShown.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdImgThumbnails(0)")), Qt::LeftButton);
    QTRY_COMPARE(thumbnailWindows().size(), 0);
    QVERIFY(!world.app->ThumbnailsShown);
}

void TestFrmMainImages::popUpShowsEveryImageFile()
{
    World world;
    world.prepareSlideshow();
    // d.jpg sits in the folder but not in the slideshow, so after import it is the only selected
    // row.
    world.env.writeFile(world.slideshow.mid(world.env.root().size() + 1) + QStringLiteral("/d.jpg"), "x");
    auto* w = new frmMain(*world.app);
    w->show();
    w->findChild<QAction*>(QStringLiteral("SlideshowItem(0)"))->trigger();
    // After the import only d.jpg (not in the slideshow) is selected; the
    // entry must select and show all four, whatever the view showed before.
    QCOMPARE(world.app->File1.selectedRows(), QList<int>{3});
    // PopUpFile1Item(4) selects every file in the list before showing them, giving four
    // thumbnails.
    w->findChild<QAction*>(QStringLiteral("PopUpFile1Item(4)"))->trigger();
    QTRY_COMPARE(thumbnailWindows().size(), 4);
    QCOMPARE(world.app->File1.selectedCount(), 4);
    auto* view = w->findChild<QAbstractItemView*>(QStringLiteral("File1"));
    // The view's own selection model must agree with File1, so the selection shows on screen as
    // well.
    QCOMPARE(view->selectionModel()->selectedRows().size(), 4);
    // PopUpFile1Item(5) hides the grid again.
    w->findChild<QAction*>(QStringLiteral("PopUpFile1Item(5)"))->trigger();
    QTRY_COMPARE(thumbnailWindows().size(), 0);
}

QTEST_MAIN(TestFrmMainImages)
#include "tst_frmmainimages.moc"
