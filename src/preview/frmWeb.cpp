/*
 * A small tool window that shows one local HTML page, used for the user manual. showPage sets the
 * caption, places the window from the given rectangle or centres it, sizes the browser control and
 * loads the file. Resizing keeps the control fitted while the window is visible, Escape closes it,
 * and closing unloads it through WebBrowser_Unload. Browser_InstallHooks separately routes the
 * session's address requests to the desktop's default handler.
 */
#include "preview/frmWeb.h"

#include "app/appstate.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "app/guistretch.h"
#include "base/prompter.h"
#include "preview/preview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

frmWeb::frmWeb(AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      m_app(app), m_WebBrowser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmWeb"));
    setWindowTitle(QStringLiteral("  WebBrowser"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(look);
    resize(tw(6195), tw(2535));

    m_WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    // This starting size is replaced by BrowserControl_Size in showPage and on each resize.
    m_WebBrowser->setGeometry(tw(60), tw(60), tw(6075), tw(2400));
    // Pages of the web go to the user's browser; local pages stay here.
    m_WebBrowser->setOpenExternalLinks(true);
    m_WebBrowser->setOpenLinks(true);
    Window_FollowDesktop(this);
}

void frmWeb::showPage(const QString& caption, const QString& filePath, const QRect& geometry)
{
    setWindowTitle(caption);
    // An empty or null rectangle makes the window centre its current size on the primary screen.
    if (geometry.isValid()) {
        // Near the screen's corner, but with the title bar on the screen.
        Window_PlaceOnScreen(this, geometry, geometry.size());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_WebBrowser->move(tw(60), tw(60));
    // Sized here as well, because resizeEvent skips the control while the window is still hidden.
    m_WebBrowser->resize(BrowserControl_Size(size()));
    m_WebBrowser->setSource(QUrl::fromLocalFile(filePath));
    show();
    raise();
}

void frmWeb::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // While hidden, showPage sizes the control itself before show.
    if (!isVisible())
        return;
    m_WebBrowser->resize(BrowserControl_Size(event->size()));
    QApplication::processEvents();
    QApplication::processEvents();
}

void frmWeb::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the viewer, as it does a dialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmWeb::closeEvent(QCloseEvent* event)
{
    // Called before the base class handles the event, so the unload happens whichever way the
    // window is closed.
    WebBrowser_Unload(m_app);
    QWidget::closeEvent(event);
}

void Browser_InstallHooks(AppState& app, QObject* context)
{
    // The connection ends when context is destroyed; until this is called, addressRequested has no
    // receiver here.
    QObject::connect(&app.session, &AppSession::addressRequested, context,
                     [](const QUrl& url) { QDesktopServices::openUrl(url); });
}
