/*
 * Tests legend text handling and file-name look-ups over an AppState. The text tests cover entity
 * encoding and decoding, whitespace and line-break cleaning, conversion between stored and edited
 * breaks, line counting with a warning, extension lowering and reading the name from a list entry.
 * The look-up tests fill File1 from a real folder, and List1 and ImageFileRecords directly, then
 * check that the three IndexOf functions match case-insensitively. Several tests change a list
 * after a look-up, to show that results always follow the current contents. FakePrompter records
 * messages, so the warning can be checked.
 */
#include "app/appstate.h"
#include "fakeprompter.h"
#include "slideshow/legendcodec.h"
#include "testenv.h"

#include <QTest>

#include <memory>

namespace {

// The Java file list and the records are filled directly; the image file list
// is read from a folder, as in the program.
struct Fixture
{
    // Provides the folder and files that File1 lists.
    TestEnv env;
    FakePrompter prompter;
    // Declared after prompter, so prompter is built first and destroyed last, and outlives the
    // AppState that refers to it.
    std::unique_ptr<AppState> app = std::make_unique<AppState>(prompter);

    // Each file holds the byte "x". The pattern keeps only .jpg, .gif and .bmp names, so
    // "notes.txt" never appears in File1.
    void folderWith(const QStringList& names)
    {
        const QString folder = env.makeFolder(QStringLiteral("show"));
        for (const QString& n : names)
            env.writeFile(QStringLiteral("show/") + n, QByteArray("x"));
        app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        app->File1.setPath(folder);
    }
};

// Builds a record marked InJavaScript that carries the given name and legend.
ImageFileRecord record(const QString& name, const QString& legend)
{
    ImageFileRecord r;
    r.FileName = name;
    r.InJavaScript = true;
    r.Legend = legend;
    return r;
}

// What the look-up must give: the first entry equal to key, by compare().
int firstEqual(const QStringList& entries, const QString& key)
{
    // Linear scan from the start, so among names that differ only in case the lowest index wins.
    // Returns -1 when nothing matches.
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// Slots with a _data partner run once per row; the others are single cases.
class TestLegendCodec : public QObject
{
    Q_OBJECT

  private slots:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void entitiesRoundTrip();
    void clean_data();
    void clean();
    void cleanLongText();
    void convertBreaks_data();
    void convertBreaks();
    void countLines_data();
    void countLines();
    void lowerExtension_data();
    void lowerExtension();
    void listEntryFileName_data();
    void listEntryFileName();
    void lookUpsInLists();
    void lookUpFindsFirstOfEqualNames();
    void lookUpAgreesWithCompare();
    void lookUpFollowsListChanges();
    void recordsLookUpFollowsChanges();
    void legendGet();
};

// ASCII text, including "<BR>", quotes and "&", passes through unchanged. Some Danish letters and
// signs get named entities, and other characters become decimal references.
void TestLegendCodec::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << QStringLiteral("Bergen <BR> 'x' & y") << QStringLiteral("Bergen <BR> 'x' & y");
    QTest::newRow("danish") << QStringLiteral("æøå ÆØÅ")
                            << QStringLiteral("&aelig;&oslash;&aring; &AElig;&Oslash;&Aring;");
    QTest::newRow("signs") << QStringLiteral("©®µ€") << QStringLiteral("&copy;&reg;&micro;&euro;");
    QTest::newRow("pound and trade") << QStringLiteral("£5™") << QStringLiteral("&pound;5&trade;");
    // Scanning runs left to right: in "|¤|¤|" the first three characters form the run, and the
    // rest "¤|" becomes "&#164;|".
    QTest::newRow("bar currency bar") << QStringLiteral("a|¤|b") << QStringLiteral("a&9742;b");
    QTest::newRow("bar runs left to right") << QStringLiteral("|¤|¤|") << QStringLiteral("&9742;&#164;|");
    QTest::newRow("lone bar and currency") << QStringLiteral("| ¤ |") << QStringLiteral("| &#164; |");
    QTest::newRow("at stays") << QStringLiteral("me@host") << QStringLiteral("me@host");
    // Only the micro sign gets &micro;; Greek mu, a different code point, becomes a numeric
    // reference.
    QTest::newRow("greek mu is not micro") << QStringLiteral("\u03BC") << QStringLiteral("&#956;");
    QTest::newRow("other characters as numeric references")
        << QStringLiteral("é ü \u2013 \u0142") << QStringLiteral("&#233; &#252; &#8211; &#322;");
    // A character beyond the BMP, given as UTF-8 bytes, becomes one reference to its code point,
    // not two references to its surrogates.
    QTest::newRow("beyond the BMP") << QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                         "b")
                                    << QStringLiteral("a&#128512;b");
}

