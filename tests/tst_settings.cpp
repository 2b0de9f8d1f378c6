/*
 * Tests the settings layer with Qt Test: reading and saving the application state's path and
 * layout values, defaults looked up by key name, parsing of single stored values, and the computed
 * auto-stop position. Each test that touches storage first builds a TestEnv, whose root holds the
 * store. It then seeds keys with the local store helper, which writes and syncs one key per call.
 * An AppState built on a FakePrompter is filled by the read functions or written by the save
 * functions, and storedText then checks the raw text that was kept. Data-driven tests pair a _data
 * slot, whose rows QTest feeds through QFETCH, with the slot of the same name without the suffix.
 */
#include "app/appstate.h"
#include "base/settings.h"
#include "base/settingsstore.h"
#include "fakeprompter.h"
#include "storedsettings.h"
#include "testenv.h"

#include <QHash>
#include <QSet>
#include <QTest>

// Qt Test runs every private slot as a test case, and a slot ending in _data supplies the rows for
// the slot that has the same name without the suffix.
class TestSettings : public QObject
{
    Q_OBJECT

  private slots:
    // The two slots share one storage test: its second row can only pass if the first row's write
    // is gone.
    void storeLivesInTheTestFolder_data();
    void storeLivesInTheTestFolder();
    void firstRunDefaults();
    void defaultsByName_data();
    void defaultsByName();
    void roundTrip();
    void pathSaveLeavesServerKeysAlone();
    void columnsZeroReadsAndSavesAsOne();
    void bareName_data();
    void bareName();
    void gradientNamesReducedOnReadAndSave();
    void corruptNumberKeepsReading_data();
    void corruptNumberKeepsReading();
    void readInt_data();
    void readInt();
    void autoStopLeft_data();
    void autoStopLeft();
    void autoStopLeftDefaultFollowsStoredLegend();
    void autoStopLeftForStyleSheet_data();
    void autoStopLeftForStyleSheet();
    void everyKeyHasOneRow();
    void typedAccessorsUseTheTable();
    void fileInfoFontSize_data();
    void fileInfoFontSize();
    void windowPlace_data();
    void windowPlace();
    void uploadStatusPause_data();
    void uploadStatusPause();
    void uploadConnections_data();
    void uploadConnections();
    void preferencesStoreUntrimmed();
    void thumbnailOrientationWrittenAtOnce();
};

namespace {

// Seeds one raw key the way an earlier run would have left it, bypassing every reduction or check
// the save functions apply; the sync makes the value visible to the stores and readers that are
// opened afterwards. Every caller here builds its TestEnv first, so the key lands in that test's
// folder.
void store(const QString& key, const QString& value)
{
    SettingsStore s;
    s.write(key, value);
    s.sync();
}

} // namespace

void TestSettings::storeLivesInTheTestFolder_data()
{
    // The run number is never fetched; the two rows only make the body run twice.
    QTest::addColumn<int>("run");
    QTest::newRow("first test folder") << 1;
    QTest::newRow("second test folder") << 2;
}

void TestSettings::storeLivesInTheTestFolder()
{
    TestEnv env;
    SettingsStore s;
    QVERIFY2(s.fileName().startsWith(env.root()), qPrintable(s.fileName()));
    // The first row writes this key at the end, so finding it in the second row would mean two
    // TestEnv objects share one store file.
    QVERIFY(!s.contains(QStringLiteral("OpenPathImg")));
    s.write(QStringLiteral("OpenPathImg"), QStringLiteral("/left/by/an/earlier/test"));
    s.sync();
}

