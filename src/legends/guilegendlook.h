#pragma once

#include <QRect>
#include <QString>

class QPushButton;
enum class LegendEditAction;
class QTextEdit;
class QWidget;

// The look the legend windows share: coloured buttons, box backgrounds, the
// measuring of a legend's drawn width and the legend boxes' quote rule.

QPushButton* LegendButton_Make(QWidget* parent, const QString& name, const QString& caption,
                               const QString& tip, const QString& colour, const QRect& place);
// A text box's (or list's) background colour, #RRGGBB.
void Widget_SetBase(QWidget* widget, const QString& colour);
// A label's background colour, #RRGGBB.
void Widget_SetBackground(QWidget* widget, const QString& colour);

// The width in pixels of the widest line of a legend (edit form or box text)
// drawn in Verdana 8.25, as the measuring label of the legend windows takes it.
double LegendText_WidestLine(const QString& text);

// A legend box: a typed double quote is entered as a single quote, the form
// the legend block can hold.
void LegendBox_InstallQuoteRule(QTextEdit* box);

// Applies a legend edit to the selection of a legend box: the box gets the
// edited text, the cursor where the edit leaves it, and the focus.
void LegendBox_Apply(QTextEdit* box, LegendEditAction kind);
