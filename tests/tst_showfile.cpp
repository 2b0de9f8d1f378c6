/*
 * Tests the routine that copies a file or a text into a numbered DUMMY_n.TXT scratch file in the
 * debug folder, under a bracketed header, and starts the TextViewer named in the settings on it.
 * It also tests the helper that builds that viewer's argument list. Each launch test installs a
 * shell script as the viewer, and the script records its arguments and its working folder. The
 * test polls for that record because the viewer runs as a separate process. A FakePrompter
 * collects the messages raised for a missing file or viewer, and the last test covers the sweep of
 * old scratch files and the call that only cleans up.
 */
#include "app/appstate.h"
#include "fakeprompter.h"
#include "platform/paths.h"
#include "slideshow/showfile.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// A viewer that writes its arguments, one a line, next to itself. It writes a
// scratch name first and renames it, so the test never reads half a list.
QString makeViewer(const TestEnv& env, const QString& name)
{
    // The working folder is written after the arguments, so a record always ends with it; the
    // tests compare that last entry with the debug folder.
    const QString path = env.writeFile(QStringLiteral("bin/") + name, "#!/bin/sh\n"
                                                                      "out=\"$(dirname \"$0\")/args.txt\"\n"
                                                                      "printf '%s\\n' \"$@\" > \"$out.tmp\"\n"
                                                                      "pwd >> \"$out.tmp\"\n"
                                                                      "mv \"$out.tmp\" \"$out\"\n");
    // setPermissions replaces every permission bit, so the script ends up readable, writable and
    // executable by its owner only; without the execute bit it could not be started as the viewer.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Splitting on newlines with SkipEmptyParts drops the empty piece after the final newline. A
// launch with a file and a switch therefore gives three entries: the two arguments and the working
// folder.
QStringList recordedArguments(const TestEnv& env)
{
    return QString::fromLocal8Bit(readBytes(env.root() + QStringLiteral("/bin/args.txt")))
        .split(u'\n', Qt::SkipEmptyParts);
}

// Only names matching DUMMY_*.TXT count, so other files in the debug folder never show up as
// scratch files.
QStringList scratchFiles()
{
    return QDir(Paths_DebugFolder()).entryList({QStringLiteral("DUMMY_*.TXT")}, QDir::Files);
}

// Matches the header's timestamp without fixing its wording: a run of non-bracket characters, a
// blank, a two-digit number with a dot, another run, a four-digit year, then hh:mm:ss after a
// dash. The runs exclude ']' so a match cannot reach past the closing bracket of the Date line.
const QString kDate = QStringLiteral("[^\\]]+ \\d\\d\\. [^\\]]+ \\d{4} - \\d\\d:\\d\\d:\\d\\d");

} // namespace

class TestShowFile : public QObject
{
    Q_OBJECT

  private slots:
    void showsAFileWithHeader();
    void showsATextWithHeader();
    void emptyFileWithoutComment();
    void languageSwitches_data();
    void languageSwitches();
    void otherViewersGetNoSwitch();
    void missingFileIsReported();
    void missingViewerIsReported();
    void cleanUpDeletesOnlyScratchFiles();
};

// Traces a file through the whole routine. The scratch copy gets the header with " = " lines and
// the file's text. The viewer receives the scratch path and the -lphp switch, and it runs in the
// debug folder.
void TestShowFile::showsAFileWithHeader()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("TextViewer"), makeViewer(env, QStringLiteral("notepad++")));
    // A name a shell would take apart: it must reach nobody but the file system.
    const QString file = env.writeFile(QStringLiteral("show/my page; $(rm -rf x).php"),
                                       "  \r\n<?php\r\necho 'caf\xe9';\r\n?>\r\n\r\n");

    ShowFile_NotePadPlus(app, file, QString(), QStringLiteral("php"), false,
                         QStringLiteral("LOADED PHP FILE"));

    // The viewer runs on its own, so the test waits up to ten seconds for its record instead of
    // reading it at once.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(env.root() + QStringLiteral("/bin/args.txt")), 10000);
    const QStringList scratch = scratchFiles();
    // One call leaves exactly one scratch file behind.
    QCOMPARE(scratch.size(), 1);
    // The scratch number has no leading zero and lies between 1 and 1000.
    QVERIFY(QRegularExpression(QStringLiteral("^DUMMY_([1-9]\\d{0,2}|1000)\\.TXT$"))
                .match(scratch[0])
                .hasMatch());
    const QString scratchPath = QDir(Paths_DebugFolder()).filePath(scratch[0]);
    // The third entry is the recorded working folder, compared with the canonical path of the
    // debug folder.
    QCOMPARE(recordedArguments(env),
             (QStringList{scratchPath, QStringLiteral("-lphp"), QDir(Paths_DebugFolder()).canonicalPath()}));

    const QByteArray written = readBytes(scratchPath);
    // The file's leading blank line and its trailing empty line are dropped, leaving three lines
    // (<?php, the echo and ?>), hence "Code = 3 Lines". Source carries the file path escaped for
    // the pattern, and the copied text ends with a single CRLF.
    const QRegularExpression shape(QStringLiteral("^\\[Comment = LOADED PHP FILE\\]\r\n\\[Date = ") + kDate +
                                   QStringLiteral("\\]\r\n\\[Code = 3 Lines\\]\r\n\\[Source = ") +
                                   QRegularExpression::escape(file) +
                                   QStringLiteral("\\]\r\n\r\n<\\?php\r\necho 'caf\u00e9';\r\n\\?>\r\n$"));
    // The bytes are decoded as Latin-1 so the single 0xE9 byte of the source compares with U+00E9
    // in the pattern. This shows the text is copied byte for byte, not re-encoded.
    QVERIFY2(shape.match(QString::fromLatin1(written)).hasMatch(), written.constData());
    // A successful show raises no message.
    QVERIFY(p.messages.isEmpty());
}

