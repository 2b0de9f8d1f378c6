/*
 * Shows the start-up splash: a frameless window over a painted picture, faded in step by step by
 * Timer1 through SplashFade_Tick. A single-shot wait timer or a click leads to finishStartUp,
 * which creates and shows the main window and then closes the splash. startUp starts the fade and
 * the wait after construction. m_finished makes finishStartUp do its work once, whichever trigger
 * comes first. The processEvents calls let the fade, painting and clicks run between the steps.
 */
#include "app/frmLoad.h"

#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/guidesktop.h"
#include "app/guilook.h"
#include "app/lifecycle.h"
#include "base/helpers.h"
#include "base/prompter.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

// Each label is parented to the splash, so it is freed with it. The translucent background lets
// the painted picture show behind the text.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QColor& colour,
                  bool italic)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setItalic(italic);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

} // namespace

frmLoad::frmLoad(AppState& app, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_app(app), m_picture(new QLabel(this)),
      m_lblversion(makeLabel(this, QStringLiteral("lblversion"), QString(), QColor(0x80, 0x00, 0x00), true)),
      m_Label(makeLabel(this, QStringLiteral("Label"), QStringLiteral("version"), QColor(0x80, 0x00, 0x00),
                        true)),
      m_Label1(makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Slideshows for your websites"),
                         QColor(0x40, 0x40, 0x40), false)),
      m_lblprogress(
          makeLabel(this, QStringLiteral("lblprogress"), QString(), QColor(0x00, 0x00, 0x80), true)),
      m_Timer1(new QTimer(this)), m_wait(new QTimer(this))
{
    setObjectName(QStringLiteral("frmLoad"));
    setWindowTitle(QStringLiteral("Pelmark"));
    setFixedSize(tw(4485), tw(3495));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);

    m_picture->setObjectName(QStringLiteral("Picture1"));
    // The picture covers the whole window and is painted at the size fixed just above, so this
    // must follow setFixedSize.
    m_picture->setGeometry(rect());
    m_picture->setPixmap(splashPicture(size()));

    m_Label->setGeometry(twipsRect(2700, 2340, 700, 240));
    m_lblversion->setGeometry(twipsRect(3360, 2340, 1000, 240));
    m_lblprogress->setGeometry(twipsRect(150, 2700, 4185, 240));
    m_Label1->setGeometry(twipsRect(150, 3120, 4185, 240));
    m_Label1->setAlignment(Qt::AlignCenter);

    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setInterval(kSplashFadeIntervalMs);
    connect(m_Timer1, &QTimer::timeout, this, &frmLoad::Timer1_Timer);

    m_wait->setObjectName(QStringLiteral("StartUpWait"));
    // Single-shot: the wait ends once and calls startupWaitEnded a single time.
    m_wait->setSingleShot(true);
    m_wait->setInterval(kSplashShowMs);
    connect(m_wait, &QTimer::timeout, this, &frmLoad::startupWaitEnded);

    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    Window_FollowDesktop(this);
}

frmLoad::~frmLoad() = default;

QPixmap frmLoad::splashPicture(const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // A band of evening sky over white, like a slide on a light table.
    const QRect band(0, 0, size.width(), size.height() * 3 / 5);
    QLinearGradient sky(band.topLeft(), band.bottomLeft());
    sky.setColorAt(0.0, QColor(0x0D, 0x2B, 0x6B));
    sky.setColorAt(0.6, QColor(0x4A, 0x7F, 0xC9));
    sky.setColorAt(1.0, QColor(0xCF, 0xE2, 0xF9));
    painter.fillRect(band, sky);

    // Three slide frames fanned out across the band.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 2));
    // For i = 0, 1, 2 each frame sits 14 px further right and 8 px lower. It turns -12, 0 and +12
    // degrees, with fill alpha 40, 70 and 100.
    for (int i = 0; i < 3; ++i) {
        painter.save();
        // save and restore around each frame keep the translate and rotate from adding up across
        // iterations.
        painter.translate(size.width() - 70 + i * 14, 30 + i * 8);
        painter.rotate(-12 + i * 12);
        painter.setBrush(QColor(255, 255, 255, 40 + i * 30));
        painter.drawRect(-22, -16, 44, 32);
        painter.restore();
    }

    QFont title(QStringLiteral("Georgia"));
    title.setPixelSize(38);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(16, 24, size.width() - 32, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Pelmark"));

    QFont subtitle(QStringLiteral("Arial"));
    subtitle.setPixelSize(13);
    subtitle.setItalic(true);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xF0, 0xF6, 0xFF));
    painter.drawText(QRect(18, 82, size.width() - 36, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Slideshow Editor"));

    // The thin edge of a dialog frame.
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::NoBrush);
    // Each side is shortened by one pixel so the one-pixel edge falls inside the pixmap.
    painter.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    return pixmap;
}

void frmLoad::startUp()
{
    // Fully transparent until the first tick of the fade.
    m_opacity = 0;
    setWindowOpacity(0.0);
    m_Timer1->start();

    m_lblversion->setText(Version_Text());
    show();
    // processEvents lets the window appear. A click during it may already have finished start-up,
    // so the wait is started only if it has not.
    QApplication::processEvents();
    if (!m_finished)
        m_wait->start();
}

void frmLoad::Timer1_Timer()
{
    const SplashFadeStep step = SplashFade_Tick(m_opacity);
    if (step.finished)
        m_Timer1->stop();
    // applied is divided by 255 for setWindowOpacity's 0.0 to 1.0 range; 51 gives 0.2.
    setWindowOpacity(step.applied / 255.0);
}

void frmLoad::startupWaitEnded()
{
    finishStartUp(false);
}

void frmLoad::mousePressEvent(QMouseEvent* event)
{
    // The press is accepted and ends start-up early, hiding the splash before the main window is
    // built.
    event->accept();
    finishStartUp(true);
}

void frmLoad::finishStartUp(bool hideFirst)
{
    // The click and the end of the wait both lead here, and the load lets
    // events run: whichever comes first does the work, once.
    if (m_finished)
        return;
    m_finished = true;
    m_wait->stop();
    // Only a click hides the splash first; at the end of the wait it stays visible while the main
    // window is created.
    if (hideFirst) {
        hide();
        QApplication::processEvents();
    }
    // The main window is created only if none exists yet.
    if (!m_main)
        m_main = new frmMain(m_app);
    QApplication::processEvents();
    if (m_main)
        m_main->show();
    QApplication::processEvents();
    // The fade timer is stopped before close(), so no tick changes the opacity of a closing
    // window.
    m_Timer1->stop();
    close();
    QApplication::processEvents();
}
