// The main window's batch tools used as a user would: the batch and
// date-time panels, their buttons, the image list's file buttons and pop-up
// entries, the audio button.

#include "app/appstate.h"
#include "app/frmMain.h"
#include "fakeprompter.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <memory>

namespace {

// Drives a real frmMain window through its batch-rename and date-time controls, checking layout,
// visibility, and the renames and timestamps that land on disk. Each test builds a fresh World,
// which prepares a temporary environment with a slideshow made from installed templates and a
// "papers" folder holding two JPEGs and two MP3s, points the stored open paths at them, and shows
// the window. toBatchMode lands on the date-time panel first, so title edits need a further click
// on cmdModeBatch_DT. Results are read back through AppState's File1 list and InfoLine, the
// FakePrompter's recorded messages, and World::files.
struct World
{
    TestEnv env;
    FakePrompter prompter;
    // Members initialise in declaration order, so env and prompter exist before AppState is built
    // with the prompter, and AppState is destroyed before the prompter it was given.
    std::unique_ptr<AppState> app = std::make_unique<AppState>(prompter);
    QString slideshow;
    QString batch;
    // A QPointer turns null if the window is destroyed by someone else, which makes the delete in
    // the destructor a no-op in that case.
    QPointer<frmMain> window;

    World()
    {
        // These settings are written before frmMain is constructed, so anything the window reads
        // while starting up already sees them.
        SlideshowFixture::installTemplates(env.programFolder());
        app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
        slideshow = QDir::cleanPath(
            SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show")));
        batch = env.makeFolder(QStringLiteral("papers"));
        // The four files hold their own names as content. "LOUD.MP3" has an upper-case extension,
        // which the audio test relies on to show the play button follows only "song.mp3".
        for (const char* name : {"beach one.jpg", "beach two.jpg", "song.mp3", "LOUD.MP3"})
            env.writeFile(QStringLiteral("papers/") + QLatin1String(name), name);
        app->settings.write(QStringLiteral("OpenPathImg"), slideshow);
        app->settings.write(QStringLiteral("OpenPathBatch"), batch);
        window = new frmMain(*app);
        window->show();
    }
    ~World()
    {
        // Deletes the window and then processes pending deleteLater requests at once. No event
        // loop runs between tests, so without this flush deferred objects could outlive app and
        // env.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Q_DISABLE_COPY_MOVE(World)

    template <typename T = QWidget> T* child(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            qWarning("no child %s", qPrintable(name));
        return found;
    }
    void toBatchMode() const
    {
        child<QPushButton>(QStringLiteral("cmdImageMode"))->click();
        QVERIFY(!app->ImageMode);
    }
    QStringList files() const
    {
        // Bare names of regular files only, sorted so comparisons against fixed lists do not
        // depend on directory listing order. After a numbered add, the "01_" to "04_" prefixes
        // decide the order.
        QStringList names = QDir(batch).entryList(QDir::Files);
        names.sort();
        return names;
    }
};

void shoot(QWidget* w, const QString& name)
{
    // A no-op unless PELMARK_SCREENSHOT_DIR is set. The result of save is ignored, so a failed
    // write never fails a test.
    const QString dir = qEnvironmentVariable("PELMARK_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

} // namespace

// Each private slot is a test case. everyControl is run once per row that everyControl_data adds.
class TestFrmMainBatch : public QObject
{
    Q_OBJECT

  private slots:
    void everyControl_data();
    void everyControl();
    void batchModeStartsOnTheDatePanelAndSwitches();
    void titleBoxTakesUpperCaseAndRefuses();
    void addAndUndoWithTheButtons();
    void removeWordDisablesAdd();
    void dateButtons();
    void fileButtonsAndPopupEntries();
    void audioButtonFollowsTheCurrentFile();
    void separatorAndColourButtonsFollowTheMode();
};

void TestFrmMainBatch::everyControl_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    // One row per control, named after the control: the objectName of its direct parent panel, its
    // own objectName, and the exact caption and tooltip expected. Leading and trailing spaces in
    // tooltips are part of the expected text.
    const auto row = [](const char* panel, const char* name, const char* caption, const char* tip) {
        QTest::newRow(name) << QString::fromLatin1(panel) << QString::fromLatin1(name)
                            << QString::fromUtf8(caption) << QString::fromLatin1(tip);
    };
    row("panelBatch", "Frame1", "", "Edit the parts of file title from left or right ");
    row("panelBatch", "optFront(0)", "Modify from LEFT", " Change characters at start of name or extension ");
    row("panelBatch", "optFront(1)", "Modify from RIGHT", " Change characters at end of name or extension ");
    row("panelBatch", "optFront(2)", "Remove WORD", " Remove single word in file title ");
    row("panelBatch", "Label1", "Characters to Add / Remove", "");
    row("panelBatch", "txtEditFileTitle", "", "");
    row("panelBatch", "cmdAction(2)", "Undo", " Undo batch changes (max 10 operations) ");
    row("panelBatch", "cmdAction(0)", "Add", " Append selected characters to file titles ");
    row("panelBatch", "cmdAction(1)", "Remove", " Remove selected characters from file titles ");
    row("panelBatch", "cmdAction(3)", "Format", " First character upper case, rest lower case ");
    row("panelBatch", "progress", "", " Renaming progress ");
    row("panelBatch", "lblHelp",
        "ADD: numeric counter [# + start value]\r\n\r\nREMOVE: fixed number characters [?'s]", "");
    // The doubled ampersand is the literal button text, which Qt displays as a single "&" rather
    // than as a mnemonic marker.
    row("panelBatch", "cmdDateTime_DT", "Date && Time", " Switch to Date Time mode ");
    row("panelBatch", "cmdPlaySelected", "Play Selected Audio Files", "");
    row("panelBatch", "Slider1", "", " Volume ");
    row("panelDateTime", "Label3", "Current Date and Time Format:", "");
    row("panelDateTime", "lblCurrentDateTime", "", "");
    row("panelDateTime", "Label6",
        "Warning!    This operation cannot be undone. When entering new date and time values, use the "
        "displayed "
        "format.",
        "");
    row("panelDateTime", "Label4", "New date:", "");
    row("panelDateTime", "txtNewDate", "", "");
    row("panelDateTime", "Label5", "New time:", "");
    row("panelDateTime", "txtNewTime", "", "");
    row("panelDateTime", "cmdModeBatch_DT", "File Titles", " Switch to Batch mode ");
    row("panelDateTime", "cmdDateTimeClear", "Clear", " Clear selection ");
    row("panelDateTime", "cmdDateTimeSelAll", "Select All", " Select all files ");
    row("panelDateTime", "cmdDateTimeAction", "Action", " Change Date and Time stamp for all files ");
    row("panelDateTime", "chkDateFromPhoto", "Take the date from the photo",
        " Set each selected JPEG file's date and time to the moment the photo was taken ");
    row("panelImg", "cmdFile1Actions(0)", "Add New Files", " Import new image file(s) to project ");
    row("panelImg", "cmdFile1Actions(1)", "Detete Files", " Delete highlighted image file(s) from project ");
    row("panelImg", "cmdFile1Actions(2)", "Not Used Files",
        " Highlight image file(s) not included in JavaScript ");
    row("frmMainClient", "cmdColor", "Open Color Editor", " Open advanced editors for colors ");
    row("frmMainClient", "cmdCreateSeparator", "Create Slideshow Separator",
        " Create separator text image  between slideshow images ");
}

// Runs with the window in its starting image mode, where the batch and date panels are hidden. It
// therefore checks parentage, texts and geometry, not visibility.
void TestFrmMainBatch::everyControl()
{
    QFETCH(QString, panel);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    World world;
    QWidget* control = world.child(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->parentWidget()->objectName(), panel);
    QCOMPARE(control->toolTip(), tooltip);
    QString text;
    // Captions are read only from buttons (push, radio, check) and labels. Any other widget type
    // leaves text empty, so its row must give "" as the caption.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(control))
        text = label->text();
    QCOMPARE(text, caption);
    QVERIFY(control->width() > 0 && control->height() > 0);
    // Inside its panel.
    QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
}

void TestFrmMainBatch::batchModeStartsOnTheDatePanelAndSwitches()
{
    World world;
    QVERIFY(world.child(QStringLiteral("panelImg"))->isVisible());
    world.toBatchMode();
    auto* panelBatch = world.child(QStringLiteral("panelBatch"));
    auto* panelDateTime = world.child(QStringLiteral("panelDateTime"));
    // Entering batch mode shows the date-time panel, not the title panel.
    QVERIFY(panelDateTime->isVisible());
    QVERIFY(!panelBatch->isVisible());
    QVERIFY(!world.child(QStringLiteral("panelImg"))->isVisible());
    shoot(world.window, QStringLiteral("batch-datetime"));

    QTest::mouseClick(world.child(QStringLiteral("cmdModeBatch_DT")), Qt::LeftButton);
    QVERIFY(panelBatch->isVisible());
    QVERIFY(!panelDateTime->isVisible());
    QVERIFY(world.child<QRadioButton>(QStringLiteral("optFront(0)"))->isChecked());
    shoot(world.window, QStringLiteral("batch-titles"));

    // All files are selected before switching back to the date panel. The switch is expected to
    // clear the selection to 0.
    world.app->File1.selectAll(true);
    QTest::mouseClick(world.child(QStringLiteral("cmdDateTime_DT")), Qt::LeftButton);
    QVERIFY(panelDateTime->isVisible());
    QVERIFY(!panelBatch->isVisible());
    QCOMPARE(world.app->File1.selectedCount(), 0);

    // Back in image mode only the image panel shows.
    world.child<QPushButton>(QStringLiteral("cmdImageMode"))->click();
    QVERIFY(world.child(QStringLiteral("panelImg"))->isVisible());
    QVERIFY(!panelDateTime->isVisible());
    QVERIFY(!panelBatch->isVisible());
}

void TestFrmMainBatch::titleBoxTakesUpperCaseAndRefuses()
{
    World world;
    world.toBatchMode();
    QTest::mouseClick(world.child(QStringLiteral("cmdModeBatch_DT")), Qt::LeftButton);
    auto* box = world.child<QLineEdit>(QStringLiteral("txtEditFileTitle"));
    box->setFocus();
    // Typing "ab/cæ#1" leaves "ABC#1": lower-case letters are upper-cased, '/' and 'æ' are
    // dropped, and '#' and digits are kept.
    QTest::keyClicks(box, QStringLiteral("ab/c\u00E6#1"));
    QCOMPARE(box->text(), QStringLiteral("ABC#1"));
    // Starting from 5 characters, only 15 of these 23 'x's are accepted, which shows a
    // 20-character cap.
    QTest::keyClicks(box, QStringLiteral("xxxxxxxxxxxxxxxxxxxxxxx"));
    QCOMPARE(box->text().size(), 20);
}

void TestFrmMainBatch::addAndUndoWithTheButtons()
{
    World world;
    world.toBatchMode();
    QTest::mouseClick(world.child(QStringLiteral("cmdModeBatch_DT")), Qt::LeftButton);
    const QStringList before = world.files();
    world.app->File1.selectAll(true);
    auto* box = world.child<QLineEdit>(QStringLiteral("txtEditFileTitle"));
    // Following lblHelp's "# + start value" rule, "#01" numbers the four selected files from 01.
    // The expected result puts "01_" to "04_" in front of each title.
    QTest::keyClicks(box, QStringLiteral("#01"));
    QTest::mouseClick(world.child(QStringLiteral("cmdAction(0)")), Qt::LeftButton);
    QCOMPARE(world.files(),
             (QStringList{"01_beach one.jpg", "02_beach two.jpg", "03_LOUD.MP3", "04_song.mp3"}));
    QVERIFY(box->text().isEmpty());
    // After the add, the entry box is cleared, the progress bar is back at 0, the info line
    // reports the folder count, and all four action buttons are enabled again.
    QCOMPARE(world.child<QProgressBar>(QStringLiteral("progress"))->value(), 0);
    QCOMPARE(world.app->InfoLine.text(), QStringLiteral(" Folder contains 4 Files"));
    for (const char* name : {"cmdAction(0)", "cmdAction(1)", "cmdAction(2)", "cmdAction(3)"})
        QVERIFY(world.child(QLatin1String(name))->isEnabled());
    shoot(world.window, QStringLiteral("batch-after-add"));

    // A single Undo must restore every original name.
    QTest::mouseClick(world.child(QStringLiteral("cmdAction(2)")), Qt::LeftButton);
    QCOMPARE(world.files(), before);
}

void TestFrmMainBatch::removeWordDisablesAdd()
{
    World world;
    world.toBatchMode();
    QTest::mouseClick(world.child(QStringLiteral("cmdModeBatch_DT")), Qt::LeftButton);
    // Clicks at (5,5), inside the indicator area, instead of at the default centre point. The
    // centre can miss the clickable indicator and label when the radio button is wider than its
    // text.
    QTest::mouseClick(world.child(QStringLiteral("optFront(2)")), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!world.child(QStringLiteral("cmdAction(0)"))->isEnabled());
    QCOMPARE(world.app->InfoLine.text(), QStringLiteral(" Remove word from file titles..."));
    world.app->File1.selectAll(true);
    // Removing the word "beach" also drops the space after it, giving "one.jpg" and "two.jpg".
    QTest::keyClicks(world.child(QStringLiteral("txtEditFileTitle")), QStringLiteral("beach"));
    QTest::mouseClick(world.child(QStringLiteral("cmdAction(1)")), Qt::LeftButton);
    QVERIFY(world.files().contains(QStringLiteral("one.jpg")));
    QVERIFY(world.files().contains(QStringLiteral("two.jpg")));
    // Switching to "Modify from RIGHT" re-enables Add.
    QTest::mouseClick(world.child(QStringLiteral("optFront(1)")), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(world.child(QStringLiteral("cmdAction(0)"))->isEnabled());
}

void TestFrmMainBatch::dateButtons()
{
    World world;
    world.toBatchMode();
    QTest::mouseClick(world.child(QStringLiteral("cmdDateTimeSelAll")), Qt::LeftButton);
    QCOMPARE(world.app->File1.selectedCount(), 4);
    QCOMPARE(world.app->InfoLine.text(), QStringLiteral(" All 4 files in this folder selected."));
    QTest::mouseClick(world.child(QStringLiteral("cmdDateTimeClear")), Qt::LeftButton);
    QCOMPARE(world.app->File1.selectedCount(), 0);
    QCOMPARE(world.app->InfoLine.text(), QStringLiteral(" No files currently selected."));

    // The boxes start with now, in the form they are read back.
    QTest::mouseClick(world.child(QStringLiteral("cmdDateTimeSelAll")), Qt::LeftButton);
    // Clicking Action with the boxes still prefilled must succeed, which shows the default text
    // parses back in the displayed format.
    QTest::mouseClick(world.child(QStringLiteral("cmdDateTimeAction")), Qt::LeftButton);
    QCOMPARE(world.app->InfoLine.text(),
             QStringLiteral(" Date-Time stamp successfully changed on all files."));

    auto* date = world.child<QLineEdit>(QStringLiteral("txtNewDate"));
    auto* time = world.child<QLineEdit>(QStringLiteral("txtNewTime"));
    date->setText(QStringLiteral("1999-12-31"));
    time->setText(QStringLiteral("23:59"));
    QTest::mouseClick(world.child(QStringLiteral("cmdDateTimeAction")), Qt::LeftButton);
    // QDateTime built from a date and a time is local time with zero seconds. The file's
    // modification time must match that exactly.
    QCOMPARE(QFileInfo(world.batch + QStringLiteral("/song.mp3")).lastModified(),
             QDateTime(QDate(1999, 12, 31), QTime(23, 59)));

    // A click in the list shows the current file's stamp.
    world.app->File1.setListIndex(3);
    QVERIFY(!world.child<QLabel>(QStringLiteral("lblCurrentDateTime"))->text().isEmpty());
    auto* photo = world.child<QCheckBox>(QStringLiteral("chkDateFromPhoto"));
    // Taking the date from the photo disables manual date entry.
    photo->click();
    QVERIFY(!date->isEnabled());
}

void TestFrmMainBatch::fileButtonsAndPopupEntries()
{
    World world;
    auto* menu = world.child<QMenu>(QStringLiteral("m_popupfile1"));
    QStringList order;
    for (QAction* a : menu->actions())
        order.append(a->objectName());
    // Only the relative order is checked: entry 7 (add) comes before 8, 8 before 9 (delete), and 9
    // before 11. Entry 10's position is not checked.
    const qsizetype add = order.indexOf(QStringLiteral("PopUpFile1Item(7)"));
    const qsizetype sep = order.indexOf(QStringLiteral("PopUpFile1Item(8)"));
    const qsizetype del = order.indexOf(QStringLiteral("PopUpFile1Item(9)"));
    const qsizetype compare = order.indexOf(QStringLiteral("PopUpFile1Item(11)"));
    QVERIFY(add >= 0 && add < sep && sep < del && del < compare);
    // Ampersands are stripped because they are mnemonic markers, not visible text.
    QCOMPARE(world.child<QAction>(QStringLiteral("PopUpFile1Item(7)"))->text().remove(u'&'),
             QStringLiteral("Add New Image File(s) To Project..."));
    QCOMPARE(world.child<QAction>(QStringLiteral("PopUpFile1Item(9)"))->text().remove(u'&'),
             QStringLiteral("Delete Selected File(s) From Project..."));

    // Without a slideshow the buttons say so.
    auto* addButton = world.child<QPushButton>(QStringLiteral("cmdFile1Actions(0)"));
    // Forced enabled so that click() reaches the handler. A disabled button ignores clicks,
    // whatever state the window left it in.
    addButton->setEnabled(true);
    addButton->click();
    QCOMPARE(world.prompter.messages.last().text, QStringLiteral("JavaScript is not loaded!"));
}

void TestFrmMainBatch::audioButtonFollowsTheCurrentFile()
{
    World world;
    world.toBatchMode();
    QTest::mouseClick(world.child(QStringLiteral("cmdModeBatch_DT")), Qt::LeftButton);
    auto* play = world.child<QPushButton>(QStringLiteral("cmdPlaySelected"));
    auto* slider = world.child<QSlider>(QStringLiteral("Slider1"));
    // The play button is hidden until the current file is the lower-case ".mp3" file. "LOUD.MP3"
    // hides it again.
    QVERIFY(!play->isVisible());
    const QStringList items = world.app->File1.items();
    // indexOf returns -1 if the name is missing. That value is passed through unchanged.
    world.app->File1.setListIndex(int(items.indexOf(QStringLiteral("song.mp3"))));
    QVERIFY(play->isVisible());
    QVERIFY(slider->isVisible());
    world.app->File1.setListIndex(int(items.indexOf(QStringLiteral("LOUD.MP3"))));
    QVERIFY(!play->isVisible());
    world.app->File1.setListIndex(int(items.indexOf(QStringLiteral("song.mp3"))));

    // Played without a selection, or on a machine without sound, the user
    // is told so and nothing waits.
    world.app->File1.selectAll(false);
    // With nothing selected, clicking Play must report through the prompter with the title "
    // AUDIO" instead of blocking.
    play->click();
    QCOMPARE(world.prompter.messages.last().title, QStringLiteral(" AUDIO"));
}

void TestFrmMainBatch::separatorAndColourButtonsFollowTheMode()
{
    World world;
    auto* separator = world.child(QStringLiteral("cmdCreateSeparator"));
    auto* colour = world.child(QStringLiteral("cmdColor"));
    // In image mode, the separator and colour buttons are shown and the separator button is
    // enabled. Batch mode hides both.
    QVERIFY(separator->isVisible());
    QVERIFY(colour->isVisible());
    QVERIFY(separator->isEnabled());
    world.toBatchMode();
    QVERIFY(!separator->isVisible());
    QVERIFY(!colour->isVisible());
}

// Supplies main(), which creates the application object and runs every test slot. The moc include
// is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestFrmMainBatch)
#include "tst_frmmainbatch.moc"
