#pragma once

#include "batch/filelisting.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct LegendServices;

// The seven exports of the Save menu, the File menu's "Save File List" and the
// Java list pop-up: lists of the folder's files, and the slideshow's legend
// block. All of them go through FileList_Save, which asks for the file, writes
// it in one piece and opens it in the user's text viewer.

enum class FileListKind
{
    SizeAndDate = 1, // names with size and date
    NamesOnly = 2,
    LegendBlock = 3,
};

// The order of an exported legend block; the slideshow takes the same order.
enum class LegendOrder
{
    NotSorted = 0,
    NameAscending = 1,
    NameDescending = 2,
    DateAscending = 3,
    DateDescending = 4,
};

// Starts an outside program with an argument list, never through a shell, so
// no file name can turn into a command. Tests hand in one that only records.
class ProgramStarter
{
  public:
    virtual ~ProgramStarter() = default;
    // False when the program could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
};

// The real one: the program runs on its own; Pelmark does not wait for it.
class DetachedProgramStarter final : public ProgramStarter
{
  public:
    bool start(const QString& program, const QStringList& arguments) override;
};

struct ExportOutcome
{
    enum class Status
    {
        Written,   // the file is complete at path
        Cancelled, // the user said no: nothing written, nothing reordered
        Refused,   // nothing to export
        Failed,    // reason says why; an existing file at path is as it was
    };
    Status status = Status::Failed;
    QString path;
    QString reason;

    bool written() const { return status == Status::Written; }
};

// Asks for the file, writes the export and opens it with xdg-open (through
// starter). A legend block export also gives the slideshow the exported
// images in the exported order and writes _jas.js; the Java list's "Undo Sort"
// takes that back. Messages go through the services' prompter, the outcome to
// the status line as well.
[[nodiscard]] ExportOutcome FileList_Save(const LegendServices& with, FileListKind kind, LegendOrder order,
                                          bool entities, ProgramStarter& starter);

// --- The pieces, each callable on its own -----------------------------------

// The file the save dialog proposes: "_legend_block_utf8.txt" with entities,
// else "_legend_block_normal.txt".
QString FileList_ProposedName(bool entities);

// The folder the save dialog starts in, from a remembered path: the path up
// to its last "/" (a path ending in "/" as it is) when that exists, else the
// program folder with a trailing "/".
QString SaveDialog_InitialFolder(const QString& remembered, const QString& programFolder);

// One line of the size-and-date list: position (from 1) as "000", five
// blanks, the capitalised name, the size from column 61 and the date from
// column 75. A value whose column the line has already reached starts at that
// column of a new line (the lines joined by CR LF).
QString FileListLine_SizeAndDate(int position, const QString& name, qint64 size, const QString& date);

// The lines of a file list (without line ends): the header with the file
// count, the folder and now, then one line per file.
QStringList FileList_Lines(FileListKind kind, const QString& folder, const QList<ListedFile>& files,
                           const QDateTime& now);

// One exported image of the legend block, as in _jas.js but with the date
// given: closed by "]," or, for the last image, "]".
QString LegendBlockExport_Line(const QString& name, const QString& legend, int fontSize, const QString& date,
                               bool last);

// The question asked before a legend block export gives the slideshow its
// order: names the order chosen and how many images leave the slideshow.
QString LegendOrder_Warning(LegendOrder order, int leftOut);
