// The thumbnail grid's logic: capacity and positions for a screen, the cells
// of a grid window that scrolls, and which entries a display asks windows for.

#include "app/appstate.h"
#include "fakeprompter.h"
#include "images/thumbnailgrid.h"
#include "testenv.h"

#include <QPair>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Shared setup. Members are built in declaration order, so the environment and prompter exist
// before AppState takes the prompter and are destroyed after it.
struct Fixture
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app = std::make_unique<AppState>(prompter);
    QString folder;

    // An image folder of count files "img001.jpg" ...; the Java list holds
    // the same names, and the records say which are in the slideshow.
    void images(int count, int inJava)
    {
        // The folder lives under the test root, so each fixture starts from an empty directory.
        folder = env.makeFolder(QStringLiteral("show"));
        QStringList names;
        for (int i = 1; i <= count; ++i) {
            // Three-digit zero padding makes names such as img001 sort in numeric order.
            const QString name = QStringLiteral("img%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
            env.writeFile(QStringLiteral("show/") + name, QByteArray("x"));
            names.append(name);
        }
        app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        app->File1.setPath(folder);
        app->ImageFileRecords.clear();
        for (int i = 0; i < count; ++i)
            app->ImageFileRecords.append({names.at(i), i < inJava, QStringLiteral("legend.")});
        app->List1.setItems(names.mid(0, inJava));
    }
};

// Collects the ThumbnailEntry argument of each recorded emission, in emission order.
QList<ThumbnailEntry> requested(const QSignalSpy& spy)
{
    QList<ThumbnailEntry> out;
    for (const QList<QVariant>& args : spy)
        out.append(args.at(0).value<ThumbnailEntry>());
    return out;
}

} // namespace

class TestThumbnailGrid : public QObject
{
    Q_OBJECT

  private slots:
    // QSignalSpy stores arguments in QVariant, so ThumbnailEntry must be registered before any spy
    // records one.
    void initTestCase() { qRegisterMetaType<ThumbnailEntry>(); }
    void capacity_data();
    void capacity();
    void positions_data();
    void positions();
    void exactlyCapacityShowsNoMessage();
    void layout_data();
    void layout();
    void moreThanAScreenfulAllGetCells();
    void selectedEntriesOfALongListAllShow();
    void nothingSelectedClearsAndAsks();
    void missingJavaEntryGetsWindowWithoutPicture();
    void imageListButtonLeavesJavaListAlone();
    void popUpShowsEveryEntry();
};

// Cells are 2430 by 1830 twips and capacity is whole columns times whole rows. For example,
// 28800/2430 gives 11 and 16200/1830 gives 8, so 88; 24000 by 15000 gives 9 by 8.
void TestThumbnailGrid::capacity_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("capacity");
    QTest::newRow("28800 x 16200 twips") << QSize(28800, 16200) << 88;
    QTest::newRow("1600 x 1000 px") << QSize(24000, 15000) << 9 * 8;
    QTest::newRow("exactly one cell") << QSize(2430, 1830) << 1;
    QTest::newRow("one twip short of a cell") << QSize(2429, 1830) << 0;
    QTest::newRow("4k at 96 dpi") << QSize(57600, 32400) << 23 * 17;
    QTest::newRow("no screen") << QSize(0, 0) << 0;
}

void TestThumbnailGrid::capacity()
{
    QFETCH(QSize, screen);
    QFETCH(int, capacity);
    // Capacity does not depend on orientation, so both orientations must give the same count.
    for (bool horizontal : {true, false}) {
        ThumbnailGrid grid;
        QCOMPARE(ThumbnailGrid_Compute(grid, screen, horizontal), capacity);
        QCOMPARE(grid.ThumbnailPositions.size(), capacity);
    }
}

// Numbers count from 1. Horizontal fills rows of 11, so the 12th (index 11) is row 1, column 0.
// Vertical fills columns of 8, so the 12th is column 11/8 = 1, row 11%8 = 3.
void TestThumbnailGrid::positions_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::newRow("horizontal first") << true << 1 << 0 << 0;
    QTest::newRow("horizontal 11th ends the row") << true << 11 << 10 * 2430 << 0;
    QTest::newRow("horizontal 12th starts row 2") << true << 12 << 0 << 1830;
    // On a full grid the last cell is the bottom-right one in both orientations.
    QTest::newRow("horizontal last") << true << 88 << 10 * 2430 << 7 * 1830;
    QTest::newRow("vertical 8th ends the column") << false << 8 << 0 << 7 * 1830;
    QTest::newRow("vertical 12th in column 2") << false << 12 << 2430 << 3 * 1830;
    QTest::newRow("vertical 9th starts column 2") << false << 9 << 2430 << 0;
    QTest::newRow("vertical last") << false << 88 << 10 * 2430 << 7 * 1830;
}