void TestLegendCodec::encode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Text_ConvertEntities(text, true), expected);
}

// Decoding undoes the named entities of encoding, case-sensitively. &pound; and &trade; are
// encoded but never decoded.
void TestLegendCodec::decode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("danish") << QStringLiteral("&aelig;&oslash;&aring; &AElig;&Oslash;&Aring;")
                            << QStringLiteral("æøå ÆØÅ");
    QTest::newRow("signs") << QStringLiteral("&copy;&reg;&micro;&euro;") << QStringLiteral("©®µ€");
    QTest::newRow("pound and trade stay")
        << QStringLiteral("&pound;&trade;") << QStringLiteral("&pound;&trade;");
    QTest::newRow("bar currency bar") << QStringLiteral("&9742;") << QStringLiteral("|¤|");
    QTest::newRow("at") << QStringLiteral("me&#64;host") << QStringLiteral("me@host");
    QTest::newRow("case matters") << QStringLiteral("&AELIG;&Copy;") << QStringLiteral("&AELIG;&Copy;");
    // An entity needs its closing ';'. In "&&copy;" the second '&' starts the entity, giving "&©".
    QTest::newRow("broken entities stay")
        << QStringLiteral("&aelig &&copy; &euro") << QStringLiteral("&aelig &© &euro");
    QTest::newRow("no entity made twice") << QStringLiteral("&#64;aelig;") << QStringLiteral("@aelig;");
    QTest::newRow("ampersand at end") << QStringLiteral("a&") << QStringLiteral("a&");
    QTest::newRow("decimal reference")
        << QStringLiteral("M&#252;ller &#8211; caf&#233;") << QStringLiteral("Müller \u2013 café");
    QTest::newRow("hexadecimal reference")
        << QStringLiteral("M&#xFC;ller &#X2013;") << QStringLiteral("Müller \u2013");
    QTest::newRow("beyond the BMP") << QStringLiteral("&#128512;") << QString::fromUtf8("\xF0\x9F\x98\x80");
    // Unlike &#64;, references to other ASCII characters are left alone, so escaped markup stays
    // escaped.
    QTest::newRow("references to ASCII stay")
        << QStringLiteral("&#60;b&#62; &#x26;") << QStringLiteral("&#60;b&#62; &#x26;");
    QTest::newRow("broken references stay")
        << QStringLiteral("&#252 &#xZZ; &#;") << QStringLiteral("&#252 &#xZZ; &#;");
}

void TestLegendCodec::decode()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Text_ConvertEntities(text, false), expected);
}

// The sample avoids £ and ™, whose entities decoding leaves in place, so they would not survive
// the round trip.
void TestLegendCodec::entitiesRoundTrip()
{
    // A stored legend with every two-way character survives writing and reading.
    const QString legend = QStringLiteral("Sø og å, Æble ©2020 ® 5µm 3€ |¤| <BR>'Ø' Å æ, Müller \u2013 café");
    QCOMPARE(Text_ConvertEntities(Text_ConvertEntities(legend, true), false), legend);
}

