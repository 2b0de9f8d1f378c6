// The templates shipped in the program folder's css folder: every place where
// Pelmark's readers and writers rely on a line, a marker or a block end.

#include "platform/textfile.h"
#include "testenv.h"

#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>

namespace {

// Templates are split and joined on CRLF, the only line end the byte check allows.
const QString kCrLf = QStringLiteral("\r\n");
const QChar kTab(u'\t');

// Path of a file in the css folder of the installed program data.
QString cssPath(const QString& name)
{
    return TestEnv::installedData() + QStringLiteral("/css/") + name;
}

// Decodes with the program's own text decoder, so the checks see the same text the program reads.
QString templateText(const QString& name)
{
    return TextFile_Decode(readBytes(cssPath(name)));
}

// A page's lines as the program counts them: blank lines at either end do not count.
QStringList pageLines(const QString& page)
{
    // Example: "\r\nA\r\n\r\n" splits into "", "A", "" and "", and the two loops leave only "A"; a
    // page that is all blank gives an empty list.
    QStringList lines = page.split(kCrLf);
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// A placeholder is its name between two section signs (U+00A7), the form the templates use.
QString placeholder(const QString& name)
{
    return QChar(0x00A7) + name + QChar(0x00A7);
}

// The filling a new slideshow's page gets, every occurrence, letters in any case.
QString fillNewSlideshowPage(QString page)
{
    // The values a new slideshow page is filled with; ProtectedInfo is filled with nothing.
    const QList<std::pair<QString, QString>> fills = {
        {QStringLiteral("ProtectedInfo"), QString()},
        {QStringLiteral("CharacterSet"), QStringLiteral("UTF-8")},
        {QStringLiteral("SlideshowTitle"), QStringLiteral("Enter: Slideshow Title")},
        {QStringLiteral("ColCssPath"), QStringLiteral("_layout/jas_1-col.css")},
        {QStringLiteral("GradientImage"), QStringLiteral("Img=gradient.jpg")},
        {QStringLiteral("BackgroundGradient"), QStringLiteral("Bgr=background_gradient.jpg")},
        {QStringLiteral("PageSubTitle"), QStringLiteral("Enter: Slideshow Subtitle")},
        {QStringLiteral("CopyrightInfo"), QStringLiteral("Enter: Copyright Info")},
        {QStringLiteral("IEcss"), QStringLiteral("_layout/ie.css")},
    };
    // Replacement ignores letter case and covers every occurrence, so a placeholder written in
    // another case is still filled.
    for (const auto& [name, value] : fills)
        page.replace(placeholder(name), value, Qt::CaseInsensitive);
    return page;
}

// The index of the first line containing text, or -1.
int lineHolding(const QStringList& lines, const QString& text)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return i;
    return -1;
}

// The style-sheet reader: TABs count as blanks; the navigation colour starts
// one character after "color:", every other value after the line's first ":".
QString cssValue(const QString& line, bool navigation)
{
    const QString work = QString(line).replace(kTab, u' ');
    qsizetype start;
    if (navigation)
        start = work.indexOf(QStringLiteral("color:")) + 7;
    else
        start = work.indexOf(u':') + 1;
    const qsizetype end = work.indexOf(u';', start);
    return work.mid(start, end - start).trimmed();
}

// The style-sheet writer's indented line: 11 TABs, the line up to the property
// and one character more without its TABs, the TAB run, the value, the tail.
QString indented(const QString& line, const QString& property, int tabs, const QString& value,
                 const QString& tail)
{
    const qsizetype p = line.indexOf(property);
    const qsizetype t = line.indexOf(tail);
    // A missing property or tail yields a text that no template line equals, so the caller's
    // comparison fails visibly.
    if (p < 0 || t < 0)
        return QStringLiteral("<property or tail missing>");
    return QString(11, kTab) + line.left(p + property.size() + 1).remove(kTab) + QString(tabs, kTab) + value +
           line.mid(t);
}

// Rewrites a marked line with the default layout values, rule by rule in the
// writer's order; other lines come back unchanged.
QString rewriteWithDefaults(const QString& line)
{
    // The rules are tried in this order and the first one that fits wins, which decides the
    // outcome for a line that fits more than one rule.
    auto has = [&line](const char* text) { return line.contains(QLatin1String(text)); };
    if (has("NavigationColorHexValue_G")) {
        const qsizetype c = line.indexOf(QStringLiteral("color:"));
        return line.left(c + 7) + QStringLiteral("#FFFF00") +
               line.mid(line.indexOf(QStringLiteral(";}/*Navigation")));
    }
    if (has("MaximumImageHeight_G") && has("COPYRIGHT"))
        return indented(line, QStringLiteral("top:"), 4, QStringLiteral("780px"),
                        QStringLiteral(";/*Maximum"));
    if (has("TitleColorHexValue_G") && has("COPYRIGHT"))
        return indented(line, QStringLiteral("color:"), 4, QStringLiteral("#0000D2"),
                        QStringLiteral(";/*TitleColor"));
    if (has("LegendWidthValue_G"))
        return indented(line, QStringLiteral("width:"), 4, QStringLiteral("710px"),
                        QStringLiteral(";/*LegendWidth"));
    if (has("LegendFontSizeValue_G"))
        return indented(line, QStringLiteral("font-size:"), 3, QStringLiteral("10px"),
                        QStringLiteral(";/*LegendFont"));
    if (has("LegendColorHexValue_G"))
        return indented(line, QStringLiteral("color:"), 4, QStringLiteral("#505050"),
                        QStringLiteral(";/*LegendColor"));
    if (has("MaximumImageHeight_G") && has("SUBTITLE"))
        return indented(line, QStringLiteral("top:"), 4, QStringLiteral("780px"),
                        QStringLiteral(";/*Maximum"));
    if (has("TitleColorHexValue_G") && has("SUBTITLE"))
        return indented(line, QStringLiteral("color:"), 4, QStringLiteral("#0000D2"),
                        QStringLiteral(";}/*TitleColor"));
    if (has("AutoStopLeft_G") && (has("AUTOSTOP") || has("COPYRIGHT")))
        return indented(line, QStringLiteral("left:"), 4, QStringLiteral("912px"),
                        QStringLiteral(";/*AutoStopLeft"));
    // Lines with no known marker, LegendLeftValue_G among them, come back untouched.
    return line;
}

// The width in pixels given by "property: Npx;" inside the rule of selector.
int ruleWidth(const QString& css, const QString& selector)
{
    // Searches for "selector {" so that "#thumbnails" is not found inside "#thumbnails img {",
    // then takes the text up to the first closing brace.
    const qsizetype open = css.indexOf(selector + QStringLiteral(" {"));
    const qsizetype close = css.indexOf(u'}', open);
    // Requiring a blank or the line start before "width:" keeps names such as max-width from
    // matching.
    static const QRegularExpression width(QStringLiteral("(?:^|\\s)width:\\s*(\\d+)px;"));
    const auto match = width.match(css.mid(open, close - open));
    // Returns -1 when the rule holds no width given in px.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT

  private slots:
    void textFilesAreCrLfWindows1252_data();
    void textFilesAreCrLfWindows1252();
    void jsLeftEndsWithTheImageList();
    void jsRightBeginsByClosingTheList();
    void scriptSettings_data();
    void scriptSettings();
    void legendBlockIsFoundBetweenTheTemplates_data();
    void legendBlockIsFoundBetweenTheTemplates();
    void pageLayout_data();
    void pageLayout();
    void placeholdersStandWhereTheyAreFilled_data();
    void placeholdersStandWhereTheyAreFilled();
    void filledNewPageIsTheDefaultPage();
    void styleSheetMarkers_data();
    void styleSheetMarkers();
    void styleSheetsAreStableUnderTheWriter_data();
    void styleSheetsAreStableUnderTheWriter();
    void styleSheetColumns_data();
    void styleSheetColumns();
    void gradientPictures_data();
    void gradientPictures();
    void ftpSampleHoldsExampleRecordsOnly();
};

// Each listed file must end with exactly one CRLF, and the two script blocks must end without one.
void TestTemplates::textFilesAreCrLfWindows1252_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("endsWithBreak");
    const QStringList withBreak = {QStringLiteral("jasjs.txt"),           QStringLiteral("jasphp.txt"),
                                   QStringLiteral("jasphp_template.txt"), QStringLiteral("ie.txt"),
                                   QStringLiteral("fonts.txt"),           QStringLiteral("index.htm"),
                                   QStringLiteral("index.php"),           QStringLiteral("index.txt"),
                                   QStringLiteral("jas_1-col.css"),       QStringLiteral("jas_2-col.css"),
                                   QStringLiteral("jas_3-col.css"),       QStringLiteral("jas_4-col.css"),
                                   QStringLiteral("jas_5-col.css"),       QStringLiteral("jas_6-col.css"),
                                   QStringLiteral("jas_7-col.css")};
    for (const QString& name : withBreak)
        QTest::newRow(qPrintable(name)) << cssPath(name) << true;
    // The script blocks end without a line break, so reading them whole and
    // reading them line by line give the same block.
    QTest::newRow("js_left.txt") << cssPath(QStringLiteral("js_left.txt")) << false;
    QTest::newRow("js_right.txt") << cssPath(QStringLiteral("js_right.txt")) << false;
    QTest::newRow("ftp_data.txt") << TestEnv::installedData() + QStringLiteral("/css/ftp_data.txt") << true;
}

