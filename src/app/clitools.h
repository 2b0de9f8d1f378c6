#pragma once

#include "slideshow/displaycopies.h"

#include <QSize>
#include <QString>
#include <QStringList>

// pelmark-cli starts with QtCore alone: opening and saving a slideshow need
// neither the image library (QtGui) nor the FTP client (libcurl), and loading
// those two with everything they pull in took longer than reading a slideshow
// of thousands of images. The commands that do need them (upload, the display
// copies a save makes of new pictures, and image-info for the rare file whose
// header does not tell its size) reach them through the
// tools module, a shared module beside the programs that pelmark-cli loads on
// first use. These are the names and types of its entry points, the one
// contract between the two; both sides include this header.

namespace CliTools {

// The module's path below the installation prefix (bin/.. in the build tree
// too), given by the build.
#ifdef PELMARK_CLI_TOOLS_PATH
inline constexpr const char* kRelativePath = PELMARK_CLI_TOOLS_PATH;
#endif

inline constexpr const char* kImageSize = "PelmarkCliTools_ImageSize";
inline constexpr const char* kUpload = "PelmarkCliTools_Upload";
inline constexpr const char* kMakeCopies = "PelmarkCliTools_MakeCopies";

// The pixel size of an image file as the image library reads it, for the
// files whose header alone does not tell (image-info); false, with the
// reason, when it is no readable image.
using ImageSizeFunction = bool (*)(const QString* path, QSize* size, QString* reason);
// upload FOLDER: as Upload_CommandLine; the exit status. The words of the
// command line after "upload" (the folder and the upload's options), parsed
// by the module, which knows them.
using UploadFunction = int (*)(const QStringList* words);
// The display copies of one picture, as Pelmark's copy maker makes them.
// Called from worker threads, several at once.
using MakeCopiesFunction = void (*)(const DisplayCopyJob* job, DisplayCopyOutcome* outcome);

} // namespace CliTools
