/*
 * Tests the colour reference: the fixed table of fourteen named colours, the conversion between
 * the program's &H00BBGGRR form and six web hex digits, the ColourReference model behind the
 * colour window, and the start of the external colour editor. Program values hold the colour bytes
 * in reverse order, so &H00804215& and web digits 154280 are the same colour. The model is driven
 * only through its click, edit and enter methods. A QSignalSpy on copyRequested proves when
 * something goes to the clipboard. The editor tests use a FakePrompter and a dry-run launcher, so
 * only startRequested is checked and nothing is run.
 */
#include "app/appstate.h"
#include "colours/colours.h"
#include "fakeprompter.h"
#include "platform/launcher.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

class TestColours : public QObject
{
    Q_OBJECT

  private slots:
    void tableHoldsTheFourteenRows();
    void samplesAreTheirColours_data();
    void samplesAreTheirColours();
    void programValueToWebDigits_data();
    void programValueToWebDigits();
    void webDigitsConvert_data();
    void webDigitsConvert();
    void programValueClickCopiesAndFillsTheEntry();
    void webValueClickCopiesTheWebValue_data();
    void webValueClickCopiesTheWebValue();
    void enterConvertsSixHexDigits();
    void enterWithFiveCharactersDoesNothing();
    void enterWithNonHexMarksTheEntryWrong();
    void typingLeavesTheClipboardAlone();
    void typedLettersBecomeCapitals();
    void convertedValuesCopyOnlyRealValues();
    void samplesChooseForeAndBackColours();
    void colourEditorStartsFromTheProgramFolder();
    void colourEditorMissingIsTold();
};

// Row 10 holds &H0000FFFF&, which with its bytes reversed is FFFF00, the dark yellow row checked
// below; the first row is black and the last is white.
void TestColours::tableHoldsTheFourteenRows()
{
    const QList<ColourRow>& table = ColourTable();
    QCOMPARE(table.size(), 14);
    QCOMPARE(table.first().name, QStringLiteral("vbBLACK_G"));
    QCOMPARE(table.at(10).programValue, QStringLiteral("&H0000FFFF&"));
    QCOMPARE(table.last().name, QStringLiteral("vbWHITE_G"));
}

void TestColours::samplesAreTheirColours_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("shownWeb");
    // Rows 0 and 13 show values that differ slightly from their samples.
    QTest::newRow("black shows #000002") << 0 << QStringLiteral("#000000") << QStringLiteral("#000002");
    QTest::newRow("bright blue") << 3 << QStringLiteral("#0000D2") << QStringLiteral("#0000D2");
    QTest::newRow("dark red") << 8 << QStringLiteral("#960000") << QStringLiteral("#960000");
    QTest::newRow("dark yellow") << 10 << QStringLiteral("#FFFF00") << QStringLiteral("#FFFF00");
    QTest::newRow("white shows #FFFFFE") << 13 << QStringLiteral("#FFFFFF") << QStringLiteral("#FFFFFE");
}

// Colour_FromBgr turns the row's sample value into #RRGGBB. The row's webValue is the text shown
// and may differ, as it does for black and white.
void TestColours::samplesAreTheirColours()
{
    QFETCH(int, row);
    QFETCH(QString, sample);
    QFETCH(QString, shownWeb);
    QCOMPARE(Colour_FromBgr(ColourTable().at(row).sampleBgr), sample);
    QCOMPARE(ColourTable().at(row).webValue, shownWeb);
}

// A valid program value is H00 followed by six hex digits, with optional ampersands and in either
// case. The digits come back as RRGGBB in capitals, so &h00a5fcda& gives DAFCA5. Anything else
// gives an empty string: only five digits after H00, a G, or a leading #.
void TestColours::programValueToWebDigits_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("digits");
    QTest::newRow("dark blue") << QStringLiteral("&H00804215&") << QStringLiteral("154280");
    QTest::newRow("white row shows FEFFFF") << QStringLiteral("&H00FEFFFF&") << QStringLiteral("FFFFFE");
    QTest::newRow("black") << QStringLiteral("&H00000000&") << QStringLiteral("000000");
    QTest::newRow("no ampersands") << QStringLiteral("H008B8BFF") << QStringLiteral("FF8B8B");
    QTest::newRow("lower case") << QStringLiteral("&h00a5fcda&") << QStringLiteral("DAFCA5");
    QTest::newRow("too short") << QStringLiteral("&H0080421&") << QString();
    QTest::newRow("not hex") << QStringLiteral("&H0080G215&") << QString();
    QTest::newRow("no H00") << QStringLiteral("#154280") << QString();
}