void TestTemplates::textFilesAreCrLfWindows1252()
{
    QFETCH(QString, path);
    QFETCH(bool, endsWithBreak);
    const QByteArray bytes = readBytes(path);
    QVERIFY2(!bytes.isEmpty(), qPrintable(path));
    // Every LF must follow a CR and every CR must precede an LF, so lines end only in CRLF.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b == '\n')
            QVERIFY2(i > 0 && bytes.at(i - 1) == '\r',
                     qPrintable(QStringLiteral("bare LF at byte %1").arg(i)));
        if (b == '\r')
            QVERIFY2(i + 1 < bytes.size() && bytes.at(i + 1) == '\n',
                     qPrintable(QStringLiteral("bare CR at byte %1").arg(i)));
        // ASCII, and the Windows-1252 section sign of the placeholders and the
        // settings terminator; never the two bytes UTF-8 would give it.
        QVERIFY2(b < 0x80 || b == 0xA7, qPrintable(QStringLiteral("byte 0x%1 at %2").arg(b, 0, 16).arg(i)));
    }
    // A file may not open with a blank line, a blank or a TAB.
    QVERIFY(!bytes.startsWith("\r\n"));
    QVERIFY(!bytes.startsWith(' ') && !bytes.startsWith('\t'));
    // One final CRLF only, with no empty last line and no blank before the break.
    if (endsWithBreak) {
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(!bytes.endsWith("\r\n\r\n"));
        QVERIFY(!bytes.endsWith(" \r\n"));
    } else {
        // A script block ends with neither CR nor LF.
        QVERIFY(!bytes.endsWith('\n') && !bytes.endsWith('\r'));
    }
}

