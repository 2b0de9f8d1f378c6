/*
 * Tests the JavaScript list of a slideshow: moving a selected block, sorting and undoing a sort,
 * inverting, removing and adding files, resetting, comparing the folder with the list, and
 * checking file titles. Each test builds a ShowSession whose app holds List1 (the script's order),
 * File1 (the folder's image files) and ImageFileRecords (each file's legend and InJavaScript
 * flag), with a FakePrompter that records every message and hands out queued answers. Most tests
 * load a SlideshowFixture, call one operation and then compare List1, the names in the written
 * script (jsNames), the records, the InfoLine text and the prompter's messages.
 */
#include "app/appstate.h"
#include "images/thumbnailgrid.h"
#include "platform/textfile.h"
#include "showsession.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// FileLists_Compare gives this legend to a file that is in the folder but not in the script.
const QString kNotIncluded = QStringLiteral("This image is NOT included in the Slideshow..!");

using Session = ShowSession;

QList<int> Selected(const ListModel& list)
{
    return list.selectedRows();
}

// The title as the message names it: blanks (not line breaks) trimmed.
QString BlanksTrimmed(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == u' ')
        ++from;
    while (to > from && text.at(to - 1) == u' ')
        --to;
    return text.mid(from, to - from);
}

} // namespace

class JavaListTest final : public QObject
{
    Q_OBJECT

  private slots:
    void moveBlock_data();
    void moveBlock();
    void moveBlockShowsTheBlockInTheStatusLine();
    void sortThenUndoRestoresTheOrderButNotTheFile();
    void sortCancelledChangesNothing();
    void undoWithoutRememberedOrderFails();
    void invertTwiceRestoresTheOrder();
    void removeAndAddAgainKeepsTheLegend();
    void addingGivesTheNotIncludedFileADefaultLegend();
    void addingAFileOutsideTheFolderDoesNothing();
    void addingDropsDummyEntries();
    void removeSelectedEntries();
    void removingEveryEntryLeavesTheFileAlone();
    void removeSelectedFromALargeList();
    void reset_data();
    void reset();
    void compareSelectsTheFilesNotInTheSlideshow();
    void compareKeepsLegendsWithTheirFilesWhenTheFolderChanged();
    void fileTitle_data();
    void fileTitle();
    void buttonsMarkTheSlideshowChanged();
    void listChangesCloseTheImageWindows_data();
    void listChangesCloseTheImageWindows();
};

void JavaListTest::moveBlock_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("expectedSelected");
    // expectedIndex is List1's listIndex after the move: the moved block's new first row going up,
    // its last row going down, and -1 when nothing moved.
    QTest::addColumn<int>("expectedIndex");

    const QStringList abcd{"a", "b", "c", "d"};
    // A block already at the edge stays put, keeps its selection and leaves the index at -1.
    QTest::newRow("up at the top") << abcd << QList<int>{0, 1} << "UP" << abcd << QList<int>{0, 1} << -1;
    QTest::newRow("down at the bottom")
        << abcd << QList<int>{2, 3} << "DOWN" << abcd << QList<int>{2, 3} << -1;
    // b and c at rows 1 and 2 move above a, giving b, c, a, d. The selection follows them to rows
    // 0 and 1, and the index is 0.
    QTest::newRow("up") << abcd << QList<int>{1, 2} << "UP" << QStringList{"b", "c", "a", "d"}
                        << QList<int>{0, 1} << 0;
    // b and c move below d, giving a, d, b, c. The selection follows them to rows 2 and 3, and the
    // index is 3, the block's last row.
    QTest::newRow("down") << abcd << QList<int>{1, 2} << "DOWN" << QStringList{"a", "d", "b", "c"}
                          << QList<int>{2, 3} << 3;
    // With no selection, moving down moves row 0 alone, so a lands at row 1. Moving up with no
    // selection changes nothing.
    QTest::newRow("down, nothing selected")
        << abcd << QList<int>{} << "DOWN" << QStringList{"b", "a", "c", "d"} << QList<int>{} << 1;
    QTest::newRow("up, nothing selected") << abcd << QList<int>{} << "UP" << abcd << QList<int>{} << -1;
    // Only the first run of adjacent selected rows, 1 and 2, moves. Row 4 stays where it is and
    // loses its selection.
    QTest::newRow("two runs: only the first moves")
        << QStringList{"a", "b", "c", "d", "e", "f"} << QList<int>{1, 2, 4} << "UP"
        << QStringList{"b", "c", "a", "d", "e", "f"} << QList<int>{0, 1} << 0;
    // The direction is matched after trimming blanks and without regard to case.
    QTest::newRow("any case, blanks around")
        << abcd << QList<int>{0} << "  down " << QStringList{"b", "a", "c", "d"} << QList<int>{1} << 1;
    // An unknown direction moves nothing, but the selection still shrinks to the first run, here
    // row 1.
    QTest::newRow("other direction") << abcd << QList<int>{1, 3} << "LEFT" << abcd << QList<int>{1} << -1;
    QTest::newRow("empty list") << QStringList{} << QList<int>{} << "DOWN" << QStringList{} << QList<int>{}
                                << -1;
}

