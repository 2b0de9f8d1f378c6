/*
 * Drives the layout editor's functions against a slideshow built from the templates in a test
 * environment, and checks what each step leaves in the application state, the stored settings, the
 * layout preview's look and the files on disk. Each test makes its own World, a ShowSession; tests
 * that need a slideshow call open, which also routes the session's layout-choices refresh request
 * to LayoutChoices_Refresh. A choice is a list and a row given to LayoutList_Choose, and an
 * editing round runs LayoutEditor_Load, then choices, then LayoutEditor_SaveAndClose or
 * LayoutEditor_Exit. Questions go to a fake prompter, whose answers a test queues before the call
 * that asks.
 */
#include "app/appstate.h"
#include "layout/layouteditor.h"
#include "layout/layoutpreview.h"
#include "loopback.h"
#include "platform/textfile.h"
#include "preview/preview.h"
#include "showsession.h"
#include "slideshow/open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Page lines are separated by CR LF, so the tests split and search the page text with this.
const QString kCrLf = QStringLiteral("\r\n");
// The include line that protection puts in front of the page; the protection tests check that the
// page file starts with exactly this text.
const QString kInclude = QStringLiteral("<?php include(\"../login.txt\"); ?>");

// One test's world, whose layout editor lists follow the layout state.
struct World : ShowSession
{
    // Reads a key as the settings hold it, with "-" as the default, so a test can tell a key never
    // written from any value a choice stores.
    QString stored(const char* key) const
    {
        return app->settings.read(QString::fromLatin1(key), QStringLiteral("-"));
    }

    // Opens a slideshow made from the templates, as the import command does.
    bool open(const SlideshowFixture& fixture = SlideshowFixture())
    {
        // The connection is made before ShowSession::open runs, so a refresh requested while the
        // slideshow opens already reaches LayoutChoices_Refresh.
        create(fixture);
        QObject::connect(&app->session, &AppSession::layoutChoicesRefreshRequested, &app->session,
                         [this] { LayoutChoices_Refresh(*app); });
        // Gives back whether the slideshow opened; the tests wrap each call in QVERIFY.
        return ShowSession::open(folder);
    }

    // The site's login, set up beside its slideshows as a protected page's
    // include("../login.txt") expects it.
    void loginInPlace() const
    {
        // The path is relative to the environment's root. The file sits in the site's slideshow
        // folder, one level above the slideshow's own folder, which is where "../login.txt" from
        // the page leads.
        env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/login.txt"), "<?php // login ?>\r\n");
    }
    // The same folder as an absolute path, where the tests look for login files that are installed
    // or must be left alone.
    QString loginFolder() const { return env.websitesFolder() + QStringLiteral("/site/slideshow"); }
};

} // namespace

// Each slot builds its own World, so no state, setting or file carries over from one test to the
// next.
class TestLayoutEditor final : public QObject
{
    Q_OBJECT

  private slots:
    void rowChoiceStoresItsKeyAtOnce_data();
    void rowChoiceStoresItsKeyAtOnce();
    void largestWidthMovesLegendWidth();
    void choicesWaitWhileLoading();
    void choiceNotifiesThePreview();
    void directionToggleOnDefault();
    void gradientChoiceStoresBareNames();
    void loadShowsTheSlideshow();
    void loadKeepsChoicesMadeBefore();
    void saveAndCloseRewritesSheetAndPage();
    void exitRestoresGradientOnly();
    void protectAndUnprotectWritePage();
    void protectionQuestion_data();
    void protectionQuestion();
    void gradientPageAddress();
    void previewShowsTheChosenBackground();
    void saveAndCloseInstallsTheChosenGradient();
    void exitPutsBackTheBackgroundPicture_data();
    void exitPutsBackTheBackgroundPicture();
    void protectWithoutLoginFilesSaysSo_data();
    void protectWithoutLoginFilesSaysSo();
};

