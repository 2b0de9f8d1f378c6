// The main window's thumbnail controls: the buttons cmdImgThumbnails(0..2) of
// the image panel, the thumbnail buttons cmdList1Function(4..6) under the Java
// file list, the pop-up entries "Show ThumbNails..." and "Hide ThumbNails...",
// and the window side of the thumbnail grid.

#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/guilook.h"
#include "base/helpers.h"
#include "images/frmThumbnails.h"
#include "images/guithumbnails.h"
#include "images/thumbnailgrid.h"
#include "legends/frmImg.h"
#include "legends/legendmain.h"
#include "slideshow/javalist.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>

namespace {

// The menu's entries are named "<prefix>(index)"; new ones go before the first
// entry with a higher index, so the menu keeps its order whoever adds entries.
void insertInOrder(QMenu* menu, const char* prefix, int index, QAction* action)
{
    // For the prefix "PopUpJavaItem" the head is "PopUpJavaItem(".
    const QString head = QString::fromLatin1(prefix) + u'(';
    QAction* before = nullptr;
    for (QAction* existing : menu->actions()) {
        const QString name = existing->objectName();
        // Entries named in any other way, such as those with another prefix, do not affect the
        // order.
        if (!name.startsWith(head) || !name.endsWith(u')'))
            continue;
        // Takes the text between the parentheses: "PopUpJavaItem(7)" gives 7, which is greater
        // than 4, so an entry with index 4 goes before it. Text that is not a number counts as 0.
        if (name.mid(head.size(), name.size() - head.size() - 1).toInt() > index) {
            before = existing;
            break;
        }
    }
    action->setObjectName(Control_IndexedName(prefix, index));
    // With no higher entry found, before stays null and the action goes at the end.
    menu->insertAction(before, action);
}

void addThumbnailEntries(QMenu* menu, const char* prefix, const QString& showCaption)
{
    // Makes entries 3 to 6 in order: a separator, the show entry, the hide entry and a second
    // separator.
    auto* separator3 = new QAction(menu);
    separator3->setSeparator(true);
    insertInOrder(menu, prefix, 3, separator3);
    insertInOrder(menu, prefix, 4, new QAction(showCaption, menu));
    insertInOrder(menu, prefix, 5, new QAction(QStringLiteral("Hide ThumbNails..."), menu));
    auto* separator6 = new QAction(menu);
    separator6->setSeparator(true);
    insertInOrder(menu, prefix, 6, separator6);
}

} // namespace

