// The legend block read as the JavaScript it is: every entry, whatever its
// layout, with its file name and legend exactly.

#include "slideshow/legendblock.h"

#include <QTest>

using Entries = QList<QPair<QString, QString>>;
// Registers the list-of-pairs alias with Qt's meta-type system, so that QTest::addColumn<Entries>
// and QFETCH can carry whole expected tables in data rows.
Q_DECLARE_METATYPE(Entries)

namespace {

// Keeps only each scanned entry's file name and legend, in scan order, so that results can be
// compared with QCOMPARE against plain expected tables. Any other field of LegendBlockEntry plays
// no part in these tests.
Entries Entries_Of(const QList<LegendBlockEntry>& scanned)
{
    Entries out;
    for (const LegendBlockEntry& e : scanned)
        out.append({e.fileName, e.legend});
    return out;
}

} // namespace

// Each *_data slot adds rows, and QTest then runs the slot of the same name once per row.
class TestLegendBlock final : public QObject
{
    Q_OBJECT

  private slots:
    void scan_data();
    void scan();
    void refused_data();
    void refused();
    void listEndsAtItsClosingBracket();
    void quoteRoundTrip_data();
    void quoteRoundTrip();
    void forgivingList_data();
    void forgivingList();
    void fileBackslashes_data();
    void fileBackslashes();
};

// Every row listed with ab must give the same two entries, whatever the layout: CRLF, LF, TAB
// indents, one line, missing or trailing commas, single quotes or comments. The empty third
// element of an entry is dropped.
void TestLegendBlock::scan_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<Entries>("expected");
    const Entries ab{{QStringLiteral("a.jpg"), QStringLiteral("A.")},
                     {QStringLiteral("b.jpg"), QStringLiteral("B.")}};
    QTest::newRow("as written") << QStringLiteral("[\"a.jpg\",\"A.\", \"\"],\r\n[\"b.jpg\",\"B.\", \"\"]")
                                << ab;
    QTest::newRow("entries indented with a TAB")
        << QStringLiteral("\r\n\t[\"a.jpg\",\"A.\", \"\"],\r\n\t[\"b.jpg\",\"B.\", \"\"]\r\n") << ab;
    QTest::newRow("several entries on one line")
        << QStringLiteral("[\"a.jpg\",\"A.\", \"\"], [\"b.jpg\",\"B.\",\"\"]") << ab;
    QTest::newRow("LF only between entries")
        << QStringLiteral("[\"a.jpg\",\"A.\"],\n[\"b.jpg\",\"B.\"]") << ab;
    // Arrays that follow each other with only a line break between them are still read as separate
    // entries.
    QTest::newRow("dummy entries without commas")
        << QStringLiteral("[\"a.jpg\",\"A.\"]\r\n[\"b.jpg\",\"B.\"]\r\n") << ab;
    QTest::newRow("trailing comma") << QStringLiteral(
                                           "[\"a.jpg\",\"A.\", \"\"],\r\n[\"b.jpg\",\"B.\", \"\"],\r\n")
                                    << ab;
    QTest::newRow("single quotes") << QStringLiteral("['a.jpg','A.'],['b.jpg','B.']") << ab;
    QTest::newRow("comments between entries")
        << QStringLiteral("// first\r\n[\"a.jpg\",\"A.\"], /* second */ [\"b.jpg\",\"B.\"]") << ab;
    // A raw CR or LF inside a string literal is kept in the legend rather than refused.
    QTest::newRow("lone CR in a legend") << QStringLiteral("[\"a.jpg\",\"one\rtwo\"]")
                                         << Entries{{QStringLiteral("a.jpg"), QStringLiteral("one\rtwo")}};
    QTest::newRow("lone LF in a legend") << QStringLiteral("[\"a.jpg\",\"one\ntwo\"]")
                                         << Entries{{QStringLiteral("a.jpg"), QStringLiteral("one\ntwo")}};
    QTest::newRow("brackets in name and legend")
        << QStringLiteral("[\"autumn[1].jpg\",\"See [1] and [note].\", \"\"]")
        << Entries{{QStringLiteral("autumn[1].jpg"), QStringLiteral("See [1] and [note].")}};
    QTest::newRow("two blanks in a name")
        << QStringLiteral("[\"autumn  valley.jpg\",\"A.\"]")
        << Entries{{QStringLiteral("autumn  valley.jpg"), QStringLiteral("A.")}};
    QTest::newRow("escaped double quotes")
        << QStringLiteral("[\"a.jpg\",\"He said \\\"hi\\\" there.\"]")
        << Entries{{QStringLiteral("a.jpg"), QStringLiteral("He said \"hi\" there.")}};
    QTest::newRow("escaped backslash") << QStringLiteral("[\"a.jpg\",\"C:\\\\users\\\\x\"]")
                                       << Entries{{QStringLiteral("a.jpg"), QStringLiteral("C:\\users\\x")}};
    QTest::newRow("unescaped backslash of older files")
        << QStringLiteral("[\"a.jpg\",\"C:\\users\\x\"]")
        << Entries{{QStringLiteral("a.jpg"), QStringLiteral("C:\\users\\x")}};
    QTest::newRow("unicode escapes")
        << QStringLiteral("[\"\\u00c9t\\u00E9 \\u00e0 Paris.jpg\",\"\\u{1F600}\\x41\"]")
        << Entries{{QStringLiteral("\u00c9t\u00e9 \u00e0 Paris.jpg"),
                    QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("A")}};
    QTest::newRow("end of script in a legend")
        << QStringLiteral("[\"a.jpg\",\"x</script>y\"]")
        << Entries{{QStringLiteral("a.jpg"), QStringLiteral("x</script>y")}};
    // An entry with a file name only yields a null legend.
    QTest::newRow("entry without a legend")
        << QStringLiteral("[\"a.jpg\"]") << Entries{{QStringLiteral("a.jpg"), QString()}};
    // Whitespace alone counts as success with no entries, not as a refusal.
    QTest::newRow("blank") << QStringLiteral("  \t\r\n\r\n\t") << Entries{};
}