// Each row names a layout list by its int index, the row to pick, the settings key that choice
// writes and the text stored. For example, row 2 of the column list stores "3", and row 4 of the
// interval list stores its own index "4".
void TestLayoutEditor::rowChoiceStoresItsKeyAtOnce_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");

    // The data column holds ints, so the enum is turned into its index here and LayoutList_At
    // turns it back in the test.
    const auto L = [](LayoutList l) { return LayoutList_Index(l); };
    QTest::newRow("columns") << L(LayoutList::NumColumns) << 2 << "NumberOfColumns"
                             << "3";
    QTest::newRow("height") << L(LayoutList::MaximumImgHeight) << 0 << "MaximumImageHeight"
                            << "840px";
    QTest::newRow("legend width") << L(LayoutList::LegendWidth) << 0 << "LegendWidthValue"
                                  << "660px";
    QTest::newRow("font size") << L(LayoutList::LegendFontSize) << 6 << "LegendFontSizeValue"
                               << "16px";
    QTest::newRow("legend colour") << L(LayoutList::LegendColor) << 4 << "LegendColorHexValue"
                                   << "#960000";
    QTest::newRow("subtitle colour") << L(LayoutList::TitleColor) << 4 << "TitleColorHexValue"
                                     << "#CFE2F9";
    QTest::newRow("auto/stop colour") << L(LayoutList::NavigationColor) << 3 << "NavigationColorHexValue"
                                      << "#53751F";
    QTest::newRow("interval") << L(LayoutList::DisplayTimePerSlide) << 4 << "DisplayTimePerSlideIndex"
                              << "4";
}

// With no slideshow opened and no editor loaded, one choice writes its key to the settings at once
// and records its row in the preview's selection, yet leaves SlideshowChanged unset: the
// slideshow's files change only on a later save.
void TestLayoutEditor::rowChoiceStoresItsKeyAtOnce()
{
    QFETCH(int, list);
    QFETCH(int, row);
    QFETCH(QString, key);
    QFETCH(QString, stored);

    World w;
    LayoutList_Choose(*w.app, LayoutList_At(list), row);
    QCOMPARE(w.app->settings.read(key, QStringLiteral("-")), stored);
    QCOMPARE(w.app->layoutPreview.selected[list], row);
    QVERIFY(!w.app->SlideshowChanged);
}

// Row 4 of the largest-width list is 900px. The legend width, set wider than before at 710px,
// follows to 900px, its list moves to row 4 and the preview's legend width becomes 1000; both keys
// are stored.
void TestLayoutEditor::largestWidthMovesLegendWidth()
{
    World w;
    AppState& app = *w.app;
    app.LegendWidthValue = QStringLiteral("710px");
    LayoutList_Choose(app, LayoutList::MaximumImgWidth, 4);
    QCOMPARE(app.MaximumImageWidth, QStringLiteral("900px"));
    QCOMPARE(app.LegendWidthValue, QStringLiteral("900px"));
    QCOMPARE(app.layoutPreview.selectedRow(LayoutList::LegendWidth), 4);
    QCOMPARE(app.layoutPreview.look.legendWidth, 1000);
    QCOMPARE(w.stored("MaximumImageWidth"), QStringLiteral("900px"));
    QCOMPARE(w.stored("LegendWidthValue"), QStringLiteral("900px"));
}

// While EditorLoading is set, a choice only moves the list's selection: the state keeps #505050
// and nothing is stored, so the "-" default comes back. The gradient list still acts, and row 1
// gives gradient_blue.jpg.
void TestLayoutEditor::choicesWaitWhileLoading()
{
    World w;
    AppState& app = *w.app;
    app.LegendColorHexValue = QStringLiteral("#505050");
    // Setting the flag by hand puts the editor in the state it has while it fills its lists.
    app.layoutPreview.EditorLoading = true;
    LayoutList_Choose(app, LayoutList::LegendColor, 2);
    QCOMPARE(app.layoutPreview.selectedRow(LayoutList::LegendColor), 2);
    QCOMPARE(app.LegendColorHexValue, QStringLiteral("#505050"));
    QCOMPARE(w.stored("LegendColorHexValue"), QStringLiteral("-"));
    // The gradient list acts even then.
    LayoutList_Choose(app, LayoutList::BackgroundGradient, 1);
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradient_blue.jpg"));
}

