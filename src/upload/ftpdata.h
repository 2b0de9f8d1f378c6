#pragma once

#include <QByteArray>
#include <QString>

class Prompter;
class ProgramLauncher;
class SettingsStore;
struct UploadState;

// The FTP settings file in the program folder's css folder: ftp_data.txt
// (plain, kept by the user in a text editor) or ftp_data.enc (enciphered),
// and the viewing copy ftp_data.dec. Records are separated by a line "\\";
// text before the first separator is a comment, text after "§§" is ignored.
// Each record: folder identifier, web site address, FTP server, user name.
// No password is ever kept in these files.

// What the operations on the FTP settings file work on: the program folder
// (its css folder holds the files), the settings (the cipher key, the text
// viewer), the prompter, the launcher of the text viewer, and the upload
// state whose UploadSettings receive the record.
struct FtpDataServices
{
    const QString& programFolder;
    const SettingsStore& settings;
    Prompter& prompter;
    ProgramLauncher& launcher;
    UploadState& upload;
};

QString FtpData_Folder(const QString& programFolder);
QString FtpData_PlainPath(const QString& programFolder);
QString FtpData_EncPath(const QString& programFolder);
QString FtpData_DecPath(const QString& programFolder);

// Pelmark's own cipher key (112 characters, each one Windows-1252 byte); the
// setting FtpCipherKey replaces it, so files enciphered elsewhere stay readable.
QString FtpData_DefaultKey();
// The key in use: the setting, or the default when the setting is empty.
QString FtpData_Key(const SettingsStore& settings);

// Repeating-key XOR of the text's Windows-1252 bytes, written as upper-case
// hexadecimal digit pairs; empty for an empty text.
QString FtpData_Encrypt(const QString& text, const QString& key);
// The inverse: hexadecimal pairs to bytes (a last single digit counts as one
// number, a pair that is not hexadecimal as 0), XOR with the key, trailing
// blanks removed.
QString FtpData_Decrypt(const QString& text, const QString& key);
QString FtpData_Encrypt(const SettingsStore& settings, const QString& text);
QString FtpData_Decrypt(const SettingsStore& settings, const QString& text);

// UploadSettings as a lookup that found nothing leaves them: the web site,
// server and remote folder "Not available", the user name "Not available"
// enciphered, no folder identifier and no password.
void UploadSettings_SetNotAvailable(const FtpDataServices& s);

enum class FtpDataLoad
{
    NoFile,  // neither file exists: the upload window closes without a word
    Invalid, // the text holds no "\\": said so; the upload window closes
    Loaded,  // a text was read and a record looked up (matched or not)
};
// Reads the settings text (the plain file first; line ends CR LF, LF or CR)
// and selects the record for the main window's folder into
// s.upload.UploadSettings, which start from "Not available" whatever is found.
// Edits waiting in the viewing copy are taken first (FtpData_TakeViewingCopy).
[[nodiscard]] FtpDataLoad FtpData_Load(const FtpDataServices& s, const QString& currentFolder);
// The settings text alone (plain file first, line ends made CR LF, cut after
// "§§"), read without a word to the user and without touching any file: for
// lookups that are not an upload. Invalid when it holds no "\\".
[[nodiscard]] FtpDataLoad FtpData_ReadText(const FtpDataServices& s, QString& text);

// Picks the first record whose identifier occurs in currentFolder (letter case
// ignored) into s.upload.UploadSettings; the remote folder is the path below the
// website's folder ("slideshow/summer/"). False when the folder is not below a
// website folder, or nothing matched (then the fields read "Not available" and
// the user is told), or the records are damaged.
bool FtpData_SelectUser(const FtpDataServices& s, const QString& settingsText, const QString& currentFolder);

// The folder below the website folder, each part followed by "/", when
// folder lies at least one level below a website folder of the websites
// folder; empty otherwise.
QString FtpData_WebServerFolder(const QString& folder);

// Enciphers the plain settings text into ftp_data.enc (readable by the owner
// only, replaced atomically so a failure keeps the old file), then offers to
// delete the plain file. True when saved.
[[nodiscard]] bool FtpData_SaveEncrypted(const FtpDataServices& s, const QString& plainText);

// Writes the deciphered ftp_data.enc into ftp_data.dec (owner only) and opens
// it in the text viewer; without ftp_data.enc the plain file is opened, and
// without either the user is told. The user may edit the viewing copy: it is
// read back (FtpData_TakeViewingCopy) at the next load and when Pelmark ends.
enum class FtpDataShow
{
    EditSettings,
    DebugEncrypted
};
void FtpData_ShowDecrypted(const FtpDataServices& s, FtpDataShow caller);
// The Debug menu's three FTP settings entries: 4 views ftp_data.enc
// deciphered, 5 views ftp_data.txt, 6 enciphers ftp_data.txt into
// ftp_data.enc after the warning (nothing for a missing or near-empty file).
void FtpData_DebugItem(const FtpDataServices& s, int index);
// Deletes ftp_data.dec, so deciphered settings do not stay on disk.
void FtpData_RemoveViewingCopy(const QString& programFolder);
// Reads the viewing copy ftp_data.dec back, when there is one: when its
// settings text (header line dropped, line ends made CR LF) differs from the
// deciphered ftp_data.enc, asks whether to encipher the edits into
// ftp_data.enc (Yes by default). Yes saves them as FtpData_SaveEncrypted
// writes, No discards them; either way, and silently when nothing changed,
// the copy is deleted. A copy that cannot be saved stays, so no edit is lost.
void FtpData_TakeViewingCopy(const FtpDataServices& s);

// Why the remote slideshow folder (relative to the FTP login folder) must
// not be used, in words for the user; empty when it is fine. Refused: an
// empty folder, "." or "/" alone, a part "." or "..", a path that begins at
// the server's root, parts holding line breaks, NUL or other control
// characters. Nothing is ever to be sent into the login folder itself.
QString RemoteFolder_Problem(const QString& folder);

// Writes bytes to path readable and writable by the owner only, replacing any
// old file in one step. False, with the reason, when it cannot.
[[nodiscard]] bool PrivateFile_Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