void TestColours::programValueToWebDigits()
{
    QFETCH(QString, program);
    QFETCH(QString, digits);
    QCOMPARE(ProgramValue_WebDigits(program), digits);
}

void TestColours::webDigitsConvert_data()
{
    // Exactly six hex digits in either case are accepted, while five, seven, a # or a non-hex
    // letter give no value. For cfe2f9, the web value is #CFE2F9 and the program value reverses
    // the pairs to &H00F9E2CF&.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("web");
    QTest::addColumn<QString>("program");
    QTest::newRow("dark blue") << QStringLiteral("154280") << true << QStringLiteral("#154280")
                               << QStringLiteral("&H00804215&");
    QTest::newRow("lower case") << QStringLiteral("cfe2f9") << true << QStringLiteral("#CFE2F9")
                                << QStringLiteral("&H00F9E2CF&");
    QTest::newRow("five digits") << QStringLiteral("15428") << false << QString() << QString();
    QTest::newRow("seven digits") << QStringLiteral("1542800") << false << QString() << QString();
    QTest::newRow("six, not hex") << QStringLiteral("15G280") << false << QString() << QString();
    QTest::newRow("with hash") << QStringLiteral("#15428") << false << QString() << QString();
    QTest::newRow("empty") << QString() << false << QString() << QString();
}

void TestColours::webDigitsConvert()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, web);
    QFETCH(QString, program);
    const std::optional<ColourConversion> result = WebDigits_Convert(typed);
    QCOMPARE(result.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(result->webValue, web);
    QCOMPARE(result->programValue, program);
    // The colour used for the sample equals the web value.
    QCOMPARE(result->colour, web);
}

void TestColours::programValueClickCopiesAndFillsTheEntry()
{
    ColourReference model;
    QSignalSpy copied(&model, &ColourReference::copyRequested);
    QSignalSpy filled(&model, &ColourReference::entryFilled);
    // Row 4 is the dark blue row. Its program value is both copied and turned into the entry's six
    // web digits: the pairs 80 42 15 read back as 154280.
    model.programValueClick(4);
    QCOMPARE(copied.size(), 1);
    QCOMPARE(copied.first().first().toString(), QStringLiteral("&H00804215&"));
    QCOMPARE(model.convertedValue(ColourReference::Clipboard), QStringLiteral("&H00804215&"));
    QCOMPARE(model.clipboardLook(), ColourReference::ClipboardLook::Fresh);
    QCOMPARE(model.convertedValue(ColourReference::Name), QStringLiteral("vbBLUE_DARK_G"));
    QCOMPARE(model.entryText(), QStringLiteral("154280"));
    QCOMPARE(filled.size(), 1);

    // Enter converts the filled entry, so the converted fields and the sample take the clicked
    // colour.
    model.entryEnter();
    QCOMPARE(model.convertedValue(ColourReference::WebValue), QStringLiteral("#154280"));
    QCOMPARE(model.convertedValue(ColourReference::ProgramValue), QStringLiteral("&H00804215&"));
    QCOMPARE(model.sampleColour(), QStringLiteral("#154280"));
    // Converting copies nothing.
    QCOMPARE(copied.size(), 1);
}

void TestColours::webValueClickCopiesTheWebValue_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("entry");
    QTest::newRow("dark blue") << 4 << QStringLiteral("#154280") << QStringLiteral("154280");
    // The shown value is copied, not the sample's colour.
    QTest::newRow("black row") << 0 << QStringLiteral("#000002") << QStringLiteral("000002");
    QTest::newRow("white row") << 13 << QStringLiteral("#FFFFFE") << QStringLiteral("FFFFFE");
}

void TestColours::webValueClickCopiesTheWebValue()
{
    QFETCH(int, row);
    QFETCH(QString, clipboard);
    QFETCH(QString, entry);
    ColourReference model;
    QSignalSpy copied(&model, &ColourReference::copyRequested);
    // A web-value click copies the row's shown web value and fills the entry with it minus the #;
    // the Name field takes the row's name.
    model.webValueClick(row);
    QCOMPARE(copied.size(), 1);
    QCOMPARE(copied.first().first().toString(), clipboard);
    QCOMPARE(model.convertedValue(ColourReference::Clipboard), clipboard);
    QCOMPARE(model.convertedValue(ColourReference::Name), ColourTable().at(row).name);
    QCOMPARE(model.entryText(), entry);
}

