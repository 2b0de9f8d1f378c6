/*
 * Drives the slideshow layout editor (frmPHP) through its widgets and checks what each action does
 * to the shared AppState, the preview and the help line. Each test builds its own World: isolated
 * folders with templates, an AppState wired to a FakePrompter, the layout editor hooks on a plain
 * QWidget, and a fixture slideshow already opened and loaded. World::show() emits
 * layoutEditorRequested and finds the editor as a child of that widget. Every control is looked up
 * by object name, so renaming a widget breaks these tests. Results are read back from AppState
 * fields, label texts, focus and the prompter's recorded messages.
 */
#include "app/appstate.h"
#include "fakeprompter.h"
#include "layout/frmPHP.h"
#include "layout/layouteditor.h"
#include "layout/layoutpreview.h"
#include "slideshow/open.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// One test's world: isolated folders, the program folder's templates and
// pictures, a loaded slideshow, a stand-in main window and the editor.
struct World
{
    // Declared first, so it is built before and destroyed after every other member; app and the
    // editor can rely on its folders for their whole life.
    TestEnv env;
    // AppState keeps a reference to it, so it is declared before app and outlives it; it records
    // each message and returns queued answers.
    FakePrompter prompter;
    // Built in the constructor, after the templates are installed, because it takes the prompter
    // and reads the prepared folders.
    std::unique_ptr<AppState> app;
    // Destroyed before app because members go in reverse order, so the editor, its child, is gone
    // while app still exists.
    QWidget mainWindow;
    // Turns null once the editor is deleted; the closing tests wait for this with
    // QTRY_VERIFY(!w.editor).
    QPointer<frmPHP> editor;

    World()
    {
        // Fills the isolated program folder first; later checks such as the 21 gradient choices
        // and the lblViewBackground tooltip point into it.
        SlideshowFixture::installTemplates(env.programFolder());
        app = std::make_unique<AppState>(prompter);
        app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
        // Connects the session's layoutEditorRequested signal to opening the editor under
        // mainWindow, which is what show() relies on.
        LayoutEditor_InstallHooks(*app, &mainWindow);
        const QString folder =
            SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show"));
        // The picture pattern and folder are set on File1 before the project is opened from
        // File1.path().
        app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        app->File1.setPath(folder);
        app->ImageFileRecords = {ImageFileRecord()};
        (void)SlideShowProject_Open(*app, app->File1.path());
        JavaFileList_Load(*app);
        // Clearing the recorded messages and the changed flag leaves only what the editor itself
        // does, as opensOnceWithItsControls and enterOnSaveSavesNothing assert.
        prompter.clear();
        app->SlideshowChanged = false;
    }

    // Returns null if the request created no editor; opensOnceWithItsControls checks this before
    // using it.
    frmPHP* show()
    {
        emit app->session.layoutEditorRequested();
        editor = mainWindow.findChild<frmPHP*>();
        return editor;
    }
    // Finds a control by object name inside the editor and returns null when no such child exists;
    // editor must be set, so call show() first.
    template <typename T> T* control(const QString& name) const { return editor->findChild<T*>(name); }
};

} // namespace

// Each private slot is run by QTest as a separate test, and each builds a fresh World, so no state
// passes between them.
class TestFrmPHP final : public QObject
{
    Q_OBJECT

  private slots:
    void opensOnceWithItsControls();
    void showsTheSlideshow();
    void listChoiceReachesStateAndPreview();
    void typedKeysAreDiscarded();
    void enterOnSaveSavesNothing();
    void releaseOnSaveSavesAndCloses();
    void exitRestoresAndCloses();
    void previewClicksFocusTheirList_data();
    void previewClicksFocusTheirList();
    void copyrightAndDirectionLabels();
    void protectionBoxAndMenus();
    void focusWritesHelp();
};

