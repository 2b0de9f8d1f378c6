/*
 * Tests the routine that updates a slideshow's system files: the helper that swaps one tagged line
 * in a text, and SystemFiles_Update, which rewrites the in-memory page and the column style sheet
 * and stores layout settings. Tests also cover ColumnCss_Write, AutoStopLeft_Compute and
 * SystemFiles_UpdateOrReport. Most tests build a Loaded fixture over a TestEnv folder, run the
 * update, then compare the page text, the sheet's bytes, the info line, the changed flag and the
 * prompter's messages with fixed expectations. The same fixture values run through every test, so
 * expected results such as the Auto/Stop position are fixed numbers derived from them.
 */
#include "app/appstate.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "fakeprompter.h"
#include "slideshow/updatesystemfiles.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Pages and sheets are joined with CR LF, so every expected text uses the same separator.
const QString kCrLf = QStringLiteral("\r\n");
// Eleven tab characters: the indent the update puts in front of each style sheet line it rewrites.
const QString k11 = QString(11, u'\t');

// Builds a page of count lines, "<p>line N</p>" by default, with fixed content at the indexes the
// update rewrites. Index i holds line i + 1.
QStringList pageLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines.append(QStringLiteral("<p>line %1</p>").arg(i));
    lines[0] = QStringLiteral("<!DOCTYPE html>");
    lines[1] = QStringLiteral("  <html lang=\"en\"> <!-- [009] is no tag here -->  ");
    if (count >= 25) {
        lines[5] = QStringLiteral("<title>Old</title>");
        lines[8] = QStringLiteral("@import url(\"_layout/jas_1-col.css\")");
        lines[13] = QStringLiteral("<p>Bl&aring;b\u00e6r</p>");
        lines[16] = QStringLiteral("<!--Img=old.jpg-->");
        lines[17] = QStringLiteral("<!--Bgr=old_bg.jpg-->");
        lines[21] = QStringLiteral("Old subtitle");
        lines[24] = QStringLiteral("Old copyright");
    }
    return lines;
}

const QStringList kCssIn{
    QString(),
    QStringLiteral("body {"),
    QStringLiteral("\t\tleft:\t172px;/*LegendLeftValue_G*/"),
    QStringLiteral("  width: 500px;/*LegendWidthValue_G*/"),
    QStringLiteral("\tfont-size:\t\t12px;/*LegendFontSizeValue_G*/"),
    QStringLiteral("color:\t#000;/*LegendColorHexValue_G*/"),
    QStringLiteral("#SUBTITLE {top:\t1px;/*MaximumImageHeight_G SUBTITLE*/"),
    QStringLiteral("color:\t#111111;}/*TitleColorHexValue_G SUBTITLE*/"),
    QStringLiteral("top:\t2px;/*MaximumImageHeight_G COPYRIGHT*/"),
    QStringLiteral("left:\t1px;/*AutoStopLeft_G COPYRIGHT*/"),
    QStringLiteral("color:\t#222222;/*TitleColorHexValue_G COPYRIGHT*/"),
    QStringLiteral("left:\t1px;/*AutoStopLeft_G AUTOSTOP*/"),
    QStringLiteral("color: #333333;/*TitleColorHexValue_G*/"),
    QStringLiteral("#nav a {  color: #000000;}/*NavigationColorHexValue_G*/"),
    QStringLiteral("}"),
    QString(),
};

