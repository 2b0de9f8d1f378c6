/*
 * Fills the thumbnail grid from one of the slideshow's two lists: the image file list
 * (slideshow.files) or the JavaFileList source (document.List1). The menu handlers choose the
 * source, the orientation and whether all entries or only selected ones are shown, then call
 * Thumbnails_Show. Thumbnails_Show first lays out one cell per entry, then asks for each thumbnail
 * by 1-based position through the grid's thumbnailRequested signal; Thumbnail_Show reads
 * ThumbnailPositions, so the layout must come before the requests. Decoding and drawing happen in
 * the window layer. ImageProperties_Open instead asks for a single image window, labelled by where
 * the file stands in the slideshow.
 */
#include "images/thumbnailgrid.h"

#include "base/prompter.h"
#include "base/session.h"
#include "platform/fileops.h"
#include "platform/textfile.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"

#include <QDir>
#include <QFileInfo>

namespace {

ListModel& Source_List(ThumbnailServices& with, ThumbnailSource source)
{
    // JavaFileList picks document.List1 and any other source picks the image file list; Other_List
    // returns the reverse, whose selection Thumbnails_Show clears.
    return source == ThumbnailSource::JavaFileList ? static_cast<ListModel&>(with.slideshow.document.List1)
                                                   : static_cast<ListModel&>(with.slideshow.files);
}

ListModel& Other_List(ThumbnailServices& with, ThumbnailSource source)
{
    return source == ThumbnailSource::JavaFileList ? static_cast<ListModel&>(with.slideshow.files)
                                                   : static_cast<ListModel&>(with.slideshow.document.List1);
}

bool Orientation_IsHorizontal(const ThumbnailServices& with)
{
    // Any nonzero ThumbnailOrientation counts as horizontal; zero counts as vertical.
    return with.paths.ThumbnailOrientation != 0;
}

} // namespace

int ThumbnailGrid_Compute(ThumbnailGrid& grid, QSize screenTwips, bool horizontal)
{
    // Only whole cells count, and negative sizes count as 0, which gives no positions. With 2 rows
    // and 3 columns, a horizontal grid fills row by row ((0,0), (W,0), (2W,0), (0,H), ...) and a
    // vertical one column by column ((0,0), (0,H), (W,0), ...).
    const int rows = qMax(0, screenTwips.height()) / kThumbnailCellHeight;
    const int columns = qMax(0, screenTwips.width()) / kThumbnailCellWidth;
    grid.screenTwips = screenTwips;
    grid.ThumbnailPositions.clear();
    grid.ThumbnailPositions.reserve(rows * columns);
    const int outer = horizontal ? rows : columns;
    const int inner = horizontal ? columns : rows;
    for (int o = 1; o <= outer; ++o) {
        for (int i = 1; i <= inner; ++i) {
            const int r = horizontal ? o : i;
            const int c = horizontal ? i : o;
            grid.ThumbnailPositions.append({(c - 1) * kThumbnailCellWidth, (r - 1) * kThumbnailCellHeight});
        }
    }
    return rows * columns;
}

int ThumbnailGrid_Layout(ThumbnailGrid& grid, QSize areaTwips, bool horizontal, int count)
{
    // The area fixes the grid's short side: the columns of a horizontal grid,
    // the rows of a vertical one. The other side grows as far as the entries
    // need, and the window scrolls along it.
    const int fitColumns = qMax(1, qMax(0, areaTwips.width()) / kThumbnailCellWidth);
    const int fitRows = qMax(1, qMax(0, areaTwips.height()) / kThumbnailCellHeight);
    const int cells = qMax(0, count);
    // For example, a horizontal area that fits 3 columns with 7 entries gives 3 columns and 3
    // rows, and entry 4 lands at row 1, column 1. A vertical area that fits 2 rows with 5 entries
    // gives 3 columns, and entry 3 lands at row 1, column 1. Both sides are at least 1 even for a
    // tiny area.
    const int columns = horizontal ? fitColumns : qMax(1, (cells + fitRows - 1) / fitRows);
    const int rows = horizontal ? qMax(1, (cells + fitColumns - 1) / fitColumns) : fitRows;
    // The area is stored back so that Thumbnails_Show can pass grid.screenTwips into the next
    // layout.
    grid.screenTwips = areaTwips;
    grid.ThumbnailPositions.clear();
    grid.ThumbnailPositions.reserve(cells);
    for (int n = 0; n < cells; ++n) {
        const int r = horizontal ? n / columns : n % rows;
        const int c = horizontal ? n % columns : n / rows;
        grid.ThumbnailPositions.append({c * kThumbnailCellWidth, r * kThumbnailCellHeight});
    }
    return cells;
}

