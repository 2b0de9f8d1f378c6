/*
 * Tests the batch editing of file titles: adding text or a counter on the left or right, removing
 * text, formatting letter case, undoing through a journal kept beside the files, and the folder
 * renamer beneath them. Each test builds a folder through TestEnv, loads it into AppState's file
 * list, selects rows, runs one batch call, then compares the folder's listing and file contents.
 * makeFolder gives each file its own name as contents, so readBytes shows which file now carries a
 * name. FakePrompter records each message and answers from its queue, so warnings and cancels are
 * checked without dialogs.
 */
#include "app/appstate.h"
#include "app/batchcalls.h"
#include "batch/filetitles.h"
#include "fakeprompter.h"
#include "filefolder.h"
#include "platform/fileops.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TestFileTitles : public QObject
{
    Q_OBJECT

  private slots:
    void counter_data();
    void counter();
    void addCounterFromLeft();
    void addCounter_data();
    void addCounter();
    void addText_data();
    void addText();
    void addCancelledChangesNothing();
    void addBadCounterRenamesNothing();
    void remove_data();
    void remove();
    void removeCollisionNames();
    void format();
    void undoTwoOperations();
    void undoPairsFilesTheRenameReordered();
    void undoAfterRestart();
    void undoAfterAKillMidRun_data();
    void undoAfterAKillMidRun();
    void undoWithEmptyHistory();
    void collisionNeverOverwrites();
    void undoLeavesAFileWhoseFormerNameIsTaken();
    void exitWarning();
    void titleBoxKeys_data();
    void titleBoxKeys();
    void folderRenamerNeverReplaces_data();
    void folderRenamerNeverReplaces();
};

namespace {

// Two-line prompter texts are joined with CR LF, so the expected texts are built with it.
const QString kCrLf = QStringLiteral("\r\n");

// Every folder is the "batch" subfolder, which undoLeavesAFileWhoseFormerNameIsTaken relies on
// when it writes "batch/a.jpg" straight through env.
QString makeFolder(const TestEnv& env, AppState& app, const QStringList& names)
{
    return FileFolder_Make(env, app, QStringLiteral("batch"), names);
}

// Expected lists are written in the order this returns, which puts capitals before small letters
// ("Xb.jpg" before "a.jpg", "keep.PNG" before "Æble.gif").
QStringList filesIn(const QString& folder)
{
    return FileFolder_Names(folder);
}

void selectAll(AppState& app)
{
    app.File1.selectAll(true);
}

// Clears the selection first so rows chosen by an earlier step do not stay selected; QVERIFY2
// returns only from this helper, so a missing name fails the test but the caller goes on.
void select(AppState& app, const QStringList& names)
{
    app.File1.selectAll(false);
    for (const QString& name : names) {
        // indexOf gives -1 for a name not in the list, which the check below reports by name.
        const int i = int(app.File1.items().indexOf(name));
        QVERIFY2(i >= 0, qPrintable(name));
        app.File1.setSelected(i, true);
    }
}

} // namespace

// The rows fix FileTitle_Counter's rules: the digits after '#' give the start and the width, and
// position is added to the start, e.g. "#001" at 2 gives 1+2=3 padded to "003". A result wider
// than the width is not cut ("#5" at 7 gives 5+7=12). "#10" counts as start 1 width 2, and "#0010"
// at 9 gives 1+9=10 padded to "0010". A bare '#', zeros only, a non-digit or a missing '#' gives
// an empty string.
void TestFileTitles::counter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    QTest::newRow("#001 first") << "#001" << 0 << "001";
    QTest::newRow("#001 third") << "#001" << 2 << "003";
    QTest::newRow("#5 at 7: more digits than width") << "#5" << 7 << "12";
    QTest::newRow("#10 zeros removed: start 1 width 2") << "#10" << 0 << "01";
    QTest::newRow("#10 second") << "#10" << 1 << "02";
    QTest::newRow("#0010 width 4") << "#0010" << 9 << "0010";
    QTest::newRow("# alone") << "#" << 0 << "";
    QTest::newRow("#000 zeros only") << "#000" << 0 << "";
    QTest::newRow("#1a not a number") << "#1a" << 0 << "";
    QTest::newRow("no hash") << "12" << 0 << "";
}