void TestSettings::firstRunDefaults()
{
    // Nothing is seeded, so every value below is the default used when a key is absent.
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    PathSettings_Read(app);
    LayoutSettings_Read(app);

    // All seven path fields fall back to the test environment's home folder, and the document root
    // falls back to its websites folder.
    const QString home = env.home();
    QCOMPARE(app.OpenPathImg, home);
    QCOMPARE(app.SavePathImg, home);
    QCOMPARE(app.Iconpath, home);
    QCOMPARE(app.OpenPathBatch, home);
    QCOMPARE(app.SavePathBatch, home);
    QCOMPARE(app.OpenScriptPath, home);
    QCOMPARE(app.SaveScriptPath, home);
    QCOMPARE(app.ApacheDocumentRoot, env.websitesFolder());
    QCOMPARE(app.ApacheLocalServer, QStringLiteral("localhost:8080"));
    QCOMPARE(app.ThumbnailOrientation, 1);

    QCOMPARE(app.SelectedGradientIndex, 0);
    QCOMPARE(app.ReverseGradientSetting, 0);
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("background_gradient.jpg"));
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradient.jpg"));
    // Gradient index 0, one column and the pixel texts are the layout defaults used when nothing
    // is stored.
    QCOMPARE(app.NumberOfColumns, 1);
    QCOMPARE(app.MaximumImageHeight, QStringLiteral("780px"));
    QCOMPARE(app.MaximumImageWidth, QStringLiteral("720px"));
    QCOMPARE(app.TitleColorHexValue, QStringLiteral("#0000D2"));
    QCOMPARE(app.DisplayTimePerSlideIndex, 1);
    QCOMPARE(app.LegendColorHexValue, QStringLiteral("#505050"));
    QCOMPARE(app.LegendFontSizeValue, QStringLiteral("10px"));
    QCOMPARE(app.NavigationColorHexValue, QStringLiteral("#FFFF00"));
    QCOMPARE(app.LegendWidthValue, QStringLiteral("710px"));
    QCOMPARE(app.LegendLeftValue, QStringLiteral("172px"));
    // Not stored but computed from the legend defaults: left 172 + width 710 + 30 gives 912px.
    QCOMPARE(app.AutoStopLeft, QStringLiteral("912px"));

    // Reading writes nothing.
    QCOMPARE(storedText(QStringLiteral("OpenPathImg")), QStringLiteral("<missing>"));
    // storedText shows a key absent from the store as the text "<missing>".
    QCOMPARE(storedText(QStringLiteral("AutoStopLeft")), QStringLiteral("<missing>"));
}

void TestSettings::defaultsByName_data()
{
    // Each row pairs a key name with the default text expected for it.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("AutoStopLeft") << "AutoStopLeft"
                                  << "912px";
    QTest::newRow("FileInfoFontSize") << "FileInfoFontSize"
                                      << "10";
    QTest::newRow("AddToJavaScriptInsertType") << "AddToJavaScriptInsertType"
                                               << "0";
    QTest::newRow("GlyphorIsRunning") << "GlyphorIsRunning"
                                      << "False";
    // An empty expected text is a real default; the unknown key below yields the same empty text.
    QTest::newRow("GlyphorExit") << "GlyphorExit"
                                 << "";
    QTest::newRow("ApacheLocalServer") << "ApacheLocalServer"
                                       << "localhost:8080";
    QTest::newRow("unknown key") << "NoSuchKey"
                                 << "";
}

void TestSettings::defaultsByName()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TestEnv env;
    // The second check runs in every row with that row's own TestEnv, so a default that depends on
    // the home folder is compared against the folder of the current environment.
    QCOMPARE(Settings_Default(key), expected);
    QCOMPARE(Settings_Default(QStringLiteral("SaveScriptPath")), env.home());
}

