#include "app/programfolder.h"
#include "base/settings.h"

#include "base/settingsstore.h"
#include "platform/fileops.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

using Text::kCrLf;

struct DemoPhoto
{
    const char* name;
    const char* legend; // stored form: "<BR>" for a line break, no double quotes
};

const DemoPhoto kDemoPhotos[] = {
    {"spring_meadow.jpg", "Spring: a meadow under a pale morning sun."},
    {"summer_hills.jpg",
     "Summer: green hills in the afternoon light.<BR>Click a thumbnail to show its picture."},
    {"autumn_valley.jpg", "Autumn: the valley at sunset."},
    {"winter_dusk.jpg", "Winter: snow fields at dusk. Press Auto to play the show."},
};

void Error_Add(QString* error, const QString& text)
{
    if (!error)
        return;
    if (!error->isEmpty())
        error->append(u'\n');
    error->append(text);
}

// Copies source to target, which must not exist yet. The bytes go to a scratch
// file beside target that is then renamed without replacing, so target is
// either absent or complete, and a file that appeared meanwhile is kept.
bool File_CopyNew(const QString& source, const QString& target, QString* why)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *why = in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    QTemporaryFile scratch(target + QStringLiteral(".XXXXXX"));
    if (!scratch.open()) {
        *why = scratch.errorString();
        return false;
    }
    if (scratch.write(bytes) != bytes.size() || !scratch.flush()) {
        *why = scratch.errorString();
        return false;
    }
    // A scratch file is private to its owner; the copy gets the source's rights.
    scratch.setPermissions(QFileInfo(source).permissions() | QFileDevice::ReadOwner |
                           QFileDevice::WriteOwner);
    scratch.close();
    if (!File_RenameNoReplace(scratch.fileName(), target, why))
        return false;
    scratch.setAutoRemove(false);
    return true;
}

// A data file by its path below the program folder ("css/jasphp.txt"): the
// user's copy when there is one, else the one installed with the program.
QString DataFile_Path(const QString& relative)
{
    const QString own = Paths_ProgramFolder() + u'/' + relative;
    if (QFileInfo(own).isFile())
        return own;
    const QString installed = Paths_InstalledDataFolder() + u'/' + relative;
    return QFileInfo(installed).isFile() ? installed : QString();
}

bool DataFile_Copy(const QString& relative, const QString& target, QString* error)
{
    const QString source = DataFile_Path(relative);
    if (source.isEmpty()) {
        Error_Add(error, QStringLiteral("The program file %1 is missing.").arg(relative));
        return false;
    }
    QString why;
    if (!File_CopyNew(source, target, &why)) {
        Error_Add(error, QStringLiteral("Unable to copy %1 to %2: %3").arg(source, target, why));
        return false;
    }
    return true;
}

// A template's text with CR LF line ends (a template edited elsewhere may have
// bare LFs) and without blank lines at either end.
bool Template_Read(const QString& relative, QString& text, QString* error)
{
    const QString path = DataFile_Path(relative);
    QString raw;
    QString why;
    if (path.isEmpty() || !TextFile_Read(path, raw, &why)) {
        Error_Add(error,
                  QStringLiteral("Unable to read the program file %1. %2").arg(relative, why).trimmed());
        return false;
    }
    text = Text_Clean(TextFile_SplitLines(raw).join(kCrLf), true, true, false, false);
    return true;
}

QString Placeholder(const char* name)
{
    const QChar section(0x00A7);
    return section + QLatin1String(name) + section;
}

