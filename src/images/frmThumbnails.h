#pragma once

#include <QWidget>

class AppState;
class QScrollArea;

// The thumbnail grid's one window: every thumbnail of a display in its cell
// of the grid, on a plane that scrolls when the grid is larger than the
// screen. Each cell is a thumbnail (a single image window placed inside this
// one); a click enlarges it into a window of its own as before.
class frmThumbnails final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmThumbnails)

  public:
    // The grid window of mainWindow, made on first use.
    static frmThumbnails* Of(AppState& app, QWidget* mainWindow);
    // The grid window of mainWindow when there is one.
    static frmThumbnails* Find(const QWidget* mainWindow);

    // The plane the thumbnails stand on, sized for the grid's cells
    // (app.Thumbnails.ThumbnailPositions) and the window shown.
    QWidget* prepare();
    // The room the screen gives the grid's cells, in pixels: the screen's
    // free area less the window's frame and a scroll bar.
    static QSize Grid_Room();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    frmThumbnails(AppState& app, QWidget* mainWindow);

    AppState& m_app;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_plane = nullptr;
    bool m_placed = false;
};