// The sheet the update must leave behind. The empty first and last lines are gone. Each marked
// line it rewrites gets the k11 indent, four tabs before the new value (three after font-size) and
// the values from the Loaded fixture. The LegendLeftValue line and the untargeted
// TitleColorHexValue line stay as they were. The navigation line keeps its layout and only its
// colour changes.
const QStringList kCssOut{
    QStringLiteral("body {"),
    QStringLiteral("\t\tleft:\t172px;/*LegendLeftValue_G*/"),
    k11 + QStringLiteral("  width: \t\t\t\t710px;/*LegendWidthValue_G*/"),
    k11 + QStringLiteral("font-size:\t\t\t10px;/*LegendFontSizeValue_G*/"),
    k11 + QStringLiteral("color:\t\t\t\t#505050;/*LegendColorHexValue_G*/"),
    k11 + QStringLiteral("#SUBTITLE {top:\t\t\t\t780px;/*MaximumImageHeight_G SUBTITLE*/"),
    k11 + QStringLiteral("color:\t\t\t\t#0000D2;}/*TitleColorHexValue_G SUBTITLE*/"),
    k11 + QStringLiteral("top:\t\t\t\t780px;/*MaximumImageHeight_G COPYRIGHT*/"),
    k11 + QStringLiteral("left:\t\t\t\t912px;/*AutoStopLeft_G COPYRIGHT*/"),
    k11 + QStringLiteral("color:\t\t\t\t#0000D2;/*TitleColorHexValue_G COPYRIGHT*/"),
    k11 + QStringLiteral("left:\t\t\t\t912px;/*AutoStopLeft_G AUTOSTOP*/"),
    QStringLiteral("color: #333333;/*TitleColorHexValue_G*/"),
    QStringLiteral("#nav a {  color: #FFFF00;}/*NavigationColorHexValue_G*/"),
    QStringLiteral("}"),
};

// Produces the file bytes for a list of lines: each line followed by CR LF, including the last,
// encoded as Latin-1.
QByteArray joinedFile(const QStringList& lines)
{
    return (lines.join(kCrLf) + kCrLf).toLatin1();
}

// A loaded slideshow with three columns and the layout the editor would hand
// over.
struct Loaded
{
    FakePrompter prompter;
    AppState app{prompter};
    QString layout;

    // Writes kCssIn as the three-column sheet in show/_layout and fills the app state with the
    // values each test expects to see in the rewritten files.
    Loaded(const TestEnv& env, const QStringList& page)
    {
        layout = env.makeFolder(QStringLiteral("show/_layout")) + u'/';
        env.writeFile(QStringLiteral("show/_layout/jas_3-col.css"), joinedFile(kCssIn));
        app.ss.SlideshowFolder = env.root() + QStringLiteral("/show/");
        app.ss.LayoutFolder = layout;
        // The page starts with one empty line and ends with two. The expected results compare
        // against text without them, so the update removes that outer blank space, even when it
        // fails.
        app.ss.PHPtext = kCrLf + page.join(kCrLf) + kCrLf + kCrLf;
        app.NumberOfColumns = 3;
        // The replacement texts carry outer spaces and non-ASCII characters. The update must trim
        // them and turn the characters into HTML entities: " New Title æ" becomes "New Title
        // &aelig;".
        app.frmPHP.txtReplace[0] = QStringLiteral(" New Title \u00e6");
        app.frmPHP.txtReplace[1] = QStringLiteral(" Sub \u00a9 2024 ");
        app.frmPHP.txtReplace[2] = QStringLiteral(" (c) Me");
        app.BackgroundGradientImageJpg = QStringLiteral("gradient_blue.jpg");
        app.BackgroundGradientJpg = QStringLiteral("background_gradient_blue.jpg");
        app.NavigationColorHexValue = QStringLiteral("#FFFF00");
        app.TitleColorHexValue = QStringLiteral("#0000D2");
        app.LegendWidthValue = QStringLiteral("710px");
        app.LegendLeftValue = QStringLiteral("172px");
        app.LegendFontSizeValue = QStringLiteral("10px");
        app.LegendColorHexValue = QStringLiteral("#505050");
        // Worked example for the Auto/Stop buttons: legend left 172 plus legend width 710 gives
        // 882, and the tests expect 912px, thirty more.
        app.MaximumImageHeight = QStringLiteral("780px");
    }

    // Full path of the sheet that matches NumberOfColumns = 3.
    QString css() const { return layout + QStringLiteral("jas_3-col.css"); }
};

