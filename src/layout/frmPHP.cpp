/*
 * The slideshow layout editor window: a form of fixed size measured in twips, with eight text
 * boxes, ten drop-down lists beside a live preview, a status line, buttons and menus, set in a
 * scroll area that shrinks to the screen when needed. The controls only mirror shared state in
 * AppState: a user edit goes out through the layout functions (LayoutList_Choose, the stored
 * txtReplace texts, the toggles), which change app.layoutPreview, and its changed signal runs
 * refresh, which copies rows, choices, texts and status back into the controls with their signals
 * blocked. One event filter serves every control for focus help, key blocking, double clicks and
 * label clicks. The free functions at the end let the main window find, open, focus or close the
 * editor, reusing one that already exists.
 */
#include "layout/frmPHP.h"

#include "app/appstate.h"
#include "app/frmPref.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "app/guistretch.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "images/frmImageInfo.h"
#include "layout/guilayoutpreview.h"
#include "layout/layouteditor.h"
#include "layout/layoutpreview.h"
#include "preview/preview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QUrl>

#include <algorithm>

namespace {

// Every fixed font of the window comes from here; Font_Of gets the family, the point size and the
// weight, which is regular unless bold is asked for.
QFont TahomaFont(double points, bool bold = false)
{
    return Font_Of(QStringLiteral("Tahoma"), points, bold);
}

// The eight text boxes as the window shows them, top to bottom.
struct TextBoxInfo
{
    // Slot of this box in m_txtReplace, m_txtLabels and app.frmPHP.txtReplace, and the number
    // handed to Control_IndexedName for the object name that focus help looks up; it is not the
    // row on screen.
    int index;
    const char* label;
    const char* labelTip;
    const char* tip;
    // False makes the box read-only: the user can select its text but not type into it.
    bool editable;
    // Grey boxes get a grey text colour from a style sheet; for box 7 refresh replaces that style
    // sheet with the protection colour.
    bool grey;
};

const TextBoxInfo kTextBoxes[] = {
    {7, "PROTECTION, Web Page : ", nullptr, " Toggle Protection On/Off", false, false},
    {0, "SLIDESHOW Title :", " The title is displayed on the browser tab ", " HTML: Title of slideshow ",
     true, false},
    {1, "SLIDESHOW SubTitle :", nullptr, " The SubTitle is shown below images ", true, false},
    {2, "COPYRIGHT Information :", nullptr, " Year and name of copyright holder ", true, false},
    {5, "CSS Folder Name :", nullptr, " Folder containing various system components ", false, true},
    {3, "CSS File Name :", nullptr, " Name of the selected css file ", false, true},
    {4, "JS File Name :", nullptr, " Name of the Javascript file ", false, true},
    {6, "Page Character Set :", nullptr, " The character set is UTF-8, and cannot be changed ", false, true},
};

// The ten lists as the window shows them, top to bottom.
struct ListInfo
{
    // Which layout list this row shows; LayoutList_Index turns it into the slot in m_lists and
    // m_listLabels.
    LayoutList list;
    const char* label;
    const char* tip;
};

// Row r sits at 120 + r * 390 twips, so buildListPanel relies on this order: BackgroundGradient
// must be row 3 and DisplayTimePerSlide row 9 to match gradientY and intervalY, and the placing
// loop reads kLayoutListCount rows from here.
const ListInfo kLists[] = {
    {LayoutList::NumColumns, "COLUMNS Thumbnails :", " Number of Thumbnails columns (1 - 6) "},
    {LayoutList::MaximumImgHeight,
     "HEIGHT Largest Picture :", " Vertical position of 'SubTitle' and 'Copyright' "},
    {LayoutList::MaximumImgWidth,
     "WIDTH Largest Picture :", " Horisontal position of 'Auto-Stop' and 'Copyright' "},
    {LayoutList::BackgroundGradient, "BACKGROUND    (", " Background color gradient "},
    {LayoutList::LegendWidth, "LEGEND Width :", " Width of image legend only "},
    {LayoutList::LegendColor, "LEGEND Font Color :", " Font color of image legend "},
    {LayoutList::LegendFontSize, "LEGEND Font Size :", " Font size of image legend "},
    {LayoutList::TitleColor, "SUBTITLE Font Color :", " Font color of 'SubTitle' "},
    {LayoutList::NavigationColor, "AUTO / STOP Font Color :", " Font color of 'Auto / Stop' "},
    {LayoutList::DisplayTimePerSlide, "DISPLAY INTERVAL :", " Font color of 'Auto / Stop' "},
};

// What a control writes into the status line when it gets the focus.
struct FocusHelp
{
    // Object name of the control, compared exactly, including the "(n)" suffix of the text boxes.
    const char* control;
    const char* text;
};

// A control not listed here leaves the status line as it is when it gains focus.
const FocusHelp kFocusHelp[] = {
    {"cmdCancel",
     " This Closes the php editor without saving the changes you may have made to the layout..."},
    {"cmdAccept", " This Saves the changes you have made to the slideshow and Closes the editor..."},
    {"cmdTestRunSlideshow",
     " This enables you to display the selected background for the images in the slideshow..."},
    {"cmbBackgroundGradient",
     " Sets Background Color Gradient the slideshow. Click 'Normal' / 'Reverse' to change."},
    {"cmbNumColumns", " Sets the Number (1-6) of Thumbnail Columns in left part of the slideshow..."},
    {"cmbDisplayTimePerSlide",
     " Sets the number of seconds each image is shown when slideshow is in Auto mode."},
    {"cmbTitleColor", " Sets Font Color of the SubTitle displayed below each image..."},
    {"cmbMaximumImgWidth", " Sets the Largest Width in pixels of the images and legends in the slideshow..."},
    {"cmbMaximumImgHeight", " Sets the Largest Height in pixels of the images in the slideshow..."},
    {"cmbLegendWidth", " Set the Width of the text field for the Legends of all images in the slideshow..."},
    {"cmbLegendFontSize", " Sets the Font Size of the Legends for the images in the slideshow..."},
    {"cmbNavigationColor",
     " Sets the Font Color for Auto/Stop in the upper right corner of the slideshow..."},
    {"cmbLegendColor", " Sets the Font Color of the Legends for the images in the slideshow..."},
    {"txtReplace(0)", " The slideshow title is placed in the <head>...</head> section of the html code..."},
    {"txtReplace(1)",
     " The sub title is placed below the images. The vertical position is set in maximum image height..."},
    {"txtReplace(2)",
     " Click the copyright character: \xC2\xA9 to ad/remove it at the begining of the copyright line..."},
    {"txtReplace(7)", " Note that activation this option require some manual editing of the html codes..."},
};

// Linear search over kFocusHelp; an unknown name gives an empty string, which focus_Changed takes
// to mean "no help".
QString FocusHelp_Text(const QString& control)
{
    for (const FocusHelp& help : kFocusHelp) {
        if (control == QLatin1String(help.control))
            return QString::fromUtf8(help.text);
    }
    return {};
}

// With a main window only its direct children are searched; without one, the first top-level
// frmPHP is taken. Returns null when there is none, and the caller then makes a new window.
frmPHP* LayoutEditor_Find(QWidget* mainWindow)
{
    if (mainWindow)
        return mainWindow->findChild<frmPHP*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* editor = qobject_cast<frmPHP*>(w))
            return editor;
    }
    return nullptr;
}

} // namespace

