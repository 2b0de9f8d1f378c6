/*
 * Exercises the Debug menu's commands in a fresh world built for each test. The view commands copy
 * a chosen file into a scratch file in the debug folder and ask the launcher to open it in the
 * configured text viewer. The stylesheet reset asks once, then replaces the seven column sheets
 * from the program folder's templates and backs up the sheets it changes. Outside effects are only
 * observed: the dry-run launcher emits startRequested, which QSignalSpy records, and the fake
 * prompter takes answers from a queue and keeps each message. The later tests build a main window
 * to check the menu layout, the colour entries and button, and the File menu's encoder entry.
 */
#include "app/appstate.h"
#include "app/frmMain.h"
#include "base/helpers.h"
#include "colours/frmColor.h"
#include "fakeprompter.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "preview/debugmenu.h"
#include "slideshowfixture.h"
#include "testenv.h"
#include "upload/ftpdata.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A test's world: its folders, a slideshow, the program folder's templates and
// a viewer called notepad++ that is never started (the launcher only records).
struct World
{
    TestEnv env;
    FakePrompter prompter;
    // Declared after env and prompter, so it is destroyed first; AppState is built on the
    // prompter, which is therefore still alive while app is torn down.
    std::unique_ptr<AppState> app;
    QString slideshow;
    QString viewer;

    World()
    {
        app = std::make_unique<AppState>(prompter);
        // Set before anything can be triggered so that no test starts a process. The spies below
        // read each request's program, argument list and working folder from the signal, as fields
        // 0, 1 and 2.
        app->launcher.setDryRun(true);
        app->ProgramFolder = env.programFolder();
        SlideshowFixture::installTemplates(env.programFolder());
        // The returned path is used as a prefix: suffixes such as "_layout/" and "_jas.js" are
        // appended to it directly, with no separator.
        slideshow = SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show"));
        app->ss.SlideshowFolder = slideshow;
        app->ss.LayoutFolder = slideshow + QStringLiteral("_layout/");
        // An owner-executable shell script, so that the path stored under TextViewer names a
        // runnable file.
        viewer = env.writeFile(QStringLiteral("bin/notepad++"), "#!/bin/sh\n");
        QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        app->settings.write(QStringLiteral("TextViewer"), viewer);
    }
    // The user's sheet for n columns in the layout folder; for n = 3 this is
    // <slideshow>_layout/jas_3-col.css.
    QString sheet(int n) const { return slideshow + QStringLiteral("_layout/jas_%1-col.css").arg(n); }
    // The program folder's template for the same n, which is the file a reset copies from.
    QString templateSheet(int n) const
    {
        return env.programFolder() + QStringLiteral("/css/jas_%1-col.css").arg(n);
    }
};

// QVERIFY returns only from this helper, so a failed open marks the test failed while the caller
// keeps running.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestDebugMenu : public QObject
{
    Q_OBJECT

  private slots:
    void viewsReachTheViewer_data();
    void viewsReachTheViewer();
    void viewWithoutSlideshowIsTold();
    void resetAsksOnceAndNoKeepsEverything();
    void resetKeepsTheReplacedSheets();
    void resetWithAMissingTemplateChangesNothing();
    void resetWithoutSlideshowIsTold();
    void gradientPageOpensInTheBrowser();
    void debugMenuHoldsEveryEntry();
    void colourEntriesOpenTheWindowAndTheEditor();
    void colourButtonFollowsTheMode();
    void textToJpgEncoderStartsThroughTheLauncher();
};