// Each choice emits changed and rebuilds the look. The worked values: font size row 0 gives a
// legend height of 280 and 6 points; column row 6 gives 7 columns, "|" as the column text and "
// jas_7-col.css" in replace box 3; interval row 8 gives index 8, "9000" and " 9 sec"; title colour
// row 5 gives #53751F in the state but #0D5C10 in the preview.
void TestLayoutEditor::choiceNotifiesThePreview()
{
    // The main window's preview redraws from the same look on this signal.
    World w;
    AppState& app = *w.app;
    // The spy is made before the first choice, so it sees the first emission.
    QSignalSpy spy(&app.layoutPreview, &LayoutPreview::changed);
    LayoutList_Choose(app, LayoutList::LegendFontSize, 0);
    QVERIFY(!spy.isEmpty());
    QCOMPARE(app.layoutPreview.look.legendHeight, 280);
    QCOMPARE(app.layoutPreview.look.legendFontPoints, 6.0);
    LayoutList_Choose(app, LayoutList::NumColumns, 6);
    QCOMPARE(app.layoutPreview.look.columnsText, QStringLiteral("|"));
    QCOMPARE(app.NumberOfColumns, 7);
    QCOMPARE(app.frmPHP.txtReplace[3], QStringLiteral(" jas_7-col.css"));
    LayoutList_Choose(app, LayoutList::DisplayTimePerSlide, 8);
    QCOMPARE(app.DisplayInterval, QStringLiteral("9000"));
    QCOMPARE(app.DisplayTimePerSlideIndex, 8);
    QCOMPARE(app.layoutPreview.look.timeText, QStringLiteral(" 9 sec"));
    LayoutList_Choose(app, LayoutList::MaximumImgHeight, 1);
    QCOMPARE(app.layoutPreview.look.subTitleTop, 1300);
    LayoutList_Choose(app, LayoutList::TitleColor, 5);
    QCOMPARE(app.TitleColorHexValue, QStringLiteral("#53751F"));
    QCOMPARE(app.layoutPreview.look.subTitleColour, QStringLiteral("#0D5C10"));
}

// After Gradients_Load(app, false), the first toggle reverses: the setting becomes 1, the text
// reads "Reverse" in #960000 and both file names gain an R ("gradient.jpg" becomes
// "gradientR.jpg"). The second toggle brings back 0, "Normal" in #0D5C10 and "gradient.jpg".
void TestLayoutEditor::directionToggleOnDefault()
{
    World w;
    AppState& app = *w.app;
    Gradients_Load(app, false);
    GradientDirection_Toggle(app);
    QCOMPARE(app.ReverseGradientSetting, 1);
    QCOMPARE(app.layoutPreview.look.reverseText, QStringLiteral("Reverse"));
    QCOMPARE(app.layoutPreview.look.reverseColour, QStringLiteral("#960000"));
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("backgroundR_gradient.jpg"));
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradientR.jpg"));
    QCOMPARE(app.layoutPreview.infoText, QStringLiteral("  Background gradient file = gradientR.jpg"));

    GradientDirection_Toggle(app);
    QCOMPARE(app.ReverseGradientSetting, 0);
    QCOMPARE(app.layoutPreview.look.reverseText, QStringLiteral("Normal"));
    QCOMPARE(app.layoutPreview.look.reverseColour, QStringLiteral("#0D5C10"));
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradient.jpg"));
}

// With the reverse setting already 1, choosing row 18 puts the R only into the background name
// (backgroundR_gradient_white_a.jpg); the preview picture name stays gradient_white_a.jpg. The
// index and both names are stored at once, and the info text names the picture.
void TestLayoutEditor::gradientChoiceStoresBareNames()
{
    World w;
    AppState& app = *w.app;
    app.ReverseGradientSetting = 1;
    LayoutList_Choose(app, LayoutList::BackgroundGradient, 18); // white soft, reversed
    QCOMPARE(app.SelectedGradientIndex, 18);
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("backgroundR_gradient_white_a.jpg"));
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradient_white_a.jpg"));
    QCOMPARE(w.stored("SelectedGradientIndex"), QStringLiteral("18"));
    QCOMPARE(w.stored("BackgroundGradientJpg"), QStringLiteral("backgroundR_gradient_white_a.jpg"));
    QCOMPARE(w.stored("BackgroundGradientImageJpg"), QStringLiteral("gradient_white_a.jpg"));
    QCOMPARE(app.layoutPreview.infoText, QStringLiteral("  Background gradient file = gradient_white_a.jpg"));
}