// js_left.txt must end exactly with "images : [", and that must be its first occurrence in any
// letter case, because the legend reader starts after the first match.
void TestTemplates::jsLeftEndsWithTheImageList()
{
    const QString left = templateText(QStringLiteral("js_left.txt"));
    const QString key = QStringLiteral("images : [");
    QVERIFY(left.endsWith(key));
    QCOMPARE(left.indexOf(key, 0, Qt::CaseInsensitive), left.size() - key.size());
    // The end marker "],\r\n\t" must not occur in the left part either, or the search for the end
    // would stop before the legends.
    QVERIFY(!left.contains(QStringLiteral("],\r\n\t")));
}

// js_right.txt opens with a line ending in "]," followed by a TAB-indented line; together they
// form the "],\r\n\t" end marker.
void TestTemplates::jsRightBeginsByClosingTheList()
{
    const QStringList lines = templateText(QStringLiteral("js_right.txt")).split(kCrLf);
    QVERIFY(lines.size() >= 2);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("],")));
    QVERIFY(lines.at(1).startsWith(kTab));
}

// The settings are checked in the script built from both blocks, joined around an empty legend
// block, and in jasjs.txt.
void TestTemplates::scriptSettings_data()
{
    QTest::addColumn<QString>("script");
    QTest::newRow("js_left + js_right") << templateText(QStringLiteral("js_left.txt")) + kCrLf + kCrLf +
                                               templateText(QStringLiteral("js_right.txt"));
    QTest::newRow("jasjs.txt") << templateText(QStringLiteral("jasjs.txt"));
}