void TestDebugMenu::viewsReachTheViewer_data()
{
    // index is the position passed to DebugMenu_View and matches the menu's action order; rows 0,
    // 1, 2 and 8 are the view entries that read a file.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("file"); // below the slideshow, or "manual/..." below the program folder
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("comment");
    QTest::newRow("0 _jas.js") << 0 << QStringLiteral("_jas.js") << QStringLiteral("-lhtml")
                               << QStringLiteral("LOADED JAVASCRIPT FILE: _jas.js");
    // The sheet that is viewed depends on NumberOfColumns, which the test sets to 3, so index 1
    // resolves to jas_3-col.css.
    QTest::newRow("1 sheet of three columns")
        << 1 << QStringLiteral("_layout/jas_3-col.css") << QStringLiteral("-lcss")
        << QStringLiteral("LOADED CSS FILE: jas_3-col.css");
    QTest::newRow("2 _jas.php") << 2 << QStringLiteral("_jas.php") << QStringLiteral("-lhtml")
                                << QStringLiteral("LOADED PHP FILE: _jas.php");
    QTest::newRow("8 debug page") << 8 << QStringLiteral("manual/manual_20-01-17.htm")
                                  << QStringLiteral("-lhtml") << QStringLiteral("MANUAL: html file");
}

void TestDebugMenu::viewsReachTheViewer()
{
    QFETCH(int, index);
    QFETCH(QString, file);
    QFETCH(QString, option);
    QFETCH(QString, comment);
    World w;
    w.app->NumberOfColumns = 3;
    // Files under manual/ sit below the program folder and need a slash; slideshow files are
    // appended straight to the slideshow prefix.
    const bool inProgram = file.startsWith(QStringLiteral("manual/"));
    const QString path = (inProgram ? w.env.programFolder() + u'/' : w.slideshow) + file;
    // A line only this file holds, to see that the right file was copied.
    const QByteArray marker = "marker of " + file.toLatin1();
    // mkpath creates the parent folder so the write succeeds whether or not the fixture made that
    // folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Two CRLF-terminated lines, which the scratch header must count as [Code = 2 Lines].
    writeBytes(path, "first line\r\n" + marker + "\r\n");
    QSignalSpy started(&w.app->launcher, &ProgramLauncher::startRequested);

    QVERIFY(DebugMenu_View(*w.app, index));

    QVERIFY(w.prompter.messages.isEmpty());
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().at(0).toString(), w.viewer);
    const QStringList arguments = started.first().at(1).toStringList();
    QCOMPARE(arguments.size(), 2);
    QCOMPARE(arguments.at(1), option);
    // The scratch copy lives in the debug folder and not beside its source, so the viewer is
    // handed the copy rather than the original.
    QCOMPARE(QFileInfo(arguments.at(0)).absolutePath(), QFileInfo(Paths_DebugFolder()).absoluteFilePath());
    // The scratch file opens with bracketed fields for comment, date, line count and source path,
    // then a blank line, then the copied text. Only the date field's prefix is checked.
    const QString scratch = QString::fromLatin1(readBytes(arguments.at(0)));
    QVERIFY2(scratch.startsWith(QStringLiteral("[Comment = ") + comment + QStringLiteral("]\r\n[Date = ")),
             qPrintable(scratch));
    QVERIFY(scratch.contains(QStringLiteral("[Code = 2 Lines]\r\n[Source = ") + path +
                             QStringLiteral("]\r\n\r\n")));
    QVERIFY(scratch.contains(QString::fromLatin1(marker)));
}

void TestDebugMenu::viewWithoutSlideshowIsTold()
{
    World w;
    // Assigning a default SlideshowProject unloads the slideshow; the view must then refuse, start
    // nothing and show only the not-loaded message.
    w.app->ss = SlideshowProject();
    QSignalSpy started(&w.app->launcher, &ProgramLauncher::startRequested);
    QVERIFY(!DebugMenu_View(*w.app, 0));
    QCOMPARE(started.size(), 0);
    QCOMPARE(w.prompter.titles(), QStringList{QStringLiteral(" SLIDESHOW NOT LOADED")});
}

