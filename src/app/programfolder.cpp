#include "app/programfolder.h"

#include "base/settings.h"
#include "base/settingsstore.h"
#include "platform/fileops.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/legendcodec.h"
#include "slideshow/save.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>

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

// The page and script templates as earlier Pelmark versions installed them
// (SHA-256 of the bytes): a program-folder copy that is one of them was never
// changed by the user and is brought up to date; any other is the user's own
// and stays. The column style sheets are not among them: the repair compares
// a slideshow's sheets with them, and a newer template would have every older
// slideshow's sheets replaced.
struct TemplateHistory
{
    const char* relative;
    QList<const char*> earlier;
};
const TemplateHistory kTemplateHistory[] = {
    {"css/jasphp.txt",
     {"fe20d78a0764057adab9091d88966eaef1b0d117cc76ab3afc9595cc18d6d7a5",
      "80de2dfb1620b16a1eb530f144a70c52b4f55d66cae4fa8a753d707425a60367",
      "db6ed55ce152ceb1a8445c2dca1919fc27f3747a0828bff5f905e6e5569160dc",
      "ff5765d08e3d318e842e3eb1417556bf84a0359a6ad62f615194599c6a330c69"}},
    {"css/jasphp_template.txt",
     {"4fe32f347268e7fe479fe719008d9b227b042bc3f5801a6bcf6c27345dde7731",
      "9559e1ad72f2325902b839ea2dda6dfa3b1d309c44805fe4aaf9c5a2a7a4bc44",
      "dac827e49325b4536d3e7eaf6855558a31f38beefa47a63be66904ebf81d4ab1",
      "8d531a2b2b7a63fb9fb82c91c15a0057402d36ef806ab83b9cfc0b17435b28c2"}},
    {"css/js_right.txt",
     {"e32df9b370af7321eae6ba1e4523cacab530d0ea6109deedc0a41f8566128eae",
      "fbcfc564d5e0e1bdb409f1ebc18e069c5dc884512af7bb08a58b8af64d2fd8ff",
      "70b16611309a35d940dfe4a0c860cf5e3d459c20b3ed64e39610a2cc534c8b06",
      "8f95704e7e22ef2dd2e035e85d6ffaf0643a12202fb52b63b9e137ddad943d6c"}},
    {"css/jasjs.txt",
     {"05bbf480c36865e447b0216dd7aad01bde37313cf389d4f7608136548dd0de65",
      "cfe07ebd0287dd6d2c18bdf0ae8a96e1e06e8c1e63fd65fed694ea97dfb6a983",
      "f2085a4143e408a87a93ddf81cb8e974ff429a45684d74e568c19ed4b189c74d",
      "f61c8e1710e015db894f1d61482174d7e2137b2545d7c79c12a7be706aed57a7"}},
};

QByteArray File_Sha256(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// An existing program-folder file: replaced by the installed one when it is
// an earlier version of a page or script template, listed in kept when the
// user changed it. False, with the reason, when the update failed (the old
// file then stays whole).
bool Template_Update(const QString& installed, const QString& dest, const QString& relative,
                     QStringList* kept, QString* error)
{
    const auto history =
        std::find_if(std::begin(kTemplateHistory), std::end(kTemplateHistory),
                     [&relative](const TemplateHistory& h) { return relative == QLatin1String(h.relative); });
    if (history == std::end(kTemplateHistory) || QFileInfo(dest).isSymLink() || !QFileInfo(dest).isFile())
        return true;
    const QByteArray own = File_Sha256(dest);
    if (own.isEmpty() || own == File_Sha256(installed))
        return true;
    if (!std::any_of(history->earlier.begin(), history->earlier.end(),
                     [&own](const char* earlier) { return own == earlier; })) {
        // Told once for each newer template: a note in the scratch folder
        // names the template the user's own was kept against.
        const QByteArray newer = File_Sha256(installed);
        QDir().mkpath(Paths_CacheFolder());
        QFile note(Paths_CacheFolder() + QStringLiteral("/kept_") + QFileInfo(relative).fileName());
        if (note.open(QIODevice::ReadOnly) && note.readAll().trimmed() == newer)
            return true;
        note.close();
        QSaveFile write(note.fileName());
        if (write.open(QIODevice::WriteOnly) && write.write(newer + '\n') == newer.size() + 1)
            (void)write.commit();
        if (kept)
            kept->append(relative);
        return true;
    }
    QFile in(installed);
    QSaveFile out(dest);
    QByteArray bytes;
    if (in.open(QIODevice::ReadOnly))
        bytes = in.readAll();
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit()) {
        Error_Add(error,
                  QStringLiteral("Unable to bring %1 in the program folder up to date: %2")
                      .arg(relative, in.error() != QFile::NoError ? in.errorString() : out.errorString()));
        return false;
    }
    return true;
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

bool ProgramFolder_Prepare(QString* error, QStringList* keptTemplates)
{
    if (error)
        error->clear();
    if (keptTemplates)
        keptTemplates->clear();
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
        if (info.exists() || info.isSymLink()) {
            ok = Template_Update(source + u'/' + relative, dest, relative, keptTemplates, error) && ok;
            continue;
        }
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

QString ProgramFolder_KeptTemplatesText(const QStringList& keptTemplates)
{
    QString text =
        QStringLiteral("This version of Pelmark brings newer page and script templates, but you changed "
                       "these in the program folder, so they are kept as they are:") +
        kCrLf + kCrLf;
    for (const QString& relative : keptTemplates)
        text +=
            QStringLiteral(" - ") + QDir::toNativeSeparators(Paths_ProgramFolder() + u'/' + relative) + kCrLf;
    text +=
        kCrLf +
        QStringLiteral("New slideshow pages and scripts are made from them. The newer templates are in ") +
        QDir::toNativeSeparators(Paths_InstalledDataFolder()) + QStringLiteral(".");
    return text;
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
