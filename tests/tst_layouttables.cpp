#include "app/appstate.h"
#include "base/layouttables.h"
#include "fakeprompter.h"
#include "layout/layouteditor.h"
#include "layout/layoutpreview.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <memory>

namespace {

// One test's world: isolated folders, the program folder's css/ with every
// template and gradient picture, a scripted prompter and the program state.
struct World
{
    // Declared first, so the folders exist before the prompter and state are built. Members are
    // destroyed in reverse order, so the folders also outlive them.
    TestEnv env;
    FakePrompter prompter;
    // Held by pointer so it can be created in the constructor after the templates are installed.
    std::unique_ptr<AppState> app;

    // Passing false leaves the program folder without the css/ templates. This is for checks that
    // must stay quiet when nothing is installed.
    explicit World(bool withPictures = true)
    {
        if (withPictures)
            SlideshowFixture::installTemplates(env.programFolder());
        app = std::make_unique<AppState>(prompter);
    }
    // Path of the installed css folder with a trailing slash, so a bare file name can be appended
    // directly.
    QString css() const { return env.programFolder() + QStringLiteral("/css/"); }
    QString stored(const char* key) const
    {
        // Reads the settings store with "-" as the fallback, so a result of "-" means the key was
        // never written.
        return app->settings.read(QString::fromLatin1(key), QStringLiteral("-"));
    }
};

QString AppText(const AppState& app, const QString& field)
{
    // Maps a field name from the data table to its AppState member. Any name not matched falls
    // through to DisplayInterval, so a misspelt field reads the interval without any warning.
    if (field == QLatin1String("TitleColorHexValue"))
        return app.TitleColorHexValue;
    if (field == QLatin1String("LegendColorHexValue"))
        return app.LegendColorHexValue;
    if (field == QLatin1String("LegendFontSizeValue"))
        return app.LegendFontSizeValue;
    if (field == QLatin1String("LegendWidthValue"))
        return app.LegendWidthValue;
    if (field == QLatin1String("MaximumImageWidth"))
        return app.MaximumImageWidth;
    if (field == QLatin1String("NavigationColorHexValue"))
        return app.NavigationColorHexValue;
    if (field == QLatin1String("MaximumImageHeight"))
        return app.MaximumImageHeight;
    return app.DisplayInterval;
}

void SetAppText(AppState& app, const QString& field, const QString& value)
{
    // The write side of AppText, with the same fall-through to DisplayInterval for any unmatched
    // name.
    if (field == QLatin1String("TitleColorHexValue"))
        app.TitleColorHexValue = value;
    else if (field == QLatin1String("LegendColorHexValue"))
        app.LegendColorHexValue = value;
    else if (field == QLatin1String("LegendFontSizeValue"))
        app.LegendFontSizeValue = value;
    else if (field == QLatin1String("LegendWidthValue"))
        app.LegendWidthValue = value;
    else if (field == QLatin1String("MaximumImageWidth"))
        app.MaximumImageWidth = value;
    else if (field == QLatin1String("NavigationColorHexValue"))
        app.NavigationColorHexValue = value;
    else if (field == QLatin1String("MaximumImageHeight"))
        app.MaximumImageHeight = value;
    else
        app.DisplayInterval = value;
}

// The preview property a list drives, as text.
QString PreviewOf(const LayoutPreviewLook& look, LayoutList list)
{
    // Each list drives one preview property. LegendWidth and MaximumImgWidth both show in
    // legendWidth, and MaximumImgHeight shows in subTitleTop. Lists without a case here give an
    // empty string.
    switch (list) {
    case LayoutList::TitleColor:
        return look.subTitleColour;
    case LayoutList::LegendColor:
        return look.legendColour;
    case LayoutList::LegendFontSize:
        return QString::number(look.legendFontPoints);
    case LayoutList::LegendWidth:
    case LayoutList::MaximumImgWidth:
        return QString::number(look.legendWidth);
    case LayoutList::NavigationColor:
        return look.autoColour;
    case LayoutList::MaximumImgHeight:
        return QString::number(look.subTitleTop);
    case LayoutList::DisplayTimePerSlide:
        return look.timeText;
    default:
        return {};
    }
}

} // namespace

