#pragma once

#include <QRect>
#include <QString>

class QColor;
class QFont;
class QLabel;
class QPushButton;
class QWidget;

// Window geometry is given in twips: 1440 to the inch, so 15 to a pixel at
// 96 dots per inch. Qt already multiplies logical pixels by the screen's
// device pixel ratio (a 4K screen at 200 % still reports 96 logical dots per
// inch), so there the twip stays 1/15 of a logical pixel. A desktop that
// enlarges text through the logical dpi alone (high-DPI scaling switched off
// and Xft.dpi or QT_FONT_DPI at 192) makes every font larger: the twip grows
// with it, or the captions would overflow their controls.
int tw(int twips);
// The logical dots per inch twips are measured against: the primary screen's,
// 96 without a screen.
int Twips_Dpi();
inline QRect twipsRect(int left, int top, int width, int height)
{
    return {tw(left), tw(top), tw(width), tw(height)};
}

// A font of the window designs. Tahoma and Calibri are narrow faces; where
// they are missing a condensed face keeps the captions inside their controls.
QFont Font_Of(const QString& family, double points, bool bold = false);
// A window whose back colour the design fixes (a light one): its text,
// buttons, boxes and lists get the light look's colours with it, whatever the
// desktop's theme, so a dark theme does not write white text on it. Windows
// the design leaves plain follow the desktop's palette.
void Palette_FixLight(QWidget* window, const QColor& back);
// A label's text colour, #RRGGBB.
void Label_SetTextColour(QLabel* label, const QString& colour);
// A label's text colour set through its style sheet ("color: #RRGGBB;"), with
// extra declarations after it; replaces the label's style sheet.
void Label_SetStyleColour(QLabel* label, const QString& colour, const QString& extra = QString());

// A flat button of the main window's panels in a background colour (#RRGGBB),
// named and placed (place in pixels, from twipsRect).
QPushButton* Button_Make(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                         const QString& colour, const QRect& place);
// Gives such a button another background colour.
void Button_SetColour(QPushButton* button, const QString& colour);
// A named label placed in pixels.
QLabel* Label_Make(QWidget* parent, const QString& name, const QString& text, const QRect& place);