void TestThumbnailGrid::positions()
{
    QFETCH(bool, horizontal);
    QFETCH(int, number);
    QFETCH(int, left);
    QFETCH(int, top);
    ThumbnailGrid grid;
    QCOMPARE(ThumbnailGrid_Compute(grid, QSize(28800, 16200), horizontal), 88);
    QCOMPARE(grid.ThumbnailPositions.at(number - 1).Left, left);
    QCOMPARE(grid.ThumbnailPositions.at(number - 1).Top, top);
}

void TestThumbnailGrid::exactlyCapacityShowsNoMessage()
{
    Fixture f;
    f.images(88, 88);
    QSignalSpy spy(&f.app->Thumbnails, &ThumbnailGrid::thumbnailRequested);
    // Exactly a screenful fits without any message. The Java list ends with no selection, and the
    // display is recorded as coming from the Java list.
    List1Thumbnails_Click(*f.app, 4);
    QCOMPARE(spy.size(), 88);
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.app->List1.selectedCount(), 0);
    QVERIFY(f.app->ThumbnailsOfJavaList);
}

// Unlike the capacity check, layout places all count cells even past the screen. In horizontal
// mode the 300th (index 299) is row 299/11 = 27, column 2; in vertical mode it is column 299/8 =
// 37, row 3.
void TestThumbnailGrid::layout_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    const QSize screen(28800, 16200); // 11 columns, 8 rows
    QTest::newRow("horizontal first") << screen << true << 300 << 1 << 0 << 0;
    QTest::newRow("horizontal 12th starts row 2") << screen << true << 300 << 12 << 0 << 1830;
    QTest::newRow("horizontal 89th below the screen") << screen << true << 300 << 89 << 0 << 8 * 1830;
    QTest::newRow("horizontal 300th") << screen << true << 300 << 300 << 2 * 2430 << 27 * 1830;
    QTest::newRow("vertical 9th starts column 2") << screen << false << 300 << 9 << 2430 << 0;
    QTest::newRow("vertical 89th right of the screen") << screen << false << 300 << 89 << 11 * 2430 << 0;
    QTest::newRow("vertical 300th") << screen << false << 300 << 300 << 37 * 2430 << 3 * 1830;
    // An area narrower than one cell still gets one column, so the 3rd cell sits two rows down.
    QTest::newRow("narrower than a cell: one column")
        << QSize(1000, 16200) << true << 3 << 3 << 0 << 2 * 1830;
    QTest::newRow("lower than a cell: one row") << QSize(28800, 1000) << false << 3 << 3 << 2 * 2430 << 0;
}

void TestThumbnailGrid::layout()
{
    QFETCH(QSize, area);
    QFETCH(bool, horizontal);
    QFETCH(int, count);
    QFETCH(int, number);
    QFETCH(int, left);
    QFETCH(int, top);
    ThumbnailGrid grid;
    QCOMPARE(ThumbnailGrid_Layout(grid, area, horizontal, count), count);
    QCOMPARE(grid.ThumbnailPositions.size(), count);
    QCOMPARE(grid.ThumbnailPositions.at(number - 1).Left, left);
    QCOMPARE(grid.ThumbnailPositions.at(number - 1).Top, top);
    // No two cells share a place.
    QSet<QPair<int, int>> places;
    for (const ThumbnailPosition& p : std::as_const(grid.ThumbnailPositions))
        places.insert({p.Left, p.Top});
    // A position set the size of the count proves every cell has its own place.
    QCOMPARE(places.size(), count);
}

void TestThumbnailGrid::moreThanAScreenfulAllGetCells()
{
    Fixture f;
    f.images(100, 100);
    f.app->File1.selectAll(true);
    QSignalSpy cleared(&f.app->Thumbnails, &ThumbnailGrid::clearRequested);
    QSignalSpy spy(&f.app->Thumbnails, &ThumbnailGrid::thumbnailRequested);
    ImgThumbnails_Click(*f.app, 1);

    // The grid window scrolls: every picture asked for is there, in list
    // order, and no message sends the user to press again.
    const QList<ThumbnailEntry> shown = requested(spy);
    QCOMPARE(shown.size(), 100);
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown.at(i).Position, i + 1);
        QCOMPARE(shown.at(i).FileName, QStringLiteral("img%1.jpg").arg(i + 1, 3, 10, QLatin1Char('0')));
    }
    // The 100th entry sits nine rows down, further than the eight rows a 16200-twip-high screen
    // holds in the capacity rows.
    QCOMPARE(shown.last().Place.Top, 9 * 1830);
    // The grid is cleared exactly once before it is filled.
    QCOMPARE(cleared.size(), 1);
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(f.app->ThumbnailsShown);
    QVERIFY(!f.app->ThumbnailsOfJavaList);
    // The file-list selection survives the display.
    QCOMPARE(f.app->File1.selectedCount(), 100);
}