// Flags: leading and trailing strip CRLF pairs and blanks at the ends, tabs removes TABs and
// collapses blank runs, allBreaks removes line breaks.
void TestLegendCodec::clean_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leading");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<bool>("tabs");
    QTest::addColumn<bool>("allBreaks");
    QTest::addColumn<QString>("expected");

    const QString crlf = QStringLiteral("\r\n");
    QTest::newRow("nothing asked: blanks trimmed only")
        << QStringLiteral("  a  b \r\n ") << false << false << false << false << QStringLiteral("a  b \r\n");
    QTest::newRow("leading TAB kept")
        << QStringLiteral("\t a ") << false << false << false << false << QStringLiteral("\t a");
    QTest::newRow("leading TAB removed")
        << QStringLiteral("\t a ") << false << false << true << false << QStringLiteral("a");
    // The TAB is deleted and the two blanks around it collapse to one, giving "a b".
    QTest::newRow("TAB then blanks") << QStringLiteral("a\t  b") << false << false << true << false
                                     << QStringLiteral("a b");
    QTest::newRow("TAB removal keeps breaks")
        << QStringLiteral("a \r\n\tb") << false << false << true << false << QStringLiteral("a \r\nb");
    QTest::newRow("break removal puts no blank")
        << QStringLiteral("a\r\nb") << false << false << false << true << QStringLiteral("ab");
    // Trace: "a \r\n b" joins into "a  b" and then collapses to "a b", while "\t\n\r" is deleted
    // with no blank left, so "b" meets "c".
    QTest::newRow("break removal joins blanks")
        << QStringLiteral(" a \r\n b\t\n\rc ") << false << false << false << true << QStringLiteral("a bc");
    QTest::newRow("long blank run") << QStringLiteral("a       b") << false << false << true << false
                                    << QStringLiteral("a b");
    QTest::newRow("leading breaks") << (crlf + QStringLiteral(" ") + crlf + QStringLiteral("  a") + crlf)
                                    << true << false << false << false << (QStringLiteral("a") + crlf);
    QTest::newRow("trailing breaks") << (crlf + QStringLiteral("a ") + crlf + QStringLiteral(" ") + crlf +
                                         crlf)
                                     << false << true << false << false << (crlf + QStringLiteral("a"));
    QTest::newRow("both ends, inner breaks kept")
        << (crlf + crlf + QStringLiteral("a") + crlf + crlf + QStringLiteral("b") + crlf) << true << true
        << false << false << (QStringLiteral("a") + crlf + crlf + QStringLiteral("b"));
    QTest::newRow("lone LF is no break to strip")
        << QStringLiteral("\na\n") << true << true << false << false << QStringLiteral("\na\n");
    QTest::newRow("TAB blocks stripping")
        << QStringLiteral("\t\r\na") << true << false << false << false << QStringLiteral("\t\r\na");
    // The leading TAB stops the stripping at the start, and removing it afterwards leaves the
    // CRLF, so the result starts with a break.
    QTest::newRow("block cleaning") << (QStringLiteral("\t") + crlf +
                                        QStringLiteral("[\"a.jpg\",  \"x\t y\"],") + crlf +
                                        QStringLiteral("[\"b.jpg\"]") + crlf)
                                    << true << true << true << false
                                    << (crlf + QStringLiteral("[\"a.jpg\", \"x y\"],") + crlf +
                                        QStringLiteral("[\"b.jpg\"]"));
    QTest::newRow("only breaks and blanks")
        << QStringLiteral(" \r\n \t \r\n ") << true << true << true << true << QString();
    QTest::newRow("empty") << QString() << true << true << true << true << QString();
}

void TestLegendCodec::clean()
{
    QFETCH(QString, text);
    QFETCH(bool, leading);
    QFETCH(bool, trailing);
    QFETCH(bool, tabs);
    QFETCH(bool, allBreaks);
    QFETCH(QString, expected);
    QCOMPARE(Text_Clean(text, leading, trailing, tabs, allBreaks), expected);
}