void TestFileTitles::counter()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, expected);
    QCOMPARE(FileTitle_Counter(text, position), expected);
}

// Follows a whole Add: one warning before any rename, the renames, the BatchRenamed flag, the
// recounted info line and the selection reset.
void TestFileTitles::addCounterFromLeft()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {"a.jpg", "b.jpg", "c.jpg"});
    selectAll(app);
    const TitleEditResult r = FileTitles_Add(app, TitleSide::Left, QStringLiteral("#001"));
    QVERIFY(!r.failed);
    QCOMPARE(r.renamed, 3);
    // A counter is joined to the title with "_", which plain text never gets (compare addText).
    QCOMPARE(filesIn(folder), (QStringList{"001_a.jpg", "002_b.jpg", "003_c.jpg"}));
    QCOMPARE(readBytes(folder + "/002_b.jpg"), QByteArray("b.jpg"));
    QVERIFY(app.BatchRenamed);
    // Only one message for three files, so the warning is shown once per batch, not per file.
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].title, QStringLiteral(" WARNING !"));
    QCOMPARE(prompter.messages[0].text,
             QStringLiteral("Altering file names may have catastrofic effects     ") + kCrLf +
                 QStringLiteral("on your data and operating system.     "));
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Folder contains 3 Files"));
    // The selection ends on row 0 alone, which is why undoTwoOperations selects everything again
    // before its second call.
    QCOMPARE(app.File1.selectedRows(), QList<int>{0});
}

// Counters count a file's place in the whole list, not among the selected ones: in the first row b
// is at place 1 and gets "#001"+1 = "002". In the second, "#5" gives a at place 0 the value 5 and
// h at place 7 the value 5+7=12; the unselected c to g keep their names.
void TestFileTitles::addCounter_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("selected"); // empty: every file
    // The side is kept as an int and turned back with TitleSide(side) in addCounter.
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("only the selected, numbered by list place")
        << QStringList{"a.jpg", "b.jpg", "c.jpg"} << QStringList{"b.jpg"} << int(TitleSide::Left)
        << QStringLiteral("#001") << QStringList{"002_b.jpg", "a.jpg", "c.jpg"};
    QTest::newRow("from the right, unselected places still counted")
        << QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h.jpg"}
        << QStringList{"a.jpg", "h.jpg"} << int(TitleSide::Right) << QStringLiteral("#5")
        << QStringList{"a_5.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg", "g.jpg", "h_12.jpg"};
    QTest::newRow("single file folder") << QStringList{"only.jpg"} << QStringList() << int(TitleSide::Left)
                                        << QStringLiteral("#1") << QStringList{"1_only.jpg"};
}

void TestFileTitles::addCounter()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, selected);
    QFETCH(int, side);
    QFETCH(QString, counter);
    QFETCH(QStringList, expected);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, files);
    if (selected.isEmpty())
        selectAll(app);
    else
        select(app, selected);
    QVERIFY(!FileTitles_Add(app, TitleSide(side), counter).failed);
    QCOMPARE(filesIn(folder), expected);
    // Progress is back at 0 once the run has finished.
    QCOMPARE(app.batch.progress(), 0);
}

// Side 0 is left and 1 is right. The text goes in exactly as given, space included, with no "_",
// and on the right it goes before the last extension only, so "a.b.jpg" becomes "a.bNEW .jpg".
void TestFileTitles::addText_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("left") << 0 << "photo.jpg"
                          << "NEW photo.jpg";
    QTest::newRow("right") << 1 << "photo.jpg"
                           << "photoNEW .jpg";
    QTest::newRow("right keeps last extension") << 1 << "a.b.jpg"
                                                << "a.bNEW .jpg";
}

void TestFileTitles::addText()
{
    QFETCH(int, side);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {name});
    selectAll(app);
    QVERIFY(!FileTitles_Add(app, TitleSide(side), QStringLiteral("NEW ")).failed);
    QCOMPARE(filesIn(folder), QStringList{expected});
}

