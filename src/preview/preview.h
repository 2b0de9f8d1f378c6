#pragma once

#include "layout/layouteditor.h"
#include "slideshow/save.h"

#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>

class AppSession;
class ImageFileList;
class LocalWebServer;
class StatusLine;
struct PathSettings;

// Test-running the loaded slideshow in the user's browser through a local web
// server whose document root holds the slideshow folders.

// What a preview works on: the layout editor's services (the slideshow
// document, who it asks, the gradient choice and picture, the update of the
// system files), the status line, the document root and local server address
// (path settings), the web server it may start, the session that opens the
// address in the browser, and three steps of other parts of the program: the
// save's services (made when a write or save runs), the page as a save writes
// it (display copies filled in), and the legend block rebuilt from the
// slideshow's folder.
struct PreviewServices
{
    LayoutServices layout;
    StatusLine& status;
    const PathSettings& paths;
    LocalWebServer& webServer;
    AppSession& session;
    std::function<SaveServices()> saveServices;
    std::function<QString(const QString& page)> page;
    std::function<QString()> legendBlock;
};

// The main window's "Preview Slideshow" button (and the Slideshow menu's
// preview entry): with an empty Java file list only its message; otherwise the
// legend block is rebuilt, the layout carried into the system files, the
// chosen background gradient applied again, the project saved and the
// preview run with BackgroundGradientJpg. True when the browser was asked to
// show the slideshow.
bool SlideshowPreview_Click(const PreviewServices& with);

// Writes _jas.js and the temporary page _tmp_url.php (the page without its
// login include), copies the background gradient into the slideshow's
// _layout/background_gradient.jpg, makes sure a local web server answers and
// opens the page's address in the default browser. useGivenGradient false
// takes BackgroundGradientJpg instead of gradientJpg. True when the browser
// was asked to show the page; every failure is told to the user.
bool Slideshow_Preview(const PreviewServices& with, bool useGivenGradient, const QString& gradientJpg);

// The layout editor's "Preview Slideshow": shows the chosen background
// gradient in the browser through the preview. False when the preview could
// not be shown.
bool LayoutEditor_PreviewSlideshow(const PreviewServices& with);

// The part of path below documentRoot ("site7/slideshow/summer/_tmp_url.php"),
// or a null text when path is not inside it. A trailing "/" on documentRoot
// makes no difference.
QString DocumentRoot_RelativePath(const QString& documentRoot, const QString& path);
// "http://" + localServer + "/" + the page's path below the document root;
// empty when the slideshow folder is not below the document root.
QString PreviewAddress_Build(const QString& documentRoot, const QString& localServer,
                             const QString& slideshowFolder);
// The address as a URL, with the characters a path cannot hold as they are
// ("#", "?", "%", blanks) percent-encoded.
QUrl PreviewAddress_Url(const QString& address);

// The built-in browser window's control size for a window of the given size.
QSize BrowserControl_Size(const QSize& window);
// The built-in browser window was closed: the main window's status line
// counts the slideshow's files again (the Java file list's in image mode,
// the image file list's in batch mode).
void WebBrowser_Unload(StatusLine& status, const ProgramFlags& flags, const SlideshowDocument& document,
                       const ImageFileList& imageList);
