/*
 * Tests the print list at two levels: the layout that PrintList_Layout computes as pages of placed
 * text items, and the output that PrintList_Paint draws into an A4 PDF, which is read back with
 * the poppler tools pdftotext and pdftoppm. Layout tests measure text with FixedMetrics, so every
 * expected position is plain arithmetic. Entries builds a synthetic list, and Find, FindStarting
 * and Near pick items and compare their coordinates. Two tests run FileList_PrintList and
 * DirectoryList_PrintList through an AppState with a FakePrompter inside a TestEnv folder, which
 * checks the list ID prompt and the folder walk. The PDF tests skip themselves when their tool is
 * not on the PATH.
 */
#include "app/appstate.h"
#include "app/batchcalls.h"
#include "batch/guiprintlist.h"
#include "batch/printlist.h"
#include "fakeprompter.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// Every character 0.2 units wide, lines 0.5 (11 pt) and 0.7 (14 pt) high:
// positions in the tests are plain arithmetic.
class FixedMetrics final : public PrintMetrics
{
  public:
    // Width grows with text length, so a right-aligned item's right edge is x + 0.2 * text.size(),
    // which the tests use to check alignment.
    double textWidth(PrintFont, const QString& text) const override { return 0.2 * double(text.size()); }
    // Only PrintFont::Id uses the taller line, so every step between list lines is worked out from
    // 0.5.
    double lineHeight(PrintFont font) const override { return font == PrintFont::Id ? 0.7 : 0.5; }
    double columnWidth(PrintFont) const override { return 0.2; }
};

// Fixes the folder and the `now` timestamp so header text is predictable. Entry i is named with
// four padded digits and has size 1000 * i, so i = 7 gives IMG_0007.JPG with 7000 bytes. All
// entries share one modification time.
PrintList Entries(int n, const QString& listId = {})
{
    PrintList list;
    list.folder = QStringLiteral("/home/ann/photos");
    list.listId = listId;
    list.now = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9));
    // Counting from 1 makes each index match the printed entry number. n = 0 leaves the list
    // empty.
    for (int i = 1; i <= n; ++i)
        list.entries.append({QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')), 1000 * i,
                             QDateTime(QDate(2025, 1, 1), QTime(12, 0))});
    return list;
}

// Returns the first item whose text matches exactly, or nullptr. The pointer points into
// page.items and is valid only while that page exists.
const PrintItem* Find(const PrintPage& page, const QString& text)
{
    for (const PrintItem& item : page.items)
        if (item.text == text)
            return &item;
    return nullptr;
}

// Prefix match, so the first matching item in page order wins even if later items also match.
const PrintItem* FindStarting(const PrintPage& page, const QString& start)
{
    for (const PrintItem& item : page.items)
        if (item.text.startsWith(start))
            return &item;
    return nullptr;
}

// The tolerance absorbs rounding in sums such as 0.5 - 0.005 built up over many lines.
bool Near(double a, double b)
{
    return qAbs(a - b) < 1e-9;
}

// Looks the tool up on the PATH. The PDF tests skip instead of failing when it is absent.
bool HaveTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// The text of a PDF, page by page, as pdftotext lays it out.
QStringList PdfPages(const QString& pdf)
{
    QProcess run;
    // "-" sends the text to standard output, and -layout keeps each printed line's columns
    // together on one text line.
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A timeout or a non-zero exit gives an empty list, which then fails the page-count
    // comparison.
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so splitting leaves a blank piece after the last
    // page, which is removed next.
    QStringList pages = QString::fromUtf8(run.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Prints list to a PDF file in A4.
bool PrintToPdf(const PrintList& list, const QString& pdf)
{
    // The printer writes to the given file. The result is whatever PrintList_Paint reports.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return PrintList_Paint(printer, list);
}

} // namespace

// QTest runs each private slot as a test function. A slot ending in _data supplies rows to the
// slot with the same name minus that suffix.
class TestPrintList : public QObject
{
    Q_OBJECT

  private slots:
    void pageCounts_data();
    void pageCounts();
    void pageHeadAndFooter();
    void entryColumnsAndSpacing();
    void zeroBytesPrintNoSize();
    void longNamePushesSizeAndDateDown();
    void listIdIsAsked_data();
    void listIdIsAsked();
    void directoryList();
    void printsToPdf_data();
    void printsToPdf();
    void pdfPageLooksRight();
};

// Rows follow a rule of 40 entries per page. The header shows the 1-based range on that page, so
// 41 files give a second page holding only file 41.
void TestPrintList::pageCounts_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("none") << 0 << QStringList{"File 1 - 0 of 0 files in:"};
    QTest::newRow("12 files") << 12 << QStringList{"File 1 - 12 of 12 files in:"};
    QTest::newRow("40 files") << 40 << QStringList{"File 1 - 40 of 40 files in:"};
    QTest::newRow("41 files") << 41
                              << QStringList{"File 1 - 40 of 41 files in:", "File 41 - 41 of 41 files in:"};
    QTest::newRow("95 files") << 95
                              << QStringList{"File 1 - 40 of 95 files in:", "File 41 - 80 of 95 files in:",
                                             "File 81 - 95 of 95 files in:"};
    QTest::newRow("100 files") << 100
                               << QStringList{"File 1 - 40 of 100 files in:", "File 41 - 80 of 100 files in:",
                                              "File 81 - 100 of 100 files in:"};
}

