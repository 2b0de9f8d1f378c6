#include "app/frmMain.h"

#include "app/appstate.h"
#include "app/batchcalls.h"
#include "app/commands.h"
#include "app/frmAbout.h"
#include "app/frmPref.h"
#include "app/guilook.h"
#include "app/guistretch.h"
#include "app/lifecycle.h"
#include "app/mainwindowstate.h"
#include "app/navigation.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "batch/filenames.h"
#include "images/thumbnailgrid.h"
#include "layout/frmPHP.h"
#include "layout/guilayoutpreview.h"
#include "layout/layouteditor.h"
#include "layout/layoutpreview.h"
#include "newshow/frmNew.h"
#include "newshow/newshow.h"
#include "preview/frmWeb.h"
#include "slideshow/javalist.h"
#include "slideshow/save.h"
#include "slideshow/slideshowmenu.h"
#include "upload/frmUpload.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTextEdit>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

void setBase(QWidget* widget, const QString& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(colour));
    widget->setPalette(palette);
}

QLabel* makeHead(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Font_Of(QStringLiteral("Verdana"), 8.25, true));
    label->move(tw(left), tw(top));
    label->adjustSize();
    return label;
}

QAction* addItem(QMenu* menu, const char* name, int index, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(Control_IndexedName(name, index));
    return action;
}

void addSeparator(QMenu* menu, const char* name, int index)
{
    menu->addSeparator()->setObjectName(Control_IndexedName(name, index));
}

// The menu, menu entry or control the control-state table and the mode look
// name. This is the one place where a name the window does not have shows up:
// the tables must name only controls that exist, and the window tests fail on
// this warning. A new control needs its objectName to match its row.
QObject* Control_Find(const QWidget* window, const QString& name)
{
    // A menu is enabled and shown through its title entry in the menu bar.
    if (auto* menu = window->findChild<QMenu*>(name))
        return menu->menuAction();
    if (auto* action = window->findChild<QAction*>(name))
        return action;
    if (auto* widget = window->findChild<QWidget*>(name))
        return widget;
    qWarning("frmMain: no control named \"%s\" for the control-state table", qPrintable(name));
    return nullptr;
}

// The buttons under the Java file list: the symbol buttons are narrow, the
// sort button carries words ("Sort List" / "Undo Sort").
struct RowButton
{
    int left;
    int width;
    const char* caption;
    const char* tip;
};

const RowButton kList1Functions[] = {
    {9690, 420, "\u25B2", " Move the selected file-block UP "},
    {10125, 420, "\u25BC", " Move the selected file block DOWN "},
    {10560, 900, "Sort List", " Sort List "},
    {11475, 420, "\u21C5", " Invert List "},
};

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
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildControls();
    buildMenus();
    buildUploadControls();
    buildLegendControls();
    buildImageControls();
    installHooks();
    load();
    buildDesktop();
    raiseColumnHeads();
}

void frmMain::raiseColumnHeads()
{
    // The column heads stand just above their buttons: drawn over them, once
    // every button is made, so a descender ("g", "j") is never hidden under a
    // button's top edge.
    for (const char* name : {"Label(3)", "Label(5)", "Label(4)"})
        if (QLabel* head = m_panelImg->findChild<QLabel*>(QLatin1String(name)))
            head->raise();
}

frmMain::~frmMain()
{
    // The state outlives the window: nothing may call back into it now.
    // (QObject's own destructor would disconnect too, but only after the
    // members the slots use are gone.)
    disconnect(&m_app.session, nullptr, this, nullptr);
}