// The queued Cancel answers the warning, so nothing is renamed and BatchRenamed stays false. The
// history keeps its size of 1, the size a fresh AppState reports with nothing done (see
// undoWithEmptyHistory).
void TestFileTitles::addCancelledChangesNothing()
{
    TestEnv env;
    FakePrompter prompter;
    prompter.answers.enqueue(Prompter::Answer::Cancel);
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {"a.jpg"});
    selectAll(app);
    const TitleEditResult r = FileTitles_Add(app, TitleSide::Left, QStringLiteral("X"));
    QVERIFY(r.cancelled);
    QCOMPARE(filesIn(folder), QStringList{"a.jpg"});
    QVERIFY(!app.BatchRenamed);
    QCOMPARE(app.UndoHistory.size(), 1);
}

// Action 0 of FileTitleAction_Click adds, as in undoTwoOperations. "#000" gives an empty counter
// (see counter_data), so the batch fails before any file is renamed and the info line shows the
// error.
void TestFileTitles::addBadCounterRenamesNothing()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {"a.jpg", "b.jpg"});
    selectAll(app);
    const TitleEditResult r = FileTitleAction_Click(app, 0, TitleSide::Left, QStringLiteral("#000"));
    QVERIFY(r.failed);
    QCOMPARE(filesIn(folder), (QStringList{"a.jpg", "b.jpg"}));
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Error, unable to modify file names."));
}

void TestFileTitles::remove_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("left ignores case")
        << 0 << "IMG" << QStringList{"img_0001.jpg"} << QStringList{"_0001.jpg"};
    QTest::newRow("left not matching")
        << 0 << "DSC" << QStringList{"img_0001.jpg"} << QStringList{"img_0001.jpg"};
    QTest::newRow("left wildcard, short title kept")
        << 0 << "???" << QStringList{"abcd.jpg", "ab.jpg"} << QStringList{"ab.jpg", "d.jpg"};
    QTest::newRow("left wildcard, whole title")
        << 0 << "???" << QStringList{"abc.jpg"} << QStringList{".jpg"};
    QTest::newRow("right") << 1 << "_COPY" << QStringList{"beach_copy.png"} << QStringList{"beach.png"};
    QTest::newRow("right wildcard") << 1 << "??" << QStringList{"beach01.png"} << QStringList{"beach.png"};
    QTest::newRow("word") << 2 << "THE" << QStringList{"on the beach.jpg"} << QStringList{"on beach.jpg"};
    QTest::newRow("word first occurrence only")
        << 2 << "THE" << QStringList{"the sea the sky.jpg"} << QStringList{"sea the sky.jpg"};
    QTest::newRow("word equal to title left alone")
        << 2 << "THE" << QStringList{"the.jpg"} << QStringList{"the.jpg"};
}

void TestFileTitles::remove()
{
    QFETCH(int, side);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, names);
    selectAll(app);
    QVERIFY(!FileTitles_Remove(app, TitleSide(side), text).failed);
    QCOMPARE(filesIn(folder), expected);
}

// A new name that is taken gets "_NN" before the extension, counting up. "ax" minus "A" is "x",
// taken, so it becomes "x_01". Then "bx" minus one character is "x", with "x" and "x_01" taken, so
// it becomes "x_02". The existing x.jpg keeps its contents throughout.
void TestFileTitles::removeCollisionNames()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {"ax.jpg", "bx.jpg", "x.jpg"});
    select(app, {"ax.jpg"});
    QVERIFY(!FileTitles_Remove(app, TitleSide::Left, QStringLiteral("A")).failed);
    QCOMPARE(filesIn(folder), (QStringList{"bx.jpg", "x.jpg", "x_01.jpg"}));
    QCOMPARE(readBytes(folder + "/x.jpg"), QByteArray("x.jpg"));
    select(app, {"bx.jpg"});
    QVERIFY(!FileTitles_Remove(app, TitleSide::Left, QStringLiteral("?")).failed);
    QCOMPARE(filesIn(folder), (QStringList{"x.jpg", "x_01.jpg", "x_02.jpg"}));
    QCOMPARE(readBytes(folder + "/x_02.jpg"), QByteArray("bx.jpg"));

    // A name in use in another letter case is in use too.
    const QString folder2 = env.makeFolder("batch2");
    env.writeFile("batch2/aPHOTO.jpg", "a");
    env.writeFile("batch2/Photo.JPG", "p");
    // The same AppState is pointed at the second folder, so the list now shows its two files.
    app.File1.setPath(folder2);
    select(app, {"aPHOTO.jpg"});
    QVERIFY(!FileTitles_Remove(app, TitleSide::Left, QStringLiteral("A")).failed);
    // "aPHOTO" minus "A" is "PHOTO.jpg", which matches "Photo.JPG" when case is ignored, so it
    // becomes "PHOTO_01.jpg".
    QCOMPARE(filesIn(folder2), (QStringList{"PHOTO_01.jpg", "Photo.JPG"}));
}

