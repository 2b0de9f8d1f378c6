// The legend work without windows: the Legend menu of the main window, the
// legend box, the legend editor's lines and questions, the formatting
// buttons and the insertion of new images into the slideshow.

#include "app/appstate.h"
#include "legends/legendeditor.h"
#include "legends/legendmain.h"
#include "legends/legendtext.h"
#include "legends/singleimage.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "showsession.h"
#include "slideshow/insertfiles.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"

#include <QFile>
#include <QTest>
#include <QTextDocument>

#include <memory>

namespace {

const QString kNotIncluded = QStringLiteral("This image is NOT included in the Slideshow..!");

// Shared fixture for every test: one session with its own slideshow folder. The constructor fixes
// LegendWidthValue at "710px" before anything loads, so line counts and widths are measured
// against the same 710 pixels that the measuring rows use.
struct Session : ShowSession
{
    Session() { app->LegendWidthValue = QStringLiteral("710px"); }

    // Loaded and nothing changed yet.
    bool load(const SlideshowFixture& fixture)
    {
        // The base load is called first and SlideshowChanged is cleared afterwards. Tests can then
        // assert that an operation set the flag, or left it false, without the load itself
        // counting as a change.
        const bool ok = ShowSession::load(fixture);
        app->SlideshowChanged = false;
        return ok;
    }

    // Text of the slideshow's _jas.js as file() returns it from the session folder. Tests take it
    // before and after an operation and compare the two to prove whether the file was rewritten.
    QString jsText() const { return file(QStringLiteral("_jas.js")); }

    // The legend of name in _jas.js (file form, without its FileInfo suffix).
    QString jsLegend(const QString& name) const
    {
        // Prefix of the entry line for one image. For "b.jpg" it is ["b.jpg"," so only the line of
        // that exact name matches.
        const QString head = QStringLiteral("[\"") + name + QStringLiteral("\",\"");
        // Entries are split on CRLF only, so the lines of the written file must end with "\r\n"
        // for any entry to be found.
        for (const QString& line : jsText().split(QStringLiteral("\r\n"))) {
            if (!line.startsWith(head))
                continue;
            const QString rest = line.mid(head.size());
            // The legend ends where the FileInfo font tag begins; the tag is found without regard
            // to case. With no tag, the whole rest of the line is returned, closing characters
            // included.
            const qsizetype end =
                rest.indexOf(QStringLiteral("<br><font style='font-size:"), 0, Qt::CaseInsensitive);
            return end < 0 ? rest : rest.left(end);
        }
        // A sentinel that no legend equals, so a missing entry fails the comparison instead of
        // matching an empty legend.
        return QStringLiteral("<missing>");
    }

    // Legend held in memory in the image record. jsLegend reads the written file instead, and
    // tests compare the two to tell "stored" from "written".
    QString legend(const QString& name) const { return record(name).Legend; }

    // Row numbers are positions in List1, the slideshow's Java file list. Clearing first makes the
    // given rows the whole selection.
    void selectJava(const QList<int>& rows)
    {
        app->List1.selectAll(false);
        for (int r : rows)
            app->List1.setSelected(r, true);
    }
};

// Five images whose legends are in the same order, so rows 0 to 4 are a.jpg to e.jpg. Tests rely
// on fixed pairs such as c.jpg with "Gamma.".
SlideshowFixture FiveImages()
{
    SlideshowFixture f;
    f.images = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
    f.legends = {"Alpha.", "Beta.", "Gamma.", "Delta.", "Epsilon."};
    return f;
}

// Answers the insert options window with a fixed choice.
class FixedAsker final : public InsertOptionsAsker
{
  public:
    // The choice is returned unchanged on every call. The counters let tests check whether the
    // options window was consulted and whether the thumbnails were closed.
    explicit FixedAsker(InsertChoice c) : choice(c) {}
    InsertChoice ask() override
    {
        ++asked;
        return choice;
    }
    void closeThumbnails() override { ++closed; }
    InsertChoice choice;
    // Number of times ask() ran. It stays 0 when the insert stops before asking, as it does with
    // nothing selected.
    int asked = 0;
    // Number of closeThumbnails() calls. A choice whose last field is true leads to one call here
    // and nothing inserted.
    int closed = 0;
};

} // namespace

// Each private slot is a test case. A slot ending in _data fills the rows that its namesake reads
// through QFETCH and QTEST.
class LegendsTest final : public QObject
{
    Q_OBJECT

  private slots:
    void legendPageShowsTheWholeLegend_data();
    void legendPageShowsTheWholeLegend();
    void legendMenu_data();
    void legendMenu();
    void legendMenuRefusedWhileTheEditorIsOpen();
    void legendMenuNeedsASelection();
    void removeEntireLegendWithNothingSelectedDoesNothing();
    void legendBoxTypesTheDefaultStringOnly();
    void legendBoxWithoutAnImageIsTheDefaultString();
    void doubleClickOnAnEntryOutsideTheFolderChangesNothing();
    void doubleClickInBatchModeShowsOnlyTheLegend();

    void formatButtons_data();
    void formatButtons();
    void measuring_data();
    void measuring();
    void numericReferences_data();
    void numericReferences();

    void editorLoadsTheLinesInListOrder();
    void saveLineAndUpdateWriteTheLegends();
    void typingWithoutAClickIsAnUnsavedEdit();
    void closingQuestions_data();
    void closingQuestions();
    void copyToAllRefused_data();
    void copyToAllRefused();
    void copyToAllStoresOnCheckedLines();
    void insertBreak_data();
    void insertBreak();
    void sortingByAColumnTwiceReverses();

    void insertTable_data();
    void insertTable();
    void insertAFileAlreadyInTheSlideshow();
    void insertKeepsALegendFromAnEarlierRemoval();
    void insertWithAMissingFileInsertsNothing();
    void insertWithoutSelectionOrCancelled();
    void insertStatistics();
    void insertPointShowsTheNeighbours();

    void acceptAndCloseStoresAFullStop();
    void legendPageGoesToTheCacheFolder();
    void selectByNameKeepsTheFirstRun();
};

// --- Legend menu ------------------------------------------------------------------