void TestSettings::roundTrip()
{
    // The writes happen inside an inner scope, so the writing AppState is destroyed before a
    // second one reads the values back.
    TestEnv env;
    FakePrompter p;
    {
        AppState app(p);
        app.OpenPathImg = QStringLiteral("/data/photos/2024");
        app.SavePathImg = QStringLiteral("/data/lists/images.txt");
        // An empty path, a trailing blank and non-ASCII characters below must all survive the trip
        // unchanged.
        app.Iconpath = QString();
        app.OpenPathBatch = QStringLiteral("/data/batch");
        app.SavePathBatch = QStringLiteral("/data/lists/names.txt");
        app.OpenScriptPath = QStringLiteral("/data/photos/2024 ");
        app.SaveScriptPath = QStringLiteral("/data/legends/é €");
        app.SelectedGradientIndex = 17;
        app.ReverseGradientSetting = 1;
        app.BackgroundGradientJpg = QStringLiteral("background_gradient_blue.jpg");
        app.BackgroundGradientImageJpg = QStringLiteral("gradient_blue.jpg");
        app.NumberOfColumns = 7;
        app.MaximumImageHeight = QStringLiteral("600px");
        app.MaximumImageWidth = QStringLiteral("800px");
        app.TitleColorHexValue = QStringLiteral("#112233");
        app.DisplayTimePerSlideIndex = 8;
        app.LegendColorHexValue = QStringLiteral("#445566");
        app.LegendFontSizeValue = QStringLiteral("14px");
        app.NavigationColorHexValue = QStringLiteral("#778899");
        app.LegendWidthValue = QStringLiteral("500px");
        app.LegendLeftValue = QStringLiteral("100px");
        // A position chosen on purpose to differ from the legend sum, so the test can tell which
        // value was saved.
        app.AutoStopLeft = QStringLiteral("1px");
        app.ThumbnailOrientation = 0;
        // PathSettings_Save writes the paths and layout but not the two server keys;
        // Preferences_Store writes those from its own arguments, which is why both calls are
        // needed for the read-back.
        PathSettings_Save(app);
        Preferences_Store(app, QStringLiteral("/srv/www"), QStringLiteral("127.0.0.1:8081"));
        // The saved position follows the legend; the working value is not touched.
        QCOMPARE(app.AutoStopLeft, QStringLiteral("1px"));
    }

    // Reads back through the same two functions a first run uses.
    AppState back(p);
    PathSettings_Read(back);
    LayoutSettings_Read(back);
    QCOMPARE(back.OpenPathImg, QStringLiteral("/data/photos/2024"));
    QCOMPARE(back.SavePathImg, QStringLiteral("/data/lists/images.txt"));
    QCOMPARE(back.Iconpath, QString());
    QCOMPARE(back.OpenPathBatch, QStringLiteral("/data/batch"));
    QCOMPARE(back.SavePathBatch, QStringLiteral("/data/lists/names.txt"));
    QCOMPARE(back.OpenScriptPath, QStringLiteral("/data/photos/2024 "));
    QCOMPARE(back.SaveScriptPath, QStringLiteral("/data/legends/é €"));
    QCOMPARE(back.ApacheDocumentRoot, QStringLiteral("/srv/www"));
    QCOMPARE(back.ApacheLocalServer, QStringLiteral("127.0.0.1:8081"));
    QCOMPARE(back.ThumbnailOrientation, 0);
    QCOMPARE(back.SelectedGradientIndex, 17);
    QCOMPARE(back.ReverseGradientSetting, 1);
    QCOMPARE(back.BackgroundGradientJpg, QStringLiteral("background_gradient_blue.jpg"));
    QCOMPARE(back.BackgroundGradientImageJpg, QStringLiteral("gradient_blue.jpg"));
    QCOMPARE(back.NumberOfColumns, 7);
    QCOMPARE(back.MaximumImageHeight, QStringLiteral("600px"));
    QCOMPARE(back.MaximumImageWidth, QStringLiteral("800px"));
    QCOMPARE(back.TitleColorHexValue, QStringLiteral("#112233"));
    QCOMPARE(back.DisplayTimePerSlideIndex, 8);
    QCOMPARE(back.LegendColorHexValue, QStringLiteral("#445566"));
    QCOMPARE(back.LegendFontSizeValue, QStringLiteral("14px"));
    QCOMPARE(back.NavigationColorHexValue, QStringLiteral("#778899"));
    QCOMPARE(back.LegendWidthValue, QStringLiteral("500px"));
    QCOMPARE(back.LegendLeftValue, QStringLiteral("100px"));
    // The saved position was computed from the legend: left 100 + width 500 + 30 gives 630px, not
    // the 1px set on the working value.
    QCOMPARE(back.AutoStopLeft, QStringLiteral("630px"));

    // Whole numbers are kept as decimal text.
    QCOMPARE(storedText(QStringLiteral("SelectedGradientIndex")), QStringLiteral("17"));
    QCOMPARE(storedText(QStringLiteral("ThumbnailOrientation")), QStringLiteral("0"));
}

void TestSettings::pathSaveLeavesServerKeysAlone()
{
    // Reading first gives every field its default, so the save below has full values to write.
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    PathSettings_Read(app);
    LayoutSettings_Read(app);
    // Two fields changed just before the save; neither key may appear in the store afterwards.
    app.ApacheDocumentRoot = QStringLiteral("/changed");
    app.ThumbnailOrientation = 0;
    PathSettings_Save(app);
    QCOMPARE(storedText(QStringLiteral("OpenPathImg")), env.home());
    // The save does write the auto-stop position, here the default 172 + 710 + 30.
    QCOMPARE(storedText(QStringLiteral("AutoStopLeft")), QStringLiteral("912px"));
    QCOMPARE(storedText(QStringLiteral("ApacheDocumentRoot")), QStringLiteral("<missing>"));
    QCOMPARE(storedText(QStringLiteral("ApacheLocalServer")), QStringLiteral("<missing>"));
    // ThumbnailOrientation stays missing because Preferences_Store and ThumbnailOrientation_Set
    // write it, not the path save.
    QCOMPARE(storedText(QStringLiteral("ThumbnailOrientation")), QStringLiteral("<missing>"));
}

void TestSettings::columnsZeroReadsAndSavesAsOne()
{
    TestEnv env;
    // A zero column count stored by some earlier run must not reach the layout.
    store(QStringLiteral("NumberOfColumns"), QStringLiteral("0"));
    FakePrompter p;
    AppState app(p);
    LayoutSettings_Read(app);
    // Read turns the stored 0 into 1.
    QCOMPARE(app.NumberOfColumns, 1);
    LayoutSettings_Save(app);
    QCOMPARE(storedText(QStringLiteral("NumberOfColumns")), QStringLiteral("1"));

    // Save applies the same rule: it resets the field itself to 1 before writing, not only the
    // stored text.
    app.NumberOfColumns = 0;
    LayoutSettings_Save(app);
    QCOMPARE(app.NumberOfColumns, 1);
    QCOMPARE(storedText(QStringLiteral("NumberOfColumns")), QStringLiteral("1"));
}

