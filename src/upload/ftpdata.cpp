#include "upload/ftpdata.h"

#include "base/helpers.h"
#include "base/prompter.h"
#include "base/settings.h"
#include "platform/launcher.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/showfile.h"
#include "upload/uploadstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStringView>

namespace {

using Text::kCrLf;
const QString kSeparator = QStringLiteral("\\\\");
const QString kTerminator = QStringLiteral("\u00A7\u00A7");
const QString kNotAvailable = QStringLiteral("Not available");

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QByteArray keyBytes(const QString& key)
{
    QByteArray bytes = TextFile_Encode(key);
    return bytes.isEmpty() ? TextFile_Encode(FtpData_DefaultKey()) : bytes;
}

// One pair of the enciphered text: its leading hexadecimal digits as a number
// (so "A" alone is 10), 0 when it does not start with one.
int pairValue(QStringView pair)
{
    int value = 0;
    for (const QChar c : pair) {
        const int d = HexDigit_Value(c);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

// The settings file's text as the viewer and the lookup need it. A file
// saved by FtpData_SaveEncrypted ends in CR LF, which is not part of the
// cipher text: read as a pair it would add one stray character at the end.
QString encFile_Read(const QString& path, bool* ok)
{
    QStringList lines;
    *ok = TextFile_ReadLines(path, lines, true);
    return lines.join(QString());
}

bool Folder_IsBelow(const QString& folder, const QString& base)
{
    const QString b = QDir::cleanPath(base) + u'/';
    return QString(QDir::cleanPath(folder) + u'/').startsWith(b, Qt::CaseInsensitive);
}

// The path the identifiers are compared with: the websites folder's own name
// and the path below it ("_WEB_DESIGN/site7/slideshow/summer"), as the Windows
// program compared "c:\_web_design\site7\...", so identifiers written there
// ("site7", "_web_design\site7") keep matching.
QString matchPath(const QString& folder)
{
    const QString websites = QDir::cleanPath(Paths_WebsitesFolder());
    const QString below = QDir::cleanPath(folder).mid(websites.size());
    return QFileInfo(websites).fileName() + below;
}

// The settings text with every line end as CR LF: a file saved by an editor
// on Linux (LF) or an old Mac one (CR) reads like one saved on Windows.
QString LineEnds_Normalise(const QString& text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(u'\n', kCrLf);
    return t;
}

const QString kViewingHeader = QStringLiteral("DECRYPTED 'ftp_data.enc' FIILE:");

// The settings text as compared between the viewing copy and ftp_data.enc:
// line ends as CR LF, without the line breaks and blanks an editor adds or
// drops at the end.
QString SettingsText_Comparable(const QString& text)
{
    QString t = LineEnds_Normalise(text);
    while (!t.isEmpty() && (t.endsWith(u'\r') || t.endsWith(u'\n') || t.endsWith(u' ')))
        t.chop(1);
    return t;
}

bool Identifier_Matches(const QString& identifier, const QString& path)
{
    QString id = identifier;
    id.replace(u'\\', u'/');
    return path.contains(id, Qt::CaseInsensitive);
}

} // namespace

QString FtpData_Folder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("css"));
}
QString FtpData_PlainPath(const QString& programFolder)
{
    return FtpData_Folder(programFolder) + QStringLiteral("/ftp_data.txt");
}
QString FtpData_EncPath(const QString& programFolder)
{
    return FtpData_Folder(programFolder) + QStringLiteral("/ftp_data.enc");
}
QString FtpData_DecPath(const QString& programFolder)
{
    return FtpData_Folder(programFolder) + QStringLiteral("/ftp_data.dec");
}

QString FtpData_DefaultKey()
{
    // 38 lower-case letters, 12 capitals, 29 digits, 28 ASCII signs and 5
    // characters of the upper half of Windows-1252.
    return QStringLiteral("xcv<5P997j=L;N7z4\u00e9(Y5e288H&u^7V7|{h|!Uxf)\u00df51xnze*a3v^o*4+Ie;22ihjr\u20ac"
                          "iu~8#54v9ce4ntzvR9$Nz2\u00f86f*e4z7{g.:8L\u00a3[<aS^&i;");
}

