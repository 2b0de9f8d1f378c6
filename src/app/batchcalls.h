#pragma once

#include "batch/datetime.h"
#include "batch/printlist.h"

#include <QString>

class AppState;

// The batch tools' operations in the form of the callers that still hold the
// whole AppState (the windows, the commands of app/, the tests): each takes
// the owners out of the state and calls the batch tool's operation, which is
// where the work is done (the headers of batch/ say what they do).

// datetime: stamps the selected files of File1, with the state's status line
// and prompter.
int DateTime_Action(AppState& app, const QString& date, const QString& time,
                    StampSource source = StampSource::TypedDateTime);

// printlist: File1 and its folder as print lists, with the state's status
// line and prompter.
PrintList FileList_PrintList(AppState& app);
PrintList DirectoryList_PrintList(AppState& app, bool subFolders);