// For a text instead of a file, Date, Code and Source use ": " where the file header uses " = ",
// and Source reads "Text String"; Comment keeps " = " in both cases.
void TestShowFile::showsATextWithHeader()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("TextViewer"), makeViewer(env, QStringLiteral("notepad++")));
    // The blank first and last lines are dropped and each kept line loses its outer blanks, so "
    // <p>a</p>" and "<p>b</p>  " become the two counted lines.
    ShowFile_NotePadPlus(app, QString(), QStringLiteral("\r\n  <p>a</p>\r\n<p>b</p>  \r\n\r\n"),
                         QStringLiteral("html"), false, QStringLiteral("PAGE"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(env.root() + QStringLiteral("/bin/args.txt")), 10000);
    QCOMPARE(scratchFiles().size(), 1);
    const QString written =
        QString::fromLatin1(readBytes(QDir(Paths_DebugFolder()).filePath(scratchFiles().first())));
    const QRegularExpression shape(
        QStringLiteral("^\\[Comment = PAGE\\]\r\n\\[Date: ") + kDate +
        QStringLiteral("\\]\r\n\\[Code: 2 Lines\\]\r\n\\[Source: Text String\\]\r\n\r\n"
                       "<p>a</p>\r\n<p>b</p>\r\n$"));
    QVERIFY2(shape.match(written).hasMatch(), qPrintable(written));
    // Entry 1 follows the scratch path and holds the language switch.
    QCOMPARE(recordedArguments(env).value(1), QStringLiteral("-lhtml"));
}

// An empty file with an empty comment produces no header at all: the scratch file holds only a
// single CRLF.
void TestShowFile::emptyFileWithoutComment()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("TextViewer"), makeViewer(env, QStringLiteral("viewer")));
    const QString file = env.writeFile(QStringLiteral("empty.css"), "");
    ShowFile_NotePadPlus(app, file, QString(), QStringLiteral("css"), false, QString());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(env.root() + QStringLiteral("/bin/args.txt")), 10000);
    QCOMPARE(readBytes(QDir(Paths_DebugFolder()).filePath(scratchFiles().first())), QByteArray("\r\n"));
}

// Language names map to switches case-sensitively. "js" gives -ljavascript, "n" gives -ltex, and
// any other name, "HTML" in capitals included, falls back to -lnormal.
void TestShowFile::languageSwitches_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("option");
    QTest::newRow("html") << QStringLiteral("html") << QStringLiteral("-lhtml");
    QTest::newRow("php") << QStringLiteral("php") << QStringLiteral("-lphp");
    QTest::newRow("vb") << QStringLiteral("vb") << QStringLiteral("-lvb");
    QTest::newRow("css") << QStringLiteral("css") << QStringLiteral("-lcss");
    QTest::newRow("js") << QStringLiteral("js") << QStringLiteral("-ljavascript");
    QTest::newRow("n") << QStringLiteral("n") << QStringLiteral("-ltex");
    QTest::newRow("txt") << QStringLiteral("txt") << QStringLiteral("-lnormal");
    QTest::newRow("case counts") << QStringLiteral("HTML") << QStringLiteral("-lnormal");
}

void TestShowFile::languageSwitches()
{
    QFETCH(QString, language);
    QFETCH(QString, option);
    // The switch follows the file path; the viewer path given here is one that takes such a
    // switch.
    QCOMPARE(
        TextViewer_Arguments(QStringLiteral("/opt/npp/notepad++"), QStringLiteral("/tmp/D.TXT"), language),
        (QStringList{QStringLiteral("/tmp/D.TXT"), option}));
}

