// pelmark-glyphor: Pelmark's text-to-JPEG tool. It draws a text on a plain
// background and writes it as a JPEG separator image into the slideshow folder
// Pelmark names (settings key OpenPathImg), and tells Pelmark through the
// settings store what it did:
//   GlyphorIsRunning  "True" from the start, "False" when it ends
//   GlyphorExit       "True" when it ends without a separator
//   GlyphorImport     "True" when it made one
//   GlyphorFileName   the full path of the separator made
//
// Without a window: pelmark-glyphor --text TEXT --name FILE.jpg [--size N]
// makes one separator the same way (for scripts).

#include <QApplication>
#include <QColorDialog>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

namespace {

// Every separator is 720 by 480 pixels; the window's preview shows it at half that size, 360 by
// 240.
constexpr int kWidth = 720;
constexpr int kHeight = 480;

// The settings store Pelmark reads: application "Pelmark", section "User".
class Handshake
{
  public:
    // Opens the user-scope INI store under explicit organisation and application names, so the
    // store it writes to does not depend on the application name set in main().
    Handshake()
        : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pelmark"),
                     QStringLiteral("Pelmark"))
    {
    }
    // Clears the result keys before the running flag goes to "True", so a reader that sees the
    // tool running finds no file name or import left over from an earlier run.
    void started()
    {
        write(QStringLiteral("GlyphorExit"), QStringLiteral("False"));
        write(QStringLiteral("GlyphorImport"), QStringLiteral("False"));
        write(QStringLiteral("GlyphorFileName"), QString());
        write(QStringLiteral("GlyphorIsRunning"), QStringLiteral("True"));
    }
    // The path is stored before GlyphorImport turns "True", so a reader that sees the import flag
    // finds the file name already there; m_made stops ended() from reporting an exit without a
    // separator.
    void made(const QString& path)
    {
        write(QStringLiteral("GlyphorFileName"), path);
        write(QStringLiteral("GlyphorImport"), QStringLiteral("True"));
        m_made = true;
    }
    // GlyphorIsRunning goes to "False" last, so by the time a reader sees the tool has ended, the
    // exit or import keys are final.
    void ended()
    {
        if (!m_made)
            write(QStringLiteral("GlyphorExit"), QStringLiteral("True"));
        write(QStringLiteral("GlyphorIsRunning"), QStringLiteral("False"));
    }
    // Syncs first to pick up values written by another process since the store was opened; falls
    // back to the home folder when OpenPathImg does not name an existing folder.
    QString folder()
    {
        m_settings.sync();
        const QString path = m_settings.value(QStringLiteral("User/OpenPathImg")).toString();
        return QFileInfo(path).isDir() ? path : QDir::homePath();
    }

  private:
    // Every key is synced at once rather than when the store is destroyed, so another process sees
    // each step in the order it was written.
    void write(const QString& key, const QString& value)
    {
        m_settings.setValue(QStringLiteral("User/") + key, value);
        m_settings.sync();
    }
    QSettings m_settings;
    bool m_made = false;
};

// What a separator looks like; by default 36-point white text on a dark grey of (48, 48, 48).
struct Look
{
    QString text;
    int points = 36;
    QColor ink = Qt::white;
    QColor paper = QColor(0x30, 0x30, 0x30);
};

// Fills the whole image with the paper colour, then draws the text bold, centred and word-wrapped
// in a rectangle inset 30 pixels on each side, 660 by 420.
QImage Separator_Draw(const Look& look)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(look.paper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = painter.font();
    font.setPointSize(look.points);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(look.ink);
    painter.drawText(image.rect().adjusted(30, 30, -30, -30), Qt::AlignCenter | Qt::TextWordWrap, look.text);
    return image;
}

// A name that stays in the folder and ends in ".jpg".
QString Name_Clean(QString name)
{
    // Removing '/' keeps the file inside the chosen folder: "../x" becomes "..x", then "..x.jpg".
    name.remove(u'/');
    name.remove(QChar(0));
    name = name.trimmed();
    // "." and ".." name folders even without a slash; the empty result tells the caller there is
    // no usable name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // A ".jpg" or ".jpeg" ending in any letter case is kept; any other name gets ".jpg" added, so
    // "photo.png" becomes "photo.png.jpg".
    if (!name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) &&
        !name.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        name += QLatin1String(".jpg");
    return name;
}

// Writes the separator as a new file: an existing file is never replaced.
QString Separator_Write(const QString& folder, const QString& name, const Look& look, QString* error)
{
    const QString clean = Name_Clean(name);
    if (clean.isEmpty()) {
        *error = QStringLiteral("Please give the separator a file name.");
        return {};
    }
    const QString path = QDir(folder).filePath(clean);
    QFile file(path);
    // NewOnly makes the open fail when the file already exists, so an existing file is never
    // overwritten; the message then names the file, and other failures report the file's own error
    // text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = QFileInfo::exists(path) ? QStringLiteral("The file ") + clean +
                                               QStringLiteral(" already exists. Please choose another name.")
                                         : file.errorString();
        return {};
    }
    // Saves at JPEG quality 92; if encoding or flushing fails, the partly written file is removed
    // so no broken image is left behind. Every failure path writes to *error, so the caller must
    // pass a valid pointer.
    if (!Separator_Draw(look).save(&file, "JPEG", 92) || !file.flush()) {
        *error = file.errorString();
        file.close();
        file.remove();
        return {};
    }
    file.close();
    // The full path is what Handshake::made() stores for the main program.
    return path;
}