void JavaListTest::moveBlock()
{
    QFETCH(QStringList, items);
    QFETCH(QList<int>, selected);
    QFETCH(QString, direction);
    Session s;
    s.app->List1.setItems(items);
    for (int i : selected)
        s.app->List1.setSelected(i, true);

    JavaScript_MoveBlock(*s.app, direction);

    QTEST(s.app->List1.items(), "expected");
    QTEST(Selected(s.app->List1), "expectedSelected");
    QTEST(s.app->List1.listIndex(), "expectedIndex");
    // No case shows a message.
    QVERIFY(s.prompter.messages.isEmpty());
}

void JavaListTest::moveBlockShowsTheBlockInTheStatusLine()
{
    Session s;
    s.app->List1.setItems({"a", "b", "c", "d"});
    s.app->List1.setSelected(0, true);
    s.app->List1.setSelected(1, true);
    JavaScript_MoveBlock(*s.app, QStringLiteral(" up"));
    // The status line names the block's size and the direction in upper case.
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Moving block of 2 images UP in JavaScript list..."));
}

void JavaListTest::sortThenUndoRestoresTheOrderButNotTheFile()
{
    Session s;
    SlideshowFixture fixture;
    fixture.images = {QStringLiteral("c.jpg"), QStringLiteral("A.jpg"), QStringLiteral("b.jpg")};
    QVERIFY(s.load(fixture));
    const QStringList before{"c.jpg", "A.jpg", "b.jpg"};
    QCOMPARE(s.app->List1.items(), before);
    // The legend being edited is set so the test can check that sorting clears it.
    s.app->frmMain.legendText = QStringLiteral("being edited");

    JavaScript_SortList(*s.app);

    QCOMPARE(s.prompter.titles(), QStringList{QStringLiteral(" WARNING !")});
    const FakePrompter::Message& ask = s.prompter.messages.at(0);
    QCOMPARE(ask.icon, Prompter::Icon::Critical);
    QCOMPARE(ask.buttons, Prompter::Buttons::OkCancel);
    QCOMPARE(ask.text,
             QStringLiteral("WARNING !\r\nPlease note that sorting the image files for the JavaScript "
                            "alphabetically will reset any changes in the image sequence introduced by "
                            "the user.\r\n\r\nClick 'Ok' to proceed - or 'Cancel' to exit sorting"));
    // Sorting ignores case, so "A.jpg" comes before "b.jpg". The order before the sort is kept in
    // lstDummyUndoSort, and the button turns into "Undo Sort".
    const QStringList sorted{"A.jpg", "b.jpg", "c.jpg"};
    QCOMPARE(s.app->List1.items(), sorted);
    QCOMPARE(s.jsNames(), sorted);
    QCOMPARE(s.app->lstDummyUndoSort.items(), before);
    QCOMPARE(s.app->lstDummySort.count(), 0);
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Undo Sort"));
    QCOMPARE(s.app->frmMain.sortTooltip, QStringLiteral(" Undo last sorting process "));
    QVERIFY(s.app->frmMain.legendText.isEmpty());
    QVERIFY(s.app->InfoLine.text().startsWith(QStringLiteral(" IMAGE FILES: Total = 3")));

    s.prompter.clear();
    // The second call undoes the sort without asking anything.
    JavaScript_SortList(*s.app);

    QVERIFY(s.prompter.messages.isEmpty());
    QCOMPARE(s.app->List1.items(), before);
    // The undo restores List1's order, but the script file keeps the sorted names, as the test
    // name says.
    QCOMPARE(s.jsNames(), sorted);
    QCOMPARE(s.app->lstDummyUndoSort.count(), 0);
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Sort List"));
    QCOMPARE(s.app->frmMain.sortTooltip, QStringLiteral(" Sort image files alphabetically "));
}

