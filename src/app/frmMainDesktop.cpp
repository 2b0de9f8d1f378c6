// The main window's desktop side: files and folders dropped from a file
// manager, the Java file list's keys, menu mnemonics, the Tab order and the
// welcome line of the first start.

#include "app/appstate.h"
#include "app/desktopinput.h"
#include "app/frmMain.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "base/statecolours.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

void frmMain::buildDesktop()
{
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(m_File1), static_cast<QAbstractItemView*>(m_Dir1)}) {
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
    }
    m_List1->installEventFilter(this);
    m_File1->installEventFilter(this);
    m_Dir1->installEventFilter(this);

    // The keys of a desktop program: Ctrl+S saves, Ctrl+Q quits through the
    // same closing stages as the close box.
    if (auto* save = findChild<QAction*>(QStringLiteral("FileItem(1)")))
        save->setShortcut(QKeySequence::Save);
    if (auto* exit = findChild<QAction*>(QStringLiteral("FileItem(10)")))
        exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    nameControls();
    connect(&m_app.List1, &ListModel::backColorChanged, this, [this] { describeStates(); });
    describeStates();

    const QString hint = FirstStart_Hint(m_app);
    if (!hint.isEmpty())
        showFirstStartHint(hint);

    Window_FollowDesktop(this);
}

void frmMain::nameControls()
{
    // What a screen reader says for the controls whose caption is a symbol
    // or that have no caption at all.
    const struct
    {
        const char* control;
        const char* name;
    } names[] = {
        {"Drive1", "Drive"},
        {"Dir1", "Folder list"},
        {"File1", "Image file list"},
        {"List1", "Java file list"},
        {"txtJaSLegend", "Legend"},
        {"cmdInsertBreak", "Insert a break in the legend"},
        {"cmdList1Function(0)", "Move the selected file block up"},
        {"cmdList1Function(1)", "Move the selected file block down"},
        {"cmdList1Function(3)", "Invert list"},
        {"cmdList1Function(4)", "Horizontal thumbnails"},
        {"cmdList1Function(5)", "Clear thumbnails"},
        {"cmdList1Function(6)", "Vertical thumbnails"},
        // The two buttons share a caption; their columns tell them apart on screen.
        {"cmdImgThumbnails(1)", "Show thumbnails of the image file list"},
        {"cmdImgThumbnails(2)", "Show thumbnails of the Java file list"},
        {"ImgGradient_main", "Layout preview"},
        {"Favicon", "Favicon"},
        {"InfoLine", "Status"},
        {"txtNewDate", "New date"},
        {"txtNewTime", "New time"},
        {"cmdFirstStartClose", "Hide this line"},
    };
    for (const auto& n : names) {
        if (auto* control = findChild<QWidget*>(QLatin1String(n.control)))
            control->setAccessibleName(QString::fromLatin1(n.name));
    }
    // Any other control without words of its own is named by its tooltip.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (!control->accessibleName().isEmpty() || control->toolTip().trimmed().isEmpty())
            continue;
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const bool wordless =
            button ? !button->text().contains(QRegularExpression(QStringLiteral("\\w")))
                   : (qobject_cast<QAbstractItemView*>(control) || qobject_cast<QLineEdit*>(control) ||
                      qobject_cast<QTextEdit*>(control) || qobject_cast<QAbstractSlider*>(control) ||
                      qobject_cast<QComboBox*>(control));
        if (wordless)
            control->setAccessibleName(control->toolTip().trimmed());
    }
}

void frmMain::describeStates()
{
    // The states the lists and the legend box show by colour, in words too.
    m_List1->setAccessibleDescription(StateDescription_Of(m_app.ProjectState));
    m_txtJaSLegend->setAccessibleDescription(LegendBoxDescription_Of(m_app.frmMain.legendBox));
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
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool enter =
            (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
        // Enter does what a double click does: opens the folder or the picture.
        if (enter && watched == m_Dir1) {
            Dir1_DblClick(m_Dir1->currentItem());
            return true;
        }
        if (enter && watched == m_File1) {
            if (m_File1->currentIndex().isValid())
                File1_DblClick(m_File1->currentIndex());
            return true;
        }
        if (enter && watched == m_List1) {
            if (m_List1->currentIndex().isValid())
                List1_DblClick(m_List1->currentIndex());
            return true;
        }
        if (watched != m_List1)
            return false;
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
