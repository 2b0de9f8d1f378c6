#pragma once

#include <QChar>
#include <QString>

class BatchTools;
class ImageFileList;
class ListModel;
class Prompter;
class StatusLine;

// Batch editing of file titles in the main window's batch panel: Add, Remove,
// Format and Undo on the selected files of the image file list (File1).
// A name splits into title and extension at its last "."; the extension is
// kept. No rename ever replaces another file: a rename that would is where
// the operation stops, and Undo reverses what was done before it.
//
// Every operation records its renames as (old name, new name) pairs in the
// last entry of the batch tools' UndoHistory and, one line per rename as it
// happens, in the undo journal of the folder (a small file in the cache folder), so that
// Undo also works after Pelmark was closed and started again.

// The three choices of the batch panel (optFront(0) to (2)).
enum class TitleSide
{
    Left = 0,
    Right = 1,
    Word = 2
};

// What the title operations work on.
struct FileTitleServices
{
    ImageFileList& files;      // the image file list (File1): its selection and folder
    const ListModel& javaList; // the Java file list (List1), counted in the status text
    StatusLine& status;
    Prompter& prompter;
    BatchTools& batch; // the progress bar, BatchRenamed, UndoHistory, the journal counts
};

struct TitleEditResult
{
    bool cancelled = false; // the user answered Cancel; nothing changed
    bool failed = false;    // the operation stopped at a file (see error)
    int renamed = 0;        // files renamed (or given back their names)
    QString error;          // why it stopped, naming the file
};

// "Add": text at the left or right end of each selected title, or with a
// leading "#" a counter (see FileTitle_Counter). Asks first.
[[nodiscard]] TitleEditResult FileTitles_Add(const FileTitleServices& with, TitleSide side,
                                             const QString& text);
// "Remove": text (letter case ignored; "?"s match any characters) from the
// left or right end of the selected titles, or the first occurrence of a word.
// A name in use gets "_01", "_02", ... Asks first.
[[nodiscard]] TitleEditResult FileTitles_Remove(const FileTitleServices& with, TitleSide side,
                                                const QString& text);
// "Format": leading blanks gone, lower case, first character upper case.
[[nodiscard]] TitleEditResult FileTitles_Format(const FileTitleServices& with);
// "Undo": gives the files of the newest operation their former names back.
// A file whose former name is in use keeps its name; the operation then stays
// in the history (with just those files), so a later Undo can try again.
[[nodiscard]] TitleEditResult FileTitles_Undo(const FileTitleServices& with);

// The click of cmdAction(index) (0 Add, 1 Remove, 2 Undo, 3 Format) with the
// status texts around the operation. A failure is shown in the status line
// and in a message box naming the file. Returns the operation's result.
TitleEditResult FileTitleAction_Click(const FileTitleServices& with, int index, TitleSide side,
                                      const QString& text);

// The text of a counter entry ("#001") for the file at list position: the
// start value (every "0" removed before reading) plus the position, padded
// with zeros to the width of the text after "#". Empty when counterText is not
// a valid counter ("#", "#000", "#1a").
QString FileTitle_Counter(const QString& counterText, int position);

// The batch panel's text box takes every typed character in upper case; a
// character it refuses gives a null QChar. Control characters pass unchanged.
QChar EditFileTitle_Key(QChar typed);

// The status text of the optFront choice (" Modify file titles from LEFT...").
QString TitleSide_InfoText(TitleSide side);

// Loads the undo journal of folder into batch.UndoHistory unless the history
// already holds the operations of that folder. Called before every operation
// and Undo; a folder change (which empties the history) thus finds its
// journal again.
void UndoHistory_Attach(BatchTools& batch, const QString& folder);
// Where the undo journal of folder is kept.
QString UndoJournal_Path(const QString& folder);

// The question shown on exit after batch renames: that Undo is lost, or, when
// every rename is in its folder's journal, that it stays possible.
QString BatchRename_ExitWarningText(const BatchTools& batch);
