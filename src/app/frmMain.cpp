#include "app/frmMain.h"

#include "app/appstate.h"
#include "app/frmPref.h"
#include "app/helpers.h"
#include "app/lifecycle.h"
#include "app/prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTime>

#include <algorithm>

namespace {

// The window was drawn in twips; 15 twips are one pixel.
constexpr int tw(int twips) { return twips / 15; }

QRect twipsRect(int left, int top, int width, int height) { return {tw(left), tw(top), tw(width), tw(height)}; }

QFont fontOf(const QString& family, double points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void setBase(QWidget* widget, const QString& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(colour));
    widget->setPalette(palette);
}

void setButtonColour(QPushButton* button, const QString& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #A0A0A0; }")
                              .arg(colour));
}

// The drives of the drive list: the root file system and the mounted real
// devices, the way a user thinks of disks.
QList<QStorageInfo> listedVolumes()
{
    QList<QStorageInfo> volumes;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        if (v.isRoot() || v.device().startsWith("/dev/"))
            volumes.append(v);
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    return volumes;
}

// One line of the folder list: the folders from the root down to the one
// shown (open), then the folders inside it.
struct FolderLine
{
    QString path;
    QString text;
    bool open;
};

QList<FolderLine> folderLines(const QString& folder)
{
    QList<FolderLine> lines;
    const QString clean = QDir::cleanPath(folder);
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    lines.append({QStringLiteral("/"), QStringLiteral("/"), true});
    QString path;
    int depth = 1;
    for (const QString& part : parts) {
        path += u'/' + part;
        lines.append({path, QString(depth * 2, u' ') + part, true});
        ++depth;
    }
    QStringList subs = QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(subs.begin(), subs.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QString prefix = clean == QStringLiteral("/") ? QString() : clean;
    for (const QString& sub : subs)
        lines.append({prefix + u'/' + sub, QString(depth * 2, u' ') + sub, false});
    return lines;
}

} // namespace

