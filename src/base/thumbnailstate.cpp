/*
 * Wires a run's grid to its session's close-all request.
 */
#include "base/thumbnailstate.h"

#include "base/session.h"

ThumbnailGrid::ThumbnailGrid(AppSession& session)
{
    connect(&session, &AppSession::imageWindowsCloseRequested, this, &ThumbnailGrid::clearRequested);
}
