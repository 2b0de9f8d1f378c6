/*
 * Checks how image filenames are corrected and renamed, using Qt Test. FileName_ReplaceIllegalChrs
 * is tested as a pure function over a name list. FileName_CorrectAll, FileName_Change and
 * ValidateTitles_Click run against a real folder built by FileFolder_Make. Each test makes its own
 * TestEnv, FakePrompter and AppState, and AppState routes every message box and input prompt
 * through that prompter. The prompter records each message and prompt, and hands back queued
 * answers. Each file's bytes equal its original name, so reading a file back shows which file a
 * rename moved.
 */
#include "app/appstate.h"
#include "app/batchcalls.h"
#include "batch/filenames.h"
#include "fakeprompter.h"
#include "filefolder.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

// Data-driven slots come in pairs: QTest runs the "_data" slot first, then runs the matching slot
// once per row.
class TestFileNames : public QObject
{
    Q_OBJECT

  private slots:
    void replaceIllegal_data();
    void replaceIllegal();
    void collisionWalkFollowsTheNewCandidate();

    void correctAllCountsAndReports();
    void correctAllCleanFolder();
    void correctAllSilent();
    void correctAllReachesFilesTheListReordered();
    void correctAllNeverReplacesAFile_data();
    void correctAllNeverReplacesAFile();

    void changeRefusedWhileJavaScriptLoaded();
    void changeNeedsASelectedFile();
    void changeRenames();
    void changeKeepsNameWhenUnchangedOrCancelled();
    void changeRefusesNameInUse();
    void changeRefusesNameOutsideTheFolder_data();
    void changeRefusesNameOutsideTheFolder();
    void changeRefusesNameInUseInAnotherCase();
    void changeOfLetterCaseOnly();
    void validateTitlesButtons();
};

namespace {

// Line break used inside expected multi-line message texts.
const QString kCrLf = QStringLiteral("\r\n");

// Builds an "images" folder under the test root holding the given names, and fills app.File1 from
// it. The tests pass the returned path both with and without a trailing slash.
QString makeFolder(const TestEnv& env, AppState& app, const QStringList& names)
{
    return FileFolder_Make(env, app, QStringLiteral("images"), names);
}

// Lists only files, so a sub folder made by a test is not counted. The expected lists in the tests
// are written in code-point order, with uppercase before lowercase.
QStringList filesIn(const QString& folder)
{
    return FileFolder_Names(folder, QDir::Files);
}

// Sets both the current index and the selection, because changeNeedsASelectedFile shows that a
// current entry alone is refused. If the name is missing, QVERIFY returns only from this helper:
// the caller goes on, but the test is already marked failed.
void selectEntry(AppState& app, const QString& name)
{
    const int i = int(app.File1.items().indexOf(name));
    QVERIFY(i >= 0);
    app.File1.setListIndex(i);
    app.File1.setSelected(i, true);
}

} // namespace

