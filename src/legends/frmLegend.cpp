/*
 * The legend editor window: a table of the folder's image files and their legends, an edit box
 * below it, formatting buttons, action buttons and labels that measure the box's text. The window
 * only shows and forwards; a LegendEditor holds the lines, their checks, the selection, the edited
 * line and the sort order. Each user act calls into the editor and then rebuilds the table with
 * fillTable, while m_filling keeps the table's and the box's change signals from feeding those
 * rebuilds back into the editor. Mouse and key input reach the window through eventFilter, and
 * closing asks the editor first and then stores the window's place.
 */
#include "legends/frmLegend.h"

#include "app/appstate.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "app/guistretch.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "images/thumbnailgrid.h"
#include "legends/frmImg.h"
#include "legends/guilegendlook.h"
#include "legends/legendeditor.h"
#include "legends/legendtext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Dark blue for stored lines, and the normal length colour right after a line is loaded; kEdited
// is the dark red of the unsaved edited line and of the selected row's text.
const QString kStored = QStringLiteral("#154280");
const QString kEdited = QStringLiteral("#960000");

// One formatting button; its index in kEditButtons is the index editButton receives, so the order
// of the table is the order of the switch there and of the fonts set for indexes 3 to 5.
struct EditButton
{
    const char* caption;
    const char* tip;
    const char* colour;
    int column; // 0-2 the three formatting columns, 3 the column of Save Line
    int row;
};

// Place of each button: left = kColumnLeft[column], top = kTop + row * kRowStep, e.g. Default
// (column 2, row 2) stands at (656, 382) and Undo (column 2, row 0) at (656, 318).
const EditButton kEditButtons[11] = {
    {"Default", " Insert default legend ", "#D8FAFA", 2, 2},
    {"Insert Break", " Insert break in legend ", "#CFE2F9", 1, 1},
    {"Insert Link", " Insert link in legend ", "#CFE2F9", 1, 2},
    {"Italics", " Selected text in italics ", "#CFE2F9", 0, 0},
    {"Bold", " Selected text in bold ", "#CFE2F9", 0, 1},
    {"Underline", " Underline selected text ", "#CFE2F9", 0, 2},
    {"UPPER CASE", " Convert selected text to upper case ", "#CFE2F9", 1, 0},
    {"Reformat", " Reformat current legend ", "#D8FAFA", 2, 1},
    {"Undo", " Undo changes to selected legend ", "#D8FAFA", 2, 0},
    {"Copy to All", " Copy this legend to all CHECKED images ", "#FFCACA", 3, 2},
    {"Check All", "", "#FFCACA", 3, 1},
};

// Also the stretch rule's threshold: a control whose top is at or below 318 moves down with the
// bottom edge.
constexpr int kTop = 318; // the row of the box and the buttons
constexpr int kRowStep = 32;
constexpr int kButtonHeight = 26;
// Columns are 100 pixels apart for 96-pixel buttons, a 4-pixel gap; column 3 takes 104-pixel
// buttons such as Save Line.
constexpr int kColumnLeft[4] = {456, 556, 656, 764};
constexpr int kButtonWidth = 96;

// A bold Tahoma 8.25 label at a fixed place, returned so the value labels can be kept and updated.
QLabel* BoldLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(Font_Of(QStringLiteral("Tahoma"), 8.25, true));
    label->setGeometry(place);
    return label;
}

} // namespace

