/*
 * Adapts the thumbnail grid's operations to callers that hold the whole AppState. Each wrapper
 * builds a fresh ThumbnailServices from the slideshow services, the Thumbnails grid and the paths,
 * then calls the overload of the same name with it; nothing is kept between calls.
 */
#include "app/imagecalls.h"

#include "app/appstate.h"

ThumbnailServices ThumbnailServices_Of(AppState& app)
{
    return ThumbnailServices{SlideshowServices_Of(app), app.Thumbnails, app.paths};
}

int ThumbnailGrid_Compute(AppState& app, bool horizontal)
{
    // Needs no services bundle: only the grid and the screenTwips value stored in it.
    return ThumbnailGrid_Compute(app.Thumbnails, app.Thumbnails.screenTwips, horizontal);
}

void Thumbnail_Show(AppState& app, int position, const QString& entry)
{
    ThumbnailServices with = ThumbnailServices_Of(app);
    // The bundle is a named local, rebuilt on every call, so it reflects app's state at that
    // moment.
    Thumbnail_Show(with, position, entry);
}

void Thumbnails_Show(AppState& app, ThumbnailSource source, bool horizontal, bool allEntries)
{
    ThumbnailServices with = ThumbnailServices_Of(app);
    Thumbnails_Show(with, source, horizontal, allEntries);
}

void ImgGrid_Clear(AppState& app, const QString& formName)
{
    ThumbnailServices with = ThumbnailServices_Of(app);
    ImgGrid_Clear(with, formName);
}

void ImageProperties_Open(AppState& app, const QString& path)
{
    ThumbnailServices with = ThumbnailServices_Of(app);
    ImageProperties_Open(with, path);
}

void ImgThumbnails_Click(AppState& app, int index)
{
    ThumbnailServices with = ThumbnailServices_Of(app);
    ImgThumbnails_Click(with, index);
}

void List1Thumbnails_Click(AppState& app, int index)
{
    ThumbnailServices with = ThumbnailServices_Of(app);
    List1Thumbnails_Click(with, index);
}

void List1Function_Click(AppState& app, int index)
{
    ThumbnailServices with = ThumbnailServices_Of(app);
    List1Function_Click(with, index);
}

void PopUpThumbnails_Click(AppState& app, ThumbnailSource list, int item)
{
    ThumbnailServices with = ThumbnailServices_Of(app);
    PopUpThumbnails_Click(with, list, item);
}