void TestPrintList::pageCounts()
{
    QFETCH(int, entries);
    QFETCH(QStringList, headers);
    const QList<PrintPage> pages = PrintList_Layout(Entries(entries), FixedMetrics());
    QCOMPARE(pages.size(), headers.size());
    // The page count computed from the entry count alone must match the number of pages the layout
    // produces.
    QCOMPARE(PrintList_PageCount(entries), int(headers.size()));
    int printed = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const PrintItem* head = Find(pages.at(p), headers.at(p));
        QVERIFY2(head, qPrintable(headers.at(p)));
        // The header line is anchored at the layout origin on every page.
        QVERIFY(Near(head->x, 0) && Near(head->y, 0));
        const QString footer = QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size());
        const PrintItem* foot = Find(pages.at(p), footer);
        QVERIFY2(foot, qPrintable(footer));
        QVERIFY(Near(foot->x, 17.5) && Near(foot->y, 26.0));
        // Names are printed with only the first letter capitalised, so IMG_0001.JPG appears as
        // Img_0001.jpg. Counting these items across all pages must equal the entry count, which
        // means no entry is dropped or repeated.
        for (const PrintItem& item : pages.at(p).items)
            if (item.text.startsWith(QStringLiteral("Img_")))
                ++printed;
    }
    QCOMPARE(printed, entries);
}

void TestPrintList::pageHeadAndFooter()
{
    // 41 entries force two pages, so the ID line is checked on each of them.
    const QList<PrintPage> pages = PrintList_Layout(Entries(41, QStringLiteral("Album 7")), FixedMetrics());
    QCOMPARE(pages.size(), 2);
    for (const PrintPage& page : pages) {
        // The ID on every page, its right edge at 20.8 at the very top.
        const PrintItem* id = Find(page, QStringLiteral("ID:  Album 7"));
        QVERIFY(id);
        QCOMPARE(id->font, PrintFont::Id);
        // Right edge = x + 0.2 * length = 20.8. The ID sits at y -2, above the header origin.
        QVERIFY(Near(id->x + 0.2 * id->text.size(), 20.8));
        QVERIFY(Near(id->y, -2));
        // Header: line 1 at 0, an empty line, the folder, the date right
        // aligned at 17.5, the rule, 0.2 of space.
        const PrintItem* folder = Find(page, QStringLiteral("/HOME/ANN/PHOTOS"));
        QVERIFY(folder);
        QCOMPARE(folder->font, PrintFont::Bold);
        QVERIFY(Near(folder->x, 0) && Near(folder->y, 1.0));
        // Found by its day prefix and checked by its year-and-time suffix, because the month text
        // between them depends on the locale.
        const PrintItem* date = FindStarting(page, QStringLiteral("13. "));
        QVERIFY(date);
        QVERIFY(date->text.endsWith(QStringLiteral(" 2026   14:05:09")));
        QCOMPARE(date->font, PrintFont::Regular);
        QVERIFY(Near(date->x + 0.2 * date->text.size(), 17.5));
        QVERIFY(Near(date->y, 1.5));
        // The rule is 75 bold underscores one line below the folder, at 2.0.
        const PrintItem* rule = Find(page, QString(75, u'_'));
        QVERIFY(rule);
        QCOMPARE(rule->font, PrintFont::Bold);
        QVERIFY(Near(rule->y, 2.0));
        // Taken as the first entry number: 2.7 = rule at 2.0 + one 0.5 line + 0.2 of space.
        const PrintItem* first = FindStarting(page, QStringLiteral("0"));
        QVERIFY(first);
        QVERIFY(Near(first->y, 2.7));
    }
    // Without an ID there is no ID line.
    const QList<PrintPage> plain = PrintList_Layout(Entries(3), FixedMetrics());
    for (const PrintItem& item : plain.first().items)
        QVERIFY(!item.text.startsWith(QStringLiteral("ID:")));
}