void TestSettings::bareName_data()
{
    // Each row maps a stored text to the bare file name expected, with an empty text meaning no
    // usable name.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString blue = QStringLiteral("background_gradient_blue.jpg");
    QTest::newRow("windows full path")
        << "C:\\Program Files\\Pelmark\\css\\background_gradient_blue.jpg" << blue;
    // A path ending in a separator has no last segment, so the result is empty.
    QTest::newRow("windows path ends in backslash") << "C:\\Program Files\\Pelmark\\css\\"
                                                    << "";
    // Blanks around the last segment are trimmed away.
    QTest::newRow("windows path trimmed") << "C:\\css\\  gradient.jpg  "
                                          << "gradient.jpg";
    // A backslash counts as a separator only after a drive letter and colon, so this relative
    // backslash path gives nothing.
    QTest::newRow("backslash without drive") << "css\\gradient.jpg"
                                             << "";
    // A drive letter with no backslash after it is rejected as well.
    QTest::newRow("drive without backslash") << "c:gradient.jpg"
                                             << "";
    QTest::newRow("linux full path") << "/home/ann/.local/share/Pelmark/css/background_gradient_blue.jpg"
                                     << blue;
    QTest::newRow("linux path ends in slash") << "/home/ann/css/"
                                              << "";
    // A forward slash splits even without a leading slash.
    QTest::newRow("relative slash path") << "css/gradient.jpg"
                                         << "gradient.jpg";
    QTest::newRow("plain name") << "gradient.jpg"
                                << "gradient.jpg";
    // The name must contain a dot; a bare word gives an empty result.
    QTest::newRow("plain name without dot") << "gradient"
                                            << "";
    QTest::newRow("empty") << ""
                           << "";
    // A parent-folder reference is never a file name, whether it stands alone or ends a path.
    QTest::newRow("parent folder") << ".."
                                   << "";
    QTest::newRow("path to parent folder") << "/home/ann/.."
                                           << "";
    QTest::newRow("windows path to parent folder") << "C:\\css\\.."
                                                   << "";
}

void TestSettings::bareName()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(FileName_Bare(text), expected);
}

void TestSettings::gradientNamesReducedOnReadAndSave()
{
    TestEnv env;
    // Seeds a full Windows path and a path with no file part, as a stored value might look.
    store(QStringLiteral("BackgroundGradientJpg"),
          QStringLiteral("C:\\Program Files\\Pelmark\\css\\background_gradient_blue.jpg"));
    store(QStringLiteral("BackgroundGradientImageJpg"), QStringLiteral("C:\\Program Files\\Pelmark\\css\\"));
    FakePrompter p;
    AppState app(p);
    LayoutSettings_Read(app);
    // Read keeps only the last segment of the full path.
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("background_gradient_blue.jpg"));
    // The path ending in a backslash reduces to an empty text, not to a default.
    QCOMPARE(app.BackgroundGradientImageJpg, QString());

    // A full path under the test root reaches the save, which must reduce it too.
    app.BackgroundGradientJpg = env.root() + QStringLiteral("/css/background_gradient_red.jpg");
    app.BackgroundGradientImageJpg = QStringLiteral("gradient_red.jpg");
    LayoutSettings_Save(app);
    // Save reduces the field in place as well as the text it writes.
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("background_gradient_red.jpg"));
    QCOMPARE(storedText(QStringLiteral("BackgroundGradientJpg")),
             QStringLiteral("background_gradient_red.jpg"));
    QCOMPARE(storedText(QStringLiteral("BackgroundGradientImageJpg")), QStringLiteral("gradient_red.jpg"));
}

void TestSettings::corruptNumberKeepsReading_data()
{
    // Each row corrupts one whole-number key with a text that does not parse as an integer.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("bad");
    QTest::newRow("gradient index letters") << "SelectedGradientIndex"
                                            << "abc";
    QTest::newRow("reverse empty") << "ReverseGradientSetting"
                                   << "";
    QTest::newRow("columns with unit") << "NumberOfColumns"
                                       << "3px";
    // A decimal comma is not accepted either, so "1,5" counts as corrupt.
    QTest::newRow("interval index decimal comma") << "DisplayTimePerSlideIndex"
                                                  << "1,5";
    QTest::newRow("orientation word") << "ThumbnailOrientation"
                                      << "True";
}