void TestTemplates::scriptSettings()
{
    QFETCH(QString, script);
    const QString key = QStringLiteral("timeForSlideInSlideshow : ");
    const qsizetype p = script.indexOf(key);
    QVERIFY(p >= 0);
    // The slide time reads exactly "2000" followed by a non-digit, so the four characters after
    // the key are the whole number.
    QCOMPARE(script.mid(p + key.size(), 4), QStringLiteral("2000"));
    QVERIFY(!script.at(p + key.size() + 4).isDigit());
    // Replay is switched on by commenting out the first call; there must be
    // exactly one, the one at the end of the show, and it must still be live.
    const QString stop = QStringLiteral("this.stopSlideshow();");
    // Counted in any letter case, so a copy written with other capitals would also break the rule.
    QCOMPARE(script.count(stop, Qt::CaseInsensitive), 1);
    QVERIFY(!script.contains(QStringLiteral("//") + stop));
    const qsizetype s = script.indexOf(stop);
    // lastIndexOf finds the CRLF before the call and +2 steps past it; once trimmed, the line must
    // hold nothing but the call.
    const qsizetype lineStart = script.lastIndexOf(kCrLf, s) + 2;
    const qsizetype lineEnd = script.indexOf(kCrLf, s);
    QCOMPARE(script.mid(lineStart, lineEnd - lineStart).trimmed(), stop);
}

// Legend blocks as they sit between the two templates: one entry, three entries joined by ",\r\n",
// and none.
void TestTemplates::legendBlockIsFoundBetweenTheTemplates_data()
{
    QTest::addColumn<QString>("block");
    const QString entry = QStringLiteral(
        "[\"a.jpg\",\"A legend.<br><font style='font-size:10px'><i>FileInfo: </i><b>A.JPG</b><i>, "
        "01/02/2024 10:11:12</i></font>\", \"\"]");
    QTest::newRow("one entry") << entry;
    // The b and c entries come from the first by swapping every lowercase a, which changes the
    // file name.
    QTest::newRow("three entries") << entry + QStringLiteral(",\r\n") + QString(entry).replace(u'a', u'b') +
                                          QStringLiteral(",\r\n") + QString(entry).replace(u'a', u'c');
    QTest::newRow("empty") << QString();
}

void TestTemplates::legendBlockIsFoundBetweenTheTemplates()
{
    QFETCH(QString, block);
    // The block is placed between the two templates with a CRLF on each side.
    const QString script = templateText(QStringLiteral("js_left.txt")) + kCrLf + block + kCrLf +
                           templateText(QStringLiteral("js_right.txt"));
    // As the opening reads it: lines without leading and trailing blanks.
    QStringList lines = script.split(kCrLf);
    for (QString& line : lines) {
        // Only blanks are removed, not TABs, so the TAB that opens the second line of js_right
        // survives and the end marker is still found.
        while (line.startsWith(u' '))
            line.remove(0, 1);
        while (line.endsWith(u' '))
            line.chop(1);
    }
    // The joined lines get a final CRLF.
    const QString read = lines.join(kCrLf) + kCrLf;
    const qsizetype start = read.indexOf(QStringLiteral("images : ["), 0, Qt::CaseInsensitive);
    const qsizetype end = read.indexOf(QStringLiteral("],\r\n\t"));
    QVERIFY(start >= 0 && end > start);
    // start + 10 skips the ten characters of "images : [". The text up to the end marker is then
    // the block framed by the two CRLFs it was inserted with; for the empty block that is just two
    // CRLFs.
    QCOMPARE(read.mid(start + 10, end - start - 10), kCrLf + block + kCrLf);
}