void frmMain::buildControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("frmMainClient"));
    setCentralWidget(m_client);
    setFont(Font_Of(QStringLiteral("Tahoma"), 8.25));
    Palette_FixLight(this, QColor(0xF0, 0xF0, 0xF0));
    const QFont verdana = Font_Of(QStringLiteral("Verdana"), 8.25);
    const QFont verdanaBold = Font_Of(QStringLiteral("Verdana"), 8.25, true);

    m_Drive1 = new QComboBox(m_client);
    m_Drive1->setObjectName(QStringLiteral("Drive1"));
    m_Drive1->setGeometry(twipsRect(150, 180, 5830, 315));
    setBase(m_Drive1, QStringLiteral("#F7F7F7"));

    m_Dir1 = new QListWidget(m_client);
    m_Dir1->setObjectName(QStringLiteral("Dir1"));
    m_Dir1->setGeometry(twipsRect(150, 580, 5830, 3240));
    m_Dir1->setFont(verdana);
    setBase(m_Dir1, QStringLiteral("#F7F7F7"));
    m_Dir1->viewport()->installEventFilter(this);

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
    setBase(m_File1, m_app.File1.backColor());
    m_File1->setModel(&m_app.File1);
    bindSelection(m_File1, m_app.File1);
    m_File1->viewport()->installEventFilter(this);
    connect(&m_app.File1, &ListModel::backColorChanged, this,
            [this](const QString& colour) { setBase(m_File1, colour); });

    m_Label1 = new QLabel(m_app.frmMain.Label1, m_client);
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
    m_List1->setToolTip(QStringLiteral(" Double-click to show picture and the current legend. Use the "
                                       "Thumbnail Java option to edit legend."));
    m_List1->setModel(&m_app.List1);
    bindSelection(m_List1, m_app.List1);
    m_List1->viewport()->installEventFilter(this);
    setBase(m_List1, m_app.List1.backColor());
    connect(&m_app.List1, &ListModel::backColorChanged, this,
            [this](const QString& colour) { setBase(m_List1, colour); });

    // The legend box shows the legend of the image in hand; editing legends
    // is the legend editor's work.
    m_txtJaSLegend = new QTextEdit(m_client);
    m_txtJaSLegend->setObjectName(QStringLiteral("txtJaSLegend"));
    m_txtJaSLegend->setGeometry(twipsRect(6135, 6120, 7035, 855));
    m_txtJaSLegend->setToolTip(QStringLiteral(" Read and Edit figure legends "));
    m_txtJaSLegend->setReadOnly(true);
    m_txtJaSLegend->setAcceptRichText(false);

    for (int i = 0; i < 4; ++i) {
        const RowButton& b = kList1Functions[i];
        m_cmdList1Function[i] = Button_Make(m_client, Control_IndexedName("cmdList1Function", i),
                                            QString::fromUtf8(b.caption), QString::fromLatin1(b.tip),
                                            QStringLiteral("#CFE2F9"), twipsRect(b.left, 5730, b.width, 315));
        connect(m_cmdList1Function[i], &QPushButton::clicked, this,
                [this, i] { List1Function_Click(m_app, i); });
    }

    m_cmdValidateTitles[0] = Button_Make(
        m_client, Control_IndexedName("cmdValidateTitles", 0), QStringLiteral("Correct Illegal File Names"),
        QStringLiteral(" Auto-correct file names containing illegal characters  (disabled if JavaScript "
                       "is loaded) "),
        QStringLiteral("#FFFFE5"), twipsRect(6120, 5730, 2020, 315));
    m_cmdValidateTitles[1] = Button_Make(
        m_client, Control_IndexedName("cmdValidateTitles", 1), QStringLiteral("Change File Name"),
        m_app.frmMain.validateTitlesTooltip, QStringLiteral("#FFFFE5"), twipsRect(8160, 5730, 1470, 315));
    for (int i = 0; i < 2; ++i) {
        m_cmdValidateTitles[i]->setEnabled(false);
        connect(m_cmdValidateTitles[i], &QPushButton::clicked, this,
                [this, i] { ValidateTitles_Click(m_app, i); });
    }

    m_InfoLine = new QLabel(m_client);
    m_InfoLine->setObjectName(QStringLiteral("InfoLine"));
    m_InfoLine->setGeometry(twipsRect(150, 6280, 5840, 240));
    m_InfoLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_InfoLine->setText(m_app.InfoLine.text());
    connect(&m_app.InfoLine, &StatusLine::textChanged, m_InfoLine, &QLabel::setText);

    m_cmdImageMode = Button_Make(m_client, QStringLiteral("cmdImageMode"), QStringLiteral("Image Mode On"),
                                 QStringLiteral(" Toggel between image and batch mode "),
                                 QStringLiteral("#D8FAFA"), twipsRect(150, 6660, 1470, 315));
    connect(m_cmdImageMode, &QPushButton::clicked, this, &frmMain::cmdImageMode_Click);

    // Right-aligned, so the text ends at the right edge of the Java file list.
    m_lblIcon = new QLabel(m_client);
    m_lblIcon->setObjectName(QStringLiteral("lblIcon"));
    m_lblIcon->setFont(Font_Of(QStringLiteral("Tahoma"), 8.25, true));
    m_lblIcon->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblIcon->setGeometry(twipsRect(11670, 105, 1500, 240));
    Label_SetTextColour(m_lblIcon, QStringLiteral("#808080"));

    buildImagePanel();
    buildOtherPanels();

    connect(m_Drive1, &QComboBox::activated, this, &frmMain::Drive1_Change);
    connect(m_Dir1, &QListWidget::itemClicked, this, &frmMain::Dir1_Click);
    connect(m_Dir1, &QListWidget::itemDoubleClicked, this, &frmMain::Dir1_DblClick);
}

