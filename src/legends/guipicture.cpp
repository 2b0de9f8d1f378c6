/*
 * Shows one decoded picture in a widget. load reads a file through QImageReader with its
 * orientation transform applied, and shrinks large files while decoding. The QImage is kept in
 * m_image. paintEvent scales it into pictureRect and draws a grey frame when m_framed is set. A
 * mouse release inside the widget emits clicked with the button and modifiers.
 */
#include "legends/guipicture.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Image1"));
}

bool PictureBox::load(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A picture is never drawn larger than the screen: a large photo is read
    // at a reduced size (JPEG decodes that directly), turned, then scaled.
    const QSize full = reader.size();
    // Before the widget has a size the bound is 1600×1200; after, it is twice the widget's size. A
    // 4000×3000 photo in an 800×600 box decodes at 1600×1200.
    const QSize area = size().isEmpty() ? QSize(1600, 1200) : size() * 2;
    if (full.isValid() && (full.width() > area.width() || full.height() > area.height())) {
        // The scaled size applies before the rotation, so for a turned photo the bound is
        // transposed.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize bound = turned ? area.transposed() : area;
        reader.setScaledSize(full.scaled(bound, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    setImage(image);
    return !image.isNull();
}

void PictureBox::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void PictureBox::setFramed(bool framed)
{
    m_framed = framed;
    update();
}

QRect PictureBox::pictureRect() const
{
    // The 1-pixel inset keeps the picture inside the frame line; an empty image or area gives a
    // null rectangle.
    const QRect area = rect().adjusted(1, 1, -1, -1);
    if (m_image.isNull() || area.isEmpty())
        return {};
    const QSize shown = m_image.size().scaled(area.size(), Qt::KeepAspectRatio);
    QRect place(QPoint(), shown);
    place.moveCenter(area.center());
    return place;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureRect(), m_image);
    }
    if (m_framed) {
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release inside the widget's rectangle emits clicked.
    if (rect().contains(event->position().toPoint()))
        emit clicked(event->button(), event->modifiers());
    QWidget::mouseReleaseEvent(event);
}