void TestSettings::corruptNumberKeepsReading()
{
    QFETCH(QString, key);
    QFETCH(QString, bad);
    TestEnv env;
    // Every other key holds a value of its own, so a reading that stops early shows.
    store(QStringLiteral("SelectedGradientIndex"), QStringLiteral("5"));
    store(QStringLiteral("ReverseGradientSetting"), QStringLiteral("1"));
    store(QStringLiteral("BackgroundGradientJpg"), QStringLiteral("background_gradient_red.jpg"));
    store(QStringLiteral("BackgroundGradientImageJpg"), QStringLiteral("gradient_red.jpg"));
    store(QStringLiteral("NumberOfColumns"), QStringLiteral("4"));
    store(QStringLiteral("MaximumImageHeight"), QStringLiteral("500px"));
    store(QStringLiteral("MaximumImageWidth"), QStringLiteral("640px"));
    store(QStringLiteral("TitleColorHexValue"), QStringLiteral("#010203"));
    store(QStringLiteral("DisplayTimePerSlideIndex"), QStringLiteral("6"));
    store(QStringLiteral("LegendColorHexValue"), QStringLiteral("#040506"));
    store(QStringLiteral("LegendFontSizeValue"), QStringLiteral("12px"));
    store(QStringLiteral("NavigationColorHexValue"), QStringLiteral("#070809"));
    store(QStringLiteral("LegendWidthValue"), QStringLiteral("600px"));
    store(QStringLiteral("LegendLeftValue"), QStringLiteral("150px"));
    // The server address is read by PathSettings_Read, so it checks that path reading also goes on
    // past a corrupt number.
    store(QStringLiteral("ApacheLocalServer"), QStringLiteral("localhost:9090"));
    // Seeded last, so for a key already set above the bad text overwrites its good value.
    store(key, bad);

    FakePrompter p;
    AppState app(p);
    PathSettings_Read(app);
    LayoutSettings_Read(app);

    // The default text for the corrupt key, read as an int, is the value the field must fall back
    // to.
    const int defaultOf = Settings_Default(key).toInt();
    // Maps key names to the read fields, so one lookup picks the field that belongs to the row's
    // key.
    const QHash<QString, int> numbers{
        {QStringLiteral("SelectedGradientIndex"), app.SelectedGradientIndex},
        {QStringLiteral("ReverseGradientSetting"), app.ReverseGradientSetting},
        {QStringLiteral("NumberOfColumns"), app.NumberOfColumns},
        {QStringLiteral("DisplayTimePerSlideIndex"), app.DisplayTimePerSlideIndex},
        {QStringLiteral("ThumbnailOrientation"), app.ThumbnailOrientation}};
    QCOMPARE(numbers.value(key), defaultOf);
    // The two good numbers are checked only when they are not the row's corrupt key, since in that
    // row they hold the default instead.
    if (key != QLatin1String("SelectedGradientIndex"))
        QCOMPARE(app.SelectedGradientIndex, 5);
    if (key != QLatin1String("DisplayTimePerSlideIndex"))
        QCOMPARE(app.DisplayTimePerSlideIndex, 6);
    QCOMPARE(app.ApacheLocalServer, QStringLiteral("localhost:9090"));
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("background_gradient_red.jpg"));
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradient_red.jpg"));
    QCOMPARE(app.MaximumImageHeight, QStringLiteral("500px"));
    QCOMPARE(app.MaximumImageWidth, QStringLiteral("640px"));
    QCOMPARE(app.TitleColorHexValue, QStringLiteral("#010203"));
    QCOMPARE(app.LegendColorHexValue, QStringLiteral("#040506"));
    QCOMPARE(app.LegendFontSizeValue, QStringLiteral("12px"));
    QCOMPARE(app.NavigationColorHexValue, QStringLiteral("#070809"));
    QCOMPARE(app.LegendWidthValue, QStringLiteral("600px"));
    QCOMPARE(app.LegendLeftValue, QStringLiteral("150px"));
    // Computed from the stored legend: left 150 + width 600 + 30 gives 780px.
    QCOMPARE(app.AutoStopLeft, QStringLiteral("780px"));
}

void TestSettings::readInt_data()
{
    // A null text marks the row where nothing is stored at all.
    QTest::addColumn<QString>("stored"); // a null text: the key is missing
    QTest::addColumn<int>("expected");
    QTest::newRow("missing") << QString() << 10;
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("blanks around") << " 14 " << 14;
    // Settings_ReadInt takes negatives; only text that fails to parse falls back.
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("empty") << "" << 10;
    QTest::newRow("with unit") << "12px" << 10;
    // A value that does not fit in an int falls back to the default 10 too.
    QTest::newRow("too large") << "99999999999" << 10;
}

void TestSettings::readInt()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    TestEnv env;
    if (!stored.isNull())
        store(QStringLiteral("FileInfoFontSize"), stored);
    FakePrompter p;
    AppState app(p);
    // The third argument is the fallback that every failing row expects.
    QCOMPARE(Settings_ReadInt(app, QStringLiteral("FileInfoFontSize"), 10), expected);
}