void frmMain::buildImagePanel()
{
    // The three lower-left panels share one place; exactly one shows.
    m_panelImg = new QFrame(m_client);
    m_panelImg->setObjectName(QStringLiteral("panelImg"));
    m_panelImg->setGeometry(twipsRect(0, 3900, 6015, 2360));

    m_Label2 =
        new QLabel(QStringLiteral("Editor used to Create, Modify and Upload slideshows for your websites. "
                                  "Layout Files: _ jas.php, _ jas.js and files contained in the _layout "
                                  "folder."),
                   m_panelImg);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setWordWrap(true);
    m_Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_Label2->setGeometry(twipsRect(150, 30, 5300, 600));

    m_Favicon = new QLabel(m_panelImg);
    m_Favicon->setObjectName(QStringLiteral("Favicon"));
    m_Favicon->setGeometry(twipsRect(5505, 60, 465, 465));
    m_Favicon->setScaledContents(true);
    m_Favicon->setToolTip(QStringLiteral(" Use Shift-Click to toggle between Favicon On/Off "));
    m_Favicon->hide();

    // Column heads over the three button columns.
    makeHead(m_panelImg, QStringLiteral("Label(3)"), QStringLiteral("Functions :"), 1440, 630);
    makeHead(m_panelImg, QStringLiteral("Label(5)"), QStringLiteral("Image List :"), 3060, 630);
    makeHead(m_panelImg, QStringLiteral("Label(4)"), QStringLiteral("Java List :"), 4560, 630);

    buildLayoutPreview();

    constexpr int width = 1380;
    constexpr int height = 315;
    const QString cyan = QStringLiteral("#D8FAFA");
    QPushButton* savePath = Button_Make(
        m_panelImg, Control_IndexedName("cmdList1Actions", 5), QStringLiteral("Save Project Path"),
        QStringLiteral(" Store current path "), cyan, twipsRect(1440, 1200, width, height));
    QPushButton* preview = Button_Make(
        m_panelImg, Control_IndexedName("cmdList1Actions", 4), QStringLiteral("Preview Slideshow"),
        QStringLiteral(" Test run slideshow "), cyan, twipsRect(1440, 1560, width + 30, height));
    QPushButton* notUsed =
        Button_Make(m_panelImg, Control_IndexedName("cmdFile1Actions", 2), QStringLiteral("Not Used Files"),
                    QStringLiteral(" Highlight image file(s) not included in JavaScript "),
                    QStringLiteral("#FFFFE5"), twipsRect(3060, 1200, width, height));
    QPushButton* remove =
        Button_Make(m_panelImg, Control_IndexedName("cmdList1Actions", 1), QStringLiteral("Remove Images"),
                    QStringLiteral(" Remove selected image(s)  from JavaScript "), QStringLiteral("#CFE2F9"),
                    twipsRect(4560, 1560, width, height));
    connect(savePath, &QPushButton::clicked, this, [this] { List1Actions_SavePaths(m_app); });
    connect(preview, &QPushButton::clicked, this, [this] { List1Actions_Preview(m_app); });
    connect(notUsed, &QPushButton::clicked, this, [this] { File1Actions_SelectUnused(m_app); });
    connect(remove, &QPushButton::clicked, this, [this] { List1Actions_RemoveSelected(m_app); });
    buildFileButtons();
}

void frmMain::buildLayoutPreview()
{
    m_ImgGradient_main = new LayoutPreviewWidget(m_app.layoutPreview, PreviewPlace::MainWindow, m_panelImg);
    m_ImgGradient_main->setGeometry(twipsRect(150, 630, 1155, 1605));
    m_ImgGradient_main->setAutoFillBackground(true);
    m_ImgGradient_main->setToolTip(QStringLiteral(" Click to open Layout Editor "));
    m_ImgGradient_main->element(PreviewElement::Interval)
        ->setToolTip(QStringLiteral(" This value MUST be set before UPLOADING "));
    // Here the preview is a way into the layout editor: every element shows it can be clicked.
    for (const PreviewElementRow& row : PreviewElement_Rows())
        m_ImgGradient_main->element(row.element)->setCursor(Qt::PointingHandCursor);
    connect(m_ImgGradient_main, &LayoutPreviewWidget::elementClicked, this, &frmMain::previewElement_Click);
}

void frmMain::buildOtherPanels()
{
    const QFont verdana = Font_Of(QStringLiteral("Verdana"), 8.25);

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
    buildBatchControls();
}