// Each row gives the names already in use, the input name and the expected result. In the first
// row, Æ becomes AE, each parenthesis becomes "-", and ".JPG" becomes ".jpg".
void TestFileNames::replaceIllegal_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    const QStringList none;
    QTest::newRow("danish and parenthesis")
        << none << QStringLiteral("Æble(2).JPG") << QStringLiteral("AEble-2-.jpg");
    QTest::newRow("small danish") << none << QStringLiteral("æøå.gif") << QStringLiteral("aeoeaa.gif");
    QTest::newRow("capital danish") << none << QStringLiteral("ØÅÆ.bmp") << QStringLiteral("OEAAAE.bmp");
    QTest::newRow("brackets") << none << QStringLiteral("a{b}[c].jpg") << QStringLiteral("a-b--c-.jpg");
    QTest::newRow("removed") << none << QStringLiteral("<a>:b\\c/d|e?f*g\".jpg")
                             << QStringLiteral("abcdefg.jpg");
    QTest::newRow("only JPG") << none << QStringLiteral("photo.JPG") << QStringLiteral("photo.jpg");
    QTest::newRow("mixed case ext kept")
        << none << QStringLiteral("photo.Jpg") << QStringLiteral("photo.Jpg");
    QTest::newRow("clean") << none << QStringLiteral("clean name.jpg") << QStringLiteral("clean name.jpg");
    QTest::newRow("other letters kept")
        << none << QStringLiteral("Müller ß.jpg") << QStringLiteral("Müller ß.jpg");

    QStringList six{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"),
                    QStringLiteral("d.jpg"), QStringLiteral("e.jpg"), QStringLiteral("x-1-.jpg")};
    // "x(1).jpg" corrects to "x-1-.jpg", which sits at index 5 of the list, so "_05" is inserted
    // before the extension.
    QTest::newRow("collides at 5") << six << QStringLiteral("x(1).jpg") << QStringLiteral("x-1-_05.jpg");

    QStringList thirteen;
    for (int i = 0; i < 12; ++i)
        thirteen << QStringLiteral("f%1.jpg").arg(i);
    thirteen << QStringLiteral("a.b-1-.jpg");
    // The corrected "a.b-1-.jpg" matches index 12. The suffixed result also loses the inner dot
    // and keeps only the last extension.
    QTest::newRow("inner dots go") << thirteen << QStringLiteral("a.b(1).jpg")
                                   << QStringLiteral("ab-1-_12.jpg");

    QStringList noDot{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("x-1-")};
    // "x-1-" matches index 3. With no dot in the name, the expected result puts "_03." in front of
    // the whole name.
    QTest::newRow("no dot") << noDot << QStringLiteral("x(1)") << QStringLiteral("_03.x-1-");

    QStringList upper{QStringLiteral("AEble.jpg")};
    // "aeble.jpg" does not equal "AEble.jpg", so no suffix is added: the list lookup is
    // case-sensitive.
    QTest::newRow("collision is exact") << upper << QStringLiteral("æble.jpg") << QStringLiteral("aeble.jpg");

    // The list is only searched when a character was replaced: a name whose
    // one fault is ".JPG" keeps its stem.
    QStringList lower{QStringLiteral("p.jpg")};
    QTest::newRow("extension only, no walk") << lower << QStringLiteral("p.JPG") << QStringLiteral("p.jpg");

    QStringList upperJpg{QStringLiteral("q-.JPG")};
    // "q(" becomes "q-", and "q-.JPG" matches index 0, giving "q-_00". The all-caps extension is
    // lowercased only after the suffix is placed.
    QTest::newRow("collision then JPG")
        << upperJpg << QStringLiteral("q(.JPG") << QStringLiteral("q-_00.jpg");
}

void TestFileNames::replaceIllegal()
{
    QFETCH(QStringList, list);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Keeps a copy to prove the function leaves its argument unchanged.
    const QString before = name;
    QCOMPARE(FileName_ReplaceIllegalChrs(list, name), expected);
    QCOMPARE(name, before);
}

void TestFileNames::collisionWalkFollowsTheNewCandidate()
{
    // "a(.jpg" becomes "a-.jpg", found at index 1, so the candidate becomes "a-_01.jpg". The
    // search goes on with that candidate, finds it at index 4, and ends at "a-_01_04.jpg".
    const QStringList list{QStringLiteral("z.jpg"), QStringLiteral("a-.jpg"), QStringLiteral("y.jpg"),
                           QStringLiteral("x.jpg"), QStringLiteral("a-_01.jpg")};
    QCOMPARE(FileName_ReplaceIllegalChrs(list, QStringLiteral("a(.jpg")), QStringLiteral("a-_01_04.jpg"));
    // A later entry that equals the first candidate no longer counts.
    const QStringList later{QStringLiteral("a-_01.jpg"), QStringLiteral("a-.jpg")};
    QCOMPARE(FileName_ReplaceIllegalChrs(later, QStringLiteral("a(.jpg")), QStringLiteral("a-_01.jpg"));
}

