/*
 * Connects the batch tools to callers that hold the whole AppState. Each function unpacks the
 * members a tool needs from app and forwards them to the batch operation of the same name. Those
 * members are File1, List1, InfoLine, prompter, batch, document, settings, ImageFileRecords and
 * ProgramFolder. The *_Of functions gather these into one service bundle per tool. The title,
 * image-file and separator wrappers build a new bundle on every call, so each call sees the
 * members app holds at that moment.
 */
#include "app/batchcalls.h"

#include "app/appstate.h"
#include "batch/filenames.h"
#include "slideshow/javalist.h"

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

QString FileName_ReplaceIllegalChrs(const AppState& app, const QString& name)
{
    // Only File1's items go in; no status line or prompter is involved, which is why app may be
    // const here.
    return FileName_ReplaceIllegalChrs(app.File1.items(), name);
}

int FileName_CorrectAll(AppState& app, ImageFileList& list, const QString& folder, bool silent)
{
    // The list is the caller's and need not be app.File1; only the status line and prompter are
    // taken from app.
    return FileName_CorrectAll(list, app.InfoLine, app.prompter, folder, silent);
}

void FileName_Change(AppState& app)
{
    FileName_Change(app.File1, app.List1, app.prompter);
}

void ValidateTitles_Click(AppState& app, int index)
{
    ValidateTitles_Click(app.File1, app.List1, app.InfoLine, app.prompter, index);
}

FileTitleServices FileTitleServices_Of(AppState& app)
{
    // A bundle is made anew for each wrapper call below, so an edit always works on app's current
    // File1, List1 and batch tools.
    return FileTitleServices{app.File1, app.List1, app.InfoLine, app.prompter, app.batch};
}

TitleEditResult FileTitles_Add(AppState& app, TitleSide side, const QString& text)
{
    return FileTitles_Add(FileTitleServices_Of(app), side, text);
}

TitleEditResult FileTitles_Remove(AppState& app, TitleSide side, const QString& text)
{
    return FileTitles_Remove(FileTitleServices_Of(app), side, text);
}

TitleEditResult FileTitles_Format(AppState& app)
{
    return FileTitles_Format(FileTitleServices_Of(app));
}

TitleEditResult FileTitles_Undo(AppState& app)
{
    return FileTitles_Undo(FileTitleServices_Of(app));
}

TitleEditResult FileTitleAction_Click(AppState& app, int index, TitleSide side, const QString& text)
{
    return FileTitleAction_Click(FileTitleServices_Of(app), index, side, text);
}

void UndoHistory_Attach(AppState& app, const QString& folder)
{
    UndoHistory_Attach(app.batch, folder);
}

QString BatchRename_ExitWarningText(const AppState& app)
{
    return BatchRename_ExitWarningText(app.batch);
}

ImageFileServices ImageFileServices_Of(AppState& app)
{
    return ImageFileServices{app.File1, app.document, app.settings, app.InfoLine, app.prompter};
}

int ImageFiles_Add(AppState& app)
{
    return ImageFiles_Add(ImageFileServices_Of(app));
}

int ImageFiles_AddFrom(AppState& app, const QStringList& chosen)
{
    return ImageFiles_AddFrom(ImageFileServices_Of(app), chosen);
}

int ImageFiles_Delete(AppState& app)
{
    // The deletion is given a callback that compares the file lists through app; whether and when
    // it runs is decided inside ImageFiles_Delete.
    return ImageFiles_Delete(ImageFileServices_Of(app), [&app] { FileLists_Compare(app); });
}

bool ImageFileRecords_Rebuild(AppState& app, bool separator)
{
    // Rebuilds app's own records from File1; separator is passed through unchanged.
    return ImageFileRecords_Rebuild(app.File1, app.ImageFileRecords, separator);
}

SeparatorServices SeparatorServices_Of(AppState& app)
{
    // This bundle is the only one here that carries ProgramFolder.
    return SeparatorServices{app.File1, app.ImageFileRecords, app.settings, app.prompter,
                             app.batch, app.ProgramFolder};
}

SeparatorOutcome CreateSeparator_Click(AppState& app)
{
    return CreateSeparator_Click(SeparatorServices_Of(app));
}

bool SeparatorImage_Import(AppState& app, const QString& path)
{
    return SeparatorImage_Import(SeparatorServices_Of(app), path);
}