frmLegend::frmLegend(AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app),
      m_editor(std::make_unique<LegendEditor>(LegendServices_Of(app)))
{
    setObjectName(QStringLiteral("frmLegend"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(Font_Of(QStringLiteral("Tahoma"), 9.75));
    // The design size is given in twips and turned into pixels by tw; the controls are laid out
    // against it before the scrolling page and the stretch rules are set up.
    const QSize design(tw(18390), tw(7485));
    resize(design);
    buildControls();
    // On a screen smaller than the design (a large scale factor) the window
    // shrinks to the screen and its page scrolls.
    setMinimumSize(design.boundedTo(Window_RoomOnScreen(this)));
    QWidget* page = Window_ScrollWhenSmall(this, design);
    // The table takes a larger window's room; the box and the buttons below
    // it move down with the bottom edge, the buttons on the right with the
    // right edge.
    auto* stretch = new ControlStretch(page, design, [right = design.width() - 140](const QRect& place) {
        ControlStretch::Rule rule;
        if (place.top() >= kTop)
            rule.down = ControlStretch::Down::Move;
        if (place.left() >= right)
            rule.across = ControlStretch::Across::Move;
        return rule;
    });
    // The table's own rule replaces the lambda's: it grows both across and down.
    stretch->setRule(m_lvwLegend, {ControlStretch::Across::Grow, ControlStretch::Down::Grow});

    // Load: the table, the caption, the layout values, both flags True.
    m_editor->load();
    fillTable();
    setWindowTitle(m_editor->caption());
    m_lblFontSizeValue->setText(m_editor->fontSizeText());
    m_lblWidthValue->setText(m_editor->widthText());

    // The place is read back from the setting that closeEvent writes.
    Window_PlaceOnScreen(
        this, WindowPlace_Parse(Settings_Text(m_app.settings, SettingKey::LegendEditorPlace)), design);
    Window_FollowDesktop(this);
}

frmLegend::~frmLegend() = default;

void frmLegend::buildControls()
{
    m_lvwLegend = new QTreeWidget(this);
    m_lvwLegend->setObjectName(QStringLiteral("lvwLegend"));
    // width() is already the design width, since resize ran before buildControls.
    m_lvwLegend->setGeometry(6, 6, width() - 12, 300);
    m_lvwLegend->setColumnCount(3);
    m_lvwLegend->setHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("Image File"), QStringLiteral("Image Legend")});
    m_lvwLegend->setRootIsDecorated(false);
    m_lvwLegend->setUniformRowHeights(true);
    m_lvwLegend->setAllColumnsShowFocus(true);
    m_lvwLegend->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvwLegend->setToolTip(QStringLiteral(" Left-click to edit, Right-click to show image "));
    // The legend column takes the rest: width less tw(2900), i.e. the other columns' 2700 twips
    // plus a margin.
    m_lvwLegend->setColumnWidth(0, tw(700) + 14); // room for the check box
    m_lvwLegend->setColumnWidth(1, tw(2000));
    m_lvwLegend->setColumnWidth(2, width() - tw(2900));
    m_lvwLegend->header()->setSectionsClickable(true);
    m_lvwLegend->header()->setSortIndicatorShown(true);
    // Section -1 shows no sort arrow until a header is clicked.
    m_lvwLegend->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // The line being edited keeps its dark red while it is selected.
    QPalette table = m_lvwLegend->palette();
    table.setColor(QPalette::Highlight, QColor(0xDC, 0xE6, 0xF4));
    table.setColor(QPalette::HighlightedText, QColor(kEdited));
    m_lvwLegend->setPalette(table);
    // Clicks on rows are handled in eventFilter from the viewport's mouse release, not through the
    // table's item signals.
    m_lvwLegend->viewport()->installEventFilter(this);
    connect(m_lvwLegend->header(), &QHeaderView::sectionClicked, this, &frmLegend::columnClicked);
    // itemChanged fires for every column and also while fillTable sets the check states; m_filling
    // skips the latter. The line is found by the id in UserRole, so the row's place after sorting
    // doesn't matter.
    connect(m_lvwLegend, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!m_filling && column == 0)
            m_editor->setChecked(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
    });

    m_txtLegend = new QTextEdit(this);
    m_txtLegend->setObjectName(QStringLiteral("txtLegend"));
    // The box holds only plain text; LegendBox_ToEditForm and LegendBox_FromEditForm convert
    // between what is shown and the legend's edit form.
    m_txtLegend->setAcceptRichText(false);
    m_txtLegend->setFont(Font_Of(QStringLiteral("Verdana"), 8.25));
    m_txtLegend->setToolTip(QStringLiteral(" Text is HTML...  "));
    m_txtLegend->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtLegend->setGeometry(6, kTop, 440, height() - kTop - 8);
    Widget_SetBase(m_txtLegend, QStringLiteral("#CFE2F9"));
    // The viewport sees mouse presses, the box itself its key releases; eventFilter handles both.
    m_txtLegend->viewport()->installEventFilter(this);
    m_txtLegend->installEventFilter(this);
    LegendBox_InstallQuoteRule(m_txtLegend);
    connect(m_txtLegend, &QTextEdit::textChanged, this, [this] {
        // Any edit of the box is unsaved until Save Line, typed or not.
        if (!m_filling)
            m_editor->boxEdited();
    });

    const QFont buttonFont = Font_Of(QStringLiteral("Tahoma"), 8.25);
    for (int i = 0; i < 11; ++i) {
        const EditButton& b = kEditButtons[i];
        m_cmdEdit[i] =
            LegendButton_Make(this, Control_IndexedName("cmdEdit", i), QString::fromUtf8(b.caption),
                              QString::fromUtf8(b.tip), QString::fromLatin1(b.colour),
                              QRect(kColumnLeft[b.column], kTop + b.row * kRowStep,
                                    b.column == 3 ? 104 : kButtonWidth, kButtonHeight));
        m_cmdEdit[i]->setFont(buttonFont);
        connect(m_cmdEdit[i], &QPushButton::clicked, this, [this, i] { editButton(i); });
    }
    QFont italic = buttonFont;
    italic.setItalic(true);
    // The three style buttons show their own style: 3 Italics, 4 Bold, 5 Underline, as ordered in
    // kEditButtons.
    m_cmdEdit[3]->setFont(italic);
    QFont bold = buttonFont;
    bold.setBold(true);
    m_cmdEdit[4]->setFont(bold);
    QFont underline = buttonFont;
    underline.setUnderline(true);
    m_cmdEdit[5]->setFont(underline);

    // The left of the right-hand column: 120-pixel buttons with a 6-pixel margin.
    const int right = width() - 6 - 120;
    const struct
    {
        int index;
        const char* caption;
        const char* tip;
        QRect place;
    } actions[] = {
        {0, "Save Line", " Store changes to the current legend ",
         QRect(kColumnLeft[3], kTop, 104, kButtonHeight)},
        {2, "Update and Close", "", QRect(right, kTop, 120, kButtonHeight)},
        {3, "Exit", "", QRect(right, kTop + kRowStep, 120, kButtonHeight)},
    };
    for (const auto& a : actions) {
        auto* button =
            LegendButton_Make(this, Control_IndexedName("cmdAction", a.index), QString::fromUtf8(a.caption),
                              QString::fromUtf8(a.tip), QStringLiteral("#FFFFE5"), a.place);
        button->setFont(buttonFont);
        m_cmdAction[a.index] = button;
        connect(button, &QPushButton::clicked, this, [this, i = a.index] { actionButton(i); });
    }
    // Save Line is the window's default button.
    m_cmdAction[0]->setDefault(true);

    // Caption labels stand at 884, their values 146 pixels to the right, in rows 24 pixels apart.
    const int labelLeft = 884;
    const int valueLeft = labelLeft + 146;
    const int step = 24;
    BoldLabel(this, QStringLiteral("lblFontSize"), QStringLiteral("Font size ="),
              QRect(labelLeft, kTop, 144, 20));
    m_lblFontSizeValue =
        BoldLabel(this, QStringLiteral("lblFontSizeValue"), QString(), QRect(valueLeft, kTop, 60, 20));
    BoldLabel(this, QStringLiteral("lblWidth"), QStringLiteral("Legend width ="),
              QRect(labelLeft, kTop + step, 144, 20));
    m_lblWidthValue =
        BoldLabel(this, QStringLiteral("lblWidthValue"), QString(), QRect(valueLeft, kTop + step, 60, 20));
    BoldLabel(this, QStringLiteral("lblLines"), QStringLiteral("Number of lines ="),
              QRect(labelLeft, kTop + 2 * step, 144, 20));
    m_lblNumLinesValue = BoldLabel(this, QStringLiteral("lblNumLinesValue"), QStringLiteral("?"),
                                   QRect(valueLeft, kTop + 2 * step, 60, 20));
    BoldLabel(this, QStringLiteral("lblCharsInfo"), QStringLiteral("Text length in pixels = "),
              QRect(labelLeft, kTop + 3 * step, 144, 20));
    m_lblNumChars = BoldLabel(this, QStringLiteral("lblNumChars"), QStringLiteral("?"),
                              QRect(valueLeft, kTop + 3 * step, 60, 20));
    // Updated and Close / Exit stand at the right edge; the labels must not reach them.
    for (QLabel* value : {m_lblFontSizeValue, m_lblWidthValue, m_lblNumLinesValue, m_lblNumChars})
        value->setFixedWidth(right - valueLeft - 8);

    // A hidden label in the box's font; measure gives it the shown form of the text, and it is
    // never shown.
    m_lblDummy = new QLabel(this);
    m_lblDummy->setObjectName(QStringLiteral("lblDummy"));
    m_lblDummy->setFont(Font_Of(QStringLiteral("Verdana"), 8.25));
    m_lblDummy->hide();
}