QString FtpData_Key(const SettingsStore& settings)
{
    const QString key = Settings_TextOr(settings, SettingKey::FtpCipherKey, FtpData_DefaultKey());
    return key.isEmpty() ? FtpData_DefaultKey() : key;
}

QString FtpData_Encrypt(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return {};
    const QByteArray k = keyBytes(key);
    const QByteArray bytes = TextFile_Encode(text);
    QByteArray out(bytes.size(), '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = char(bytes[i] ^ k[i % k.size()]);
    return QString::fromLatin1(out.toHex().toUpper());
}

QString FtpData_Decrypt(const QString& text, const QString& key)
{
    if (text.isEmpty())
        return {};
    const QByteArray k = keyBytes(key);
    QByteArray bytes;
    bytes.reserve(text.size() / 2 + 1);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const qsizetype n = bytes.size();
        bytes.append(char(pairValue(QStringView(text).mid(i, 2)) ^ uchar(k[n % k.size()])));
    }
    QString plain = TextFile_Decode(bytes);
    while (plain.endsWith(u' '))
        plain.chop(1);
    return plain;
}

QString FtpData_Encrypt(const SettingsStore& settings, const QString& text)
{
    return FtpData_Encrypt(text, FtpData_Key(settings));
}
QString FtpData_Decrypt(const SettingsStore& settings, const QString& text)
{
    return FtpData_Decrypt(text, FtpData_Key(settings));
}

void UploadSettings_SetNotAvailable(const FtpDataServices& s)
{
    UploadSettingsRecord& u = s.upload.UploadSettings;
    u.FolderID.clear();
    u.WebSiteURL = kNotAvailable;
    u.WebServerIP = kNotAvailable;
    u.WebServerFolder = kNotAvailable;
    u.UserName = FtpData_Encrypt(s.settings, kNotAvailable);
    u.Password.clear();
}

FtpDataLoad FtpData_ReadText(const FtpDataServices& s, QString& text)
{
    text.clear();
    bool read = false;
    if (QFileInfo::exists(FtpData_PlainPath(s.programFolder)))
        read = TextFile_Read(FtpData_PlainPath(s.programFolder), text);
    else if (QFileInfo::exists(FtpData_EncPath(s.programFolder)))
        text = FtpData_Decrypt(s.settings, encFile_Read(FtpData_EncPath(s.programFolder), &read));
    else
        return FtpDataLoad::NoFile;
    text = LineEnds_Normalise(text);
    if (!read || text.isEmpty() || !text.contains(kSeparator))
        return FtpDataLoad::Invalid;
    const qsizetype end = text.indexOf(kTerminator);
    if (end >= 0)
        text.truncate(end + kTerminator.size());
    return FtpDataLoad::Loaded;
}

FtpDataLoad FtpData_Load(const FtpDataServices& s, const QString& currentFolder)
{
    // Nothing of an earlier website may survive into this lookup, whatever
    // it finds.
    UploadSettings_SetNotAvailable(s);
    // Edits made in the viewing copy are what the user wants uploaded.
    FtpData_TakeViewingCopy(s);
    // A settings file names servers and users: nobody else need read it.
    if (QFileInfo::exists(FtpData_PlainPath(s.programFolder)))
        QFile::setPermissions(FtpData_PlainPath(s.programFolder), kOwnerOnly);
    QString text;
    const FtpDataLoad loaded = FtpData_ReadText(s, text);
    if (loaded == FtpDataLoad::Invalid)
        s.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" A FTP DATAFILE WAS NOT FOUND"),
                          QStringLiteral("Neither an encrypted nor a plain text datafile was identified."));
    if (loaded == FtpDataLoad::Loaded)
        (void)FtpData_SelectUser(s, text, currentFolder);
    return loaded;
}

