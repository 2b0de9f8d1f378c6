/*
 * The insert options dialog: it builds its controls in code, opens with the stored position and
 * order, and shows where the new images will go. The constructor builds the controls, checks the
 * stored choice and fills in the counts, then calls refresh(). Every check box, arrow or action
 * button calls optionClicked, moveClicked or actionClicked, and the first two end in refresh().
 * refresh() reads the boxes and asks InsertPoint_Show for the point, which showPoint draws.
 * insertInfoShow then moves four of the 24 numbered boxes onto the bar. Only actionClicked sets
 * m_mayClose, so only the two buttons can close the window.
 */
#include "slideshow/frmInsertOptions.h"

#include "app/appstate.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "base/helpers.h"
#include "base/settings.h"
#include "images/thumbnailgrid.h"
#include "legends/frmImg.h"
#include "legends/guilegendlook.h"
#include "legends/guipicture.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kDarkGreen = QStringLiteral("#004000");

// The numbered boxes: where each group of four stands on the bar, in twips.
constexpr int kOffBar = 8700; // beyond the window's right edge
// The window is wider than its first design, so that the option texts, the
// arrows and the pictures each have their own room.
constexpr int kOnBar = 5400;
constexpr int kWindowWidth = 8400;
constexpr int kPictureLeft = 392;
constexpr int kGroupTop[3] = {120, 1680, 3240}; // in front, MID, behind

// The label is made a child of parent, so the dialog owns it and no one deletes it by hand.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

} // namespace

frmInsertOptions::frmInsertOptions(AppState& app, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app)
{
    setObjectName(QStringLiteral("frmInsertOptions"));
    setWindowTitle(QStringLiteral(" Add Images to Slideshow"));
    setModal(true);
    Widget_SetBackground(this, QStringLiteral("#F0F0F0"));
    setFont(Font_Of(QStringLiteral("Tahoma"), 8.25));
    setFixedSize(tw(kWindowWidth), tw(4335));
    buildControls();

    // Opening: the stored choice, the insert point at the first selected entry.
    m_choice.position = Settings_Number(m_app, SettingKey::AddToJavaScriptInsertType);
    m_choice.order = Settings_Number(m_app, SettingKey::AddToJavaScriptSortOrder);
    // The insert point starts at the first selected entry of List1 and is changed only by
    // moveClicked.
    m_currentInsertIndex = JavaList_FirstSelected(m_app.List1);
    if (m_choice.position >= 0 && m_choice.position <= 2)
        m_chkInsertOptions[m_choice.position]->setChecked(true);
    if (m_choice.order >= 0 && m_choice.order <= 1)
        m_chkInsertOptions[m_choice.order + 3]->setChecked(true);

    const InsertStatistics stats = InsertStatistics_Get(m_app.File1, m_app.List1);
    const bool already = stats.already > 0;
    // The second row appears only when some selected files are already in the slideshow. Its text
    // replaces the shorter caption set in buildControls.
    m_lblFilesSelected[1]->setVisible(already);
    m_lblNumSelImageFiles[1]->setVisible(already);
    m_lblFilesSelected[1]->setText(QStringLiteral("Selected image files already present in JavaScript ="));
    m_lblNumSelImageFiles[1]->setText(QString::number(stats.already));
    m_lblNumSelImageFiles[0]->setText(stats.text);
    for (QLabel* label : {m_lblFilesSelected[0], m_lblNumSelImageFiles[0]})
        Label_SetTextColour(label, stats.colour);
    refresh();

    // Centred on the primary screen's free area. Without a screen it stays where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    Window_FollowDesktop(this);
}