// With a 3-column fixture, Load replaces the title typed earlier with the page's own, fills
// replace boxes 3 and 5 from the page, and selects row 2 of the column list, so the row is the
// column count minus one. It also keeps the gradient names it found as SavedGradientImageJpg and
// SavedGradientJpg, and asks nothing.
void TestLayoutEditor::loadShowsTheSlideshow()
{
    World w;
    SlideshowFixture fixture;
    fixture.columns = 3;
    QVERIFY(w.open(fixture));
    AppState& app = *w.app;
    QCOMPARE(app.NumberOfColumns, 3);
    // The page bytes are read before loading, so the last check can show that Load writes nothing
    // into the slideshow.
    const QByteArray pageBefore = readBytes(app.ss.phpFile);

    // Text typed into the title box before loading, which Load must overwrite from the page.
    app.frmPHP.txtReplace[0] = QStringLiteral(" typed but left with Exit");
    LayoutEditor_Load(app);
    QVERIFY(w.prompter.messages.isEmpty());
    QVERIFY(!app.layoutPreview.EditorLoading);
    QCOMPARE(app.frmPHP.txtReplace[0], QStringLiteral(" Fixture Slideshow"));
    QCOMPARE(app.frmPHP.txtReplace[3], QStringLiteral(" jas_3-col.css"));
    QCOMPARE(app.frmPHP.txtReplace[5], QStringLiteral(" _layout"));
    QCOMPARE(app.layoutPreview.selectedRow(LayoutList::NumColumns), 2);
    QCOMPARE(app.layoutPreview.selectedRow(LayoutList::BackgroundGradient), 0);
    QCOMPARE(app.layoutPreview.look.timeText, QStringLiteral(" 2 sec"));
    QCOMPARE(app.layoutPreview.look.gradientImage, app.ProgramFolder + QStringLiteral("/css/gradient.jpg"));
    QCOMPARE(app.layoutPreview.infoText, QStringLiteral("  Background gradient file = gradient.jpg"));
    QCOMPARE(app.frmPHP.SavedGradientImageJpg, QStringLiteral("gradient.jpg"));
    QCOMPARE(app.frmPHP.SavedGradientJpg, QStringLiteral("background_gradient.jpg"));
    QCOMPARE(w.stored("SelectedGradientIndex"), QStringLiteral("0"));
    // Opening the editor writes nothing into the slideshow.
    QCOMPARE(readBytes(app.ss.phpFile), pageBefore);
}

// Row 2 of the legend colour list is #154280. Exit keeps that choice, the next Load shows it on
// the same row, and SaveAndClose writes it into the one-column sheet just before its LegendColor
// marker comment.
void TestLayoutEditor::loadKeepsChoicesMadeBefore()
{
    // A choice left with Exit stays in the layout state: the next opening
    // shows it, and the next "Save && Close" writes it.
    World w;
    QVERIFY(w.open());
    AppState& app = *w.app;
    LayoutEditor_Load(app);
    LayoutList_Choose(app, LayoutList::LegendColor, 2);
    LayoutEditor_Exit(app);
    LayoutEditor_Load(app);
    QCOMPARE(app.LegendColorHexValue, QStringLiteral("#154280"));
    QCOMPARE(app.layoutPreview.selectedRow(LayoutList::LegendColor), 2);
    LayoutEditor_SaveAndClose(app);
    QVERIFY(
        w.file(QStringLiteral("_layout/jas_1-col.css")).contains(QStringLiteral("#154280;/*LegendColor")));
}

// SaveAndClose writes the sheet to disk at once: the new title colour and height stand after four
// tabs before their markers, and the old #0000D2 title colour is gone. The page changes only in
// memory: the title is trimmed into <title>, the subtitle gets a line of its own, the Img and Bgr
// comments name the green gradient, and "&copy; " starts a line.
void TestLayoutEditor::saveAndCloseRewritesSheetAndPage()
{
    World w;
    QVERIFY(w.open());
    AppState& app = *w.app;
    LayoutEditor_Load(app);
    // Cleared after Load, so the check at the end shows that SaveAndClose set it.
    app.SlideshowChanged = false;
    const QByteArray pageBefore = readBytes(app.ss.phpFile);

    LayoutList_Choose(app, LayoutList::TitleColor, 8);         // #FF8B8B
    LayoutList_Choose(app, LayoutList::MaximumImgHeight, 0);   // 840px
    LayoutList_Choose(app, LayoutList::BackgroundGradient, 3); // green
    app.frmPHP.txtReplace[0] = QStringLiteral("  Summer in the Hills ");
    app.frmPHP.txtReplace[1] = QStringLiteral(" A walk in June");
    CopyrightSign_Click(app);
    LayoutEditor_SaveAndClose(app);

    // Read from disk, unlike the page below, which is read from the text held in memory.
    const QString css = w.file(QStringLiteral("_layout/jas_1-col.css"));
    QVERIFY(css.contains(QStringLiteral("\t\t\t\t#FF8B8B;}/*TitleColor")));
    QVERIFY(css.contains(QStringLiteral("\t\t\t\t840px;/*Maximum")));
    QVERIFY(!css.contains(QStringLiteral("#0000D2;}/*TitleColor")));
    const QString page = app.ss.PHPtext;
    QVERIFY(page.contains(QStringLiteral("<title>Summer in the Hills</title>")));
    QVERIFY(page.contains(kCrLf + QStringLiteral("A walk in June") + kCrLf));
    QVERIFY(page.contains(QStringLiteral("<!--Img=gradient_green.jpg-->")));
    QVERIFY(page.contains(QStringLiteral("<!--Bgr=background_gradient_green.jpg-->")));
    QVERIFY(page.contains(kCrLf + QStringLiteral("&copy; ")));
    QVERIFY(app.SlideshowChanged);
    QCOMPARE(w.stored("TitleColorHexValue"), QStringLiteral("#FF8B8B"));
    // The page itself waits for the project's save.
    QCOMPARE(readBytes(app.ss.phpFile), pageBefore);
}