void JavaListTest::sortCancelledChangesNothing()
{
    Session s;
    SlideshowFixture fixture;
    fixture.images = {QStringLiteral("c.jpg"), QStringLiteral("a.jpg")};
    QVERIFY(s.load(fixture));
    const QByteArray file = readBytes(s.jsPath());
    // Cancelling at the warning must leave the list, the script file and the button's caption as
    // they were.
    s.prompter.answers.enqueue(Prompter::Answer::Cancel);

    JavaScript_SortList(*s.app);

    QCOMPARE(s.app->List1.items(), QStringList({"c.jpg", "a.jpg"}));
    QCOMPARE(readBytes(s.jsPath()), file);
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Sort List"));
}

void JavaListTest::undoWithoutRememberedOrderFails()
{
    Session s;
    QVERIFY(s.load(SlideshowFixture()));
    // The button claims a sort can be undone while lstDummyUndoSort is empty, so the undo fails
    // with a message.
    s.app->frmMain.listSorted = true; // the button offers "Undo Sort"
    s.app->frmMain.sortCaption = QStringLiteral("Undo Sort");

    JavaScript_SortList(*s.app);

    QCOMPARE(s.prompter.titles(), QStringList{QStringLiteral(" Undo SortingING FAILED !")});
    QCOMPARE(s.prompter.messages.at(0).text,
             QStringLiteral("Sorry, undoing the last sorting is not possible...!"));
    QCOMPARE(s.prompter.messages.at(0).icon, Prompter::Icon::Information);
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Sort List"));
    QCOMPARE(s.app->frmMain.sortTooltip, QStringLiteral(" Sort image files alphabetically "));
    // After the failed undo, List1 stays in its loaded order and only the button is reset.
    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
}

void JavaListTest::invertTwiceRestoresTheOrder()
{
    Session s;
    QVERIFY(s.load(SlideshowFixture()));
    // An empty entry is inserted into the list to show that inverting drops it.
    s.app->List1.insertItem(1, QString());

    JavaScript_InvertList(*s.app);
    QCOMPARE(s.app->List1.items(), QStringList({"c.jpg", "b.jpg", "a.jpg"}));
    QCOMPARE(s.jsNames(), QStringList({"c.jpg", "b.jpg", "a.jpg"}));
    // lstDummy is empty after the invert.
    QCOMPARE(s.app->lstDummy.count(), 0);

    JavaScript_InvertList(*s.app);
    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    QCOMPARE(s.jsNames(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    QVERIFY(s.prompter.messages.isEmpty());
}

void JavaListTest::removeAndAddAgainKeepsTheLegend()
{
    Session s;
    SlideshowFixture fixture;
    fixture.legends = {QStringLiteral("First."), QStringLiteral("Second one!"), QStringLiteral("Third.")};
    QVERIFY(s.load(fixture));
    // s.record finds the ImageFileRecord of a file by its name.
    QCOMPARE(s.record("b.jpg").Legend, QStringLiteral("Second one!"));

    // The name is matched without regard to case, so "B.JPG" removes b.jpg.
    JavaScript_RemoveFile(*s.app, QStringLiteral("B.JPG"));

    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "c.jpg"}));
    QCOMPARE(s.jsNames(), QStringList({"a.jpg", "c.jpg"}));
    // The removed file keeps its record and its legend, and only InJavaScript is cleared. File1
    // selects row 1 to mark it as not included.
    QVERIFY(!s.record("b.jpg").InJavaScript);
    QCOMPARE(s.record("b.jpg").Legend, QStringLiteral("Second one!"));
    QCOMPARE(s.app->File1.selectedRows(), QList<int>{1});
    QCOMPARE(s.app->InfoLine.text(),
             QStringLiteral(" IMAGE FILES: Total = 3    In JavaScript = 2  Not Included = 1"));

    // Adding a file appends it at the end of List1 and of the script.
    JavaScript_AddFile(*s.app, QStringLiteral("b.jpg"));

    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "c.jpg", "b.jpg"}));
    QCOMPARE(s.jsNames(), QStringList({"a.jpg", "c.jpg", "b.jpg"}));
    QVERIFY(s.record("b.jpg").InJavaScript);
    QCOMPARE(s.record("b.jpg").Legend, QStringLiteral("Second one!"));
    QString js;
    QVERIFY(TextFile_Read(s.jsPath(), js));
    // The script entry brings back the kept legend, followed by "<br>".
    QVERIFY(js.contains(QStringLiteral("[\"b.jpg\",\"Second one!<br>")));
    QVERIFY(s.app->File1.selectedRows().isEmpty());
    // Adding resets the legend background to #F0F0F0.
    QCOMPARE(s.app->frmMain.legendBackColor, QStringLiteral("#F0F0F0"));
}

