#include "app/guilook.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>

QFont Font_Of(const QString& family, double points, bool bold)
{
    QFont font;
    if (family == QLatin1String("Verdana"))
        font.setFamilies({family});
    else
        font.setFamilies({family, QStringLiteral("DejaVu Sans Condensed")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void Label_SetTextColour(QLabel* label, const QString& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(palette);
}
