#pragma once

#include "slideshow/displaycopies.h"

#include <QString>
#include <QStringList>

// pelmark-cli starts with QtCore alone: opening and saving a slideshow need
// neither the image library (QtGui) nor the FTP client (libcurl), and loading
// those two with everything they pull in took longer than reading a slideshow
// of thousands of images. The commands that do need them (image-info, upload,
// and the display copies a save makes of new pictures) reach them through the
// tools module, a shared module beside the programs that pelmark-cli loads on
// first use. These are the names and types of its entry points, the one
// contract between the two; both sides include this header.

namespace CliTools {

// The module's path below the installation prefix (bin/.. in the build tree
// too), given by the build.
#ifdef PELMARK_CLI_TOOLS_PATH
inline constexpr const char* kRelativePath = PELMARK_CLI_TOOLS_PATH;
#endif

inline constexpr const char* kImageInfo = "PelmarkCliTools_ImageInfo";
inline constexpr const char* kUpload = "PelmarkCliTools_Upload";
inline constexpr const char* kMakeCopies = "PelmarkCliTools_MakeCopies";

// image-info FOLDER: prints the sizes; the exit status.
using ImageInfoFunction = int (*)(const QString* folder);
// upload FOLDER: as Upload_CommandLine; the exit status. The words of the
// command line after "upload" (the folder and the upload's options), parsed
// by the module, which knows them.
using UploadFunction = int (*)(const QStringList* words);
// The display copies of one picture, as Pelmark's copy maker makes them.
// Called from worker threads, several at once.
using MakeCopiesFunction = void (*)(const DisplayCopyJob* job, DisplayCopyOutcome* outcome);

} // namespace CliTools