// Also checks that decoding the encoded text matches cleaned except for "&aelig;": encoding leaves
// that literal text as it is, so decoding turns it into æ.
void TestLegendCodec::cleanLongText()
{
    // The legend block of a large slideshow, with many breaks at both ends: a
    // copy of the text per stripped break would run for hours (and meet the
    // test's time-out); a linear pass takes milliseconds.
    QString block = QStringLiteral("\r\n").repeated(200000);
    for (int i = 0; i < 20000; ++i)
        block += QStringLiteral("[\"img%1.jpg\",\"A  legend \t with   blanks &aelig; æ\"],\r\n").arg(i);
    block += QStringLiteral(" \r\n").repeated(200000);
    const QString cleaned = Text_Clean(block, true, true, true, false);
    const QString encoded = Text_ConvertEntities(cleaned, true);
    const QString decoded = Text_ConvertEntities(encoded, false);
    QVERIFY(cleaned.startsWith(QStringLiteral("[\"img0.jpg\",\"A legend with blanks &aelig; æ\"],\r\n")));
    QVERIFY(cleaned.endsWith(QStringLiteral("[\"img19999.jpg\",\"A legend with blanks &aelig; æ\"],")));
    QCOMPARE(decoded, QString(cleaned).replace(QStringLiteral("&aelig;"), QStringLiteral("æ")));
}

// To stored turns CRLF into <BR>; to edit turns <br> in any case back into CRLF. Both directions
// turn double quotes into single quotes. Lone LF and <br/> are left alone.
void TestLegendCodec::convertBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("toStored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("to stored") << QStringLiteral("a\r\nb\r\n") << true << QStringLiteral("a<BR>b<BR>");
    QTest::newRow("to stored: quotes") << QStringLiteral("say \"hi\"") << true << QStringLiteral("say 'hi'");
    QTest::newRow("to stored: lone LF stays") << QStringLiteral("a\nb") << true << QStringLiteral("a\nb");
    QTest::newRow("to edit: any case")
        << QStringLiteral("a<br>b<BR>c<Br>d") << false << QStringLiteral("a\r\nb\r\nc\r\nd");
    QTest::newRow("to edit: quotes") << QStringLiteral("\"x\"<BR>") << false << QStringLiteral("'x'\r\n");
    QTest::newRow("to edit: other tags stay")
        << QStringLiteral("<b>x</b><br/>") << false << QStringLiteral("<b>x</b><br/>");
}

void TestLegendCodec::convertBreaks()
{
    QFETCH(QString, text);
    QFETCH(bool, toStored);
    QFETCH(QString, expected);
    QCOMPARE(Legend_ConvertBreaks(text, toStored), expected);
}

// A legend without breaks counts 0, not 1. Otherwise the count is breaks plus one, with CRLF and
// <br> in any case each counting as a break.
void TestLegendCodec::countLines_data()
{
    QTest::addColumn<QString>("legend");
    QTest::addColumn<int>("lines");
    QTest::newRow("one line") << QStringLiteral("A legend.") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("one <br>") << QStringLiteral("a<br>b") << 2;
    QTest::newRow("mixed forms") << QStringLiteral("a\r\nb<BR>c<bR>d") << 4;
    QTest::newRow("five lines") << QStringLiteral("1<BR>2<BR>3<BR>4<BR>5") << 5;
    QTest::newRow("five CR LF pairs") << QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6") << 6;
    QTest::newRow("lone CR and LF are no breaks") << QStringLiteral("a\rb\nc") << 0;
}

// A fresh prompter per row, so the message count starts at zero.
void TestLegendCodec::countLines()
{
    QFETCH(QString, legend);
    QFETCH(int, lines);
    FakePrompter prompter;
    QCOMPARE(Legend_CountLines(prompter, legend), lines);
    // Six lines still return 6, and exactly one warning with this fixed title and text must be
    // shown.
    if (lines > 5) {
        QCOMPARE(prompter.messages.size(), 1);
        const FakePrompter::Message& m = prompter.messages.first();
        QCOMPARE(m.icon, Prompter::Icon::Information);
        QCOMPARE(m.buttons, Prompter::Buttons::Ok);
        QCOMPARE(m.title, QStringLiteral(" TOO MANY LINES !"));
        QCOMPARE(m.text, QStringLiteral("Maximum number of lines in the legend is five!     "));
    } else {
        QVERIFY(prompter.messages.isEmpty());
    }
}

