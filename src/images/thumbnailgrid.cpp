#include "images/thumbnailgrid.h"

#include "app/appstate.h"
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

ListModel& Source_List(AppState& app, ThumbnailSource source)
{
    return source == ThumbnailSource::JavaFileList ? static_cast<ListModel&>(app.List1)
                                                   : static_cast<ListModel&>(app.File1);
}

ListModel& Other_List(AppState& app, ThumbnailSource source)
{
    return source == ThumbnailSource::JavaFileList ? static_cast<ListModel&>(app.File1)
                                                   : static_cast<ListModel&>(app.List1);
}

bool Orientation_IsHorizontal(const AppState& app)
{
    return app.ThumbnailOrientation != 0;
}

} // namespace

int ThumbnailGrid_Compute(ThumbnailGrid& grid, QSize screenTwips, bool horizontal)
{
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
    const int columns = horizontal ? fitColumns : qMax(1, (cells + fitRows - 1) / fitRows);
    const int rows = horizontal ? qMax(1, (cells + fitColumns - 1) / fitColumns) : fitRows;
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

int ThumbnailGrid_Compute(AppState& app, bool horizontal)
{
    return ThumbnailGrid_Compute(app.Thumbnails, app.Thumbnails.screenTwips, horizontal);
}

void Thumbnail_Show(AppState& app, int position, const QString& entry)
{
    if (entry.isEmpty())
        return;
    const QList<ThumbnailPosition>& places = app.Thumbnails.ThumbnailPositions;
    if (position < 1 || position > places.size())
        return;
    ThumbnailEntry thumb;
    thumb.Position = position;
    thumb.FileName = ListEntry_FileName(entry);
    thumb.Place = places.at(position - 1);

    const int index = ImageFileList_IndexOf(app, thumb.FileName);
    const int record = index >= 0 && index < app.ImageFileRecords.size() ? index : -1;
    thumb.InSlideshow = record >= 0 && app.ImageFileRecords.at(record).InJavaScript;

    // A name from _jas.js that would lead out of the folder shows no picture.
    if (!thumb.FileName.isEmpty() && !FileName_IsUnsafe(thumb.FileName)) {
        const QString real = Folder_FindEntry(app.File1.path(), thumb.FileName);
        if (!real.isEmpty() && QFileInfo(QDir(app.File1.path()).filePath(real)).isFile())
            thumb.Path = QDir(app.File1.path()).filePath(real);
    }
    emit app.Thumbnails.thumbnailRequested(thumb);
}

void Thumbnails_Show(AppState& app, ThumbnailSource source, bool horizontal, bool allEntries)
{
    ImgGrid_Clear(app);
    ListModel& list = Source_List(app, source);
    ListModel& other = Other_List(app, source);

    const int count = allEntries ? list.count() : list.selectedCount();
    if (count == 0) {
        app.prompter.inform(
            Prompter::Icon::Information, QStringLiteral(" SELECT FILES ?"),
            QStringLiteral("You have not selected any files for the thumbnail display!     "));
        return;
    }
    // Every entry asked for gets its cell: the grid's window scrolls, so none
    // is left for a next press.
    ThumbnailGrid_Layout(app.Thumbnails, app.Thumbnails.screenTwips, horizontal, count);
    // The entries due, taken before events run: a click meanwhile changes
    // the selection, not this display.
    QStringList due;
    for (int i = 0; i < list.count(); ++i)
        if (allEntries || list.isSelected(i))
            due.append(list.item(i).trimmed());
    other.selectAll(false);

    for (int n = 1; n <= due.size(); ++n) {
        Thumbnail_Show(app, n, due.at(n - 1));
    }
    emit app.Thumbnails.raiseMainWindowRequested();
    app.ThumbnailsOfJavaList = source == ThumbnailSource::JavaFileList;
}

void ImgGrid_Clear(AppState& app, const QString& formName)
{
    if (formName == QStringLiteral("frmImg"))
        emit app.session.imageWindowsCloseRequested();
}

void ImgThumbnails_Click(AppState& app, int index)
{
    switch (index) {
    case 0:
        ImgGrid_Clear(app);
        app.ThumbnailsShown = false;
        break;
    case 1:
        app.List1.selectAll(false);
        Thumbnails_Show(app, ThumbnailSource::ImageFileList, Orientation_IsHorizontal(app), false);
        app.ThumbnailsShown = true;
        break;
    case 2:
        app.File1.selectAll(false);
        // The legends on disk follow the list before the thumbnails are used to
        // edit them; a failed write is reported in the status line.
        (void)JavaScript_WriteList(app);
        Thumbnails_Show(app, ThumbnailSource::JavaFileList, Orientation_IsHorizontal(app), false);
        app.ThumbnailsShown = true;
        break;
    default:
        break;
    }
}

void List1Thumbnails_Click(AppState& app, int index)
{
    switch (index) {
    case 4:
        Thumbnails_Show(app, ThumbnailSource::JavaFileList, true, true);
        break;
    case 5:
        ImgGrid_Clear(app);
        break;
    case 6:
        Thumbnails_Show(app, ThumbnailSource::JavaFileList, false, true);
        break;
    default:
        break;
    }
}

void List1Function_Click(AppState& app, int index)
{
    switch (index) {
    case 0:
    case 1:
        JavaScript_MoveBlock(app, index == 0 ? QStringLiteral("UP") : QStringLiteral("DOWN"));
        app.ss.jsLegendBlock = LegendBlock_Build(app);
        break;
    case 2:
        JavaScript_SortList(app);
        Thumbnails_Show(app, ThumbnailSource::JavaFileList, false, true);
        break;
    case 3:
        JavaScript_InvertList(app);
        Thumbnails_Show(app, ThumbnailSource::JavaFileList, false, true);
        break;
    default:
        List1Thumbnails_Click(app, index);
        break;
    }
    app.SlideshowChanged = true;
}

void PopUpThumbnails_Click(AppState& app, ThumbnailSource list, int item)
{
    ImgThumbnails_Click(app, 0);
    if (item != 4)
        return;
    Source_List(app, list).selectAll(true);
    ImgThumbnails_Click(app, list == ThumbnailSource::JavaFileList ? 2 : 1);
}

void ImageProperties_Open(AppState& app, const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return;
    ImgGrid_Clear(app);
    SingleImageRequest request;
    request.FileName = file.fileName();
    request.Path = file.absoluteFilePath();
    const QString showFolder = QDir::cleanPath(app.ss.SlideshowFolder);
    request.InSlideshowFolder = !showFolder.isEmpty() && QDir::cleanPath(file.absolutePath()) ==
                                                             QFileInfo(showFolder).absoluteFilePath();
    if (request.InSlideshowFolder)
        request.InJavaList = app.List1.items().contains(request.FileName);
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
    emit app.Thumbnails.singleImageRequested(request);
}
