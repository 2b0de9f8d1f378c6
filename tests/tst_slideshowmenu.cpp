/*
 * Tests SlideshowMenu_Import and SlideshowMenu_Erase on a slideshow folder built by
 * SlideshowFixture, with FakePrompter answers queued in advance. The back colour of List1 shows
 * the state: one colour when loaded, one when erased and one when nothing is loaded. Importing
 * while a slideshow is loaded asks a Yes/No/Cancel question, and No leads into two erase warnings
 * that need OK and then Yes. Further cases check that closing after an erase or a failed import is
 * not blocked. They also check that broken JavaScript or a folder without images leaves the import
 * entry enabled for another try.
 */
#include "app/appstate.h"
#include "app/lifecycle.h"
#include "app/navigation.h"
#include "processrun.h"
#include "showsession.h"
#include "slideshow/legendcodec.h"
#include "slideshow/slideshowmenu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>

#include <memory>

namespace {

// Back colour of List1 while a slideshow is loaded, also after an import that reads the script
// again.
const QString kLoaded = QStringLiteral("#CFE2F9");
// Back colour of List1 when no slideshow is loaded, as after a failed import.
const QString kIdle = QStringLiteral("#FFFFE5");
// Back colour of List1 after the legends have been erased.
const QString kErased = QStringLiteral("#FFFFC0");
// The second error of a failed import, raised after the import's own error message.
const QString kIndexMessage = QStringLiteral("Error in SlideshowItem_Click Index = 0");
// Asked with Yes, No and Cancel when Import is chosen while a slideshow is loaded. The trailing
// blanks belong to the text and must match exactly.
const QString kQuestion =
    QStringLiteral("If you import the legends from the JavaScript at this point,     \r\n"
                   "all the changes you have made to the legends so far will be     \r\n"
                   "irreversibly lost!     \r\n\r\n"
                   "Yes:\tImport original JavaScript data.     \r\n\r\n"
                   "No:\tErase current JavaScript data.     \r\n\r\n"
                   "Cancel:\tExit without importing original JavaScript data.     ");
// First erase warning, shown with OK and Cancel.
const QString kEraseFirst =
    QStringLiteral("SERIOUS WARNING !!!\r\n\r\n"
                   "If you save the slideshow now, ALL LEGENDS WILL BE IRREVERSIBLY LOST!     \r\n\r\n"
                   "OK:\tDelete ALL JavaScript data now.     \r\n\r\n"
                   "Cancel:\tExit operation without deleting JavaScript data.     ");
// Second erase warning, shown with Yes and No; only Yes goes on to erase.
const QString kEraseSecond = QStringLiteral("Are you really sure you know what you are doing?     \r\n\r\n"
                                            "Yes:\tDelete ALL JavaScript data now.     \r\n\r\n"
                                            "No:\tExit operation without deleting JavaScript data.     ");

// One test's world, counting how often menus and controls follow the state.
struct Session : ShowSession
{
    // Incremented on each menusAndControlsChanged signal of the session.
    int menusSet = 0;

    Session()
    {
        // The session object is the context of the connection, so Qt drops the connection when
        // that object is destroyed.
        QObject::connect(&app->session, &AppSession::menusAndControlsChanged, &app->session,
                         [this] { ++menusSet; });
    }

    void show(const SlideshowFixture& fixture)
    {
        // Opens the fixture folder created on disk. The prompter is then cleared so each test sees
        // only the messages of its own steps.
        Folder_Change(*app, create(fixture));
        prompter.clear();
    }

    // Imports the folder shown, with no slideshow loaded; the messages of the
    // loading are dropped.
    void load()
    {
        SlideshowMenu_Import(*app);
        prompter.clear();
    }

    // Reads the legend of the image record with the given file name.
    QString legend(const QString& name) const { return record(name).Legend; }
};

} // namespace

class SlideshowMenuTest final : public QObject
{
    Q_OBJECT