void TestDebugMenu::resetAsksOnceAndNoKeepsEverything()
{
    World w;
    writeBytes(w.sheet(4), "my own sheet\r\n");
    // One No is enough, because the reset asks a single question before touching any file.
    w.prompter.answers.enqueue(Prompter::Answer::No);
    const StyleSheetReset result = StyleSheets_Reset(*w.app);
    QCOMPARE(result.outcome, StyleSheetReset::Outcome::Declined);
    QCOMPARE(w.prompter.messages.size(), 1);
    const FakePrompter::Message& question = w.prompter.messages.first();
    QCOMPARE(question.title, QStringLiteral(" RESETTING ALL css FILES !"));
    QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
    QVERIFY(question.text.startsWith(
        QStringLiteral("Importing default jas_N-col.css files will reset all entries in the PHP editor.")));
    QCOMPARE(readBytes(w.sheet(4)), QByteArray("my own sheet\r\n"));
    // Declining makes no backups; the *_old* pattern matches both _old and numbered backups such
    // as _old2.
    QVERIFY(QDir(w.slideshow + QStringLiteral("_layout")).entryList({QStringLiteral("*_old*")}).isEmpty());
}

void TestDebugMenu::resetKeepsTheReplacedSheets()
{
    World w;
    // This setup covers each backup case: sheets 1 and 3 hold user text, sheet 2 equals its
    // template, sheet 7 is missing, and sheets 4 to 6 hold other text.
    writeBytes(w.sheet(1), "sheet one of the user\r\n");
    writeBytes(w.sheet(3), "sheet three of the user\r\n");
    QVERIFY(QFile::remove(w.sheet(2)));
    QVERIFY(QFile::copy(w.templateSheet(2), w.sheet(2)));
    QVERIFY(QFile::remove(w.sheet(7)));
    for (int n : {4, 5, 6})
        writeBytes(w.sheet(n), "other\r\n");

    w.prompter.answers.enqueue(Prompter::Answer::Yes);
    const StyleSheetReset first = StyleSheets_Reset(*w.app);
    QCOMPARE(first.outcome, StyleSheetReset::Outcome::Reset);
    // One question and nothing more.
    QCOMPARE(w.prompter.messages.size(), 1);
    // After a Yes, every sheet equals its template, including sheet 7, which did not exist before.
    for (int n = 1; n <= 7; ++n)
        QCOMPARE(readBytes(w.sheet(n)), readBytes(w.templateSheet(n)));
    QCOMPARE(readBytes(w.sheet(1) + QStringLiteral("_old")), QByteArray("sheet one of the user\r\n"));
    QCOMPARE(readBytes(w.sheet(3) + QStringLiteral("_old")), QByteArray("sheet three of the user\r\n"));
    // A sheet equal to its template and a missing sheet need no backup.
    QVERIFY(!QFile::exists(w.sheet(2) + QStringLiteral("_old")));
    QVERIFY(!QFile::exists(w.sheet(7) + QStringLiteral("_old")));
    // Five backups are made, for sheets 1, 3, 4, 5 and 6, which differed from their templates;
    // sheet 2 matched its template and sheet 7 was absent.
    QCOMPARE(first.backups.size(), 5);

    // A second reset keeps the first backup too.
    writeBytes(w.sheet(1), "sheet one, edited again\r\n");
    w.prompter.answers.enqueue(Prompter::Answer::Yes);
    const StyleSheetReset second = StyleSheets_Reset(*w.app);
    QCOMPARE(second.outcome, StyleSheetReset::Outcome::Reset);
    // Only sheet 1 changed since the first reset, so only it is backed up again. Because _old is
    // already taken, the new backup gets _old2.
    QCOMPARE(second.backups, QStringList{w.sheet(1) + QStringLiteral("_old2")});
    QCOMPARE(readBytes(w.sheet(1) + QStringLiteral("_old")), QByteArray("sheet one of the user\r\n"));
    QCOMPARE(readBytes(w.sheet(1) + QStringLiteral("_old2")), QByteArray("sheet one, edited again\r\n"));
}

