/*
 * Builds the new-slideshow window from fixed-position labels, a title box and four action buttons,
 * and keeps the work outside it: each button click and each title edit calls a NewSlideshow_
 * routine on the window's own NewSlideshowState, and showState then copies that state back into
 * the widgets. A key filter on the title box lets the state refuse characters before they arrive.
 * The m_closed flag ensures NewSlideshow_Closed runs once, whether the window is closed or only
 * destroyed.
 */
#include "newshow/frmNew.h"

#include "app/appstate.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "newshow/newshow.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace {

// Every widget font here is 8.25 points; only the family and weight vary.
QFont font(const QString& family, bool bold)
{
    return Font_Of(family, 8.25, bold);
}

// Labels that are not bold keep the window's default font.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    if (bold)
        label->setFont(font(QStringLiteral("Verdana"), true));
    return label;
}

// The object name carries the same index as the m_cmdAction slot, so a button can be found by its
// index.
QPushButton* makeButton(QWidget* parent, int index, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("cmdAction(%1)").arg(index));
    button->setGeometry(geometry);
    button->setFont(font(QStringLiteral("Tahoma"), false));
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: #D8FAFA; }"));
    return button;
}

} // namespace

frmNew::frmNew(AppState& app, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_app(app), m_state(std::make_unique<NewSlideshowState>())
{
    // The warning about a folder outside the websites folder comes before the
    // window shows, and only once a run.
    NewSlideshow_CheckLocation(m_app);

    setObjectName(QStringLiteral("frmNew"));
    setWindowTitle(QStringLiteral(" New Slideshow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(6075), tw(3120));

    m_lblFolderPath0 = makeLabel(this, QStringLiteral("lblFolderPath(0)"),
                                 QStringLiteral("Slideshow Folder for Website with ID ="),
                                 twipsRect(120, 120, 5820, 255), true);
    m_lblSlideshowFolder0 = makeLabel(this, QStringLiteral("lblSlideshowFolder(0)"),
                                      QStringLiteral("Path..."), twipsRect(120, 390, 5820, 255), false);
    m_lblSubFolder =
        makeLabel(this, QStringLiteral("lblSubFolder"), QStringLiteral("Title of New Slideshow :"),
                  twipsRect(120, 720, 5820, 255), true);
    m_txtSubFolder = new QLineEdit(this);
    m_txtSubFolder->setObjectName(QStringLiteral("txtSubFolder"));
    m_txtSubFolder->setGeometry(twipsRect(120, 990, 5820, 330));
    m_lblFolderPath1 =
        makeLabel(this, QStringLiteral("lblFolderPath(1)"), QStringLiteral("New Slideshow Subfolder:"),
                  twipsRect(120, 1410, 5820, 255), true);
    m_lblSlideshowFolder1 = makeLabel(this, QStringLiteral("lblSlideshowFolder(1)"), QStringLiteral("?"),
                                      twipsRect(120, 1680, 5820, 255), false);

    // Slot numbers follow the actions, not the layout: from left to right the buttons are 2, 1, 0
    // and 3, and cmdAction_Click dispatches on these numbers.
    m_cmdAction[2] =
        makeButton(this, 2, QStringLiteral("Create JavaScript"), twipsRect(120, 2070, 1465, 375));
    m_cmdAction[1] = makeButton(this, 1, QStringLiteral("Import Images"), twipsRect(1590, 2070, 1410, 375));
    m_cmdAction[0] = makeButton(this, 0, QStringLiteral("Create Folder"), twipsRect(3060, 2070, 1410, 375));
    m_cmdAction[3] = makeButton(this, 3, QStringLiteral("Exit"), twipsRect(4530, 2070, 1410, 375));

    m_InfoLine = makeLabel(this, QStringLiteral("InfoLine"), QStringLiteral(" Ready..."),
                           twipsRect(0, 2790, 6075, 330), false);
    m_InfoLine->setFrameShape(QFrame::Panel);
    m_InfoLine->setFrameShadow(QFrame::Sunken);

    // Key presses reach eventFilter before the line edit, which lets refused characters be
    // dropped.
    m_txtSubFolder->installEventFilter(this);
    connect(m_txtSubFolder, &QLineEdit::textChanged, this, &frmNew::txtSubFolder_Change);
    for (int i = 0; i < 4; ++i)
        connect(m_cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    // Messages set during a routine appear at once; showState copies the same text again at its
    // end.
    connect(&m_state->InfoLine, &StatusLine::textChanged, m_InfoLine, &QLabel::setText);

    connect(&m_app.session, &AppSession::newSlideshowWindowCloseRequested, this, &QWidget::close);
    // Load resets the state so that only Create Folder is enabled and the title is empty.
    NewSlideshow_Load(m_app, *m_state);
    showState();

    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    Window_FollowDesktop(this);
}

// The m_closed flag, shared with closeEvent, keeps NewSlideshow_Closed from running twice when a
// closed window is later deleted.
frmNew::~frmNew()
{
    if (!m_closed) {
        // Destroyed without a close (the program is ending): the project
        // must still learn that the window is gone.
        m_closed = true;
        NewSlideshow_Closed(m_app);
    }
    disconnect(&m_app.session, nullptr, this, nullptr);
}

// The close is always accepted; the window cannot refuse it.
void frmNew::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        NewSlideshow_Closed(m_app);
        disconnect(&m_app.session, nullptr, this, nullptr);
    }
    event->accept();
}

bool frmNew::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtSubFolder && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Only keys whose text is exactly one character are checked; arrows and other keys with
        // empty text pass through, as does every key once the title is locked.
        if (text.size() == 1 && !m_txtSubFolder->isReadOnly()) {
            const bool accepted = NewSlideshow_TitleKeyPress(*m_state, text.at(0));
            if (!accepted)
                return true; // the character never reaches the title
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Each change, typed or pasted, re-checks the title against the parent folder before the labels
// and buttons are refreshed.
void frmNew::txtSubFolder_Change(const QString& text)
{
    NewSlideshow_TitleCheck(m_app, *m_state, text);
    showState();
}

void frmNew::cmdAction_Click(int index)
{
    switch (index) {
    case 0:
        NewSlideshow_CreateFolder(m_app, *m_state);
        break;
    case 1:
        NewSlideshow_ImportImages(m_app, *m_state);
        break;
    case 2:
        NewSlideshow_CreateJavaScript(m_app, *m_state);
        break;
    // Index 3, Exit, and any other number end up here.
    default:
        m_state->closeRequested = true;
        break;
    }
    // The state is shown before close, because routines such as CreateJavaScript both change the
    // buttons and ask for the close.
    showState();
    if (m_state->closeRequested)
        close();
}

void frmNew::showState()
{
    const NewSlideshowState& s = *m_state;
    m_lblFolderPath0->setText(s.lblFolderPath0);
    m_lblSlideshowFolder0->setText(s.lblSlideshowFolder0);
    m_lblSlideshowFolder1->setText(s.lblSlideshowFolder1);
    m_lblSlideshowFolder1->setStyleSheet(
        QStringLiteral("QLabel { color: %1; }").arg(s.lblSlideshowFolder1Colour));
    // Setting the text only when it differs avoids resetting the cursor on every keystroke, and
    // the blocker stops setText from re-running the title check. Example: after Create Folder
    // corrects a title, the box receives the corrected text without a second check.
    if (m_txtSubFolder->text() != s.txtSubFolder) {
        const QSignalBlocker blocker(m_txtSubFolder);
        m_txtSubFolder->setText(s.txtSubFolder);
    }
    // A locked title also makes eventFilter skip its character check.
    m_txtSubFolder->setReadOnly(s.titleLocked);
    m_cmdAction[0]->setEnabled(s.createFolderEnabled);
    m_cmdAction[1]->setEnabled(s.importImagesEnabled);
    m_cmdAction[2]->setEnabled(s.createJavaScriptEnabled);
    m_InfoLine->setText(s.InfoLine.text());
}