void LegendsTest::legendMenu_data()
{
    // index is the Legend menu entry, text the default text string, before the legend given to
    // both selected images, after their expected legend, and written whether _jas.js is rewritten
    // with a success message.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("written");

    // Entry 0 trims the text and puts it in front with one blank: "  New " and "Old legend." give
    // "New Old legend.".
    QTest::newRow("0 in front") << 0 << "  New "
                                << "Old legend."
                                << "New Old legend." << true;
    // An empty string still adds the joining blank, so the legend gains a leading blank.
    QTest::newRow("0 in front, empty string: leading blank") << 0 << ""
                                                             << "Old legend."
                                                             << " Old legend." << true;
    // Entry 1 appends the text after one blank.
    QTest::newRow("1 behind") << 1 << "(c) me"
                              << "Old legend."
                              << "Old legend. (c) me" << true;
    // Entry 3 replaces the legend with the trimmed text.
    QTest::newRow("3 replace") << 3 << " New. "
                               << "Old legend."
                               << "New." << true;
    // Entry 5 deletes every occurrence and leaves the blanks around them: "ab x ab y" becomes " x
    // y".
    QTest::newRow("5 remove both occurrences") << 5 << "ab"
                                               << "ab x ab y"
                                               << " x  y" << true;
    // Removal matches case exactly, so "AB" leaves "ab x ab" as it was.
    QTest::newRow("5 remove: other case stays") << 5 << "AB"
                                                << "ab x ab"
                                                << "ab x ab" << true;
    // Entry 7 empties the legend. It shows no message and leaves _jas.js as it was, although
    // SlideshowChanged is still set.
    QTest::newRow("7 remove the legend") << 7 << "whatever"
                                         << "Old legend."
                                         << "" << false;
    // A newline in the text becomes <BR> and a double quote becomes a single quote before the
    // legend is stored.
    QTest::newRow("3 replace: line break and quote") << 3 << "one\ntwo \"x\""
                                                     << "Old."
                                                     << "one<BR>two 'x'" << true;
}

void LegendsTest::legendMenu()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, written);

    Session s;
    QVERIFY(s.load(FiveImages()));
    // Only b.jpg and d.jpg get the before legend, so c.jpg keeps "Gamma." as a check that
    // unselected rows are left alone.
    s.app->ImageFileRecords[ImageFileList_IndexOf(*s.app, "b.jpg")].Legend = before;
    s.app->ImageFileRecords[ImageFileList_IndexOf(*s.app, "d.jpg")].Legend = before;
    const QString jsBefore = s.jsText();
    s.app->frmMain.legendText = text;
    // Rows 1 and 3 of List1 are b.jpg and d.jpg.
    s.selectJava({1, 3});

    // The false argument says the legend editor is closed. With it open the same call is refused.
    QCOMPARE(LegendMenu_Click(*s.app, index, false), LegendMenuResult::Done);

    QCOMPARE(s.legend("b.jpg"), after);
    QCOMPARE(s.legend("d.jpg"), after);
    QCOMPARE(s.legend("c.jpg"), QStringLiteral("Gamma."));
    // A successful menu action clears the List1 selection.
    QCOMPARE(s.app->List1.selectedCount(), 0);
    QVERIFY(s.app->SlideshowChanged);
    if (written) {
        QCOMPARE(s.prompter.titles(), QStringList{" SUCCESS!"});
        QCOMPARE(s.prompter.messages.at(0).text,
                 QStringLiteral("The selected string successfully inserted / removed.     "));
        // The written entry is the stored legend after Text_ConvertEntities with true, so the file
        // holds the converted form and not the raw legend.
        QCOMPARE(s.jsLegend("b.jpg"), Text_ConvertEntities(Legend_Get(*s.app, "b.jpg"), true));
        QCOMPARE(s.jsLegend("c.jpg"), QStringLiteral("Gamma."));
    } else {
        QVERIFY(s.prompter.messages.isEmpty());
        QCOMPARE(s.jsText(), jsBefore);
    }
}

void LegendsTest::legendMenuRefusedWhileTheEditorIsOpen()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    s.app->frmMain.legendText = "X";
    s.selectJava({0});
    // With the editor flag set, every entry tried, including 7 and 9, is refused with the same
    // warning before any legend is touched.
    for (int index : {0, 1, 3, 5, 7, 9}) {
        s.prompter.clear();
        QCOMPARE(LegendMenu_Click(*s.app, index, true), LegendMenuResult::Refused);
        QCOMPARE(s.prompter.titles(), QStringList{" WARNING UNSAVED CHANGES !"});
        QCOMPARE(s.prompter.messages.at(0).text,
                 QStringLiteral("Please close the Legend editor before inserting "
                                "or     \r\nremoving default text strings in "
                                "image legends."));
    }
    QCOMPARE(s.legend("a.jpg"), QStringLiteral("Alpha."));
    // With the editor closed, entry 9 asks the caller to open the editor. Entry 2 is reported as
    // NotMine, meaning this handler does not act on it.
    QCOMPARE(LegendMenu_Click(*s.app, 9, false), LegendMenuResult::OpenEditor);
    QCOMPARE(LegendMenu_Click(*s.app, 2, false), LegendMenuResult::NotMine);
}

void LegendsTest::legendMenuNeedsASelection()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    s.app->List1.selectAll(false);
    // Entries 0, 1, 3 and 5 need at least one selected image and refuse otherwise.
    for (int index : {0, 1, 3, 5}) {
        s.prompter.clear();
        QCOMPARE(LegendMenu_Click(*s.app, index, false), LegendMenuResult::Refused);
        QCOMPARE(s.prompter.titles(), QStringList{" NO FILES SELECTED !"});
        QCOMPARE(s.prompter.messages.at(0).text,
                 QStringLiteral("None of the image files were selected!     "));
    }
}

void LegendsTest::removeEntireLegendWithNothingSelectedDoesNothing()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    s.app->List1.selectAll(false);
    // Entry 7 with nothing selected still returns Done, but it shows no message and leaves
    // SlideshowChanged false.
    QCOMPARE(LegendMenu_Click(*s.app, 7, false), LegendMenuResult::Done);
    QVERIFY(s.prompter.messages.isEmpty());
    QCOMPARE(s.legend("a.jpg"), QStringLiteral("Alpha."));
    QVERIFY(!s.app->SlideshowChanged);
}