// Blue is chosen and then reversed, giving gradientR_blue.jpg, and legend colour row 1 (#000000)
// is picked. Exit puts back the gradient names, index 0, the normal direction, their stored keys,
// the list's row and the preview picture. The legend colour stays in the state and in the
// settings, and the sheet keeps every byte.
void TestLayoutEditor::exitRestoresGradientOnly()
{
    World w;
    QVERIFY(w.open());
    AppState& app = *w.app;
    LayoutEditor_Load(app);
    const QByteArray cssBefore = readBytes(w.folder + QStringLiteral("_layout/jas_1-col.css"));

    LayoutList_Choose(app, LayoutList::BackgroundGradient, 1);
    GradientDirection_Toggle(app);
    LayoutList_Choose(app, LayoutList::LegendColor, 1);
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradientR_blue.jpg"));

    LayoutEditor_Exit(app);
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradient.jpg"));
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("background_gradient.jpg"));
    QCOMPARE(app.SelectedGradientIndex, 0);
    QCOMPARE(app.ReverseGradientSetting, 0);
    QCOMPARE(w.stored("BackgroundGradientImageJpg"), QStringLiteral("gradient.jpg"));
    QCOMPARE(w.stored("BackgroundGradientJpg"), QStringLiteral("background_gradient.jpg"));
    QCOMPARE(w.stored("SelectedGradientIndex"), QStringLiteral("0"));
    QCOMPARE(app.layoutPreview.selectedRow(LayoutList::BackgroundGradient), 0);
    QCOMPARE(app.layoutPreview.look.reverseText, QStringLiteral("Normal"));
    QCOMPARE(app.layoutPreview.look.gradientImage, app.ProgramFolder + QStringLiteral("/css/gradient.jpg"));
    // Every other choice stays, in the state and in the settings; no file is rewritten.
    QCOMPARE(app.LegendColorHexValue, QStringLiteral("#000000"));
    QCOMPARE(w.stored("LegendColorHexValue"), QStringLiteral("#000000"));
    QCOMPARE(readBytes(w.folder + QStringLiteral("_layout/jas_1-col.css")), cssBefore);

    // Opened again, the editor does not bring the left reversed direction back.
    LayoutEditor_Load(app);
    // After a second Load, the picture name and the reverse setting are still the normal ones.
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradient.jpg"));
    QCOMPARE(app.ReverseGradientSetting, 0);
}