void frmMain::buildMenus()
{
    m_file = menuBar()->addMenu(QStringLiteral("File"));
    m_file->setObjectName(QStringLiteral("m_file"));
    m_fileSaveItem = addItem(m_file, "FileItem", 1, QStringLiteral("Save Slideshow Project..."));
    connect(m_fileSaveItem, &QAction::triggered, this,
            [this] { (void)SaveCommand_Run(m_app); }); // tells its own failure
    addSeparator(m_file, "FileItem", 7);
    connect(addItem(m_file, "FileItem", 8, QStringLiteral("Open 'Text to JPG' Encoder...")),
            &QAction::triggered, this, [this] { TextToJpgEncoder_Start(m_app); });
    addSeparator(m_file, "FileItem", 9);
    connect(addItem(m_file, "FileItem", 10, QStringLiteral("Exit...")), &QAction::triggered, this,
            &frmMain::Exit_Click);

    m_save = menuBar()->addMenu(QStringLiteral("Save"));
    m_save->setObjectName(QStringLiteral("m_save"));
    connect(addItem(m_save, "SaveSlideshowItem", 1, QStringLiteral("Save Slideshow Project...")),
            &QAction::triggered, this, [this] { (void)SaveCommand_Run(m_app); }); // tells its own failure

    m_slideshow = menuBar()->addMenu(QStringLiteral("Slideshow"));
    m_slideshow->setObjectName(QStringLiteral("m_slideshow"));
    m_importItem = addItem(m_slideshow, "SlideshowItem", 0, QStringLiteral("Import Data From Javascript..."));
    connect(m_importItem, &QAction::triggered, this, [this] { SlideshowMenu_Import(m_app); });
    addSeparator(m_slideshow, "SlideshowItem", 1);
    connect(addItem(m_slideshow, "SlideshowItem", 2, QStringLiteral("Create New Slideshow...")),
            &QAction::triggered, this, &frmMain::NewSlideshow_Click);
    addSeparator(m_slideshow, "SlideshowItem", 3);
    QAction* editor =
        addItem(m_slideshow, "SlideshowItem", 4, QStringLiteral("Open Sllideshow Layout Editor..."));
    editor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(editor, &QAction::triggered, this, &frmMain::LayoutEditor_Click);
    addSeparator(m_slideshow, "SlideshowItem", 5);
    connect(addItem(m_slideshow, "SlideshowItem", 6, QStringLiteral("Preiew Slideshow...")),
            &QAction::triggered, this, [this] { List1Actions_Preview(m_app); });

    // A menu title without entries: a click on it opens the window at once.
    m_preferences = menuBar()->addAction(QStringLiteral("Preferences"));
    m_preferences->setObjectName(QStringLiteral("m_preferences"));
    connect(m_preferences, &QAction::triggered, this, &frmMain::Preferences_Click);

    m_help = menuBar()->addMenu(QStringLiteral("Help"));
    m_help->setObjectName(QStringLiteral("m_help"));
    connect(addItem(m_help, "HelpItem", 2, QStringLiteral("About...")), &QAction::triggered, this,
            &frmMain::About_Click);
    buildDiagnostics();

    buildPopupMenus();
    buildExportMenus();
}

void frmMain::buildPopupMenus()
{
    // Never in the menu bar: a right click on a list opens them.
    m_popupjava = new QMenu(QStringLiteral("Java List Options"), this);
    m_popupjava->setObjectName(QStringLiteral("m_popupjava"));
    addItem(m_popupjava, "PopUpJavaItem", 0,
            QStringLiteral("-----------   Java File List Functions   -----------"));
    addSeparator(m_popupjava, "PopUpJavaItem", 1);
    m_popupImportItem =
        addItem(m_popupjava, "PopUpJavaItem", 2, QStringLiteral("Import Data From Javascript..."));
    addSeparator(m_popupjava, "PopUpJavaItem", 8);
    QAction* remove = addItem(m_popupjava, "PopUpJavaItem", 9,
                              QStringLiteral("Remove Selected File(s) From JavaScript..."));
    addSeparator(m_popupjava, "PopUpJavaItem", 13);
    QAction* compareJava =
        addItem(m_popupjava, "PopUpJavaItem", 14, QStringLiteral("Compare File List and Java File List..."));
    for (const auto& [action, index] : {std::pair{m_popupImportItem, 2}, {remove, 9}, {compareJava, 14}})
        connect(action, &QAction::triggered, this, [this, i = index] { PopUpJavaItem_Click(m_app, i); });

    m_popupfile1 = new QMenu(QStringLiteral("File List Functions"), this);
    m_popupfile1->setObjectName(QStringLiteral("m_popupfile1"));
    addItem(m_popupfile1, "PopUpFile1Item", 0,
            QStringLiteral("-----------   Image File List Functions   -----------"));
    addSeparator(m_popupfile1, "PopUpFile1Item", 10);
    QAction* compareFiles = addItem(m_popupfile1, "PopUpFile1Item", 11,
                                    QStringLiteral("Compare File List and Java File List..."));
    connect(compareFiles, &QAction::triggered, this, [this] { PopUpFile1Item_Click(m_app, 11); });
    buildFilePopupEntries();
}