// The page as the update should leave a 43-line pageLines page, with firstLine in place of the
// first line so callers can state the protection include they expect.
QStringList updatedPage(const QString& firstLine)
{
    QStringList lines = pageLines(43);
    lines[0] = firstLine;
    lines[1] = lines[1].trimmed();
    // The title comes from txtReplace[0], trimmed, with æ written as &aelig;.
    lines[5] = QStringLiteral("<title>New Title &aelig;</title>");
    // The import switches from the one-column sheet to jas_3-col.css because the fixture sets
    // three columns.
    lines[8] = QStringLiteral("@import url(\"_layout/jas_3-col.css\")");
    // The å that is already an entity stays as it is, while the raw æ elsewhere on the page is
    // encoded: the update encodes the whole page, not only the lines it replaces.
    lines[13] = QStringLiteral("<p>Bl&aring;b&aelig;r</p>");
    // The Img and Bgr markers take BackgroundGradientImageJpg and BackgroundGradientJpg from the
    // fixture.
    lines[16] = QStringLiteral("<!--Img=gradient_blue.jpg-->");
    lines[17] = QStringLiteral("<!--Bgr=background_gradient_blue.jpg-->");
    lines[21] = QStringLiteral("Sub &copy; 2024");
    lines[24] = QStringLiteral("(c) Me");
    return lines;
}

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT

  private slots:
    void taggedLineReplace_data();
    void taggedLineReplace();
    void updateRewritesPageAndStyleSheet_data();
    void updateRewritesPageAndStyleSheet();
    void updateTwiceGivesTheSameFiles();
    void updateOfShortPageKeepsThePage();
    void halfPixelLegendMovesTheButtons();
    void failedUpdateIsTold();
    void updateStopsOnBrokenStyleSheet_data();
    void updateStopsOnBrokenStyleSheet();
    void columnCssWrite();
};

// Rows for TaggedLine_Replace(tagged, n, line, encode): a text whose lines start with [NNN] tags,
// the tag number to replace, the new line and whether to HTML-encode it.
void TestUpdate::taggedLineReplace_data()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("encode");
    QTest::addColumn<QString>("result");
    // No trailing CR LF on the last line. Every successful row nevertheless expects the result to
    // end in an extra CR LF pair after the final line's own break.
    const QString abc = QStringLiteral("[001]a\r\n[002]b\r\n[003]c");
    QTest::newRow("middle") << abc << 2 << QStringLiteral("[002]X\r\n") << false
                            << QStringLiteral("[001]a\r\n[002]X\r\n[003]c\r\n\r\n");
    QTest::newRow("first") << abc << 1 << QStringLiteral("[001]X\r\n") << false
                           << QStringLiteral("[001]X\r\n[002]b\r\n[003]c\r\n\r\n");
    // The replaced line is the last, so the replacement runs to the end of the text. It brings its
    // own CR LF, and the result ends with three line breaks.
    QTest::newRow("last runs to the end") << abc << 3 << QStringLiteral("[003]X\r\n") << false
                                          << QStringLiteral("[001]a\r\n[002]b\r\n[003]X\r\n\r\n\r\n");
    // A tag number with no line, or text without tags, gives an empty string rather than the input
    // unchanged.
    QTest::newRow("no such line") << abc << 4 << QStringLiteral("[004]X\r\n") << false << QString();
    QTest::newRow("not tagged") << QStringLiteral("plain") << 1 << QStringLiteral("[001]X\r\n") << false
                                << QString();
    // Encoding turns æ into &aelig; and © into &copy; and leaves plain ASCII such as @ alone.
    QTest::newRow("encoded") << abc << 2 << QStringLiteral("[002]\u00e6 \u00a9 @\r\n") << true
                             << QStringLiteral("[001]a\r\n[002]&aelig; &copy; @\r\n[003]c\r\n\r\n");
    QTest::newRow("tag quoted in a line")
        << QStringLiteral("[001]see [002] and [003]\r\n[002]b\r\n[003]c") << 2 << QStringLiteral("[002]X\r\n")
        << false << QStringLiteral("[001]see [002] and [003]\r\n[002]X\r\n[003]c\r\n\r\n");
}