void JavaListTest::addingGivesTheNotIncludedFileADefaultLegend()
{
    Session s;
    SlideshowFixture fixture;
    QVERIFY(s.load(fixture));
    // A copy of a.jpg is written into the show folder as d.jpg, and then picked up by
    // FileLists_Compare.
    s.env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show/d.jpg"),
                    readBytes(s.folder + "a.jpg"));
    FileLists_Compare(*s.app);
    QCOMPARE(s.record("d.jpg").Legend, kNotIncluded);

    QSignalSpy closed(&s.app->Thumbnails, &ThumbnailGrid::clearRequested);
    // Here the name comes in the third argument, with the second left empty.
    JavaScript_AddFile(*s.app, QString(), QStringLiteral("d.jpg"));

    // The thumbnails and the image window go, as after a sort.
    QCOMPARE(closed.size(), 1);
    // Adding replaces the not-included placeholder with the default legend "legend.".
    QCOMPARE(s.record("d.jpg").Legend, QStringLiteral("legend."));
    QVERIFY(s.record("d.jpg").InJavaScript);
    QCOMPARE(s.app->List1.items().last(), QStringLiteral("d.jpg"));
    QCOMPARE(s.jsNames().last(), QStringLiteral("d.jpg"));
}

void JavaListTest::addingAFileOutsideTheFolderDoesNothing()
{
    Session s;
    QVERIFY(s.load(SlideshowFixture()));
    const QByteArray file = readBytes(s.jsPath());

    // Neither a name that is not in the folder nor an empty name with nothing selected changes the
    // list or the file, and neither one shows a message.
    JavaScript_AddFile(*s.app, QStringLiteral("elsewhere.jpg"));
    JavaScript_AddFile(*s.app, QString());

    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    QCOMPARE(readBytes(s.jsPath()), file);
    QVERIFY(s.prompter.messages.isEmpty());
}

void JavaListTest::addingDropsDummyEntries()
{
    Session s;
    QVERIFY(s.load(SlideshowFixture()));
    JavaScript_RemoveFile(*s.app, QStringLiteral("c.jpg"));
    // Three dummy entries are put in the list: "dummy" at row 0, an empty entry at row 2, and
    // "Dummy" at the end.
    s.app->List1.insertItem(0, QStringLiteral("dummy"));
    s.app->List1.insertItem(2, QString());
    s.app->List1.addItem(QStringLiteral("Dummy"));

    JavaScript_AddFile(*s.app, QStringLiteral("c.jpg"));

    // "dummy" goes as written only; another case is a name like any other.
    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "b.jpg", "Dummy", "c.jpg"}));
}

void JavaListTest::removeSelectedEntries()
{
    Session s;
    QVERIFY(s.load(SlideshowFixture()));
    // The colour is set to white first, so the test can check that removing sets it back.
    s.app->frmMain.legendBackColor = QStringLiteral("#FFFFFF");
    s.app->List1.setSelected(0, true);
    s.app->List1.setSelected(2, true);
    QSignalSpy closed(&s.app->Thumbnails, &ThumbnailGrid::clearRequested);

    // With an empty name, every selected entry is removed.
    JavaScript_RemoveFile(*s.app, QString());

    QCOMPARE(closed.size(), 1);
    QCOMPARE(s.app->List1.items(), QStringList{"b.jpg"});
    QCOMPARE(s.jsNames(), QStringList{"b.jpg"});
    QVERIFY(!s.record("a.jpg").InJavaScript);
    QVERIFY(!s.record("c.jpg").InJavaScript);
    QCOMPARE(s.record("a.jpg").Legend, QStringLiteral("Legend of a.jpg."));
    // File1 selects the removed files, rows 0 and 2, as not included.
    QCOMPARE(s.app->File1.selectedRows(), QList<int>({0, 2}));
    QCOMPARE(s.app->frmMain.legendBackColor, QStringLiteral("#F0F0F0"));
}