// Everything after the first dot is lowered, including non-ASCII letters; the part before it keeps
// its case.
void TestLegendCodec::lowerExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two dots") << QStringLiteral("Photo.Final.JPG") << QStringLiteral("Photo.final.jpg");
    QTest::newRow("one dot") << QStringLiteral("IMG_01.JPG") << QStringLiteral("IMG_01.jpg");
    QTest::newRow("no dot") << QStringLiteral("README") << QStringLiteral("README");
    QTest::newRow("leading dot") << QStringLiteral(".Hidden.GIF") << QStringLiteral(".hidden.gif");
    QTest::newRow("trailing dot") << QStringLiteral("Name.") << QStringLiteral("Name.");
    QTest::newRow("non-ASCII") << QStringLiteral("Æble.ÆBLE") << QStringLiteral("Æble.æble");
}

void TestLegendCodec::lowerExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(FileName_LowerExtension(name), expected);
}

// Takes the text before the first '>' and trims spaces only, so a leading TAB stays. A '>' at the
// start gives an empty name.
void TestLegendCodec::listEntryFileName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with date") << QStringLiteral(" a b.jpg > 2024-01-02 10:11:12")
                               << QStringLiteral("a b.jpg");
    QTest::newRow("no marker") << QStringLiteral("  x.jpg  ") << QStringLiteral("x.jpg");
    QTest::newRow("first marker") << QStringLiteral("x.jpg>y>z") << QStringLiteral("x.jpg");
    QTest::newRow("TAB is no blank") << QStringLiteral("\tx.jpg ") << QStringLiteral("\tx.jpg");
    QTest::newRow("marker first") << QStringLiteral("> x") << QString();
}

void TestLegendCodec::listEntryFileName()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ListEntry_FileName(text), expected);
}

// File1 lists the matching files sorted without regard to case, and the records are placed in the
// same order, so both look-ups expect the same index.
void TestLegendCodec::lookUpsInLists()
{
    Fixture f;
    f.folderWith({QStringLiteral("b.jpg"), QStringLiteral("A.JPG"), QStringLiteral("c one.gif"),
                  QStringLiteral("notes.txt")});
    QCOMPARE(f.app->File1.items(),
             QStringList({QStringLiteral("A.JPG"), QStringLiteral("b.jpg"), QStringLiteral("c one.gif")}));
    f.app->List1.setItems({QStringLiteral("c one.gif"), QStringLiteral("A.JPG")});
    f.app->ImageFileRecords = {record(QStringLiteral("A.JPG"), {}), record(QStringLiteral("b.jpg"), {}),
                               record(QStringLiteral("c one.gif"), {})};

    struct Case
    {
        QString name;
        int file1;
        int list1;
    };
    // Matching ignores case and strips outer blanks, breaks and '>' marks. In "c\r\n  one.gif" the
    // break goes and the blank run collapses, giving "c one.gif".
    const Case cases[] = {
        {QStringLiteral("b.jpg"), 1, -1},
        {QStringLiteral("B.JPG"), 1, -1},
        {QStringLiteral("b.jpg>"), 1, -1},
        {QStringLiteral(">a.jpg>"), 0, 1},
        {QStringLiteral("  C ONE.GIF \r\n"), 2, 0},
        {QStringLiteral("c\r\n  one.gif"), 2, 0},
        {QStringLiteral("c one.gif > 2024"), -1, -1}, // the date is part of the key
        {QStringLiteral("notes.txt"), -1, -1},
        {QStringLiteral("b"), -1, -1},
        {QString(), -1, -1},
    };
    for (const Case& c : cases) {
        QCOMPARE(ImageFileList_IndexOf(*f.app, c.name), c.file1);
        QCOMPARE(JavaFileList_IndexOf(*f.app, c.name), c.list1);
        QCOMPARE(ImageFileRecords_IndexOf(*f.app, c.name), c.file1);
    }
}