void TestUpdate::taggedLineReplace()
{
    QFETCH(QString, tagged);
    QFETCH(int, n);
    QFETCH(QString, line);
    QFETCH(bool, encode);
    QFETCH(QString, result);
    QCOMPARE(TaggedLine_Replace(tagged, n, line, encode), result);
}

void TestUpdate::updateRewritesPageAndStyleSheet_data()
{
    QTest::addColumn<bool>("isProtected");
    QTest::addColumn<QString>("firstIn");
    QTest::addColumn<QString>("firstOut");
    const QString doc = QStringLiteral("<!DOCTYPE html>");
    // Two include forms for a protected page: one for a login file in the same folder, and one for
    // a login file one folder up.
    const QString include = QStringLiteral("<?php include(\"login.txt\"); ?>");
    const QString upInclude = QStringLiteral("<?php include(\"../login.txt\"); ?>");
    QTest::newRow("open page") << false << doc << doc;
    // A protected page whose first line lost the include gets it back, placed in front of the
    // doctype on the same line.
    QTest::newRow("protected page lost its include") << true << doc << include + doc;
    QTest::newRow("protected page keeps its include") << true << include + doc << include + doc;
    // Any existing include, including the one that reaches the folder above, is kept rather than
    // replaced by the same-folder form.
    QTest::newRow("include of the folder above kept") << true << upInclude + doc << upInclude + doc;
    // An unprotected page keeps an include it already has: the update only adds the include, it
    // does not remove it.
    QTest::newRow("switching off is not done here") << false << include + doc << include + doc;
}

void TestUpdate::updateRewritesPageAndStyleSheet()
{
    QFETCH(bool, isProtected);
    QFETCH(QString, firstIn);
    QFETCH(QString, firstOut);
    TestEnv env;
    QStringList page = pageLines(43);
    page[0] = firstIn;
    Loaded s(env, page);
    s.app.SlideshowProtected = isProtected;

    // Each check below depends on this one run: page text, sheet on disk, CSStext in memory,
    // AutoStopLeft, info line, changed flag and stored settings.
    QVERIFY(SystemFiles_Update(s.app).ok);

    QCOMPARE(s.app.ss.PHPtext, updatedPage(firstOut).join(kCrLf));
    QCOMPARE(readBytes(s.css()), joinedFile(kCssOut));
    // CSStext holds the same lines as the file on disk, but without the final CR LF that
    // joinedFile adds.
    QCOMPARE(s.app.ss.CSStext, kCssOut.join(kCrLf));
    // 172 + 710 + 30 = 912, the button position computed from the fixture's legend left and width.
    QCOMPARE(s.app.AutoStopLeft, QStringLiteral("912px"));
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" System files successfully updated..."));
    QVERIFY(s.app.SlideshowChanged);
    // The layout is remembered for the next run.
    QCOMPARE(s.app.settings.read(QStringLiteral("NumberOfColumns"), QString()), QStringLiteral("3"));
    QCOMPARE(s.app.settings.read(QStringLiteral("LegendWidthValue"), QString()), QStringLiteral("710px"));
    // A successful update shows no message box.
    QVERIFY(s.prompter.messages.isEmpty());
}