void TestColours::enterConvertsSixHexDigits()
{
    ColourReference model;
    // Lower-case input is accepted. After Enter, both converted values, the name and the sample
    // are all set from DAFCA5, and the entry is not marked wrong.
    model.entryEdited(QStringLiteral("dafca5"));
    model.entryEnter();
    QCOMPARE(model.convertedValue(ColourReference::WebValue), QStringLiteral("#DAFCA5"));
    QCOMPARE(model.convertedValue(ColourReference::ProgramValue), QStringLiteral("&H00A5FCDA&"));
    QCOMPARE(model.convertedValue(ColourReference::Name), QStringLiteral("vbGREEN_LIGHT_G"));
    QCOMPARE(model.sampleColour(), QStringLiteral("#DAFCA5"));
    QVERIFY(!model.entryWrong());
}

void TestColours::enterWithFiveCharactersDoesNothing()
{
    ColourReference model;
    model.entryEdited(QStringLiteral("15428"));
    // The spy starts after the edit, so it counts only what Enter emits. With five characters
    // nothing changes: the web value stays empty and the sample keeps its starting white.
    QSignalSpy changed(&model, &ColourReference::changed);
    model.entryEnter();
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.convertedValue(ColourReference::WebValue), QString());
    QCOMPARE(model.sampleColour(), QStringLiteral("#FFFFFF"));
    QVERIFY(!model.entryWrong());
}

void TestColours::enterWithNonHexMarksTheEntryWrong()
{
    ColourReference model;
    // Six characters that are not all hex make Enter mark the entry wrong and show ? in both
    // values, while the sample stays white.
    model.entryEdited(QStringLiteral("15g28z"));
    model.entryEnter();
    QVERIFY(model.entryWrong());
    QCOMPARE(model.convertedValue(ColourReference::WebValue), QStringLiteral("?"));
    QCOMPARE(model.convertedValue(ColourReference::ProgramValue), QStringLiteral("?"));
    QCOMPARE(model.sampleColour(), QStringLiteral("#FFFFFF"));
    // The next keystroke clears the mark.
    model.entryEdited(QStringLiteral("15g28"));
    QVERIFY(!model.entryWrong());
}

void TestColours::typingLeavesTheClipboardAlone()
{
    ColourReference model;
    QSignalSpy copied(&model, &ColourReference::copyRequested);
    // Clicking row 5's web value puts #CFE2F9 on the clipboard. The edits that follow, each the
    // entry's state after one keystroke, and the final Enter must not copy again.
    model.webValueClick(5);
    QCOMPARE(copied.size(), 1);
    for (const char* typed : {"CFE2F", "CFE2", "CFE2A", "CFE2AB"})
        model.entryEdited(QString::fromLatin1(typed));
    model.entryEnter();
    // Only the click put something on the clipboard; its label still says what.
    QCOMPARE(copied.size(), 1);
    QCOMPARE(model.convertedValue(ColourReference::Clipboard), QStringLiteral("#CFE2F9"));
    // The look turns from Fresh to Stale once the entry has been typed in after the copy.
    QCOMPARE(model.clipboardLook(), ColourReference::ClipboardLook::Stale);
}

void TestColours::typedLettersBecomeCapitals()
{
    ColourReference model;
    // The entry stores typed letters in capitals, so a becomes A at once.
    model.entryEdited(QStringLiteral("a"));
    QCOMPARE(model.entryText(), QStringLiteral("A"));
}