void LegendsTest::legendBoxTypesTheDefaultStringOnly()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    // Double-clicking row 2 asks to open c.jpg. The label and the legend box get the same colour,
    // and the box shows that image's legend.
    const SelectedImageRequest request = JavaList_DblClick(*s.app, 2);
    QVERIFY(request.open);
    QCOMPARE(request.fileName, QStringLiteral("c.jpg"));
    QCOMPARE(request.labelColour, QStringLiteral("#CFE2F9"));
    QCOMPARE(s.app->frmMain.legendText, QStringLiteral("Gamma."));
    QCOMPARE(s.app->frmMain.legendBackColor, QStringLiteral("#CFE2F9"));

    // What is typed is the default text string: the shown legend stays
    // until the Legend menu applies the text to the selected pictures.
    s.app->SlideshowChanged = false;
    // An edit of the box only sets the default text string. Neither the record nor
    // SlideshowChanged changes until a menu entry applies it.
    LegendBox_Edited(*s.app, QStringLiteral("Gamma \"rays\"\nsecond line"));
    QCOMPARE(s.legend("c.jpg"), QStringLiteral("Gamma."));
    QVERIFY(!s.app->SlideshowChanged);
    s.selectJava({2});
    // Entry 3 applies the typed text to the selected c.jpg, turning its double quotes into single
    // quotes.
    QCOMPARE(LegendMenu_Click(*s.app, 3, false), LegendMenuResult::Done);
    QVERIFY2(s.legend("c.jpg").startsWith(QStringLiteral("Gamma 'rays'")), qPrintable(s.legend("c.jpg")));

    // A legend box emptied from elsewhere holds the default text string too.
    const QString applied = s.legend("c.jpg");
    // After the box is released, typed text is again just the default string and the applied
    // legend stays.
    LegendBox_Release(*s.app);
    LegendBox_Edited(*s.app, QStringLiteral("default"));
    QCOMPARE(s.legend("c.jpg"), applied);
}

void LegendsTest::legendBoxWithoutAnImageIsTheDefaultString()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    // With an empty legend, the double-click shows Legend_NoLegendText on a #F0F0F0 box instead of
    // an empty box.
    s.app->ImageFileRecords[ImageFileList_IndexOf(*s.app, "e.jpg")].Legend.clear();
    const SelectedImageRequest request = JavaList_DblClick(*s.app, 4);
    QVERIFY(request.open);
    QCOMPARE(s.app->frmMain.legendBackColor, QStringLiteral("#F0F0F0"));
    QCOMPARE(s.app->frmMain.legendText, Legend_NoLegendText());
    QCOMPARE(LegendBox_Tooltip(*s.app, false),
             QStringLiteral(" Double click a filename in the Java File List to display image and legend. "));
    // Typing over the hint types the default text string, no legend.
    LegendBox_Edited(*s.app, QStringLiteral("Now a legend."));
    // Typing over the hint creates no legend; it only clears legendHintShown and sets the default
    // string.
    QCOMPARE(s.legend("e.jpg"), QString());
    QVERIFY(!s.app->frmMain.legendHintShown);
    // The Legend menu gives it the text.
    s.selectJava({4});
    QCOMPARE(LegendMenu_Click(*s.app, 3, false), LegendMenuResult::Done);
    QCOMPARE(s.legend("e.jpg"), QStringLiteral("Now a legend."));

    // Not in the slideshow: light red box and label, the include tooltip.
    s.selectJava({4});
    // RemoveFile with an empty name takes the selected List1 rows out of the slideshow. Here that
    // is e.jpg, whose record stays in the image file list.
    JavaScript_RemoveFile(*s.app, QString());
    const int row = ImageFileList_IndexOf(*s.app, "e.jpg");
    // The image file list uses its own row numbers, so the row is looked up by name. An image
    // outside the slideshow gets the light red colours and the include tooltip, and its legend
    // still shows.
    const SelectedImageRequest fromFiles = ImageList_DblClick(*s.app, row);
    QVERIFY(fromFiles.open);
    QCOMPARE(fromFiles.tag, QStringLiteral("e.jpg"));
    QCOMPARE(fromFiles.labelColour, QStringLiteral("#FFCACA"));
    QCOMPARE(fromFiles.tooltip, QStringLiteral(" Left-Click the image to include it in the slideshow "));
    QCOMPARE(s.app->frmMain.legendBackColor, QStringLiteral("#FF8B8B"));
    QCOMPARE(s.app->frmMain.legendText, QStringLiteral("Now a legend."));
}

void LegendsTest::doubleClickOnAnEntryOutsideTheFolderChangesNothing()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    // Row 5 names a file that is not in the folder. The double-click then opens nothing, keeps the
    // box text and shows no message.
    s.app->List1.addItem(QStringLiteral("gone.jpg"));
    s.app->frmMain.legendText = QStringLiteral("keep");
    const SelectedImageRequest request = JavaList_DblClick(*s.app, 5);
    QVERIFY(!request.open);
    QCOMPARE(s.app->frmMain.legendText, QStringLiteral("keep"));
    QVERIFY(s.prompter.messages.isEmpty());
}

void LegendsTest::doubleClickInBatchModeShowsOnlyTheLegend()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    // With ImageMode false no image is opened, but the legend box is still filled with that row's
    // legend.
    s.app->ImageMode = false;
    const SelectedImageRequest request = JavaList_DblClick(*s.app, 1);
    QVERIFY(!request.open);
    QCOMPARE(s.app->frmMain.legendText, QStringLiteral("Beta."));
    QVERIFY(s.prompter.messages.isEmpty());
}

// --- Formatting and measuring -------------------------------------------------------

void LegendsTest::formatButtons_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("cursor");

    // Bold wraps the trimmed selection, and a trailing blank moves behind the closing tag. The
    // cursor lands after it: "a "=2, "<b>"=5, "word"=9, "</b>"=13, blank=14.
    const int bold = int(LegendEditAction::Bold);
    QTest::newRow("bold, selection ends with a blank")
        << bold << "a word here" << 2 << 7 << "a <b>word</b> here" << 14;
    QTest::newRow("bold, no trailing blank") << bold << "a word here" << 2 << 6 << "a <b>word</b> here" << 13;
    // The selection "  y  " drops its leading blanks and keeps one trailing blank behind the tag,
    // with the cursor at 10.
    QTest::newRow("italics trims both ends")
        << int(LegendEditAction::Italics) << "x  y  z" << 1 << 6 << "x<i>y</i> z" << 10;
    QTest::newRow("underline") << int(LegendEditAction::Underline) << "abc" << 0 << 3 << "<u>abc</u>" << 10;
    // Upper case trims the selection and keeps no blanks: " bc " becomes "BC" and the cursor sits
    // after it at 3.
    QTest::newRow("upper case, trimmed")
        << int(LegendEditAction::UpperCase) << "a bc d" << 1 << 5 << "aBCd" << 3;
    // The selected blank becomes <BR> and the cursor goes to the end of the text, 10 characters.
    QTest::newRow("break: caret to the end")
        << int(LegendEditAction::InsertBreak) << "one two" << 3 << 4 << "one<BR>two" << 10;
    // With an empty selection the link markup is inserted at the caret. The cursor lands at 56,
    // the end of the new text.
    QTest::newRow("link") << int(LegendEditAction::InsertLink) << "see " << 4 << 4
                          << "see <a class=a1 target=_blank href='http://URL'>TEXT</a>" << 56;
}