void frmMain::installHooks()
{
    const AppSession* session = &m_app.session;
    connect(session, &AppSession::menusAndControlsChanged, this,
            [this] { applyMenusAndControls(Slideshow_IsLoaded(m_app)); });
    connect(session, &AppSession::folderRequested, this,
            [this](const QString& folder) { moveFolder(folder); });
    // A job that changes the slideshow's files (an upload) runs while the
    // window stays alive: the save and the folder and drive lists wait for
    // it. A command that runs to its end before the window draws again needs
    // no greying, so they are disabled only once the event loop runs with
    // the lock still held.
    connect(&m_app.fileCommands, &FileCommands::busyChanged, this, [this](bool busy) {
        if (busy) {
            QTimer::singleShot(0, this, [this] { showFileCommandsBusy(m_app.fileCommands.busy()); });
        } else if (m_fileCommandsGreyed) {
            showFileCommandsBusy(false);
        }
    });
    connect(session, &AppSession::validateTitlesEnabled, this, [this](bool enabled) {
        for (QPushButton* button : m_cmdValidateTitles)
            button->setEnabled(enabled);
    });
    connect(session, &AppSession::mainWindowChanged, this, [this] { refresh(); });
    connect(session, &AppSession::folderWindowsCloseRequested, this, [this] {
        LayoutEditor_Close(this);
        UploadWindow_Close(this);
        if (m_pref)
            m_pref->close();
    });
    // Asked for from inside an operation: the window closes once that
    // operation has returned.
    connect(session, &AppSession::closeRequested, this,
            [this] { QTimer::singleShot(0, this, [this] { close(); }); });
    LayoutEditor_InstallHooks(m_app, this);
    Browser_InstallHooks(m_app, this);
}

void frmMain::load()
{
    // The folder list starts in the program folder; the load moves it to the
    // last image folder when that still exists.
    fillDriveList();
    showFolderList(m_app.ProgramFolder);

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
    view.setDrive = [this](const QString& path) { selectDrive(path); };
    view.setFolder = [this](const QString& path) { moveFolder(path); };
    view.showImagePanel = [this] {
        m_panelImg->show();
        m_panelDateTime->hide();
    };
    view.setBatchHelp = [this](const QString& text) { m_lblHelp->setText(text); };
    view.switchMode = [this] { cmdImageMode_Click(); };
    view.setMenusAndControls = [this](bool loaded) { applyMenusAndControls(loaded); };
    MainWindow_Load(m_app, view);
    LayoutPreview_ShowStored(m_app);
    refresh();
}

namespace {

// The main window's controls and the extra room: the folder list takes the
// height on the left, the two file lists share the width and take the height
// on the right; the panels, the status line and the button rows keep their
// size and move with the edge below or right of them.
ControlStretch::Rule mainWindowRule(const QRect& place)
{
    using Across = ControlStretch::Across;
    using Down = ControlStretch::Down;
    ControlStretch::Rule rule;
    const bool leftColumn = place.left() < tw(6015);
    if (!leftColumn && place.left() >= tw(9650))
        rule.across = Across::HalfMove;
    if (place.top() >= tw(5700) || (leftColumn && place.top() >= tw(3495)))
        rule.down = Down::Move;
    return rule;
}

} // namespace

void frmMain::setSizeAndCaption()
{
    using Across = ControlStretch::Across;
    using Down = ControlStretch::Down;
    const QSize design(tw(13410), tw(7770));
    setWindowTitle(MainWindow_Caption());
    if (!m_stretch) {
        // The client area at the design's size: the window less its menu bar.
        const QSize client(design.width(), design.height() - menuBar()->sizeHint().height());
        m_stretch = new ControlStretch(m_client, client, mainWindowRule);
        m_stretch->setRule(m_Dir1, {Across::Stay, Down::Grow});
        m_stretch->setRule(m_File1, {Across::HalfGrow, Down::Grow});
        m_stretch->setRule(m_List1, {Across::HalfMoveGrow, Down::Grow});
        m_stretch->setRule(m_txtJaSLegend, {Across::Grow, Down::Move});
        m_stretch->setRule(m_lblIcon, {Across::Move, Down::Stay});
        if (m_cmdInsertBreak)
            m_stretch->setRule(m_cmdInsertBreak, {Across::Move, Down::Move});
        // The rows of buttons under the lists need the design's width; in
        // height the lists may lose a few lines to fit a small screen.
        setMinimumSize(design.width(), design.height() - tw(2700));
    }
    // The design's size on the first start, then where the user left it, on a
    // screen that can show it.
    Window_PlaceOnScreen(this, WindowPlace_Parse(Settings_Text(m_app.settings, SettingKey::MainWindowPlace)),
                         design);
}

