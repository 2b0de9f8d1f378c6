#include "upload/uploadaccess.h"

#include "base/prompter.h"
#include "base/settings.h"
#include "base/statusline.h"
#include "upload/uploadstate.h"

QString UploadAccess_String(const SettingsStore& settings)
{
    return Settings_Text(settings, SettingKey::UploadAccessString);
}

bool UploadAccess_Accepts(const QString& accessString, const QString& entered)
{
    return entered.size() >= 4 && accessString.contains(entered, Qt::CaseSensitive);
}

bool UploadAccess_Begin(const UploadAccessServices& s)
{
    // An upload needs the Java list and its legend block, as the legend actions do.
    if (!s.legendsReady())
        return false;
    // The upload sends the files on disk: after a failed save they are not
    // what the user sees. The save has told why in its own box; the status
    // line adds that the upload was not started.
    if (!s.projectSaved()) {
        s.status.setText(
            QStringLiteral(" Error! The slideshow project was not saved... The upload was not started."));
        return false;
    }
    if (s.upload.FailedPasswordCount > 2) {
        s.prompter.inform(Prompter::Icon::Information, QStringLiteral(" TOO MANY INCORRECT PASSWORDS !"),
                          QStringLiteral("Exit \"Pelmark\" to reset validation of upload password...     "));
        return false;
    }
    return true;
}

bool UploadAccess_Finish(const UploadAccessServices& s, const QString& entered)
{
    if (s.upload.UploadPasswordAccepted)
        return true;
    if (!UploadAccess_Accepts(UploadAccess_String(s.settings), entered)) {
        s.prompter.inform(Prompter::Icon::Information, QStringLiteral(" WRONG PASSWORD !"),
                          QStringLiteral("Incorrect password...     "));
        ++s.upload.FailedPasswordCount;
        return false;
    }
    s.upload.UploadPasswordAccepted = true;
    return true;
}

QString UploadAccess_Hint()
{
    return QStringLiteral(
               " The upload access password unlocks the upload once per run; it is not your FTP password. \n"
               " Any 4 or more consecutive characters of the access string are accepted (letter case "
               "counts). \n"
               " The access string is the setting UploadAccessString in ~/.config/Pelmark/Pelmark.ini \n"
               " (section User); by default it is ") +
           Settings_Default(QStringLiteral("UploadAccessString")) +
           QStringLiteral(
               " \n After three wrong passwords the upload stays locked until Pelmark is restarted. ");
}