class TestLayoutTables final : public QObject
{
    Q_OBJECT

  private slots:
    void gradientListTexts();
    void everyGradientPictureIsShipped();
    void gradientPicturesShowTheirColour_data();
    void gradientPicturesShowTheirColour();
    void reverseMapping_data();
    void reverseMapping();
    void columnsAndProtectionShown();
    void updateStoresNothing();
    void gradientLookup_data();
    void gradientLookup();
    void lookupWhileSlideshowJustOpened();
    void fileCheckNamesFirstMissing();
    void fileCheckQuietWhenComplete();
    void outOfRangeGradientIndexShowsDefault();
    void copyrightToggle_data();
    void copyrightToggle();
};

void TestLayoutTables::gradientListTexts()
{
    const QList<QString> texts = LayoutList_Texts(LayoutList::BackgroundGradient);
    // The list has more texts than the 12 gradient rows, so a text's index and its leading number
    // differ: text 3 reads 2 and text 20 reads 11.
    QCOMPARE(texts.size(), 21);
    QCOMPARE(texts.at(0), QStringLiteral(" 0 - Default normal gradient"));
    QCOMPARE(texts.at(3), QStringLiteral(" 2 - Green - normal gradient"));
    QCOMPARE(texts.at(18), QStringLiteral(" 9 - White soft gradient"));
    QCOMPARE(texts.at(20), QStringLiteral(" 11 - Black normal solid"));
    QCOMPARE(LayoutList_Texts(LayoutList::DisplayTimePerSlide).at(8), QStringLiteral(" 9 "));
    // A row's shown text and its stored value differ: row 0 of the width list displays 680 px but
    // its value is "660px".
    QCOMPARE(LayoutList_Texts(LayoutList::MaximumImgWidth).at(0),
             QStringLiteral(" 1. Image: Largest Width in slideshow =  680 px"));
    QCOMPARE(QString::fromLatin1(LayoutList_Rows(LayoutList::MaximumImgWidth)[0].value),
             QStringLiteral("660px"));
}

