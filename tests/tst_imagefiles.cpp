/*
 * Tests for adding, deleting and trashing a slideshow's image files and for the records that pair
 * each file with a legend and a JavaScript flag. Each test builds a Show: a fresh TestEnv holding
 * a folder of files, an AppState driven by a FakePrompter, and one record per listed file. The
 * prompter's queued file lists and answers are taken in place of user choices. Tests call the
 * batch functions and click handlers, then check the folder on disk, File1's list, the info line,
 * the records and the messages the prompter collected.
 */
#include "app/appstate.h"
#include "app/batchcalls.h"
#include "app/mainwindowstate.h"
#include "app/navigation.h"
#include "batch/imagefiles.h"
#include "fakeprompter.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestImageFiles : public QObject
{
    Q_OBJECT

  private slots:
    void addCorrectsNamesAndGivesLegends();
    void addCancelled();
    void addFromTheSlideshowFolderCopiesNothing();
    void addAsksBeforeReplacing_data();
    void addAsksBeforeReplacing();
    void deleteMixedSelection();
    void deleteNothingSelected();
    void deleteCancelled();
    void trashKeepsTheFileAndItsPlace();
    void rebuildKeepsRecordsByExactName();
    void buttonsNeedTheJavaScript();
    void popupEntries();
};

namespace {

// One test's slideshow. Each file holds its own name as bytes. Each record gets the legend "kept
// legend of" plus its name, so a kept legend can be told from one the code writes. Names in inJava
// are flagged and added to List1.
struct Show
{
    TestEnv env;
    FakePrompter prompter;
    AppState app{prompter};
    QString folder;

    explicit Show(const QStringList& files, const QStringList& inJava = {})
    {
        folder = env.makeFolder(QStringLiteral("site/show"));
        for (const QString& f : files)
            env.writeFile(QStringLiteral("site/show/") + f, f.toUtf8());
        // File1 must point at the folder before items() is read, because the records follow what
        // File1 lists (sorted), not the order of the files argument.
        app.File1.setPath(folder);
        app.ImageFileRecords.clear();
        for (const QString& f : app.File1.items()) {
            ImageFileRecord r;
            r.FileName = f;
            r.InJavaScript = inJava.contains(f);
            r.Legend = QStringLiteral("kept legend of ") + f;
            app.ImageFileRecords.append(r);
        }
        for (const QString& f : inJava)
            app.List1.addItem(f);
    }
    // Clears every selection first, so an empty list leaves nothing selected, as
    // deleteNothingSelected needs.
    void select(const QStringList& names)
    {
        app.File1.selectAll(false);
        for (const QString& n : names)
            app.File1.setSelected(int(app.File1.items().indexOf(n)), true);
    }
    // Returns the first record with exactly that name, or "<no record>" so that a missing record
    // fails a comparison with a readable value.
    QString legendOf(const QString& name) const
    {
        for (const ImageFileRecord& r : app.ImageFileRecords)
            if (r.FileName == name)
                return r.Legend;
        return QStringLiteral("<no record>");
    }
};

// Trash folders may sit under dot-folders, hence QDir::Hidden. completeBaseName strips only the
// last suffix, so "b.jpg.trashinfo" gives "b.jpg".
QStringList trashedNames(const QString& home)
{
    QStringList names;
    QDirIterator it(home, {QStringLiteral("*.trashinfo")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names.append(QFileInfo(it.next()).completeBaseName());
    names.sort();
    return names;
}

} // namespace

void TestImageFiles::addCorrectsNamesAndGivesLegends()
{
    Show s({QStringLiteral("a.jpg")});
    const QString source = s.env.makeFolder(QStringLiteral("camera"));
    // The name must arrive corrected as "AEble.jpg" with unchanged bytes; b.jpg arrives as it is.
    s.env.writeFile(QStringLiteral("camera/Æble.JPG"), "apple");
    s.env.writeFile(QStringLiteral("camera/b.jpg"), "b");
    s.prompter.files.enqueue({source + QStringLiteral("/Æble.JPG"), source + QStringLiteral("/b.jpg")});
    QCOMPARE(ImageFiles_Add(s.app), 2);
    QCOMPARE(readBytes(s.folder + QStringLiteral("/AEble.jpg")), QByteArray("apple"));
    // The list comes back sorted. New files get the default legend "Legend for image:", while
    // a.jpg keeps its own.
    QCOMPARE(s.app.File1.items(), (QStringList{"a.jpg", "AEble.jpg", "b.jpg"}));
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" Folder contains 3 Files"));
    QCOMPARE(s.app.ImageFileRecords.size(), 3);
    QCOMPARE(s.legendOf("AEble.jpg"), QStringLiteral("Legend for image: AEble.jpg"));
    QCOMPARE(s.legendOf("a.jpg"), QStringLiteral("kept legend of a.jpg"));
    // The next import starts in the folder of this one.
    QCOMPARE(s.app.settings.read(QStringLiteral("ImportNewImageFilesFolder"), {}), source);
}