// Running the update a second time on its own output must not indent or rewrite the lines again,
// so both files stay byte for byte the same.
void TestUpdate::updateTwiceGivesTheSameFiles()
{
    TestEnv env;
    Loaded s(env, pageLines(43));
    QVERIFY(SystemFiles_Update(s.app).ok);
    const QString page = s.app.ss.PHPtext;
    const QByteArray css = readBytes(s.css());
    QVERIFY(SystemFiles_Update(s.app).ok);
    QCOMPARE(s.app.ss.PHPtext, page);
    QCOMPARE(readBytes(s.css()), css);

    // Other sizes move the Auto/Stop buttons with the legend.
    s.app.LegendLeftValue = QStringLiteral("100px");
    // New legend sizes: 100 + 500 + 30 = 630px, the value the AUTOSTOP line must carry after the
    // next run.
    s.app.LegendWidthValue = QStringLiteral("500px");
    QVERIFY(SystemFiles_Update(s.app).ok);
    QCOMPARE(s.app.AutoStopLeft, QStringLiteral("630px"));
    QVERIFY(readBytes(s.css()).contains(QByteArray(11, '\t') +
                                        "left:\t\t\t\t630px;/*AutoStopLeft_G AUTOSTOP*/\r\n"));
}

// A page too short for the update must fail without losing any of its lines.
void TestUpdate::updateOfShortPageKeepsThePage()
{
    TestEnv env;
    // No line 25 or 26: the page cannot take the copyright line. It must keep
    // every line rather than lose them all.
    Loaded s(env, pageLines(20));
    const QString before = s.app.ss.PHPtext;
    const Result result = SystemFiles_Update(s.app);
    QVERIFY(!result.ok);
    QVERIFY(result.reason.contains(QStringLiteral("no line 22")));
    // The only change to the page is the removal of the outer blank lines the fixture added; no
    // line inside is rewritten.
    QCOMPARE(s.app.ss.PHPtext, before.trimmed());
    // The sheet on disk keeps kCssIn bytes, and the info line still shows the start text, because
    // the run stopped before the success message and before setting SlideshowChanged.
    QCOMPARE(readBytes(s.css()), joinedFile(kCssIn));
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" Updating system files..."));
    QVERIFY(!s.app.SlideshowChanged);
}

// Each row gives one line placed inside a minimal sheet. An empty row means the sheet file is
// deleted instead.
void TestUpdate::updateStopsOnBrokenStyleSheet_data()
{
    QTest::addColumn<QString>("broken");
    QTest::newRow("missing sheet") << QString();
    QTest::newRow("marked line without its tail") << QStringLiteral("width: 500px /*LegendWidthValue_G*/");
    QTest::newRow("navigation line without its tail")
        << QStringLiteral("color: #000000; /*NavigationColorHexValue_G*/");
    // A valid AUTOSTOP line, but the test sets LegendLeftValue to "wide", so the button position
    // cannot be computed.
    QTest::newRow("legend left not a number") << QStringLiteral("left:\t1px;/*AutoStopLeft_G AUTOSTOP*/");
}

void TestUpdate::updateStopsOnBrokenStyleSheet()
{
    QFETCH(QString, broken);
    TestEnv env;
    Loaded s(env, pageLines(43));
    QByteArray before;
    // For the missing-sheet row, before stays empty, and the comparison below expects the removed
    // file to read as empty bytes.
    if (broken.isEmpty()) {
        QVERIFY(QFile::remove(s.css()));
    } else {
        // A three-line sheet: an opening rule, the broken line and a closing brace, written with
        // CR LF like a real sheet.
        before = joinedFile(QStringList{QStringLiteral("a {"), broken, QStringLiteral("}")});
        env.writeFile(QStringLiteral("show/_layout/jas_3-col.css"), before);
        if (broken.contains(QStringLiteral("AutoStopLeft")))
            s.app.LegendLeftValue = QStringLiteral("wide");
    }
    // The update says why it stopped rather than stopping without a word.
    const Result result = SystemFiles_Update(s.app);
    QVERIFY(!result.ok);
    QVERIFY(!result.reason.isEmpty());
    // The page text is rewritten in memory; the sheet on disk stays as it was.
    QCOMPARE(s.app.ss.PHPtext, updatedPage(QStringLiteral("<!DOCTYPE html>")).join(kCrLf));
    // The page is rewritten in memory before the sheet step fails, but the sheet on disk keeps its
    // bytes or stays absent, and SlideshowChanged stays false.
    QCOMPARE(readBytes(s.css()), before);
    QCOMPARE(QFile::exists(s.css()), !broken.isEmpty());
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" Updating system files..."));
    QVERIFY(!s.app.SlideshowChanged);
}

