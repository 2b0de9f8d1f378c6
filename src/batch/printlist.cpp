/*
 * Turns a file or folder listing into pages of placed text, and gathers the list to print from the
 * main window's image file list or its folder list. FileList_PrintList and DirectoryList_PrintList
 * fill a PrintList with the folder, its entries, the list ID the user gives and the current time.
 * PrintList_Layout hands that list to PageWriter. PageWriter walks the entries once, heading a new
 * page after every kPrintEntriesPerPage entries and footing each page as it ends. Every position
 * comes from the PrintMetrics passed in, so printer fonts and fixed test widths go through the
 * same code.
 */
#include "batch/printlist.h"

#include "base/project.h"
#include "base/prompter.h"
#include "base/statusline.h"
#include "slideshow/save.h"

#include <algorithm>

namespace {

// Where the fixed parts of a page stand, in page units.
constexpr double kIdRight = 20.8;
constexpr double kDateRight = 17.5;
constexpr double kFooterX = 17.5;
constexpr double kFooterY = 26.0;
constexpr double kRuleSpace = 0.2;
constexpr double kGroupSpace = 0.4; // below every fifth entry
// Taken off the advance after each entry that does not end a group of five, so those lines sit
// slightly closer than the font's line height.
constexpr double kLineOverlap = 0.005;
// Character columns (from 1) of an entry line.
constexpr int kNameColumn = 8;
// The size is right-aligned so that it ends where this column begins.
constexpr int kSizeEndColumn = 70;
constexpr int kDateColumn = 75;

// Cancel yields no value and so an empty ID, which prints no ID line; the answer is trimmed, so an
// answer of only spaces also prints none.
QString ListId_Ask(Prompter& prompter)
{
    const std::optional<QString> answer =
        prompter.input(QStringLiteral("Enter an optional list ID"), QStringLiteral("List ID"),
                       PrintListId_Default(QDate::currentDate()));
    return answer ? answer->trimmed() : QString();
}

// m_y is the top of the next text on the current page, and add() always appends to the last page
// in m_done, so startPage must run before the first add().
class PageWriter
{
  public:
    PageWriter(const PrintList& list, const PrintMetrics& metrics)
        : m_list(list), m_metrics(metrics), m_total(int(list.entries.size())),
          m_pages(PrintList_PageCount(m_total))
    {
    }

