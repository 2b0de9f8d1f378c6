#pragma once

class AppState;
class QPrinter;
class QWidget;
struct PrintList;

// The printed lists on Qt's printing: the layout of batch/printlist.h painted
// on a printer (or a PDF file) in "Times new roman".

// Paints every page of list on printer, which is set up already. False when
// the printer could not be started.
bool PrintList_Paint(QPrinter& printer, const PrintList& list);

// "Print File List...": the image file list, after the list ID box and the
// print dialog. True when the job was sent to the printer.
bool FileList_Print(AppState& app, QWidget* parent);

// "Print Directory List...": the folders of the folder list's folder, with
// their sub-folders or not, the same way.
bool DirectoryList_Print(AppState& app, QWidget* parent, bool subFolders);