void LegendsTest::formatButtons()
{
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    const LegendEdit edit = LegendText_Apply(LegendEditAction(action), text, from, to);
    QTEST(edit.text, "expected");
    QTEST(edit.cursor, "cursor");
}

void LegendsTest::measuring_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("colour");

    // The pixel length is the width plus 12. At exactly 1900, the limit given, the colour stays
    // the normal one; 1901 changes it. Lines are 1900/710 = 2.676, shown as "2.7".
    QTest::newRow("1888 + 12 = 1900: normal") << 1888.0 << 1900 << "2.7"
                                              << "#154280";
    QTest::newRow("1889 + 12 = 1901: dark red") << 1889.0 << 1901 << "2.7"
                                                << "#960000";
    // 100.5 + 12 = 112.5 rounds to the even 112, and 112/710 = 0.158 shows as "0.2".
    QTest::newRow("half rounds to even") << 100.5 << 112 << "0.2"
                                         << "#154280";
    // 698 + 12 = 710 is exactly one line width and is shown as "1" with no decimal.
    QTest::newRow("whole number of lines") << 698.0 << 710 << "1"
                                           << "#154280";
}

void LegendsTest::measuring()
{
    QFETCH(double, width);
    const int pixels = LegendMeasure_Pixels(width);
    QTEST(pixels, "pixels");
    QTEST(LegendMeasure_Lines(pixels, QStringLiteral("710px")), "lines");
    QTEST(LegendLength_Colour(pixels, 1900, QStringLiteral("#154280")), "colour");
    // A width string with no number gives "?" instead of a division result.
    QCOMPARE(LegendMeasure_Lines(pixels, QStringLiteral("px")), QStringLiteral("?"));
}

void LegendsTest::numericReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QString>("decoded");
    // Encoding turns each non-ASCII character into a decimal reference and leaves ASCII, including
    // "<", as it stands. Decoding restores the original.
    QTest::newRow("accent, dash, less-than") << "Café – 3 < 4"
                                             << "Caf&#233; &#8211; 3 < 4"
                                             << "Café – 3 < 4";
    // A character above the basic plane becomes one reference, 128512, not two for its surrogate
    // pair.
    QTest::newRow("outside the basic plane") << "\U0001F600"
                                             << "&#128512;"
                                             << "\U0001F600";
    // References to ASCII characters that the user typed survive both directions, so "&#60;" is
    // never turned into a real "<".
    QTest::newRow("a reference the user wrote for < stays") << "&#60;b&#62;"
                                                            << "&#60;b&#62;"
                                                            << "&#60;b&#62;";
    QTest::newRow("ASCII only") << "plain <BR> text"
                                << "plain <BR> text"
                                << "plain <BR> text";
}

void LegendsTest::numericReferences()
{
    QFETCH(QString, text);
    QTEST(Text_NumericReferences(text, true), "encoded");
    QTEST(Text_NumericReferences(Text_NumericReferences(text, true), false), "decoded");
}

// --- Legend editor ----------------------------------------------------------------------

void LegendsTest::editorLoadsTheLinesInListOrder()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    // The editor reaches the application only through the services made from it. load() builds one
    // line per List1 row in list order.
    LegendEditor editor(LegendServices_Of(*s.app));
    editor.load();
    QCOMPARE(editor.lines().size(), 5);
    // Numbers are three digits with a leading blank, so " 001" is the first row.
    QCOMPARE(editor.lines().at(0).no, QStringLiteral(" 001"));
    QCOMPARE(editor.lines().at(4).file, QStringLiteral("e.jpg"));
    QCOMPARE(editor.lines().at(1).legend, QStringLiteral("Beta."));
    // The caption is the folder path in upper case followed by one blank.
    QCOMPARE(editor.caption(), s.app->File1.path().toUpper() + u' ');
    QVERIFY(editor.legendSaved() && editor.javaScriptUpdated());

    // With List1 emptied, a reload gives no lines. Selecting row 0 then fails, and saveLine with
    // no selected line leaves legendSaved true.
    s.app->List1.clear();
    editor.load();
    QVERIFY(editor.lines().isEmpty());
    QString box;
    QVERIFY(!editor.selectLine(0, box));
    editor.saveLine(QStringLiteral("nothing to save into"));
    QVERIFY(editor.legendSaved());
}

void LegendsTest::saveLineAndUpdateWriteTheLegends()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    LegendEditor editor(LegendServices_Of(*s.app));
    editor.load();
    QString box;
    // selectLine puts the line's legend into box and makes that line the edited one.
    QVERIFY(editor.selectLine(2, box));
    QCOMPARE(box, QStringLiteral("Gamma."));
    // boxEdited marks the box as changed. saveLine then stores into the record and into
    // jsLegendBlock but not into _jas.js, so javaScriptUpdated turns false while the file still
    // reads "Gamma.".
    editor.boxEdited();
    editor.saveLine(QStringLiteral("Gamma \"ray\"\r\nline two &é"));
    QVERIFY(editor.legendSaved());
    QVERIFY(!editor.javaScriptUpdated());
    QVERIFY(s.app->SlideshowChanged);
    const LegendEditor::Line& line = editor.lines().at(2);
    QVERIFY(line.stored);
    // CRLF becomes <BR> and double quotes become single; "&" and "é" are kept as typed in memory.
    QCOMPARE(line.legend, QStringLiteral("Gamma 'ray'<BR>line two &é"));
    QCOMPARE(s.legend("c.jpg"), line.legend);
    QVERIFY(s.app->ss.jsLegendBlock.contains(QStringLiteral("Gamma 'ray'<BR>line two &é")));
    QCOMPARE(s.jsLegend("c.jpg"), QStringLiteral("Gamma."));

    // updateAndClose writes _jas.js without a question because nothing is unsaved. The written
    // legend is entity-converted, so the test converts it back, turning &#233; into é, to compare.
    QVERIFY(editor.updateAndClose());
    QVERIFY(editor.javaScriptUpdated());
    QVERIFY(s.prompter.messages.isEmpty());
    const QString written = s.jsLegend("c.jpg");
    QCOMPARE(Text_ConvertEntities(written, false).replace(QStringLiteral("&#233;"), QStringLiteral("é")),
             QStringLiteral("Gamma 'ray'<BR>line two &é"));
    // Lines that were not edited are written unchanged.
    QCOMPARE(s.jsLegend("b.jpg"), QStringLiteral("Beta."));

    // Opened again, the slideshow holds the edited legend.
    Session again;
    // A second session on the same folder reads the slideshow back from disk. The legend it reads
    // carries a full stop at the end that the in-memory legend did not have.
    again.folder = s.folder;
    again.app->File1.setPath(s.folder);
    again.app->ImageFileRecords = {ImageFileRecord()};
    QVERIFY(SlideShowProject_Open(*again.app, again.app->File1.path()) && JavaFileList_Load(*again.app));
    QCOMPARE(again.legend("c.jpg"), QStringLiteral("Gamma 'ray'<BR>line two &é."));
}

