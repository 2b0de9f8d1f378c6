// The main window's legend controls: the Legend menu, the legend box with its
// insert-break button, the double-clicks on both file lists, the buttons "Add
// Images" and "Show Legends" and the pop-up entries that reach them. Members
// of frmMain, kept apart from the window's own file.

#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/guilook.h"
#include "app/navigation.h"
#include "base/helpers.h"
#include "images/thumbnailgrid.h"
#include "legends/frmImg.h"
#include "legends/frmLegend.h"
#include "legends/guilegendlook.h"
#include "legends/legendmain.h"
#include "legends/legendtext.h"
#include "slideshow/frmInsertOptions.h"
#include "slideshow/insertfiles.h"

#include <QEvent>
#include <QFrame>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The index of an entry named "Prefix(n)", -1 for another name.
int Entry_Index(const QString& objectName, const QString& prefix)
{
    if (!objectName.startsWith(prefix + u'(') || !objectName.endsWith(u')'))
        return -1;
    bool ok = false;
    const int n = objectName.mid(prefix.size() + 1, objectName.size() - prefix.size() - 2).toInt(&ok);
    return ok ? n : -1;
}

// Puts action into menu in the order of the entries' indexes, so that the
// entries of a pop-up menu stand in place whoever adds them.
void Menu_InsertIndexed(QMenu* menu, const char* prefix, int index, QAction* action)
{
    const QString name = QString::fromLatin1(prefix);
    action->setObjectName(Control_IndexedName(prefix, index));
    for (QAction* existing : menu->actions()) {
        if (Entry_Index(existing->objectName(), name) > index) {
            menu->insertAction(existing, action);
            return;
        }
    }
    menu->addAction(action);
}

QAction* Menu_AddEntry(QMenu* menu, const char* prefix, int index, const QString& caption)
{
    const QString name = Control_IndexedName(prefix, index);
    for (QAction* existing : menu->actions())
        if (existing->objectName() == name)
            return existing;
    // A "-" entry is a plain line: a separator with a text would show it.
    const bool separator = caption == QLatin1String("-");
    auto* action = new QAction(separator ? QString() : caption, menu);
    action->setSeparator(separator);
    Menu_InsertIndexed(menu, prefix, index, action);
    return action;
}

// The legend box's tooltips follow what it shows, on focus and under the mouse.
class LegendBoxTips final : public QObject
{
  public:
    LegendBoxTips(AppState& app, QTextEdit* box) : QObject(box), m_app(app), m_box(box) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_box->setToolTip(LegendBox_Tooltip(m_app, true));
            break;
        case QEvent::Enter:
        case QEvent::MouseMove:
            m_box->setToolTip(LegendBox_Tooltip(m_app, false));
            break;
        case QEvent::MouseButtonPress:
            m_app.SlideshowChanged = true;
            // The hint of an image without a legend is replaced by what is typed.
            if (m_app.frmMain.legendHintShown)
                m_box->selectAll();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    AppState& m_app;
    QTextEdit* m_box;
};

} // namespace