// Opening, then asking again, must leave exactly one editor under the main window.
void TestFrmPHP::opensOnceWithItsControls()
{
    World w;
    frmPHP* editor = w.show();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->windowTitle(), QStringLiteral(" Edit Slideshow Layout"));
    // A second request while the editor is open must not add another frmPHP child.
    emit w.app->session.layoutEditorRequested();
    QCOMPARE(w.mainWindow.findChildren<frmPHP*>().size(), 1);

    for (const char* name : {"cmbNumColumns", "cmbMaximumImgHeight", "cmbMaximumImgWidth",
                             "cmbBackgroundGradient", "cmbLegendWidth", "cmbLegendColor", "cmbLegendFontSize",
                             "cmbTitleColor", "cmbNavigationColor", "cmbDisplayTimePerSlide"})
        QVERIFY2(w.control<QComboBox>(QString::fromLatin1(name)), name);
    // The eight text boxes are named txtReplace(0) to txtReplace(7).
    for (int i = 0; i < 8; ++i)
        QVERIFY(w.control<QLineEdit>(QStringLiteral("txtReplace(%1)").arg(i)));
    for (const char* name :
         {"ImgGradient", "lblLegend", "lblNumColumns", "lblAuto", "lblTimePerSlide", "lblSubTitleX",
          "lblHeightDummy", "lblWidthDummy", "lblReverseGradient", "lblRightArrows", "lblViewBackground",
          "lblAddCopyright", "lblphpFilePath", "InfoLine"})
        QVERIFY2(w.control<QLabel>(QString::fromLatin1(name)), name);
    QCOMPARE(w.control<QPushButton>(QStringLiteral("cmdAccept"))->text(), QStringLiteral("Save && Close"));
    QCOMPARE(w.control<QPushButton>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Exit"));
    QCOMPARE(w.control<QPushButton>(QStringLiteral("cmdTestRunSlideshow"))->text(),
             QStringLiteral("Preview Slideshow"));
    QCOMPARE(w.control<QPushButton>(QStringLiteral("cmdImageInfo"))->text(),
             QStringLiteral("Show Image Info"));
    // The background link's tooltip is the gradients page path under the program folder.
    QCOMPARE(w.control<QLabel>(QStringLiteral("lblViewBackground"))->toolTip(),
             w.app->ProgramFolder + QStringLiteral("/css/gradients.htm"));
    // The gradient list holds 21 choices and the column list 7; indexes used below, such as 20 for
    // solid_black.jpg, depend on this order.
    QCOMPARE(w.control<QComboBox>(QStringLiteral("cmbBackgroundGradient"))->count(), 21);
    QCOMPARE(w.control<QComboBox>(QStringLiteral("cmbNumColumns"))->count(), 7);
    // Opening the editor shows no prompts at all.
    QVERIFY(w.prompter.messages.isEmpty());
}

// Checks that opening fills the boxes from the loaded fixture: loaded texts begin with a space,
// and txtReplace(6) is read-only while txtReplace(0) is editable.
void TestFrmPHP::showsTheSlideshow()
{
    World w;
    w.show();
    QCOMPARE(w.control<QLineEdit>(QStringLiteral("txtReplace(0)"))->text(),
             QStringLiteral(" Fixture Slideshow"));
    QCOMPARE(w.control<QLineEdit>(QStringLiteral("txtReplace(6)"))->text(), QStringLiteral(" UTF-8"));
    QVERIFY(w.control<QLineEdit>(QStringLiteral("txtReplace(6)"))->isReadOnly());
    QVERIFY(!w.control<QLineEdit>(QStringLiteral("txtReplace(0)"))->isReadOnly());
    // The protection box shows the loaded state in upper case; after a change it reads
    // differently, see protectionBoxAndMenus.
    QCOMPARE(w.control<QLineEdit>(QStringLiteral("txtReplace(7)"))->text(),
             QStringLiteral(" Slideshow is NOT PROTECTED (DoubleClick to change)"));
    QCOMPARE(w.control<QLabel>(QStringLiteral("lblphpFilePath"))->text(), w.app->ss.phpFile);
    QCOMPARE(w.control<QLabel>(QStringLiteral("InfoLine"))->text(),
             QStringLiteral("  Background gradient file = gradient.jpg"));
    // The gradient picture is loaded into ImgGradient, so its pixmap is not empty.
    QVERIFY(!w.control<QLabel>(QStringLiteral("ImgGradient"))->pixmap().isNull());
    QCOMPARE(w.control<QComboBox>(QStringLiteral("cmbDisplayTimePerSlide"))->currentText(),
             QStringLiteral(" 2 "));
    QCOMPARE(w.control<QLabel>(QStringLiteral("lblTimePerSlide"))->text(), QStringLiteral(" 2 sec"));

    // Typing into a text box goes straight into the state the update reads.
    QLineEdit* title = w.control<QLineEdit>(QStringLiteral("txtReplace(0)"));
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("!"));
    // One key press is enough for AppState's txtReplace[0] to equal the box, so the state follows
    // each edit.
    QCOMPARE(w.app->frmPHP.txtReplace[0], title->text());
}