class GlyphorWindow final : public QWidget
{
  public:
    // The folder is read from the settings once; the label and every save use it, even if the
    // setting changes while the window is open.
    GlyphorWindow(Handshake& handshake) : m_handshake(handshake)
    {
        setWindowTitle(QStringLiteral("Pelmark Separator Maker"));
        m_folder = handshake.folder();
        auto* form = new QFormLayout;
        m_text = new QLineEdit(this);
        m_text->setObjectName(QStringLiteral("txtText"));
        m_name = new QLineEdit(QStringLiteral("separator.jpg"), this);
        m_name->setObjectName(QStringLiteral("txtName"));
        m_size = new QSpinBox(this);
        // The same 8 to 160 point range that main() enforces with qBound for the command line.
        m_size->setRange(8, 160);
        m_size->setValue(m_look.points);
        auto* colours = new QHBoxLayout;
        auto* ink = new QPushButton(QStringLiteral("Text Colour..."), this);
        auto* paper = new QPushButton(QStringLiteral("Background..."), this);
        colours->addWidget(ink);
        colours->addWidget(paper);
        form->addRow(QStringLiteral("Text:"), m_text);
        form->addRow(QStringLiteral("Size:"), m_size);
        form->addRow(QStringLiteral("Colours:"), colours);
        form->addRow(QStringLiteral("File name:"), m_name);
        form->addRow(QStringLiteral("Folder:"), new QLabel(m_folder, this));
        m_preview = new QLabel(this);
        m_preview->setFixedSize(kWidth / 2, kHeight / 2);
        auto* buttons = new QHBoxLayout;
        auto* save = new QPushButton(QStringLiteral("Save Separator"), this);
        save->setObjectName(QStringLiteral("cmdSave"));
        auto* close = new QPushButton(QStringLiteral("Close"), this);
        buttons->addStretch();
        buttons->addWidget(save);
        buttons->addWidget(close);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(m_preview, 0, Qt::AlignCenter);
        layout->addLayout(buttons);

        // Each edit of the text replaces the file name, including one the user typed: the first 40
        // characters, with runs of white space collapsed and the ends trimmed, so "  Summer
        // Trip" gives "sep_Summer Trip.jpg"; empty text gives "separator.jpg" again.
        connect(m_text, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_look.text = text;
            QString name = text.left(40).simplified();
            m_name->setText(name.isEmpty() ? QStringLiteral("separator.jpg")
                                           : QStringLiteral("sep_") + name + QStringLiteral(".jpg"));
            redraw();
        });
        connect(m_size, &QSpinBox::valueChanged, this, [this](int points) {
            m_look.points = points;
            redraw();
        });
        connect(ink, &QPushButton::clicked, this, [this] { pick(m_look.ink); });
        connect(paper, &QPushButton::clicked, this, [this] { pick(m_look.paper); });
        connect(save, &QPushButton::clicked, this, &GlyphorWindow::saveSeparator);
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        redraw();
    }

  private:
    // Takes a reference to one of m_look's colours, so the same method serves both colour buttons;
    // a cancelled dialog returns an invalid colour and changes nothing.
    void pick(QColor& colour)
    {
        const QColor chosen = QColorDialog::getColor(colour, this);
        if (chosen.isValid()) {
            colour = chosen;
            redraw();
        }
    }
    void redraw()
    {
        // Draws the full-size image and scales it down, so the preview shows exactly what a save
        // would write.
        m_preview->setPixmap(QPixmap::fromImage(Separator_Draw(m_look).scaled(m_preview->size())));
    }
    // On failure the window stays open with a warning so the name can be changed; on success the
    // path is recorded before the window closes.
    void saveSeparator()
    {
        QString error;
        const QString path = Separator_Write(m_folder, m_name->text(), m_look, &error);
        if (path.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral(" SEPARATOR NOT SAVED"), error);
            return;
        }
        m_handshake.made(path);
        close();
    }

    // Owned by main(), which keeps it alive until after the window is gone.
    Handshake& m_handshake;
    QString m_folder;
    Look m_look;
    QLineEdit* m_text = nullptr;
    QLineEdit* m_name = nullptr;
    QSpinBox* m_size = nullptr;
    QLabel* m_preview = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelmark-glyphor"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Pelmark's separator maker: a text as a JPEG image."));
    parser.addHelpOption();
    const QCommandLineOption text(QStringLiteral("text"),
                                  QStringLiteral("Make a separator of TEXT without a window."),
                                  QStringLiteral("TEXT"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("File name of the separator."),
                                  QStringLiteral("FILE"), QStringLiteral("separator.jpg"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Text size in points."),
                                  QStringLiteral("N"), QStringLiteral("36"));
    parser.addOptions({text, name, size});
    // Exits on --help or on bad options before started() runs, so such runs leave the handshake
    // keys untouched.
    parser.process(app);

    Handshake handshake;
    // Marks the tool as running before either mode does any work; ended() closes the handshake on
    // both paths.
    handshake.started();
    int result = 0;
    if (parser.isSet(text)) {
        Look look;
        look.text = parser.value(text);
        // A --size value that is not a number reads as 0 and is clamped to 8; "500" is clamped to
        // 160.
        look.points = qBound(8, parser.value(size).toInt(), 160);
        QString error;
        const QString path = Separator_Write(handshake.folder(), parser.value(name), look, &error);
        if (path.isEmpty()) {
            // In command-line mode errors go to stderr with exit code 1, and no separator is
            // recorded.
            std::fprintf(stderr, "pelmark-glyphor: %s\n", qPrintable(error));
            result = 1;
        } else {
            handshake.made(path);
        }
    } else {
        GlyphorWindow window(handshake);
        window.show();
        // Returns once the window is closed, by Close or after a save; ended() then reports the
        // outcome.
        result = QApplication::exec();
    }
    handshake.ended();
    return result;
}