  private slots:
    void importWithoutSlideshowAsksNothing();
    void importWhileLoaded_data();
    void importWhileLoaded();
    void eraseStopsAtEitherWarning_data();
    void eraseStopsAtEitherWarning();
    void afterEraseImportAsksNothing();
    void exitAfterEraseOrFailedImport_data();
    void exitAfterEraseOrFailedImport();
    void invalidJavaScriptGivesTwoMessages();
    void folderWithoutImages();
};

// Without a loaded slideshow, Import reads the folder at once. It asks no question, lists the
// three fixture images and empties the undo-sort list. It also disables both import entries and
// sets the renaming tooltip.
void SlideshowMenuTest::importWithoutSlideshowAsksNothing()
{
    Session s;
    s.show(SlideshowFixture());
    // A leftover entry, so the test can see that Import clears the undo-sort list.
    s.app->lstDummyUndoSort.setItems({QStringLiteral("stale.jpg")});

    SlideshowMenu_Import(*s.app);

    QVERIFY(!s.prompter.titles().contains(QStringLiteral(" WARNING !")));
    QVERIFY(!s.prompter.titles().contains(QStringLiteral(" ERROR!")));
    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    QCOMPARE(s.app->List1.backColor(), kLoaded);
    QCOMPARE(s.app->lstDummyUndoSort.count(), 0);
    QCOMPARE(s.legend(QStringLiteral("b.jpg")), QStringLiteral("Legend of b.jpg."));
    QVERIFY(!s.app->frmMain.importEnabled);
    QVERIFY(!s.app->frmMain.popupImportEnabled);
    QCOMPARE(s.app->frmMain.validateTitlesTooltip,
             QStringLiteral(" Renaming files is not possible AFTER the JavaScript is loaded "));
    // Menus and controls follow the state at least twice during one import.
    QVERIFY(s.menusSet >= 2);
}

void SlideshowMenuTest::importWhileLoaded_data()
{
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("legend");
    QTest::addColumn<int>("listCount");
    using A = Prompter::Answer;
    // Yes reads the JavaScript again, and the edited legend returns to the fixture text.
    QTest::newRow("yes: read again") << QList<A>{A::Yes} << kLoaded << "Legend of b.jpg." << 3;
    // No leads into both erase warnings, so OK and Yes are queued after it; the list is emptied
    // and shown in the erased colour.
    QTest::newRow("no: erase") << QList<A>{A::No, A::Ok, A::Yes} << kErased << "" << 0;
    // Cancel keeps the loaded slideshow together with the edited legend.
    QTest::newRow("cancel") << QList<A>{A::Cancel} << kLoaded << "Edited." << 3;
}

void SlideshowMenuTest::importWhileLoaded()
{
    QFETCH(QList<Prompter::Answer>, answers);
    Session s;
    s.show(SlideshowFixture());
    s.load();
    QCOMPARE(s.app->List1.backColor(), kLoaded);
    // Index 1 is b.jpg, the image whose legend each row checks.
    s.app->ImageFileRecords[1].Legend = QStringLiteral("Edited.");
    // Kept to show that erasing changes only the loaded data, not the script file on disk.
    const QByteArray before = readBytes(s.folder + QStringLiteral("_jas.js"));
    for (Prompter::Answer a : answers)
        s.prompter.answers.enqueue(a);

    SlideshowMenu_Import(*s.app);

    const FakePrompter::Message& ask = s.prompter.messages.at(0);
    QCOMPARE(ask.title, QStringLiteral(" WARNING !"));
    QCOMPARE(ask.icon, Prompter::Icon::Warning);
    QCOMPARE(ask.buttons, Prompter::Buttons::YesNoCancel);
    QCOMPARE(ask.text, kQuestion);
    QTEST(s.app->List1.backColor(), "colour");
    QTEST(s.app->List1.count(), "listCount");
    QFETCH(QString, legend);
    // An empty expected legend marks the erase row.
    if (legend.isEmpty()) {
        // The erase leaves a single record with no file name, not an empty record list.
        QCOMPARE(s.app->ImageFileRecords.size(), 1);
        QVERIFY(s.app->ImageFileRecords.first().FileName.isEmpty());
        QCOMPARE(s.prompter.messages.size(), 3);
        QCOMPARE(s.prompter.messages.at(1).text, kEraseFirst);
        QCOMPARE(s.prompter.messages.at(1).buttons, Prompter::Buttons::OkCancel);
        QCOMPARE(s.prompter.messages.at(2).text, kEraseSecond);
        QCOMPARE(s.prompter.messages.at(2).buttons, Prompter::Buttons::YesNo);
        // Nothing on disk changes.
        QCOMPARE(readBytes(s.folder + QStringLiteral("_jas.js")), before);
    } else {
        QCOMPARE(s.legend(QStringLiteral("b.jpg")), legend);
    }
}

