// Separator images and the handshake with the separator tool, the colour
// editor and the audio file rule. The tool is played by the test itself
// (writing the handshake keys while Pelmark waits) and, end to end, by the
// real pelmark-glyphor.

#include "app/appstate.h"
#include "app/batchcalls.h"
#include "base/prompter.h"
#include "batch/separator.h"
#include "colours/colours.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <functional>

namespace {

// A prompter whose waits let the test act as the tool: each wait runs the
// next step of a script (or, for a real tool, passes real time).
class ToolPrompter final : public Prompter
{
  public:
    // One shown message as the code under test posted it, kept so tests can check the last title
    // and text.
    struct Message
    {
        QString title;
        QString text;
    };
    // Each message is recorded; the answer comes from the queue of prepared answers in order, and
    // once the queue is empty from defaultAnswer for the given buttons and default. A test that
    // queues nothing therefore sees the default choice.
    Answer message(Icon, Buttons buttons, int defaultButton, const QString& title,
                   const QString& text) override
    {
        messages.append({title, text});
        return answers.isEmpty() ? defaultAnswer(buttons, defaultButton) : answers.takeFirst();
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QStringList openFiles(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    // The seconds asked for are only added up, never slept, so a wait loop that would take many
    // seconds runs at once. The wait count passed to onWait is one-based, which is what the
    // scripts compare against.
    void wait(double seconds) override
    {
        waited += seconds;
        ++waits;
        if (onWait)
            onWait(waits);
        // With a real tool the 20 ms pause gives the other process time to do its work between two
        // polls.
        if (realTime)
            QThread::msleep(20);
    }

    std::function<void(int)> onWait;
    bool realTime = false;
    double waited = 0;
    int waits = 0;
    QList<Message> messages;
    QList<Answer> answers;
};

// One fresh environment per test, with a slideshow folder holding a.jpg and one record for it.
struct Session
{
    TestEnv env;
    // Declared before app so it is built first; app is constructed from it.
    ToolPrompter prompter;
    AppState app{prompter};
    QString show;

    Session()
    {
        app.ProgramFolder = env.programFolder();
        QDir().mkpath(app.ProgramFolder);
        show = env.makeFolder(QStringLiteral("site/show"));
        env.writeFile(QStringLiteral("site/show/a.jpg"), "a");
        app.File1.setPath(show);
        ImageFileRecord a;
        a.FileName = QStringLiteral("a.jpg");
        a.Legend = QStringLiteral("legend of a");
        // The single record lets tests check that an import adds its own record and leaves this
        // legend untouched.
        app.ImageFileRecords = {a};
    }
    // A stand-in tool that only lives a while; the test speaks for it.
    void installSleepingTool()
    {
        const QString path = app.ProgramFolder + QStringLiteral("/pelmark-glyphor");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script detaches from all output and only sleeps, so the process exists while every
        // handshake key comes from say().
        f.write("#!/bin/sh\nexec >/dev/null 2>&1 </dev/null\nsleep 10\n");
        f.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Writes the key under the User group through a separate QSettings object on the same user INI
    // store, then syncs it to disk.
    void say(const QString& key, const QString& value)
    {
        // Another process writes the store: Pelmark's copy learns it on sync.
        QSettings other(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pelmark"),
                        QStringLiteral("Pelmark"));
        other.setValue(QStringLiteral("User/") + key, value);
        other.sync();
    }
    QString legendOf(const QString& name) const
    {
        for (const ImageFileRecord& r : app.ImageFileRecords)
            if (r.FileName == name)
                return r.Legend;
        // A marker no real legend equals, so a missing record fails the comparison.
        return QStringLiteral("<none>");
    }
};

} // namespace

class TestSeparator : public QObject
{
    Q_OBJECT

  private slots:
    void audioFiles_data();
    void audioFiles();
    void importCorrectsTheName();
    void importFromTheSlideshowFolderOnlyRebuilds();
    void importNeverReplacesWithoutYes();
    void importEmptyPath();
    void toolClosedWithoutSeparator();
    void toolMadeASeparator();
    void toolSlowToStart();
    void toolNeverAnswers();
    void separatorNameInTheListIsRefused();
    void secondClickStopsTheWaiting();
    void toolMissing();
    void realToolEndToEnd();
    void colourEditorConverts();
};

// The rule is case-sensitive and needs the dot: "song.MP3" and the bare "mp3" are refused, while
// ".mp3" alone passes.
void TestSeparator::audioFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("audio");
    QTest::newRow("mp3") << "song.mp3" << true;
    QTest::newRow("wav") << "a b.wav" << true;
    QTest::newRow("m3u") << "list.m3u" << true;
    QTest::newRow("cda") << "track01.cda" << true;
    QTest::newRow("upper case MP3") << "song.MP3" << false;
    QTest::newRow("jpg") << "song.jpg" << false;
    QTest::newRow("mp3 inside") << "song.mp3.jpg" << false;
    QTest::newRow("bare ending") << ".mp3" << true;
    QTest::newRow("short") << "mp3" << false;
    QTest::newRow("ogg not listed") << "song.ogg" << false;
}

void TestSeparator::audioFiles()
{
    QFETCH(QString, name);
    QFETCH(bool, audio);
    QCOMPARE(AudioFile_Is(name), audio);
}

void TestSeparator::importCorrectsTheName()
{
    Session s;
    // The made name is corrected on import: Æ becomes AE and the upper-case .JPG ending becomes
    // .jpg.
    const QString made = s.env.writeFile(QStringLiteral("tool/Tekst Æ.JPG"), "sep");
    QVERIFY(SeparatorImage_Import(s.app, made));
    QCOMPARE(readBytes(s.show + QStringLiteral("/Tekst AE.jpg")), QByteArray("sep"));
    QCOMPARE(s.legendOf(QStringLiteral("Tekst AE.jpg")), QStringLiteral("Slideshow separator: Tekst AE.jpg"));
    QCOMPARE(s.legendOf(QStringLiteral("a.jpg")), QStringLiteral("legend of a"));
}

void TestSeparator::importFromTheSlideshowFolderOnlyRebuilds()
{
    Session s;
    const QString made = s.env.writeFile(QStringLiteral("site/show/sep.jpg"), "sep");
    QVERIFY(SeparatorImage_Import(s.app, made));
    // A file already in the slideshow folder is not copied again; the folder still holds exactly
    // the two files.
    QCOMPARE(QDir(s.show).entryList(QDir::Files), (QStringList{"a.jpg", "sep.jpg"}));
    QCOMPARE(s.legendOf(QStringLiteral("sep.jpg")), QStringLiteral("Slideshow separator: sep.jpg"));
}

void TestSeparator::importNeverReplacesWithoutYes()
{
    Session s;
    // A.JPG is corrected to a.jpg, which is already in the folder, so the import has to ask before
    // replacing it.
    const QString made = s.env.writeFile(QStringLiteral("tool/A.JPG"), "new");
    // No answer is queued yet, so the default answer applies and the import is refused, with one
    // message shown.
    QVERIFY(!SeparatorImage_Import(s.app, made));
    QCOMPARE(readBytes(s.show + QStringLiteral("/a.jpg")), QByteArray("a"));
    QCOMPARE(s.prompter.messages.size(), 1);
    s.prompter.answers.append(Prompter::Answer::Yes);
    QVERIFY(SeparatorImage_Import(s.app, made));
    QCOMPARE(readBytes(s.show + QStringLiteral("/a.jpg")), QByteArray("new"));
}

void TestSeparator::importEmptyPath()
{
    Session s;
    QVERIFY(!SeparatorImage_Import(s.app, QString()));
}

void TestSeparator::toolClosedWithoutSeparator()
{
    Session s;
    s.installSleepingTool();
    // The tool says it runs at the first wait and, at the third, that it closed without making a
    // file.
    s.prompter.onWait = [&s](int wait) {
        if (wait == 1)
            s.say(QStringLiteral("GlyphorIsRunning"), QStringLiteral("True"));
        if (wait == 3) {
            s.say(QStringLiteral("GlyphorExit"), QStringLiteral("True"));
            s.say(QStringLiteral("GlyphorIsRunning"), QStringLiteral("False"));
        }
    };
    QCOMPARE(CreateSeparator_Click(s.app), SeparatorOutcome::ClosedWithout);
    QVERIFY(s.prompter.messages.isEmpty());
    // The store is synced first so the values written during the run are read back.
    s.app.settings.sync();
    // After the run the exit key is reset to False, and the slideshow folder is left as the tool's
    // opening folder.
    QCOMPARE(s.app.settings.read(QStringLiteral("GlyphorExit"), {}), QStringLiteral("False"));
    QCOMPARE(s.app.settings.read(QStringLiteral("OpenPathImg"), {}), s.show);
    QVERIFY(!s.app.batch.SeparatorToolRunning);
}

void TestSeparator::toolMadeASeparator()
{
    Session s;
    s.installSleepingTool();
    const QString made = s.env.writeFile(QStringLiteral("tool/Tekst Æ.JPG"), "sep");
    s.prompter.onWait = [&](int wait) {
        // Pelmark waits while the tool runs.
        QVERIFY(s.app.batch.SeparatorToolRunning);
        if (wait == 1)
            s.say(QStringLiteral("GlyphorIsRunning"), QStringLiteral("True"));
        if (wait == 5) {
            s.say(QStringLiteral("GlyphorFileName"), made);
            s.say(QStringLiteral("GlyphorImport"), QStringLiteral("True"));
            s.say(QStringLiteral("GlyphorIsRunning"), QStringLiteral("False"));
        }
    };
    QCOMPARE(CreateSeparator_Click(s.app), SeparatorOutcome::Imported);
    QVERIFY(QFileInfo::exists(s.show + QStringLiteral("/Tekst AE.jpg")));
    QCOMPARE(s.prompter.messages.last().title, QStringLiteral(" SUCCESS"));
    QCOMPARE(s.prompter.messages.last().text,
             QStringLiteral("The separator file was succesfully added to the slideshow project...!"));
    QVERIFY(!s.app.batch.SeparatorToolRunning);
}

void TestSeparator::toolSlowToStart()
{
    // Five seconds pass before the tool says it runs: Pelmark keeps waiting
    // instead of taking the missing key for "ended".
    Session s;
    s.installSleepingTool();
    const QString made = s.env.writeFile(QStringLiteral("tool/late.jpg"), "late");
    s.prompter.onWait = [&](int wait) {
        if (wait == 50)
            s.say(QStringLiteral("GlyphorIsRunning"), QStringLiteral("True"));
        if (wait == 52) {
            s.say(QStringLiteral("GlyphorFileName"), made);
            s.say(QStringLiteral("GlyphorImport"), QStringLiteral("True"));
            s.say(QStringLiteral("GlyphorIsRunning"), QStringLiteral("False"));
        }
    };
    QCOMPARE(CreateSeparator_Click(s.app), SeparatorOutcome::Imported);
    QVERIFY(QFileInfo::exists(s.show + QStringLiteral("/late.jpg")));
}

void TestSeparator::toolNeverAnswers()
{
    Session s;
    s.installSleepingTool();
    // No script writes anything, so the running key never appears and Pelmark gives up after its
    // start limit.
    QCOMPARE(CreateSeparator_Click(s.app), SeparatorOutcome::ToolNotStarted);
    // The simulated seconds add up to the limit and overshoot it by less than one, so the loop
    // stops at the first wait past it.
    QVERIFY(s.prompter.waited >= kSeparatorToolStartSeconds);
    QVERIFY(s.prompter.waited < kSeparatorToolStartSeconds + 1);
    QCOMPARE(s.prompter.messages.last().title, QStringLiteral(" ERROR"));
    QVERIFY(!s.app.batch.SeparatorToolRunning);
}

void TestSeparator::separatorNameInTheListIsRefused()
{
    Session s;
    s.installSleepingTool();
    const QString made = s.env.writeFile(QStringLiteral("tool/a.jpg"), "other");
    s.prompter.onWait = [&](int wait) {
        // The name, the import request and the running key are all written at the first wait; the
        // tool then ends at the second.
        if (wait == 1) {
            s.say(QStringLiteral("GlyphorFileName"), made);
            s.say(QStringLiteral("GlyphorImport"), QStringLiteral("True"));
            s.say(QStringLiteral("GlyphorIsRunning"), QStringLiteral("True"));
        }
        if (wait == 2)
            s.say(QStringLiteral("GlyphorIsRunning"), QStringLiteral("False"));
    };
    // a.jpg already has a record, so the import is refused and the existing file keeps its content
    // "a".
    QCOMPARE(CreateSeparator_Click(s.app), SeparatorOutcome::AlreadyExists);
    QCOMPARE(s.prompter.messages.last().title, QStringLiteral(" ERROR"));
    QCOMPARE(
        s.prompter.messages.last().text,
        QStringLiteral(
            "The separator file a.jpg already exists in the slideshow project and cannot be imported. "));
    QCOMPARE(readBytes(s.show + QStringLiteral("/a.jpg")), QByteArray("a"));
}

void TestSeparator::secondClickStopsTheWaiting()
{
    Session s;
    s.installSleepingTool();
    const QString made = s.env.writeFile(QStringLiteral("tool/x.jpg"), "x");
    SeparatorOutcome inner = SeparatorOutcome::NoFile;
    s.prompter.onWait = [&](int wait) {
        if (wait == 1)
            s.say(QStringLiteral("GlyphorIsRunning"), QStringLiteral("True"));
        if (wait == 2) {
            s.say(QStringLiteral("GlyphorFileName"), made);
            // The second click arrives while the first one is still in its wait loop; both report
            // Cancelled and nothing is imported, even though a file name was given.
            inner = CreateSeparator_Click(s.app); // the button pressed again
        }
    };
    QCOMPARE(CreateSeparator_Click(s.app), SeparatorOutcome::Cancelled);
    QCOMPARE(inner, SeparatorOutcome::Cancelled);
    QVERIFY(!QFileInfo::exists(s.show + QStringLiteral("/x.jpg")));
}

void TestSeparator::toolMissing()
{
    Session s;
    s.app.ProgramFolder = s.env.makeFolder(QStringLiteral("empty"));
    const QByteArray path = qgetenv("PATH");
    // PATH is pointed at the test root, which holds no tool, and the program folder is empty, so
    // neither the separator tool nor the colour editor can be found.
    qputenv("PATH", QFile::encodeName(s.env.root()));
    const SeparatorOutcome outcome = CreateSeparator_Click(s.app);
    QVERIFY(!ColorEditor_Start(s.app).ok());
    // PATH is restored before any comparison, because a failing QCOMPARE returns at once and would
    // otherwise leave PATH changed for the tests that follow.
    qputenv("PATH", path);
    QCOMPARE(outcome, SeparatorOutcome::ToolMissing);
    // The two failed starts together leave two messages.
    QCOMPARE(s.prompter.messages.size(), 2);
}

void TestSeparator::realToolEndToEnd()
{
    Session s;
    const QString tool = QStringLiteral(PELMARK_BIN_DIR "/pelmark-glyphor");
    QVERIFY(QFileInfo(tool).isExecutable());
    // The tool started as Pelmark starts it, made to work without a window.
    const QString wrapper = s.app.ProgramFolder + QStringLiteral("/pelmark-glyphor");
    QFile f(wrapper);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The wrapper is placed where Pelmark looks for the tool and passes the text and file name on
    // the command line, so the real tool makes the separator without anyone using it.
    f.write("#!/bin/sh\nexec \"" + QFile::encodeName(tool) +
            "\" -platform offscreen --text 'Chapter Two' --name 'Chapter Two.jpg'\n");
    f.close();
    QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Each wait now pauses 20 ms, giving the real process time to write its keys.
    s.prompter.realTime = true;
    QCOMPARE(CreateSeparator_Click(s.app), SeparatorOutcome::Imported);
    const QString made = s.show + QStringLiteral("/Chapter Two.jpg");
    QImageReader reader(made);
    // The imported file must really be a JPEG image with a width, not just a file under the right
    // name.
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QVERIFY(reader.size().width() > 0);
    QCOMPARE(s.legendOf(QStringLiteral("Chapter Two.jpg")),
             QStringLiteral("Slideshow separator: Chapter Two.jpg"));

    // Once more with the same name: the tool never replaces a file.
    QCOMPARE(CreateSeparator_Click(s.app), SeparatorOutcome::ClosedWithout);
}

// The editor converts in both directions and prints both forms: #FF8000 (red FF, green 80, blue
// 00) gives &H000080FF, with the bytes in the order 00, blue, green, red; and &H00D20000 (blue D2)
// gives #0000D2.
void TestSeparator::colourEditorConverts()
{
    QProcess p;
    p.start(QStringLiteral(PELMARK_BIN_DIR "/pelmark-huevane"),
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--convert"),
             QStringLiteral("#FF8000")});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("#FF8000 &H000080FF"));
    // The same QProcess is started again once the first run has finished.
    p.start(QStringLiteral(PELMARK_BIN_DIR "/pelmark-huevane"),
            {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--convert"),
             QStringLiteral("&H00D20000")});
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("#0000D2 &H00D20000"));
}

QTEST_MAIN(TestSeparator)
#include "tst_separator.moc"
