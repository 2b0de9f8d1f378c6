#pragma once

#include <QString>
#include <QStringList>

// Which files Pelmark counts as images: JPEG (.jpg, .jpeg), GIF, BMP and PNG,
// the formats a browser shows in the slideshow page, whatever the letter case
// of the extension. Every list, dialog, count and tool asks here.

// True when the file name (or path) ends in one of the image extensions.
bool ImageFile_Is(const QString& name);
// The extensions without the dot, in lower case: "jpg", "jpeg", "gif", "bmp", "png".
QStringList ImageFile_Extensions();
// The file list's pattern: "*.jpg;*.jpeg;*.gif;*.bmp;*.png" (matched without
// regard to letter case).
QString ImageFile_Pattern();
// An open-file dialog's filter entry for image files:
// "Image files (*.jpg *.jpeg *.gif *.bmp *.png *.JPG *.JPEG *.GIF *.BMP *.PNG)".
QString ImageFile_DialogFilter();
