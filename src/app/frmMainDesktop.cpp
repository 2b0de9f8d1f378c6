// The main window's desktop side: files and folders dropped from a file
// manager, the Java file list's keys, menu mnemonics, the Tab order and the
// welcome line of the first start.

#include "base/appstate.h"
#include "app/desktopinput.h"
#include "app/frmMain.h"
#include "app/guidesktop.h"
#include "app/guilook.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>

void frmMain::buildDesktop()
{
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_File1), static_cast<QAbstractItemView*>(m_Dir1)}) {
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
    }
    m_List1->installEventFilter(this);

    const QString hint = FirstStart_Hint(m_app);
    if (!hint.isEmpty())
        showFirstStartHint(hint);

    Menus_AddMnemonics(this);
    TabOrder_FromGeometry(this);
}

void frmMain::showFirstStartHint(const QString& text)
{
    // Below the buttons, where the window has a free strip: the window keeps
    // its size, and the line goes for good with its close button.
    m_firstStart = new QFrame(m_client);
    m_firstStart->setObjectName(QStringLiteral("fraFirstStart"));
    m_firstStart->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    m_firstStart->setAutoFillBackground(true);
    QPalette palette = m_firstStart->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE5));
    m_firstStart->setPalette(palette);
    m_firstStart->setGeometry(twipsRect(150, 7035, 13020, 315));

    auto* label = new QLabel(text, m_firstStart);
    label->setObjectName(QStringLiteral("lblFirstStart"));
    label->setGeometry(tw(30), 0, m_firstStart->width() - tw(30) - tw(330), m_firstStart->height());
    label->setToolTip(text.trimmed());

    auto* close = new QPushButton(QStringLiteral("\u2715"), m_firstStart);
    close->setObjectName(QStringLiteral("cmdFirstStartClose"));
    close->setToolTip(QStringLiteral(" Hide this line "));
    close->setFlat(true);
    close->setGeometry(m_firstStart->width() - tw(315), 0, tw(315), m_firstStart->height());
    connect(close, &QPushButton::clicked, this, [this] {
        m_firstStart->hide();
        m_firstStart->deleteLater();
        m_firstStart = nullptr;
    });
    m_firstStart->show();
}

bool frmMain::desktopEvent(QObject* watched, QEvent* event)
{
    const bool onFiles = m_File1 && watched == m_File1->viewport();
    const bool onFolders = m_Dir1 && watched == m_Dir1->viewport();
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        if (!onFiles && !onFolders)
            return false;
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasUrls())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        if (!onFiles && !onFolders)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls()) {
            drop->ignore();
            return true;
        }
        // The drop is taken before the work starts: the file manager is not
        // kept waiting through the questions the work may ask.
        const QList<QUrl> urls = drop->mimeData()->urls();
        drop->acceptProposedAction();
        if (onFiles) {
            ImageFileList_Drop(m_app, urls);
        } else {
            const QString folder = FolderList_DropTarget(m_app, urls);
            if (!folder.isEmpty())
                moveFolder(folder);
        }
        return true;
    }
    case QEvent::KeyPress: {
        if (watched != m_List1)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
            JavaFileList_DeleteKey(m_app);
            return true;
        }
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && modifiers == Qt::ControlModifier) {
            JavaFileList_MoveKey(m_app, key->key() == Qt::Key_Up);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