QString FtpData_WebServerFolder(const QString& folder)
{
    const QString websites = Paths_WebsitesFolder();
    if (!Folder_IsBelow(folder, websites))
        return {};
    const QStringList parts =
        QDir::cleanPath(folder).mid(QDir::cleanPath(websites).size()).split(u'/', Qt::SkipEmptyParts);
    // The first part is the website's own folder, the FTP login folder's match.
    if (parts.size() < 2)
        return {};
    QString remote;
    for (qsizetype i = 1; i < parts.size(); ++i)
        remote += parts[i] + u'/';
    return remote;
}

bool FtpData_SelectUser(const FtpDataServices& s, const QString& settingsText, const QString& currentFolder)
{
    // Every lookup starts from nothing: a folder that no record names must
    // never be uploaded with the values of the website looked up before.
    UploadSettings_SetNotAvailable(s);
    const QString remoteFolder = FtpData_WebServerFolder(currentFolder);
    if (remoteFolder.isEmpty())
        return false;
    UploadSettingsRecord& u = s.upload.UploadSettings;

    // Nothing after the terminator counts, whoever hands the text over.
    const QString text = LineEnds_Normalise(settingsText.left(settingsText.indexOf(kTerminator)));
    const qsizetype first = text.indexOf(kSeparator);
    if (first < 0)
        return false;
    const QStringList records = text.mid(first).split(kSeparator + kCrLf);
    const QString path = matchPath(currentFolder);
    for (qsizetype i = 1; i < records.size(); ++i) {
        const QString& record = records[i];
        const qsizetype lineEnd = record.indexOf(kCrLf);
        if (lineEnd < 0)
            return false;
        if (!Identifier_Matches(record.left(lineEnd), path))
            continue;
        const QStringList lines = record.split(kCrLf);
        if (lines.size() < 4)
            return false;
        // A damaged record never sets part of the values: all or none.
        u.FolderID = lines[0];
        u.WebSiteURL = lines[1];
        u.WebServerIP = lines[2];
        u.UserName = FtpData_Encrypt(s.settings, lines[3]);
        u.WebServerFolder = remoteFolder;
        return true;
    }
    s.prompter.inform(Prompter::Icon::Information, QStringLiteral(" NO UPLOAD DATA !"),
                      QStringLiteral("There are no data available for this user.     ") + kCrLf + kCrLf +
                          QStringLiteral("You have to create the user by editing the     ") + kCrLf +
                          QStringLiteral("upload data file before you can upload the     ") + kCrLf +
                          QStringLiteral("slideshow to the website."));
    return false;
}