void TestPrintList::entryColumnsAndSpacing()
{
    // 12 entries fit on one page, so first() holds them all.
    const PrintPage page = PrintList_Layout(Entries(12), FixedMetrics()).first();
    const PrintItem* number1 = Find(page, QStringLiteral("001"));
    const PrintItem* number2 = Find(page, QStringLiteral("002"));
    const PrintItem* number5 = Find(page, QStringLiteral("005"));
    const PrintItem* number6 = Find(page, QStringLiteral("006"));
    QVERIFY(number1 && number2 && number5 && number6);
    QVERIFY(Near(number1->x, 0));
    // Lines after the others move up a little; after every fifth comes space.
    QVERIFY(Near(number2->y - number1->y, 0.5 - 0.005));
    QVERIFY(Near(number6->y - number5->y, 0.5 + 0.4));
    // Name at column 8, capitalised; size ending at column 70; date at 75.
    const PrintItem* name = Find(page, QStringLiteral("Img_0002.jpg"));
    QVERIFY(name);
    // Column 8 starts at 7 * 0.2 = 1.4, on the same line as the number.
    QVERIFY(Near(name->x, 7 * 0.2) && Near(name->y, number2->y));
    // Sizes use the system locale's group separator, so 2000 prints as "2", the separator, then
    // "000". The test builds the same string for whatever locale it runs under.
    const PrintItem* size =
        Find(page, QStringLiteral("2") + QLocale::system().groupSeparator() + QStringLiteral("000"));
    QVERIFY(size);
    // Right-aligned so it ends at column 70: 69 * 0.2 = 13.8.
    QVERIFY(Near(size->x + 0.2 * size->text.size(), 69 * 0.2));
    QVERIFY(Near(size->y, number2->y));
    int dates = 0;
    // Dates start at column 75, x = 74 * 0.2 = 14.8, and every one of the 12 entries must have
    // one.
    for (const PrintItem& item : page.items)
        if (item.text.contains(QStringLiteral("12:00")) && Near(item.x, 74 * 0.2))
            ++dates;
    QCOMPARE(dates, 12);
}

void TestPrintList::zeroBytesPrintNoSize()
{
    PrintList list = Entries(1);
    // A zero size must leave the size column empty rather than printing "0".
    list.entries[0].size = 0;
    const PrintPage page = PrintList_Layout(list, FixedMetrics()).first();
    const PrintItem* number = Find(page, QStringLiteral("001"));
    QVERIFY(number);
    QStringList onTheLine;
    // Gathers every item on the number's line, matched by y.
    for (const PrintItem& item : page.items)
        if (Near(item.y, number->y))
            onTheLine.append(item.text);
    QCOMPARE(onTheLine.size(), 3); // number, name, date: no size
    QVERIFY(!onTheLine.contains(QStringLiteral("0")));
}

void TestPrintList::longNamePushesSizeAndDateDown()
{
    PrintList list = Entries(2);
    // After capitalisation the name starts "Xxxx". From column 8, its 74 characters run past
    // column 70, so size and date cannot share its line.
    list.entries[0].name = QString(70, u'x') + QStringLiteral(".jpg");
    const PrintPage page = PrintList_Layout(list, FixedMetrics()).first();
    const PrintItem* name = FindStarting(page, QStringLiteral("Xxxx"));
    const PrintItem* size =
        Find(page, QStringLiteral("1") + QLocale::system().groupSeparator() + QStringLiteral("000"));
    QVERIFY(name && size);
    // Size and date move one 0.5 line down.
    QVERIFY(Near(size->y, name->y + 0.5));
    // The next entry follows below the pushed values.
    const PrintItem* second = Find(page, QStringLiteral("002"));
    QVERIFY(second);
    // The next entry follows the pushed line with the normal 0.495 step.
    QVERIFY(Near(second->y, size->y + 0.5 - 0.005));
}

