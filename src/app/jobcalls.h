#pragma once

#include "slideshow/displaycopies.h"

#include <QSize>
#include <QString>
#include <QStringList>

class AppState;

// The long jobs' operations in the form of the callers that still hold the
// whole AppState (the windows, the programs, the tests): each takes the
// owners out of the state and calls the owner's operation.

// displaycopies: the services of the loaded slideshow's copies (its document,
// image file list, status line with the maker, prompter, site address).
DisplayCopyServices DisplayCopyServices_Of(AppState& app);
void DisplayCopyMaker_Attach(AppState& app, DisplayCopyMaker* maker);
const DisplayCopyMaker* DisplayCopyMaker_Of(const AppState& app);
QSize DisplayCopies_ThumbBox(const AppState& app);
QSize DisplayCopies_DisplayBox(const AppState& app);
[[nodiscard]] DisplayCopiesResult DisplayCopies_Update(AppState& app, const QStringList& names);
QString DisplayCopies_PagePicture(const AppState& app, const QString& page, const QString& firstName);
QStringList DisplayCopies_SlideshowNames(const AppState& app);
QString Page_FillSharing(const AppState& app, const QString& page, const QString& firstName,
                         const QString& siteAddress);
QString Page_FillPictureList(const AppState& app, const QString& page, const QStringList& names);
[[nodiscard]] DisplayCopiesSave DisplayCopies_Save(AppState& app, const QString& page);
QString DisplayCopies_Page(AppState& app, const QString& page);
void DisplayCopies_Report(AppState& app, const DisplayCopiesResult& result);

// Where the page's owner publishes the slideshow folder, for the shared
// links: the programs attach a lookup (the FTP settings know the website's
// address); without one the page works the address out on the server.
using SiteAddressLookup = QString (*)(const AppState& app);
void SiteAddress_Attach(SiteAddressLookup lookup);
QString SiteAddress_Of(const AppState& app);