// With the login files in place, Protect asks nothing and writes the page file at once. The
// include is joined to the front of the first line, so that line names login.txt once. The file
// has one more CR LF piece than the page text because the file is the text followed by a final CR
// LF, as the unprotect check shows directly.
void TestLayoutEditor::protectAndUnprotectWritePage()
{
    World w;
    QVERIFY(w.open());
    w.loginInPlace();
    AppState& app = *w.app;
    LayoutEditor_Load(app);
    QVERIFY(!app.SlideshowProtected);

    PHPFile_Protect(app);
    QVERIFY(w.prompter.messages.isEmpty());
    QVERIFY(app.SlideshowProtected);
    QCOMPARE(app.frmPHP.txtReplace[7], QStringLiteral(" Slideshow is protected (DoubleClick to change)"));
    QCOMPARE(app.frmPHP.protectionColour, QStringLiteral("#960000"));
    // Once protected, Protect is disabled and Unprotect enabled; unprotecting swaps them back.
    QVERIFY(!app.frmPHP.protectEnabled && app.frmPHP.unprotectEnabled);
    QString page = w.file(QStringLiteral("_jas.php"));
    QVERIFY(page.startsWith(kInclude + QStringLiteral("<!DOCTYPE")) || page.startsWith(kInclude + u'<'));
    QCOMPARE(page.split(kCrLf).first().count(QStringLiteral("login.txt")), 1);
    QCOMPARE(page.split(kCrLf).size(), app.ss.PHPtext.split(kCrLf).size() + 1);

    // An include put there twice, and one in the other form, all go.
    app.ss.PHPtext = kInclude + QStringLiteral("<?PHP include(\"login.txt\"); ?>") + app.ss.PHPtext;
    // Two more includes are put in front, one with an upper-case tag and no "../" in its path.
    // Unprotect removes every one, so no form of login.txt is left, and the file becomes exactly
    // the text plus a final CR LF.
    PHPFile_Unprotect(app);
    QVERIFY(!app.SlideshowProtected);
    QCOMPARE(app.frmPHP.txtReplace[7], QStringLiteral(" Slideshow is not protected (DoubleClick to change)"));
    QCOMPARE(app.frmPHP.protectionColour, QStringLiteral("#000000"));
    QVERIFY(app.frmPHP.protectEnabled && !app.frmPHP.unprotectEnabled);
    page = w.file(QStringLiteral("_jas.php"));
    QVERIFY(!page.contains(QStringLiteral("login.txt"), Qt::CaseInsensitive));
    QCOMPARE(page, app.ss.PHPtext + kCrLf);
}

// Ok on an unprotected page asks and protects; Cancel asks and leaves it as it was; a protected
// page is unprotected without a question.
void TestLayoutEditor::protectionQuestion_data()
{
    QTest::addColumn<bool>("protectedBefore");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("protectedAfter");
    QTest::newRow("ok protects") << false << int(Prompter::Answer::Ok) << true << true;
    QTest::newRow("cancel leaves it") << false << int(Prompter::Answer::Cancel) << true << false;
    QTest::newRow("protected page is unprotected without asking")
        << true << int(Prompter::Answer::Ok) << false << false;
}

// A double-click on the protection line asks only when it is about to protect. The page file's
// bytes change exactly when the protection state changes, and the file names login.txt only when
// the slideshow ends protected.
void TestLayoutEditor::protectionQuestion()
{
    QFETCH(bool, protectedBefore);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, protectedAfter);

    World w;
    SlideshowFixture fixture;
    fixture.protectedPage = protectedBefore;
    QVERIFY(w.open(fixture));
    w.loginInPlace();
    AppState& app = *w.app;
    QCOMPARE(app.SlideshowProtected, protectedBefore);
    const QByteArray before = readBytes(app.ss.phpFile);
    // The answer is queued in every row; in the row with no question it is never taken.
    w.prompter.answers.enqueue(Prompter::Answer(answer));

    Protection_DoubleClick(app);
    QCOMPARE(w.prompter.messages.size(), asked ? 1 : 0);
    if (asked) {
        const FakePrompter::Message& m = w.prompter.messages.first();
        QCOMPARE(m.title, QStringLiteral(" ACTIVATE PASSWORD PROTECTION !"));
        QCOMPARE(m.icon, Prompter::Icon::Information);
        QCOMPARE(m.buttons, Prompter::Buttons::OkCancel);
        QVERIFY(
            m.text.startsWith(QStringLiteral("Protect access to this slideshow with a password?\r\n\r\n")));
        QVERIFY(m.text.endsWith(
            QStringLiteral("the 'protect' folder of the slideshow for additional information.")));
    }
    QCOMPARE(app.SlideshowProtected, protectedAfter);
    const bool changed = protectedBefore != protectedAfter;
    QCOMPARE(readBytes(app.ss.phpFile) != before, changed);
    QCOMPARE(w.file(QStringLiteral("_jas.php")).contains(QStringLiteral("login.txt")), protectedAfter);
}

// With no stored address the result is the program folder's css/gradients.htm; once
// GradientPageAddress is stored, that text comes back unchanged.
void TestLayoutEditor::gradientPageAddress()
{
    World w;
    QCOMPARE(LayoutEditor_GradientPageAddress(*w.app),
             w.app->ProgramFolder + QStringLiteral("/css/gradients.htm"));
    w.app->settings.write(QStringLiteral("GradientPageAddress"),
                          QStringLiteral("https://example.org/backgrounds"));
    QCOMPARE(LayoutEditor_GradientPageAddress(*w.app), QStringLiteral("https://example.org/backgrounds"));
}