void JavaListTest::removingEveryEntryLeavesTheFileAlone()
{
    Session s;
    QVERIFY(s.load(SlideshowFixture()));
    const QByteArray file = readBytes(s.jsPath());
    s.app->List1.selectAll(true);

    JavaScript_RemoveFile(*s.app, QString());

    // The list in memory is emptied even though the script file keeps its old contents.
    QCOMPARE(s.app->List1.count(), 0);
    // An empty list would write a legend block without a single legend.
    QCOMPARE(readBytes(s.jsPath()), file);
    // All three files are counted as not included.
    QCOMPARE(s.app->InfoLine.text(),
             QStringLiteral(" IMAGE FILES: Total = 3    In JavaScript = 0  Not Included = 3"));
}

void JavaListTest::removeSelectedFromALargeList()
{
    Session s;
    QStringList names;
    // Ten thousand names, from img00000 to img09999, are padded with zeros to five digits. Every
    // even row is then selected.
    for (int i = 0; i < 10000; ++i)
        names.append(QStringLiteral("img%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
    s.app->List1.setItems(names);
    for (int i = 0; i < names.size(); i += 2)
        s.app->List1.setSelected(i, true);

    JavaScript_RemoveFile(*s.app, QString());

    // The 5000 odd-numbered names remain, in order, from img00001 to img09999.
    QCOMPARE(s.app->List1.count(), 5000);
    QCOMPARE(s.app->List1.item(0), QStringLiteral("img00001.jpg"));
    QCOMPARE(s.app->List1.item(4999), QStringLiteral("img09999.jpg"));
}

void JavaListTest::reset_data()
{
    // answers is the queue given to the prompter, questions is the number of messages expected,
    // and done says whether the reset takes place.
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("done");
    using A = Prompter::Answer;
    QTest::newRow("cancel at the first warning") << QList<A>{A::Cancel} << 1 << false;
    // With an empty queue, reset stops after its first warning, just as if Cancel had been
    // answered.
    QTest::newRow("default answers cancel") << QList<A>{} << 1 << false;
    QTest::newRow("cancel at the second warning") << QList<A>{A::Ok, A::Cancel} << 2 << false;
    QTest::newRow("reset") << QList<A>{A::Ok, A::Ok} << 2 << true;
}

void JavaListTest::reset()
{
    QFETCH(QList<Prompter::Answer>, answers);
    QFETCH(int, questions);
    QFETCH(bool, done);
    Session s;
    SlideshowFixture fixture;
    fixture.images = {QStringLiteral("c.jpg"), QStringLiteral("a.jpg")};
    QVERIFY(s.load(fixture));
    // A B.JPG is written to disk and FileLists_Compare is run, so the folder holds a file that is
    // not in the script before the reset.
    s.env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show/B.JPG"),
                    readBytes(s.folder + "a.jpg"));
    FileLists_Compare(*s.app);
    const QByteArray file = readBytes(s.jsPath());
    for (Prompter::Answer a : answers)
        s.prompter.answers.enqueue(a);

    JavaScript_Reset(*s.app);

    QCOMPARE(s.prompter.messages.size(), questions);
    const FakePrompter::Message& first = s.prompter.messages.at(0);
    QCOMPARE(first.title, QStringLiteral(" WARNING !"));
    QCOMPARE(first.icon, Prompter::Icon::Information);
    // Both warnings make button 2 the default.
    QCOMPARE(first.defaultButton, 2);
    QVERIFY(first.text.startsWith(
        QStringLiteral("Resetting the JavaScript to the (complete) Image File List will "
                       "remove ALL formatting of the JavaScript.     \r\n\r\n")));
    QVERIFY(first.text.endsWith(
        QStringLiteral("OK:\t Reset the JavaScript now.\r\nCANCEL:\t Exit without resetting "
                       "the JavaScript.")));
    if (questions > 1) {
        QCOMPARE(s.prompter.messages.at(1).title, QStringLiteral(" IRREVERSIBLE OPERATION !"));
        QCOMPARE(s.prompter.messages.at(1).icon, Prompter::Icon::Critical);
        QCOMPARE(s.prompter.messages.at(1).defaultButton, 2);
        QCOMPARE(s.prompter.messages.at(1).text,
                 QStringLiteral("Are you absolutely sure you know what you are doing?\r\n\r\nResetting the "
                                "JavaScript CANNOT be undone !"));
    }
    if (!done) {
        QCOMPARE(s.app->List1.items(), QStringList({"c.jpg", "a.jpg"}));
        QCOMPARE(readBytes(s.jsPath()), file);
        return;
    }
    // List1 shows the new file as "B.jpg", while the script keeps the name on disk, as the next
    // check shows.
    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "B.jpg", "c.jpg"}));
    // The script names each file exactly as it is on disk.
    QCOMPARE(s.jsNames(), QStringList({"a.jpg", "B.JPG", "c.jpg"}));
    // After a reset, every record has the default legend and is marked as in the script.
    for (const ImageFileRecord& r : s.app->ImageFileRecords) {
        QCOMPARE(r.Legend, QStringLiteral("legend."));
        QVERIFY(r.InJavaScript);
    }
    QVERIFY(s.app->File1.selectedRows().isEmpty());
    QVERIFY(!s.app->RebuildJavaFileList);
    // The list gets the background #CFE2F9, and the status line reports the reset.
    QCOMPARE(s.app->List1.backColor(), QStringLiteral("#CFE2F9"));
    QCOMPARE(s.app->InfoLine.text(),
             QStringLiteral(" JaveScript reset to include the entire Image File List."));
}