void frmMain::savePlace()
{
    if (isMinimized() || isMaximized() || isFullScreen()) {
        Settings_SetText(m_app.settings, SettingKey::MainWindowPlace, WindowPlace_Text(normalGeometry()));
        return;
    }
    Settings_SetText(m_app.settings, SettingKey::MainWindowPlace, WindowPlace_Text(geometry()));
}

void frmMain::setDateAndTime()
{
    const QLocale locale = QLocale::system();
    m_txtNewDate->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    m_txtNewTime->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
}

void frmMain::refresh()
{
    const MainWindowState& state = m_app.frmMain;
    if (m_Label1->text() != state.Label1) {
        m_Label1->setText(state.Label1);
        m_Label1->adjustSize();
    }
    m_lblIcon->setText(state.lblIcon);
    Label_SetTextColour(m_lblIcon,
                        state.lblIcon.isEmpty() ? QStringLiteral("#808080") : QStringLiteral("#0D5C10"));

    const QString icon = state.faviconVisible ? m_app.Iconpath : QString();
    if (icon != m_shownFavicon) {
        m_shownFavicon = icon;
        m_Favicon->setPixmap(icon.isEmpty() ? QPixmap() : QPixmap(icon));
    }
    m_Favicon->setVisible(!icon.isEmpty());

    m_cmdValidateTitles[1]->setToolTip(state.validateTitlesTooltip);
    m_importItem->setEnabled(state.importEnabled);
    m_popupImportItem->setEnabled(state.popupImportEnabled);
    setBase(m_txtJaSLegend, state.legendBackColor);
    if (m_txtJaSLegend->toPlainText() != state.legendText)
        m_txtJaSLegend->setPlainText(state.legendText);
    m_cmdList1Function[2]->setText(state.sortCaption);
    m_cmdList1Function[2]->setToolTip(state.sortTooltip);
    describeStates();
}

void frmMain::showFileCommandsBusy(bool busy)
{
    if (busy == m_fileCommandsGreyed)
        return;
    m_fileCommandsGreyed = busy;
    m_fileSaveItem->setEnabled(!busy);
    m_Dir1->setEnabled(!busy);
    m_Drive1->setEnabled(!busy);
    // The menu is greyed through its title entry, as the control-state table
    // does (Control_Find): greying the menu widget would outlast the table.
    if (busy)
        m_save->menuAction()->setEnabled(false);
    else
        applyMenusAndControls(Slideshow_IsLoaded(m_app));
}

void frmMain::applyMenusAndControls(bool loaded)
{
    for (const ControlEnabled& row : MenusAndControls_Update(m_app, loaded)) {
        QObject* control = Control_Find(this, row.name);
        if (auto* action = qobject_cast<QAction*>(control))
            action->setEnabled(row.enabled);
        else if (auto* widget = qobject_cast<QWidget*>(control))
            widget->setEnabled(row.enabled);
    }
    // The table knows nothing of a command or job holding the slideshow's
    // files: while one runs, the save and the folder lists stay greyed
    // whatever the table says, and its end applies the table again.
    if (m_app.fileCommands.busy()) {
        m_fileCommandsGreyed = false;
        showFileCommandsBusy(true);
    }
    refresh();
}

void frmMain::applyModeLook(const ModeLook& look)
{
    m_Label0->setText(look.label0);
    m_Label0->adjustSize();
    m_File1->setAccessibleName(look.imageMode ? QStringLiteral("Image file list")
                                              : QStringLiteral("File list"));
    m_cmdImageMode->setText(look.modeButtonCaption);
    const QRect fileList =
        twipsRect(look.fileList.left, look.fileList.top, look.fileList.width, look.fileList.height);
    const QRect folderList = twipsRect(150, 580, 5830, look.folderListHeight);
    if (m_stretch) {
        // In batch mode the file list spans the Java list's place too, and so its room.
        m_stretch->setRule(
            m_File1, {look.javaListVisible ? ControlStretch::Across::HalfGrow : ControlStretch::Across::Grow,
                      ControlStretch::Down::Grow});
        m_stretch->place(m_File1, fileList);
        m_stretch->place(m_Dir1, folderList);
    } else {
        m_File1->setGeometry(fileList);
        m_Dir1->setGeometry(folderList);
    }
    m_List1->setVisible(look.javaListVisible);
    m_txtJaSLegend->setVisible(look.javaListVisible);
    m_Label1->setVisible(look.javaListVisible);
    for (const QString& name : look.imageMenus) {
        if (auto* action = qobject_cast<QAction*>(Control_Find(this, name)))
            action->setVisible(look.imageMenusVisible);
    }
    m_panelImg->setVisible(look.imagePanel);
    m_panelBatch->hide();
    m_panelDateTime->setVisible(!look.imagePanel);
    for (QPushButton* button : m_cmdList1Function)
        button->setVisible(look.slideshowButtonsVisible);
    // The thumbnail buttons under the Java file list and the legend box's
    // break button go with the list: in batch mode they would float over the
    // wider file list.
    for (QPushButton* button : m_cmdList1Thumbnails)
        if (button)
            button->setVisible(look.slideshowButtonsVisible);
    if (m_cmdInsertBreak)
        m_cmdInsertBreak->setVisible(look.javaListVisible);
    for (QPushButton* button : m_cmdValidateTitles)
        button->setVisible(look.validateTitlesVisible);
    if (m_cmdColor)
        m_cmdColor->setVisible(look.slideshowButtonsVisible);
    applyBatchModeLook(look);
}