// Rebuilds every row from the editor's lines: stored lines dark blue, the unsaved edited line dark
// red and bold, others black.
void frmLegend::fillTable()
{
    m_filling = true;
    // The selection follows the editor's selected id, not the table's current item, which clear
    // discards.
    const int selected = m_editor->selectedId();
    m_lvwLegend->clear();
    QTreeWidgetItem* current = nullptr;
    for (const LegendEditor::Line& line : m_editor->lines()) {
        auto* item = new QTreeWidgetItem(m_lvwLegend, {line.no, line.file, line.legend});
        item->setData(0, Qt::UserRole, line.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, line.checked ? Qt::Checked : Qt::Unchecked);
        const bool edited = line.id == m_editor->editedId() && !line.stored;
        const QString colour = line.stored ? kStored : edited ? kEdited : QStringLiteral("#000000");
        for (int c = 0; c < 3; ++c) {
            QFont font = item->font(c);
            font.setBold(line.id == m_editor->editedId() && !line.stored);
            item->setFont(c, font);
            item->setForeground(c, QColor(colour));
        }
        // A stored line shows its dark blue, not the selection colour.
        if (line.id == selected && !line.stored)
            current = item;
    }
    // When the selected line is stored or absent, no row is current, so a stored line keeps its
    // blue instead of the highlight's dark red.
    if (current) {
        m_lvwLegend->setCurrentItem(current);
        m_lvwLegend->scrollToItem(current);
    } else {
        m_lvwLegend->clearSelection();
    }
    m_filling = false;
}

