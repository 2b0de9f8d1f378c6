/*
 * Builds the About window as a fixed-size dialog with four labels placed by hand over a grey
 * gradient. It centres the window on the primary screen and closes on a mouse press on the window,
 * a press on the info label, or Escape. WA_DeleteOnClose makes every close() also free the widget
 * and its child labels. The event filter on the info label catches presses on that label directly,
 * so any of the three ways out ends in the same close().
 */
#include "app/frmAbout.h"

#include "app/guidesktop.h"
#include "app/guilook.h"
#include "app/mainwindowstate.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>

frmAbout::frmAbout(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    // After close() the window is deleted, so no pointer to it or its labels may be kept.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" About Pelmark"));
    setFixedSize(tw(4755), tw(4695));
    setFont(Font_Of(QStringLiteral("Tahoma"), 8.25, false));
    setAutoFillBackground(true);
    // A soft top-to-bottom shade stands in for the background picture.
    QPalette palette = this->palette();
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(0xF4, 0xF4, 0xF4));
    shade.setColorAt(1, QColor(0xE0, 0xE0, 0xE0));
    palette.setBrush(QPalette::Window, shade);
    setPalette(palette);

    m_lblOpenInfoTitle = new QLabel(About_Title(), this);
    m_lblOpenInfoTitle->setObjectName(QStringLiteral("lblOpenInfoTitle"));
    m_lblOpenInfoTitle->setFont(Font_Of(QStringLiteral("Rockwell"), 20.25, true));
    m_lblOpenInfoTitle->setAlignment(Qt::AlignCenter);
    m_lblOpenInfoTitle->setGeometry(0, tw(180), width(), tw(540));
    Label_SetTextColour(m_lblOpenInfoTitle, QStringLiteral("#000080"));

    // The label breaks lines itself; a CR would only show as a stray glyph.
    QString info = About_InfoText();
    info.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lblOpenInfo = new QLabel(info, this);
    m_lblOpenInfo->setObjectName(QStringLiteral("lblOpenInfo"));
    m_lblOpenInfo->setWordWrap(true);
    m_lblOpenInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblOpenInfo->setGeometry(tw(270), tw(780), tw(4245), tw(3315));
    Label_SetTextColour(m_lblOpenInfo, QStringLiteral("#742E2E"));
    m_lblOpenInfo->installEventFilter(this);

    m_lblVersion = new QLabel(About_VersionText(), this);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_lblVersion->setFont(Font_Of(QStringLiteral("Arial"), 9.75, true));
    m_lblVersion->move(tw(330), tw(3990));
    // adjustSize fits the label to its text in the font just set, so it must come after setFont.
    m_lblVersion->adjustSize();
    Label_SetTextColour(m_lblVersion, QStringLiteral("#000080"));

    m_lblCopyright =
        new QLabel(QStringLiteral("Pelmark - free software under the GNU GPL, version 3 or later"), this);
    m_lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    m_lblCopyright->setFont(Font_Of(QStringLiteral("Tahoma"), 6.75, true));
    m_lblCopyright->setAlignment(Qt::AlignCenter);
    m_lblCopyright->setGeometry(0, height() - tw(300), width(), tw(240));
    Label_SetTextColour(m_lblCopyright, QStringLiteral("#000000"));

    // With no primary screen the window keeps its default position.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    Window_FollowDesktop(this);
}

frmAbout::~frmAbout() = default;

void frmAbout::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first, then the window closes on any button.
    QWidget::mousePressEvent(event);
    close();
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Without a close box, Escape is the keyboard's way out.
    if (event->key() == Qt::Key_Escape) {
        // Escape returns here and is not passed on to the base handler.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lblOpenInfo && event->type() == QEvent::MouseButtonPress) {
        close();
        // Returning true stops the label from handling the press any further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
