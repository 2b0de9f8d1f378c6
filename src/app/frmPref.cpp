/*
 * Builds the Preferences window at a fixed size, fills its fields from the shared AppState and its
 * settings store in load(), and writes them back in store(). The two check boxes act at once
 * through their toggled signals, while the server texts, the upload pause and the originals choice
 * are written only by store(). store() runs from closeEvent() on every close, and from the
 * destructor only when no close came first, which the m_stored flag tracks. Because the window
 * deletes itself on close, a close leads to one store, not two.
 */
#include "app/frmPref.h"

#include "app/appstate.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "base/settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace {

// The blue bold headings of the window.
void makeHeading(QLabel* label)
{
    // The heading is 8.25 points and bold. Only the WindowText role is replaced, since that is the
    // role a QLabel draws its text with, so the rest of the palette still follows the window.
    label->setFont(Font_Of(QStringLiteral("Verdana"), 8.25, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    label->setPalette(palette);
}

// A horizontal sunken rule that divides the groups of settings, named so that objectName lookups
// find it.
QFrame* makeLine(QWidget* parent, const QString& name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Every child is created here in the order the members are declared, which is the order C++
// initialises them in, so an initialiser may use only the members above it. The flags give a title
// bar without the window manager's close button, so Accept is the usual way out.
frmPref::frmPref(AppState& app, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_app(app),
      m_label8(makeLabel(this, QStringLiteral("Label(8)"), QStringLiteral("SlideShow Settings :"))),
      m_label11(makeLabel(this, QStringLiteral("Label(11)"), QStringLiteral("Thumbnails Display:"))),
      m_chkThumbnailOrientation(new QCheckBox(QStringLiteral("Display Thumbnails Horizontally"), this)),
      m_line2(makeLine(this, QStringLiteral("Line(2)"))),
      m_label2(
          makeLabel(this, QStringLiteral("Label(2)"), QStringLiteral("Local Apache Webserver httpd.conf :"))),
      m_label0(makeLabel(this, QStringLiteral("Label(0)"), QStringLiteral("Document Root:"))),
      m_txtServerSettings0(new QLineEdit(this)),
      m_label1(makeLabel(this, QStringLiteral("Label(1)"), QStringLiteral("Server Name and Port:"))),
      m_txtServerSettings1(new QLineEdit(this)), m_line0(makeLine(this, QStringLiteral("Line(0)"))),
      m_chkDebugOn(new QCheckBox(QStringLiteral("Show debug text in Notepad++"), this)),
      m_cmdPrefClose(new QPushButton(QStringLiteral("Accept"), this))
{
    setObjectName(QStringLiteral("frmPref"));
    setWindowTitle(QStringLiteral(" Preferences"));
    // The window is deleted after it closes, so the destructor follows closeEvent(), and a pointer
    // kept past closed() dangles once the event loop has deleted the window.
    setAttribute(Qt::WA_DeleteOnClose);
    // tw() turns twips into pixels: at 96 dpi, 5145 by 3510 twips gives a fixed size of 343 by 234
    // pixels.
    setFixedSize(tw(5145), tw(3510));

    m_chkThumbnailOrientation->setObjectName(QStringLiteral("chkThumbnailOrientation"));
    m_txtServerSettings0->setObjectName(QStringLiteral("txtServerSettings(0)"));
    m_txtServerSettings1->setObjectName(QStringLiteral("txtServerSettings(1)"));
    m_chkDebugOn->setObjectName(QStringLiteral("chkDebugOn"));
    m_cmdPrefClose->setObjectName(QStringLiteral("cmdPrefClose"));

    for (QLabel* heading : {m_label8, m_label11, m_label2})
        makeHeading(heading);
    m_cmdPrefClose->setStyleSheet(QStringLiteral("background-color: #D8FAFA;"));
    m_cmdPrefClose->setToolTip(QStringLiteral(" Save and implement changes "));

    m_label8->setGeometry(twipsRect(120, 90, 4900, 240));
    m_label11->setGeometry(twipsRect(240, 360, 2400, 240));
    m_chkThumbnailOrientation->setGeometry(twipsRect(240, 600, 4200, 270));
    m_line2->setGeometry(twipsRect(120, 930, 4905, 45));
    m_label2->setGeometry(twipsRect(120, 1020, 4900, 240));
    m_label0->setGeometry(twipsRect(240, 1320, 2100, 240));
    m_txtServerSettings0->setGeometry(twipsRect(2400, 1290, 2580, 300));
    m_label1->setGeometry(twipsRect(240, 1680, 2100, 240));
    m_txtServerSettings1->setGeometry(twipsRect(2400, 1650, 2580, 300));
    m_line0->setGeometry(twipsRect(120, 2040, 4905, 45));
    m_chkDebugOn->setGeometry(twipsRect(240, 2160, 4200, 270));
    m_cmdPrefClose->setGeometry(twipsRect(3720, 2520, 1215, 375));

    // Upload: a user with hundreds of images shortens the pause between statuses.
    m_lblUploadStatusPause = makeLabel(this, QStringLiteral("lblUploadStatusPause"),
                                       QStringLiteral("Upload status pause (seconds):"));
    // Two lines where the desktop's font is wide: the field beside it stays.
    m_lblUploadStatusPause->setWordWrap(true);
    // The label spans 2430 to 2970 and the field 2550 to 2850, so the field stays centred on 2700
    // beside the label's two lines.
    m_lblUploadStatusPause->setGeometry(twipsRect(240, 2430, 2100, 540));
    m_txtUploadStatusPause = new QLineEdit(this);
    m_txtUploadStatusPause->setObjectName(QStringLiteral("txtUploadStatusPause"));
    m_txtUploadStatusPause->setToolTip(QStringLiteral(" Seconds each upload step stays on the status line "));
    m_txtUploadStatusPause->setGeometry(twipsRect(2400, 2550, 900, 300));
    // What of the pictures' originals goes public (camera photos carry where
    // they were taken).
    m_lblUploadOriginals =
        makeLabel(this, QStringLiteral("lblUploadOriginals"), QStringLiteral("Originals on the server:"));
    // Two lines where the desktop's font is wide, like the pause's label.
    m_lblUploadOriginals->setWordWrap(true);
    m_lblUploadOriginals->setGeometry(twipsRect(240, 2970, 2100, 480));
    m_cmbUploadOriginals = new QComboBox(this);
    m_cmbUploadOriginals->setObjectName(QStringLiteral("cmbUploadOriginals"));
    // load() matches and store() writes the item data, not the shown text. The first item is the
    // fallback for an unknown stored value, so it must stay first.
    m_cmbUploadOriginals->addItem(QStringLiteral("Without location data"),
                                  QStringLiteral("without-location"));
    m_cmbUploadOriginals->addItem(QStringLiteral("As they are"), QStringLiteral("as-is"));
    m_cmbUploadOriginals->addItem(QStringLiteral("Display copies only"), QStringLiteral("copies-only"));
    m_cmbUploadOriginals->setToolTip(QStringLiteral(
        " What the upload sends of the pictures' originals: by default without the GPS position "
        "cameras write into them "));
    m_cmbUploadOriginals->setAccessibleName(QStringLiteral("Originals on the server"));
    m_cmbUploadOriginals->setGeometry(twipsRect(2400, 3000, 2580, 300));

    // toggled, not clicked: setting the box while loading stores the value
    // again, as a user's click does.
    connect(m_chkThumbnailOrientation, &QCheckBox::toggled, this, &frmPref::chkThumbnailOrientation_Click);
    // The slots are connected before load(), so load()'s setChecked() reaches them. toggled fires
    // only when the state changes and both boxes start unchecked, so load() sends a value only for
    // a box it checks.
    connect(m_chkDebugOn, &QCheckBox::toggled, this, &frmPref::chkDebugOn_Click);
    // Accept only closes the window; storing happens in closeEvent().
    connect(m_cmdPrefClose, &QPushButton::clicked, this, &QWidget::close);

    // Centres the window on the available area of its screen. rect() already has the fixed size
    // set above, so the centre comes out right; with no screen, the window keeps Qt's default
    // place.
    if (const QScreen* s = screen()) {
        QRect frame = rect();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }

    // load() runs after the connections. Window_FollowDesktop() runs after every control exists,
    // because it gives mnemonics and a tab order only to widgets that are already there.
    load();
    Window_FollowDesktop(this);
}

frmPref::~frmPref()
{
    // Unloaded without a close (its owner went away): the typed texts are still kept.
    if (!m_stored)
        store();
}

void frmPref::load()
{
    m_txtServerSettings0->setText(m_app.ApacheDocumentRoot);
    m_txtServerSettings1->setText(m_app.ApacheLocalServer);
    // Only the stored value 1 checks the box; any other value leaves it unchecked and sends no
    // signal.
    m_chkThumbnailOrientation->setChecked(m_app.ThumbnailOrientation == 1);
    // The debug box always opens unchecked. Since it starts unchecked, no toggled signal fires
    // here and m_app.DebugOn is not changed.
    m_chkDebugOn->setChecked(false);
    m_txtUploadStatusPause->setText(Settings_Text(m_app.settings, SettingKey::UploadStatusPause));
    // The stored text is trimmed and lower-cased before it is matched against the item data, so "
    // As-Is " finds "as-is" at index 1. No match gives -1, which falls back to index 0.
    const int originals = m_cmbUploadOriginals->findData(
        Settings_Text(m_app.settings, SettingKey::UploadOriginals).trimmed().toLower());
    m_cmbUploadOriginals->setCurrentIndex(originals < 0 ? 0 : originals);
}

void frmPref::chkThumbnailOrientation_Click(bool checked)
{
    // The orientation is applied at once, not deferred to store().
    ThumbnailOrientation_Set(m_app, checked);
}

void frmPref::chkDebugOn_Click(bool checked)
{
    m_app.DebugOn = checked;
}

void frmPref::store()
{
    // The flag is set first so that the destructor, which runs after a close, does not store
    // again.
    m_stored = true;
    Preferences_Store(m_app, m_txtServerSettings0->text(), m_txtServerSettings1->text());
    // Only a number of seconds is kept; anything else leaves the setting as it was.
    if (const std::optional<double> pause = UploadStatusPause_Parse(m_txtUploadStatusPause->text())) {
        // The parsed double is stored, not the typed text, so QString::number's formatting is what
        // the setting holds.
        Settings_SetText(m_app.settings, SettingKey::UploadStatusPause, QString::number(*pause));
        m_app.settings.sync();
    }
    const QString originals = m_cmbUploadOriginals->currentData().toString();
    // The combo's value is compared with the raw stored text. A value that load() matched only
    // after trimming or lower-casing, such as "AS-IS", is therefore rewritten as "as-is", while an
    // unchanged value costs no write and no sync.
    if (originals != Settings_Text(m_app.settings, SettingKey::UploadOriginals)) {
        Settings_SetText(m_app.settings, SettingKey::UploadOriginals, originals);
        m_app.settings.sync();
    }
}

void frmPref::closeEvent(QCloseEvent* event)
{
    // store() runs before accept() and closed(), so a receiver of closed() reads the saved values.
    store();
    event->accept();
    emit closed();
}