void frmMain::buildLegendControls()
{
    // The Legend menu, between the Save and the Slideshow menus.
    m_legend = new QMenu(QStringLiteral("Legend"), this);
    m_legend->setObjectName(QStringLiteral("m_legend"));
    menuBar()->insertMenu(m_slideshow ? m_slideshow->menuAction() : nullptr, m_legend);
    const struct
    {
        int index;
        const char* caption;
    } entries[] = {
        {0, "Insert Text String In Front of Selected Image Legend(s)..."},
        {1, "Insert Text String Behind Selected Image Legend(s)..."},
        {2, "-"},
        {3, "Replace Existing Image Legend(s) with Text String..."},
        {4, "-"},
        {5, "Remove Text String From Selected Image Legend(s)..."},
        {6, "-"},
        {7, "Remove Entire Legend From Selected Image(s)..."},
        {8, "-"},
        {9, "Show All Legends..."},
    };
    for (const auto& e : entries) {
        QAction* action = Menu_AddEntry(m_legend, "LegendItem", e.index, QString::fromLatin1(e.caption));
        if (!action->isSeparator())
            connect(action, &QAction::triggered, this, [this, i = e.index] { LegendItem_Click(i); });
    }

    // The pop-up entries that open the legend editor or add files.
    Menu_AddEntry(m_popupjava, "PopUpJavaItem", 6, QStringLiteral("-"));
    connect(Menu_AddEntry(m_popupjava, "PopUpJavaItem", 7, QStringLiteral("Show All Legends...")),
            &QAction::triggered, this, [this] { LegendEditor_Show(m_app, this); });
    Menu_AddEntry(m_popupfile1, "PopUpFile1Item", 1, QStringLiteral("-"));
    connect(Menu_AddEntry(m_popupfile1, "PopUpFile1Item", 2,
                          QStringLiteral("Add Selected Files(s) To JavaScript...")),
            &QAction::triggered, this, [this] {
                if (FileListMenu_AddSelected(m_app))
                    return;
                InsertOptionsWindowAsker asker(m_app, this);
                JavaScript_InsertFiles(m_app, asker);
            });
    Menu_AddEntry(m_popupfile1, "PopUpFile1Item", 3, QStringLiteral("-"));

    // "Add Images" and "Show Legends" in the Java list's column of the image panel.
    const struct
    {
        int index;
        const char* caption;
        const char* tip;
        int top;
    } buttons[] = {
        {0, "Add Images", " Add selected image(s)  to JavaScript ", 1200},
        {2, "Show Legends", " Show / Edit legends for ALL images in slideshow ", 1920},
    };
    for (const auto& b : buttons) {
        QPushButton* button = LegendButton_Make(m_panelImg, Control_IndexedName("cmdList1Actions", b.index),
                                                QString::fromLatin1(b.caption), QString::fromLatin1(b.tip),
                                                QStringLiteral("#CFE2F9"), twipsRect(4560, b.top, 1380, 315));
        connect(button, &QPushButton::clicked, this, [this, i = b.index] { List1Actions_Legends(i); });
    }

    // The legend box shows and edits the legend of the image in hand.
    m_txtJaSLegend->setReadOnly(false);
    m_txtJaSLegend->setFont(Font_Of(QStringLiteral("Verdana"), 8));
    LegendBox_InstallQuoteRule(m_txtJaSLegend);
    auto* tips = new LegendBoxTips(m_app, m_txtJaSLegend);
    m_txtJaSLegend->installEventFilter(tips);
    m_txtJaSLegend->viewport()->installEventFilter(tips);
    m_txtJaSLegend->viewport()->setMouseTracking(true);
    connect(m_txtJaSLegend, &QTextEdit::textChanged, this, &frmMain::legendBoxChanged);

    const QRect box = m_txtJaSLegend->geometry();
    m_cmdInsertBreak =
        LegendButton_Make(m_client, QStringLiteral("cmdInsertBreak"), QString(),
                          QStringLiteral(" Click to insert a break in legend at the cursor position "),
                          QStringLiteral("#008000"), QRect(box.right() + 2, box.bottom() - 9, 10, 10));
    m_cmdInsertBreak->setFocusPolicy(Qt::NoFocus);
    connect(m_cmdInsertBreak, &QPushButton::clicked, this, [this] {
        m_txtJaSLegend->setFocus();
        m_txtJaSLegend->insertPlainText(QStringLiteral("<BR>"));
    });

    connect(m_List1, &QListView::doubleClicked, this, &frmMain::List1_DblClick);
    connect(m_File1, &QListView::doubleClicked, this, &frmMain::File1_DblClick);
}

void frmMain::legendBoxChanged()
{
    // The window shows app.frmMain.legendText in the box: a text that differs
    // from it was typed (or inserted) by the user.
    const QString text = m_txtJaSLegend->toPlainText();
    if (text != m_app.frmMain.legendText) {
        LegendBox_Edited(m_app, text);
        return;
    }
    // Emptied from elsewhere (a sort, a new slideshow): the box no longer
    // shows a legend, and what is typed next is the default text string.
    if (text.isEmpty())
        LegendBox_Release(m_app);
}

void frmMain::LegendItem_Click(int index)
{
    switch (LegendMenu_Click(m_app, index, LegendEditor_Window() != nullptr)) {
    case LegendMenuResult::OpenEditor:
        LegendEditor_Show(m_app, this);
        break;
    default:
        break;
    }
}

void frmMain::List1Actions_Legends(int index)
{
    if (!LegendActions_Ready(m_app))
        return;
    if (index == 0) {
        InsertOptionsWindowAsker asker(m_app, this);
        JavaScript_InsertFiles(m_app, asker);
    } else if (index == 2) {
        LegendEditor_Show(m_app, this);
    }
}

void frmMain::List1_DblClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    ImgGrid_Clear(m_app, QStringLiteral("frmImg"));
    const SelectedImageRequest request = JavaList_DblClick(m_app, index.row());
    if (!request.open)
        return;
    ImgGrid_Clear(m_app, QStringLiteral("frmImg"));
    frmImg::SelectedView(m_app, request);
    SelectedImage_Shown(m_app, request);
}

void frmMain::File1_DblClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    ImgGrid_Clear(m_app, QStringLiteral("frmImg"));
    const SelectedImageRequest request = ImageList_DblClick(m_app, index.row());
    if (!request.open)
        return;
    ImgGrid_Clear(m_app, QStringLiteral("frmImg"));
    frmImg::SelectedView(m_app, request);
    SelectedImage_Shown(m_app, request);
}