void TestFileNames::correctAllCountsAndReports()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app,
                                      {QStringLiteral("Æble(2).JPG"), QStringLiteral("clean.jpg"),
                                       QStringLiteral("Shout.JPG"), QStringLiteral("Mixed.Jpg")});

    // Two names are faulty: "Æble(2).JPG", and "Shout.JPG" for its all-caps extension. "Mixed.Jpg"
    // is kept, and the list still holds four entries after the renames.
    QCOMPARE(FileName_CorrectAll(app, app.File1, folder + u'/', false), 2);
    QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("AEble-2-.jpg"), QStringLiteral("Mixed.Jpg"),
                                           QStringLiteral("Shout.jpg"), QStringLiteral("clean.jpg")}));
    // The corrected file still holds the old name's bytes, so it was renamed rather than created
    // anew.
    QCOMPARE(readBytes(folder + QStringLiteral("/AEble-2-.jpg")), QStringLiteral("Æble(2).JPG").toUtf8());
    QCOMPARE(app.File1.items().size(), 4);
    QVERIFY(app.File1.items().contains(QStringLiteral("AEble-2-.jpg")));
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].title, QStringLiteral(" FILENAMES CORRECTED"));
    QCOMPARE(prompter.messages[0].text, QStringLiteral("Illegal characters were corrected in 2  Filenames."));
    QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Information);
}

void TestFileNames::correctAllCleanFolder()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QStringList names{QStringLiteral("a.jpg"), QStringLiteral("B.Jpg"), QStringLiteral("c d.gif")};
    const QString folder = makeFolder(env, app, names);

    // Nothing needs renaming, so the count is 0. "B.Jpg" keeps its capitals, yet a report is still
    // shown.
    QCOMPARE(FileName_CorrectAll(app, app.File1, folder, false), 0);
    QCOMPARE(filesIn(folder),
             (QStringList{QStringLiteral("B.Jpg"), QStringLiteral("a.jpg"), QStringLiteral("c d.gif")}));
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].title, QStringLiteral(" FILENAMES OK"));
    QCOMPARE(prompter.messages[0].text, QStringLiteral("None of the Filenames contain illegal characters."));
}

void TestFileNames::correctAllSilent()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("å.JPG")});
    // With the silent flag the count is still returned, but no message box appears.
    QCOMPARE(FileName_CorrectAll(app, app.File1, folder, true), 1);
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("aa.jpg")});
    QVERIFY(prompter.messages.isEmpty());
}

void TestFileNames::correctAllReachesFilesTheListReordered()
{
    // "(a).jpg" sorts first and "-a-.jpg" after "+b(1).jpg": a walk over list
    // positions would step over "+b(1).jpg" once the first rename re-sorted.
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("(a).jpg"), QStringLiteral("+b(1).jpg")});
    // Precondition for the trace in the comment above: the faulty "(a).jpg" really is listed
    // first.
    QCOMPARE(app.File1.items().first(), QStringLiteral("(a).jpg"));

    QCOMPARE(FileName_CorrectAll(app, app.File1, folder, true), 2);
    QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("+b-1-.jpg"), QStringLiteral("-a-.jpg")}));
}

void TestFileNames::correctAllNeverReplacesAFile_data()
{
    QTest::addColumn<QString>("faulty");
    QTest::addColumn<QString>("other");
    // The corrected name exists already, only the extension differed.
    QTest::newRow("same name") << QStringLiteral("x.JPG") << QStringLiteral("x.jpg");
    // The corrected name exists in another letter case: the same name on Windows.
    QTest::newRow("other case") << QStringLiteral("b(1).jpg") << QStringLiteral("B-1-.jpg");
}