void LegendsTest::typingWithoutAClickIsAnUnsavedEdit()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    LegendEditor editor(LegendServices_Of(*s.app));
    editor.load();
    QString box;
    QVERIFY(editor.selectLine(0, box));
    // The box is changed but saveLine is not called, so moving to row 1 is refused with a critical
    // warning. The edited line stays 0 and the box keeps "Alpha.".
    editor.boxEdited(); // typed, never clicked
    QVERIFY(!editor.selectLine(1, box));
    QCOMPARE(s.prompter.titles(), QStringList{" WARNING!"});
    QCOMPARE(s.prompter.messages.at(0).text, QStringLiteral("The edited text is NOT saved!"));
    QCOMPARE(s.prompter.messages.at(0).icon, Prompter::Icon::Critical);
    QCOMPARE(editor.editedId(), 0);
    QCOMPARE(box, QStringLiteral("Alpha."));

    s.prompter.clear();
    // Closing is refused too while the edit is unsaved.
    QVERIFY(!editor.updateAndClose());
    QCOMPARE(s.prompter.titles(), QStringList{" WARNING!"});
}

void LegendsTest::closingQuestions_data()
{
    // unsaved leaves a changed box without saving; stored saves a line without writing the file.
    // answers are queued for the prompter, titles are the questions expected in order, and closes
    // is what queryClose returns.
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("closes");

    using A = Prompter::Answer;
    // With nothing changed, queryClose closes without asking.
    QTest::newRow("nothing edited") << false << false << QList<A>{} << QStringList{} << true;
    QTest::newRow("unsaved, OK") << true << false << QList<A>{A::Ok} << QStringList{" UNSAVED LEGENDS !"}
                                 << true;
    QTest::newRow("unsaved, Cancel") << true << false << QList<A>{A::Cancel}
                                     << QStringList{" UNSAVED LEGENDS !"} << false;
    QTest::newRow("stored, not written, OK")
        << false << true << QList<A>{A::Ok} << QStringList{" JAVASCRIPT NOT UPDATED !"} << true;
    QTest::newRow("stored, not written, Cancel")
        << false << true << QList<A>{A::Cancel} << QStringList{" JAVASCRIPT NOT UPDATED !"} << false;
    // Each condition asks its own question in turn. OK to the first leads to the second, and
    // Cancel there keeps the editor open.
    QTest::newRow("both, OK then Cancel")
        << true << true << QList<A>{A::Ok, A::Cancel}
        << QStringList{" UNSAVED LEGENDS !", " JAVASCRIPT NOT UPDATED !"} << false;
}

void LegendsTest::closingQuestions()
{
    QFETCH(bool, unsaved);
    QFETCH(bool, stored);
    QFETCH(QList<Prompter::Answer>, answers);
    Session s;
    QVERIFY(s.load(FiveImages()));
    const QString jsBefore = s.jsText();
    LegendEditor editor(LegendServices_Of(*s.app));
    editor.load();
    QString box;
    QVERIFY(editor.selectLine(1, box));
    if (stored)
        editor.saveLine(QStringLiteral("Stored."));
    if (unsaved)
        editor.boxEdited();
    // Answers go into the queue before queryClose, which takes them in order of its questions.
    for (Prompter::Answer a : answers)
        s.prompter.answers.enqueue(a);
    QTEST(editor.queryClose(), "closes");
    QTEST(s.prompter.titles(), "titles");
    for (const FakePrompter::Message& m : s.prompter.messages) {
        QCOMPARE(m.icon, Prompter::Icon::Warning);
        QCOMPARE(m.buttons, Prompter::Buttons::OkCancel);
    }
    if (!s.prompter.messages.isEmpty() && unsaved)
        QCOMPARE(
            s.prompter.messages.at(0).text,
            QStringLiteral("Changes to one or more legends have not been saved!\r\n\r\nOK:\tQuit without "
                           "saving changes...\r\nCANCEL:\tContinue editing legends..."));
    // Whatever the answers, queryClose never writes _jas.js.
    QCOMPARE(s.jsText(), jsBefore);
}

void LegendsTest::copyToAllRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checked");
    // All three rows get the same refusal: blank text, the text "legend.", or no checked line. The
    // legends stay unchanged in every case.
    QTest::newRow("blank text") << "" << true;
    QTest::newRow("the default legend") << "legend." << true;
    QTest::newRow("nothing checked") << "New legend." << false;
}

void LegendsTest::copyToAllRefused()
{
    QFETCH(QString, text);
    QFETCH(bool, checked);
    Session s;
    QVERIFY(s.load(FiveImages()));
    LegendEditor editor(LegendServices_Of(*s.app));
    editor.load();
    if (checked)
        editor.checkAll();
    editor.copyToAll(text);
    QCOMPARE(s.prompter.titles(), QStringList{" WARNING !"});
    QCOMPARE(s.prompter.messages.at(0).text,
             QStringLiteral(
                 "Unable to copy the legend when the text field is blank - or if none of the list items "
                 "are checked."));
    QCOMPARE(s.legend("a.jpg"), QStringLiteral("Alpha."));
}

void LegendsTest::copyToAllStoresOnCheckedLines()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    LegendEditor editor(LegendServices_Of(*s.app));
    editor.load();
    editor.setChecked(1, true);
    editor.setChecked(3, true);
    // Cancel to the confirmation leaves the checked images' legends as they were.
    s.prompter.answers.enqueue(Prompter::Answer::Cancel);
    editor.copyToAll(QStringLiteral("Shared\r\nlegend."));
    QCOMPARE(s.legend("b.jpg"), QStringLiteral("Beta."));

    s.prompter.clear();
    // With no answer queued the confirmation is accepted here, and the text is stored on every
    // checked line.
    editor.copyToAll(QStringLiteral("Shared\r\nlegend."));
    QCOMPARE(s.prompter.titles(), QStringList{" WARNING !"});
    QCOMPARE(
        s.prompter.messages.at(0).text,
        QStringLiteral("Are you sure you want to copy this legend to all CHECKED images in the list?\r\n\r\n"
                       "Please note that this operation is irreversible!\r\n"));
    QCOMPARE(s.legend("b.jpg"), QStringLiteral("Shared<BR>legend."));
    QCOMPARE(s.legend("d.jpg"), QStringLiteral("Shared<BR>legend."));
    QCOMPARE(s.legend("c.jpg"), QStringLiteral("Gamma."));
    for (const LegendEditor::Line& line : editor.lines()) {
        QVERIFY(!line.checked);
        QCOMPARE(line.stored, line.id == 1 || line.id == 3);
    }
    // The stored copies reach _jas.js only through updateAndClose.
    QVERIFY(editor.updateAndClose());
    QCOMPARE(s.jsLegend("d.jpg"), QStringLiteral("Shared<BR>legend."));
}

