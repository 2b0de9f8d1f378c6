#pragma once

#include <QRect>
#include <QString>

class QFont;
class QLabel;

// Window geometry is given in twips, 15 to a pixel.
constexpr int tw(int twips) { return twips / 15; }
inline QRect twipsRect(int left, int top, int width, int height)
{
    return {tw(left), tw(top), tw(width), tw(height)};
}

// A font of the window designs. Tahoma and Calibri are narrow faces; where
// they are missing a condensed face keeps the captions inside their controls.
QFont Font_Of(const QString& family, double points, bool bold = false);
// A label's text colour, #RRGGBB.
void Label_SetTextColour(QLabel* label, const QString& colour);