void TestFileNames::correctAllNeverReplacesAFile()
{
    QFETCH(QString, faulty);
    QFETCH(QString, other);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {faulty, other});

    // -1 means the walk was refused. Both files keep their own bytes, so neither was renamed onto
    // the other.
    QCOMPARE(FileName_CorrectAll(app, app.File1, folder, false), -1);
    QCOMPARE(readBytes(folder + u'/' + faulty), faulty.toUtf8());
    QCOMPARE(readBytes(folder + u'/' + other), other.toUtf8());
    QCOMPARE(filesIn(folder).size(), 2);
    // The walk stops without a message box; the status line says why.
    QVERIFY(prompter.messages.isEmpty());
    QVERIFY(app.InfoLine.text().startsWith(QStringLiteral(" Error!")));
}

void TestFileNames::changeRefusedWhileJavaScriptLoaded()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("a.jpg")});
    selectEntry(app, QStringLiteral("a.jpg"));
    // An entry in List1 counts as loaded JavaScript. The refusal comes before any prompt, so the
    // queued "b.jpg" is never read.
    app.List1.addItem(QStringLiteral("a.jpg"));
    prompter.inputs.enqueue(QStringLiteral("b.jpg"));

    FileName_Change(app);
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].title, QStringLiteral(" JAVASCRIPT LOADED!"));
    QCOMPARE(prompter.messages[0].text,
             QStringLiteral("You cannot change filenames AFTER the JavaScript has been loaded.     "));
    QVERIFY(prompter.inputPrompts.isEmpty());
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("a.jpg")});
}

void TestFileNames::changeNeedsASelectedFile()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    makeFolder(env, app, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    app.File1.setListIndex(1); // current, but not selected

    FileName_Change(app);
    // prompter.titles() gives the titles of the recorded messages in order, so this also proves
    // there was exactly one message.
    QCOMPARE(prompter.titles(), QStringList{QStringLiteral(" FILE NOT SELECTED!")});
    QCOMPARE(prompter.messages[0].text, QStringLiteral("Please select a file to rename.     "));
    QVERIFY(prompter.inputPrompts.isEmpty());
}

void TestFileNames::changeRenames()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    selectEntry(app, QStringLiteral("a.jpg"));
    // Typed names are trimmed, and not corrected.
    prompter.inputs.enqueue(QStringLiteral("  Brand (new).JPG  "));

    // The prompt text is fixed. The typed name is used as given after trimming, even though "("
    // and ".JPG" would be corrected by the batch functions.
    FileName_Change(app);
    QCOMPARE(prompter.inputPrompts, QStringList{QStringLiteral("Edit This Filename:")});
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("Brand (new).JPG"), QStringLiteral("b.jpg")}));
    QCOMPARE(readBytes(folder + QStringLiteral("/Brand (new).JPG")), QByteArray("a.jpg"));
    QVERIFY(app.File1.items().contains(QStringLiteral("Brand (new).JPG")));
}

void TestFileNames::changeKeepsNameWhenUnchangedOrCancelled()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("a.jpg")});
    selectEntry(app, QStringLiteral("a.jpg"));

    FileName_Change(app); // the default answer: the name and a blank
    // A null answer stands for Cancel.
    prompter.inputs.enqueue(std::nullopt);
    FileName_Change(app);
    // An answer of only blanks trims to nothing and is treated as no change.
    prompter.inputs.enqueue(QStringLiteral("   "));
    FileName_Change(app);
    // None of the three calls shows a message or touches the file.
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("a.jpg")});
}

void TestFileNames::changeRefusesNameInUse()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    selectEntry(app, QStringLiteral("a.jpg"));
    // An exact match with another listed name is refused with a warning, before any file is
    // touched.
    prompter.inputs.enqueue(QStringLiteral("b.jpg"));

    FileName_Change(app);
    QCOMPARE(prompter.messages.size(), 1);
    QCOMPARE(prompter.messages[0].title, QStringLiteral(" FILENAME ALREADY USED !"));
    QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
    QCOMPARE(prompter.messages[0].text, QStringLiteral("The filename: b.jpg is already in use.") + kCrLf +
                                            kCrLf +
                                            QStringLiteral("Please choose a different new filename."));
    QCOMPARE(readBytes(folder + QStringLiteral("/a.jpg")), QByteArray("a.jpg"));
    QCOMPARE(readBytes(folder + QStringLiteral("/b.jpg")), QByteArray("b.jpg"));
}