// Erasing stops at Cancel on the first warning or at No on the second.
void SlideshowMenuTest::eraseStopsAtEitherWarning_data()
{
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    using A = Prompter::Answer;
    QTest::newRow("cancel at the first") << QList<A>{A::Cancel};
    QTest::newRow("no at the second") << QList<A>{A::Ok, A::No};
}

void SlideshowMenuTest::eraseStopsAtEitherWarning()
{
    QFETCH(QList<Prompter::Answer>, answers);
    Session s;
    s.show(SlideshowFixture());
    s.load();
    const QMap<QString, QByteArray> files = Folder_Snapshot(s.folder);
    for (Prompter::Answer a : answers)
        s.prompter.answers.enqueue(a);

    // Erase returns false when the user stops it.
    QVERIFY(!SlideshowMenu_Erase(*s.app));

    // One message per queued answer: stopping at the first warning shows one message, stopping at
    // the second shows two.
    QCOMPARE(s.prompter.messages.size(), answers.size());
    // The first warning carries the critical icon.
    QCOMPARE(s.prompter.messages.at(0).icon, Prompter::Icon::Critical);
    QCOMPARE(s.app->List1.count(), 3);
    QCOMPARE(s.app->List1.backColor(), kLoaded);
    QCOMPARE(s.legend(QStringLiteral("a.jpg")), QStringLiteral("Legend of a.jpg."));
    // Folder_Snapshot of the whole folder is unchanged, so an erase that was stopped writes
    // nothing.
    QCOMPARE(Folder_Snapshot(s.folder), files);
}

// After an erase, Import treats the folder as not loaded: it asks no question and lists the three
// images again.
void SlideshowMenuTest::afterEraseImportAsksNothing()
{
    Session s;
    s.show(SlideshowFixture());
    s.load();
    QVERIFY(SlideshowMenu_Erase(*s.app));
    QCOMPARE(s.app->List1.backColor(), kErased);
    s.prompter.clear();

    SlideshowMenu_Import(*s.app);

    QVERIFY(!s.prompter.titles().contains(QStringLiteral(" WARNING !")));
    QCOMPARE(s.app->List1.backColor(), kLoaded);
    QCOMPARE(s.app->List1.count(), 3);
}

// Three ways to reach exit with nothing that can be saved: an erase, an import of a folder without
// images, and a second import of a script whose image list is gone.
void SlideshowMenuTest::exitAfterEraseOrFailedImport_data()
{
    QTest::addColumn<bool>("erase");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<bool>("reimportBroken");
    QTest::newRow("erased, then Exit answered Yes") << true << SlideshowFixture().images << false;
    QTest::newRow("import failed: no image files") << false << QStringList() << false;
    // This row overwrites the script with an empty jasSlideshow object and answers Yes to the
    // question asked before the second import.
    QTest::newRow("import again failed: list key gone") << false << SlideshowFixture().images << true;
}

