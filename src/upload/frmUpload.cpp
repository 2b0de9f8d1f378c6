/*
 * Builds a fixed-size upload window whose six text boxes, progress bar, counter, status line and
 * buttons mirror a UploadWindowModel created with it. Buttons and box edits feed the model, and
 * the model's changed signal drives refresh, which copies its box texts, enabled flags, captions,
 * colours and progress back onto the widgets. The password box never takes typed text itself: an
 * event filter and a one-item context menu route keys and pastes to the model. Closing during an
 * upload cancels it and defers the close until uploadEnded. UploadWindow_Show and
 * UploadWindow_Close look the window up as a direct child of the main window, so a second call
 * reuses the open one.
 */
#include "upload/frmUpload.h"

#include "app/appstate.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "base/helpers.h"
#include "upload/uploadwindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {

// The whole style sheet is replaced on each call, so colour and boldness are always set together;
// with bold true the rule reads "background-color: X; border: 1px solid #A0A0A0; font-weight:
// bold;".
void setButtonColour(QPushButton* button, const QString& colour, bool bold = false)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #A0A0A0;%2 }"
                                         "QPushButton:pressed { border: 1px solid #404040; }"
                                         "QPushButton:disabled { color: #A0A0A0; }")
                              .arg(colour, bold ? QStringLiteral(" font-weight: bold;") : QString()));
}

// Rows from the top: label index, box index, caption.
struct Row
{
    int label;
    int box;
    const char* caption;
};
// Listed in on-screen order, which differs from both index orders; each row is placed 330 twips
// below the last, starting at 90.
constexpr Row kRows[] = {
    {3, UploadBox::FolderID, "Folder ID :"},        {6, UploadBox::WebSiteURL, "Web Site URL :"},
    {0, UploadBox::WebServerIP, "Web Server IP :"}, {1, UploadBox::UserName, "User Name :"},
    {2, UploadBox::Password, "Password :"},         {4, UploadBox::WebServerFolder, "Web Server Folder :"},
};

} // namespace