void TestFileNames::changeRefusesNameOutsideTheFolder_data()
{
    // Rows cover path separators, the two dot names and an embedded NUL. Any of these could leave
    // the folder or fail on the file system.
    QTest::addColumn<QString>("typed");
    QTest::newRow("slash") << QStringLiteral("../moved.jpg");
    QTest::newRow("sub folder") << QStringLiteral("sub/a.jpg");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("dot") << QStringLiteral(".");
    QTest::newRow("nul") << (QStringLiteral("x") + QChar(0) + QStringLiteral(".jpg"));
}

void TestFileNames::changeRefusesNameOutsideTheFolder()
{
    QFETCH(QString, typed);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("a.jpg")});
    // The sub folder exists so that "sub/a.jpg" would be a reachable target. The checks below
    // prove nothing moved into it or up to the root.
    env.makeFolder(QStringLiteral("images/sub"));
    selectEntry(app, QStringLiteral("a.jpg"));
    prompter.inputs.enqueue(typed);

    FileName_Change(app);
    QCOMPARE(prompter.titles(), QStringList{QStringLiteral(" INVALID FILENAME !")});
    QCOMPARE(readBytes(folder + QStringLiteral("/a.jpg")), QByteArray("a.jpg"));
    QVERIFY(!QFileInfo::exists(env.root() + QStringLiteral("/moved.jpg")));
    QVERIFY(QDir(folder + QStringLiteral("/sub")).isEmpty());
}

void TestFileNames::changeRefusesNameInUseInAnotherCase()
{
    // "B.jpg" is not "b.jpg", so the duplicate check lets it pass; but it is
    // the same name where letter case does not count, and the rename is refused.
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    selectEntry(app, QStringLiteral("a.jpg"));
    prompter.inputs.enqueue(QStringLiteral("B.jpg"));

    FileName_Change(app);
    // This is a different title from the duplicate warning: the refusal comes at the rename step,
    // and both files stay as they were.
    QCOMPARE(prompter.titles(), QStringList{QStringLiteral(" FILE NOT RENAMED !")});
    QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}));
    QCOMPARE(readBytes(folder + QStringLiteral("/a.jpg")), QByteArray("a.jpg"));
    QCOMPARE(readBytes(folder + QStringLiteral("/b.jpg")), QByteArray("b.jpg"));
}

void TestFileNames::changeOfLetterCaseOnly()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("photo.JPG")});
    selectEntry(app, QStringLiteral("photo.JPG"));
    // Differs from "photo.JPG" only in letter case. It is the same file, so the rename goes
    // through without a message.
    prompter.inputs.enqueue(QStringLiteral("Photo.jpg"));

    FileName_Change(app);
    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(filesIn(folder), QStringList{QStringLiteral("Photo.jpg")});
}

void TestFileNames::validateTitlesButtons()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = makeFolder(env, app, {QStringLiteral("ø.jpg"), QStringLiteral("k.jpg")});

    // Button 0 corrects the whole folder and shows the report; "ø" becomes "oe".
    ValidateTitles_Click(app, 0);
    QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("k.jpg"), QStringLiteral("oe.jpg")}));
    QCOMPARE(prompter.titles(), QStringList{QStringLiteral(" FILENAMES CORRECTED")});

    selectEntry(app, QStringLiteral("k.jpg"));
    prompter.inputs.enqueue(QStringLiteral("m.jpg"));
    // Button 1 renames the selected entry, taking the new name from the queued input.
    ValidateTitles_Click(app, 1);
    QCOMPARE(filesIn(folder), (QStringList{QStringLiteral("m.jpg"), QStringLiteral("oe.jpg")}));
}

// Runs the tests without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