void frmInsertOptions::buildControls()
{
    auto* heading =
        MakeLabel(this, QStringLiteral("Label(0)"),
                  QStringLiteral("Position and Sort Order for New Images :"), QRect(8, 6, 290, 18));
    heading->setFont(Font_Of(QStringLiteral("Verdana"), 8.25, true));

    const char* options[5] = {"ADD IN FRONT of the current JavaScript  -  IN FRONT",
                              "ADD BEHIND the current JavaScript  -  BEHIND",
                              "ADD BEFORE first selected image in JavaScript  -  MID",
                              "Added files SORTED in ASCENDING order: [1-2-3-4]",
                              "Added files SORTED in DESCENDING order: [4-3-2-1]"};
    for (int i = 0; i < 5; ++i) {
        m_chkInsertOptions[i] = new QCheckBox(QString::fromLatin1(options[i]), this);
        m_chkInsertOptions[i]->setObjectName(Control_IndexedName("chkInsertOptions", i));
        // The order group sits 8 pixels lower to set it apart: rows 0-2 stand at 26, 46 and 66,
        // rows 3 and 4 at 94 and 114.
        m_chkInsertOptions[i]->setGeometry(8, 26 + i * 20 + (i >= 3 ? 8 : 0), 300, 20);
        // clicked is raised only by the user, not by setChecked, so the unchecking in
        // optionClicked and the constructor's checks do not call back in here.
        connect(m_chkInsertOptions[i], &QCheckBox::clicked, this, [this, i] { optionClicked(i); });
    }

    auto* info = MakeLabel(this, Control_IndexedName("lblInsertInfo", 3), QStringLiteral("Insert Info :"),
                           QRect(8, 138, 200, 18));
    info->setFont(Font_Of(QStringLiteral("Verdana"), 8.25, true));
    m_lblInsertInfo[3] = info;
    m_lblFilesSelected[0] =
        MakeLabel(this, Control_IndexedName("lblFilesSelected", 0),
                  QStringLiteral("Selected images to be inserted ="), QRect(8, 158, 186, 18));
    m_lblNumSelImageFiles[0] = MakeLabel(this, Control_IndexedName("lblNumSelImageFiles", 0),
                                         QStringLiteral("?"), QRect(196, 158, 112, 18));
    m_lblFilesSelected[1] =
        MakeLabel(this, Control_IndexedName("lblFilesSelected", 1),
                  QStringLiteral("Selected images already in Slideshow ="), QRect(8, 178, 276, 18));
    m_lblNumSelImageFiles[1] = MakeLabel(this, Control_IndexedName("lblNumSelImageFiles", 1),
                                         QStringLiteral("?"), QRect(284, 178, 24, 18));

    // The green bar stands for the Java file list. It starts 5 pixels left of where insertInfoShow
    // puts the boxes, so they sit on it.
    m_lblMainInfo =
        MakeLabel(this, QStringLiteral("lblMainInfo"), QString(), QRect(tw(kOnBar) - 5, 4, 24, 281));
    Widget_SetBackground(m_lblMainInfo, QStringLiteral("#008000"));

    // m_lblInfo[0] stays unused so the boxes keep their indexes 1-24. All start off the bar and
    // are moved on by insertInfoShow.
    for (int i = 1; i <= 24; ++i) {
        const int inGroup = (i - 1) % 4;
        const int group = ((i - 1) / 4) % 3; // 0 front, 1 MID, 2 behind
        const bool descending = i > 12;
        // Boxes 1-12 read 1-2-3-4 and boxes 13-24 read 4-3-2-1. For example, i = 14 has inGroup 1
        // and group 0, so it shows "3" in the in-front group.
        auto* box = MakeLabel(this, Control_IndexedName("lblInfo", i),
                              QString::number(descending ? 4 - inGroup : inGroup + 1),
                              QRect(tw(kOffBar), tw(kGroupTop[group] + inGroup * 240), tw(210), tw(255)));
        box->setAlignment(Qt::AlignCenter);
        box->setFont(Font_Of(QStringLiteral("Tahoma"), 8.25, true));
        Widget_SetBackground(box, QStringLiteral("#FF0000"));
        Label_SetTextColour(box, QStringLiteral("#FFFFFF"));
        m_lblInfo[i] = box;
    }

    const QFont words = Font_Of(QStringLiteral("Arial"), 12, true);
    const char* captions[3] = {"ADD IN FRONT", "ADD BEHIND", "INSERT MID"};
    const QRect places[3] = {QRect(kPictureLeft, 54, tw(2430), 24), QRect(kPictureLeft, 204, tw(2430), 24),
                             QRect(176, 236, 100, 24)};
    for (int i = 0; i < 3; ++i) {
        m_lblInsertInfo[i] = MakeLabel(this, Control_IndexedName("lblInsertInfo", i),
                                       QString::fromLatin1(captions[i]), places[i]);
        m_lblInsertInfo[i]->setFont(words);
        m_lblInsertInfo[i]->setAlignment(Qt::AlignCenter);
        Label_SetTextColour(m_lblInsertInfo[i], kDarkGreen);
    }
    // From the words up to the insert point in the middle of the bar.
    m_vLine2 = new QFrame(this);
    m_vLine2->setObjectName(QStringLiteral("vLine2"));
    m_vLine2->setGeometry(340, 146, 3, 103);
    m_hLine2 = new QFrame(this);
    m_hLine2->setObjectName(QStringLiteral("hLine2"));
    m_hLine2->setGeometry(278, 246, 65, 3);
    for (QFrame* line : {m_vLine2, m_hLine2})
        Widget_SetBackground(line, kDarkGreen);
    m_lblArrow2 =
        MakeLabel(this, QStringLiteral("lblArrow2"), QStringLiteral("\u25B6"), QRect(340, 137, 14, 18));
    Label_SetTextColour(m_lblArrow2, kDarkGreen);

    for (int i = 0; i < 2; ++i) {
        m_imgInsert[i] = new PictureBox(this);
        m_imgInsert[i]->setObjectName(Control_IndexedName("imgInsert", i));
        m_imgInsert[i]->setGeometry(kPictureLeft, i == 0 ? 4 : 150, tw(2430), tw(1980));
        // The caption lies over the bottom 18 pixels of its picture. showPoint raises it after
        // each load so the picture does not cover it.
        m_lblSelImage[i] =
            MakeLabel(this, Control_IndexedName("lblSelImage", i), QString(),
                      QRect(kPictureLeft, i == 0 ? 4 + tw(1980) - 18 : 150 + tw(1980) - 18, tw(2430), 18));
        m_lblSelImage[i]->setAlignment(Qt::AlignCenter);
        Widget_SetBackground(m_lblSelImage[i], QStringLiteral("#CFE2F9"));
    }

    m_cmdMove[0] = LegendButton_Make(this, Control_IndexedName("cmdMove", 0), QStringLiteral("\u25B2"),
                                     QStringLiteral(" Move insert point UP "), QStringLiteral("#CFE2F9"),
                                     QRect(312, 104, 24, 22));
    m_cmdMove[1] = LegendButton_Make(this, Control_IndexedName("cmdMove", 1), QStringLiteral("\u25BC"),
                                     QStringLiteral(" Move insert point DOWN "), QStringLiteral("#CFE2F9"),
                                     QRect(312, 162, 24, 22));
    for (int i = 0; i < 2; ++i)
        connect(m_cmdMove[i], &QPushButton::clicked, this, [this, i] { moveClicked(i); });

    m_cmdAction[0] =
        LegendButton_Make(this, Control_IndexedName("cmdAction", 0), QStringLiteral("Insert New Images Now"),
                          QString(), QStringLiteral("#D8FAFA"), QRect(8, 230, 160, 24));
    m_cmdAction[1] =
        LegendButton_Make(this, Control_IndexedName("cmdAction", 1), QStringLiteral("Exit Without Inserting"),
                          QString(), QStringLiteral("#D8FAFA"), QRect(8, 260, 160, 24));
    for (int i = 0; i < 2; ++i)
        connect(m_cmdAction[i], &QPushButton::clicked, this, [this, i] { actionClicked(i); });
}