void TestColours::convertedValuesCopyOnlyRealValues()
{
    ColourReference model;
    QSignalSpy copied(&model, &ColourReference::copyRequested);
    // "?" before any conversion is no value.
    model.convertedValueClick(ColourReference::WebValue);
    model.convertedValueClick(ColourReference::ProgramValue);
    QCOMPARE(copied.size(), 0);

    // Once FF8B8B is converted, the program-value and web-value clicks copy &H008B8BFF& and
    // #FF8B8B in that order, and the clipboard label shows the last copy.
    model.entryEdited(QStringLiteral("FF8B8B"));
    model.entryEnter();
    model.convertedValueClick(ColourReference::ProgramValue);
    model.convertedValueClick(ColourReference::WebValue);
    // The name and the clipboard label copy nothing.
    model.convertedValueClick(ColourReference::Name);
    model.convertedValueClick(ColourReference::Clipboard);
    QCOMPARE(copied.size(), 2);
    QCOMPARE(copied.at(0).first().toString(), QStringLiteral("&H008B8BFF&"));
    QCOMPARE(copied.at(1).first().toString(), QStringLiteral("#FF8B8B"));
    QCOMPARE(model.convertedValue(ColourReference::Clipboard), QStringLiteral("#FF8B8B"));
}

void TestColours::samplesChooseForeAndBackColours()
{
    ColourReference model;
    // A new model starts with black on white and no wide sample, shown as -1.
    QCOMPARE(model.foreName(), QStringLiteral("vbBLACK_G"));
    QCOMPARE(model.backName(), QStringLiteral("vbWHITE_G"));
    QCOMPARE(model.wideSample(), -1);
    // Passing true sets the back colour and makes that row the wide sample; passing false sets the
    // fore colour and leaves the wide sample at 8. Row 13's fore colour is its sample #FFFFFF, not
    // the shown #FFFFFE.
    model.sampleClick(8, true);
    QCOMPARE(model.backName(), QStringLiteral("vbRED_DARK_G"));
    QCOMPARE(model.backColour(), QStringLiteral("#960000"));
    QCOMPARE(model.wideSample(), 8);
    QCOMPARE(model.foreName(), QStringLiteral("vbBLACK_G"));
    model.sampleClick(13, false);
    QCOMPARE(model.foreName(), QStringLiteral("vbWHITE_G"));
    QCOMPARE(model.foreColour(), QStringLiteral("#FFFFFF"));
    QCOMPARE(model.wideSample(), 8);
    // A row that does not exist changes nothing.
    model.sampleClick(14, true);
    QCOMPARE(model.backName(), QStringLiteral("vbRED_DARK_G"));
}

void TestColours::colourEditorStartsFromTheProgramFolder()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    // In dry-run mode the launcher only announces a start through startRequested. The signal's
    // three arguments are the program path, its argument list and a folder that must equal
    // ProgramFolder.
    app.launcher.setDryRun(true);
    app.ProgramFolder = env.programFolder();
    // The editor is an executable script written under the test's root. It must be found there,
    // started by its absolute path with --silent, and no message may be shown.
    const QString tool = env.writeFile(QStringLiteral("pelmark/pelmark-huevane"), "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QSignalSpy started(&app.launcher, &ProgramLauncher::startRequested);

    const HelperStart result = ColorEditor_Start(app);
    QVERIFY(result.ok());
    QCOMPARE(started.size(), 1);
    QCOMPARE(started.first().at(0).toString(), QFileInfo(tool).absoluteFilePath());
    QCOMPARE(started.first().at(1).toStringList(), QStringList{QStringLiteral("--silent")});
    QCOMPARE(started.first().at(2).toString(), app.ProgramFolder);
    QVERIFY(prompter.messages.isEmpty());
}

void TestColours::colourEditorMissingIsTold()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    app.launcher.setDryRun(true);
    app.ProgramFolder = env.programFolder();
    // No editor is written into the program folder here, and PATH is pointed at an empty folder,
    // so the editor cannot be found anywhere. The scope guard puts the old PATH back even when a
    // QCOMPARE below returns early.
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(env.makeFolder(QStringLiteral("emptybin"))));
    QSignalSpy started(&app.launcher, &ProgramLauncher::startRequested);

    const HelperStart result = ColorEditor_Start(app);
    // Missing means no start is requested, and the user gets one message whose text names
    // pelmark-huevane.
    QCOMPARE(result.outcome, HelperStart::Outcome::Missing);
    QCOMPARE(started.size(), 0);
    QCOMPARE(prompter.titles(), QStringList{QStringLiteral(" COLOR EDITOR NOT FOUND !")});
    QVERIFY(prompter.messages.first().text.contains(QStringLiteral("pelmark-huevane")));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests run without a GUI.
QTEST_GUILESS_MAIN(TestColours)
#include "tst_colours.moc"
