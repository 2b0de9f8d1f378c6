#pragma once

#include "batch/datetime.h"
#include "batch/filetitles.h"
#include "batch/imagefiles.h"
#include "batch/printlist.h"
#include "batch/separator.h"

#include <QString>
#include <QStringList>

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

// filenames: checked against, and renaming in, File1, with the state's status
// line, prompter and Java file list.
QString FileName_ReplaceIllegalChrs(const AppState& app, const QString& name);
int FileName_CorrectAll(AppState& app, ImageFileList& list, const QString& folder, bool silent);
void FileName_Change(AppState& app);
void ValidateTitles_Click(AppState& app, int index);

// filetitles: on File1 with the state's batch tools, status line and prompter.
FileTitleServices FileTitleServices_Of(AppState& app);
[[nodiscard]] TitleEditResult FileTitles_Add(AppState& app, TitleSide side, const QString& text);
[[nodiscard]] TitleEditResult FileTitles_Remove(AppState& app, TitleSide side, const QString& text);
[[nodiscard]] TitleEditResult FileTitles_Format(AppState& app);
[[nodiscard]] TitleEditResult FileTitles_Undo(AppState& app);
TitleEditResult FileTitleAction_Click(AppState& app, int index, TitleSide side, const QString& text);
void UndoHistory_Attach(AppState& app, const QString& folder);
QString BatchRename_ExitWarningText(const AppState& app);

// imagefiles: File1 and the loaded slideshow's records; a deletion compares
// the lists with FileLists_Compare.
ImageFileServices ImageFileServices_Of(AppState& app);
int ImageFiles_Add(AppState& app);
int ImageFiles_AddFrom(AppState& app, const QStringList& chosen);
int ImageFiles_Delete(AppState& app);
bool ImageFileRecords_Rebuild(AppState& app, bool separator);

// separator: File1, its records, the settings and the program folder.
SeparatorServices SeparatorServices_Of(AppState& app);
SeparatorOutcome CreateSeparator_Click(AppState& app);
[[nodiscard]] bool SeparatorImage_Import(AppState& app, const QString& path);
