#include "app/guistretch.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

ControlStretch::ControlStretch(QWidget* container, QSize designSize, DefaultRule defaultRule)
    : QObject(container), m_container(container), m_designSize(designSize),
      m_defaultRule(std::move(defaultRule))
{
    container->installEventFilter(this);
}

ControlStretch::Entry& ControlStretch::entryOf(QWidget* control)
{
    auto it = m_entries.find(control);
    if (it == m_entries.end() || !it->control) {
        // A control met for the first time stands at its design place: the
        // windows build their controls at the design's size.
        Entry entry;
        entry.control = control;
        entry.design = control->geometry();
        it = m_entries.insert(control, entry);
    }
    return *it;
}

void ControlStretch::setRule(QWidget* control, Rule rule)
{
    Entry& entry = entryOf(control);
    entry.rule = rule;
    entry.ruled = true;
    const QSize extra = this->extra();
    applyTo(entry, extra.width(), extra.height());
}

void ControlStretch::place(QWidget* control, const QRect& designPlace)
{
    Entry& entry = entryOf(control);
    entry.design = designPlace;
    // The size the design gives now counts, also along an edge that does not grow.
    control->resize(designPlace.size());
    const QSize extra = this->extra();
    applyTo(entry, extra.width(), extra.height());
}

QSize ControlStretch::extra() const
{
    // Until the container is shown, its size is not yet the window's: the
    // controls stand at their design places (and the Tab order taken from
    // them is the design's).
    if (!m_container->isVisible())
        return {0, 0};
    return m_container->size() - m_designSize;
}

void ControlStretch::applyTo(Entry& entry, int dx, int dy)
{
    QWidget* control = entry.control;
    if (!control)
        return;
    if (!entry.ruled && m_defaultRule) {
        entry.rule = m_defaultRule(entry.design);
        entry.ruled = true;
    }
    const QRect& d = entry.design;
    // An edge that does not grow keeps the control's own size: a label sized
    // to its text stays so.
    int left = d.left();
    int width = control->width();
    const int half = dx / 2;
    switch (entry.rule.across) {
    case Across::Stay:
        break;
    case Across::Move:
        left += dx;
        break;
    case Across::Grow:
        width = d.width() + dx;
        break;
    case Across::HalfMove:
        left += half;
        break;
    case Across::HalfGrow:
        width = d.width() + half;
        break;
    case Across::HalfMoveGrow:
        left += half;
        width = d.width() + dx - half;
        break;
    }
    int top = d.top();
    int height = control->height();
    switch (entry.rule.down) {
    case Down::Stay:
        break;
    case Down::Move:
        top += dy;
        break;
    case Down::Grow:
        height = d.height() + dy;
        break;
    }
    control->setGeometry(left, top, std::max(width, 1), std::max(height, 1));
}

void ControlStretch::apply()
{
    if (m_applying)
        return;
    m_applying = true;
    const QSize extra = this->extra();
    const int dx = extra.width();
    const int dy = extra.height();
    const QList<QWidget*> children = m_container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow())
            continue;
        applyTo(entryOf(child), dx, dy);
    }
    m_applying = false;
}

bool ControlStretch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        apply();
    return QObject::eventFilter(watched, event);
}

QRect Screen_AvailableAt(const QRect& place)
{
    QScreen* screen = place.isEmpty() ? nullptr : QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void Window_PlaceOnScreen(QWidget* window, const QRect& place, QSize size)
{
    const QRect area = Screen_AvailableAt(place);
    QRect wanted = place.isEmpty() ? QRect(QPoint(0, 0), size) : place;
    if (!area.isEmpty()) {
        // The frame the window manager adds: the title bar above, the borders
        // around. Before the window is shown Qt does not know it yet, so the
        // style's title bar height stands in for it.
        const int titleBar = std::max(window->frameGeometry().height() - window->geometry().height(),
                                      window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
        const int border = std::max(0, (window->frameGeometry().width() - window->geometry().width()) / 2);
        const QSize room(area.width() - 2 * border, area.height() - titleBar - border);
        wanted.setSize(wanted.size().boundedTo(room).expandedTo(window->minimumSize()));
        if (place.isEmpty()) {
            wanted.moveCenter(area.center());
            wanted.moveTop(std::max(wanted.top(), area.top() + titleBar));
        }
        // Keep the title bar on the screen: the top below the screen's top,
        // the window inside its left and right edges as far as it fits.
        wanted.moveLeft(
            std::clamp(wanted.left(), area.left() + border,
                       std::max(area.left() + border, area.right() - border - wanted.width() + 1)));
        wanted.moveTop(
            std::clamp(wanted.top(), area.top() + titleBar,
                       std::max(area.top() + titleBar, area.bottom() - border - wanted.height() + 1)));
    }
    window->resize(wanted.size());
    window->move(wanted.topLeft() - (window->geometry().topLeft() - window->pos()));
}

QSize Window_RoomOnScreen(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int border = std::max(0, (window->frameGeometry().width() - window->geometry().width()) / 2);
    return {area.width() - 2 * border, area.height() - titleBar - border};
}

QWidget* Window_ScrollWhenSmall(QWidget* window, QSize design)
{
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("scrollPage"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The controls take the focus; a tab onto one out of sight scrolls to it.
    area->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    page->setMinimumSize(design);
    page->resize(design);
    // Every control the window holds moves onto the page at the same place,
    // in the same order (the tab order follows it).
    const QList<QWidget*> controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (control == area || control->isWindow())
            continue;
        const QRect place = control->geometry();
        const bool hidden = control->isHidden();
        control->setParent(page);
        control->setGeometry(place);
        control->setVisible(!hidden);
    }
    area->setWidget(page);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return page;
}