    QList<PrintPage> write()
    {
        startPage(1);
        const double column = m_metrics.columnWidth(PrintFont::Regular);
        const double line = m_metrics.lineHeight(PrintFont::Regular);
        // n counts from 1, so one value drives the printed number, the groups of five and the page
        // breaks.
        for (int n = 1; n <= m_total; ++n) {
            const ListedFile& entry = m_list.entries.at(n - 1);
            const QString name = m_list.folders ? entry.name : FileName_Capitalised(entry.name);
            const QString size = FileSize_Text(entry.size);
            const QString date = entry.modified.isValid() ? FileDate_Text(entry.modified) : QString();
            // The number is padded to three digits (7 gives "007"); 1000 would print in full, four
            // digits wide.
            add(PrintFont::Regular, QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')), 0);
            // Columns count from 1, so the name starts seven column widths in.
            const double nameX = (kNameColumn - 1) * column;
            add(PrintFont::Regular, name, nameX);
            // With a column of 0.2 and a size 1.0 wide, x is 68 × 0.2 − 1.0 = 12.6.
            const double sizeX =
                (kSizeEndColumn - 1) * column - m_metrics.textWidth(PrintFont::Regular, size);
            const double dateX = (kDateColumn - 1) * column;
            // A name too long for its room pushes size and date to a line of
            // their own rather than printing over them.
            const double room = size.isEmpty() ? dateX : sizeX;
            // Half a column is kept free between the name and the size or date; only m_y moves, so
            // the name stays on its own line.
            if (nameX + m_metrics.textWidth(PrintFont::Regular, name) + column / 2 > room)
                m_y += line;
            if (!size.isEmpty())
                add(PrintFont::Regular, size, sizeX);
            // An entry without a valid date still gets a date item, with empty text.
            add(PrintFont::Regular, date, dateX);
            m_y += line;
            // After entry 5, 10, 15 and so on, 0.4 is added to m_y.
            m_y += n % 5 == 0 ? kGroupSpace : -kLineOverlap;
            // No break follows the last entry, so exactly 40 entries give one page, as
            // PrintList_PageCount counts. With 80 entries the only break comes after entry 40.
            if (n % kPrintEntriesPerPage == 0 && n < m_total) {
                footer();
                startPage(m_page + 1);
            }
        }
        // Foots the last page. With no entries this is page 1, which has only its header and "Page
        // 1 of 1".
        footer();
        return m_done;
    }

  private:
    void add(PrintFont font, const QString& text, double x)
    {
        m_done.last().items.append({text, font, x, m_y});
    }

    // The ID line is placed at the top of the printable area, above the header, which then
    // restarts at y 0. For page 3 of 95 entries, first is 81 and last is min(120, 95) = 95.
    void startPage(int page)
    {
        m_page = page;
        m_done.append(PrintPage());
        if (!m_list.listId.isEmpty()) {
            const QString id = QStringLiteral("ID:  ") + m_list.listId;
            m_y = PrintPageUnits::Top;
            add(PrintFont::Id, id, kIdRight - m_metrics.textWidth(PrintFont::Id, id));
        }
        const int first = (page - 1) * kPrintEntriesPerPage + 1;
        const int last = std::min(page * kPrintEntriesPerPage, m_total);
        const double bold = m_metrics.lineHeight(PrintFont::Bold);
        m_y = 0;
        add(PrintFont::Bold, PrintListHeader_Text(first, last, m_total, m_list.folders), 0);
        m_y += 2 * bold; // and an empty line
        add(PrintFont::Bold, ListFolder_Text(m_list.folder), 0);
        m_y += bold;
        const QString date = ListDate_Text(m_list.now, QStringLiteral("   "));
        add(PrintFont::Regular, date, kDateRight - m_metrics.textWidth(PrintFont::Regular, date));
        m_y += m_metrics.lineHeight(PrintFont::Regular);
        // The rule is 75 underscores in the bold font.
        add(PrintFont::Bold, QString(75, u'_'), 0);
        m_y += bold + kRuleSpace;
    }

    // The footer has a fixed place, whatever m_y is, and counts against the page total worked out
    // in the constructor.
    void footer()
    {
        m_done.last().items.append({QStringLiteral("Page %1 of %2").arg(m_page).arg(m_pages),
                                    PrintFont::Regular, kFooterX, kFooterY});
    }

    const PrintList& m_list;
    const PrintMetrics& m_metrics;
    const int m_total;
    const int m_pages;
    int m_page = 0;
    double m_y = 0;
    QList<PrintPage> m_done;
};

} // namespace

int PrintList_PageCount(int entries)
{
    // Ceiling division with a floor of one page: 0 entries give 1 page, 40 give 1 and 41 give 2.
    return std::max(1, (entries + kPrintEntriesPerPage - 1) / kPrintEntriesPerPage);
}

QString PrintListHeader_Text(int first, int last, int total, bool folders)
{
    return (folders ? QStringLiteral("Folder %1 - %2 of %3 folders in:")
                    : QStringLiteral("File %1 - %2 of %3 files in:"))
        .arg(first)
        .arg(last)
        .arg(total);
}

QString PrintListId_Default(const QDate& today)
{
    return QStringLiteral("unknown ") + today.toString(QStringLiteral("yyMMdd"));
}

QList<PrintPage> PrintList_Layout(const PrintList& list, const PrintMetrics& metrics)
{
    return PageWriter(list, metrics).write();
}

PrintList FileList_PrintList(const ImageFileList& files, StatusLine& status, Prompter& prompter)
{
    status.setText(QStringLiteral(" Printing file list,  Please wait..."));
    PrintList list;
    list.folder = files.path();
    // The listing is read before the question, and the time is taken after it, once the user has
    // answered.
    list.entries = ImageFileList_Listing(list.folder, files.items());
    list.listId = ListId_Ask(prompter);
    list.now = QDateTime::currentDateTime();
    return list;
}

PrintList DirectoryList_PrintList(const ImageFileList& files, StatusLine& status, Prompter& prompter,
                                  bool subFolders)
{
    PrintList list;
    list.folders = true;
    list.folder = files.path();
    list.entries = DirectoryList_Listing(list.folder, subFolders);
    // An empty folder list returns before the status text and the question, with no ID and a
    // default-constructed, invalid time.
    if (list.entries.isEmpty())
        return list;
    status.setText(QStringLiteral(" Printing folder list,  Please wait..."));
    list.listId = ListId_Ask(prompter);
    list.now = QDateTime::currentDateTime();
    return list;
}