// The scan must succeed before its entries are compared.
void TestLegendBlock::scan()
{
    QFETCH(QString, block);
    QFETCH(Entries, expected);
    QList<LegendBlockEntry> scanned;
    QVERIFY(LegendBlock_Scan(block, scanned));
    QCOMPARE(Entries_Of(scanned), expected);
}

// Each of these blocks must be refused by the strict scanner.
void TestLegendBlock::refused_data()
{
    QTest::addColumn<QString>("block");
    QTest::newRow("unterminated string") << QStringLiteral("[\"a.jpg\",\"A.]");
    QTest::newRow("unquoted name") << QStringLiteral("[a.jpg,\"A.\"]");
    QTest::newRow("missing closing bracket") << QStringLiteral("[\"a.jpg\",\"A.\"\r\n[\"b.jpg\",\"B.\"]");
    // The strict scanner refuses a bare quote, whereas the forgiving list below accepts the same
    // text.
    QTest::newRow("unescaped quote in legend") << QStringLiteral("[\"a.jpg\",\"He said \"hi\" there.\"]");
    QTest::newRow("text between entries") << QStringLiteral("[\"a.jpg\",\"A.\"] garbage [\"b.jpg\",\"B.\"]");
    QTest::newRow("unterminated comment") << QStringLiteral("[\"a.jpg\",\"A.\"] /* open");
}

void TestLegendBlock::refused()
{
    QFETCH(QString, block);
    QList<LegendBlockEntry> scanned;
    // Starts at -1, so a scanner that never sets the position fails the range check below.
    qsizetype where = -1;
    QVERIFY(!LegendBlock_Scan(block, scanned, &where));
    // The reported position may equal block.size(), for example when the block ends inside a
    // string or comment.
    QVERIFY(where >= 0 && where <= block.size());
}

// LegendList_Scan starts just past the list's opening bracket and sets end to the index of its
// closing bracket.
void TestLegendBlock::listEndsAtItsClosingBracket()
{
    // Entry lines that begin with a TAB used to end the list after the first
    // entry; the closing bracket of the list is what ends it.
    const QString js =
        QStringLiteral("var x = {\r\n\timages : [\r\n\t[\"a.jpg\",\"A.\", \"\"],\r\n\t[\"b.jpg\",\"B.\", "
                       "\"\"]\r\n],\r\n\tnext : 1\r\n};");
    // 10 is the length of "images : [", so from points just past the list's opening bracket.
    const qsizetype from = js.indexOf(QStringLiteral("images : [")) + 10;
    QList<LegendBlockEntry> scanned;
    qsizetype end = -1;
    QVERIFY(LegendList_Scan(js, from, scanned, end));
    QCOMPARE(scanned.size(), 2);
    // end lands on the closing "]" of the images list, not on the "]" of the last entry. Cutting
    // js at end therefore removes that bracket.
    QCOMPARE(js.mid(end, 4), QStringLiteral("],\r\n"));
    // A list that never closes is refused.
    QVERIFY(!LegendList_Scan(js.left(end), from, scanned, end));
}

// The texts hold quotes, a trailing backslash, raw breaks, characters outside ASCII, brackets and
// a script end tag, all of which the quoted form must carry through unchanged.
void TestLegendBlock::quoteRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("quotes and backslashes") << QStringLiteral("He said \"hi\" at C:\\users\\x\\");
    QTest::newRow("line breaks and tabs") << QStringLiteral("a\rb\nc\r\nd\te");
    QTest::newRow("outside Windows-1252")
        << QStringLiteral("\u0142\u00e9\u20ac\u00c6r\u00f8 ") + QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("brackets and script end") << QStringLiteral("[1] ]x[ </script> '");
}