void TestDebugMenu::resetWithAMissingTemplateChangesNothing()
{
    World w;
    for (int n = 1; n <= 7; ++n)
        writeBytes(w.sheet(n), "user sheet " + QByteArray::number(n));
    // With one template gone, the whole reset must fail before any sheet is replaced or backed up,
    // not partway through.
    QVERIFY(QFile::remove(w.templateSheet(5)));
    w.prompter.answers.enqueue(Prompter::Answer::Yes);
    const StyleSheetReset result = StyleSheets_Reset(*w.app);
    QCOMPARE(result.outcome, StyleSheetReset::Outcome::Failed);
    QVERIFY(result.reason.contains(QStringLiteral("jas_5-col.css")));
    // The failure notice is the second message, after the question. value(1) yields an empty
    // string if that message is missing, so the compare fails instead of indexing past the end.
    QCOMPARE(w.prompter.titles().value(1), QStringLiteral(" RESETTING css FILES FAILED !"));
    for (int n = 1; n <= 7; ++n)
        QCOMPARE(readBytes(w.sheet(n)), "user sheet " + QByteArray::number(n));
    QVERIFY(QDir(w.slideshow + QStringLiteral("_layout")).entryList({QStringLiteral("*_old*")}).isEmpty());
}

void TestDebugMenu::resetWithoutSlideshowIsTold()
{
    World w;
    // Without a slideshow the reset stops before asking, so the not-loaded notice is the only
    // message.
    w.app->ss = SlideshowProject();
    const StyleSheetReset result = StyleSheets_Reset(*w.app);
    QCOMPARE(result.outcome, StyleSheetReset::Outcome::NoSlideshow);
    QCOMPARE(w.prompter.titles(), QStringList{QStringLiteral(" SLIDESHOW NOT LOADED")});
}

void TestDebugMenu::gradientPageOpensInTheBrowser()
{
    World w;
    QList<QUrl> opened;
    // The session only emits addressRequested, and the lambda collects each URL. Passing the
    // session as context ties the connection's lifetime to the session.
    QObject::connect(&w.app->session, &AppSession::addressRequested, &w.app->session,
                     [&opened](const QUrl& url) { opened.append(url); });
    QVERIFY(GradientPage_Open(*w.app));
    // No GradientPageAddress has been written yet, so the page handed on is the program folder's
    // css/gradients.htm as a file URL.
    QCOMPARE(opened,
             QList<QUrl>{QUrl::fromLocalFile(w.env.programFolder() + QStringLiteral("/css/gradients.htm"))});
    // Only a local page or a web address is handed on.
    w.app->settings.write(QStringLiteral("GradientPageAddress"), QStringLiteral("javascript:alert(1)"));
    // The script address is refused: the call returns false and opened still holds just its first
    // entry.
    QVERIFY(!GradientPage_Open(*w.app));
    QCOMPARE(opened.size(), 1);
}