// Wires the thumbnail presenter and the grid's single-image requests to windows, then builds three
// image-panel buttons, three list buttons and the pop-up entries, each reporting its own index.
void frmMain::buildImageControls()
{
    // The window side of the thumbnail grid: its pictures and the image
    // properties grid's files are shown in single image windows.
    m_thumbnails = new ThumbnailPresenter(m_app, this);
    // Closes every single image window and hides the grid window only if one exists; none is
    // created here.
    connect(m_thumbnails, &ThumbnailPresenter::clearAll, this, [this] {
        SingleImageWindows_CloseAll();
        if (frmThumbnails* grid = frmThumbnails::Find(this))
            grid->hide();
    });
    connect(m_thumbnails, &ThumbnailPresenter::showThumbnail, this,
            [this](const ThumbnailEntry& entry, const QImage& image, const QRect& twips) {
                // The presenter gives the cell in twips; it becomes a pixel rectangle.
                const QRect place = twipsRect(twips.x(), twips.y(), twips.width(), twips.height());
                // Every thumbnail stands in the one grid window, which scrolls.
                QWidget* plane = frmThumbnails::Of(m_app, this)->prepare();
                frmImg* window =
                    frmImg::Thumbnail(m_app, entry.Position, entry.FileName, place.topLeft(), plane);
                // The Tag property holds the position as text.
                window->setProperty("Tag", QString::number(entry.Position));
                window->setNotInSlideshow(!entry.InSlideshow);
                if (!image.isNull())
                    window->setImage(image);
                window->show();
            });
    // Requests come from the grid in app.Thumbnails itself, not from the presenter, so they are
    // handled whether or not thumbnails are shown.
    connect(&m_app.Thumbnails, &ThumbnailGrid::singleImageRequested, this,
            [this](const SingleImageRequest& request) {
                SelectedImageRequest view;
                view.open = true;
                view.fileName = request.FileName;
                view.path = request.Path;
                view.labelColour = request.LabelBackColour;
                view.tooltip = request.LabelTooltip;
                view.tag = request.FileName;
                // The view is marked as coming from the image list, and its slideshow flag follows
                // whether the file is in the Java list.
                view.fromImageList = true;
                view.inSlideshow = request.InJavaList;
                frmImg* window = frmImg::SelectedView(m_app, view);
                window->setProperty("Tag", request.FileName);
            });
    // Brings the main window back to the front and gives it focus.
    connect(m_thumbnails, &ThumbnailPresenter::raiseMainWindow, this, [this] {
        raise();
        activateWindow();
    });

    struct Button
    {
        int left;
        const char* caption;
        const char* tip;
        const char* colour;
    };
    // Lefts are in twips; every button is 1380 by 315 twips at top 825. Index 0 closes the
    // thumbnails and indices 1 and 2 show them.
    static const Button kImgThumbnails[] = {
        {1440, "Close Thumbnails", " Unload all thumbnail images ", "#D8FAFA"},
        {3060, "Show Thumbnails", " Display selected image file(s) as thumbnails ", "#FFFFE5"},
        {4560, "Show Thumbnails", " Display selected image(s) in JavaScript as thumbnails ", "#CFE2F9"},
    };
    for (int i = 0; i < 3; ++i) {
        const Button& b = kImgThumbnails[i];
        m_cmdImgThumbnails[i] = Button_Make(m_panelImg, Control_IndexedName("cmdImgThumbnails", i),
                                            QString::fromLatin1(b.caption), QString::fromLatin1(b.tip),
                                            QString::fromLatin1(b.colour), twipsRect(b.left, 825, 1380, 315));
        connect(m_cmdImgThumbnails[i], &QPushButton::clicked, this,
                [this, i] { ImgThumbnails_Click(m_app, i); });
    }

    // Symbols for the Webdings glyphs of the design: row by row, clear, column
    // by column.
    static const Button kList1Thumbnails[] = {
        {11910, "\u21C9", " Horizontal Thumbnails ", "#CFE2F9"},
        {12330, "\u2715", " Clear Thumbnails ", "#CFE2F9"},
        {12750, "\u21CA", " Vertical  Thumbnails ", "#CFE2F9"},
    };
    for (int i = 0; i < 3; ++i) {
        const Button& b = kList1Thumbnails[i];
        // The buttons take the numbers 4 to 6, which is also the index List1Function_Click
        // receives.
        const int index = 4 + i;
        m_cmdList1Thumbnails[i] = Button_Make(
            m_client, Control_IndexedName("cmdList1Function", index), QString::fromUtf8(b.caption),
            QString::fromLatin1(b.tip), QString::fromLatin1(b.colour), twipsRect(b.left, 5730, 420, 315));
        connect(m_cmdList1Thumbnails[i], &QPushButton::clicked, this,
                [this, index] { List1Function_Click(m_app, index); });
    }

    addThumbnailEntries(m_popupjava, "PopUpJavaItem",
                        QStringLiteral("Show ThumbNails of All Files in JavaScript..."));
    addThumbnailEntries(m_popupfile1, "PopUpFile1Item",
                        QStringLiteral("Show ThumbNails of All Files in File List..."));
    // Only the show and hide entries, 4 and 5, get handlers; the separators 3 and 6 get none.
    // findChild finds the actions because they were made with the menu as parent; if one is
    // missing it is simply not connected.
    for (int item : {4, 5}) {
        if (QAction* a = m_popupjava->findChild<QAction*>(Control_IndexedName("PopUpJavaItem", item)))
            connect(a, &QAction::triggered, this,
                    [this, item] { PopUpThumbnails_Click(m_app, ThumbnailSource::JavaFileList, item); });
        if (QAction* a = m_popupfile1->findChild<QAction*>(Control_IndexedName("PopUpFile1Item", item)))
            connect(a, &QAction::triggered, this,
                    [this, item] { PopUpThumbnails_Click(m_app, ThumbnailSource::ImageFileList, item); });
    }
}
