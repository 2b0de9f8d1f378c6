#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

class AppState;

// Test-running the loaded slideshow in the user's browser through a local web
// server whose document root holds the slideshow folders.

// The main window's "Preview Slideshow" button (and the Slideshow menu's
// preview entry): with an empty Java file list only its message; otherwise the
// legend block is rebuilt, the layout carried into the system files, the
// chosen background gradient applied again, the project saved and the
// preview run with BackgroundGradientJpg. True when the browser was asked to
// show the slideshow.
bool SlideshowPreview_Click(AppState& app);

// Writes _jas.js and the temporary page _tmp_url.php (the page without its
// login include), copies the background gradient into the slideshow's
// _layout/background_gradient.jpg, makes sure a local web server answers and
// opens the page's address in the default browser. useGivenGradient false
// takes BackgroundGradientJpg instead of gradientJpg. True when the browser
// was asked to show the page; every failure is told to the user.
bool Slideshow_Preview(AppState& app, bool useGivenGradient, const QString& gradientJpg);

// The layout editor's "Preview Slideshow": shows the chosen background
// gradient in the browser through the preview. False when the preview could
// not be shown.
bool LayoutEditor_PreviewSlideshow(AppState& app);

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
// counts the slideshow's files again.
void WebBrowser_Unload(AppState& app);