// The default page and a freshly filled new page must share one layout.
void TestTemplates::pageLayout_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("default page") << templateText(QStringLiteral("jasphp_template.txt"));
    QTest::newRow("new slideshow page") << fillNewSlideshowPage(templateText(QStringLiteral("jasphp.txt")));
}

void TestTemplates::pageLayout()
{
    QFETCH(QString, page);
    const QChar q(u'"');
    const QStringList lines = pageLines(page);
    // The indices below are 0-based positions among the 43 counted lines.
    QCOMPARE(lines.size(), 43);
    // ProtectedInfo is empty, so the first line carries no login.txt reference.
    QVERIFY(!lines.at(0).contains(QStringLiteral("login.txt")));
    QCOMPARE(lines.at(5), QStringLiteral("<title>Enter: Slideshow Title</title>"));
    QCOMPARE(lines.at(8), QStringLiteral("@import url(\"_layout/jas_1-col.css\")"));
    QVERIFY(!lines.at(13).isEmpty());
    QCOMPARE(lines.at(16), QStringLiteral("<!--Img=gradient.jpg-->"));
    QCOMPARE(lines.at(17), QStringLiteral("<!--Bgr=background_gradient.jpg-->"));
    QCOMPARE(lines.at(21), QStringLiteral("Enter: Slideshow Subtitle"));
    QCOMPARE(lines.at(24), QStringLiteral("Enter: Copyright Info"));

    // The places the repair looks at, so that a current page needs none.
    const QString viewport = QStringLiteral("<meta name=") + q + QStringLiteral("viewport") + q +
                             QStringLiteral(" content=") + q +
                             QStringLiteral("width=device-width, initial-scale=1") + q + u'>';
    const QString favicon = QStringLiteral("<link rel=") + q + QStringLiteral("icon") + q +
                            QStringLiteral(" href=") + q + QStringLiteral("../../_shared/favicon.ico") + q +
                            QStringLiteral(" type=") + q + QStringLiteral("image/ico") + q + u'>';
    const int head = lineHolding(lines, QStringLiteral("<head>"));
    QVERIFY(head >= 0);
    // The viewport line comes directly after <head>, and a meta http-equiv line comes after it.
    QCOMPARE(lines.at(head + 1), viewport);
    QVERIFY(lines.at(head + 2).startsWith(QStringLiteral("<meta http-equiv=")));
    const int endif = lineHolding(lines, QStringLiteral("<![endif]-->"));
    QVERIFY(endif >= 0);
    // The favicon link comes directly after the end of the conditional comment and directly before
    // </head>.
    QCOMPARE(lines.at(endif + 1), favicon);
    QVERIFY(lines.at(endif + 2).startsWith(QStringLiteral("</head>")));
    const int verdana = lineHolding(lines, QStringLiteral(":Verdana") + q + u'>');
    QVERIFY(verdana >= 0);
    // The Verdana line is index 15, right before the Img line at index 16.
    QCOMPARE(verdana + 1, 16);
    QVERIFY(lines.at(verdana + 3)
                .startsWith(QStringLiteral("<div id=") + q + QStringLiteral("wrapper") + q + u'>'));
    // The character set must be declared within the first 2000 characters, in any letter case.
    QVERIFY(page.left(2000).toLower().contains(QStringLiteral("charset=utf")));
    QVERIFY(page.contains(QStringLiteral("charset=UTF-8") + q + u'>'));
    // No Grd marker is left, and every placeholder has been filled.
    QVERIFY(!page.contains(QStringLiteral("<!--Grd=")));
    QVERIFY(!page.contains(QChar(0x00A7)));
    // The opening trims every line and squeezes blanks; a template that is
    // already in that shape comes back from a save byte for byte.
    for (const QString& line : lines) {
        QVERIFY2(!line.contains(kTab) && !line.contains(QStringLiteral("  ")), qPrintable(line));
        QVERIFY2(line == line.trimmed() && !line.isEmpty(), qPrintable(line));
    }
}

