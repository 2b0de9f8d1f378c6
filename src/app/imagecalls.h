#pragma once

#include "images/thumbnailgrid.h"

#include <QString>

class AppState;

// The thumbnail grid's operations (images/thumbnailgrid.h) in the form of the
// callers that hold the whole AppState: each hands the operation the
// slideshow's owners, the grid and the orientation setting.
ThumbnailServices ThumbnailServices_Of(AppState& app);
int ThumbnailGrid_Compute(AppState& app, bool horizontal);
void Thumbnail_Show(AppState& app, int position, const QString& entry);
void Thumbnails_Show(AppState& app, ThumbnailSource source, bool horizontal, bool allEntries);
void ImgGrid_Clear(AppState& app, const QString& formName = QStringLiteral("frmImg"));
void ImageProperties_Open(AppState& app, const QString& path);
void ImgThumbnails_Click(AppState& app, int index);
void List1Thumbnails_Click(AppState& app, int index);
void List1Function_Click(AppState& app, int index);
void PopUpThumbnails_Click(AppState& app, ThumbnailSource list, int item);