// Format drops leading spaces, capitalises the first letter and lower-cases the rest, extension
// and non-ASCII letters included ("ÆBLE.gif" becomes "Æble.gif"). The unselected keep.PNG is
// untouched.
void TestFileTitles::format()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {"  hELLO World.JPG", "ÆBLE.gif", "keep.PNG"});
    select(app, {"  hELLO World.JPG", "ÆBLE.gif"});
    QVERIFY(!FileTitles_Format(app).failed);
    QCOMPARE(filesIn(folder), (QStringList{"Hello world.jpg", "keep.PNG", "Æble.gif"}));
    QVERIFY(prompter.messages.isEmpty()); // Format asks nothing
    QVERIFY(app.BatchRenamed);
    // Unlike the info line after an Add, this one ends with the " - 0 included in JavaScript."
    // part.
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Folder contains 3 Files - 0 included in JavaScript."));
}

// Each operation adds one entry to the history, from its starting size of 1 to 3. Action 2 undoes
// the latest operation and takes no text. After the last Undo the history is back to 1 and the
// journal file is gone.
void TestFileTitles::undoTwoOperations()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QStringList before{"a.jpg", "b.jpg", "c.jpg"};
    const QString folder = makeFolder(env, app, before);
    selectAll(app);
    QVERIFY(!FileTitleAction_Click(app, 0, TitleSide::Left, QStringLiteral("X")).failed);
    // The Add left only row 0 selected, so everything is selected again before the counter.
    selectAll(app);
    QVERIFY(!FileTitleAction_Click(app, 0, TitleSide::Right, QStringLiteral("#1")).failed);
    QCOMPARE(filesIn(folder), (QStringList{"Xa_1.jpg", "Xb_2.jpg", "Xc_3.jpg"}));
    QCOMPARE(app.UndoHistory.size(), 3);

    QVERIFY(!FileTitleAction_Click(app, 2, TitleSide::Left, {}).failed);
    QCOMPARE(filesIn(folder), (QStringList{"Xa.jpg", "Xb.jpg", "Xc.jpg"}));
    QVERIFY(!FileTitleAction_Click(app, 2, TitleSide::Left, {}).failed);
    QCOMPARE(filesIn(folder), before);
    for (const QString& name : before)
        QCOMPARE(readBytes(folder + u'/' + name), name.toUtf8());
    QCOMPARE(app.UndoHistory.size(), 1);
    QVERIFY(!QFileInfo::exists(UndoJournal_Path(folder)));
}

void TestFileTitles::undoPairsFilesTheRenameReordered()
{
    // Removing the first character re-sorts the list ("ab" < "b" ... "zb"
    // becomes "b"): a pairing by list position would swap the names back.
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QStringList before{"ab.jpg", "mc.jpg", "zd.jpg"};
    const QString folder = makeFolder(env, app, before);
    selectAll(app);
    QVERIFY(!FileTitles_Remove(app, TitleSide::Left, QStringLiteral("?")).failed);
    QCOMPARE(filesIn(folder), (QStringList{"b.jpg", "c.jpg", "d.jpg"}));
    // Undo has to pair files by the names it recorded: the contents check below fails if a file
    // gets another file's former name.
    QVERIFY(!FileTitles_Undo(app).failed);
    QCOMPARE(filesIn(folder), before);
    for (const QString& name : before)
        QCOMPARE(readBytes(folder + u'/' + name), name.toUtf8());
}