frmUpload::frmUpload(AppState& app, const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app),
      m_model(new UploadWindowModel(UploadWindowServices_Of(app), this))
{
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(QStringLiteral(" Upload Slideshow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(tw(6075), tw(3120));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(pal);

    const QFont labelFont = Font_Of(QStringLiteral("Tahoma"), 8.25, true);
    int top = 90;
    for (const Row& row : kRows) {
        auto* label = new QLabel(QString::fromLatin1(row.caption), this);
        label->setObjectName(Control_IndexedName("Label1", row.label));
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Every caption but the password's is grey.
        if (row.box != UploadBox::Password)
            Label_SetTextColour(label, QStringLiteral("#808080"));
        label->setGeometry(twipsRect(90, top, 1710, 285));
        m_Label1[row.label] = label;
        auto* box = new QLineEdit(this);
        box->setObjectName(Control_IndexedName("txtUpload", row.box));
        // The folder's row leaves room for "Show Plan", which plans for it.
        box->setGeometry(twipsRect(1890, top, row.box == UploadBox::WebServerFolder ? 2580 : 4020, 285));
        m_txtUpload[row.box] = box;
        const int index = row.box;
        // The password box gets no textEdited link: its text comes only from the model through
        // refresh, and its keys through eventFilter.
        if (index == UploadBox::Password) {
            box->setToolTip(QStringLiteral(" Enter FTP Password "));
            box->installEventFilter(this);
            box->setContextMenuPolicy(Qt::CustomContextMenu);
            // The line edit's own menu is replaced, so a paste from the mouse also goes through
            // pastePassword and the model.
            connect(box, &QLineEdit::customContextMenuRequested, this, [this, box](const QPoint& at) {
                QMenu menu(this);
                QAction* paste = menu.addAction(QStringLiteral("Paste"));
                if (menu.exec(box->mapToGlobal(at)) == paste)
                    pastePassword();
            });
        } else {
            // textEdited fires for user edits only, so refresh's setText does not echo back into
            // the model.
            connect(box, &QLineEdit::textEdited, this,
                    [this, index](const QString& text) { m_model->setBox(index, text); });
        }
        if (row.box == UploadBox::WebServerFolder) {
            m_cmdShowPlan = new QPushButton(QStringLiteral("Show Plan"), this);
            m_cmdShowPlan->setObjectName(QStringLiteral("cmdShowPlan"));
            m_cmdShowPlan->setAccessibleName(QStringLiteral("Show Plan"));
            m_cmdShowPlan->setAccessibleDescription(
                QStringLiteral("Lists what Start Uploading will send and delete, before anything is sent"));
            m_cmdShowPlan->setToolTip(
                QStringLiteral(" Show what the upload will send and delete; nothing is sent "));
            m_cmdShowPlan->setGeometry(twipsRect(4515, top, 1395, 285));
        }
        // For example, the six rows get tops 90, 420, 750, 1080, 1410 and 1740.
        top += 330;
    }

    m_ProgressBar = new QProgressBar(this);
    m_ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_ProgressBar->setRange(0, 100);
    m_ProgressBar->setTextVisible(false);
    m_ProgressBar->setGeometry(twipsRect(90, 2085, 5820, 180));

    const int buttonTop = 2340;
    const QString cyan = QStringLiteral("#D8FAFA");
    // Each button is stored by its UploadButton index, which the loop below, the connects and
    // refresh rely on.
    const auto button = [this](int index, const char* caption, const char* tip, const QRect& place) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(Control_IndexedName("cmdAction", index));
        if (tip)
            b->setToolTip(QString::fromLatin1(tip));
        b->setGeometry(place);
        m_cmdAction[index] = b;
        return b;
    };
    button(UploadButton::StartUploading, "Start Uploading",
           " Upload System Files, Image Files and Layout Files ", twipsRect(90, buttonTop, 1395, 345));
    m_lblUploadCounter = new QLabel(QStringLiteral("0"), this);
    m_lblUploadCounter->setObjectName(QStringLiteral("lblUploadCounter"));
    m_lblUploadCounter->setFont(Font_Of(QStringLiteral("Arial"), 12, true));
    m_lblUploadCounter->setAlignment(Qt::AlignCenter);
    m_lblUploadCounter->setToolTip(QStringLiteral(" Number of uploads"));
    m_lblUploadCounter->setGeometry(twipsRect(1530, buttonTop, 540, 345));
    button(UploadButton::CheckConnection, "Check Connection",
           " Check if there is a live internet connection ", twipsRect(2115, buttonTop, 1395, 345));
    button(UploadButton::EditSettings, "Edit FTP Settings", " Edit FTP settings in Notepad++ ",
           twipsRect(3555, buttonTop, 1395, 345));
    button(UploadButton::Exit, "Exit", nullptr, twipsRect(4995, buttonTop, 915, 345));
    const QFont buttonFont = Font_Of(QStringLiteral("Tahoma"), 8.25);
    // Assumes the four calls above filled every slot of m_cmdAction.
    for (QPushButton* b : m_cmdAction) {
        b->setFont(buttonFont);
        setButtonColour(b, cyan);
    }
    m_cmdShowPlan->setFont(buttonFont);
    setButtonColour(m_cmdShowPlan, cyan);

    m_InfoLine = new QLabel(this);
    m_InfoLine->setObjectName(QStringLiteral("InfoLine"));
    m_InfoLine->setFrameShape(QFrame::Panel);
    m_InfoLine->setFrameShadow(QFrame::Sunken);
    m_InfoLine->setGeometry(twipsRect(0, 2790, 6075, 330));

    connect(m_cmdAction[UploadButton::StartUploading], &QPushButton::clicked, m_model,
            &UploadWindowModel::startUploading);
    connect(m_cmdAction[UploadButton::CheckConnection], &QPushButton::clicked, m_model,
            &UploadWindowModel::checkConnection);
    connect(m_cmdAction[UploadButton::EditSettings], &QPushButton::clicked, m_model,
            &UploadWindowModel::editSettings);
    connect(m_cmdShowPlan, &QPushButton::clicked, m_model, &UploadWindowModel::showPlan);
    // Exit doubles as a stop button: during an upload it only cancels and the window stays open;
    // refresh changes its caption.
    connect(m_cmdAction[UploadButton::Exit], &QPushButton::clicked, this, [this] {
        if (m_model->uploading())
            m_model->cancelUploading();
        else
            close();
    });
    connect(m_model, &UploadWindowModel::changed, this, &frmUpload::refresh);
    // Closes only when closeEvent deferred a close during the run.
    connect(m_model, &UploadWindowModel::uploadEnded, this, [this] {
        if (m_closeAfterRun)
            close();
    });
    connect(&m_model->InfoLine, &StatusLine::textChanged, m_InfoLine, &QLabel::setText);
    // m_closing is set before close so UploadWindow_Show, which checks closing() right after
    // construction, can tell that the window gave up during load.
    connect(m_model, &UploadWindowModel::closeRequested, this, [this] {
        m_closing = true;
        hide();
        close();
    });

    // Centres the window on the available area of its screen.
    if (const QScreen* s = screen()) {
        QRect frame = rect();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    // The window never reads the clipboard on its own: the password is
    // taken from it only when the user pastes.
    m_model->load(folder);
    // Shows the loaded values at once, whether or not load emitted changed.
    refresh();
    Window_FollowDesktop(this);
}

frmUpload::~frmUpload() = default;

void frmUpload::refresh()
{
    const UploadWindowModel& m = *m_model;
    // setText only when the text differs, so a box the user is typing in keeps its cursor.
    for (int i = 0; i < UploadBox::Count; ++i)
        if (m_txtUpload[i]->text() != m.box[i])
            m_txtUpload[i]->setText(m.box[i]);
    QLineEdit* password = m_txtUpload[UploadBox::Password];
    password->setStyleSheet(
        m.passwordBold
            ? QStringLiteral("QLineEdit { font-weight: bold; selection-background-color: #960000; }")
            : QString());
    // A bold password is shown fully selected; otherwise the cursor goes to its end.
    if (m.passwordBold)
        password->selectAll();
    else
        password->setCursorPosition(int(password->text().size()));
    for (int i = 0; i < UploadButton::Count; ++i)
        m_cmdAction[i]->setEnabled(m.enabled[i]);
    m_cmdShowPlan->setEnabled(m.planAvailable());
    m_cmdAction[UploadButton::Exit]->setText(m.exitCaption);
    // The tooltip appears only while the caption is not "Exit", that is while the button stops a
    // run.
    m_cmdAction[UploadButton::Exit]->setToolTip(
        m.exitCaption == QLatin1String("Exit")
            ? QString()
            : QStringLiteral(" Stop the upload; the published page stays as it was "));
    setButtonColour(m_cmdAction[UploadButton::StartUploading], m.startBackColor, m.startBold);
    m_lblUploadCounter->setText(QString::number(m.counter));
    Label_SetTextColour(m_lblUploadCounter, m.counterColor);
    m_ProgressBar->setValue(m.progress);
    m_InfoLine->setText(m.InfoLine.text());
}

void frmUpload::pastePassword()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is cleared only when the model accepts the pasted text.
    if (m_model->passwordPaste(clipboard->text()))
        clipboard->clear();
}

bool frmUpload::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the password box are taken over; every other event goes the usual way.
    if (watched != m_txtUpload[UploadBox::Password] || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste)) {
        pastePassword();
        return true;
    }
    switch (key->key()) {
    // Focus and dialog keys pass through so the box can still be left or the window dismissed.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return QWidget::eventFilter(watched, event);
    case Qt::Key_Backspace:
        m_model->passwordBackspace();
        return true;
    default:
        break;
    }
    const QString text = key->text();
    // Only printable text without Ctrl reaches the model; every other key, arrows and Delete
    // included, is swallowed.
    if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier))
        m_model->passwordKey(text);
    // The box shows stars only; nothing typed reaches it directly.
    return true;
}

void frmUpload::closeEvent(QCloseEvent* event)
{
    // Closing mid-run stops the run first; the window closes when it ended.
    if (m_model->uploading()) {
        m_model->cancelUploading();
        m_closeAfterRun = true;
        // Ignoring the event keeps the window open until uploadEnded closes it.
        event->ignore();
        return;
    }
    event->accept();
}

frmUpload* UploadWindow_Show(AppState& app, const QString& folder, QWidget* mainWindow)
{
    // An open window is raised as it is; the folder passed here is not loaded into it.
    if (auto* open = mainWindow->findChild<frmUpload*>(QString(), Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        return open;
    }
    auto* window = new frmUpload(app, folder, mainWindow);
    // The constructor may already have asked to close through closeRequested.
    if (window->closing())
        return nullptr; // no usable settings file: it closed itself
    window->show();
    return window;
}

void UploadWindow_Close(QWidget* mainWindow)
{
    // close goes through closeEvent, which during an upload cancels it and keeps the window until
    // the run ends.
    if (auto* open = mainWindow->findChild<frmUpload*>(QString(), Qt::FindDirectChildrenOnly))
        open->close();
}
