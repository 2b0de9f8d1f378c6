/*
 * A small fixed-size modal dialog that asks for the upload password. The constructor lays out
 * caption, lock picture, masked entry field and Accept button at fixed positions and centres the
 * window on its screen. Accept copies the field into m_entered, clears the field and closes the
 * dialog; since reject() does nothing, that is the only way out, and the caller reads entered()
 * after exec().
 */
#include "upload/frmPassword.h"

#include "app/guidesktop.h"
#include "app/guilook.h"
#include "upload/uploadaccess.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

frmPassword::frmPassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_lblPassWordMsg(new QLabel(QStringLiteral("Enter password for upload function :"), this)),
      m_Picture1(new QLabel(this)), m_txtPassword(new QLineEdit(QStringLiteral("PassWord"), this)),
      m_cmdAccept(new QPushButton(QStringLiteral("Accept"), this))
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral(" Upload  Password"));
    setModal(true);
    setFixedSize(tw(3960), tw(1095));
    setStyleSheet(QStringLiteral("frmPassword { background-color: #F0F0F0; }"));

    m_lblPassWordMsg->setObjectName(QStringLiteral("lblPassWordMsg"));
    QFont message = Font_Of(QStringLiteral("Verdana"), 8.25, true);
    // Verdana's stand-ins run wider: the whole caption must fit the small window.
    if (QFontMetrics(message).horizontalAdvance(m_lblPassWordMsg->text()) > tw(3315))
        message = Font_Of(QStringLiteral("Tahoma"), 8.25, true);
    m_lblPassWordMsg->setFont(message);
    Label_SetTextColour(m_lblPassWordMsg, QStringLiteral("#000080"));
    m_lblPassWordMsg->setGeometry(twipsRect(630, 60, 3315, 285));
    // A newcomer meets this window before the manual: what is asked here, and
    // that it is not the FTP password, is said where the eye goes first.
    m_lblPassWordMsg->setToolTip(UploadAccess_Hint());
    m_Picture1->setToolTip(UploadAccess_Hint());

    m_Picture1->setObjectName(QStringLiteral("Picture1"));
    m_Picture1->setGeometry(twipsRect(75, 150, 510, 510));
    // Falls back to the style's warning icon when the theme has no "dialog-password" icon.
    const QIcon lock = QIcon::fromTheme(QStringLiteral("dialog-password"),
                                        style()->standardIcon(QStyle::SP_MessageBoxWarning));
    m_Picture1->setPixmap(lock.pixmap(tw(510), tw(510)));

    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->setToolTip(QStringLiteral(" Enter password to enable the upload function "));
    m_txtPassword->setStyleSheet(QStringLiteral("background-color: #F0F0F0;"));
    m_txtPassword->setGeometry(twipsRect(720, 420, 1995, 315));
    // The preset text "PassWord" is selected so the first keystroke replaces it.
    m_txtPassword->selectAll();

    m_cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    // As default button, Enter in the field triggers Accept.
    m_cmdAccept->setDefault(true);
    m_cmdAccept->setAutoDefault(true);
    m_cmdAccept->setStyleSheet(QStringLiteral("background-color: #D8FAFA;"));
    m_cmdAccept->setFont(Font_Of(QStringLiteral("Tahoma"), 8.25));
    m_cmdAccept->setGeometry(twipsRect(2835, 405, 975, 345));
    connect(m_cmdAccept, &QPushButton::clicked, this, &frmPassword::Accept_Click);

    // Without a screen the window keeps its default position.
    if (const QScreen* s = screen()) {
        QRect frame = rect();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    m_txtPassword->setFocus();
    Window_FollowDesktop(this);
}

void frmPassword::Accept_Click()
{
    m_entered = m_txtPassword->text();
    // The field is emptied before closing, so the password stays only in m_entered.
    m_txtPassword->clear();
    accept();
}