// The inner block ends the first AppState. Only the journal on disk carries the operations over to
// the second one.
void TestFileTitles::undoAfterRestart()
{
    TestEnv env;
    QString folder;
    const QStringList before{"one.jpg", "two.jpg"};
    {
        FakePrompter prompter;
        AppState app(prompter);
        folder = makeFolder(env, app, before);
        selectAll(app);
        // "#10" is start 1 width 2, so the files become 01_ and 02_. The Format then finds nothing
        // to change.
        QVERIFY(!FileTitles_Add(app, TitleSide::Left, QStringLiteral("#10")).failed);
        selectAll(app);
        QVERIFY(!FileTitles_Format(app).failed);
        QCOMPARE(filesIn(folder), (QStringList{"01_one.jpg", "02_two.jpg"}));
        QVERIFY(QFileInfo::exists(UndoJournal_Path(folder)));
        // With the journal written, the exit text says Undo stays usable after closing.
        QCOMPARE(BatchRename_ExitWarningText(app),
                 QStringLiteral("If you close the program now, you can still use      ") + kCrLf +
                     QStringLiteral("the undo function to cancel the changes later."));
    }
    // Pelmark started again: the history is empty until the folder's
    // journal is found.
    FakePrompter prompter;
    AppState app(prompter);
    app.File1.setPath(folder);
    QCOMPARE(app.UndoHistory.size(), 1);
    // The Format renamed nothing (the names were already formatted), so one
    // Undo is the Add's.
    QVERIFY(!FileTitles_Undo(app).failed);
    QCOMPARE(filesIn(folder), before);
    // A second Undo finds nothing left and changes no name. The journal is removed by then.
    QVERIFY(!FileTitles_Undo(app).failed);
    QCOMPARE(filesIn(folder), before);
    QVERIFY(!QFileInfo::exists(UndoJournal_Path(folder)));
}

void TestFileTitles::undoAfterAKillMidRun_data()
{
    // The number of renames made before the kill, from none to all three with the closing line
    // lost.
    QTest::addColumn<int>("made");
    QTest::newRow("killed before the first rename") << 0;
    QTest::newRow("killed after one of three") << 1;
    QTest::newRow("killed after two of three") << 2;
    QTest::newRow("killed before the closing line") << 3;
}

// A run killed part-way leaves its plan in the journal without the closing
// line: the next start finds how far it got from the folder's names, and Undo
// gives back exactly the renames that were made.
void TestFileTitles::undoAfterAKillMidRun()
{
    QFETCH(int, made);
    TestEnv env;
    QString folder;
    const QStringList before{"a.jpg", "b.jpg", "c.jpg"};
    {
        FakePrompter prompter;
        AppState app(prompter);
        folder = makeFolder(env, app, before);
        selectAll(app);
        QVERIFY(!FileTitles_Add(app, TitleSide::Left, QStringLiteral("X")).failed);
    }
    // The state a kill after `made` renames leaves: the later files keep
    // their names, the journal has the plan but not its end.
    const QStringList renamed{"Xa.jpg", "Xb.jpg", "Xc.jpg"};
    // Gives the files from place `made` on their old names back by hand, as if their renames never
    // ran.
    for (int i = made; i < renamed.size(); ++i)
        QVERIFY(QFile::rename(folder + u'/' + renamed.at(i), folder + u'/' + before.at(i)));
    QFile journal(UndoJournal_Path(folder));
    QVERIFY(journal.open(QIODevice::ReadOnly));
    QByteArray text = journal.readAll();
    journal.close();
    // The last "end\t" starts the closing line. Cutting the text there keeps the plan and drops
    // the end, and end > 0 makes sure some plan comes before it.
    const qsizetype end = text.lastIndexOf("end\t");
    QVERIFY(end > 0);
    text.truncate(end);
    QVERIFY(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(journal.write(text), text.size());
    journal.close();

    FakePrompter prompter;
    AppState app(prompter);
    app.File1.setPath(folder);
    const TitleEditResult r = FileTitles_Undo(app);
    QVERIFY(!r.failed);
    // Only the renames actually made are reversed: 0 when the kill came first, 3 when only the
    // closing line is missing.
    QCOMPARE(r.renamed, made);
    QCOMPARE(filesIn(folder), before);
    for (const QString& name : before)
        QCOMPARE(readBytes(folder + u'/' + name), name.toUtf8());
    QCOMPARE(app.UndoHistory.size(), 1);
}

// An Undo with nothing recorded is not a failure: it renames 0 files and changes nothing.
void TestFileTitles::undoWithEmptyHistory()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {"a.jpg"});
    const TitleEditResult r = FileTitles_Undo(app);
    QVERIFY(!r.failed);
    QCOMPARE(r.renamed, 0);
    QCOMPARE(filesIn(folder), QStringList{"a.jpg"});
    QCOMPARE(app.UndoHistory.size(), 1);
}