frmMain::frmMain(AppState& app, QWidget* parent) : QMainWindow(parent), m_app(app)
{
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    buildMenus();
    load();
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("frmMainClient"));
    setCentralWidget(m_client);
    setFont(fontOf(QStringLiteral("Tahoma"), 8.25));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(palette);
    const QFont verdana = fontOf(QStringLiteral("Verdana"), 8.25);
    const QFont verdanaBold = fontOf(QStringLiteral("Verdana"), 8.25, true);

    m_Drive1 = new QComboBox(m_client);
    m_Drive1->setObjectName(QStringLiteral("Drive1"));
    m_Drive1->setGeometry(twipsRect(150, 180, 5830, 315));
    setBase(m_Drive1, QStringLiteral("#F7F7F7"));

    m_Dir1 = new QListWidget(m_client);
    m_Dir1->setObjectName(QStringLiteral("Dir1"));
    m_Dir1->setGeometry(twipsRect(150, 580, 5830, 3240));
    m_Dir1->setFont(verdana);
    setBase(m_Dir1, QStringLiteral("#F7F7F7"));

    m_Label0 = new QLabel(QStringLiteral("Image Source File List :"), m_client);
    m_Label0->setObjectName(QStringLiteral("Label(0)"));
    m_Label0->setFont(verdanaBold);
    m_Label0->move(tw(6195), tw(120));
    m_Label0->adjustSize();

    m_File1 = new QListView(m_client);
    m_File1->setObjectName(QStringLiteral("File1"));
    m_File1->setGeometry(twipsRect(6135, 405, 3480, 5295));
    m_File1->setFont(verdana);
    m_File1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_File1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_File1->setToolTip(QStringLiteral(" Double-click to show picture and create/edit legend "));
    setBase(m_File1, QStringLiteral("#FFFFE5"));
    m_File1->setModel(&m_app.File1);
    bindSelection(m_File1, m_app.File1);

    m_Label1 = new QLabel(QStringLiteral("Java Source File List :"), m_client);
    m_Label1->setObjectName(QStringLiteral("Label(1)"));
    m_Label1->setFont(verdanaBold);
    m_Label1->move(tw(9750), tw(120));
    m_Label1->adjustSize();

    m_List1 = new QListView(m_client);
    m_List1->setObjectName(QStringLiteral("List1"));
    m_List1->setGeometry(twipsRect(9690, 405, 3480, 5295));
    m_List1->setFont(verdana);
    m_List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List1->setToolTip(QStringLiteral(
        " Double-click to show picture and the current legend. Use the Thumbnail Java option to edit legend."));
    m_List1->setModel(&m_app.List1);
    bindSelection(m_List1, m_app.List1);
    List1_BackColorChanged(m_app.List1.backColor());
    connect(&m_app.List1, &ListModel::backColorChanged, this, &frmMain::List1_BackColorChanged);

    m_InfoLine = new QLabel(m_client);
    m_InfoLine->setObjectName(QStringLiteral("InfoLine"));
    m_InfoLine->setGeometry(twipsRect(150, 6280, 5840, 240));
    m_InfoLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_InfoLine->setText(m_app.InfoLine.text());
    connect(&m_app.InfoLine, &StatusLine::textChanged, m_InfoLine, &QLabel::setText);

    m_cmdImageMode = new QPushButton(QStringLiteral("Image Mode On"), m_client);
    m_cmdImageMode->setObjectName(QStringLiteral("cmdImageMode"));
    m_cmdImageMode->setGeometry(twipsRect(150, 6660, 1470, 315));
    m_cmdImageMode->setToolTip(QStringLiteral(" Toggel between image and batch mode "));
    setButtonColour(m_cmdImageMode, QStringLiteral("#D8FAFA"));

    // The three lower-left panels share one place; exactly one shows.
    m_panelImg = new QFrame(m_client);
    m_panelImg->setObjectName(QStringLiteral("panelImg"));
    m_panelImg->setGeometry(twipsRect(0, 3900, 6015, 2360));
    m_Label2 = new QLabel(QStringLiteral("Editor used to Create, Modify and Upload slideshows for your websites. "
                                         "Layout Files: _ jas.php, _ jas.js and files contained in the _layout "
                                         "folder."),
                          m_panelImg);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setWordWrap(true);
    m_Label2->setGeometry(twipsRect(150, 60, 5300, 720));

    m_panelDateTime = new QFrame(m_client);
    m_panelDateTime->setObjectName(QStringLiteral("panelDateTime"));
    m_panelDateTime->setGeometry(twipsRect(0, 3495, 6015, 2800));
    m_Label4 = new QLabel(QStringLiteral("New date:"), m_panelDateTime);
    m_Label4->setObjectName(QStringLiteral("Label4"));
    m_Label4->setGeometry(twipsRect(150, 600, 1200, 300));
    m_txtNewDate = new QLineEdit(m_panelDateTime);
    m_txtNewDate->setObjectName(QStringLiteral("txtNewDate"));
    m_txtNewDate->setGeometry(twipsRect(1400, 570, 1800, 330));
    m_txtNewDate->setAlignment(Qt::AlignCenter);
    m_txtNewDate->setFont(verdana);
    m_Label5 = new QLabel(QStringLiteral("New time:"), m_panelDateTime);
    m_Label5->setObjectName(QStringLiteral("Label5"));
    m_Label5->setGeometry(twipsRect(150, 1050, 1200, 300));
    m_txtNewTime = new QLineEdit(m_panelDateTime);
    m_txtNewTime->setObjectName(QStringLiteral("txtNewTime"));
    m_txtNewTime->setGeometry(twipsRect(1400, 1020, 1800, 330));
    m_txtNewTime->setAlignment(Qt::AlignCenter);
    m_txtNewTime->setFont(verdana);

    m_panelBatch = new QFrame(m_client);
    m_panelBatch->setObjectName(QStringLiteral("panelBatch"));
    m_panelBatch->setGeometry(twipsRect(0, 3495, 6015, 2660));
    m_optFront0 = new QRadioButton(QStringLiteral("Modify from LEFT"), m_panelBatch);
    m_optFront0->setObjectName(QStringLiteral("optFront(0)"));
    m_optFront0->setToolTip(QStringLiteral(" Change characters at start of name or extension "));
    m_optFront0->setGeometry(twipsRect(150, 150, 2400, 300));
    m_optFront1 = new QRadioButton(QStringLiteral("Modify from RIGHT"), m_panelBatch);
    m_optFront1->setObjectName(QStringLiteral("optFront(1)"));
    m_optFront1->setToolTip(QStringLiteral(" Change characters at end of name or extension "));
    m_optFront1->setGeometry(twipsRect(150, 450, 2400, 300));
    m_lblHelp = new QLabel(m_panelBatch);
    m_lblHelp->setObjectName(QStringLiteral("lblHelp"));
    m_lblHelp->setGeometry(twipsRect(150, 1500, 5700, 900));

    m_panelDateTime->hide();
    m_panelBatch->hide();

    connect(m_Drive1, &QComboBox::activated, this, &frmMain::Drive1_Change);
    connect(m_Dir1, &QListWidget::itemDoubleClicked, this, &frmMain::Dir1_DblClick);
}

