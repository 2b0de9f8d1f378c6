/*
 * Test-runs the loaded slideshow in the user's browser. SlideshowPreview_Click (after a save) and
 * LayoutEditor_PreviewSlideshow (without one) both end in Slideshow_Preview. It writes the
 * JavaScript and a temporary page into the slideshow folder, installs the gradient, builds the
 * page's http address below the document root, makes sure a local server answers and asks the
 * session to open that address. Every step takes its services from the PreviewServices passed in.
 * A failing step tells the user through the prompter or the status line and returns false, so no
 * later step runs on files that were not written.
 */
#include "preview/preview.h"

#include "base/helpers.h"
#include "base/programflags.h"
#include "base/project.h"
#include "base/prompter.h"
#include "base/session.h"
#include "base/statusline.h"
#include "platform/fileops.h"
#include "platform/localserver.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/slideshowdocument.h"

#include <QDir>
#include <QFileInfo>

namespace {

using Text::kCrLf;
// Name of the temporary page written into the slideshow folder; PreviewAddress_Build puts the same
// name at the end of the address, so the browser loads the page just written.
const QString kPreviewPage = QStringLiteral("_tmp_url.php");

void Preview_Error(Prompter& prompter, const QString& title, const QString& text)
{
    // An error message only informs: the answer is not looked at.
    prompter.message(Prompter::Icon::Critical, Prompter::Buttons::Ok, 1, title, text);
}

// The page without the protection code in front of the document: the test
// run must not ask for the login, and the login file is not on this machine.
QString Page_WithoutProtection(const QString& page)
{
    // The search ignores case, so "<!doctype html" is found too; a page with no doctype comes back
    // whole, and otherwise everything before the doctype is cut off.
    const qsizetype start = page.indexOf(QStringLiteral("<!DOCTYPE html"), 0, Qt::CaseInsensitive);
    return start < 0 ? page : page.mid(start);
}

// Makes sure a server answers at ApacheLocalServer; false after a message
// when none can.
bool Server_Ready(const PreviewServices& with)
{
    QString detail;
    // detail receives the explanation that the Failed message shows below its first line.
    switch (with.webServer.ensure(with.paths.ApacheLocalServer, with.paths.ApacheDocumentRoot, &detail)) {
    case LocalWebServer::Outcome::Answering:
    case LocalWebServer::Outcome::Started:
    case LocalWebServer::Outcome::NotLocal: // the browser tells what is wrong with that address
        return true;
    case LocalWebServer::Outcome::PhpMissing:
        Preview_Error(with.layout.prompter, QStringLiteral(" LOCAL WEB SERVER NOT FOUND !"),
                      QStringLiteral("No web server answers at ") + with.paths.ApacheLocalServer +
                          QStringLiteral(", and PHP is not installed     ") + kCrLf +
                          QStringLiteral("to start one for the preview.     ") + kCrLf + kCrLf +
                          QStringLiteral("Please install the Debian package php-cli     ") + kCrLf +
                          QStringLiteral("(sudo apt install php-cli) and try again.     "));
        return false;
    case LocalWebServer::Outcome::Failed:
        Preview_Error(with.layout.prompter, QStringLiteral(" LOCAL WEB SERVER ERROR !"),
                      QStringLiteral("The local web server for the preview could not be started.     ") +
                          kCrLf + kCrLf + detail);
        return false;
    }
    // Reached only for an Outcome value not listed above, which counts as no server ready.
    return false;
}

} // namespace

// A plain prefix test comes first; only when it fails are canonical paths compared, so a root or
// folder reached through symbolic links still matches. Every failure gives a null QString.
QString DocumentRoot_RelativePath(const QString& documentRoot, const QString& path)
{
    // cleanPath drops a trailing slash and doubled separators, so "/var/www/" and "/var/www" give
    // the same prefix; an empty or "." root gives a null result.
    const QString root = QDir::cleanPath(documentRoot.trimmed());
    if (root.isEmpty() || root == QStringLiteral("."))
        return QString();
    // The trailing slash keeps root "/var/www" from matching "/var/www2/x"; cleanPath leaves a
    // slash at the end only for "/", hence the test.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    if (path.startsWith(prefix))
        return path.mid(prefix.size());
    // The same folder reached through a link.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    // Only the folder is made canonical, because canonicalFilePath gives an empty string for a
    // file that does not exist.
    const QString canonicalFolder = QFileInfo(QFileInfo(path).path()).canonicalFilePath();
    // A root or folder missing on disk has no canonical path, and so no result.
    if (canonicalRoot.isEmpty() || canonicalFolder.isEmpty())
        return QString();
    const QString canonicalPath = canonicalFolder + u'/' + QFileInfo(path).fileName();
    const QString canonicalPrefix = canonicalRoot.endsWith(u'/') ? canonicalRoot : canonicalRoot + u'/';
    return canonicalPath.startsWith(canonicalPrefix) ? canonicalPath.mid(canonicalPrefix.size()) : QString();
}

