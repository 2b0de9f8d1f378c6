#pragma once

#include <QChar>
#include <QString>

class QWidget;

// Desktop conventions every Pelmark window follows: menu entries reachable by
// Alt and a letter, and a Tab key that walks the controls in reading order.

// The mnemonic letter of a caption ("&File" -> 'F'); "&&" is a plain
// ampersand. A null QChar when the caption has none.
QChar Mnemonic_Of(const QString& caption);

// The caption with a mnemonic before the first letter not in taken (lower
// case): the first letters of its words first, then any letter or digit.
// Unchanged when it has a mnemonic already or no free letter is left; the
// letter chosen is added to taken.
QString Mnemonic_Add(const QString& caption, QString& taken);

// Gives every entry of the window's menu bar, of each of its menus and of its
// pop-up menus a mnemonic unique within its menu, keeping the ones a caption
// has. Menus filled later get theirs when they open. The visible captions
// keep their text; only the underline is new.
void Menus_AddMnemonics(QWidget* window);

// Gives the window's push buttons and check boxes mnemonics unique within
// the window, beside the letters of its menu bar: Alt and the letter presses
// the button. The captions keep their text (they are the program's own,
// compared and shown as they stand); MnemonicStyle draws the underline.
// Symbol captions (an arrow, a cross) get none.
void Buttons_AddMnemonics(QWidget* window);

// Puts the window's Tab chain in reading order of the controls' places on the
// window: top to bottom, and left to right along a row. Controls whose tops
// lie within half a line of each other count as one row.
void TabOrder_FromGeometry(QWidget* window);

// All of the above, for a window whose controls and menus are all built.
void Window_FollowDesktop(QWidget* window);

#include <QProxyStyle>

// The application's style with the underline of the button mnemonics that
// Buttons_AddMnemonics gave: a button's caption is drawn with its letter
// underlined while it shows the caption the letter was chosen for.
class MnemonicStyle final : public QProxyStyle
{
  public:
    using QProxyStyle::QProxyStyle;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};