// a.jpg becomes Xa.jpg, then b.jpg would land on the existing Xb.jpg. The Add stops there with one
// rename made and an error naming b.jpg, instead of adding a suffix as Remove does in
// removeCollisionNames.
void TestFileTitles::collisionNeverOverwrites()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {"a.jpg", "b.jpg", "Xb.jpg"});
    select(app, {"a.jpg", "b.jpg"});
    const TitleEditResult r = FileTitleAction_Click(app, 0, TitleSide::Left, QStringLiteral("X"));
    QVERIFY(r.failed);
    QCOMPARE(r.renamed, 1);
    QVERIFY(r.error.contains("b.jpg"));
    // Both files of the collision survive with their contents.
    QCOMPARE(filesIn(folder), (QStringList{"Xa.jpg", "Xb.jpg", "b.jpg"}));
    QCOMPARE(readBytes(folder + "/Xb.jpg"), QByteArray("Xb.jpg"));
    QCOMPARE(readBytes(folder + "/b.jpg"), QByteArray("b.jpg"));
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Error, unable to modify file names."));
    QCOMPARE(prompter.messages.last().title, QStringLiteral(" RENAMING STOPPED"));
    // BatchRenamed is set because one rename was made before the stop.
    QVERIFY(app.BatchRenamed);

    // Undo gives back what was done before the collision.
    QVERIFY(!FileTitles_Undo(app).failed);
    // Undo reverses only Xa.jpg back to a.jpg, and the old Xb.jpg stays.
    QCOMPARE(filesIn(folder), (QStringList{"Xb.jpg", "a.jpg", "b.jpg"}));
}

// After the Add a new a.jpg takes Xa's former name. refresh makes the list see it, Undo gives Xb
// back its name but must leave Xa, and the newcomer keeps its contents.
void TestFileTitles::undoLeavesAFileWhoseFormerNameIsTaken()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {"a.jpg", "b.jpg"});
    selectAll(app);
    QVERIFY(!FileTitles_Add(app, TitleSide::Left, QStringLiteral("X")).failed);
    env.writeFile("batch/a.jpg", "newcomer");
    app.File1.refresh();
    const TitleEditResult r = FileTitles_Undo(app);
    QVERIFY(r.failed);
    QCOMPARE(r.renamed, 1);
    QCOMPARE(filesIn(folder), (QStringList{"Xa.jpg", "a.jpg", "b.jpg"}));
    QCOMPARE(readBytes(folder + "/a.jpg"), QByteArray("newcomer"));
    // The operation stays with the one file left, for a later try.
    QCOMPARE(app.UndoHistory.size(), 2);
    QFile::remove(folder + "/a.jpg");
    QVERIFY(!FileTitles_Undo(app).failed);
    QCOMPARE(filesIn(folder), (QStringList{"a.jpg", "b.jpg"}));
}

