#include "app/guilook.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

int Twips_Dpi()
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    return dpi > 0 ? dpi : 96;
}

int tw(int twips)
{
    // At 96 dpi this is twips / 15 exactly, truncated as before.
    return int(qint64(twips) * Twips_Dpi() / 1440);
}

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

void Label_SetStyleColour(QLabel* label, const QString& colour, const QString& extra)
{
    label->setStyleSheet(QStringLiteral("color: %1;%2").arg(colour, extra));
}

void Button_SetColour(QPushButton* button, const QString& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #A0A0A0; }"
                                         "QPushButton:pressed { border: 1px solid #404040; }"
                                         "QPushButton:disabled { color: #A0A0A0; }")
                              .arg(colour));
}

QPushButton* Button_Make(QWidget* parent, const QString& name, const QString& caption, const QString& tip,
                         const QString& colour, const QRect& place)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setGeometry(place);
    Button_SetColour(button, colour);
    return button;
}

QLabel* Label_Make(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}