void Thumbnail_Show(ThumbnailServices& with, int position, const QString& entry)
{
    if (entry.isEmpty())
        return;
    const QList<ThumbnailPosition>& places = with.grid.ThumbnailPositions;
    // Positions are 1-based and must fall inside the current layout; otherwise no request is made.
    if (position < 1 || position > places.size())
        return;
    ThumbnailEntry thumb;
    thumb.Position = position;
    thumb.FileName = ListEntry_FileName(entry);
    thumb.Place = places.at(position - 1);

    const int index = ImageFileList_IndexOf(with.slideshow.files, thumb.FileName);
    // The record is found through the name's index in the image file list; an index past the
    // records leaves the entry out of the slideshow.
    const int record = index >= 0 && index < with.slideshow.document.ImageFileRecords.size() ? index : -1;
    thumb.InSlideshow = record >= 0 && with.slideshow.document.ImageFileRecords.at(record).InJavaScript;

    // A name from _jas.js that would lead out of the folder shows no picture.
    if (!thumb.FileName.isEmpty() && !FileName_IsUnsafe(thumb.FileName)) {
        const QString real = Folder_FindEntry(with.slideshow.files.path(), thumb.FileName);
        if (!real.isEmpty() && QFileInfo(QDir(with.slideshow.files.path()).filePath(real)).isFile())
            thumb.Path = QDir(with.slideshow.files.path()).filePath(real);
    }
    emit with.grid.thumbnailRequested(thumb);
}

void Thumbnails_Show(ThumbnailServices& with, ThumbnailSource source, bool horizontal, bool allEntries)
{
    ImgGrid_Clear(with);
    ListModel& list = Source_List(with, source);
    ListModel& other = Other_List(with, source);

    // The count decides whether the prompt appears; the loop below picks the same entries, so one
    // cell is laid out for each.
    const int count = allEntries ? list.count() : list.selectedCount();
    if (count == 0) {
        with.slideshow.prompter.inform(
            Prompter::Icon::Information, QStringLiteral(" SELECT FILES ?"),
            QStringLiteral("You have not selected any files for the thumbnail display!     "));
        return;
    }
    // Every entry asked for gets its cell: the grid's window scrolls, so none
    // is left for a next press.
    ThumbnailGrid_Layout(with.grid, with.grid.screenTwips, horizontal, count);
    // The entries due, taken before events run: a click meanwhile changes
    // the selection, not this display.
    QStringList due;
    for (int i = 0; i < list.count(); ++i)
        if (allEntries || list.isSelected(i))
            due.append(list.item(i).trimmed());
    // Only the other list is deselected; the source list keeps its selection.
    other.selectAll(false);

    for (int n = 1; n <= due.size(); ++n) {
        // n is the same 1-based position the layout above prepared.
        Thumbnail_Show(with, n, due.at(n - 1));
    }
    emit with.grid.raiseMainWindowRequested();
    // Records which list last filled the grid.
    with.slideshow.flags.ThumbnailsOfJavaList = source == ThumbnailSource::JavaFileList;
}

void ImgGrid_Clear(ThumbnailServices& with, const QString& formName)
{
    // Only the name "frmImg" closes the image windows; any other name does nothing.
    if (formName == QStringLiteral("frmImg"))
        emit with.slideshow.session.imageWindowsCloseRequested();
}

void ImgThumbnails_Click(ThumbnailServices& with, int index)
{
    // 0 hides the grid and clears ThumbnailsShown; 1 shows the selected image files; 2 shows the
    // selected List1 entries; any other index is ignored. In 1 and 2 the list not shown is
    // deselected first.
    switch (index) {
    case 0:
        ImgGrid_Clear(with);
        with.slideshow.flags.ThumbnailsShown = false;
        break;
    case 1:
        with.slideshow.document.List1.selectAll(false);
        Thumbnails_Show(with, ThumbnailSource::ImageFileList, Orientation_IsHorizontal(with), false);
        with.slideshow.flags.ThumbnailsShown = true;
        break;
    case 2:
        with.slideshow.files.selectAll(false);
        // The legends on disk follow the list before the thumbnails are used to
        // edit them; a failed write is reported in the status line.
        (void)JavaScript_WriteList(with.slideshow);
        Thumbnails_Show(with, ThumbnailSource::JavaFileList, Orientation_IsHorizontal(with), false);
        with.slideshow.flags.ThumbnailsShown = true;
        break;
    default:
        break;
    }
}