namespace {

// A drop-down of the designed width whose chosen text may be longer than
// the box: it ends in "…" rather than being cut off mid-letter. The list
// that drops down shows every choice whole.
class ChoiceBox final : public QComboBox
{
  public:
    using QComboBox::QComboBox;

  protected:
    // Draws the frame and arrow first, then the label with the shortened text, so the eliding
    // changes only the shown text, never the current item.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        // Width of the text field inside the frame, so the "…" lands before the arrow and not
        // under it.
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

} // namespace

frmPHP::frmPHP(AppState& app, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app)
{
    setObjectName(QStringLiteral("frmPHP"));
    setWindowTitle(QStringLiteral(" Edit Slideshow Layout"));
    // Closing deletes the window; the free functions below find it again each time instead of
    // keeping a pointer that could dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(TahomaFont(8.25));

    // Controls come before menus because refresh, called at the end of the constructor, uses both
    // m_lists and the protection actions.
    buildControls();
    buildMenus();

    // 7380 by 8460 twips, converted by tw; every control position below is laid out within this
    // size.
    m_client->setFixedSize(tw(7380), tw(8460));
    // The designed size is the window's only size, unless the screen is
    // smaller (a large scale factor): then the window fits the screen and its
    // controls scroll.
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("scrollPage"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus); // a tab onto a control out of sight scrolls to it
    area->setWidget(m_client);
    setCentralWidget(area);
    // The full window is the client plus the menu bar; as the maximum size it stops the window
    // from growing past the designed form.
    const QSize full(m_client->width(), m_client->height() + menuBar()->sizeHint().height());
    setMaximumSize(full);
    // The minimum is cut down to the room the screen gives; when it is cut, the scroll area shows
    // the rest.
    setMinimumSize(full.boundedTo(Window_RoomOnScreen(this)));
    resize(minimumSize());
    // A shrunken window is placed so its title bar stays on screen; a full-size one is centred on
    // the screen's available area.
    if (minimumSize() != full) {
        Window_PlaceOnScreen(this, QRect(), minimumSize()); // title bar on the screen
    } else if (const QScreen* s = screen()) {
        QRect frame = rect();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }

    // Connected before LayoutEditor_Load so any change it announces reaches the controls; refresh
    // is still called afterwards in case nothing was announced.
    connect(&m_app.layoutPreview, &LayoutPreview::changed, this, &frmPHP::refresh);
    LayoutEditor_Load(m_app);
    m_lblphpFilePath->setText(m_app.ss.phpFile);
    refresh();
    Window_FollowDesktop(this);
}

frmPHP::~frmPHP() = default;

void frmPHP::buildControls()
{
    // The client widget must exist first: every control below is its child or a child of its
    // panel.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    Palette_FixLight(m_client, QColor(0xF0, 0xF0, 0xF0));
    buildTextBoxes();
    buildListPanel();
    buildButtons();
}

// The path and the eight text boxes.
void frmPHP::buildTextBoxes()
{
    m_Label2 = new QLabel(QStringLiteral("FULL PATH :"), m_client);
    m_Label2->setObjectName(QStringLiteral("Label(2)"));
    m_Label2->setGeometry(twipsRect(120, 120, 1140, 255));
    m_lblphpFilePath = new QLabel(m_client);
    m_lblphpFilePath->setObjectName(QStringLiteral("lblphpFilePath"));
    m_lblphpFilePath->setGeometry(twipsRect(1260, 105, 6000, 285));
    m_lblphpFilePath->setFont(TahomaFont(9));
    Label_SetStyleColour(m_lblphpFilePath, QStringLiteral("#000080"));
    for (QLabel* l : {m_Label2, m_lblphpFilePath})
        l->setToolTip(QStringLiteral(" Full Path to the Slideshow "));

    // Labels sit 30 twips below their boxes so the caption text lines up with the box text.
    int top = 480;
    for (const TextBoxInfo& box : kTextBoxes) {
        auto* label = new QLabel(QString::fromLatin1(box.label), m_client);
        label->setObjectName(Control_IndexedName("lblReplace", box.index));
        label->setGeometry(twipsRect(120, top + 30, 2220, 255));
        if (box.labelTip)
            label->setToolTip(QString::fromLatin1(box.labelTip));
        m_txtLabels[box.index] = label;

        auto* edit = new QLineEdit(m_client);
        edit->setObjectName(Control_IndexedName("txtReplace", box.index));
        // Boxes with a note beside them leave it room.
        const bool withNote = box.index == 2 || box.index == 5 || box.index == 3;
        edit->setGeometry(twipsRect(2400, top, box.index == 2 ? 4380 : withNote ? 2880 : 4860, 315));
        edit->setReadOnly(!box.editable);
        edit->setToolTip(QString::fromLatin1(box.tip));
        if (box.grey)
            edit->setStyleSheet(QStringLiteral("color: #606060;"));
        // The filter gives focus help and status updates, and the double-click handling for every
        // box.
        edit->installEventFilter(this);
        const int index = box.index;
        // textEdited fires for user typing only, not for setText in refresh, so refresh never
        // writes a text back into app state.
        connect(edit, &QLineEdit::textEdited, this,
                [this, index](const QString& text) { txtReplace_Edited(index, text); });
        m_txtReplace[box.index] = edit;
        top += 360;
    }

    m_lblAddCopyright = new QLabel(QString(QChar(0x00A9)), m_client);
    m_lblAddCopyright->setObjectName(QStringLiteral("lblAddCopyright"));
    // Same row as text box 2 (the fourth row), raised 30 twips because the label is taller than a
    // box.
    m_lblAddCopyright->setGeometry(twipsRect(6900, 480 + 3 * 360 - 30, 360, 375));
    m_lblAddCopyright->setFont(TahomaFont(11.25, true));
    m_lblAddCopyright->setToolTip(QStringLiteral(" Add or Remove \u00A9  in front "));
    m_lblAddCopyright->setCursor(Qt::PointingHandCursor);
    m_lblAddCopyright->installEventFilter(this);

    m_lblSystemFolderType = new QLabel(QStringLiteral("Local Layout Folder"), m_client);
    m_lblSystemFolderType->setObjectName(QStringLiteral("lblSystemFolderType"));
    // Rows of text boxes 5 and 3, the fifth and sixth rows, beside their shortened boxes.
    m_lblSystemFolderType->setGeometry(twipsRect(5400, 480 + 4 * 360 + 30, 1900, 255));
    m_lblNumberColumns = new QLabel(QStringLiteral("Number of Columns"), m_client);
    m_lblNumberColumns->setObjectName(QStringLiteral("lblNumberColumns"));
    m_lblNumberColumns->setGeometry(twipsRect(5400, 480 + 5 * 360 + 30, 1900, 255));
    for (QLabel* l : {m_lblSystemFolderType, m_lblNumberColumns})
        Label_SetStyleColour(l, QStringLiteral("#808080"));
}

// The lists and the preview.
void frmPHP::buildListPanel()
{
    m_panelPHP = new QFrame(m_client);
    m_panelPHP->setObjectName(QStringLiteral("panelPHP"));
    m_panelPHP->setFrameShape(QFrame::StyledPanel);
    m_panelPHP->setGeometry(twipsRect(60, 3420, 7260, 4140));

    QFont bold = font();
    bold.setBold(true);
    for (const ListInfo& info : kLists) {
        // The arrays are indexed by list, not by row, so lookups elsewhere use LayoutList_Index as
        // well.
        const int i = LayoutList_Index(info.list);
        auto* label = new QLabel(QString::fromLatin1(info.label), m_panelPHP);
        // The caption's name is "lblCaption_" plus the list's object name without its first three
        // characters.
        label->setObjectName(QStringLiteral("lblCaption_") + LayoutList_Name(info.list).mid(3));
        label->setFont(bold);
        m_listLabels[i] = label;

        auto* combo = new ChoiceBox(m_panelPHP);
        combo->setObjectName(LayoutList_Name(info.list));
        combo->setToolTip(QString::fromLatin1(info.tip));
        combo->installEventFilter(this);
        // activated fires only on a user's choice, not on setCurrentIndex in refresh, so refresh
        // causes no new choice.
        connect(combo, &QComboBox::activated, this,
                [this, list = info.list](int r) { list_Activated(list, r); });
        m_lists[i] = combo;
    }
    m_listLabels[LayoutList_Index(LayoutList::LegendFontSize)]->setToolTip(
        QStringLiteral(" Note that font size of FileInfo is set in Preferences "));

    // The gradient row, row 3 of kLists, in twips.
    const int gradientY = 120 + 3 * 390;
    m_lblViewBackground = new QLabel(QStringLiteral("VIEW ALL"), m_panelPHP);
    m_lblViewBackground->setObjectName(QStringLiteral("lblViewBackground"));
    m_lblViewBackground->setFont(bold);
    Label_SetStyleColour(m_lblViewBackground, QStringLiteral("#0000FF"));
    m_lblViewBackground->setCursor(Qt::PointingHandCursor);
    m_lblViewBackground->setToolTip(LayoutEditor_GradientPageAddress(m_app));
    m_lblViewBackground->installEventFilter(this);
    m_lblBackgroundEnd = new QLabel(QStringLiteral(" ) :"), m_panelPHP);
    m_lblBackgroundEnd->setObjectName(QStringLiteral("lblBackgroundEnd"));
    m_lblBackgroundEnd->setFont(bold);

    const int intervalY = 120 + 9 * 390;
    m_lblSeconds = new QLabel(QStringLiteral("Seconds"), m_panelPHP);
    m_lblSeconds->setObjectName(QStringLiteral("lblSeconds"));

    // The captions were drawn for Tahoma; with a wider font the lists move
    // right so that no caption is cut, and end where they always did.
    QLabel* gradientCaption = m_listLabels[LayoutList_Index(LayoutList::BackgroundGradient)];
    // The gradient caption is three labels side by side ("BACKGROUND (", "VIEW ALL", " ) :"), so
    // its width is their sum.
    const int gradientCaptionWidth = gradientCaption->sizeHint().width() +
                                     m_lblViewBackground->sizeHint().width() +
                                     m_lblBackgroundEnd->sizeHint().width();
    int captionWidth = gradientCaptionWidth;
    for (const QLabel* label : m_listLabels)
        captionWidth = std::max(captionWidth, label->sizeHint().width());
    // The lists start at 2400 twips or, if wider, after the widest caption plus a 4-pixel gap;
    // their right edge stays at 5760. Example: with tw(120) = 8 and a 220-pixel caption, lists
    // begin at the greater of tw(2400) and 232.
    const int listLeft = std::max(tw(2400), tw(120) + captionWidth + 4);
    const int listRight = tw(5760);
    for (int r = 0; r < kLayoutListCount; ++r) {
        const LayoutList list = kLists[r].list;
        const int y = tw(120 + r * 390);
        QComboBox* combo = m_lists[LayoutList_Index(list)];
        // The interval list is 900 twips wide, leaving room for "Seconds", which sits 990 twips
        // right of listLeft.
        const int width = list == LayoutList::DisplayTimePerSlide ? tw(900) : listRight - listLeft;
        combo->setGeometry(listLeft, y, width, tw(315));
        // The gradient caption is skipped here and placed below as three labels at their natural
        // widths.
        if (list != LayoutList::BackgroundGradient)
            m_listLabels[LayoutList_Index(list)]->setGeometry(tw(120), y + tw(30), listLeft - tw(120),
                                                              tw(255));
    }
    const int captionTop = tw(gradientY + 30);
    gradientCaption->setGeometry(QRect(QPoint(tw(120), captionTop), gradientCaption->sizeHint()));
    m_lblViewBackground->setGeometry(
        QRect(QPoint(gradientCaption->geometry().right() + 1, captionTop), m_lblViewBackground->sizeHint()));
    m_lblBackgroundEnd->setGeometry(QRect(QPoint(m_lblViewBackground->geometry().right() + 1, captionTop),
                                          m_lblBackgroundEnd->sizeHint()));
    m_lblSeconds->setGeometry(listLeft + tw(990), tw(intervalY + 30), tw(900), tw(255));

    // The preview, with the direction toggle below it.
    m_ImgGradient = new LayoutPreviewWidget(m_app.layoutPreview, PreviewPlace::Editor, m_panelPHP);
    m_ImgGradient->setGeometry(twipsRect(5880, 120, 1155, 1605));
    m_ImgGradient->setFocusPolicy(Qt::ClickFocus);
    // A click on part of the preview moves focus to the list that sets that part.
    connect(m_ImgGradient, &LayoutPreviewWidget::elementClicked, this, &frmPHP::previewClicked);

    m_lblRightArrows = new QLabel(QStringLiteral("\u25C4\u25BA"), m_panelPHP);
    m_lblRightArrows->setObjectName(QStringLiteral("lblRightArrows"));
    m_lblRightArrows->setGeometry(twipsRect(5880, 1800, 360, 285));
    m_lblReverseGradient = new QLabel(QStringLiteral("Normal"), m_panelPHP);
    m_lblReverseGradient->setObjectName(QStringLiteral("lblReverseGradient"));
    m_lblReverseGradient->setFont(Font_Of(QStringLiteral("Arial"), 9.75, true));
    m_lblReverseGradient->setGeometry(twipsRect(6270, 1800, 900, 285));
    // Both labels toggle the gradient direction through the event filter on a left press.
    for (QLabel* l : {m_lblRightArrows, m_lblReverseGradient}) {
        l->setToolTip(QStringLiteral(" Toggles between Normal and Reverse gradient "));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
}

// The status line and the buttons.
void frmPHP::buildButtons()
{
    m_InfoLine = new QLabel(m_client);
    m_InfoLine->setObjectName(QStringLiteral("InfoLine"));
    m_InfoLine->setFrameShape(QFrame::Panel);
    m_InfoLine->setFrameShadow(QFrame::Sunken);
    m_InfoLine->setGeometry(twipsRect(60, 7620, 7260, 285));

    // "&&" shows one ampersand; this button has no clicked connection, since saving happens in the
    // event filter on release.
    m_cmdAccept = new QPushButton(QStringLiteral("Save && Close"), m_client);
    m_cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    m_cmdAccept->setToolTip(QStringLiteral(" Implement changes in the LOCAL System Folder (_layout) "));
    m_cmdAccept->setStyleSheet(QStringLiteral("background-color: #FFCACA;"));
    m_cmdAccept->setGeometry(twipsRect(4200, 7980, 1500, 405));
    // With auto-default off, Enter on another control never presses these buttons.
    m_cmdAccept->setAutoDefault(false);
    m_cmdCancel = new QPushButton(QStringLiteral("Exit"), m_client);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setToolTip(QStringLiteral(" Cancel changes and close without saving "));
    m_cmdCancel->setStyleSheet(QStringLiteral("background-color: #D8FAFA;"));
    m_cmdCancel->setGeometry(twipsRect(5820, 7980, 1500, 405));
    m_cmdCancel->setAutoDefault(false);
    m_cmdTestRunSlideshow = new QPushButton(QStringLiteral("Preview Slideshow"), m_client);
    m_cmdTestRunSlideshow->setObjectName(QStringLiteral("cmdTestRunSlideshow"));
    m_cmdTestRunSlideshow->setToolTip(QStringLiteral(" NB! Does NOT reflect other settings "));
    m_cmdTestRunSlideshow->setStyleSheet(QStringLiteral("background-color: #D8FAFA;"));
    m_cmdTestRunSlideshow->setGeometry(twipsRect(2520, 7980, 1560, 405));
    m_cmdTestRunSlideshow->setAutoDefault(false);
    connect(m_cmdTestRunSlideshow, &QPushButton::clicked, this, &frmPHP::testRunSlideshow_Click);
    for (QPushButton* b : {m_cmdAccept, m_cmdCancel, m_cmdTestRunSlideshow})
        b->installEventFilter(this);
    // "Save && Close" acts when the mouse button is let go over it (see the
    // event filter); its click, by keyboard too, does nothing, so that Enter
    // cannot save by accident. "Exit" acts on release alike.
    connect(m_cmdCancel, &QPushButton::released, this, &frmPHP::exitEditor);

    // "Show Image Info" opens the image properties window and becomes "Exit
    // Image Info", which closes it; it acts as the mouse button goes down.
    m_cmdImageInfo = new QPushButton(QStringLiteral("Show Image Info"), m_client);
    m_cmdImageInfo->setObjectName(QStringLiteral("cmdImageInfo"));
    m_cmdImageInfo->setToolTip(QStringLiteral(" Show Height and Width of all images in slideshow "));
    m_cmdImageInfo->setStyleSheet(QStringLiteral("background-color: #D8FAFA;"));
    m_cmdImageInfo->setGeometry(twipsRect(960, 7980, 1500, 405));
    m_cmdImageInfo->setAutoDefault(false);
    // pressed, not clicked: the window opens or closes as the mouse goes down.
    connect(m_cmdImageInfo, &QPushButton::pressed, this, &frmPHP::cmdImageInfo_Press);
    // Pressing Exit first closes the image info window; the release then closes the editor itself.
    connect(m_cmdCancel, &QPushButton::pressed, this, [this] {
        if (m_imageInfo)
            m_imageInfo->close();
    });
}

// Toggles: a second press closes the open window instead of making another.
void frmPHP::cmdImageInfo_Press()
{
    if (m_imageInfo) {
        m_imageInfo->close(); // its closing puts the caption back
        return;
    }
    m_cmdImageInfo->setText(QStringLiteral("Exit Image Info"));
    // Parented to the editor, so it goes when the editor is deleted.
    m_imageInfo = new frmImageInfo(m_app, this);
    // The caption goes back on every close, whether by this button, by Exit, or by the window's
    // own close.
    connect(m_imageInfo, &frmImageInfo::closing, this, [this] {
        m_cmdImageInfo->setText(QStringLiteral("Show Image Info"));
        m_cmdImageInfo->setFocus();
    });
    m_imageInfo->show();
}

void frmPHP::buildMenus()
{
    QMenu* functions = menuBar()->addMenu(QStringLiteral("Functions"));
    functions->setObjectName(QStringLiteral("m_functions"));
    m_saveChangesAndClose = functions->addAction(QStringLiteral("Save Changes and Close"));
    m_saveChangesAndClose->setObjectName(QStringLiteral("m_saveChangesAndClose"));
    functions->addSeparator();
    m_closeWithoutSaving = functions->addAction(QStringLiteral("Close Without Saving"));
    m_closeWithoutSaving->setObjectName(QStringLiteral("m_closeWithoutSaving"));

    QMenu* protection = menuBar()->addMenu(QStringLiteral("Protection"));
    protection->setObjectName(QStringLiteral("m_protection"));
    m_protect = protection->addAction(QStringLiteral("Protect PHP File"));
    m_protect->setObjectName(QStringLiteral("m_protect"));
    m_unprotect = protection->addAction(QStringLiteral("Unprotect PHP File"));
    m_unprotect->setObjectName(QStringLiteral("m_unprotect"));

    m_preferences = menuBar()->addAction(QStringLiteral("Preferences"));
    m_preferences->setObjectName(QStringLiteral("m_preferences"));
    m_help = menuBar()->addAction(QStringLiteral("Help"));
    m_help->setObjectName(QStringLiteral("m_help"));

    // The menu item saves and closes as the button does: a menu command is a
    // deliberate choice, unlike Enter landing on the button.
    connect(m_saveChangesAndClose, &QAction::triggered, this, &frmPHP::saveAndClose);
    // Closes the window directly, without calling LayoutEditor_Exit as the Exit button does.
    connect(m_closeWithoutSaving, &QAction::triggered, this, &QWidget::close);
    connect(m_protect, &QAction::triggered, this, &frmPHP::protect_Click);
    connect(m_unprotect, &QAction::triggered, this, &frmPHP::unprotect_Click);
    connect(m_preferences, &QAction::triggered, this, &frmPHP::preferences_Click);
    connect(m_help, &QAction::triggered, this, &frmPHP::help_Click);
}

// Syncs the controls to app state; called on every changed signal, so it only touches what
// differs.
void frmPHP::refresh()
{
    const LayoutPreview& model = m_app.layoutPreview;
    for (int i = 0; i < kLayoutListCount; ++i) {
        QComboBox* combo = m_lists[i];
        const QList<QString>& rows = model.rows[i];
        // Rebuilding only on a different row list keeps an open drop-down and its highlighted row
        // undisturbed.
        bool same = combo->count() == rows.size();
        for (int r = 0; same && r < rows.size(); ++r)
            same = combo->itemText(r) == rows.at(r);
        if (!same) {
            // Blocking signals stops clear and addItems from reporting index changes as user
            // choices.
            const QSignalBlocker block(combo);
            combo->clear();
            combo->addItems(rows);
            // The list is narrower than its rows; the open list shows them
            // whole. Measured from the texts: a view that was never shown
            // has no size hints yet.
            const QFontMetrics metrics = combo->view()->fontMetrics();
            int widest = 0;
            for (const QString& row : rows)
                widest = std::max(widest, metrics.horizontalAdvance(row));
            // Minimum popup width is widest text + scroll bar + 24 pixels of margin, so every row
            // shows whole even when the box is narrower.
            combo->view()->setMinimumWidth(widest + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                           24);
        }
        // The selection is set separately: it can change while the rows stay the same.
        if (combo->currentIndex() != model.selected[i]) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(model.selected[i]);
        }
    }

    // Only a box whose text differs is set, so a box the user is typing in keeps its cursor and
    // undo history: the edit was already stored and compares equal.
    for (int i = 0; i < 8; ++i) {
        if (m_txtReplace[i]->text() != m_app.frmPHP.txtReplace[i]) {
            m_txtReplace[i]->setText(m_app.frmPHP.txtReplace[i]);
            // Long texts show their start rather than their end.
            m_txtReplace[i]->setCursorPosition(0);
        }
    }
    // Box 7's colour shows protection state; this replaces its grey style sheet on every refresh.
    m_txtReplace[7]->setStyleSheet(QStringLiteral("color: %1;").arg(m_app.frmPHP.protectionColour));
    m_protect->setEnabled(m_app.frmPHP.protectEnabled);
    m_unprotect->setEnabled(m_app.frmPHP.unprotectEnabled);

    m_ImgGradient->refresh();
    const LayoutPreviewLook& look = model.look;
    m_lblReverseGradient->setText(look.reverseText);
    Label_SetStyleColour(m_lblReverseGradient, look.reverseColour);

    m_InfoLine->setText(model.infoText);
}

// Also the path LayoutEditor_ShowAndFocus takes to put focus on a list.
void frmPHP::previewClicked(LayoutList list)
{
    if (QComboBox* combo = m_lists[LayoutList_Index(list)])
        combo->setFocus(Qt::MouseFocusReason);
}

// Each activation rereads the PHP file path, puts focus on the preview and lets
// LayoutEditor_Activate update the state; the event still goes on to QMainWindow.
bool frmPHP::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        m_lblphpFilePath->setText(m_app.ss.phpFile);
        m_ImgGradient->setFocus(Qt::ActiveWindowFocusReason);
        LayoutEditor_Activate(m_app);
    }
    return QMainWindow::event(event);
}

