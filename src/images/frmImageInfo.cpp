/*
 * Builds a fixed-size window that lists the image files found by a scan of the slideshow folder.
 * The constructor lays out a folder label, a read-only four-column table and a hidden progress
 * bar, then calls ImageGrid_Fill, which starts an ImageScanJob on the folder. The job reports
 * progress through scanProgress and hands its rows to scanFinished, which fills the table and
 * keeps the rows in m_rows so that a click can map a table row back to its file. resizeEvent is
 * also called directly with a null event to lay the window out again whenever the progress bar
 * appears or disappears.
 */
#include "images/frmImageInfo.h"

#include "app/appstate.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "images/guiimagesize.h"
#include "images/thumbnailgrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTableWidget>

namespace {

// Widths for Name, Size, Width and Height, converted with tw; together they are 6940 of the
// window's 7260 twips, and the last section stretches anyway.
constexpr int kColumnWidths[] = {4140, 1200, 800, 800}; // twips
// Height of the progress strip, reserved at the bottom only while the bar is visible.
constexpr int kProgressHeight = 255;

} // namespace

frmImageInfo::frmImageInfo(AppState& app, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_app(app)
{
    setObjectName(QStringLiteral("frmImageInfo"));
    // The window frees itself after closing, so a holder must drop its pointer when closing is
    // emitted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Image Properties"));
    setFont(Font_Of(QStringLiteral("Tahoma"), 9));
    setAutoFillBackground(true);
    Palette_FixLight(this, QColor(QStringLiteral("#E0E0E0")));
    setFixedSize(tw(7260), tw(4800));

    m_lblFolder = new QLabel(this);
    m_lblFolder->setObjectName(QStringLiteral("lblFolder"));
    m_lblFolder->setFont(Font_Of(QStringLiteral("Courier New"), 9, true));
    Label_SetTextColour(m_lblFolder, QStringLiteral("#0000C0"));
    m_lblFolder->setAttribute(Qt::WA_TranslucentBackground);
    m_lblFolder->setGeometry(twipsRect(60, 60, 7140, 270));

    m_Grid = new QTableWidget(0, 4, this);
    m_Grid->setObjectName(QStringLiteral("Grid"));
    m_Grid->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Width"), QStringLiteral("Height")});
    for (int c = 0; c < 4; ++c)
        m_Grid->setColumnWidth(c, tw(kColumnWidths[c]));
    m_Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_Grid->horizontalHeader()->setStretchLastSection(true);
    m_Grid->verticalHeader()->hide();
    // Rows are one text line high plus 4 pixels.
    m_Grid->verticalHeader()->setDefaultSectionSize(m_Grid->fontMetrics().height() + 4);
    m_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Grid->setAlternatingRowColors(true);
    m_Grid->setToolTip(QStringLiteral(" Click an image to show it "));
    connect(m_Grid, &QTableWidget::cellClicked, this, &frmImageInfo::Grid_Click);

    m_prgScan = new QProgressBar(this);
    m_prgScan->setObjectName(QStringLiteral("prgScan"));
    m_prgScan->setFormat(QStringLiteral(" Reading image sizes... %v of %m"));
    m_prgScan->setRange(0, 0); // busy until the tree is listed
    m_prgScan->hide();

    // Centred on the primary screen's free area; with no screen the window keeps its default
    // position.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    ImageGrid_Fill();
    Window_FollowDesktop(this);
}

frmImageInfo::~frmImageInfo() = default;

bool frmImageInfo::scanning() const
{
    return m_job && m_job->running();
}

void frmImageInfo::ImageGrid_Fill()
{
    m_lblFolder->setText(m_app.ss.SlideshowFolder);
    // Old rows and any earlier job go first, so an earlier scan cannot add its results to the new
    // grid.
    m_rows.clear();
    m_Grid->setRowCount(0);
    delete m_job;
    m_job = nullptr;

    const QString folder = QDir::cleanPath(m_app.ss.SlideshowFolder);
    // An empty setting and a path that is not a directory both leave the grid empty.
    if (m_app.ss.SlideshowFolder.isEmpty() || !QFileInfo(folder).isDir()) {
        // Queued so that filled arrives after the constructor returns, when callers have had a
        // chance to connect to it.
        QMetaObject::invokeMethod(this, &frmImageInfo::filled, Qt::QueuedConnection);
        return;
    }
    m_job = new ImageScanJob(std::make_shared<ShownImageSizeReader>(), this);
    connect(m_job, &ImageScanJob::filesRead, this, &frmImageInfo::scanProgress);
    connect(m_job, &ImageScanJob::finished, this, &frmImageInfo::scanFinished);
    m_prgScan->setRange(0, 0);
    m_prgScan->show();
    // Lays the window out again so the grid leaves room for the bar that was just shown.
    resizeEvent(nullptr);
    m_job->start(folder);
}

void frmImageInfo::scanProgress(int done, int total)
{
    // Once the total is known the bar stops being a busy indicator; with done 3 and total 12 it
    // reads "3 of 12".
    m_prgScan->setRange(0, total);
    m_prgScan->setValue(done);
}

void frmImageInfo::scanFinished(const QList<ImageRow>& rows)
{
    m_rows = rows;
    // Repainting is held off while every cell is created and turned back on afterwards.
    m_Grid->setUpdatesEnabled(false);
    m_Grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // The four texts are indexed 0 to 3, so ImageRow_Texts must give at least four.
        const QStringList texts = ImageRow_Texts(rows.at(r));
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(texts.at(c));
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                          : Qt::AlignRight | Qt::AlignVCenter);
            // The relative path tells apart files of the same name in different subfolders.
            if (c == 0)
                item->setToolTip(rows.at(r).RelativePath);
            m_Grid->setItem(r, c, item);
        }
    }
    m_Grid->setUpdatesEnabled(true);
    m_prgScan->hide();
    // With the bar hidden, the relayout gives its strip back to the grid.
    resizeEvent(nullptr);
    emit filled();
}

void frmImageInfo::Grid_Click(int row, int /*column*/)
{
    // The clicked file itself, wherever in the tree it lies.
    if (row >= 0 && row < m_rows.size())
        ImageProperties_Open(m_app, m_rows.at(row).Path);
}

void frmImageInfo::resizeEvent(QResizeEvent* event)
{
    // Direct calls pass null, and only a real event goes to the base handler.
    if (event)
        QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    m_lblFolder->setGeometry(m_lblFolder->x(), m_lblFolder->y(), width() - m_lblFolder->x(),
                             m_lblFolder->height());
    // The grid starts 60 twips below the folder label's bottom edge.
    const int top = m_lblFolder->geometry().bottom() + tw(60);
    const int progress = m_prgScan->isVisible() ? tw(kProgressHeight) : 0;
    // With progress at 0 the grid reaches the bottom and the bar gets zero height.
    m_Grid->setGeometry(0, top, width(), height() - top - progress);
    m_prgScan->setGeometry(0, height() - progress, width(), progress);
}

void frmImageInfo::closeEvent(QCloseEvent* event)
{
    delete m_job; // stops the scan and waits for its thread
    m_job = nullptr;
    // Emitted only after the job is gone, and before the base handler accepts the close.
    emit closing();
    QWidget::closeEvent(event);
}
