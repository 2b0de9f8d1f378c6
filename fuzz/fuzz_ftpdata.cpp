// The FTP settings come from a file the user edits by hand or from an
// enciphered file that may be damaged: deciphering and picking the record of
// a slideshow must stand any text, and a record must be found only when it
// holds all four lines.

#include "app/appstate.h"
#include "fuzzsupport.h"
#include "upload/ftpdata.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzWorld& world = FuzzWorld::get();
    static FuzzPrompter prompter;
    static AppState app(prompter);
    static const QString folder = world.websitesFolder() + QStringLiteral("/site/slideshow/summer");

    if (size < 1)
        return 0;
    const std::size_t keyLength = std::min<std::size_t>(data[0] % 16, size - 1);
    const QString key = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(keyLength));
    data += 1 + keyLength;
    size -= 1 + keyLength;
    const QString text = FuzzInput_Text(data, size);

    (void)FtpData_Decrypt(text, key);

    // Plain ASCII survives enciphering, trailing blanks apart.
    QString ascii;
    for (const QChar c : text)
        ascii += QChar(u' ' + c.unicode() % 95);
    QString expected = ascii;
    while (expected.endsWith(u' '))
        expected.chop(1);
    if (FtpData_Decrypt(FtpData_Encrypt(ascii, key), key) != expected)
        std::abort();

    app.UploadSettings = UploadSettingsRecord();
    if (FtpData_SelectUser(app, text, folder)) {
        if (app.UploadSettings.WebServerFolder != QStringLiteral("slideshow/summer/"))
            std::abort();
        if (!text.contains(app.UploadSettings.FolderID) || !text.contains(app.UploadSettings.WebServerIP))
            std::abort();
    }
    return 0;
}