void frmInsertOptions::insertInfoShow(int position, bool descending)
{
    // Every box goes back off the bar first, so only the four chosen ones are ever shown.
    for (int i = 1; i <= 24; ++i) {
        m_lblInfo[i]->move(tw(kOffBar), m_lblInfo[i]->y());
        m_lblInfo[i]->hide();
    }
    // -1 leaves all boxes hidden. Otherwise boxes m_shownBox to m_shownBox+3 are shown, so the
    // first box must be no more than 21.
    m_shownBox = InsertInfo_FirstBox(position, descending);
    if (m_shownBox < 0)
        return;
    for (int i = m_shownBox; i < m_shownBox + 4; ++i) {
        m_lblInfo[i]->move(tw(kOnBar), m_lblInfo[i]->y());
        m_lblInfo[i]->show();
        m_lblInfo[i]->raise();
    }
}

void frmInsertOptions::showPoint(const InsertPointView& view)
{
    for (QPushButton* b : m_cmdMove)
        b->setVisible(view.moveButtons);
    m_lblInsertInfo[0]->setVisible(view.addInFront);
    m_lblInsertInfo[1]->setVisible(view.addBehind);
    m_lblInsertInfo[2]->setVisible(view.insertMid);
    m_hLine2->setVisible(view.insertMid);
    m_vLine2->setVisible(view.insertMid);
    m_lblArrow2->setVisible(view.insertMid);
    // An empty name hides that picture and its caption, for example the upper one when the point
    // is at the top of the list.
    const QString files[2] = {view.upperFile, view.lowerFile};
    for (int i = 0; i < 2; ++i) {
        const bool shown = !files[i].isEmpty();
        m_imgInsert[i]->setVisible(shown);
        m_lblSelImage[i]->setVisible(shown);
        if (!shown)
            continue;
        m_lblSelImage[i]->setText(InsertPoint_Label(files[i]));
        // A missing file leaves the picture empty.
        m_imgInsert[i]->load(m_app.File1.path() + u'/' + files[i]);
        m_lblSelImage[i]->raise();
    }
    // The choice carries the point last shown, so actionClicked needs no further step to record
    // it.
    m_choice.insertIndex = view.insertIndex;
}

