/*
 * Prints the batch lists through Qt's printing system. PrintList_Paint measures fonts on the
 * printer through PrinterMetrics, has PrintList_Layout split the list into pages of positioned
 * items, and converts each item's page-unit position back to device coordinates for drawing.
 * List_Print puts up the print dialog and reports the result in the info line. The two public
 * entry points refuse empty lists with a message before any dialog appears.
 */
#include "batch/guiprintlist.h"

#include "app/appstate.h"
#include "app/batchcalls.h"
#include "base/prompter.h"
#include "batch/printlist.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

QFont Font_For(PrintFont font)
{
    QFont f(QStringLiteral("Times new roman"));
    // PrintFont::Id text is 14 point and every other font 11 point, and every font except Regular
    // is bold.
    f.setPointSizeF(font == PrintFont::Id ? 14 : 11);
    f.setBold(font != PrintFont::Regular);
    return f;
}

// The printer's fonts measured on the printer itself, in page units: the
// printable area is the page's scale, across and down.
class PrinterMetrics final : public PrintMetrics
{
  public:
    // A unit is device pixels per page unit, taken from the printable area: if it were 4800 pixels
    // wide and Right minus Left were 100, one unit across would be 48 pixels.
    explicit PrinterMetrics(QPrinter& printer)
        : m_printer(printer), m_unitX(printer.width() / (PrintPageUnits::Right - PrintPageUnits::Left)),
          m_unitY(printer.height() / (PrintPageUnits::Bottom - PrintPageUnits::Top))
    {
    }

    double textWidth(PrintFont font, const QString& text) const override
    {
        // Widths measured in device pixels are divided by the unit, so the layout works in page
        // units whatever the printer resolution.
        return metrics(font).horizontalAdvance(text) / m_unitX;
    }
    double lineHeight(PrintFont font) const override { return metrics(font).height() / m_unitY; }
    double columnWidth(PrintFont font) const override { return averageWidth(metrics(font)) / m_unitX; }

    QPointF topLeft(double x, double y) const
    {
        // The inverse of the measuring conversion: the page's Left and Top edges map to the
        // printable area's origin.
        return {(x - PrintPageUnits::Left) * m_unitX, (y - PrintPageUnits::Top) * m_unitY};
    }

    // Measuring against the printer as the paint device gives its resolution's metrics, not the
    // screen's.
    QFontMetricsF metrics(PrintFont font) const { return QFontMetricsF(Font_For(font), &m_printer); }

  private:
    // The average character width as the classic font tables define it: the
    // widths of the small letters and the blank, weighted by how often they
    // occur in English text. Newer fonts store an average over all their
    // glyphs instead, a third wider, which would push the date column off
    // the page.
    static double averageWidth(const QFontMetricsF& metrics)
    {
        static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                        56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
        double sum = 0;
        // Letters a to z use weights 0 to 25 in order, and the blank uses the last weight.
        for (int i = 0; i < 26; ++i)
            sum += weights[i] * metrics.horizontalAdvance(QChar(u'a' + i));
        sum += weights[26] * metrics.horizontalAdvance(QChar(u' '));
        return sum / 1000.0;
    }

    QPrinter& m_printer;
    double m_unitX;
    double m_unitY;
};

bool List_Print(AppState& app, QWidget* parent, const PrintList& list)
{
    // HighResolution makes the measurements and the painting use the printer's full resolution.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    // A cancelled dialog clears the info line and paints nothing.
    if (dialog.exec() != QDialog::Accepted) {
        app.InfoLine.setText(QString());
        return false;
    }
    const bool sent = PrintList_Paint(printer, list);
    app.InfoLine.setText(sent ? QString() : QStringLiteral(" Error! The list was not printed..."));
    return sent;
}

} // namespace

bool PrintList_Paint(QPrinter& printer, const PrintList& list)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The layout must use these same printer metrics, or the items would not line up with what is
    // drawn.
    const PrinterMetrics metrics(printer);
    const QList<PrintPage> pages = PrintList_Layout(list, metrics);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // Each page after the first needs a new page, and a failure there closes the painter and
        // abandons the job.
        if (p > 0 && !printer.newPage()) {
            painter.end();
            return false;
        }
        for (const PrintItem& item : pages.at(p).items) {
            painter.setFont(Font_For(item.font));
            const QPointF corner = metrics.topLeft(item.x, item.y);
            // drawText takes a baseline, so the ascent is added to put the top of the text at the
            // item's y.
            painter.drawText(QPointF(corner.x(), corner.y() + metrics.metrics(item.font).ascent()),
                             item.text);
        }
    }
    // Success depends on end() as well, since the job is finished only there.
    return painter.end();
}

bool FileList_Print(AppState& app, QWidget* parent)
{
    // An empty file list gets a message and never opens the print dialog.
    if (app.File1.count() == 0) {
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" PRINT FILE LIST !"),
                            QStringLiteral("The file list is empty: there is nothing to print.     "));
        return false;
    }
    return List_Print(app, parent, FileList_PrintList(app));
}

bool DirectoryList_Print(AppState& app, QWidget* parent, bool subFolders)
{
    // The list is built first, so an empty result is detected from its entries.
    const PrintList list = DirectoryList_PrintList(app, subFolders);
    if (list.entries.isEmpty()) {
        app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" PRINT DIRECTORY LIST !"),
                            QStringLiteral("This folder holds no folders: there is nothing to print.     "));
        return false;
    }
    return List_Print(app, parent, list);
}