bool PrivateFile_Write(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The explicit flush: a QSaveFile misses the failure of its last buffered
    // write (a full disk) and would put an empty file in place.
    const bool ok = file.setPermissions(kOwnerOnly) && file.write(bytes) == bytes.size() && file.flush();
    if (!ok) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool FtpData_SaveEncrypted(const FtpDataServices& s, const QString& plainText)
{
    const auto unable = [&s] {
        s.prompter.inform(Prompter::Icon::Warning, QStringLiteral(" UNABLE TO SAVE FTP SETTINGS !"),
                          QStringLiteral("Unable to save encoded FTP settings"));
        return false;
    };
    if (plainText.size() < 20)
        return unable();
    // Written aside and renamed over the old file: a failure keeps the old one.
    if (!PrivateFile_Write(FtpData_EncPath(s.programFolder),
                           (FtpData_Encrypt(s.settings, plainText) + kCrLf).toLatin1()))
        return unable();
    const Prompter::Answer answer = s.prompter.message(
        Prompter::Icon::Critical, Prompter::Buttons::YesNo, 1,
        QStringLiteral(" DELETE THE PLAIN TEXT VERSION !"),
        QStringLiteral("Do you wish to delete the plain text version of the FTP upload settings ?"));
    if (answer == Prompter::Answer::Yes && QFileInfo::exists(FtpData_PlainPath(s.programFolder)) &&
        !QFile::remove(FtpData_PlainPath(s.programFolder)))
        return unable();
    s.prompter.inform(Prompter::Icon::Warning, QStringLiteral(" ENCODED FTP SETTINGS SAVED !"),
                      QStringLiteral("Encoded FTP settings successfully saved"));
    return true;
}

void FtpData_ShowDecrypted(const FtpDataServices& s, FtpDataShow caller)
{
    const bool edit = caller == FtpDataShow::EditSettings;
    QString file;
    // A viewing copy still there holds edits not yet taken: writing it anew
    // would lose them.
    FtpData_TakeViewingCopy(s);
    if (QFileInfo::exists(FtpData_EncPath(s.programFolder))) {
        bool read = false;
        const QString plain =
            FtpData_Decrypt(s.settings, encFile_Read(FtpData_EncPath(s.programFolder), &read));
        const QByteArray bytes = TextFile_Encode(kViewingHeader + kCrLf + plain + kCrLf);
        QString error;
        if (!read || !PrivateFile_Write(FtpData_DecPath(s.programFolder), bytes, &error)) {
            s.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" UNABLE TO LOCATE FTP DATA"),
                              QStringLiteral("Unable to locate FTP Settings File !"));
            return;
        }
        file = FtpData_DecPath(s.programFolder);
    } else if (edit && QFileInfo::exists(FtpData_PlainPath(s.programFolder))) {
        file = FtpData_PlainPath(s.programFolder);
    } else if (edit) {
        s.prompter.inform(Prompter::Icon::Information, QStringLiteral(" UNABLE TO LOCATE FTP DATA"),
                          QStringLiteral("Unable to locate FTP Settings File !"));
        return;
    } else {
        s.prompter.inform(Prompter::Icon::Information, QStringLiteral(" ENCRYPTED FTP_DATA FILE NOT FOUND"),
                          QStringLiteral("A 'ftp_data.enc' file does not exist !"));
        return;
    }
    // The viewer opens the file itself: a scratch copy elsewhere would leave
    // the deciphered settings behind where nobody deletes them.
    const QString program = TextViewer_Program(s.settings);
    const QStringList arguments =
        TextViewer_Arguments(program, file, edit ? QStringLiteral("txt") : QStringLiteral("html"));
    if (!s.launcher.start(program, arguments, QString()))
        s.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR !"),
                          QStringLiteral("ERROR in Procedure: ShowFile_NotePadPlus") + kCrLf + kCrLf +
                              program);
}

void FtpData_DebugItem(const FtpDataServices& s, int index)
{
    if (index == 4) {
        FtpData_ShowDecrypted(s, FtpDataShow::DebugEncrypted);
        return;
    }
    const QString plainPath = FtpData_PlainPath(s.programFolder);
    if (index == 5) {
        if (!QFileInfo::exists(plainPath)) {
            s.prompter.inform(Prompter::Icon::Information,
                              QStringLiteral(" PLAIN TEXT FTP_DATA FILE NOT FOUND"),
                              QStringLiteral("A 'ftp_data.txt' file does not exist !"));
            return;
        }
        const QString program = TextViewer_Program(s.settings);
        if (!s.launcher.start(program, TextViewer_Arguments(program, plainPath, QStringLiteral("html")),
                              QString()))
            s.prompter.inform(Prompter::Icon::Critical, QStringLiteral(" ERROR !"),
                              QStringLiteral("ERROR in Procedure: ShowFile_NotePadPlus") + kCrLf + kCrLf +
                                  program);
        return;
    }
    if (index != 6)
        return;
    QStringList lines;
    if (!QFileInfo::exists(plainPath) || !TextFile_ReadLines(plainPath, lines, true))
        return;
    QString text;
    for (const QString& line : lines)
        text += line + kCrLf;
    if (text.size() <= 20)
        return;
    const Prompter::Answer answer = s.prompter.message(
        Prompter::Icon::Information, Prompter::Buttons::OkCancel, 1, QStringLiteral(" WARNING !"),
        QStringLiteral("Storing FTP upload settings in a plain text file is a security risk!") + kCrLf +
            kCrLf + QStringLiteral("If you want to be safe it is recommended to encrypt the file.") + kCrLf +
            kCrLf + QStringLiteral("- Click 'OK' to encrypt FTP upload settings before saving.") + kCrLf +
            kCrLf + QStringLiteral("- Click 'Cancel' to exit without encrypting the 'ftp_data.txt' file."));
    if (answer == Prompter::Answer::Ok)
        static_cast<void>(FtpData_SaveEncrypted(s, text));
}