void frmMain::buildMenus()
{
    m_file = menuBar()->addMenu(QStringLiteral("File"));
    m_file->setObjectName(QStringLiteral("m_file"));
    m_fileExit = m_file->addAction(QStringLiteral("Exit..."));
    m_fileExit->setObjectName(QStringLiteral("FileItem(10)"));
    connect(m_fileExit, &QAction::triggered, this, &frmMain::Exit_Click);

    // A menu title without entries: a click on it opens the window at once.
    m_preferences = menuBar()->addAction(QStringLiteral("Preferences"));
    m_preferences->setObjectName(QStringLiteral("m_preferences"));
    connect(m_preferences, &QAction::triggered, this, &frmMain::Preferences_Click);
}

void frmMain::load()
{
    // The folder list starts in the program folder; the load moves it to the
    // last image folder when that still exists.
    fillDriveList();
    setFolder(m_app.ProgramFolder);

    MainWindowLoadView view;
    view.setSizeAndCaption = [this] { setSizeAndCaption(); };
    view.showFolderLists = [this] {
        m_Drive1->show();
        m_Dir1->show();
        m_File1->show();
    };
    view.setDateAndTime = [this] { setDateAndTime(); };
    view.selectModifyFromLeft = [this] {
        m_optFront0->setChecked(true);
        m_optFront1->setChecked(false);
    };
    view.setDrive = [this](const QString& path) { setDrive(path); };
    view.setFolder = [this](const QString& path) { setFolder(path); };
    view.showImagePanel = [this] {
        m_panelImg->show();
        m_panelDateTime->hide();
    };
    view.setBatchHelp = [this](const QString& text) { m_lblHelp->setText(text); };
    view.switchMode = [this] { enterImageMode(); };
    MainWindow_Load(m_app, view);
}