bool frmPHP::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        focus_Changed(watched, true);
        break;
    case QEvent::FocusOut:
        focus_Changed(watched, false);
        break;
    // Key presses on the drop-down lists are filtered here; other controls pass through.
    case QEvent::KeyPress: {
        // The lists take choices from their rows only: typed characters go,
        // keys that move the focus or the row stay.
        auto* combo = qobject_cast<QComboBox*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Non-lists, keys without text (arrows, Page Up) and Tab or Backtab pass through.
        if (!combo || key->text().isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            break;
        // The interval list still takes typed keys but puts its help in the status line.
        if (combo == m_lists[LayoutList_Index(LayoutList::DisplayTimePerSlide)]) {
            m_app.layoutPreview.infoText =
                QStringLiteral(" Sets the number of seconds each image is shown in Auto mode.");
            m_app.layoutPreview.notify();
            break;
        }
        // Typed characters on other lists are swallowed, so typing cannot pick a row.
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // A double click on the protection box toggles protection and is consumed, so the text is
        // not selected.
        if (watched == m_txtReplace[7]) {
            Protection_DoubleClick(m_app);
            return true;
        }
        // A double click on any other box selects its whole text.
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            edit->selectAll();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left release inside the button saves, as with a normal click; releasing outside
        // cancels.
        if (watched == m_cmdAccept && mouse->button() == Qt::LeftButton &&
            m_cmdAccept->rect().contains(mouse->position().toPoint())) {
            // Let the button finish its own release first; the window is gone after this.
            QMetaObject::invokeMethod(this, &frmPHP::saveAndClose, Qt::QueuedConnection);
        }
        // The release still reaches the button so it can draw itself raised again.
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        if (watched == m_lblAddCopyright) {
            CopyrightSign_Click(m_app);
            return true;
        }
        // Focus moves to the gradient list first, so the status line and preview refer to it
        // during the toggle.
        if (watched == m_lblReverseGradient || watched == m_lblRightArrows) {
            m_lists[LayoutList_Index(LayoutList::BackgroundGradient)]->setFocus(Qt::MouseFocusReason);
            GradientDirection_Toggle(m_app);
            return true;
        }
        if (watched == m_lblViewBackground) {
            viewBackground_Click();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Gaining focus shows the control's help, if any; losing focus from a list, a text box or one of
// the three buttons shows the gradient status. Either way notify runs refresh.
void frmPHP::focus_Changed(QObject* control, bool gained)
{
    const QString name = control->objectName();
    LayoutPreview& model = m_app.layoutPreview;
    if (gained) {
        const QString help = FocusHelp_Text(name);
        if (help.isEmpty())
            return;
        model.infoText = help;
    } else {
        // Losing focus elsewhere, such as from a label or the preview, leaves the status line
        // alone.
        const bool namesGradient = qobject_cast<QComboBox*>(control) || qobject_cast<QLineEdit*>(control) ||
                                   control == m_cmdAccept || control == m_cmdCancel ||
                                   control == m_cmdTestRunSlideshow;
        if (!namesGradient)
            return;
        model.infoText = LayoutEditor_GradientStatus(m_app);
    }
    model.notify();
}

void frmPHP::list_Activated(LayoutList list, int row)
{
    // The choice goes to app state; the controls follow when the preview announces a change.
    LayoutList_Choose(m_app, list, row);
}

void frmPHP::txtReplace_Edited(int index, const QString& text)
{
    // Stores the text without notifying, so typing triggers no refresh.
    m_app.frmPHP.txtReplace[index] = text;
}

void frmPHP::saveAndClose()
{
    // Saves before closing; close then deletes the window.
    LayoutEditor_SaveAndClose(m_app);
    close();
}

void frmPHP::exitEditor()
{
    LayoutEditor_Exit(m_app);
    close();
}

void frmPHP::testRunSlideshow_Click()
{
    // Refreshes afterwards so the status line and preview show what the preview run changed.
    LayoutEditor_PreviewSlideshow(m_app);
    refresh();
}

void frmPHP::protect_Click()
{
    PHPFile_Protect(m_app);
}

void frmPHP::unprotect_Click()
{
    PHPFile_Unprotect(m_app);
}

void frmPHP::preferences_Click()
{
    // The preferences window is made once, parented to the editor's parent so it is not deleted
    // with the editor.
    if (!m_pref)
        m_pref = new frmPref(m_app, parentWidget());
    m_pref->show();
    m_pref->raise();
    m_pref->activateWindow();
}

void frmPHP::help_Click()
{
    // Raised first so the message appears over the editor.
    raise();
    activateWindow();
    m_app.prompter.inform(
        Prompter::Icon::Information, QStringLiteral(" ABOUT SYSTEM FILES !"),
        QStringLiteral(
            "The layout of each Slideshow is controlled by files contained in a local System Folder:  "
            "'/_layout/'  located in the folder.\r\n\r\nSetting Protected = ON requires a 'login.txt' and a "
            "'login.php' file - and protects the slideshow by a password."));
}

void frmPHP::viewBackground_Click()
{
    const QString address = LayoutEditor_GradientPageAddress(m_app);
    // A local page by its path, or a web address; nothing else is handed on.
    QUrl url = QFileInfo(address).isAbsolute() ? QUrl::fromLocalFile(address) : QUrl(address);
    const QString scheme = url.scheme().toLower();
    // Only file, http and https are opened; any other scheme returns without doing anything.
    if (scheme != QLatin1String("file") && scheme != QLatin1String("http") &&
        scheme != QLatin1String("https"))
        return;
    QDesktopServices::openUrl(url);
}

// --- Opening and closing from the main window ---------------------------------------

frmPHP* LayoutEditor_Show(AppState& app, QWidget* mainWindow)
{
    // Reuses an open editor rather than opening a second one.
    frmPHP* editor = LayoutEditor_Find(mainWindow);
    if (!editor)
        editor = new frmPHP(app, mainWindow);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

void LayoutEditor_ShowAndFocus(AppState& app, QWidget* mainWindow, LayoutList list)
{
    // Opens or raises the editor, then focuses the given list as a preview click would.
    LayoutEditor_Show(app, mainWindow)->previewClicked(list);
}

void LayoutEditor_Close(QWidget* mainWindow)
{
    // Does nothing when no editor is open.
    if (frmPHP* editor = LayoutEditor_Find(mainWindow))
        editor->close();
}

void LayoutEditor_InstallHooks(AppState& app, QWidget* mainWindow)
{
    // The main window is the connection context, so these hooks end when it is destroyed; app is
    // captured by reference and must outlive the main window.
    QObject::connect(&app.session, &AppSession::layoutChoicesRefreshRequested, mainWindow,
                     [&app] { LayoutChoices_Refresh(app); });
    QObject::connect(&app.session, &AppSession::layoutEditorRequested, mainWindow,
                     [&app, mainWindow] { LayoutEditor_Show(app, mainWindow); });
}
