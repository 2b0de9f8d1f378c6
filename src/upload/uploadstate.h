#pragma once

#include "upload/uploadblock.h"
#include "upload/uploadsettings.h"

#include <QString>

// The upload's own part of the program-wide state: the FTP settings of the
// current website, what the upload access password allowed this run, the FTP
// password remembered for the run, and the per-run upload limit with the
// timer that ends it. AppState holds one.
struct UploadState
{
    Q_DISABLE_COPY_MOVE(UploadState)

    UploadState() = default;

    UploadSettingsRecord UploadSettings; // the FTP settings of the current website
    int FailedPasswordCount = 0;
    bool UploadPasswordAccepted = false;
    QString RememberedFtpPassword;
    bool UploadBlocked = false;
    int UploadCounter = 0;
    UploadBlock Timer2{*this}; // ends the per-run upload block
};
