// The main window's export and print entries: frmMain members kept apart from
// frmMain.cpp, so the menus of this subsystem live with its operations.
#include "app/appstate.h"
#include "app/frmMain.h"
#include "base/helpers.h"
#include "batch/guiprintlist.h"
#include "legends/fileexport.h"

#include <QAction>
#include <QMenu>

namespace {

// Creates an entry owned by menu, named name(index), and puts it in front of before; with before
// null, Qt's insertAction appends it at the end.
QAction* Item_Insert(QMenu* menu, QAction* before, const char* name, int index, const QString& caption)
{
    auto* action = new QAction(caption, menu);
    action->setObjectName(Control_IndexedName(name, index));
    menu->insertAction(before, action);
    return action;
}

void Separator_Insert(QMenu* menu, QAction* before, const char* name, int index)
{
    menu->insertSeparator(before)->setObjectName(Control_IndexedName(name, index));
}

// The sub-menu and its menu action both get the name FileItem(index), so Item_Find, which searches
// actions, also finds a sub-menu entry by that name.
QMenu* SubMenu_Insert(QMenu* menu, QAction* before, int index, const QString& caption)
{
    auto* sub = new QMenu(caption, menu);
    sub->setObjectName(Control_IndexedName("FileItem", index));
    sub->menuAction()->setObjectName(Control_IndexedName("FileItem", index));
    menu->insertMenu(before, sub);
    return sub;
}

// The entry of the menu named name, or nullptr (then new entries go last).
QAction* Item_Find(QMenu* menu, const QString& name)
{
    // Returns the first action whose object name matches exactly.
    for (QAction* action : menu->actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// The legend block orders of the Save menu's entries.
struct LegendExportItem
{
    // The entry's number: it names the action SaveSlideshowItem(index) and is the argument
    // SaveSlideshowItem_Click looks up in this table.
    int index;
    const char* caption;
    LegendOrder order;
};

// The numbers skip 5 and 8 (and start at 4 after 2), leaving those names to the separators
// buildExportMenus puts before entries 4, 6 and 9.
const LegendExportItem kLegendExports[] = {
    {4, "Save Legend Block - UTF-8  (No Sorting)...", LegendOrder::NotSorted},
    {6, "Save Legend Block: File Name - Ascending...", LegendOrder::NameAscending},
    {7, "Save Legend Block: File Name - Descending...", LegendOrder::NameDescending},
    {9, "Save Legend Block: File Date - Ascending...", LegendOrder::DateAscending},
    {10, "Save Legend Block: File Date - Descending...", LegendOrder::DateDescending},
};

} // namespace

// Every File entry goes in front of FileItem(7) in the order inserted, so they stand as 2 to 6
// before it; if FileItem(7) is absent, they are appended last.
void frmMain::buildExportMenus()
{
    // File: 2 -, 3 "Save File List" >, 4 -, 5 "Print Directory List..." >,
    // 6 "Print File List...", in front of the entries that follow them.
    QAction* beforeEncoder = Item_Find(m_file, QStringLiteral("FileItem(7)"));
    Separator_Insert(m_file, beforeEncoder, "FileItem", 2);
    QMenu* saveList = SubMenu_Insert(m_file, beforeEncoder, 3, QStringLiteral("Save File List"));
    for (const auto& [index, caption] :
         {std::pair{1, "File Name + Size + Date..."}, {2, "File Name Only..."}}) {
        QAction* action = saveList->addAction(QString::fromLatin1(caption));
        action->setObjectName(Control_IndexedName("SaveItem", index));
        // Each lambda holds its own copy of the number, so each entry passes its own index to
        // SaveItem_Click; PrintDirOption entries below do the same.
        connect(action, &QAction::triggered, this, [this, i = index] { SaveItem_Click(i); });
    }
    Separator_Insert(m_file, beforeEncoder, "FileItem", 4);
    QMenu* printDir = SubMenu_Insert(m_file, beforeEncoder, 5, QStringLiteral("Print Directory List..."));
    for (const auto& [index, caption] : {std::pair{0, "Main Folders..."}, {1, "Include Sub-Folders..."}}) {
        QAction* action = printDir->addAction(QString::fromLatin1(caption));
        action->setObjectName(Control_IndexedName("PrintDirOption", index));
        connect(action, &QAction::triggered, this, [this, i = index] { PrintDirOption_Click(i); });
    }
    connect(Item_Insert(m_file, beforeEncoder, "FileItem", 6, QStringLiteral("Print File List...")),
            &QAction::triggered, this, &frmMain::PrintFileList_Click);

    // Save: 2 -, 4, 5 -, 6, 7, 8 -, 9, 10 after "Save Slideshow Project...".
    for (const LegendExportItem& item : kLegendExports) {
        // Separators are named one below the entry they precede, except before 4, where the name
        // is 2: 4 gives SaveSlideshowItem(2), 6 gives (5), and 9 gives (8).
        if (item.index == 4 || item.index == 6 || item.index == 9)
            m_save->addSeparator()->setObjectName(
                Control_IndexedName("SaveSlideshowItem", item.index - (item.index == 4 ? 2 : 1)));
        QAction* action = m_save->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(Control_IndexedName("SaveSlideshowItem", item.index));
        connect(action, &QAction::triggered, this, [this, i = item.index] { SaveSlideshowItem_Click(i); });
    }

    // Java list pop-up: 10 -, 12 "Save Legend Block:  utf-8..." before 13 -.
    QAction* beforeCompare = Item_Find(m_popupjava, QStringLiteral("PopUpJavaItem(13)"));
    Separator_Insert(m_popupjava, beforeCompare, "PopUpJavaItem", 10);
    // The pop-up entry runs the same unsorted UTF-8 export as Save menu entry 4.
    connect(Item_Insert(m_popupjava, beforeCompare, "PopUpJavaItem", 12,
                        QStringLiteral("Save Legend Block:  utf-8...")),
            &QAction::triggered, this, [this] { SaveSlideshowItem_Click(4); });
}

void frmMain::SaveSlideshowItem_Click(int index)
{
    // The click index is matched against kLegendExports; an index not in the table saves nothing.
    // The matching entry supplies the legend block order.
    for (const LegendExportItem& item : kLegendExports) {
        if (item.index != index)
            continue;
        DetachedProgramStarter starter;
        // The outcome is in the status line and the messages already.
        static_cast<void>(FileList_Save(m_app, FileListKind::LegendBlock, item.order, true, starter));
    }
}

void frmMain::SaveItem_Click(int index)
{
    DetachedProgramStarter starter;
    // Index 1 saves names with size and date; any other index, such as 2 from the menu, saves
    // names only.
    const FileListKind kind = index == 1 ? FileListKind::SizeAndDate : FileListKind::NamesOnly;
    static_cast<void>(FileList_Save(m_app, kind, LegendOrder::NotSorted, false, starter));
}

void frmMain::PrintDirOption_Click(int index)
{
    // Index 1 ("Include Sub-Folders...") passes true; index 0 passes false.
    DirectoryList_Print(m_app, this, index == 1);
}

void frmMain::PrintFileList_Click()
{
    FileList_Print(m_app, this);
}
