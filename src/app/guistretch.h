#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

// Lets a window whose controls sit at fixed places (the design's twips) grow
// and shrink: each control keeps the place the design gives it for the
// design's size, and a rule says how it follows the extra room. Lists take
// the room; rows of buttons move with the edge they hang from and keep their
// size.
class ControlStretch final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ControlStretch)

  public:
    // How a control follows the extra width (dx) and height (dy).
    enum class Across
    {
        Stay,         // keeps its left edge and width
        Move,         // moves right by dx
        Grow,         // grows by dx
        HalfMove,     // moves right by half of dx
        HalfGrow,     // grows by half of dx
        HalfMoveGrow, // moves by half of dx and grows by the other half
    };
    enum class Down
    {
        Stay, // keeps its top and height
        Move, // moves down by dy
        Grow, // grows by dy
    };
    struct Rule
    {
        Across across = Across::Stay;
        Down down = Down::Stay;
    };
    // The rule of a control that was given none, from its place at the
    // design's size (in the container's pixels).
    using DefaultRule = std::function<Rule(const QRect& place)>;

    // container: the widget whose direct children follow; designSize: the
    // container's size their places are given for.
    ControlStretch(QWidget* container, QSize designSize, DefaultRule defaultRule = {});

    void setRule(QWidget* control, Rule rule);
    // Gives a control another place at the design's size (a mode switch
    // moves a list) and puts it where that place is at the current size.
    void place(QWidget* control, const QRect& designPlace);
    // Every child at its place for the container's current size.
    void apply();

    QSize designSize() const { return m_designSize; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Entry
    {
        QPointer<QWidget> control;
        QRect design;
        Rule rule;
        bool ruled = false;
    };
    Entry& entryOf(QWidget* control);
    // The room beyond the design's size (negative where it is smaller).
    QSize extra() const;
    void applyTo(Entry& entry, int dx, int dy);

    QWidget* m_container;
    QSize m_designSize;
    DefaultRule m_defaultRule;
    QHash<QWidget*, Entry> m_entries;
    bool m_applying = false;
};

// The room of the screen a window is on (or would be on at place), without
// panels and docks; an empty rectangle without a screen.
QRect Screen_AvailableAt(const QRect& place);

// Puts a top-level window at place (its client area, as geometry()), shrunk to
// fit the screen's free room and moved so that its title bar can be reached.
// An empty place centres the window at size, shrunk the same way.
void Window_PlaceOnScreen(QWidget* window, const QRect& place, QSize size);

// The room a top-level window's client area has on the screen it is on (or
// the primary screen): the free room less the window manager's frame.
QSize Window_RoomOnScreen(const QWidget* window);

// For a window whose designed size may not fit a small screen (a large scale
// factor): moves the window's child controls onto one page inside a scroll
// area that fills the window, so that a window shrunk to the screen keeps
// every control reachable. The page is at least design big and grows with
// the window. Returns the page, which then holds the controls.
QWidget* Window_ScrollWhenSmall(QWidget* window, QSize design);