void frmMain::cmdImageMode_Click()
{
    ModeSwitchView view;
    view.showMode = [this](const ModeLook& look) { applyModeLook(look); };
    view.setDrive = [this](const QString& path) { switchDrive(path); };
    view.setFolder = [this](const QString& path) { moveFolder(path); };
    view.enableValidateTitles = [this](bool enabled) {
        for (QPushButton* button : m_cmdValidateTitles)
            button->setEnabled(enabled);
    };
    view.setMenusAndControls = [this](bool loaded) { applyMenusAndControls(loaded); };
    // The button offers the mode a click enters; the window keeps which one,
    // rather than reading it back from the caption.
    const ModeLook look = ImageMode_Switch(m_app, m_modeOnClick, view);
    m_modeOnClick = look.imageMode ? ProgramMode::Batch : ProgramMode::Image;
}

void frmMain::fillDriveList()
{
    m_Drive1->clear();
    for (const QString& root : Drive_List()) {
        const QStorageInfo volume(root);
        QString text = root;
        if (volume.isValid() && !volume.name().isEmpty())
            text += QStringLiteral("  [") + volume.name() + u']';
        m_Drive1->addItem(text, root);
    }
}

bool frmMain::selectDrive(const QString& path)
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
    if (best < 0)
        return false;
    const bool changed = best != m_driveIndex;
    m_Drive1->setCurrentIndex(best);
    m_driveIndex = best;
    return changed;
}

void frmMain::switchDrive(const QString& path)
{
    const int before = m_driveIndex;
    if (selectDrive(path))
        driveChange(m_driveIndex, before);
}

void frmMain::showFolderList(const QString& path)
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
    selectDrive(m_folder);
}

void frmMain::moveFolder(const QString& path)
{
    if (FileCommands_Refuse(m_app, QStringLiteral("the folder change")))
        return;
    if (!QFileInfo(path).isDir() || !Slideshow_ConfirmUnload(m_app))
        return;
    showFolderList(path);
    Folder_Change(m_app, m_folder);
}

void frmMain::Drive1_Change(int index)
{
    driveChange(index, m_driveIndex);
}

void frmMain::driveChange(int index, int previous)
{
    if (m_app.MainWindowLoading || index < 0)
        return;
    m_driveIndex = index;
    if (!Drive_Change(m_app, m_Drive1->itemData(index).toString())) {
        // The drive cannot be read: the list shows the drive it came from.
        m_driveIndex = previous;
        if (previous >= 0)
            m_Drive1->setCurrentIndex(previous);
    }
}

void frmMain::Dir1_Click(QListWidgetItem* item)
{
    if (item)
        FolderList_Click(m_app, m_folder);
}

void frmMain::Dir1_DblClick(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString path = item->data(Qt::UserRole).toString();
    if (path == m_folder)
        return;
    moveFolder(path);
    // The first click of this double click put the counts of the folder it
    // left in the status line. A folder deep enough gets its own from the
    // folder change; for a shallow one the click's report is made again here,
    // now for the folder shown.
    if (m_folder == QDir::cleanPath(path) && FolderPath_PartCount(m_folder) <= 3)
        FolderList_Click(m_app, m_folder);
}

void frmMain::openFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(clean).isDir())
        return;
    if (!m_app.ImageMode)
        cmdImageMode_Click();
    if (clean != m_folder)
        moveFolder(clean);
    if (m_folder != clean)
        return; // the user kept the slideshow in hand
    // The script is found whatever the letter case of its name, as the
    // folder's other lookups are.
    const bool slideshow = !QDir(clean).entryList({QStringLiteral("_jas.js")}, QDir::Files).isEmpty();
    if (slideshow && m_app.ImageMode && m_importItem->isEnabled())
        m_importItem->trigger();
}