void JavaListTest::compareSelectsTheFilesNotInTheSlideshow()
{
    Session s;
    QVERIFY(s.load(SlideshowFixture()));
    // List1 holds only "B.JPG", which matches b.jpg without regard to case.
    s.app->List1.setItems({QStringLiteral("B.JPG")});
    s.app->List1.setSelected(0, true);

    FileLists_Compare(*s.app);

    // The comparison selects the files in File1 that are not in the script, rows 0 and 2, and
    // clears List1's selection.
    QCOMPARE(s.app->File1.selectedRows(), QList<int>({0, 2}));
    QVERIFY(s.app->List1.selectedRows().isEmpty());
    QVERIFY(!s.record("a.jpg").InJavaScript);
    QVERIFY(s.record("b.jpg").InJavaScript);
    QCOMPARE(s.app->InfoLine.text(),
             QStringLiteral(" IMAGE FILES: Total = 3    In JavaScript = 1  Not Included = 2"));
}

void JavaListTest::compareKeepsLegendsWithTheirFilesWhenTheFolderChanged()
{
    Session s;
    SlideshowFixture fixture;
    fixture.legends = {QStringLiteral("Apple."), QStringLiteral("Banana."), QStringLiteral("Cherry.")};
    QVERIFY(s.load(fixture));
    // A file appears at the top of the list and another goes, outside Pelmark.
    s.env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show/0.jpg"),
                    readBytes(s.folder + "a.jpg"));
    QVERIFY(QFile::remove(s.folder + QStringLiteral("c.jpg")));

    // The comparison rebuilds the records by name, not by row. Although 0.jpg pushes the other
    // files down a row, each legend stays with its own file.
    FileLists_Compare(*s.app);

    QCOMPARE(s.app->File1.items(), QStringList({"0.jpg", "a.jpg", "b.jpg"}));
    // The removed c.jpg loses its record, so three records remain: two old ones and the new 0.jpg.
    QCOMPARE(s.app->ImageFileRecords.size(), 3);
    QCOMPARE(s.record("a.jpg").Legend, QStringLiteral("Apple."));
    QCOMPARE(s.record("b.jpg").Legend, QStringLiteral("Banana."));
    QCOMPARE(s.record("0.jpg").Legend, kNotIncluded);
    QVERIFY(!s.record("0.jpg").InJavaScript);
    QVERIFY(s.record("b.jpg").InJavaScript);
    // Legend_Get looks up the legend by file name.
    QCOMPARE(Legend_Get(*s.app, QStringLiteral("b.jpg")), QStringLiteral("Banana."));
}

