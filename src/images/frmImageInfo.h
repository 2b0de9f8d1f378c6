#pragma once

#include "images/imagescan.h"

#include <QWidget>

class AppState;
class QLabel;
class QProgressBar;
class QTableWidget;

// The image properties window " Image Properties": every image file of the
// slideshow folder and its subfolders with its size in bytes and in pixels,
// to check against the layout's largest image size. The tree is read on a
// worker thread; the window shows the progress and stays responsive. A click
// on a row opens that file in a single image window. Opened and closed by the
// layout editor's "Show Image Info" button; deletes itself when closed.
class frmImageInfo final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmImageInfo)

  public:
    explicit frmImageInfo(AppState& app, QWidget* parent = nullptr);
    ~frmImageInfo() override;

    // The rows shown, in scan order (ImageRows).
    const QList<ImageRow>& rows() const { return m_rows; }
    bool scanning() const;

  signals:
    // The scan has ended and the grid is filled.
    void filled();
    // The window is closing.
    void closing();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ImageGrid_Fill();
    void scanProgress(int done, int total);
    void scanFinished(const QList<ImageRow>& rows);
    void Grid_Click(int row, int column);

    AppState& m_app;
    QLabel* m_lblFolder = nullptr;
    QTableWidget* m_Grid = nullptr;
    QProgressBar* m_prgScan = nullptr;
    ImageScanJob* m_job = nullptr;
    QList<ImageRow> m_rows;
};
