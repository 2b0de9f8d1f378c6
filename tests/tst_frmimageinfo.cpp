// The image properties window as the layout editor opens it: its controls,
// the rows of a real slideshow tree, the Show/Exit button, and a row click
// that opens the clicked file.

#include "app/appstate.h"
#include "fakeprompter.h"
#include "images/frmImageInfo.h"
#include "layout/frmPHP.h"
#include "layout/layouteditor.h"
#include "slideshow/open.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Encodes a solid dark green picture as JPEG bytes in memory, so each test file has a real header
// whose width and height the window has to read back. For example, jpeg(640, 480) gives the bytes
// that later show as "640 " and "480 " in a row.
QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return buffer.data();
}

// One complete setup per test: test folders, a prompter fake, the app state, a parent window for
// the layout editor, and a slideshow folder holding real pictures. The prompter is declared before
// app, so it is built first and destroyed after app, which is constructed from it.
struct World
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app;
    QWidget mainWindow;
    // Guarded pointer: it turns null by itself if the editor is deleted, so a stale editor is
    // never reached through it.
    QPointer<frmPHP> editor;
    QString folder;

    World()
    {
        SlideshowFixture::installTemplates(env.programFolder());
        app = std::make_unique<AppState>(prompter);
        app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
        // The hooks tie the layout editor to mainWindow; show() depends on this, because it looks
        // the editor up among mainWindow's children.
        LayoutEditor_InstallHooks(*app, &mainWindow);
        // The folder is joined to file names with no separator (folder + "a.jpg" below), so it
        // carries its trailing slash.
        folder = SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show"));
        // Real pictures of known sizes: two in the slideshow, one beside it,
        // one in a subfolder.
        env.writeFile(folder.mid(env.root().size() + 1) + QStringLiteral("a.jpg"), jpeg(640, 480));
        // mid(root size + 1) drops the root and its separator to get a path relative to the root,
        // which is the form writeFile is given. For example, a root "/t" and a folder "/t/w/show/"
        // give "w/show/b.jpg".
        env.writeFile(folder.mid(env.root().size() + 1) + QStringLiteral("b.jpg"), jpeg(300, 400));
        // The upper-case extension does not match the lower-case "*.jpg" in the pattern, yet
        // listsTheTree expects this file to be listed.
        env.writeFile(folder.mid(env.root().size() + 1) + QStringLiteral("extra.JPG"), jpeg(20, 10));
        env.writeFile(folder.mid(env.root().size() + 1) + QStringLiteral("old/deep.jpg"), jpeg(33, 44));
        // A picture in a "_vti_" folder, which listsTheTree expects the scan to leave out.
        env.writeFile(folder.mid(env.root().size() + 1) + QStringLiteral("_vti_cnf/hidden.jpg"), jpeg(5, 5));
        app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        app->File1.setPath(folder);
        // The image records are reset to a single default record before the project is opened and
        // the file list is loaded from that folder.
        app->ImageFileRecords = {ImageFileRecord()};
        (void)SlideShowProject_Open(*app, app->File1.path());
        JavaFileList_Load(*app);
        // Prompts raised while the setup runs are dropped, so each test sees only the prompts of
        // its own steps.
        prompter.clear();
    }

    frmPHP* show()
    {
        // The hooks answer this signal by creating the editor under mainWindow, and findChild then
        // finds it there.
        emit app->session.layoutEditorRequested();
        editor = mainWindow.findChild<frmPHP*>();
        return editor;
    }
    QPushButton* button() const { return editor->findChild<QPushButton*>(QStringLiteral("cmdImageInfo")); }
    frmImageInfo* info() const { return editor->findChild<frmImageInfo*>(); }
};

// Collects the text of every column of one row, in column order. It expects each cell of that row
// to hold an item.
QStringList rowTexts(QTableWidget* grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts.append(grid->item(row, c)->text());
    return texts;
}

} // namespace

class TestFrmImageInfo final : public QObject
{
    Q_OBJECT

  private slots:
    void buttonOpensAndClosesTheWindow();
    void listsTheTree();
    void clickOpensTheClickedFile();
};

void TestFrmImageInfo::buttonOpensAndClosesTheWindow()
{
    World w;
    w.show();
    QPushButton* button = w.button();
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Show Image Info"));
    QCOMPARE(button->toolTip(), QStringLiteral(" Show Height and Width of all images in slideshow "));
    QVERIFY(button->isVisible());

    // The window is checked between press and release: a press alone opens it and relabels the
    // button.
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("Exit Image Info"));
    QPointer<frmImageInfo> window = w.info();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QTest::mouseRelease(button, Qt::LeftButton);

    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    // A second press and release closes the window. QTRY_VERIFY keeps processing events until the
    // guarded pointer turns null, so a deferred deletion also passes.
    QTRY_VERIFY(!window);
    QCOMPARE(button->text(), QStringLiteral("Show Image Info"));
}

