#pragma once

#include <QList>
#include <QString>

class ListModel;
struct SlideshowServices;

// Inserting the image files highlighted in the image file list into the Java
// file list: in front of it, behind it, or before an insert point in the
// middle, in ascending or descending file-list order. JavaScript_InsertFiles
// checks the selection, lets the insert options window choose, asks, and
// inserts; the window's own picture of the choice is computed here too.

enum InsertPosition
{
    InsertInFront = 0,
    InsertBehind = 1,
    InsertMid = 2
};
enum InsertOrder
{
    InsertAscending = 0,
    InsertDescending = 1
};

struct InsertChoice
{
    int position = InsertInFront;
    int order = InsertAscending;
    int insertIndex = 0; // MID: the Java list entry the new files go before
    bool cancelled = false;
};

// What JavaScript_InsertFiles needs from windows: the insert options window
// (modal) and the thumbnail grid's buttons. The application answers with
// frmInsertOptions; tests answer with a fixed choice.
class InsertOptionsAsker
{
  public:
    virtual ~InsertOptionsAsker() = default;
    // Shows the insert options; the values chosen, or cancelled.
    virtual InsertChoice ask() = 0;
    // "Show Thumbnails" of the image file list, pressed when thumbnails of a
    // Java list selection are shown; "Close Thumbnails" after a cancel.
    virtual void showImageThumbnails() {}
    virtual void closeThumbnails() {}
};

// "Add Selected Files(s) To JavaScript..." and "Add Images". Every selected
// file is looked up first: when one cannot be found, nothing is inserted and
// the file is named. Leaves _jas.js unwritten (the legend block is rebuilt
// and the slideshow counts as changed).
void JavaScript_InsertFiles(SlideshowServices& with, InsertOptionsAsker& asker);

// The insertion itself, after the questions: true when the files were
// inserted; false (nothing changed) when a selected file is not in the image
// file list or the position or order is unknown. missing names the file.
[[nodiscard]] bool InsertFiles_Apply(SlideshowServices& with, const InsertChoice& choice,
                                     QString* missing = nullptr);

// --- The insert options window ------------------------------------------------

// The first of the four numbered boxes (lblInfo) that show a position and
// order, -1 for none: in front 1 / 13, MID 5 / 17, behind 9 / 21.
int InsertInfo_FirstBox(int position, bool descending);

// The selection figures the window shows: of the image file list's
// selection (files) against the Java file list.
struct InsertStatistics
{
    int total = 0;   // selected image files
    int blocks = 0;  // runs of consecutive selected image files
    int already = 0; // selected files with an entry of exactly the same text in the Java list
    QString text;    // "3   -   In 1  block" / "5   -   In 2  blocks !"
    QString colour;  // #154280 for one block, #960000 for more
};
InsertStatistics InsertStatistics_Get(const ListModel& files, const ListModel& javaList);

// What the window pictures for a position: the Java list entries on either
// side of the insert point (empty: hidden) and which words and arrows show.
struct InsertPointView
{
    bool moveButtons = false; // cmdMove(0) and (1)
    bool addInFront = false;  // lblInsertInfo(0)
    bool addBehind = false;   // lblInsertInfo(1)
    bool insertMid = false;   // lblInsertInfo(2), the lines and the arrow
    QString upperFile;        // imgInsert(0) / lblSelImage(0)
    QString lowerFile;        // imgInsert(1) / lblSelImage(1)
    int insertIndex = 0;
};
// Shows position in the Java file list's selection: in front selects entry
// 0, behind selects nothing, MID selects currentInsertIndex (the last entry
// when it is beyond the end, entry 0 for an empty list).
InsertPointView InsertPoint_Show(ListModel& javaList, int position, int currentInsertIndex);
// The label of a Java list entry under its picture: " NAME " in capitals.
QString InsertPoint_Label(const QString& entry);
// The arrow buttons: the insert point one entry up or down; the new index.
int InsertPoint_Move(ListModel& javaList, bool up);
// The first selected Java list entry, 0 for none.
int JavaList_FirstSelected(const ListModel& javaList);