QString frmLegend::boxText() const
{
    return LegendBox_ToEditForm(m_txtLegend->toPlainText());
}

// Guarded by m_filling, so loading a line into the box doesn't count as an edit; the cursor ends
// up at the end of the text.
void frmLegend::setBoxText(const QString& editText)
{
    m_filling = true;
    m_txtLegend->setPlainText(LegendBox_FromEditForm(editText));
    m_txtLegend->moveCursor(QTextCursor::End);
    m_filling = false;
}

// Shows the widest line's pixel length, in red above 1900 and in normalColour otherwise, and the
// line count for the app's legend width.
void frmLegend::measure(const QString& normalColour)
{
    const QString text = boxText();
    m_lblDummy->setText(LegendBox_FromEditForm(text));
    const int pixels = LegendMeasure_Pixels(LegendText_WidestLine(text));
    m_lblNumChars->setText(QString::number(pixels));
    Label_SetTextColour(m_lblNumChars, LegendLength_Colour(pixels, 1900, normalColour));
    m_lblNumLinesValue->setText(LegendMeasure_Lines(pixels, m_app.LegendWidthValue));
}

void frmLegend::lineClicked(int row)
{
    QTreeWidgetItem* item = m_lvwLegend->topLevelItem(row);
    if (!item)
        return;
    QString text;
    // The editor may refuse the line; then the table's current row goes back to the edited line,
    // or stays as it is when rowOf gives no row.
    if (!m_editor->selectLine(item->data(0, Qt::UserRole).toInt(), text)) {
        if (QTreeWidgetItem* edited = m_lvwLegend->topLevelItem(m_editor->rowOf(m_editor->editedId())))
            m_lvwLegend->setCurrentItem(edited);
        return;
    }
    fillTable();
    setBoxText(text);
    m_txtLegend->setFocus();
    measure(kStored);
}

void frmLegend::lineRightClicked(int row)
{
    const QTreeWidgetItem* item = m_lvwLegend->topLevelItem(row);
    if (!item)
        return;
    // Closes every single image window first, so only one preview is open; column 1 holds the file
    // name.
    ImgGrid_Clear(m_app, QStringLiteral("frmImg"));
    frmImg::EditorPreview(m_app, item->text(1), frameGeometry());
}

void frmLegend::columnClicked(int column)
{
    // The editor sorts its lines and decides the direction; the table shows them in that order
    // after the refill.
    m_editor->sortBy(column);
    m_lvwLegend->header()->setSortIndicator(column, m_editor->sortDescending() ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder);
    fillTable();
}

