#include "base/settings.h"

#include "base/settingsstore.h"
#include "platform/fileops.h"
#include "platform/paths.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <span>

namespace {

// How a key's text turns into its member of SettingsValues and back.
enum class Kind
{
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
    SettingKey id;
    const char* key;
    const char* def; // as earlier versions of Pelmark wrote it; Path defaults go through Paths_MapDefault
    Kind kind;
    QString& (*text)(const SettingsValues&) = nullptr;
    int& (*number)(const SettingsValues&) = nullptr;
    bool savedWithPaths = false; // one of the seven paths PathSettings_Save writes
};

// A row's key: its enumerator and the name it is stored under, which are the same.
#define KEY(name) SettingKey::name, #name
// A row's member, text or number.
#define TEXT(name) [](const SettingsValues& values) -> QString& { return values.name; }
#define NUMBER(name) [](const SettingsValues& values) -> int& { return values.name; }

// Read together at start-up, in this order. Only the seven paths are written
// by PathSettings_Save; the server keys and the orientation belong to the
// Preferences window.
const Setting kPathSettings[] = {
    {KEY(OpenPathImg), "c:\\", Kind::Path, TEXT(OpenPathImg), nullptr, true},
    {KEY(SavePathImg), "c:\\", Kind::Path, TEXT(SavePathImg), nullptr, true},
    {KEY(Iconpath), "c:\\", Kind::Path, TEXT(Iconpath), nullptr, true},
    {KEY(OpenPathBatch), "c:\\", Kind::Path, TEXT(OpenPathBatch), nullptr, true},
    {KEY(SavePathBatch), "c:\\", Kind::Path, TEXT(SavePathBatch), nullptr, true},
    {KEY(OpenScriptPath), "c:\\", Kind::Path, TEXT(OpenScriptPath), nullptr, true},
    {KEY(SaveScriptPath), "c:\\", Kind::Path, TEXT(SaveScriptPath), nullptr, true},
    {KEY(ApacheDocumentRoot), "C:\\_WEB_DESIGN", Kind::Path, TEXT(ApacheDocumentRoot)},
    {KEY(ApacheLocalServer), "localhost:8080", Kind::Text, TEXT(ApacheLocalServer)},
    {KEY(ThumbnailOrientation), "1", Kind::Number, nullptr, NUMBER(ThumbnailOrientation)},
};

// Read and written in this order. AutoStopLeft must stay last: its default is
// computed from the legend values read before it.
const Setting kLayoutSettings[] = {
    {KEY(SelectedGradientIndex), "0", Kind::Number, nullptr, NUMBER(SelectedGradientIndex)},
    {KEY(ReverseGradientSetting), "0", Kind::Number, nullptr, NUMBER(ReverseGradientSetting)},
    {KEY(BackgroundGradientJpg), "background_gradient.jpg", Kind::BareName, TEXT(BackgroundGradientJpg)},
    {KEY(BackgroundGradientImageJpg), "gradient.jpg", Kind::BareName, TEXT(BackgroundGradientImageJpg)},
    {KEY(NumberOfColumns), "1", Kind::Columns, nullptr, NUMBER(NumberOfColumns)},
    {KEY(MaximumImageHeight), "780px", Kind::Text, TEXT(MaximumImageHeight)},
    {KEY(MaximumImageWidth), "720px", Kind::Text, TEXT(MaximumImageWidth)},
    {KEY(TitleColorHexValue), "#0000D2", Kind::Text, TEXT(TitleColorHexValue)},
    {KEY(DisplayTimePerSlideIndex), "1", Kind::Number, nullptr, NUMBER(DisplayTimePerSlideIndex)},
    {KEY(LegendColorHexValue), "#505050", Kind::Text, TEXT(LegendColorHexValue)},
    {KEY(LegendFontSizeValue), "10px", Kind::Text, TEXT(LegendFontSizeValue)},
    {KEY(NavigationColorHexValue), "#FFFF00", Kind::Text, TEXT(NavigationColorHexValue)},
    {KEY(LegendWidthValue), "710px", Kind::Text, TEXT(LegendWidthValue)},
    {KEY(LegendLeftValue), "172px", Kind::Text, TEXT(LegendLeftValue)},
    {KEY(AutoStopLeft), "", Kind::AutoStop, TEXT(AutoStopLeft)},
};

// Keys read and written by single operations elsewhere, listed for their defaults.
const Setting kOtherSettings[] = {
    {KEY(FileInfoFontSize), "10", Kind::Number, nullptr, NUMBER(FileInfoFontSize)},
    {KEY(ImportNewImageFilesFolder), "", Kind::Other},
    {KEY(AddToJavaScriptInsertType), "0", Kind::Other},
    {KEY(AddToJavaScriptSortOrder), "0", Kind::Other},
    {KEY(GlyphorIsRunning), "False", Kind::Other},
    {KEY(GlyphorExit), "", Kind::Other},
    {KEY(GlyphorImport), "", Kind::Other},
    {KEY(GlyphorFileName), "", Kind::Other},
    // Upload (FTP settings file cipher, FTP encryption, status pause, access string).
    {KEY(FtpCipherKey), "", Kind::Other},
    {KEY(FtpTls), "try", Kind::Other},
    {KEY(UploadStatusPause), "2", Kind::Other},
    // How the pictures' originals go public: "without-location" (their GPS
    // data removed in what is sent), "as-is" or "copies-only".
    {KEY(UploadOriginals), "without-location", Kind::Other},
    // How many connections an upload sends the pictures over at once, 1 to 8.
    {KEY(UploadConnections), "4", Kind::Other},
    {KEY(UploadAccessString), "//70481935//Kvimbo_tql//", Kind::Other},
    // FTP hosts whose certificate the user trusts, "host:port=AB:CD:...", and
    // hosts that offered TLS, "host:port", each list separated by ";"
    // (FtpTrust_Apply).
    {KEY(FtpTrustedCertificates), "", Kind::Other},
    {KEY(FtpTlsHosts), "", Kind::Other},
    // The page the layout editor's gradient link opens; its default follows
    // the program folder (LayoutEditor_GradientPageAddress).
    {KEY(GradientPageAddress), "", Kind::Other},
    // The program that shows text files; empty picks one (TextViewer_Program).
    {KEY(TextViewer), "", Kind::Other},
    // The main window's one-line welcome, shown on the first start only.
    {KEY(FirstStartHintShown), "0", Kind::Other},
    // The places of the resizable windows (WindowPlace_Text); empty: the
    // window's design size, centred.
    {KEY(MainWindowPlace), "", Kind::Other},
    {KEY(LegendEditorPlace), "", Kind::Other},
    {KEY(LayoutEditorPlace), "", Kind::Other},
};

#undef KEY
#undef TEXT
#undef NUMBER

const std::span<const Setting> kAllTables[] = {kPathSettings, kLayoutSettings, kOtherSettings};

QString keyOf(const Setting& s)
{
    return QString::fromLatin1(s.key);
}

const Setting& settingOf(SettingKey key)
{
    for (const auto table : kAllTables)
        for (const Setting& s : table)
            if (s.id == key)
                return s;
    // Every enumerator has its row (the settings test walks them all).
    Q_UNREACHABLE();
}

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

int defaultNumber(const Setting& s)
{
    return QString::fromLatin1(s.def).toInt();
}

void readSetting(const SettingsValues& values, const Setting& s)
{
    const QString key = keyOf(s);
    switch (s.kind) {
    case Kind::Path:
    case Kind::Text:
    case Kind::AutoStop:
        s.text(values) =
            values.settings.read(key, defaultOf(s, values.LegendLeftValue, values.LegendWidthValue));
        break;
    case Kind::BareName:
        s.text(values) = FileName_Bare(values.settings.read(key, defaultOf(s, {}, {})));
        break;
    case Kind::Number:
        s.number(values) = Settings_ReadInt(values.settings, key, defaultNumber(s));
        break;
    case Kind::Columns: {
        const int n = Settings_ReadInt(values.settings, key, defaultNumber(s));
        s.number(values) = n == 0 ? 1 : n;
        break;
    }
    case Kind::Other:
        break;
    }
}

void writeSetting(const SettingsValues& values, const Setting& s)
{
    const QString key = keyOf(s);
    switch (s.kind) {
    case Kind::Path:
    case Kind::Text:
        values.settings.write(key, s.text(values));
        break;
    case Kind::BareName:
        s.text(values) = FileName_Bare(s.text(values));
        values.settings.write(key, s.text(values));
        break;
    case Kind::Number:
        Settings_WriteInt(values.settings, key, s.number(values));
        break;
    case Kind::Columns:
        if (s.number(values) == 0)
            s.number(values) = 1;
        Settings_WriteInt(values.settings, key, s.number(values));
        break;
    case Kind::AutoStop:
        // Stored as computed from the legend; the working value is left alone,
        // the style sheet update computes its own the same way.
        values.settings.write(key, AutoStopLeft_Compute(values.LegendLeftValue, values.LegendWidthValue));
        break;
    case Kind::Other:
        break;
    }
}

void writeByKey(const SettingsValues& values, SettingKey key)
{
    writeSetting(values, settingOf(key));
}

// The number at the start of a "px" value, as earlier versions read it for a
// stored default ("172px" -> 172, "abc" -> 0).
double pxLeadingNumber(const QString& value)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    QString t = value;
    t.remove(QStringLiteral("px"), Qt::CaseInsensitive);
    const QRegularExpressionMatch m = leadingNumber.match(t.trimmed());
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

// The one computation of the Auto/Stop position: 30 pixels right of the
// legend. Fractions are kept as they are ("172.5px" gives "912.5px"): a style
// sheet takes fractional pixels, and rounding here would move the buttons
// against the legend the page shows.
QString autoStopLeftOf(double left, double width)
{
    return QString::number(left + width + 30, 'g', 15) + QStringLiteral("px");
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

int Settings_ReadInt(const SettingsStore& store, const QString& key, int def)
{
    // A text that is not a whole number (edited by hand, or left empty) counts
    // as missing: the caller's default is used and the caller goes on with its
    // next key, so no later setting is left empty.
    bool ok = false;
    const int value = store.read(key, QString::number(def)).trimmed().toInt(&ok);
    return ok ? value : def;
}

void Settings_WriteInt(SettingsStore& store, const QString& key, int value)
{
    store.write(key, QString::number(value));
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
    return autoStopLeftOf(pxLeadingNumber(legendLeftValue), pxLeadingNumber(legendWidthValue));
}

std::optional<double> PxValue_Parse(const QString& value)
{
    QString s = value.trimmed();
    if (s.endsWith(QStringLiteral("px"), Qt::CaseInsensitive))
        s.chop(2);
    s = s.trimmed();
    // Plain decimal notation only: "1e3" or "inf" are no sizes a sheet holds.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(s).hasMatch())
        return std::nullopt;
    return s.toDouble();
}

std::optional<QString> AutoStopLeft_Sum(const QString& legendLeftValue, const QString& legendWidthValue)
{
    const std::optional<double> left = PxValue_Parse(legendLeftValue);
    const std::optional<double> width = PxValue_Parse(legendWidthValue);
    if (!left || !width)
        return std::nullopt;
    return autoStopLeftOf(*left, *width);
}

void PathSettings_Read(const SettingsValues& values)
{
    for (const Setting& s : kPathSettings)
        readSetting(values, s);
}

void PathSettings_Save(const SettingsValues& values)
{
    for (const Setting& s : kPathSettings)
        if (s.savedWithPaths)
            writeSetting(values, s);
    LayoutSettings_Save(values);
}

void LayoutSettings_Read(const SettingsValues& values)
{
    for (const Setting& s : kLayoutSettings)
        readSetting(values, s);
}

void LayoutSettings_Save(const SettingsValues& values)
{
    for (const Setting& s : kLayoutSettings)
        writeSetting(values, s);
    values.settings.sync();
}

void ThumbnailOrientation_Set(const SettingsValues& values, bool horizontal)
{
    values.ThumbnailOrientation = horizontal ? 1 : 0;
    writeByKey(values, SettingKey::ThumbnailOrientation);
    values.settings.sync();
}

void Preferences_Store(const SettingsValues& values, const QString& documentRoot, const QString& localServer)
{
    // Exactly as typed: a blank may belong to a path.
    values.ApacheDocumentRoot = documentRoot;
    values.ApacheLocalServer = localServer;
    for (const SettingKey key : {SettingKey::FileInfoFontSize, SettingKey::ApacheDocumentRoot,
                                 SettingKey::ApacheLocalServer, SettingKey::ThumbnailOrientation})
        writeByKey(values, key);
    values.settings.sync();
}

QString SettingKey_Name(SettingKey key)
{
    return keyOf(settingOf(key));
}

QString Settings_Text(const SettingsStore& store, SettingKey key)
{
    return store.read(SettingKey_Name(key), Settings_Default(SettingKey_Name(key)));
}

QString Settings_TextOr(const SettingsStore& store, SettingKey key, const QString& def)
{
    return store.read(SettingKey_Name(key), def);
}

void Settings_SetText(SettingsStore& store, SettingKey key, const QString& value)
{
    store.write(SettingKey_Name(key), value);
}

int Settings_Number(const SettingsStore& store, SettingKey key)
{
    return Settings_ReadInt(store, SettingKey_Name(key), defaultNumber(settingOf(key)));
}

void Settings_SetNumber(SettingsStore& store, SettingKey key, int value)
{
    Settings_WriteInt(store, SettingKey_Name(key), value);
}

int FileInfoFontSize_Read(const SettingsStore& store)
{
    const int def = defaultNumber(settingOf(SettingKey::FileInfoFontSize));
    bool ok = false;
    const int size = Settings_Text(store, SettingKey::FileInfoFontSize).trimmed().toInt(&ok);
    return ok && size > 0 ? size : def;
}

std::optional<double> UploadStatusPause_Parse(const QString& text)
{
    bool ok = false;
    const double pause = text.trimmed().toDouble(&ok);
    if (!ok || !(pause >= 0 && pause <= 60))
        return std::nullopt;
    return pause;
}

double UploadStatusPause_Read(const SettingsStore& store)
{
    const std::optional<double> pause =
        UploadStatusPause_Parse(Settings_Text(store, SettingKey::UploadStatusPause));
    return pause ? *pause : QString::fromLatin1(settingOf(SettingKey::UploadStatusPause).def).toDouble();
}

int UploadConnections_Read(const SettingsStore& store)
{
    bool ok = false;
    const int count = Settings_Text(store, SettingKey::UploadConnections).trimmed().toInt(&ok);
    if (ok && count >= 1 && count <= 8)
        return count;
    return QString::fromLatin1(settingOf(SettingKey::UploadConnections).def).toInt();
}

QString WindowPlace_Text(const QRect& place)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(place.left())
        .arg(place.top())
        .arg(place.width())
        .arg(place.height());
}

QRect WindowPlace_Parse(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 4)
        return {};
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    constexpr int kLargest = 100000;
    if (values[2] < 1 || values[3] < 1 || values[2] > kLargest || values[3] > kLargest ||
        std::abs(values[0]) > kLargest || std::abs(values[1]) > kLargest)
        return {};
    return {values[0], values[1], values[2], values[3]};
}