void TestDebugMenu::debugMenuHoldsEveryEntry()
{
    World w;
    auto* main = new frmMain(*w.app);
    auto* debug = main->findChild<QMenu*>(QStringLiteral("m_debug"));
    QVERIFY(debug);
    // Ampersands mark mnemonics in Qt titles and are removed before the compare.
    QCOMPARE(debug->title().remove(u'&'), QStringLiteral("Debug"));
    // Between "Slideshow" and "Preferences" in the menu bar.
    const QList<QAction*> bar = main->menuBar()->actions();
    const int at = bar.indexOf(debug->menuAction());
    QVERIFY(at > 0);
    QCOMPARE(bar.value(at + 1)->objectName(), QStringLiteral("m_preferences"));

    // An empty string stands for a separator, so this list gives the exact menu order.
    const QStringList captions{
        QStringLiteral("View - [ _jas.js ] - JavaScript File (slideshow)..."),
        QStringLiteral("View - [ jas_n-col.css ] - File (n = number of columns)..."),
        QStringLiteral("View - [ _jas.php ] - File (slideshow)..."),
        QString(),
        QStringLiteral("View - [ ftp_data.enc ] - FTP Settings File (decrypted)..."),
        QStringLiteral("View - [ ftp_data.txt ] - FTP Settings File (plain text) ..."),
        QStringLiteral("Encrypt and Save FTP Settings File [ ftp_data.enc ]..."),
        QString(),
        QStringLiteral("View - [ manual_pelmark.htm  ] - Help File..."),
        QString(),
        QStringLiteral("Open - Colors Used in Program and Web Layout..."),
        QStringLiteral("Open - Huevane - an Advanced Color Editor..."),
        QStringLiteral("Open - Background Color Gradients..."),
        QString(),
        QStringLiteral("Import - All seven  jas_N-col.css files..."),
    };
    const QList<QAction*> items = debug->actions();
    QCOMPARE(items.size(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        // Every action, separators included, is named SlideshowDebugItem(i). The indexes here
        // therefore match those passed to DebugMenu_View; index 8 is the help-file view used in
        // the data rows above.
        QCOMPARE(items.at(i)->objectName(), Control_IndexedName("SlideshowDebugItem", i));
        QCOMPARE(items.at(i)->isSeparator(), captions.at(i).isEmpty());
        if (!captions.at(i).isEmpty())
            QCOMPARE(QString(items.at(i)->text()).remove(u'&'), captions.at(i)); // mnemonics aside
        QVERIFY(items.at(i)->isEnabled());
    }
    // Items 10 and 11 are the colour window and the colour editor, reached with Ctrl+F and Ctrl+G.
    QCOMPARE(items.at(10)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(items.at(11)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));

    const QList<QAction*> help = main->findChild<QMenu*>(QStringLiteral("m_help"))->actions();
    // The Help menu holds two entries around a separator; each entry is named by its position, 0
    // or 2.
    QCOMPARE(help.size(), 3);
    QCOMPARE(help.at(0)->objectName(), QStringLiteral("HelpItem(0)"));
    QVERIFY(help.at(1)->isSeparator());
    QCOMPARE(help.at(2)->objectName(), QStringLiteral("HelpItem(2)"));

    // The FTP settings tools: without settings files the two views say so
    // and the encrypt command does nothing.
    QFile::remove(FtpData_PlainPath(*w.app));
    QFile::remove(FtpData_EncPath(*w.app));
    // Drops the messages from building the window, so only the triggered items' titles are
    // compared.
    w.prompter.clear();
    for (int i : {4, 5, 6})
        items.at(i)->trigger();
    // Items 4 and 5 each report a missing file, and item 6 adds no title, so the list holds
    // exactly two titles.
    QCOMPARE(w.prompter.titles(), (QStringList{QStringLiteral(" ENCRYPTED FTP_DATA FILE NOT FOUND"),
                                               QStringLiteral(" PLAIN TEXT FTP_DATA FILE NOT FOUND")}));

    // With a plain settings file: the view opens that file itself, and the
    // encrypt command warns, then enciphers it (the plain file is kept).
    const QString plain = FtpData_PlainPath(*w.app);
    QDir().mkpath(QFileInfo(plain).absolutePath());
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("  _WEB_DESIGN\\site  \r\nwww.example.org\r\nftp.example.org\r\nuser\r\n");
    file.close();
    QSignalSpy started(&w.app->launcher, &ProgramLauncher::startRequested);
    w.prompter.clear();
    // Item 5 views the plain settings file, and that file's own path is among the viewer's
    // arguments.
    items.at(5)->trigger();
    QCOMPARE(started.size(), 1);
    QVERIFY(started.first().at(1).toStringList().contains(plain));
    // The encrypt command takes two queued answers: Ok for the warning, then No. The test checks
    // only the result on disk.
    w.prompter.answers.enqueue(Prompter::Answer::Ok);
    w.prompter.answers.enqueue(Prompter::Answer::No);
    items.at(6)->trigger();
    QCOMPARE(w.prompter.titles().first(), QStringLiteral(" WARNING !"));
    QVERIFY(QFileInfo::exists(FtpData_EncPath(*w.app)));
    QVERIFY(QFileInfo::exists(plain));
    delete main;
}

void TestDebugMenu::colourEntriesOpenTheWindowAndTheEditor()
{
    World w;
    const QString tool = w.env.writeFile(QStringLiteral("pelmark/pelmark-huevane"), "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto* main = new frmMain(*w.app);
    main->show();
    w.app->ProgramFolder = w.env.programFolder();

    auto* colours = main->findChild<QAction*>(QStringLiteral("SlideshowDebugItem(10)"));
    // Triggering twice must reuse the window: exactly one frmColor child exists afterwards.
    colours->trigger();
    colours->trigger();
    const QList<frmColor*> windows = main->findChildren<frmColor*>();
    QCOMPARE(windows.size(), 1);
    // QPointer becomes null once the window is deleted, which the button check below relies on.
    QPointer<frmColor> window = windows.first();
    QVERIFY(window->isVisible());

    QSignalSpy started(&w.app->launcher, &ProgramLauncher::startRequested);
    // The editor entry starts the tool and leaves the colour window open.
    main->findChild<QAction*>(QStringLiteral("SlideshowDebugItem(11)"))->trigger();
    QCOMPARE(started.size(), 1);
    QVERIFY(window && window->isVisible());

    // "Open Color Editor" closes the reference window and starts the editor.
    auto* button = main->findChild<QPushButton*>(QStringLiteral("cmdColor"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Open Color Editor"));
    QTest::mouseClick(button, Qt::LeftButton);
    // Deferred deletions are flushed here, so a window removed with deleteLater is really gone
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QCOMPARE(started.size(), 2);
    QCOMPARE(started.last().at(0).toString(), QFileInfo(tool).absoluteFilePath());
    // The editor is started with the single argument --silent and with no message shown.
    QCOMPARE(started.last().at(1).toStringList(), QStringList{QStringLiteral("--silent")});
    QVERIFY(w.prompter.messages.isEmpty());
    delete main;
}

void TestDebugMenu::colourButtonFollowsTheMode()
{
    World w;
    auto* main = new frmMain(*w.app);
    main->show();
    auto* button = main->findChild<QPushButton*>(QStringLiteral("cmdColor"));
    auto* mode = main->findChild<QPushButton*>(QStringLiteral("cmdImageMode"));
    QVERIFY(button->isVisible());
    // cmdImageMode toggles ImageMode: after one click it is false and the colour button is hidden.
    QTest::mouseClick(mode, Qt::LeftButton);
    QVERIFY(!w.app->ImageMode);
    QVERIFY(!button->isVisible());
    // The Debug menu stays in batch mode.
    QVERIFY(main->findChild<QMenu*>(QStringLiteral("m_debug"))->menuAction()->isVisible());
    // A second click restores image mode and shows the button again.
    QTest::mouseClick(mode, Qt::LeftButton);
    QVERIFY(button->isVisible());
    delete main;
}

void TestDebugMenu::textToJpgEncoderStartsThroughTheLauncher()
{
    World w;
    const QString tool = w.env.writeFile(QStringLiteral("pelmark/pelmark-glyphor"), "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto* main = new frmMain(*w.app);
    w.app->ProgramFolder = w.env.programFolder();
    QSignalSpy started(&w.app->launcher, &ProgramLauncher::startRequested);
    // Actions in the File menu are named by their index, just like the Debug items.
    auto* entry = main->findChild<QAction*>(QStringLiteral("FileItem(8)"));
    QCOMPARE(QString(entry->text()).remove(u'&'), QStringLiteral("Open 'Text to JPG' Encoder..."));
    entry->trigger();
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().at(0).toString(), QFileInfo(tool).absoluteFilePath());
    // The encoder gets no arguments and runs in the program folder, which is the request's third
    // field.
    QCOMPARE(started.first().at(1).toStringList(), QStringList());
    QCOMPARE(started.first().at(2).toString(), w.env.programFolder());
    delete main;
}

QTEST_MAIN(TestDebugMenu)
#include "tst_debugmenu.moc"