void frmLegend::editButton(int index)
{
    // Told for every button, before any change to the box.
    m_editor->editButtonPressed();
    const auto apply = [this](LegendEditAction kind) { LegendBox_Apply(m_txtLegend, kind); };
    switch (index) {
    case 0:
        // The main window's default text string, as the single image window's Default.
        m_txtLegend->setPlainText(m_app.frmMain.legendText);
        break;
    case 1:
        // A break is inserted only when the editor allows it for the current text.
        if (m_editor->insertBreakAllowed(boxText()))
            apply(LegendEditAction::InsertBreak);
        break;
    case 7:
        // Reformat also switches the box's font to Arial 9.
        m_txtLegend->setFont(Font_Of(QStringLiteral("Arial"), 9));
        m_txtLegend->setPlainText(LegendBox_FromEditForm(LegendEditor::reformatted(boxText())));
        break;
    case 8:
        // Undo needs a selected line.
        if (m_editor->selectedId() >= 0)
            m_txtLegend->setPlainText(LegendBox_FromEditForm(m_editor->undoText()));
        break;
    // Copy to All and Check All change the lines, so they refill the table and skip the measure.
    case 9:
        m_editor->copyToAll(boxText());
        fillTable();
        return;
    case 10:
        m_editor->checkAll();
        fillTable();
        return;
    default:
        // The formatting buttons (2 to 6) work alike in both legend windows.
        if (const std::optional<LegendEditAction> shared = LegendButton_Action(index)) {
            apply(*shared);
            break;
        }
        return;
    }
    measure(QStringLiteral("#000000"));
}

void frmLegend::actionButton(int index)
{
    switch (index) {
    case 0:
        m_editor->saveLine(boxText());
        fillTable();
        break;
    case 2:
        // On success all image windows close and m_closeAccepted makes closeEvent skip asking the
        // editor again; otherwise the table goes back to the edited line.
        if (m_editor->updateAndClose()) {
            ImgGrid_Clear(m_app, QStringLiteral("frmImg"));
            m_closeAccepted = true;
            close();
        } else if (QTreeWidgetItem* edited =
                       m_lvwLegend->topLevelItem(m_editor->rowOf(m_editor->editedId()))) {
            m_lvwLegend->setCurrentItem(edited);
        }
        break;
    case 3:
        // Exit goes through closeEvent, which asks the editor.
        close();
        break;
    default:
        break;
    }
}

bool frmLegend::eventFilter(QObject* watched, QEvent* event)
{
    // The filters are installed while the controls are built, so events may come before both
    // pointers are set.
    if (!m_lvwLegend || !m_txtLegend) // still being built
        return QWidget::eventFilter(watched, event);
    if (watched == m_lvwLegend->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = m_lvwLegend->indexAt(mouse->position().toPoint());
        if (index.isValid()) {
            const int row = index.row();
            // A click on the check box checks the line; elsewhere it loads the line.
            const QRect box = m_lvwLegend->visualRect(index.siblingAtColumn(0));
            // The check box is the leftmost 22 pixels of column 0; a left click there is left to
            // the item's own check handling, which reaches itemChanged. A right click anywhere
            // previews the image.
            const bool onCheckBox = index.column() == 0 && mouse->position().x() < box.left() + 22;
            if (mouse->button() == Qt::RightButton)
                lineRightClicked(row);
            else if (mouse->button() == Qt::LeftButton && !onCheckBox)
                lineClicked(row);
        }
    } else if (watched == m_txtLegend->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A mouse press in the box counts as an edit, even before any key.
        m_editor->boxEdited();
    } else if (watched == m_txtLegend && event->type() == QEvent::KeyRelease) {
        // Every key release measures the text again, in black.
        measure(QStringLiteral("#000000"));
    }
    return QWidget::eventFilter(watched, event);
}

void frmLegend::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open; once accepted, WA_DeleteOnClose deletes it after
    // closing.
    if (!m_closeAccepted && !m_editor->queryClose()) {
        event->ignore();
        return;
    }
    m_closeAccepted = true;
    Settings_SetText(m_app.settings, SettingKey::LegendEditorPlace, WindowPlace_Text(geometry()));
    QWidget::closeEvent(event);
}

// Returns the first visible top-level editor window; hidden ones are skipped.
frmLegend* LegendEditor_Window()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* editor = qobject_cast<frmLegend*>(w); editor && editor->isVisible())
            return editor;
    return nullptr;
}

// Reuses a visible editor window or makes a new one, and brings either to the front.
frmLegend* LegendEditor_Show(AppState& app, QWidget* parent)
{
    frmLegend* window = LegendEditor_Window();
    if (!window)
        window = new frmLegend(app, parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