void TestSettings::autoStopLeft_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("expected");
    // Each row gives legend left, legend width and the expected position, which is left + width +
    // 30 with the result carrying a px unit.
    QTest::newRow("defaults") << "172px"
                              << "710px"
                              << "912px";
    // Values without a unit are read as pixels: 100 + 200 + 30 gives 330px.
    QTest::newRow("no unit") << "100"
                             << "200"
                             << "330px";
    // An empty width counts as 0: 100 + 0 + 30 gives 130px.
    QTest::newRow("empty width") << "100px"
                                 << ""
                                 << "130px";
    QTest::newRow("fraction") << "10.5px"
                              << "20px"
                              << "60.5px";
    // Text that is not a number counts as 0 here: 0 + 710 + 30 gives 740px.
    QTest::newRow("not a number") << "abc"
                                  << "710px"
                                  << "740px";
    QTest::newRow("half pixel left") << "172.5px"
                                     << "710px"
                                     << "912.5px";
    // Half pixels that add up to a whole give 913px with no decimal part.
    QTest::newRow("half pixels adding up") << "172.5px"
                                           << "710.5px"
                                           << "913px";
    QTest::newRow("quarter pixel") << "172.25px"
                                   << "710px"
                                   << "912.25px";
    // 0.1 + 0.2 + 30 must print exactly as 30.3px, with no rounding noise in the text.
    QTest::newRow("tenths") << "0.1px"
                            << "0.2px"
                            << "30.3px";
}

void TestSettings::autoStopLeft()
{
    QFETCH(QString, left);
    QFETCH(QString, width);
    QFETCH(QString, expected);
    QCOMPARE(AutoStopLeft_Compute(left, width), expected);
}

void TestSettings::autoStopLeftDefaultFollowsStoredLegend()
{
    TestEnv env;
    // Only the left edge is stored; the width stays at its default of 710.
    store(QStringLiteral("LegendLeftValue"), QStringLiteral("200px"));
    FakePrompter p;
    AppState app(p);
    LayoutSettings_Read(app);
    // With no stored position the default is computed from the values just read: 200 + 710 + 30
    // gives 940px.
    QCOMPARE(app.AutoStopLeft, QStringLiteral("940px"));

    // A stored position wins over the computed default.
    store(QStringLiteral("AutoStopLeft"), QStringLiteral("1000px"));
    // A fresh AppState, so the second read starts from defaults and not from the first read's
    // fields.
    AppState again(p);
    LayoutSettings_Read(again);
    QCOMPARE(again.AutoStopLeft, QStringLiteral("1000px"));
}

void TestSettings::preferencesStoreUntrimmed()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    // Both fields are set so the stored text can be checked after the call.
    app.FileInfoFontSize = 13;
    app.ThumbnailOrientation = 0;
    // Preferences_Store takes the document root and server address as arguments and writes them
    // exactly as given, blanks included.
    Preferences_Store(app, QStringLiteral("  /srv/my www  "), QStringLiteral(" localhost:81 "));
    QCOMPARE(app.ApacheDocumentRoot, QStringLiteral("  /srv/my www  "));
    QCOMPARE(app.ApacheLocalServer, QStringLiteral(" localhost:81 "));
    QCOMPARE(storedText(QStringLiteral("ApacheDocumentRoot")), QStringLiteral("  /srv/my www  "));
    QCOMPARE(storedText(QStringLiteral("ApacheLocalServer")), QStringLiteral(" localhost:81 "));
    // Font size and orientation are taken from the AppState fields, not from the arguments.
    QCOMPARE(storedText(QStringLiteral("FileInfoFontSize")), QStringLiteral("13"));
    QCOMPARE(storedText(QStringLiteral("ThumbnailOrientation")), QStringLiteral("0"));
    // Nothing else is written.
    QCOMPARE(storedText(QStringLiteral("OpenPathImg")), QStringLiteral("<missing>"));
}

void TestSettings::thumbnailOrientationWrittenAtOnce()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    // The setter updates the field and writes the key at once, with no separate save call.
    ThumbnailOrientation_Set(app, false);
    QCOMPARE(app.ThumbnailOrientation, 0);
    QCOMPARE(storedText(QStringLiteral("ThumbnailOrientation")), QStringLiteral("0"));
    ThumbnailOrientation_Set(app, true);
    QCOMPARE(app.ThumbnailOrientation, 1);
    QCOMPARE(storedText(QStringLiteral("ThumbnailOrientation")), QStringLiteral("1"));
}

