#include "images/frmThumbnails.h"

#include "app/appstate.h"
#include "app/guilook.h"
#include "app/guistretch.h"
#include "base/thumbnailstate.h"
#include "images/thumbnailgrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window manager's frame and title bar, as far as Qt can tell before the
// window is shown, and a scroll bar.
QSize frameAllowance()
{
    const QStyle* style = QApplication::style();
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {scrollBar + 16, title + scrollBar + 16};
}

} // namespace

frmThumbnails::frmThumbnails(AppState& app, QWidget* mainWindow) : QWidget(mainWindow, Qt::Window), m_app(app)
{
    setObjectName(QStringLiteral("frmThumbnails"));
    setWindowTitle(QStringLiteral("Thumbnails"));
    setAccessibleName(QStringLiteral("Thumbnails"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrThumbnails"));
    m_scroll->setAccessibleName(QStringLiteral("Thumbnails"));
    m_scroll->setWidgetResizable(false);
    m_scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_scroll);
    m_plane = new QWidget;
    m_plane->setObjectName(QStringLiteral("ThumbnailPlane"));
    m_scroll->setWidget(m_plane);
    // A wheel turn or a page key moves about a row of cells.
    m_scroll->verticalScrollBar()->setSingleStep(tw(kThumbnailCellHeight) / 3);
    m_scroll->horizontalScrollBar()->setSingleStep(tw(kThumbnailCellWidth) / 3);
}

frmThumbnails* frmThumbnails::Find(const QWidget* mainWindow)
{
    if (!mainWindow)
        return nullptr;
    return mainWindow->findChild<frmThumbnails*>(QString(), Qt::FindDirectChildrenOnly);
}

frmThumbnails* frmThumbnails::Of(AppState& app, QWidget* mainWindow)
{
    if (frmThumbnails* window = Find(mainWindow))
        return window;
    return new frmThumbnails(app, mainWindow);
}

QSize frmThumbnails::Grid_Room()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1920, 1080);
    return area - frameAllowance();
}

QWidget* frmThumbnails::prepare()
{
    // The plane holds every cell; the window is as large as the grid up to
    // the screen's room, and scrolls beyond it.
    int right = 0;
    int bottom = 0;
    for (const ThumbnailPosition& p : std::as_const(m_app.Thumbnails.ThumbnailPositions)) {
        right = std::max(right, p.Left + kThumbnailCellWidth);
        bottom = std::max(bottom, p.Top + kThumbnailCellHeight);
    }
    const QSize plane(std::max(tw(right), tw(kThumbnailCellWidth)),
                      std::max(tw(bottom), tw(kThumbnailCellHeight)));
    m_plane->resize(plane);
    if (!m_placed) {
        // First shown as large as the grid (with room for a scroll bar), up
        // to the screen; after that where and how large the user left it.
        m_placed = true;
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        Window_PlaceOnScreen(this, QRect(), plane + QSize(scrollBar, scrollBar));
    }
    if (!isVisible())
        show();
    raise();
    return m_plane;
}

void frmThumbnails::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmThumbnails::closeEvent(QCloseEvent* event)
{
    // The window closes with its thumbnails, as "Close Thumbnails" does.
    if (!m_plane->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty()) {
        ImgGrid_Clear(m_app);
        m_app.ThumbnailsShown = false;
    }
    event->accept();
}