void TestLayoutTables::everyGradientPictureIsShipped()
{
    // Uses the installed data folder rather than a World copy, so this checks what is shipped.
    const QString css = TestEnv::installedData() + QStringLiteral("/css/");
    const QList<GradientFiles> rows = Gradients_Build(css);
    QCOMPARE(rows.size(), 12);
    // Row 9's reverse background is the plain default reverse picture, while its reverse soft
    // preview is the white soft picture.
    QCOMPARE(rows.at(9).ReverseBackground, css + QStringLiteral("backgroundR_gradient.jpg"));
    QCOMPARE(rows.at(9).ReverseSoftPreview, css + QStringLiteral("gradient_white_a.jpg"));
    for (const GradientFiles& row : rows) {
        for (const QString& path : GradientFiles_CheckOrder(row))
            QVERIFY2(QFile::exists(path), qPrintable(path));
    }
    // The "VIEW ALL" page ships beside them and shows every preview picture.
    QString page;
    QFile file(css + QStringLiteral("gradients.htm"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The page is read whole as Latin-1. Each preview path, cut to its part after css/, must
    // appear inside double quotes, for example "gradient_blue.jpg" with the quotes.
    page = QString::fromLatin1(file.readAll());
    for (const GradientFiles& row : rows) {
        for (const QString& path :
             {row.NormalPreview, row.SoftPreview, row.ReversePreview, row.ReverseSoftPreview})
            QVERIFY2(page.contains(u'"' + path.mid(css.size()) + u'"'), qPrintable(path));
    }
}

void TestLayoutTables::gradientPicturesShowTheirColour_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("dominant"); // r, g, b, grey, white, black
    QTest::newRow("blue") << "gradient_blue.jpg"
                          << "b";
    QTest::newRow("blue reverse") << "gradientR_blue.jpg"
                                  << "b";
    QTest::newRow("green") << "gradient_green.jpg"
                           << "g";
    QTest::newRow("green light soft") << "gradient_green_light_a.jpg"
                                      << "g";
    QTest::newRow("red") << "gradient_red.jpg"
                         << "r";
    QTest::newRow("fall") << "gradient_fall.jpg"
                          << "r";
    QTest::newRow("brown") << "gradient_brown.jpg"
                           << "r";
    QTest::newRow("grey") << "gradient_grey.jpg"
                          << "grey";
    QTest::newRow("white") << "gradient_white.jpg"
                           << "white";
    QTest::newRow("solid white") << "solid_white.jpg"
                                 << "white";
    QTest::newRow("solid black") << "solid_black.jpg"
                                 << "black";
}

void TestLayoutTables::gradientPicturesShowTheirColour()
{
    QFETCH(QString, file);
    QFETCH(QString, dominant);
    const QImage image(TestEnv::installedData() + QStringLiteral("/css/") + file);
    QVERIFY(!image.isNull());
    // The sums are qint64 because width times height times 255 can pass the range of int on large
    // pictures.
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    }
    // Dividing by the pixel count turns each sum into an average from 0 to 255.
    const qint64 n = qint64(image.width()) * image.height();
    r /= n;
    g /= n;
    b /= n;
    // The failure message carries the measured averages, so a failure shows the actual colour.
    const QString what = QStringLiteral("%1: %2 %3 %4").arg(file).arg(r).arg(g).arg(b);
    // Red needs a lead of more than 20 over both other channels, and green more than 15. Blue
    // needs more than 30 over red and 15 over green. Grey needs all three within 10 of each other
    // and red between 60 and 200. White needs all above 200. Anything else must be black, with all
    // below 20.
    if (dominant == QLatin1String("r"))
        QVERIFY2(r > g + 20 && r > b + 20, qPrintable(what));
    else if (dominant == QLatin1String("g"))
        QVERIFY2(g > r + 15 && g > b + 15, qPrintable(what));
    else if (dominant == QLatin1String("b"))
        QVERIFY2(b > r + 30 && b > g + 15, qPrintable(what));
    else if (dominant == QLatin1String("grey"))
        QVERIFY2(qAbs(r - g) < 10 && qAbs(g - b) < 10 && r > 60 && r < 200, qPrintable(what));
    else if (dominant == QLatin1String("white"))
        QVERIFY2(r > 200 && g > 200 && b > 200, qPrintable(what));
    else
        QVERIFY2(r < 20 && g < 20 && b < 20, qPrintable(what));
}