void SlideshowMenuTest::exitAfterEraseOrFailedImport()
{
    QFETCH(bool, erase);
    QFETCH(QStringList, images);
    QFETCH(bool, reimportBroken);
    Session s;
    SlideshowFixture fixture;
    fixture.images = images;
    s.show(fixture);
    SlideshowMenu_Import(*s.app);
    if (reimportBroken) {
        // The first import leaves SlideshowChanged set.
        QVERIFY(s.app->SlideshowChanged);
        QFile js(s.jsPath());
        // Truncate empties the script before the new content is written, so no part of the image
        // list remains.
        QVERIFY(js.open(QIODevice::WriteOnly | QIODevice::Truncate));
        js.write("var jasSlideshow = {};\r\n");
        js.close();
        s.prompter.answers.enqueue(Prompter::Answer::Yes);
        SlideshowMenu_Import(*s.app);
    }
    if (erase)
        QVERIFY(SlideshowMenu_Erase(*s.app));
    s.prompter.clear();
    // A Yes is queued for any question asked on exit.
    s.prompter.answers.enqueue(Prompter::Answer::Yes);

    // Closing is not blocked, and nothing that cannot be saved is offered
    // for saving.
    QVERIFY(MainWindow_QueryUnload(*s.app));
    QVERIFY2(!s.prompter.titles().contains(QStringLiteral(" FATAL ERROR !")),
             qPrintable(s.prompter.titles().join(u'|')));
    QVERIFY2(!s.prompter.titles().contains(QStringLiteral(" CHANGES NOT SAVED !")),
             qPrintable(s.prompter.titles().join(u'|')));
}

// A script that cannot be parsed gives two ERROR! messages: one from the opening and the index
// message. The folder is left unloaded with the import entry enabled again.
void SlideshowMenuTest::invalidJavaScriptGivesTwoMessages()
{
    Session s;
    SlideshowFixture fixture;
    fixture.invalidJavaScript = true;
    s.show(fixture);
    // Set to a colour other than the expected one, so the reset to #F0F0F0 can be seen.
    s.app->frmMain.legendBackColor = QStringLiteral("#FFFFFF");

    SlideshowMenu_Import(*s.app);

    QCOMPARE(s.prompter.titles(), QStringList({QStringLiteral(" ERROR!"), QStringLiteral(" ERROR!")}));
    QCOMPARE(s.prompter.messages.at(0).text, QStringLiteral("Error in Function SlideShowProject_Open "));
    QCOMPARE(s.prompter.messages.at(1).text, kIndexMessage);
    QCOMPARE(s.prompter.messages.at(1).icon, Prompter::Icon::Critical);
    QCOMPARE(s.app->List1.backColor(), kIdle);
    QCOMPARE(s.app->List1.count(), 0);
    QCOMPARE(s.app->frmMain.legendBackColor, QStringLiteral("#F0F0F0"));
    QVERIFY(s.app->frmMain.importEnabled);
}

// With the image files deleted from disk, Import fails with an info line and the index message,
// but the program is not ended.
void SlideshowMenuTest::folderWithoutImages()
{
    Session s;
    s.show(SlideshowFixture());
    for (const QString& name : QStringList{"a.jpg", "b.jpg", "c.jpg"})
        QVERIFY(QFile::remove(s.folder + name));
    // File1 is refreshed so it reflects the deleted files before the import reads it.
    s.app->File1.refresh();

    SlideshowMenu_Import(*s.app);

    QVERIFY(!s.app->ProgramEnding);
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Error! - Opening system files failed..."));
    QCOMPARE(s.prompter.titles().last(), QStringLiteral(" ERROR!"));
    QCOMPARE(s.prompter.messages.last().text, kIndexMessage);
    QCOMPARE(s.app->List1.backColor(), kIdle);
    QVERIFY(s.app->frmMain.importEnabled);
}

QTEST_GUILESS_MAIN(SlideshowMenuTest)
#include "tst_slideshowmenu.moc"
