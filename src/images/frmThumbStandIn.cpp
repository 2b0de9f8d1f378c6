// TEMPORARY stand-in for frmImg: see frmThumbStandIn.h.

#include "images/frmThumbStandIn.h"

#include "app/appstate.h"
#include "app/guilook.h"
#include "images/guithumbnails.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace {

// Each window is a parentless tool label that deletes itself when closed and does not take focus
// when shown.
QLabel* newWindow(const QString& caption, const QRect& twips, const QString& tag)
{
    auto* window = new QLabel;
    window->setObjectName(QStringLiteral("frmImg"));
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(caption);
    // The Tag property carries the position or the file name, whichever the caller passes.
    window->setProperty("Tag", tag);
    window->setAlignment(Qt::AlignCenter);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#E0E0E0")));
    window->setPalette(palette);
    // Left and Top place the window's outer edge, as the grid means them.
    const QRect place = twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
    window->move(place.topLeft());
    window->resize(place.size());
    return window;
}

// A null image leaves the window empty. Scaling to the window size times the pixel ratio keeps the
// picture sharp: a 200 by 150 window at ratio 2 gets at most 400 by 300 pixels.
void showPicture(QLabel* window, const QImage& image)
{
    if (image.isNull())
        return;
    const qreal ratio = window->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        image.scaled(window->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    window->setPixmap(pixmap);
}

} // namespace

// Windows are tracked through QPointer, so an entry becomes null once its window has closed and
// deleted itself.
frmThumbStandIn::frmThumbStandIn(AppState& app, ThumbnailPresenter& presenter, QObject* parent)
    : QObject(parent)
{
    connect(&presenter, &ThumbnailPresenter::clearAll, this, &frmThumbStandIn::closeAll);
    connect(&presenter, &ThumbnailPresenter::showThumbnail, this,
            [this](const ThumbnailEntry& entry, const QImage& image, const QRect& twips) {
                QLabel* window = newWindow(entry.FileName, twips, QString::number(entry.Position));
                // A file not in the slideshow gets a pink border and a tooltip.
                if (!entry.InSlideshow) {
                    window->setToolTip(
                        QStringLiteral(" Not in slideshow! Enlarge and Shift-Click to include "));
                    window->setStyleSheet(QStringLiteral("QLabel#frmImg { border: 3px solid #FFCACA; }"));
                }
                showPicture(window, image);
                m_windows.append(window);
                window->show();
            });
    connect(&app.Thumbnails, &ThumbnailGrid::singleImageRequested, this,
            [this](const SingleImageRequest& request) {
                // The request's place and size are in twips, like the presenter's cells.
                QLabel* window =
                    newWindow(request.FileName,
                              QRect(request.Place.Left, request.Place.Top, request.Width, request.Height),
                              request.FileName);
                window->setToolTip(request.LabelTooltip);
                QImageReader reader(request.Path);
                // Applies the orientation stored in the file before showing it.
                reader.setAutoTransform(true);
                // A file that cannot be read gives a null image and so an empty window.
                showPicture(window, reader.read());
                m_windows.append(window);
                window->show();
            });
}

frmThumbStandIn::~frmThumbStandIn()
{
    closeAll();
}

QList<QWidget*> frmThumbStandIn::windows() const
{
    QList<QWidget*> open;
    // Windows already closed are skipped.
    for (const QPointer<QWidget>& w : m_windows)
        if (w)
            open.append(w);
    return open;
}

void frmThumbStandIn::closeAll()
{
    // Newest first, as the windows were opened.
    for (qsizetype i = m_windows.size() - 1; i >= 0; --i)
        if (m_windows.at(i))
            m_windows.at(i)->close();
    m_windows.clear();
}
