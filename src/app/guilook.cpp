/*
 * Shared look helpers: twip-to-pixel conversion from the primary screen's logical dpi, font and
 * colour setters, a fixed light palette, and small factories that create buttons and labels with
 * their name, place and colour set.
 */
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
    // Without a QGuiApplication, whether there is no application at all or only a console
    // QCoreApplication, there is no screen to ask, so 96 is used.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    // A zero or negative reading also falls back to 96.
    return dpi > 0 ? dpi : 96;
}

// There are 1440 twips to an inch, and qint64 keeps twips * dpi from overflowing. At 120 dpi,
// tw(5145) is 5145 * 120 / 1440 = 428.75, which truncates to 428.
int tw(int twips)
{
    // At 96 dpi this is twips / 15 exactly, truncated as before.
    return int(qint64(twips) * Twips_Dpi() / 1440);
}

QFont Font_Of(const QString& family, double points, bool bold)
{
    QFont font;
    // That one family is set alone; any other family gets a second family as a fallback for when
    // the first is missing.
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
    // QColor parses names such as "#RRGGBB"; a string it cannot parse gives an invalid colour.
    palette.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(palette);
}

// Sets the same light colours in the active, inactive and disabled groups, whatever the desktop
// theme; Highlight is left to the desktop.
void Palette_FixLight(QWidget* window, const QColor& back)
{
    QPalette palette = window->palette();
    const QColor text(0, 0, 0);
    const QColor grey(0xA0, 0xA0, 0xA0);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, back);
        palette.setColor(group, QPalette::Button, back);
        // Disabled fields take the window's back colour instead of white.
        palette.setColor(group, QPalette::Base, disabled ? back : QColor(0xFF, 0xFF, 0xFF));
        palette.setColor(group, QPalette::AlternateBase, QColor(0xF7, 0xF7, 0xF7));
        palette.setColor(group, QPalette::WindowText, disabled ? grey : text);
        palette.setColor(group, QPalette::Text, disabled ? grey : text);
        palette.setColor(group, QPalette::ButtonText, disabled ? grey : text);
        palette.setColor(group, QPalette::PlaceholderText, grey);
        palette.setColor(group, QPalette::Light, QColor(0xFF, 0xFF, 0xFF));
        palette.setColor(group, QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
        palette.setColor(group, QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
        palette.setColor(group, QPalette::Dark, QColor(0x80, 0x80, 0x80));
        palette.setColor(group, QPalette::Shadow, QColor(0x69, 0x69, 0x69));
        palette.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xFF));
        // The disabled group keeps the HighlightedText it already had.
        if (!disabled)
            palette.setColor(group, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    }
    window->setPalette(palette);
}

void Label_SetStyleColour(QLabel* label, const QString& colour, const QString& extra)
{
    // extra follows the semicolon as given: colour "#FF0000" with extra " font-weight: bold;"
    // gives "color: #FF0000; font-weight: bold;". setStyleSheet replaces any sheet the label had
    // before.
    label->setStyleSheet(QStringLiteral("color: %1;%2").arg(colour, extra));
}

// Replaces the button's whole style sheet, so any sheet set on the button earlier is lost.
void Button_SetColour(QPushButton* button, const QString& colour)
{
    // The text colour goes with the fixed back colour: a dark desktop theme
    // would otherwise write white on the light colours.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: #000000; "
                                         "border: 1px solid #A0A0A0; }"
                                         "QPushButton:pressed { border: 1px solid #404040; }"
                                         "QPushButton:disabled { color: #A0A0A0; }")
                              .arg(colour));
}

// place is in pixels, as setGeometry takes it, and the parent owns the new button.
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
