#pragma once

#include "batch/filelisting.h"

#include <QDateTime>
#include <QList>
#include <QString>

class ImageFileList;
class Prompter;
class StatusLine;

// The printed file list (and folder list): 40 entries a page, each page headed
// by the folder, the date and time and an optional list ID, and footed by the
// page number. The layout is worked out here, in page units, and only painted
// by the window layer, so a test can check every position.
//
// Page units: the printable area runs from -2.5 at the left to 21 at the
// right and from -2 at the top to 27.5 at the bottom, so the origin lies about
// 2.5 cm right of and 2 cm below the corner of the printable area and a unit
// is about a centimetre on A4 and Letter paper.
namespace PrintPageUnits {
constexpr double Left = -2.5;
constexpr double Right = 21.0;
constexpr double Top = -2.0;
constexpr double Bottom = 27.5;
} // namespace PrintPageUnits

// The three fonts of the list, all "Times new roman".
enum class PrintFont
{
    Id,      // 14 pt bold: the list ID
    Bold,    // 11 pt bold: the header and the rule
    Regular, // 11 pt: the date line, the entries, the footer
};

// Measures text in page units for the layout: the printer's fonts in the
// application, fixed widths in tests.
class PrintMetrics
{
  public:
    virtual ~PrintMetrics() = default;
    virtual double textWidth(PrintFont font, const QString& text) const = 0;
    // The advance from one printed line to the next.
    virtual double lineHeight(PrintFont font) const = 0;
    // A character column: the font's average character width.
    virtual double columnWidth(PrintFont font) const = 0;
};

// One text on a page; x and y are the top left corner of the text.
struct PrintItem
{
    QString text;
    PrintFont font = PrintFont::Regular;
    double x = 0;
    double y = 0;
};

struct PrintPage
{
    QList<PrintItem> items;
};

// What is printed: the entries of one folder.
struct PrintList
{
    QString folder;
    QList<ListedFile> entries;
    QString listId; // empty: no ID line
    QDateTime now;
    bool folders = false; // a folder list: "Folder 1 - 40 of 95 folders in:", names as they are
};

constexpr int kPrintEntriesPerPage = 40;

// Pages for n entries: one for up to 40 (and for none), then one per 40 begun.
int PrintList_PageCount(int entries);

// Header line 1: "File 1 - 40 of 95 files in:" (or "Folder ... folders in:").
QString PrintListHeader_Text(int first, int last, int total, bool folders);

// The default answer of the list ID box: "unknown " and the date as yymmdd.
QString PrintListId_Default(const QDate& today);

// The pages of a list, every text in its place.
QList<PrintPage> PrintList_Layout(const PrintList& list, const PrintMetrics& metrics);

// The image file list of the main window as a print list. Asks for the list ID
// (an empty answer or Cancel prints without one).
PrintList FileList_PrintList(const ImageFileList& files, StatusLine& status, Prompter& prompter);

// The folders of the folder list's folder, with their sub-folders or not, as
// a print list. Asks for the list ID as the file list does, unless there are
// no folders to print.
PrintList DirectoryList_PrintList(const ImageFileList& files, StatusLine& status, Prompter& prompter,
                                  bool subFolders);
