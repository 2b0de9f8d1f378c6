#pragma once

#include <QString>

// pelmark-cli upload FOLDER [--dry-run] [--delete-obsolete]: the upload of the
// slideshow in folder without windows. The FTP settings come from the FTP
// settings file, the password from PELMARK_FTP_PASSWORD or standard input
// (never from the command line). Obsolete images are deleted only with
// deleteObsolete; dryRun prints what would be sent, replaced and deleted.
// The exit status: 0 done, 1 failed.
int Upload_CommandLine(const QString& folder, bool dryRun, bool deleteObsolete);