// Emitting activated stands for a user choice; the value must reach AppState, the preview look and
// the lblLegend stylesheet alike.
void TestFrmPHP::listChoiceReachesStateAndPreview()
{
    World w;
    w.show();
    QComboBox* colour = w.control<QComboBox>(QStringLiteral("cmbLegendColor"));
    // Choice 2 of the legend colour list yields the hex value compared below.
    emit colour->activated(2);
    QCOMPARE(w.app->LegendColorHexValue, QStringLiteral("#154280"));
    QCOMPARE(w.app->layoutPreview.look.legendColour, QStringLiteral("#154280"));
    QVERIFY(w.control<QLabel>(QStringLiteral("lblLegend"))->styleSheet().contains(QStringLiteral("#154280")));

    // Choosing index 5 for the maximum image width also moves the legend width list to index 5.
    QComboBox* width = w.control<QComboBox>(QStringLiteral("cmbMaximumImgWidth"));
    width->setCurrentIndex(5);
    emit width->activated(5);
    QCOMPARE(w.control<QComboBox>(QStringLiteral("cmbLegendWidth"))->currentIndex(), 5);

    QComboBox* gradient = w.control<QComboBox>(QStringLiteral("cmbBackgroundGradient"));
    // Index 20 is the last gradient, solid_black.jpg; the file name reaches AppState and the help
    // line.
    emit gradient->activated(20);
    QCOMPARE(w.app->BackgroundGradientImageJpg, QStringLiteral("solid_black.jpg"));
    QCOMPARE(w.control<QLabel>(QStringLiteral("InfoLine"))->text(),
             QStringLiteral("  Background gradient file = solid_black.jpg"));
    const QImage picture = w.control<QLabel>(QStringLiteral("ImgGradient"))->pixmap().toImage();
    // The centre pixel's red value below 20 shows the dark picture was actually loaded into the
    // preview.
    QVERIFY(qRed(picture.pixel(picture.width() / 2, picture.height() / 2)) < 20);
}

// Keys typed into a list must not change its choice: after typing " 5" the column list keeps its
// index and NumberOfColumns stays 1.
void TestFrmPHP::typedKeysAreDiscarded()
{
    World w;
    w.show();
    QComboBox* columns = w.control<QComboBox>(QStringLiteral("cmbNumColumns"));
    const int before = columns->currentIndex();
    QTest::keyClicks(columns, QStringLiteral(" 5"));
    QCOMPARE(columns->currentIndex(), before);
    QCOMPARE(w.app->NumberOfColumns, 1);

    QComboBox* interval = w.control<QComboBox>(QStringLiteral("cmbDisplayTimePerSlide"));
    // A key on the interval list leaves its help hint on InfoLine instead of changing the
    // interval.
    QTest::keyClick(interval, Qt::Key_4);
    QCOMPARE(w.control<QLabel>(QStringLiteral("InfoLine"))->text(),
             QStringLiteral(" Sets the number of seconds each image is shown in Auto mode."));
}

// Return, Space and a programmatic click() on Save must not save: the editor stays open and
// SlideshowChanged stays false.
void TestFrmPHP::enterOnSaveSavesNothing()
{
    World w;
    w.show();
    auto* accept = w.control<QPushButton>(QStringLiteral("cmdAccept"));
    accept->setFocus();
    QTest::keyClick(accept, Qt::Key_Return);
    QTest::keyClick(accept, Qt::Key_Space);
    accept->click();
    // Lets any queued close or delete run before checking that the editor still exists.
    QCoreApplication::processEvents();
    QVERIFY(w.editor);
    QVERIFY(w.editor->isVisible());
    QVERIFY(!w.app->SlideshowChanged);
}