// "DEFAULT" is a marker resolved at compare time. Cancelling queues nullopt, and a null typed
// value queues nothing.
void TestPrintList::listIdIsAsked_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the default") << false << QString() << QStringLiteral("DEFAULT");
    // Typed input is trimmed. An emptied field and a cancel both give a null ID.
    QTest::newRow("typed") << false << QStringLiteral("  Box 12 ") << QStringLiteral("Box 12");
    QTest::newRow("emptied") << false << QStringLiteral("") << QString();
    QTest::newRow("cancelled") << true << QString() << QString();
}

void TestPrintList::listIdIsAsked()
{
    QFETCH(bool, cancel);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString folder = env.makeFolder(QStringLiteral("photos"));
    env.writeFile(QStringLiteral("photos/a.jpg"), "abc");
    // One matching file is enough to exercise the prompt and the entry sizes.
    app.File1.setPattern(QStringLiteral("*.jpg"));
    app.File1.setPath(folder);
    if (cancel)
        prompter.inputs.enqueue(std::nullopt);
    else if (!typed.isNull())
        prompter.inputs.enqueue(typed);
    const PrintList list = FileList_PrintList(app);
    // Exactly one prompt is asked, with this wording.
    QCOMPARE(prompter.inputPrompts, QStringList{"Enter an optional list ID"});
    const QString id =
        expected == QStringLiteral("DEFAULT") ? PrintListId_Default(QDate::currentDate()) : expected;
    QCOMPARE(list.listId, id);
    // Fixes the default format: "unknown " followed by a two-digit year, month and day.
    QVERIFY(PrintListId_Default(QDate(2026, 3, 9)) == QStringLiteral("unknown 260309"));
    QCOMPARE(list.entries.size(), 1);
    // The size is the three bytes written above.
    QCOMPARE(list.entries.first().size, qint64(3));
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Printing file list,  Please wait..."));
}

void TestPrintList::directoryList()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    const QString root = env.makeFolder(QStringLiteral("site"));
    env.makeFolder(QStringLiteral("site/beta/inner"));
    env.makeFolder(QStringLiteral("site/Alpha"));
    env.writeFile(QStringLiteral("site/file.jpg"), "x");
    // A link back up must not make the list endless.
    QVERIFY(QFile::link(root, root + QStringLiteral("/beta/inner/loop")));
    app.File1.setPath(root);

    // false lists only the top-level folders, so file.jpg and beta/inner are absent.
    PrintList main = DirectoryList_PrintList(app, false);
    QStringList names;
    for (const ListedFile& entry : main.entries)
        names.append(entry.name);
    QCOMPARE(names, (QStringList{"Alpha", "beta"}));
    // The folders flag makes the layout say "Folder ... folders" instead of files.
    QVERIFY(main.folders);

    // true descends into subfolders. Nested folders are named by their path relative to the root,
    // joined with '/'.
    const PrintList all = DirectoryList_PrintList(app, true);
    names.clear();
    for (const ListedFile& entry : all.entries)
        names.append(entry.name);
    QCOMPARE(names, (QStringList{"Alpha", "beta", "beta/inner"}));
    const PrintPage page = PrintList_Layout(all, FixedMetrics()).first();
    QVERIFY(Find(page, QStringLiteral("Folder 1 - 3 of 3 folders in:")));
    // Folder names are printed unchanged, not capitalised the way file names are.
    QVERIFY(Find(page, QStringLiteral("beta/inner"))); // folder names as they are

    // An empty folder asks nothing.
    prompter.clear();
    app.File1.setPath(env.makeFolder(QStringLiteral("empty")));
    QVERIFY(DirectoryList_PrintList(app, true).entries.isEmpty());
    QVERIFY(prompter.inputPrompts.isEmpty());
}

void TestPrintList::printsToPdf_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QStringList>("headers");
    QTest::newRow("12 files") << 12 << QStringList{"File 1 - 12 of 12 files in:"};
    QTest::newRow("41 files") << 41
                              << QStringList{"File 1 - 40 of 41 files in:", "File 41 - 41 of 41 files in:"};
    QTest::newRow("95 files") << 95
                              << QStringList{"File 1 - 40 of 95 files in:", "File 41 - 80 of 95 files in:",
                                             "File 81 - 95 of 95 files in:"};
}

