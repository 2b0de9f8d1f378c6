#pragma once

#include <QString>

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
int Upload_CommandLine(const UploadCommand& command);