// The page of a new slideshow with its placeholders filled in, as a new
// slideshow gets it, except for the three texts the demo fills with its own.
QString DemoPage_Fill(QString page)
{
    const std::pair<const char*, QString> fills[] = {
        {"ProtectedInfo", QString()},
        {"CharacterSet", QStringLiteral("UTF-8")},
        {"SlideshowTitle", QStringLiteral("Pelmark demo slideshow")},
        {"ColCssPath", QStringLiteral("_layout/jas_1-col.css")},
        {"GradientImage", QStringLiteral("Img=gradient.jpg")},
        {"BackgroundGradient", QStringLiteral("Bgr=background_gradient.jpg")},
        {"PageSubTitle", QStringLiteral("Four seasons in four pictures, drawn by Pelmark")},
        {"CopyrightInfo", QStringLiteral("&copy; Pelmark demo pictures, free to use")},
        {"IEcss", QStringLiteral("_layout/ie.css")},
    };
    for (const auto& [name, value] : fills)
        page.replace(Placeholder(name), value, Qt::CaseInsensitive);
    return page;
}

int FileInfoFontSize_Read()
{
    const SettingsStore settings;
    return FileInfoFontSize_Read(settings);
}

// The legend block as a save writes it: one entry per photo, each with its
// FileInfo suffix, entries separated by "," CR LF.
QString DemoLegendBlock_Build(const QString& slideshowFolder)
{
    const QString fontSize = QString::number(FileInfoFontSize_Read());
    const QChar q(u'"');
    QStringList entries;
    for (const DemoPhoto& photo : kDemoPhotos) {
        const QString name = QLatin1String(photo.name);
        const QString date = FileDate_Text(QFileInfo(slideshowFolder + u'/' + name).lastModified());
        entries.append(u'[' + q + name + q + u',' + q + QLatin1String(photo.legend) +
                       QStringLiteral("<br><font style='font-size:") + fontSize +
                       QStringLiteral("px'><i>FileInfo: </i><b>") + name.toUpper() +
                       QStringLiteral("</b><i>, ") + date + QStringLiteral("</i></font>") + q +
                       QStringLiteral(", ") + q + q + u']');
    }
    return entries.join(u',' + kCrLf);
}

bool DemoWebsite_Build(const QString& root, QString* error)
{
    const QString site = root + QStringLiteral("/demo-website");
    const QString show = site + QStringLiteral("/slideshow/demo");
    const QString layout = show + QStringLiteral("/_layout");
    if (!QDir().mkpath(site + QStringLiteral("/_shared")) || !QDir().mkpath(layout)) {
        Error_Add(error, QStringLiteral("Unable to create the folders of the demo website in ") + root);
        return false;
    }

    QList<std::pair<QString, QString>> copies;
    copies.append({QStringLiteral("demo/favicon.ico"), site + QStringLiteral("/_shared/favicon.ico")});
    for (const DemoPhoto& photo : kDemoPhotos)
        copies.append(
            {QStringLiteral("demo/") + QLatin1String(photo.name), show + u'/' + QLatin1String(photo.name)});
    for (int n = 1; n <= 7; ++n) {
        const QString sheet = QStringLiteral("jas_%1-col.css").arg(n);
        copies.append({QStringLiteral("css/") + sheet, layout + u'/' + sheet});
    }
    copies.append({QStringLiteral("css/ie.txt"), layout + QStringLiteral("/ie.css")});
    copies.append({QStringLiteral("css/fonts.txt"), layout + QStringLiteral("/fonts.css")});
    copies.append(
        {QStringLiteral("css/background_gradient.jpg"), layout + QStringLiteral("/background_gradient.jpg")});
    copies.append({QStringLiteral("css/index.htm"), show + QStringLiteral("/index.htm")});
    copies.append({QStringLiteral("css/index.php"), show + QStringLiteral("/index.php")});
    for (const auto& [relative, target] : copies)
        if (!DataFile_Copy(relative, target, error))
            return false;

    QString page;
    if (!Template_Read(QStringLiteral("css/jasphp.txt"), page, error))
        return false;
    QString why;
    if (!TextFile_Write(show + QStringLiteral("/_jas.php"), Text_ConvertEntities(DemoPage_Fill(page), true),
                        &why)) {
        Error_Add(error, QStringLiteral("Unable to write the demo page: ") + why);
        return false;
    }

    QString left;
    QString right;
    if (!Template_Read(QStringLiteral("css/js_left.txt"), left, error) ||
        !Template_Read(QStringLiteral("css/js_right.txt"), right, error))
        return false;
    QString script = left + kCrLf + DemoLegendBlock_Build(show) + kCrLf + right;
    script = Text_ConvertEntities(JavaScript_ActivateReplay(script), true);
    if (!TextFile_Write(show + QStringLiteral("/_jas.js"), script, &why)) {
        Error_Add(error, QStringLiteral("Unable to write the demo script: ") + why);
        return false;
    }
    return true;
}

} // namespace