// The listener gives a port on the local machine, and the document root is the websites folder
// that holds the slideshow. Preview shows a notice first, requests exactly one address, and copies
// the blue background over the slideshow's _layout/background_gradient.jpg. The names stay chosen,
// so a later save pairs the background with its matching preview picture.
void TestLayoutEditor::previewShowsTheChosenBackground()
{
    World w;
    QVERIFY(w.open());
    // It must stay alive until the preview has run, so it lives to the end of the test.
    const LoopbackListener server; // the user's own web server answers
    w.app->ApacheDocumentRoot = w.env.websitesFolder();
    w.app->ApacheLocalServer = QStringLiteral("localhost:%1").arg(server.port());
    QList<QUrl> opened;
    // Records each address the session requests, so the test can count them.
    QObject::connect(&w.app->session, &AppSession::addressRequested, &w.app->session,
                     [&opened](const QUrl& url) { opened.append(url); });
    LayoutList_Choose(*w.app, LayoutList::BackgroundGradient, 1); // blue, normal
    // Cleared after the choice, so the first message seen is the preview's own.
    w.prompter.clear();

    QVERIFY(LayoutEditor_PreviewSlideshow(*w.app));

    QCOMPARE(w.prompter.messages.first().title, QStringLiteral(" BACKGROUND COLOR PREVIEW"));
    QCOMPARE(
        w.prompter.messages.first().text,
        QStringLiteral(
            "Please note that the background preview function does not handle other elements correctly."));
    QCOMPARE(opened.size(), 1);
    // The chosen background is the one shown, and it stays chosen, so a later
    // "Save && Close" writes a background and preview picture that belong together.
    QCOMPARE(readBytes(w.folder + QStringLiteral("_layout/background_gradient.jpg")),
             readBytes(w.env.programFolder() + QStringLiteral("/css/background_gradient_blue.jpg")));
    QCOMPARE(w.app->BackgroundGradientJpg, QStringLiteral("background_gradient_blue.jpg"));
    QCOMPARE(w.app->BackgroundGradientImageJpg, QStringLiteral("gradient_blue.jpg"));
}

// Even without a preview, SaveAndClose copies the chosen background over the slideshow's
// background_gradient.jpg and marks the slideshow changed.
void TestLayoutEditor::saveAndCloseInstallsTheChosenGradient()
{
    World w;
    QVERIFY(w.open());
    AppState& app = *w.app;
    LayoutEditor_Load(app);
    LayoutList_Choose(app, LayoutList::BackgroundGradient, 1); // blue, normal, never previewed
    LayoutEditor_SaveAndClose(app);
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("background_gradient_blue.jpg"));
    QCOMPARE(readBytes(w.folder + QStringLiteral("_layout/background_gradient.jpg")),
             readBytes(w.env.programFolder() + QStringLiteral("/css/background_gradient_blue.jpg")));
    QVERIFY(app.SlideshowChanged);
}

// The slideshow either had a background picture of its own or had none at all, since the test
// removes it.
void TestLayoutEditor::exitPutsBackTheBackgroundPicture_data()
{
    QTest::addColumn<bool>("pictureBefore");
    QTest::newRow("the slideshow's own picture") << true;
    QTest::newRow("no picture before") << false;
}

// Preview overwrites the slideshow's picture with the blue background; Exit then puts the
// slideshow's own bytes back, or removes the picture when there was none before.
void TestLayoutEditor::exitPutsBackTheBackgroundPicture()
{
    QFETCH(bool, pictureBefore);
    World w;
    QVERIFY(w.open());
    const LoopbackListener server; // the user's own web server answers
    w.app->ApacheDocumentRoot = w.env.websitesFolder();
    w.app->ApacheLocalServer = QStringLiteral("localhost:%1").arg(server.port());
    // The address request gets a receiver that does nothing with it, since this test only checks
    // the files.
    QObject::connect(&w.app->session, &AppSession::addressRequested, &w.app->session, [](const QUrl&) {});
    const QString picture = w.folder + QStringLiteral("_layout/background_gradient.jpg");
    // writeFile takes a path relative to the environment's root, so the root and the slash after
    // it are cut off.
    if (pictureBefore)
        w.env.writeFile(picture.mid(w.env.root().size() + 1), "the slideshow's own picture");
    else
        QVERIFY(QFile::remove(picture));
    AppState& app = *w.app;
    LayoutEditor_Load(app);

    LayoutList_Choose(app, LayoutList::BackgroundGradient, 1);
    QVERIFY(LayoutEditor_PreviewSlideshow(app));
    QCOMPARE(readBytes(picture),
             readBytes(w.env.programFolder() + QStringLiteral("/css/background_gradient_blue.jpg")));

    LayoutEditor_Exit(app);
    QCOMPARE(QFileInfo::exists(picture), pictureBefore);
    if (pictureBefore)
        QCOMPARE(readBytes(picture), QByteArray("the slideshow's own picture"));
}