void LegendsTest::insertBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("told");
    // Breaks count both <BR> and CRLF. Five lines (three <BR> and one CRLF) still allow a break;
    // six lines refuse it with a "TOO MANY LINES" warning.
    QTest::newRow("count 5 still accepts a break") << "1<BR>2<BR>3<BR>4\r\n5" << true << false;
    QTest::newRow("count 6 refuses it") << "1<BR>2<BR>3<BR>4<BR>5\r\n6" << false << true;
}

void LegendsTest::insertBreak()
{
    QFETCH(QString, text);
    Session s;
    // No slideshow is loaded; insertBreakAllowed only needs the text and the prompter.
    LegendEditor editor(LegendServices_Of(*s.app));
    QTEST(editor.insertBreakAllowed(text), "allowed");
    QFETCH(bool, told);
    QCOMPARE(s.prompter.titles(), told ? QStringList{" TOO MANY LINES !"} : QStringList{});
}

void LegendsTest::sortingByAColumnTwiceReverses()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    LegendEditor editor(LegendServices_Of(*s.app));
    editor.load();
    const auto files = [&editor] {
        QStringList f;
        for (const auto& l : editor.lines())
            f.append(l.file);
        return f;
    };
    // Column 2 sorts by legend. A second sort on the same column reverses the order and a third
    // restores it. Column 0 brings back the list order a to e.
    editor.sortBy(2); // by legend: Alpha Beta Delta Epsilon Gamma
    QCOMPARE(files(), (QStringList{"a.jpg", "b.jpg", "d.jpg", "e.jpg", "c.jpg"}));
    editor.sortBy(2);
    QCOMPARE(files(), (QStringList{"c.jpg", "e.jpg", "d.jpg", "b.jpg", "a.jpg"}));
    editor.sortBy(2);
    QCOMPARE(files(), (QStringList{"a.jpg", "b.jpg", "d.jpg", "e.jpg", "c.jpg"}));
    editor.sortBy(0);
    QCOMPARE(files(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    // The edited line follows its image, wherever the sort puts it.
    QString box;
    // Row 2 is c.jpg. After sorting, rowOf finds the edited line by its id, so saveLine still
    // writes to c.jpg.
    QVERIFY(editor.selectLine(2, box));
    editor.sortBy(0);
    QCOMPARE(editor.rowOf(editor.editedId()), 2);
    editor.saveLine(QStringLiteral("Sorted."));
    QCOMPARE(s.legend("c.jpg"), QStringLiteral("Sorted."));
}

// --- Inserting new images -----------------------------------------------------------------

void LegendsTest::insertTable_data()
{
    // position is 0 in front, 1 behind or 2 mid, and order is 0 ascending or 1 descending.
    // expected is the new List1 and selected the List1 rows that end up selected, which are the
    // inserted ones.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("selected");

    // The slideshow holds b and d; c, e and f are inserted (MID before d).
    QTest::newRow("in front, ascending")
        << 0 << 0 << QStringList{"c.jpg", "e.jpg", "f.jpg", "b.jpg", "d.jpg"} << QList<int>{0, 1, 2};
    QTest::newRow("in front, descending")
        << 0 << 1 << QStringList{"f.jpg", "e.jpg", "c.jpg", "b.jpg", "d.jpg"} << QList<int>{0, 1, 2};
    QTest::newRow("behind, ascending")
        << 1 << 0 << QStringList{"b.jpg", "d.jpg", "c.jpg", "e.jpg", "f.jpg"} << QList<int>{2, 3, 4};
    QTest::newRow("behind, descending")
        << 1 << 1 << QStringList{"b.jpg", "d.jpg", "f.jpg", "e.jpg", "c.jpg"} << QList<int>{2, 3, 4};
    QTest::newRow("mid, ascending") << 2 << 0 << QStringList{"b.jpg", "c.jpg", "e.jpg", "f.jpg", "d.jpg"}
                                    << QList<int>{1, 2, 3};
    QTest::newRow("mid, descending") << 2 << 1 << QStringList{"b.jpg", "f.jpg", "e.jpg", "c.jpg", "d.jpg"}
                                     << QList<int>{1, 2, 3};
}

void LegendsTest::insertTable()
{
    QFETCH(int, position);
    QFETCH(int, order);
    Session s;
    SlideshowFixture f;
    f.images = {"b.jpg", "d.jpg"};
    QVERIFY(s.load(f));
    for (const char* extra : {"c.jpg", "e.jpg", "f.jpg"})
        QFile(s.folder + "b.jpg").copy(s.folder + QLatin1String(extra));
    // The comparison selects in File1 the files not in the slideshow: c, e and f.
    FileLists_Compare(*s.app); // the new files are the selected, not included ones
    s.prompter.clear();
    const QString jsBefore = s.jsText();

    // The third field is the mid insertion index. Index 1 puts the new files before d.jpg. The
    // last field false lets the insert go on.
    FixedAsker asker({position, order, 1, false});
    JavaScript_InsertFiles(*s.app, asker);

    // The options window is asked once, and then a confirmation names the count, the order and the
    // position.
    QCOMPARE(asker.asked, 1);
    QCOMPARE(s.prompter.titles(), QStringList{" INSERT IMAGES !"});
    const QString where = position == 0   ? "at start of the image list"
                          : position == 1 ? "at end of the image list"
                                          : "in the middle of the image list";
    QCOMPARE(s.prompter.messages.at(0).text,
             QStringLiteral("You are about to insert 3 images ") +
                 (order ? " in descending order " : " in ascending order ") + where +
                 " of the current SlideShow !\r\n\r\nClick Ok to continue or Cancel to skip inserting.");
    QTEST(s.app->List1.items(), "expected");
    QTEST(s.app->List1.selectedRows(), "selected");
    // The inserted files are cleared from the File1 selection.
    QCOMPARE(s.app->File1.selectedCount(), 0);
    for (const char* name : {"c.jpg", "e.jpg", "f.jpg"}) {
        // Each inserted image gets the legend "legend." and is marked InJavaScript.
        QCOMPARE(s.legend(QLatin1String(name)), QStringLiteral("legend."));
        QVERIFY(s.app->ImageFileRecords.at(ImageFileList_IndexOf(*s.app, QLatin1String(name))).InJavaScript);
    }
    // The new entries go into jsLegendBlock in memory, while _jas.js keeps its earlier text.
    QVERIFY(s.app->ss.jsLegendBlock.contains(QStringLiteral("[\"e.jpg\",\"legend.")));
    QVERIFY(s.app->SlideshowChanged);
    QCOMPARE(s.jsText(), jsBefore);
    // The status line counts the inserted images.
    QCOMPARE(s.app->InfoLine.text(),
             QStringLiteral(" IMAGE FILES: Total = 5    In JavaScript = 5  Not Included = 0"));
}

// File1 row 1 is b.jpg, which is already in the slideshow. The statistics count it as already
// present.
void LegendsTest::insertAFileAlreadyInTheSlideshow()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    s.app->File1.selectAll(false);
    s.app->File1.setSelected(1, true);
    const InsertStatistics stats = InsertStatistics_Get(*s.app);
    QCOMPARE(stats.already, 1);
    FixedAsker asker({InsertBehind, InsertAscending, 0, false});
    JavaScript_InsertFiles(*s.app, asker);
    // Inserting behind still appends a second b.jpg entry, and the existing legend is kept.
    QCOMPARE(s.app->List1.items(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "b.jpg"}));
    QCOMPARE(s.legend("b.jpg"), QStringLiteral("Beta."));
}