void frmMain::setSizeAndCaption()
{
    setFixedSize(tw(13410), tw(7770));
    setWindowTitle(MainWindow_Caption());
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmMain::setDateAndTime()
{
    const QLocale locale = QLocale::system();
    m_txtNewDate->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    m_txtNewTime->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
}

// The window's side of entering image mode at start-up: the image lists and
// their labels, the image panel and the button that offers batch mode.
void frmMain::enterImageMode()
{
    m_Label0->setText(QStringLiteral("Image Source File List :"));
    m_Label0->adjustSize();
    m_cmdImageMode->setText(QStringLiteral("Batch Mode On"));
    m_File1->setGeometry(twipsRect(6135, 405, 3480, 5295));
    m_List1->setGeometry(twipsRect(9690, 405, 3480, 5295));
    m_List1->show();
    m_Label1->setText(QStringLiteral("Java Source File List :"));
    m_Label1->adjustSize();
    m_Label1->show();
    m_panelImg->show();
    m_panelBatch->hide();
    m_panelDateTime->hide();
    m_Dir1->setGeometry(twipsRect(150, 580, 5830, 3240));
}

void frmMain::fillDriveList()
{
    m_Drive1->clear();
    for (const QStorageInfo& v : listedVolumes()) {
        QString text = v.rootPath();
        if (!v.name().isEmpty())
            text += QStringLiteral(" [") + v.name() + u']';
        m_Drive1->addItem(text, v.rootPath());
    }
}

void frmMain::setDrive(const QString& path)
{
    // The drive of a path is the mount point that holds it: the longest
    // listed root that the path starts with.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < m_Drive1->count(); ++i) {
        const QString root = m_Drive1->itemData(i).toString();
        const bool holds = root == QStringLiteral("/") || clean == root || clean.startsWith(root + u'/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0)
        m_Drive1->setCurrentIndex(best);
}

void frmMain::setFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return;
    m_folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_Dir1->clear();
    for (const FolderLine& line : folderLines(m_folder)) {
        auto* item = new QListWidgetItem(line.text, m_Dir1);
        item->setData(Qt::UserRole, line.path);
        if (line.path == m_folder)
            m_Dir1->setCurrentItem(item);
    }
    setDrive(m_folder);
    m_app.File1.setPath(m_folder);
}

void frmMain::Drive1_Change(int index)
{
    if (m_app.MainWindowLoading || index < 0)
        return;
    setFolder(m_Drive1->itemData(index).toString());
    rememberFolder();
}

void frmMain::Dir1_DblClick(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    if (path == m_folder)
        return;
    setFolder(path);
    rememberFolder();
}

void frmMain::rememberFolder()
{
    // The folder the user moved to is the one to come back to next time.
    if (m_app.ImageMode) {
        m_app.OpenPathImg = m_folder;
        m_app.OpenScriptPath = m_folder;
    } else {
        m_app.OpenPathBatch = m_folder;
    }
}

void frmMain::Preferences_Click()
{
    if (!m_pref) {
        m_pref = new frmPref(m_app, this);
        connect(m_pref, &frmPref::closed, this, [this] {
            if (!m_closing)
                show();
        });
    }
    m_pref->show();
    m_pref->raise();
}

void frmMain::Exit_Click()
{
    close();
    m_app.prompter.yield();
}

void frmMain::List1_BackColorChanged(const QString& colour) { setBase(m_List1, colour); }

void frmMain::bindSelection(QListView* view, ListModel& model)
{
    // The model keeps the selection every operation reads; the view follows it.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [view, &model] {
        const QItemSelectionModel* selection = view->selectionModel();
        for (int i = 0; i < model.count(); ++i) {
            const bool selected = selection->isRowSelected(i, QModelIndex());
            if (model.isSelected(i) != selected)
                model.setSelected(i, selected);
        }
    });
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&model](const QModelIndex& current) { model.setListIndex(current.isValid() ? current.row() : -1); });
    connect(&model, &ListModel::selectionChanged, this, [view, &model] {
        QItemSelectionModel* selection = view->selectionModel();
        for (int i = 0; i < model.count(); ++i) {
            const QModelIndex index = model.index(i);
            if (selection->isSelected(index) != model.isSelected(i))
                selection->select(index, model.isSelected(i) ? QItemSelectionModel::Select
                                                             : QItemSelectionModel::Deselect);
        }
    });
}

void frmMain::unloadOtherWindows(bool afterWait)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> others;
    for (QWidget* w : windows) {
        if (w == this || !w->isVisible())
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::SplashScreen)
            others.append(w);
    }
    for (auto it = others.crbegin(); it != others.crend(); ++it) {
        if (QWidget* w = *it) {
            w->close();
            if (afterWait)
                Wait_Seconds(m_app.prompter, 1);
        }
    }
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Questions and waits let events run: a second close request meanwhile
    // must not start the closing again.
    if (m_closing || m_closed) {
        event->setAccepted(m_closed);
        return;
    }
    m_closing = true;
    const bool mayClose = MainWindow_QueryUnload(m_app, [this] { unloadOtherWindows(false); });
    if (!mayClose) {
        m_closing = false;
        event->ignore();
        return;
    }
    unloadOtherWindows(true);
    m_closing = false;
    m_closed = true;
    event->accept();
}