void TestShowFile::otherViewersGetNoSwitch()
{
    // A viewer path such as xdg-open gets only the file path, with no language switch.
    QCOMPARE(TextViewer_Arguments(QStringLiteral("xdg-open"), QStringLiteral("/tmp/D.TXT"),
                                  QStringLiteral("html")),
             QStringList{QStringLiteral("/tmp/D.TXT")});
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("TextViewer"), makeViewer(env, QStringLiteral("viewer")));
    // The same holds for a real launch: a script named viewer receives only the scratch path.
    ShowFile_NotePadPlus(app, QString(), QStringLiteral("x"), QStringLiteral("js"), false, QString());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(env.root() + QStringLiteral("/bin/args.txt")), 10000);
    QCOMPARE(recordedArguments(env).size(), 2); // the scratch file and the working folder
}

// A missing source file is reported once, as a critical message naming the routine and the path.
// The routine stops before any scratch file is written.
void TestShowFile::missingFileIsReported()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("TextViewer"), makeViewer(env, QStringLiteral("notepad++")));
    const QString missing = env.root() + QStringLiteral("/nothing.php");
    ShowFile_NotePadPlus(app, missing, QString(), QStringLiteral("php"), false, QStringLiteral("X"));
    QCOMPARE(p.messages.size(), 1);
    QCOMPARE(p.messages[0].title, QStringLiteral(" ERROR !"));
    QCOMPARE(p.messages[0].icon, Prompter::Icon::Critical);
    QCOMPARE(p.messages[0].text, QStringLiteral("ERROR in Procedure: ShowFile_NotePadPlus\r\n\r\n") +
                                     missing + QStringLiteral("\r\nDoes not exist !"));
    QVERIFY(scratchFiles().isEmpty());
}

// A viewer path that does not exist is reported the same way, also before any scratch file is
// written.
void TestShowFile::missingViewerIsReported()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    const QString viewer = env.root() + QStringLiteral("/no/such/viewer");
    app.settings.write(QStringLiteral("TextViewer"), viewer);
    ShowFile_NotePadPlus(app, QString(), QStringLiteral("text"), QStringLiteral("html"), false, QString());
    QCOMPARE(p.messages.size(), 1);
    QCOMPARE(p.messages[0].text, QStringLiteral("ERROR in Procedure: ShowFile_NotePadPlus\r\n\r\n") + viewer +
                                     QStringLiteral(" cannot be located!"));
    QVERIFY(scratchFiles().isEmpty());
}

// With the fifth argument false, the sweep deletes DUMMY_n.TXT files numbered up to 1000 (here 0,
// 17 and 1000). It keeps DUMMY_1001.TXT and names of any other shape. With the fifth argument
// true, the call does nothing but that sweep.
void TestShowFile::cleanUpDeletesOnlyScratchFiles()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    // The clean-up runs at exit whether or not a viewer is installed.
    app.settings.write(QStringLiteral("TextViewer"), env.root() + QStringLiteral("/no/such/viewer"));
    // mkpath also succeeds when the folder already exists, so the setup does not depend on earlier
    // runs.
    QVERIFY(QDir().mkpath(Paths_DebugFolder()));
    const QDir debug(Paths_DebugFolder());
    for (const char* name :
         {"DUMMY_0.TXT", "DUMMY_17.TXT", "DUMMY_1000.TXT", "DUMMY_1001.TXT", "notes.txt"}) {
        QFile f(debug.filePath(QLatin1String(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // With file, text and language all empty, the call still sweeps and reports nothing, even
    // though the viewer path does not exist.
    ShowFile_NotePadPlus(app, QString(), QString(), QString(), false, QString());
    // entryList sorts by name, so the two remaining files come back in this order.
    QCOMPARE(debug.entryList(QDir::Files),
             (QStringList{QStringLiteral("DUMMY_1001.TXT"), QStringLiteral("notes.txt")}));

    // A fresh scratch file for the second call to remove.
    QFile(debug.filePath(QStringLiteral("DUMMY_5.TXT"))).open(QIODevice::WriteOnly);
    // With the fifth argument true, neither the nonexistent /some/file nor the missing viewer is
    // reported; the call only removes scratch files.
    ShowFile_NotePadPlus(app, QStringLiteral("/some/file"), QStringLiteral("text"), QStringLiteral("html"),
                         true, QStringLiteral("c"));
    QVERIFY(!debug.exists(QStringLiteral("DUMMY_5.TXT")));
    QVERIFY(p.messages.isEmpty());
}

QTEST_MAIN(TestShowFile)
#include "tst_showfile.moc"