void FtpData_RemoveViewingCopy(const QString& programFolder)
{
    if (!programFolder.isEmpty())
        QFile::remove(FtpData_DecPath(programFolder));
}

void FtpData_TakeViewingCopy(const FtpDataServices& s)
{
    if (s.programFolder.isEmpty())
        return;
    const QString copy = FtpData_DecPath(s.programFolder);
    if (!QFileInfo::exists(copy) && !QFileInfo(copy).isSymLink())
        return;
    QString edited;
    if (QFileInfo(copy).isSymLink() || !TextFile_Read(copy, edited)) {
        // Nothing Pelmark can read back; deciphered settings do not stay.
        QFile::remove(copy);
        return;
    }
    edited = LineEnds_Normalise(edited);
    if (edited.startsWith(kViewingHeader + kCrLf))
        edited.remove(0, kViewingHeader.size() + kCrLf.size());
    else if (edited == kViewingHeader)
        edited.clear();
    QString stored;
    bool read = false;
    if (QFileInfo::exists(FtpData_EncPath(s.programFolder)))
        stored = FtpData_Decrypt(s.settings, encFile_Read(FtpData_EncPath(s.programFolder), &read));
    const QString text = SettingsText_Comparable(edited);
    if (read && text == SettingsText_Comparable(stored)) {
        QFile::remove(copy);
        return;
    }
    const Prompter::Answer answer = s.prompter.message(
        Prompter::Icon::Question, Prompter::Buttons::YesNo, 1, QStringLiteral(" FTP SETTINGS CHANGED !"),
        QStringLiteral("The FTP settings were changed in the file     ") + kCrLf + kCrLf + copy + kCrLf +
            kCrLf + QStringLiteral("Do you want to encipher the changes into 'ftp_data.enc'?     ") + kCrLf +
            kCrLf + QStringLiteral("- Click 'Yes' to save them: the next upload uses them.") + kCrLf +
            QStringLiteral("- Click 'No' to discard them: 'ftp_data.enc' stays as it was."));
    if (answer == Prompter::Answer::Yes) {
        QString error;
        if (!PrivateFile_Write(FtpData_EncPath(s.programFolder),
                               (FtpData_Encrypt(s.settings, text) + kCrLf).toLatin1(), &error)) {
            // The edits stay where they are, so nothing typed is lost.
            s.prompter.inform(Prompter::Icon::Warning, QStringLiteral(" UNABLE TO SAVE FTP SETTINGS !"),
                              QStringLiteral("Unable to save encoded FTP settings") + kCrLf + kCrLf + error +
                                  kCrLf + kCrLf + QStringLiteral("Your changes stay in ") + copy +
                                  QStringLiteral("     "));
            return;
        }
    }
    QFile::remove(copy);
}

QString RemoteFolder_Problem(const QString& folder)
{
    const QString quoted = u'"' + folder + u'"';
    if (folder.trimmed().isEmpty())
        return QStringLiteral(
            "The Web Server Folder is empty: the files would go into the FTP login folder.");
    for (const QChar c : folder) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("The Web Server Folder holds a line break or another control character.");
    }
    QString bare = folder.trimmed();
    bare.remove(u'/');
    if (bare.isEmpty() || bare == QLatin1String("."))
        return QStringLiteral("The Web Server Folder ") + quoted +
               QStringLiteral(" is the FTP login folder itself.");
    if (folder.startsWith(u'/')) {
        return QStringLiteral("The Web Server Folder ") + quoted +
               QStringLiteral(" begins at the server's root, not below the FTP login folder.");
    }
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString p = part.trimmed();
        if (p == QLatin1String("."))
            return QStringLiteral("The Web Server Folder ") + quoted +
                   QStringLiteral(
                       " holds the part \".\": it must name the folder below the FTP login folder.");
        if (p == QLatin1String(".."))
            return QStringLiteral("The Web Server Folder ") + quoted +
                   QStringLiteral(" holds the part \"..\", which leads above the FTP login folder.");
    }
    return {};
}