void List1Thumbnails_Click(ThumbnailServices& with, int index)
{
    switch (index) {
    // 4 shows every List1 entry in a horizontal grid, 6 in a vertical one; 5 clears without
    // touching ThumbnailsShown.
    case 4:
        Thumbnails_Show(with, ThumbnailSource::JavaFileList, true, true);
        break;
    case 5:
        ImgGrid_Clear(with);
        break;
    case 6:
        Thumbnails_Show(with, ThumbnailSource::JavaFileList, false, true);
        break;
    default:
        break;
    }
}

void List1Function_Click(ThumbnailServices& with, int index)
{
    switch (index) {
    case 0:
    case 1:
        // Index 0 moves the block up and 1 moves it down; the legend block is rebuilt afterwards
        // so it follows the new order.
        JavaScript_MoveBlock(with.slideshow, index == 0 ? QStringLiteral("UP") : QStringLiteral("DOWN"));
        with.slideshow.document.ss.jsLegendBlock = with.slideshow.buildLegendBlock();
        break;
    case 2:
        JavaScript_SortList(with.slideshow);
        // After a sort or an inversion the grid is redrawn vertically with every entry, in the new
        // order.
        Thumbnails_Show(with, ThumbnailSource::JavaFileList, false, true);
        break;
    case 3:
        JavaScript_InvertList(with.slideshow);
        Thumbnails_Show(with, ThumbnailSource::JavaFileList, false, true);
        break;
    default:
        // The remaining indices, including 4 to 6, are passed on to the thumbnail handler.
        List1Thumbnails_Click(with, index);
        break;
    }
    // Set for every index, including those that change nothing.
    with.slideshow.document.changed = true;
}

void PopUpThumbnails_Click(ThumbnailServices& with, ThumbnailSource list, int item)
{
    // The grid is always hidden first; only item 4 shows it again, with every entry of the chosen
    // list selected.
    ImgThumbnails_Click(with, 0);
    if (item != 4)
        return;
    Source_List(with, list).selectAll(true);
    // JavaFileList goes through index 2, which writes the list before showing it; the image file
    // list goes through index 1.
    ImgThumbnails_Click(with, list == ThumbnailSource::JavaFileList ? 2 : 1);
}

void ImageProperties_Open(ThumbnailServices& with, const QString& path)
{
    const QFileInfo file(path);
    // An empty path or anything that is not a regular file opens nothing.
    if (path.isEmpty() || !file.isFile())
        return;
    ImgGrid_Clear(with);
    SingleImageRequest request;
    request.FileName = file.fileName();
    request.Path = file.absoluteFilePath();
    const QString showFolder = QDir::cleanPath(with.slideshow.document.ss.SlideshowFolder);
    // A relative SlideshowFolder is made absolute before the comparison, so it matches the file's
    // folder only when both name the same absolute path.
    request.InSlideshowFolder = !showFolder.isEmpty() && QDir::cleanPath(file.absolutePath()) ==
                                                             QFileInfo(showFolder).absoluteFilePath();
    // InJavaList is looked up only for files in the slideshow folder, by exact file name among
    // List1's items.
    if (request.InSlideshowFolder)
        request.InJavaList = with.slideshow.document.List1.items().contains(request.FileName);
    // Three cases set the label: a file in List1, a file only in the slideshow folder (which also
    // gets the inclusion tooltip), and a file anywhere else.
    if (request.InJavaList) {
        request.LabelBackColour = QStringLiteral("#E8FFD9");
    } else if (request.InSlideshowFolder) {
        request.LabelBackColour = QStringLiteral("#FFCACA");
        request.LabelTooltip = QStringLiteral(" Left-Click the image to include it in the slideshow ");
    } else {
        // A picture of a subfolder (the layout's, say) cannot join the
        // slideshow by its name: it is shown, not offered.
        request.LabelBackColour = QStringLiteral("#CFE2F9");
    }
    emit with.grid.singleImageRequested(request);
}