void frmInsertOptions::refresh()
{
    // Descending only when box 4 alone of the pair is checked: with both or neither checked the
    // bar shows ascending.
    const bool descending = !m_chkInsertOptions[3]->isChecked() && m_chkInsertOptions[4]->isChecked();
    // With no position box checked the view is drawn as in front.
    int position = InsertInFront;
    if (m_chkInsertOptions[0]->isChecked())
        position = InsertInFront;
    else if (m_chkInsertOptions[1]->isChecked())
        position = InsertBehind;
    else if (m_chkInsertOptions[2]->isChecked())
        position = InsertMid;
    showPoint(InsertPoint_Show(m_app.List1, position, m_currentInsertIndex));
    insertInfoShow(position, descending);
}

void frmInsertOptions::optionClicked(int index)
{
    // Each group is a pair of radio buttons that may also be left with none.
    const bool checked = m_chkInsertOptions[index]->isChecked();
    // Each group behaves as radio buttons that allow none. Clicking box 1 while box 0 is checked
    // leaves only box 1 checked, and clicking box 1 again leaves the group empty.
    const int first = index <= 2 ? 0 : 3;
    const int last = index <= 2 ? 2 : 4;
    for (int i = first; i <= last; ++i)
        m_chkInsertOptions[i]->setChecked(i == index && checked);
    m_lblFilesSelected[0]->show();
    m_lblNumSelImageFiles[0]->show();
    refresh();
}

void frmInsertOptions::moveClicked(int index)
{
    // InsertPoint_Move gives the new index for up (0) or down (1). refresh then draws it.
    m_currentInsertIndex = InsertPoint_Move(m_app.List1, index == 0);
    refresh();
}

void frmInsertOptions::actionClicked(int index)
{
    if (index == 0) {
        // A group with nothing checked keeps the position or order loaded at opening.
        for (int i = 0; i <= 2; ++i) {
            if (m_chkInsertOptions[i]->isChecked()) {
                m_choice.position = i;
                break;
            }
        }
        if (m_chkInsertOptions[3]->isChecked())
            m_choice.order = InsertAscending;
        else if (m_chkInsertOptions[4]->isChecked())
            m_choice.order = InsertDescending;
        m_choice.cancelled = false;
    } else {
        // On exit m_choice.position and order still hold the values loaded at opening, so the
        // settings below are written back unchanged.
        m_choice.cancelled = true;
    }
    Settings_SetNumber(m_app, SettingKey::AddToJavaScriptInsertType, m_choice.position);
    Settings_SetNumber(m_app, SettingKey::AddToJavaScriptSortOrder, m_choice.order);
    // Set before closing, because reject() and closeEvent refuse to close while it is false.
    m_mayClose = true;
    if (index == 0)
        accept();
    else
        done(QDialog::Rejected);
}

void frmInsertOptions::reject()
{
    // Escape does not close the window: only its two buttons do.
    if (m_mayClose)
        QDialog::reject();
}

void frmInsertOptions::closeEvent(QCloseEvent* event)
{
    // The title bar's close request is refused until a button has set m_mayClose.
    if (!m_mayClose) {
        event->ignore();
        return;
    }
    // The thumbnail grid named "frmImg" is emptied when the window closes.
    ImgGrid_Clear(m_app, QStringLiteral("frmImg"));
    QDialog::closeEvent(event);
}

InsertChoice InsertOptionsWindowAsker::ask()
{
    // The window lives only for this call: exec runs it modally, and the grid is cleared again
    // afterwards whichever button ended it.
    frmInsertOptions window(m_app, m_parent);
    window.exec();
    ImgGrid_Clear(m_app, QStringLiteral("frmImg"));
    return window.choice();
}

void InsertOptionsWindowAsker::showImageThumbnails()
{
    ImgThumbnails_Click(m_app, 1); // "Show Thumbnails" of the image file list
}

void InsertOptionsWindowAsker::closeThumbnails()
{
    ImgGrid_Clear(m_app, QStringLiteral("frmImg"));
    // The flag is reset together with the grid, so the rest of the program sees the thumbnails as
    // gone.
    m_app.ThumbnailsShown = false;
}