// Rows follow the layout checked by pageLayout: line n in a row here is index n - 1 there.
void TestTemplates::placeholdersStandWhereTheyAreFilled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("line");      // 1-based
    QTest::addColumn<QString>("shape"); // %1 is the placeholder; the line holds this text
    QTest::addColumn<bool>("whole");    // the line is exactly the shape
    QTest::newRow("ProtectedInfo") << "ProtectedInfo" << 1 << "%1<" << false;
    QTest::newRow("CharacterSet") << "CharacterSet" << 5 << "charset=%1\">" << false;
    QTest::newRow("SlideshowTitle") << "SlideshowTitle" << 6 << "<title>%1</title>" << true;
    QTest::newRow("ColCssPath") << "ColCssPath" << 9 << "@import url(\"%1\")" << true;
    QTest::newRow("GradientImage") << "GradientImage" << 17 << "<!--%1-->" << true;
    QTest::newRow("BackgroundGradient") << "BackgroundGradient" << 18 << "<!--%1-->" << true;
    QTest::newRow("PageSubTitle") << "PageSubTitle" << 22 << "%1" << true;
    QTest::newRow("CopyrightInfo") << "CopyrightInfo" << 25 << "%1" << true;
    QTest::newRow("IEcss") << "IEcss" << 12 << "<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"
                           << true;
}

void TestTemplates::placeholdersStandWhereTheyAreFilled()
{
    QFETCH(QString, name);
    QFETCH(int, line);
    QFETCH(QString, shape);
    QFETCH(bool, whole);
    const QString page = templateText(QStringLiteral("jasphp.txt"));
    const QString mark = placeholder(name);
    // Each placeholder occurs exactly once, in exactly this letter case.
    QCOMPARE(page.count(mark), 1);
    const QStringList lines = pageLines(page);
    QCOMPARE(lines.size(), 43);
    // Example: SlideshowTitle yields "<title>§SlideshowTitle§</title>", which must be the whole
    // sixth line.
    const QString expected = shape.arg(mark);
    if (whole)
        QCOMPARE(lines.at(line - 1), expected);
    else
        QVERIFY2(lines.at(line - 1).contains(expected), qPrintable(lines.at(line - 1)));
    // ProtectedInfo must open the very first line, not merely appear in it.
    if (name == QStringLiteral("ProtectedInfo"))
        QVERIFY(lines.at(0).startsWith(mark));
}

// The decoded texts are compared whole, so even the blanks and line ends of the two templates must
// agree.
void TestTemplates::filledNewPageIsTheDefaultPage()
{
    // A new slideshow starts from the same page the repair falls back on.
    QCOMPARE(fillNewSlideshowPage(templateText(QStringLiteral("jasphp.txt"))),
             templateText(QStringLiteral("jasphp_template.txt")));
}

// Seven sheets times eleven rows gives 77 data rows.
void TestTemplates::styleSheetMarkers_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("tabs"); // -1: the navigation line's own shape
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("tail");
    struct Row
    {
        const char* marker;
        const char* word;
        const char* property;
        int tabs;
        const char* value;
        const char* tail;
    };
    // word tells apart two lines that share a marker; an empty word matches every line, since
    // every string contains the empty string.
    const Row rows[] = {
        {"NavigationColorHexValue_G", "", "color:", -1, "#FFFF00", ";}/*Navigation"},
        {"TitleColorHexValue_G", "COPYRIGHT", "color:", 4, "#0000D2", ";/*TitleColor"},
        {"TitleColorHexValue_G", "SUBTITLE", "color:", 4, "#0000D2", ";}/*TitleColor"},
        {"LegendLeftValue_G", "", "left:", 4, "172px", ";/*LegendLeft"},
        {"LegendWidthValue_G", "", "width:", 4, "710px", ";/*LegendWidth"},
        {"LegendFontSizeValue_G", "", "font-size:", 3, "10px", ";/*LegendFont"},
        {"LegendColorHexValue_G", "", "color:", 4, "#505050", ";/*LegendColor"},
        {"MaximumImageHeight_G", "COPYRIGHT", "top:", 4, "780px", ";/*Maximum"},
        {"MaximumImageHeight_G", "SUBTITLE", "top:", 4, "780px", ";/*Maximum"},
        {"AutoStopLeft_G", "AUTOSTOP", "left:", 4, "912px", ";/*AutoStopLeft"},
        {"AutoStopLeft_G", "COPYRIGHT", "left:", 4, "912px", ";/*AutoStopLeft"},
    };
    for (int n = 1; n <= 7; ++n)
        for (const Row& r : rows) {
            const QString sheet = QStringLiteral("jas_%1-col.css").arg(n);
            QTest::addRow("%s %s %s", qPrintable(sheet), r.marker, r.word)
                << sheet << QString::fromLatin1(r.marker) << QString::fromLatin1(r.word)
                << QString::fromLatin1(r.property) << r.tabs << QString::fromLatin1(r.value)
                << QString::fromLatin1(r.tail);
        }
}