// "Pic.jpg" at 1 is found before the exact-case "pic.jpg" at 3.
void TestLegendCodec::lookUpFindsFirstOfEqualNames()
{
    // Linux folders may hold names that differ only in case; the first wins.
    Fixture f;
    f.app->List1.setItems({QStringLiteral("x.jpg"), QStringLiteral("Pic.jpg"), QStringLiteral("PIC.JPG"),
                           QStringLiteral("pic.jpg")});
    f.app->ImageFileRecords = {record(QStringLiteral("PIC.jpg"), {}), record(QStringLiteral("pic.JPG"), {})};
    QCOMPARE(JavaFileList_IndexOf(*f.app, QStringLiteral("pic.jpg")), 1);
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("Pic.Jpg")), 0);
}

// The expected index always comes from firstEqual, so each look-up must match QString::compare on
// every probe.
void TestLegendCodec::lookUpAgreesWithCompare()
{
    // Names whose letters fold in unusual ways: the look-up must find exactly
    // what a walk through the list with compare() finds.
    Fixture f;
    const QStringList entries = {
        QStringLiteral("Straße.jpg"), QStringLiteral("ΣΟΦΙΑ.jpg"),      QStringLiteral("İstanbul.jpg"),
        QStringLiteral("Ærø.jpg"),    QStringLiteral("\U00010400.jpg"), QStringLiteral("ﬁle.jpg"),
        QStringLiteral("k.jpg"),
    };
    const QStringList probes = {
        QStringLiteral("STRASSE.JPG"),  QStringLiteral("straße.JPG"), QStringLiteral("σοφια.jpg"),
        QStringLiteral("σοφιας.jpg"),   QStringLiteral("ΣΟΦΙΑ.JPG"),  QStringLiteral("istanbul.jpg"),
        QStringLiteral("i̇stanbul.jpg"), QStringLiteral("ærø.JPG"),    QStringLiteral("\U00010428.jpg"),
        QStringLiteral("FILE.jpg"),     QStringLiteral("ﬁle.JPG"),    QStringLiteral("\u212A.jpg"),
        QStringLiteral("K.JPG"),
    };
    f.app->List1.setItems(entries);
    f.app->ImageFileRecords.clear();
    for (const QString& e : entries)
        f.app->ImageFileRecords.append(record(e, {}));
    for (const QString& p : probes) {
        QCOMPARE(JavaFileList_IndexOf(*f.app, p), firstEqual(entries, p));
        QCOMPARE(ImageFileRecords_IndexOf(*f.app, p), firstEqual(entries, p));
    }
}

