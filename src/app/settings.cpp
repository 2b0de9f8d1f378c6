#include "app/settings.h"

#include "app/appstate.h"
#include "platform/fileops.h"
#include "platform/paths.h"

#include <QRegularExpression>

#include <algorithm>
#include <span>

namespace {

// How a key's text turns into its AppState member and back.
enum class Kind {
    Path,     // text; the default is a path as earlier versions stored it, mapped to its Linux place
    Text,     // text, stored as it is
    Number,   // whole number, stored as decimal text
    BareName, // a file name that must not carry a folder (gradient images)
    Columns,  // whole number where 0 means 1 (a column style sheet jas_N-col.css)
    AutoStop, // text whose default follows from the legend's left and width
    Other,    // kept by the operation that uses it; only its default is listed
};

struct Setting
{
    const char* key;
    const char* def; // as earlier versions of Pelmark wrote it; Path defaults go through Paths_MapDefault
    Kind kind;
    QString AppState::*text = nullptr;
    int AppState::*number = nullptr;
    bool savedWithPaths = false; // one of the seven paths PathSettings_Save writes
};

// Read together at start-up, in this order. Only the seven paths are written
// by PathSettings_Save; the server keys and the orientation belong to the
// Preferences window.
const Setting kPathSettings[] = {
    {"OpenPathImg", "c:\\", Kind::Path, &AppState::OpenPathImg, nullptr, true},
    {"SavePathImg", "c:\\", Kind::Path, &AppState::SavePathImg, nullptr, true},
    {"Iconpath", "c:\\", Kind::Path, &AppState::Iconpath, nullptr, true},
    {"OpenPathBatch", "c:\\", Kind::Path, &AppState::OpenPathBatch, nullptr, true},
    {"SavePathBatch", "c:\\", Kind::Path, &AppState::SavePathBatch, nullptr, true},
    {"OpenScriptPath", "c:\\", Kind::Path, &AppState::OpenScriptPath, nullptr, true},
    {"SaveScriptPath", "c:\\", Kind::Path, &AppState::SaveScriptPath, nullptr, true},
    {"ApacheDocumentRoot", "C:\\_WEB_DESIGN", Kind::Path, &AppState::ApacheDocumentRoot},
    {"ApacheLocalServer", "localhost:8080", Kind::Text, &AppState::ApacheLocalServer},
    {"ThumbnailOrientation", "1", Kind::Number, nullptr, &AppState::ThumbnailOrientation},
};

// Read and written in this order. AutoStopLeft must stay last: its default is
// computed from the legend values read before it.
const Setting kLayoutSettings[] = {
    {"SelectedGradientIndex", "0", Kind::Number, nullptr, &AppState::SelectedGradientIndex},
    {"ReverseGradientSetting", "0", Kind::Number, nullptr, &AppState::ReverseGradientSetting},
    {"BackgroundGradientJpg", "background_gradient.jpg", Kind::BareName, &AppState::BackgroundGradientJpg},
    {"BackgroundGradientImageJpg", "gradient.jpg", Kind::BareName, &AppState::BackgroundGradientImageJpg},
    {"NumberOfColumns", "1", Kind::Columns, nullptr, &AppState::NumberOfColumns},
    {"MaximumImageHeight", "780px", Kind::Text, &AppState::MaximumImageHeight},
    {"MaximumImageWidth", "720px", Kind::Text, &AppState::MaximumImageWidth},
    {"TitleColorHexValue", "#0000D2", Kind::Text, &AppState::TitleColorHexValue},
    {"DisplayTimePerSlideIndex", "1", Kind::Number, nullptr, &AppState::DisplayTimePerSlideIndex},
    {"LegendColorHexValue", "#505050", Kind::Text, &AppState::LegendColorHexValue},
    {"LegendFontSizeValue", "10px", Kind::Text, &AppState::LegendFontSizeValue},
    {"NavigationColorHexValue", "#FFFF00", Kind::Text, &AppState::NavigationColorHexValue},
    {"LegendWidthValue", "710px", Kind::Text, &AppState::LegendWidthValue},
    {"LegendLeftValue", "172px", Kind::Text, &AppState::LegendLeftValue},
    {"AutoStopLeft", "", Kind::AutoStop, &AppState::AutoStopLeft},
};

// Keys read and written by single operations elsewhere, listed for their defaults.
const Setting kOtherSettings[] = {
    {"FileInfoFontSize", "10", Kind::Number, nullptr, &AppState::FileInfoFontSize},
    {"ImportNewImageFilesFolder", "", Kind::Other},
    {"AddToJavaScriptInsertType", "0", Kind::Other},
    {"AddToJavaScriptSortOrder", "0", Kind::Other},
    {"GlyphorIsRunning", "False", Kind::Other},
    {"GlyphorExit", "", Kind::Other},
    {"GlyphorImport", "", Kind::Other},
    {"GlyphorFileName", "", Kind::Other},
    // Upload (FTP settings file cipher, FTP encryption, status pause, access string).
    {"FtpCipherKey", "", Kind::Other},
    {"FtpTls", "try", Kind::Other},
    {"UploadStatusPause", "2", Kind::Other},
    {"UploadAccessString", "//70481935//Kvimbo_tql//", Kind::Other},
    // The main window's one-line welcome, shown on the first start only.
    {"FirstStartHintShown", "0", Kind::Other},
};

const std::span<const Setting> kAllTables[] = {kPathSettings, kLayoutSettings, kOtherSettings};

QString keyOf(const Setting& s) { return QString::fromLatin1(s.key); }

const Setting* findSetting(const QString& key)
{
    for (const auto table : kAllTables)
        for (const Setting& s : table)
            if (key == QLatin1String(s.key))
                return &s;
    return nullptr;
}

// The default as Pelmark uses it on Linux. The default of AutoStopLeft
// follows the legend values given.
QString defaultOf(const Setting& s, const QString& legendLeft, const QString& legendWidth)
{
    switch (s.kind) {
    case Kind::Path:
        return Paths_MapDefault(QString::fromLatin1(s.def));
    case Kind::AutoStop:
        return AutoStopLeft_Compute(legendLeft, legendWidth);
    default:
        return QString::fromLatin1(s.def);
    }
}

int defaultNumber(const Setting& s) { return QString::fromLatin1(s.def).toInt(); }

void readSetting(AppState& app, const Setting& s)
{
    const QString key = keyOf(s);
    switch (s.kind) {
    case Kind::Path:
    case Kind::Text:
    case Kind::AutoStop:
        app.*s.text = app.settings.read(key, defaultOf(s, app.LegendLeftValue, app.LegendWidthValue));
        break;
    case Kind::BareName:
        app.*s.text = FileName_Bare(app.settings.read(key, defaultOf(s, {}, {})));
        break;
    case Kind::Number:
        app.*s.number = Settings_ReadInt(app, key, defaultNumber(s));
        break;
    case Kind::Columns: {
        const int n = Settings_ReadInt(app, key, defaultNumber(s));
        app.*s.number = n == 0 ? 1 : n;
        break;
    }
    case Kind::Other:
        break;
    }
}

void writeSetting(AppState& app, const Setting& s)
{
    const QString key = keyOf(s);
    switch (s.kind) {
    case Kind::Path:
    case Kind::Text:
        app.settings.write(key, app.*s.text);
        break;
    case Kind::BareName:
        app.*s.text = FileName_Bare(app.*s.text);
        app.settings.write(key, app.*s.text);
        break;
    case Kind::Number:
        Settings_WriteInt(app, key, app.*s.number);
        break;
    case Kind::Columns:
        if (app.*s.number == 0)
            app.*s.number = 1;
        Settings_WriteInt(app, key, app.*s.number);
        break;
    case Kind::AutoStop:
        // Stored as computed from the legend; the working value is left alone,
        // the style sheet update computes its own the same way.
        app.settings.write(key, AutoStopLeft_Compute(app.LegendLeftValue, app.LegendWidthValue));
        break;
    case Kind::Other:
        break;
    }
}

void writeByName(AppState& app, const char* key)
{
    if (const Setting* s = findSetting(QString::fromLatin1(key)))
        writeSetting(app, *s);
}

// The number at the start of a "px" value, as the style sheets hold them
// ("172px" -> 172); 0 when there is none.
double pxNumber(const QString& value)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    QString t = value;
    t.remove(QStringLiteral("px"), Qt::CaseInsensitive);
    const QRegularExpressionMatch m = leadingNumber.match(t.trimmed());
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

} // namespace

