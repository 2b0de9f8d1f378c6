#pragma once

#include "upload/ftpdata.h"

#include <QString>

#include <functional>

class ListModel;
class Prompter;
class SettingsStore;

// pelmark-cli upload FOLDER [--dry-run] [--delete-obsolete]: the upload of the
// slideshow in folder without windows. The FTP settings come from the FTP
// settings file, the password from PELMARK_FTP_PASSWORD or standard input
// (never from the command line); over SFTP the key's passphrase, when one is
// needed, from PELMARK_SSH_PASSPHRASE or the terminal. Obsolete images are deleted only with
// deleteObsolete; dryRun prints what would be sent, replaced and deleted.
// The exit status: 0 done, 1 failed (or cancelled, or the page withheld).
struct UploadCommand
{
    QString folder;
    bool dryRun = false;
    bool deleteObsolete = false;
    // The SHA-256 fingerprint of a certificate the user trusts for the
    // server (one that no authority vouches for, such as a self-signed one).
    QString trustCertificate;
    // Sends the password even where the server no longer offers encryption.
    bool allowUnencrypted = false;
    // SFTP: the fingerprint ("SHA256:...") of the host key the user trusts
    // for a server known_hosts does not know yet; it is added there.
    QString trustHostKey;
};

// What the upload from the command line works on once its prompter is made:
// the FTP settings file's services, the settings (the connection choices, the
// trusted certificates), the Java file list, and the opening of the slideshow
// in a folder (its files, records and Java list), false when it could not be
// opened (its messages told why).
struct UploadCliServices
{
    FtpDataServices ftp;
    SettingsStore& settings;
    const ListModel& List1;
    std::function<bool(const QString& folder)> openSlideshow;
};
// Makes the program's state around prompter and runs run on it, handing
// back run's exit status: the caller that can make the whole state gives it.
using UploadCliState =
    std::function<int(Prompter& prompter, const std::function<int(const UploadCliServices&)>& run)>;
int Upload_CommandLine(const UploadCommand& command, const UploadCliState& withState);
