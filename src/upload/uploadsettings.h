#pragma once

#include <QString>

// The FTP settings chosen for the current website: the record of the FTP
// settings file that matches the slideshow folder, and the FTP password typed
// in the upload window. UserName and Password are held enciphered
// (FtpData_Encrypt) and deciphered only where they are used; the password is
// never written anywhere.
struct UploadSettingsRecord
{
    QString FolderID;
    QString WebSiteURL;
    QString WebServerIP;
    QString UserName;
    QString Password;
    QString WebServerFolder; // relative to the FTP login folder, ending in "/"
};