void TestImageFiles::addCancelled()
{
    Show s({QStringLiteral("a.jpg")});
    // An empty file list is how a cancelled choice arrives: nothing is added and the count is 0.
    s.prompter.files.enqueue({});
    QCOMPARE(ImageFiles_Add(s.app), 0);
    QCOMPARE(s.app.File1.items(), QStringList{"a.jpg"});
}

void TestImageFiles::addFromTheSlideshowFolderCopiesNothing()
{
    Show s({QStringLiteral("a.jpg"), QStringLiteral("new.jpg")});
    // Records follow File1's sorted order, so the last one is new.jpg's. Removing it checks that a
    // file chosen from inside the folder still gets a legend, with no copy and no question.
    s.app.ImageFileRecords.removeLast(); // new.jpg has no record yet
    s.prompter.files.enqueue({s.folder + QStringLiteral("/a.jpg"), s.folder + QStringLiteral("/new.jpg")});
    QCOMPARE(ImageFiles_Add(s.app), 2);
    QCOMPARE(QDir(s.folder).entryList(QDir::Files).size(), 2);
    QVERIFY(s.prompter.messages.isEmpty());
    QCOMPARE(s.legendOf("new.jpg"), QStringLiteral("Legend for image: new.jpg"));
}

void TestImageFiles::addAsksBeforeReplacing_data()
{
    // With -1 no answer is queued, so the prompter's default button decides, and that keeps the
    // file.
    QTest::addColumn<int>("answer"); // -1: the default button
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("default keeps the file") << -1 << QByteArray("old");
    QTest::newRow("No keeps the file") << int(Prompter::Answer::No) << QByteArray("old");
    QTest::newRow("Yes replaces it") << int(Prompter::Answer::Yes) << QByteArray("new");
}

void TestImageFiles::addAsksBeforeReplacing()
{
    QFETCH(int, answer);
    QFETCH(QByteArray, expected);
    Show s({QStringLiteral("x.jpg")});
    // Show wrote "x.jpg" into the file. It is rewritten as "old" so that the kept version can be
    // recognised. X.JPG imports as x.jpg, so it clashes and a single Yes/No question follows.
    QFile::remove(s.folder + "/x.jpg");
    s.env.writeFile("site/show/x.jpg", "old");
    const QString source = s.env.makeFolder(QStringLiteral("camera"));
    s.env.writeFile(QStringLiteral("camera/X.JPG"), "new");
    s.prompter.files.enqueue({source + QStringLiteral("/X.JPG")});
    if (answer >= 0)
        s.prompter.answers.enqueue(Prompter::Answer(answer));
    ImageFiles_Add(s.app);
    QCOMPARE(s.prompter.messages.size(), 1);
    QCOMPARE(s.prompter.messages[0].buttons, Prompter::Buttons::YesNo);
    QVERIFY(s.prompter.messages[0].text.contains("x.jpg already exists"));
    QCOMPARE(QDir(s.folder).entryList(QDir::Files), QStringList{"x.jpg"});
    QCOMPARE(readBytes(s.folder + "/x.jpg"), expected);
}

void TestImageFiles::deleteMixedSelection()
{
    // a and c are in the JavaScript. Of the selected a, b and d, only b and d go to the trash. a
    // is refused and counted in the info line, and its record stays with c's.
    Show s({"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, {"a.jpg", "c.jpg"});
    s.select({"a.jpg", "b.jpg", "d.jpg"});
    QCOMPARE(ImageFiles_Delete(s.app), 1);
    QVERIFY(s.prompter.messages[0].text.contains("moved to the trash"));
    QCOMPARE(QDir(s.folder).entryList(QDir::Files), (QStringList{"a.jpg", "c.jpg"}));
    QCOMPARE(trashedNames(s.env.root()), (QStringList{"b.jpg", "d.jpg"}));
    QCOMPARE(s.app.InfoLine.text(),
             QStringLiteral(" 1 Image File(s) are included in the JavaScript and cannot be deleted..."));
    QCOMPARE(s.app.ImageFileRecords.size(), 2);
    QCOMPARE(s.legendOf("c.jpg"), QStringLiteral("kept legend of c.jpg"));
}

void TestImageFiles::deleteNothingSelected()
{
    Show s({"a.jpg", "b.jpg"}, {"a.jpg"});
    s.select({});
    ImageFiles_Delete(s.app);
    QCOMPARE(QDir(s.folder).entryList(QDir::Files).size(), 2);
    // With nothing selected, no file moves and the info line reports 0 deletions.
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" 0 Image File(s) were deleted from the project..."));
}