// ColumnCss_Write(app, columns, text): writes jas_<columns>-col.css into the layout folder and
// returns whether it did.
void TestUpdate::columnCssWrite()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    // With no layout folder set, the write fails and leaves the test root without files.
    QVERIFY(!ColumnCss_Write(app, 2, QStringLiteral("a {}"))); // no slideshow yet
    QVERIFY(QDir(env.root()).entryList(QDir::Files).isEmpty());

    app.ss.LayoutFolder = env.makeFolder(QStringLiteral("show/_layout")) + u'/';
    // A sheet whose name differs in case only is the same sheet.
    const QString upper = env.writeFile(QStringLiteral("show/_layout/JAS_2-COL.CSS"), "old");
    // The existing sheet has read permission for its owner only, and the write must still replace
    // its contents.
    QVERIFY(QFile::setPermissions(upper, QFileDevice::ReadOwner));
    QVERIFY(ColumnCss_Write(app, 2, QStringLiteral("a {}\r\nb {}")));
    // The written file ends with one CR LF after the last line, and the upper-case name stays the
    // only file: no second, lower-case sheet is created.
    QCOMPARE(readBytes(upper), QByteArray("a {}\r\nb {}\r\n"));
    QCOMPARE(QDir(app.ss.LayoutFolder).entryList(QDir::Files), QStringList{QStringLiteral("JAS_2-COL.CSS")});

    // Empty text is refused, and the sheet keeps the contents of the previous write.
    QVERIFY(!ColumnCss_Write(app, 2, QString()));
    QCOMPARE(readBytes(upper), QByteArray("a {}\r\nb {}\r\n"));
}

// Legend left with half a pixel: 172.5 + 710 + 30 gives 912.5px, kept with its fraction.
void TestUpdate::halfPixelLegendMovesTheButtons()
{
    // A legend placed at a fraction of a pixel is a valid size: the update
    // goes through and puts the buttons where the stored setting says.
    TestEnv env;
    Loaded s(env, pageLines(43));
    s.app.LegendLeftValue = QStringLiteral("172.5px");
    QVERIFY(SystemFiles_Update(s.app).ok);
    QCOMPARE(s.app.AutoStopLeft, QStringLiteral("912.5px"));
    // The update and AutoStopLeft_Compute must give the same value for the same inputs.
    QCOMPARE(s.app.AutoStopLeft, AutoStopLeft_Compute(s.app.LegendLeftValue, s.app.LegendWidthValue));
    QVERIFY(readBytes(s.css()).contains(QByteArray(11, '\t') +
                                        "left:\t\t\t\t912.5px;/*AutoStopLeft_G AUTOSTOP*/\r\n"));
}

// SystemFiles_UpdateOrReport returns the update's outcome and turns a failure into one warning box
// whose text starts with a fixed sentence and includes the update's reason.
void TestUpdate::failedUpdateIsTold()
{
    TestEnv env;
    Loaded s(env, pageLines(20));
    QVERIFY(!SystemFiles_UpdateOrReport(s.app));
    QCOMPARE(s.prompter.messages.size(), 1);
    const FakePrompter::Message& m = s.prompter.messages.at(0);
    QCOMPARE(m.title, QStringLiteral(" UPDATE ERROR !"));
    QCOMPARE(m.icon, Prompter::Icon::Warning);
    QVERIFY(m.text.startsWith(QStringLiteral("The system files of the slideshow were not updated.")));
    QVERIFY(m.text.contains(QStringLiteral("no line 22")));

    // An update that works shows nothing.
    Loaded good(env, pageLines(43));
    QVERIFY(SystemFiles_UpdateOrReport(good.app));
    QVERIFY(good.prompter.messages.isEmpty());
}

QTEST_APPLESS_MAIN(TestUpdate)
#include "tst_update.moc"