void TestTemplates::styleSheetMarkers()
{
    QFETCH(QString, sheet);
    QFETCH(QString, marker);
    QFETCH(QString, word);
    QFETCH(QString, property);
    QFETCH(int, tabs);
    QFETCH(QString, value);
    QFETCH(QString, tail);
    QStringList found;
    const QStringList lines = templateText(sheet).split(kCrLf);
    for (const QString& line : lines)
        if (line.contains(marker) && line.contains(word))
            found.append(line);
    // Each marker and word pair must pick out exactly one line.
    QCOMPARE(found.size(), 1);
    const QString line = found.first();
    if (tabs < 0) {
        // One blank, and only one, between "color:" and the value.
        QVERIFY2(line.contains(property + u' ' + value + tail), qPrintable(line));
        // The line holds "color:" only once, since the reader starts at the first one.
        QCOMPARE(line.count(QStringLiteral("color:")), 1);
        QCOMPARE(cssValue(line, true), value);
        return;
    }
    // A value line opens with 11 TABs, the property, a run of TABs, the value and the tail, the
    // shape indented() rebuilds.
    QVERIFY2(line.startsWith(QString(11, kTab) + property + QString(tabs, kTab) + value + tail),
             qPrintable(line));
    // Nothing before the property may hold a colon: the reader starts after the first.
    QCOMPARE(line.indexOf(u':'), line.indexOf(property) + property.size() - 1);
    QCOMPARE(cssValue(line, false), value);
}

void TestTemplates::styleSheetsAreStableUnderTheWriter_data()
{
    QTest::addColumn<QString>("sheet");
    for (int n = 1; n <= 7; ++n) {
        const QString sheet = QStringLiteral("jas_%1-col.css").arg(n);
        QTest::newRow(qPrintable(sheet)) << sheet;
    }
}

void TestTemplates::styleSheetsAreStableUnderTheWriter()
{
    // Rewriting the default values into a default sheet must not move a byte:
    // the size check of the repair compares opened sheets with these templates.
    QFETCH(QString, sheet);
    const QString text = templateText(sheet);
    QStringList lines = pageLines(text);
    int marked = 0;
    for (QString& line : lines) {
        const QString rewritten = rewriteWithDefaults(line);
        if (line.contains(QStringLiteral("/*")) && line.contains(QStringLiteral("_G")))
            ++marked;
        // Every line, marked or not, must come back unchanged from rewriting.
        QCOMPARE(rewritten, line);
    }
    QCOMPARE(marked, 11);
    // Rejoining the lines with CRLF plus a final CRLF must give the text back, so the sheet has no
    // blank lines at either end.
    QCOMPARE(lines.join(kCrLf) + kCrLf, text);
}

// jas_7-col.css is the exception: it lays out a single column.
void TestTemplates::styleSheetColumns_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("columns");
    for (int n = 1; n <= 7; ++n)
        QTest::newRow(qPrintable(QString::number(n)))
            << QStringLiteral("jas_%1-col.css").arg(n) << (n == 7 ? 1 : n);
}