// A real mouse click on Save, whose release reaches the button, saves and closes the editor.
void TestFrmPHP::releaseOnSaveSavesAndCloses()
{
    World w;
    w.show();
    // Colour choice 8 must appear in the CSS text as "#FF8B8B;}" in front of the TitleColor
    // marker.
    emit w.control<QComboBox>(QStringLiteral("cmbTitleColor"))->activated(8);
    auto* accept = w.control<QPushButton>(QStringLiteral("cmdAccept"));
    QTest::mouseClick(accept, Qt::LeftButton);
    // Closing may end in a later event loop pass, so QTRY retries until the QPointer turns null.
    QTRY_VERIFY(!w.editor);
    QVERIFY(w.app->SlideshowChanged);
    QVERIFY(w.app->ss.CSStext.contains(QStringLiteral("#FF8B8B;}/*TitleColor")));

    // The menu item saves and closes alike.
    World again;
    again.show();
    again.editor->findChild<QAction*>(QStringLiteral("m_saveChangesAndClose"))->trigger();
    QTRY_VERIFY(!again.editor);
    QVERIFY(again.app->SlideshowChanged);
}

// Exit undoes unsaved choices: the gradient picked before Exit goes back to gradient.jpg and
// nothing is marked changed.
void TestFrmPHP::exitRestoresAndCloses()
{
    World w;
    w.show();
    emit w.control<QComboBox>(QStringLiteral("cmbBackgroundGradient"))->activated(3);
    QCOMPARE(w.app->BackgroundGradientImageJpg, QStringLiteral("gradient_green.jpg"));
    QTest::mouseClick(w.control<QPushButton>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QTRY_VERIFY(!w.editor);
    QCOMPARE(w.app->BackgroundGradientImageJpg, QStringLiteral("gradient.jpg"));
    QVERIFY(!w.app->SlideshowChanged);
}

// Each row pairs a preview element's object name with the list that a click on it must focus.
void TestFrmPHP::previewClicksFocusTheirList_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("list");
    QTest::newRow("picture") << "ImgGradient"
                             << "cmbBackgroundGradient";
    QTest::newRow("legend") << "lblLegend"
                            << "cmbLegendWidth";
    QTest::newRow("columns") << "lblNumColumns"
                             << "cmbNumColumns";
    QTest::newRow("auto") << "lblAuto"
                          << "cmbNavigationColor";
    QTest::newRow("interval") << "lblTimePerSlide"
                              << "cmbDisplayTimePerSlide";
    QTest::newRow("subtitle") << "lblSubTitleX"
                              << "cmbTitleColor";
    QTest::newRow("height strip") << "lblHeightDummy"
                                  << "cmbMaximumImgHeight";
    QTest::newRow("width strip") << "lblWidthDummy"
                                 << "cmbMaximumImgWidth";
}

void TestFrmPHP::previewClicksFocusTheirList()
{
    QFETCH(QString, element);
    QFETCH(QString, list);
    World w;
    w.show();
    // A left click on the preview label must move the editor's focus widget to its list.
    QTest::mouseClick(w.control<QLabel>(element), Qt::LeftButton);
    QCOMPARE(w.editor->focusWidget(), w.control<QComboBox>(list));
}

void TestFrmPHP::copyrightAndDirectionLabels()
{
    World w;
    w.show();
    QTest::mouseClick(w.control<QLabel>(QStringLiteral("lblAddCopyright")), Qt::LeftButton);
    QCOMPARE(w.control<QLineEdit>(QStringLiteral("txtReplace(2)"))->text(), w.app->frmPHP.txtReplace[2]);
    QVERIFY(w.app->frmPHP.txtReplace[2].startsWith(QStringLiteral(" \u00A9 ")));

    // Clicking the right arrows switches to the reversed gradient: the label reads Reverse, the
    // file becomes gradientR.jpg and the gradient list gets focus.
    QTest::mouseClick(w.control<QLabel>(QStringLiteral("lblRightArrows")), Qt::LeftButton);
    QCOMPARE(w.control<QLabel>(QStringLiteral("lblReverseGradient"))->text(), QStringLiteral("Reverse"));
    QCOMPARE(w.app->BackgroundGradientImageJpg, QStringLiteral("gradientR.jpg"));
    QCOMPARE(w.editor->focusWidget(), w.control<QComboBox>(QStringLiteral("cmbBackgroundGradient")));
    // Clicking the direction label again toggles it back to Normal.
    QTest::mouseClick(w.control<QLabel>(QStringLiteral("lblReverseGradient")), Qt::LeftButton);
    QCOMPARE(w.control<QLabel>(QStringLiteral("lblReverseGradient"))->text(), QStringLiteral("Normal"));
}