void TestPrintList::printsToPdf()
{
    QFETCH(int, entries);
    QFETCH(QStringList, headers);
    if (!HaveTool("pdftotext"))
        QSKIP("pdftotext (poppler-utils) is not installed");
    TestEnv env;
    const QString pdf = env.root() + QStringLiteral("/list.pdf");
    // The ID is set so that the ID line can be checked on every rendered page.
    QVERIFY(PrintToPdf(Entries(entries, QStringLiteral("Box 12")), pdf));
    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), headers.size());
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const QString& text = pages.at(p);
        QVERIFY2(text.contains(headers.at(p)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())),
                 qPrintable(text));
        // pdftotext may merge the two spaces after "ID:", so either form is accepted.
        QVERIFY(text.contains(QStringLiteral("ID:  Box 12")) || text.contains(QStringLiteral("ID: Box 12")));
        QVERIFY(text.contains(QStringLiteral("/HOME/ANN/PHOTOS")));
        QVERIFY(text.contains(QString(75, u'_')));
        // The entries of this page and none of another.
        const int first = int(p) * 40 + 1;
        const int last = std::min(first + 39, entries);
        // Every entry is checked, so a name on the wrong page fails as surely as a missing one.
        for (int n = 1; n <= entries; ++n) {
            const QString name = QStringLiteral("Img_%1.jpg").arg(n, 4, 10, QLatin1Char('0'));
            QCOMPARE(text.contains(name), n >= first && n <= last);
        }
        // Number, name, size and date stand on one line, in this order.
        const QString line =
            text.section(QStringLiteral("Img_%1.jpg").arg(first, 4, 10, QLatin1Char('0')), 0, 0)
                .section(u'\n', -1);
        QVERIFY2(line.trimmed() == QStringLiteral("%1").arg(first, 3, 10, QLatin1Char('0')),
                 qPrintable(line));
    }
}

void TestPrintList::pdfPageLooksRight()
{
    if (!HaveTool("pdftoppm"))
        QSKIP("pdftoppm (poppler-utils) is not installed");
    TestEnv env;
    const QString pdf = env.root() + QStringLiteral("/list.pdf");
    QVERIFY(PrintToPdf(Entries(41, QStringLiteral("Box 12")), pdf));
    const QString base = env.root() + QStringLiteral("/page");
    // Renders only page 1 as a PNG at 40 dpi. pdftoppm appends the page number to the base name,
    // so the file is found by a pattern below.
    QCOMPARE(QProcess::execute(QStringLiteral("pdftoppm"),
                               {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"),
                                QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                QStringLiteral("1"), pdf, base}),
             0);
    QDir dir(env.root());
    const QStringList pngs = dir.entryList({QStringLiteral("page*.png")});
    QCOMPARE(pngs.size(), 1);
    const QImage image(env.root() + u'/' + pngs.first());
    QVERIFY(!image.isNull());
    // A4 portrait.
    QVERIFY(image.height() > image.width());

    // Ink where the layout puts text and none elsewhere, in fractions of the
    // page: the header at the top left, the list ID at the top right, the
    // footer at the bottom right; the left margin and the bottom left empty.
    const auto inkIn = [&image](double x0, double y0, double x1, double y1) {
        int dark = 0;
        for (int y = int(y0 * image.height()); y < int(y1 * image.height()); ++y)
            for (int x = int(x0 * image.width()); x < int(x1 * image.width()); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    QVERIFY(inkIn(0.10, 0.06, 0.50, 0.12) > 20); // header lines
    QVERIFY(inkIn(0.80, 0.00, 1.00, 0.05) > 5);  // "ID:  Box 12"
    QVERIFY(inkIn(0.80, 0.90, 1.00, 0.99) > 5);  // "Page 1 of 2"
    QCOMPARE(inkIn(0.00, 0.00, 0.08, 1.00), 0);  // left margin
    QCOMPARE(inkIn(0.00, 0.90, 0.75, 1.00), 0);  // below the list, left of the footer
    // PELMARK_TEST_KEEP names a folder to keep the page in, for a person to look at.
    if (const QString keep = qEnvironmentVariable("PELMARK_TEST_KEEP"); !keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/printlist.pdf"));
}

// QTEST_MAIN builds the application object and runs every slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPrintList)
#include "tst_printlist.moc"