void TestSettings::autoStopLeftForStyleSheet_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("width");
    // A null expected text marks the inputs where AutoStopLeft_Sum gives no value and the caller
    // must stop.
    QTest::addColumn<QString>("expected"); // a null text: the update must stop
    QTest::newRow("defaults") << "172px"
                              << "710px"
                              << "912px";
    QTest::newRow("half pixel left") << "172.5px"
                                     << "710px"
                                     << "912.5px";
    QTest::newRow("half pixels adding up") << "172.5px"
                                           << "710.5px"
                                           << "913px";
    QTest::newRow("quarter pixel") << "172.25px"
                                   << "710px"
                                   << "912.25px";
    QTest::newRow("tenths") << "0.1px"
                            << "0.2px"
                            << "30.3px";
    QTest::newRow("no unit") << "100"
                             << "200"
                             << "330px";
    // The stricter sum still trims blanks and accepts the unit in capitals: 100 + 200 + 30 gives
    // 330px.
    QTest::newRow("blanks and capitals") << " 100 PX "
                                         << "200px"
                                         << "330px";
    // Here text that is not a number gives no value, whereas AutoStopLeft_Compute counts it as 0.
    QTest::newRow("not a number") << "abc"
                                  << "710px" << QString();
    QTest::newRow("number then text") << "172px wide"
                                      << "710px" << QString();
    // An empty width gives no value here, whereas AutoStopLeft_Compute reads it as 0.
    QTest::newRow("empty width") << "100px"
                                 << "" << QString();
    // Exponent notation is refused, though it would read as a valid number.
    QTest::newRow("exponent") << "1e3px"
                              << "710px" << QString();
}

void TestSettings::autoStopLeftForStyleSheet()
{
    QFETCH(QString, left);
    QFETCH(QString, width);
    QFETCH(QString, expected);
    const std::optional<QString> sum = AutoStopLeft_Sum(left, width);
    // Checks first whether a value came out at all, so the comparisons below only run for rows
    // that expect one.
    QCOMPARE(sum.has_value(), !expected.isNull());
    if (!sum)
        return;
    QCOMPARE(*sum, expected);
    // Where both readings take the values, they give the same position.
    QCOMPARE(AutoStopLeft_Compute(left, width), expected);
}

void TestSettings::everyKeyHasOneRow()
{
    QSet<QString> names;
    // Walks every enum value from 0 to kSettingKeyCount - 1 through a cast, which relies on the
    // keys being numbered without gaps.
    for (int i = 0; i < kSettingKeyCount; ++i) {
        const QString name = SettingKey_Name(static_cast<SettingKey>(i));
        QVERIFY2(!name.isEmpty(), qPrintable(QString::number(i)));
        // A name seen twice would make two keys share one stored entry.
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    // Spot checks that a key's stored name is the same text as its enumerator.
    QCOMPARE(SettingKey_Name(SettingKey::GradientPageAddress), QStringLiteral("GradientPageAddress"));
    QCOMPARE(SettingKey_Name(SettingKey::TextViewer), QStringLiteral("TextViewer"));
    QCOMPARE(SettingKey_Name(SettingKey::OpenPathImg), QStringLiteral("OpenPathImg"));
}

void TestSettings::typedAccessorsUseTheTable()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    // Missing keys read as their table defaults.
    QCOMPARE(Settings_Text(app.settings, SettingKey::FtpTls), QStringLiteral("try"));
    QCOMPARE(Settings_Text(app.settings, SettingKey::TextViewer), QString());
    // With the key missing, Settings_TextOr gives the fallback it was passed.
    QCOMPARE(Settings_TextOr(app.settings, SettingKey::GradientPageAddress, QStringLiteral("x.htm")),
             QStringLiteral("x.htm"));
    QCOMPARE(Settings_Number(app, SettingKey::DisplayTimePerSlideIndex), 1);
    // Written under the key's own name, for the next run to read.
    Settings_SetText(app.settings, SettingKey::TextViewer, QStringLiteral("mousepad"));
    Settings_SetNumber(app, SettingKey::AddToJavaScriptSortOrder, 2);
    // Synced before storedText looks at the store, as the store helper does after each write.
    app.settings.sync();
    QCOMPARE(storedText(QStringLiteral("TextViewer")), QStringLiteral("mousepad"));
    QCOMPARE(storedText(QStringLiteral("AddToJavaScriptSortOrder")), QStringLiteral("2"));
    // The number written through the accessor also reads back through it.
    QCOMPARE(Settings_Number(app, SettingKey::AddToJavaScriptSortOrder), 2);
}

void TestSettings::fileInfoFontSize_data()
{
    // A null text marks the row where the key is missing.
    QTest::addColumn<QString>("stored"); // a null text: the key is missing
    QTest::addColumn<int>("expected");
    QTest::newRow("missing") << QString() << 10;
    QTest::newRow("number") << "12" << 12;
    QTest::newRow("blanks around") << " 14 " << 14;
    // Unlike Settings_ReadInt, this reader also refuses zero and negative sizes and gives 10 for
    // them.
    QTest::newRow("zero") << "0" << 10;
    QTest::newRow("negative") << "-1" << 10;
    QTest::newRow("with unit") << "12px" << 10;
    QTest::newRow("empty") << "" << 10;
}