void TestLayoutTables::reverseMapping_data()
{
    // Columns: the AppState field, the list it drives, the value set before the update, the value
    // expected after it, the row expected to be selected, and the preview text expected
    // afterwards.
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("valueAfter");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("preview");

    const auto L = [](LayoutList l) { return LayoutList_Index(l); };
    // Hex matching ignores case: "#ff8b8b" selects row 8 and keeps its spelling, while the preview
    // shows it in capitals.
    QTest::newRow("title lower case") << "TitleColorHexValue" << L(LayoutList::TitleColor) << "#ff8b8b"
                                      << "#ff8b8b" << 8 << "#FF8B8B";
    // An empty value is replaced by the list's default, here row 0 with "#0000D2" written back
    // into the field.
    QTest::newRow("title empty") << "TitleColorHexValue" << L(LayoutList::TitleColor) << ""
                                 << "#0000D2" << 0 << "#0000D2";
    // A colour found in no row is kept as it is, but selects row 1 and shows black in the preview.
    QTest::newRow("title in no row") << "TitleColorHexValue" << L(LayoutList::TitleColor) << "#123456"
                                     << "#123456" << 1 << "#000000";
    QTest::newRow("legend colour green shows deeper green")
        << "LegendColorHexValue" << L(LayoutList::LegendColor) << "#53751f"
        << "#53751f" << 3 << "#0D5C10";
    QTest::newRow("legend colour empty is the default grey")
        << "LegendColorHexValue" << L(LayoutList::LegendColor) << ""
        << "#505050" << 0 << "#505050";
    QTest::newRow("legend colour in no row") << "LegendColorHexValue" << L(LayoutList::LegendColor) << "blue"
                                             << "blue" << 1 << "#000000";
    // Sizes match without regard to case: "15PX" selects row 5 with a 10 point preview. An empty
    // size takes "12px" at row 3, and "13px" in no row also lands on row 3 but keeps its text.
    QTest::newRow("font size") << "LegendFontSizeValue" << L(LayoutList::LegendFontSize) << "15PX"
                               << "15PX" << 5 << "10";
    QTest::newRow("font size empty") << "LegendFontSizeValue" << L(LayoutList::LegendFontSize) << ""
                                     << "12px" << 3 << "9";
    QTest::newRow("font size in no row") << "LegendFontSizeValue" << L(LayoutList::LegendFontSize) << "13px"
                                         << "13px" << 3 << "9";
    QTest::newRow("legend width default 710px is in no row")
        << "LegendWidthValue" << L(LayoutList::LegendWidth) << "710px"
        << "710px" << 1 << "950";
    QTest::newRow("largest width") << "MaximumImageWidth" << L(LayoutList::MaximumImgWidth) << "1024px"
                                   << "1024px" << 5 << "1000";
    QTest::newRow("largest width empty") << "MaximumImageWidth" << L(LayoutList::MaximumImgWidth) << ""
                                         << "720px" << 1 << "950";
    QTest::newRow("auto/stop colour")
        << "NavigationColorHexValue" << L(LayoutList::NavigationColor) << "#ffffff"
        << "#ffffff" << 5 << "#FFFFFF";
    QTest::newRow("auto/stop colour empty is the default yellow")
        << "NavigationColorHexValue" << L(LayoutList::NavigationColor) << ""
        << "#FFFF00" << 0 << "#FFFF00";
    // Unlike the other colours, an auto/stop colour in no row falls to row 0 and the default
    // yellow while its own value stays.
    QTest::newRow("auto/stop colour in no row")
        << "NavigationColorHexValue" << L(LayoutList::NavigationColor) << "150"
        << "150" << 0 << "#FFFF00";
    // The height list's preview column for stored values differs from the one for choosing.
    QTest::newRow("height from value") << "MaximumImageHeight" << L(LayoutList::MaximumImgHeight) << "705px"
                                       << "705px" << 2 << "1100";
    QTest::newRow("height row 2 from value")
        << "MaximumImageHeight" << L(LayoutList::MaximumImgHeight) << "780px"
        << "780px" << 1 << "1200";
    // A height in no row leaves both the preset row 6 and the preset subTitleTop of 800 untouched.
    QTest::newRow("height in no row leaves the list")
        << "MaximumImageHeight" << L(LayoutList::MaximumImgHeight) << "999px"
        << "999px" << 6 << "800";
    // An interval is stored in milliseconds: 3000 selects row 2 and shows " 3 sec", while 2500 is
    // not a whole second and leaves row 6 and the preset text.
    QTest::newRow("interval") << "DisplayInterval" << L(LayoutList::DisplayTimePerSlide) << "3000"
                              << "3000" << 2 << " 3 sec";
    QTest::newRow("interval not whole seconds leaves the list")
        << "DisplayInterval" << L(LayoutList::DisplayTimePerSlide) << "2500"
        << "2500" << 6 << "before";
}

void TestLayoutTables::reverseMapping()
{
    QFETCH(QString, field);
    QFETCH(int, list);
    QFETCH(QString, value);
    QFETCH(QString, valueAfter);
    QFETCH(int, row);
    QFETCH(QString, preview);

    World w;
    AppState& app = *w.app;
    // A row and look from before, which "leaves the list" cases must keep.
    app.layoutPreview.selected[list] = 6;
    app.layoutPreview.look.subTitleTop = 800;
    app.layoutPreview.look.timeText = QStringLiteral("before");
    SetAppText(app, field, value);

    // ComboBoxes_Update sets the selection and look from every field of AppState; only the fetched
    // list is checked here.
    ComboBoxes_Update(app);

    QCOMPARE(AppText(app, field), valueAfter);
    QCOMPARE(app.layoutPreview.selected[list], row);
    // LayoutList_At turns the int back into the list, so PreviewOf can pick the matching property.
    QCOMPARE(PreviewOf(app.layoutPreview.look, LayoutList_At(list)), preview);
}

