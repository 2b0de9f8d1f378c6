// pelmark-huevane: Pelmark's colour editor. Pick a colour and see it as web
// colour #RRGGBB and in the &H00BBGGRR notation of the old program's settings,
// type either form, copy either to the clipboard.
//
// Without a window: pelmark-huevane --convert VALUE prints both forms.

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

#include <cstdio>
#include <optional>

namespace {

// Each channel becomes two upper-case hex digits, red first: (0, 0, 210) gives "#0000D2".
QString Colour_Web(const QColor& c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The same channels in reverse order after "&H00": (0, 0, 210) gives "&H00D20000".
QString Colour_Basic(const QColor& c)
{
    return (QStringLiteral("&H00%1%2%3")
                .arg(c.blue(), 2, 16, QLatin1Char('0'))
                .arg(c.green(), 2, 16, QLatin1Char('0'))
                .arg(c.red(), 2, 16, QLatin1Char('0')))
        .toUpper();
}

// "#RRGGBB", "RRGGBB" or "&H00BBGGRR" / "&HBBGGRR&" (letter case free).
std::optional<QColor> Colour_Parse(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression web(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    // The "00" is optional and tried first: in "&H0000D2" it cannot be taken, because only four
    // digits would follow, so all six digits "0000D2" are read as BBGGRR. Anything else, such as
    // "#FFF", gives no colour.
    static const QRegularExpression basic(QStringLiteral("^&[Hh](?:00)?([0-9A-Fa-f]{6})&?$"));
    if (const auto m = web.match(t); m.hasMatch()) {
        const uint v = m.captured(1).toUInt(nullptr, 16);
        // In the web form red is the high byte: "#0000D2" gives 0xD2 and so blue 210.
        return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    }
    if (const auto m = basic.match(t); m.hasMatch()) {
        const uint v = m.captured(1).toUInt(nullptr, 16);
        // In the settings form red is the low byte: "D20000" gives blue 0xD2 = 210, the same
        // colour as "#0000D2", so the two forms round-trip.
        return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    }
    return std::nullopt;
}

class HuevaneWindow final : public QWidget
{
  public:
    HuevaneWindow()
    {
        setWindowTitle(QStringLiteral("Pelmark Colour Editor"));
        auto* grid = new QGridLayout(this);
        m_swatch = new QLabel(this);
        m_swatch->setFixedSize(220, 80);
        m_swatch->setFrameShape(QFrame::Box);
        auto* pick = new QPushButton(QStringLiteral("Pick Colour..."), this);
        m_web = new QLineEdit(this);
        m_web->setObjectName(QStringLiteral("txtWeb"));
        m_basic = new QLineEdit(this);
        m_basic->setObjectName(QStringLiteral("txtBasic"));
        auto* copyWeb = new QPushButton(QStringLiteral("Copy"), this);
        auto* copyBasic = new QPushButton(QStringLiteral("Copy"), this);
        grid->addWidget(m_swatch, 0, 0, 1, 2);
        grid->addWidget(pick, 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Web (#RRGGBB):"), this), 1, 0);
        grid->addWidget(m_web, 1, 1);
        grid->addWidget(copyWeb, 1, 2);
        grid->addWidget(new QLabel(QStringLiteral("Settings (&H00BBGGRR):"), this), 2, 0);
        grid->addWidget(m_basic, 2, 1);
        grid->addWidget(copyBasic, 2, 2);

        connect(pick, &QPushButton::clicked, this, [this] {
            const QColor chosen = QColorDialog::getColor(m_colour, this);
            if (chosen.isValid())
                showColour(chosen);
        });
        // textEdited fires only for the user's own typing, not for setText, so showColour filling
        // in the other box does not trigger this again; text that does not parse leaves everything
        // as it was.
        connect(m_web, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (const auto c = Colour_Parse(t))
                showColour(*c, m_web);
        });
        connect(m_basic, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (const auto c = Colour_Parse(t))
                showColour(*c, m_basic);
        });
        connect(copyWeb, &QPushButton::clicked, this,
                [this] { QApplication::clipboard()->setText(m_web->text()); });
        connect(copyBasic, &QPushButton::clicked, this,
                [this] { QApplication::clipboard()->setText(m_basic->text()); });
        // Starts at (0, 0, 210), shown as "#0000D2" and "&H00D20000".
        showColour(QColor(0x00, 0x00, 0xD2));
    }

  private:
    // Shows colour everywhere but in the box being typed in.
    void showColour(const QColor& colour, QLineEdit* typing = nullptr)
    {
        m_colour = colour;
        m_swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(Colour_Web(colour)));
        // The box being typed in is left alone, so its text and cursor stay as typed; lower-case
        // "#0000d2" is not changed to upper case while typing.
        if (typing != m_web)
            m_web->setText(Colour_Web(colour));
        if (typing != m_basic)
            m_basic->setText(Colour_Basic(colour));
    }

    // The current colour is also where the pick dialog starts.
    QColor m_colour;
    QLabel* m_swatch = nullptr;
    QLineEdit* m_web = nullptr;
    QLineEdit* m_basic = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelmark-huevane"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pelmark's colour editor."));
    parser.addHelpOption();
    const QCommandLineOption convert(QStringLiteral("convert"),
                                     QStringLiteral("Print VALUE (#RRGGBB or &H00BBGGRR) in both forms."),
                                     QStringLiteral("VALUE"));
    parser.addOption(convert);
    // Pelmark starts the editor this way; it asks nothing at start-up anyway.
    parser.addOption(
        QCommandLineOption(QStringLiteral("silent"), QStringLiteral("Start without questions.")));
    parser.process(app);
    if (parser.isSet(convert)) {
        const auto colour = Colour_Parse(parser.value(convert));
        if (!colour) {
            std::fprintf(stderr, "pelmark-huevane: not a colour: %s\n", qPrintable(parser.value(convert)));
            return 1;
        }
        // Prints both forms on one line, for example "#0000D2 &H00D20000"; an unparsable value
        // gives exit code 1 and a message on stderr.
        std::printf("%s %s\n", qPrintable(Colour_Web(*colour)), qPrintable(Colour_Basic(*colour)));
        return 0;
    }
    HuevaneWindow window;
    window.show();
    return QApplication::exec();
}
