#pragma once

#include "slideshow/javalist.h"

#include <QString>

class AppState;
class Prompter;

// Opens the slideshow of the main window's current folder (app.File1.path()):
// reads _jas.js and _jas.php, backs both up as *_old, cuts the legend block out
// of the JavaScript (dummy legends when it is blank), reads the column style
// sheet and the system files. False, after its message, when the JavaScript
// holds no legend block, or when a fatal error ends the program.
bool SlideShowProject_Open(AppState& app);

// Fills the Java file list and ImageFileRecords from the legend block. False
// when the folder holds no image files.
bool JavaFileList_Load(AppState& app);

// The two JavaScript templates into jsLeftBlock and RightBlock. False, after
// its message, when one is missing.
bool JavaScript_ReadTemplates(AppState& app);

// The four characters after "timeForSlideInSlideshow : " (the milliseconds
// per slide).
QString JavaScript_GetDisplayInterval(const QString& jsText);

// The text of the layout folder's jas_N-col.css, lines followed by CR LF;
// empty, after a message, when it cannot be read.
QString ColumnCss_Read(AppState& app, int columns);

// The legend block that stands in for a blank one: one dummy entry per image
// file of the folder, in list order.
QString DummyLegendBlock_Build(const AppState& app);

// One legend block line taken apart. False when the line is no usable entry.
struct LegendEntry
{
    QString fileName;
    QString legend; // stored form, without the FileInfo suffix
};
// An entry whose file name holds a character a web page cannot carry is
// refused with its message.
bool LegendEntry_Parse(Prompter& prompter, const QString& line, LegendEntry& entry);