bool ProgramFolder_Prepare(QString* error)
{
    if (error)
        error->clear();
    const QString source = QDir::cleanPath(Paths_InstalledDataFolder());
    const QString target = QDir::cleanPath(Paths_ProgramFolder());
    if (!QFileInfo(source).isDir()) {
        Error_Add(error, QStringLiteral("The data installed with Pelmark were not found in ") + source);
        return false;
    }
    if (QFileInfo(target).isDir() &&
        QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return true;
    if (!QDir().mkpath(target)) {
        Error_Add(error, QStringLiteral("Unable to create the program folder ") + target);
        return false;
    }

    QStringList files;
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(source).relativeFilePath(it.next()));
    files.sort();

    // With enciphered settings beside it, a restored plain sample would be read
    // in their place: the plain file wins when both exist.
    const bool enciphered = QFileInfo::exists(target + QStringLiteral("/css/ftp_data.enc"));
    bool ok = true;
    for (const QString& relative : files) {
        if (enciphered && relative.compare(QStringLiteral("css/ftp_data.txt"), Qt::CaseInsensitive) == 0)
            continue;
        const QString dest = target + u'/' + relative;
        const QFileInfo info(dest);
        if (info.exists() || info.isSymLink())
            continue;
        if (!QDir().mkpath(info.absolutePath())) {
            Error_Add(error, QStringLiteral("Unable to create the folder ") + info.absolutePath());
            ok = false;
            continue;
        }
        QString why;
        if (!File_CopyNew(source + u'/' + relative, dest, &why) && !QFileInfo::exists(dest)) {
            Error_Add(error,
                      QStringLiteral("Unable to copy %1 to the program folder: %2").arg(relative, why));
            ok = false;
        }
    }
    return ok;
}

QString DemoSlideshow_Path()
{
    return Paths_WebsitesFolder() + QStringLiteral("/demo-website/slideshow/demo");
}

bool DemoWebsite_CreateIfMissing(QString* error)
{
    if (error)
        error->clear();
    const QString websites = Paths_WebsitesFolder();
    const QFileInfo info(websites);
    if (info.exists() || info.isSymLink())
        return true;
    const QString parent = info.absolutePath();
    if (!QDir().mkpath(parent)) {
        Error_Add(error, QStringLiteral("Unable to create the folder ") + parent);
        return false;
    }
    QTemporaryDir staging(parent + QStringLiteral("/.pelmark-demo-XXXXXX"));
    if (!staging.isValid()) {
        Error_Add(
            error,
            QStringLiteral("Unable to create a scratch folder in %1: %2").arg(parent, staging.errorString()));
        return false;
    }
    if (!DemoWebsite_Build(staging.path(), error))
        return false;
    // The scratch folder is private to its owner; the websites folder is not.
    QFile::setPermissions(staging.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    QString why;
    if (!File_RenameNoReplace(staging.path(), websites, &why)) {
        if (QFileInfo::exists(websites))
            return true; // made by someone else meanwhile: theirs is kept
        Error_Add(error, QStringLiteral("Unable to create the websites folder %1: %2").arg(websites, why));
        return false;
    }
    staging.setAutoRemove(false);
    return true;
}
