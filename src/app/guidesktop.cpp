#include "app/guidesktop.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace {

// The text positions that a mnemonic could stand before: letters and digits
// that are not themselves the escape of "&&".
QList<qsizetype> letterPositions(const QString& caption)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            ++i; // "&&" is one plain ampersand
            continue;
        }
        if (caption.at(i).isLetterOrNumber())
            positions.append(i);
    }
    return positions;
}

void addToMenu(const QList<QAction*>& actions)
{
    QString taken;
    for (const QAction* action : actions) {
        const QChar existing = Mnemonic_Of(action->text());
        if (!existing.isNull())
            taken.append(existing.toLower());
    }
    for (QAction* action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        const QString caption = Mnemonic_Add(action->text(), taken);
        if (caption != action->text())
            action->setText(caption);
    }
}

void addToMenuTree(QMenu* menu)
{
    addToMenu(menu->actions());
    for (QAction* action : menu->actions())
        if (action->menu())
            addToMenuTree(action->menu());
    // Entries a menu gets while the program runs get theirs as it opens.
    if (!menu->property("pelmarkMnemonics").toBool()) {
        menu->setProperty("pelmarkMnemonics", true);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { addToMenu(menu->actions()); });
    }
}

} // namespace

QChar Mnemonic_Of(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return caption.at(i + 1);
        ++i;
    }
    return {};
}

QString Mnemonic_Add(const QString& caption, QString& taken)
{
    if (!Mnemonic_Of(caption).isNull())
        return caption;
    const QList<qsizetype> positions = letterPositions(caption);
    QList<qsizetype> wordStarts;
    QList<qsizetype> others;
    for (const qsizetype i : positions) {
        const bool start = i == 0 || !caption.at(i - 1).isLetterOrNumber();
        (start ? wordStarts : others).append(i);
    }
    for (const auto& group : {wordStarts, others}) {
        for (const qsizetype i : group) {
            const QChar letter = caption.at(i).toLower();
            if (taken.contains(letter))
                continue;
            taken.append(letter);
            QString marked = caption;
            marked.insert(i, u'&');
            return marked;
        }
    }
    return caption;
}

void Menus_AddMnemonics(QWidget* window)
{
    if (!window)
        return;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        addToMenu(bar->actions());
    for (QMenu* menu : window->findChildren<QMenu*>())
        addToMenuTree(menu);
}

void TabOrder_FromGeometry(QWidget* window)
{
    if (!window)
        return;
    struct Place
    {
        QWidget* widget;
        QPoint at;
        int height;
    };
    QList<Place> places;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->isWindow() || w->focusProxy())
            continue;
        // A control inside another focusable control (a list's viewport, a
        // combo box's line edit) travels with it.
        bool inner = false;
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (p->focusPolicy() & Qt::TabFocus && !p->isWindow())
                inner = true;
        if (inner || qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w))
            continue;
        places.append({w, w->mapTo(window, QPoint(0, 0)), w->height()});
    }
    // Rows: walking down the controls by their tops, a control whose top lies
    // within half a line of the row's first top joins that row.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    const int halfLine = std::max(4, window->fontMetrics().height() / 2);
    QList<QList<Place>> rows;
    for (const Place& p : places) {
        if (rows.isEmpty() || p.at.y() - rows.last().first().at.y() > halfLine)
            rows.append(QList<Place>());
        rows.last().append(p);
    }
    QWidget* previous = nullptr;
    for (QList<Place>& row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Place& a, const Place& b) { return a.at.x() < b.at.x(); });
        for (const Place& p : row) {
            if (previous)
                QWidget::setTabOrder(previous, p.widget);
            previous = p.widget;
        }
    }
}

void Window_FollowDesktop(QWidget* window)
{
    Menus_AddMnemonics(window);
    TabOrder_FromGeometry(window);
}