void TestLegendBlock::quoteRoundTrip()
{
    QFETCH(QString, text);
    // Each text is quoted both ways. With ascii set, every output character must be below 0x80, so
    // non-ASCII text has to be escaped.
    for (const bool ascii : {false, true}) {
        const QString quoted = JsString_Quote(text, ascii);
        if (ascii)
            for (const QChar c : quoted)
                QVERIFY(c.unicode() < 0x80);
        QList<LegendBlockEntry> scanned;
        // The same literal is used as file name and as legend, and scanning must give the exact
        // text back for both.
        QVERIFY(LegendBlock_Scan(u'[' + quoted + u',' + quoted + u']', scanned));
        QCOMPARE(scanned.size(), 1);
        QCOMPARE(scanned.first().fileName, text);
        QCOMPARE(scanned.first().legend, text);
    }
}

// Each unread line is expected as its 1-based line number in the whole wrapped text, then the
// trimmed text that was skipped.
void TestLegendBlock::forgivingList_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<Entries>("expected");
    QTest::addColumn<QStringList>("unread"); // "number:text"
    const QString a = QStringLiteral("[\"a.jpg\",\"A.\", \"\"],");
    const QString b = QStringLiteral("[\"b.jpg\",\"B.\", \"\"]");
    const Entries ab{{QStringLiteral("a.jpg"), QStringLiteral("A.")},
                     {QStringLiteral("b.jpg"), QStringLiteral("B.")}};
    QTest::newRow("note between entries") << a + "\r\nmy note\r\n" + b << ab << QStringList{"3:my note"};
    // Only what is left after the entry is reported, not the whole line.
    QTest::newRow("garbage after an entry on its line") << a + " junk\r\n" + b << ab << QStringList{"2:junk"};
    // Quotes inside a legend that do not close it are kept, and no line is reported.
    QTest::newRow("bare quotes in a legend")
        << QStringLiteral("[\"a.jpg\",\"the \"valley\" at sunset\", \"\"],\r\n") + b
        << Entries{{QStringLiteral("a.jpg"), QStringLiteral("the \"valley\" at sunset")},
                   {QStringLiteral("b.jpg"), QStringLiteral("B.")}}
        << QStringList{};
    // The broken line is reported whole, and b on the next line is still read.
    QTest::newRow("unterminated legend costs its line only")
        << a + "\r\n[\"x.jpg\",\"open\r\n" + b << ab << QStringList{"3:[\"x.jpg\",\"open"};
    QTest::newRow("comment that never ends") << a + "\r\n/* open\r\n" + b << ab << QStringList{"3:/* open"};
}

// The forgiving scan returns true even when lines are skipped, and collects those lines in lines.
void TestLegendBlock::forgivingList()
{
    QFETCH(QString, body);
    QFETCH(Entries, expected);
    QFETCH(QStringList, unread);
    // The list as it stands in the file: a line before it, its end after it.
    const QString js = QStringLiteral("var x = {\r\n") + body + QStringLiteral("\r\n],\r\n\tnext : 1\r\n};");
    QList<LegendBlockEntry> scanned;
    QList<LegendListLine> lines;
    qsizetype end = -1;
    // Starts just past '{', so the body is scanned from its first line break.
    const qsizetype from = js.indexOf(u'{') + 1;
    QVERIFY(LegendList_ScanForgiving(js, from, scanned, end, lines));
    // end must stop on the list's "]", which follows the body.
    QCOMPARE(js.mid(end, 2), QStringLiteral("],"));
    QCOMPARE(Entries_Of(scanned), expected);
    QStringList got;
    for (const LegendListLine& line : lines)
        got.append(QString::number(line.number) + u':' + line.text.trimmed());
    QCOMPARE(got, unread);
    // A list that never closes is still refused.
    QVERIFY(
        !LegendList_ScanForgiving(js.left(js.indexOf(QStringLiteral("\r\n],"))), from, scanned, end, lines));
}

void TestLegendBlock::fileBackslashes_data()
{
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QString>("text");
    QTest::newRow("old: \\n and \\u kept")
        << QStringLiteral("\"C:\\users\\new\"") << QStringLiteral("C:\\users\\new");
    QTest::newRow("old: \\p kept") << QStringLiteral("\"D:\\pictures\"") << QStringLiteral("D:\\pictures");
    QTest::newRow("new: escaped backslashes")
        << QStringLiteral("\"C:\\\\users\\\\new\"") << QStringLiteral("C:\\users\\new");
    QTest::newRow("new: escapes with a tab escape")
        << QStringLiteral("\"a\\\\b\\tc\"") << QStringLiteral("a\\b\tc");
    QTest::newRow("new: unicode escape") << QStringLiteral("\"\\u00e9\"") << QStringLiteral("\u00e9");
}

void TestLegendBlock::fileBackslashes()
{
    QFETCH(QString, literal);
    QFETCH(QString, text);
    // The literal is the legend of the only entry, and "\r\n]" closes the list, so the scan can
    // start at 0.
    const QString js = QStringLiteral("[\"a.jpg\",") + literal + QStringLiteral("]\r\n]");
    QList<LegendBlockEntry> scanned;
    qsizetype end = -1;
    QVERIFY(LegendList_Scan(js, 0, scanned, end));
    QCOMPARE(scanned.size(), 1);
    QCOMPARE(scanned.first().legend, text);
}

QTEST_APPLESS_MAIN(TestLegendBlock)
#include "tst_legendblock.moc"