void TestFrmImageInfo::listsTheTree()
{
    World w;
    w.show();
    QTest::mousePress(w.button(), Qt::LeftButton);
    frmImageInfo* window = w.info();
    // The list fills after the press returns. The spy is made before waiting and waits up to 20000
    // ms for filled.
    QSignalSpy filled(window, &frmImageInfo::filled);
    QVERIFY(filled.wait(20000));

    QCOMPARE(window->windowTitle(), QStringLiteral(" Image Properties"));
    QCOMPARE(window->size(), QSize(484, 320));
    auto* label = window->findChild<QLabel*>(QStringLiteral("lblFolder"));
    QVERIFY(label);
    QCOMPARE(label->text(), w.folder);
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("Grid"));
    QVERIFY(grid);
    QCOMPARE(grid->columnCount(), 4);
    const QStringList heads{"Name", "Size", "Width", "Height"};
    // Only the first three widths are fixed. The last column is not checked.
    const int widths[] = {276, 80, 53};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(grid->horizontalHeaderItem(c)->text(), heads.at(c));
        if (c < 3)
            QCOMPARE(grid->columnWidth(c), widths[c]);
    }
    QVERIFY(!window->findChild<QProgressBar*>(QStringLiteral("prgScan"))->isVisible());

    QStringList names;
    for (int r = 0; r < grid->rowCount(); ++r)
        names.append(grid->item(r, 0)->text());
    // The slideshow folder's own files first, then the subfolders' (the
    // layout's gradient among them); nothing below "_vti_".
    QVERIFY2(names.indexOf(QStringLiteral(" extra.JPG")) >= 0, qPrintable(names.join(u'|')));
    // The subfolder's file comes after the slideshow folder's own files.
    QVERIFY(names.indexOf(QStringLiteral(" deep.jpg")) > names.indexOf(QStringLiteral(" extra.JPG")));
    QVERIFY(!names.contains(QStringLiteral(" hidden.jpg")));
    const int a = names.indexOf(QStringLiteral(" a.jpg"));
    QCOMPARE(a, 0);
    // The byte count uses English digit grouping: 12345 bytes would read "12,345". The cell adds a
    // trailing space, and the name cell a leading one.
    const QString bytes =
        QLocale(QLocale::English).toString(QFileInfo(w.folder + QStringLiteral("a.jpg")).size());
    QCOMPARE(rowTexts(grid, a), (QStringList{" a.jpg", bytes + u' ', "640 ", "480 "}));
    // Only the horizontal bits of the alignment are compared, so any vertical flag does not
    // matter.
    QCOMPARE(grid->item(a, 0)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
    // The window's own row list has one entry for each grid row.
    QCOMPARE(window->rows().size(), grid->rowCount());
}

void TestFrmImageInfo::clickOpensTheClickedFile()
{
    World w;
    w.show();
    QTest::mousePress(w.button(), Qt::LeftButton);
    frmImageInfo* window = w.info();
    QSignalSpy filled(window, &frmImageInfo::filled);
    QVERIFY(filled.wait(20000));
    auto* grid = window->findChild<QTableWidget*>(QStringLiteral("Grid"));
    // The spies are attached after filling, so they count only the clicks below.
    QSignalSpy cleared(&w.app->Thumbnails, &ThumbnailGrid::clearRequested);
    QSignalSpy opened(&w.app->Thumbnails, &ThumbnailGrid::singleImageRequested);

    // Finds the row by its first cell, whose text starts with a space, scrolls it into view so
    // that its rectangle lies inside the viewport, and clicks the centre. It returns false when no
    // row matches, which fails the QVERIFY.
    const auto click = [&](const QString& name) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            if (grid->item(r, 0)->text() == u' ' + name) {
                grid->scrollToItem(grid->item(r, 0));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualItemRect(grid->item(r, 0)).center());
                return true;
            }
        }
        return false;
    };

    // In the slideshow.
    QVERIFY(click(QStringLiteral("b.jpg")));
    // One click gives exactly one clear request and one open request.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(cleared.size(), 1);
    SingleImageRequest r = opened.last().first().value<SingleImageRequest>();
    QCOMPARE(r.Path, w.folder + QStringLiteral("b.jpg"));
    QCOMPARE(r.FileName, QStringLiteral("b.jpg"));
    QCOMPARE(r.LabelBackColour, QStringLiteral("#E8FFD9"));
    QVERIFY(r.LabelTooltip.isEmpty());
    QCOMPARE(r.Place.Left, 60);
    QCOMPARE(r.Width, 9990);
    QCOMPARE(r.Height, 7425);

    // Beside the slideshow: offered for inclusion.
    QVERIFY(click(QStringLiteral("extra.JPG")));
    r = opened.last().first().value<SingleImageRequest>();
    QCOMPARE(r.Path, w.folder + QStringLiteral("extra.JPG"));
    QCOMPARE(r.LabelBackColour, QStringLiteral("#FFCACA"));
    QCOMPARE(r.LabelTooltip, QStringLiteral(" Left-Click the image to include it in the slideshow "));

    // In a subfolder: the clicked file itself, not the image list's entry at
    // that row, and not offered for inclusion by its bare name.
    QVERIFY(click(QStringLiteral("deep.jpg")));
    r = opened.last().first().value<SingleImageRequest>();
    // A subfolder file opens at its full path under "old/" and is not marked as being in the
    // slideshow folder.
    QCOMPARE(r.Path, w.folder + QStringLiteral("old/deep.jpg"));
    QVERIFY(!r.InSlideshowFolder);
    QVERIFY(r.LabelTooltip.isEmpty());
    // Three clicks, three open requests.
    QCOMPARE(opened.size(), 3);
}

QTEST_MAIN(TestFrmImageInfo)
#include "tst_frmimageinfo.moc"
