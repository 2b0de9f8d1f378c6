/*
 * Gives the legend windows a shared look and behaviour. Buttons are coloured through a style
 * sheet. Boxes and labels are coloured through their palettes. A legend's widest line is measured
 * in Verdana 8.25. An event filter turns a typed double quote into a single quote. LegendBox_Apply
 * passes the box's text and selection to LegendText_Apply, then puts back the edited text and the
 * cursor.
 */
#include "legends/guilegendlook.h"

#include "app/guilook.h"
#include "legends/legendtext.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {

// The filter's parent is the box, so Qt deletes it together with the box.
class QuoteRule final : public QObject
{
  public:
    explicit QuoteRule(QTextEdit* box) : QObject(box), m_box(box) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A disabled or read-only box gets the key unchanged. Returning true swallows the
            // original key, so only the single quote is entered.
            if (key->text() == QStringLiteral("\"") && m_box->isEnabled() && !m_box->isReadOnly()) {
                m_box->insertPlainText(QStringLiteral("'"));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QTextEdit* m_box;
};

} // namespace

QPushButton* LegendButton_Make(QWidget* parent, const QString& name, const QString& caption,
                               const QString& tip, const QString& colour, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    button->setGeometry(place);
    // %1 becomes the given colour. Pressed and default buttons get a darker border, and disabled
    // buttons get grey text.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #A0A0A0; }"
                                         "QPushButton:pressed { border: 1px solid #404040; }"
                                         "QPushButton:default { border: 1px solid #404040; }"
                                         "QPushButton:disabled { color: #A0A0A0; }")
                              .arg(colour));
    return button;
}

void Widget_SetBase(QWidget* widget, const QString& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, QColor(colour));
    widget->setPalette(palette);
}

void Widget_SetBackground(QWidget* widget, const QString& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(colour));
    // Without auto-fill, a label does not paint its Window colour, so the colour would not show.
    widget->setAutoFillBackground(true);
    widget->setPalette(palette);
}

double LegendText_WidestLine(const QString& text)
{
    const QFontMetricsF metrics(Font_Of(QStringLiteral("Verdana"), 8.25));
    QString lines = text;
    // CR LF becomes LF so text in edit form splits into the same lines as box text; empty text
    // measures 0.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    double widest = 0;
    for (const QString& line : lines.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void LegendBox_InstallQuoteRule(QTextEdit* box)
{
    box->installEventFilter(new QuoteRule(box));
}

void LegendBox_Apply(QTextEdit* box, LegendEditAction kind)
{
    // The box counts its line breaks as one character, as the edit form's
    // CR LF would not: the selection is applied to the box's own text.
    const QTextCursor cursor = box->textCursor();
    const LegendEdit edit =
        LegendText_Apply(kind, box->toPlainText(), cursor.selectionStart(), cursor.selectionEnd());
    box->setPlainText(edit.text);
    QTextCursor c = box->textCursor();
    // The cursor is clamped to the new text's length: a cursor of 12 on an 8-character result
    // lands at 8.
    c.setPosition(std::min(edit.cursor, int(edit.text.size())));
    box->setTextCursor(c);
    box->setFocus();
}