void frmMain::previewElement_Click(LayoutList list)
{
    if (!LayoutPreview_Click(m_app))
        return;
    LayoutEditor_ShowAndFocus(m_app, this, list);
}

void frmMain::NewSlideshow_Click()
{
    if (!NewSlideshow_CheckFolder(m_app))
        return;
    frmNew* window = findChild<frmNew*>();
    if (!window)
        window = new frmNew(m_app, this);
    window->show();
    window->raise();
    window->activateWindow();
}

void frmMain::LayoutEditor_Click()
{
    // The shortcut reaches a hidden menu too; in batch mode there is no
    // slideshow to lay out.
    if (!m_app.ImageMode || !Slideshow_IsLoaded(m_app))
        return;
    LayoutEditor_Show(m_app, this);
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

void frmMain::About_Click()
{
    frmAbout* about = findChild<frmAbout*>();
    if (!about)
        about = new frmAbout(this);
    about->show();
    about->raise();
    QApplication::processEvents();
}

void frmMain::Exit_Click()
{
    // The menu is still handling the click that ran this entry: closing here
    // (or letting events run here) would delete the window, its menu bar and
    // that very menu under its feet. The closing stages run from the event
    // loop once the click is done, exactly as for the title bar's close box.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (desktopEvent(watched, event))
        return true;
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_File1->viewport()) {
            // Mouse up empties the date label; the click that follows shows
            // the date of the file clicked, when there is one.
            m_lblCurrentDateTime->clear();
            const QModelIndex at = m_File1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (at.isValid())
                File1_CurrentChanged(at.row());
        } else if (watched == m_List1->viewport()) {
            JavaFileList_MouseUp(m_app);
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() != QEvent::MouseButtonPress)
        return QMainWindow::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();

    if (watched == m_Dir1->viewport()) {
        // Before a double click can leave the folder, unsaved work is offered
        // for saving.
        const bool asks = m_app.ImageMode && m_app.SlideshowChanged;
        FolderList_MouseDown(m_app);
        if (asks) {
            // The question took this click, and the second click of a double
            // click went to the question: the click must not move the list's
            // highlight to a folder that is not the one shown (its children
            // would stay those of the folder left). The list stays as it is;
            // a double click now moves without a question.
            showFolderList(m_folder);
            return true;
        }
    } else if (watched == m_File1->viewport()) {
        const FileListMouseDown result = ImageFileList_MouseDown(m_app, mouse->button() == Qt::RightButton);
        if (result.openPopupMenu)
            m_popupfile1->popup(global);
    } else if (watched == m_List1->viewport()) {
        if (!JavaFileList_MouseDown(m_app))
            return QMainWindow::eventFilter(watched, event);
        if (m_app.List1.count() > 0)
            m_lblCurrentDateTime->clear();
        if (mouse->button() == Qt::RightButton)
            m_popupjava->popup(global);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::bindSelection(QListView* view, ListModel& model)
{
    // The model keeps the selection every operation reads; the view follows it.
    // While the view's own change is copied into the model, the model's echo
    // must not reach back into the view: a Shift+click range is still being
    // built there, and selecting single rows into it breaks the range.
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, view, &model] {
        if (m_copyingSelection)
            return;
        m_copyingSelection = true;
        const QItemSelectionModel* selection = view->selectionModel();
        for (int i = 0; i < model.count(); ++i) {
            const bool selected = selection->isRowSelected(i, QModelIndex());
            if (model.isSelected(i) != selected)
                model.setSelected(i, selected);
        }
        m_copyingSelection = false;
    });
    connect(
        view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [&model](const QModelIndex& current) { model.setListIndex(current.isValid() ? current.row() : -1); });
    connect(&model, &ListModel::selectionChanged, this, [this, view, &model] {
        if (m_copyingSelection)
            return;
        m_copyingSelection = true;
        // One change of the view's selection: row by row, the view would
        // report each step back and undo the rows it has not reached yet.
        QItemSelectionModel* selection = view->selectionModel();
        QItemSelection wanted;
        bool differs = false;
        for (int i = 0; i < model.count(); ++i) {
            const QModelIndex index = model.index(i);
            if (model.isSelected(i))
                wanted.select(index, index);
            differs = differs || selection->isSelected(index) != model.isSelected(i);
        }
        if (differs)
            selection->select(wanted, QItemSelectionModel::ClearAndSelect);
        m_copyingSelection = false;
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
    savePlace();
    m_app.settings.sync();
    m_closing = false;
    m_closed = true;
    event->accept();
}