// No leaves only the missing-files message and no protection in force. Yes with samples installed
// adds the installed message, and protection is in force. Yes with no samples adds the
// not-installed message, and protection is not in force.
void TestLayoutEditor::protectWithoutLoginFilesSaysSo_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("samplesShipped");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("inForce");
    const QString missing = QStringLiteral(" LOGIN FILES MISSING !");
    QTest::newRow("No: the page is not protected yet")
        << int(Prompter::Answer::No) << true << QStringList{missing} << false;
    QTest::newRow("Yes: the sample login files go in place")
        << int(Prompter::Answer::Yes) << true
        << QStringList{missing, QStringLiteral(" LOGIN FILES INSTALLED")} << true;
    QTest::newRow("Yes, but the program folder has no samples")
        << int(Prompter::Answer::Yes) << false
        << QStringList{missing, QStringLiteral(" LOGIN FILES NOT INSTALLED !")} << false;
}

// In every row Protect marks the slideshow protected and puts the include in front of the page,
// even when the login files end up missing. Whether protection is in force follows
// LoginFiles_Present and the presence of login.txt, and in force the last message mentions "php
// login.php". A login_config.php written before must keep its bytes, so installing never replaces
// it.
void TestLayoutEditor::protectWithoutLoginFilesSaysSo()
{
    QFETCH(int, answer);
    QFETCH(bool, samplesShipped);
    QFETCH(QStringList, titles);
    QFETCH(bool, inForce);
    World w;
    QVERIFY(w.open());
    AppState& app = *w.app;
    const QString samples = w.env.programFolder() + QStringLiteral("/protect/");
    if (samplesShipped) {
        QVERIFY(QDir().mkpath(samples));
        // The three sample login files are copied from the installed data into the program
        // folder's protect folder, which is where Protect looks for them.
        for (const char* name : {"login.txt", "login_config.php", "login.php"})
            QVERIFY(QFile::copy(TestEnv::installedData() + QStringLiteral("/protect/") + QLatin1String(name),
                                samples + QLatin1String(name)));
    }
    // A password hash the user set earlier must survive the installation.
    w.env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/login_config.php"),
                    "<?php return 'hash';");
    LayoutEditor_Load(app);
    w.prompter.answers.enqueue(Prompter::Answer(answer));

    PHPFile_Protect(app);
    QCOMPARE(w.prompter.titles(), titles);
    QVERIFY(app.SlideshowProtected);
    QVERIFY(w.file(QStringLiteral("_jas.php")).startsWith(kInclude));
    QCOMPARE(LoginFiles_Present(app), inForce);
    QCOMPARE(QFileInfo::exists(w.loginFolder() + QStringLiteral("/login.txt")), inForce);
    QCOMPARE(readBytes(w.loginFolder() + QStringLiteral("/login_config.php")),
             QByteArray("<?php return 'hash';"));
    if (inForce) {
        QCOMPARE(app.frmPHP.txtReplace[7], QStringLiteral(" Slideshow is protected (DoubleClick to change)"));
        QCOMPARE(readBytes(w.loginFolder() + QStringLiteral("/login.php")),
                 readBytes(TestEnv::installedData() + QStringLiteral("/protect/login.php")));
        QVERIFY(w.prompter.messages.last().text.contains(QStringLiteral("php login.php")));
    } else {
        QVERIFY(!app.frmPHP.txtReplace[7].contains(QStringLiteral("is protected"), Qt::CaseInsensitive));
        QVERIFY(app.frmPHP.txtReplace[7].startsWith(QStringLiteral(" Not protected")));
    }
    // Opening the editor again says the same.
    LayoutEditor_Load(app);
    // A fresh Load works out the status line again from the login files that are present, and
    // gives the same answer.
    QCOMPARE(app.frmPHP.txtReplace[7].startsWith(QStringLiteral(" Not protected")), !inForce);
}

QTEST_GUILESS_MAIN(TestLayoutEditor)
#include "tst_layouteditor.moc"