// Double-clicking the protection box asks through the prompter; the menu items m_protect and
// m_unprotect are enabled opposite to the current state.
void TestFrmPHP::protectionBoxAndMenus()
{
    World w;
    // The site's login is in place, so protecting the page puts it in force.
    w.env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/login.txt"), "<?php // login ?>\r\n");
    w.show();
    auto* protect = w.editor->findChild<QAction*>(QStringLiteral("m_protect"));
    auto* unprotect = w.editor->findChild<QAction*>(QStringLiteral("m_unprotect"));
    QVERIFY(protect->isEnabled() && !unprotect->isEnabled());

    QLineEdit* box = w.control<QLineEdit>(QStringLiteral("txtReplace(7)"));
    // One Cancel is queued, so the first double click shows one message and leaves the slideshow
    // unprotected.
    w.prompter.answers.enqueue(Prompter::Answer::Cancel);
    QTest::mouseDClick(box, Qt::LeftButton);
    QCOMPARE(w.prompter.messages.size(), 1);
    QVERIFY(!w.app->SlideshowProtected);

    QTest::mouseDClick(box, Qt::LeftButton); // default answer: OK
    QVERIFY(w.app->SlideshowProtected);
    QCOMPARE(box->text(), QStringLiteral(" Slideshow is protected (DoubleClick to change)"));
    QVERIFY(!protect->isEnabled() && unprotect->isEnabled());

    // Unprotecting by menu resets the box text and swaps which menu item is enabled.
    unprotect->trigger();
    QVERIFY(!w.app->SlideshowProtected);
    QCOMPARE(box->text(), QStringLiteral(" Slideshow is not protected (DoubleClick to change)"));
    QVERIFY(protect->isEnabled() && !unprotect->isEnabled());

    // Other boxes select their text on a double click.
    QLineEdit* title = w.control<QLineEdit>(QStringLiteral("txtReplace(0)"));
    QTest::mouseDClick(title, Qt::LeftButton);
    QCOMPARE(title->selectedText(), title->text());

    // The help menu item shows its message through the prompter under " ABOUT SYSTEM FILES !".
    w.editor->findChild<QAction*>(QStringLiteral("m_help"))->trigger();
    QCOMPARE(w.prompter.messages.last().title, QStringLiteral(" ABOUT SYSTEM FILES !"));
}

// Focus events are sent straight to the widgets, so the check does not depend on the window having
// real focus.
void TestFrmPHP::focusWritesHelp()
{
    World w;
    w.show();
    QComboBox* columns = w.control<QComboBox>(QStringLiteral("cmbNumColumns"));
    QFocusEvent in(QEvent::FocusIn);
    // On focus in, InfoLine shows the column list's hint.
    QCoreApplication::sendEvent(columns, &in);
    QCOMPARE(w.control<QLabel>(QStringLiteral("InfoLine"))->text(),
             QStringLiteral(" Sets the Number (1-6) of Thumbnail Columns in left part of the slideshow..."));
    QFocusEvent out(QEvent::FocusOut);
    // On focus out, InfoLine goes back to the gradient file line.
    QCoreApplication::sendEvent(columns, &out);
    QCOMPARE(w.control<QLabel>(QStringLiteral("InfoLine"))->text(),
             QStringLiteral("  Background gradient file = gradient.jpg"));
    QCoreApplication::sendEvent(w.control<QLineEdit>(QStringLiteral("txtReplace(2)")), &in);
    QCOMPARE(w.control<QLabel>(QStringLiteral("InfoLine"))->text(),
             QStringLiteral(
                 " Click the copyright character: \u00A9 to ad/remove it at the begining of the copyright "
                 "line..."));
}

// QTEST_MAIN creates the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFrmPHP)
#include "tst_frmphp.moc"
