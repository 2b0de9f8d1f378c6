#pragma once

#include "legends/singleimage.h"

#include <QPointer>
#include <QWidget>

class AppState;
class PictureBox;
class QLabel;
class QPushButton;
class QTextEdit;
class frmWeb;
struct SelectedImageRequest;

// The single image window: one image file of the current folder, in one of
// five uses (a selected image view, the legend editor's preview, a thumbnail
// of the grid and the two enlarged thumbnails). Several may be open at once;
// the newest is the current one and ImgGrid_Clear closes them all.
class frmImg final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmImg)

  public:
    // A selected image view of a double-click in a file list.
    static frmImg* SelectedView(AppState& app, const SelectedImageRequest& request);
    // The legend editor's preview of fileName, above the editor's frame.
    static frmImg* EditorPreview(AppState& app, const QString& fileName, const QRect& editorFrame);
    // A thumbnail of the grid: tag = position, caption = fileName, at place
    // (2400 x 1800 twips) on plane, the grid window's scrolling plane (none:
    // a window of its own on the screen). Hidden until shown; give it its
    // picture with setImage (or loadPicture) and mark files outside the
    // slideshow with setNotInSlideshow.
    static frmImg* Thumbnail(AppState& app, int position, const QString& fileName, const QPoint& place,
                             QWidget* plane = nullptr);

    ~frmImg() override;

    SingleImageUse use() const { return m_use; }
    QString fileName() const { return m_fileName; }
    QString tag() const { return m_tag; }
    quint64 serial() const { return m_serial; }
    bool legendEdited() const { return m_legendEdited; }
    bool inSlideshowLook() const { return !m_notInSlideshow; }
    bool isClosed() const { return m_closed; }

    void setImage(const QImage& image);
    bool loadPicture();
    // The "not in slideshow" look: light red file name label and the tooltip
    // that tells how to include the image.
    void setNotInSlideshow(bool notIn);

    // The picture clicked (Image1 MouseUp and Click).
    void pictureClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // A button cmdAction(index).
    void action(int index);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    frmImg(AppState& app, SingleImageUse use, const QString& fileName);
    void buildControls();
    void placeFor(SingleImageUse use);
    void showLegendControls(bool visible);
    void layoutLabel();
    // The legend's widest line in pixels, red above redAbove.
    void measure(int redAbove = 1900);
    void imageClick();
    QString editText() const;
    void setEditText(const QString& editText);
    void viewAsHtml();

    AppState& m_app;
    SingleImageUse m_use;
    QString m_fileName;
    QString m_tag;
    quint64 m_serial = 0;
    bool m_legendEdited = false;
    bool m_notInSlideshow = false;
    bool m_closed = false;
    QRect m_gridPlace;         // a thumbnail's place in the grid
    QPointer<QWidget> m_plane; // the grid window's plane a thumbnail stands on
    QPointer<frmWeb> m_web;

    PictureBox* m_Image1 = nullptr;
    QLabel* m_lblImageFileName = nullptr;
    QTextEdit* m_txtJaSLegend = nullptr;
    QLabel* m_lblFontSize = nullptr;
    QLabel* m_lblCharsInfo = nullptr;
    QLabel* m_lblNumChars = nullptr;
    QLabel* m_lblRemovedInfo = nullptr;
    QPushButton* m_cmdAction[13] = {};
};

// Closes every single image window and thumbnail, newest first; what
// ImgGrid_Clear (the thumbnail grid's logic) asks for.
void SingleImageWindows_CloseAll();
// The open single image windows, oldest first.
QList<frmImg*> SingleImage_Windows();
// The current (newest) single image window, or none.
frmImg* SingleImage_Current();