void TestLayoutTables::columnsAndProtectionShown()
{
    World w;
    AppState& app = *w.app;
    // A protected slideshow whose login is in place beside it.
    app.ss.SlideshowFolder = w.env.makeFolder(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show")) + u'/';
    // The login file is written one folder above the slideshow folder itself.
    w.env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/login.txt"), "<?php // login ?>\r\n");
    app.NumberOfColumns = 7;
    app.SlideshowProtected = true;
    ComboBoxes_Update(app);
    // Seven columns select row 6 and show a single bar, while four columns below show four bars.
    QCOMPARE(app.layoutPreview.selectedRow(LayoutList::NumColumns), 6);
    QCOMPARE(app.layoutPreview.look.columnsText, QStringLiteral("|"));
    // Entry 7 of the PHP form's replacement texts holds the protection line. Protect and unprotect
    // are each enabled only when they would change the current state.
    QCOMPARE(app.frmPHP.txtReplace[7], QStringLiteral(" Slideshow is PROTECTED (DoubleClick to change)"));
    QCOMPARE(app.frmPHP.protectionColour, QStringLiteral("#FF8B8B"));
    QVERIFY(!app.frmPHP.protectEnabled && app.frmPHP.unprotectEnabled);

    app.NumberOfColumns = 4;
    app.SlideshowProtected = false;
    ComboBoxes_Update(app);
    QCOMPARE(app.layoutPreview.look.columnsText, QStringLiteral("||||"));
    QCOMPARE(app.frmPHP.txtReplace[7], QStringLiteral(" Slideshow is NOT PROTECTED (DoubleClick to change)"));
    QCOMPARE(app.frmPHP.protectionColour, QStringLiteral("#154280"));
    QVERIFY(app.frmPHP.protectEnabled && !app.frmPHP.unprotectEnabled);
}

void TestLayoutTables::updateStoresNothing()
{
    // Showing the state is no choice: a value in no row is neither replaced
    // nor written to the settings.
    World w;
    AppState& app = *w.app;
    app.LegendWidthValue = QStringLiteral("710px");
    app.MaximumImageWidth = QStringLiteral("333px");
    // 710px and 333px match no row of their lists.
    ComboBoxes_Update(app);
    QCOMPARE(app.LegendWidthValue, QStringLiteral("710px"));
    QCOMPARE(app.MaximumImageWidth, QStringLiteral("333px"));
    QCOMPARE(w.stored("LegendWidthValue"), QStringLiteral("-"));
    QCOMPARE(w.stored("MaximumImageWidth"), QStringLiteral("-"));
}

void TestLayoutTables::gradientLookup_data()
{
    // Columns: the preview picture name, the expected gradient index, the reverse flag, and the
    // bare background and preview names the gradient choice stores.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("reverse");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("preview");

    QTest::newRow("reverse soft blue")
        << "gradientR_blue_a.jpg" << 2 << 1 << "backgroundR_gradient_blue_a.jpg"
        << "gradientR_blue_a.jpg";
    QTest::newRow("soft blue") << "gradient_blue_a.jpg" << 2 << 0 << "background_gradient_blue_a.jpg"
                               << "gradient_blue_a.jpg";
    // Matching by name is case-sensitive, so capitals fall back to index 0 with the default
    // pictures.
    QTest::newRow("capitals are no match") << "GRADIENT_BLUE.JPG" << 0 << 0 << "background_gradient.jpg"
                                           << "gradient.jpg";
    // The default's reverse picture has no "R_": it reads as the normal default.
    QTest::newRow("default reverse reads normal") << "gradientR.jpg" << 0 << 0 << "background_gradient.jpg"
                                                  << "gradient.jpg";
    QTest::newRow("reverse green light")
        << "gradientR_green_light.jpg" << 5 << 1 << "backgroundR_gradient_green_light.jpg"
        << "gradientR_green_light.jpg";
    // Index 17 keeps its own reverse preview picture but takes the default reverse background.
    QTest::newRow("white reverse uses the default background")
        << "gradientR_white.jpg" << 17 << 1 << "backgroundR_gradient.jpg"
        << "gradientR_white.jpg";
    QTest::newRow("black solid") << "solid_black.jpg" << 20 << 0 << "background_solid_black.jpg"
                                 << "solid_black.jpg";
    // A name in no row falls back to index 0 and the normal default pictures.
    QTest::newRow("unknown") << "sunset.jpg" << 0 << 0 << "background_gradient.jpg"
                             << "gradient.jpg";
}

void TestLayoutTables::gradientLookup()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(int, reverse);
    QFETCH(QString, background);
    QFETCH(QString, preview);

    World w;
    AppState& app = *w.app;
    app.BackgroundGradientImageJpg = name;
    // Preset to 7 so the checks show that Gradient_Lookup wrote the index rather than leaving it.
    app.SelectedGradientIndex = 7;
    // Gradient_Lookup returns the index and also sets the index and reverse flag, selects the list
    // row, stores both settings and updates the reverse text and colour.
    QCOMPARE(Gradient_Lookup(app), index);
    QCOMPARE(app.SelectedGradientIndex, index);
    QCOMPARE(app.ReverseGradientSetting, reverse);
    QCOMPARE(app.layoutPreview.selectedRow(LayoutList::BackgroundGradient), index);
    QCOMPARE(w.stored("SelectedGradientIndex"), QString::number(index));
    QCOMPARE(w.stored("ReverseGradientSetting"), QString::number(reverse));
    QCOMPARE(app.layoutPreview.look.reverseText,
             reverse ? QStringLiteral("Reverse") : QStringLiteral("Normal"));
    QCOMPARE(app.layoutPreview.look.reverseColour,
             reverse ? QStringLiteral("#960000") : QStringLiteral("#0D5C10"));
    // Selecting the entry ran the gradient choice: bare names, stored at once.
    QCOMPARE(app.BackgroundGradientJpg, background);
    QCOMPARE(app.BackgroundGradientImageJpg, preview);
    QCOMPARE(w.stored("BackgroundGradientJpg"), background);
    QCOMPARE(w.stored("BackgroundGradientImageJpg"), preview);
    QCOMPARE(app.layoutPreview.look.gradientImage, w.css() + preview);
}