void TestThumbnailGrid::selectedEntriesOfALongListAllShow()
{
    Fixture f;
    f.images(300, 300);
    // Rows 100 to 199 count from 0, so they are img101 to img200.
    for (int i = 100; i < 200; ++i)
        f.app->List1.setSelected(i, true);
    QSignalSpy spy(&f.app->Thumbnails, &ThumbnailGrid::thumbnailRequested);
    ImgThumbnails_Click(*f.app, 2);
    const QList<ThumbnailEntry> shown = requested(spy);
    QCOMPARE(shown.size(), 100);
    QCOMPARE(shown.first().FileName, QStringLiteral("img101.jpg"));
    QCOMPARE(shown.last().FileName, QStringLiteral("img200.jpg"));
    QVERIFY(f.prompter.messages.isEmpty());
    QCOMPARE(f.app->List1.selectedCount(), 100);
    // The display from the Java list leaves the file list with no selection.
    QCOMPARE(f.app->File1.selectedCount(), 0);
}

void TestThumbnailGrid::nothingSelectedClearsAndAsks()
{
    Fixture f;
    f.images(5, 5);
    QSignalSpy cleared(&f.app->Thumbnails, &ThumbnailGrid::clearRequested);
    QSignalSpy spy(&f.app->Thumbnails, &ThumbnailGrid::thumbnailRequested);
    ImgThumbnails_Click(*f.app, 1);
    QCOMPARE(cleared.size(), 1);
    QCOMPARE(spy.size(), 0);
    // Title and text are compared exactly, trailing spaces included.
    QCOMPARE(f.prompter.titles(), QStringList{QStringLiteral(" SELECT FILES ?")});
    QCOMPARE(f.prompter.messages.first().text,
             QStringLiteral("You have not selected any files for the thumbnail display!     "));
}

void TestThumbnailGrid::missingJavaEntryGetsWindowWithoutPicture()
{
    Fixture f;
    f.images(3, 2);
    f.app->List1.addItem(QStringLiteral("gone.jpg"));
    // The Java list now reads img001, img002, gone.jpg, img003. gone.jpg has no file, and img003
    // has a file, but its record was set outside the slideshow.
    f.app->List1.addItem(QStringLiteral("img003.jpg"));
    QSignalSpy spy(&f.app->Thumbnails, &ThumbnailGrid::thumbnailRequested);
    List1Thumbnails_Click(*f.app, 6);
    const QList<ThumbnailEntry> shown = requested(spy);
    QCOMPARE(shown.size(), 4);
    // The path is the folder, a slash and the entry name.
    QCOMPARE(shown.at(0).Path, f.folder + QStringLiteral("/img001.jpg"));
    QVERIFY(shown.at(0).InSlideshow);
    QCOMPARE(shown.at(2).FileName, QStringLiteral("gone.jpg"));
    // An entry with no file still gets a window, but with an empty path and no slideshow mark.
    QVERIFY(shown.at(2).Path.isEmpty());
    QVERIFY(!shown.at(2).InSlideshow);
    // In the folder, but its record says it is not in the slideshow.
    QVERIFY(!shown.at(3).InSlideshow);
    QVERIFY(!shown.at(3).Path.isEmpty());
    // Vertical: the second thumbnail sits under the first.
    QCOMPARE(shown.at(1).Place.Left, 0);
    QCOMPARE(shown.at(1).Place.Top, 1830);
}

void TestThumbnailGrid::imageListButtonLeavesJavaListAlone()
{
    Fixture f;
    f.images(4, 4);
    // File-list row 1 is img002. The Java-list row is selected only to show that this button
    // ignores it.
    f.app->File1.setSelected(1, true);
    f.app->List1.setSelected(3, true);
    QSignalSpy spy(&f.app->Thumbnails, &ThumbnailGrid::thumbnailRequested);
    ImgThumbnails_Click(*f.app, 1);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(requested(spy).first().FileName, QStringLiteral("img002.jpg"));
    // The Java-list selection is cleared even though it was not shown.
    QCOMPARE(f.app->List1.selectedCount(), 0);
    // The selection of the source list stays when everything fitted.
    QCOMPARE(f.app->File1.selectedRows(), QList<int>{1});
}

void TestThumbnailGrid::popUpShowsEveryEntry()
{
    Fixture f;
    f.images(6, 6);
    f.app->List1.setSelected(2, true);
    QSignalSpy spy(&f.app->Thumbnails, &ThumbnailGrid::thumbnailRequested);
    // Mode 4 shows all six entries despite the single selection and leaves all six selected.
    PopUpThumbnails_Click(*f.app, ThumbnailSource::JavaFileList, 4);
    QCOMPARE(spy.size(), 6);
    QCOMPARE(f.app->List1.selectedCount(), 6);
    QVERIFY(f.app->ThumbnailsShown);
    // The spy is created after the first call, so it counts only the clear made by the second one.
    QSignalSpy cleared(&f.app->Thumbnails, &ThumbnailGrid::clearRequested);
    // Mode 5 clears the grid and marks the thumbnails as hidden.
    PopUpThumbnails_Click(*f.app, ThumbnailSource::JavaFileList, 5);
    QCOMPARE(cleared.size(), 1);
    QVERIFY(!f.app->ThumbnailsShown);
}

// Runs the slots under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestThumbnailGrid)
#include "tst_thumbnailgrid.moc"