void LegendsTest::insertKeepsALegendFromAnEarlierRemoval()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    s.selectJava({2});
    // Removing c.jpg from List1 keeps its record. The following comparison selects it in File1, at
    // row 2.
    JavaScript_RemoveFile(*s.app, QString());
    QCOMPARE(s.app->List1.items(), (QStringList{"a.jpg", "b.jpg", "d.jpg", "e.jpg"}));
    QCOMPARE(s.app->File1.selectedRows(), QList<int>{2}); // the comparison selects the removed file
    s.prompter.clear();

    // Index 2 puts c.jpg back between b.jpg and d.jpg, and its earlier legend "Gamma." returns
    // instead of "legend.".
    FixedAsker asker({InsertMid, InsertAscending, 2, false});
    JavaScript_InsertFiles(*s.app, asker);
    QCOMPARE(s.app->List1.items(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    QCOMPARE(s.legend("c.jpg"), QStringLiteral("Gamma."));
}

void LegendsTest::insertWithAMissingFileInsertsNothing()
{
    // A name with two blanks in a row was once cleaned to one blank by the
    // name look-up and then not found, which stopped the insert. Names are now
    // looked up exactly first: both files go in, each by its own name.
    Session s;
    SlideshowFixture f;
    f.images = {"a.jpg", "b.jpg"};
    QVERIFY(s.load(f));
    // The two new files, x.jpg and a name with two blanks in a row, are both selected by the
    // comparison.
    QFile(s.folder + "a.jpg").copy(s.folder + "x.jpg");
    QFile(s.folder + "a.jpg").copy(s.folder + "z  z.jpg");
    FileLists_Compare(*s.app);
    QCOMPARE(s.app->File1.selectedCount(), 2);
    s.prompter.clear();

    FixedAsker asker({InsertInFront, InsertAscending, 0, false});
    JavaScript_InsertFiles(*s.app, asker);

    // Both files are inserted in front under their exact names, and no not-found warning is shown.
    QCOMPARE(s.app->List1.items(), (QStringList{"x.jpg", "z  z.jpg", "a.jpg", "b.jpg"}));
    QVERIFY(!s.prompter.titles().contains(QStringLiteral(" IMAGE FILE NOT FOUND !")));
    QVERIFY(s.app->SlideshowChanged);
}

void LegendsTest::insertWithoutSelectionOrCancelled()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    // With nothing selected in File1 the asker is never consulted, and a warning is shown instead.
    s.app->File1.selectAll(false);
    FixedAsker asker({InsertInFront, InsertAscending, 0, false});
    JavaScript_InsertFiles(*s.app, asker);
    QCOMPARE(asker.asked, 0);
    QCOMPARE(s.prompter.titles(), QStringList{" IMAGE FILES NOT SELECTED !"});

    s.prompter.clear();
    s.app->File1.setSelected(0, true);
    // A choice whose last field is true closes the thumbnails once and stops without a message or
    // an insert.
    FixedAsker cancel({InsertInFront, InsertAscending, 0, true});
    JavaScript_InsertFiles(*s.app, cancel);
    QCOMPARE(cancel.closed, 1);
    QVERIFY(s.prompter.messages.isEmpty());
    QCOMPARE(s.app->List1.count(), 5);

    // A Cancel answer to the confirmation also leaves the list at five entries.
    s.prompter.answers.enqueue(Prompter::Answer::Cancel);
    JavaScript_InsertFiles(*s.app, asker);
    QCOMPARE(s.app->List1.count(), 5);
}

void LegendsTest::insertStatistics()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    s.app->File1.selectAll(false);
    // Rows 0, 1 and 3 are three files in two separate runs, so the text says "2 blocks" and uses
    // the warning colour. With row 3 dropped, the two files form one block in the normal colour.
    for (int i : {0, 1, 3})
        s.app->File1.setSelected(i, true);
    InsertStatistics stats = InsertStatistics_Get(*s.app);
    QCOMPARE(stats.text, QStringLiteral("3   -   In 2  blocks !"));
    QCOMPARE(stats.colour, QStringLiteral("#960000"));
    s.app->File1.setSelected(3, false);
    stats = InsertStatistics_Get(*s.app);
    QCOMPARE(stats.text, QStringLiteral("2   -   In 1  block"));
    QCOMPARE(stats.colour, QStringLiteral("#154280"));
    // The first box depends on the position and the flag. An unknown position such as 7 gives -1.
    QCOMPARE(InsertInfo_FirstBox(InsertInFront, false), 1);
    QCOMPARE(InsertInfo_FirstBox(InsertInFront, true), 13);
    QCOMPARE(InsertInfo_FirstBox(InsertMid, true), 17);
    QCOMPARE(InsertInfo_FirstBox(InsertBehind, false), 9);
    QCOMPARE(InsertInfo_FirstBox(7, false), -1);
}