// Trace: inserting z gives z,a,b,c,A, so b is at 2. Removing index 1 gives z,b,c,A, so a now finds
// A at 3. setItem then replaces z with y.
void TestLegendCodec::lookUpFollowsListChanges()
{
    Fixture f;
    ListModel& list = f.app->List1;
    list.setItems({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")});
    QCOMPARE(JavaFileList_IndexOf(*f.app, QStringLiteral("B.JPG")), 1);
    list.addItem(QStringLiteral("c.jpg"));
    QCOMPARE(JavaFileList_IndexOf(*f.app, QStringLiteral("c.jpg")), 2);
    list.addItem(QStringLiteral("A.JPG")); // appended duplicate: the first stays first
    QCOMPARE(JavaFileList_IndexOf(*f.app, QStringLiteral("a.jpg")), 0);
    list.insertItem(0, QStringLiteral("z.jpg"));
    QCOMPARE(JavaFileList_IndexOf(*f.app, QStringLiteral("b.jpg")), 2);
    list.removeItem(1); // the first a.jpg: the appended A.JPG is the one now
    QCOMPARE(JavaFileList_IndexOf(*f.app, QStringLiteral("a.jpg")), 3);
    list.setItem(0, QStringLiteral("y.jpg"));
    QCOMPARE(JavaFileList_IndexOf(*f.app, QStringLiteral("z.jpg")), -1);
    QCOMPARE(JavaFileList_IndexOf(*f.app, QStringLiteral("Y.jpg")), 0);
    list.clear();
    QCOMPARE(JavaFileList_IndexOf(*f.app, QStringLiteral("y.jpg")), -1);

    // The sorted list keeps its own order; the look-up follows it.
    ListModel& sorted = f.app->lstDummySort;
    // After m then b, M.JPG is at 1, so addItem keeps this list sorted rather than appending.
    sorted.addItem(QStringLiteral("m.jpg"));
    sorted.addItem(QStringLiteral("b.jpg"));
    QCOMPARE(sorted.indexOfCaseInsensitive(QStringLiteral("M.JPG")), 1);
    sorted.addItem(QStringLiteral("z.jpg"));
    QCOMPARE(sorted.indexOfCaseInsensitive(QStringLiteral("z.jpg")), 2);
}

// Each change must show in the next look-up: an edit in place, prepend, removals, assigning a
// whole list and clear.
void TestLegendCodec::recordsLookUpFollowsChanges()
{
    Fixture f;
    QList<ImageFileRecord>& records = f.app->ImageFileRecords;
    records = {record(QStringLiteral("a.jpg"), {}), record(QStringLiteral("b.jpg"), {})};
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("b.jpg")), 1);

    records[1].FileName = QStringLiteral("c.jpg"); // changed in place
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("b.jpg")), -1);
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("C.jpg")), 1);

    // The list is now c.JPG, a.jpg, c.jpg, and the prepended c.JPG is the first match.
    records.prepend(record(QStringLiteral("c.JPG"), {}));
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("c.jpg")), 0);

    // Two removals leave only the renamed c.jpg, at 0.
    records.removeFirst();
    records.removeFirst();
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("a.jpg")), -1);
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("c.jpg")), 0);

    // A list replaced by a copy of itself that is then changed.
    QList<ImageFileRecord> other = records;
    // other is changed after the copy and only then assigned, so the look-up must see its new
    // name.
    other[0].FileName = QStringLiteral("d.jpg");
    records = other;
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("c.jpg")), -1);
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("d.jpg")), 0);

    records.clear();
    QCOMPARE(ImageFileRecords_IndexOf(*f.app, QStringLiteral("d.jpg")), -1);
}

// Legend_Get finds the record through the same name matching, for example "b.gif>" finds B.gif. It
// then removes TABs and breaks without leaving a blank, collapses blank runs, trims the ends and
// writes <br> in any case as <BR>.
void TestLegendCodec::legendGet()
{
    Fixture f;
    f.folderWith({QStringLiteral("a.jpg"), QStringLiteral("B.gif"), QStringLiteral("c.bmp")});
    f.app->ImageFileRecords = {
        // A deleted TAB or line break leaves no blank in its place.
        record(QStringLiteral("a.jpg"), QStringLiteral(" Two\tlines<br>here  and\r\nthere. ")),
        record(QStringLiteral("B.gif"), QStringLiteral("Sunset <Br> over Ærø!")),
    };
    QCOMPARE(Legend_Get(*f.app, QStringLiteral("A.JPG")), QStringLiteral("Twolines<BR>here andthere."));
    QCOMPARE(Legend_Get(*f.app, QStringLiteral("b.gif>")), QStringLiteral("Sunset <BR> over Ærø!"));
    // No such file, or a file without a record: the default legend.
    QCOMPARE(Legend_Get(*f.app, QStringLiteral("missing.jpg")), QStringLiteral("legend"));
    QCOMPARE(Legend_Get(*f.app, QStringLiteral("c.bmp")), QStringLiteral("legend"));
}

QTEST_GUILESS_MAIN(TestLegendCodec)
#include "tst_legendcodec.moc"
