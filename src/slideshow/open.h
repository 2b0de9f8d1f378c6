#pragma once

#include "base/legendentry.h"
#include "base/result.h"
#include "slideshow/javalist.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SlideshowServices;
class Prompter;

// Opens the slideshow of slideshowFolder, the folder its caller names (the
// image file list may show another one): reads _jas.js and _jas.php, backs
// both up as *_old, cuts the legend block out of the JavaScript (dummy legends
// for the folder's image files when it is blank), reads the column style sheet
// and the system files. Fails, after its message and with the reason,
// when the JavaScript holds no legend block, or when a fatal error ends the
// program.
Result<> SlideShowProject_Open(SlideshowServices& with, const QString& slideshowFolder);

// Fills the Java file list and ImageFileRecords from the legend block. False
// when the folder holds no image files.
bool JavaFileList_Load(SlideshowServices& with);

// The two JavaScript templates into jsLeftBlock and RightBlock. False, after
// its message, when one is missing.
bool JavaScript_ReadTemplates(SlideshowServices& with);

// The legend block that stands in for a blank one: one dummy entry per image
// file of the folder (imageFiles, in list order).
QString DummyLegendBlock_Build(const QStringList& imageFiles);

// One legend block entry taken apart. False when the line is no usable entry.
struct LegendEntry
{
    QString fileName;
    QString legend; // stored form, without the FileInfo suffix
};
// line holds one entry (a trailing comma allowed), read as JavaScript. An
// entry whose file name holds a character a web page cannot carry is refused
// with its message.
bool LegendEntry_Parse(Prompter& prompter, const QString& line, LegendEntry& entry);