void LegendsTest::insertPointShowsTheNeighbours()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    // Mid at 0 is the same as adding in front: there is no upper neighbour and a.jpg is below.
    InsertPointView view = InsertPoint_Show(*s.app, InsertMid, 0);
    QVERIFY(view.addInFront && !view.insertMid && view.upperFile.isEmpty());
    QCOMPARE(view.lowerFile, QStringLiteral("a.jpg"));
    // Moving with false steps the point down from 0 to 1. Showing it at 1 places it between a.jpg
    // and b.jpg and selects List1 row 1.
    QCOMPARE(InsertPoint_Move(*s.app, false), 1);
    view = InsertPoint_Show(*s.app, InsertMid, 1);
    QVERIFY(view.insertMid && !view.addInFront);
    QCOMPARE(view.upperFile, QStringLiteral("a.jpg"));
    QCOMPARE(view.lowerFile, QStringLiteral("b.jpg"));
    QCOMPARE(s.app->List1.selectedRows(), QList<int>{1});
    // An index past the list is brought back to 4, the last row of the five.
    view = InsertPoint_Show(*s.app, InsertMid, 99);
    QCOMPARE(view.insertIndex, 4);
    // Behind puts the last image, e.jpg, above and nothing below.
    view = InsertPoint_Show(*s.app, InsertBehind, 2);
    QCOMPARE(view.upperFile, QStringLiteral("e.jpg"));
    QVERIFY(view.lowerFile.isEmpty() && view.addBehind);
    // The label is the name in upper case with one blank on each side.
    QCOMPARE(InsertPoint_Label("e.jpg"), QStringLiteral(" E.JPG "));
}

// --- Single image window ------------------------------------------------------------------

void LegendsTest::acceptAndCloseStoresAFullStop()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    QString text;
    bool edited = false;
    // With edited false the empty text is stored without a question, and both the record and the
    // file get the legend ".".
    QVERIFY(SingleImage_Accept(*s.app, "b.jpg", text, edited));
    QVERIFY(s.prompter.messages.isEmpty()); // no click into the box: no question
    QCOMPARE(s.legend("b.jpg"), QStringLiteral("."));
    QCOMPARE(s.jsLegend("b.jpg"), QStringLiteral("."));

    text = QStringLiteral("Changed \"x\"\r\nline ");
    edited = true;
    // Once edited, an overwrite question comes first. No keeps the old legend, returns false and
    // leaves edited true.
    s.prompter.answers.enqueue(Prompter::Answer::No);
    QVERIFY(!SingleImage_Accept(*s.app, "b.jpg", text, edited));
    QCOMPARE(s.prompter.titles(), QStringList{" OVERWRITE WARNING !"});
    QCOMPARE(s.legend("b.jpg"), QStringLiteral("."));
    QVERIFY(edited);
    // With no answer queued the overwrite goes ahead. edited is cleared, the trailing blank is
    // dropped and a full stop is added.
    QVERIFY(SingleImage_Accept(*s.app, "b.jpg", text, edited));
    QVERIFY(!edited);
    QCOMPARE(s.legend("b.jpg"), QStringLiteral("Changed 'x'<BR>line."));
}

void LegendsTest::legendPageGoesToTheCacheFolder()
{
    Session s;
    QVERIFY(s.load(FiveImages()));
    QString error;
    // The page for b.jpg is written to the cache folder. An empty path means failure, and the
    // reason is in error.
    const QString path = LegendPage_Write(*s.app, "b.jpg", QStringLiteral("Café – 3 < 4"), &error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));
    QVERIFY(path.startsWith(Paths_CacheFolder()));
    const QByteArray bytes = readBytes(path);
    // The page uses CRLF lines. Non-ASCII characters become decimal references, "<" becomes &lt;,
    // and the file name appears upper case in the FileInfo suffix.
    QVERIFY(bytes.startsWith(
        "<HTML><HEAD></HEAD><BODY>\r\n<font style=\"font-family:Verdana;font-size: 11px;\">\r\n"
        "Caf&#233; &#8211; 3 &lt; 4<br><font style='font-size:10px'><i>FileInfo: </i><b>B.JPG</b>"
        "<i>, "));
    QVERIFY(bytes.endsWith("</i></font>\r\n</BODY></HTML>\r\n"));
}

void LegendsTest::selectByNameKeepsTheFirstRun()
{
    ListModel list;
    list.setItems({"a", "b", "c", "d", "e"});
    list.setSelected(3, true);
    // Matching ignores case. Without the add flag the old selection of row 3 is dropped and only
    // "b" stays selected.
    FileList_SelectByName(list, "B", false);
    QCOMPARE(list.selectedRows(), QList<int>{1});
    // With the add flag, "c" joins the run next to "b".
    FileList_SelectByName(list, "c", true);
    QCOMPARE(list.selectedRows(), (QList<int>{1, 2}));
    // Here "e", which is not next to the run, is not added, so the selection stays rows 1 and 2.
    FileList_SelectByName(list, "e", true);
    QCOMPARE(list.selectedRows(), (QList<int>{1, 2}));
}

void LegendsTest::legendPageShowsTheWholeLegend_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("shown");
    // A "<" that does not start a tag is shown as it stands, and CRLF appears as a line break.
    QTest::newRow("less-than before a digit")
        << QStringLiteral("5 < 6 \u20ac\r\nPhoto by Anna") << QStringLiteral("5 < 6 \u20ac\nPhoto by Anna");
    QTest::newRow("less-than at the end") << QStringLiteral("a <") << QStringLiteral("a <");
    // "<<b>" keeps the first "<" as text and treats the rest as a bold tag, so the page reads "x
    // <y".
    QTest::newRow("less-than before a blank and a tag")
        << QStringLiteral("x <<b>y</b>") << QStringLiteral("x <y");
    QTest::newRow("tags stay tags") << QStringLiteral("<b>bold</b> and <i>it</i>")
                                    << QStringLiteral("bold and it");
}

void LegendsTest::legendPageShowsTheWholeLegend()
{
    QFETCH(QString, edit);
    QFETCH(QString, shown);
    Session s;
    QVERIFY(s.load(FiveImages()));
    QTextDocument page;
    page.setHtml(LegendPage_Text(*s.app, QStringLiteral("a.jpg"), edit));
    // QTextDocument gives a <br> as U+2028 in plain text. It is replaced by '\n' before comparing.
    // startsWith is used because the FileInfo suffix follows the legend.
    const QString text = page.toPlainText().replace(QChar(0x2028), u'\n');
    QVERIFY2(text.startsWith(shown), qPrintable(text));
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(LegendsTest)
#include "tst_legends.moc"