// With BatchRenamed set and no journal renames, the exit text says Undo will NOT be usable. Even
// with renames in the journal, UndoJournalFailed still brings the NOT text.
void TestFileTitles::exitWarning()
{
    FakePrompter prompter;
    AppState app(prompter);
    app.BatchRenamed = true;
    QCOMPARE(BatchRename_ExitWarningText(app),
             QStringLiteral("If you close the program now, you will NOT be able to use      ") + kCrLf +
                 QStringLiteral("the undo function to cancel the changes later."));
    app.batch.UndoJournalRenames = 3;
    app.batch.UndoJournalFailed = true;
    QVERIFY(BatchRename_ExitWarningText(app).contains("NOT"));
}

// EditFileTitle_Key returns the character to enter, or a null QChar to refuse it. 'a' comes out as
// 'A', while small æ and ø are refused rather than upper-cased. Digits, '#', '?' and backspace
// pass unchanged.
void TestFileTitles::titleBoxKeys_data()
{
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<QChar>("entered");
    QTest::newRow("a upper-cased") << QChar(u'a') << QChar(u'A');
    QTest::newRow("digit") << QChar(u'7') << QChar(u'7');
    QTest::newRow("hash") << QChar(u'#') << QChar(u'#');
    QTest::newRow("question mark") << QChar(u'?') << QChar(u'?');
    QTest::newRow("small ae refused") << QChar(0x00E6) << QChar();
    QTest::newRow("small o slash refused") << QChar(0x00F8) << QChar();
    QTest::newRow("slash refused") << QChar(u'/') << QChar();
    QTest::newRow("grave refused") << QChar(u'`') << QChar();
    QTest::newRow("double quote refused") << QChar(u'"') << QChar();
    QTest::newRow("backspace passes") << QChar(u'\b') << QChar(u'\b');
}

void TestFileTitles::titleBoxKeys()
{
    QFETCH(QChar, typed);
    QFETCH(QChar, entered);
    QCOMPARE(EditFileTitle_Key(typed), entered);
}

// Defines main, which runs each private slot in the order it is declared, with each _data slot
// feeding its test's rows. The two definitions below belong to slots the class already declares.
QTEST_MAIN(TestFileTitles)

void TestFileTitles::folderRenamerNeverReplaces_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QStringList>("after"); // the folder's files
    QTest::newRow("to a free name") << "a.jpg"
                                    << "c.jpg" << true << QStringList{"b.jpg", "c.jpg"};
    QTest::newRow("onto another file") << "a.jpg"
                                       << "b.jpg" << false << QStringList{"a.jpg", "b.jpg"};
    QTest::newRow("letter case only") << "a.jpg"
                                      << "A.jpg" << true << QStringList{"A.jpg", "b.jpg"};
    QTest::newRow("into a subfolder (the whole path way)") << "a.jpg"
                                                           << "sub/a.jpg" << true << QStringList{"b.jpg"};
    QTest::newRow("a file that is gone") << "gone.jpg"
                                         << "c.jpg" << false << QStringList{"a.jpg", "b.jpg"};
}

// The renames of a batch, made through the folder opened once, keep the
// rules of a single rename: never onto another file, a change of letter
// case allowed, a reason when refused.
void TestFileTitles::folderRenamerNeverReplaces()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, renamed);
    QFETCH(QStringList, after);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {"a.jpg", "b.jpg"});
    QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
    // One renamer on the opened folder. rename returns whether it moved the file and fills the
    // error text when it refuses.
    FolderRenamer renamer(folder);
    QString error;
    QCOMPARE(renamer.rename(from, to, &error), renamed);
    // The error is empty exactly when the rename happened, so every refusal carries a reason.
    QCOMPARE(error.isEmpty(), renamed);
    QCOMPARE(filesIn(folder), after);
    // Every file keeps its contents under whichever name it has now.
    QCOMPARE(readBytes(folder + "/b.jpg"), QByteArray("b.jpg"));
    // A file that moved must have its old contents under the new name, "sub/a.jpg" included.
    if (renamed)
        QCOMPARE(readBytes(folder + u'/' + to), QByteArray("a.jpg"));
}

#include "tst_filetitles.moc"