void JavaListTest::fileTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("invalid");
    // A comma, a hash, a double quote or a backslash makes a title invalid, and so does a title
    // that is empty, all blanks or only a line break. Square brackets and apostrophes are allowed.
    QTest::newRow("plain") << "holiday 1.jpg" << false;
    QTest::newRow("square bracket") << "a[1].jpg" << false;
    QTest::newRow("apostrophe") << "it's.jpg" << false;
    QTest::newRow("comma") << "a,b.jpg" << true;
    QTest::newRow("hash") << "a#b.jpg" << true;
    QTest::newRow("double quote") << "a\"b.jpg" << true;
    QTest::newRow("backslash") << "a\\b.jpg" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks") << "   " << true;
    QTest::newRow("line break alone") << "\r\n" << true;
}

void JavaListTest::fileTitle()
{
    QFETCH(QString, title);
    QFETCH(bool, invalid);
    Session s;
    QCOMPARE(FileTitle_IsInvalid(s.prompter, title), invalid);
    // An invalid title shows exactly one message, and a valid one shows none.
    QCOMPARE(s.prompter.messages.size(), invalid ? 1 : 0);
    if (invalid) {
        QCOMPARE(s.prompter.messages.at(0).title, QStringLiteral(" INVALID FILE TITLE !"));
        QCOMPARE(s.prompter.messages.at(0).icon, Prompter::Icon::Critical);
        QCOMPARE(s.prompter.messages.at(0).text,
                 QStringLiteral("The file title of image file:   ") + BlanksTrimmed(title) +
                     QStringLiteral(
                         "    contains     \r\none or more invalid characters and will not be included   "
                         "  \r\nin the project.     "));
    }
}

void JavaListTest::buttonsMarkTheSlideshowChanged()
{
    Session s;
    QVERIFY(s.load(SlideshowFixture()));
    s.app->List1.setSelected(2, true);
    s.app->SlideshowChanged = false;

    // Function 0 moves the selected c.jpg up one row, and this marks the slideshow as changed.
    List1Function_Click(*s.app, 0);

    QVERIFY(s.app->SlideshowChanged);
    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "c.jpg", "b.jpg"}));
    // The block is rebuilt in the new order; the file waits for a save.
    QVERIFY(s.app->ss.jsLegendBlock.indexOf(QStringLiteral("\"c.jpg\"")) <
            s.app->ss.jsLegendBlock.indexOf(QStringLiteral("\"b.jpg\"")));
    QCOMPARE(s.jsNames(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));

    s.app->SlideshowChanged = false;
    // Function 5 sets SlideshowChanged as well.
    List1Function_Click(*s.app, 5);
    QVERIFY(s.app->SlideshowChanged);
}

void JavaListTest::listChangesCloseTheImageWindows_data()
{
    // The operation codes are 0 for sort, 1 for invert and 2 for reset.
    QTest::addColumn<int>("operation");
    QTest::newRow("sort") << 0;
    QTest::newRow("invert") << 1;
    QTest::newRow("reset") << 2;
}

// The thumbnails show the list's old order: every change of order closes them,
// although the list operations sit below the thumbnail grid.
void JavaListTest::listChangesCloseTheImageWindows()
{
    QFETCH(int, operation);
    Session s;
    QVERIFY(s.load(SlideshowFixture()));
    QSignalSpy closed(&s.app->Thumbnails, &ThumbnailGrid::clearRequested);
    // Two Ok answers take reset past both of its warnings. Sort uses only the first one.
    s.prompter.answers.enqueue(Prompter::Answer::Ok);
    s.prompter.answers.enqueue(Prompter::Answer::Ok);

    if (operation == 0)
        JavaScript_SortList(*s.app);
    else if (operation == 1)
        JavaScript_InvertList(*s.app);
    else
        JavaScript_Reset(*s.app);

    // Each operation sends clearRequested exactly once.
    QCOMPARE(closed.size(), 1);
}

QTEST_GUILESS_MAIN(JavaListTest)
#include "tst_javalist.moc"
