// The main window's upload controls: the "Upload Slideshow" button
// cmdList1Actions(3) and the Slideshow menu's entry 8, which lead through the
// access password to the upload window.

#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/guilook.h"
#include "upload/frmPassword.h"
#include "upload/frmUpload.h"
#include "upload/uploadaccess.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

// The button and the menu entry are wired to the same slot, so both take the same path.
void frmMain::buildUploadControls()
{
    auto* upload = new QPushButton(QStringLiteral("Upload Slideshow"), m_panelImg);
    upload->setObjectName(QStringLiteral("cmdList1Actions(3)"));
    upload->setToolTip(QStringLiteral(" Upload slideshow to web server "));
    upload->setGeometry(tw(1440), tw(1920), tw(1380), tw(315));
    upload->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #FFCACA; border: 1px solid #A0A0A0; }"
                       "QPushButton:pressed { border: 1px solid #404040; }"
                       "QPushButton:disabled { color: #A0A0A0; }"));
    connect(upload, &QPushButton::clicked, this, &frmMain::UploadSlideshow_Click);

    // The separator is named as menu entry 7, so the upload action follows as entry 8.
    m_slideshow->addSeparator()->setObjectName(QStringLiteral("SlideshowItem(7)"));
    QAction* item = m_slideshow->addAction(QStringLiteral("Upload Slideshow to Webserver..."));
    item->setObjectName(QStringLiteral("SlideshowItem(8)"));
    connect(item, &QAction::triggered, this, &frmMain::UploadSlideshow_Click);
}

void frmMain::UploadSlideshow_Click()
{
    // When UploadAccess_Begin refuses, no password is asked for.
    if (!UploadAccess_Begin(m_app))
        return;
    // Refreshed before the modal dialog takes over the event loop.
    refresh();
    frmPassword password(this);
    // Blocks until Accept is pressed, since the dialog ignores Escape.
    password.exec();
    // UploadAccess_Finish judges the text entered; only its approval opens the upload window.
    if (!UploadAccess_Finish(m_app, password.entered()))
        return;
    UploadWindow_Show(m_app, m_folder, this);
}