void TestTemplates::styleSheetColumns()
{
    QFETCH(QString, sheet);
    QFETCH(int, columns);
    const QString css = templateText(sheet);
    const int panel = ruleWidth(css, QStringLiteral("#thumbnails"));
    const int thumb = ruleWidth(css, QStringLiteral("#thumbnails img"));
    // Both rules must carry a width in px.
    QVERIFY(panel > 0 && thumb > 0);
    // Each thumbnail takes its width plus 1px margin and 1px border each side.
    QCOMPARE(panel / (thumb + 4), columns);
    // The panel stays left of the legend and the picture.
    QVERIFY(10 + panel < 172);
    // The single-column 7-col sheet has wider thumbnails than the 1-col sheet.
    if (sheet == QStringLiteral("jas_7-col.css"))
        QVERIFY(thumb >
                ruleWidth(templateText(QStringLiteral("jas_1-col.css")), QStringLiteral("#thumbnails img")));
}

void TestTemplates::gradientPictures_data()
{
    QTest::addColumn<QString>("name");
    // Eight fixed names, plus nine colours times four stems times two variants, give 80 pictures.
    QStringList names = {QStringLiteral("background_gradient.jpg"),    QStringLiteral("gradient.jpg"),
                         QStringLiteral("backgroundR_gradient.jpg"),   QStringLiteral("gradientR.jpg"),
                         QStringLiteral("background_solid_white.jpg"), QStringLiteral("solid_white.jpg"),
                         QStringLiteral("background_solid_black.jpg"), QStringLiteral("solid_black.jpg")};
    for (const char* colour :
         {"blue", "green", "green_light", "fall", "olive", "brown", "grey", "red", "white"}) {
        const QString c = QString::fromLatin1(colour);
        for (const QString& stem : {QStringLiteral("background_gradient_"), QStringLiteral("gradient_"),
                                    QStringLiteral("backgroundR_gradient_"), QStringLiteral("gradientR_")}) {
            names.append(stem + c + QStringLiteral(".jpg"));
            names.append(stem + c + QStringLiteral("_a.jpg"));
        }
    }
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestTemplates::gradientPictures()
{
    QFETCH(QString, name);
    // canRead and format look at the file's content, and its size must be readable, so each name
    // must hold a readable JPEG picture.
    QImageReader reader(cssPath(name));
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QVERIFY(reader.size().isValid());
}

void TestTemplates::ftpSampleHoldsExampleRecordsOnly()
{
    QString text = TextFile_Decode(readBytes(TestEnv::installedData() + QStringLiteral("/css/ftp_data.txt")));
    // The separator is two backslash characters.
    const QString separator = QStringLiteral("\\\\");
    // The data section ends at two section signs.
    const QString terminator = QString(2, QChar(0x00A7));
    QVERIFY(text.contains(separator));
    QVERIFY(text.contains(terminator));
    // Everything after the terminator is cut off; the +2 keeps the two signs themselves.
    text = text.left(text.indexOf(terminator) + 2);
    // The records as the upload picks them: after the first separator, split at
    // separator lines; the piece before the first one is skipped.
    const QStringList pieces = text.mid(text.indexOf(separator)).split(separator + kCrLf);
    QVERIFY(pieces.size() >= 2);
    QVERIFY(pieces.first().isEmpty());
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringList record = pieces.at(i).split(kCrLf);
        // A record has at least four lines: an identifier and the three lines checked below.
        QVERIFY(record.size() >= 4);
        // An empty identifier would match every folder.
        QVERIFY(!record.at(0).trimmed().isEmpty());
        // The host lines must hold example names only, and the user line must be the word
        // username.
        QVERIFY2(record.at(1).contains(QStringLiteral("example.")), qPrintable(record.at(1)));
        QVERIFY2(record.at(2).startsWith(QStringLiteral("ftp.example.")), qPrintable(record.at(2)));
        QCOMPARE(record.at(3), QStringLiteral("username"));
        // No record mentions a password, in any letter case.
        QVERIFY(!pieces.at(i).contains(QStringLiteral("pass"), Qt::CaseInsensitive));
    }
}

QTEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
