#pragma once

#include <QImage>
#include <QWidget>

// One picture of an image file, drawn as large as its area allows with its
// aspect ratio kept and centred, turned as its EXIF orientation says (a
// portrait photo stands upright). The single image window and the insert
// options window both show their pictures with it.
class PictureBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureBox)

  public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Reads the file (empty picture when it cannot be read). When the area is
    // known the file is decoded at about its size, which keeps large photos quick.
    bool load(const QString& path);
    // An already decoded picture.
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }
    void setFramed(bool framed);
    // The rectangle the picture is drawn into.
    QRect pictureRect() const;

  signals:
    void clicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QImage m_image;
    bool m_framed = true;
};
