/*
 * Adapts the display copy operations to callers that hold the whole AppState, handing each the
 * document, image list, status line or prompter it needs. Operations that need several owners get
 * a DisplayCopyServices bundle, whose site address comes from a lookup the programs install with
 * SiteAddress_Attach; with no lookup the address is empty.
 */
#include "app/jobcalls.h"

#include "app/appstate.h"

namespace {

// Null until SiteAddress_Attach; a single one serves every AppState.
SiteAddressLookup g_siteAddress = nullptr;

} // namespace

DisplayCopyServices DisplayCopyServices_Of(AppState& app)
{
    DisplayCopyServices with{app.document, app.File1, app.InfoLine, app.prompter, {}, {}};
    // The lambda captures app by reference and reads the lookup only when called, so a lookup
    // attached later still applies, but the bundle must not outlive app.
    with.siteAddress = [&app] { return SiteAddress_Of(app); };
    return with;
}

void DisplayCopyMaker_Attach(AppState& app, DisplayCopyMaker* maker)
{
    // The maker is held by the status line, where DisplayCopyMaker_Of finds it again.
    DisplayCopyMaker_Attach(app.InfoLine, maker);
}

const DisplayCopyMaker* DisplayCopyMaker_Of(const AppState& app)
{
    return DisplayCopyMaker_Of(app.InfoLine);
}

QSize DisplayCopies_ThumbBox(const AppState& app)
{
    return DisplayCopies_ThumbBox(app.document);
}

QSize DisplayCopies_DisplayBox(const AppState& app)
{
    return DisplayCopies_DisplayBox(app.document);
}

DisplayCopiesResult DisplayCopies_Update(AppState& app, const QStringList& names)
{
    return DisplayCopies_Update(DisplayCopyServices_Of(app), names);
}

QString DisplayCopies_PagePicture(const AppState& app, const QString& page, const QString& firstName)
{
    return DisplayCopies_PagePicture(app.document, page, firstName);
}

QStringList DisplayCopies_SlideshowNames(const AppState& app)
{
    return DisplayCopies_SlideshowNames(app.document, app.File1);
}

QString Page_FillSharing(const AppState& app, const QString& page, const QString& firstName,
                         const QString& siteAddress)
{
    return Page_FillSharing(app.document, page, firstName, siteAddress);
}

QString Page_FillPictureList(const AppState& app, const QString& page, const QStringList& names)
{
    return Page_FillPictureList(app.document, page, names);
}

DisplayCopiesSave DisplayCopies_Save(AppState& app, const QString& page)
{
    return DisplayCopies_Save(DisplayCopyServices_Of(app), page);
}

QString DisplayCopies_Page(AppState& app, const QString& page)
{
    return DisplayCopies_Page(DisplayCopyServices_Of(app), page);
}

void DisplayCopies_Report(AppState& app, const DisplayCopiesResult& result)
{
    DisplayCopies_Report(DisplayCopyServices_Of(app), result);
}

void SiteAddress_Attach(SiteAddressLookup lookup)
{
    // Passing nullptr detaches the lookup, and the address becomes empty again.
    g_siteAddress = lookup;
}

QString SiteAddress_Of(const AppState& app)
{
    return g_siteAddress ? g_siteAddress(app) : QString();
}