void TestImageFiles::deleteCancelled()
{
    Show s({"a.jpg", "b.jpg"}, {"a.jpg"});
    s.select({"b.jpg"});
    // Cancel at the confirmation leaves both files and returns 0.
    s.prompter.answers.enqueue(Prompter::Answer::Cancel);
    QCOMPARE(ImageFiles_Delete(s.app), 0);
    QCOMPARE(QDir(s.folder).entryList(QDir::Files).size(), 2);
}

void TestImageFiles::trashKeepsTheFileAndItsPlace()
{
    TestEnv env;
    const QString path = env.writeFile(QStringLiteral("dir/one.jpg"), "one");
    QString error;
    QString inTrash;
    QVERIFY2(File_MoveToTrash(path, &error, &inTrash), qPrintable(error));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(readBytes(inTrash), QByteArray("one"));
    // The file may land in the home trash or in a .Trash folder on its volume. Its .trashinfo sits
    // in the sibling info folder, following the freedesktop.org trash layout.
    QVERIFY2(inTrash.contains(QStringLiteral("/Trash/files/")) || inTrash.contains(QStringLiteral("/.Trash")),
             qPrintable(inTrash));
    const QString info = QString(inTrash).replace(QStringLiteral("/files/"), QStringLiteral("/info/")) +
                         QStringLiteral(".trashinfo");
    const QByteArray text = readBytes(info);
    QVERIFY(text.startsWith("[Trash Info]"));
    QVERIFY(text.contains("Path="));
    // A second file of the same name never replaces the first in the trash.
    const QString again = env.writeFile(QStringLiteral("dir/one.jpg"), "two");
    QString inTrash2;
    QVERIFY(File_MoveToTrash(again, &error, &inTrash2));
    QVERIFY(inTrash2 != inTrash);
    QCOMPARE(readBytes(inTrash), QByteArray("one"));
    // The path has already been moved away, so a further move fails.
    QVERIFY(!File_MoveToTrash(again, &error));
}

void TestImageFiles::rebuildKeepsRecordsByExactName()
{
    Show s({"a.jpg", "b.jpg"});
    // Names are matched case-sensitively, so b.jpg finds no record. It gets a fresh one with the
    // separator legend, and the list still holds two records.
    s.app.ImageFileRecords[1].FileName = QStringLiteral("B.jpg"); // another letter case: a new record
    QVERIFY(ImageFileRecords_Rebuild(s.app, true));
    QCOMPARE(s.legendOf("a.jpg"), QStringLiteral("kept legend of a.jpg"));
    QCOMPARE(s.legendOf("b.jpg"), QStringLiteral("Slideshow separator: b.jpg"));
    QCOMPARE(s.app.ImageFileRecords.size(), 2);
}

void TestImageFiles::buttonsNeedTheJavaScript()
{
    Show s({"a.jpg"});
    for (int i : {0, 1}) {
        // The prompter is cleared before each click, so each button must show exactly one message
        // of its own.
        s.prompter.clear();
        QVERIFY(File1Actions_Click(s.app, i));
        QCOMPARE(s.prompter.messages.size(), 1);
        QCOMPARE(s.prompter.messages[0].text, QStringLiteral("JavaScript is not loaded!"));
    }
}

void TestImageFiles::popupEntries()
{
    Show s({"a.jpg", "b.jpg"}, {"a.jpg"});
    s.select({"b.jpg"});
    // Entry 9 deletes the selected b.jpg, which is not in the JavaScript. Entry 7 is then given an
    // empty file list to take.
    QVERIFY(PopUpFile1Item_Click(s.app, 9));
    QCOMPARE(QDir(s.folder).entryList(QDir::Files), QStringList{"a.jpg"});
    s.prompter.files.enqueue({});
    QVERIFY(PopUpFile1Item_Click(s.app, 7));
}

QTEST_MAIN(TestImageFiles)
#include "tst_imagefiles.moc"