void TestLayoutTables::lookupWhileSlideshowJustOpened()
{
    // The reading of a just-opened slideshow keeps the page's own pictures:
    // only the preview shows them, the names stay.
    World w;
    AppState& app = *w.app;
    // With the refresh flag pending, LayoutChoices_Refresh looks up the gradient without running
    // the choice that would replace both names.
    app.LayoutChoicesRefreshPending = true;
    app.BackgroundGradientImageJpg = QStringLiteral("gradientR_red.jpg");
    app.BackgroundGradientJpg = QStringLiteral("my_own_background.jpg");
    LayoutChoices_Refresh(app);
    // gradientR_red.jpg resolves to index 15 with the reverse flag set, while the page's own
    // background name survives.
    QCOMPARE(app.SelectedGradientIndex, 15);
    QCOMPARE(app.ReverseGradientSetting, 1);
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("my_own_background.jpg"));
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradientR_red.jpg"));
    QCOMPARE(app.layoutPreview.look.gradientImage, w.css() + QStringLiteral("gradientR_red.jpg"));
}

void TestLayoutTables::fileCheckNamesFirstMissing()
{
    World w;
    // Removing gradientR_grey.jpg makes it the first missing file in check order.
    QVERIFY(QFile::remove(w.css() + QStringLiteral("gradientR_grey.jpg")));
    // A later missing file is not reached: the check stops at the first.
    QVERIFY(QFile::remove(w.css() + QStringLiteral("solid_black.jpg")));
    // Passing true asks Gradients_Load to check that the files exist.
    Gradients_Load(*w.app, true);
    // Exactly two messages: first the missing path with an Ok button, then a critical error box.
    // The second missing file is never named.
    QCOMPARE(w.prompter.messages.size(), 2);
    QCOMPARE(w.prompter.messages.at(0).title, QStringLiteral("Pelmark"));
    QCOMPARE(w.prompter.messages.at(0).text, w.css() + QStringLiteral("gradientR_grey.jpg"));
    QCOMPARE(w.prompter.messages.at(0).buttons, Prompter::Buttons::Ok);
    QCOMPARE(w.prompter.messages.at(1).icon, Prompter::Icon::Critical);
    QCOMPARE(w.prompter.messages.at(1).title, QStringLiteral(" ERROR LOADING BACKGROUNT FILES !"));
    QCOMPARE(w.prompter.messages.at(1).text,
             QStringLiteral("One or more image files for slideshow background are missning!"));
}