void TestSettings::fileInfoFontSize()
{
    QFETCH(QString, stored);
    QFETCH(int, expected);
    TestEnv env;
    if (!stored.isNull())
        store(QStringLiteral("FileInfoFontSize"), stored);
    // Reads through a const store, so reading needs no write access.
    const SettingsStore settings;
    QCOMPARE(FileInfoFontSize_Read(settings), expected);
}

void TestSettings::uploadStatusPause_data()
{
    QTest::addColumn<QString>("text");
    // -1 marks the rows that parse to no value, where the stored pause falls back to 2.
    QTest::addColumn<double>("expected"); // -1: no pause, the stored one stays
    QTest::newRow("whole seconds") << "3" << 3.0;
    QTest::newRow("fraction") << "0.5" << 0.5;
    QTest::newRow("blanks") << " 1 " << 1.0;
    // Zero is a valid pause, and 60 is the largest one accepted.
    QTest::newRow("none") << "0" << 0.0;
    QTest::newRow("upper limit") << "60" << 60.0;
    // Values above 60 or below 0 and plain words give no value.
    QTest::newRow("above the limit") << "61" << -1.0;
    QTest::newRow("negative") << "-1" << -1.0;
    QTest::newRow("text") << "soon" << -1.0;
}

void TestSettings::uploadStatusPause()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // Parses the text alone, with no store involved.
    const std::optional<double> pause = UploadStatusPause_Parse(text);
    QCOMPARE(pause.has_value(), expected >= 0);
    if (pause)
        QCOMPARE(*pause, expected);
    // The window that reads the stored pause takes the same values, and its
    // default for any other.
    TestEnv env;
    store(QStringLiteral("UploadStatusPause"), text);
    const SettingsStore settings;
    // The stored reader keeps the parsed value where one exists and uses the default 2.0 for every
    // refused text.
    QCOMPARE(UploadStatusPause_Read(settings), expected >= 0 ? expected : 2.0);
}

void TestSettings::uploadConnections_data()
{
    QTest::addColumn<QString>("text");
    // Counts from 1 to 8 are accepted; every other text reads as the default 4.
    QTest::addColumn<int>("expected");
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("eight") << "8" << 8;
    QTest::newRow("blanks") << " 3 " << 3;
    QTest::newRow("none") << "0" << 4;
    QTest::newRow("above the limit") << "9" << 4;
    QTest::newRow("negative") << "-2" << 4;
    // A fraction is refused rather than rounded.
    QTest::newRow("fraction") << "2.5" << 4;
    QTest::newRow("text") << "many" << 4;
}

void TestSettings::uploadConnections()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    TestEnv env;
    {
        const SettingsStore settings;
        QCOMPARE(UploadConnections_Read(settings), 4); // the default
    }
    store(QStringLiteral("UploadConnections"), text);
    const SettingsStore settings;
    QCOMPARE(UploadConnections_Read(settings), expected);
}

void TestSettings::windowPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    // Each row gives stored text and the rectangle expected, as x, y, width, height; an empty
    // QRect means the text is refused.
    QTest::newRow("a place") << QStringLiteral("40,30,894,518") << QRect(40, 30, 894, 518);
    QTest::newRow("left of the first screen")
        << QStringLiteral("-1200,0,894,518") << QRect(-1200, 0, 894, 518);
    // Blanks around each number are allowed.
    QTest::newRow("blanks") << QStringLiteral(" 1, 2 ,3,4") << QRect(1, 2, 3, 4);
    QTest::newRow("empty") << QString() << QRect();
    QTest::newRow("three numbers") << QStringLiteral("1,2,3") << QRect();
    QTest::newRow("five numbers") << QStringLiteral("1,2,3,4,5") << QRect();
    // A width or height of zero or below is refused.
    QTest::newRow("no width") << QStringLiteral("1,2,0,4") << QRect();
    QTest::newRow("negative height") << QStringLiteral("1,2,3,-4") << QRect();
    QTest::newRow("not a number") << QStringLiteral("1,2,wide,4") << QRect();
    // 3000000000 does not fit in an int, so the text is refused.
    QTest::newRow("huge") << QStringLiteral("1,2,3000000000,4") << QRect();
    // An x of 9999999 fits in an int but is still refused.
    QTest::newRow("far away") << QStringLiteral("9999999,2,3,4") << QRect();
}

void TestSettings::windowPlace()
{
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QCOMPARE(WindowPlace_Parse(text), place);
    // For accepted places, writing the rectangle back to text and parsing it again must return the
    // same rectangle.
    if (!place.isEmpty())
        QCOMPARE(WindowPlace_Parse(WindowPlace_Text(place)), place);
}

// Builds main without creating an application object, so no test here can need one; the moc
// include supplies the meta-object code for the Q_OBJECT class declared in this file.
QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