QString PreviewAddress_Build(const QString& documentRoot, const QString& localServer,
                             const QString& slideshowFolder)
{
    // Example: root "/var/www" and folder "/var/www/site7/show" give rest
    // "site7/show/_tmp_url.php".
    const QString rest =
        DocumentRoot_RelativePath(documentRoot, Paths_WithSlash(slideshowFolder) + kPreviewPage);
    // A null rest means the folder is outside the document root; the caller takes the empty
    // address as that case.
    if (rest.isNull())
        return QString();
    // Example: server "localhost:8080" gives "localhost:8080/site7/show/_tmp_url.php".
    QString address = localServer.trimmed() + u'/' + rest;
    address.replace(u'\\', u'/');
    address.replace(QStringLiteral("//"), QStringLiteral("/"));
    return QStringLiteral("http://") + address;
}

// The address is split by hand rather than parsed. The part up to the first slash becomes the
// authority, and the rest is set as a decoded path, so "#", "?" or "%" in folder names are encoded
// as path characters instead of starting a query or fragment.
QUrl PreviewAddress_Url(const QString& address)
{
    QString rest = address;
    if (rest.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        rest = rest.mid(7);
    const qsizetype slash = rest.indexOf(u'/');
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setAuthority(slash < 0 ? rest : rest.left(slash));
    // An address with no slash asks for the server's root.
    url.setPath(slash < 0 ? QStringLiteral("/") : rest.mid(slash), QUrl::DecodedMode);
    return url;
}

bool Slideshow_Preview(const PreviewServices& with, bool useGivenGradient, const QString& gradientJpg)
{
    SlideshowDocument& document = with.layout.document;
    SlideshowProject& ss = document.ss;

    // The suffix ends the status line set below and tells whether protection was switched off for
    // this run.
    QString suffix = QStringLiteral(" - Not protected");
    if (document.layout.SlideshowProtected) {
        with.layout.prompter.message(
            Prompter::Icon::Information, Prompter::Buttons::Ok, 1,
            QStringLiteral(" PROTECTION SETTING IGNORED!"),
            QStringLiteral("Please note that the Protected setting is ignored     ") + kCrLf +
                QStringLiteral("during test-running this slideshow."));
        suffix = QStringLiteral(" - Protection disabled");
    }

    // A missing PHP source ends the preview with only a status line note, before anything is
    // written.
    if (ss.phpFile.isEmpty() || !QFileInfo(ss.phpFile).isFile()) {
        with.status.setText(QStringLiteral(" An unidentified error occurred..."));
        return false;
    }

    // A preview of data that could not be written would show the old slideshow
    // as if it were the current one: such a failure ends the preview.
    const Result<> written = JavaScript_Write(document, with.saveServices());
    if (!written) {
        Preview_Error(with.layout.prompter, QStringLiteral(" PREVIEW ERROR !"),
                      QStringLiteral("Unable to write the JavaScript file of the slideshow.     ") + kCrLf +
                          kCrLf + written.reason);
        return false;
    }

    with.status.setText(QStringLiteral(" Test-Running: ") + QStringLiteral(" PHP file as source - ") +
                        QStringLiteral("Local System Files") + suffix);

    // The page is built from the project's PHP text the way a save writes it, then cut down to the
    // document when the layout is protected.
    QString page = Text_ConvertEntities(with.page(ss.PHPtext), true);
    if (document.layout.SlideshowProtected)
        page = Page_WithoutProtection(page);
    const QString pagePath = Paths_WithSlash(ss.SlideshowFolder) + kPreviewPage;
    QString error;
    if (!TextFile_Write(pagePath, page, &error)) {
        Preview_Error(with.layout.prompter, QStringLiteral(" PREVIEW ERROR !"),
                      QStringLiteral("Unable to write the preview page     ") + kCrLf + kCrLf + pagePath +
                          kCrLf + kCrLf + error);
        return false;
    }

    BackgroundGradient_InstallOrReport(with.layout, useGivenGradient ? gradientJpg
                                                                     : document.layout.BackgroundGradientJpg);

    // The address is built only after the files are written, so a folder outside the document root
    // still gets its files but no preview.
    const QString address =
        PreviewAddress_Build(with.paths.ApacheDocumentRoot, with.paths.ApacheLocalServer, ss.SlideshowFolder);
    if (address.isEmpty()) {
        Preview_Error(
            with.layout.prompter, QStringLiteral(" PREVIEW NOT POSSIBLE !"),
            QStringLiteral("The local web server cannot show this slideshow, because its folder     ") +
                kCrLf + kCrLf + ss.SlideshowFolder + kCrLf + kCrLf +
                QStringLiteral("is not inside the server's document root     ") + kCrLf + kCrLf +
                with.paths.ApacheDocumentRoot + kCrLf + kCrLf +
                QStringLiteral("Please set the document root in the Preferences.     "));
        return false;
    }
    // The server check comes last: it may start a server, which would be wasted if an earlier step
    // failed.
    if (!Server_Ready(with))
        return false;

    // With no opener installed, the address is only shown on the status line for the user to open.
    if (with.session.hasAddressOpener())
        emit with.session.addressRequested(PreviewAddress_Url(address));
    else
        with.status.setText(QStringLiteral(" Open in your browser: ") + address);
    Wait_Seconds(with.layout.prompter, 3);
    return true;
}

bool SlideshowPreview_Click(const PreviewServices& with)
{
    SlideshowDocument& document = with.layout.document;
    // An empty Java file list means no JavaScript is loaded; nothing is saved or written then.
    if (document.List1.count() == 0) {
        with.layout.prompter.message(Prompter::Icon::Critical, Prompter::Buttons::Ok, 1,
                                     QStringLiteral(" JavaScript not loaded"),
                                     QStringLiteral("JavaScript is not loaded!"));
        return false;
    }
    // The rebuilt legend block and the layout's system files must be in the document, and the
    // gradient chosen, before the save writes them, so that the save and the preview show the same
    // state.
    document.ss.jsLegendBlock = with.legendBlock();
    with.layout.updateSystemFiles();
    BackgroundGradient_Choose(with.layout);
    // The save tells its own failure; previewing then would show the files
    // as they were before, not the project on the screen.
    if (!SlideShowProject_Save(document, with.saveServices()))
        return false;
    // Passing false takes the layout's own gradient picture, which the argument only repeats.
    return Slideshow_Preview(with, false, document.layout.BackgroundGradientJpg);
}

// Example: an 800x600 window gives 784x564; a window smaller than the margins gives zero, never a
// negative size.
QSize BrowserControl_Size(const QSize& window)
{
    // 240 and 540 twips: the control keeps its margins inside the window.
    return {qMax(0, window.width() - 16), qMax(0, window.height() - 36)};
}

void WebBrowser_Unload(StatusLine& status, const ProgramFlags& flags, const SlideshowDocument& document,
                       const ImageFileList& imageList)
{
    // In batch mode the Java file list is hidden and empty: the file list
    // the window shows is the one counted.
    const int files = flags.ImageMode ? document.List1.count() : imageList.count();
    status.setText(QStringLiteral(" Folder contains ") + QString::number(files) + QStringLiteral(" Files"));
}

// Unlike SlideshowPreview_Click, nothing is saved and the Java file list is not checked: the
// preview writes the JavaScript and the page from the document as it stands.
bool LayoutEditor_PreviewSlideshow(const PreviewServices& with)
{
    with.layout.prompter.inform(
        Prompter::Icon::Information, QStringLiteral(" BACKGROUND COLOR PREVIEW"),
        QStringLiteral(
            "Please note that the background preview function does not handle other elements correctly."));
    BackgroundGradient_Choose(with.layout);
    // The chosen background stays chosen. Putting the old page background back
    // here would let the next "Save && Close" write it beside the new preview
    // picture: a pair that belongs to no gradient.
    return Slideshow_Preview(with, true, with.layout.document.layout.BackgroundGradientJpg);
}
