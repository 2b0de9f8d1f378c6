/*
 * Gives windows keyboard mnemonics and a Tab chain in reading order. Mnemonic_Of finds a caption's
 * letter, and Mnemonic_Add picks a free one against a string of taken lower-case letters that the
 * caller shares between calls. Menus get the "&" written into the action text. Buttons keep their
 * text and store the caption and its marked form as two properties, which
 * MnemonicStyle::drawItemText reads when it paints. TabOrder_FromGeometry orders controls by their
 * positions mapped into the window.
 */
#include "app/guidesktop.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {

// The text positions that a mnemonic could stand before: letters and digits
// that are not themselves the escape of "&&".
QList<qsizetype> letterPositions(const QString& caption)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The character after every "&" is skipped. Callers pass only captions without a mnemonic,
        // so that character is the second "&" of "&&": in "A&&B" the positions are 0 and 3.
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
    // taken starts fresh for each call, so letters are unique only within one menu or bar. Every
    // existing mnemonic is collected before any new one is chosen, so an entry's own letter is
    // never handed to an entry above it.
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

// The recursion covers submenus. Menus_AddMnemonics also reaches them through findChildren, and
// that second pass changes nothing because their letters already exist.
void addToMenuTree(QMenu* menu)
{
    addToMenu(menu->actions());
    for (QAction* action : menu->actions())
        if (action->menu())
            addToMenuTree(action->menu());
    // Entries a menu gets while the program runs get theirs as it opens.
    if (!menu->property("pelmarkMnemonics").toBool()) {
        menu->setProperty("pelmarkMnemonics", true);
        // This runs each time the menu opens: entries that have a letter keep it, and only new
        // entries get one.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { addToMenu(menu->actions()); });
    }
}

} // namespace

QChar Mnemonic_Of(const QString& caption)
{
    // The condition i + 1 < size means a lone trailing "&" has no letter. In "Save && &Exit" the
    // extra ++i skips the "&&", and the "&" before "E" returns 'E' in its own case.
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
        // A word start is the first character or one that follows a character that is neither a
        // letter nor a digit. For "Open File" with taken "o", the word starts 0 and 5 are tried
        // first; 'o' is taken, so "Open &File" is returned and taken becomes "of".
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
        // Only controls that Tab can reach are kept. A control with a focus proxy leaves its place
        // to the proxy, and separate windows keep their own chain.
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
        // Positions are mapped into the window's coordinates, so controls inside nested containers
        // are compared on one grid.
        places.append({w, w->mapTo(window, QPoint(0, 0)), w->height()});
    }
    // Rows: walking down the controls by their tops, a control whose top lies
    // within half a line of the row's first top joins that row.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    // The tolerance is half the font height, at least 4 pixels. With a 16-pixel line, tops at 10
    // and 17 share a row and a top at 19 starts a new one. Each top is compared with the row's
    // first top, so small steps cannot chain one row down the window.
    const int halfLine = std::max(4, window->fontMetrics().height() / 2);
    QList<QList<Place>> rows;
    for (const Place& p : places) {
        if (rows.isEmpty() || p.at.y() - rows.last().first().at.y() > halfLine)
            rows.append(QList<Place>());
        rows.last().append(p);
    }
    QWidget* previous = nullptr;
    for (QList<Place>& row : rows) {
        // Each row is re-sorted by x alone, because a control a few pixels higher may lie to the
        // right of a lower one in the same row.
        std::stable_sort(row.begin(), row.end(),
                         [](const Place& a, const Place& b) { return a.at.x() < b.at.x(); });
        for (const Place& p : row) {
            if (previous)
                QWidget::setTabOrder(previous, p.widget);
            previous = p.widget;
        }
    }
}

namespace {

// These property names are shared by Buttons_AddMnemonics and MnemonicStyle; a kCaption value also
// marks a button as already handled.
constexpr char kCaption[] = "pelmarkMnemonicCaption"; // the caption the letter was chosen for
constexpr char kMarked[] = "pelmarkMnemonicMarked";   // that caption with its "&"

} // namespace

void Buttons_AddMnemonics(QWidget* window)
{
    if (!window)
        return;
    QString taken;
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        // findChildren reaches into child windows, so only this window's own bars reserve letters.
        if (bar->window() != window) // a child window's own menus
            continue;
        for (const QAction* action : bar->actions()) {
            const QChar letter = Mnemonic_Of(action->text());
            if (!letter.isNull())
                taken.append(letter.toLower());
        }
    }
    // The buttons the window shows first, in reading order, so that they get
    // the first letters of their captions; then those of hidden panels.
    QList<QAbstractButton*> buttons;
    // The candidates are this window's push buttons and check boxes that have no shortcut and were
    // not handled in an earlier pass, so calling again only adds letters for new buttons.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if ((qobject_cast<QPushButton*>(b) || qobject_cast<QCheckBox*>(b)) && b->window() == window &&
            b->shortcut().isEmpty() && !b->property(kCaption).isValid())
            buttons.append(b);
    // Letters given in earlier passes to any button below the window are reserved before the new
    // ones are chosen.
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        const QChar letter = Mnemonic_Of(b->property(kMarked).toString());
        if (!letter.isNull())
            taken.append(letter.toLower());
    }
    std::stable_sort(buttons.begin(), buttons.end(), [window](const QWidget* a, const QWidget* b) {
        // Visible buttons come first, then the order runs top to bottom and left to right in
        // window coordinates.
        if (a->isVisibleTo(window) != b->isVisibleTo(window))
            return a->isVisibleTo(window);
        const QPoint pa = a->mapTo(window, QPoint(0, 0)), pb = b->mapTo(window, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    for (QAbstractButton* button : buttons) {
        const QString caption = button->text();
        if (!Mnemonic_Of(caption).isNull()) // a caption with its own stays as it is
            continue;
        const QString marked = Mnemonic_Add(caption, taken);
        const QChar letter = Mnemonic_Of(marked);
        // There is no free letter, or no letter or digit at all, as with a caption of only an
        // arrow, so the button gets no properties and no shortcut.
        if (letter.isNull())
            continue;
        button->setProperty(kCaption, caption);
        button->setProperty(kMarked, marked);
        // The shortcut is Alt with the upper-case letter; the Qt::Key values for A to Z and 0 to 9
        // equal those characters' codes.
        button->setShortcut(
            QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(letter.toUpper().unicode()))));
    }
}

void MnemonicStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                                 bool enabled, const QString& text, QPalette::ColorRole textRole) const
{
    // Every style, style sheets included, draws a button's caption through
    // here, painting on the button itself.
    const auto* widget = dynamic_cast<const QWidget*>(painter ? painter->device() : nullptr);
    // The device is a QWidget only when painting goes straight onto a widget. Otherwise there is
    // no property to read and the text is drawn as given.
    const QVariant caption = widget ? widget->property(kCaption) : QVariant();
    // The marked text is drawn only while the text being drawn equals the saved caption, so after
    // the program sets another caption the plain text shows.
    if (caption.isValid() && text == caption.toString()) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled,
                                  widget->property(kMarked).toString(), textRole);
        return;
    }
    QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void Window_FollowDesktop(QWidget* window)
{
    // Menus come before buttons because Buttons_AddMnemonics treats the menu bar's letters as
    // taken, so those letters must already be chosen.
    Menus_AddMnemonics(window);
    Buttons_AddMnemonics(window);
    TabOrder_FromGeometry(window);
}