void TestLayoutTables::fileCheckQuietWhenComplete()
{
    World w;
    // Letter case does not matter when a picture is looked up.
    QVERIFY(QFile::rename(w.css() + QStringLiteral("gradient_red.jpg"),
                          w.css() + QStringLiteral("Gradient_Red.JPG")));
    // Index 15 is the red gradient, whose normal file was renamed above.
    w.app->SelectedGradientIndex = 15;
    Gradients_Load(*w.app, true);
    QVERIFY(w.prompter.messages.isEmpty());
    QCOMPARE(w.app->layoutPreview.Gradients.size(), 12);
    // The chosen name keeps the table's lower case, while the preview path uses the name found on
    // disk.
    QCOMPARE(w.app->BackgroundGradientImageJpg, QStringLiteral("gradient_red.jpg"));
    QCOMPARE(w.app->layoutPreview.look.gradientImage, w.css() + QStringLiteral("Gradient_Red.JPG"));

    // Without the pictures and without the check nothing is said either.
    World bare(false);
    // Passing false skips the file check, so no message appears even with no pictures installed.
    Gradients_Load(*bare.app, false);
    QVERIFY(bare.prompter.messages.isEmpty());
}

void TestLayoutTables::outOfRangeGradientIndexShowsDefault()
{
    World w;
    w.app->SelectedGradientIndex = 99;
    // Index 99 lies past the 12 rows, so loading resets it to 0 and takes the default background.
    Gradients_Load(*w.app, false);
    QCOMPARE(w.app->SelectedGradientIndex, 0);
    QCOMPARE(w.app->BackgroundGradientJpg, QStringLiteral("background_gradient.jpg"));
}

void TestLayoutTables::copyrightToggle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString c(QChar(0x00A9));
    const QString s(QChar(0x00A7));
    // Without a sign, leading blanks are dropped and a blank, the sign and a blank are put in
    // front, while trailing blanks stay.
    QTest::newRow("adds, leading blanks dropped") << "   2024 Ann Smith "
                                                  << " " + c + " 2024 Ann Smith ";
    // With a sign present, every sign is removed. When two signs are present, the blanks around
    // the second remain side by side.
    QTest::newRow("removes, one leading blank") << " " + c + " 2024 Ann Smith"
                                                << " 2024 Ann Smith";
    QTest::newRow("removes every sign") << c + "2024 " + c + " Ann"
                                        << " 2024  Ann";
    // Empty text has no sign, so it gains one with a blank on each side.
    QTest::newRow("empty") << ""
                           << " " + c + " ";
    // The template's sign inside a FONT tag comes out as a plain leading sign. The tag is dropped
    // and the placeholder is kept.
    QTest::newRow("template's wrapped sign")
        << "<FONT face=\"Arial\">" + c + "</font> " + s + "CopyrightInfo" + s
        << " " + c + " " + s + "CopyrightInfo" + s;
}

void TestLayoutTables::copyrightToggle()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Copyright_Toggle(text), expected);
}

// Runs under a core application because no widget is created in these tests.
QTEST_GUILESS_MAIN(TestLayoutTables)
#include "tst_layouttables.moc"
