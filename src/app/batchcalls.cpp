#include "app/batchcalls.h"

#include "app/appstate.h"

int DateTime_Action(AppState& app, const QString& date, const QString& time, StampSource source)
{
    return DateTime_Action(app.File1, app.InfoLine, app.prompter, date, time, source);
}

PrintList FileList_PrintList(AppState& app)
{
    return FileList_PrintList(app.File1, app.InfoLine, app.prompter);
}

PrintList DirectoryList_PrintList(AppState& app, bool subFolders)
{
    return DirectoryList_PrintList(app.File1, app.InfoLine, app.prompter, subFolders);
}