QString FileName_Bare(const QString& text)
{
    const bool windowsPath = text.contains(u'\\') && text.contains(u':');
    const bool slashPath = text.contains(u'/');
    QString name;
    if (windowsPath || slashPath) {
        if (text.endsWith(u'\\') || text.endsWith(u'/'))
            return {};
        const qsizetype cut = std::max(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/'));
        name = text.mid(cut + 1).trimmed();
    } else if (!text.contains(u'\\') && !text.contains(u':') && text.contains(u'.')) {
        name = text;
    }
    // ".." or "." would make the gradient copy leave the layout folder.
    return FileName_IsUnsafe(name) ? QString() : name;
}

int Settings_ReadInt(AppState& app, const QString& key, int def)
{
    // A text that is not a whole number (edited by hand, or left empty) counts
    // as missing: the caller's default is used and the caller goes on with its
    // next key, so no later setting is left empty.
    bool ok = false;
    const int value = app.settings.read(key, QString::number(def)).trimmed().toInt(&ok);
    return ok ? value : def;
}

void Settings_WriteInt(AppState& app, const QString& key, int value)
{
    app.settings.write(key, QString::number(value));
}

QString Settings_Default(const QString& key)
{
    const Setting* s = findSetting(key);
    if (!s)
        return {};
    if (s->kind != Kind::AutoStop)
        return defaultOf(*s, {}, {});
    return defaultOf(*s, Settings_Default(QStringLiteral("LegendLeftValue")),
                     Settings_Default(QStringLiteral("LegendWidthValue")));
}

QString AutoStopLeft_Compute(const QString& legendLeftValue, const QString& legendWidthValue)
{
    const double sum = pxNumber(legendLeftValue) + pxNumber(legendWidthValue) + 30;
    return QString::number(sum, 'g', 15) + QStringLiteral("px");
}

void PathSettings_Read(AppState& app)
{
    for (const Setting& s : kPathSettings)
        readSetting(app, s);
}

void PathSettings_Save(AppState& app)
{
    for (const Setting& s : kPathSettings)
        if (s.savedWithPaths)
            writeSetting(app, s);
    LayoutSettings_Save(app);
}

void LayoutSettings_Read(AppState& app)
{
    for (const Setting& s : kLayoutSettings)
        readSetting(app, s);
}

void LayoutSettings_Save(AppState& app)
{
    for (const Setting& s : kLayoutSettings)
        writeSetting(app, s);
    app.settings.sync();
}

void ThumbnailOrientation_Set(AppState& app, bool horizontal)
{
    app.ThumbnailOrientation = horizontal ? 1 : 0;
    writeByName(app, "ThumbnailOrientation");
    app.settings.sync();
}

void Preferences_Store(AppState& app, const QString& documentRoot, const QString& localServer)
{
    // Exactly as typed: a blank may belong to a path.
    app.ApacheDocumentRoot = documentRoot;
    app.ApacheLocalServer = localServer;
    for (const char* key : {"FileInfoFontSize", "ApacheDocumentRoot", "ApacheLocalServer", "ThumbnailOrientation"})
        writeByName(app, key);
    app.settings.sync();
}
