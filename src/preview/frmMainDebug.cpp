// The main window's Debug and Help menus and its "Open Color Editor" button:
// frmMain members kept apart from the window's other files.
#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/guilook.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "colours/colours.h"
#include "colours/frmColor.h"
#include "platform/launcher.h"
#include "preview/debugmenu.h"
#include "preview/frmWeb.h"
#include "upload/ftpdata.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

namespace {

// One row of the Debug menu; index becomes the action's object-name suffix and the value passed to
// DebugItem_Click.
struct DebugEntry
{
    int index;
    const char* caption; // nullptr: a separator line
};

// Indices run 0 to 14 without gaps; separators take indices too, so the captions keep the numbers
// that DebugItem_Click switches on.
const DebugEntry kDebugEntries[] = {
    {0, "View - [ _jas.js ] - JavaScript File (slideshow)..."},
    {1, "View - [ jas_n-col.css ] - File (n = number of columns)..."},
    {2, "View - [ _jas.php ] - File (slideshow)..."},
    {3, nullptr},
    {4, "View - [ ftp_data.enc ] - FTP Settings File (decrypted)..."},
    {5, "View - [ ftp_data.txt ] - FTP Settings File (plain text) ..."},
    {6, "Encrypt and Save FTP Settings File [ ftp_data.enc ]..."},
    {7, nullptr},
    {8, "View - [ manual_pelmark.htm  ] - Help File..."},
    {9, nullptr},
    {10, "Open - Colors Used in Program and Web Layout..."},
    {11, "Open - Huevane - an Advanced Color Editor..."},
    {12, "Open - Background Color Gradients..."},
    {13, nullptr},
    {14, "Import - All seven  jas_N-col.css files..."},
};

} // namespace

void frmMain::buildDiagnostics()
{
    // The Debug menu stands between "Slideshow" and "Preferences"; it stays in
    // batch mode, where only "File" and "Debug" remain.
    m_debug = new QMenu(QStringLiteral("Debug"), this);
    m_debug->setObjectName(QStringLiteral("m_debug"));
    // Inserted before the Preferences menu, so m_preferences must already exist when this runs.
    menuBar()->insertMenu(m_preferences, m_debug);
    for (const DebugEntry& entry : kDebugEntries) {
        if (!entry.caption) {
            // Separators get indexed names as well, but they never trigger, so DebugItem_Click
            // never sees 3, 7, 9 or 13.
            m_debug->addSeparator()->setObjectName(Control_IndexedName("SlideshowDebugItem", entry.index));
            continue;
        }
        // Captions are plain ASCII literals, so a Latin-1 conversion keeps them as written.
        QAction* action = m_debug->addAction(QString::fromLatin1(entry.caption));
        action->setObjectName(Control_IndexedName("SlideshowDebugItem", entry.index));
        if (entry.index == 10)
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
        if (entry.index == 11)
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
        // The index is captured by value, so each action reports its own entry number.
        connect(action, &QAction::triggered, this, [this, i = entry.index] { DebugItem_Click(i); });
    }

    // "User Manual..." and a separator above "About...".
    QAction* about = m_help->actions().value(0);
    auto* manual = new QAction(QStringLiteral("User Manual..."), m_help);
    manual->setObjectName(Control_IndexedName("HelpItem", 0));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works wherever the main window has the focus, whichever mode shows.
    manual->setShortcutContext(Qt::ApplicationShortcut);
    // Added to the window as well as to the menu so that the F1 shortcut is registered even while
    // the menu is not shown.
    addAction(manual);
    m_help->insertAction(about, manual);
    m_help->insertSeparator(about)->setObjectName(Control_IndexedName("HelpItem", 1));
    connect(manual, &QAction::triggered, this, &frmMain::UserManual_Click);

    m_cmdColor = new QPushButton(QStringLiteral("Open Color Editor"), centralWidget());
    m_cmdColor->setObjectName(QStringLiteral("cmdColor"));
    m_cmdColor->setToolTip(QStringLiteral(" Open advanced editors for colors "));
    // Geometry is given in twips and converted by twipsRect, like the window's other controls.
    m_cmdColor->setGeometry(twipsRect(2170, 6660, 1470, 315));
    Button_SetColour(m_cmdColor, QStringLiteral("#D8FAFA"));
    connect(m_cmdColor, &QPushButton::clicked, this, &frmMain::cmdColor_Click);
}

void frmMain::DebugItem_Click(int index)
{
    switch (index) {
    case 0:
    case 1:
    case 2:
    case 8:
        // The return value is not needed here: a missing slideshow has already been reported by
        // the call.
        DebugMenu_View(m_app, index);
        break;
    case 4:
    case 5:
    case 6:
        FtpData_DebugItem(m_app, index);
        break;
    case 10:
        ColorWindow_Show();
        break;
    case 11:
        // The result is dropped on purpose; whatever ColorEditor_Start reports is not acted on
        // here.
        static_cast<void>(ColorEditor_Start(m_app));
        break;
    case 12:
        // A false result, a bad address or no opener, is ignored and the user is told nothing.
        GradientPage_Open(m_app);
        break;
    case 14:
        // The outcome is told to the user by the reset itself.
        static_cast<void>(StyleSheets_Reset(m_app));
        break;
    default:
        break;
    }
}

void frmMain::UserManual_Click()
{
    const QString page = Manual_UserManualPath(m_app);
    // The file is checked before any window is created, so a missing manual costs only the
    // message.
    if (!QFileInfo(page).isFile()) {
        m_app.prompter.inform(Prompter::Icon::Information, QStringLiteral(" HELP FILE NOT FOUND"),
                              QStringLiteral("The user manual was not found:     \r\n\r\n") + page);
        return;
    }
    // Created once and reused, so later F1 presses show the page in the same window.
    if (!m_helpWindow)
        m_helpWindow = new frmWeb(m_app, this);
    // 120 twips from the screen's corner, 1000 twips smaller than the screen.
    QRect place(tw(120), tw(120), 800, 600);
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a 1920 by 1080 area, the window starts tw(120) in from the corner and is tw(1000)
        // narrower and shorter than the area.
        place = QRect(area.left() + tw(120), area.top() + tw(120), area.width() - tw(1000),
                      area.height() - tw(1000));
    }
    m_helpWindow->showPage(QStringLiteral(" Pelmark Help"), page, place);
    m_helpWindow->activateWindow();
}

void frmMain::ColorWindow_Show()
{
    // Created on first use and reused; show, raise and activate bring an existing window forward
    // too.
    if (!m_colorWindow)
        m_colorWindow = new frmColor(m_app, this);
    m_colorWindow->show();
    m_colorWindow->raise();
    m_colorWindow->activateWindow();
}

void frmMain::cmdColor_Click()
{
    // The advanced editor takes over from the reference window.
    if (m_colorWindow)
        m_colorWindow->close();
    static_cast<void>(ColorEditor_Start(m_app));
}
